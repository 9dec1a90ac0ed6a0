// Build tool: writes the only complete program of one of the lesson's UTF-8 text files, so that the
// build can compile and run the glossary's programs that make the tasks' binary data files.
// Usage: extract_program TEXT_FILE OUTPUT_SOURCE
#include "checking/program_text.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: extract_program TEXT_FILE OUTPUT_SOURCE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "extract_program: error: " << argv[1] << ": cannot read the text\n";
    return 1;
  }
  const auto programs = lesson::checking::ProgramsIn(lesson::checking::LinesOf(text.str()));
  if (programs.size() != 1) {
    std::cerr << "extract_program: error: " << argv[1] << " holds " << programs.size()
              << " complete programs, not one\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << programs[0];
  if (!out.flush()) {
    std::cerr << "extract_program: error: " << argv[2] << ": cannot write the program\n";
    return 1;
  }
  return 0;
}
