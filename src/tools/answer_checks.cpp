#include "tools/answer_checks.h"

#include "tools/tool_text.h"

#include <unistd.h>

namespace lesson::tool {

std::string CheckedAnswersReport(const ClassAnswers& answers, const checking::CheckOptions& options,
                                 const checking::CheckProgress& progress) {
  std::vector<checking::AnswerToCheck> toCheck;
  std::vector<std::pair<const CollectedFile*, const CollectedAnswer*>> of;
  for (const CollectedFile& file : answers.files)
    for (const CollectedAnswer& answer : file.answers) {
      toCheck.push_back({answer.task, answer.text});
      of.emplace_back(&file, &answer);
    }
  std::string out = "\nПроверка на програмите:\n";
  if (const std::string missing = checking::MissingToolsText(checking::MissingTools()); !missing.empty())
    out += "  " + missing + "\n";
  const std::vector<checking::CheckResult> results = checking::CheckAnswers(toCheck, options, progress);
  for (std::size_t k = 0; k < results.size(); ++k) {
    const auto& [file, answer] = of[k];
    out += "  " + file->student + ", " + LocalTime(file->time) + ", задача " + std::to_string(answer->task) + ": " +
           Shown(checking::ResultText(results[k]), 400) + "\n";
  }
  if (results.empty()) out += "  (няма отговори за проверка)\n";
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
