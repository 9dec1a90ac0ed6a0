// Every complete C or C++ program in the lesson compiles: a teacher must be able to type in any example
// and have it work.
#include "cp1251.h"
#include "lesson_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace lesson {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

std::size_t Indent(const std::string& line) {
  const std::size_t n = line.find_first_not_of(' ');
  return n == std::string::npos ? line.size() : n;
}

// A program starts at a line whose text begins with "#include" and runs through the following lines
// that are empty or indented at least as deeply; that indentation is removed.
std::vector<std::string> Programs(const std::vector<std::string>& lines) {
  std::vector<std::string> programs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t indent = Indent(lines[i]);
    if (lines[i].compare(indent, 8, "#include") != 0) continue;
    std::string program;
    std::size_t j = i;
    for (; j < lines.size(); ++j) {
      const std::string& l = lines[j];
      const bool blank = l.find_first_not_of(' ') == std::string::npos;
      if (!blank && Indent(l) < indent) break;
      program += (blank ? std::string() : l.substr(indent)) + "\n";
    }
    programs.push_back(cp1251::ToUtf8(program));
    i = j;
  }
  return programs;
}

bool IsCpp(const std::string& program) {
  std::istringstream in(program);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("#include", 0) == 0 && line.find(".h>") == std::string::npos) return true;
  return false;
}

struct Compiled {
  bool ok;
  std::string output;
};

Compiled Compile(const std::string& program, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "lesson-programs";
  fs::create_directories(folder);
  const bool cpp = IsCpp(program);
  const fs::path source = folder / (name + (cpp ? ".cpp" : ".c"));
  std::ofstream(source) << program;
  const fs::path log = folder / (name + ".log");
  const std::string command = std::string(cpp ? "g++ -std=c++17" : "gcc -std=c11") +
                              " -Wall -Wextra -Werror -c -o /dev/null " + source.string() + " > " + log.string() +
                              " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream said;
  said << in.rdbuf();
  return {status == 0, said.str()};
}

TEST(LessonPrograms, EveryCompleteProgramCompilesWithoutWarnings) {
  const LessonStore s;
  struct Member {
    std::string name;
    std::vector<std::string> lines;
  };
  std::vector<Member> members;
  for (int k = 1; k <= 24; ++k) members.push_back({"Glos(" + std::to_string(k) + ")", Lines(s.Glos[k])});
  for (int k = 0; k <= 5; ++k) members.push_back({"Podtochki(" + std::to_string(k) + ")", Lines(s.Podtochki[k])});
  for (int k = 1; k <= 9; ++k) members.push_back({"Dopyln_M(" + std::to_string(k) + ")", Lines(s.Dopyln_M[k])});
  for (int t = 1; t <= 15; ++t) members.push_back({"Uslowie_L(" + std::to_string(t) + ")", s.Uslowie_L[t].entries()});

  int compiled = 0;
  for (const auto& m : members) {
    const auto programs = Programs(m.lines);
    for (std::size_t p = 0; p < programs.size(); ++p) {
      std::string file = m.name + "-" + std::to_string(p);
      for (char& c : file)
        if (c == '(' || c == ')') c = '_';
      const Compiled result = Compile(programs[p], file);
      EXPECT_TRUE(result.ok) << m.name << " program " << p + 1 << ":\n" << result.output;
      ++compiled;
    }
  }
  // Both authors' solutions and the glossary's examples are among them.
  EXPECT_EQ(Programs(s.Uslowie_L[1].entries()).size(), 1u);
  EXPECT_EQ(Programs(s.Uslowie_L[15].entries()).size(), 1u);
  EXPECT_GE(compiled, 20);
}

TEST(LessonPrograms, AProgramThatDoesNotCompileIsCaught) {
  const auto programs = Programs({"Текст", "    #include <stdio.h>", "", "    int main(void) { return x; }", "Край"});
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0], "#include <stdio.h>\n\nint main(void) { return x; }\n");
  EXPECT_FALSE(Compile(programs[0], "broken").ok);
}

}  // namespace
}  // namespace lesson
