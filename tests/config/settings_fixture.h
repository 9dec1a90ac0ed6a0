#pragma once
// Shared set-up of the settings reader tests: a fresh store, files in memory, a scripted platform.

#include "config/settings_file.h"
#include "config/settings_record.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "store_differences.h"
#include "support/scripted_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace lesson::testing {

// A well-formed file for this lesson that changes nothing a test does not name.
inline LessonSettings PlainSettings() {
  LessonSettings settings;
  settings.lessonCode = kLessonCode;
  settings.tasksKept = 17;
  settings.tasksListed = 17;
  return settings;
}

inline std::string FileOf(const SettingsRecords& records) { return JoinSettingsFile(records); }
inline std::string FileOf(const LessonSettings& settings) { return JoinSettingsFile(*EncodeSettings(settings)); }

inline const LessonStore& PristineStore() {
  static const LessonStore store;
  return store;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  static inline const std::string kMenuCaption = cp1251::FromUtf8("Допълнително").text;

  void Load(const std::string& bytes) {
    files.files[SettingsFileName(store)] = bytes;
    Load();
  }
  // Sets the menu caption as the main window does.
  void Load() {
    const AppliedSettings applied = LoadSettingsFile(store, files, platform);
    if (applied.extraTasksCaption) menuCaption = *applied.extraTasksCaption;
  }

  // The first line of every message shown.
  std::vector<std::string> MessageCodes() const {
    std::vector<std::string> codes;
    for (const auto& request : platform.shown) codes.push_back(request.text.substr(0, request.text.find("\r\n")));
    return codes;
  }

  LessonStore store = PristineStore();
  MemoryFiles files;
  ScriptedPlatform platform;
  std::string menuCaption = kMenuCaption;  // mnu_All_zadachi
};

}  // namespace lesson::testing
