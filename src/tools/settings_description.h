#pragma once
// The teacher's description of a settings file: a UTF-8 text with one "key = value" per line and "#"
// comments, which the settings tool turns into the 600-byte file and back.

#include "config/settings_record.h"
#include "store/lesson_store.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace lesson::tool {

// The viewing-time factor the template offers for every plan point.
inline constexpr std::int16_t kDefaultPointFactor = 25;

// What flag k (1 to 40) switches, in the teacher's words (UTF-8).
const char* FlagComment(int k);

// The values of a lesson without a settings file, as far as a file can express them.
LessonSettings BuiltInSettings(const LessonStore& store);

// The description of `settings`, with a comment on every line; `store` gives the lesson's name, its plan
// and the length of each point's text.
std::string Describe(const LessonSettings& settings, const LessonStore& store);

struct DescriptionError {
  int line;             // 1-based; 0 when the error concerns the description as a whole
  std::string message;  // UTF-8
};

// A description read: the values and the line that gave each key ("task 3" -> 57).
struct ParsedDescription {
  LessonSettings settings;
  std::map<std::string, int> lines;
};

// Reads a description (UTF-8, or UTF-16 with or without a byte-order mark). Every key must be given
// exactly once; a line with a control character is refused. The values are not yet checked against
// the lesson (see CheckSettings).
std::variant<ParsedDescription, DescriptionError> ReadDescription(std::string_view text);
std::variant<LessonSettings, DescriptionError> ParseDescription(std::string_view text);

}  // namespace lesson::tool
