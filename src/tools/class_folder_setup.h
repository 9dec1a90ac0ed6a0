#pragma once
// `lesson-settings class-folder PATH --group GROUP`: makes the class folder, or checks one that is
// there, and names it in the lab-wide key file lab.conf, where every lesson of the computer finds it.

#include <filesystem>
#include <string>

namespace lesson::tool {

// The folder's mode: setgid (every new file gets the folder's group), sticky (nobody removes another's
// file), the group reads and writes, others may create and enter but never list.
inline constexpr unsigned kClassFolderMode = 03773;

struct ClassFolderReport {
  int status = 0;    // 0 done, 1 a folder or file could not be made or written, 2 a wrong request
  std::string text;  // UTF-8: what was done, or why not (with the command to run, without the right)
};

// Makes `folder` (absolute) owned by this user with group `group` and kClassFolderMode, or brings an
// existing folder to them, then sets class-folder in <labFolder>/lab.conf (kept otherwise, readable by
// all). A folder already right is left as it is.
ClassFolderReport SetUpClassFolder(const std::string& folder, const std::string& group,
                                   const std::filesystem::path& labFolder);

// The lab folder that `class-folder` writes lab.conf into: the one `install` writes the lab's
// settings file into.
std::filesystem::path LabKeyFileFolder();

}  // namespace lesson::tool
