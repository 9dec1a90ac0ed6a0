// The teacher's settings tool, run as the teacher runs it.

#include "config/permission_flags.h"
#include "config/settings_file.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "platform/shown_text.h"
#include "store/lesson_store.h"
#include "support/memory_files.h"
#include "support/scripted_platform.h"
#include "support/temporary_folder.h"
#include "support/text_lines.h"
#include "tools/settings_description.h"
#include "tools/settings_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace lesson::testing {
namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind. The -1 in status cannot be mistaken for an exit code,
// because WEXITSTATUS gives 0 to 255.
struct Result {
  int status = -1;
  std::string out, err;
};

// Puts a newline after the last line too, so a file built from it ends as a text file should; an
// empty list gives an empty string.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The 1-based number of the line that sets `key`, or 0.
int LineOf(const std::vector<std::string>& lines, const std::string& key) {
  // The " =" belongs to the match: it keeps "task 1" from finding "task 10 = ...". A line written
  // as "date=..." without the space is not found. The first match wins, and callers subtract 1
  // from the result to index the list.
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].starts_with(key + " =")) return int(k) + 1;
  return 0;
}

// Runs the real tool as a child process inside a scratch folder. A test normally writes a
// description with Put, usually one that Edited made from the tool's own template, runs the tool
// on it with Tool, and then checks the exit status, the two output streams and the files in the
// folder. Names given to Put, Read and Tool are relative to that folder, so they mean the same
// file on both sides.
class SettingsToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template is taken from the tool itself before each test, so Edited works on the text a
    // teacher would start from. If it comes back empty, the fatal assertion keeps the test body
    // from running and failing in confusing ways.
    templateText = Tool("template").out;
    ASSERT_FALSE(templateText.empty());
  }
  // The arguments go into the shell command as they are, so one string can hold several of them,
  // and a name with special characters has to bring its own quotes. The cd makes relative names
  // resolve in the scratch folder, and the redirections belong to the tool alone, not to the cd.
  Result Tool(const std::string& args) {
    const std::string command = "cd '" + folder.string() + "' && '" LESSON_SETTINGS_TOOL "' " + args + " >'" +
                                (folder / "out.log").string() + "' 2>'" + (folder / "err.log").string() + "'";
    const int raw = std::system(command.c_str());
    Result result;
    // A shell ended by a signal gives -1. A tool ended by a signal is reported by the shell as a
    // status above 128. Neither can pass for the 0, 1 or 2 that the tests expect.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = Read("out.log");
    result.err = Read("err.log");
    // The logs are taken away after they are read, so that FolderEntries sees just what the test
    // and the tool put there. Tests that list the whole folder, down to expecting it empty, depend
    // on this.
    fs::remove(folder / "out.log");
    fs::remove(folder / "err.log");
    return result;
  }

  // Binary mode keeps CR, NUL and the UTF-16 bytes exactly as given. The stream is a temporary,
  // closed at the end of the statement, so the bytes are in the file before the tool starts. A
  // file of the same name is replaced.
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, just like an empty file. Where the
  // difference matters, the tests ask fs::exists or check the size.
  std::string Read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // The directory iterator gives names in no particular order; sorted, they can be compared with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The template with the lines of the given keys replaced.
  std::string Edited(const std::vector<std::pair<std::string, std::string>>& changes) {
    // The given text replaces the whole line, any comment on it included, and the number of lines
    // stays the same, so line numbers found in the template hold for the edited text too. A key
    // that is not found fails the test but still returns the text, without that change.
    std::vector<std::string> lines = SplitLines(templateText);
    for (const auto& [key, line] : changes) {
      const int at = LineOf(lines, key);
      EXPECT_GT(at, 0) << key;
      if (at > 0) lines[at - 1] = line;
    }
    return JoinLines(lines);
  }

  // Must stay above folder: members are initialised in the order they are declared, and folder
  // copies its path from here.
  const TemporaryFolder scratch_{"lesson-settings-test"};
  const fs::path folder = scratch_.path();
  std::string templateText;
  // Starts with the lesson's built-in values. A test that loads a settings file into it changes
  // it, and from then on needs a fresh LessonStore for comparisons with the built-in state.
  LessonStore store;
};

TEST_F(SettingsToolTest, TemplateHoldsTheLessonsBuiltInValuesAndEveryFlagOff) {
  // Only the start of a line is compared with the expected text, so what follows the values on
  // that line does not matter here.
  const std::vector<std::string> lines = SplitLines(templateText);
  for (const char* expected : {"lesson-code = FOS9", "version = 96", "date = 20091028", "tasks-kept = 15",
                               "tasks-listed = 15", "task 1 = level 1, hint 5, time 20",
                               "task 4 = level 2, hint 88, time 3200", "task 17 = level 2, hint 101, time 5800",
                               "task 40 = level 0, hint 0, time 10400", "point 1 = 25", "point 40 = 25"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(expected); }))
        << expected;
  // Three families of 40 keys each: a description has to carry a line for each of them, and the
  // template is where a teacher gets them from.
  for (const char* family : {"task", "point", "flag"})
    for (int k = 1; k <= 40; ++k) {
      std::string key = family;
      key += ' ';
      key += std::to_string(k);
      EXPECT_GT(LineOf(lines, key), 0) << key;
    }
  for (int k = 1; k <= 40; ++k) {
    const std::string& line = lines[LineOf(lines, "flag " + std::to_string(k)) - 1];
    // The space after the 0 closes the value, so "= 01" or "= 0x" would not pass for a flag that
    // is off.
    EXPECT_TRUE(line.starts_with("flag " + std::to_string(k) + " = 0 ")) << line;
    EXPECT_NE(line.find("# "), std::string::npos) << line;  // every flag says what it switches
  }
  // firstBad is empty when each character of the text has a place in Windows-1251.
  EXPECT_FALSE(cp1251::FromUtf8(templateText).firstBad) << "the texts must fit Windows-1251";
}

TEST_F(SettingsToolTest, WriteThenShowGivesTheSameDescription) {
  Put("template.txt", templateText);
  const Result written = Tool("write template.txt FOS9.UFG");
  ASSERT_EQ(written.status, 0) << written.err;
  // A template taken as it stands must not even cause a warning, so the error stream is compared
  // with nothing at all.
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(Read("FOS9.UFG").size(), 600u);
  const Result shown = Tool("show FOS9.UFG");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, templateText);
  // Besides the result, the listing shows that write leaves no helper file of its own in the
  // teacher's folder.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"FOS9.UFG", "template.txt"}));
}

TEST_F(SettingsToolTest, TheLessonAppliesWhatTheToolWrites) {
  // The lines are deliberately written in loose ways that the reader must accept: a Cyrillic
  // comment after a value, no spaces around the equals sign, the parts of task 3 in another order
  // with uneven spaces, a leading tab, and a CR that becomes a Windows line end once JoinLines
  // adds the newline.
  Put("lesson.txt", Edited({{"flag 10", "flag 10 = 1"},
                            {"flag 40", "flag 40 = 1   # а това е бележка"},
                            {"version", "version = 97"},
                            {"date", "date=20240115"},
                            {"tasks-kept", "tasks-kept = 10"},
                            {"tasks-listed", "tasks-listed = 8"},
                            {"task 3", "task 3 = time 99, level 2,hint 7"},
                            {"task 11", "task 11 = level 3, hint 3, time 3"},
                            {"point 1", "\tpoint 1 =  40\r"}}));
  const Result written = Tool("write lesson.txt FOS9.UFG");
  ASSERT_EQ(written.status, 0) << written.err;

  MemoryFileServices files;
  // The tool's bytes go straight to the lesson's own loader, in memory, so writer and reader are
  // checked against each other and not against a second copy of the format.
  files.files["FOS9.UFG"] = Read("FOS9.UFG");
  ScriptedPlatform platform;
  const AppliedSettings applied = LoadSettingsFile(store, files, platform);
  EXPECT_TRUE(platform.shown.empty());
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(GetFlag(store, n), n == 10 || n == 40 ? 1 : 0) << n;
  // With tasks-kept = 10 this list holds 11 entries, one more than the tasks kept, while the list
  // on the next line holds exactly the 8 tasks listed.
  EXPECT_EQ(store.Uslowie_L[0].count(), 11);
  EXPECT_EQ(store.List_Un[1].count(), 8);
  // The caption counts the tasks that are kept but not listed: 10 - 8 = 2.
  EXPECT_EQ(applied.extraTasksCaption, cp1251::FromUtf8("+ 2 задачи").text);
  // Task 3 was given as "time 99, level 2,hint 7"; the level, the hint and the time must each land
  // in their own list, whatever order the line had them in.
  EXPECT_EQ(store.Wremena[4].at(3), "2");
  EXPECT_EQ(store.Wremena[0].at(3), "7");
  EXPECT_EQ(store.Wremena[1].at(3), "99");
  EXPECT_EQ(store.Wremena[4].at(11), LessonStore().Wremena[4].at(11));  // task 11 is no longer kept
  // A point's time is the length of its text taken by the factor as a percentage, plus 2 seconds.
  // A text of 1000 characters with factor 40 would give 1000 * 40 / 100 + 2 = 402.
  EXPECT_EQ(store.Wremena[2].at(1), DecimalText(double(store.Podtochki[1].size()) * 40 / 100 + 2));
  EXPECT_EQ(store.List_Ur[3].at(3), " 97");
  EXPECT_EQ(store.List_Ur[3].at(10), " 20240115");

  // Shown back, the file gives the description of exactly these values.
  auto expected = std::get<LessonSettings>(tool::ParseDescription(templateText));
  // The arrays count from 0 and the description's keys from 1: flags[9] is flag 10, tasks[2] is
  // task 3.
  expected.flags[9] = expected.flags[39] = true;
  expected.version = 97;
  expected.date = 20240115;
  expected.tasksKept = 10;
  expected.tasksListed = 8;
  expected.tasks[2] = {2, 7, 99};
  // The lesson did not apply task 11, since only 10 tasks are kept, but the file still carries its
  // values and show must print them.
  expected.tasks[10] = {3, 3, 3};
  expected.pointFactors[0] = 40;
  const Result shown = Tool("show FOS9.UFG");
  ASSERT_EQ(shown.status, 0) << shown.err;
  // A fresh LessonStore is passed because store already holds the settings loaded above.
  EXPECT_EQ(shown.out, tool::Describe(expected, LessonStore()));
}

TEST_F(SettingsToolTest, WarnsWhenTheFileCannotServeThisLesson) {
  // "fos9" differs from the lesson's code by case alone, and that is enough for it to count as
  // another code.
  Put("other.txt", Edited({{"lesson-code", "lesson-code = fos9"}}));
  const Result refused = Tool("write other.txt settings.bin");
  EXPECT_EQ(refused.status, 2);
  // Never advice that makes a file the lesson cannot read: only FOS9.UFG with the code FOS9 serves.
  EXPECT_NE(refused.err.find("кодът на урока е „fos9“, а този урок чете само „FOS9.UFG“, направен с кода „FOS9“"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.err.find("запишете го под това име"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--other-name"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(folder / "settings.bin"));
  const Result written = Tool("write --other-name other.txt settings.bin");
  // With --other-name the same description is written and the tool exits with 0; the refusal has
  // turned into warnings on the error stream.
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_NE(written.err.find("„fos9“ не е кодът на този урок"), std::string::npos) << written.err;
  EXPECT_NE(written.err.find("„fos9.UFG“"), std::string::npos) << written.err;
  EXPECT_EQ(Read("settings.bin").size(), 600u);

  // Never over the description itself, by its own name or through a link.
  fs::create_symlink("other.txt", folder / "link.txt");
  // Three ways to name the same file: its plain name, a path with "./" and a symbolic link.
  // --other-name is given so that the refusal can come from the files being the same and not from
  // the output's name. The description must be unchanged afterwards.
  for (const char* output : {"other.txt", "./other.txt", "link.txt"}) {
    SCOPED_TRACE(output);
    const Result same = Tool(std::string("write --other-name other.txt ") + output);
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("са един и същ файл"), std::string::npos) << same.err;
    EXPECT_EQ(Read("other.txt"), Edited({{"lesson-code", "lesson-code = fos9"}}));
  }
}

// A code that only looks like the lesson's, or another lesson's code, is refused plainly: this lesson
// reads only FOS9.UFG made with the code FOS9, and no advice leads to a file it never reads.
TEST_F(SettingsToolTest, OnlyTheLessonsOwnCodeIsAdvisedAndLookAlikeLettersAreNamed) {
  // code goes into the description, output is the name given to write, and says is a piece of the
  // message that must appear. In the third case only the second letter is Cyrillic, so its place
  // is named. In the last one the first letter looks like E, not F, so the codes do not look alike
  // and the plain message is expected.
  const struct {
    const char* code;
    const char* output;
    const char* says;
  } cases[] = {
      {"FOS10", "FOS10.UFG", "кодът на урока е „FOS10“, а този урок чете само „FOS9.UFG“, направен с кода „FOS9“"},
      {"FOS10", "FOS9.UFG", "файл с друг код той не приема; напишете кода FOS9"},
      {"F\u041ES9", "FOS9.UFG",
       "двата кода изглеждат еднакво, но знак 2, „\u041E“, е кирилска буква на мястото на латинската „O“: "
       "напишете кода FOS9 на латиница"},
      {"\u0415\u041E\u0405\u0039", "FOS9.UFG", "файл с друг код той не приема"},  // not all look-alikes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.output);
    Put("code.txt", Edited({{"lesson-code", std::string("lesson-code = ") + c.code}}));
    const Result result = Tool(std::string("write code.txt ") + c.output);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("запишете го под това име"), std::string::npos) << result.err;
    // No case here may succeed, so the output cannot be left over from an earlier round, and its
    // absence speaks for this run.
    EXPECT_FALSE(fs::exists(folder / c.output));
  }
}

// `install` never advises --other-name, which it does not take: the file for all users is always
// FOS9.UFG, and only with the code FOS9.
TEST_F(SettingsToolTest, InstallAndItsAdviceAgree) {
  Put("fos10.txt", Edited({{"lesson-code", "lesson-code = FOS10"}}));
  // install needs an existing, well-formed file with another code, and --other-name is the way to
  // have the tool write one.
  ASSERT_EQ(Tool("write --other-name fos10.txt FOS10.UFG").status, 0);
  // Points the system folder into the scratch folder, so that an install that wrongly went ahead
  // would write there and not into the machine's own configuration.
  const std::string environment = "XDG_CONFIG_DIRS='" + (folder / "xdg").string() + "' ";
  const auto install = [&](const std::string& args) {
    const std::string command = "cd '" + folder.string() + "' && " + environment +
                                "'" LESSON_SETTINGS_TOOL "' install " + args + " 2>'" + (folder / "err.log").string() +
                                "'";
    const int raw = std::system(command.c_str());
    // The standard output is not captured here and stays empty in the result; these cases look at
    // the status and the error stream.
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", Read("err.log")};
  };
  Result result = install("FOS10.UFG");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("този урок чете само „FOS9.UFG“, направен с кода „FOS9“"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("--other-name"), std::string::npos) << result.err;
  result = install("--other-name FOS10.UFG");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("install не приема --other-name"), std::string::npos) << result.err;
  // This phrase stands for the full usage text: a single wrong option should get a single answer.
  EXPECT_EQ(result.err.find("lesson-settings edit"), std::string::npos) << "not the whole usage: " << result.err;
  // A description is made into the settings file first.
  Put("fos9.txt", templateText);
  result = install("fos9.txt");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("„fos9.txt“ е описание на настройките, а не файлът с настройки (точно 600 байта)"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("lesson-settings write fos9.txt FOS9.UFG, а после изпълнете sudo lesson-settings install "
                            "FOS9.UFG"),
            std::string::npos)
      << result.err;
  // ...and the lab's mandatory file is advised as the mandatory one.
  result = install("--mandatory fos9.txt");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("а после изпълнете sudo lesson-settings install --mandatory FOS9.UFG"), std::string::npos)
      << result.err;
  // After four refused installs not even the folder may have been created.
  EXPECT_FALSE(fs::exists(folder / "xdg"));
}

// A command given wrongly says what is missing, and a folder as the target is not blamed on the
// description.
TEST_F(SettingsToolTest, AWrongWriteSaysWhatToDo) {
  Put("fos9.txt", templateText);
  fs::create_directories(folder / "klas");
  Result result = Tool("write fos9.txt klas");
  EXPECT_EQ(result.status, 2);
  // The advice repeats the teacher's own names, so the command can be copied as it is: the folder
  // given becomes klas/FOS9.UFG.
  EXPECT_NE(result.err.find("„klas“ е папка, а на това място се дава името на файла с настройки; за да го запишете в "
                            "нея, изпълнете: lesson-settings write fos9.txt klas/FOS9.UFG"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("грешка в описанието"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_empty(folder / "klas"));
  result = Tool("write fos9.txt");
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.err.starts_with("lesson-settings: липсва името на файла с настройки")) << result.err;
  EXPECT_EQ(SplitLines(result.err).size(), 2u) << "what is missing and the command's own line: " << result.err;
  // Another name for the lesson's own code is the command's choice, not a fault of the description.
  result = Tool("write fos9.txt settings.bin");
  // The description here is good and its code is FOS9; the output's name alone causes the refusal,
  // so the message opens with the file's name and not with a line number.
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("lesson-settings: грешка: файлът се записва като „settings.bin“"), std::string::npos)
      << result.err;
}

// One way to spoil the template, with a piece of the message it must produce. Key and line
// together replace a line, a null key appends one, and a null line removes one. They must not both
// be null, since the null line would then be turned into a string.
struct BadLine {
  const char* name;
  const char* key;   // the template line replaced; nullptr appends the line at the end
  const char* line;  // nullptr removes the key's line
  const char* says;
};

TEST_F(SettingsToolTest, BadDescriptionNamesTheLineAndLeavesTheEarlierFileAlone) {
  // Numbers meet two kinds of limit, and the message shows which one refused them. A level of
  // 32768 does not fit 16 bits and is told -32768 to 32767, while 10 fits but is told 0 to 9. The
  // time limit depends on the level: at level 2 times are multiplied by 10, so 8640 gives 86400
  // seconds, exactly a day, and 8641 gives 86410, more than a day.
  const BadLine cases[] = {
      {"unknown key", nullptr, "colour = 5", "непознат ключ „colour“"},
      {"unknown family", "task 2", "tasks 2 = level 1, hint 1, time 1", "непознат ключ „tasks 2“ (може би „task 2“)"},
      {"no equals sign", "version", "version 96", "липсва знакът „=“"},
      {"not a number", "version", "version = 9x6", "„9x6“ не е цяло число"},
      {"empty number", "version", "version =", "„“ не е цяло число"},
      {"empty date", "date", "date =", "„“ не е дата във вида ГГГГММДД (например 20091028)"},
      {"version above 32 bits", "version", "version = 2147483648", "извън границите от -2147483648 до 2147483647"},
      {"date as it is written", "date", "date = 28.10.2009",
       "„28.10.2009“ не е дата във вида ГГГГММДД (например 20091028); за 28.10.2009 напишете 20091028"},
      {"hint as a clock", "task 5", "task 5 = level 1, hint 5:00, time 600",
       "„hint“: „5:00“ не е цяло число: в описанието hint и time са цели секунди (5:00 е 300)"},
      {"negative tasks kept", "tasks-kept", "tasks-kept = -1", "стойността -1 е извън границите от 1 до 15"},
      {"no task kept", "tasks-kept", "tasks-kept = 0", "стойността 0 е извън границите от 1 до 15"},
      {"more tasks kept than the lesson has", "tasks-kept", "tasks-kept = 16",
       "стойността 16 е извън границите от 1 до 15"},
      {"too many tasks listed", "tasks-listed", "tasks-listed = 41", "стойността 41 е извън границите от 1 до 40"},
      {"no task listed", "tasks-listed", "tasks-listed = 0", "стойността 0 е извън границите от 1 до 40"},
      {"level 10", "task 5", "task 5 = level 10, hint 1, time 9",
       "нивото на задача 5: стойността 10 е извън границите от 0 до 9"},
      {"level -1", "task 5", "task 5 = level -1, hint 1, time 9", "стойността -1 е извън границите от 0 до 9"},
      {"negative hint", "task 5", "task 5 = level 1, hint -1, time 9",
       "подсказката на задача 5: стойността -1 е извън границите от 0 до 32767"},
      {"negative time", "task 5", "task 5 = level 1, hint 1, time -9", "стойността -9 е извън границите от 1 до 32767"},
      {"no time", "task 5", "task 5 = level 1, hint 0, time 0", "стойността 0 е извън границите от 1 до 32767"},
      {"a day at level 2", "task 5", "task 5 = level 2, hint 1, time 8641",
       "стойността 8641 е извън границите от 1 до 8640"},
      {"a day at level 3", "task 5", "task 5 = level 3, hint 1, time 87", "стойността 87 е извън границите от 1 до 86"},
      {"factor 0", "point 3", "point 3 = 0", "множителят на точка 3: стойността 0 е извън границите от 1 до "},
      {"negative factor beyond the plan", "point 30", "point 30 = -5", "стойността -5 е извън границите от 1 до 32767"},
      {"point longer than the lesson counts", "point 4", "point 4 = 1000", "не може да надхвърли 32767 секунди"},
      {"plain lesson, enciphered flag", "flag 31", "flag 31 = 1", "а в този урок те не са"},
      {"escape in a comment", "version", "version = 96 # \x1b[2J", "управляващ знак \\x1B"},
      {"near key", nullptr, "tasks-kep = 3", "непознат ключ „tasks-kep“ (може би „tasks-kept“)"},
      {"near family", "task 2", "tsak 2 = level 1, hint 1, time 1", "(може би „task 2“)"},
      {"level above 16 bits", "task 5", "task 5 = level 32768, hint 1, time 1", "извън границите от -32768 до 32767"},
      {"time below 16 bits", "task 5", "task 5 = level 1, hint 1, time -32769", "„time“"},
      {"factor above 16 bits", "point 3", "point 3 = 40000", "извън границите от -32768 до 32767"},
      {"task part missing", "task 6", "task 6 = level 1, hint 5", "level, hint и time"},
      {"task part unknown", "task 6", "task 6 = level 1, hint 5, time 3, speed 2", "„speed 2“"},
      {"task part twice", "task 6", "task 6 = level 1, level 2, hint 5, time 3", "два пъти"},
      {"flag 2", "flag 7", "flag 7 = 2", "само 0 или 1"},
      {"flag -1", "flag 7", "flag 7 = -1", "само 0 или 1"},
      {"flag 41", nullptr, "flag 41 = 1", "извън границите от 1 до 40"},
      {"flag 0", nullptr, "flag 0 = 1", "извън границите от 1 до 40"},
      {"task 41", nullptr, "task 41 = level 1, hint 1, time 1", "извън границите от 1 до 40"},
      {"point 0", nullptr, "point 0 = 1", "извън границите от 1 до 40"},
      {"number missing", nullptr, "flag = 1", "липсва номер"},
      {"given twice", nullptr, "flag 3 = 1", "втори път"},
      {"code of 16 characters", "lesson-code", "lesson-code = ABCDEFGHIJKLMNOP", "по-дълъг от 15 знака"},
      {"code outside Windows-1251", "lesson-code", "lesson-code = FOS9\u2192", "Windows-1251"},
      {"code empty", "lesson-code", "lesson-code =   # nothing", "празен"},
      {"line missing", "flag 40", nullptr,
       "липсва ред за „flag 40“; описанието трябва да има ред за всеки ключ: цяло описание дава „lesson-settings "
       "template“"},
  };
  Put("good.txt", templateText);
  ASSERT_EQ(Tool("write good.txt FOS9.UFG").status, 0);
  // A good file must be there first, or there would be nothing for the refused writes to leave
  // alone.
  const std::string earlier = Read("FOS9.UFG");

  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = SplitLines(templateText);
    int at = 0;
    if (!c.key) {
      lines.push_back(c.line);
      // An appended line is the last one, so its 1-based number equals the new number of lines.
      at = int(lines.size());
    } else {
      at = LineOf(lines, c.key);
      ASSERT_GT(at, 0);
      if (c.line)
        lines[at - 1] = c.line;
      else
        lines.erase(lines.begin() + at - 1);
    }
    Put("bad.txt", JoinLines(lines));
    const Result result = Tool("write bad.txt FOS9.UFG");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    // A removed line has no number to name, so for that case the message text alone is checked.
    if (c.line) {
      EXPECT_NE(result.err.find("ред " + std::to_string(at) + ":"), std::string::npos) << result.err;
    }
    EXPECT_EQ(Read("FOS9.UFG"), earlier);
    // A refused write must also leave no half-made file beside the earlier one.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"FOS9.UFG", "bad.txt", "good.txt"}));
  }
}

// A value as the window's user enters it; false when the window has no way to enter it.
using Entry = std::function<bool(tool::SettingsEditor&, const std::string&)>;

// One of the window's text boxes, as a member of the window.
using TextBoxOf = tk::TextBox* tool::SettingsEditor::*;

// Takes a pointer to a member because the table of limits is built before any window exists; the
// box is looked up in the editor of the moment. A text box accepts any text, so this returns true
// and leaves the judgement to Save. The value is converted to Windows-1251, as the window's texts
// are.
Entry Typed(TextBoxOf box) {
  return [box](tool::SettingsEditor& editor, const std::string& value) {
    (editor.*box)->UserEdited(cp1251::FromUtf8(value).text);
    return true;
  };
}

// Task 5's level, hint and time as the description's line gives them, "@" standing for the value. The
// window takes the times as the student's clock shows them (minutes:seconds), so the file's values are
// entered as the clock they give at that level.
std::string ClockText(long long seconds) {
  // The sign is handled apart from the digits: -9 / 60 is 0, which would lose the minus, while
  // this gives "-0:09". Seconds below 10 get a leading zero, so 65 becomes "1:05" and 4100 becomes
  // "68:20".
  const long long whole = seconds < 0 ? -seconds : seconds;
  return std::string(seconds < 0 ? "-" : "") + std::to_string(whole / 60) + (whole % 60 < 10 ? ":0" : ":") +
         std::to_string(whole % 60);
}
Entry TaskFive(std::string level, std::string hint, std::string time) {
  return [=](tool::SettingsEditor& editor, const std::string& value) {
    // One of the three texts is "@" and takes the tested value; the other two are fixed numbers.
    const long long l = std::stoll(level == "@" ? value : level);
    const long long h = std::stoll(hint == "@" ? value : hint), t = std::stoll(time == "@" ? value : time);
    // The limits test also tries levels -1 and 10. TimeFactor is not asked about those; a factor
    // of 1 stands in, so that the level itself is what the window has to refuse.
    const long long factor = l >= 0 && l <= 9 ? tool::TimeFactor(static_cast<int>(l)) : 1;
    // The list counts its rows from 0, so row 4 is task 5. The row is chosen first, so that the
    // boxes filled in next are about this task.
    editor.taskList->UserClick(4);
    editor.levelBox->UserEdited(std::to_string(l));
    editor.timeBox->UserEdited(ClockText(t * factor));
    // The clock at which the hint appears is not the hint's own number but (factor - 1) * time +
    // factor * hint. At level 2, where the factor is 10, time 400 and hint 50 give 9 * 400 + 10 *
    // 50 = 4100 seconds, "68:20". At level 1 the factor is 1 and the hint's number stays as it is.
    editor.hintBox->UserEdited(ClockText((factor - 1) * t + factor * h));
    return true;
  };
}

// k counts from 1 as in the description, the list's rows from 0. The point must be one that the
// window lists.
Entry OfPoint(int k) {
  return [k](tool::SettingsEditor& editor, const std::string& value) {
    editor.pointList->UserClick(k - 1);
    editor.factorBox->UserEdited(value);
    return true;
  };
}

// A flag's check box holds 0 and 1 only; a box the window keeps disabled cannot be switched.
Entry Checked(int flag) {
  return [flag](tool::SettingsEditor& editor, const std::string& value) {
    // The limits test also tries -1 and 2, which a check box cannot express; false tells the
    // caller to leave the window out for that value.
    if (value != "0" && value != "1") return false;
    if ((value == "1") != editor.flagBoxes[flag - 1]->checked && !editor.flagBoxes[flag - 1]->enabled) return false;
    // A click toggles the box, so it is made only when the box does not yet show the wanted value.
    // Asking for 0 on a box that is already off does nothing and still counts as entered.
    if ((value == "1") != editor.flagBoxes[flag - 1]->checked) editor.flagBoxes[flag - 1]->UserClick();
    return true;
  };
}

// Every limit that refuses a file: its lowest and highest values are written, by the tool and by the
// window, and one beyond either is refused by both.
TEST_F(SettingsToolTest, EachLimitTakesItsLowestAndHighestValueAndRefusesOneBeyond) {
  // The largest factor of a point keeps it within 32767 seconds: point 4 has the plan's longest text,
  // point 3 its shortest.
  ASSERT_EQ(store.Podtochki[4].size(), 5429u) << "the point's text changed: work out its largest factor again";
  // The limits 603 and 7876 below follow from these lengths. Point 4: 5429 * 603 / 100 + 2 =
  // 32738.87 seconds fits within 32767, while factor 604 gives 32793.16. Point 3: 416 * 7876 / 100
  // + 2 = 32766.16 fits, while 7877 gives 32770.32.
  ASSERT_EQ(store.Podtochki[3].size(), 416u) << "the point's text changed: work out its largest factor again";
  // A null enter means that the row is tried with the tool alone. For the lesson's code the limits
  // are lengths and not values, so 'K' is repeated that many times: 0 gives an empty code and 16
  // one that is a character too long.
  const struct {
    const char* key;   // the description's line replaced
    const char* line;  // the new line, "@" standing for the value
    long long lowest, highest;
    Entry enter;
    char repeated = 0;  // when set, the value is a count of this character
  } limits[] = {
      {"version", "version = @", -2147483648LL, 2147483647LL, Typed(&tool::SettingsEditor::versionBox)},
      // One rule for the date in both: ГГГГММДД, from 1000-01-01 to 9999-12-31.
      {"date", "date = @", 10000101LL, 99991231LL, Typed(&tool::SettingsEditor::dateBox)},
      // The window takes only this lesson's own code (its own tests); the tool with --other-name any.
      {"lesson-code", "lesson-code = @", 1, 15, nullptr, 'K'},
      {"tasks-kept", "tasks-kept = @", 1, 15, Typed(&tool::SettingsEditor::keptBox)},
      {"tasks-listed", "tasks-listed = @", 1, 40, Typed(&tool::SettingsEditor::listedBox)},
      {"task 5", "task 5 = level @, hint 1, time 9", 0, 9, TaskFive("@", "1", "9")},
      {"task 5", "task 5 = level 1, hint @, time 9", 0, 32767, TaskFive("1", "@", "9")},
      {"task 5", "task 5 = level 0, hint 1, time @", 1, 32767, TaskFive("0", "1", "@")},
      {"task 5", "task 5 = level 1, hint 1, time @", 1, 32767, TaskFive("1", "1", "@")},
      {"task 5", "task 5 = level 2, hint 1, time @", 1, 8640, TaskFive("2", "1", "@")},
      {"task 5", "task 5 = level 3, hint 1, time @", 1, 86, TaskFive("3", "1", "@")},
      {"task 5", "task 5 = level 9, hint 1, time @", 1, 86, TaskFive("9", "1", "@")},
      {"point 4", "point 4 = @", 1, 603, OfPoint(4)},
      {"point 3", "point 3 = @", 1, 7876, OfPoint(3)},
      {"point 30", "point 30 = @", 1, 32767, nullptr},  // the window lists only the plan's points
      {"flag 7", "flag 7 = @", 0, 1, Checked(7)},
      {"flag 31", "flag 31 = @", 0, 0, Checked(31)},
  };
  for (const auto& limit : limits) {
    // For the date this tries 10000100, 10000101, 99991231 and 99991232. The limits are held in
    // long long so that one beyond the 32-bit range can still be written out.
    for (const long long value : {limit.lowest - 1, limit.lowest, limit.highest, limit.highest + 1}) {
      const bool valid = value >= limit.lowest && value <= limit.highest;
      const std::string text = limit.repeated
                                   ? std::string(static_cast<std::size_t>(std::max(0LL, value)), limit.repeated)
                                   : std::to_string(value);
      std::string line = limit.line;
      line.replace(line.find('@'), 1, text);
      SCOPED_TRACE(line);

      // Without this, the file of the previous valid value would still be there and a refusal
      // would look like a success.
      fs::remove(folder / "FOS9.UFG");
      Put("limit.txt", Edited({{limit.key, line}}));
      // --other-name lets the codes made of K through, so that their length is what decides.
      const Result tool = Tool("write --other-name limit.txt FOS9.UFG");
      EXPECT_EQ(tool.status, valid ? 0 : 2) << "the tool: " << tool.err;
      EXPECT_EQ(fs::exists(folder / "FOS9.UFG"), valid);

      if (!limit.enter) continue;
      tk::Desktop desktop;
      ScriptedPlatform platform;
      MemoryFileServices files;
      // The reader reports a missing file, so the window opens without any saved settings and
      // nothing of the tool's run just above reaches it. What Save writes goes to the in-memory
      // files. The desktop, platform and files are declared before the editor and so outlive it.
      tool::SettingsEditor editor(desktop, store, platform, files, [](const std::string&, std::size_t) {
        tool::BoundedFile missing;
        missing.problem = tool::ReadProblem::kMissing;
        return missing;
      });
      editor.Load("FOS9.UFG");
      // A value that the window gives no means to enter cannot reach the file, which is as good as
      // a refusal; there is nothing to save.
      if (!limit.enter(editor, text)) continue;
      EXPECT_EQ(editor.Save(), valid) << "the window: " << cp1251::ToUtf8(editor.problemsLabel->caption.get());
      EXPECT_EQ(files.files.count("FOS9.UFG"), valid ? 1u : 0u);
    }
  }
}

TEST_F(SettingsToolTest, WrongCommandsExitWithTwo) {
  for (const char* args :
       {"", "templates", "template extra", "write only-one.txt", "show", "show a b", "write a b c"}) {
    const Result result = Tool(args);
    EXPECT_EQ(result.status, 2) << args;
    EXPECT_NE(result.err.find("Употреба"), std::string::npos) << args;
    // The usage goes to the error stream, so that output sent to a file or another program stays
    // empty on a wrong command.
    EXPECT_EQ(result.out, "") << args;
  }
}

TEST_F(SettingsToolTest, ShowRefusesFilesTheLessonWouldRefuse) {
  Put("good.txt", templateText);
  ASSERT_EQ(Tool("write good.txt FOS9.UFG").status, 0);
  const std::string good = Read("FOS9.UFG");
  std::string longText = good, negative = good;
  // The file has 600 bytes, so after the length byte at 584 there is room for 15 characters, up to
  // byte 599. A length of 16 would reach one byte past the end.
  longText[584] = 16;                      // record 6 text length
  // The counts are four bytes with the lowest first, so this is the highest byte of the count, and
  // 0x80 there sets its sign bit.
  negative[83] = static_cast<char>(0x80);  // record 1 count below 0
  const struct {
    const char* name;
    std::optional<std::string> bytes;
    // The sizes 601 and 1 also pin the singular "байт", where 599 takes "байта".
    const char* says;
  } cases[] = {{"missing", std::nullopt, "не може да бъде прочетен"},
               {"599 bytes", good.substr(0, 599), "599 байта"},
               {"601 bytes", good + 'x', "601 байт, а трябва да има точно 600 байта"},
               {"1 byte", std::string("x"), "има 1 байт,"},
               {"text too long", longText, "запис 6"},
               {"negative count", negative, "запис 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the previous case, so that a case without bytes really means a missing
    // file; removing a file that is not there is no error.
    fs::remove(folder / "case.UFG");
    if (c.bytes) Put("case.UFG", *c.bytes);
    const Result result = Tool("show case.UFG");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("„case.UFG“"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

TEST_F(SettingsToolTest, AFileListingMoreThanFortyTasksShowsAsTheLessonReadsIt) {
  // Made by hand or by an older tool: the lesson reads the count as forty, and so does show; written
  // back, the file lists forty. A description asking for more is still refused.
  Put("good.txt", templateText);
  ASSERT_EQ(Tool("write good.txt FOS9.UFG").status, 0);
  std::string bytes = Read("FOS9.UFG");
  // The length 4 has to be given, because a plain literal would end at its first zero byte. 0x29
  // is 41, with the lowest byte first.
  bytes.replace(180, 4, std::string("\x29\x00\x00\x00", 4));  // record 2 count 41
  Put("many.UFG", bytes);
  const Result shown = Tool("show many.UFG");
  ASSERT_EQ(shown.status, 0) << shown.err;
  // The newline in front ties the match to the start of a line.
  EXPECT_NE(shown.out.find("\ntasks-listed = 40"), std::string::npos) << shown.out;
  Put("many.txt", shown.out);
  ASSERT_EQ(Tool("write many.txt FOS9.UFG").status, 0);
  // 0x28 is 40: the count that show printed, and no longer the 41 of the first file.
  EXPECT_EQ(Read("FOS9.UFG").substr(180, 4), std::string("\x28\x00\x00\x00", 4));
}

TEST_F(SettingsToolTest, WarningsLetTheFileBeWritten) {
  // Three of these changes must warn: tasks 2 and 4 and the listed count. Task 2 has its hint at
  // the very second the time runs out, which is already too late. Task 6 comes 10 seconds before
  // its 4000 and passes in silence, as does flag 5.
  Put("warn.txt", Edited({{"flag 5", "flag 5 = 1"},
                          {"task 2", "task 2 = level 1, hint 60, time 60"},
                          {"task 4", "task 4 = level 2, hint 50, time 400"},
                          {"task 6", "task 6 = level 2, hint 39, time 400"},  // 3990 s: just in time
                          {"tasks-kept", "tasks-kept = 10"},
                          {"tasks-listed", "tasks-listed = 12"}}));
  const Result result = Tool("write warn.txt FOS9.UFG");
  EXPECT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = SplitLines(result.err);
  ASSERT_EQ(lines.size(), 3u) << result.err;
  // Edited replaces lines in place, so the number found in the untouched template is also the
  // line's number in warn.txt.
  EXPECT_NE(lines[0].find("внимание: ред " + std::to_string(LineOf(SplitLines(templateText), "tasks-listed"))),
            std::string::npos)
      << lines[0];
  // Twelve rows are listed but only ten tasks kept: 12 - 10 = 2 rows stay empty.
  EXPECT_NE(lines[0].find("последните 2 реда ще са празни"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("подсказката на задача 2: няма да се покаже"), std::string::npos) << lines[1];
  // Said as the student's clock shows it, with the description's own numbers beside it.
  EXPECT_NE(lines[1].find("тя идва след 1:00 (hint 60), а времето за отговор свършва след 1:00 (time 60)"),
            std::string::npos)
      << lines[1];
  // At level 2 the hint comes 9 x 400 + 10 x 50 = 4100 s after the start, after the 4000 s clock.
  EXPECT_NE(lines[2].find("задача 4: няма да се покаже: тя идва след 68:20 (hint 50), а времето за отговор свършва "
                          "след 66:40 (time 400); при ниво 2 урокът умножава времената по 10 и времето до "
                          "подсказката трябва да е най-много 39"),
            std::string::npos)
      << lines[2];
  // The warnings and the report of success go to different streams, one line per warning on the
  // one and a single line on the other.
  EXPECT_NE(result.out.find("записан е файлът с настройки „FOS9.UFG“"), std::string::npos) << result.out;
  EXPECT_EQ(SplitLines(result.out).size(), 1u);
  EXPECT_EQ(Read("FOS9.UFG").size(), 600u);
}

TEST_F(SettingsToolTest, HelpAndPresets) {
  const Result help = Tool("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"edit", "template", "--preset", "lecture45", "class45", "test", "revision", "write",
                           "--other-name", "show", "encipher", "collect"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  for (const char* name : {"lecture45", "class45", "test", "revision"}) {
    SCOPED_TRACE(name);
    const Result preset = Tool(std::string("template --preset ") + name);
    ASSERT_EQ(preset.status, 0) << preset.err;
    // The preset's name stands in its first line, so a teacher who finds the file later can tell
    // which preset it came from.
    EXPECT_TRUE(preset.out.starts_with(std::string("# Образец „") + name + "“")) << preset.out.substr(0, 80);
    Put("preset.txt", preset.out);
    const Result written = Tool("write preset.txt FOS9.UFG");
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");  // usable as it stands: not even a warning
  }
  // The line break and the six spaces are part of the expected text, so wrapping the help
  // differently makes this fail.
  EXPECT_NE(help.out.find("иначе този в папката\n      на урока в документите"), std::string::npos) << help.out;
  const Result unknown = Tool("template --preset exam");
  EXPECT_EQ(unknown.status, 2);
  // A wrong preset name is answered with the list of the right ones.
  EXPECT_NE(unknown.err.find("lecture45, class45, test, revision"), std::string::npos) << unknown.err;
}

TEST_F(SettingsToolTest, BadInputIsRefusedWithoutHangingOrEchoingItRaw) {
  Put("good.txt", templateText);
  ASSERT_EQ(Tool("write good.txt FOS9.UFG").status, 0);
  const std::string earlier = Read("FOS9.UFG");
  // The explicit length 19 counts the 18 visible characters and the NUL after them; without it the
  // string would end before the NUL.
  std::string withNul = Edited({{"lesson-code", std::string("lesson-code = FOS9\0", 19)}});
  // Ten million characters of key and the five of " = 1\n" make the 10000005 bytes named in the
  // message below.
  std::string longKey = std::string(10'000'000, 'k') + " = 1\n";
  std::string escape = "\x1b]0;title\x07 = 1\n";
  fs::create_directory(folder / "folder");
  // Nothing ever writes into this pipe, so a tool that simply opened it for reading would wait
  // forever, and /dev/zero would never end. The tool has to look at the kind of file first.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  const struct {
    const char* name;
    std::optional<std::string> bytes;  // nothing: a special file named below
    const char* file;
    int status;
    const char* says;
  } cases[] = {
      {"NUL", withNul, "case.txt", 2, "ред 6: редът съдържа нулев байт (NUL) \\x00"},
      {"10 MB key", longKey, "case.txt", 1, "има 10000005 байта, а може да има най-много 1048576"},
      {"escape sequence", escape, "case.txt", 2, "управляващ знак \\x1B"},
      {"device", std::nullopt, "/dev/zero", 1, "не е обикновен файл"},
      {"named pipe", std::nullopt, "fifo", 1, "не е обикновен файл"},
      {"folder", std::nullopt, "folder", 1, "това е папка, а не файл"},
      {"odd UTF-16", std::string("\xFF\xFEl\0e\0s"), "case.txt", 2, "UTF-16LE (Unicode), но има нечетен брой байтове"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes) Put(c.file, *c.bytes);
    const Result result = Tool(std::string("write ") + c.file + " FOS9.UFG");
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err.substr(0, 400);
    // The message must stay short even when the input is ten megabytes long, and on the next line
    // no raw escape character may reach the terminal.
    EXPECT_LT(result.err.size(), 1000u);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(Read("FOS9.UFG"), earlier);
  }
  // An unknown key is echoed cut to a readable length.
  Put("case.txt", std::string(5000, 'z') + " = 1\n");
  const Result cut = Tool("write case.txt FOS9.UFG");
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.err.find("… (5000 знака)"), std::string::npos) << cut.err.substr(0, 300);
  // The key alone has 5000 characters, so a message below 400 bytes proves that it was cut, with
  // its full length given in its place.
  EXPECT_LT(cut.err.size(), 400u);
  for (const char* special : {"/dev/zero", "fifo", "folder"}) {
    const Result shown = Tool(std::string("show ") + special);
    EXPECT_EQ(shown.status, 1) << special;
    EXPECT_EQ(shown.out, "") << special;
  }
}

TEST_F(SettingsToolTest, Utf16DescriptionsAreRead) {
  for (const bool little : {true, false})
    for (const bool mark : {true, false}) {
      // Without a mark at the start, the tool has to work out the byte order from the text itself.
      SCOPED_TRACE(std::string(little ? "LE" : "BE") + (mark ? " with mark" : " without mark"));
      const std::u16string text = cp1251::ToUtf16(cp1251::FromUtf8(templateText).text);
      // The mark is U+FEFF in the byte order of the text: FF FE when the low byte comes first, FE
      // FF when the high byte does.
      std::string bytes = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
      for (const char16_t u : text) {
        const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
        // The braces build a string of exactly two bytes, so the zero high byte of a Latin letter
        // is kept.
        bytes += little ? std::string{low, high} : std::string{high, low};
      }
      Put("utf16.txt", bytes);
      fs::remove(folder / "FOS9.UFG");
      const Result result = Tool("write utf16.txt FOS9.UFG");
      EXPECT_EQ(result.status, 0) << result.err;
      // Whatever the encoding was, show must give back the template in UTF-8, byte for byte.
      EXPECT_EQ(Tool("show FOS9.UFG").out, templateText);
    }
}

TEST_F(SettingsToolTest, ShowFailsOnACodeItCannotPrint) {
  LessonSettings settings = std::get<LessonSettings>(tool::ParseDescription(templateText));
  // The length 6 keeps the NUL and the ESC that follow FOS9. A description cannot carry such a
  // code, so the file is made directly from the settings.
  settings.lessonCode = std::string("FOS9\0\x1b", 6);
  Put("odd.UFG", JoinSettingsFile(*EncodeSettings(settings)));
  const Result shown = Tool("show odd.UFG");
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.out, "");
  EXPECT_NE(shown.err.find("„FOS9\\x00\\x1B“"), std::string::npos) << shown.err;
}

// What show prints, write reads back as the very same file; a code that would not come back so (a TAB
// at either end, which the description's reader trims) is not printed at all.
TEST_F(SettingsToolTest, ShowPrintsOnlyWhatWriteReadsBackUnchanged) {
  LessonSettings settings = std::get<LessonSettings>(tool::ParseDescription(templateText));
  for (const char* code : {"FOS9\t", "\tFOS9", "FOS9 \t"}) {
    // Shown makes the TAB visible in the test's trace.
    SCOPED_TRACE(Shown(code));
    settings.lessonCode = code;
    Put("odd.UFG", JoinSettingsFile(*EncodeSettings(settings)));
    const Result shown = Tool("show odd.UFG");
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find("не може да се изведе точно в описание"), std::string::npos) << shown.err;
  }
  // A TAB inside the code comes back as it is.
  settings.lessonCode = "FO\tS9";
  const std::string file = JoinSettingsFile(*EncodeSettings(settings));
  Put("inner.UFG", file);
  const Result shown = Tool("show inner.UFG");
  ASSERT_EQ(shown.status, 0) << shown.err;
  Put("inner.txt", shown.out);
  // The code with the TAB inside is not FOS9, so write needs --other-name to accept it.
  const Result written = Tool("write --other-name inner.txt back.UFG");
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(Read("back.UFG"), file);
}

// A file name given to write reaches the terminal escaped in every line that names it.
TEST_F(SettingsToolTest, WriteShowsTheNameItWasGivenEscaped) {
  Put("good.txt", templateText);
  // The single quotes carry the name through the shell as one argument. It holds an escape
  // sequence, a BEL, a CR and U+202E, which reverses the direction of the text after it. The name
  // is not FOS9.UFG, so the refusal has to quote it, and that is where the escaping shows.
  const Result result = Tool("write good.txt 'x\x1B]0;owned\x07\r\xE2\x80\xAE.UFG'");
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_EQ(result.err.find('\x1B'), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\r'), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("\xE2\x80\xAE"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("файлът се записва като „x\\x1B]0;owned\\x07\\x0D\\u202E.UFG“"), std::string::npos)
      << result.err;
}

TEST_F(SettingsToolTest, AFailedWriteSaysWhy) {
  Put("good.txt", templateText);
  // The folder is given something inside, so that it cannot be replaced or removed as an empty one
  // could be; the last check finds its content still there.
  fs::create_directories(folder / "FOS9.UFG" / "inside");  // a folder holds the name
  const Result result = Tool("write good.txt FOS9.UFG");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("не може да бъде записан: името е заето от папка"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_directory(folder / "FOS9.UFG" / "inside"));
}

TEST_F(SettingsToolTest, InstallPutsAFileEveryUserReadsIntoTheSystemFolder) {
  Put("fos9.txt", templateText);
  ASSERT_EQ(Tool("write fos9.txt FOS9.UFG").status, 0);
  Put("short.UFG", std::string(599, 'x'));
  const fs::path system = folder / "xdg" / "fos9-lesson";
  // The umask of 077 would leave new files closed to other users, which the tool must overcome.
  // With asNobody the tool runs as user 65534, but the shell opens the logs before it switches
  // user, so they can still be written. The first folder in XDG_CONFIG_DIRS is the one inside the
  // scratch folder.
  const auto install = [&](const std::string& file, bool asNobody) {
    const std::string command = "cd '" + folder.string() + "' && umask 077 && XDG_CONFIG_DIRS='" +
                                (folder / "xdg").string() + ":/etc/xdg' " +
                                (asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
                                "'" LESSON_SETTINGS_TOOL "' install " + file + " 2>'" + (folder / "err.log").string() +
                                "' >'" + (folder / "out.log").string() + "'";
    const int raw = std::system(command.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read("out.log"), Read("err.log")};
  };
  // Keeps the permission bits and drops the file type; a path that cannot be examined gives 0,
  // which equals none of the expected modes.
  const auto mode = [](const fs::path& p) {
    struct stat info = {};
    return ::stat(p.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
  };
  if (::geteuid() != 0)
    GTEST_SKIP() << "writing into a folder of the system's needs root, and the tests do not run as root";

  // Without the right, the tool names the command to run and writes nothing.
  fs::create_directories(folder / "xdg");
  ::chmod(folder.c_str(), 0755);
  ::chmod((folder / "FOS9.UFG").c_str(), 0644);
  // The scratch folder and the settings file have just been opened to other users, so this run
  // fails for want of the right to write into xdg, which belongs to root, and not because it
  // cannot read its input.
  Result result = install("FOS9.UFG", true);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("sudo lesson-settings install FOS9.UFG"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(system));

  // A file the lesson cannot use is refused as write refuses it.
  result = install("short.UFG", false);
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(fs::exists(system / "FOS9.UFG"));

  // With it, the file goes there readable by all, into a folder all may enter, whatever the umask and
  // the mode of an earlier file.
  for (int round = 0; round < 2; ++round) {
    // The first round creates the file; before the second its mode is cut to 0600, and installing
    // over it must bring back 0644.
    result = install("FOS9.UFG", false);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find((system / "FOS9.UFG").string()), std::string::npos) << result.out;
    EXPECT_EQ(Read("xdg/fos9-lesson/FOS9.UFG"), Read("FOS9.UFG"));
    EXPECT_EQ(mode(system / "FOS9.UFG"), 0644u);
    EXPECT_EQ(mode(system), 0755u);
    ::chmod((system / "FOS9.UFG").c_str(), 0600);
  }
}

TEST_F(SettingsToolTest, EditLooksForTheEditorBesideTheTool) {
  // A copy of the tool in a folder without the editor says which program it could not start.
  fs::copy_file(LESSON_SETTINGS_TOOL, folder / "lesson-settings");
  // The copy is started by its full path and without a cd, so the editor can be looked for beside
  // the program and not in the current folder. The message must name that full path.
  const std::string command =
      "'" + (folder / "lesson-settings").string() + "' edit 2>'" + (folder / "err.log").string() + "'";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  const std::string err = Read("err.log");
  EXPECT_NE(err.find("„" + (folder / "lesson-settings-editor").string() + "“ не може да бъде стартиран"),
            std::string::npos)
      << err;
}

TEST_F(SettingsToolTest, UnreadableDescriptionWritesNothing) {
  const Result result = Tool("write missing.txt FOS9.UFG");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("„missing.txt“"), std::string::npos) << result.err;
  // Tool has removed its own logs by now, so an empty folder means that the failed write created
  // nothing, not even a temporary file.
  EXPECT_TRUE(FolderEntries().empty());
}

}  // namespace
}  // namespace lesson::testing
