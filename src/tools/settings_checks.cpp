/*
 * Judges whether lesson settings can be used, and collects what is wrong as a list of problems
 * instead of stopping at the first one. FactsOf reduces the lesson store to a few numbers, and
 * CheckSettings compares the record with them. The small time functions hold the arithmetic for
 * levels and plan points, so the limits and the messages rest on the same formulas. CheckFileName
 * separately compares the lesson code and the name of the file to be written. HasRefusal then
 * tells a caller whether the collected list holds more than warnings.
 */
#include "tools/settings_checks.h"

#include "platform/cp1251.h"
#include "platform/numbers.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace lesson::tool {

namespace {

std::string Quoted(const std::string& text) { return "„" + text + "“"; }
std::string N(long long value) { return std::to_string(value); }

std::string OutOfRange(long long value, long long low, long long high) {
  return "стойността " + N(value) + " е извън границите от " + N(low) + " до " + N(high);
}

// The last member is the warning flag: false here makes HasRefusal return true for the list, while
// Warn sets it and leaves that result alone.
void Refuse(std::vector<SettingsProblem>& out, std::string key, std::string message) {
  out.push_back({std::move(key), std::move(message), false});
}
void Warn(std::vector<SettingsProblem>& out, std::string key, std::string message) {
  out.push_back({std::move(key), std::move(message), true});
}

// Range checks apply to tasks beyond the kept ones too; `kept` and `hintsOn` matter only for the
// warning about a hint that would never appear.
void CheckTask(std::vector<SettingsProblem>& out, int t, const TaskSettings& task, bool hintsOn, bool kept) {
  const std::string key = "task " + N(t);
  const std::string whose = " на задача " + N(t) + ": ";
  if (task.level < 0 || task.level > kHighestLevel) {
    Refuse(out, key, "нивото" + whose + OutOfRange(task.level, 0, kHighestLevel));
    return;  // the other limits depend on the level
  }
  // No return here: a negative hint delay does not affect the limits of the answer time, so both
  // can be reported in one pass.
  if (task.hint < 0) Refuse(out, key, "времето до подсказката" + whose + OutOfRange(task.hint, 0, kLongestTaskValue));
  const long long longest = LongestTime(task.level);
  if (task.time < 1 || task.time > longest) {
    std::string why = "времето за отговор" + whose + OutOfRange(task.time, 1, longest);
    if (task.level >= 2)
      why += " (при ниво " + N(task.level) + " урокът умножава времената по " + N(TimeFactor(task.level)) +
             ", а часовникът на ученика не бива да надхвърля 24 часа)";
    else if (task.time < 1)
      why += " (при 0 задачата свършва, преди ученикът да я прочете)";
    Refuse(out, key, why);
    return;
  }
  // Reached only with level and time in range. A negative hint has already been refused, so it
  // gets no second message.
  if (kept && hintsOn && task.hint >= 0 && HintSeconds(task) >= ClockSeconds(task)) {
    std::string why = "подсказката" + whose + "няма да се покаже, защото времето до нея (" + N(task.hint) +
                      ") не е по-малко от времето за отговор (" + N(task.time) + ")";
    // The bound follows from (F - 1) x time + F x hint < F x time, that is F x hint < time. At
    // level 2 with time 90 it gives 89 / 10 = 8: the hint comes at 890 s of 900, while 9 would put
    // it at 900, too late.
    if (task.level >= 2)
      why = "подсказката" + whose + "няма да се покаже: при ниво " + N(task.level) + " тя идва след " +
            N(HintSeconds(task)) + " с, а времето свършва след " + N(ClockSeconds(task)) +
            " с; времето до подсказката трябва да е най-много " + N((task.time - 1) / TimeFactor(task.level));
    Warn(out, key, why);
  }
}

}  // namespace

// The result is the highest task number with a non-empty entry, not a tally. Entry 0 only supplies
// the upper bound, and the size test keeps the index inside the array.
int TasksWithStatement(const LessonStore& store) {
  int written = 0;
  const int labels = store.Uslowie_L[0].count() - 1;
  for (int t = 1; t <= labels && t < static_cast<int>(store.Uslowie_L.size()); ++t)
    if (store.Uslowie_L[t].count() > 0) written = t;
  return written;
}

LessonFacts FactsOf(const LessonStore& store) {
  LessonFacts facts;
  facts.lessonCode = store.LessonCode();
  facts.tasks = TasksWithStatement(store);
  const int points = store.Plan_Tavin[0].count() - 1;
  // Points are numbered from 1 in the store but land at index k - 1 in the facts.
  for (int k = 1; k <= points && k < static_cast<int>(store.Podtochki.size()); ++k)
    facts.pointCharacters.push_back(static_cast<long long>(store.Podtochki[k].size()));
  facts.taskTextsEnciphered = kTaskTextsEnciphered;
  return facts;
}

long long TimeFactor(int level) { return level <= 1 ? 1 : level <= 2 ? 10 : 1000; }

// The field's own limit wins at levels 0 and 1 (32767); the 24-hour clock wins above: 86400 / 10 =
// 8640 at level 2 and 86 from level 3 up.
long long LongestTime(int level) { return std::min(kLongestTaskValue, kLongestStudentClock / TimeFactor(level)); }

long long ClockSeconds(const TaskSettings& task) { return task.time * TimeFactor(task.level); }

long long HintSeconds(const TaskSettings& task) {
  // The lesson compares the elapsed time with the unscaled answer time, so at a level with a factor F
  // the hint comes (F - 1) x time + F x delay seconds after the start.
  const long long factor = TimeFactor(task.level);
  // Level 2, time 60, hint 3: 9 x 60 + 10 x 3 = 570 s on a clock of 600 s. With factor 1 the first
  // term vanishes and the delay itself remains.
  return (factor - 1) * task.time + factor * task.hint;
}

long long PointSeconds(long long characters, long long factor) {
  return ToInt16(static_cast<double>(characters * factor) / 100.0 + 2.0);
}

// Inverts PointSeconds, rounding down to stay within the limit: 1000 characters give 32765 x 100 /
// 1000 = 3276, hence 32762 s. Without text the factor has no effect on the time, so only the field
// limit applies.
long long LargestPointFactor(long long characters) {
  if (characters <= 0) return kLongestTaskValue;
  return std::min(kLongestTaskValue, (kLongestPointSeconds - 2) * 100 / characters);
}

std::vector<SettingsProblem> CheckSettings(const LessonSettings& s, const LessonFacts& lesson) {
  std::vector<SettingsProblem> out;
  if (s.tasksKept < 1 || s.tasksKept > lesson.tasks)
    Refuse(out, "tasks-kept",
           "броят на задачите в урока: " + OutOfRange(s.tasksKept, 1, lesson.tasks) + " (урокът има " +
               N(lesson.tasks) + " задачи с условие" + (s.tasksKept < 1 ? "; при 0 работното място е празно)" : ")"));
  if (s.tasksListed < 1 || s.tasksListed > kMostListedTasks)
    Refuse(out, "tasks-listed",
           "броят на задачите в списъка: " + OutOfRange(s.tasksListed, 1, kMostListedTasks) +
               (s.tasksListed < 1 ? " (при 0 списъкът със задачите е празен)" : ""));
  else if (s.tasksKept >= 1 && s.tasksListed > s.tasksKept)
    Warn(out, "tasks-listed",
         "в списъка ще има " + N(s.tasksListed) + " реда, а в урока остават " + N(s.tasksKept) +
             " задачи: последните " + N(s.tasksListed - s.tasksKept) + " реда ще са празни");
  // Flags are numbered from 1, so index 4 is flag 5.
  const bool hintsOn = s.flags[4];
  for (int t = 1; t <= kRecordItems; ++t) CheckTask(out, t, s.tasks[t - 1], hintsOn, t <= s.tasksKept);
  for (int k = 1; k <= kRecordItems; ++k) {
    const long long factor = s.pointFactors[k - 1];
    const bool inPlan = k <= static_cast<int>(lesson.pointCharacters.size());
    const long long characters = inPlan ? lesson.pointCharacters[k - 1] : 0;
    // A point outside the plan has no text to measure, yet its factor must still lie between 1 and
    // the field limit.
    const long long largest = inPlan ? LargestPointFactor(characters) : kLongestTaskValue;
    if (factor < 1 || factor > largest) {
      std::string why = "множителят на точка " + N(k) + ": " + OutOfRange(factor, 1, largest);
      if (factor < 1)
        why += " (при 0 или по-малко точката няма време за разглеждане)";
      else
        why += " (точката има " + N(characters) + " знака, а времето за разглеждане не може да надхвърли " +
               N(kLongestPointSeconds) + " секунди)";
      Refuse(out, "point " + N(k), why);
    }
  }
  if (s.flags[30] && !lesson.taskTextsEnciphered)
    Refuse(out, "flag 31",
           "флаг 31 не може да бъде 1: той казва, че текстовете на задачите са шифровани, а в този урок те "
           "не са, затова всяко условие и всяка подсказка биха се показали като безсмислени знаци");
  return out;
}

std::string LookedForName(const LessonSettings& settings) { return cp1251::ToUtf8(settings.lessonCode) + ".UFG"; }

std::vector<SettingsProblem> CheckFileName(const LessonSettings& settings, const LessonFacts& lesson,
                                           const std::string& fileName, bool otherNameWanted) {
  std::vector<SettingsProblem> out;
  const std::string code = cp1251::ToUtf8(settings.lessonCode);
  if (settings.lessonCode != lesson.lessonCode)
    Warn(out, "lesson-code",
         "кодът " + Quoted(code) + " не е кодът на този урок (" + cp1251::ToUtf8(lesson.lessonCode) +
             "), затова урокът няма да приеме файла");
  // Only the last path component counts; the folder is ignored. The comparison is exact, so a
  // difference in letter case is a mismatch too.
  const std::string name = std::filesystem::path(fileName).filename().string();
  if (name != LookedForName(settings)) {
    const std::string says = "файлът се записва като " + Quoted(name) + ", а урокът с код " + Quoted(code) +
                             " търси файла си под името " + Quoted(LookedForName(settings));
    if (otherNameWanted)
      Warn(out, "lesson-code", says);
    else
      Refuse(out, "lesson-code",
             says + "; запишете го под това име (или добавете --other-name, ако друго име е нарочно)");
  }
  return out;
}

bool HasRefusal(const std::vector<SettingsProblem>& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const SettingsProblem& p) { return !p.warning; });
}

}  // namespace lesson::tool
