// Three smaller workspace commands: the last focused field in the statement viewer ("Фокус"), every
// task of the lesson in the task list ("Допълнително"), and the illustration at full size.
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_gra.h"
#include "workspace/tavin_n.h"
#include "workspace/tavin_zad.h"
#include "workspace/window_parts.h"
#include "workspace/workspace_session.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace lesson {

void Tavin_n::mnu_Pylen_Ekran_Click() {
  const int field = FocusedField <= 5 ? FocusedField : 2;
  const tk::TextBox& shown = *Text_Un[static_cast<std::size_t>(field)];
  // The answer of a task whose time runs is edited in the viewer as in its own field: what is typed
  // there is the answer. A locked answer and every other field are shown read-only.
  const bool answer = field == 0 && !Text_Un[0]->readOnly;
  answerInViewer_ = answer ? CurrentTask : 0;
  Text_Un[5]->SetText(shown.text());
  std::function<void()> onEdit;
  if (answer) onEdit = [this] { AnswerEditedInViewer(); };
  session_.tavin_Zad().ShowText(Text_Un[5]->text(), !answer, shown.fontSize, *this, std::move(onEdit));
}

bool Tavin_n::AnswerStaysInViewer() const {
  return answerInViewer_ >= 1 && answerInViewer_ == CurrentTask && !Text_Un[0]->readOnly && visible() &&
         session_.ViewerExists() && session_.tavin_Zad().passesEdits();
}

void Tavin_n::AnswerEditedInViewer() {
  FollowAnswerInViewer();
  if (AnswerStaysInViewer()) Text_Un[0]->SetText(session_.tavin_Zad().Obsho_Pole->text());
}

void Tavin_n::AnswerEditedInField() {
  if (AnswerStaysInViewer()) session_.tavin_Zad().Obsho_Pole->SetText(Text_Un[0]->text());
}

void Tavin_n::FollowAnswerInViewer() {
  // Once another task is on display, the answer's time is over or the workspace is left (where no
  // clock runs), the viewer keeps the text read-only: typing there would change no answer.
  if (answerInViewer_ < 1 || AnswerStaysInViewer()) return;
  answerInViewer_ = 0;
  if (session_.ViewerExists() && session_.tavin_Zad().passesEdits()) session_.tavin_Zad().StopPassingEdits();
}

void Tavin_n::mnu_All_zadachi_Click() {
  LessonStore& s = store();
  const int p = List_Un[1]->selected();
  s.List_Un[1].clear();
  const StringList& labels = s.Uslowie_L[0];
  for (int k = 1; k < labels.count(); ++k) s.List_Un[1].add(labels.at(k));
  // The list forgot its selection when it was cleared, so selecting p again displays the same task.
  List_Un[1]->SetSelected(p);
  mnu_All_zadachi->enabled = false;
  mnu_All_zadachi->caption = W("+0 задачи");
}

void Tavin_n::Picture_Un_Click(int index) {
  if (index != 0) return;
  const LessonStore& s = store();
  if (Picture_Un[0]->picture == s.Grafika_W[1].picture) return;
  const int t = SelectedTask();
  switch (PictureKind) {
    case 0:
      PictureNumber = s.Spi_GR[0].at(TermIndex);
      break;
    case 1:
      PictureNumber = s.Spi_GR[1].at(t);
      break;
    case 2:
      // A solution without an illustration of its own shows the statement's.
      PictureNumber = s.Spi_GR[2].at(t);
      if (LeadingNumber(s.Spi_GR[2].at(t)) < 1 && LeadingNumber(s.Spi_GR[1].at(t)) > 0)
        PictureNumber = s.Spi_GR[1].at(t);
      break;
    default:
      break;
  }
  // Only the number of an illustration the lesson holds opens the window.
  double number = 0;
  if (!StrictNumber(PictureNumber, number)) return;
  const int n = ToInt16(number);
  if (!s.IsIllustration(n)) return;
  const PictureHolder& holder = s.Grafika_G[static_cast<std::size_t>(n)];
  const float width = holder.width;
  const float height = holder.height;
  const tk::Geometry& box = Picture_Un[0]->geometry;
  if (box.width > width && box.height > height) return;
  session_.tavin_Gra().ShowFullSize(holder, width, height, width + 2 * Tavin_Gra::kMargin,
                                    height + 3 * Tavin_Gra::kMargin, *this);
}

}  // namespace lesson
