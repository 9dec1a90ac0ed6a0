#pragma once
// Conversion between Windows-1251 byte strings (the program's text form) and UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lesson::cp1251 {

// Every byte has a character except 0x98, which becomes U+FFFD.
std::string ToUtf8(std::string_view text);

struct EncodeResult {
  std::string text;                     // Windows-1251 bytes; unencodable characters are "?"
  std::optional<std::size_t> firstBad;  // byte offset in the input of the first character that failed
};

// Invalid UTF-8 and characters Windows-1251 cannot hold are reported through firstBad.
EncodeResult FromUtf8(std::string_view utf8);

// UTF-16 code units, for the toolkit adapter.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);  // unencodable characters become "?"

// The texts given to W() that did not convert whole since the last call (the first 64), oldest first;
// forgets them. Every test program fails when any are left at its end.
std::vector<std::string> TakeUnencodableTexts();

}  // namespace lesson::cp1251

namespace lesson {

// A Windows-1251 text from a UTF-8 literal; every fixed text of the program is written this way. A
// character that Windows-1251 cannot hold becomes "?", and the text is kept for TakeUnencodableTexts.
std::string W(std::string_view utf8);

}  // namespace lesson
