// The end of the lesson: "Изход" and the summary of the answers typed during the lesson.
#include "config/answers_summary.h"
#include "config/permission_flags.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "messages/message_catalogue.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"
#include "workspace/window_parts.h"

namespace lesson {

namespace {

// The shortest answer the summary lists, in characters; shorter answers are left out.
constexpr std::size_t kShortestListedAnswer = 6;

// Whether a file that held the summary's name holds no answers worth keeping: empty, or the header
// alone. Only a file that may be one of these is read: any other holds answers, however large it is,
// and so does one that cannot be read. A file with answers is kept also when it is the same as this
// summary, byte for byte: another run (a student of a shared account) typed the same answers.
bool NothingToKeep(FileServices& files, const std::string& name) {
  const std::string header = SummaryHeader() + "\r\n";
  const std::optional<std::uint64_t> length = files.Length(name);
  if (!length || *length > header.size()) return false;
  const std::optional<std::string> earlier = files.ReadAtMost(name, header.size());
  return earlier && (earlier->empty() || *earlier == header);
}

// How often the summary tries its name when other lessons ending in the same folder keep taking it.
constexpr int kPlacingAttempts = 16;

// Puts the summary at its name without losing the answers any earlier file there holds: whatever has
// the name is first moved aside, to the name plus ".001", ".002" and so on (the first that is free),
// and the summary goes in only where nothing is, so a summary that another lesson puts there at the
// same moment is moved aside in turn. A moved file without answers is removed again. Where a folder, a
// link or another special file holds the name, it is left as it is, and the summary goes under the
// first of those numbered names that nothing holds: the answers are kept all the same. `placedAs` gets
// the name it went under.
WriteOutcome StoreSummary(FileServices& files, const std::string& name, const std::string& bytes,
                          std::string& placedAs) {
  placedAs = name;
  for (int attempt = 0; attempt < kPlacingAttempts; ++attempt) {
    const WriteOutcome created = files.Create(name, bytes);
    if (created.error == WriteError::kNotRegularFile) break;
    if (created.error != WriteError::kExists) return created;
    const KeepOutcome kept = files.KeepAside(name);
    if (!kept.keptName && kept.error != WriteError::kNone) return {kept.error};
    if (kept.keptName && NothingToKeep(files, *kept.keptName)) files.Remove(*kept.keptName);
    if (attempt + 1 == kPlacingAttempts) return {WriteError::kOther};
  }
  for (int n = 1; n <= kMostKeptCopies; ++n) {
    placedAs = KeptName(name, n);
    const WriteOutcome created = files.Create(placedAs, bytes);
    if (created.error != WriteError::kExists && created.error != WriteError::kNotRegularFile) return created;
  }
  return {WriteError::kOther};
}

}  // namespace

void Tavin::Izhod_Click() {
  if (Greska_Otgowor1(session_.platform, message::kExitQuestion) != MessageAnswer::Yes) return;
  EndLesson(EndCause::Exit);
}

void Tavin::EndLesson(EndCause cause) {
  if (ending_) return;
  const bool mayAsk = cause == EndCause::Exit;
  Platform& platform = session_.platform;
  LessonStore& s = store();
  // Ended from outside while the student works in the workspace, the answer in its field counts too,
  // as it would once the student went back to the lesson. It is the answer of the task whose statement
  // is shown: while the question whether to leave it (or the warning before a harder task) waits,
  // the line highlighted in the task list is already the next task's.
  if (Tavin_n& workspace = session_.tavin_n(); workspace.visible() && workspace.CurrentTask >= 1)
    s.List_Un[3].set(workspace.CurrentTask, workspace.Text_Un[0]->text());
  if (mayAsk && GetFlag(s, flag::kAnswersSummary) >= 1 && HoldsListedAnswers()) {
    // No summary can be written here: ending now loses every answer typed; the student decides.
    if (const SavingBlock block = SavingBlockOf(session_.files);
        block != SavingBlock::kNone &&
        Greska_Otgowor1Because(platform, message::kSummaryImpossible, W(SavingOffReason(block))) != MessageAnswer::Yes)
      return;
  }
  std::string summaryName;
  const WriteOutcome summary = WriteAnswersSummary(summaryName);
  if (mayAsk && !summary) {
    const std::string name = W(ContactMailbox(GetFlag(s, flag::kEncipheredTasks)));
    if (Greska_Otgowor1File(platform, message::kSummaryNotWritten, name, summary.error) != MessageAnswer::Yes) return;
  }
  // Where the summary went instead of its own name, the student hears of it while a window can say it.
  if (mayAsk && summary && !summaryName.empty() && summaryName != ContactMailbox(GetFlag(s, flag::kEncipheredTasks)))
    Greska_Otgowor1File(platform, message::kSummaryElsewhere, W(summaryName));
  ending_ = true;
  CopyToClassFolder(cause, summary ? summaryName : std::string(), mayAsk);
  platform.Quit();
}

bool Tavin::HoldsListedAnswers() const {
  const LessonStore& s = session_.store;
  const int e = s.Uslowie_L[0].count();
  for (int i = 1; i <= e; ++i)
    if (s.List_Un[3].at(i).size() >= kShortestListedAnswer) return true;
  return false;
}

bool Tavin::SummaryWanted() {
  return GetFlag(store(), flag::kAnswersSummary) >= 1 && SavingBlockOf(session_.files) == SavingBlock::kNone;
}

WriteOutcome Tavin::WriteAnswersSummary(std::string& placedAs) {
  const LessonStore& s = store();
  placedAs.clear();
  if (!SummaryWanted()) return {};
  const std::string name = ContactMailbox(GetFlag(s, flag::kEncipheredTasks));

  TextFileBuilder file;
  file.WriteLine(SummaryHeader());
  const int e = s.Uslowie_L[0].count();
  for (int i = 1; i <= e; ++i) {
    const std::string& answer = s.List_Un[3].at(i);
    if (answer.size() < kShortestListedAnswer) continue;
    file.WriteLine(W("Задача ") + NumberText(i));
    file.WriteLine(answer);
  }
  return StoreSummary(session_.files, name, file.bytes(), placedAs);
}

}  // namespace lesson
