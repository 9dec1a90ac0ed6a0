#pragma once
// The class's answers gathered after a lesson: every answer file (FOS9_NN.TXT) and every answers
// summary (under the mailbox name, with its kept copies NAME.001 ...) found below the folders a teacher
// names, each with the student it belongs to, as one table, a CSV file and a printable page. The
// folders are only read, never written.

#include "store/lesson_store.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lesson::tool {

// The account that owns a file, with its full name (UTF-8; empty when the account gives none).
struct Owner {
  std::string account;
  std::string fullName;
};
// The owner of files of this user id, when the files name a student by it.
using OwnerLookup = std::function<std::optional<Owner>(std::uint32_t uid)>;

// The full name of a passwd entry's comment field: the text before its first comma.
std::string FullNameOfComment(const std::string& comment);
// The system's accounts, except the user who runs the collection: files of one's own account (a USB
// stick, copies the teacher made) are named by their folder instead.
OwnerLookup SystemOwners();

struct CollectedAnswer {
  int task = 0;
  std::string text;  // UTF-8, line ends as LF
  std::size_t characters = 0;
  bool authorsSolution = false;  // the file holds the author's solution, saved after "Консултант"
};

struct CollectedFile {
  std::string path;     // the file as found
  std::string student;  // UTF-8: "account (full name)", "account", or the folder it lies in
  std::string account, fullName;
  std::int64_t time = 0;  // the file's time, seconds since 1970
  bool summary = false;   // an answers summary (or a kept copy of one), else one task's answer file
  std::vector<CollectedAnswer> answers;
};

struct PassedOver {
  std::string path;
  std::string reason;  // UTF-8
};

struct ClassAnswers {
  std::vector<CollectedFile> files;    // by student, then time, then name
  std::vector<PassedOver> skipped;     // files beside the lesson's files that are not answers
  std::vector<PassedOver> unreadable;  // folders (or files) that could not be read
};

struct AnswerFileNames {
  std::string lessonCode;                 // the answer files are CODE_NN.TXT
  std::vector<std::string> summaryNames;  // the summary's names (the lesson build's mailboxes)
};
// The names the installed lesson writes under.
AnswerFileNames LessonAnswerNames(const LessonStore& store);

// Gathers the answers below `folders`; `store` gives the authors' solutions that mark a consulted answer.
ClassAnswers CollectAnswers(const std::vector<std::string>& folders, const LessonStore& store,
                            const AnswerFileNames& names, const OwnerLookup& owners);

// True when `file` would lie inside one of `folders` (or be one of them), links resolved.
bool InsideFolders(const std::string& file, const std::vector<std::string>& folders);

// The file's time as the teacher reads it: "2026-12-25 09:41" in local time.
std::string LocalTime(std::int64_t time);

// The table for a terminal: one line per student, run and task, then what was passed over.
std::string AnswersTable(const ClassAnswers& answers);
// UTF-8 with a byte-order mark, ";" between fields, one row per student, run and task with the text.
std::string AnswersCsv(const ClassAnswers& answers);
// One printable HTML page with every answer's text.
std::string AnswersHtml(const ClassAnswers& answers);

}  // namespace lesson::tool
