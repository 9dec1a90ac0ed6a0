/*
 * Judges whether lesson settings can work with a given lesson and words each finding in Bulgarian.
 * FactsOf boils the store down to the few numbers and the code that the checks need, so
 * CheckSettings and CheckFileName work from plain values and never touch the store. Both gather
 * their findings in a list of refusals and warnings, which HasRefusal then reduces to a yes or no.
 * The time helpers repeat the lesson's own arithmetic, and the limits, the messages and the
 * presets all go through them, so a change to one formula shifts all three. Nothing is kept
 * between calls.
 */
#include "tools/settings_checks.h"

#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "platform/shown_text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace lesson::tool {

namespace {

// Whatever the checks quote comes from a description or a file: shown escaped.
std::string Quoted(const std::string& text) { return "„" + Shown(text, 200) + "“"; }
std::string N(long long value) { return std::to_string(value); }

std::string OutOfRange(long long value, long long low, long long high) {
  return "стойността " + N(value) + " е извън границите от " + N(low) + " до " + N(high);
}

// Refuse and Warn differ in the last field alone, and HasRefusal decides by that field.
void Refuse(std::vector<SettingsProblem>& out, std::string key, std::string message) {
  out.push_back({std::move(key), std::move(message), false});
}
void Warn(std::vector<SettingsProblem>& out, std::string key, std::string message) {
  out.push_back({std::move(key), std::move(message), true});
}

// The level is judged first, then the hint, then the time, because each later step relies on the
// earlier ones. `kept` and `hintsOn` affect just the late-hint warning; the ranges hold for every
// task in the record, even one the lesson leaves out.
void CheckTask(std::vector<SettingsProblem>& out, int t, const TaskSettings& task, bool hintsOn, bool kept) {
  const std::string key = "task " + N(t);
  const std::string whose = " на задача " + N(t) + ": ";
  if (task.level < 0 || task.level > kHighestLevel) {
    Refuse(out, key, "нивото" + whose + OutOfRange(task.level, 0, kHighestLevel));
    return;  // the other limits depend on the level
  }
  // No return here: a negative hint does not stop the answer time from being checked, so both can
  // be reported at once.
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
  // The time is known to be in range by now, but the hint may still be negative and already
  // refused, hence the test for it. A hint due exactly when the time ends counts as never shown.
  if (kept && hintsOn && task.hint >= 0 && HintSeconds(task) >= ClockSeconds(task)) {
    // Said as the student's clock shows it, with the description's own numbers beside it.
    std::string why = "подсказката" + whose + "няма да се покаже: тя идва след " + ClockText(HintSeconds(task)) +
                      " (hint " + N(task.hint) + "), а времето за отговор свършва след " +
                      ClockText(ClockSeconds(task)) + " (time " + N(task.time) + ")";
    // The bound solves HintSeconds < ClockSeconds for the hint, which comes down to factor x hint
    // < time. At level 2 with time 30 it is (30 - 1) / 10 = 2: hint 2 comes at 290 of the 300
    // seconds, hint 3 at 300, too late.
    if (task.level >= 2)
      why += "; при ниво " + N(task.level) + " урокът умножава времената по " + N(TimeFactor(task.level)) +
             " и времето до подсказката трябва да е най-много " + N((task.time - 1) / TimeFactor(task.level));
    Warn(out, key, why);
  }
}

}  // namespace

// Gives the number of the last task that has a statement, not how many have one: statements for
// tasks 1, 2 and 4 give 4. Without labels the loop does not run and the result is 0.
int TasksWithStatement(const LessonStore& store) {
  int written = 0;
  const int labels = store.Uslowie_L[0].count() - 1;
  for (int t = 1; t <= labels && t < static_cast<int>(store.Uslowie_L.size()); ++t)
    if (store.Uslowie_L[t].count() > 0) written = t;
  return written;
}

// Point k of the plan lands at index k - 1 of pointCharacters. A point with an empty text still
// takes its place with length 0; skipping it would give the later points the wrong factors.
LessonFacts FactsOf(const LessonStore& store) {
  LessonFacts facts;
  facts.lessonCode = store.LessonCode();
  facts.tasks = TasksWithStatement(store);
  const int points = store.Plan_Tavin[0].count() - 1;
  for (int k = 1; k <= points && k < static_cast<int>(store.Podtochki.size()); ++k)
    facts.pointCharacters.push_back(static_cast<long long>(store.Podtochki[k].size()));
  facts.taskTextsEnciphered = kTaskTextsEnciphered;
  return facts;
}

// Levels below 1 count as level 1 and anything above 2 gets 1000, so callers should check the
// level before they trust the factor.
long long TimeFactor(int level) { return level <= 1 ? 1 : level <= 2 ? 10 : 1000; }

// The division rounds down, so a time within this limit, once multiplied by the factor, stays
// within the student's clock.
long long LongestTime(int level) { return std::min(kLongestTaskValue, kLongestStudentClock / TimeFactor(level)); }

long long ClockSeconds(const TaskSettings& task) { return task.time * TimeFactor(task.level); }

long long HintSeconds(const TaskSettings& task) {
  // The lesson compares the elapsed time with the unscaled answer time, so at a level with a factor F
  // the hint comes (F - 1) x time + F x delay seconds after the start.
  const long long factor = TimeFactor(task.level);
  // At level 1 the first term is 0 and the delay stands as it is. At level 2 with time 30 even a
  // delay of 0 gives 9 x 30 = 270 of 300 seconds, the last tenth.
  return (factor - 1) * task.time + factor * task.hint;
}

// The factor is seconds per 100 characters, plus 2 seconds for every point: 1500 characters at
// factor 20 give 302 seconds. PlanFactor subtracts the same 2 seconds per point, so the two must
// change together.
long long PointSeconds(long long characters, long long factor) {
  return ToInt16(static_cast<double>(characters * factor) / 100.0 + 2.0);
}

// PointSeconds turned round and rounded down. A point without text takes 2 seconds at any factor,
// so it gets the general limit, which also avoids dividing by zero.
long long LargestPointFactor(long long characters) {
  if (characters <= 0) return kLongestTaskValue;
  return std::min(kLongestTaskValue, (kLongestPointSeconds - 2) * 100 / characters);
}

// Goes through all the settings instead of stopping at the first problem, so the user can mend
// everything in one pass.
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
  // Flags are numbered from 1 and stored from 0: this is flag 5.
  const bool hintsOn = s.flags[4];
  for (int t = 1; t <= kRecordItems; ++t) CheckTask(out, t, s.tasks[t - 1], hintsOn, t <= s.tasksKept);
  for (int k = 1; k <= kRecordItems; ++k) {
    const long long factor = s.pointFactors[k - 1];
    // The record has room for more points than the plan may use. Those beyond it have no text to
    // measure, so their factor is held to the general limit.
    const bool inPlan = k <= static_cast<int>(lesson.pointCharacters.size());
    const long long characters = inPlan ? lesson.pointCharacters[k - 1] : 0;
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

namespace {

// Cyrillic letters (Windows-1251) that look like a Latin one, with that letter.
char LatinLookAlike(unsigned char c) {
  // Capitals and small letters are listed apart because a shape may match in one case alone: 0xC2
  // looks like B, while its small letter has no pair here. The table reads from Cyrillic to Latin;
  // for the other direction the caller swaps the two letters.
  static const struct {
    unsigned char cyrillic;
    char latin;
  } kPairs[] = {{0xC0, 'A'}, {0xC2, 'B'}, {0xC5, 'E'}, {0xCA, 'K'}, {0xCC, 'M'}, {0xCD, 'H'}, {0xCE, 'O'},
                {0xD0, 'P'}, {0xD1, 'C'}, {0xD2, 'T'}, {0xD3, 'Y'}, {0xD5, 'X'}, {0xE0, 'a'}, {0xE5, 'e'},
                {0xEE, 'o'}, {0xF0, 'p'}, {0xF1, 'c'}, {0xF3, 'y'}, {0xF5, 'x'}, {0xB2, 'I'}, {0xB3, 'i'},
                {0xA3, 'J'}, {0xBC, 'j'}, {0xBD, 'S'}, {0xBE, 's'}};
  for (const auto& pair : kPairs)
    if (pair.cyrillic == c) return pair.latin;
  return 0;
}

}  // namespace

// Compares the codes byte by byte in Windows-1251, where a byte is one character, and turns them
// into UTF-8 just for the message.
std::optional<std::string> ForeignCodeProblem(const LessonSettings& settings, const LessonFacts& lesson) {
  if (settings.lessonCode == lesson.lessonCode) return std::nullopt;
  const std::string own = cp1251::ToUtf8(lesson.lessonCode);
  std::string text = "кодът на урока е " + Quoted(cp1251::ToUtf8(settings.lessonCode)) + ", а този урок чете само " +
                     Quoted(own + ".UFG") + ", направен с кода " + Quoted(own);
  // Letters that look alike but are not the same: the two codes would read the same to the eye.
  const std::string& typed = settings.lessonCode;
  std::string alike;
  // Codes of different length cannot be paired letter by letter, so they get the plain message.
  if (typed.size() == lesson.lessonCode.size())
    for (std::size_t k = 0; k < typed.size(); ++k) {
      const auto a = static_cast<unsigned char>(typed[k]), b = static_cast<unsigned char>(lesson.lessonCode[k]);
      if (a == b) continue;
      // True when the typed letter is the Cyrillic one, such as 0xC0 where the lesson has a Latin
      // A. The next test tries the opposite mix-up.
      const bool cyrillicTyped = LatinLookAlike(a) == static_cast<char>(b);
      if (!cyrillicTyped && LatinLookAlike(b) != static_cast<char>(a)) {
        // Drops the pairs found so far, so `alike` ends up filled only if every difference is a
        // look-alike.
        alike.clear();
        break;  // another letter altogether: the codes differ plainly
      }
      alike += std::string(alike.empty() ? "" : "; ") + "знак " + N(static_cast<long long>(k) + 1) + ", " +
               Quoted(cp1251::ToUtf8(typed.substr(k, 1))) + ", е " + (cyrillicTyped ? "кирилска" : "латинска") +
               " буква на мястото на " + (cyrillicTyped ? "латинската " : "кирилската ") +
               Quoted(cp1251::ToUtf8(lesson.lessonCode.substr(k, 1)));
    }
  if (!alike.empty())
    return text + "; двата кода изглеждат еднакво, но " + alike + ": напишете кода " + own + " на латиница";
  return text + ": файл с друг код той не приема; напишете кода " + own;
}

// Minutes are not carried into hours: 3725 seconds read 62:05.
std::string ClockText(long long seconds) {
  const long long rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

// 1, 21 and 101 take the singular; 11 and 111 do not.
std::string ByteCount(long long bytes) {
  return N(bytes) + (bytes % 10 == 1 && bytes % 100 != 11 ? " байт" : " байта");
}

std::optional<std::int32_t> DateValue(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '\t'))
    text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Exactly eight digits means that stoll cannot throw and the value fits in 32 bits.
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const long long value = std::stoll(std::string(text));
  // 20091028 splits into month 10 and day 28.
  const long long month = value / 100 % 100, day = value % 100;
  if (value < 10000101 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string DateProblem(std::string_view text) {
  std::string problem = Quoted(std::string(text)) + " не е дата във вида ГГГГММДД (например 20091028)";
  // A date written the usual Bulgarian way, Д.М.ГГГГ: the same date in the form asked for.
  unsigned day = 0, month = 0, year = 0;
  char end = 0;
  const std::string typed(text);
  // The %c catches anything after the year: a full match then returns 4 instead of 3 and no
  // suggestion is made. 28.10.2009 yields 20091028, while 28.10.09 reads as year 9 and gets no
  // suggestion.
  if (std::sscanf(typed.c_str(), "%2u.%2u.%4u%c", &day, &month, &year, &end) == 3 && day >= 1 && day <= 31 &&
      month >= 1 && month <= 12 && year >= 1000) {
    char form[16];
    std::snprintf(form, sizeof form, "%04u%02u%02u", year, month, day);
    problem += "; за " + typed + " напишете " + form;
  }
  return problem;
}

std::string LookedForName(const LessonSettings& settings) { return cp1251::ToUtf8(settings.lessonCode) + ".UFG"; }

// With `otherNameWanted` both findings become warnings, so the result holds no refusal. Without it
// a foreign code ends the check before the name is looked at.
std::vector<SettingsProblem> CheckFileName(const LessonSettings& settings, const LessonFacts& lesson,
                                           const std::string& fileName, bool otherNameWanted) {
  std::vector<SettingsProblem> out;
  const std::string code = cp1251::ToUtf8(settings.lessonCode);
  if (const auto foreign = ForeignCodeProblem(settings, lesson)) {
    if (!otherNameWanted) {
      // A file under any name is of no use to this lesson: the code is what to mend, not the name.
      Refuse(out, "lesson-code", *foreign + " (файл за друг урок се записва само нарочно, с --other-name)");
      return out;
    }
    Warn(out, "lesson-code",
         "кодът " + Quoted(code) + " не е кодът на този урок (" + cp1251::ToUtf8(lesson.lessonCode) +
             "), затова урокът няма да приеме файла");
  }
  // The folder plays no part; just the last component is compared, exactly, with the name built
  // from the settings' own code.
  const std::string name = std::filesystem::path(fileName).filename().string();
  if (name != LookedForName(settings)) {
    const std::string says = "файлът се записва като " + Quoted(name) + ", а урокът с код " + Quoted(code) +
                             " търси файла си под името " + Quoted(LookedForName(settings));
    if (otherNameWanted)
      Warn(out, kFileNameKey, says);
    else
      Refuse(out, kFileNameKey,
             says + "; запишете го под това име (или добавете --other-name, ако друго име е нарочно)");
  }
  return out;
}

// False for an empty list and for one with nothing but warnings.
bool HasRefusal(const std::vector<SettingsProblem>& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const SettingsProblem& p) { return !p.warning; });
}

}  // namespace lesson::tool
