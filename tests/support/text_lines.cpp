/*
 * Splits text into lines in two ways that differ in the separator and in how they treat the end of
 * the text.
 */
#include "support/text_lines.h"

#include <sstream>

namespace lesson::testing {

// Keeps what follows the last separator, even when empty: "a\r\n" gives "a" and "", and empty text
// gives one empty line.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    // Without a further separator, end is npos and the length is huge; substr cuts it to the rest
    // of the text.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// A final newline adds no line here: "a\n" gives just "a", and empty text gives none. A '\r' stays
// in its line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace lesson::testing
