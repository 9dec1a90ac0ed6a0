// The lesson's example programs behave as their texts say: the direct-access programs make the binary
// files that tasks 5 and 13 work on, with the records the tasks' examples rely on, and the search with
// break tells the end of the data from data that is not a number.
#include "lesson_programs.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "support/temporary_folder.h"
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lesson {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Joined(const StringList& list) {
  std::string text;
  for (const auto& line : list.entries()) text += line + "\n";
  return text;
}

struct Output {
  std::string out, err;
};

// Builds the only complete program of a text in a folder of its own; Run starts it there, so the files
// it makes and reads stay in that folder.
class LessonProgram {
 public:
  LessonProgram(const std::string& text, const std::string& name) {
    const auto programs = Programs(testing::SplitCrLf(text));
    if (programs.size() != 1) {
      ADD_FAILURE() << name << " holds " << programs.size() << " programs";
      return;
    }
    const Compiled compiled = Compile(programs[0], name + "-run", folder_ / "program");
    EXPECT_TRUE(compiled.ok) << compiled.output;
  }
  Output Run() const {
    const std::string command = "cd " + folder_.path().string() + " && ./program > out.txt 2> err.txt < /dev/null";
    EXPECT_NE(std::system(command.c_str()), -1);
    return {Slurp(folder_ / "out.txt"), Slurp(folder_ / "err.txt")};
  }
  void Write(const std::string& file, const std::string& bytes) const {
    std::ofstream(folder_ / file, std::ios::binary) << bytes;
  }
  fs::path File(const std::string& name) const { return folder_ / name; }

 private:
  testing::TemporaryFolder folder_{"lesson-run"};
};

TEST(LessonProgramsRun, TheFwriteExampleMakesTheFileOfTask5) {
  const LessonStore s;
  const LessonProgram program(s.Glos[15], "Glos_15");
  EXPECT_EQ(program.Run().out, "Прочетени числа (5): 7 42 1000 -3 15\n");

  // Task 5 reads the count from the file's size and number K = 3 straight from its place.
  FILE* f = std::fopen(program.File("chisla.bin").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(f), 5 * long(sizeof(int)));
  int third = 0;
  ASSERT_EQ(std::fseek(f, 2 * long(sizeof(int)), SEEK_SET), 0);
  ASSERT_EQ(std::fread(&third, sizeof third, 1, f), 1u);
  std::fclose(f);
  EXPECT_EQ(third, 1000);
  const std::string task = Joined(s.Uslowie_L[5]);
  EXPECT_NE(task.find(W("7, 42, 1000, -3 и 15")), std::string::npos);
  EXPECT_NE(task.find(W("„Числа във файла: 5“, а при K = 3 – „1000“")), std::string::npos);
}

TEST(LessonProgramsRun, TheFseekExampleCorrectsARecordInPlaceAndMakesTheFileOfTask13) {
  struct Uchenik {
    char ime[20];
    double uspeh;
  };
  const LessonStore s;
  const LessonProgram program(s.Glos[22], "Glos_22");
  const Output said = program.Run();
  EXPECT_EQ(said.err, "");
  const std::string size = std::to_string(4 * sizeof(Uchenik));
  EXPECT_EQ(said.out, "Трети ученик: Петър, успех 4.50\nРазмер на файла: " + size +
                          " байта, записи: 4\nСлед поправката: Петър, успех 5.00\n");

  const std::string bytes = Slurp(program.File("uchenici.dat"));
  ASSERT_EQ(bytes.size(), 4 * sizeof(Uchenik));
  Uchenik klas[4];
  std::memcpy(klas, bytes.data(), bytes.size());
  // Task 13's example changes the fourth record; the first three are listed as the file holds them.
  const std::string task = Joined(s.Uslowie_L[13]);
  const char* shown[4] = {"„1. Иван 5.25“", "„2. Мария 5.75“", "„3. Петър 5.00“", "„4. Елена 5.50“"};
  for (int k = 0; k < 4; ++k) {
    char uspeh[16];
    std::snprintf(uspeh, sizeof uspeh, "%.2f", k == 3 ? 5.50 : klas[k].uspeh);
    const std::string ime(klas[k].ime, strnlen(klas[k].ime, sizeof klas[k].ime));
    EXPECT_EQ("„" + std::to_string(k + 1) + ". " + ime + " " + uspeh + "“", shown[k]);
    EXPECT_NE(task.find(W(shown[k])), std::string::npos) << shown[k];
  }
  EXPECT_EQ(klas[3].uspeh, 6.00);
  EXPECT_NE(task.find(W("вход „4 5.50“")), std::string::npos);
}

TEST(LessonProgramsRun, TheBreakExampleTellsTheEndOfTheDataFromAWordAmongTheNumbers) {
  const LessonStore s;
  const LessonProgram program(s.Glos[11], "Glos_11");
  const struct {
    const char* numbers;
    const char* out;
    const char* err;
  } cases[] = {
      {"4 7 -2 9\n", "Първото отрицателно число е -2, на позиция 3.\n", ""},
      {"4 7 9\n", "Няма отрицателни числа (прочетени числа: 3).\n", ""},
      {"4 7 9", "Няма отрицателни числа (прочетени числа: 3).\n", ""},
      {"", "Няма отрицателни числа (прочетени числа: 0).\n", ""},
      {"4 7 x -2\n", "", "На позиция 3 във файла няма цяло число.\n"},
  };
  for (const auto& c : cases) {
    program.Write("chisla.txt", c.numbers);
    const Output said = program.Run();
    EXPECT_EQ(said.out, c.out) << c.numbers;
    EXPECT_EQ(said.err, c.err) << c.numbers;
  }
}

}  // namespace
}  // namespace lesson
