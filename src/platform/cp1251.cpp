#include "platform/cp1251.h"

#include <unicode/utf8.h>

#include <array>
#include <mutex>
#include <utility>

namespace lesson::cp1251 {

namespace {

// The characters of bytes 0x80 to 0xBF (Windows-1251's code page); 0x98 has none. Bytes below 0x80 are
// ASCII, and 0xC0 to 0xFF are А to я in order.
constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

// Both directions are table lookups, built once. The code page is written here rather than taken from
// a converter library, whose data would cost the start-up more memory than the whole table.
struct Tables {
  std::array<char16_t, 256> toUnicode{};
  std::array<unsigned char, 0x10000> fromUnicode{};  // 0 = no byte (except U+0000 itself)

  Tables() {
    for (int byte = 0; byte < 256; ++byte) {
      const char16_t u = byte < 0x80   ? static_cast<char16_t>(byte)
                         : byte < 0xC0 ? kUpperHalf[byte - 0x80]
                                       : static_cast<char16_t>(u'\u0410' + (byte - 0xC0));
      toUnicode[byte] = u;
      if (u != u'\uFFFD') fromUnicode[u] = static_cast<unsigned char>(byte);
    }
  }
};

// The texts W() keeps are for the tests; a program that runs on keeps no more than these.
constexpr std::size_t kKeptUnencodable = 64;

struct Unencodable {
  std::mutex lock;
  std::vector<std::string> texts;
};

Unencodable& UnencodableRecord() {
  static Unencodable instance;
  return instance;
}

const Tables& SharedTables() {
  static const Tables instance;
  return instance;
}

bool EncodeUnit(char32_t code, char& out) {
  if (code == 0) {
    out = 0;
    return true;
  }
  if (code > 0xFFFF) return false;
  const unsigned char b = SharedTables().fromUnicode[code];
  if (b == 0) return false;
  out = static_cast<char>(b);
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const char16_t u = SharedTables().toUnicode[static_cast<unsigned char>(c)];
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

EncodeResult FromUtf8(std::string_view utf8) {
  EncodeResult result;
  result.text.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 code;
    U8_NEXT(s, i, length, code);
    char byte = '?';
    if (code < 0 || !EncodeUnit(static_cast<char32_t>(code), byte)) {
      if (!result.firstBad) result.firstBad = static_cast<std::size_t>(start);
      byte = '?';
    }
    result.text += byte;
  }
  return result;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char c : text) out += SharedTables().toUnicode[static_cast<unsigned char>(c)];
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char byte = '?';
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size())
      ++i;  // a surrogate pair: one character
    else if (!EncodeUnit(u, byte))
      byte = '?';
    out += byte;
  }
  return out;
}

std::vector<std::string> TakeUnencodableTexts() {
  Unencodable& u = UnencodableRecord();
  const std::lock_guard<std::mutex> hold(u.lock);
  return std::exchange(u.texts, {});
}

}  // namespace lesson::cp1251

namespace lesson {

std::string W(std::string_view utf8) {
  cp1251::EncodeResult result = cp1251::FromUtf8(utf8);
  if (result.firstBad) {
    cp1251::Unencodable& u = cp1251::UnencodableRecord();
    const std::lock_guard<std::mutex> hold(u.lock);
    if (u.texts.size() < cp1251::kKeptUnencodable) u.texts.emplace_back(utf8);
  }
  return std::move(result.text);
}

}  // namespace lesson
