// lesson-settings collect --check prints each collected answer's result after the table; without
// --check nothing is compiled.
#include "support/temporary_folder.h"

#include "checking/sandbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace lesson {
namespace {

// Runs the settings program through a shell over a folder with one student and searches the text
// it prints. The helper gathers the pipe's bytes until fread returns zero and drops the exit
// status, so the test judges by the text alone. The folder holds a program that prints nothing and
// a line of prose, which gives two different kinds of result line.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(CollectCheckCommand, PrintsEachAnswersResult) {
  if (!checking::CanSandbox()) GTEST_SKIP() << "bubblewrap cannot make its namespaces here";
  const testing::TemporaryFolder root("collect-check");
  std::filesystem::create_directories(root / "ivan");
  std::ofstream(root / "ivan/FOS9_06.TXT", std::ios::binary) << "#include <stdio.h>\r\nint main(void)\r\n{\r\n"
                                                                "    return 0;\r\n}\r\n";
  // Byte E8 is „и“ in Windows-1251, so the answer reads "r и w"; having no #include line, it is
  // reported as not a program.
  std::ofstream(root / "ivan/FOS9_01.TXT", std::ios::binary) << "r \xe8 w\r\n";
  const std::string command = std::string(LESSON_SETTINGS_TOOL) + " collect " + root.path().string();
  // The error stream is discarded, so the results are found only if they come on standard output.
  const std::string checked = Output(command + " --check 2>/dev/null");
  EXPECT_NE(checked.find("\nПроверка на програмите:\n"), std::string::npos) << checked;
  EXPECT_NE(checked.find(", задача 6: 0 от 2 примера; пример „пример от условието“ – на екрана липсва редът "
                         "„Най-висока: 17.0 (ден 2)“ (програмата не изведе нищо)\n"),
            std::string::npos)
      << checked;
  EXPECT_NE(checked.find(", задача 1: не е програма (няма ред #include), затова не е компилиран\n"), std::string::npos)
      << checked;
  EXPECT_EQ(Output(command + " 2>/dev/null").find("Проверка на програмите"), std::string::npos);
}

}  // namespace
}  // namespace lesson
