// What counts as a program, which language it is in, and how the cases files are read.
#include "checking/program_text.h"
#include "checking/task_cases.h"

#include <gtest/gtest.h>

namespace lesson::checking {
namespace {

// Feeds short texts straight to the functions that judge an answer, choose its language and parse
// a cases file; no student program is compiled or run. The parser returns either the parsed cases
// or an error text in one variant, so its tests assert which of the two it holds before reading
// it.
TEST(ProgramText, TellsAProgramFromProseAndFragments) {
  const struct {
    const char* answer;
    NotProgram expected;
  } cases[] = {
      {"izvor.txt се отваря с режим \"r\", а kopie.txt – с режим \"w\".", NotProgram::kNoInclude},
      {"int main(void) { return 0; }", NotProgram::kNoInclude},  // no header: not the lesson's kind of program
      {"#include <stdio.h>\nFILE *f = fopen(\"a.txt\", \"r\");\n", NotProgram::kNoMain},
      {"#include <stdio.h>\n// int main() { }\n", NotProgram::kNoMain},              // main only in a comment
      {"#include <stdio.h>\nconst char *s = \"main() {\";\n", NotProgram::kNoMain},  // and in a string
      {"#include <stdio.h>\nint main(void);\n", NotProgram::kNoMain},                // declared, no body
      {"#include <stdio.h>\nint domain(void) { return 0; }\n", NotProgram::kNoMain},
      {"#include <stdio.h>\nint main(void)\n{\n    return 0;\n}\n", NotProgram::kIsProgram},
      {"  #include <iostream>\nint main (int argc, char **argv) {}\n", NotProgram::kIsProgram},
  };
  for (const auto& c : cases) EXPECT_EQ(JudgeProgram(c.answer), c.expected) << c.answer;
}

// One header named without .h is enough to choose C++, even after stdio.h. A quoted "moi.h" does
// not count, since its name ends in .h.
TEST(ProgramText, APlainHeaderMakesItCpp) {
  EXPECT_FALSE(IsCppProgram("#include <stdio.h>\n#include <string.h>\nint main(void) {}\n"));
  EXPECT_TRUE(IsCppProgram("#include <stdio.h>\n#include <fstream>\nint main() {}\n"));
  EXPECT_TRUE(IsCppProgram("#include <cstdio>\nint main() {}\n"));
  EXPECT_FALSE(IsCppProgram("#include \"moi.h\"\nint main() {}\n"));
}

TEST(TaskCasesFile, ReadsEveryDirective) {
  // Lines between a block's directive and its end line are taken as they stand: the blank line
  // before the first end stays, so a.txt holds "x y\n\n".
  const auto parsed = ParseTaskCases(4,
                                     "# comment\nlanguage c++\ncase първи\nexample\nfile a.txt\nx y\n\nend\n"
                                     "danni chisla.txt ../danni/chisla.txt\nstdin\n3\nend\narg -v\nstdout\nСбор: 1\n"
                                     "end\nexpect b.txt\nz\nend\nstatus failure\nstderr\ncase втори\nstatus any\n"
                                     "message\n");
  // The error text is read only when the assertion fails, which is when the variant holds a
  // string.
  ASSERT_TRUE(std::holds_alternative<TaskCases>(parsed)) << std::get<std::string>(parsed);
  const TaskCases& t = std::get<TaskCases>(parsed);
  EXPECT_EQ(t.language, Language::kCpp);
  ASSERT_EQ(t.cases.size(), 2u);
  const TaskCase& c = t.cases[0];
  EXPECT_EQ(c.name, "първи");
  EXPECT_TRUE(c.example);
  ASSERT_EQ(c.given.size(), 2u);
  EXPECT_EQ(c.given[0].path, "a.txt");
  EXPECT_EQ(c.given[0].bytes, "x y\n\n");
  // The two-name form of danni takes the file from the danni folder by the first name and puts it
  // at the second. Its bytes are therefore those of the real chisla.txt, and the expectation below
  // has to follow that file's contents.
  EXPECT_EQ(c.given[1].path, "../danni/chisla.txt");
  EXPECT_EQ(c.given[1].bytes, "5\n4 -2 7 10 1\n");
  EXPECT_TRUE(c.given[1].shipped);
  EXPECT_EQ(c.input, "3\n");
  EXPECT_EQ(c.args, std::vector<std::string>{"-v"});
  // Expected screen output is kept as separate lines without their newline, whereas a file's
  // expected bytes keep theirs, as "z\n" below shows.
  EXPECT_EQ(c.shown, std::vector<std::string>{"Сбор: 1"});
  ASSERT_EQ(c.left.size(), 1u);
  EXPECT_EQ(c.left[0].bytes, "z\n");
  EXPECT_TRUE(c.fails);
  EXPECT_TRUE(c.saysOnError);
  EXPECT_TRUE(t.cases[1].anyStatus);
  EXPECT_TRUE(t.cases[1].saysSomething);
}

// Each error starts with the line it concerns. For a block with no end that is the line which
// opened it: in the second text the file line, 2, not the last line, 3. A place under ../danni/ is
// accepted in the test above, but "../danni/../x" climbs back out and is refused.
TEST(TaskCasesFile, RefusesWhatItCannotUseWithTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"file a.txt\nend\n", "ред 1: „file“ преди първия case"},
      {"case a\nfile a.txt\nx\n", "ред 2: блокът не завършва с end"},
      {"case a\nfile /etc/passwd\nend\n", "ред 2: мястото „/etc/passwd“ е извън папката на програмата"},
      {"case a\nexpect ../b.txt\nend\n", "ред 2: мястото „../b.txt“ е извън папката на програмата"},
      {"case a\ndanni chisla.txt ../danni/../x\n", "ред 2: мястото „../danni/../x“ е извън папката на програмата"},
      {"case a\ndanni nyama.txt\n", "ред 2: в папката danni няма файл „nyama.txt“"},
      {"language pascal\n", "ред 1: непознат език „pascal“"},
      {"case a\nstatus 3\n", "ред 2: непознат ред „status 3“"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseTaskCases(1, c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    EXPECT_EQ(std::get<std::string>(parsed), c.error);
  }
}

}  // namespace
}  // namespace lesson::checking
