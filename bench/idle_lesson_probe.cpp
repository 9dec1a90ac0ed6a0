// Idle probe, lesson side: the lesson window open with plan point 1 counting down, or (--workspace) the
// workspace open with task 1's clock running; measures the CPU time of the process and of the X server
// over a stretch after the first complete frame of the window shown.
//
// --point-seconds N gives point 1 that viewing time (default 1000, longer than any run); --skip-seconds S
// runs the first S seconds of the point at once, tick by tick through the adapter, before the warm-up,
// so that the stretch measured lies late in the point, with the time ribbon where it stands then. With
// --workspace, --caret puts the keyboard focus in the answer field, where a student writing spends most
// of the workspace's time: its caret blinks all through the stretch.
#include "probe_lesson.h"
#include "probe_support.h"

#include <QApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const lesson::bench::IdleOptions options = lesson::bench::ParseIdleOptions(argc, argv);
  lesson::bench::ModalBoxAnswerer answerer;
  app.installEventFilter(&answerer);

  lesson::qt::InstallBulgarianTranslations();
  lesson::bench::ProbeLesson lesson(lesson::bench::HasArgument(argc, argv, "--skip-clipboard"));
  lesson::LessonSession& session = lesson.session;
  const bool workspace = lesson::bench::HasArgument(argc, argv, "--workspace");
  const bool caret = workspace && lesson::bench::HasArgument(argc, argv, "--caret");
  const int skipSeconds = lesson::bench::IntArgument(argc, argv, "--skip-seconds", 0);
  lesson.PrepareCountdown(lesson::bench::IntArgument(argc, argv, "--point-seconds", 1000));
  if (workspace) lesson.PrepareWorkspace(30000, 29000);  // no hint during a run

  // Each measurement edge notes the point's state, so that the driver can check the point was counting
  // for the whole stretch.
  lesson::bench::IdleMeter meter(options, [&session, workspace](bool atEnd) {
    lesson::Tavin& t = session.tavin();
    const std::string prefix = atEnd ? " end_" : " start_";
    if (workspace) {
      lesson::Tavin_n& w = session.tavin_n();
      return prefix + "task_seconds_left=" + std::to_string(static_cast<long long>(w.RemainingTime)) + prefix +
             "timer=" + std::to_string(w.Timer_n.enabled ? 1 : 0);
    }
    return prefix + "point=" + std::to_string(t.CurrentPoint) + prefix +
           "seconds_left=" + std::to_string(t.PointSecondsLeft[1]) + prefix +
           "timer=" + std::to_string(t.Timer1.enabled ? 1 : 0);
  });
  lesson::bench::FirstFrameWatcher watcher(workspace ? QStringLiteral("Tavin_n") : QStringLiteral("Tavin"),
                                           [&meter] { meter.Start(); });
  app.installEventFilter(&watcher);
  app.installEventFilter(&meter);

  lesson.ShowMainWindow();
  // Chosen once the window is shown, the way a click reaches the model.
  QTimer::singleShot(0, &lesson.view, [&lesson, &session, workspace, caret, skipSeconds] {
    if (workspace) {
      lesson.OpenWorkspace();
      if (!session.tavin_n().Timer_n.enabled) std::fprintf(stderr, "bench: the workspace's clock is not running\n");
      if (caret) lesson.FocusAnswerField();
      return;
    }
    lesson.ChooseFirstPoint();
    if (session.tavin().CurrentPoint != 1)
      std::fprintf(stderr, "bench: plan point 1 could not be chosen (plan list disabled?)\n");
    lesson::Tavin& t = session.tavin();
    for (int tick = 0; tick < skipSeconds * 10; ++tick) lesson.view.DispatchTick([&t] { t.Timer1.Tick(); });
  });
  return app.exec();
}
