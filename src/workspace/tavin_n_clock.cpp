// The task clock of the workspace: the countdown of the displayed task, its hint after the hint delay,
// and the end of its time with the author's solution (or the notice that it may not be viewed).
//
// The answer field's read-only state is the time state of the displayed task: editable while its time
// runs, read-only once it is over.
#include "config/permission_flags.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"
#include "workspace/window_parts.h"
#include "workspace/workspace_session.h"

namespace lesson {

namespace {

// Hints are permitted by flag 5, read from the main flag table itself.
bool HintsPermitted(const LessonStore& s, RememberedNumber& flag) {
  return ToInt32(flag(s.PermissionFlags.at(flag::kHints))) > 0;
}

}  // namespace

std::string Tavin_n::NoSolutionNotice() { return W("Нямате достъп за разглеждане на решението!"); }

std::string Tavin_n::NoAuthorsSolutionNotice() { return W("Авторът не е дал решение на тази задача!"); }

double Tavin_n::TimeFactor(double level) {
  if (level <= 1) return 1;
  if (level <= 2) return 10;
  return 1000;
}

void Tavin_n::SetTaskTime(TaskTime kind) {
  const LessonStore& s = store();
  const int t = SelectedTask();
  const double factor = TimeFactor(taskLevel_(s.Wremena[4].at(t)));
  if (kind == TaskTime::kRemaining)
    RemainingTime = taskTime_(s.Wremena[1].at(t)) * factor;
  else
    HintDelay = taskHintDelay_(s.Wremena[0].at(t)) * factor;
}

void Tavin_n::Timer_n_Timer() {
  LessonStore& s = store();
  session_.platform.EmptyClipboard();
  const int t = SelectedTask();
  if (!Text_Un[3]->text().empty() || t < 1) return;

  if (Text_Un[0]->readOnly) {
    // A task whose time ran out earlier is displayed: reveal what it had at its end.
    RemainingTime = 0;
    Chasownik_Label[0]->caption.clear();
    if (HintsPermitted(s, hintsFlag_)) ShowHint();
    if (t > 1 && GetTaskFlag(s, flag::kAllSolutions) < 1)
      Text_Un[3]->SetText(NoSolutionNotice());
    else
      ShowSolution();
    return;
  }
  if (!(RemainingTime > 0)) {
    TaskTimeUp();
    return;
  }

  RemainingTime -= 0.1;
  // Whole seconds left, never below 0: the last counting tick of a clock leaves a remainder a hair below
  // 0 (tenths subtracted one by one do not add up exactly), which is no second less.
  const double seconds = WholePart(RemainingTime);
  Chasownik_Label[0]->caption = IntegerText(seconds > 0 ? static_cast<long long>(seconds) : 0);
  SetTaskTime(TaskTime::kHintDelay);
  // Elapsed time against the stored time value, without the level's factor.
  const double elapsed = taskTime_(s.Wremena[1].at(t)) - RemainingTime;
  if (HintsPermitted(s, hintsFlag_) && elapsed - HintDelay > -1) {
    ShowHint();
    s.Wremena[0].set(t, "0");
  }
}

void Tavin_n::ShowHint() {
  const LessonStore& s = store();
  if (!Text_Un[4]->text().empty()) return;
  const int t = SelectedTask();
  const int entry = GetTaskFlag(s, flag::kEncipheredTasks) >= 1 ? 1 : 0;
  Text_Un[4]->SetText(W("Имате достъп до допълнително упътване за въпроса") + "\r\n" + "\r\n" +
                      Fn_Decrypt(TaskLine(t, entry)));
}

void Tavin_n::ShowSolution() {
  const LessonStore& s = store();
  if (!Text_Un[0]->readOnly) return;
  const int t = SelectedTask();
  Text_Un[3]->SetText({});
  double first = 0;
  if (StrictNumber(s.Redowe_L[2].at(t), first)) {
    std::string solution;
    for (int i = ToInt32(first); i < TaskLineCount(t); ++i) solution += "\r\n" + Fn_Decrypt(TaskLine(t, i));
    Text_Un[3]->SetText(std::move(solution));
  }
  // A task without an author's solution says so. The field is then no longer empty, so the ticks stop
  // revealing it again, which would put the solution's picture back over every glossary picture.
  if (!HoldsText(Text_Un[3]->text())) Text_Un[3]->SetText(NoAuthorsSolutionNotice());
  PictureKind = 2;
  ShowPicture(t);
}

void Tavin_n::TaskTimeUp() {
  LessonStore& s = store();
  const int t = SelectedTask();
  Text_Un[0]->readOnly = true;
  FollowAnswerInViewer();
  s.Wremena[1].set(t, "0");
  s.Wremena[0].set(t, "0");
  if (t > 1 && GetTaskFlag(s, flag::kAllSolutions) < 1)
    Text_Un[3]->SetText(NoSolutionNotice());
  else
    ShowSolution();
}

}  // namespace lesson
