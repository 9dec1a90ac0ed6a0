// One real tick through the Qt adapter on the offscreen platform: the QTimer's slot (Dispatch of the
// model's tick, then Sync) and the frame it leads to (the posted update requests: painting into the
// backing store and flushing it), against the floor: the labelled floor window with an empty 100 ms
// timer slot and the same posted events. No X server: the offscreen platform paints into memory.
#include "probe_lesson.h"
#include "probe_support.h"
#include "ratio_reporter.h"
#include "support/memory_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Delivers what a tick left posted: update requests (paint and flush), deferred deletes, layout.
void FinishFrame() { QCoreApplication::sendPostedEvents(); }

// Lets the windows settle (shown, laid out, first frames painted) before measuring.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct Lesson {
  static constexpr int kLong = 30000;  // seconds; far more than a run ticks through
  // The point's viewing time: short enough that every second moves the time ribbon by whole pixels,
  // so that the second's tick paints; given back whenever it runs low.
  static constexpr int kPoint = 200;
  lesson::bench::ProbeLessonOn<lesson::MemoryFileServices> lesson;
  lesson::Tavin* tavin = nullptr;
  lesson::Tavin_n* workspace = nullptr;

  explicit Lesson(bool workspace) {
    lesson.PrepareCountdown(kPoint);
    if (workspace) lesson.PrepareWorkspace(kLong, kLong - 1);
    lesson.ShowMainWindow();
    tavin = &lesson.session.tavin();
    Settle();
    if (workspace) {
      lesson.OpenWorkspace();
      this->workspace = &lesson.session.tavin_n();
    } else {
      lesson.ChooseFirstPoint();
    }
    Settle();
  }
  // One tick of a timer as its QTimer delivers it: the adapter's QTimer of the window that holds the
  // timer (each window here has one) emits its timeout, then the frame it leads to is finished.
  void Tick(lesson::tk::Timer& timer) {
    QTimer*& qtimer = qtimers[&timer];
    if (!qtimer) {
      const lesson::tk::Window& window = &timer == &tavin->Timer1 ? static_cast<lesson::tk::Window&>(*tavin)
                                                                  : static_cast<lesson::tk::Window&>(*workspace);
      const QList<QTimer*> found = lesson.view.WidgetOf(window)->findChildren<QTimer*>();
      if (found.size() != 1) std::abort();
      qtimer = found.front();
    }
    QMetaObject::invokeMethod(qtimer, "timeout", Qt::DirectConnection);
    FinishFrame();
  }
  std::map<const lesson::tk::Timer*, QTimer*> qtimers;
  void KeepCounting() {
    if (tavin->PointSecondsLeft[1] < 2) {
      tavin->PointSecondsLeft[1] = kPoint;
      tavin->ResetTimeRibbon(tavin->layout.RibbonBase);
    }
    if (workspace && workspace->RemainingTime < 2) workspace->RemainingTime = kLong;
  }
};

// Floor: the labelled floor window; the tick is an empty slot followed by the same posted events.
void BM_FloorTick(benchmark::State& state) {
  QMainWindow window;
  lesson::bench::ShowFloorWindow(window, true);
  Settle();
  int ticks = 0;
  for (auto _ : state) {
    ++ticks;
    benchmark::DoNotOptimize(ticks);
    FinishFrame();
  }
}
BENCHMARK(BM_FloorTick);

// One Timer1 tick of the lesson window with a point counting down, averaged over the ten-tick cycle.
void BM_AdapterTimer1Tick(benchmark::State& state) {
  Lesson s(false);
  if (s.tavin->CurrentPoint != 1) return state.SkipWithError("plan point 1 is not counting down");
  for (auto _ : state) {
    s.Tick(s.tavin->Timer1);
    s.KeepCounting();
  }
}
BENCHMARK(BM_AdapterTimer1Tick);

// A tick that changes nothing the student sees: the nine ticks between two whole seconds.
void BM_AdapterTimer1QuietTick(benchmark::State& state) {
  Lesson s(false);
  if (s.tavin->CurrentPoint != 1) return state.SkipWithError("plan point 1 is not counting down");
  for (auto _ : state) {
    if ((s.tavin->TickCount + 1) % 10 == 0) {
      state.PauseTiming();
      s.Tick(s.tavin->Timer1);
      s.KeepCounting();
      state.ResumeTiming();
    }
    s.Tick(s.tavin->Timer1);
  }
}
BENCHMARK(BM_AdapterTimer1QuietTick);

// The tick of a whole second: the point counts one second down and the time ribbon steps.
void BM_AdapterTimer1SecondTick(benchmark::State& state) {
  Lesson s(false);
  if (s.tavin->CurrentPoint != 1) return state.SkipWithError("plan point 1 is not counting down");
  for (auto _ : state) {
    state.PauseTiming();
    while ((s.tavin->TickCount + 1) % 10 != 0) s.Tick(s.tavin->Timer1);
    s.KeepCounting();
    state.ResumeTiming();
    s.Tick(s.tavin->Timer1);
  }
}
BENCHMARK(BM_AdapterTimer1SecondTick);

// The same tick late in the point, within its last 40 seconds: the grey part of the time ribbon is a
// long oval by then. The point is run back to its 160th second whenever it runs low.
void BM_AdapterTimer1SecondTickLate(benchmark::State& state) {
  Lesson s(false);
  if (s.tavin->CurrentPoint != 1) return state.SkipWithError("plan point 1 is not counting down");
  const auto late = [&s] {
    while (s.tavin->PointSecondsLeft[1] > Lesson::kPoint - 160) s.Tick(s.tavin->Timer1);
  };
  late();
  for (auto _ : state) {
    state.PauseTiming();
    while ((s.tavin->TickCount + 1) % 10 != 0) s.Tick(s.tavin->Timer1);
    if (s.tavin->PointSecondsLeft[1] < 3) {
      s.tavin->PointSecondsLeft[1] = Lesson::kPoint;
      s.tavin->ResetTimeRibbon(s.tavin->layout.RibbonBase);
      late();
      while ((s.tavin->TickCount + 1) % 10 != 0) s.Tick(s.tavin->Timer1);
    }
    state.ResumeTiming();
    s.Tick(s.tavin->Timer1);
  }
}
BENCHMARK(BM_AdapterTimer1SecondTickLate);

// One Timer_n tick of the workspace with task 1's clock running.
void BM_AdapterTimer_nTick(benchmark::State& state) {
  Lesson s(true);
  lesson::Tavin_n* w = s.workspace;
  if (!w || !w->Timer_n.enabled) return state.SkipWithError("task 1's clock is not running");
  for (auto _ : state) {
    s.Tick(w->Timer_n);
    s.KeepCounting();
  }
}
BENCHMARK(BM_AdapterTimer_nTick);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  // The offscreen platform warns at every window shown that it cannot pass size hints on.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (!text.contains(QStringLiteral("propagateSizeHints"))) std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg) std::abort();
  });
  // The lesson starts without a settings file: its message box is answered at once.
  lesson::bench::ModalBoxAnswerer answerer;
  application.installEventFilter(&answerer);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lesson::bench::RatioReporter reporter({{"BM_AdapterTimer1Tick", "BM_FloorTick", 1},
                                         {"BM_AdapterTimer1QuietTick", "BM_FloorTick", 1},
                                         {"BM_AdapterTimer1SecondTick", "BM_FloorTick", 1},
                                         {"BM_AdapterTimer1SecondTickLate", "BM_AdapterTimer1SecondTick", 1},
                                         {"BM_AdapterTimer_nTick", "BM_FloorTick", 1}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
