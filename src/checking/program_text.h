#pragma once
// What an answer's text is: the complete C or C++ programs inside a text, the language of a program,
// and whether an answer is a program at all. Texts are byte strings; only ASCII is looked at, so a
// text in UTF-8 and one in Windows-1251 give the same answer.

#include <string>
#include <string_view>
#include <vector>

namespace lesson::checking {

// The complete programs among the lines of a text. A program starts at a line whose text begins with
// "#include" and runs through the following lines that are empty or indented at least as deeply; that
// indentation is removed, and each line ends with "\n".
std::vector<std::string> ProgramsIn(const std::vector<std::string>& lines);

// The lines of a text, cut at LF with a CR before it dropped.
std::vector<std::string> LinesOf(std::string_view text);

// A program that includes a header without ".h" (<iostream>, <cstdio>) is C++.
bool IsCppProgram(std::string_view program);

// Why an answer is not a program, when it plainly is not.
enum class NotProgram {
  kIsProgram,  // it has an #include and a function main with a body
  kNoInclude,  // prose, or code without a single #include
  kNoMain,     // a fragment: no function main with a body
};
NotProgram JudgeProgram(std::string_view answer);

}  // namespace lesson::checking
