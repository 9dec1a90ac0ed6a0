// Every complete C or C++ program in the lesson compiles: a teacher must be able to type in any example
// and have it work.
#include "lesson-content/embedded.h"
#include "lesson_programs.h"
#include "store/lesson_store.h"
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace lesson {
namespace {

// Collects the lines of all Text and List members, cuts the programs out of them and compiles each
// with every compiler found, without linking.
TEST(LessonPrograms, EveryCompleteProgramCompilesWithoutWarnings) {
  const LessonStore s;
  struct Member {
    std::string name;
    std::vector<std::string> lines;
  };
  std::vector<Member> members;
  for (const content::Member& m : content::Members()) {
    const std::string name = std::string(m.family) + "(" + std::to_string(m.index) + ")";
    if (m.kind == content::Kind::Text)
      members.push_back({name, testing::SplitCrLf(std::string(content::Text(m.family, m.index)))});
    if (m.kind == content::Kind::List) members.push_back({name, content::List(m.family, m.index)});
  }

  // GCC is required; clang joins only when it can be run.
  std::vector<Compiler> compilers = {Compiler::kGcc};
  if (HaveClang())
    compilers.push_back(Compiler::kClangNewest);
  else
    std::puts("No clang here: the programs are compiled with GCC alone.");
  int compiled = 0;
  for (const auto& m : members) {
    const auto programs = Programs(m.lines);
    for (std::size_t p = 0; p < programs.size(); ++p) {
      std::string file = m.name + "-" + std::to_string(p);
      // Compile puts this name into a shell command, where parentheses have a meaning:
      // "Glos(21)-0" becomes "Glos_21_-0".
      for (char& c : file)
        if (c == '(' || c == ')') c = '_';
      for (const Compiler compiler : compilers) {
        const Compiled result = Compile(programs[p], file, {}, compiler);
        EXPECT_TRUE(result.ok) << m.name << " program " << p + 1
                               << (compiler == Compiler::kGcc ? " (gcc)" : " (clang, newest standard)") << ":\n"
                               << result.output;
      }
      ++compiled;
    }
  }
  // Both authors' solutions and the glossary's examples are among them.
  EXPECT_EQ(Programs(s.Uslowie_L[1].entries()).size(), 1u);
  EXPECT_EQ(Programs(s.Uslowie_L[15].entries()).size(), 1u);
  // The loops would pass if no program were found, so a minimum is demanded. The counter counts
  // programs, not compiler runs.
  EXPECT_GE(compiled, 20);
}

// The undeclared x must make Compile report failure; otherwise the test above would prove nothing.
TEST(LessonPrograms, AProgramThatDoesNotCompileIsCaught) {
  const auto programs = Programs({"Текст", "    #include <stdio.h>", "", "    int main(void) { return x; }", "Край"});
  ASSERT_EQ(programs.size(), 1u);
  // The four spaces of indentation are gone, the empty line is kept, and the unindented last line
  // ended the program.
  EXPECT_EQ(programs[0], "#include <stdio.h>\n\nint main(void) { return x; }\n");
  EXPECT_FALSE(Compile(programs[0], "broken").ok);
  if (HaveClang()) {
    EXPECT_FALSE(Compile(programs[0], "broken", {}, Compiler::kClangNewest).ok);
  }
}

}  // namespace
}  // namespace lesson
