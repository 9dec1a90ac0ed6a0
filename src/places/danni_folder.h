#pragma once
// The tasks' data files (the danni folder) that the lesson ships: found beside the installed or built
// program, and copied into a lesson folder the lesson has just made, so that the students find them
// where the tasks' texts say.

#include <filesystem>
#include <string>
#include <vector>

namespace lesson {

// The shipped danni folder: <program's folder>/danni (a build), <program's folder>/../share/fos9-lesson/
// danni (an installation), else fos9-lesson/danni in the first folder of `dataDirs` (XDG_DATA_DIRS,
// separated by colons; unset or empty: /usr/local/share:/usr/share) that holds one. Empty when none is.
std::filesystem::path ShippedDanniFolder(const std::filesystem::path& programFolder, const char* dataDirs);

// Copies every ordinary file of `shipped` into <lessonFolder>/danni, making that folder when missing.
// A name that is already taken there (a student's file, a folder, a link) is left as it is: nothing is
// ever written over or through it. Gives the names copied.
std::vector<std::string> CopyDanniFolder(const std::filesystem::path& shipped,
                                         const std::filesystem::path& lessonFolder);

// Both for the running lesson: the shipped folder of this program copied into a new lesson folder.
void ShipDanniInto(const std::filesystem::path& lessonFolder);

}  // namespace lesson
