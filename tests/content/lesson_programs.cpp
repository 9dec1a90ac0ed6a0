/*
 * Cuts complete programs out of lesson texts and hands them to the system's compiler. Programs
 * finds them by indentation and returns them in UTF-8; Compile then uses IsCpp to choose the file
 * extension, compiler and language standard, and returns what the compiler printed.
 */
#include "lesson_programs.h"

#include "platform/cp1251.h"
#include "support/temporary_folder.h"
#include "support/text_lines.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lesson {

namespace {

// A line of spaces only counts as indented by its full length, which keeps the result a valid
// position for compare and substr.
std::size_t Indent(const std::string& line) {
  const std::size_t n = line.find_first_not_of(' ');
  return n == std::string::npos ? line.size() : n;
}

}  // namespace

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
    // Continues behind the program, so that its further #include lines do not start programs of
    // their own.
    i = j;
  }
  return programs;
}

bool IsCpp(const std::string& program) {
  for (const std::string& line : testing::SplitLines(program))
    if (line.rfind("#include", 0) == 0 && line.find(".h>") == std::string::npos) return true;
  return false;
}

Compiled Compile(const std::string& program, const std::string& name, const std::filesystem::path& executable) {
  namespace fs = std::filesystem;
  const testing::TemporaryFolder folder("lesson-compile");
  const bool cpp = IsCpp(program);
  const fs::path source = folder / (name + (cpp ? ".cpp" : ".c"));
  // The temporary stream is closed at the end of this statement, so the source is completely
  // written before the compiler reads it.
  std::ofstream(source) << program;
  const fs::path log = folder / (name + ".log");
  // Without an executable the source is compiled but not linked.
  const std::string output = executable.empty() ? "-c -o /dev/null" : "-o " + executable.string();
  // The maths library comes after the source, whose references it resolves.
  const std::string libraries = executable.empty() || cpp ? "" : " -lm";
  const std::string command = std::string(cpp ? "g++ -std=c++17" : "gcc -std=c11") + " -Wall -Wextra -Werror " +
                              output + " " + source.string() + libraries + " > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream said;
  said << in.rdbuf();
  return {status == 0, said.str()};
}

}  // namespace lesson
