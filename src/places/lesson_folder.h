#pragma once
// The folder the lesson works in. The lesson resolves every file name against the current folder: it
// reads the teacher's settings file from there and writes the answers and the summary there. Started
// from a folder that holds the settings file, the lesson works in that folder; started from a desktop's
// menu, it works in a folder of its own under the user's documents, created when missing, and reads
// the settings file there or, when that folder has none, the one the lab's administrator put in the
// system's configuration folders for every user of the computer.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lesson {

// The folder under each system configuration folder that holds the system-wide settings file.
inline constexpr const char* kSystemSettingsFolder = "fos9-lesson";

// The folders that may hold the system-wide settings file, in the order they count:
// <dir>/fos9-lesson for each absolute folder of `configDirs` (XDG_CONFIG_DIRS, separated by colons;
// unset or empty: /etc/xdg).
std::vector<std::filesystem::path> SystemSettingsFolders(const char* configDirs);

// The first <folder>/<lessonCode>.UFG of SystemSettingsFolders that is a file; the lesson reads it,
// never writes there. Nothing when none is.
std::optional<std::filesystem::path> SystemSettingsFile(const std::string& lessonCode, const char* configDirs);

// The user's documents folder: XDG_DOCUMENTS_DIR as the user-dirs.dirs file in `configHome` (the
// user's configuration folder) names it, when that lies inside `home` once ".." and links are
// resolved; else <home>/Documents.
std::filesystem::path DocumentsFolder(const std::filesystem::path& home, const std::filesystem::path& configHome);

// The lesson's folder: `current` when it holds the settings file <lessonCode>.UFG, otherwise
// <documents>/<lessonCode>.
std::filesystem::path LessonFolder(const std::filesystem::path& current, const std::string& lessonCode,
                                   const std::filesystem::path& documents);

// The user's own lesson folder, <documents>/<lessonCode>, where a lesson started from the menu works;
// the home and configuration folders as EnterLessonPlace takes them. Empty when the home is not known.
std::filesystem::path UserLessonFolder(const std::string& lessonCode);

// Where the lesson works and what it reads there.
struct LessonPlace {
  std::filesystem::path folder;  // the lesson's folder, now the current folder
  bool ownFolder = false;        // the user's own lesson folder under the documents
  bool mandatory = false;        // the lab's mandatory settings file is read, whatever the folders hold
  // The settings file to read: its name in the lesson's folder, or the system-wide file.
  std::filesystem::path settingsFile;
  // Every folder the settings file was looked for in, in order.
  std::vector<std::filesystem::path> lookedIn;
  // Why the lesson's folder could not be made or entered (UTF-8, Bulgarian); the lesson then works
  // where it was started.
  std::optional<std::string> trouble;
};

// Makes the lesson's folder the current folder, creating it when missing; the home and configuration
// folders come from HOME (or the user's account), XDG_CONFIG_HOME and XDG_CONFIG_DIRS. While the
// lab's mandatory settings file lies under `mandatoryConfigFolder` (places/lab_settings.h), that file
// is the one read, and the lesson works in the user's own folder whatever the current folder holds.
LessonPlace EnterLessonPlace(const std::string& lessonCode, const std::filesystem::path& mandatoryConfigFolder);
LessonPlace EnterLessonPlace(const std::string& lessonCode);

// The same, giving only the trouble.
std::optional<std::string> EnterLessonFolder(const std::string& lessonCode);

}  // namespace lesson
