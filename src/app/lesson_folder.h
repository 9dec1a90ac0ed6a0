#pragma once
// The folder the lesson works in. The lesson resolves every file name against the current folder: it
// reads the teacher's settings file from there and writes the answers and the summary there. Started
// from a folder that holds the settings file, the lesson works in that folder; started from a desktop's
// menu, it works in a folder of its own under the user's documents, created when missing.

#include <filesystem>
#include <optional>
#include <string>

namespace lesson {

// The user's documents folder: XDG_DOCUMENTS_DIR as the user-dirs.dirs file in `configHome` (the
// user's configuration folder) names it, else <home>/Documents.
std::filesystem::path DocumentsFolder(const std::filesystem::path& home, const std::filesystem::path& configHome);

// The lesson's folder: `current` when it holds the settings file <lessonCode>.UFG, otherwise
// <documents>/<lessonCode>.
std::filesystem::path LessonFolder(const std::filesystem::path& current, const std::string& lessonCode,
                                   const std::filesystem::path& documents);

// Makes the lesson's folder the current folder, creating it when missing; the home and configuration
// folders come from HOME (or the user's account) and XDG_CONFIG_HOME. When that fails the program works
// where it was started, and the returned text (UTF-8, Bulgarian) tells the user why.
std::optional<std::string> EnterLessonFolder(const std::string& lessonCode);

}  // namespace lesson
