#include "platform/shown_text.h"

#include <cstdio>

namespace lesson {

namespace {

// The length of the UTF-8 sequence starting at `at`, 0 when it is not a valid one.
std::size_t SequenceLength(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(at);
  std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
  if (length == 2 && c < 0xC2) return 0;  // overlong
  return length;
}

std::string Hex(unsigned char c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
  return buffer;
}

// The code point of a valid sequence of `length` bytes.
char32_t CodePoint(std::string_view s, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[at + k])); };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

// Marks that change the direction of what follows them on the line, or end the line, in a terminal or a
// window: the Arabic letter mark, the left-to-right and right-to-left marks, the embeddings, overrides
// and isolates, and the line and paragraph separators.
bool TurnsOrBreaksTheLine(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string Shown(std::string_view bytes, std::size_t most) {
  std::string out;
  std::size_t characters = 0, at = 0;
  while (at < bytes.size()) {
    const std::size_t length = SequenceLength(bytes, at);
    if (characters < most) {
      const unsigned char c = static_cast<unsigned char>(bytes[at]);
      const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0;
      if (length == 0 || c < 0x20 || c == 0x7F) {
        out += Hex(c);
      } else if (c1) {
        out += Hex(c) + Hex(static_cast<unsigned char>(bytes[at + 1]));
      } else if (const char32_t point = CodePoint(bytes, at, length); TurnsOrBreaksTheLine(point)) {
        char buffer[12];
        std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(point));
        out += buffer;
      } else {
        out.append(bytes.substr(at, length));
      }
    }
    ++characters;
    at += length == 0 ? 1 : length;
  }
  if (characters > most) out += "… (" + std::to_string(characters) + " знака)";
  return out;
}

}  // namespace lesson
