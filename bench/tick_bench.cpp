// The cost of the two timers' ticks in the model, against the floor of an empty handler called through
// the same tk::Timer::Tick. No Qt: the session runs on a ScriptedPlatform and files held in memory.
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/toolkit.h"
#include "ratio_reporter.h"
#include "store/lesson_store.h"
#include "support/memory_files.h"
#include "support/scripted_platform.h"
#include "workspace/tavin_n.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A lesson session without a display, with plan point 1 chosen and counting down.
struct CountingSession {
  static constexpr std::int16_t kLongPoint = 30000;  // seconds; far more than one run ticks through

  lesson::LessonStore store;
  lesson::ScriptedPlatform platform;
  lesson::MemoryFileServices files;
  lesson::tk::Desktop desktop;
  lesson::LessonSession session{store, platform, files, desktop};
  lesson::Tavin* tavin = nullptr;

  CountingSession() {
    store.PermissionFlags.set(10, "1");  // the plan may be used
    store.PermissionFlags.set(13, "1");  // the time ribbon runs with each point
    store.Wremena[2].set(1, std::to_string(kLongPoint));
    tavin = &session.tavin();
    tavin->List_Ur[0]->UserClick(0);
  }

  bool Counting() const { return tavin->CurrentPoint == 1 && tavin->PointSecondsLeft[1] > 0; }

  // Keeps the point counting: gives it its full time back long before it would run out. Taken once in
  // about thirty thousand seconds of ticks, so it does not weigh on the figure.
  void KeepCounting() {
    if (tavin->PointSecondsLeft[1] < 2) {
      tavin->PointSecondsLeft[1] = kLongPoint;
      tavin->ResetTimeRibbon(tavin->layout.RibbonBase);
    }
  }
};

// Floor: an enabled tk::Timer whose handler does nothing.
void BM_EmptyTick(benchmark::State& state) {
  lesson::tk::Timer timer{"Floor"};
  timer.enabled = true;
  timer.onTick = [] {};
  for (auto _ : state) {
    timer.Tick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EmptyTick);

// One Timer1 tick of the main lesson window with a point counting down: nine in ten ticks only count and
// empty the clipboard, every tenth also runs the whole second (ribbon step, point bookkeeping).
void BM_Timer1Tick(benchmark::State& state) {
  CountingSession s;
  if (!s.Counting()) {
    state.SkipWithError("plan point 1 is not counting down");
    return;
  }
  for (auto _ : state) {
    s.tavin->Timer1.Tick();
    s.KeepCounting();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Timer1Tick);

// One whole second of the point: ten Timer1 ticks, the last one running TickSecond.
void BM_Timer1Second(benchmark::State& state) {
  CountingSession s;
  if (!s.Counting()) {
    state.SkipWithError("plan point 1 is not counting down");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) s.tavin->Timer1.Tick();
    s.KeepCounting();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Timer1Second);

// A session with the workspace open and task 1's clock running: Timer_n counts the task down by 0.1 s a
// tick, recomputes the hint delay and updates the clock label.
struct WorkspaceSession {
  static constexpr double kLongTask = 30000;  // seconds

  lesson::LessonStore store;
  lesson::ScriptedPlatform platform;
  lesson::MemoryFileServices files;
  lesson::tk::Desktop desktop;
  lesson::LessonSession session{store, platform, files, desktop};
  lesson::Tavin_n* workspace = nullptr;

  WorkspaceSession() {
    for (int flag : {1, 3, 5, 16}) {
      store.PermissionFlags.set(flag, "1");
      store.List_Un[4].set(flag, "1");
    }
    for (int t = 1; t <= 15; ++t) store.List_Un[1].add(store.Uslowie_L[0].at(t));
    store.Wremena[1].set(1, std::to_string(static_cast<int>(kLongTask)));
    session.tavin().mnu_Wyprosi_Click();
    workspace = &session.tavin_n();
  }

  bool Counting() const { return workspace->Timer_n.enabled && workspace->RemainingTime > 0; }
  void KeepCounting() {
    if (workspace->RemainingTime < 2) workspace->RemainingTime = kLongTask;
  }
};

// One Timer_n tick of the workspace with a task's clock running.
void BM_Timer_nTick(benchmark::State& state) {
  WorkspaceSession s;
  if (!s.Counting()) {
    state.SkipWithError("task 1's clock is not running");
    return;
  }
  for (auto _ : state) {
    s.workspace->Timer_n.Tick();
    s.KeepCounting();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Timer_nTick);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lesson::bench::RatioReporter reporter({{"BM_Timer1Tick", "BM_EmptyTick", 1},
                                         {"BM_Timer1Second", "BM_EmptyTick", 10},
                                         {"BM_Timer_nTick", "BM_EmptyTick", 1}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
