// The tasks' cases agree with the tasks' texts and hold for the author's solutions (tasks 1 and 15)
// and for the reference solutions kept here (tests/content/reference), and the danni folder ships
// what the texts and the glossary's programs say.
#include "checking/answer_check.h"
#include "checking/embedded_files.h"
#include "checking/task_cases.h"
#include "lesson_programs.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace lesson {
namespace {

namespace fs = std::filesystem;
using checking::CheckAnswer;
using checking::CheckResult;
using checking::Verdict;
using testing::FileBytes;

constexpr int kTasks = 15;

// A task's statement in UTF-8: its entries up to the author's solution.
std::vector<std::string> Statement(const LessonStore& s, int task) {
  std::vector<std::string> lines;
  for (const std::string& entry : s.Uslowie_L[static_cast<std::size_t>(task)].entries()) {
    const std::string line = cp1251::ToUtf8(entry);
    // rfind with position 0 tests only the start of the line, so an #include or comment mark
    // further in does not end the statement.
    if (line.rfind("#include", 0) == 0 || line.rfind("/*", 0) == 0 || line.rfind("//", 0) == 0) break;
    lines.push_back(line);
  }
  return lines;
}

checking::CheckOptions Options() {
  checking::CheckOptions options;
  // Asks for the sandbox only where CanSandbox reports one, so the same tests also run on systems
  // without it.
  options.sandboxed = checking::CanSandbox();
  return options;
}

// Goes through the embedded case files, parses each and compares it with the statement of its
// task, reporting every disagreement as a failure of its own instead of stopping at the first.
TEST(TaskCases, EveryTaskHasCasesThatParseAndAgreeWithItsText) {
  const LessonStore s;
  ASSERT_EQ(checking::CasesFiles().size(), static_cast<std::size_t>(kTasks));
  for (const checking::EmbeddedFile& file : checking::CasesFiles()) {
    SCOPED_TRACE(std::string(file.name));
    // The file name starts with the two-digit task number: "02" gives 2.
    const int task = std::stoi(std::string(file.name.substr(0, 2)));
    const auto parsed = checking::ParseTaskCases(task, file.bytes);
    // The message after the assertion is evaluated only on failure, when the variant holds the
    // error string; on success that std::get would throw.
    ASSERT_TRUE(std::holds_alternative<checking::TaskCases>(parsed)) << std::get<std::string>(parsed);
    const auto& cases = std::get<checking::TaskCases>(parsed);
    EXPECT_GE(cases.cases.size(), 2u);
    for (const std::string& disagreement : checking::Disagreements(cases, Statement(s, task)))
      ADD_FAILURE() << disagreement;
  }
  // Every task but the first, whose answer is a sentence, quotes its worked example.
  for (int task = 2; task <= kTasks; ++task) {
    const auto& cases = checking::CasesOfTask(task).cases;
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [](const auto& c) { return c.example; })) << task;
  }
}

// Spoils one place in a task's cases and expects exactly one disagreement that quotes the new
// wording. This shows that the comparison in the test above can fail.
TEST(TaskCases, AChangedExampleDisagreesWithTheText) {
  const LessonStore s;
  const struct {
    int task;
    const char *from, *to;
  } changes[] = {
      {2, "Сбор: 20", "Сбор: 21"},              // an expected line of the screen
      {10, "17 12 16", "17 12 15"},             // an expected file
      {13, "4 5.50", "4 5.60"},                 // the keyboard input
      {6, "Най-ниска: 9.5", "Най-ниска: 9.0"},  // a number that is not the text's
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.from);
    std::string text;
    // If no file belongs to the task, text stays empty and the search below stops the test.
    for (const auto& file : checking::CasesFiles())
      if (std::stoi(std::string(file.name.substr(0, 2))) == change.task) text = file.bytes;
    const std::size_t at = text.find(change.from);
    ASSERT_NE(at, std::string::npos);
    // Positions and lengths are in bytes, not letters: "Сбор: 20" takes 12 bytes in UTF-8, because
    // each of its four Cyrillic letters takes two.
    text.replace(at, std::string_view(change.from).size(), change.to);
    const auto parsed = checking::ParseTaskCases(change.task, text);
    ASSERT_TRUE(std::holds_alternative<checking::TaskCases>(parsed));
    const auto found = checking::Disagreements(std::get<checking::TaskCases>(parsed), Statement(s, change.task));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find(change.to), std::string::npos) << found[0];
  }
}

TEST(TaskCases, TheAuthorsSolutionsOfTasks1And15PassTheirCases) {
  const LessonStore s;
  for (const int task : {1, 15}) {
    // The solution is cut out of the same entries that Statement reads only up to the program, so
    // the text shown in the lesson is what gets checked.
    const auto programs = Programs(s.Uslowie_L[static_cast<std::size_t>(task)].entries());
    ASSERT_EQ(programs.size(), 1u) << task;
    const CheckResult result = CheckAnswer(task, programs[0], Options());
    EXPECT_EQ(result.verdict, Verdict::kCases) << task << ": " << checking::ResultText(result);
    EXPECT_EQ(result.passed, result.total) << task << ": " << checking::ResultText(result);
    // Without a lower bound, 0 passed of 0 would satisfy the comparison above.
    EXPECT_GE(result.total, 2) << task;
  }
}

TEST(TaskCases, TheReferenceSolutionsPassTheCasesOfEveryOtherTask) {
  // Stops before the last task, since tasks 1 and 15 are covered by the authors' own solutions.
  for (int task = 2; task < kTasks; ++task) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d", task);
    const fs::path folder = fs::path(LESSON_SOURCE_DIR) / "tests/content/reference";
    // Prefers the C file and falls back to the C++ one, so task 9 is read from 09.cpp.
    const fs::path file = fs::exists(folder / (std::string(name) + ".c")) ? folder / (std::string(name) + ".c")
                                                                          : folder / (std::string(name) + ".cpp");
    const std::string program = FileBytes(file);
    ASSERT_FALSE(program.empty()) << file;
    const CheckResult result = CheckAnswer(task, program, Options());
    EXPECT_EQ(result.verdict, Verdict::kCases) << task << ": " << checking::ResultText(result);
    EXPECT_EQ(result.passed, result.total) << task << ": " << checking::ResultText(result);
  }
}

TEST(DanniFolder, ShipsADataFileForEveryFileTheTasksRead) {
  const char* names[] = {"izvor.txt",       "chisla.txt",   "tekst.txt",   "dokument.txt", "chisla.bin",
                         "temperaturi.txt", "ocenki.txt",   "stihove.txt", "matrica.txt",  "razkaz.txt",
                         "triagalnik.txt",  "uchenici.dat", "dnevnik.txt", "golemi.txt"};
  // Each name must be found twice: among the embedded files, which DanniFile looks up, and as a
  // regular file in the folder on disk.
  for (const char* name : names) {
    EXPECT_TRUE(checking::DanniFile(name)) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::path(LESSON_DANNI_DIR) / name)) << name;
  }
  // As every listed name was looked up above, equal counts mean that no embedded file is missing
  // from the list. A new data file therefore has to be added to it.
  EXPECT_EQ(checking::DanniFiles().size(), std::size(names));
  // The texts say where the files are.
  const LessonStore s;
  for (int task = 1; task <= kTasks; ++task) {
    if (task == 7) continue;  // it only writes its file
    std::string text;
    // The newline between lines means the phrase must stand whole within one line; split over two
    // it would not be found.
    for (const std::string& line : Statement(s, task)) text += line + "\n";
    EXPECT_NE(text.find("папката danni"), std::string::npos) << task;
  }
}

}  // namespace
}  // namespace lesson
