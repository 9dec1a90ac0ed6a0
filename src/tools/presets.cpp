#include "tools/presets.h"

#include "config/permission_flags.h"
#include "platform/numbers.h"
#include "tools/settings_checks.h"
#include "tools/settings_description.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace lesson::tool {

namespace {

enum class Kind { kLecture, kClass, kTest, kRevision };

// The answer time of each task in a 45-minute class, in minutes, as the course of the lesson
// ("Примерен ход на урока", information text 9) recommends it; index t is task t.
constexpr int kRecommendedMinutes[] = {0, 2, 8, 10, 15, 10, 8, 6, 8, 8, 20, 15, 20, 12, 25, 30};
constexpr int kRecommendedTasks = static_cast<int>(std::size(kRecommendedMinutes)) - 1;

// A task's time field for an answer time of `seconds` at its level: the lesson multiplies it by 1 or 10.
std::int16_t TimeValue(long long seconds, int level) { return static_cast<std::int16_t>(seconds / TimeFactor(level)); }

// Flags that every preset turns on: the task list, the remaining time, the colour menu, the task type
// window's lists, saving an answer, both save commands, the summary at exit and the focus view.
constexpr int kEveryPreset[] = {1, 3, 7, 8, 11, 12, 15, 24, 26};
// The plan with both ribbons, the glossary, hints, every solution after its time, the information
// menus and the extra tasks.
constexpr int kClassOnly[] = {4, 5, 6, 9, 10, 13, 14, 18, 19, 20, 21, 22, 23, 25};
// The first hour: the plan with both ribbons, free to move in on the projector, the glossary and the
// information menus.
constexpr int kLectureOnly[] = {4, 9, 10, 13, 17, 18, 19, 20, 21, 22, 23};

void TurnOn(LessonSettings& s, std::initializer_list<int> flags) {
  for (const int f : flags) s.flags[f - 1] = true;
}

Kind KindOf(std::string_view name) {
  return name == "lecture45" ? Kind::kLecture
         : name == "class45" ? Kind::kClass
         : name == "test"    ? Kind::kTest
                             : Kind::kRevision;
}

long long PlanSecondsOf(Kind kind) {
  switch (kind) {
    case Kind::kLecture:
      return kLecturePlanSeconds;
    case Kind::kRevision:
      return kRevisionPlanSeconds;
    case Kind::kClass:
    case Kind::kTest:
      break;
  }
  return kClassPlanSeconds;
}

std::string Minutes(long long seconds) {
  const long long rest = seconds % 60;
  return std::to_string(seconds / 60) + " мин" + (rest ? " " + std::to_string(rest) + " с" : std::string());
}

}  // namespace

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets{
      {"lecture45", "Първи час: нов материал (45 минути)", "П",
       "първи час от хода на урока, нов материал (45 минути): 5 мин организационна част + 5 мин въвеждаща "
       "беседа + 32 мин нов материал по плана с лентите + 3 мин обобщение = 45 мин"},
      {"class45", "Втори час: задачи в кабинета (45 минути)", "В",
       "втори час от хода на урока, в компютърния кабинет (45 минути): 5 мин преговор по плана + 10 мин "
       "съвместна задача с учителя + 24 мин самостоятелна работа по задачите + 4 мин проверка и обсъждане + "
       "2 мин домашна работа = 45 мин"},
      {"test", "Контролна работа", "К",
       "контролна работа: задачи с часовник, без подсказки след изчакване, без решения след изтичане на "
       "времето, без речник и учебен материал; „Консултант“ обаче винаги прекратява задачата и показва "
       "подсказката и решението на автора, а „Решение на автора“ може да го запише във FOS9_NN.TXT, затова "
       "събирайте обобщението: в него е само написаното от ученика"},
      {"revision", "Преговор (45 минути)", "г",
       "преговор (45 минути): 10 мин преглед на плана + 35 мин задачи по избор с двойно време = 45 мин; "
       "всичко е достъпно"},
  };
  return presets;
}

const Preset* FindPreset(std::string_view name) {
  for (const Preset& preset : Presets())
    if (name == preset.name) return &preset;
  return nullptr;
}

std::int16_t PlanFactor(const LessonStore& store, long long planSeconds) {
  const LessonFacts facts = FactsOf(store);
  long long characters = 0;
  for (const long long c : facts.pointCharacters) characters += c;
  if (characters <= 0) return 1;
  // Every point gets 2 seconds more than its factor gives (see PointSeconds).
  const long long reading = planSeconds - 2 * static_cast<long long>(facts.pointCharacters.size());
  return static_cast<std::int16_t>(std::max(1LL, (reading * 100 + characters / 2) / characters));
}

int RecommendedMinutes(int t) { return t >= 1 && t <= kRecommendedTasks ? kRecommendedMinutes[t] : 0; }

std::optional<LessonSettings> PresetSettings(std::string_view name, const LessonStore& store) {
  if (!FindPreset(name)) return std::nullopt;
  const Kind kind = KindOf(name);
  LessonSettings s = BuiltInSettings(store);
  s.tasksListed = s.tasksKept;
  s.pointFactors.fill(PlanFactor(store, PlanSecondsOf(kind)));
  // Every task keeps the lesson's own level (1 or 2) and gets the time the course recommends, twice that
  // for a revision. At level 1 the hint comes after half the time (a quarter in a revision); at level 2
  // the lesson shows a hint only in the last tenth of the time, so the delay is 0, the earliest it allows.
  for (int t = 1; t <= s.tasksKept && RecommendedMinutes(t) > 0; ++t) {
    TaskSettings& task = s.tasks[t - 1];
    const long long seconds = RecommendedMinutes(t) * 60LL * (kind == Kind::kRevision ? 2 : 1);
    task.time = TimeValue(seconds, task.level);
    const long long hint = task.level <= 1 ? (seconds / (kind == Kind::kRevision ? 4 : 2) + 59) / 60 * 60 : 0;
    task.hint = static_cast<std::int16_t>(hint);
  }
  for (const int f : kEveryPreset) s.flags[f - 1] = true;
  switch (kind) {
    case Kind::kLecture:
      for (const int f : kLectureOnly) s.flags[f - 1] = true;
      break;
    case Kind::kClass:
      // The review is short: the plan stays open and "Задачи/Речник" opens after every point.
      for (const int f : kClassOnly) s.flags[f - 1] = true;
      TurnOn(s, {16, 17});
      break;
    case Kind::kTest:
      // Without the plan, "Задачи/Речник" must be open from the start.
      TurnOn(s, {16});
      break;
    case Kind::kRevision:
      for (const int f : kClassOnly) s.flags[f - 1] = true;
      TurnOn(s, {16, 17});
      s.flags[24] = false;  // no question before a harder task
      break;
  }
  return s;
}

std::string DescribePreset(const Preset& preset, const LessonStore& store) {
  const auto settings = PresetSettings(preset.name, store);
  const Kind kind = KindOf(preset.name);
  const LessonFacts facts = FactsOf(store);
  long long plan = 0;
  for (std::size_t k = 0; k < facts.pointCharacters.size(); ++k)
    plan += PointSeconds(facts.pointCharacters[k], settings->pointFactors[k]);
  std::string out = "# Образец „" + std::string(preset.name) + "“ – " + preset.summary + ".\n";
  out += "# Планът: по " + std::to_string(settings->pointFactors[0]) + " секунди на 100 знака от текста на точка, " +
         "общо " + Minutes(plan) + (kind == Kind::kTest ? " (в контролната работа планът е затворен)" : "") +
         "; целта е " + Minutes(PlanSecondsOf(kind)) + ".\n";
  out += "# Времената за отговор са препоръчаните в „Примерен ход на урока“" +
         std::string(kind == Kind::kRevision ? ", удвоени" : "") + " (при ниво 2 – в десетки секунди);\n";
  if (kind == Kind::kClass)
    out += "# за самостоятелната работа ходът на урока препоръчва задачи 1, 5 и 13 (" +
           std::to_string(RecommendedMinutes(1)) + " + " + std::to_string(RecommendedMinutes(5)) + " + " +
           std::to_string(RecommendedMinutes(13)) + " = " +
           std::to_string(RecommendedMinutes(1) + RecommendedMinutes(5) + RecommendedMinutes(13)) + " мин).\n";
  out += "# При ниво 2 урокът показва подсказката едва в последната десета от времето.\n";
  return out + Describe(*settings, store);
}

}  // namespace lesson::tool
