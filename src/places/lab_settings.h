#pragma once
// The lab's own settings, which an administrator puts on every machine of a computer lab: the
// mandatory settings file and the lab-wide key file `lab.conf`.
//
// The mandatory settings file lies in a folder fixed when the lesson is built (the CMake option
// LESSON_MANDATORY_CONFIG_DIR, /etc by default: /etc/fos9-lesson/FOS9.UFG). No variable of the
// student's environment moves it; while it is there, every lesson on the machine reads that file
// alone, whatever the home or the folder it is started from holds.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lesson::places {

// The folder compiled in, which holds fos9-lesson/ with the mandatory settings file.
std::filesystem::path MandatoryConfigFolder();

// <configFolder>/fos9-lesson, where the mandatory settings file <lessonCode>.UFG lies.
std::filesystem::path MandatorySettingsFolder(const std::filesystem::path& configFolder);

// The mandatory settings file under `configFolder` when anything has its name (a file, a link, even
// one that cannot be read); nothing when the mandatory mode is off.
std::optional<std::filesystem::path> MandatorySettingsFile(const std::filesystem::path& configFolder,
                                                           const std::string& lessonCode);

// The folders searched for fos9-lesson/lab.conf, in the order they count: `configFolder` (the
// mandatory one) first, then every absolute folder of `configDirs` (XDG_CONFIG_DIRS; unset or empty:
// /etc/xdg).
std::vector<std::string> LabFolders(const char* configDirs, const std::filesystem::path& configFolder);

}  // namespace lesson::places
