#pragma once
// The settings file for every user of a computer: put by the lab's administrator into the system's
// configuration folder, where the lesson reads it when a student's lesson folder has no file of its own.

#include "tools/settings_checks.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lesson::tool {

// Where the file goes: <lesson code>.UFG in the first of the lesson's system-wide settings folders
// (fos9-lesson under XDG_CONFIG_DIRS, /etc/xdg when unset).
std::filesystem::path SystemInstallPath(const LessonFacts& lesson);

// The system's configuration folders (XDG_CONFIG_DIRS, /etc/xdg when unset) whose fos9-lesson folder
// holds the lab's settings file and its key file lab.conf.
std::vector<std::string> LabConfigFolders();

// Whether this user may put the file there (the folder, or the folder that would hold it, is writable).
bool MayInstallForAllUsers(const LessonFacts& lesson);

// The command that puts `fileName` there with the administrator's rights (UTF-8).
std::string InstallCommand(const std::string& fileName);

struct InstallReport {
  bool written = false;
  bool refused = false;  // the settings are not usable; `text` lists why
  std::string text;      // UTF-8: what was written, or why not (with the command to run, without the right)
};

// Checks `settings` as a write does and puts them at SystemInstallPath, readable by all (0644),
// through a temporary file and a rename; `fileName` is what the command names when the right is missing.
InstallReport InstallForAllUsers(const LessonSettings& settings, const LessonFacts& lesson,
                                 const std::string& fileName);

}  // namespace lesson::tool
