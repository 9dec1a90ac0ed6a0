/*
 * Builds the lesson's main window, runs its start-up and answers clicks on the plan, the menus and
 * the way to the workspace. The constructor creates the controls and menus; Form_Load then loads
 * the settings file before ApplyPermissions reads the flags that lock them. Texts, lists and
 * pictures come from the session's LessonStore, whose entries the text and list boxes are given
 * pointers to. Choosing a plan point shows its content and starts its viewing time, with
 * PointDone, PointSecondsLeft and RibbonSeconds holding the timing between clicks.
 */
#include "lesson/tavin.h"

#include "config/permission_flags.h"
#include "config/settings_file.h"
#include "lesson/session.h"
#include "messages/message_catalogue.h"
#include "platform/collation.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_glos.h"
#include "workspace/tavin_n.h"
#include "workspace/window_parts.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace lesson {

namespace {
bool Off(double flagValue) { return flagValue < 1; }
}  // namespace

Tavin::Tavin(LessonSession& session)
    : tk::Window(session.desktop, "Tavin", kDesignWidth, kDesignHeight), session_(session) {
  caption = W("Tavin - урочно съдържание.");
  backColour = RGB(128, 0, 0);
  maximised = true;
  closeBox = false;
  // Its controls keep their proportions to the window: smaller than designed, the labels are cut.
  minimumClientWidth = kDesignWidth;
  minimumClientHeight = kDesignHeight;
  BuildControls();
  BuildMenus();
  Timer1.enabled = true;
  Timer1.onTick = [this] { Timer1_Timer(); };
  timers.push_back(&Timer1);
  onResize = [this] { Form_Resize(); };
  onMouseDown = [this](int button) { Form_MouseDown(button); };
  // The session, the timer list and the handlers above hold raw pointers to this object, so it
  // must stay at one address for as long as they are used.
  session.mainWindow = this;
  session.mainTimer = &Timer1;
}

LessonStore& Tavin::store() const { return session_.store; }

void Tavin::BuildControls() {
  // The three helpers record each control in the array slot whose number is also in its name. Text
  // and list boxes get the address of the store's entry with that number too, so window and store
  // must keep the same numbering.
  auto label = [this](int i, tk::Geometry g) {
    Label_U[i] = owner_.Make<tk::Label>(*this, tk::Element("Label_U", i), g);
    return Label_U[i];
  };
  auto text = [this](int i, tk::Geometry g) {
    Text_U[i] = owner_.Make<tk::TextBox>(*this, tk::Element("Text_U", i), g, &store().Text_U[i]);
    return Text_U[i];
  };
  auto list = [this](int i, tk::Geometry g) {
    List_Ur[i] = owner_.Make<tk::ListBox>(*this, tk::Element("List_Ur", i), g, &store().List_Ur[i]);
    return List_Ur[i];
  };

  // Labels first, so that the ribbons' transparent labels lie over the shapes drawn after them.
  tk::Label* topicLabel = label(3, {100, 165, 735, 420});
  topicLabel->caption = W("Тема");
  topicLabel->backColour = RGB(192, 0, 0);
  topicLabel->border = true;
  topicLabel->tooltip =
      W(" Ако нямате къде или с какво да пишете, моля заповядайте на дъската. Там има и място, и тебешир.");
  tk::Label* planLabel = label(0, {100, 1200, 735, 420});
  planLabel->caption = W("План");
  planLabel->backColour = RGB(192, 0, 0);
  planLabel->border = true;
  planLabel->tooltip = W(" Планът на урока трябва да бъде записан. ");

  tk::TextBox* topic = text(0, {1150, 160, 10000, 900});
  topic->readOnly = true;
  topic->backColour = RGB(0, 128, 0);
  topic->tooltip = W(" Тема на урока");

  tk::ListBox* plan = list(0, {1150, 1200, 10000, 1200});
  plan->arrowsChoose = false;  // a chosen point starts its viewing time
  plan->backColour = RGB(0, 128, 0);
  plan->foreColour = RGB(201, 206, 206);
  plan->tooltip = W("План на урока - точка/подточка ");
  plan->onClick = [this] { List_Ur_Click(); };

  Picture_Ur[0] = owner_.Make<tk::PictureBox>(*this, "Picture_Ur(0)", tk::Geometry{150, 2520, 1545, 2160});
  Picture_Ur[0]->backColour = RGB(128, 0, 0);
  Picture_Ur[0]->tooltip = W(" Щракнете с десен бутон, за да видите изображението в пълен размер ");
  Picture_Ur[0]->onClick = [this] { Picture_Ur_Click(); };

  tk::TextBox* content = text(1, {1845, 2505, 9360, 4305});
  content->readOnly = true;
  content->backColour = RGB(0, 128, 0);
  content->tooltip = W(" Имате ограничено време да запишете темата и плана на урока! Използвайте бутон \"Фокус\"");

  tk::TextBox* focusCopy = text(2, {120, 4920, 1000, 900});
  focusCopy->visible = false;
  for (int i = 1; i <= 3; ++i) list(i, {360.0f * static_cast<float>(i - 1), 1680, 375, 630})->visible = false;

  struct ShapeDesign {
    tk::Geometry geometry;
    tk::Shape::Kind kind;
    tk::Shape::Border border;
    Colour fill;
  };
  // Shapes 0 and 1 form the time ribbon, 2 and 3 the plan ribbon. The second of each pair starts
  // only 15 units long, against 5000 and 11000 for the first, and all four start hidden.
  const ShapeDesign shapes[4] = {
      {{11500, 495, 195, 5000}, tk::Shape::Kind::Circle, tk::Shape::Border::Solid, RGB(192, 192, 0)},
      {{11500, 5500, 195, 15}, tk::Shape::Kind::Oval, tk::Shape::Border::Solid, RGB(224, 224, 224)},
      {{360, 7200, 11000, 195}, tk::Shape::Kind::Oval, tk::Shape::Border::Dotted, RGB(192, 0, 0)},
      {{360, 7200, 15, 195}, tk::Shape::Kind::Oval, tk::Shape::Border::Solid, RGB(0, 192, 0)},
  };
  for (int i = 0; i < 4; ++i) {
    tk::Shape* s = owner_.Make<tk::Shape>(*this, tk::Element("Shape_Lenta", i), shapes[i].geometry);
    s->kind = shapes[i].kind;
    s->border = shapes[i].border;
    s->fillColour = shapes[i].fill;
    s->visible = false;
    Shape_Lenta[i] = s;
  }

  tk::Label* timeLabel = label(2, {11400, 495, 1195, 5000});
  timeLabel->transparent = true;
  timeLabel->tooltip = W("Показва оставащото време, за което трябва да се напише заглавието и плана на урока");
  tk::Label* planRibbonLabel = label(1, {360, 7200, 11000, 355});
  planRibbonLabel->transparent = true;
}

void Tavin::BuildMenus() {
  Izhod.caption = W("Изход");
  mnu_Fokus.caption = W("Фокус");
  mnu_Cwqt.caption = W("Цвят/шрифт");
  mnu_Wyprosi.caption = W("Задачи/Речник");
  mnu_Sydyrv_plan.caption = W("Информация за урока");
  awtor0.caption = W("Автори");
  // The empty entry 0 keeps the captions in step with the item numbers from 1, which the click
  // handlers pass on as the index into Dopyln_M.
  const char* info[10] = {"",
                          "Допълнителен материал",
                          "Използвана литература & Internet site",
                          "Държавни образователни изисквания",
                          "Продължителност на урока",
                          "Цел на урока",
                          "Междупредметни връзки",
                          "Вътрешнопредметни връзки",
                          "Необходими пособия",
                          "Ход на урока"};
  for (int i = 1; i <= 9; ++i) {
    tk::MenuItem* item = owner_.Menu(tk::Element("Sydyrv_pla", i), W(info[i]));
    item->onClick = [this, i] { Sydyrv_pla_Click(i); };
    Sydyrv_pla[i] = item;
    mnu_Sydyrv_plan.children.push_back(item);
  }
  const char* authors[4] = {"", "Спонсор", "Автор на урока", "За програмата"};
  for (int i = 1; i <= 3; ++i) {
    tk::MenuItem* item = owner_.Menu(tk::Element("awtori", i), W(authors[i]));
    item->onClick = [this, i] { awtori_Click(i); };
    awtori[i] = item;
    awtor0.children.push_back(item);
  }
  Izhod.onClick = [this] { Izhod_Click(); };
  mnu_Wyprosi.onClick = [this] { mnu_Wyprosi_Click(); };
  mnu_Cwqt.onClick = [this] { mnu_Cwqt_Click(); };
  mnu_Fokus.onClick = [this] { mnu_Fokus_Click(); };
  menuBar = {&Izhod, &mnu_Fokus, &mnu_Cwqt, &mnu_Wyprosi, &mnu_Sydyrv_plan, &awtor0};
}

void Tavin::Form_Load() {
  LessonStore& s = store();
  RibbonSeconds = 1;
  TickCount = 0;
  // Entry 0 of the plan is the topic, so five entries make four points; an empty plan gives -1,
  // which InitPointTiming turns into no points.
  PlanPointCount = static_cast<std::int16_t>(s.Plan_Tavin[0].count() - 1);
  CaptureLayout();
  Tavin_n& workspace = session_.tavin_n();
  const AppliedSettings settings = LoadSettingsFile(s, session_.files, session_.platform, session_.settingsSource);
  if (settings.extraTasksCaption) workspace.mnu_All_zadachi->caption = *settings.extraTasksCaption;
  savingBlock_ = SavingBlockOf(session_.files);
  if (savingBlock_ != SavingBlock::kNone) workspace.zap_resheshenie->enabled = false;
  ApplyPermissions();
  InitPointTiming();
  if (GetFlag(s, flag::kTasksBeforePlanDone) == 0) mnu_Wyprosi.enabled = false;
  ComposeCaption();
  InitRibbons();
  // Reset before FillPlanList, whose first picture may set the kind to 1; the other order would
  // wipe that.
  ShownPictureKind = 0;
  FillPlanList();
  if (GetFlag(s, flag::kExtraTasks) == 1) workspace.mnu_All_zadachi->enabled = true;
  s.List_Ur[1].set(work::kCurrentTask, "0");
}

// Appends to the caption the constructor set, so a second call would repeat the topic and version.
// The stored version is divided by 100: 250 gives 2.5.
void Tavin::ComposeCaption() {
  const LessonStore& s = store();
  caption += " " + s.Plan_Tavin[0].at(0) + W("  Версия ") +
             NumberText(LeadingNumber(s.List_Ur[3].at(service::kVersion)) / 100) + W(" от ") +
             s.List_Ur[3].at(service::kReleaseDate);
}

void Tavin::InitPointTiming() {
  CurrentPoint = 0;
  // Points beyond the fiftieth get no timing, as the arrays end at kMaxPoints: a plan of 60 leaves
  // n at 50.
  const int n = std::min<int>(PlanPointCount, kMaxPoints);
  for (int k = 1; k <= n; ++k) {
    PointDone[k] = 0;
    PointSecondsLeft[k] = ToInt16(LeadingNumber(store().Wremena[2].at(k)));
  }
  // The lower bound matters for an empty plan, where n is -1 and the cast alone would give 255.
  PointsLeft = static_cast<std::uint8_t>(std::max(0, n));
}

// Apart from the visibility of mnu_ZapReshen[1], which is set either way, this only hides or
// disables controls, so turning a flag on later and calling it again gives nothing back; it would
// also add the glossary terms a second time.
void Tavin::ApplyPermissions() {
  LessonStore& s = store();
  Tavin_n& w = session_.tavin_n();
  Tavin_Glos& types = session_.tavin_Glos();
  auto flagOff = [&s](int n) { return Off(GetFlag(s, n)); };
  if (flagOff(flag::kTaskList)) w.List_Un[1]->enabled = false;
  if (flagOff(flag::kTaskClock)) w.Chasownik_Label[0]->visible = false;
  FillGlossaryList();
  if (flagOff(flag::kGlossary)) {
    w.List_Un[0]->enabled = false;
    w.Text_Un[1]->SetText(W("Достъпът до речника е забранен!"));
  } else {
    double position = 0;
    StrictNumber(s.List_Ur[1].at(work::kGlossaryTerm), position);
    w.List_Un[0]->SetSelected(ToInt16(position));
  }
  if (flagOff(flag::kColourChooser)) mnu_Cwqt.enabled = false;
  if (flagOff(flag::kComplexityList)) types.Wremena[3]->enabled = false;
  if (flagOff(flag::kSolutionTypeList)) types.Wremena[5]->enabled = false;
  if (flagOff(flag::kExtraMaterial)) Sydyrv_pla[1]->enabled = false;
  if (flagOff(flag::kPlan)) {
    List_Ur[0]->enabled = false;
    Text_U[1]->SetText(W("Достъпът до учебния материал е забранен!"));
  }
  if (flagOff(flag::kSaveAnswer)) w.mnu_ZapReshen[2]->enabled = false;
  if (flagOff(flag::kTimeRibbon)) {
    Shape_Lenta[0]->visible = false;
    Shape_Lenta[1]->visible = false;
  }
  w.mnu_ZapReshen[1]->visible = !flagOff(flag::kSaveStatementAnswer);
  // Flag i + 16 off disables information items i and i + 2. Flag 19 is also the plan ribbon's flag, so
  // a lesson without the plan ribbon has items 3 and 5 disabled too.
  for (int i = 3; i <= 7; ++i) {
    // With i at 3, flag 19 governs items 3 and 5; with i at 7, flag 23 governs 7 and 9. Items 5, 6
    // and 7 therefore answer to two flags each, item 5 to 19 and 21, and one flag off is enough.
    if (flagOff(i + 16)) {
      Sydyrv_pla[i]->enabled = false;
      Sydyrv_pla[i + 2]->enabled = false;
    }
  }
  for (int k = 1; k <= 9; ++k)
    if (s.Dopyln_M[k].empty()) Sydyrv_pla[k]->enabled = false;
  if (flagOff(flag::kFocusView)) {
    mnu_Fokus.enabled = false;
    w.mnu_Pylen_Ekran->enabled = false;
  }
}

namespace {

// Adds `from`'s entries from entry 1 that `keep` takes to the sorted list `to`, which holds no more than
// the store put there (its heading, if any). In the order written with the content where it holds (the
// comparison in Bulgarian, every entry taken named by the order), comparing nothing, so that the
// collator is never made; else one by one.
template <typename Keep>
void AddContentSorted(StringList& to, const StringList& from, std::span<const int> order, Keep keep) {
  std::vector<int> taken;
  for (int k = 1; k < from.count(); ++k)
    if (keep(from.at(k))) taken.push_back(k);
  std::vector<int> named(order.begin(), order.end());
  std::sort(named.begin(), named.end());
  // The written order is used only if it names exactly the entries taken: with 1 and 3 taken, an
  // order of 3, 1 sorts to 1, 3 and matches, while a missing, extra or repeated index falls
  // through to adding one by one. A list with more than one entry does so too, since the new
  // entries would have to be merged into it.
  if (CollatesAsBulgarian() && to.count() <= 1 && named == taken) {
    std::vector<std::string> values;
    for (int k : order) values.push_back(from.at(k));
    to.addInOrder(values);
    return;
  }
  for (int k : taken) to.add(from.at(k));
}

}  // namespace

void Tavin::FillGlossaryList() {
  LessonStore& s = store();
  AddContentSorted(s.List_Un[0], s.glos_All[0], GlossaryTermsInBulgarianOrder(),
                   [](const std::string&) { return true; });
}

void Tavin::mnu_Wyprosi_Click() {
  Tavin_n& w = session_.tavin_n();
  // The lesson's timer stops before the workspace's starts, so time spent on tasks does not use up
  // a point's viewing time.
  Timer1.enabled = false;
  Hide();
  w.Timer_n.enabled = true;
  if (w.List_Un[1]->selected() == -1) {
    w.List_Un[1]->SetSelected(0);
    store().List_Ur[1].set(work::kCurrentTask, IntegerText(w.List_Un[1]->selected()));
  }
  w.Show();
  TellWhySavingIsOff();
}

void Tavin::TellWhySavingIsOff() {
  const LessonStore& s = store();
  const bool wanted = GetFlag(s, flag::kSaveAnswer) >= 1 || GetFlag(s, flag::kSaveStatementAnswer) >= 1 ||
                      GetFlag(s, flag::kAnswersSummary) >= 1;
  if (savingBlock_ == SavingBlock::kNone || !wanted || savingOffTold_) return;
  // Set before the message opens, so that another call while it waits cannot show it twice.
  savingOffTold_ = true;
  // The task clock waits while the student reads.
  tk::Timer& clock = session_.tavin_n().Timer_n;
  const bool running = clock.enabled;
  clock.enabled = false;
  Greska_Otgowor2Because(session_.platform, message::kSavingOff, W(SavingOffReason(savingBlock_)));
  clock.enabled = running;
}

void Tavin::FillPlanList() {
  LessonStore& s = store();
  const StringList& plan = s.Plan_Tavin[0];
  const int c = plan.count();
  // Ends as one more than the number of points longer than 6 characters: five entries with one
  // short point give 4, so the last loop copies entries 1 to 3.
  int a = c;
  for (int i = 1; i < c; ++i)
    if (plan.at(i).size() <= 6) --a;
  AddContentSorted(s.List_Ur[2], plan, PlanPointsInBulgarianOrder(),
                   [](const std::string& entry) { return entry.size() > 6; });
  // Entry 0 of the sorted list is skipped, so its heading must be there already. The first four
  // characters are dropped from each point; the length test above guarantees that at least three
  // remain.
  for (int i = 1; i < a; ++i) s.List_Ur[0].add(s.List_Ur[2].at(i).substr(4));
  Text_U[0]->SetText(plan.at(0));
  ShowPointPicture(s.Spi_GR[3].at(0));
}

// Shows the illustration with this number, or the placeholder for none (or a number beyond the pictures).
void Tavin::ShowPointPicture(const std::string& number) {
  const LessonStore& s = store();
  ShownPicture = WholePart(LeadingNumber(number));
  Picture_Ur[0]->picture = s.IllustrationOrPlaceholder(ShownPicture);
  // Kind 1 means ShownPicture is an illustration number; the menu handlers set kind 2, where it is
  // an index into Grafika_W.
  if (s.IsIllustration(ShownPicture)) ShownPictureKind = 1;
}

void Tavin::List_Ur_Click() {
  LessonStore& s = store();
  if (GetFlag(s, flag::kPlan) < 1) return;
  const int p = List_Ur[0]->selected() + 1;
  if (p < 1) return;
  CurrentPoint = static_cast<std::int16_t>(p);
  const std::string selected = List_Ur[0]->selectedText();
  const std::size_t l = selected.size();
  int d = 0;
  // The list shows points without their four leading characters, so the plan entry is found by its
  // ending. The loop does not stop at a match, so the last one decides, and with none d stays 0,
  // the topic's entry.
  for (int f = 0; f <= PlanPointCount; ++f) {
    const std::string& entry = s.Plan_Tavin[0].at(f);
    if (entry.size() >= l && entry.compare(entry.size() - l, l, selected) == 0) {
      d = f;
      Text_U[1]->SetText(d < static_cast<int>(s.Podtochki.size()) ? s.Podtochki[d] : std::string());
    }
  }
  ShowPointPicture(s.Spi_GR[3].at(d));
  // Timing goes by p, the place in the list, while text and picture went by d, the place in the
  // plan. A finished point, or one beyond 50, is shown without starting the ribbon.
  if (p <= kMaxPoints && PointDone[p] == 0) {
    // A 60-second point left with 25 seconds to go starts again at 60 when the flag is 0, and goes
    // on from 25 otherwise.
    const std::int16_t h =
        GetFlag(s, flag::kResumePoint) == 0 ? ToInt16(LeadingNumber(s.Wremena[2].at(p))) : PointSecondsLeft[p];
    if (h > 0) {
      PointSecondsLeft[p] = h;
      RibbonSeconds = h;
      ResetTimeRibbon(layout.RibbonBase);
    } else {
      // A point without viewing time has nothing to wait for: it is done at once, so that it can never
      // keep the rest of the lesson locked.
      PointSecondsLeft[p] = 0;
      FinishPoint(p);
    }
  }
  if (GetFlag(s, flag::kFreePlanList) < 1) List_Ur[0]->enabled = false;
}

void Tavin::Sydyrv_pla_Click(int index) {
  LessonStore& s = store();
  if (index < 1 || index > 9) return;
  Text_U[1]->SetText(s.Dopyln_M[index]);
  // When the two pictures are the same, the box keeps its picture, and ShownPicture and its kind
  // stay as they were to match it.
  if (s.Grafika_W[3].picture != s.Grafika_W[1].picture) {
    Picture_Ur[0]->picture = s.Grafika_W[3].picture;
    ShownPicture = 3;
    ShownPictureKind = 2;
  }
}

void Tavin::awtori_Click(int index) {
  LessonStore& s = store();
  switch (index) {
    case 1:
      Text_U[1]->SetText(s.Awtori_M[1]);
      ShownPicture = 2;
      ShownPictureKind = 2;
      Picture_Ur[0]->picture = s.Grafika_W[2].picture;
      break;
    case 2:
    case 3:
      Text_U[1]->SetText(s.Awtori_M[index]);
      break;
    default:
      break;
  }
}

void Tavin::Form_MouseDown(int button) {
  if (button != 2) return;
  // The popup is the same menu object as in the menu bar, so items disabled by ApplyPermissions
  // are disabled here too.
  session_.platform.PopupMenu(*this, mnu_Sydyrv_plan);
  session_.platform.EmptyClipboard();
}

}  // namespace lesson
