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
#include "tools/settings_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>

namespace lesson::testing {
namespace {

using tool::SettingsEditor;

class SettingsEditorTest : public ::testing::Test {
 protected:
  SettingsEditorTest()
      : editor(desktop, store, platform, files, [this](const std::string& name, std::size_t most) {
          tool::BoundedFile file;
          const auto it = files.files.find(name);
          if (it == files.files.end()) {
            file.problem = tool::ReadProblem::kMissing;
          } else if (it->second.size() > most) {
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

  LessonStore store;
  tk::Desktop desktop;
  ScriptedPlatform platform;
  MemoryFileServices files;
  SettingsEditor editor;
};

TEST_F(SettingsEditorTest, PresetTwoFlagsAndATaskTimeReachTheLesson) {
  editor.Load("FOS9.UFG");
  EXPECT_FALSE(editor.changed());
  const auto shownRevision = editor.taskList->list().revision();
  editor.presetItems[0]->UserClick();  // class45
  EXPECT_NE(editor.taskList->list().revision(), shownRevision) << "the list's view must see the new rows";
  EXPECT_TRUE(editor.flagBoxes[flag::kGlossary - 1]->checked);
  editor.flagBoxes[flag::kGlossary - 1]->UserClick();  // glossary off
  editor.flagBoxes[16]->UserClick();                   // flag 17 on: the plan stays open
  editor.taskList->UserClick(2);                       // task 3
  EXPECT_EQ(editor.timeBox->text(), "600");
  Type(editor.timeBox, "900");
  EXPECT_NE(cp1251::ToUtf8(editor.taskList->list().at(2)).find("часовник 15 мин 00 с"), std::string::npos)
      << cp1251::ToUtf8(editor.taskList->list().at(2));
  EXPECT_EQ(Problems(), "Настройките могат да бъдат записани.");
  EXPECT_EQ(cp1251::ToUtf8(editor.captionLabel->caption.get()),
            "Заглавието на урока ще бъде:\nTavin - урочно съдържание. Файлове и взаимодействие с ОС  Версия  .96 от  "
            "20091028");
  EXPECT_EQ(cp1251::ToUtf8(editor.totalLabel->caption.get()), "Целият план се разглежда за 14 мин 28 с");
  EXPECT_TRUE(editor.changed());
  ASSERT_TRUE(editor.Save());
  EXPECT_FALSE(editor.changed());
  EXPECT_TRUE(platform.shown.empty());

  LessonStore lesson;
  LoadSettingsFile(lesson, files, platform);
  EXPECT_TRUE(platform.shown.empty());
  EXPECT_EQ(GetFlag(lesson, flag::kGlossary), 0);
  EXPECT_EQ(GetFlag(lesson, 17), 1);
  EXPECT_EQ(GetFlag(lesson, 5), 1);
  EXPECT_EQ(lesson.Wremena[1].at(3), "900");
  auto expected = *tool::PresetSettings("class45", store);
  expected.flags[flag::kGlossary - 1] = false;
  expected.flags[16] = true;
  expected.tasks[2].time = 900;
  EXPECT_EQ(editor.settings(), expected);
}

TEST_F(SettingsEditorTest, RefusalsAreShownAndNothingIsWritten) {
  files.files["FOS9.UFG"] = "earlier";  // not a settings file: shown as such, built-in values instead
  editor.Load("FOS9.UFG");
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_NE(cp1251::ToUtf8(platform.shown[0].text).find("7 байта, а трябва да има точно 600"), std::string::npos);
  editor.taskList->UserClick(4);
  Type(editor.levelBox, "12");
  EXPECT_NE(Problems().find("Грешка: нивото на задача 5: стойността 12 е извън границите от 0 до 9"), std::string::npos)
      << Problems();
  Type(editor.keptBox, "x");
  EXPECT_NE(Problems().find("„x“ не е цяло число"), std::string::npos) << Problems();
  EXPECT_FALSE(editor.Save());
  Type(editor.keptBox, "15");
  EXPECT_FALSE(editor.Save());
  ASSERT_EQ(platform.shown.size(), 3u);
  EXPECT_NE(cp1251::ToUtf8(platform.shown[2].text).find("стойността 12"), std::string::npos);
  EXPECT_EQ(files.files["FOS9.UFG"], "earlier");

  Type(editor.levelBox, "1");
  files.unwritable.insert("FOS9.UFG");
  EXPECT_FALSE(editor.Save());
  EXPECT_NE(cp1251::ToUtf8(platform.shown.back().text).find("нямате право да записвате"), std::string::npos)
      << cp1251::ToUtf8(platform.shown.back().text);
  EXPECT_EQ(files.files["FOS9.UFG"], "earlier");
  EXPECT_TRUE(editor.changed());
}

TEST_F(SettingsEditorTest, SaveAsProposesTheLessonsNameAndAsksAboutAnother) {
  editor.Load("FOS9.UFG");
  platform.chosenFiles = {"other.UFG"};
  platform.answers = {MessageAnswer::No};
  EXPECT_FALSE(editor.SaveAs());
  EXPECT_EQ(platform.fileChoices.back().proposedName, "FOS9.UFG");
  EXPECT_TRUE(platform.fileChoices.back().forSaving);
  EXPECT_FALSE(files.files.count("other.UFG"));
  platform.chosenFiles = {"other.UFG"};
  platform.answers = {MessageAnswer::Yes};
  EXPECT_TRUE(editor.SaveAs());
  EXPECT_EQ(files.files["other.UFG"].size(), 600u);
  EXPECT_EQ(editor.fileName(), "other.UFG");
}

TEST_F(SettingsEditorTest, SavingForAllUsersWritesTheSystemFileOrNamesTheCommand) {
  namespace fs = std::filesystem;
  const TemporaryFolder scratch("lesson-editor");
  const char* earlier = std::getenv("XDG_CONFIG_DIRS");
  const std::optional<std::string> kept = earlier ? std::optional<std::string>(earlier) : std::nullopt;
  editor.Load("FOS9.UFG");
  editor.presetItems[0]->UserClick();

  // Below a plain file nothing can be made, not even by the administrator: the window names the command.
  std::ofstream(scratch / "file") << "x";
  ::setenv("XDG_CONFIG_DIRS", (scratch / "file" / "xdg").c_str(), 1);
  platform.shown.clear();
  EXPECT_FALSE(editor.SaveForAllUsers());
  ASSERT_EQ(platform.shown.size(), 1u);
  const std::string command = "sudo lesson-settings install " + (fs::current_path() / "FOS9.UFG").string();
  EXPECT_NE(cp1251::ToUtf8(platform.shown[0].text).find(command), std::string::npos)
      << cp1251::ToUtf8(platform.shown[0].text);

  // Where it may write, the menu item puts the settings there, checked and whole.
  ::setenv("XDG_CONFIG_DIRS", (scratch / "xdg").c_str(), 1);
  editor.mnu_SaveForAll.UserClick();
  EXPECT_EQ(platform.shown.size(), 1u);
  const auto read = tool::ReadSettingsFile(tool::ReadBoundedFile, (scratch / "xdg/fos9-lesson/FOS9.UFG").string());
  ASSERT_TRUE(std::holds_alternative<LessonSettings>(read));
  EXPECT_EQ(std::get<LessonSettings>(read), editor.settings());
  EXPECT_EQ(fs::status(scratch / "xdg/fos9-lesson/FOS9.UFG").permissions(), fs::perms(0644));
  EXPECT_TRUE(files.files.empty());  // the window's own file stays unwritten
  kept ? ::setenv("XDG_CONFIG_DIRS", kept->c_str(), 1) : ::unsetenv("XDG_CONFIG_DIRS");
}

TEST_F(SettingsEditorTest, ClosingWithoutChangesAsksNothing) {
  editor.Load("FOS9.UFG");
  editor.Show();
  EXPECT_TRUE(editor.UserRequestedClose());  // nothing changed: no question
  EXPECT_TRUE(platform.shown.empty());
}

TEST_F(SettingsEditorTest, ClosingWithChangesKeepsTheWindowUnlessTheTeacherAgrees) {
  editor.Load("FOS9.UFG");
  editor.Show();
  editor.flagBoxes[0]->UserClick();
  platform.answers = {MessageAnswer::No};
  EXPECT_FALSE(editor.UserRequestedClose());
  EXPECT_FALSE(editor.closed());
  platform.answers = {MessageAnswer::Yes};
  EXPECT_TRUE(editor.UserRequestedClose());
  EXPECT_TRUE(editor.closed());
  EXPECT_TRUE(files.files.empty());
}

}  // namespace
}  // namespace lesson::testing
