// The lesson's example programs behave as their texts say: the direct-access programs make the binary
// files that tasks 5 and 13 work on, with the records the tasks' examples rely on, the search with
// break tells the end of the data from data that is not a number, and every program that reads or
// writes a file says what went wrong, with its exit status, on missing, empty and bad data and on a
// full disk.
#include "lesson_programs.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "support/temporary_folder.h"
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace lesson {
namespace {

namespace fs = std::filesystem;

// Takes complete programs out of the lesson's texts, compiles them, runs each in its own folder
// and compares the exit status, both output streams and the files with what is expected.
// LessonProgram does the building and running. Two tests also open the binary files the programs
// make, one feeds a small table of inputs, and the last walks the table of Cases(), fetching each
// text through Member() and keeping a built program while neighbouring cases name the same one.
// That test clears the folder before it lays out a case's files, so nothing carries over from one
// case to the next.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each entry gets its own line break, so the searches in the tests below find a phrase only when
// it stands within one entry.
std::string Joined(const StringList& list) {
  std::string text;
  for (const auto& line : list.entries()) text += line + "\n";
  return text;
}

// One run as a test sees it; Run fills all three fields together, from out.txt, err.txt and the
// status of the command.
struct Output {
  std::string out, err;
  int status = -1;  // the exit status, -1 when the program did not end by itself
};

// Builds the only complete program of a text in a folder of its own; Run starts it there, so the files
// it makes and reads stay in that folder.
class LessonProgram {
 public:
  // Takes a text held as one string, like those in Glos, and passes its lines to the constructor
  // below, which does the building.
  LessonProgram(const std::string& text, const std::string& name) : LessonProgram(testing::SplitCrLf(text), name) {}
  // A constructor cannot use the ASSERT macros, so a wrong number of programs or a failed
  // compilation is recorded as a failure and the object exists all the same. With no binary in the
  // folder, Run then comes back with the shell's status 127 for a command not found.
  LessonProgram(const std::vector<std::string>& lines, const std::string& name) {
    const auto programs = Programs(lines);
    if (programs.size() != 1) {
      ADD_FAILURE() << name << " holds " << programs.size() << " programs";
      return;
    }
    // The binary lies in the run folder itself under the name "program", which Run starts and
    // Clear spares; the three must agree on it.
    const Compiled compiled = Compile(programs[0], name + "-run", folder_ / "program");
    EXPECT_TRUE(compiled.ok) << compiled.output;
  }
  // Runs the program with `in` as its standard input (none when empty).
  Output Run(const std::string& in = {}) const {
    // The file is written anew for each run, so standard input is a regular file that ends at once
    // when `in` is empty, and a program that reads it cannot wait for a terminal. The unnamed
    // stream is closed at the end of this statement, so the bytes are there before the shell
    // starts.
    std::ofstream(folder_ / "in.txt", std::ios::binary) << in;
    // The cd happens in the shell's own process and leaves the current folder of the tests as it
    // was. The redirections belong to the second command, so in.txt, out.txt and err.txt are
    // looked up in the run folder, after the cd.
    const std::string command = "cd " + folder_.path().string() + " && ./program > out.txt 2> err.txt < in.txt";
    const int status = std::system(command.c_str());
    EXPECT_NE(status, -1);
    // std::system gives a wait status, from which the exit code has to be taken; WEXITSTATUS has a
    // meaning only when WIFEXITED holds. The shell passes on the code of its last command, so a
    // program that returns 1 gives 1 here.
    return {Slurp(folder_ / "out.txt"), Slurp(folder_ / "err.txt"),
            status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }
  // Removes every file the earlier runs made or were given.
  void Clear() const {
    // Sparing the binary lets one build serve many cases. remove_all takes the folders that cases
    // create as well, and it removes a symbolic link without following it, so a link to /dev/full
    // goes while the device stays.
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      if (entry.path().filename() != "program") fs::remove_all(entry.path());
  }
  // Replaces the file with exactly these bytes and adds nothing, so a case can give "4 7 9" with
  // no line break at its end.
  void Write(const std::string& file, const std::string& bytes) const {
    std::ofstream(folder_ / file, std::ios::binary) << bytes;
  }
  fs::path File(const std::string& name) const { return folder_ / name; }

 private:
  testing::TemporaryFolder folder_{"lesson-run"};
};

// Runs the example once, reads the file it made the way a solution of task 5 has to, and then
// checks that the task's text quotes the same numbers. The example and the task must therefore be
// changed together.
TEST(LessonProgramsRun, TheFwriteExampleMakesTheFileOfTask5) {
  const LessonStore s;
  const LessonProgram program(s.Glos[15], "Glos_15");
  EXPECT_EQ(program.Run().out, "Прочетени числа (5): 7 42 1000 -3 15\n");

  // Task 5 reads the count from the file's size and number K = 3 straight from its place.
  FILE* f = std::fopen(program.File("chisla.bin").c_str(), "rb");
  // The calls below need an open stream, so the test stops here if the program made no file.
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
  // The file is the five ints and nothing more, 20 bytes where an int has 4, so its size divided
  // by sizeof(int) is the count.
  EXPECT_EQ(std::ftell(f), 5 * long(sizeof(int)));
  int third = 0;
  // Number K starts at (K - 1) * sizeof(int), so for K = 3 two numbers are passed over and 1000 is
  // read.
  ASSERT_EQ(std::fseek(f, 2 * long(sizeof(int)), SEEK_SET), 0);
  ASSERT_EQ(std::fread(&third, sizeof third, 1, f), 1u);
  std::fclose(f);
  EXPECT_EQ(third, 1000);
  const std::string task = Joined(s.Uslowie_L[5]);
  // W() brings the literal into Windows-1251, the encoding the task is searched in; the program's
  // own output above is compared with the plain literal.
  EXPECT_NE(task.find(W("7, 42, 1000, -3 и 15")), std::string::npos);
  EXPECT_NE(task.find(W("„Числа във файла: 5“, а при K = 3 – „1000“")), std::string::npos);
}

// Looks at one file from two sides: what the program says about it, and its records copied into a
// struct of the same layout and compared with the sentences of task 13.
TEST(LessonProgramsRun, TheFseekExampleCorrectsARecordInPlaceAndMakesTheFileOfTask13) {
  // The file holds records as they lie in memory, so this struct must match the program's in the
  // type and order of its members. Where a double is aligned to 8 bytes, 20 bytes of ime and 4 of
  // padding precede uspeh, and a record takes 32 bytes.
  struct Uchenik {
    char ime[20];
    double uspeh;
  };
  const LessonStore s;
  const LessonProgram program(s.Glos[22], "Glos_22");
  const Output said = program.Run();
  EXPECT_EQ(said.err, "");
  // Computed rather than written out, since the padding in a record depends on the platform; with
  // records of 32 bytes the program must print 128.
  const std::string size = std::to_string(4 * sizeof(Uchenik));
  EXPECT_EQ(said.out, "Трети ученик: Петър, успех 4.50\nРазмер на файла: " + size +
                          " байта, записи: 4\nСлед поправката: Петър, успех 5.00\n");

  const std::string bytes = Slurp(program.File("uchenici.dat"));
  // memcpy below copies as many bytes as the file has, so a file of another size must stop the
  // test before klas is filled.
  ASSERT_EQ(bytes.size(), 4 * sizeof(Uchenik));
  Uchenik klas[4];
  std::memcpy(klas, bytes.data(), bytes.size());
  // Task 13's example changes the fourth record; the first three are listed as the file holds them.
  const std::string task = Joined(s.Uslowie_L[13]);
  const char* shown[4] = {"„1. Иван 5.25“", "„2. Мария 5.75“", "„3. Петър 5.00“", "„4. Елена 5.50“"};
  for (int k = 0; k < 4; ++k) {
    char uspeh[16];
    // The example in the task enters 5.50 for record 4, while the file made here still holds 6.00
    // for it, as checked after the loop. The other three come straight from the file.
    std::snprintf(uspeh, sizeof uspeh, "%.2f", k == 3 ? 5.50 : klas[k].uspeh);
    // strnlen stops at the end of the field, so a name that fills all 20 bytes without a
    // terminating zero is read correctly too.
    const std::string ime(klas[k].ime, strnlen(klas[k].ime, sizeof klas[k].ime));
    // The line built from the record must equal the expected one, and the next check looks for
    // that same line in the task. Together they tie the file to the text.
    EXPECT_EQ("„" + std::to_string(k + 1) + ". " + ime + " " + uspeh + "“", shown[k]);
    EXPECT_NE(task.find(W(shown[k])), std::string::npos) << shown[k];
  }
  // 6.00 has an exact binary form, so comparing doubles for equality is sound here.
  EXPECT_EQ(klas[3].uspeh, 6.00);
  EXPECT_NE(task.find(W("вход „4 5.50“")), std::string::npos);
}

// One build serves all seven inputs. Positions count from 1: in "4 7 x -2" the word is item 3, and
// the program must stop there with status 1 and not go on to the -2 behind it. An input of nothing
// but blanks and line breaks counts as an ordinary end after 0 numbers.
TEST(LessonProgramsRun, TheBreakExampleTellsTheEndOfTheDataFromAWordAmongTheNumbers) {
  const LessonStore s;
  const LessonProgram program(s.Glos[11], "Glos_11");
  const struct {
    const char* numbers;
    const char* out;
    const char* err;
    int status;
  } cases[] = {
      {"4 7 -2 9\n", "Първото отрицателно число е -2, на позиция 3.\n", "", 0},
      {"4 7 9\n", "Няма отрицателни числа (прочетени числа: 3).\n", "", 0},
      {"4 7 9", "Няма отрицателни числа (прочетени числа: 3).\n", "", 0},
      {"", "Няма отрицателни числа (прочетени числа: 0).\n", "", 0},
      {" \n\n", "Няма отрицателни числа (прочетени числа: 0).\n", "", 0},
      {"4 7 x -2\n", "", "На позиция 3 във файла няма цяло число.\n", 1},
      {"3 4 -", "", "На позиция 3 във файла няма цяло число.\n", 1},  // a sign with no digits is no number
  };
  // Write replaces the same file each time, so the folder needs no clearing between inputs. The
  // cases have no names, so each failure shows the input instead.
  for (const auto& c : cases) {
    program.Write("chisla.txt", c.numbers);
    const Output said = program.Run();
    EXPECT_EQ(said.out, c.out) << c.numbers;
    EXPECT_EQ(said.err, c.err) << c.numbers;
    EXPECT_EQ(said.status, c.status) << c.numbers;
  }
}

// A run of one of the lesson's programs: the file it is given, or the file it writes lying on a full
// disk, and what it must say, end with and leave in a file.
struct Case {
  std::string program;  // "Glos(1)": the only complete program of that text
  // Used only in the trace of a failure, where it follows the program's name.
  std::string what;
  // Both stay empty in a case where the program is to find no file, and then the test writes none.
  std::string given, bytes;  // a file the program reads, and what it holds
  std::string full;          // a file the program writes, lying on a full disk
  int status;
  // Both are compared whole, so an empty string means that the program must print nothing on that
  // stream.
  std::string out, err;
  // The defaults let a row end after `err`; with `made` empty the test looks at no file at all.
  std::string made = {}, holds = {};  // a file the program makes and what it holds...
  bool whole = true;                  // ...as a whole, or among other lines
  std::string folder = {};            // a folder where the program expects a file to read
};

// The form in which perror reports an error on Linux: the name, a colon and the system's message.
// The rows put the file's name in front, as in "kopie.txt" + kFull.
const std::string kFull = ": No space left on device\n";
const std::string kMissing = ": No such file or directory\n";
// The rows with this text demand that a line of 300 characters comes out as one line under one
// number, and that a note of that length counts as one skipped line and not as several.
const std::string kLong(300, 'x');

// Built on the first call and kept until the process ends. Rows of one program stand together
// because the test compiles again whenever the program differs from the row before; a row placed
// elsewhere would still be checked, at the price of another build.
const std::vector<Case>& Cases() {
  // To read a row, take "division by zero" of Glos(1): chisla.txt gets "5 0", no file lies on a
  // full disk, the status must be 0 with both streams silent, and rezultat.txt must hold the
  // sentence somewhere among its lines, as the closing false says. In the rows of Uslowie_L(15)
  // the result is the sum and then the product, so 12 and 34 give 46 and 408.
  static const std::vector<Case> cases = {
      {"Glos(1)", "two numbers", "chisla.txt", "7 2\n", "", 0, "", "", "rezultat.txt",
       "7 + 2 = 9\n7 - 2 = 5\n7 * 2 = 14\n7 / 2 = 3 (цяло частно)\n7 % 2 = 1 (остатък)\n7 / 2 = 3.500 (реално "
       "частно)\n"},
      {"Glos(1)", "a product past int", "chisla.txt", "100000 100000", "", 0, "", "", "rezultat.txt",
       "100000 * 100000 = 10000000000\n", false},
      {"Glos(1)", "the one quotient past int", "chisla.txt", "-2147483648 -1", "", 0, "", "", "rezultat.txt",
       "-2147483648 / -1 = 2147483648 (цяло частно)\n", false},
      {"Glos(1)", "division by zero", "chisla.txt", "5 0", "", 0, "", "", "rezultat.txt",
       "Деление на нула не е възможно.\n", false},
      {"Glos(1)", "a number past int", "chisla.txt", "2147483648 1", "", 1, "",
       "Числата трябва да са в границите на типа int.\n"},
      {"Glos(1)", "empty", "chisla.txt", "", "", 1, "", "Във файла няма две цели числа.\n"},
      {"Glos(1)", "a word", "chisla.txt", "3 x", "", 1, "", "Във файла няма две цели числа.\n"},
      {"Glos(1)", "no file", "", "", "", 1, "", "chisla.txt" + kMissing},
      {"Glos(1)", "full disk", "chisla.txt", "7 2", "rezultat.txt", 1, "", "rezultat.txt" + kFull},
      {"Glos(2)", "numbers", "danni.txt", "4 -1\n", "", 0, "", "", "tablica.txt",
       "     4.000      4.000      2.000     64.000          4\n    -1.000      1.000   няма     -1.000         "
       "-1\n",
       false},
      {"Glos(2)", "a word among the numbers", "danni.txt", "4\nx 9\n", "", 1, "",
       "Стойност номер 2 в danni.txt не е число.\n", "tablica.txt", "     4.000      4.000      2.000", false},
      {"Glos(2)", "no file", "", "", "", 1, "", "danni.txt" + kMissing},
      {"Glos(2)", "a folder to read", "", "", "", 1, "", "Грешка при четене на danni.txt.\n", "", "", true,
       "danni.txt"},
      {"Glos(2)", "full disk", "danni.txt", "4", "tablica.txt", 1, "", "tablica.txt" + kFull},
      {"Glos(3)", "numbers", "chisla.txt", "15 22 -37 7 99", "", 0, "", "", "izbrani.txt",
       "15 е двуцифрено и нечетно\n-37 е двуцифрено и нечетно\n99 е двуцифрено и нечетно\nОбщо: 3\n"},
      {"Glos(3)", "empty", "chisla.txt", "", "", 0, "", "", "izbrani.txt", "Общо: 0\n"},
      {"Glos(3)", "a word among the numbers", "chisla.txt", "15 x 99", "", 1, "",
       "Във файла chisla.txt има нещо, което не е цяло число.\n", "izbrani.txt",
       "15 е двуцифрено и нечетно\nОбщо: 1\n"},
      {"Glos(3)", "no file", "", "", "", 1, "", "Файлът chisla.txt не е намерен.\n"},
      {"Glos(3)", "full disk", "chisla.txt", "15", "izbrani.txt", 1, "", "Грешка при записа в izbrani.txt.\n"},
      {"Glos(4)", "two lines", "tekst.txt", "ab\nc\n", "", 0, "Копирани знаци: 5, от тях знаци за нов ред: 2\n", "",
       "kopie.txt", "ab\nc\n"},
      {"Glos(4)", "empty", "tekst.txt", "", "", 0, "Копирани знаци: 0, от тях знаци за нов ред: 0\n", "", "kopie.txt",
       ""},
      {"Glos(4)", "full disk", "tekst.txt", "ab", "kopie.txt", 1, "", "kopie.txt" + kFull},
      {"Glos(5)", "pairs", "dvoiki.txt", "3 5\n5 5\n", "", 0, "", "", "relacii.txt",
       "3 и 5: първото е по-малко (a <= b дава 1, a != b дава 1)\n"
       "5 и 5: числата са равни (a <= b дава 1, a != b дава 0)\n"},
      {"Glos(5)", "a word in a pair", "dvoiki.txt", "3 5\n5 x\n", "", 1, "",
       "Двойка 2 в dvoiki.txt не е от две цели числа.\n", "relacii.txt",
       "3 и 5: първото е по-малко (a <= b дава 1, a != b дава 1)\n"},
      {"Glos(5)", "a lone last number", "dvoiki.txt", "3 5\n7\n", "", 1, "",
       "Двойка 2 в dvoiki.txt не е от две цели числа.\n"},
      {"Glos(5)", "no file keeps the earlier results", "relacii.txt", "1 и 2: първото е по-малко\n", "", 1, "",
       "Файлът dvoiki.txt не може да бъде отворен.\n", "relacii.txt", "1 и 2: първото е по-малко\n"},
      {"Glos(5)", "full disk", "dvoiki.txt", "3 5", "relacii.txt", 1, "", "Грешка при записа в relacii.txt.\n"},
      {"Glos(6)", "the types", "", "", "", 0, "", "", "tipove.txt",
       "long long: 8 байта, от -9223372036854775808 до 9223372036854775807\n", false},
      {"Glos(6)", "full disk", "", "", "tipove.txt", 1, "", "tipove.txt" + kFull},
      {"Glos(7)", "the table", "", "", "", 0, "", "", "trig.txt", "Ъгълът на точката (3; 4) е 53.13 градуса.\n", false},
      {"Glos(7)", "full disk", "", "", "trig.txt", 1, "", "trig.txt" + kFull},
      {"Glos(8)", "marks", "ocenki.txt", "5 7", "", 0, "", "", "dumi.txt", "5 - много добър\n7 - невалидна оценка\n"},
      {"Glos(8)", "empty", "ocenki.txt", "", "", 0, "", "", "dumi.txt", ""},
      {"Glos(8)", "a word among the marks", "ocenki.txt", "5 x 6", "", 1, "",
       "Във файла ocenki.txt има нещо, което не е цяло число.\n", "dumi.txt", "5 - много добър\n"},
      {"Glos(8)", "no file", "", "", "", 1, "", "ocenki.txt" + kMissing},
      {"Glos(8)", "a folder to read", "", "", "", 1, "", "Грешка при четене на ocenki.txt.\n", "", "", true,
       "ocenki.txt"},
      {"Glos(8)", "full disk", "ocenki.txt", "5", "dumi.txt", 1, "", "dumi.txt" + kFull},
      {"Glos(9)", "four rows", "n.txt", "4", "", 0, "", "", "piramida.txt", "1\n1 2\n1 2 3\n1 2 3 4\n"},
      {"Glos(9)", "zero rows", "n.txt", "0", "", 1, "", "В n.txt трябва да има цяло число от 1 до 20.\n"},
      {"Glos(9)", "empty", "n.txt", "", "", 1, "", "В n.txt трябва да има цяло число от 1 до 20.\n"},
      {"Glos(9)", "no file", "", "", "", 1, "", "Файлът n.txt не може да бъде отворен.\n"},
      {"Glos(9)", "full disk", "n.txt", "4", "piramida.txt", 1, "", "Грешка при записа в piramida.txt.\n"},
      {"Glos(10)", "an earlier line stays", "dnevnik.txt", "Стар ред.\n", "", 0, "", "", "dnevnik.txt",
       "Стар ред.\nПрограмата е стартирана.\n"},
      {"Glos(10)", "full disk", "", "", "dnevnik.txt", 1, "", "dnevnik.txt" + kFull},
      {"Glos(12)", "notes and long lines", "nastroiki.txt", "# бележка\nime=Ivan\n\n#" + kLong + "\n" + kLong + "\n",
       "", 0, "Записани редове: 2, пропуснати: 3.\n", "", "chisti.txt", "1: ime=Ivan\n2: " + kLong + "\n"},
      {"Glos(12)", "empty", "nastroiki.txt", "", "", 0, "Записани редове: 0, пропуснати: 0.\n", "", "chisti.txt", ""},
      {"Glos(12)", "full disk", "nastroiki.txt", "a=1\n", "chisti.txt", 1, "", "chisti.txt" + kFull},
      {"Glos(13)", "two pairs", "tochki.txt", "1 2 4 6\n0 0 1 1\n", "", 0, "Пресметнати разстояния: 2\n", "",
       "distancii.txt", "5.000\n1.414\n"},
      {"Glos(13)", "empty", "tochki.txt", "", "", 0, "Пресметнати разстояния: 0\n", "", "distancii.txt", ""},
      {"Glos(13)", "half a pair", "tochki.txt", "1 2 4 6\n0 0 1\n", "", 1, "",
       "Двойка точки 2 в tochki.txt не е от четири числа.\n", "distancii.txt", "5.000\n"},
      {"Glos(13)", "a word", "tochki.txt", "1 2 x 6\n", "", 1, "",
       "Двойка точки 1 в tochki.txt не е от четири числа.\n", "distancii.txt", ""},
      {"Glos(13)", "a folder to read", "", "", "", 1, "", "Грешка при четене на tochki.txt.\n", "", "", true,
       "tochki.txt"},
      {"Glos(13)", "full disk", "tochki.txt", "1 2 4 6", "distancii.txt", 1, "", "distancii.txt" + kFull},
      {"Glos(14)", "ten rows", "", "", "", 0, "Записани са 10 реда в paskal.txt\n", "", "paskal.txt",
       "1 9 36 84 126 126 84 36 9 1\n", false},
      {"Glos(14)", "full disk", "", "", "paskal.txt", 1, "", "Грешка при записа в paskal.txt.\n"},
      {"Glos(15)", "full disk", "", "", "chisla.bin", 1, "", "chisla.bin" + kFull},
      {"Glos(17)", "two lines", "stihove.txt", "Roses\nViolets", "", 0, "Номерирани редове: 2\n", "", "nomerirani.txt",
       "  1: Roses\n  2: Violets\n"},
      {"Glos(17)", "a long line", "stihove.txt", kLong + "\n", "", 0, "Номерирани редове: 1\n", "", "nomerirani.txt",
       "  1: " + kLong + "\n"},
      {"Glos(17)", "empty", "stihove.txt", "", "", 0, "Номерирани редове: 0\n", "", "nomerirani.txt", ""},
      {"Glos(17)", "full disk", "stihove.txt", "Roses\n", "nomerirani.txt", 1, "", "nomerirani.txt" + kFull},
      {"Glos(19)", "three numbers", "vhod.txt", "3\n4 -2 9\n", "", 0, "", "", "izhod.txt",
       "Сбор: 11\nНай-голямо число: 9\n"},
      {"Glos(19)", "too few numbers", "vhod.txt", "3\n4\n", "", 1, "", "Числата във файла са по-малко от 3.\n"},
      {"Glos(19)", "empty", "vhod.txt", "", "", 1, "", "В началото на файла трябва да има положително число.\n"},
      {"Glos(19)", "full disk", "vhod.txt", "1 5", "izhod.txt", 1, "", "izhod.txt" + kFull},
      {"Glos(22)", "full disk", "", "", "uchenici.dat", 1, "", "fseek" + kFull},
      {"Glos(23)", "start and end", "", "", "", 0,
       "Натиснете Enter, за да завърши програмата...Записите са добавени в dnevnik.log\n", "", "dnevnik.log",
       "] Програмата е стартирана.\n", false},
      {"Glos(23)", "full disk", "", "", "dnevnik.log", 1, "Натиснете Enter, за да завърши програмата...",
       "dnevnik.log" + kFull},
      {"Glos(24)", "two names", "rezultati.txt", "Ivan 5\nPetar 7\n", "", 0, "Отчетът е записан в otchet.txt\n", "",
       "otchet.txt", "Участници: 2, среден резултат: 6.00\n", false},
      {"Glos(24)", "empty", "rezultati.txt", "", "", 1, "", "Във файла няма данни.\n"},
      {"Glos(24)", "Cyrillic names in UTF-8", "rezultati.txt", "Александрина 6\nМаргарита-Христова 3\n", "", 0,
       "Отчетът е записан в otchet.txt\n", "", "otchet.txt", "Участници: 2, среден резултат: 4.50\n", false},
      {"Glos(24)", "a name too long", "rezultati.txt", "Aleksandra_Hristova_Ivanova_Georgieva_Petrova 6\n", "", 1, "",
       "Ред 1 не е „име и точки“ (име до 39 байта).\n"},
      {"Glos(24)", "a Cyrillic name too long", "rezultati.txt", "Ivan 5\nАлександра-Христова-Иван 6\n", "", 1, "",
       "Ред 2 не е „име и точки“ (име до 39 байта).\n"},
      {"Glos(24)", "a name without points", "rezultati.txt", "Ivan 5\nPetar", "", 1, "",
       "Ред 2 не е „име и точки“ (име до 39 байта).\n"},
      {"Glos(24)", "full disk", "rezultati.txt", "Ivan 5\n", "otchet.txt", 1, "", "otchet.txt" + kFull},
      {"Uslowie_L(1)", "a line", "izvor.txt", "abc\n", "", 0, "Копирани знаци: 4\n", "", "kopie.txt", "abc\n"},
      {"Uslowie_L(1)", "no file", "", "", "", 1, "", "izvor.txt" + kMissing},
      {"Uslowie_L(1)", "full disk", "izvor.txt", "abc\n", "kopie.txt", 1, "", "kopie.txt" + kFull},
      {"Uslowie_L(15)", "the example", "golemi.txt", "99999999999999999999\n12345678901234567890\n", "", 0, "", "",
       "rezultat.txt", "112345678901234567889\n1234567890123456788987654321098765432110\n"},
      {"Uslowie_L(15)", "zeros", "golemi.txt", "0\n0\n", "", 0, "", "", "rezultat.txt", "0\n0\n"},
      {"Uslowie_L(15)", "leading zeros", "golemi.txt", "007\n1\n", "", 0, "", "", "rezultat.txt", "8\n7\n"},
      {"Uslowie_L(15)", "empty", "golemi.txt", "", "", 1, "",
       "Файлът golemi.txt липсва или в него няма две числа само от цифри.\n"},
      {"Uslowie_L(15)", "a letter", "golemi.txt", "12a\n3\n", "", 1, "",
       "Файлът golemi.txt липсва или в него няма две числа само от цифри.\n"},
      {"Uslowie_L(15)", "both numbers on one line", "golemi.txt", "12 34\n", "", 1, "",
       "Файлът golemi.txt липсва или в него няма две числа само от цифри.\n"},
      {"Uslowie_L(15)", "an empty line first", "golemi.txt", "\n12\n34\n", "", 1, "",
       "Файлът golemi.txt липсва или в него няма две числа само от цифри.\n"},
      {"Uslowie_L(15)", "lines of a Windows file", "golemi.txt", "12\r\n34", "", 0, "", "", "rezultat.txt",
       "46\n408\n"},
      {"Uslowie_L(15)", "full disk", "golemi.txt", "1\n2\n", "rezultat.txt", 1, "",
       "Грешка при записа в rezultat.txt.\n"},
  };
  return cases;
}

// The lines of a text or of a task, by the name of its member.
std::vector<std::string> Member(const LessonStore& s, const std::string& name) {
  // stoi stops at the closing bracket, so "Uslowie_L(15)" gives 15. A name must have its number in
  // brackets: without them stoi would begin at the name's first letter and throw.
  const std::size_t open = name.find('(');
  const int k = std::stoi(name.substr(open + 1));
  // rfind from position 0 asks whether the name starts with "Glos"; any other name is taken for a
  // task. The texts are single strings and need splitting, while a task is already a list of
  // lines.
  if (name.rfind("Glos", 0) == 0) return testing::SplitCrLf(s.Glos[static_cast<std::size_t>(k)]);
  return s.Uslowie_L[static_cast<std::size_t>(k)].entries();
}

// The checks on a row are EXPECTs, so one that fails does not keep the later rows from running,
// and the trace names the row it belongs to.
TEST(LessonProgramsRun, EveryProgramReportsMissingEmptyAndBadDataAndAFullDisk) {
  // On Linux /dev/full refuses written data with ENOSPC, which gives a full disk without filling
  // one. Where the device is absent, the remaining rows still run.
  const bool fullDisk = fs::exists("/dev/full");
  if (!fullDisk) std::puts("No /dev/full here: the full-disk cases are left out.");
  const LessonStore s;
  std::unique_ptr<LessonProgram> program;
  std::string built;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.program + ": " + c.what);
    // This comes before the build, so programs whose only row needs a full disk, such as Glos(15)
    // and Glos(22), are not compiled for nothing.
    if (!c.full.empty() && !fullDisk) continue;
    // `built` names the program that `program` holds now. It starts empty, which no row's name
    // equals, so the first row that runs always builds.
    if (c.program != built) {
      std::string file = c.program;
      // "Glos(1)" becomes "Glos_1_", a name for the build without the brackets, which a shell
      // would read as its own syntax.
      for (char& ch : file)
        if (ch == '(' || ch == ')') ch = '_';
      // The new object is complete before the assignment destroys the old one, so for a moment
      // both exist, each with its own folder.
      program = std::make_unique<LessonProgram>(Member(s, c.program), file);
      built = c.program;
    }
    // Must come before the case's files are laid out, or it would remove them again. It also takes
    // away results and links of the previous row that could make this one pass or fail wrongly.
    program->Clear();
    if (!c.given.empty()) program->Write(c.given, c.bytes);
    // A folder under the name of an input file can be opened for reading on Linux, but reading
    // from it fails. This tells a read error apart from a missing file and from an empty one.
    if (!c.folder.empty()) fs::create_directory(program->File(c.folder));
    // The program opens its usual file name and its data goes to the device. stdio buffers small
    // outputs, so the error may appear only when the stream is flushed or closed, and a program
    // has to check that too in order to pass.
    if (!c.full.empty()) fs::create_symlink("/dev/full", program->File(c.full));
    const Output said = program->Run();
    EXPECT_EQ(said.status, c.status);
    EXPECT_EQ(said.out, c.out);
    EXPECT_EQ(said.err, c.err);
    if (c.made.empty()) continue;
    // A file that does not exist reads as an empty string, so a row with a text in `holds` also
    // proves that the program made the file.
    const std::string made = Slurp(program->File(c.made));
    // Rows with `whole` false pin one telling line of a longer file, such as the angle of 53.13
    // degrees in trig.txt, and leave the rest open.
    if (c.whole)
      EXPECT_EQ(made, c.holds);
    else
      EXPECT_NE(made.find(c.holds), std::string::npos) << made;
  }
}

}  // namespace
}  // namespace lesson
