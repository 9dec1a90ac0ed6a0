/*
 * Text helpers of the settings tool, all working on UTF-8 bytes and keeping nothing between calls.
 * A description enters through DescriptionFromBytes, which tells the encoding by its mark or by a
 * zero byte and sends UTF-16 to FromUtf16, where AppendUtf8 builds the result a character at a
 * time. The others measure and pad columns, find control characters, suggest a known word, quote
 * for the shell and capitalise. UTF-8 input is not checked for being well formed.
 */
#include "tools/tool_text.h"

#include <algorithm>
#include <cstdio>

namespace lesson::tool {

namespace {

// Takes code points up to 0x10FFFF that are not surrogates; FromUtf16 sees to that. For U+0416 the
// two-byte branch gives 0xC0 | 0x10 and 0x80 | 0x16, that is D0 96.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Expects `bytes` without the byte-order mark. When a damaged character sets `error`, `utf8` still
// holds the part converted before it, so test `error` first.
DescriptionText FromUtf16(std::string_view bytes, bool little) {
  DescriptionText result;
  result.encoding = little ? "UTF-16LE" : "UTF-16BE";
  if (bytes.size() % 2 != 0) {
    result.error = "описанието е в " + result.encoding + " (Unicode), но има нечетен брой байтове";
    return result;
  }
  // The unsigned casts matter: a negative char would fill the high bits and spoil the OR. Bytes 16
  // 04 in little order give 0x0416.
  const auto unit = [&](std::size_t k) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
    return static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b);
  };
  for (std::size_t k = 0; k < bytes.size(); k += 2) {
    const char16_t u = unit(k);
    // The size test makes sure a whole second unit follows. D83D DE00 becomes 0x10000 + 0xF400 +
    // 0x200 = 0x1F600, and the extra step of 2 skips the second unit.
    if (u >= 0xD800 && u <= 0xDBFF && k + 3 < bytes.size()) {
      const char16_t low = unit(k + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(result.utf8, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        k += 2;
        continue;
      }
    }
    // Reached by a surrogate without its partner: a high one not followed by a low one, or a low
    // one on its own.
    if (u >= 0xD800 && u <= 0xDFFF) {
      result.error = "описанието е в " + result.encoding + " (Unicode), но съдържа повреден знак";
      return result;
    }
    AppendUtf8(result.utf8, u);
  }
  return result;
}

}  // namespace

std::string Quoted(std::string_view text) { return "„" + std::string(text) + "“"; }

// Counts the bytes that are not continuation bytes (10xxxxxx), so two Cyrillic letters in four
// bytes count as 2.
std::size_t Characters(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A text already at or over `width` comes back whole, never cut.
std::string Padded(std::string utf8, std::size_t width) {
  if (const std::size_t characters = Characters(utf8); characters < width) utf8.append(width - characters, ' ');
  return utf8;
}

std::string Column(std::string utf8, std::size_t width) { return Padded(std::move(utf8), width) + " "; }

std::optional<std::size_t> FirstControl(std::string_view line) {
  for (std::size_t k = 0; k < line.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(line[k]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return k;
    // U+0080 to U+009F are control characters too, written C2 80 to C2 9F. C2 A0, the no-break
    // space, passes.
    if (c == 0xC2 && k + 1 < line.size() && static_cast<unsigned char>(line[k + 1]) >= 0x80 &&
        static_cast<unsigned char>(line[k + 1]) < 0xA0)
      return k;
  }
  return std::nullopt;
}

DescriptionText DescriptionFromBytes(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), false);
  // Without a mark: a description starts with an ASCII character (a comment or a key), which UTF-16
  // writes with a zero byte beside it.
  if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') return FromUtf16(bytes, true);
  // Bytes 00 23 are "#" in big-endian order. Two zero bytes match neither test and are taken as
  // UTF-8.
  if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0') return FromUtf16(bytes, false);
  DescriptionText result;
  result.utf8 = std::string(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
  return result;
}

// Levenshtein distance kept in a single row and counted in bytes, so one wrong Cyrillic letter can
// cost 2.
std::optional<std::string> Nearest(std::string_view word, const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  std::size_t bestDistance = 0;
  for (const std::string& candidate : candidates) {
    std::vector<std::size_t> row(candidate.size() + 1);
    for (std::size_t j = 0; j <= candidate.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= word.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= candidate.size(); ++j) {
        // Before the update row[j] belongs to the previous letter of `word`; it is saved because
        // the next column needs it as its diagonal.
        const std::size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (word[i - 1] == candidate[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    const std::size_t distance = row[candidate.size()];
    // The strict comparison keeps the earliest of equally near candidates.
    if (!best || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  // An exact match leaves nothing to suggest. Candidates of up to 8 bytes allow a distance of 2,
  // one of 12 bytes allows 4.
  if (!best || bestDistance == 0 || bestDistance > std::max<std::size_t>(2, best->size() / 3)) return std::nullopt;
  return best;
}

std::string ShellWord(const std::string& name) {
  // An empty name needs quotes, or the argument would vanish from the command.
  if (!name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/-+") ==
                           std::string::npos)
    return name;
  std::string word = "'";
  // No escape works inside single quotes, so a quote closes the word, adds \' and opens it again:
  // it's becomes 'it'\''s'.
  for (const char c : name) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

std::string Capitalized(std::string utf8) {
  if (utf8.empty()) return utf8;
  const unsigned char first = static_cast<unsigned char>(utf8[0]);
  if (first >= 'a' && first <= 'z') {
    utf8[0] = static_cast<char>(first - 'a' + 'A');
  } else if (utf8.size() >= 2) {
    const unsigned char second = static_cast<unsigned char>(utf8[1]);
    // The small letters а to п share their lead byte with the capitals: D0 B0 becomes D0 90.
    if (first == 0xD0 && second >= 0xB0 && second <= 0xBF) {  // а to п
      utf8[1] = static_cast<char>(second - 0x20);
    } else if (first == 0xD1 && second >= 0x80 && second <= 0x8F) {  // р to я
      // From р on the lead byte changes as well: D1 80 becomes D0 A0. Letters outside these ranges
      // stay as they are.
      utf8[0] = static_cast<char>(0xD0);
      utf8[1] = static_cast<char>(second + 0x20);
    }
  }
  return utf8;
}

}  // namespace lesson::tool
