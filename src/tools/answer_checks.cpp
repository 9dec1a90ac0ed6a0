/*
 * Builds the report in three passes: gather the distinct texts while noting one line per answer,
 * hand them to the checker as one batch, then print the lines by looking up each one's result. The
 * noted lines point into the caller's answers, which must stay unchanged until the report is
 * finished. The progress callback for that batch can come from the terminal function here.
 */
#include "tools/answer_checks.h"

#include "tools/answer_files.h"
#include "tools/tool_text.h"

#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace lesson::tool {

std::string CheckedAnswersReport(const ClassAnswers& answers, const checking::CheckOptions& options,
                                 const checking::CheckProgress& progress) {
  // An answer is often both in its file and in the summary: each text of a task, known by its digest, is
  // checked once, its text read from its file for the check.
  std::vector<checking::AnswerToCheck> toCheck;
  // The task is part of the key because the same text given for two tasks runs on different cases.
  std::map<std::pair<int, TextDigest>, std::size_t> checkOf;
  struct Line {
    const CollectedFile* file;
    const CollectedAnswer* answer;
    std::size_t check;    // in toCheck, unless the text could not be read again
    std::string trouble;  // why not
  };
  std::vector<Line> lines;
  for (const CollectedFile& file : answers.files) {
    std::optional<std::vector<std::string>> texts;
    std::string trouble;
    for (std::size_t k = 0; k < file.answers.size(); ++k) {
      const CollectedAnswer& answer = file.answers[k];
      const std::pair<int, TextDigest> key{answer.task, DigestOf(answer)};
      if (const auto at = checkOf.find(key); at != checkOf.end()) {
        lines.push_back({&file, &answer, at->second, {}});
        continue;
      }
      // Reads the file at most once, and only for a text not queued yet: success sets texts,
      // failure fills trouble, and either stops a second attempt.
      if (!texts && trouble.empty()) texts = TextsOf(file, &trouble);
      if (!texts) {
        lines.push_back({&file, &answer, 0, trouble});
        continue;
      }
      // The index is taken before the push: with two texts queued, the new one is number 2.
      checkOf.emplace(key, toCheck.size());
      lines.push_back({&file, &answer, toCheck.size(), {}});
      toCheck.push_back({answer.task, std::move((*texts)[k])});
    }
  }
  std::string out = "\nПроверка на програмите:\n";
  if (const std::string missing = checking::MissingToolsText(checking::MissingTools()); !missing.empty())
    out += "  " + missing + "\n";
  const std::vector<checking::CheckResult> results = checking::CheckAnswers(toCheck, options, progress);
  // A line with trouble carries 0 as a mere filler, so trouble is tested before results is
  // indexed.
  for (const Line& line : lines)
    out += "  " + line.file->student + ", " + LocalTime(line.file->time) + ", задача " +
           std::to_string(line.answer->task) + ": " +
           (line.trouble.empty() ? Shown(checking::ResultText(results[line.check]), 400) : line.trouble) + "\n";
  if (lines.empty()) out += "  (няма отговори за проверка)\n";
  return out;
}

checking::CheckProgress TerminalProgress(std::FILE* terminal) {
  // Output sent to a file or pipe gets an empty callback, so no carriage returns end up there.
  if (!isatty(fileno(terminal))) return {};
  return [terminal](std::size_t done, std::size_t total) {
    std::fprintf(terminal, "\rПроверени отговори: %zu от %zu", done, total);
    if (done == total) std::fputc('\n', terminal);
    std::fflush(terminal);
  };
}

}  // namespace lesson::tool
