#pragma once
// Texts cut into their lines, as the tests read files and messages.

#include <string>
#include <vector>

namespace lesson::testing {

// Every piece between CR LF pairs, the last one too (empty after a closing CR LF), so that joining
// the pieces with CR LF gives the text back.
std::vector<std::string> SplitCrLf(const std::string& text);

// The lines of a text with line feeds, as std::getline reads them: a closing line feed ends the last
// line and starts none.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace lesson::testing
