#include "tools/answer_checks.h"

#include "tools/tool_text.h"

#include <unistd.h>

#include <map>
#include <utility>

namespace lesson::tool {

std::string CheckedAnswersReport(const ClassAnswers& answers, const checking::CheckOptions& options,
                                 const checking::CheckProgress& progress) {
  // An answer is often both in its file and in the summary: each text of a task is checked once.
  std::vector<checking::AnswerToCheck> toCheck;
  std::map<std::pair<int, std::string>, std::size_t> checkOf;
  std::vector<std::pair<const CollectedFile*, const CollectedAnswer*>> of;
  std::vector<std::size_t> resultOf;
  for (const CollectedFile& file : answers.files)
    for (const CollectedAnswer& answer : file.answers) {
      const auto [at, added] = checkOf.try_emplace({answer.task, answer.text}, toCheck.size());
      if (added) toCheck.push_back({answer.task, answer.text});
      of.emplace_back(&file, &answer);
      resultOf.push_back(at->second);
    }
  std::string out = "\nПроверка на програмите:\n";
  if (const std::string missing = checking::MissingToolsText(checking::MissingTools()); !missing.empty())
    out += "  " + missing + "\n";
  const std::vector<checking::CheckResult> results = checking::CheckAnswers(toCheck, options, progress);
  for (std::size_t k = 0; k < of.size(); ++k) {
    const auto& [file, answer] = of[k];
    out += "  " + file->student + ", " + LocalTime(file->time) + ", задача " + std::to_string(answer->task) + ": " +
           Shown(checking::ResultText(results[resultOf[k]]), 400) + "\n";
  }
  if (of.empty()) out += "  (няма отговори за проверка)\n";
  return out;
}

checking::CheckProgress TerminalProgress(std::FILE* terminal) {
  if (!isatty(fileno(terminal))) return {};
  return [terminal](std::size_t done, std::size_t total) {
    std::fprintf(terminal, "\rПроверени отговори: %zu от %zu", done, total);
    if (done == total) std::fputc('\n', terminal);
    std::fflush(terminal);
  };
}

}  // namespace lesson::tool
