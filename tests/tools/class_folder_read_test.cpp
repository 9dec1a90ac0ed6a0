// The class folder as the lessons hand their copies in to it, read by the teacher's side: the runs, the
// gradebook, the marks of a run that is not what it says, and the exports.

#include "checking/sandbox.h"
#include "places/sha256.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "store/lesson_store.h"
#include "support/memory_files.h"
#include "support/run_as.h"
#include "support/scripted_platform.h"
#include "support/student_programs.h"
#include "support/temporary_folder.h"
#include "tools/answer_exports_fixture.h"
#include "tools/answer_files.h"
#include "tools/class_answers.h"
#include "tools/class_answers_window.h"
#include "tools/class_workbook.h"
#include "tools/settings_checks.h"
#include "tools/tool_text.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lesson::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSummary = "otgovori@uchilishte.example";
const std::string kLabSettings = "/etc/xdg/fos9-lesson/FOS9.UFG";
const std::string kLabSum = std::string(64, 'a');

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Windows-1251 with CR LF, as the lesson writes.
std::string Lesson(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return W(out);
}

struct Run {
  std::string account, machine, stamp, started, ended, end, settings, sum;
  std::map<std::string, std::string> answers;  // FOS9_NN.TXT -> the answer (UTF-8)
  std::map<int, std::string> summary;          // task -> the answer typed (UTF-8)
};

// One run's files in the class folder, in the contract's format.
void HandIn(const fs::path& folder, const Run& run) {
  const std::string prefix = run.account + "+" + run.machine + "+" + run.stamp + "+";
  std::string record = "format=1\naccount=" + run.account + "\nmachine=" + run.machine + "\nstarted=" + run.started +
                       "\nended=" + run.ended + "\nend=" + run.end + "\nsettings=" + run.settings +
                       "\nsettings-sha256=" + run.sum + "\nmandatory=yes\nsummary=" + kSummary + "\nfuture-key=1\n";
  for (const auto& [name, text] : run.answers) record += "answer=" + name + " " + run.started + "\n";
  Put(folder / (prefix + "run.txt"), record);
  std::string summary = "Има въведен текст по следните задачи:\n";
  for (const auto& [task, text] : run.summary) summary += "Задача  " + std::to_string(task) + "\n" + text + "\n";
  Put(folder / (prefix + kSummary), Lesson(summary));
  for (const auto& [name, text] : run.answers) Put(folder / (prefix + name), Lesson(text));
}

class ClassFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ivanov saved task 3 and typed on; task 5 only typed; a later run typed task 3 anew.
    HandIn(folder, {"ivanov",
                    "lab-07",
                    "20261230-105512",
                    "2026-12-30T10:15:03+02:00",
                    "2026-12-30T10:55:12+02:00",
                    "exit",
                    kLabSettings,
                    kLabSum,
                    {{"FOS9_03.TXT", "fopen(\"a.txt\", \"r\")"}},
                    {{3, "fopen(\"a.txt\", \"r\")"}, {5, "fprintf и fscanf"}}});
    HandIn(folder, {"ivanov",
                    "lab-07",
                    "20261230-120000",
                    "2026-12-30T11:50:00+02:00",
                    "2026-12-30T12:00:00+02:00",
                    "logout",
                    kLabSettings,
                    kLabSum,
                    {},
                    {{3, "=HYPERLINK(\"http://x\")\tнов опит"}}});
    // petrova's lesson read a settings file of her own.
    HandIn(folder, {"petrova",
                    "lab-08",
                    "20261230-105600",
                    "2026-12-30T10:16:00+02:00",
                    "2026-12-30T10:56:00+02:00",
                    "signal",
                    "/home/petrova/Документи/FOS9/FOS9.UFG",
                    std::string(64, 'b'),
                    {{"FOS9_01.TXT", "ред\nвтори ред"}},
                    {}});
    // Files that name kolev but are not his; his lesson read the lab's settings file from a copy in
    // his own lesson folder, which is the same settings.
    HandIn(folder, {"kolev",
                    "lab-09",
                    "20261230-105700",
                    "2026-12-30T10:17:00+02:00",
                    "2026-12-30T10:57:00+02:00",
                    "display",
                    "/home/kolev/Документи/FOS9/FOS9.UFG",
                    kLabSum,
                    {},
                    {{2, "чуждо име"}}});
    // What else a student may leave there: a link, an unfinished copy, a stray name.
    fs::create_symlink("/etc/hostname", folder / "ivanov+lab-07+20261230-105512+FOS9_07.TXT");
    Put(folder / ".ivanov+lab-07+20261230-105512+FOS9_09.TXT.0123456789abcdef.tmp", "x");
    Put(folder / "бележка.txt", "x");
  }

  tool::AccountLookup Accounts() const {
    const std::uint32_t me = ::getuid();
    return [me](const std::string& account) -> std::optional<tool::Account> {
      if (account == "ivanov") return tool::Account{me, "Иван Иванов"};
      if (account == "petrova") return tool::Account{me, "Мария Петрова"};
      if (account == "kolev") return tool::Account{me + 1, ""};
      return std::nullopt;
    };
  }

  const TemporaryFolder scratch_{"lesson-class-folder"};
  const fs::path folder = scratch_.path();
  const LessonStore store;
  const tool::AnswerFileNames names = tool::LessonAnswerNames(store);
};

TEST_F(ClassFolderTest, TheGradebookHoldsEachStudentsLatestStateOfEachTaskAndEachRun) {
  const tool::ClassAnswers found = tool::ReadClassFolder(folder.string(), store, names, Accounts());
  ASSERT_EQ(found.runs.size(), 4u);
  const tool::Gradebook book = tool::BuildGradebook(found, tool::TasksWithStatement(store));
  ASSERT_EQ(book.tasks, 15);
  std::map<std::string, std::vector<std::string>> cells;
  for (const tool::GradebookRow& row : book.rows)
    for (const tool::GradebookCell& cell : row.cells) cells[row.student].push_back(tool::CellText(cell));
  ASSERT_EQ(cells.size(), 3u) << "one row per student";
  // ivanov: task 3 typed again in the later run, task 5 typed.
  const auto& ivanov = cells.at("ivanov (Иван Иванов)");
  EXPECT_EQ(ivanov[2], "написан, 31 знака");
  EXPECT_EQ(ivanov[4], "написан, 16 знака");
  EXPECT_EQ(ivanov[0], "");
  // A cell has room for the check of a student's program beside its state.
  tool::GradebookCell checked;
  checked.state = tool::CellState::kSaved;
  checked.characters = 1;
  checked.check = "проверка";
  EXPECT_EQ(tool::CellText(checked), "записан, 1 знак; проверка");
  // A line break is one character, not the file's CR LF.
  EXPECT_EQ(cells.at("petrova (Мария Петрова)")[0], "записан, 13 знака");

  // Saved and in the summary: one entry, the saved file, marked as in the summary too.
  int entriesOfTask3 = 0;
  for (const auto& file : found.files)
    for (const auto& a : file.answers)
      if (file.account == "ivanov" && a.task == 3 && file.run.ends_with("105512")) {
        ++entriesOfTask3;
        EXPECT_FALSE(file.summary);
        EXPECT_TRUE(a.alsoInSummary);
      }
  EXPECT_EQ(entriesOfTask3, 1);

  // Each run: start, end, how it ended and its length; marked when not what it says.
  std::map<std::string, std::string> runs;
  for (const tool::ClassRun& run : found.runs) runs[run.prefix] = tool::RunText(run);
  const std::string first = runs.at("ivanov+lab-07+20261230-105512");
  EXPECT_NE(first.find("Изход, 40 мин 9 с"), std::string::npos) << first;
  EXPECT_EQ(first.find(" – "), std::string::npos) << "no mark: " << first;
  EXPECT_NE(runs.at("ivanov+lab-07+20261230-120000").find("край на сесията, 10 мин 0 с"), std::string::npos);
  const std::string petrova = runs.at("petrova+lab-08+20261230-105600");
  EXPECT_NE(petrova.find("сигнал за край"), std::string::npos);
  EXPECT_NE(petrova.find("други настройки: /home/petrova/Документи/FOS9/FOS9.UFG (bbbbbbbbbbbb…)"), std::string::npos)
      << petrova;
  const std::string kolev = runs.at("kolev+lab-09+20261230-105700");
  EXPECT_NE(kolev.find("изчезнал дисплей"), std::string::npos);
  EXPECT_NE(kolev.find("файловете не са на акаунта „kolev“"), std::string::npos) << kolev;
  EXPECT_EQ(kolev.find("други настройки"), std::string::npos);

  // The link is not followed, the unfinished copy and the stray name are named.
  std::vector<std::string> skipped;
  for (const auto& s : found.skipped) skipped.push_back(fs::path(s.path).filename().string() + ": " + s.reason);
  ASSERT_EQ(skipped.size(), 3u);
  EXPECT_NE(skipped[0].find("временен файл"), std::string::npos) << skipped[0];
  EXPECT_NE(skipped[1].find("връзките не се следват"), std::string::npos) << skipped[1];
  EXPECT_NE(skipped[2].find("не е копие от урок"), std::string::npos) << skipped[2];
  EXPECT_TRUE(found.unreadable.empty());
}

// What a student writes into a run record reaches the teacher's terminal only as text.
TEST_F(ClassFolderTest, ARunRecordsControlCharactersNeverReachTheTerminal) {
  const TemporaryFolder hostile{"lesson-class-hostile"};
  HandIn(hostile.path(), {"dana",
                          "lab-10",
                          "20261230-110000",
                          "2026-12-30T10:20:00+02:00",
                          "2026-12-30T11:00:00+02:00",
                          "\x1b]0;pwned\x07\x1b[2J",
                          "/home/dana/\x1b[31mFOS9.UFG",
                          "\x1b[8m",
                          {{"FOS9_02.TXT", "отговор на Дана"}},
                          {}});
  const tool::ClassAnswers found =
      tool::ReadClassFolder(hostile.path().string(), store, tool::LessonAnswerNames(store), Accounts());
  ASSERT_EQ(found.runs.size(), 1u);
  const std::string table = tool::AnswersTable(found);
  EXPECT_EQ(table.find('\x1b'), std::string::npos) << tool::Shown(table);
  EXPECT_EQ(table.find('\x07'), std::string::npos) << tool::Shown(table);
  EXPECT_NE(table.find("dana"), std::string::npos) << table;
}

TEST_F(ClassFolderTest, TheCsvCarriesNoFormulaAndNoControlCharacter) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tотстъп", "'\tотстъп"},
      {"\r=1", "'=1"},
      {std::string("a\0b\x01\x1b[31mc\x7f", 11), "ab[31mc"},
      {"ред\nвтори", "ред\nвтори"},
      {"обикновен текст", "обикновен текст"},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(tool::SpreadsheetText(given), expected) << tool::Shown(given);
  const std::string csv = tool::AnswersCsv(tool::ReadClassFolder(folder.string(), store, names, Accounts()));
  EXPECT_EQ(csv.find(";=HYPERLINK"), std::string::npos);
  EXPECT_NE(csv.find(";\"'=HYPERLINK(\"\"http://x\"\")\tнов опит\""), std::string::npos) << csv;
}

// A cell of the workbook as the independent reader gives it: "sheet!A1" -> its type and text.
std::map<std::string, std::string> ReadBack(const fs::path& workbook, const fs::path& out) {
  const std::string script =
      "import sys, openpyxl\n"
      "book = openpyxl.load_workbook(sys.argv[1])\n"
      "with open(sys.argv[2], 'w', encoding='utf-8') as out:\n"
      "    for sheet in book.worksheets:\n"
      "        for row in sheet.iter_rows():\n"
      "            for cell in row:\n"
      "                if cell.value is not None:\n"
      "                    text = str(cell.value).replace('\\\\', '\\\\\\\\').replace('\\n', '\\\\n')\n"
      "                    out.write(sheet.title + '!' + cell.coordinate + '\\t' + cell.data_type + text + '\\n')\n";
  Put(out.parent_path() / "read.py", script);
  const std::string command = "/usr/bin/python3 '" + (out.parent_path() / "read.py").string() + "' '" +
                              workbook.string() + "' '" + out.string() + "' 2>'" + out.string() + ".err'";
  const int status = std::system(command.c_str());
  std::map<std::string, std::string> cells;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream err(out.string() + ".err");
    ADD_FAILURE() << "openpyxl (python3-openpyxl, scripts/install-deps.sh test) could not read the workbook: "
                  << std::string(std::istreambuf_iterator<char>(err), {});
    return cells;
  }
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    std::string text;
    for (std::size_t k = tab + 1; k < line.size(); ++k) {
      if (line[k] == '\\' && k + 1 < line.size()) {
        text += line[k + 1] == 'n' ? '\n' : line[k + 1];
        ++k;
      } else {
        text += line[k];
      }
    }
    cells[line.substr(0, tab)] = text;
  }
  return cells;
}

std::string Column(std::size_t index) {
  std::string name;
  for (++index; index; index = (index - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (index - 1) % 26));
  return name;
}

// Every part of a workbook, by name, but its time of making ("docProps/core.xml").
std::map<std::string, std::string> WorkbookParts(const fs::path& workbook, const fs::path& out) {
  const std::string script =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1]) as book, open(sys.argv[2], 'w') as out:\n"
      "    for name in book.namelist():\n"
      "        if name != 'docProps/core.xml':\n"
      "            out.write(name + '\\t' + book.read(name).hex() + '\\n')\n";
  Put(out.parent_path() / "parts.py", script);
  const std::string command = "/usr/bin/python3 '" + (out.parent_path() / "parts.py").string() + "' '" +
                              workbook.string() + "' '" + out.string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << workbook;
  std::map<std::string, std::string> parts;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);)
    parts[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
  return parts;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The exports are written to their files as they are made; what they hold stays byte for byte what the
// exports gave when each was made whole first (the files in tests/data/answer-exports; the workbook's
// is the one that writes each text in its cell, which holds the same cells as the earlier one that
// gathered the texts in one table).
TEST(AnswerExports, EachExportWrittenAsItIsMadeHoldsTheSameBytesAsBefore) {
  const char* zone = std::getenv("TZ");
  const std::string earlierZone = zone ? zone : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  const tool::ClassAnswers answers = ExportFixture();
  const LessonStore store;
  const tool::Gradebook book = tool::BuildGradebook(answers, tool::TasksWithStatement(store));
  const fs::path expected = fs::path(LESSON_TEST_DATA) / "answer-exports";
  const TemporaryFolder out{"lesson-exports-test"};
  DiskFileServices files;
  const struct {
    const char* name;
    FileServices::Pieces content;
  } exports[] = {
      {"answers.csv", [&](const FileServices::Put& put) { return tool::WriteAnswersCsv(answers, put); }},
      {"answers.html", [&](const FileServices::Put& put) { return tool::WriteAnswersHtml(answers, put); }},
      {"answers.xlsx",
       [&](const FileServices::Put& put) { return tool::WriteAnswersWorkbook(answers, book, store, put); }},
  };
  for (const auto& e : exports) {
    SCOPED_TRACE(e.name);
    // An earlier file of the name is replaced.
    Put(out / e.name, "earlier");
    ASSERT_TRUE(files.ReplaceInPieces((out / e.name).string(), e.content));
    if (std::string(e.name).ends_with(".xlsx")) {
      const auto parts = WorkbookParts(out / e.name, out / "streamed.txt");
      EXPECT_GE(parts.size(), 8u);
      const auto before = WorkbookParts(expected / e.name, out / "expected.txt");
      EXPECT_EQ(parts.size(), before.size());
      for (const auto& [part, bytes] : before) {
        EXPECT_TRUE(parts.count(part) && parts.at(part) == bytes) << part << " differs";
      }
    } else {
      EXPECT_EQ(Read(out / e.name), Read(expected / e.name));
      EXPECT_GT(Read(out / e.name).size(), 1000u);
    }
  }
  // Gathered whole, as the tests and the window's text see them, they are the same bytes.
  EXPECT_EQ(tool::AnswersCsv(answers), Read(expected / "answers.csv"));
  EXPECT_EQ(tool::AnswersHtml(answers), Read(expected / "answers.html"));
  // An export whose file refuses a piece stops there.
  std::size_t taken = 0;
  EXPECT_FALSE(tool::WriteAnswersCsv(answers, [&](std::string_view) { return ++taken < 3; }));
  EXPECT_EQ(taken, 3u);
  if (zone)
    ::setenv("TZ", earlierZone.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST_F(ClassFolderTest, TheWorkbookReadBackByAnotherReaderHoldsTheGradebooksCells) {
  const tool::ClassAnswers found = tool::ReadClassFolder(folder.string(), store, names, Accounts());
  const tool::Gradebook book = tool::BuildGradebook(found, tool::TasksWithStatement(store));
  const auto bytes = tool::AnswersWorkbook(found, book, store);
  ASSERT_TRUE(bytes);
  const TemporaryFolder out{"lesson-workbook-test"};
  Put(out / "class.xlsx", *bytes);
  const auto cells = ReadBack(out / "class.xlsx", out / "cells.txt");
  ASSERT_FALSE(cells.empty());
  // "s" marks a text cell, "n" a number: nothing became a formula ("f").
  for (const auto& [where, text] : cells) EXPECT_NE(text.front(), 'f') << where;

  EXPECT_EQ(cells.at("Дневник!A1"), "sУченик");
  EXPECT_EQ(cells.at("Дневник!D1"), "sЗадача 1");
  EXPECT_EQ(cells.at("Дневник!R1"), "sЗадача 15");
  EXPECT_EQ(cells.at("Дневник!S1"), "sУроци");
  // Every cell of the gradebook, row by row.
  ASSERT_EQ(book.rows.size(), 3u);
  for (std::size_t r = 0; r < book.rows.size(); ++r) {
    const std::string row = std::to_string(r + 2);
    EXPECT_EQ(cells.at("Дневник!A" + row), "s" + book.rows[r].student);
    for (std::size_t t = 0; t < book.rows[r].cells.size(); ++t) {
      const std::string text = tool::CellText(book.rows[r].cells[t]);
      const auto cell = cells.find("Дневник!" + Column(3 + t) + row);
      if (text.empty())
        EXPECT_EQ(cell, cells.end()) << Column(3 + t) << row;
      else
        EXPECT_EQ(cell != cells.end() ? cell->second : "", "s" + text) << Column(3 + t) << row;
    }
  }
  // Rows: ivanov, kolev, petrova.
  EXPECT_NE(cells.at("Дневник!S2").find("Изход, 40 мин 9 с"), std::string::npos) << cells.at("Дневник!S2");
  EXPECT_NE(cells.at("Дневник!T3").find("файловете не са на акаунта"), std::string::npos);

  // Every answer, with its task as a number and the student's text as text, a formula's too.
  std::size_t answers = 0;
  for (const auto& file : found.files) answers += file.answers.size();
  EXPECT_EQ(cells.count("Отговори!A" + std::to_string(answers + 1)), 1u);
  EXPECT_EQ(cells.count("Отговори!A" + std::to_string(answers + 2)), 0u);
  bool formulaText = false;
  for (std::size_t r = 2; r <= answers + 1; ++r) {
    EXPECT_EQ(cells.at("Отговори!F" + std::to_string(r)).front(), 'n');
    if (cells.at("Отговори!K" + std::to_string(r)) == "s=HYPERLINK(\"http://x\")\tнов опит") formulaText = true;
  }
  EXPECT_TRUE(formulaText);
}

// The window's text as UTF-8 with LF.
std::string Text(const std::string& windows1251) {
  std::string text;
  for (const char c : cp1251::ToUtf8(windows1251))
    if (c != '\r') text += c;
  return text;
}

// The class's answers window on a class folder, read once on the window's own thread.
struct LoadedWindow {
  tk::Desktop desktop;
  ScriptedPlatform platform;
  MemoryFileServices files;
  tool::ClassAnswersWindow window;
  LoadedWindow(const LessonStore& store, const tool::AccountLookup& accounts, const std::string& where)
      : window(desktop, store, platform, files,
               {nullptr, accounts, [where] { return std::optional<std::string>(where); }}) {
    window.background = false;
    window.Load();  // the class folder, without a question
  }
};

TEST_F(ClassFolderTest, TheWindowShowsTheGradebookAndRefreshesItselfWhileOpen) {
  LoadedWindow loaded(store, Accounts(), folder.string());
  auto& [desktop, platform, files, window] = loaded;
  EXPECT_TRUE(platform.fileChoices.empty());
  tk::Table& table = *window.gradebookTable;
  ASSERT_EQ(table.rowCount(), 3);
  ASSERT_EQ(table.headers().size(), 17u);
  EXPECT_EQ(Text(table.headers()[1]), "Уроци");
  EXPECT_EQ(Text(table.headers()[2]), "Задача 1");
  EXPECT_EQ(Text(table.headers()[16]), "Задача 15");
  EXPECT_EQ(Text(table.cell(0, 0)), "ivanov (Иван Иванов)");
  EXPECT_EQ(Text(table.cell(0, 4)), "написан, 31 знака");
  EXPECT_EQ(Text(table.cell(0, 1)), "2: " + tool::RunText(window.answers().runs[1]));
  EXPECT_TRUE(Text(table.cell(1, 1)).starts_with("! 1: ")) << "kolev's run is marked";
  // The message of a save stays over the next reading, while no cell is chosen.
  const TemporaryFolder saved{"lesson-class-saved"};
  platform.chosenFiles.push_back((saved / "class.csv").string());
  ASSERT_TRUE(window.SaveCsv());
  const std::string said = Text(window.statusLabel->caption);
  EXPECT_TRUE(said.starts_with("Записан е файлът")) << said;
  window.pollTimer.Tick();
  EXPECT_EQ(Text(window.statusLabel->caption), said);

  // One click on a cell: the answer beside the task's statement.
  table.UserClick(0, 4);
  EXPECT_EQ(Text(window.statementText->text()), "Задача 3\n" + tool::TaskStatement(store, 3));
  EXPECT_NE(tool::TaskStatement(store, 3).size(), 0u);
  EXPECT_TRUE(Text(window.answerText->text()).ends_with("\n\n=HYPERLINK(\"http://x\")\tнов опит"))
      << Text(window.answerText->text());
  table.UserClick(2, 2);
  EXPECT_NE(Text(window.answerText->text()).find("записан, 13 знака"), std::string::npos);
  EXPECT_NE(Text(window.answerText->text()).find("Внимание: други настройки"), std::string::npos);
  table.UserClick(1, 1);
  EXPECT_NE(Text(window.answerText->text()).find("lab-09: "), std::string::npos) << Text(window.answerText->text());
  table.UserClick(0, 4);

  // A run handed in while the window is open shows at the next tick; the cell chosen stays chosen.
  ASSERT_TRUE(window.pollTimer.enabled);
  EXPECT_EQ(window.pollTimer.interval, tool::ClassAnswersWindow::kPollMs);
  HandIn(folder, {"dimitrov",
                  "lab-10",
                  "20261230-105800",
                  "2026-12-30T10:18:00+02:00",
                  "2026-12-30T10:58:00+02:00",
                  "exit",
                  kLabSettings,
                  kLabSum,
                  {},
                  {{7, "ново предаване"}}});
  window.pollTimer.Tick();
  ASSERT_EQ(table.rowCount(), 4);
  EXPECT_EQ(Text(table.cell(0, 0)), "dimitrov");
  EXPECT_EQ(table.selectedRow(), 1);
  EXPECT_EQ(table.selectedColumn(), 4);
  EXPECT_TRUE(Text(window.answerText->text()).ends_with("нов опит"));

  // In the background: the reading runs beside the window and is taken in at a later tick.
  window.background = true;
  HandIn(folder, {"evtimov",
                  "lab-11",
                  "20261230-105900",
                  "2026-12-30T10:19:00+02:00",
                  "2026-12-30T10:59:00+02:00",
                  "exit",
                  kLabSettings,
                  kLabSum,
                  {},
                  {{8, "във фона"}}});
  for (int tick = 0; tick < 1000 && table.rowCount() < 5; ++tick) {
    window.pollTimer.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(table.rowCount(), 5);

  // The workbook goes where the teacher says, never into the class folder.
  platform.chosenFiles = {(folder / "class.xlsx").string(), "/elsewhere/class.xlsx"};
  EXPECT_FALSE(window.SaveXlsx());
  EXPECT_TRUE(window.SaveXlsx());
  EXPECT_TRUE(files.files.at("/elsewhere/class.xlsx").starts_with("PK"));
}

// An account lookup that waits (as one over a directory server may) until the test lets it go on; it
// gives up after a while, so that a reading done on the window's own thread ends the test instead of
// hanging it.
class HeldLookup {
 public:
  explicit HeldLookup(tool::AccountLookup accounts) : accounts_(std::move(accounts)) {}
  tool::AccountLookup Lookup() {
    return [this](const std::string& account) {
      if (!released_.load()) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_.load(); })) timedOut_ = true;
      }
      return accounts_(account);
    };
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }
  bool timedOut() const { return timedOut_; }

 private:
  tool::AccountLookup accounts_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> released_{false}, timedOut_{false};
};

// Ticks the window's reading timer until the reading runs no more.
void FinishReading(tool::ClassAnswersWindow& window) {
  for (int tick = 0; tick < 4000 && window.reading(); ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    window.readingTimer.Tick();
  }
  ASSERT_FALSE(window.reading());
}

TEST_F(ClassFolderTest, TheMenusReadingsRunBesideTheWindowWhichGoesOnMeanwhile) {
  tk::Desktop desktop;
  ScriptedPlatform platform;
  MemoryFileServices files;
  const std::string where = folder.string();
  HeldLookup held(Accounts());
  tool::ClassAnswersWindow window(desktop, store, platform, files,
                                  {nullptr, held.Lookup(), [where] { return std::optional<std::string>(where); }});
  // "Папката на класа" returns while the reading waits, and the window says what it reads.
  ASSERT_TRUE(window.ReadClassFolder());
  EXPECT_TRUE(window.reading());
  EXPECT_EQ(window.gradebookTable->rowCount(), 0);
  EXPECT_TRUE(window.readingTimer.enabled);
  EXPECT_EQ(Text(window.statusLabel->caption), "Чете се папката на класа „" + where + "“…");
  held.Release();
  FinishReading(window);
  EXPECT_FALSE(held.timedOut()) << "the reading held the window's own thread";
  EXPECT_EQ(window.gradebookTable->rowCount(), 3);
  EXPECT_EQ(Text(window.statusLabel->caption), "Щракнете клетка от дневника или ред, за да видите отговора.");
  EXPECT_FALSE(window.readingTimer.enabled);

  // Another folder chosen while a reading of the first runs: the first one's result is dropped when it
  // ends, and the folder chosen last is what the window shows.
  const TemporaryFolder otherFolder{"lesson-class-other"};
  fs::create_directory(otherFolder.path() / "novak");
  Put(otherFolder.path() / "novak" / "FOS9_04.TXT", Lesson("друга папка"));
  HeldLookup again(Accounts());
  tool::ClassAnswersWindow second(desktop, store, platform, files,
                                  {nullptr, again.Lookup(), [where] { return std::optional<std::string>(where); }});
  ASSERT_TRUE(second.ReadClassFolder());
  second.Collect({otherFolder.path().string()});
  EXPECT_EQ(Text(second.statusLabel->caption), "Четат се отговорите от „" + otherFolder.path().string() + "“…");
  again.Release();
  FinishReading(second);
  for (int tick = 0; tick < 4000 && second.readingTimer.enabled; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    second.readingTimer.Tick();
  }
  EXPECT_FALSE(second.readingTimer.enabled) << "the dropped reading is never let go";
  ASSERT_EQ(second.gradebookTable->rowCount(), 1);
  EXPECT_EQ(Text(second.gradebookTable->cell(0, 0)), "novak");
}

// A class folder of programs for the check in the window: each student's run hands in one answer of
// each of the tasks given, as its answer file and in its summary.
class ClassCheckWindowTest : public ClassFolderTest {
 protected:
  void HandInAnswers(const std::string& account, const std::string& stamp, const std::map<int, std::string>& tasks) {
    struct Run run = {
        account, "lab-20", stamp, "2026-12-30T10:15:00+02:00", "2026-12-30T10:55:00+02:00", "exit", kLabSettings,
        kLabSum, {},       tasks};
    for (const auto& [task, text] : tasks)
      run.answers[(task < 10 ? "FOS9_0" : "FOS9_") + std::to_string(task) + ".TXT"] = text;
    HandIn(programs, run);
  }

  // The window on `programs`, read at once.
  std::unique_ptr<tool::ClassAnswersWindow> Window() {
    const std::string where = programs.string();
    auto window = std::make_unique<tool::ClassAnswersWindow>(
        desktop, store, platform, files,
        tool::ClassSources{nullptr, Accounts(), [where] { return std::optional<std::string>(where); }});
    window->background = false;
    window->Load();
    return window;
  }

  // Ticks the check's timer until the check has ended.
  static void Finish(tool::ClassAnswersWindow& window) {
    for (int tick = 0; tick < 6000 && window.checking(); ++tick) {
      window.checkTimer.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(window.checking());
    EXPECT_FALSE(window.checkTimer.enabled);
  }

  // The gradebook's cell of the student's task (UTF-8).
  static std::string Cell(const tool::ClassAnswersWindow& window, const std::string& student, int task) {
    const tk::Table& table = *window.gradebookTable;
    for (int r = 0; r < table.rowCount(); ++r)
      if (Text(table.cell(r, 0)).starts_with(student)) return Text(table.cell(r, task + 1));
    return "(no row of " + student + ")";
  }
  static void Click(tool::ClassAnswersWindow& window, const std::string& student, int task) {
    tk::Table& table = *window.gradebookTable;
    for (int r = 0; r < table.rowCount(); ++r)
      if (Text(table.cell(r, 0)).starts_with(student)) table.UserClick(r, task + 1);
  }

  const TemporaryFolder programsFolder_{"lesson-class-programs"};
  const fs::path programs = programsFolder_.path();
  tk::Desktop desktop;
  ScriptedPlatform platform;
  MemoryFileServices files;
};

TEST_F(ClassCheckWindowTest, EachCellSaysHowItsProgramDidAndAClickShowsTheWholeResult) {
  if (!checking::CanSandbox()) GTEST_SKIP() << "bubblewrap cannot make its namespaces here";
  using namespace programs;
  HandInAnswers("ivanov", "20261230-105500",
                {{1, "izvor.txt се отваря с \"r\", а kopie.txt – с \"w\"."}, {2, kRightTask2}});
  HandInAnswers("petrova", "20261230-105501", {{2, kWrongTask2}});
  HandInAnswers("kolev", "20261230-105502", {{3, kNotCompilingTask3}});
  HandInAnswers("dimitrov", "20261230-105503", {{2, kRightTask2}});  // the same text: checked once
  const auto window = Window();
  ASSERT_EQ(window->gradebookTable->rowCount(), 4);
  EXPECT_TRUE(Cell(*window, "ivanov", 2).starts_with("записан, "));
  EXPECT_EQ(Cell(*window, "ivanov", 2).find(';'), std::string::npos) << "not checked yet";
  ASSERT_TRUE(window->mnu_CheckPrograms.enabled);
  EXPECT_FALSE(window->mnu_StopCheck.enabled);

  window->mnu_CheckPrograms.onClick();
  EXPECT_TRUE(window->checking());
  EXPECT_FALSE(window->mnu_CheckPrograms.enabled);
  EXPECT_TRUE(window->mnu_StopCheck.enabled);
  Finish(*window);
  EXPECT_EQ(Text(window->checkLabel->caption), "Проверени са всички 4 отговора.");
  EXPECT_FALSE(window->checkProgress->visible);
  EXPECT_TRUE(window->mnu_CheckPrograms.enabled);
  EXPECT_FALSE(window->mnu_StopCheck.enabled);

  const struct {
    const char* student;
    int task;
    const char* cell;   // after "; " in the cell
    const char* shown;  // the whole result, beside the answer after a click
  } expected[] = {
      {"ivanov", 2, "3 от 3 примера", "3 от 3 примера"},
      {"dimitrov", 2, "3 от 3 примера", "3 от 3 примера"},
      {"petrova", 2, "1 от 3 примера",
       "1 от 3 примера; пример „пример от условието“ – на екрана липсва редът „Средно: 4.00“, а първият ред е "
       "„Сбор: 20“"},
      {"kolev", 3, "не се компилира: main.c:6:5: error: expected ‘,’ or ‘;’ before ‘return’",
       "не се компилира: main.c:6:5: error: expected ‘,’ or ‘;’ before ‘return’"},
      {"ivanov", 1, "не е програма (няма ред #include), затова не е компилиран",
       "не е програма (няма ред #include), затова не е компилиран"},
  };
  for (const auto& e : expected) {
    const std::string cell = Cell(*window, e.student, e.task);
    EXPECT_TRUE(cell.starts_with("записан, ") && cell.ends_with(std::string(" знака; ") + e.cell))
        << e.student << " " << e.task << ": " << cell;
    Click(*window, e.student, e.task);
    const std::string shown = Text(window->answerText->text());
    EXPECT_NE(shown.find(std::string("\nПроверка: ") + e.shown + "\n"), std::string::npos) << shown;
  }

  // The workbook's gradebook carries the results as the window's cells do.
  platform.chosenFiles = {"/elsewhere/class.xlsx"};
  ASSERT_TRUE(window->SaveXlsx());
  const TemporaryFolder out{"lesson-workbook-test"};
  Put(out / "class.xlsx", files.files.at("/elsewhere/class.xlsx"));
  const auto sheet = ReadBack(out / "class.xlsx", out / "cells.txt");
  std::size_t checkedCells = 0;
  for (const auto& [where, text] : sheet)
    if (where.starts_with("Дневник!") && text.find(" знака; ") != std::string::npos) ++checkedCells;
  EXPECT_EQ(checkedCells, 5u);
  EXPECT_EQ(sheet.at("Дневник!E5"), "s" + Cell(*window, "petrova", 2));

  // A reading of the folder keeps the results of the answers whose text is the same; an answer typed
  // anew has none until it is checked.
  HandInAnswers("petrova", "20261230-115501", {{2, std::string(kWrongTask2) + "// поправям\n"}});
  window->pollTimer.Tick();
  ASSERT_TRUE(Cell(*window, "petrova", 2).starts_with("записан, "));
  EXPECT_EQ(Cell(*window, "petrova", 2).find(';'), std::string::npos) << Cell(*window, "petrova", 2);
  EXPECT_TRUE(Cell(*window, "ivanov", 2).ends_with("; 3 от 3 примера"));
  EXPECT_TRUE(
      Cell(*window, "kolev", 3).ends_with("; не се компилира: main.c:6:5: error: expected ‘,’ or ‘;’ before ‘return’"));
  // Only the new text is checked the next time.
  ASSERT_TRUE(window->CheckPrograms());
  Finish(*window);
  EXPECT_EQ(Text(window->checkLabel->caption), "Проверен е 1 отговор.");
  EXPECT_TRUE(Cell(*window, "petrova", 2).ends_with("; 1 от 3 примера"));
  EXPECT_FALSE(window->CheckPrograms());
  EXPECT_EQ(Text(window->checkLabel->caption), "Всички отговори в дневника са проверени.");
}

TEST_F(ClassCheckWindowTest, AStoppedCheckLeavesTheWindowAsItWasAndSaysSo) {
  if (!checking::CanSandbox()) GTEST_SKIP() << "bubblewrap cannot make its namespaces here";
  // Programs that would each run until their 30 s limit, each a text of its own.
  for (int k = 0; k < 6; ++k)
    HandInAnswers("student" + std::to_string(k), "20261230-10550" + std::to_string(k),
                  {{3, std::string(programs::kHostileTask3) + "// " + std::to_string(k) + "\n"}});
  auto window = Window();
  window->checkOptions.run.wallMilliseconds = 30000;
  window->checkOptions.run.cpuSeconds = 30;
  ASSERT_TRUE(window->CheckPrograms());
  EXPECT_EQ(Text(window->checkLabel->caption), "Проверени 0 от 6 отговора…");
  EXPECT_TRUE(window->checkProgress->visible);
  EXPECT_EQ(window->checkProgress->value, 0);
  EXPECT_EQ(window->checkProgress->maximum, 6);
  // The window goes on while the programs run: a click shows the answer.
  Click(*window, "student2", 3);
  EXPECT_TRUE(Text(window->answerText->text()).ends_with("// 2\n"));
  EXPECT_FALSE(window->CheckPrograms()) << "one check at a time";

  // Stopped once the programs run.
  for (int tick = 0; tick < 50; ++tick) {
    window->checkTimer.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(window->checking());
  const auto stopAt = std::chrono::steady_clock::now();
  window->mnu_StopCheck.onClick();
  EXPECT_EQ(Text(window->checkLabel->caption), "Проверката спира…");
  EXPECT_FALSE(window->mnu_StopCheck.enabled);
  Finish(*window);
  EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(20)) << "the programs ran on";
  EXPECT_EQ(Text(window->checkLabel->caption),
            "Проверката е спряна: проверени 0 от 6 отговора, останалите не са проверени.");
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(Cell(*window, "student" + std::to_string(k), 3).find(';'), std::string::npos)
        << "a stopped check is no result";
  EXPECT_TRUE(window->mnu_CheckPrograms.enabled);
  Click(*window, "student4", 3);
  const std::string shown = Text(window->answerText->text());
  EXPECT_TRUE(shown.ends_with("// 4\n"));
  EXPECT_EQ(shown.find("Проверка:"), std::string::npos) << shown;

  // A window closed while its check runs stops the check (the window lives on hidden until it is made
  // again), and one destroyed meanwhile waits for nothing more.
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "closed");
    ASSERT_TRUE(window->CheckPrograms());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto closedAt = std::chrono::steady_clock::now();
    if (destroyed) {
      window.reset();
    } else {
      window->Close();
      EXPECT_FALSE(window->pollTimer.enabled);
      while (window->checking() && std::chrono::steady_clock::now() - closedAt < std::chrono::seconds(20)) {
        window->checkTimer.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_FALSE(window->checking());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - closedAt, std::chrono::seconds(20)) << "the programs ran on";
  }
}

// Without the compilers the check says what to install, and the answers stay unchecked.
TEST_F(ClassCheckWindowTest, TheWindowSaysWhatToInstallWhenACompilerIsMissing) {
  HandInAnswers("ivanov", "20261230-105500", {{2, programs::kRightTask2}});
  const auto window = Window();
  const TemporaryFolder empty("no-compilers");
  const char* old = std::getenv("PATH");
  const std::optional<std::string> path = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("PATH", empty.path().c_str(), 1);
  const bool started = window->CheckPrograms();
  Finish(*window);
  path ? setenv("PATH", path->c_str(), 1) : unsetenv("PATH");
  ASSERT_TRUE(started);
  EXPECT_TRUE(Text(window->checkLabel->caption)
                  .starts_with("Програмите не са проверени: за проверката на програмите липсва gcc, g++"))
      << Text(window->checkLabel->caption);
  EXPECT_NE(Text(window->checkLabel->caption).find("инсталирайте с „sudo apt install gcc g++"), std::string::npos);
  EXPECT_EQ(Cell(*window, "ivanov", 2).find(';'), std::string::npos);
  EXPECT_TRUE(window->mnu_CheckPrograms.enabled) << "once installed, the check can run again";
}

// collect without folders reads the class folder that the lab's lab.conf names.
TEST_F(ClassFolderTest, CollectReadsTheClassFolderThatTheLabsKeyFileNames) {
  const TemporaryFolder lab{"lesson-lab-conf"};
  fs::create_directories(lab / "fos9-lesson");
  const auto run = [&](const std::string& conf, const std::string& args) {
    Put(lab / "fos9-lesson" / "lab.conf", conf);
    const std::string command = "XDG_CONFIG_DIRS='" + lab.path().string() + "' '" LESSON_SETTINGS_TOOL "' collect " +
                                args + " >'" + (lab / "log").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream log(lab / "log");
    return std::pair{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(log), {})};
  };
  const auto [status, text] = run("# the lab\n\nunknown=1\nclass-folder=" + folder.string() + "\n",
                                  "--xlsx '" + (lab / "a.xlsx").string() + "'");
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("Папка на класа: „" + folder.string() + "“"), std::string::npos) << text;
  EXPECT_NE(text.find("petrova"), std::string::npos) << text;
  EXPECT_NE(text.find("Уроци:"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(lab / "a.xlsx"));
  for (const std::string conf : {"class-folder=relative/path\n", "class-folder=\n", "# nothing\n"}) {
    const auto [unset, why] = run(conf, "");
    EXPECT_EQ(unset, 2) << conf;
    EXPECT_NE(why.find("папката на класа не е зададена"), std::string::npos) << why;
  }
  // A class folder that cannot be read is status 1.
  const auto [missing, said] = run("class-folder=" + (folder / "missing").string() + "\n", "");
  EXPECT_EQ(missing, 1) << said;
}

// Every text the fixture handed in, by the file's name after its run's prefix and the task.
std::map<std::pair<std::string, int>, std::string> HandedInTexts() {
  return {{{"105512+FOS9_03.TXT", 3}, "fopen(\"a.txt\", \"r\")"},
          {{"105512+" + kSummary, 5}, "fprintf и fscanf"},
          {{"120000+" + kSummary, 3}, "=HYPERLINK(\"http://x\")\tнов опит"},
          {{"105600+FOS9_01.TXT", 1}, "ред\nвтори ред"},
          {{"105700+" + kSummary, 2}, "чуждо име"}};
}

// The answers keep no text once collected; each one read again from its file is the text handed in, and
// the exports made of the texts read again hold the bytes of the same exports made of the texts held.
TEST_F(ClassFolderTest, EachTextReadAgainIsTheOneItsFileHeldWhenCollected) {
  const tool::ClassAnswers found = tool::ReadClassFolder(folder.string(), store, names, Accounts());
  const auto handedIn = HandedInTexts();
  tool::ClassAnswers held = found;
  std::size_t seen = 0;
  for (tool::CollectedFile& file : held.files) {
    const auto texts = tool::TextsOf(file);
    ASSERT_TRUE(texts) << file.path;
    ASSERT_EQ(texts->size(), file.answers.size());
    // ACCOUNT+MACHINE+YYYYMMDD-HHMMSS+FILE: the time of day and the file.
    const std::string name = fs::path(file.path).filename().string();
    const std::string rest = name.substr(name.find('+', name.find('+') + 1) + 10);
    for (std::size_t k = 0; k < file.answers.size(); ++k) {
      EXPECT_FALSE(file.answers[k].text) << file.path;
      const auto expected = handedIn.find({rest, file.answers[k].task});
      ASSERT_NE(expected, handedIn.end()) << rest << " " << file.answers[k].task;
      EXPECT_EQ((*texts)[k], expected->second) << rest;
      EXPECT_EQ(file.answers[k].digest, places::Sha256(expected->second)) << rest;
      file.answers[k].text = expected->second;
      ++seen;
    }
  }
  EXPECT_EQ(seen, handedIn.size());
  const tool::Gradebook book = tool::BuildGradebook(found, tool::TasksWithStatement(store));
  EXPECT_EQ(tool::AnswersCsv(found), tool::AnswersCsv(held));
  EXPECT_EQ(tool::AnswersHtml(found), tool::AnswersHtml(held));
  const TemporaryFolder out{"lesson-read-again"};
  const auto workbook = [&](const tool::ClassAnswers& answers, const char* name) {
    const auto bytes = tool::AnswersWorkbook(answers, book, store);
    EXPECT_TRUE(bytes);
    Put(out / name, bytes.value_or(""));
    return WorkbookParts(out / name, out / (std::string(name) + ".txt"));
  };
  EXPECT_EQ(workbook(found, "read-again.xlsx"), workbook(held, "held.xlsx"));
}

// What may happen to a file between collecting and an export: each makes every export refuse, with the
// file named and the teacher told to collect again, and the earlier export stays as it was.
TEST_F(ClassFolderTest, AFileChangedAfterCollectingIsNeverExportedAsIfItWereTheSame) {
  const std::string answerFile = (folder / "ivanov+lab-07+20261230-105512+FOS9_03.TXT").string();
  const std::string summary = (folder / ("ivanov+lab-07+20261230-120000+" + kSummary)).string();
  const TemporaryFolder elsewhere{"lesson-read-again-elsewhere"};
  const struct {
    const char* what;
    const std::string& file;
    std::function<void(const std::string& file)> change;
    const char* said;
  } cases[] = {
      // The same length, another text.
      {"changed", answerFile, [](const std::string& f) { Put(f, Lesson("fopen(\"a.txt\", \"w\")")); },
       "е променен, след като отговорите бяха събрани"},
      {"truncated", summary, [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 5); },
       "е променен, след като отговорите бяха събрани"},
      {"removed", answerFile, [](const std::string& f) { fs::remove(f); },
       "е изтрит или преместен, след като отговорите бяха събрани"},
      // A link to a file with the very bytes collected: refused as a link all the same.
      {"a link", answerFile,
       [&](const std::string& f) {
         fs::copy_file(f, elsewhere / "same", fs::copy_options::overwrite_existing);
         fs::remove(f);
         fs::create_symlink(elsewhere / "same", f);
       },
       "е заменен с връзка, след като отговорите бяха събрани"},
      {"a named pipe", answerFile,
       [](const std::string& f) {
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       },
       "е заменен с нещо, което не е обикновен файл, след като отговорите бяха събрани"},
  };
  const TemporaryFolder out{"lesson-read-again-out"};
  DiskFileServices files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Read(c.file);
    const tool::ClassAnswers found = tool::ReadClassFolder(folder.string(), store, names, Accounts());
    const tool::Gradebook book = tool::BuildGradebook(found, tool::TasksWithStatement(store));
    c.change(c.file);
    const std::function<bool(const FileServices::Put&, std::string*)> exports[] = {
        [&](const FileServices::Put& put, std::string* trouble) { return tool::WriteAnswersCsv(found, put, trouble); },
        [&](const FileServices::Put& put, std::string* trouble) { return tool::WriteAnswersHtml(found, put, trouble); },
        [&](const FileServices::Put& put, std::string* trouble) {
          return tool::WriteAnswersWorkbook(found, book, store, put, trouble);
        },
    };
    for (const auto& content : exports) {
      Put(out / "class", "earlier");
      std::string trouble;
      EXPECT_FALSE(files.ReplaceInPieces((out / "class").string(),
                                         [&](const FileServices::Put& put) { return content(put, &trouble); }));
      EXPECT_EQ(Read(out / "class"), "earlier");
      EXPECT_EQ(trouble, "файлът с отговори „" + c.file + "“ " + c.said + "; съберете отговорите отново");
    }
    // Collected again, the class is what the folder holds now.
    fs::remove(c.file);
    Put(c.file, before);
  }
}

// The window shows a note instead of a text that is not the one collected, and refuses the export so.
TEST_F(ClassFolderTest, TheWindowNeverShowsAnotherTextThanTheOneCollected) {
  LoadedWindow loaded(store, Accounts(), folder.string());
  auto& [desktop, platform, files, window] = loaded;
  tk::Table& table = *window.gradebookTable;
  ASSERT_EQ(Text(table.cell(0, 4)), "написан, 31 знака");
  table.UserClick(0, 4);
  EXPECT_TRUE(Text(window.answerText->text()).ends_with("\n\n=HYPERLINK(\"http://x\")\tнов опит"));
  // The summary that holds ivanov's task 3 is written over with another text of the same length.
  const std::string summary = (folder / ("ivanov+lab-07+20261230-120000+" + kSummary)).string();
  Put(summary, Lesson("Има въведен текст по следните задачи:\nЗадача  3\n=HYPERLINK(\"http://y\")\tнов опит\n"));
  table.UserClick(0, 4);
  const std::string shown = Text(window.answerText->text());
  EXPECT_TRUE(shown.ends_with("\n\nТекстът на отговора не е показан: файлът с отговори „" + summary +
                              "“ е променен, след като отговорите бяха събрани; съберете отговорите отново."))
      << shown;
  EXPECT_EQ(shown.find("http://y"), std::string::npos);
  EXPECT_NE(shown.find("написан (от обобщението), 31 знака"), std::string::npos) << shown;
  // The other answers are still shown.
  table.UserClick(2, 2);
  EXPECT_TRUE(Text(window.answerText->text()).ends_with("\n\nред\nвтори ред"));

  files.files["/elsewhere/class.csv"] = "earlier";
  platform.chosenFiles.push_back("/elsewhere/class.csv");
  EXPECT_FALSE(window.SaveCsv());
  ASSERT_FALSE(platform.shown.empty());
  EXPECT_EQ(Text(platform.shown.back().text),
            "Файлът „/elsewhere/class.csv“ не може да бъде записан: файлът с отговори „" + summary +
                "“ е променен, след като отговорите бяха събрани; съберете отговорите отново.");
  EXPECT_EQ(files.files.at("/elsewhere/class.csv"), "earlier");
  // Read again, the class is what the folder holds now.
  window.pollTimer.Tick();
  table.UserClick(0, 4);
  EXPECT_TRUE(Text(window.answerText->text()).ends_with("\n\n=HYPERLINK(\"http://y\")\tнов опит"));
}

// A check of the programs never checks what lies in a changed file in place of the answer collected.
TEST(ClassAnswersWindowReadAgain, TheCheckPassesOverAnAnswerWhoseFileChangedAndSaysSo) {
  const TemporaryFolder homes{"lesson-check-changed"};
  fs::create_directories(homes / "pc01");
  const std::string answer = (homes / "pc01" / "FOS9_02.TXT").string();
  Put(answer, Lesson("не е програма"));
  tk::Desktop desktop;
  ScriptedPlatform platform;
  MemoryFileServices files;
  const LessonStore store;
  tool::ClassAnswersWindow window(desktop, store, platform, files, {nullptr, nullptr, nullptr});
  window.background = false;
  window.Collect({homes.path().string()});
  ASSERT_EQ(window.gradebookTable->rowCount(), 1);
  Put(answer, Lesson("#include <stdio.h>\nint main(void) { return 0; }\n"));
  EXPECT_FALSE(window.CheckPrograms());
  EXPECT_FALSE(window.checking());
  EXPECT_EQ(Text(window.checkLabel->caption), "Не е проверено: файлът с отговори „" + answer +
                                                  "“ е променен, след като отговорите бяха събрани; съберете "
                                                  "отговорите отново.");
}

// The class folder made as the recipe makes it (sticky, setgid, no reading for others): the group's
// member reads every run without any other right, one outside the group reads nothing.
// Why a file or folder could not be read, in the teacher's words, as collect and the window say it.
TEST(ClassFolderReasons, EachReasonIsSaidInWords) {
  const struct {
    int error;
    const char *folder, *file;
  } cases[] = {
      {EACCES, "нямате право да я четете", "нямате право да го четете"},
      {ENOENT, "няма такава папка", "файлът изчезна, докато се четеше папката"},
      {ESTALE, "сървърът не отговаря", "сървърът не отговаря"},
      {ETIMEDOUT, "сървърът не отговаря", "сървърът не отговаря"},
      {EIO, "входно-изходна грешка на диска или на връзката със сървъра",
       "входно-изходна грешка на диска или на връзката със сървъра"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(tool::FolderReason(c.error), c.folder);
    EXPECT_EQ(tool::FileReason(c.error), c.file);
    BoundedFile file;
    file.problem = ReadProblem::kOther;
    file.error = c.error;
    EXPECT_EQ(tool::ReadReason(file), c.file);
  }
  // The reader keeps the error it met: a file that cannot be opened for it.
  const TemporaryFolder scratch{"lesson-reason"};
  const BoundedFile missing = ReadBoundedFileAt(AT_FDCWD, (scratch / "gone.txt").string(), 100);
  EXPECT_EQ(missing.problem, ReadProblem::kMissing);
  EXPECT_EQ(missing.error, ENOENT);
}

// A teacher who may not read some of the class folder's files: collect names each with the reason,
// and ends with status 1; the window's status line names the first, and its list every one.
TEST_F(ClassFolderTest, WhatCannotBeReadIsNamedWithItsReason) {
  const bool root = ::getuid() == 0;
  const std::uint32_t teacher = root ? 65534 : ::getuid();
  if (root && !MayRunAs(teacher, LESSON_SETTINGS_TOOL))
    GTEST_SKIP() << "the account that acts as the teacher cannot reach " << LESSON_SETTINGS_TOOL;
  const TemporaryFolder lab{"lesson-lab-unreadable"};
  fs::permissions(lab.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const fs::path shared = lab / "class";
  fs::create_directory(shared);
  for (const auto& entry : fs::directory_iterator(folder))
    if (!entry.is_symlink() && entry.is_regular_file()) fs::copy_file(entry.path(), shared / entry.path().filename());
  fs::permissions(shared, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  for (const auto& entry : fs::directory_iterator(shared))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // As root the files are root's, closed to the teacher's account; as a user, closed to the user.
  const fs::path record = shared / "ivanov+lab-07+20261230-105512+run.txt";
  const fs::path answer = shared / "petrova+lab-08+20261230-105600+FOS9_01.TXT";
  for (const fs::path& closed : {record, answer}) fs::permissions(closed, fs::perms::none);
  fs::create_directories(lab / "conf" / "fos9-lesson");
  Put(lab / "conf" / "fos9-lesson" / "lab.conf", "class-folder=" + shared.string() + "\n");
  fs::permissions(lab / "conf", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(lab / "conf" / "fos9-lesson", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const fs::path out = lab / "out";
  fs::create_directory(out);
  fs::permissions(out, fs::perms::all);
  const int status = RunShellAs(teacher, {},
                                "XDG_CONFIG_DIRS='" + (lab / "conf").string() +
                                    "' '" LESSON_SETTINGS_TOOL "' collect >'" + (out / "log").string() + "' 2>&1");
  std::ifstream log(out / "log");
  const std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_EQ(status, 1) << text;
  const std::size_t list = text.find("Не могат да бъдат прочетени:\n");
  ASSERT_NE(list, std::string::npos) << text;
  for (const fs::path& closed : {record, answer})
    EXPECT_NE(text.find("  " + closed.string() + ": нямате право да го четете\n", list), std::string::npos) << text;
  EXPECT_NE(text.find("petrova"), std::string::npos) << "the rest is read: " << text;

  // The window, reading as its user, where that user may not read: a class folder that is not there.
  const std::string gone = (lab / "gone").string();
  LoadedWindow loaded(store, Accounts(), gone);
  auto& [desktop, platform, files, window] = loaded;
  EXPECT_EQ(Text(window.statusLabel->caption), "Не може да бъде прочетено: „" + gone + "“: няма такава папка.");
  EXPECT_EQ(Text(window.passedText->text()), "Не може да бъде прочетено: " + gone + ": няма такава папка");
  // Once it can be read, the status line says so no more.
  fs::copy(folder, gone);
  window.pollTimer.Tick();
  EXPECT_EQ(Text(window.statusLabel->caption), "Щракнете клетка от дневника или ред, за да видите отговора.");
}

TEST_F(ClassFolderTest, TheFoldersGroupIsTheOnlyRightTheTeacherNeeds) {
  const group* teachers = ::getgrnam("staff");
  if (::getuid() != 0 || !teachers) GTEST_SKIP() << "needs root and a group \"staff\" to act as a teacher";
  if (!MayRunAs(65534, LESSON_SETTINGS_TOOL))
    GTEST_SKIP() << "the account that acts as the teacher cannot reach " << LESSON_SETTINGS_TOOL;
  const TemporaryFolder lab{"lesson-lab-group"};
  fs::permissions(lab.path(), fs::perms::owner_all | fs::perms::others_exec);
  const fs::path shared = lab / "class";
  fs::create_directory(shared);
  for (const auto& entry : fs::directory_iterator(folder))
    if (!entry.is_symlink() && entry.is_regular_file()) {
      const fs::path copy = shared / entry.path().filename();
      fs::copy_file(entry.path(), copy);
      ASSERT_EQ(::chown(copy.c_str(), 0, teachers->gr_gid), 0);
      fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
  ASSERT_EQ(::chown(shared.c_str(), 0, teachers->gr_gid), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 03773), 0);
  fs::create_directories(lab / "conf" / "fos9-lesson");
  Put(lab / "conf" / "fos9-lesson" / "lab.conf", "class-folder=" + shared.string() + "\n");
  fs::permissions(lab / "conf", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(lab / "conf" / "fos9-lesson", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const auto run = [&](const std::vector<std::uint32_t>& groups) {
    return RunShellAs(
        65534, groups,
        "XDG_CONFIG_DIRS='" + (lab / "conf").string() + "' '" LESSON_SETTINGS_TOOL "' collect >/dev/null 2>&1");
  };
  EXPECT_EQ(run({static_cast<std::uint32_t>(teachers->gr_gid)}), 0);
  EXPECT_EQ(run({}), 1) << "outside the group the folder cannot be listed";
}

}  // namespace
}  // namespace lesson::testing
