/*
 * Reads program text without compiling it: splits it into lines, cuts whole programs out of
 * indented prose, tells C++ from C by the headers, and judges whether an answer is a program at
 * all. That judgement first wants an #include line, then a definition of main in a copy stripped
 * of comments and literals. These are plain text tests, with no preprocessing.
 */
#include "checking/program_text.h"

#include <cctype>

namespace lesson::checking {

namespace {

std::size_t Indent(const std::string& line) {
  const std::size_t n = line.find_first_not_of(' ');
  return n == std::string::npos ? line.size() : n;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text without its comments and the contents of its string and character literals, so that a
// "main" or a brace inside them does not count.
std::string CodeOnly(std::string_view text) {
  std::string code;
  code.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      code += '\n';
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
      code += ' ';
    } else if (c == '"' || c == '\'') {
      // A backslash skips the character after it, so an escaped quote does not end the literal. A
      // line end does, so a stray apostrophe spoils one line only.
      for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
        if (text[i] == '\\') ++i;
      code += c;
      code += c;
    } else {
      code += c;
    }
  }
  return code;
}

// Whether the code defines main: the name, then its parameters in parentheses, then an opening brace.
bool DefinesMain(const std::string& code) {
  for (std::size_t at = code.find("main"); at != std::string::npos; at = code.find("main", at + 4)) {
    // Passes over longer names such as "domain"; the test after the name does the same for
    // "main2".
    if (at > 0 && IsNameCharacter(code[at - 1])) continue;
    std::size_t i = at + 4;
    if (i < code.size() && IsNameCharacter(code[i])) continue;
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    if (i >= code.size() || code[i] != '(') continue;
    const std::size_t close = code.find(')', i);
    if (close == std::string::npos) continue;
    i = close + 1;
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    // A mere declaration, "int main();", has no brace here, and the search goes on.
    if (i < code.size() && code[i] == '{') return true;
  }
  return false;
}

}  // namespace

// A final line end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ProgramsIn(const std::vector<std::string>& lines) {
  std::vector<std::string> programs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t indent = Indent(lines[i]);
    // For a blank line the indent equals its length, a position compare still accepts.
    if (lines[i].compare(indent, 8, "#include") != 0) continue;
    std::string program;
    std::size_t j = i;
    for (; j < lines.size(); ++j) {
      const std::string& l = lines[j];
      const bool blank = l.find_first_not_of(' ') == std::string::npos;
      // A program runs until a line indented less than its first #include; blank lines do not end
      // it.
      if (!blank && Indent(l) < indent) break;
      program += (blank ? std::string() : l.substr(indent)) + "\n";
    }
    programs.push_back(std::move(program));
    // Moves past the program, so its further #include lines do not start others.
    i = j;
  }
  return programs;
}

bool IsCppProgram(std::string_view program) {
  for (const std::string& line : LinesOf(program)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0) continue;
    const std::size_t close = line.find('>', start);
    // A header in angle brackets without ".h", such as <vector>, marks C++; <stdio.h> decides
    // nothing, nor does a quoted header.
    if (close != std::string::npos && (close < 2 || line.compare(close - 2, 2, ".h") != 0)) return true;
  }
  return false;
}

NotProgram JudgeProgram(std::string_view answer) {
  bool include = false;
  for (const std::string& line : LinesOf(answer)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 8, "#include") == 0) include = true;
  }
  if (!include) return NotProgram::kNoInclude;
  return DefinesMain(CodeOnly(answer)) ? NotProgram::kIsProgram : NotProgram::kNoMain;
}

}  // namespace lesson::checking
