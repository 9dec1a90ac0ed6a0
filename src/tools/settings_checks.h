#pragma once
// What makes a settings file unusable for the lesson although every field fits: the one set of checks
// that both the description (lesson-settings write) and the settings editor window go through.

#include "config/settings_record.h"
#include "store/lesson_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The key of the problems of the output file's name, which is no line of the description.
inline constexpr const char* kFileNameKey = "file-name";

// The lesson reads only its own code + ".UFG" made with its own code: another code, and another name,
// are refused unless `otherNameWanted` (then they are warnings).
std::vector<SettingsProblem> CheckFileName(const LessonSettings& settings, const LessonFacts& lesson,
                                           const std::string& fileName, bool otherNameWanted);

// Why this lesson would not take a file with `settings`' lesson code (UTF-8): it reads only its own
// code + ".UFG" made with its own code. A letter that only looks like the lesson's own (a Cyrillic "О"
// for a Latin "O") is named with its place. Nothing when the code is the lesson's own.
std::optional<std::string> ForeignCodeProblem(const LessonSettings& settings, const LessonFacts& lesson);

// A clock as the window shows it and takes it: minutes and seconds, "20:00", "1:05".
std::string ClockText(long long seconds);

// "1 байт", "600 байта" (21 байт, 11 байта, as Bulgarian counts).
std::string ByteCount(long long bytes);

// The one rule for the date that the caption shows: eight digits ГГГГММДД, a month 01 to 12 and a day
// 01 to 31. Nothing when `text` is not such a date.
std::optional<std::int32_t> DateValue(std::string_view text);
// Why `text` is not such a date (UTF-8), for the description and the window alike.
std::string DateProblem(std::string_view text);

// The name under which the lesson looks for a file of these settings (UTF-8).
std::string LookedForName(const LessonSettings& settings);

bool HasRefusal(const std::vector<SettingsProblem>& problems);

}  // namespace lesson::tool
