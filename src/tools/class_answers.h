#pragma once
// The class's answers gathered after a lesson: the copies every run handed in to the class folder, or
// every answer file (FOS9_NN.TXT) and every answers summary (under the mailbox name, with its kept
// copies NAME.001 ...) found below the folders a teacher names, each with the student it belongs to, as
// one table, a gradebook, a CSV file and a printable page. The folders are only read, never written.

#include "places/sha256.h"
#include "store/lesson_store.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// The account of a login name, as the class folder's files name it.
struct Account {
  std::uint32_t uid = 0;
  std::string fullName;
};
using AccountLookup = std::function<std::optional<Account>(const std::string& account)>;
AccountLookup SystemAccounts();

// Knows an answer's text again without holding it: its SHA-256 (of the UTF-8 with LF).
using TextDigest = places::Sha256Digest;

struct CollectedAnswer {
  int task = 0;
  // The text (UTF-8, line ends as LF) while it is held: as a file is parsed, and for an answer made in
  // memory. A collected answer keeps only its digest and its place; its text stays in its file until it
  // is needed, and is read from there again (TextsOf).
  std::optional<std::string> text;
  std::size_t characters = 0;
  bool authorsSolution = false;  // the file holds the author's solution, saved after "Консултант"
  bool alsoInSummary = false;    // the run's summary holds the same answer, which is not listed twice
  TextDigest digest{};           // of the text, for a collected answer
  std::size_t place = 0;         // which of the answers its file gives it is (a summary's first is 0)
};
// The digest of the answer's text, from the text itself while that is held.
TextDigest DigestOf(const CollectedAnswer& answer);

struct CollectedFile {
  std::string path;     // the file as found
  std::string student;  // UTF-8: "account (full name)", "account", or the folder it lies in
  std::string account, fullName;
  std::int64_t time = 0;  // the file's time, seconds since 1970
  bool summary = false;   // an answers summary (or a kept copy of one), else one task's answer file
  std::vector<CollectedAnswer> answers;
  std::size_t merged = 0;  // a summary's answers that are listed with their answer files instead
  // The run the file belongs to: its key (the files of one run share it), its time (the run's end), and
  // for a copy in the class folder its record in ClassAnswers::runs.
  std::string run;
  std::int64_t runTime = 0;
  int record = -1;
};

// One run as its record in the class folder tells it.
struct ClassRun {
  std::string prefix;  // ACCOUNT+MACHINE+YYYYMMDD-HHMMSS, which every file of the run starts with
  std::string account, machine;
  bool recorded = false;                // the run record P+run.txt is there and readable
  std::int64_t started = 0, ended = 0;  // seconds since 1970; 0 when not known
  std::string end;                      // exit, logout, signal or display
  std::string settings, settingsSha256;
  bool mandatory = false;
  // Marks for the teacher (UTF-8, empty when none): files that the account named does not own, and a
  // settings file other than the one most runs of the class read.
  std::string ownerProblem;
  bool otherSettings = false;
};

struct PassedOver {
  std::string path;
  std::string reason;  // UTF-8
};

struct ClassAnswers {
  std::vector<CollectedFile> files;    // by student, then time, then name
  std::vector<PassedOver> skipped;     // files beside the lesson's files that are not answers
  std::vector<PassedOver> unreadable;  // folders (or files) that could not be read
  std::vector<ClassRun> runs;          // the runs of the class folder, by account and end
};

struct AnswerFileNames {
  std::string lessonCode;                 // the answer files are CODE_NN.TXT
  std::vector<std::string> summaryNames;  // the summary's names (the lesson build's mailboxes)
};
// The names the installed lesson writes under.
AnswerFileNames LessonAnswerNames(const LessonStore& store);

// Gathers the answers below `folders` (homes, sticks): the lesson folders in them, with every documents
// or lesson folder that is a link; what cannot be read is reported only where a lesson writes. `store`
// gives the authors' solutions that mark a consulted answer.
ClassAnswers CollectAnswers(const std::vector<std::string>& folders, const LessonStore& store,
                            const AnswerFileNames& names, const OwnerLookup& owners);

// Reads the class folder that the lessons hand their copies in to: one run per prefix, each file's
// owner checked against the account it names.
ClassAnswers ReadClassFolder(const std::string& folder, const LessonStore& store, const AnswerFileNames& names,
                             const AccountLookup& accounts);

// The state of one task in the gradebook: the latest of the student's runs that holds it.
enum class CellState { kEmpty, kTyped, kSaved, kAuthorsSolution };
struct GradebookCell {
  CellState state = CellState::kEmpty;
  std::size_t characters = 0;
  std::size_t file = 0, answer = 0;  // where the answer lies in ClassAnswers::files
  std::string check;                 // a check of the answer's program (UTF-8), empty when none was run
};
struct GradebookRow {
  std::string student, account, fullName;
  std::vector<GradebookCell> cells;  // task 1 first
  std::vector<std::size_t> runs;     // the student's runs in ClassAnswers::runs, by their end
};
struct Gradebook {
  int tasks = 0;
  std::vector<GradebookRow> rows;  // by student
};
// One row per student and one column per task of the lesson (`tasks`, the tasks that have a statement).
Gradebook BuildGradebook(const ClassAnswers& answers, int tasks);

// "записан, 23 знака", "написан, 40 знака", "решение на автора, 310 знака", then "; " and the check
// when there is one; empty for an empty cell.
std::string CellText(const GradebookCell& cell);
// "10:15–10:55, Изход, 40 мин 9 с", then the run's marks.
std::string RunText(const ClassRun& run);
// The run's marks alone ("файловете не са на акаунта …", "други настройки: …"); empty when none.
std::string RunMarks(const ClassRun& run);
// The statement of task t as the workspace shows it (UTF-8, LF).
std::string TaskStatement(const LessonStore& store, int t);

// True when `file` would lie inside one of `folders` (or be one of them), links resolved.
bool InsideFolders(const std::string& file, const std::vector<std::string>& folders);

// The file's time as the teacher reads it: "2026-12-25 09:41" in local time.
std::string LocalTime(std::int64_t time);

// The table for a terminal: one line per student, run and task, then what was passed over.
std::string AnswersTable(const ClassAnswers& answers);
// Takes each piece of an export as it is made; false when the piece was not taken, which ends the export.
using ExportPut = std::function<bool(std::string_view piece)>;
// The bytes that `write` gives, gathered whole.
std::string Gathered(const std::function<bool(const ExportPut& put)>& write);

// UTF-8 with a byte-order mark, ";" between fields, one row per student, run and task with the text;
// no field can start a formula, and no control character but the line break reaches one. Given row by
// row, each file's texts read again as it comes; false when `put` refused a piece, or when a file no
// longer holds the text collected, which `trouble` then names.
bool WriteAnswersCsv(const ClassAnswers& answers, const ExportPut& put, std::string* trouble = nullptr);
std::string AnswersCsv(const ClassAnswers& answers);
// A field as a spreadsheet takes it: control characters other than the tab and the line break left
// out, and a leading apostrophe before "=", "+", "-", "@", a tab or a CR, so it never starts a formula.
std::string SpreadsheetText(const std::string& utf8);
// `utf8` without its control characters but the tab and the line break (NUL, CR, escapes).
std::string WithoutControls(const std::string& utf8);
// One printable HTML page with every answer's text, given piece by piece as WriteAnswersCsv.
bool WriteAnswersHtml(const ClassAnswers& answers, const ExportPut& put, std::string* trouble = nullptr);
std::string AnswersHtml(const ClassAnswers& answers);

}  // namespace lesson::tool
