#pragma once
// One run of the lesson: the store, the desktop services and the lesson's windows.

#include "config/settings_file.h"
#include "lesson/end_cause.h"
#include "workspace/workspace_session.h"

#include <functional>
#include <optional>
#include <string>

namespace lesson {

class Tavin;
class Cwiat;

// What became of the copy of a run's files in the class folder (UTF-8).
struct ClassCopyOutcome {
  bool done = false;
  std::string folder;  // the class folder
  std::string why;     // why not, when not done
};

class LessonSession : public WorkspaceSession {
 public:
  LessonSession(LessonStore& store, Platform& platform, FileServices& files, tk::Desktop& desktop);
  ~LessonSession() override;

  // The main lesson window; its load procedure is the start-up sequence.
  Tavin& tavin();
  // The colour and font chooser, created on first use; its "Запис" paints through Tavin::ApplyTheme.
  Cwiat& cwiat();
  bool ChooserExists() const;

  // Where start-up reads the settings file from; set before the main window is first used.
  SettingsSource settingsSource;
  // Hands the run's files in to the class folder at the end, after the summary is written in the lesson
  // folder: gets how the lesson ended and the summary's name (empty when none was written); nothing
  // when no class folder is set. Unset: nothing is handed in.
  std::function<std::optional<ClassCopyOutcome>(EndCause, const std::string&)> copyToClass;

 private:
  tk::WindowSlot<Tavin> tavin_;
  tk::WindowSlot<Cwiat> cwiat_;
};

}  // namespace lesson
