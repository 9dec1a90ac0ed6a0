// The task type window. Its two lists are views of the store's Wremena(3) and Wremena(5), which keep
// their lines for the whole run; the window itself is closed after every choice and made anew.
#include "workspace/tavin_glos.h"

#include "config/permission_flags.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"
#include "workspace/workspace_session.h"

#include <string>

namespace lesson {

Tavin_Glos::Tavin_Glos(WorkspaceSession& session)
    : tk::Window(session.desktop, "Tavin_Glos", kDesignWidth, kDesignHeight), session_(session) {
  caption = W("Тип и сложност на задачи");
  backColour = RGB(0, 0, 128);
  centred = true;
  Wremena[3] =
      owner_.Make<tk::ListBox>(*this, "Wremena(3)", tk::Geometry{100, 120, 7260, 915}, &session.store.Wremena[3]);
  Wremena[3]->tooltip = W(" Описва във възходящ ред сложността на задачите ");
  Wremena[5] =
      owner_.Make<tk::ListBox>(*this, "Wremena(5)", tk::Geometry{100, 1080, 7260, 915}, &session.store.Wremena[5]);
  Wremena[5]->tooltip = W("  Описва във възходящ ред типа решение на задачите ");
  // A chosen line closes the window and switches the task: the arrows only move.
  for (int i : {3, 5}) {
    Wremena[i]->onClick = [this, i] { Wremena_Click(i); };
    Wremena[i]->arrowsChoose = false;
  }
  // Escape closes the window as its close button does, choosing nothing.
  onEscape = [this] { UserRequestedClose(); };
}

void Tavin_Glos::Open(tk::Window& owner) {
  LessonStore& s = session_.store;
  // Start-up disables the lists of the window it finds; a window made anew after a choice follows
  // the same flags.
  Wremena[3]->enabled = GetFlag(s, flag::kComplexityList) >= 1;
  Wremena[5]->enabled = GetFlag(s, flag::kSolutionTypeList) >= 1;

  StringList& levels = s.Wremena[3];
  StringList& kinds = s.Wremena[5];
  levels.clear();
  kinds.clear();
  const std::string forTask = W(" за задача ");
  const int tasks = s.List_Un[1].count();
  for (int i = 1; i <= tasks; ++i) {
    const std::string number = IntegerText(i);
    levels.add(W("Сложност ") + s.Wremena[4].at(i) + forTask + number);
    kinds.add(s.Wremena[6].at(i) + forTask + number);
  }
  Wremena[3]->SetSelected(-1);
  Wremena[5]->SetSelected(-1);
  ShowOver(owner);
}

void Tavin_Glos::Wremena_Click(int index) {
  if (index != 3 && index != 5) return;
  tk::ListBox& chosen = *Wremena[static_cast<std::size_t>(index)];
  if (chosen.selected() < 0) return;
  const std::string line = chosen.selectedText();
  Wremena[index == 3 ? 5 : 3]->SetSelected(-1);

  // Every line ends with its task number, written without leading zeros: a one-digit number reads
  // with the space before it.
  const std::string tail = line.substr(line.size() < 2 ? 0 : line.size() - 2);
  const int n = ToInt32(LeadingNumber(tail)) - 1;
  // The marker then holds a position. The line of the task on display only closes the window and leaves
  // the marker alone; that task keeps its clock either way (see ShowTask).
  if (n + 1 != session_.tavin_n().CurrentTask) session_.store.List_Ur[1].set(work::kCurrentTask, IntegerText(n));

  // The window stays alive until this event ends, while the selection below may ask questions.
  Close();
  tk::ListBox& tasks = *session_.tavin_n().List_Un[1];
  // A line whose number is not in the task list (the list changed while the window was open) selects
  // nothing, so the task on display stays selected.
  if (n >= 0 && n < tasks.count()) tasks.SetSelected(n);
}

}  // namespace lesson
