// Saving the displayed task from "Запис".
#include "config/answers_summary.h"
#include "support/temporary_folder.h"
#include "support/text_lines.h"
#include "workspace_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

// Every line feed is the end of a CR LF.
bool OnlyCrLf(const std::string& bytes) {
  // A carriage return without a line feed after it is refused as well, so "\r\r\n" fails at its
  // first character and a text ending in "\r" fails at its last. Empty text passes.
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\n' && (k == 0 || bytes[k - 1] != '\r')) return false;
    if (bytes[k] == '\r' && (k + 1 == bytes.size() || bytes[k + 1] != '\n')) return false;
  }
  return true;
}

struct SavingFixture : WorkspaceFixture {
  // Flags 1, 11 and 15 are what the saving tests share; a test passes any others it needs, and
  // they are set before the workspace opens.
  Tavin_n& OpenForSaving(std::initializer_list<int> more = {}) {
    SetFlags(more);
    return Open({1, 11, 15});
  }
  // Item 1 writes the statement with the answer, item 2 the answer alone, item 3 the author's
  // solution. Open must have run, since w is used here.
  void Save(int item) {
    w->mnu_ZapReshen[item]->visible = true;  // item 3 is offered by the consultant
    w->mnu_ZapReshen[item]->UserClick();
  }
};

TEST(Saving, EachTaskHasItsOwnFileNamedAfterTheLessonCode) {
  const struct {
    int task;
    const char* name;
  } cases[] = {{1, "FOS9_01.TXT"}, {7, "FOS9_07.TXT"}, {12, "FOS9_12.TXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavingFixture f;
    Tavin_n& w = f.OpenForSaving();
    // Task 1 is already on display after opening, so only the other tasks are chosen, each with
    // its switch question answered.
    if (c.task != 1) f.Choose(c.task, {Yes});
    w.Text_Un[0]->UserEdited("answer");
    f.Save(2);
    EXPECT_EQ(w.AnswerFileName, c.name);
    // Comparing the whole map also shows that no second file was written. The task number takes
    // two digits, so task 7 gives 07.
    EXPECT_EQ(f.files.files, (std::map<std::string, std::string>{{c.name, "answer"}}));
  }
}

TEST(Saving, EveryTaskSavesAndSummarisesOnlyWhatWasTyped) {
  // The lesson's data holds a space for every answer not given yet. Typed after it, five letters would
  // be six characters in task 7 and five in task 1; they are five in both, and the files hold them alone.
  for (const std::string letters : {"abcde", "abcdef"}) {
    SCOPED_TRACE(letters);
    SavingFixture f;
    // Flag 12 is added because the summary written on leaving the lesson is checked as well.
    Tavin_n& w = f.OpenForSaving({12});
    ASSERT_EQ(f.store.List_Un[3].at(7), " ");
    for (const int task : {1, 7}) {
      if (task != 1) f.Choose(task, {Yes});
      // The space kept in the store for an answer not yet given must not reach the field, or the
      // typed letters would follow it and be one character longer.
      EXPECT_EQ(w.Text_Un[0]->text(), "");
      w.Text_Un[0]->UserReplaced(w.Text_Un[0]->text().size(), 0, letters);  // typed at the end
      f.Save(2);
      EXPECT_EQ(f.files.files.at(task == 1 ? "FOS9_01.TXT" : "FOS9_07.TXT"), letters);
    }
    // Going back to the lesson stores the answer of task 7, still on display; task 1's was stored
    // when task 7 was chosen.
    w.mnu_IzhodN->UserClick();
    EXPECT_EQ(f.store.List_Un[3].at(7), letters);
    f.platform.answers = {Yes};
    f.session.tavin().Izhod.UserClick();
    // The summary lists answers of more than five characters. "abcde" has five and leaves only the
    // header and an empty line, while "abcdef" has six and appears under both tasks.
    const std::string listed =
        letters.size() > 5 ? W("Задача  1\r\n") + letters + "\r\n" + W("Задача  7\r\n") + letters + "\r\n" : "";
    EXPECT_EQ(f.files.files.at(ContactMailbox2()), SummaryHeader() + "\r\n" + listed);
  }
}

TEST(Saving, ASecondSaveLeavesOnlyTheSecondContent) {
  SavingFixture f;
  Tavin_n& w = f.OpenForSaving();
  // The first answer is the longer one on purpose: if a save only wrote over the start of the
  // file, the end of this text would remain behind "second".
  w.Text_Un[0]->UserEdited("first answer, rather long");
  f.Save(2);
  w.Text_Un[0]->UserEdited("second");
  f.Save(2);
  EXPECT_EQ(f.files.files.at("FOS9_01.TXT"), "second");
}

TEST(Saving, StatementAndAnswerOfTaskOneLineByLine) {
  SavingFixture f;
  Tavin_n& w = f.OpenForSaving();
  w.Text_Un[0]->UserEdited(W("ред едно\r\nред две"));
  f.Save(1);
  std::vector<std::string> expected{W("Условие на задачата:"), ""};
  for (int i = 2; i <= 9; ++i) expected.push_back(f.store.Uslowie_L[1].at(i));
  ASSERT_EQ(f.store.Uslowie_L[1].at(10), "");  // so the next heading starts a line of its own
  for (const char* line : {"Представено решение:", "ред едно", "ред две"}) expected.push_back(W(line));
  const std::string& bytes = f.files.files.at("FOS9_01.TXT");
  EXPECT_EQ(SplitCrLf(bytes), expected);
  EXPECT_TRUE(OnlyCrLf(bytes));
}

TEST(Saving, AnEmptyAnswerGivesAnEmptyFile) {
  SavingFixture f;
  Tavin_n& w = f.OpenForSaving();
  // An existing file tells an empty save apart from no save at all: its old text must be gone.
  f.files.files["FOS9_01.TXT"] = "an earlier save";
  w.Text_Un[0]->UserEdited("");
  f.Save(2);
  EXPECT_EQ(f.files.files.at("FOS9_01.TXT"), "");
}

TEST(Saving, BytesAreWindows1251WithCrLf) {
  SavingFixture f;
  Tavin_n& w = f.OpenForSaving();
  // Covers Cyrillic letters on both sides of a line break. Each must become a single byte, such as
  // FF for the last letter of the first line, and nothing follows the final letter, not even a
  // line end.
  w.Text_Un[0]->UserEdited(W("Път: я\r\nЖ"));
  f.Save(1);
  const std::string& bytes = f.files.files.at("FOS9_01.TXT");
  EXPECT_TRUE(bytes.starts_with("\xD3\xF1\xEB\xEE\xE2\xE8\xE5 \xED\xE0 \xE7\xE0\xE4\xE0\xF7\xE0\xF2\xE0:\r\n\r\n"));
  EXPECT_TRUE(
      bytes.ends_with("\xCF\xF0\xE5\xE4\xF1\xF2\xE0\xE2\xE5\xED\xEE \xF0\xE5\xF8\xE5\xED\xE8\xE5:\r\n"
                      "\xCF\xFA\xF2: \xFF\r\n\xC6"));
  EXPECT_TRUE(OnlyCrLf(bytes));
}

TEST(Saving, TheAuthorsSolutionIsWrittenAsShown) {
  SavingFixture f;
  f.SetTask(1, "1", "0", "1");
  Tavin_n& w = f.OpenForSaving();
  w.Text_Un[0]->UserEdited("mine");
  // The ticks use up the short time set above, after which field 3 shows the solution that item 3
  // writes.
  f.Tick(12);
  ASSERT_EQ(w.Text_Un[3]->text(), f.Solution(1));
  f.Save(3);
  EXPECT_EQ(f.files.files.at("FOS9_01.TXT"), f.Solution(1));
  // Both items write to the task's one file, so the later save replaces the solution. The answer
  // itself was not changed by saving the solution.
  f.Save(2);
  EXPECT_EQ(f.files.files.at("FOS9_01.TXT"), "mine");
}

TEST(Saving, TheAuthorsSolutionWithoutASolutionOnDisplayWritesNothingAndSaysSo) {
  SavingFixture f;
  Tavin_n& w = f.OpenForSaving();
  f.Choose(2, {Yes});
  const std::string answer = W("Отговорът на ученика, записан по-рано от него, е тук.");
  // Saved first so that the file has content, which every refused save below must leave as it is.
  w.Text_Un[0]->UserEdited(answer);
  f.Save(2);
  ASSERT_EQ(f.files.files.at("FOS9_02.TXT"), answer);
  // Task 2 has no author's solution: after "Консултант" its field says so. Neither that notice nor the
  // one that a solution may not be viewed, nor an empty field, is an author's solution.
  w.mnu_Konsultant->UserClick();
  // The solution field is filled by a tick after the consultant command, not by the command
  // itself.
  f.Tick(1);
  const std::string revealed = w.Text_Un[3]->text();
  ASSERT_EQ(revealed, kNoAuthorsSolution);
  // The field's content decides whether there is a solution: both notices, an empty field and one
  // with only spaces and line ends are refused.
  for (const std::string& field : {revealed, kNoSolution, std::string(), std::string(" \r\n\r\n")}) {
    w.Text_Un[3]->SetText(field);
    const std::size_t before = f.platform.shown.size();
    // Clicked without the Save helper, because the consultant has already made item 3 visible.
    w.mnu_ZapReshen[3]->UserClick();
    EXPECT_EQ(f.files.files, (std::map<std::string, std::string>{{"FOS9_02.TXT", answer}}));
    ASSERT_EQ(f.platform.shown.size(), before + 1);
    const MessageBoxRequest& box = f.platform.shown.back();
    EXPECT_EQ(box.text, W("За тази задача няма решение на автора, което да бъде записано.\r\n"
                          "Файлът FOS9_02.TXT остава непроменен."));
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::Critical);
  }
}

TEST(Saving, AFailedSaveOfTheAuthorsSolutionSpeaksOfTheSolution) {
  SavingFixture f;
  f.SetTask(1, "1", "0", "1");
  Tavin_n& w = f.OpenForSaving();
  f.Tick(12);
  ASSERT_EQ(w.Text_Un[3]->text(), f.Solution(1));
  f.files.unwritable.insert("FOS9_01.TXT");
  // The reason chosen here supplies the part after the colon. The rest of the message speaks of
  // the solution and its field, where a failed save of an answer names the answer.
  f.files.unwritableBecause = WriteError::kReadOnly;
  f.Save(3);
  EXPECT_EQ(f.files.files.count("FOS9_01.TXT"), 0u);
  EXPECT_EQ(f.platform.shown.back().text,
            W("Решението на автора не можа да бъде записано във файла FOS9_01.TXT: дискът е достъпен само за четене."
              "\r\nРешението остава в полето за решение и можете да опитате отново."));
}

TEST(Saving, TheFirstSaveUnlocksATaskListThatFlag1Locked) {
  SavingFixture f;
  // Flag 1 is left out, so the task list starts locked. Open would go with flags of its own, so
  // the steps to the workspace are done by hand.
  f.SetFlags({11});
  f.ListTasks(15);
  f.Start().mnu_Wyprosi_Click();
  // Save works through the fixture's w, which has to be set here because Open was not used.
  Tavin_n& w = *(f.w = &f.session.tavin_n());
  EXPECT_FALSE(w.List_Un[1]->enabled);
  f.Save(2);
  EXPECT_TRUE(w.List_Un[1]->enabled);
}

TEST(Saving, AFailedSaveKeepsTheEarlierFileAndTheAnswerAndSaysSo) {
  SavingFixture f;
  Tavin_n& w = f.OpenForSaving();
  // The earlier content has a line end and a byte outside ASCII, so any rewriting or conversion of
  // the file would show in the comparison.
  f.files.files["FOS9_01.TXT"] = "earlier\r\n\xC0";
  // No reason is set, so the fake's default applies, and the message below expects it to be the
  // missing permission.
  f.files.unwritable.insert("FOS9_01.TXT");
  w.Text_Un[0]->UserEdited(W("нов отговор"));
  const std::size_t before = f.platform.shown.size();
  f.Save(2);
  EXPECT_EQ(f.files.files.at("FOS9_01.TXT"), "earlier\r\n\xC0");
  EXPECT_EQ(w.Text_Un[0]->text(), W("нов отговор"));
  ASSERT_EQ(f.platform.shown.size(), before + 1);
  const MessageBoxRequest& box = f.platform.shown.back();
  EXPECT_EQ(box.title, W("Електронен урок"));
  EXPECT_EQ(box.text, W("Отговорът не можа да бъде записан във файла FOS9_01.TXT: нямате право да записвате в тази "
                        "папка или в този файл.\r\nОтговорът остава в полето за отговор и можете да опитате отново."));
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.icon, MessageIcon::Critical);
  // Once the file can be written again, the same answer is saved.
  f.files.unwritable.clear();
  // A successful save shows no box, so the count stays at the single failure message.
  f.Save(2);
  EXPECT_EQ(f.files.files.at("FOS9_01.TXT"), W("нов отговор"));
  EXPECT_EQ(f.platform.shown.size(), before + 1);
}

TEST(Saving, AFailedSaveSaysWhyItFailed) {
  const struct {
    WriteError error;
    const char* why;
  } cases[] = {{WriteError::kNoSpace, ": няма място на диска"},
               {WriteError::kNoPermission, ": нямате право да записвате в тази папка или в този файл"},
               {WriteError::kReadOnly, ": дискът е достъпен само за четене"},
               {WriteError::kNotRegularFile, ": името е заето от папка, връзка или друг специален файл"},
               {WriteError::kOther, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SavingFixture f;
    Tavin_n& w = f.OpenForSaving();
    f.files.unwritable.insert("FOS9_01.TXT");
    f.files.unwritableBecause = c.error;
    w.Text_Un[0]->UserEdited(W("нов отговор"));
    f.Save(2);
    EXPECT_EQ(f.platform.shown.back().text,
              W("Отговорът не можа да бъде записан във файла FOS9_01.TXT") + W(c.why) +
                  W(".\r\nОтговорът остава в полето за отговор и можете да опитате отново."));
  }
}

// The same on the real disk, in a folder of its own that becomes the current folder.
class SavingOnDisk : public ::testing::Test {
 protected:
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  // Only the folder's direct entries are listed, not what a subfolder holds.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // While it exists, file names without a path, like those the workspace saves under, refer to
  // this folder. Each test gets its own, because GoogleTest builds a new fixture object for every
  // test.
  const TemporaryCurrentFolder folder{"lesson-saving"};
};

TEST_F(SavingOnDisk, ReplacesTheFileWholeAndReportsAFailure) {
  LessonStore store;
  ScriptedPlatform platform;
  DiskFileServices files;
  tk::Desktop desktop;
  // Declared last and so destroyed first, while the store, platform, files and desktop it works on
  // still exist.
  LessonSession session{store, platform, files, desktop};
  // Without the workspace fixture, the test sets flags 1 and 11 and lists the 15 tasks itself,
  // before the command that opens the workspace.
  for (int n : {1, 11}) {
    store.PermissionFlags.set(n, "1");
    store.List_Un[4].set(n, "1");
  }
  for (int t = 1; t <= 15; ++t) store.List_Un[1].add(store.Uslowie_L[0].at(t));
  session.tavin().mnu_Wyprosi_Click();
  Tavin_n& w = session.tavin_n();

  // The stream is a temporary and closes at the end of the statement, so the old content is on
  // disk before the save replaces it.
  std::ofstream(folder / "FOS9_01.TXT", std::ios::binary) << "an earlier, longer answer";
  w.Text_Un[0]->UserEdited(W("отговор\r\nвтори ред"));
  w.mnu_ZapReshen_Click(2);
  EXPECT_EQ(files.ReadAll("FOS9_01.TXT"), W("отговор\r\nвтори ред"));
  // The new file has to be the only entry: a save that left a helper file beside it would fail
  // here.
  EXPECT_EQ(Names(), std::vector<std::string>{"FOS9_01.TXT"});

  // Task 2's file name is taken by a folder: the save fails and nothing else changes.
  platform.answers = {Yes};
  w.List_Un[1]->UserClick(1);
  std::filesystem::create_directory(folder / "FOS9_02.TXT");
  // The file inside shows that the failed save neither replaced nor emptied the folder that holds
  // task 2's name.
  std::ofstream(folder / "FOS9_02.TXT" / "inside", std::ios::binary) << "kept";
  w.Text_Un[0]->UserEdited("task two");
  const std::size_t before = platform.shown.size();
  w.mnu_ZapReshen_Click(2);
  ASSERT_EQ(platform.shown.size(), before + 1);
  EXPECT_NE(platform.shown.back().text.find("FOS9_02.TXT"), std::string::npos);
  EXPECT_EQ(w.Text_Un[0]->text(), "task two");
  EXPECT_EQ(Names(), (std::vector<std::string>{"FOS9_01.TXT", "FOS9_02.TXT"}));
  EXPECT_EQ(files.ReadAll("FOS9_02.TXT/inside"), "kept");
}

}  // namespace
}  // namespace lesson::testing
