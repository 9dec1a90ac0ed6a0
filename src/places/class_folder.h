#pragma once
// The lab's class folder: the folder on the school's server into which every lesson of the lab hands in
// a copy of its answers, named by the lab-wide key file fos9-lesson/lab.conf beside the lab's settings
// file (a line "class-folder=/absolute/path").

#include <optional>
#include <string>
#include <vector>

namespace places {

struct ClassFolderSetting {
  std::string folder;   // the class folder, an absolute path
  std::string keyFile;  // the lab.conf that names it
};

// The class folder that the first <folder>/fos9-lesson/lab.conf of `systemFolders` names (the folders
// searched for the lab's settings file, XDG_CONFIG_DIRS); nothing when none names an absolute one.
std::optional<ClassFolderSetting> ConfiguredClassFolder(const std::vector<std::string>& systemFolders);

}  // namespace places
