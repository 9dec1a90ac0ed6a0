#include "places/class_folder.h"

#include <fstream>
#include <sstream>

namespace places {

namespace {

// A key file is a few lines; a larger one is not one.
constexpr std::streamsize kLongestKeyFile = 64 * 1024;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<ClassFolderSetting> ConfiguredClassFolder(const std::vector<std::string>& systemFolders) {
  for (const std::string& folder : systemFolders) {
    const std::string keyFile = folder + "/fos9-lesson/lab.conf";
    std::ifstream in(keyFile, std::ios::binary);
    if (!in) continue;
    std::string bytes(static_cast<std::size_t>(kLongestKeyFile), '\0');
    in.read(bytes.data(), kLongestKeyFile);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(bytes);
    std::optional<ClassFolderSetting> found;
    for (std::string line; std::getline(lines, line);) {
      line = Trimmed(line);
      if (line.empty() || line.front() == '#') continue;
      const auto equals = line.find('=');
      if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != "class-folder") continue;
      const std::string value = Trimmed(line.substr(equals + 1));
      found = value.starts_with('/') ? std::optional<ClassFolderSetting>({value, keyFile}) : std::nullopt;
    }
    return found;
  }
  return std::nullopt;
}

}  // namespace places
