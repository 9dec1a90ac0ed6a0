#pragma once
// One run of the lesson: the store, the desktop services and the lesson's windows.

#include "config/settings_file.h"
#include "workspace/workspace_session.h"

namespace lesson {

class Tavin;
class Cwiat;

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

 private:
  tk::WindowSlot<Tavin> tavin_;
  tk::WindowSlot<Cwiat> cwiat_;
};

}  // namespace lesson
