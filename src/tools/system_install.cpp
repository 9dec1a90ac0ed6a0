/*
 * Puts a lesson's settings file where every user of the computer can read it, either as the
 * system-wide file or as the lab's mandatory one. Both installers choose a target path and pass it
 * to InstallAt, which checks the lesson code, then the right to write, then makes the folder, then
 * writes, and stops at the first step that fails. The outcome comes back in an InstallReport with
 * a Bulgarian text. SystemInstallPath and LabConfigFolders read XDG_CONFIG_DIRS at each call, so a
 * change in the environment shows at once.
 */
#include "tools/system_install.h"

#include "places/error_reason.h"
#include "places/lab_settings.h"
#include "places/lesson_folder.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "tools/settings_io.h"
#include "tools/tool_text.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

namespace fs = std::filesystem;

namespace {

// Files and folders that every user of the computer reads.
constexpr mode_t kReadableByAll = 0644;
// The execute bits let other users pass through the folder to the file; read permission alone
// would not.
constexpr mode_t kOpenToAll = 0755;

// AT_EACCESS asks for the effective user, the one mkdir and open are judged by; without it the
// real user would be tested. Adding an entry to a folder takes both write and search permission.
bool Writable(const fs::path& folder) { return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0; }

// The nearest of `folder` and the folders that hold it that exists.
fs::path NearestExisting(fs::path folder) {
  // With an error_code, exists() does not throw: a folder that cannot be examined counts as
  // missing and the walk goes on to its parent. The walk ends at the root, or at an empty path
  // when a relative one runs out.
  std::error_code error;
  while (!fs::exists(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

}  // namespace

// If /etc/xdg exists and /etc/xdg/fos9-lesson does not, the answer for the second is that of
// /etc/xdg, where it would be made.
bool MayWriteIn(const fs::path& folder) { return Writable(NearestExisting(folder)); }

std::vector<std::string> LabConfigFolders() {
  return places::LabFolders(std::getenv("XDG_CONFIG_DIRS"), places::MandatoryConfigFolder());
}

std::optional<std::string> MakeFolderOpenToAll(const fs::path& folder) {
  // Each missing folder on the way is made open to all, whatever the umask: every user must reach the file.
  const fs::path existing = NearestExisting(folder);
  fs::path made = existing;
  // For /etc/xdg/a over an existing /etc the parts are xdg and a, made in that order; for a folder
  // that exists already the one part is ".", which is skipped.
  for (const fs::path& part : folder.lexically_relative(existing)) {
    made /= part;
    if (part == ".") continue;
    // mkdir's mode is cut by the umask, so chmod sets it again, but just on folders made here.
    // EEXIST is accepted because another process may have made the folder since the search.
    if (::mkdir(made.c_str(), kOpenToAll) == 0) {
      ::chmod(made.c_str(), kOpenToAll);
    } else if (errno != EEXIST) {
      return "папката " + Quoted(Shown(made.string(), 200)) +
             " не може да бъде създадена: " + places::ErrorReason(errno);
    }
  }
  return std::nullopt;
}

fs::path MandatoryInstallPath(const LessonFacts& lesson, const fs::path& configFolder) {
  return places::MandatorySettingsFolder(configFolder) / (cp1251::ToUtf8(lesson.lessonCode) + ".UFG");
}

fs::path SystemInstallPath(const LessonFacts& lesson) {
  // front() relies on the list holding at least one folder.
  return SystemSettingsFolders(std::getenv("XDG_CONFIG_DIRS")).front() / (cp1251::ToUtf8(lesson.lessonCode) + ".UFG");
}

bool MayInstallForAllUsers(const LessonFacts& lesson) { return MayWriteIn(SystemInstallPath(lesson).parent_path()); }

// For a mandatory `my file.UFG` this gives: sudo lesson-settings install --mandatory 'my
// file.UFG'.
std::string InstallCommand(const std::string& fileName, bool mandatory) {
  return std::string("sudo lesson-settings install ") + (mandatory ? "--mandatory " : "") + ShellWord(fileName);
}

namespace {

// Checks `settings` and puts them at `target`, readable by all; `mandatory` for the lab's mandatory file.
InstallReport InstallAt(const fs::path& target, const LessonSettings& settings, const LessonFacts& lesson,
                        const std::string& fileName, bool mandatory) {
  InstallReport report;
  const fs::path folder = target.parent_path();
  // Only this lesson's own code serves; another name is no choice here, so nothing else is advised.
  if (const auto foreign = ForeignCodeProblem(settings, lesson)) {
    // `refused` marks trouble with the settings themselves, which running the command as
    // administrator would not cure. The returns below that leave it false concern rights or the
    // disk.
    report.refused = true;
    report.text = "файлът не е записан: " + *foreign;
    return report;
  }
  // Tested before anything is created, so a user without the right gets the command to run and no
  // half-made folders.
  if (!MayWriteIn(folder)) {
    report.text = "нямате право да записвате в " + Quoted(Shown(folder.string(), 200)) +
                  "; изпълнете като администратор на компютъра: " + InstallCommand(fileName, mandatory);
    return report;
  }
  if (const auto trouble = MakeFolderOpenToAll(folder)) {
    report.text = *trouble;
    return report;
  }
  DiskFileServices files;
  files.SetFileMode(kReadableByAll);
  const WriteReport written = WriteSettingsFile(settings, lesson, files, target.string(), false);
  if (HasRefusal(written.problems)) {
    report.refused = true;
    report.text = "файлът не е записан, защото урокът не може да използва тези настройки:";
    // Warnings are passed over: they are not what kept the file from being written.
    for (const SettingsProblem& p : written.problems)
      if (!p.warning) report.text += "\n– " + p.message;
    return report;
  }
  // The settings passed, but the write itself failed, so `refused` stays false.
  if (!written.written) {
    report.text = written.failure;
    return report;
  }
  report.written = true;
  if (mandatory) {
    report.text = "записан е задължителният файл с настройки " + Quoted(Shown(target.string(), 200)) +
                  " за този компютър; докато е там, всеки урок на компютъра чете само него, каквото и да има в "
                  "папката на урока или в домашната папка на ученика";
    return report;
  }
  report.text = "записан е файлът с настройки " + Quoted(Shown(target.string(), 200)) +
                " за всички потребители на този компютър; урокът го чете, когато в папката на урока на "
                "потребителя няма свой файл " +
                Quoted(Shown(cp1251::ToUtf8(lesson.lessonCode) + ".UFG"));
  return report;
}

}  // namespace

InstallReport InstallForAllUsers(const LessonSettings& settings, const LessonFacts& lesson,
                                 const std::string& fileName) {
  return InstallAt(SystemInstallPath(lesson), settings, lesson, fileName, false);
}

// The final `true` selects both the --mandatory form of the advised command and the success text
// for the mandatory file.
InstallReport InstallMandatory(const LessonSettings& settings, const LessonFacts& lesson, const std::string& fileName,
                               const fs::path& configFolder) {
  return InstallAt(MandatoryInstallPath(lesson, configFolder), settings, lesson, fileName, true);
}

}  // namespace lesson::tool
