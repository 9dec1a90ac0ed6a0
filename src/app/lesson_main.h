#pragma once
// The lesson program's run, shared by main() and the start-up benchmark.

#include "places/lesson_folder.h"

#include <functional>

class QApplication;

namespace lesson {

class LessonSession;

// Builds the lesson (store, disk, desktop, session), shows the main window and runs the event loop.
// `beforeShow` may prepare the session before its main window is created (benchmarks use it).
int RunLesson(QApplication& app, const std::function<void(LessonSession&)>& beforeShow = {});

// The same in the lesson's place as EnterLessonPlace found it: the settings file it names is read,
// saving follows the folder's own rules, and a trouble with the folder is told in a message first.
int RunLesson(QApplication& app, const LessonPlace& place, const std::function<void(LessonSession&)>& beforeShow = {});

}  // namespace lesson
