#include "platform/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace lesson {
namespace {

// The C library's own table: the byte as UTF-8, or empty when it has no character.
std::string SystemUtf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  std::size_t il = 1, ol = sizeof out;
  const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return {};
  return std::string(out, op);
}

TEST(Cp1251, AgreesWithTheSystemTableForAllBytes) {
  for (int b = 0; b < 256; ++b) {
    const std::string expected = SystemUtf8(static_cast<unsigned char>(b));
    const std::string byte(1, static_cast<char>(b));
    const std::string ours = cp1251::ToUtf8(byte);
    if (expected.empty()) {
      EXPECT_EQ(b, 0x98) << "only 0x98 has no character";
      EXPECT_EQ(ours, "\xEF\xBF\xBD");
      continue;
    }
    EXPECT_EQ(ours, expected) << "byte " << b;
    const auto back = cp1251::FromUtf8(expected);
    EXPECT_FALSE(back.firstBad) << "byte " << b;
    EXPECT_EQ(back.text, byte) << "byte " << b;
  }
}

TEST(Cp1251, ReportsTheFirstCharacterItCannotHold) {
  const auto arrow = cp1251::FromUtf8("аб→в");  // U+2192 is not in Windows-1251
  ASSERT_TRUE(arrow.firstBad);
  EXPECT_EQ(*arrow.firstBad, 4u);
  EXPECT_EQ(arrow.text, "\xE0\xE1?\xE2");
  EXPECT_TRUE(cp1251::FromUtf8("\xC3\x28").firstBad);  // invalid UTF-8
  EXPECT_EQ(cp1251::FromUtf16(u"ѝя😀"), std::string("?\xFF?"));
}

// W() keeps every fixed text it could not convert whole, which fails the test program at its end.
TEST(Cp1251, FixedTextsThatDoNotConvertAreKept) {
  ASSERT_TRUE(cp1251::TakeUnencodableTexts().empty());
  EXPECT_EQ(W("Речник"), "\xD0\xE5\xF7\xED\xE8\xEA");
  EXPECT_TRUE(cp1251::TakeUnencodableTexts().empty());
  EXPECT_EQ(W("а→б"), "\xE0?\xE1");
  EXPECT_EQ(W("\xC3\x28"), "?(");
  EXPECT_EQ(cp1251::TakeUnencodableTexts(), (std::vector<std::string>{"а→б", "\xC3\x28"}));
  EXPECT_TRUE(cp1251::TakeUnencodableTexts().empty());  // taken once
}

}  // namespace
}  // namespace lesson
