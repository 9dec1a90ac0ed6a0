#pragma once
// The settings editor window: the teacher's settings file as a form. It edits the same values as the
// description, checks them with the same checks and writes them with the same writer.

#include "config/settings_record.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/toolkit.h"
#include "store/lesson_store.h"
#include "tools/bounded_read.h"
#include "tools/class_answers_window.h"
#include "tools/settings_checks.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lesson::tool {

class SettingsEditor : public tk::Window {
 public:
  SettingsEditor(tk::Desktop& desktop, const LessonStore& store, Platform& platform, FileServices& files,
                 FileReader read);
  ~SettingsEditor() override;

  // Opens `fileName` when it exists; otherwise starts from the lesson's built-in values under that name.
  void Load(const std::string& fileName);

  // Menu commands.
  void OpenFile();
  bool Save();
  bool SaveAs();
  // "Запиши за всички потребители на този компютър": the settings into the system's folder, where the
  // lesson of every user reads them; without the right to write there, says which command does it.
  bool SaveForAllUsers();
  void ApplyPreset(const std::string& name);  // a preset's name, or "" for the built-in values

  const LessonSettings& settings() const { return settings_; }
  const std::string& fileName() const { return fileName_; }
  bool changed() const { return changed_; }

  // Controls, for the adapter and for tests.
  tk::TextBox *codeBox, *versionBox, *dateBox, *keptBox, *listedBox;
  tk::TextBox *levelBox, *hintBox, *timeBox, *factorBox;
  tk::Label *captionLabel, *taskLabel, *pointLabel, *totalLabel, *problemsLabel, *consultantLabel, *statusLabel;
  tk::CheckBox* unusedFlagsBox = nullptr;  // shows the flags the lesson does not use
  tk::ListBox *taskList, *pointList;
  std::array<tk::CheckBox*, kRecordItems> flagBoxes{};  // flag k at index k - 1
  tk::MenuItem mnu_File, mnu_Open, mnu_Save, mnu_SaveAs, mnu_Close, mnu_Presets, mnu_Answers;
  // "Отговори на класа", opened by its menu command; whose files are whose, and where the lab's class
  // folder is, is told by `classSources`.
  tk::WindowSlot<ClassAnswersWindow> answersWindow;
  ClassSources classSources = SystemClassSources();
  tk::MenuItem mnu_SaveForAll{"mnu_SaveForAll", ""};
  // Where the installed lesson started from the menu looks for its settings file: the user's own lesson
  // folder, then the system-wide folders; after "Запиши" the status line says whether it finds the file.
  struct LessonLookup {
    std::filesystem::path ownFolder;
    std::vector<std::filesystem::path> systemFolders;
  };
  LessonLookup installedLesson;
  // Makes the user's own lesson folder when the first save goes into it (the window opens on it without
  // making it); gives why when it cannot. Unset: nothing is made.
  std::function<std::optional<std::string>(const std::filesystem::path&)> makeFolder;
  std::vector<std::unique_ptr<tk::MenuItem>> presetItems;

 private:
  void Build();
  void BuildFlags();
  // Puts the flags' column beside the form when the window is wide enough for both, else below it.
  void Arrange();
  tk::Label* AddLabel(const std::string& caption, float left, float top, float width, float height);
  tk::TextBox* AddBox(float left, float top, float width);
  tk::ListBox* AddList(const std::string& name, float top, float height, const std::string& tooltip);

  void ShowSettings();                          // every control from settings_
  void Refresh();                               // the derived texts: caption, rows, totals, problems
  void FieldEdited(const tk::TextBox* edited);  // a text box changed: read every field back
  void ReadTaskTimes(const tk::TextBox* edited, int t, TaskSettings& task);
  void TaskChosen();
  void PointChosen();
  std::vector<SettingsProblem> Problems() const;
  std::vector<std::string> HintNotes() const;  // UTF-8
  void OpenDescription(const std::string& name, const std::string& bytes);
  // `replaceAsked`: an existing file of that name was already agreed to be replaced.
  bool WriteTo(const std::string& name, bool otherName, bool replaceAsked = false);
  std::string WhereFound(const std::filesystem::path& written) const;
  // With unsaved changes, asks whether to save them before what comes ("да се затвори прозорецът"):
  // "Запиши" saves (true once saved), "Не записвай" goes on without them, "Отказ" stays (false).
  bool AskAboutChanges(const std::string& before);
  bool CloseAsked();  // "Затвори" and the window's close box: one question
  void Tell(const std::string& utf8);

  const LessonStore& store_;
  Platform& platform_;
  FileServices& files_;
  FileReader read_;
  LessonFacts facts_;
  LessonSettings settings_;
  std::string fileName_;
  bool changed_ = false;
  bool showing_ = false;                  // controls are being filled by code
  std::vector<std::string> fieldErrors_;  // UTF-8, fields whose text is not a number in range
  std::vector<std::string> fieldNotes_;   // UTF-8, times the file cannot hold exactly as typed
  std::map<int, long long> typedHints_;   // task -> the hint's clock as the teacher typed it, in seconds
  std::string opened_;                    // the settings file read or last written, which Save may replace
  std::vector<std::unique_ptr<tk::Control>> owned_;
  struct Placed {
    tk::Control* control;
    tk::Geometry at;  // in pixels within the flags' column; width 0: the rest of the column's row
  };
  std::vector<Placed> flagColumn_;
  bool grown_ = false;  // the window grew to hold the flags below the form
};

}  // namespace lesson::tool
