#pragma once
// Reading the teacher's settings file at start-up: the lesson code + ".UFG" in the lesson's folder.

#include "config/settings_record.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "store/lesson_store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lesson {

// What applying the settings file leaves for the windows to show.
struct AppliedSettings {
  // The caption of the workspace's extra-tasks menu mnu_All_zadachi, "+ n задачи", when the file lists
  // fewer tasks than the lesson keeps; nothing leaves the caption as it is.
  std::optional<std::string> extraTasksCaption;
};

// The settings file's name: the lesson code followed by ".UFG".
std::string SettingsFileName(const LessonStore& store);

// Where the settings file is read from, and what its messages say about that.
struct SettingsSource {
  // The name the file services read; empty: SettingsFileName in the lesson's folder.
  std::string name;
  // Windows-1251: the line messages 1 and 3 end with, naming the file and where it was looked for;
  // empty: none.
  std::string missingLine;
  std::string malformedLine;
};

// Reads, checks and applies the settings file. A missing, unreadable or foreign file is reported with
// message 1, a file of the wrong size or with a malformed field with message 3; in these cases no record
// is applied (a foreign file only leaves its decoded code in List_Ur(3) entry 1), and the lesson goes
// on with its initial data.
AppliedSettings LoadSettingsFile(LessonStore& store, FileServices& files, Platform& platform,
                                 const SettingsSource& source = {});

// Applies record r (1 to 6) held in `buffer`; any other number does nothing. Record 2 gives the caption
// of the workspace menu mnu_All_zadachi in `applied`.
void ParseSettingsRecord(LessonStore& store, AppliedSettings& applied, const SettingsRecord& buffer, std::int16_t r);

}  // namespace lesson
