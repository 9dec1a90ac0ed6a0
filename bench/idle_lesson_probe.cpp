// Idle probe, lesson side: the lesson window open with plan point 1 counting down; measures the
// process's CPU time over a stretch after its first paint.
//
// The run below is built like lesson::RunLesson (src/app/lesson_main.cpp), from the same public classes,
// because the probe must reach the adapter after the window is shown to choose the point inside a
// Dispatch, and RunLesson keeps its adapter to itself. Keep the two in step.
#include "files.h"
#include "lesson_store.h"
#include "probe_support.h"
#include "qt_desktop.h"
#include "qt_platform.h"
#include "session.h"
#include "tavin.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

// Turns on what a counting point needs, directly in the store, before the main window loads: the plan
// (flag 10) and the time ribbon (flag 13), and gives point 1 a viewing time longer than any run.
void PrepareCountdown(lesson::LessonSession& session) {
  session.store.PermissionFlags.set(10, "1");
  session.store.PermissionFlags.set(13, "1");
  session.store.Wremena[2].set(1, "1000");
}

// For finding where the idle time goes (--skip-clipboard): the adapter's platform with the clipboard
// left alone on every tick. Not part of the comparison.
class QuietClipboardPlatform : public lesson::qt::QtPlatform {
 public:
  using QtPlatform::QtPlatform;
  void EmptyClipboard() override {}
};

bool HasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == flag) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const lesson::bench::IdleOptions options = lesson::bench::ParseIdleOptions(argc, argv);
  lesson::bench::ModalBoxAnswerer answerer;
  app.installEventFilter(&answerer);

  lesson::qt::InstallBulgarianTranslations();
  lesson::LessonStore store;
  lesson::DiskFileServices files;
  lesson::tk::Desktop model;
  lesson::qt::QtDesktop view(model);
  lesson::qt::QtPlatform realPlatform(view);
  QuietClipboardPlatform quietPlatform(view);
  lesson::Platform& platform =
      HasFlag(argc, argv, "--skip-clipboard") ? static_cast<lesson::Platform&>(quietPlatform) : realPlatform;
  lesson::LessonSession session(store, platform, files, model);
  PrepareCountdown(session);

  // Each measurement edge notes the point's state, so that the driver can check the point was counting
  // for the whole stretch.
  lesson::bench::IdleMeter meter(options, [&session](bool atEnd) {
    lesson::Tavin& t = session.tavin();
    const std::string prefix = atEnd ? " end_" : " start_";
    return prefix + "point=" + std::to_string(t.CurrentPoint) + prefix +
           "seconds_left=" + std::to_string(t.PointSecondsLeft[1]) + prefix +
           "timer=" + std::to_string(t.Timer1.enabled ? 1 : 0);
  });
  lesson::bench::FirstPaintWatcher watcher(QStringLiteral("Tavin"), [&meter] { meter.Start(); });
  app.installEventFilter(&watcher);
  app.installEventFilter(&meter);

  view.Dispatch([&session] { session.tavin().Show(); });
  // Chosen once the window is shown, the way a click on the plan's first entry reaches the model.
  QTimer::singleShot(0, &view, [&view, &session] {
    view.Dispatch([&session] { session.tavin().List_Ur[0]->UserClick(0); });
    if (session.tavin().CurrentPoint != 1)
      std::fprintf(stderr, "bench: plan point 1 could not be chosen (plan list disabled?)\n");
  });
  return app.exec();
}
