#pragma once
// Reading and writing the settings file for the teacher: the one path the command line and the
// editor window share. A write is checked first and goes through FileServices::Replace, so an
// earlier file stays whole whenever anything is refused or fails.

#include "config/settings_record.h"
#include "platform/files.h"
#include "tools/bounded_read.h"
#include "tools/settings_checks.h"

#include <string>
#include <variant>
#include <vector>

namespace lesson::tool {

struct WriteReport {
  std::vector<SettingsProblem> problems;  // refusals and warnings, in the description's order
  bool written = false;
  std::string failure;  // UTF-8, set when the file could not be written
};

// What WriteSettingsFile checks before it writes: the file name, then the settings.
std::vector<SettingsProblem> WriteChecks(const LessonSettings& settings, const LessonFacts& lesson,
                                         const std::string& fileName, bool otherNameWanted);

// Checks `settings` for this lesson and for the file name, and writes the file when nothing is refused.
WriteReport WriteSettingsFile(const LessonSettings& settings, const LessonFacts& lesson, FileServices& files,
                              const std::string& fileName, bool otherNameWanted);

// The one line that says what was written and where the lesson looks for it (UTF-8).
std::string WrittenLine(const LessonSettings& settings, const std::string& fileName);

// Whether `fileName` holds a description (the text `write` takes) rather than a settings file.
bool IsDescription(const FileReader& read, const std::string& fileName);

// The values of a settings file, or what is wrong with it (UTF-8).
std::variant<LessonSettings, std::string> ReadSettingsFile(const FileReader& read, const std::string& fileName);

}  // namespace lesson::tool
