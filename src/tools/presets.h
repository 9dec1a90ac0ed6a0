#pragma once
// Ready settings a class can start from: a 45-minute class, a test and a revision. Their numbers come
// from the lesson itself: the length of every plan point's text and the task times its course recommends.

#include "config/settings_record.h"
#include "store/lesson_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lesson::tool {

struct Preset {
  const char* name;     // as given to --preset
  const char* title;    // UTF-8, for the window's menu
  const char* letter;   // UTF-8, the title's letter that chooses it in the menu
  const char* summary;  // UTF-8, the first comment of the description
};
const std::vector<Preset>& Presets();

// The time the presets give the whole plan, from the course of the lesson's plan of two class hours
// (45 minutes each: its 40-minute steps and the 5 minutes it adds): in the first hour the new material
// (15 + 10 + 7 minutes), in the second the review at its start (5 minutes); a revision looks through the
// plan in 10. One factor for every point, the nearest to this time.
inline constexpr long long kLecturePlanSeconds = 32 * 60;
inline constexpr long long kClassPlanSeconds = 5 * 60;
inline constexpr long long kRevisionPlanSeconds = 10 * 60;

// The viewing factor that spreads `planSeconds` over the lesson's plan points by their lengths.
std::int16_t PlanFactor(const LessonStore& store, long long planSeconds);

// The answer time in minutes that the course of the lesson recommends for task t in a 45-minute class;
// 0 for a task it names no time for.
int RecommendedMinutes(int t);

// The settings of the named preset; nothing for an unknown name.
std::optional<LessonSettings> PresetSettings(std::string_view name, const LessonStore& store);

// The description of the preset, headed by what the preset is for.
std::string DescribePreset(const Preset& preset, const LessonStore& store);
const Preset* FindPreset(std::string_view name);

}  // namespace lesson::tool
