#pragma once
// What makes a settings file unusable for the lesson although every field fits: the one set of checks
// that both the description (lesson-settings write) and the settings editor window go through.

#include "config/settings_record.h"
#include "store/lesson_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lesson::tool {

inline constexpr int kHighestLevel = 9;
// The longest clock a student may be given: one day. A longer answer time cannot be meant for a class.
inline constexpr long long kLongestStudentClock = 24 * 60 * 60;
// The longest viewing time of a plan point: the lesson counts a point's seconds in 16 bits.
inline constexpr long long kLongestPointSeconds = 32767;
inline constexpr long long kLongestTaskValue = 32767;  // a task's hint delay or answer time field

// What the lesson is made of, as far as the checks need it.
struct LessonFacts {
  std::string lessonCode;                  // Windows-1251
  int tasks = 0;                           // tasks that have a statement
  std::vector<long long> pointCharacters;  // characters of the text of plan point k at index k - 1
  bool taskTextsEnciphered = false;        // the lesson carries its task texts enciphered
};
LessonFacts FactsOf(const LessonStore& store);

// The tasks of the lesson that have a statement (the first ones, without gaps).
int TasksWithStatement(const LessonStore& store);

// The multiplier the lesson applies to a task's times at this level: 1, 10 or 1000.
long long TimeFactor(int level);
// The largest answer time value of a task at this level.
long long LongestTime(int level);
// Seconds on the student's clock at the start of the task.
long long ClockSeconds(const TaskSettings& task);
// Seconds after the start of the task at which its hint is shown (with hints on).
long long HintSeconds(const TaskSettings& task);
// The viewing time in whole seconds that the lesson gives a point of `characters` characters.
long long PointSeconds(long long characters, long long factor);
// The largest factor that keeps a point of `characters` characters within kLongestPointSeconds.
long long LargestPointFactor(long long characters);

struct SettingsProblem {
  std::string key;       // the description key concerned: "task 3", "tasks-kept", "flag 31", ...
  std::string message;   // UTF-8; names the value and what is allowed
  bool warning = false;  // a warning does not stop the file from being written
};

// Every problem of `settings` for this lesson, in the order of the description's lines.
std::vector<SettingsProblem> CheckSettings(const LessonSettings& settings, const LessonFacts& lesson);

// The lesson looks for lesson code + ".UFG": a file written under another name is never read. Refused
// unless `otherNameWanted`; a code that is not this lesson's own is a warning.
std::vector<SettingsProblem> CheckFileName(const LessonSettings& settings, const LessonFacts& lesson,
                                           const std::string& fileName, bool otherNameWanted);

// The name under which the lesson looks for a file of these settings (UTF-8).
std::string LookedForName(const LessonSettings& settings);

bool HasRefusal(const std::vector<SettingsProblem>& problems);

}  // namespace lesson::tool
