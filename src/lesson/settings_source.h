#pragma once
// Where start-up reads the settings file from, as the lesson's place names it, and the lines that
// messages 1 and 3 end with.

#include "config/settings_file.h"
#include "places/lesson_folder.h"

#include <string>

namespace lesson {

// The settings file of `place` and the lines naming it and where it was looked for (Windows-1251);
// with the lab's mandatory settings in force, both lines say so.
SettingsSource SettingsSourceOf(const LessonPlace& place, const std::string& lessonCode);

}  // namespace lesson
