#pragma once
// The lesson's command line. The lesson takes no parameter of its own beyond --help: what a class may
// use is the teacher's settings file's to say. Anything else is refused with the usage before Qt could
// take it as one of its own options (a style sheet, a platform, a display to read from).

#include <optional>
#include <string>

namespace lesson {

// The usage (UTF-8, Bulgarian), ending in a line end.
std::string LessonUsage();

struct LessonCommandLine {
  bool help = false;  // asked for the usage, and nothing else
  // The first argument the lesson does not take, shown as the terminal may print it.
  std::optional<std::string> refused;
};
LessonCommandLine ReadLessonCommandLine(int argc, const char* const* argv);

// Answers --help (the usage on the standard output, status 0) and refuses everything else (why and the
// usage on the error output, status 2); gives no status when the lesson is to start.
std::optional<int> AnswerLessonCommandLine(int argc, const char* const* argv);

}  // namespace lesson
