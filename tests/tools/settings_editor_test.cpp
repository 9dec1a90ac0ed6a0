// The settings editor window on the toolkit model: clicks, typing and answered message boxes.

#include "tools/settings_editor.h"
#include "config/permission_flags.h"
#include "config/settings_file.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "support/memory_files.h"
#include "support/scripted_platform.h"
#include "support/temporary_folder.h"
#include "tools/presets.h"
#include "tools/settings_description.h"
#include "tools/settings_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>

namespace lesson::testing {
namespace {

using tool::SettingsEditor;

// The window reads through the function given to the constructor and writes through `files`. Both
// use the same map, so a saved file can be loaded again without touching the disk. Questions and
// messages go to `platform`, which records them in `shown` and replies with the prepared
// `answers`.
class SettingsEditorTest : public ::testing::Test {
 protected:
  // The reader imitates the bounded read of a real file: it tells a missing file from one that is
  // too large. The limit is inclusive, so a file of exactly `most` bytes is still read.
  SettingsEditorTest()
      : editor(desktop, store, platform, files, [this](const std::string& name, std::size_t most) {
          tool::BoundedFile file;
          const auto it = files.files.find(name);
          if (it == files.files.end()) {
            file.problem = tool::ReadProblem::kMissing;
          } else if (it->second.size() > most) {
            // Only the size is given back, without bytes, so that the window can name the size
            // without holding the content.
            file.problem = tool::ReadProblem::kTooLarge;
            file.size = it->second.size();
          } else {
            file.bytes = it->second;
            file.size = file.bytes.size();
          }
          return file;
        }) {}

  // Types into a box as the user does.
  static void Type(tk::TextBox* box, const std::string& utf8) { box->UserEdited(cp1251::FromUtf8(utf8).text); }
  std::string Problems() const { return cp1251::ToUtf8(editor.problemsLabel->caption.get()); }

  // The order matters: the editor is built with references to the members above it, so it has to
  // be declared last, to be made after them and destroyed before them.
  LessonStore store;
  tk::Desktop desktop;
  ScriptedPlatform platform;
  MemoryFileServices files;
  SettingsEditor editor;
};

TEST_F(SettingsEditorTest, PresetTwoFlagsAndATaskTimeReachTheLesson) {
  // No such file is in the map. The window then starts from the built-in values, without a message
  // and without counting them as a change.
  editor.Load("FOS9.UFG");
  EXPECT_FALSE(editor.changed());
  // The revision is kept to compare with later: new rows in the list are of no use if the view is
  // not told to draw them.
  const auto shownRevision = editor.taskList->list().revision();
  editor.presetItems[1]->UserClick();  // class45
  EXPECT_NE(editor.taskList->list().revision(), shownRevision) << "the list's view must see the new rows";
  EXPECT_TRUE(editor.flagBoxes[flag::kGlossary - 1]->checked);
  editor.flagBoxes[flag::kGlossary - 1]->UserClick();  // glossary off
  editor.flagBoxes[16]->UserClick();                   // flag 17 off: the plan waits for each point
  // Rows count from 0, and from here on the time, level and hint boxes belong to the chosen task.
  editor.taskList->UserClick(2);                       // task 3
  EXPECT_EQ(editor.timeBox->text(), "10:00");
  Type(editor.timeBox, "15:00");
  EXPECT_NE(cp1251::ToUtf8(editor.taskList->list().at(2)).find("часовник 15 мин 00 с"), std::string::npos)
      << cp1251::ToUtf8(editor.taskList->list().at(2));
  // This sentence is what the label says when there is neither an error nor a note; other tests
  // compare with it for the same reason.
  EXPECT_EQ(Problems(), "Настройките могат да бъдат записани.");
  EXPECT_EQ(cp1251::ToUtf8(editor.captionLabel->caption.get()),
            "Заглавието на урока ще бъде:\nTavin - урочно съдържание. Файлове и взаимодействие с ОС  Версия  .96 от  "
            "20091028");
  EXPECT_EQ(cp1251::ToUtf8(editor.totalLabel->caption.get()), "Целият план се разглежда за 4 мин 56 с");
  EXPECT_TRUE(editor.changed());
  ASSERT_TRUE(editor.Save());
  EXPECT_FALSE(editor.changed());
  EXPECT_TRUE(platform.shown.empty());

  // A second store, loaded by the lesson's own reader, shows that the bytes written mean to the
  // lesson what the window meant.
  LessonStore lesson;
  LoadSettingsFile(lesson, files, platform);
  EXPECT_TRUE(platform.shown.empty());
  EXPECT_EQ(GetFlag(lesson, flag::kGlossary), 0);
  EXPECT_EQ(GetFlag(lesson, 17), 0);
  EXPECT_EQ(GetFlag(lesson, 5), 1);
  // 15:00 is 15 * 60 = 900 seconds; the lesson keeps it as text under the task's number, not under
  // the row's index.
  EXPECT_EQ(lesson.Wremena[1].at(3), "900");
  // The expected settings are the preset plus the three edits, so the comparison also catches a
  // field that changed without being touched.
  auto expected = *tool::PresetSettings("class45", store);
  expected.flags[flag::kGlossary - 1] = false;
  expected.flags[16] = false;
  expected.tasks[2].time = 900;
  EXPECT_EQ(editor.settings(), expected);
}

TEST_F(SettingsEditorTest, RefusalsAreShownAndNothingIsWritten) {
  files.files["FOS9.UFG"] = "earlier";  // not a settings file: shown as such, built-in values instead
  editor.Load("FOS9.UFG");
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_NE(cp1251::ToUtf8(platform.shown[0].text).find("7 байта, а трябва да има точно 600"), std::string::npos);
  // Row 4 is task 5, the number that the message has to name.
  editor.taskList->UserClick(4);
  Type(editor.levelBox, "12");
  EXPECT_NE(Problems().find("Грешка: нивото на задача 5: стойността 12 е извън границите от 0 до 9"), std::string::npos)
      << Problems();
  // Now two fields are wrong at once, and the newer error has to be shown.
  Type(editor.keptBox, "x");
  EXPECT_NE(Problems().find("„x“ не е цяло число"), std::string::npos) << Problems();
  EXPECT_FALSE(editor.Save());
  // One error is repaired, the level of 12 remains, so the save is refused again, this time for
  // the level.
  Type(editor.keptBox, "15");
  EXPECT_FALSE(editor.Save());
  // One message from loading and one from each refused save.
  ASSERT_EQ(platform.shown.size(), 3u);
  EXPECT_NE(cp1251::ToUtf8(platform.shown[2].text).find("стойността 12"), std::string::npos);
  EXPECT_EQ(files.files["FOS9.UFG"], "earlier");

  // With the last wrong field repaired, the next save gets as far as writing and fails there
  // instead.
  Type(editor.levelBox, "1");
  files.unwritable.insert("FOS9.UFG");
  platform.answers = {MessageAnswer::Yes};  // the file it could not read is to be replaced
  EXPECT_FALSE(editor.Save());
  EXPECT_NE(cp1251::ToUtf8(platform.shown.back().text).find("нямате право да записвате"), std::string::npos)
      << cp1251::ToUtf8(platform.shown.back().text);
  EXPECT_EQ(files.files["FOS9.UFG"], "earlier");
  // A failed write must not mark the settings as saved, or closing the window would lose them
  // without a question.
  EXPECT_TRUE(editor.changed());
}

TEST_F(SettingsEditorTest, SaveAsProposesTheLessonsNameAndAsksAboutAnother) {
  editor.Load("FOS9.UFG");
  platform.chosenFiles = {"other.UFG"};
  // Answers the question about a name other than the lesson's. With No nothing is written and
  // SaveAs reports false.
  platform.answers = {MessageAnswer::No};
  EXPECT_FALSE(editor.SaveAs());
  EXPECT_EQ(platform.fileChoices.back().proposedName, "FOS9.UFG");
  EXPECT_TRUE(platform.fileChoices.back().forSaving);
  EXPECT_FALSE(files.files.count("other.UFG"));
  // The file choice and the answer are given anew, since the first attempt has used them up.
  platform.chosenFiles = {"other.UFG"};
  platform.answers = {MessageAnswer::Yes};
  EXPECT_TRUE(editor.SaveAs());
  // A settings file has exactly 600 bytes, the length that the loading side demands.
  EXPECT_EQ(files.files["other.UFG"].size(), 600u);
  EXPECT_EQ(editor.fileName(), "other.UFG");
}

TEST_F(SettingsEditorTest, SavingForAllUsersWritesTheSystemFileOrNamesTheCommand) {
  namespace fs = std::filesystem;
  const TemporaryFolder scratch("lesson-editor");
  const char* earlier = std::getenv("XDG_CONFIG_DIRS");
  // Holds a copy, not the pointer from getenv, which setenv may make invalid, and keeps "not set"
  // apart from "empty".
  const std::optional<std::string> kept = earlier ? std::optional<std::string>(earlier) : std::nullopt;
  editor.Load("FOS9.UFG");
  editor.presetItems[0]->UserClick();

  // Below a plain file nothing can be made, not even by the administrator: the window names the command.
  std::ofstream(scratch / "file") << "x";
  ::setenv("XDG_CONFIG_DIRS", (scratch / "file" / "xdg").c_str(), 1);
  platform.shown.clear();
  EXPECT_FALSE(editor.SaveForAllUsers());
  ASSERT_EQ(platform.shown.size(), 1u);
  // The window knows its file by a relative name, but the command has to work from any folder, so
  // it must carry the full path.
  const std::string command = "sudo lesson-settings install " + (fs::current_path() / "FOS9.UFG").string();
  EXPECT_NE(cp1251::ToUtf8(platform.shown[0].text).find(command), std::string::npos)
      << cp1251::ToUtf8(platform.shown[0].text);

  // Where it may write, the menu item puts the settings there, checked and whole.
  ::setenv("XDG_CONFIG_DIRS", (scratch / "xdg").c_str(), 1);
  // Goes through the menu item and not the method, so that the link between the two is tested as
  // well.
  editor.mnu_SaveForAll.UserClick();
  // Still the one message of the failed attempt: success brings no message box.
  EXPECT_EQ(platform.shown.size(), 1u);
  // This write goes to the real disk, not to the map, so it is read back with the reader for real
  // files.
  const auto read = tool::ReadSettingsFile(tool::ReadGivenFile, (scratch / "xdg/fos9-lesson/FOS9.UFG").string());
  ASSERT_TRUE(std::holds_alternative<LessonSettings>(read));
  EXPECT_EQ(std::get<LessonSettings>(read), editor.settings());
  EXPECT_EQ(fs::status(scratch / "xdg/fos9-lesson/FOS9.UFG").permissions(), fs::perms(0644));
  EXPECT_TRUE(files.files.empty());  // the window's own file stays unwritten
  kept ? ::setenv("XDG_CONFIG_DIRS", kept->c_str(), 1) : ::unsetenv("XDG_CONFIG_DIRS");
}

TEST_F(SettingsEditorTest, ClosingWithoutChangesAsksNothing) {
  editor.Load("FOS9.UFG");
  // The window has to be shown before it can be asked to close.
  editor.Show();
  EXPECT_TRUE(editor.UserRequestedClose());  // nothing changed: no question
  EXPECT_TRUE(platform.shown.empty());
}

TEST_F(SettingsEditorTest, ClosingWithChangesKeepsTheWindowUnlessTheTeacherAgrees) {
  editor.Load("FOS9.UFG");
  editor.Show();
  // Any edit will do here; the first switch is merely the shortest way to unsaved changes.
  editor.flagBoxes[0]->UserClick();
  platform.answers = {MessageAnswer::Cancel};
  EXPECT_FALSE(editor.UserRequestedClose());
  EXPECT_FALSE(editor.closed());
  EXPECT_EQ(platform.shown.back().buttons, MessageButtons::SaveDiscardCancel);
  // Save is the default, so a hasty Enter keeps the teacher's work.
  EXPECT_EQ(platform.shown.back().defaultButton, MessageAnswer::Save);
  platform.answers = {MessageAnswer::Discard};
  EXPECT_TRUE(editor.UserRequestedClose());
  EXPECT_TRUE(editor.closed());
  // Discard has closed the window without writing anything.
  EXPECT_TRUE(files.files.empty());
}

// "Запиши" in the question saves first, and closes only once the file is written.
TEST_F(SettingsEditorTest, SavingInTheCloseQuestionWritesTheFileFirst) {
  editor.Load("FOS9.UFG");
  editor.Show();
  editor.flagBoxes[0]->UserClick();
  // Makes the save inside the question fail, which has to cancel the closing too.
  files.unwritable.insert("FOS9.UFG");
  platform.answers = {MessageAnswer::Save};
  EXPECT_FALSE(editor.UserRequestedClose()) << "the save failed: the window stays with the changes";
  EXPECT_TRUE(editor.changed());
  files.unwritable.clear();
  // The question comes again with the second request, because the failed save left the changes
  // unsaved.
  platform.answers = {MessageAnswer::Save};
  EXPECT_TRUE(editor.UserRequestedClose());
  EXPECT_EQ(files.files.at("FOS9.UFG").size(), 600u);
}

TEST_F(SettingsEditorTest, ADescriptionOpensAsADescriptionAndSavesAsTheSettingsFileBesideIt) {
  editor.Load("FOS9.UFG");
  const std::string description = tool::DescribePreset(*tool::FindPreset("test"), store);
  files.files["class/fos9.txt"] = description;
  files.files["class/bad.txt"] = "lesson-code = FOS9\n# a comment\nversion = x\n";
  platform.chosenFiles = {"class/bad.txt"};
  editor.OpenFile();
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(cp1251::ToUtf8(platform.shown[0].text),
            "Описанието „class/bad.txt“, ред 3: „x“ не е цяло число. Нищо не е променено.");
  // A description that can't be used leaves the window with its earlier file.
  EXPECT_EQ(editor.fileName(), "FOS9.UFG");

  platform.chosenFiles = {"class/fos9.txt"};
  editor.OpenFile();
  // Still the one message from before: the failed opening left no unsaved changes to ask about.
  EXPECT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(editor.settings(), *tool::PresetSettings("test", store));
  // The folder comes from the description, the name from the lesson, so saving can't overwrite the
  // teacher's text with 600 bytes of settings.
  EXPECT_EQ(editor.fileName(), "class/FOS9.UFG");
  // Counts as changed right after opening, because no settings file holds these values yet.
  EXPECT_TRUE(editor.changed());
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(files.files.at("class/FOS9.UFG").size(), 600u);
  EXPECT_NE(cp1251::ToUtf8(editor.statusLabel->caption.get())
                .find("„" + (std::filesystem::current_path() / "class" / "FOS9.UFG").string() + "“"),
            std::string::npos)
      << "the whole path written: " << cp1251::ToUtf8(editor.statusLabel->caption.get());
  // The description itself stays as it was.
  EXPECT_EQ(files.files.at("class/fos9.txt"), description);
}

// Opening a description and saving never replaces a settings file beside it without asking; a file
// the window opened, or wrote itself, is saved over without a question.
TEST_F(SettingsEditorTest, ASettingsFileTheWindowDidNotOpenIsReplacedOnlyWhenAgreed) {
  editor.Load("FOS9.UFG");
  files.files["class/fos9.txt"] = tool::DescribePreset(*tool::FindPreset("class45"), store);
  // The content need not be valid settings: the window has to ask because the file exists, without
  // having read it.
  files.files["class/FOS9.UFG"] = "the class's own file";
  platform.chosenFiles = {"class/fos9.txt"};
  editor.OpenFile();
  platform.answers = {MessageAnswer::No};
  // Declining is not an error: no second message follows, and the status line says that the file
  // was kept.
  EXPECT_FALSE(editor.Save());
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(cp1251::ToUtf8(platform.shown[0].text),
            "Файлът „class/FOS9.UFG“ вече съществува, а този прозорец не го е отварял. Да бъде ли заменен с тези "
            "настройки?");
  // The default is No, the answer that destroys nothing.
  EXPECT_EQ(platform.shown[0].defaultButton, MessageAnswer::No);
  EXPECT_EQ(files.files.at("class/FOS9.UFG"), "the class's own file");
  EXPECT_EQ(cp1251::ToUtf8(editor.statusLabel->caption.get()), "Файлът „class/FOS9.UFG“ не е заменен.");
  platform.answers = {MessageAnswer::Yes};
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(files.files.at("class/FOS9.UFG").size(), 600u);
  // Written once, the file is the window's own.
  editor.flagBoxes[0]->UserClick();
  EXPECT_TRUE(editor.Save());
  // Two questions in all, one for each of the first two saves. The third save adds none.
  EXPECT_EQ(platform.shown.size(), 2u);
  // A file the window opened is saved over without a question too.
  editor.Load("class/FOS9.UFG");
  editor.flagBoxes[0]->UserClick();
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(platform.shown.size(), 2u);
}

// The window makes this lesson's file: another code, or one with a letter that only looks like the
// lesson's, is refused and named, and no question offers a file the lesson would not read.
TEST_F(SettingsEditorTest, OnlyTheLessonsOwnCodeIsSaved) {
  editor.Load("FOS9.UFG");
  // The letter exists in Windows-1251, so it reaches the box as typed; the refusal rests on the
  // comparison with the lesson's code.
  Type(editor.codeBox, "F\u041ES9");  // a Cyrillic О
  EXPECT_NE(Problems().find("Грешка: кодът на урока е „F\u041ES9“, а този урок чете само „FOS9.UFG“, направен с кода "
                            "„FOS9“; двата кода изглеждат еднакво, но знак 2, „\u041E“, е кирилска буква на мястото на "
                            "латинската „O“"),
            std::string::npos)
      << Problems();
  EXPECT_FALSE(editor.Save());
  EXPECT_FALSE(editor.SaveAs()) << "refused before any file is chosen";
  // Refusing first spares the teacher the choice of a file that could not be written anyway.
  EXPECT_TRUE(platform.fileChoices.empty());
  EXPECT_TRUE(files.files.empty());

  // A description of another lesson's code opens, is refused, and would go under the lesson's own name.
  files.files["fos10.txt"] = tool::Describe(tool::BuiltInSettings(store), store);
  auto& text = files.files["fos10.txt"];
  // 18 is the length of the text looked for, so the rest of that line and of the description
  // stays.
  text.replace(text.find("lesson-code = FOS9"), 18, "lesson-code = FOS10");
  // The lesson's own code is put back, so that the refusal below can come from the description
  // alone.
  Type(editor.codeBox, "FOS9");
  platform.chosenFiles = {"fos10.txt"};
  platform.answers = {MessageAnswer::Discard};
  editor.OpenFile();
  // The name doesn't follow the foreign code: a file called FOS10.UFG would never be opened by
  // this lesson.
  EXPECT_EQ(editor.fileName(), "FOS9.UFG");
  EXPECT_FALSE(editor.Save());
  EXPECT_NE(cp1251::ToUtf8(platform.shown.back().text)
                .find("Файлът не е записан: кодът на урока е „FOS10“, а този урок чете само „FOS9.UFG“"),
            std::string::npos)
      << cp1251::ToUtf8(platform.shown.back().text);
  // Neither the foreign name nor the lesson's own may appear in the map after the refusal.
  EXPECT_TRUE(files.files.count("FOS10.UFG") == 0 && files.files.count("FOS9.UFG") == 0);
}

// A hint the teacher typed that the level cannot give stays said while it lasts, also after another
// field is edited.
TEST_F(SettingsEditorTest, AHintTheFileCannotHoldStaysSaidAfterOtherEdits) {
  editor.Load("FOS9.UFG");
  editor.flagBoxes[4]->UserClick();  // hints on
  editor.taskList->UserClick(3);     // task 4, level 2
  Type(editor.hintBox, "5:00");
  // The text stops before the time at which the hint will come; that the time typed is named too
  // is checked further down.
  const std::string note =
      "Внимание: подсказката на задача 4: при ниво 2 урокът пази времената в десетки секунди и "
      "показва подсказката най-рано в последната десета от времето, затова тя ще дойде след ";
  EXPECT_NE(Problems().find(note), std::string::npos) << Problems();
  // At level 2 the hint can't come before the last tenth, so 5:00 is out of reach and the file
  // takes 0, the earliest possible.
  EXPECT_EQ(editor.settings().tasks[3].hint, 0);
  // Both edits are elsewhere, in a number box and in a switch, and make the window check its
  // fields again.
  Type(editor.keptBox, "14");
  editor.flagBoxes[0]->UserClick();
  EXPECT_NE(Problems().find(note), std::string::npos) << "the note went silently: " << Problems();
  EXPECT_NE(Problems().find(", а не след 5:00"), std::string::npos) << Problems();
  // Typed again as it will come, nothing more is said.
  Type(editor.hintBox, editor.hintBox->text());
  EXPECT_EQ(Problems().find("подсказката на задача 4"), std::string::npos) << Problems();
}

// The window opens on the user's own lesson folder without making it; the first save makes it.
TEST_F(SettingsEditorTest, TheOwnLessonFolderIsMadeByTheFirstSaveOnly) {
  std::vector<std::filesystem::path> made;
  // Stands in for making folders on the disk: it notes the path and returns nothing, which means
  // success. A returned text is the reason for a failure.
  editor.makeFolder = [&made](const std::filesystem::path& folder) -> std::optional<std::string> {
    made.push_back(folder);
    return std::nullopt;
  };
  editor.installedLesson = {"/home/ana/Documents/FOS9", {"/etc/xdg/fos9-lesson"}};
  editor.Load("/home/ana/Documents/FOS9/FOS9.UFG");
  editor.flagBoxes[0]->UserClick();
  // Loading and editing alone must not make the folder.
  EXPECT_TRUE(made.empty());
  ASSERT_TRUE(editor.Save());
  // Exactly one entry: the folder is asked for once, with the path of the folder and not of the
  // file.
  EXPECT_EQ(made, std::vector<std::filesystem::path>{"/home/ana/Documents/FOS9"});
  // From here on the folder can't be made. The save has to fail with this reason inside its
  // message, and the file must not be reported as written.
  editor.makeFolder = [](const std::filesystem::path&) -> std::optional<std::string> { return "няма място"; };
  editor.flagBoxes[0]->UserClick();
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(cp1251::ToUtf8(platform.shown.back().text), "Файлът не е записан: няма място.");
}

TEST_F(SettingsEditorTest, TheSwitchesSayWhatTheTeacherCanActOn) {
  editor.Load("FOS9.UFG");
  // The lesson reads none of these: folded until asked for.
  const std::vector<int> unused{2, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40};
  for (const int k : unused) EXPECT_FALSE(editor.flagBoxes[k - 1]->visible) << k;
  editor.unusedFlagsBox->UserClick();
  for (const int k : unused) EXPECT_TRUE(editor.flagBoxes[k - 1]->visible) << k;
  // Unfolding must not hide the switches in use.
  EXPECT_TRUE(editor.flagBoxes[0]->visible);
  // Flag 31 would garble every task of this lesson: shown, with its reason, but not to be switched on.
  EXPECT_FALSE(editor.flagBoxes[30]->enabled);
  EXPECT_NE(cp1251::ToUtf8(editor.flagBoxes[30]->caption.get()).find("не може да се включи"), std::string::npos);
  // An information item that two flags govern says so on both.
  for (const auto& [a, b] : std::vector<std::pair<int, int>>{{19, 21}, {20, 22}, {21, 23}}) {
    EXPECT_NE(std::string(tool::FlagComment(a)).find("само заедно с " + std::to_string(b)), std::string::npos) << a;
    EXPECT_NE(std::string(tool::FlagComment(b)).find("само заедно с " + std::to_string(a)), std::string::npos) << b;
  }
  // Without flag 5 no task shows a hint time.
  EXPECT_NE(cp1251::ToUtf8(editor.taskList->list().at(0)).find("подсказка: няма"), std::string::npos);
  // Switching the hints on has to redraw the rows of the tasks too, not just the switch.
  editor.flagBoxes[4]->UserClick();
  EXPECT_NE(cp1251::ToUtf8(editor.taskList->list().at(0)).find("подсказка след 0 мин 05 с"), std::string::npos)
      << cp1251::ToUtf8(editor.taskList->list().at(0));
  EXPECT_EQ(cp1251::ToUtf8(editor.pointLabel->caption.get()), "Точка 1: секунди на 100 знака");
}

// After "Запиши" the status line names the whole path and whether the installed lesson finds the file.
TEST_F(SettingsEditorTest, TheStatusLineSaysWhetherTheInstalledLessonFindsTheFile) {
  // The first path is the user's own lesson folder; the list holds the folders searched after it.
  editor.installedLesson = {"/home/ana/Документи/FOS9", {"/etc/xdg/fos9-lesson", "/usr/share/fos9/fos9-lesson"}};
  // One case for each answer the line can give: the own folder, a folder for all users, and a
  // place where the installed lesson doesn't look. The last text names two of the three folders;
  // /usr/share is left out of it.
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"/home/ana/Документи/FOS9/FOS9.UFG",
       "Готово: записан е файлът „/home/ana/Документи/FOS9/FOS9.UFG“. Инсталираният урок, стартиран от менюто, ще го "
       "намери: това е папката на урока в документите."},
      {"/etc/xdg/fos9-lesson/FOS9.UFG",
       "Готово: записан е файлът „/etc/xdg/fos9-lesson/FOS9.UFG“. Урокът на всеки потребител на този компютър ще го "
       "прочете, когато в папката на урока в документите му няма свой файл."},
      {"/media/usb/klas/FOS9.UFG",
       "Готово: записан е файлът „/media/usb/klas/FOS9.UFG“. Инсталираният урок, стартиран от менюто, няма да го "
       "намери: търси файла си в „/home/ana/Документи/FOS9“, после в „/etc/xdg/fos9-lesson“; ще го прочете урок, "
       "стартиран от папката „/media/usb/klas“."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    editor.Load(c.file);
    // Gives the window something to save. The three paths are new to the map, so no question about
    // replacing comes between.
    editor.flagBoxes[0]->UserClick();
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(cp1251::ToUtf8(editor.statusLabel->caption.get()), c.says);
  }
}

TEST_F(SettingsEditorTest, AFieldThatIsNoNumberNamesTheRangeTheLessonAllows) {
  // Leaves a message about the 7 bytes as the first one shown, and built-in values in the fields.
  files.files["FOS9.UFG"] = "earlier";
  editor.Load("FOS9.UFG");
  EXPECT_TRUE(cp1251::ToUtf8(platform.shown.at(0).text).starts_with("Файлът „FOS9.UFG“ има 7 байта"))
      << cp1251::ToUtf8(platform.shown.at(0).text);
  editor.taskList->UserClick(4);  // task 5, level 1
  struct Case {
    tk::TextBox* box;
    const char* typed;
    const char* says;
  };
  // The upper limit 546:07 is 546 * 60 + 7 = 32767 seconds, the largest signed 16-bit number. The
  // time itself starts at 0:01, while a hint may be 0:00. The line break in one case has to be
  // shown as its byte values, so that the message stays on one line.
  for (const Case& c : {
           Case{editor.levelBox, "x", "Грешка: Нивото на задача 5: „x“ не е цяло число от 0 до 9"},
           Case{editor.timeBox, "5\r\n10",
                "Грешка: Времето за отговор на задача 5: „5\\x0D\\x0A10“ не е време от 0:01 до 546:07 (минути:секунди "
                "или "
                "минути)"},
           Case{editor.timeBox, "20:75",
                "Грешка: Времето за отговор на задача 5: „20:75“ не е време от 0:01 до 546:07"},
           Case{editor.hintBox, "", "Грешка: Времето до подсказката на задача 5: „“ не е време от 0:00 до 546:07"},
           Case{editor.keptBox, "99999999999", "Грешка: Задачите в урока: „99999999999“ не е цяло число от 1 до 15"},
           Case{editor.factorBox, "7,5", "Грешка: Множителят на точка 1: „7,5“ не е цяло число от 1 до 1109"},
           Case{editor.dateBox, "2009", "Грешка: Датата: „2009“ не е дата във вида ГГГГММДД (например 20091028)"},
           Case{editor.dateBox, "28.10.2009",
                "Грешка: Датата: „28.10.2009“ не е дата във вида ГГГГММДД (например 20091028); за 28.10.2009 "
                "напишете 20091028"},
           Case{editor.dateBox, "20091328", "Грешка: Датата: „20091328“ не е дата във вида ГГГГММДД"},
       }) {
    SCOPED_TRACE(c.typed);
    // The earlier text is put back at the end of the round, so one error is present at a time and
    // the message can't come from the case before.
    const std::string before = c.box->text();
    Type(c.box, c.typed);
    EXPECT_NE(Problems().find(c.says), std::string::npos) << Problems();
    // The wrong text stays in its box and blocks the save; the window must not quietly write the
    // last good value.
    EXPECT_FALSE(editor.Save());
    EXPECT_TRUE(cp1251::ToUtf8(platform.shown.back().text).starts_with("Файлът не е записан: "));
    Type(c.box, before);
  }
  // A half-typed date never reaches the caption the lesson will show.
  Type(editor.dateBox, "2010");
  // While the date is not valid the caption keeps the last valid one.
  EXPECT_TRUE(cp1251::ToUtf8(editor.captionLabel->caption.get()).ends_with(" от  20091028"));
  Type(editor.dateBox, "20100915");
  EXPECT_TRUE(cp1251::ToUtf8(editor.captionLabel->caption.get()).ends_with(" от  20100915"));
  EXPECT_EQ(Problems(), "Настройките могат да бъдат записани.");
}

// The times are typed as the student's clock shows them and go into the file divided by the level's
// multiplier; what the file cannot hold exactly is said, with what the student will see.
TEST_F(SettingsEditorTest, TimesAreTheStudentsClockInMinutesAndSeconds) {
  editor.Load("FOS9.UFG");
  editor.flagBoxes[4]->UserClick();  // hints on
  editor.taskList->UserClick(0);     // task 1, level 1
  // A number without a colon means minutes: 20 becomes 20 * 60 = 1200 seconds. At level 1 the file
  // holds the seconds themselves.
  Type(editor.timeBox, "20");
  EXPECT_EQ(editor.settings().tasks[0].time, 1200);
  // 2 * 60 + 30 = 150 seconds.
  Type(editor.hintBox, "2:30");
  EXPECT_EQ(editor.settings().tasks[0].hint, 150);
  EXPECT_EQ(Problems(), "Настройките могат да бъдат записани.");
  // A higher level keeps the clock the teacher typed: the file's value follows.
  Type(editor.levelBox, "2");
  // At level 2 the file counts in tens of seconds, so the same 20 minutes are 1200 / 10 = 120.
  EXPECT_EQ(editor.settings().tasks[0].time, 120);
  EXPECT_EQ(editor.timeBox->text(), "20");
  // Unlike the time, the stored hint of 150 is kept and now means something else: 9/10 of 1200 s
  // is 18:00, and 10 * 150 s is 25:00, together 43:00.
  EXPECT_EQ(editor.hintBox->text(), "43:00") << "9/10 of the time and 10 x the delay of 150";
  Type(editor.timeBox, "20:05");
  // 20:05 is 1205 seconds, which is no multiple of ten. It is rounded up to 121 tens, which the
  // student sees as 20:10.
  EXPECT_EQ(editor.settings().tasks[0].time, 121);
  EXPECT_NE(Problems().find("Внимание: времето за отговор на задача 1: при ниво 2 урокът пази времената в десетки "
                            "секунди, затова ученикът ще види 20:10, а не 20:05"),
            std::string::npos)
      << Problems();
  Type(editor.timeBox, "20:00");
  Type(editor.hintBox, "5");
  // 5:00 lies before the 18:00 at which the last tenth begins, so the delay becomes 0 and the hint
  // comes at 18:00.
  EXPECT_EQ(editor.settings().tasks[0].hint, 0);
  EXPECT_NE(Problems().find("Внимание: подсказката на задача 1: при ниво 2 урокът пази времената в десетки секунди и "
                            "показва подсказката най-рано в последната десета от времето, затова тя ще дойде след "
                            "18:00, а не след 5:00"),
            std::string::npos)
      << Problems();
  EXPECT_TRUE(editor.Save()) << "a note does not stop the file";
}

TEST_F(SettingsEditorTest, UnsavedChangesAreAskedAboutOnceAndAboutWhatIsDone) {
  editor.Load("FOS9.UFG");
  editor.Show();
  editor.flagBoxes[0]->UserClick();
  struct Case {
    tk::MenuItem* item;
    const char* question;
  };
  // Four ways to lose the edits, each with its own ending of the question. The last preset item
  // brings back the lesson's built-in values.
  for (const Case& c : {Case{&editor.mnu_Open, "Да бъдат ли записани, преди да се отвори друг файл?"},
                        Case{editor.presetItems[2].get(),
                             "Да бъдат ли записани, преди да бъдат заменени с образеца „Контролна работа“?"},
                        Case{editor.presetItems.back().get(),
                             "Да бъдат ли записани, преди да бъдат заменени с вградените стойности на урока?"},
                        Case{&editor.mnu_Close, "Да бъдат ли записани, преди да се затвори прозорецът?"}}) {
    SCOPED_TRACE(c.question);
    const std::size_t before = platform.shown.size();
    // Cancel has to stop the action itself, so the same edit is still there for the next case.
    platform.answers = {MessageAnswer::Cancel};
    c.item->UserClick();
    // Exactly one more message: one click must not ask twice.
    ASSERT_EQ(platform.shown.size(), before + 1);
    EXPECT_EQ(cp1251::ToUtf8(platform.shown.back().text), std::string("Промените не са записани. ") + c.question);
    EXPECT_TRUE(editor.settings().flags[0]) << "the edit is kept";
    EXPECT_TRUE(editor.changed());
    EXPECT_FALSE(editor.closed());
  }
  // Agreeing to close asks once: the close request that the window's closing brings asks nothing more.
  const std::size_t before = platform.shown.size();
  platform.answers = {MessageAnswer::Discard};
  editor.mnu_Close.UserClick();
  EXPECT_TRUE(editor.closed());
  // Calls the handler directly, as the toolkit does while a window closes, to show that the answer
  // already given still holds.
  EXPECT_TRUE(editor.onQueryClose());
  EXPECT_EQ(platform.shown.size(), before + 1);
}

}  // namespace
}  // namespace lesson::testing
