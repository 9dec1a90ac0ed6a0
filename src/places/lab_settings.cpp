#include "places/lab_settings.h"

#include "places/lesson_folder.h"

#include <system_error>

namespace lesson::places {

namespace fs = std::filesystem;

fs::path MandatoryConfigFolder() { return LESSON_MANDATORY_CONFIG_DIR; }

fs::path MandatorySettingsFolder(const fs::path& configFolder) { return configFolder / kSystemSettingsFolder; }

std::optional<fs::path> MandatorySettingsFile(const fs::path& configFolder, const std::string& lessonCode) {
  const fs::path file = MandatorySettingsFolder(configFolder) / (lessonCode + ".UFG");
  // Anything at the name puts the mode in force, so that a damaged or unreadable file keeps the lesson
  // locked (messages 1 and 3) instead of handing the choice back to the student's own files.
  std::error_code error;
  if (fs::exists(fs::symlink_status(file, error))) return file;
  return std::nullopt;
}

std::vector<std::string> LabFolders(const char* configDirs, const fs::path& configFolder) {
  std::vector<std::string> folders = {configFolder.string()};
  for (const fs::path& folder : SystemSettingsFolders(configDirs)) folders.push_back(folder.parent_path().string());
  return folders;
}

}  // namespace lesson::places
