// The workspace's glossary and task selection: a term's definition and picture, the confirmation
// before leaving a task, the display of the chosen task, and the decoding of task lines.
#include "config/permission_flags.h"
#include "config/solution_cipher.h"
#include "messages/message_catalogue.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"
#include "workspace/workspace_session.h"

#include <cstddef>

namespace lesson {

namespace {

bool On(double flagValue) { return flagValue >= 1; }

}  // namespace

const std::string& Tavin_n::TaskLine(int t, int i) const {
  static const std::string none;
  const LessonStore& s = store();
  if (t < 0 || t >= static_cast<int>(s.Uslowie_L.size())) return none;
  return s.Uslowie_L[static_cast<std::size_t>(t)].at(i);
}

int Tavin_n::TaskLineCount(int t) const {
  const LessonStore& s = store();
  if (t < 0 || t >= static_cast<int>(s.Uslowie_L.size())) return 0;
  return s.Uslowie_L[static_cast<std::size_t>(t)].count();
}

void Tavin_n::List_Un_Click(int index) {
  if (index == 0) TermSelected();
  if (index == 1) TaskSelected();
}

void Tavin_n::TermSelected() {
  LessonStore& s = store();
  const int p = List_Un[0]->selected();
  if (p < 0) return;
  s.List_Ur[1].set(work::kGlossaryTerm, IntegerText(p));
  const std::string& name = List_Un[0]->selectedText();
  const StringList& names = s.glos_All[0];
  for (int k = 0; k < names.count(); ++k) {
    if (names.at(k) != name) continue;
    Text_Un[1]->SetText(k < static_cast<int>(s.Glos.size()) ? s.Glos[static_cast<std::size_t>(k)] : std::string());
    TermIndex = static_cast<std::uint8_t>(k);
  }
  PictureKind = 0;
  ShowPicture(TermIndex);
}

void Tavin_n::ShowPicture(int n) {
  const LessonStore& s = store();
  const double v = WholePart(LeadingNumber(s.Spi_GR[static_cast<std::size_t>(PictureKind)].at(n)));
  // A number beyond the pictures the lesson holds shows the placeholder like "none".
  Picture_Un[0]->picture = s.IllustrationOrPlaceholder(v);
}

void Tavin_n::TaskSelected() {
  LessonStore& s = store();
  const int t = SelectedTask();
  if (t < 1) return;
  mnu_ZapReshen[3]->visible = false;
  if (t != CurrentTask) {
    ConfirmTaskSwitch();
    // The student declined: the task kept was selected and displayed again inside the question, and
    // displaying it once more would only repeat its harder-task warning.
    if (SelectedTask() != t) return;
  }
  if (LeadingNumber(s.Wremena[1].at(SelectedTask())) > 0) Text_Un[0]->readOnly = false;
  ShowTask();
}

MessageAnswer Tavin_n::AskWithClockPaused(std::uint8_t code) {
  // Ticks would go on while the box waits, counting the old task's time down with the new task
  // already selected. Afterwards the clock is as it was: a question asked while the workspace is
  // hidden leaves it stopped.
  const bool running = Timer_n.enabled;
  Timer_n.enabled = false;
  const MessageAnswer answer = Greska_Otgowor2(session_.platform, code);
  Timer_n.enabled = running;
  return answer;
}

int Tavin_n::ConfirmTaskSwitch() {
  int r = 1;
  if (AskWithClockPaused(message::kOtherTaskQuestion) == MessageAnswer::No) {
    r = CurrentTask > 0 ? CurrentTask - 1 : 0;
    // Selecting the kept task displays it again before the question returns.
    KeepDisplayedTask(r);
  }
  return r;
}

void Tavin_n::KeepDisplayedTask(int position) {
  // The task stayed on is displayed as it was, with its clock going on, and it is not warned about.
  keepingTask_ = true;
  List_Un[1]->SetSelected(position);
  keepingTask_ = false;
}

void Tavin_n::ShowTask() {
  LessonStore& s = store();
  const int t = SelectedTask();
  if (!keepingTask_ && On(GetTaskFlag(s, flag::kHarderTaskWarning)) && LeadingNumber(s.Wremena[4].at(t)) > 1 &&
      AskWithClockPaused(message::kHarderTaskQuestion) != MessageAnswer::Yes) {
    KeepDisplayedTask(CurrentTask - 1);
    return;
  }
  s.List_Un[3].set(CurrentTask, Text_Un[0]->text());

  // A task's clock starts when the student moves to it from another task, and for the first task the
  // workspace shows. The task on display chosen again keeps the time it has left, whatever the marker
  // holds and by whichever path it is chosen (the task list, the task type window, "Допълнително"):
  // a clock started afresh at will would void every timed task.
  if (!taskShown_ || t != CurrentTask) {
    Chasownik_Label[0]->caption.clear();
    SetTaskTime(TaskTime::kRemaining);
  }
  taskShown_ = true;
  CurrentTask = static_cast<std::int16_t>(t);
  s.List_Ur[1].set(work::kCurrentTask, IntegerText(t));

  Text_Un[2]->SetText({});
  Text_Un[3]->SetText({});
  Text_Un[4]->SetText({});
  PictureKind = 1;
  ShowPicture(t);

  // The statement runs from the first statement line up to the line before the first solution line;
  // lines past the end of the task's list add empty lines.
  double first = 0;
  if (StrictNumber(s.Redowe_L[1].at(t), first)) {
    const int last = ToInt32(LeadingNumber(s.Redowe_L[2].at(t))) - 1;
    std::string statement;
    for (int i = ToInt32(first); i <= last; ++i) statement += "\r\n" + Fn_Decrypt(TaskLine(t, i));
    Text_Un[2]->SetText(std::move(statement));
  }
  Text_Un[0]->SetText(s.TypedAnswer(t));
  FollowAnswerInViewer();
}

std::string Tavin_n::Fn_Decrypt(const std::string& stored) const {
  if (!On(GetTaskFlag(store(), flag::kEncipheredTasks))) return stored;
  return DecipherLine(stored);
}

}  // namespace lesson
