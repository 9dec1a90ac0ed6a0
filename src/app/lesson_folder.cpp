/*
 * Finds the folder to work in and makes it the process's current folder. EnterLessonFolder gathers
 * the home and configuration folders, DocumentsFolder reads the documents folder from
 * user-dirs.dirs, and LessonFolder decides between that and the starting folder. Failures come
 * back as text and leave the current folder as it was.
 */
#include "app/lesson_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace lesson {

namespace fs = std::filesystem;

namespace {

// The value of a user-dirs.dirs line `XDG_DOCUMENTS_DIR="$HOME/Documents"`: "$HOME/..." or an
// absolute path in double quotes, with backslash escapes; nothing when the line is not that.
std::optional<fs::path> DocumentsEntry(const std::string& line, const fs::path& home) {
  std::size_t at = line.find_first_not_of(" \t");
  const std::string key = "XDG_DOCUMENTS_DIR";
  if (at == std::string::npos || line.compare(at, key.size(), key) != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + key.size());
  // This test also rejects longer keys that begin with the same letters, as the character after
  // the key is then not '='.
  if (at == std::string::npos || line[at] != '=') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line[at] != '"') return std::nullopt;
  std::string value;
  bool closed = false;
  for (std::size_t k = at + 1; k < line.size(); ++k) {
    // An escaped character is taken literally, so \" does not close the value. A backslash that
    // ends the line is kept as it is, and the line then fails as unclosed.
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
  // "$HOME" counts only as a whole first component: "$HOMEwork" is not expanded and, having no
  // leading slash, is rejected below.
  if (value.compare(0, homeKey.size(), homeKey) == 0 &&
      (value.size() == homeKey.size() || value[homeKey.size()] == '/')) {
    const std::string rest = value.substr(homeKey.size());
    // The slash is cut off because appending an absolute path with / would replace home:
    // "$HOME/Documents" has the rest "/Documents", and "Documents" is appended. "$HOME" and
    // "$HOME/" give home itself.
    return rest.find_first_not_of('/') == std::string::npos ? home : home / rest.substr(1);
  }
  if (!value.empty() && value.front() == '/') return fs::path(value);
  return std::nullopt;
}

std::string Quoted(const fs::path& path) { return "„" + path.string() + "“"; }

// Why a folder could not be made or entered, in the user's words.
std::string Reason(const std::error_code& error) {
  switch (error.value()) {
    case EACCES:
    case EPERM:
      return "няма разрешение за това";
    case EROFS:
      return "дискът е само за четене";
    case ENOSPC:
    case EDQUOT:
      return "дискът е пълен";
    case EEXIST:
    case ENOTDIR:
      return "със същото име има файл, който не е папка";
    default:
      return "системна грешка " + std::to_string(error.value());
  }
}

// A HOME that is unset, empty or relative is passed over for the account's entry; an empty path
// means that neither is known.
fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* account = getpwuid(getuid()); account && account->pw_dir) return account->pw_dir;
  return {};
}

}  // namespace

// A file that is missing or cannot be opened yields no lines, so the result is then home /
// "Documents".
fs::path DocumentsFolder(const fs::path& home, const fs::path& configHome) {
  std::ifstream dirs(configHome / "user-dirs.dirs");
  std::optional<fs::path> documents;
  for (std::string line; std::getline(dirs, line);)
    if (auto entry = DocumentsEntry(line, home)) documents = std::move(entry);  // the last one counts
  return documents.value_or(home / "Documents");
}

fs::path LessonFolder(const fs::path& current, const std::string& lessonCode, const fs::path& documents) {
  std::error_code error;
  if (fs::is_regular_file(current / (lessonCode + ".UFG"), error)) return current;
  return documents / lessonCode;
}

std::optional<std::string> EnterLessonFolder(const std::string& lessonCode) {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (error) return "Текущата папка не може да бъде прочетена (" + Reason(error) + ").";
  const fs::path home = HomeFolder();
  // An unknown home matters only without a settings file here; with one, LessonFolder returns the
  // current folder whatever the documents path is.
  if (home.empty() && !fs::is_regular_file(current / (lessonCode + ".UFG"), error))
    return "Домашната папка не е известна; работи се в текущата папка " + Quoted(current) + ".";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path configHome = config && config[0] == '/' ? fs::path(config) : home / ".config";
  const fs::path folder = LessonFolder(current, lessonCode, DocumentsFolder(home, configHome));
  // Leaves before anything is created when the lesson already stands in its folder.
  if (folder == current) return std::nullopt;
  // The return value is not used, because it is false for a folder that already exists; only the
  // error code tells of failure. The folder is entered only if this step succeeded, so the error
  // reported is that of the first step that failed.
  fs::create_directories(folder, error);
  if (!error) fs::current_path(folder, error);
  if (error)
    return "Папката на урока " + Quoted(folder) + " не може да бъде създадена или отворена (" + Reason(error) +
           "); работи се в текущата папка " + Quoted(current) + ".";
  return std::nullopt;
}

}  // namespace lesson
