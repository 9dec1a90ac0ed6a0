#pragma once
// The lesson run of the probes and of the adapter benchmark, built like lesson::RunLesson
// (src/app/lesson_main.cpp) from the same public classes, because a probe must reach the adapter and the
// windows after the main window is shown, and RunLesson keeps them to itself. Keep the two in step.

#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/files.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"

#include <QWidget>

#include <memory>
#include <string>

namespace lesson::bench {

// For finding where the idle time goes (--skip-clipboard): the adapter's platform with the clipboard
// left alone on every tick. Not part of the comparison.
class QuietClipboardPlatform : public qt::QtPlatform {
 public:
  using QtPlatform::QtPlatform;
  void EmptyClipboard() override {}
};

template <typename Files>
struct ProbeLessonOn {
  explicit ProbeLessonOn(bool quietClipboard = false)
      : platform(quietClipboard ? std::make_unique<QuietClipboardPlatform>(view)
                                : std::make_unique<qt::QtPlatform>(view)) {}

  LessonStore store;
  Files files;
  tk::Desktop model;
  qt::QtDesktop view{model};
  std::unique_ptr<qt::QtPlatform> platform;
  LessonSession session{store, *platform, files, model};

  // Turns on what a counting point needs, directly in the store, before the main window loads: the plan
  // (flag 10) and the time ribbon (flag 13), and gives point 1 this viewing time.
  void PrepareCountdown(int pointSeconds) {
    store.PermissionFlags.set(10, "1");
    store.PermissionFlags.set(13, "1");
    store.Wremena[2].set(1, std::to_string(pointSeconds));
  }

  // For the workspace: the glossary and tasks may be opened at once (flags 1, 3, 5 and 16, also in the
  // workspace's copy), the task list holds the lesson's tasks, and task 1 has this time and hint delay
  // at complexity level 1 (no time factor).
  void PrepareWorkspace(int taskSeconds, int hintSeconds) {
    for (int flag : {1, 3, 5, 16}) {
      store.PermissionFlags.set(flag, "1");
      store.List_Un[4].set(flag, "1");
    }
    for (int t = 1; t <= 15; ++t) store.List_Un[1].add(store.Uslowie_L[0].at(t));
    store.Wremena[1].set(1, std::to_string(taskSeconds));
    store.Wremena[0].set(1, std::to_string(hintSeconds));
    store.Wremena[4].set(1, "1");
  }

  // The student's actions, each through the adapter as a click reaches the model.
  void ShowMainWindow() {
    view.Dispatch([this] { session.tavin().Show(); });
  }
  void ChooseFirstPoint() {
    view.Dispatch([this] { session.tavin().List_Ur[0]->UserClick(0); });
  }
  void OpenWorkspace() {
    view.Dispatch([this] { session.tavin().mnu_Wyprosi_Click(); });
  }
  // The keyboard focus in the workspace's answer field, its window active, so that its caret blinks.
  void FocusAnswerField() {
    QWidget* field = view.WidgetOf(*session.tavin_n().Text_Un[0]);
    if (!field) return;
    field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
  }
};
using ProbeLesson = ProbeLessonOn<DiskFileServices>;

}  // namespace lesson::bench
