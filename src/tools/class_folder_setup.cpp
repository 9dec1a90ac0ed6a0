/*
 * Brings a folder to a given group and mode, then records its path in a key file in the lab
 * folder. A request that cannot be right is refused before anything on disk changes, and every
 * refusal fills the same report through one lambda. Work on the folder comes before the key file,
 * so the file never names a folder that failed its checks. A folder made by the call is removed
 * again if its group or mode cannot be set, but it stays when only the key file fails, and that
 * message then begins with what was done.
 */
#include "tools/class_folder_setup.h"

#include "messages/message_catalogue.h"
#include "places/class_folder.h"
#include "places/error_reason.h"
#include "places/lesson_folder.h"
#include "platform/file_access.h"
#include "platform/files.h"
#include "tools/system_install.h"
#include "tools/tool_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kReadableByAll = 0644;

std::string Named(const std::string& text) { return Quoted(Shown(text, 200)); }

// Both arguments go through ShellWord and not Named, because this text is meant to be run and not
// only read.
std::string Command(const std::string& folder, const std::string& group) {
  return "sudo lesson-settings class-folder " + ShellWord(folder) + " --group " + ShellWord(group);
}

// Four octal digits with leading zeros: 0755 gives "0755" and 03773 gives "3773".
std::string ModeText(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

}  // namespace

// front() relies on at least one folder coming back, also when the variable is unset and getenv
// gives null.
fs::path LabKeyFileFolder() { return SystemSettingsFolders(std::getenv("XDG_CONFIG_DIRS")).front(); }

ClassFolderReport SetUpClassFolder(const std::string& folder, const std::string& group, const fs::path& labFolder) {
  ClassFolderReport report;
  const auto refuse = [&report](int status, const std::string& text) {
    report.status = status;
    report.text = text;
    return report;
  };
  if (folder.empty() || folder.front() != '/')
    return refuse(2, "папката на класа " + Named(folder) + " трябва да е дадена с пълния си път, от „/“");
  // The key file is kept line by line, so a line break in the path would split its value.
  if (folder.find('\n') != std::string::npos) return refuse(2, "името на папката съдържа нов ред");
  const struct group* entry = ::getgrnam(group.c_str());
  if (!entry) return refuse(2, "няма група " + Named(group) + " на този компютър");
  // Copied out at once, since getgrnam's result lies in storage that a later lookup may overwrite.
  const gid_t gid = entry->gr_gid;

  struct stat info = {};
  // Decides whether a later failure may remove the folder: one that was there before the call is
  // never removed.
  bool made = false;
  if (::stat(folder.c_str(), &info) != 0) {
    // Only a missing folder is made; any other error, such as a parent that may not be searched,
    // ends the call.
    if (errno != ENOENT)
      return refuse(1, "папката " + Named(folder) + " не може да бъде проверена (" + places::ErrorReason(errno) + ")");
    // Made closed, and opened only once it has its group: nobody writes into it before that.
    if (::mkdir(folder.c_str(), 0700) != 0)
      return refuse(1, "папката " + Named(folder) + " не може да бъде създадена (" + places::ErrorReason(errno) +
                           "); изпълнете като администратор: " + Command(folder, group));
    made = true;
    ::stat(folder.c_str(), &info);
  } else if (!S_ISDIR(info.st_mode)) {
    return refuse(2, Named(folder) + " не е папка");
  }
  // Both flags hold the state before the changes; they choose the steps below and later the
  // wording of the result. A folder just made has mode 0700, so its mode is always set.
  const bool rightGroup = info.st_gid == gid;
  // The mask drops the file type: a directory's 040755 is compared as 0755.
  const bool rightMode = (info.st_mode & 07777) == kClassFolderMode;
  // An owner of -1 leaves the owner unchanged. The group comes before the mode, since the mode is
  // what lets the group write.
  if (!rightGroup && ::chown(folder.c_str(), static_cast<uid_t>(-1), gid) != 0) {
    // Kept before rmdir, which may overwrite errno.
    const int error = errno;
    if (made) ::rmdir(folder.c_str());
    return refuse(1, "папката " + Named(folder) + " не може да бъде дадена на групата " + Named(group) + " (" +
                         places::ErrorReason(error) + "); изпълнете като администратор: " + Command(folder, group));
  }
  // chmod is not subject to the umask, as a mode given to mkdir would be.
  if (!rightMode && ::chmod(folder.c_str(), kClassFolderMode) != 0) {
    const int error = errno;
    if (made) ::rmdir(folder.c_str());
    return refuse(1, "папката " + Named(folder) + " има права " + ModeText(info.st_mode & 07777) + " вместо " +
                         ModeText(kClassFolderMode) + " и те не могат да бъдат променени (" +
                         places::ErrorReason(error) + "); изпълнете като администратор: " + Command(folder, group));
  }
  // The system drops the setgid bit, silently, for a user outside the group.
  if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & 07777) != kClassFolderMode || info.st_gid != gid) {
    if (made) ::rmdir(folder.c_str());
    return refuse(1, "папката " + Named(folder) + " не можа да получи група " + Named(group) + " и права " +
                         ModeText(kClassFolderMode) + "; изпълнете като администратор: " + Command(folder, group));
  }
  std::string done = made ? "създадена е папката на класа " + Named(folder) + " (група " + Named(group) + ", права " +
                                ModeText(kClassFolderMode) + ")"
                          : (rightGroup && rightMode ? "папката на класа " + Named(folder) + " е наред"
                                                     : "папката на класа " + Named(folder) + " получи група " +
                                                           Named(group) + " и права " + ModeText(kClassFolderMode));

  const fs::path keyFile = labFolder / places::kLabKeyFileName;
  if (!MayWriteIn(labFolder))
    return refuse(1, done + "; файлът " + Named(keyFile.string()) +
                         " не е записан: нямате право да записвате там; изпълнете като администратор на компютъра: " +
                         Command(folder, group));
  if (const auto trouble = MakeFolderOpenToAll(labFolder)) return refuse(1, done + "; " + *trouble);
  // The lines kept from the earlier file; whatever holds its name that is not a regular file of a key
  // file's size is not read, and the write below refuses to replace it.
  const BoundedFile earlier = ReadBoundedFile(keyFile.string(), places::kLargestKeyFile);
  // Any problem in reading counts as an empty text, so a key file that does not exist yet starts
  // with this key alone.
  const std::string text = earlier.problem == ReadProblem::kNone ? earlier.bytes : std::string();
  DiskFileServices files;
  files.SetFileMode(kReadableByAll);
  const WriteOutcome written = files.Replace(keyFile.string(), places::WithKey(text, places::kClassFolderKey, folder));
  if (!written) {
    const std::string reason = WriteErrorReason(written.error);
    return refuse(1, done + "; файлът " + Named(keyFile.string()) + " не може да бъде записан" +
                         (reason.empty() ? "" : ": " + reason));
  }
  report.text = done + "; в " + Named(keyFile.string()) +
                " е записано, че уроците на този компютър оставят там копие от отговорите при всеки край";
  return report;
}

}  // namespace lesson::tool
