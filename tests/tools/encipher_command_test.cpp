// lesson-settings encipher, run as the teacher runs it: lines in on standard input, stored forms out.

#include "config/solution_cipher.h"
#include "platform/cp1251.h"
#include "support/temporary_folder.h"
#include "support/text_lines.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace lesson::testing {
namespace {

namespace fs = std::filesystem;

class EncipherCommandTest : public ::testing::Test {
 protected:
  // Runs the command with `input` on standard input; returns the exit status.
  int Run(const std::string& input) {
    std::ofstream(folder / "in.txt", std::ios::binary) << input;
    const std::string command = "'" LESSON_SETTINGS_TOOL "' encipher <'" + (folder / "in.txt").string() + "' >'" +
                                (folder / "out.txt").string() + "' 2>'" + (folder / "err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    out = Read("out.txt");
    err = Read("err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  const TemporaryFolder scratch_{"lesson-encipher-test"};
  const fs::path folder = scratch_.path();
  std::string out, err;
};

TEST_F(EncipherCommandTest, EveryLineComesBackThroughTheLessonsDecoding) {
  const std::vector<std::string> plain{"Задача: копирайте файла izvor.txt в kopie.txt.", "",
                                       "    while ((c = fgetc(vhod)) != EOF) fputc(c, izhod);",
                                       "„Кавички“ – тире, № 5 и €"};
  std::string input;
  for (const auto& line : plain) input += line + "\r\n";  // a file written on Windows
  ASSERT_EQ(Run(input), 0) << err;
  EXPECT_EQ(err, "");
  const std::vector<std::string> stored = SplitLines(out);
  ASSERT_EQ(stored.size(), plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    SCOPED_TRACE(plain[k]);
    const auto bytes = cp1251::FromUtf8(stored[k]);
    ASSERT_FALSE(bytes.firstBad);
    EXPECT_EQ(bytes.text, EncipherLine(W(plain[k]), ' '));
    EXPECT_EQ(DecipherLine(bytes.text), W(plain[k]));
  }
}

TEST_F(EncipherCommandTest, ALineWindows1251CannotHoldIsNamedAndNothingIsPrinted) {
  EXPECT_EQ(Run("наред\nтук има 中 знак\nнаред\n"), 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("ред 2:"), std::string::npos) << err;
  EXPECT_EQ(err.find("ред 1:"), std::string::npos) << err;
  EXPECT_EQ(err.find("ред 3:"), std::string::npos) << err;
}

TEST_F(EncipherCommandTest, ALineWhoseStoredFormTheLessonTextsCannotCarryIsRefused) {
  // "”" (0x94) enciphered with the first key 12 becomes 0x98, the one byte without a character.
  ASSERT_EQ(static_cast<unsigned char>(EncipherLine(W("”"))[1]), 0x98);
  EXPECT_EQ(Run("ok\n”\n"), 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("ред 2:"), std::string::npos) << err;
}

TEST_F(EncipherCommandTest, AnEndlessInputIsCutOffAtTheLimitOfADescription) {
  // Under a memory limit far below what an unbounded read of /dev/zero would take. The address
  // sanitizer reserves more address space than such a limit allows, so there the input is 64 MiB of
  // zeros instead: read whole, it would not be refused for its length as below.
#if defined(__SANITIZE_ADDRESS__)
  const std::string input = "head -c 67108864 /dev/zero | ";
#else
  const std::string input = "ulimit -v 400000; </dev/zero ";
#endif
  const std::string command = input + "'" LESSON_SETTINGS_TOOL "' encipher >'" + (folder / "out.txt").string() +
                              "' 2>'" + (folder / "err.txt").string() + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1) << Read("err.txt");
  EXPECT_EQ(Read("out.txt"), "");
  EXPECT_NE(Read("err.txt").find("по-дълъг от 1048576 байта"), std::string::npos) << Read("err.txt");
  // Up to the limit the input is read as usual.
  EXPECT_EQ(Run(std::string(1024 * 1024 - 1, 'a') + "\n"), 0) << err;
}

}  // namespace
}  // namespace lesson::testing
