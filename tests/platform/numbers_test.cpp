/*
 * Checks how numbers become text, how text becomes numbers, and how numbers are rounded and
 * divided, mostly from tables of input and expected result. The remembered reader is held to the
 * answers of the plain one, and one test repeats text conversions under a locale with a decimal
 * comma.
 */
#include "platform/numbers.h"
#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace lesson {
namespace {

TEST(NumberText, SignPositionAndNoLeadingZero) {
  // A value that is not negative has a space where the minus would stand, and a lone zero before
  // the point is dropped: 0.96 gives " .96" and -0.5 gives "-.5".
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.96, " .96"},
      {96, " 96"},
      {-0.5, "-.5"},
      {0, " 0"},
      {-3, "-3"},
      {2.5, " 2.5"},
      {1e20, " 100000000000000000000"},
      {252, " 252"},
      {20091028, " 20091028"},
      {-12.125, "-12.125"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(LeadingNumber, ReadsWhatFitsAndStops) {
  // Reading skips leading blanks and stops at the first character that does not fit: "  -1.5e2x"
  // gives -150. An exponent letter without digits is left out, so "3e" gives 3, and a text without
  // digits gives 0.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"146,4", 146}, {"  -1.5e2x", -150}, {"", 0},   {"abc", 0}, {"1 - няма", 1}, {"\t\n 12.5", 12.5}, {"0  - ", 0},
      {".5", 0.5},    {"7.", 7},           {"3e", 3}, {"-", 0},   {"+4", 4},       {" 96", 96},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

// A remembered number follows every change of its text, also to a text of the same length.
TEST(RememberedNumber, AlwaysGivesTheLeadingNumberOfTheTextItIsGiven) {
  // One object takes all the texts in turn, so a stale value from the text before would show.
  RememberedNumber remembered;
  for (const char* text : {"", "10", "10", "20", " 20", "9.5x", "1e3", "10", "", "-0"})
    EXPECT_DOUBLE_EQ(remembered(text), LeadingNumber(text)) << text;
}

TEST(StrictNumber, RejectsTrailingText) {
  double v = 0;
  EXPECT_TRUE(StrictNumber(" 12 ", v));
  EXPECT_EQ(v, 12);
  EXPECT_FALSE(StrictNumber("12a", v));
  EXPECT_FALSE(StrictNumber("", v));
  EXPECT_FALSE(StrictNumber("В", v));
}

// A desktop in Bulgarian (and many other languages) writes numbers with a decimal comma, and the
// windowing toolkit takes the desktop's locale on at start-up; the lesson's numbers keep their ".".
TEST(NumberText, KeepsItsDecimalPointUnderALocaleWithADecimalComma) {
  const testing::CommaLocale comma;
  if (!comma.name()) GTEST_SKIP() << testing::CommaLocale::kMissing;
  // Makes sure the comma is in force; otherwise the checks below would prove nothing.
  EXPECT_EQ(*std::localeconv()->decimal_point, ',');
  EXPECT_EQ(NumberText(0.96), " .96") << comma.name();
  EXPECT_EQ(NumberText(-12.125), "-12.125") << comma.name();
  EXPECT_DOUBLE_EQ(LeadingNumber(" 12.5"), 12.5) << comma.name();
  EXPECT_DOUBLE_EQ(LeadingNumber("146,4"), 146) << comma.name();
  double v = 0;
  EXPECT_TRUE(StrictNumber("0.5", v));
  EXPECT_DOUBLE_EQ(v, 0.5);
  EXPECT_EQ(*std::localeconv()->decimal_point, ',') << "the conversions changed the program's locale";
}

TEST(Conversions, HalfToEvenFloorAndTruncation) {
  // 2.5 and 3.5 lie midway and go to the even neighbours, 2 and 4.
  EXPECT_EQ(ToInt16(2.5), 2);
  EXPECT_EQ(ToInt16(3.5), 4);
  EXPECT_EQ(ToInt16(-2.5), -2);
  EXPECT_EQ(ToInt16(2.6), 3);
  EXPECT_EQ(ToInt32(5000.5), 5000);
  EXPECT_EQ(ToInt16(1e9), 32767);  // saturates instead of wrapping
  EXPECT_EQ(ToInt32(std::nan("")), 0);
  // Rounds down, away from zero for negative values, unlike the division below, which turns -3.5
  // into -3.
  EXPECT_EQ(WholePart(-2.5), -3);
  EXPECT_EQ(WholePart(-0.1), -1);
  EXPECT_EQ(WholePart(2.9), 2);
  EXPECT_EQ(TruncatingDivide(-7, 2), -3);
  EXPECT_EQ(TruncatingDivide(7, -2), -3);
  EXPECT_EQ(TruncatingDivide(5000, 12), 416);
  EXPECT_EQ(TruncatingDivide(5, 0), 0);
  EXPECT_EQ(IntegerText(-3), "-3");
  EXPECT_EQ(IntegerText(0), "0");
}

}  // namespace
}  // namespace lesson
