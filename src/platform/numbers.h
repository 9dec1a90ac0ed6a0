#pragma once
// Number conversions and number texts shared by every window.

#include <cstdint>
#include <string>
#include <string_view>

namespace lesson {

// Text of a number with a sign position in front: "-" for a negative number, one space otherwise.
// "." is the decimal separator; a magnitude below 1 has no zero before the point; no trailing zeros.
std::string NumberText(double value);

// The number at the start of a text: blanks skipped, then sign, digits, "." and digits, exponent.
// 0 when no digit was read.
double LeadingNumber(std::string_view text);

// LeadingNumber of a text read again and again (a stored time at every tick): the text is converted
// again only when it differs from the one converted last, so the result is always LeadingNumber's.
class RememberedNumber {
 public:
  double operator()(const std::string& text) {
    if (!converted_ || text != text_) {
      text_ = text;
      value_ = LeadingNumber(text);
      converted_ = true;
    }
    return value_;
  }

 private:
  std::string text_;
  double value_ = 0;
  bool converted_ = false;
};

// Strict reading: the whole text (surrounding blanks allowed) must be a number.
bool StrictNumber(std::string_view text, double& value);

// Strict reading of a whole number: StrictNumber, then the nearest 32-bit integer (ToInt32). False, with
// `value` untouched, when the text is not a number.
bool StrictInteger(std::string_view text, std::int32_t& value);

// A number as the shortest decimal text with "." that reads back as the same value, no sign position:
// "252", "37.5", "-0.1".
std::string DecimalText(double value);

// Plain decimal form of an integer: "-3", "0", "15".
std::string IntegerText(long long value);

// Nearest whole number, a value exactly halfway going to the even neighbour, saturated to the range.
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);

// Whole-number part towards minus infinity.
double WholePart(double value);

// Integer division truncating towards zero; a zero divisor gives 0.
long long TruncatingDivide(long long dividend, long long divisor);

}  // namespace lesson
