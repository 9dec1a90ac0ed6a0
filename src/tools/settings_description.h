#pragma once
// The teacher's description of a settings file: a UTF-8 text with one "key = value" per line and "#"
// comments, which the settings tool turns into the 600-byte file and back.

#include "lesson_store.h"
#include "settings_record.h"

#include <string>
#include <string_view>
#include <variant>

namespace lesson::tool {

// The viewing-time factor the template offers for every plan point.
inline constexpr std::int16_t kDefaultPointFactor = 25;

// The values of a lesson without a settings file, as far as a file can express them.
LessonSettings BuiltInSettings(const LessonStore& store);

// The description of `settings`, with a comment on every line; `store` gives the lesson's name, its plan
// and the length of each point's text.
std::string Describe(const LessonSettings& settings, const LessonStore& store);

struct DescriptionError {
  int line;             // 1-based; 0 when the error concerns the description as a whole
  std::string message;  // UTF-8
};

// Reads a description. Every key must be given exactly once.
std::variant<LessonSettings, DescriptionError> ParseDescription(std::string_view text);

}  // namespace lesson::tool
