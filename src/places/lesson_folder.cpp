#include "places/lesson_folder.h"

#include "places/danni_folder.h"
#include "places/error_reason.h"
#include "places/lab_settings.h"
#include "platform/file_access.h"
#include "platform/shown_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace lesson {

namespace fs = std::filesystem;

namespace {

// The desktop writes user-dirs.dirs as a few hundred bytes; no file of its kind comes near this.
constexpr std::size_t kLargestUserDirs = 64 * 1024;

// The value of a user-dirs.dirs line `XDG_DOCUMENTS_DIR="$HOME/Documents"`: "$HOME/..." or an
// absolute path in double quotes, with backslash escapes; nothing when the line is not that.
std::optional<fs::path> DocumentsEntry(const std::string& line, const fs::path& home) {
  std::size_t at = line.find_first_not_of(" \t");
  const std::string key = "XDG_DOCUMENTS_DIR";
  if (at == std::string::npos || line.compare(at, key.size(), key) != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + key.size());
  if (at == std::string::npos || line[at] != '=') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line[at] != '"') return std::nullopt;
  std::string value;
  bool closed = false;
  for (std::size_t k = at + 1; k < line.size(); ++k) {
    if (line[k] == '\\' && k + 1 < line.size()) {
      value += line[++k];
    } else if (line[k] == '"') {
      closed = true;
      break;
    } else {
      value += line[k];
    }
  }
  if (!closed) return std::nullopt;
  const std::string homeKey = "$HOME";
  if (value.compare(0, homeKey.size(), homeKey) == 0 &&
      (value.size() == homeKey.size() || value[homeKey.size()] == '/')) {
    const std::string rest = value.substr(homeKey.size());
    return rest.find_first_not_of('/') == std::string::npos ? home : home / rest.substr(1);
  }
  if (!value.empty() && value.front() == '/') return fs::path(value);
  return std::nullopt;
}

// A folder named in a message, escaped as every name from outside is where it is shown.
std::string Quoted(const fs::path& path) { return "„" + Shown(path.string(), 300) + "“"; }

// Why a folder could not be made or entered, in the user's words.
std::string Reason(const std::error_code& error) { return places::ErrorReason(error.value()); }

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* account = getpwuid(getuid()); account && account->pw_dir) return account->pw_dir;
  return {};
}

// `path` with "..", "." and every link that leads somewhere resolved; a part that does not exist yet
// is kept as it stands.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : resolved;
}

// `inner` is `outer` or lies inside it.
bool Within(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// The first part of `path` that is a link leading nowhere, if any.
std::optional<fs::path> DanglingLinkOn(const fs::path& path) {
  fs::path part;
  for (const fs::path& piece : path) {
    part /= piece;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(part, error)) && !fs::exists(part, error)) return part;
  }
  return std::nullopt;
}

}  // namespace

std::vector<fs::path> SystemSettingsFolders(const char* configDirs) {
  std::vector<fs::path> folders;
  const std::string list = configDirs && configDirs[0] ? configDirs : "/etc/xdg";
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::string dir = list.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') folders.push_back(fs::path(dir) / kSystemSettingsFolder);
    start = end + 1;
  }
  if (folders.empty()) folders.push_back(fs::path("/etc/xdg") / kSystemSettingsFolder);
  return folders;
}

std::optional<fs::path> SystemSettingsFile(const std::string& lessonCode, const char* configDirs) {
  for (const fs::path& folder : SystemSettingsFolders(configDirs)) {
    std::error_code error;
    const fs::path file = folder / (lessonCode + ".UFG");
    if (fs::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

fs::path DocumentsFolder(const fs::path& home, const fs::path& configHome) {
  // The file is the user's, but whatever holds its name is read only as a regular file of a size that
  // such a file has: a named pipe there must not stop the lesson before its window, nor a link to a
  // device fill its memory.
  const BoundedFile read = ReadBoundedFile((configHome / "user-dirs.dirs").string(), kLargestUserDirs);
  std::istringstream dirs(read.problem == ReadProblem::kNone ? read.bytes : std::string());
  std::optional<fs::path> documents;
  for (std::string line; std::getline(dirs, line);)
    if (auto entry = DocumentsEntry(line, home)) documents = std::move(entry);  // the last one counts
  // A documents folder outside the home would put the lesson's folder where the user's files do not
  // belong: another user's folder, or a system one.
  if (documents && !Within(Resolved(*documents), Resolved(home))) documents.reset();
  return documents.value_or(home / "Documents");
}

fs::path LessonFolder(const fs::path& current, const std::string& lessonCode, const fs::path& documents) {
  std::error_code error;
  if (fs::is_regular_file(current / (lessonCode + ".UFG"), error)) return current;
  return documents / lessonCode;
}

fs::path UserLessonFolder(const std::string& lessonCode) {
  const fs::path home = HomeFolder();
  if (home.empty()) return {};
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path configHome = config && config[0] == '/' ? fs::path(config) : home / ".config";
  return DocumentsFolder(home, configHome) / lessonCode;
}

LessonPlace EnterLessonPlace(const std::string& lessonCode) {
  return EnterLessonPlace(lessonCode, places::MandatoryConfigFolder());
}

LessonPlace EnterLessonPlace(const std::string& lessonCode, const fs::path& mandatoryConfigFolder) {
  LessonPlace place;
  const std::string settingsName = lessonCode + ".UFG";
  place.settingsFile = settingsName;
  const std::optional<fs::path> mandatory = places::MandatorySettingsFile(mandatoryConfigFolder, lessonCode);
  place.mandatory = mandatory.has_value();
  if (mandatory) {
    place.settingsFile = *mandatory;
    place.lookedIn.push_back(mandatory->parent_path());
  }
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (error) {
    place.trouble = "Текущата папка не може да бъде прочетена (" + Reason(error) + ").";
    return place;
  }
  place.folder = current;
  if (!mandatory) {
    place.lookedIn.push_back(current);
    if (fs::is_regular_file(current / settingsName, error)) return place;
  }

  const char* configDirs = std::getenv("XDG_CONFIG_DIRS");
  const auto useSystemFile = [&] {
    if (mandatory) return;  // the lab's file is the one read, wherever the lesson works
    const std::vector<fs::path> system = SystemSettingsFolders(configDirs);
    place.lookedIn.insert(place.lookedIn.end(), system.begin(), system.end());
    if (const auto file = SystemSettingsFile(lessonCode, configDirs)) place.settingsFile = *file;
  };
  const fs::path home = HomeFolder();
  if (home.empty()) {
    place.trouble = "Домашната папка не е известна; работи се в текущата папка " + Quoted(current) + ".";
    useSystemFile();
    return place;
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path configHome = config && config[0] == '/' ? fs::path(config) : home / ".config";
  const fs::path documents = DocumentsFolder(home, configHome);
  const fs::path folder = mandatory ? documents / lessonCode : LessonFolder(current, lessonCode, documents);
  fs::create_directories(folder, error);
  if (!error) fs::current_path(folder, error);
  // The user's own lesson folder gets the tasks' data files while it has no danni of its own (also one
  // the settings window made, or one from before the files were shipped); nothing there is replaced.
  std::error_code noDanni;
  if (!error && folder == documents / lessonCode && !fs::exists(fs::symlink_status(folder / "danni", noDanni)))
    ShipDanniInto(folder);
  if (error) {
    const std::string why = DanglingLinkOn(folder) ? "по пътя има връзка, която не води до нищо" : Reason(error);
    place.trouble = "Папката на урока " + Quoted(folder) + " не може да бъде създадена или отворена (" + why +
                    "); работи се в текущата папка " + Quoted(current) + ".";
    useSystemFile();
    return place;
  }
  place.folder = folder;
  place.ownFolder = true;
  if (mandatory) return place;
  place.lookedIn.push_back(folder);
  if (!fs::is_regular_file(settingsName, error)) useSystemFile();
  return place;
}

std::optional<std::string> EnterLessonFolder(const std::string& lessonCode) {
  return EnterLessonPlace(lessonCode).trouble;
}

}  // namespace lesson
