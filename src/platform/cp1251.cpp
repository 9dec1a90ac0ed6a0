#include "platform/cp1251.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <array>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace lesson::cp1251 {

namespace {

// Both directions are table lookups built once from ICU's converter.
struct Tables {
  std::array<char16_t, 256> toUnicode{};
  std::array<unsigned char, 0x10000> fromUnicode{};  // 0 = no byte (except U+0000 itself)

  Tables() {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1251", &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no windows-1251 converter");
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (int byte = 0; byte < 256; ++byte) {
      const char in = static_cast<char>(byte);
      UChar out[4];
      status = U_ZERO_ERROR;
      ucnv_reset(converter);
      const int32_t n = ucnv_toUChars(converter, out, 4, &in, 1, &status);
      // 0x98 is unassigned in Windows-1251, whatever a converter's fallback makes of it.
      const bool assigned = U_SUCCESS(status) && n == 1 && byte != 0x98;
      toUnicode[byte] = assigned ? out[0] : u'\uFFFD';
      if (assigned) fromUnicode[out[0]] = static_cast<unsigned char>(byte);
    }
    ucnv_close(converter);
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
