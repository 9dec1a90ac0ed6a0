// The teacher's settings tool, run as the teacher runs it.

#include "cp1251.h"
#include "lesson_store.h"
#include "memory_files.h"
#include "numbers.h"
#include "permission_flags.h"
#include "scripted_platform.h"
#include "settings_description.h"
#include "settings_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace lesson::testing {
namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The 1-based number of the line that sets `key`, or 0.
int LineOf(const std::vector<std::string>& lines, const std::string& key) {
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].starts_with(key + " =")) return int(k) + 1;
  return 0;
}

class SettingsToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("lesson-settings-test-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    templateText = Tool("template").out;
    ASSERT_FALSE(templateText.empty());
  }
  void TearDown() override { fs::remove_all(folder); }

  Result Tool(const std::string& args) {
    const std::string command = "cd '" + folder.string() + "' && '" LESSON_SETTINGS_TOOL "' " + args + " >'" +
                                (folder / "out.log").string() + "' 2>'" + (folder / "err.log").string() + "'";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = Read("out.log");
    result.err = Read("err.log");
    fs::remove(folder / "out.log");
    fs::remove(folder / "err.log");
    return result;
  }

  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The template with the lines of the given keys replaced.
  std::string Edited(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> lines = SplitLines(templateText);
    for (const auto& [key, line] : changes) {
      const int at = LineOf(lines, key);
      EXPECT_GT(at, 0) << key;
      if (at > 0) lines[at - 1] = line;
    }
    return JoinLines(lines);
  }

  fs::path folder;
  std::string templateText;
  LessonStore store;
};

TEST_F(SettingsToolTest, TemplateHoldsTheLessonsBuiltInValuesAndEveryFlagOff) {
  const std::vector<std::string> lines = SplitLines(templateText);
  for (const char* expected : {"lesson-code = FOS9", "version = 96", "date = 20091028", "tasks-kept = 15",
                               "tasks-listed = 15", "task 1 = level 1, hint 5, time 20",
                               "task 4 = level 2, hint 88, time 3200", "task 17 = level 2, hint 101, time 5800",
                               "task 40 = level 0, hint 0, time 10400", "point 1 = 25", "point 40 = 25"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(expected); }))
        << expected;
  for (const char* family : {"task", "point", "flag"})
    for (int k = 1; k <= 40; ++k) {
      std::string key = family;
      key += ' ';
      key += std::to_string(k);
      EXPECT_GT(LineOf(lines, key), 0) << key;
    }
  for (int k = 1; k <= 40; ++k) {
    const std::string& line = lines[LineOf(lines, "flag " + std::to_string(k)) - 1];
    EXPECT_TRUE(line.starts_with("flag " + std::to_string(k) + " = 0 ")) << line;
    EXPECT_NE(line.find("# "), std::string::npos) << line;  // every flag says what it switches
  }
  EXPECT_FALSE(cp1251::FromUtf8(templateText).firstBad) << "the texts must fit Windows-1251";
}

TEST_F(SettingsToolTest, WriteThenShowGivesTheSameDescription) {
  Put("template.txt", templateText);
  const Result written = Tool("write template.txt FOS9.UFG");
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(Read("FOS9.UFG").size(), 600u);
  const Result shown = Tool("show FOS9.UFG");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, templateText);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"FOS9.UFG", "template.txt"}));
}

TEST_F(SettingsToolTest, TheLessonAppliesWhatTheToolWrites) {
  Put("lesson.txt", Edited({{"flag 10", "flag 10 = 1"},
                            {"flag 40", "flag 40 = 1   # а това е бележка"},
                            {"version", "version = 97"},
                            {"date", "date=20240115"},
                            {"tasks-kept", "tasks-kept = 10"},
                            {"tasks-listed", "tasks-listed = 8"},
                            {"task 3", "task 3 = time 99, level 12,hint 7"},
                            {"task 11", "task 11 = level 3, hint 3, time 3"},
                            {"point 1", "\tpoint 1 =  40\r"}}));
  const Result written = Tool("write lesson.txt FOS9.UFG");
  ASSERT_EQ(written.status, 0) << written.err;

  MemoryFileServices files;
  files.files["FOS9.UFG"] = Read("FOS9.UFG");
  ScriptedPlatform platform;
  tk::MenuItem menu("mnu_All_zadachi", "");
  LoadSettingsFile(store, files, platform, menu);
  EXPECT_TRUE(platform.shown.empty());
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(GetFlag(store, n), n == 10 || n == 40 ? 1 : 0) << n;
  EXPECT_EQ(store.Uslowie_L[0].count(), 11);
  EXPECT_EQ(store.List_Un[1].count(), 8);
  EXPECT_EQ(menu.caption, cp1251::FromUtf8("+ 2 задачи").text);
  EXPECT_EQ(store.Wremena[4].at(3), "2");
  EXPECT_EQ(store.Wremena[0].at(3), "7");
  EXPECT_EQ(store.Wremena[1].at(3), "99");
  EXPECT_EQ(store.Wremena[4].at(11), LessonStore().Wremena[4].at(11));  // task 11 is no longer kept
  EXPECT_EQ(store.Wremena[2].at(1), DecimalText(double(store.Podtochki[1].size()) * 40 / 100 + 2));
  EXPECT_EQ(store.List_Ur[3].at(3), " 97");
  EXPECT_EQ(store.List_Ur[3].at(10), " 20240115");

  // Shown back, the file gives the description of exactly these values.
  auto expected = std::get<LessonSettings>(tool::ParseDescription(templateText));
  expected.flags[9] = expected.flags[39] = true;
  expected.version = 97;
  expected.date = 20240115;
  expected.tasksKept = 10;
  expected.tasksListed = 8;
  expected.tasks[2] = {12, 7, 99};
  expected.tasks[10] = {3, 3, 3};
  expected.pointFactors[0] = 40;
  const Result shown = Tool("show FOS9.UFG");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, tool::Describe(expected, LessonStore()));
}

TEST_F(SettingsToolTest, WarnsWhenTheFileCannotServeThisLesson) {
  Put("other.txt", Edited({{"lesson-code", "lesson-code = fos9"}}));
  const Result written = Tool("write other.txt settings.bin");
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_NE(written.err.find("„fos9“ не е кодът на този урок"), std::string::npos) << written.err;
  EXPECT_NE(written.err.find("„fos9.UFG“"), std::string::npos) << written.err;
  EXPECT_EQ(Read("settings.bin").size(), 600u);
}

struct BadLine {
  const char* name;
  const char* key;   // the template line replaced; nullptr appends the line at the end
  const char* line;  // nullptr removes the key's line
  const char* says;
};

TEST_F(SettingsToolTest, BadDescriptionNamesTheLineAndLeavesTheEarlierFileAlone) {
  const BadLine cases[] = {
      {"unknown key", nullptr, "colour = 5", "непознат ключ „colour“"},
      {"unknown family", "task 2", "tasks 2 = level 1, hint 1, time 1", "непознат ключ „tasks 2“"},
      {"no equals sign", "version", "version 96", "липсва знакът „=“"},
      {"not a number", "version", "version = 9x6", "„9x6“ не е цяло число"},
      {"empty number", "date", "date =", "„“ не е цяло число"},
      {"version above 32 bits", "version", "version = 2147483648", "извън границите от -2147483648 до 2147483647"},
      {"date below 32 bits", "date", "date = -2147483649", "извън границите"},
      {"negative tasks kept", "tasks-kept", "tasks-kept = -1", "извън границите от 0 до 2147483647"},
      {"too many tasks listed", "tasks-listed", "tasks-listed = 41", "извън границите от -2147483648 до 40"},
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
      {"line missing", "flag 40", nullptr, "липсва ред за „flag 40“"},
  };
  Put("good.txt", templateText);
  ASSERT_EQ(Tool("write good.txt FOS9.UFG").status, 0);
  const std::string earlier = Read("FOS9.UFG");

  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = SplitLines(templateText);
    int at = 0;
    if (!c.key) {
      lines.push_back(c.line);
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
    if (c.line) {
      EXPECT_NE(result.err.find("ред " + std::to_string(at) + ":"), std::string::npos) << result.err;
    }
    EXPECT_EQ(Read("FOS9.UFG"), earlier);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"FOS9.UFG", "bad.txt", "good.txt"}));
  }
}

TEST_F(SettingsToolTest, WrongCommandsExitWithTwo) {
  for (const char* args :
       {"", "templates", "template extra", "write only-one.txt", "show", "show a b", "write a b c"}) {
    const Result result = Tool(args);
    EXPECT_EQ(result.status, 2) << args;
    EXPECT_NE(result.err.find("Употреба"), std::string::npos) << args;
    EXPECT_EQ(result.out, "") << args;
  }
}

TEST_F(SettingsToolTest, ShowRefusesFilesTheLessonWouldRefuse) {
  Put("good.txt", templateText);
  ASSERT_EQ(Tool("write good.txt FOS9.UFG").status, 0);
  const std::string good = Read("FOS9.UFG");
  std::string longText = good, negative = good;
  longText[584] = 16;                      // record 6 text length
  negative[83] = static_cast<char>(0x80);  // record 1 count below 0
  const struct {
    const char* name;
    std::optional<std::string> bytes;
    const char* says;
  } cases[] = {{"missing", std::nullopt, "не може да бъде прочетен"},
               {"599 bytes", good.substr(0, 599), "599 байта"},
               {"601 bytes", good + 'x', "601 байта"},
               {"text too long", longText, "запис 6"},
               {"negative count", negative, "запис 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(folder / "case.UFG");
    if (c.bytes) Put("case.UFG", *c.bytes);
    const Result result = Tool("show case.UFG");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("„case.UFG“"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

TEST_F(SettingsToolTest, UnreadableDescriptionWritesNothing) {
  const Result result = Tool("write missing.txt FOS9.UFG");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("„missing.txt“"), std::string::npos) << result.err;
  EXPECT_TRUE(FolderEntries().empty());
}

}  // namespace
}  // namespace lesson::testing
