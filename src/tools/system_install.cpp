#include "tools/system_install.h"

#include "app/lesson_folder.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "tools/settings_io.h"
#include "tools/tool_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

namespace fs = std::filesystem;

namespace {

// Files and folders that every user of the computer reads.
constexpr mode_t kReadableByAll = 0644;
constexpr mode_t kOpenToAll = 0755;

bool Writable(const fs::path& folder) { return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0; }

// The nearest of `folder` and the folders that hold it that exists.
fs::path NearestExisting(fs::path folder) {
  std::error_code error;
  while (!fs::exists(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

// A file name as a shell takes it: in single quotes unless it needs none.
std::string ShellWord(const std::string& name) {
  if (!name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/-+") ==
                           std::string::npos)
    return name;
  std::string word = "'";
  for (const char c : name) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace

fs::path SystemInstallPath(const LessonFacts& lesson) {
  return SystemSettingsFolders(std::getenv("XDG_CONFIG_DIRS")).front() / (cp1251::ToUtf8(lesson.lessonCode) + ".UFG");
}

std::vector<std::string> LabConfigFolders() {
  std::vector<std::string> folders;
  for (const auto& settingsFolder : SystemSettingsFolders(std::getenv("XDG_CONFIG_DIRS")))
    folders.push_back(settingsFolder.parent_path().string());
  return folders;
}

bool MayInstallForAllUsers(const LessonFacts& lesson) {
  return Writable(NearestExisting(SystemInstallPath(lesson).parent_path()));
}

std::string InstallCommand(const std::string& fileName) {
  return "sudo lesson-settings install " + ShellWord(fileName);
}

InstallReport InstallForAllUsers(const LessonSettings& settings, const LessonFacts& lesson,
                                 const std::string& fileName) {
  InstallReport report;
  const fs::path target = SystemInstallPath(lesson);
  const fs::path folder = target.parent_path();
  const std::string noRight = "нямате право да записвате в " + Quoted(Shown(folder.string(), 200)) +
                              "; изпълнете като администратор на компютъра: " + InstallCommand(fileName);
  if (!MayInstallForAllUsers(lesson)) {
    report.text = noRight;
    return report;
  }
  // Each missing folder on the way is made open to all, whatever the umask: every user must reach the file.
  const fs::path existing = NearestExisting(folder);
  fs::path made = existing;
  for (const fs::path& part : folder.lexically_relative(existing)) {
    made /= part;
    if (part == ".") continue;
    if (::mkdir(made.c_str(), kOpenToAll) == 0) {
      ::chmod(made.c_str(), kOpenToAll);
    } else if (errno != EEXIST) {
      report.text =
          "папката " + Quoted(Shown(made.string(), 200)) + " не може да бъде създадена: " + std::strerror(errno);
      return report;
    }
  }
  DiskFileServices files;
  files.SetFileMode(kReadableByAll);
  const WriteReport written = WriteSettingsFile(settings, lesson, files, target.string(), false);
  if (HasRefusal(written.problems)) {
    report.refused = true;
    report.text = "файлът не е записан, защото урокът не може да използва тези настройки:";
    for (const SettingsProblem& p : written.problems)
      if (!p.warning) report.text += "\n– " + p.message;
    return report;
  }
  if (!written.written) {
    report.text = written.failure;
    return report;
  }
  report.written = true;
  report.text = "записан е файлът с настройки " + Quoted(Shown(target.string(), 200)) +
                " за всички потребители на този компютър; урокът го чете, когато в папката на урока на "
                "потребителя няма свой файл " +
                Quoted(Shown(cp1251::ToUtf8(lesson.lessonCode) + ".UFG"));
  return report;
}

}  // namespace lesson::tool
