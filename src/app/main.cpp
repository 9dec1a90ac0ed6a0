// The lesson program: one window carrying the whole lesson.
#include "app/desktop_choice.h"
#include "app/lesson_command_line.h"
#include "app/lesson_main.h"
#include "places/lesson_folder.h"
#include "platform/qt/qt_platform.h"
#include "store/lesson_store.h"

#include <QApplication>

#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
  // Only --help is taken; Qt is never left to read an option of its own from here.
  if (const auto status = lesson::AnswerLessonCommandLine(argc, argv)) return *status;
  if (const auto status = lesson::PrepareDesktop("lesson", lesson::qt::HasWaylandModule())) return *status;
  // Before anything reads a file: the lesson resolves its file names against the current folder.
  const lesson::LessonPlace place = lesson::EnterLessonPlace(lesson::kLessonCode);
  if (place.trouble) std::fprintf(stderr, "lesson: %s\n", place.trouble->c_str());
  auto reached = std::make_optional<lesson::qt::PlatformStartGuard>(lesson::UnreachedDesktopLine("lesson", true));
  QApplication app(argc, argv);
  reached.reset();
  return lesson::RunLesson(app, place);
}
