#pragma once
// The settings file for every user of a computer: put by the lab's administrator into the system's
// configuration folder, where the lesson reads it when a student's lesson folder has no file of its own.

#include "places/lab_settings.h"
#include "tools/settings_checks.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lesson::tool {

// Where the file goes: <lesson code>.UFG in the first of the lesson's system-wide settings folders
// (fos9-lesson under XDG_CONFIG_DIRS, /etc/xdg when unset).
std::filesystem::path SystemInstallPath(const LessonFacts& lesson);

// The folders whose fos9-lesson folder holds the lab's key file lab.conf, in the order the lesson
// reads them: the lab's mandatory folder, then XDG_CONFIG_DIRS (/etc/xdg when unset).
std::vector<std::string> LabConfigFolders();

// Whether this user may put the file there (the folder, or the folder that would hold it, is writable).
bool MayInstallForAllUsers(const LessonFacts& lesson);

// Where `install --mandatory` puts the file: the lab's mandatory settings file, which every lesson of
// the computer then reads alone (places/lab_settings.h).
std::filesystem::path MandatoryInstallPath(const LessonFacts& lesson,
                                           const std::filesystem::path& configFolder = places::MandatoryConfigFolder());

// The command that puts `fileName` there with the administrator's rights (UTF-8).
std::string InstallCommand(const std::string& fileName, bool mandatory = false);

// Whether this user may write in `folder`, or make it in the nearest folder on its path that exists.
bool MayWriteIn(const std::filesystem::path& folder);

// Makes `folder` and every missing folder on its way, open to all (0755) whatever the umask; why not,
// when it cannot (UTF-8).
std::optional<std::string> MakeFolderOpenToAll(const std::filesystem::path& folder);

struct InstallReport {
  bool written = false;
  bool refused = false;  // the settings are not usable; `text` lists why
  std::string text;      // UTF-8: what was written, or why not (with the command to run, without the right)
};

// Checks `settings` as a write does and puts them at SystemInstallPath, readable by all (0644),
// through a temporary file and a rename; `fileName` is what the command names when the right is missing.
InstallReport InstallForAllUsers(const LessonSettings& settings, const LessonFacts& lesson,
                                 const std::string& fileName);

// The same at MandatoryInstallPath under `configFolder`: the lab's mandatory settings file.
InstallReport InstallMandatory(const LessonSettings& settings, const LessonFacts& lesson, const std::string& fileName,
                               const std::filesystem::path& configFolder = places::MandatoryConfigFolder());

}  // namespace lesson::tool
