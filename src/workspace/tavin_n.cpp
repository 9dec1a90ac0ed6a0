/*
 * Builds the tasks-and-glossary window, prepares it when it loads, and gives control back to the
 * lesson when the student leaves. The constructor makes the controls and menus and ties their
 * events to the handlers, with the list boxes laid over the store's own List_Un lists.
 * Text_Un_GotFocus keeps track of the field in use and colours the fields to match. On leaving,
 * the answer, the task position and the time left go into the store, and the window is hidden, not
 * destroyed.
 */
#include "workspace/tavin_n.h"

#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_glos.h"
#include "workspace/tavin_zad.h"
#include "workspace/workspace_session.h"

namespace lesson {

Tavin_n::Tavin_n(WorkspaceSession& session)
    : tk::Window(session.desktop, "Tavin_n", kDesignWidth, kDesignHeight), session_(session) {
  caption = W("Tavin - задачи + речник");
  backColour = RGB(128, 0, 0);
  maximised = true;
  // Without a close box the student leaves through mnu_IzhodN_Click, which stores the answer and
  // the remaining time.
  closeBox = false;
  // Its controls keep their proportions to the window: smaller than designed, the labels are cut.
  minimumClientWidth = kDesignWidth;
  minimumClientHeight = kDesignHeight;
  BuildControls();
  BuildMenus();
  // The clock is wired up here but stays off, so no time is counted while the window is being
  // made.
  Timer_n.enabled = false;
  Timer_n.onTick = [this] { Timer_n_Timer(); };
  timers.push_back(&Timer_n);
}

LessonStore& Tavin_n::store() const { return session_.store; }

void Tavin_n::BuildControls() {
  LessonStore& s = store();
  Picture_Un[0] = owner_.Make<tk::PictureBox>(*this, "Picture_Un(0)", tk::Geometry{480, 50, 3300, 2580});
  Picture_Un[0]->backColour = RGB(128, 0, 0);
  Picture_Un[0]->tooltip =
      W("Илюстрация към съдържанието на термините, условието/решението на задача. Щракнете с левия клавиш на "
        "мишката за мащаб.");
  Picture_Un[0]->onClick = [this] { Picture_Un_Click(0); };

  struct ListDesign {
    tk::Geometry geometry;
    const char* tooltip;
  };
  // Designs for the two lists the student sees, the terms and the tasks; the loop below must not
  // read past them, hence its `i < 2` tests.
  const ListDesign lists[2] = {
      {{3820, 50, 7700, 915}, " Списък с използваната терминология "},
      {{480, 2650, 1125, 915}, " Изберете от списъка желан номер въпрос/задача "},
  };
  for (int i = 0; i < 5; ++i) {
    const tk::Geometry g = i < 2 ? lists[i].geometry : tk::Geometry{};
    List_Un[i] = owner_.Make<tk::ListBox>(*this, tk::Element("List_Un", i), g, &s.List_Un[i]);
    if (i < 2) {
      List_Un[i]->backColour = RGB(0, 128, 0);
      List_Un[i]->foreColour = RGB(201, 206, 206);
      List_Un[i]->tooltip = W(lists[i].tooltip);
      List_Un[i]->onClick = [this, i] { List_Un_Click(i); };
      // A chosen task asks to leave the one on display; a chosen term only shows its definition.
      List_Un[i]->arrowsChoose = i == 0;
    } else {
      // Lists 2 to 4 are never laid out, as their store lists serve as data: List_Un[2] gives the
      // text box colour and List_Un[3] takes the answers.
      List_Un[i]->visible = false;
    }
  }

  struct TextDesign {
    tk::Geometry geometry;
    const char* tooltip;
  };
  const TextDesign texts[6] = {
      {{480, 6150, 11050, 1500}, " В това поле се въвежда от обучавания отговора на поставения въпрос/задача  "},
      {{3820, 1000, 7700, 1605}, " Определения, дефиниции за използваната терминология  "},
      {{1680, 2650, 9850, 1035}, " Съдържание на въпроси/условия на задачи  "},
      {{480, 4245, 11055, 1890}, " Решение на задача/обяснения на въпроса  "},
      {{1680, 3720, 9850, 450}, " Указания за текущия въпрос/задача  "},
      {{480, 7680, 3255, 450}, " Указания за текущия въпрос/задача  "},
  };
  for (int i = 0; i < 6; ++i) {
    tk::TextBox* box = owner_.Make<tk::TextBox>(*this, tk::Element("Text_Un", i), texts[i].geometry);
    // Every field starts read-only; Form_Load opens field 0, the answer, for typing.
    box->readOnly = true;
    box->backColour = RGB(0, 128, 0);
    box->tooltip = W(texts[i].tooltip);
    box->onGotFocus = [this, i] { Text_Un_GotFocus(i); };
    Text_Un[i] = box;
  }
  // Keeps the copy of the answer in the statement viewer in step with what is typed here.
  Text_Un[0]->onChange = [this] { AnswerEditedInField(); };
  Text_Un[3]->keepSelectionVisible = true;
  // A hint starts on the third line, below its notice and an empty line, where a low box would hide it.
  Text_Un[4]->firstShownLine = 2;
  // Field 5 starts hidden, and Text_Un_GotFocus leaves it out when it repaints the others.
  Text_Un[5]->visible = false;

  Chasownik_Label[0] = owner_.Make<tk::Label>(*this, "Chasownik_Label(0)", tk::Geometry{480, 3750, 1095, 375});
  Chasownik_Label[0]->centred = true;
  Chasownik_Label[0]->backColour = RGB(0, 255, 0);
  Chasownik_Label[0]->tooltip = W(" Оставащо време ");
}

void Tavin_n::BuildMenus() {
  mnu_IzhodN = owner_.Menu("mnu_IzhodN", W("Връщане към урока"));
  mnu_IzhodN->onClick = [this] { mnu_IzhodN_Click(); };
  mnu_Tip_Wid = owner_.Menu("mnu_Tip_Wid", W("Ниво/Вид на задачи"));
  mnu_Tip_Wid->onClick = [this] { mnu_Tip_Wid_Click(); };
  mnu_Konsultant = owner_.Menu("mnu_Konsultant", W("Консултант"));
  mnu_Konsultant->onClick = [this] { mnu_Konsultant_Click(); };
  mnu_Pylen_Ekran = owner_.Menu("mnu_Pylen_Ekran", W("Фокус"));
  mnu_All_zadachi = owner_.Menu("mnu_All_zadachi", W("Допълнително"));
  // Stays grey until other code enables it.
  mnu_All_zadachi->enabled = false;
  mnu_Pylen_Ekran->onClick = [this] { mnu_Pylen_Ekran_Click(); };
  mnu_All_zadachi->onClick = [this] { mnu_All_zadachi_Click(); };
  zap_resheshenie = owner_.Menu("zap_resheshenie", W("Запис"));
  // The empty entry 0 lets the array be indexed by item number, the same 1 to 3 that
  // mnu_ZapReshen_Click receives.
  const char* saves[4] = {"", "Запис условие+решение", "Запис само решение", "Решение на автора"};
  for (int i = 1; i <= 3; ++i) {
    mnu_ZapReshen[i] = owner_.Menu(tk::Element("mnu_ZapReshen", i), W(saves[i]));
    mnu_ZapReshen[i]->onClick = [this, i] { mnu_ZapReshen_Click(i); };
    zap_resheshenie->children.push_back(mnu_ZapReshen[i]);
  }
  // With items 1 and 3 hidden, the menu first offers just the saving of the answer.
  mnu_ZapReshen[1]->visible = false;
  mnu_ZapReshen[3]->visible = false;
  // The order here is the order on the screen. The save items are reached through
  // zap_resheshenie's children and so are not listed.
  menuBar = {mnu_IzhodN, mnu_Tip_Wid, mnu_Konsultant, mnu_Pylen_Ekran, mnu_All_zadachi, zap_resheshenie};
}

void Tavin_n::Form_Load() {
  // The statement viewer and the task type window come to life with the workspace.
  session_.tavin_Zad();
  session_.tavin_Glos();
  LessonStore& s = store();
  // Positions count from 0 and -1 means no selection, so this holds both for no task and for the
  // first one. CurrentTask counts from 1, hence the 1 below.
  if (List_Un[1]->selected() < 1) {
    CurrentTask = 1;
    s.Wremena[0].set(0, s.Wremena[0].at(1));
    s.Wremena[1].set(0, s.Wremena[1].at(1));
    RemainingTime = 10;
    Text_Un[0]->readOnly = false;
  }
  // Called directly, not through a focus event: it marks the statement as the field in use,
  // colours it and empties the clipboard.
  Text_Un_GotFocus(2);
}

void Tavin_n::Text_Un_GotFocus(int index) {
  if (index < 0 || index > 5) return;
  Text_Un[index]->backColour = RGB(125, 110, 105);
  Colour theme = 0;
  // The colour is stored as text. If it is not a whole number, `known` is false and the other
  // fields keep the colours they have.
  const bool known = StrictInteger(store().List_Un[2].at(theme::kTextBoxColour), theme);
  for (int i = 0; i <= 4; ++i)
    if (i != index && known) Text_Un[i]->backColour = theme;
  // Emptied at every change of field, so text copied in one field cannot be pasted into another.
  session_.platform.EmptyClipboard();
  // The "Фокус" menu reads this to know which field's text to show. The range test above keeps the
  // value within 0 to 5.
  FocusedField = static_cast<std::uint8_t>(index);
}

void Tavin_n::mnu_IzhodN_Click() {
  LessonStore& s = store();
  const int p = List_Un[1]->selected();
  s.List_Un[3].set(p + 1, Text_Un[0]->text());
  s.List_Ur[1].set(work::kCurrentTask, IntegerText(p));
  // The workspace clock stops before the lesson's timer starts, so the two do not run together,
  // and RemainingTime no longer changes by the time it is stored below.
  Timer_n.enabled = false;
  // The lesson's timer and window may be absent, in which case the workspace still saves and
  // hides.
  if (session_.mainTimer) session_.mainTimer->enabled = true;
  if (session_.mainWindow) session_.mainWindow->Show();
  s.List_Ur[1].set(work::kTaskTimeLeft, DecimalText(RemainingTime));
  // The task type window goes with the workspace: a line chosen in it over the lesson would switch
  // tasks in the hidden workspace.
  if (session_.TaskTypeWindowExists() && session_.tavin_Glos().visible()) session_.tavin_Glos().Close();
  // Hiding keeps the controls and their contents for the next showing.
  Hide();
  FollowAnswerInViewer();
}

}  // namespace lesson
