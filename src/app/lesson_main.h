#pragma once
// The lesson program's run, shared by main() and the start-up benchmark.

#include <functional>

class QApplication;

namespace lesson {

class LessonSession;

// Builds the lesson (store, disk, desktop, session), shows the main window and runs the event loop.
// `beforeShow` may prepare the session before its main window is created (benchmarks use it).
int RunLesson(QApplication& app, const std::function<void(LessonSession&)>& beforeShow = {});

}  // namespace lesson
