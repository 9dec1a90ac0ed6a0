#pragma once
// Ready settings a class can start from: a 45-minute class, a test and a revision. Their numbers come
// from the lesson itself: the length of every plan point's text and of every task's statement.

#include "lesson_store.h"
#include "settings_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lesson::tool {

struct Preset {
  const char* name;     // as given to --preset
  const char* title;    // UTF-8, for the window's menu
  const char* summary;  // UTF-8, the first comment of the description
};
const std::vector<Preset>& Presets();

// Reading pace the presets give a student: seconds per 100 characters of a plan point or a statement.
inline constexpr int kClassReadingFactor = 8;
inline constexpr int kRevisionReadingFactor = 12;

// The characters of task t's statement as the workspace shows it.
long long StatementCharacters(const LessonStore& store, int t);

// The settings of the named preset; nothing for an unknown name.
std::optional<LessonSettings> PresetSettings(std::string_view name, const LessonStore& store);

// The description of the preset, headed by what the preset is for.
std::string DescribePreset(const Preset& preset, const LessonStore& store);
const Preset* FindPreset(std::string_view name);

}  // namespace lesson::tool
