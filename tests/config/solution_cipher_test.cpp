/*
 * Pins down the line cipher from both sides. Keys and stored bytes are first compared with values
 * worked out by hand, then whole lines are sent through EncipherLine and DecipherLine and must
 * come back unchanged. The stored form is one character longer than the line, and that leading
 * filler has no part in the result.
 */
#include "config/solution_cipher.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace lesson {
namespace {

TEST(SolutionCipher, TheKeysOfALineStartOneAboveTheOffsetAndRepeatAfterTheCycle) {
  // Enciphered zero bytes decipher to the keys themselves.
  const std::string stored = "#" + std::string(2 * kCipherCycle + 1, '\0');
  // A key XORed with zero is the key itself. The length of two cycles plus one shows both the wrap
  // and the start of the third cycle.
  const std::string keys = DecipherLine(stored);
  ASSERT_EQ(keys.size(), stored.size() - 1);
  EXPECT_EQ(static_cast<unsigned char>(keys[0]), 12);                 // B + 1 with B = 11
  EXPECT_EQ(static_cast<unsigned char>(keys[kCipherCycle - 1]), 11);  // the C-th key is B
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(keys[i]), kCipherOffset + (i + 1) % kCipherCycle) << "character " << i;
}

TEST(SolutionCipher, TheStoredFormIsTheFillerThenTheEncipheredCharactersReversed) {
  const std::string stored = EncipherLine("abc", '*');
  // 'a' ^ 12, 'b' ^ 13, 'c' ^ 14, written last to first after the filler.
  EXPECT_EQ(stored,
            std::string({'*', static_cast<char>('c' ^ 14), static_cast<char>('b' ^ 13), static_cast<char>('a' ^ 12)}));
}

TEST(SolutionCipher, LinesComeBackThroughTheirStoredForm) {
  const std::string lines[] = {"",
                               "x",
                               "while ((c = fgetc(vhod)) != EOF)",
                               W("Задача: отговорете с едно изречение."),
                               W("„кавички“ – тире, № и €"),
                               std::string(40, '\xFF')};
  for (const std::string& line : lines) {
    // The same line must come back whichever filler was used, including one above 0x7F.
    for (const char filler : {' ', 'Q', '\xE0'}) {
      const std::string stored = EncipherLine(line, filler);
      ASSERT_EQ(stored.size(), line.size() + 1);
      EXPECT_EQ(stored.front(), filler);
      EXPECT_EQ(DecipherLine(stored), line) << cp1251::ToUtf8(line);
    }
  }
}

TEST(SolutionCipher, AnEmptyOrOneCharacterStoredLineGivesTheEmptyString) {
  // With no more than a filler present there is nothing to decipher, and the missing filler of an
  // empty line must not be read.
  EXPECT_EQ(DecipherLine(""), "");
  EXPECT_EQ(DecipherLine(" "), "");
  EXPECT_EQ(DecipherLine("z"), "");
}

}  // namespace
}  // namespace lesson
