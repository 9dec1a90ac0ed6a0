/*
 * Cuts programs out of lesson texts and gives them to a compiler through the shell. Programs
 * leaves the cutting to checking::ProgramsIn and turns the result into UTF-8. Compile writes
 * source and log into a temporary folder, runs the command and returns its success with the log's
 * text. The name goes into the command unquoted, so callers must keep shell characters out of it.
 */
#include "lesson_programs.h"

#include "checking/program_text.h"
#include "platform/cp1251.h"
#include "support/temporary_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lesson {

std::vector<std::string> Programs(const std::vector<std::string>& lines) {
  std::vector<std::string> programs;
  for (const std::string& program : checking::ProgramsIn(lines)) programs.push_back(cp1251::ToUtf8(program));
  return programs;
}

bool IsCpp(const std::string& program) { return checking::IsCppProgram(program); }

Compiled Compile(const std::string& program, const std::string& name, const std::filesystem::path& executable,
                 Compiler compiler) {
  namespace fs = std::filesystem;
  const testing::TemporaryFolder folder("lesson-compile");
  const bool cpp = IsCpp(program);
  const fs::path source = folder / (name + (cpp ? ".cpp" : ".c"));
  // The unnamed stream closes at the end of this statement, so the source is fully written before
  // the compiler reads it.
  std::ofstream(source) << program;
  const fs::path log = folder / (name + ".log");
  // Without an executable the source is compiled but not linked.
  const std::string output = executable.empty() ? "-c -o /dev/null" : "-o " + executable.string();
  // The maths library comes after the source, whose references it resolves.
  const std::string libraries = executable.empty() || cpp ? "" : " -lm";
  // c2x and c++2b are the names of C23 and C++23 that every clang of Debian 12 and 13 takes.
  const std::string driver = compiler == Compiler::kGcc ? (cpp ? "g++ -std=c++17" : "gcc -std=c11")
                                                        : (cpp ? "clang++ -std=c++2b" : "clang -std=c2x");
  const std::string command =
      driver + " -Wall -Wextra -Werror " + output + " " + source.string() + libraries + " > " + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream said;
  said << in.rdbuf();
  return {status == 0, said.str()};
}

bool HaveClang() { return std::system("clang --version > /dev/null 2>&1") == 0; }

}  // namespace lesson
