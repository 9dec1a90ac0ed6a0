// The end of the lesson: "Изход" and the summary of the answers typed during the lesson.
#include "config/permission_flags.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "messages/message_catalogue.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/window_parts.h"

#ifndef LESSON_CONTACT_MAILBOX_1
#error "LESSON_CONTACT_MAILBOX_1 must be defined by the build"
#endif
#ifndef LESSON_CONTACT_MAILBOX_2
#error "LESSON_CONTACT_MAILBOX_2 must be defined by the build"
#endif

namespace lesson {

namespace {

// The summary file's name: the contact mailbox of the lesson build, the first variant when flag 31
// equals 1 and the second otherwise.
std::string ContactMailbox(double flag31) { return flag31 == 1 ? LESSON_CONTACT_MAILBOX_1 : LESSON_CONTACT_MAILBOX_2; }

// The shortest answer the summary lists, in characters; shorter answers are left out.
constexpr std::size_t kShortestListedAnswer = 6;

std::string SummaryHeader() { return W("Има въведен текст по следните задачи:"); }

// Puts the summary in place of an earlier one of the same name without losing the answers that one
// holds: a summary without answers never replaces one with answers (or one that cannot be read), and
// an earlier summary with answers is first moved aside, to the name plus ".001", ".002" and so on
// (the first that is free), unless it is the very same summary. False when the summary could not be
// written.
bool StoreSummary(FileServices& files, const std::string& name, const std::string& bytes, bool holdsAnswers) {
  if (files.Exists(name)) {
    // Only a file that may be the header alone, or this very summary, is read: any other holds
    // answers, however large it is.
    const std::string header = SummaryHeader() + "\r\n";
    const std::optional<std::uint64_t> length = files.Length(name);
    const bool worthReading = length && (*length <= header.size() || *length == bytes.size());
    const std::optional<std::string> earlier = worthReading ? files.ReadAll(name) : std::nullopt;
    const bool earlierHoldsAnswers = !earlier || !(earlier->empty() || *earlier == header);
    if (earlierHoldsAnswers && (!holdsAnswers || earlier == bytes)) return true;
    if (earlierHoldsAnswers && !files.KeepAside(name)) return false;
  }
  return static_cast<bool>(files.Replace(name, bytes));
}

}  // namespace

void Tavin::Izhod_Click() {
  Platform& platform = session_.platform;
  if (Greska_Otgowor1(platform, message::kExitQuestion) != MessageAnswer::Yes) return;
  if (!WriteAnswersSummary()) {
    // Ending now would lose every answer typed; the student decides.
    const std::string name = W(ContactMailbox(GetFlag(store(), flag::kEncipheredTasks)));
    if (Greska_Otgowor1File(platform, message::kSummaryNotWritten, name) != MessageAnswer::Yes) return;
  }
  platform.Quit();
}

bool Tavin::WriteAnswersSummary() {
  const LessonStore& s = store();
  if (GetFlag(s, flag::kAnswersSummary) < 1) return true;
  if (!SavingPossible(session_.files.CurrentDriveType())) return true;
  const std::string name = ContactMailbox(GetFlag(s, flag::kEncipheredTasks));

  TextFileBuilder file;
  file.WriteLine(SummaryHeader());
  bool holdsAnswers = false;
  const int e = s.Uslowie_L[0].count();
  for (int i = 1; i <= e; ++i) {
    const std::string& answer = s.List_Un[3].at(i);
    if (answer.size() < kShortestListedAnswer) continue;
    file.WriteLine(W("Задача ") + NumberText(i));
    file.WriteLine(answer);
    holdsAnswers = true;
  }
  return StoreSummary(session_.files, name, file.bytes(), holdsAnswers);
}

}  // namespace lesson
