// A class's folders of real answers, as the lesson saves them, checked as `collect --check` does:
// right, wrong, not compiling, not a program, hostile; each answer's line says what it is. The
// whole check reports its progress and stops when asked.
#include "checking/class_check.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "support/student_programs.h"
#include "support/temporary_folder.h"
#include "tools/answer_checks.h"
#include "tools/class_answers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <stop_token>
#include <thread>

namespace lesson {
namespace {

namespace fs = std::filesystem;
using testing::programs::kHostileTask3;
using testing::programs::kNotCompilingTask3;
using testing::programs::kRightTask2;
using testing::programs::kWrongTask2;

// An answer file as the lesson writes it: Windows-1251 with CR LF line ends.
void SaveAnswer(const fs::path& file, const std::string& utf8) {
  fs::create_directories(file.parent_path());
  std::string crlf;
  for (const char c : cp1251::FromUtf8(utf8).text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::ofstream(file, std::ios::binary) << crlf;
}

class ClassCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!checking::CanSandbox()) GTEST_SKIP() << "bubblewrap cannot make its namespaces here";
  }
};

TEST_F(ClassCheck, EveryAnswerOfAClassFolderGetsItsResult) {
  const testing::TemporaryFolder root("class-check");
  SaveAnswer(root / "ivan/Документи/FOS9/FOS9_02.TXT", kRightTask2);
  SaveAnswer(root / "maria/Документи/FOS9/FOS9_02.TXT", kWrongTask2);
  SaveAnswer(root / "petar/Документи/FOS9/FOS9_03.TXT", kNotCompilingTask3);
  SaveAnswer(root / "elena/Документи/FOS9/FOS9_03.TXT", kHostileTask3);
  SaveAnswer(root / "georgi/Документи/FOS9/FOS9_01.TXT", "izvor.txt се отваря с \"r\", а kopie.txt – с \"w\".\n");
  SaveAnswer(root / "ivan/Документи/FOS9/kopie/FOS9_02.TXT", kRightTask2);  // the same text again: checked once
  SaveAnswer(root / "georgi/Документи/FOS9/FOS9_04.TXT",
             "#include <stdio.h>\nFILE *f = fopen(\"dokument.txt\", \"r\");\n");

  const LessonStore store;
  const tool::ClassAnswers answers =
      tool::CollectAnswers({root.path().string()}, store, tool::LessonAnswerNames(store), nullptr);
  ASSERT_EQ(answers.files.size(), 7u);
  std::vector<std::size_t> reported;
  checking::CheckOptions options;
  options.run.wallMilliseconds = 8000;  // well beyond the CPU limit, also on a busy machine
  options.run.cpuSeconds = 1;
  const std::string report = tool::CheckedAnswersReport(answers, options, [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 6u);
    reported.push_back(done);
  });
  EXPECT_EQ(reported, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6}));
  const struct {
    const char* student;
    const char* result;
  } expected[] = {
      {"ivan", "задача 2: 3 от 3 примера\n"},
      {"maria", "задача 2: 1 от 3 примера; пример „пример от условието“ – на екрана липсва редът „Средно: 4.00“"},
      {"petar", "задача 3: не се компилира: main.c:6:5: error: expected ‘,’ or ‘;’ before ‘return’"},
      // The CPU limit or, on a busy machine where the checked program runs below the others, the clock.
      {"elena", "задача 3: превишено време: пример „пример от условието“ "},
      {"georgi", "задача 1: не е програма (няма ред #include), затова не е компилиран"},
      {"georgi", "задача 4: не е цяла програма (няма функция main), затова не е компилиран"},
  };
  for (const auto& e : expected) {
    bool found = false;
    for (std::size_t at = report.find("  " + std::string(e.student) + ", "); at != std::string::npos && !found;
         at = report.find("  " + std::string(e.student) + ", ", at + 1))
      found = report.compare(report.find(", задача", at) + 2, std::string_view(e.result).size(), e.result) == 0;
    EXPECT_TRUE(found) << e.student << " " << e.result << "\n" << report;
  }
}

// A file changed after collecting: its answer's line says so instead of a result, and the program that
// lies there now is never checked in its place; the other answers are checked as ever.
TEST(ClassCheckReadAgain, AnAnswerWhoseFileChangedIsNotCheckedAndItsLineSaysWhy) {
  const testing::TemporaryFolder root("class-check-changed");
  SaveAnswer(root / "ivan/FOS9_01.TXT", "izvor.txt се отваря с \"r\".\n");
  SaveAnswer(root / "maria/FOS9_01.TXT", "kopie.txt се отваря с \"w\".\n");
  const LessonStore store;
  const tool::ClassAnswers answers =
      tool::CollectAnswers({root.path().string()}, store, tool::LessonAnswerNames(store), nullptr);
  ASSERT_EQ(answers.files.size(), 2u);
  SaveAnswer(root / "maria/FOS9_01.TXT", std::string(kRightTask2));
  std::size_t total = 0;
  const std::string report =
      tool::CheckedAnswersReport(answers, {}, [&](std::size_t, std::size_t all) { total = all; });
  EXPECT_EQ(total, 1u) << report;
  EXPECT_NE(report.find("  ivan, "), std::string::npos) << report;
  EXPECT_NE(report.find(", задача 1: не е програма"), std::string::npos) << report;
  EXPECT_NE(report.find(", задача 1: файлът с отговори „" + (root / "maria/FOS9_01.TXT").string() +
                        "“ е променен, след като отговорите бяха събрани; съберете отговорите отново\n"),
            std::string::npos)
      << report;
}

TEST_F(ClassCheck, StopsWhenAsked) {
  // Programs that would each run until their 30 s limit: once stopped, those running end at once and
  // the rest never start, so every result says the check was stopped rather than the time ran out.
  const std::vector<checking::AnswerToCheck> answers(12, {3, kHostileTask3});
  checking::CheckOptions options;
  options.run.wallMilliseconds = 30000;
  options.run.cpuSeconds = 30;
  std::stop_source stop;
  std::jthread stopper([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop.request_stop();
  });
  std::size_t reports = 0;
  const auto count = [&](std::size_t, std::size_t) { ++reports; };
  const auto results = checking::CheckAnswers(answers, options, count, stop.get_token(), 4);
  ASSERT_EQ(results.size(), answers.size());
  for (const checking::CheckResult& r : results) EXPECT_EQ(checking::ResultText(r), "проверката е спряна");
  EXPECT_LE(reports, 4u);  // only the checks that had started
}

}  // namespace
}  // namespace lesson
