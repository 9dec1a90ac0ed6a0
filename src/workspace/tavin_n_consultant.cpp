// Two workspace commands: "Ниво/Вид на задачи", which opens the task type window, and "Консултант",
// with which the student gives up on the displayed task and sees its hint and the author's solution
// at once, whatever the hint and solution flags say.
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_glos.h"
#include "workspace/tavin_n.h"
#include "workspace/workspace_session.h"

#include <cstddef>

namespace lesson {

void Tavin_n::mnu_Tip_Wid_Click() { session_.tavin_Glos().Open(*this); }

void Tavin_n::mnu_Konsultant_Click() {
  LessonStore& s = store();
  if (List_Un[1]->selected() < 0) List_Un[1]->SetSelected(0);
  const int t = SelectedTask();
  // With an empty task list there is no task to end, and no solution to offer.
  if (t < 1) return;
  mnu_ZapReshen[3]->visible = true;
  mnu_All_zadachi->enabled = true;

  // From now on the task counts as timed out, also when it is displayed again later.
  s.Wremena[1].set(t, "0");
  Text_Un[0]->readOnly = true;
  FollowAnswerInViewer();

  const double v = WholePart(LeadingNumber(s.Spi_GR[2].at(t)));
  if (s.IsIllustration(v)) {
    const tk::Picture& picture = s.Grafika_G[static_cast<std::size_t>(v)].picture;
    Picture_Un[0]->picture = picture;
    s.Grafika_G[0].picture = picture;
  }

  if (Text_Un[3]->text().empty()) {
    RemainingTime = 0;
    Chasownik_Label[0]->caption.clear();
    ShowHint();
    ShowSolution();
  }
}

}  // namespace lesson
