#pragma once
// A lesson run on the toolkit model: scripted message boxes, files in memory, no display.

#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "support/memory_files.h"
#include "support/scripted_platform.h"
#include "workspace/tavin_glos.h"
#include "workspace/tavin_n.h"
#include "workspace/tavin_zad.h"

namespace lesson::testing {

struct LessonFixture {
  LessonStore store;
  ScriptedPlatform platform;
  MemoryFileServices files;
  tk::Desktop desktop;
  LessonSession session{store, platform, files, desktop};

  // Turns flags on in both flag lists before start-up reads them, as a settings file would.
  void SetFlags(std::initializer_list<int> numbers) {
    for (int n : numbers) {
      store.PermissionFlags.set(n, "1");
      store.List_Un[4].set(n, "1");
    }
  }
  void SetAllFlags() {
    for (int n = 1; n <= 40; ++n) SetFlags({n});
  }
  // Lists the first tasks in the workspace's task list, as the settings file does.
  void ListTasks(int count) {
    for (int t = 1; t <= count; ++t) store.List_Un[1].add(store.Uslowie_L[0].at(t));
  }
  Tavin& Start() { return session.tavin(); }
  // Steps the main window's timer by whole ticks.
  void Ticks(Tavin& t, int n) {
    for (int i = 0; i < n; ++i) t.Timer1.Tick();
  }
};

}  // namespace lesson::testing
