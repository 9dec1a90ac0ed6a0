// The class as a gradebook: the runs of a home, one entry for an answer both saved and summarised, and
// one row per student with the latest state of each task.

#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "tools/answer_files.h"
#include "tools/class_answers.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace lesson::tool {

namespace {

// Which of one run's entries of a task is the latest: the author's solution saved after "Консултант"
// tells most, then what was still typed at the end (the summary), then what was saved.
int Rank(const CollectedFile& file, const CollectedAnswer& answer) {
  if (answer.authorsSolution) return 3;
  return file.summary ? 2 : 1;
}

// Drops the first eleven characters, the length of "2026-12-30 "; a text no longer than that is
// returned whole.
std::string Clock(std::int64_t time) {
  const std::string local = LocalTime(time);
  return local.size() > 11 ? local.substr(11) : local;
}

// 45 gives "45 с", 1497 gives "24 мин 57 с" and 3600 gives "1 ч 0 мин 0 с": once there are hours,
// the minutes are written even when zero. An end before the start gives "?".
std::string Length(std::int64_t seconds) {
  if (seconds < 0) return "?";
  const std::int64_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
  std::string text = hours ? std::to_string(hours) + " ч " : "";
  if (hours || minutes) text += std::to_string(minutes) + " мин ";
  return text + std::to_string(rest) + " с";
}

// A word outside the four known ones is kept in quotes, so that it still reaches the reader; an
// empty one means that no end was recorded.
std::string EndName(const std::string& end) {
  if (end == "exit") return "Изход";
  if (end == "logout") return "край на сесията";
  if (end == "signal") return "сигнал за край";
  if (end == "display") return "изчезнал дисплей";
  return end.empty() ? "краят не е известен" : "край „" + end + "“";
}

}  // namespace

// The path settles equal times, since std::sort keeps no order among equals. A Gradebook refers to
// files by index, so sorting after BuildGradebook would make its cells point at other files.
void SortCollected(ClassAnswers& answers) {
  std::sort(answers.files.begin(), answers.files.end(), [](const CollectedFile& a, const CollectedFile& b) {
    return std::tie(a.student, a.time, a.path) < std::tie(b.student, b.time, b.path);
  });
  const auto byPath = [](const PassedOver& a, const PassedOver& b) { return a.path < b.path; };
  std::sort(answers.skipped.begin(), answers.skipped.end(), byPath);
  std::sort(answers.unreadable.begin(), answers.unreadable.end(), byPath);
}

// Gives each saved file the run of the first summary written at or after it, among those with the
// same student and run. With summaries at 100 and 200, a file saved at 150 joins the one at 200,
// and a file saved at 250 stays a run of its own. The incoming run value serves as the key and is
// overwritten, so a second call would group differently.
void HomeRuns(ClassAnswers& answers) {
  // The summaries of each student's folder, by time.
  std::map<std::pair<std::string, std::string>, std::vector<const CollectedFile*>> summaries;
  // The pointers stay valid because nothing is added to or removed from the files here.
  for (const CollectedFile& file : answers.files)
    if (file.summary) summaries[{file.student, file.run}].push_back(&file);
  for (auto& [key, list] : summaries)
    std::sort(list.begin(), list.end(),
              [](const CollectedFile* a, const CollectedFile* b) { return a->time < b->time; });
  for (CollectedFile& file : answers.files) {
    if (file.summary) continue;
    // Looked up before the next line replaces file.run, which is part of the key.
    const auto found = summaries.find({file.student, file.run});
    file.run = file.path;
    file.runTime = file.time;
    if (found == summaries.end()) continue;
    for (const CollectedFile* summary : found->second)
      if (summary->time >= file.time) {
        // The list is sorted by time, so the first match is the nearest summary. The summary's
        // path becomes the shared run name that MergeSummaries matches on.
        file.run = summary->path;
        file.runTime = summary->time;
        break;
      }
  }
  for (CollectedFile& file : answers.files)
    if (file.summary) file.run = file.path;
}

// Drops from each summary the answers that a saved file of the same student, run and task holds
// with the same digest, marking the saved one instead. A summary of three answers, two of them
// saved unchanged, keeps one and counts two as merged. The runs must have their final names before
// this.
void MergeSummaries(ClassAnswers& answers) {
  // Points into the answers of saved files only; the vectors replaced below belong to summaries,
  // so these pointers stay valid. If two files save the same task in one run, the later in the
  // list is the one compared.
  std::map<std::tuple<std::string, std::string, int>, CollectedAnswer*> saved;
  for (CollectedFile& file : answers.files)
    if (!file.summary)
      for (CollectedAnswer& a : file.answers)
        if (!a.authorsSolution) saved[{file.student, file.run, a.task}] = &a;
  for (CollectedFile& file : answers.files) {
    if (!file.summary) continue;
    std::vector<CollectedAnswer> kept;
    for (CollectedAnswer& a : file.answers) {
      const auto same = saved.find({file.student, file.run, a.task});
      if (same != saved.end() && DigestOf(*same->second) == DigestOf(a)) {
        same->second->alsoInSummary = true;
        ++file.merged;
      } else {
        // Also reached when the digests differ: what was typed at the end is then not what was
        // saved, and both entries stay.
        kept.push_back(std::move(a));
      }
    }
    file.answers = std::move(kept);
  }
}

// Cells and rows hold indices into answers.files and answers.runs, so the book is only usable with
// the same, unreordered answers. A student gets a row for any file, even one without a usable
// answer.
Gradebook BuildGradebook(const ClassAnswers& answers, int tasks) {
  Gradebook book;
  book.tasks = tasks;
  std::map<std::string, std::size_t> rowOf;
  // The latest entry of each student's task: its run's end, then its rank within the run.
  std::map<std::pair<std::size_t, int>, std::pair<std::int64_t, int>> latest;
  for (std::size_t f = 0; f < answers.files.size(); ++f) {
    const CollectedFile& file = answers.files[f];
    // The index offered is the one the new row will get, and emplace ignores it when the student
    // already has a row.
    auto [at, added] = rowOf.emplace(file.student, book.rows.size());
    if (added) {
      book.rows.push_back({file.student,
                           file.account,
                           file.fullName,
                           std::vector<GradebookCell>(static_cast<std::size_t>(std::max(tasks, 0))),
                           {}});
    }
    GradebookRow& row = book.rows[at->second];
    for (std::size_t a = 0; a < file.answers.size(); ++a) {
      const CollectedAnswer& answer = file.answers[a];
      // Keeps the cell index below within the row; with zero or fewer tasks nothing passes.
      if (answer.task < 1 || answer.task > tasks) continue;
      const std::pair<std::int64_t, int> order{file.runTime, Rank(file, answer)};
      auto [best, first] = latest.emplace(std::pair{at->second, answer.task}, order);
      // Pairs compare by run time first and rank second: a saved answer of a run ended at 200
      // replaces an author's solution of a run ended at 100. On a full tie the later entry wins.
      if (!first && order < best->second) continue;
      best->second = order;
      GradebookCell& cell = row.cells[static_cast<std::size_t>(answer.task - 1)];
      cell.state = answer.authorsSolution ? CellState::kAuthorsSolution
                   : file.summary         ? CellState::kTyped
                                          : CellState::kSaved;
      cell.characters = answer.characters;
      cell.file = f;
      cell.answer = a;
    }
  }
  for (std::size_t r = 0; r < answers.runs.size(); ++r)
    for (const CollectedFile& file : answers.files)
      if (file.record == static_cast<int>(r)) {
        // at() finds every student, since the first loop entered each file's. The row indices hold
        // only until the rows are sorted, so that sort comes last.
        std::vector<std::size_t>& runs = book.rows[rowOf.at(file.student)].runs;
        // A run with several files is listed once.
        if (std::find(runs.begin(), runs.end(), r) == runs.end()) runs.push_back(r);
      }
  for (GradebookRow& row : book.rows)
    std::sort(row.runs.begin(), row.runs.end(),
              [&](std::size_t a, std::size_t b) { return answers.runs[a].ended < answers.runs[b].ended; });
  std::sort(book.rows.begin(), book.rows.end(),
            [](const GradebookRow& a, const GradebookRow& b) { return a.student < b.student; });
  return book;
}

// An empty cell gives an empty text even if it has a check.
std::string CellText(const GradebookCell& cell) {
  const std::string count = std::to_string(cell.characters) + (cell.characters == 1 ? " знак" : " знака");
  std::string text;
  switch (cell.state) {
    case CellState::kEmpty:
      return {};
    case CellState::kTyped:
      text = "написан, " + count;
      break;
    case CellState::kSaved:
      text = "записан, " + count;
      break;
    case CellState::kAuthorsSolution:
      text = "решение на автора, " + count;
      break;
  }
  return cell.check.empty() ? text : text + "; " + cell.check;
}

// Marks are joined with "; ", and an empty result means there is nothing to note. Only the first
// 12 digits of the checksum are shown.
std::string RunMarks(const ClassRun& run) {
  std::string marks = run.ownerProblem;
  if (run.otherSettings)
    marks += std::string(marks.empty() ? "" : "; ") +
             "други настройки: " + (run.settings.empty() ? std::string("вградените") : run.settings) +
             (run.settingsSha256.empty() ? "" : " (" + run.settingsSha256.substr(0, 12) + "…)");
  if (!run.recorded)
    marks += std::string(marks.empty() ? "" : "; ") + "липсва записът " + Shown(run.prefix + "+run.txt", 120);
  return marks;
}

// Without a recorded start, only the end time is shown and no length.
std::string RunText(const ClassRun& run) {
  std::string text = run.started ? Clock(run.started) + "–" + Clock(run.ended) : Clock(run.ended);
  text += ", " + EndName(run.end);
  if (run.started && run.ended) text += ", " + Length(run.ended - run.started);
  const std::string marks = RunMarks(run);
  return marks.empty() ? text : text + " – " + marks;
}

std::string TaskStatement(const LessonStore& store, int t) {
  if (t < 1 || t >= static_cast<int>(store.Uslowie_L.size())) return {};
  double first = 0;
  if (!StrictNumber(store.Redowe_L[1].at(t), first)) return {};
  // The second bound is exclusive: bounds 4 and 7 give rows 4, 5 and 6, and equal bounds give an
  // empty statement.
  const int last = ToInt32(LeadingNumber(store.Redowe_L[2].at(t))) - 1;
  std::string statement;
  for (int i = ToInt32(first); i <= last; ++i)
    statement += (statement.empty() ? "" : "\n") + cp1251::ToUtf8(store.Uslowie_L[static_cast<std::size_t>(t)].at(i));
  return statement;
}

}  // namespace lesson::tool
