/*
 * Turns text into numbers and numbers into text with "." as the separator, and rounds doubles to
 * integers within range. LeadingNumber and StrictNumber skip blanks and hand over to ScanNumber,
 * which copies the characters it accepts into a buffer for strtod. StrictInteger adds rounding on
 * top of StrictNumber. The strtod and snprintf calls run while a ClassicNumbers object lives;
 * to_chars ignores the locale and needs none.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace lesson {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The lesson writes and reads its numbers with "." whatever the desktop's locale, which may use a
// decimal comma (the windowing toolkit takes on the user's locale at start-up). While one lives, the
// C library's number conversions of this thread follow the C locale.
class ClassicNumbers {
 public:
  // uselocale returns the thread's earlier locale, which the destructor puts back. If newlocale
  // failed, previous_ stays null and neither end changes anything.
  ClassicNumbers() : previous_(Classic() ? uselocale(Classic()) : nullptr) {}
  ~ClassicNumbers() {
    if (previous_) uselocale(previous_);
  }
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  static locale_t Classic() {
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
  }
  locale_t previous_;
};

// Reads a number at text[pos...]; returns the number of characters used (0 when no digit).
std::size_t ScanNumber(std::string_view text, std::size_t pos, double& value) {
  const std::size_t start = pos;
  // strtod needs a terminated string, which a string_view does not promise. It would also take hex
  // or "inf", so only scanned decimal characters get here: "0x10" reads as 0 with one character
  // used.
  std::string buffer;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) buffer += text[pos++];
  bool digits = false;
  while (pos < text.size() && IsDigit(text[pos])) {
    buffer += text[pos++];
    digits = true;
  }
  if (pos < text.size() && text[pos] == '.') {
    std::size_t p = pos + 1;
    std::string fraction = ".";
    while (p < text.size() && IsDigit(text[p])) {
      fraction += text[p++];
      digits = true;
    }
    // A point counts with digits on either side, so "5." and ".5" are numbers and "." alone is
    // not.
    if (digits) {
      buffer += fraction;
      pos = p;
    }
  }
  if (!digits) {
    value = 0;
    return 0;
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t p = pos + 1;
    std::string exponent = "e";
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) exponent += text[p++];
    bool expDigits = false;
    while (p < text.size() && IsDigit(text[p])) {
      exponent += text[p++];
      expDigits = true;
    }
    // An exponent without digits stays unread: "2e+" gives 2 with one character used, and
    // StrictNumber then refuses the rest.
    if (expDigits) {
      buffer += exponent;
      pos = p;
    }
  }
  const ClassicNumbers classic;
  value = std::strtod(buffer.c_str(), nullptr);
  return pos - start;
}

template <typename Int>
Int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
  // The limits are tested before the cast, because casting a double outside the integer's range is
  // undefined. For 16 bits 2.5 gives 2, 3.5 gives 4 and 40000 gives 32767.
  if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(rounded);
}

}  // namespace

std::string NumberText(double value) {
  if (value == 0 || std::isnan(value)) return " 0";
  std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  char digits[64];
  const ClassicNumbers classic;
  // Fifteen significant digits, as a single number reads back without noise.
  std::snprintf(digits, sizeof digits, "%.15g", magnitude);
  std::string text = digits;
  // %.15g turns to an exponent from 1e15 up, so 1e15 is printed again as "1000000000000000". Whole
  // numbers from 1e21 and small fractions such as 1e-05 keep the exponent.
  if (text.find('e') != std::string::npos) {
    const double whole = std::floor(magnitude);
    if (whole == magnitude && magnitude < 1e21) {
      std::snprintf(digits, sizeof digits, "%.0f", magnitude);
      text = digits;
    }
  }
  // The sign is held apart, so the zero is always first here: -0.5 passes through "0.5" and ".5"
  // to "-.5".
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  return sign + text;
}

double LeadingNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  double value = 0;
  ScanNumber(text, pos, value);
  return value;
}

bool StrictNumber(std::string_view text, double& value) {
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  // `value` is set even when the text is then refused: "12 a" leaves 12 in it and returns false.
  const std::size_t used = ScanNumber(text, pos, value);
  if (used == 0) return false;
  pos += used;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos == text.size();
}

bool StrictInteger(std::string_view text, std::int32_t& value) {
  double number = 0;
  if (!StrictNumber(text, number)) return false;
  value = ToInt32(number);
  return true;
}

std::string DecimalText(double value) {
  // Fixed notation can be long: 5e-324 takes 326 characters.
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(digits, result.ptr);
}

std::string IntegerText(long long value) { return std::to_string(value); }

std::int16_t ToInt16(double value) { return RoundHalfEven<std::int16_t>(value); }
std::int32_t ToInt32(double value) { return RoundHalfEven<std::int32_t>(value); }

double WholePart(double value) { return std::floor(value); }

long long TruncatingDivide(long long dividend, long long divisor) {
  if (divisor == 0) return 0;
  // Division drops the fraction, so -7 by 2 gives -3, where WholePart(-3.5) gives -4.
  return dividend / divisor;
}

}  // namespace lesson
