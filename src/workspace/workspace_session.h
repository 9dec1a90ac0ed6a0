#pragma once
// The services and windows the workspace side of the lesson shares: the store, the desktop services,
// the workspace, the statement viewer and the task type window, and a way back to the main window.

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/toolkit.h"
#include "store/lesson_store.h"

namespace lesson {

class Tavin_n;
class Tavin_Zad;
class Tavin_Glos;
class Tavin_Gra;

class WorkspaceSession {
 public:
  WorkspaceSession(LessonStore& store, Platform& platform, FileServices& files, tk::Desktop& desktop);
  virtual ~WorkspaceSession();
  WorkspaceSession(const WorkspaceSession&) = delete;
  WorkspaceSession& operator=(const WorkspaceSession&) = delete;

  LessonStore& store;
  Platform& platform;
  FileServices& files;
  tk::Desktop& desktop;

  // The main lesson window and its timer, which the workspace hands the student back to.
  tk::Window* mainWindow = nullptr;
  tk::Timer* mainTimer = nullptr;
  // Whether the student has chosen a size in the statement viewer during the run; the viewer is closed
  // and made anew, and the choice holds from then on.
  bool viewerSizeChosen = false;

  // Each is created on first use, which runs its load procedure.
  Tavin_n& tavin_n();
  Tavin_Zad& tavin_Zad();
  Tavin_Glos& tavin_Glos();
  Tavin_Gra& tavin_Gra();
  bool TaskTypeWindowExists() const;
  bool ViewerExists() const;
  bool FullSizeViewExists() const;

 private:
  tk::WindowSlot<Tavin_n> tavin_n_;
  tk::WindowSlot<Tavin_Zad> tavin_Zad_;
  tk::WindowSlot<Tavin_Glos> tavin_Glos_;
  tk::WindowSlot<Tavin_Gra> tavin_Gra_;
};

}  // namespace lesson
