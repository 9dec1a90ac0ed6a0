// Saving the displayed task from the workspace's "Запис" menu: each task has its own file in the
// lesson's folder, named after the lesson code and the task number, and every save replaces it whole.
// A save that fails leaves the earlier file as it was and the answer in the workspace, and says so;
// "Решение на автора" with no author's solution on display writes nothing.
#include "messages/message_catalogue.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"
#include "workspace/window_parts.h"
#include "workspace/workspace_session.h"

namespace lesson {

void Tavin_n::mnu_ZapReshen_Click(int index) {
  if (index < 1 || index > 3) return;
  BuildAnswerFileName();
  if (!List_Un[1]->enabled) List_Un[1]->enabled = true;
  WriteAnswerFile(index);
}

void Tavin_n::BuildAnswerFileName() {
  const std::string number = IntegerText(SelectedTask());
  const std::string digits = number.size() >= 2 ? number.substr(number.size() - 2) : "0" + number;
  AnswerFileName = store().LessonCode() + "_" + digits + ".TXT";
}

bool Tavin_n::WriteAnswerFile(int mode) {
  // Writing no solution would only wipe what was saved for the task before.
  // The solution field holds an author's solution when it holds text that is neither of its notices.
  const std::string& field = Text_Un[3]->text();
  if (mode == 3 && (!HoldsText(field) || field == NoSolutionNotice() || field == NoAuthorsSolutionNotice())) {
    Greska_Otgowor2File(session_.platform, message::kNoAuthorsSolution, AnswerFileName);
    return false;
  }
  TextFileBuilder file;
  if (mode == 1) {
    file.WriteLine(W("Условие на задачата:"));
    file.Write(Text_Un[2]->text());  // starts with its own line break
    file.WriteLine(W("Представено решение:"));
  }
  if (mode < 3) file.Write(Text_Un[0]->text());
  if (mode == 3) file.Write(Text_Un[3]->text());
  const WriteOutcome outcome = session_.files.Replace(AnswerFileName, file.bytes());
  if (outcome) return true;
  Greska_Otgowor2File(session_.platform, mode == 3 ? message::kSolutionNotSaved : message::kAnswerNotSaved,
                      AnswerFileName, outcome.error);
  return false;
}

}  // namespace lesson
