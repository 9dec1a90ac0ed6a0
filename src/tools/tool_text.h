#pragma once
// Texts the settings tool shows about what it was given: echoed input made safe for a terminal and a
// window, the encodings a description may come in, the nearest known word, and a message's capital.
// Why a write failed is said as the lesson says it (WriteErrorReason in messages/).

#include "platform/shown_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lesson::tool {

std::string Quoted(std::string_view utf8);

// The characters of a UTF-8 text.
std::size_t Characters(std::string_view utf8);
// `utf8` followed by spaces up to `width` characters, for columns of a fixed font.
std::string Padded(std::string utf8, std::size_t width);
// A column of a table in a fixed font: the text padded to `width`, and a space before the next.
std::string Column(std::string utf8, std::size_t width);

// Input shown back to the user, escaped (platform/shown_text.h).
using ::lesson::Shown;

// The first control character of a line (a tab is allowed), as its byte offset.
std::optional<std::size_t> FirstControl(std::string_view line);

// A description as UTF-8: UTF-8 with or without a byte-order mark is taken as it is; UTF-16 (either byte
// order, with or without a mark) is converted. `error` is set for UTF-16 that does not convert.
struct DescriptionText {
  std::string utf8;
  std::string encoding;  // "UTF-16LE" or "UTF-16BE" when converted, empty for UTF-8
  std::optional<std::string> error;
};
DescriptionText DescriptionFromBytes(std::string_view bytes);

// The candidate closest to `word` by edit distance, when it is close enough to be a slip of the pen.
std::optional<std::string> Nearest(std::string_view word, const std::vector<std::string>& candidates);

// A file name as a shell takes it: in single quotes unless it needs none.
std::string ShellWord(const std::string& name);

// The text with its first letter capital (Latin or Cyrillic), as a message starts.
std::string Capitalized(std::string utf8);

}  // namespace lesson::tool
