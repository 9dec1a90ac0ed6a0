#include "presets.h"

#include "numbers.h"
#include "permission_flags.h"
#include "settings_checks.h"
#include "settings_description.h"

#include <initializer_list>

namespace lesson::tool {

namespace {

enum class Kind { kClass, kTest, kRevision };

long long WholeMinutesUp(double seconds) { return (static_cast<long long>(seconds) + 59) / 60 * 60; }

// Flags that every preset turns on: the task list, the remaining time, the colour menu, the task type
// window's lists, saving an answer, both save commands, the summary at exit and the focus view.
constexpr int kEveryPreset[] = {1, 3, 7, 8, 11, 12, 15, 24, 26};
// The plan with both ribbons, the glossary, hints, every solution after its time, the information
// menus and the extra tasks.
constexpr int kClassOnly[] = {4, 5, 6, 9, 10, 13, 14, 18, 19, 20, 21, 22, 23, 25};

void TurnOn(LessonSettings& s, std::initializer_list<int> flags) {
  for (const int f : flags) s.flags[f - 1] = true;
}

}  // namespace

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets{
      {"class45", "Час от 45 минути",
       "час от 45 минути: планът се разглежда за около 16 минути с лентите, после речник и задачи "
       "с подсказки и решения"},
      {"test", "Контролна работа",
       "контролна работа: задачи с време за отговор, без подсказки, решения, речник и учебен материал"},
      {"revision", "Преговор", "преговор: всичко е достъпно, времената са щедри"},
  };
  return presets;
}

const Preset* FindPreset(std::string_view name) {
  for (const Preset& preset : Presets())
    if (name == preset.name) return &preset;
  return nullptr;
}

long long StatementCharacters(const LessonStore& store, int t) {
  if (t < 1 || t >= static_cast<int>(store.Uslowie_L.size())) return 0;
  const int first = ToInt32(LeadingNumber(store.Redowe_L[1].at(t)));
  const int last = ToInt32(LeadingNumber(store.Redowe_L[2].at(t))) - 1;
  long long characters = 0;
  for (int i = first; i <= last; ++i) characters += static_cast<long long>(store.Uslowie_L[t].at(i).size());
  return characters;
}

std::optional<LessonSettings> PresetSettings(std::string_view name, const LessonStore& store) {
  const Kind kind = name == "class45" ? Kind::kClass : name == "test" ? Kind::kTest : Kind::kRevision;
  if (!FindPreset(name)) return std::nullopt;
  LessonSettings s = BuiltInSettings(store);
  s.tasksListed = s.tasksKept;
  const int reading = kind == Kind::kRevision ? kRevisionReadingFactor : kClassReadingFactor;
  s.pointFactors.fill(static_cast<std::int16_t>(reading));
  // Level 1 for every task: at level 2 the lesson multiplies the times by 10 and shows the hint only in
  // the last tenth of the time, at level 3 and above by 1000.
  for (int t = 1; t <= s.tasksKept; ++t) {
    const double read = static_cast<double>(StatementCharacters(store, t)) * kClassReadingFactor / 100.0;
    TaskSettings& task = s.tasks[t - 1];
    task.level = 1;
    const long long classTime = WholeMinutesUp(2 * read + 300);
    switch (kind) {
      case Kind::kClass:
        task.time = static_cast<std::int16_t>(classTime);
        task.hint = static_cast<std::int16_t>(WholeMinutesUp(read + 120));
        break;
      case Kind::kTest:
        task.time = static_cast<std::int16_t>(WholeMinutesUp(2 * read + 240));
        task.hint = task.time;  // hints are off; turned on, this one would never show
        break;
      case Kind::kRevision:
        task.time = static_cast<std::int16_t>(2 * classTime);
        task.hint = static_cast<std::int16_t>(WholeMinutesUp(read + 60));
        break;
    }
  }
  for (const int f : kEveryPreset) s.flags[f - 1] = true;
  switch (kind) {
    case Kind::kClass:
      for (const int f : kClassOnly) s.flags[f - 1] = true;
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
  std::string out = "# Образец „" + std::string(preset.name) + "“ – " + preset.summary + ".\n";
  out += "# Времената за отговор и до подсказката са изчислени от дължината на условието на всяка задача.\n";
  return out + Describe(*settings, store);
}

}  // namespace lesson::tool
