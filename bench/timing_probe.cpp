// Timing accuracy of the two timers on the real adapter: a plan point's viewing time and a task hint's
// due time, measured on the wall clock (steady clock) against what the model's ticks promise. Run by the
// driver with CPU hogs beside it; prints one line of figures and leaves.
//
//   point_wall_s   wall time from the point's first counted second to the tick that made it done
//   point_model_s  the same span as the model counts it (one second per ten 100 ms ticks)
//   hint_wall_s    wall time from the task clock's start (the workspace opening) to the hint shown
//   hint_model_s   the ticks the clock took until the hint, times 100 ms
#include "probe_lesson.h"
#include "probe_support.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int pointSeconds = lesson::bench::IntArgument(argc, argv, "--point-seconds", 20);
  const int hintSeconds = lesson::bench::IntArgument(argc, argv, "--hint-seconds", 10);
  lesson::bench::ModalBoxAnswerer answerer;
  app.installEventFilter(&answerer);
  lesson::qt::InstallBulgarianTranslations();

  lesson::bench::ProbeLesson lesson;
  lesson.PrepareCountdown(pointSeconds);
  lesson.PrepareWorkspace(hintSeconds + 30, hintSeconds);
  lesson::Tavin& tavin = lesson.session.tavin();

  // The point: every Timer1 tick after the click is counted; the span runs from the tick that took the
  // point's first second to the one that made it done.
  struct {
    int ticks = 0, firstSecondTick = -1;
    Clock::time_point firstSecond;
  } point;
  Clock::time_point clockStart;
  int hintTicks = 0;
  auto timer1 = tavin.Timer1.onTick;
  tavin.Timer1.onTick = [&, timer1] {
    const int before = tavin.PointSecondsLeft[1];
    timer1();
    if (tavin.CurrentPoint != 1) return;
    ++point.ticks;
    if (point.firstSecondTick < 0 && tavin.PointSecondsLeft[1] == before - 1) {
      point.firstSecondTick = point.ticks;
      point.firstSecond = Clock::now();
    }
    if (tavin.PointDone[1] == 1 && before == 1) {
      const double wall = Seconds(Clock::now() - point.firstSecond);
      const double model = (point.ticks - point.firstSecondTick) * 0.1;
      std::printf("point_s=%d point_wall_s=%.4f point_model_s=%.4f", pointSeconds, wall, model);
      // On to the workspace, whose task clock starts now.
      QTimer::singleShot(0, &lesson.view, [&] {
        lesson.OpenWorkspace();
        clockStart = Clock::now();
        lesson::Tavin_n& w = lesson.session.tavin_n();
        auto timerN = w.Timer_n.onTick;
        w.Timer_n.onTick = [&w, timerN, &hintTicks, &clockStart, hintSeconds] {
          timerN();
          ++hintTicks;
          if (w.Text_Un[4]->text().empty()) return;
          std::printf(" hint_s=%d hint_wall_s=%.4f hint_model_s=%.4f\n", hintSeconds,
                      Seconds(Clock::now() - clockStart), hintTicks * 0.1);
          std::fflush(stdout);
          _exit(0);
        };
      });
    }
  };
  lesson.ShowMainWindow();
  QTimer::singleShot(0, &lesson.view, [&lesson] { lesson.ChooseFirstPoint(); });
  return app.exec();
}
