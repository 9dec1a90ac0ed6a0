#include "places/class_folder.h"

#include "places/error_reason.h"
#include "places/sha256.h"
#include "platform/file_access.h"
#include "platform/shown_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::places {

namespace fs = std::filesystem;

namespace {

// Modes of a file in the class folder: its owner's alone while it is written, then readable by the
// folder's group (the teachers).
constexpr mode_t kWhileWritten = 0600;
constexpr mode_t kHandedIn = 0640;
// How many prefixes a run tries when runs of the same account and machine end in the same second.
constexpr int kPrefixAttempts = 100;
// The largest settings file whose checksum a run records; the lesson's own is 600 bytes.
constexpr std::size_t kLargestRecordedSettings = 1 << 20;
// The largest answer file or summary handed in: the lesson writes none that comes near, and the
// teacher's side reads none larger.
constexpr std::size_t kLargestCopy = 1024 * 1024;

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The key of a `key=value` line; nothing for a comment, a blank line or a line without "=".
std::optional<std::string> LineKey(const std::string& line) {
  const std::string trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return Trimmed(trimmed.substr(0, equals));
}

// A name in a message, escaped: the lesson writes the message on its standard error too.
std::string Quoted(const std::string& text) { return "„" + Shown(text, 300) + "“"; }

// Why a file of the lesson folder was not read, as the hand-in says it.
std::string ReadReason(const BoundedFile& file) {
  switch (file.problem) {
    case ReadProblem::kLink:
      return "това е връзка, а връзките не се следват";
    case ReadProblem::kNotRegularFile:
    case ReadProblem::kFolder:
      return "това не е обикновен файл";
    case ReadProblem::kTooLarge:
      return "по-голям е от " + std::to_string(kLargestCopy) + " байта";
    case ReadProblem::kMissing:
      return "няма такъв файл";
    case ReadProblem::kNoPermission:
      return ErrorReason(EACCES);
    case ReadProblem::kNone:
    case ReadProblem::kOther:
      break;
  }
  return ErrorReason(EIO);
}

// Writes `bytes` into a file just created at `fd`, makes it durable and readable by the group; errno.
int FillHandedIn(Descriptor& fd, const std::string& bytes) {
  if (const int error = WriteAll(fd.get(), bytes)) return error;
  if (::fsync(fd.get()) != 0) return errno;
  if (::fchmod(fd.get(), kHandedIn) != 0) return errno;
  return fd.Close();
}

// The last resort where the file system has neither a no-replace move nor hard links: the file is
// created under its own name, exclusively, and written there.
int CreateExclusively(int folder, const std::string& name, const std::string& bytes) {
  Descriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kWhileWritten));
  if (!fd) return errno;
  if (const int error = FillHandedIn(fd, bytes)) {
    ::unlinkat(folder, name.c_str(), 0);
    return error;
  }
  return 0;
}

// Puts `bytes` into the folder at `name` without replacing or following anything there: 0, EEXIST
// when the name is taken, another errno when it failed.
int PlaceNew(int folder, const std::string& name, const std::string& bytes) {
  std::string temporary;
  Descriptor fd = CreateTemporaryAt(folder, name, RandomNamePart, kWhileWritten, temporary);
  if (!fd) return errno;
  const auto removeTemporary = [&] { ::unlinkat(folder, temporary.c_str(), 0); };
  if (const int error = FillHandedIn(fd, bytes)) {
    removeTemporary();
    return error;
  }
  const int moving = MoveWithoutReplacing(folder, temporary, name);
  if (moving == 0) return 0;
  removeTemporary();
  return moving == ENOTSUP ? CreateExclusively(folder, name, bytes) : moving;
}

}  // namespace

std::optional<std::string> KeyFileValue(const fs::path& file, const std::string& key) {
  const BoundedFile read = ReadBoundedFile(file.string(), kLargestKeyFile);
  if (read.problem != ReadProblem::kNone) return std::nullopt;
  std::optional<std::string> value;
  std::istringstream in(read.bytes);
  for (std::string line; std::getline(in, line);) {
    if (LineKey(line) != key) continue;
    const std::string trimmed = Trimmed(line);
    value = Trimmed(trimmed.substr(trimmed.find('=') + 1));
  }
  return value;
}

std::string WithKey(const std::string& text, const std::string& key, const std::string& value) {
  std::string result;
  bool placed = false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (LineKey(line) == key) {
      if (!placed) result += key + "=" + value + "\n";
      placed = true;
    } else {
      result += line + "\n";
    }
  }
  if (!placed) result += key + "=" + value + "\n";
  return result;
}

std::optional<ClassFolderSetting> ConfiguredClassFolder(const std::vector<std::string>& systemFolders) {
  for (const std::string& folder : systemFolders) {
    const fs::path keyFile = fs::path(folder) / kSystemSettingsFolder / kLabKeyFileName;
    const std::optional<std::string> value = KeyFileValue(keyFile, kClassFolderKey);
    if (!value) continue;
    if (value->empty() || value->front() != '/') return std::nullopt;
    return ClassFolderSetting{*value, keyFile.string()};
  }
  return std::nullopt;
}

std::string PrefixPart(const std::string& text) {
  std::string part = text;
  for (char& c : part) {
    const bool kept =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!kept) c = '_';
  }
  if (!part.empty() && part.front() == '.') part.front() = '_';
  return part;
}

std::string RunPrefix(const std::string& account, const std::string& machine, std::time_t ended, int n) {
  std::tm local = {};
  ::localtime_r(&ended, &local);
  char time[32];
  std::strftime(time, sizeof time, "%Y%m%d-%H%M%S", &local);
  std::string prefix = PrefixPart(account) + "+" + PrefixPart(machine) + "+" + time;
  if (n > 1) prefix += "-" + std::to_string(n);
  return prefix;
}

std::string IsoTime(std::time_t time) {
  std::tm local = {};
  ::localtime_r(&time, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string iso = text;  // the offset as +0200; ISO 8601's extended form writes +02:00
  if (iso.size() >= 5) iso.insert(iso.size() - 2, ":");
  return iso;
}

RunFacts RunStart(const LessonPlace& place, std::time_t started) {
  RunFacts run;
  run.account = ThisAccount();
  run.machine = ThisMachine();
  run.started = started;
  run.mandatory = place.mandatory;
  if (place.settingsFile.empty()) return run;
  const fs::path file = place.settingsFile.is_absolute() ? place.settingsFile : place.folder / place.settingsFile;
  const BoundedFile read = ReadBoundedFile(file.string(), kLargestRecordedSettings);
  if (read.problem != ReadProblem::kNone && read.problem != ReadProblem::kTooLarge) return run;
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  run.settings = (error ? file : absolute).lexically_normal().string();
  // A file longer than any settings file has no checksum of its first part standing for the whole.
  if (read.problem == ReadProblem::kNone) run.settingsSha256 = Sha256Hex(read.bytes);
  return run;
}

std::string ThisAccount() {
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_name) return account->pw_name;
  return std::to_string(::getuid());
}

std::string ThisMachine() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
  return name;
}

std::vector<std::string> AnswerFilesIn(const fs::path& lessonFolder, const std::string& lessonCode) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(lessonFolder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string head = lessonCode + "_";
    const bool named = name.size() == head.size() + 6 && name.compare(0, head.size(), head) == 0 &&
                       std::isdigit(static_cast<unsigned char>(name[head.size()])) &&
                       std::isdigit(static_cast<unsigned char>(name[head.size() + 1])) &&
                       name.compare(head.size() + 2, 4, ".TXT") == 0;
    std::error_code kind;
    if (named && it->is_regular_file(kind) && !it->is_symlink(kind)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string RunRecordText(const RunFacts& run, const std::vector<AnswerEntry>& answers) {
  std::string text = "format=1\n";
  text += "account=" + run.account + "\n";
  text += "machine=" + run.machine + "\n";
  text += "started=" + IsoTime(run.started) + "\n";
  text += "ended=" + IsoTime(run.ended) + "\n";
  text += "end=" + run.end + "\n";
  text += "settings=" + run.settings + "\n";
  text += "settings-sha256=" + run.settingsSha256 + "\n";
  text += std::string("mandatory=") + (run.mandatory ? "yes" : "no") + "\n";
  text += "summary=" + run.summary + "\n";
  for (const AnswerEntry& answer : answers) text += "answer=" + answer.name + " " + IsoTime(answer.modified) + "\n";
  return text;
}

HandInOutcome HandIn(const fs::path& classFolder, const fs::path& lessonFolder, const RunFacts& run,
                     const std::string& lessonCode) {
  HandInOutcome outcome;
  const std::string shownFolder = Quoted(classFolder.string());
  // O_PATH: the students may enter the folder and create files in it, never list it.
  Descriptor folder(::open(classFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    outcome.why = errno == ENOENT
                      ? "папката на класа " + shownFolder + " не съществува или сървърът не е достъпен"
                      : "папката на класа " + shownFolder + " не може да бъде отворена (" + ErrorReason(errno) + ")";
    return outcome;
  }
  // Without the setgid bit a copy would get the student's own group, which classmates may share; a
  // folder others may list shows every name; without the sticky bit any student may remove or rename
  // another's copy: copies go only into a folder made by the recipe.
  struct stat folderInfo = {};
  if (::fstat(folder.get(), &folderInfo) != 0 || !(folderInfo.st_mode & S_ISGID) || !(folderInfo.st_mode & S_ISVTX) ||
      (folderInfo.st_mode & S_IROTH)) {
    outcome.why =
        "папката на класа " + shownFolder +
        " не е подготвена така, че учениците да не виждат и да не изтриват чуждите отговори (учителят я подготвя с "
        "lesson-settings class-folder)";
    return outcome;
  }
  Descriptor lesson(::open(lessonFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (lesson.get() < 0) {
    outcome.why = "папката на урока не може да бъде прочетена (" + ErrorReason(errno) + ")";
    return outcome;
  }
  // Everything is read before anything is written, so that the record lists what the copies hold.
  std::vector<std::pair<std::string, std::string>> copies;
  std::vector<AnswerEntry> answers;
  std::string unread;
  const auto take = [&](const std::string& name, bool answer) {
    const BoundedFile file = ReadBoundedFileAt(lesson.get(), name, kLargestCopy);
    if (file.problem == ReadProblem::kNone) {
      copies.emplace_back(name, file.bytes);
      if (answer) answers.push_back({name, static_cast<std::time_t>(file.modified)});
    } else if (unread.empty()) {
      unread = "файлът " + Quoted(name) + " не може да бъде прочетен (" + ReadReason(file) + ")";
    }
  };
  if (!run.summary.empty()) take(run.summary, false);
  for (const std::string& name : AnswerFilesIn(lessonFolder, lessonCode)) take(name, true);
  RunFacts facts = run;
  if (!run.summary.empty() && (copies.empty() || copies.front().first != run.summary)) facts.summary.clear();

  const std::string record = RunRecordText(facts, answers);
  int error = EEXIST;
  for (int n = 1; n <= kPrefixAttempts && error == EEXIST; ++n) {
    outcome.prefix = RunPrefix(run.account, run.machine, run.ended, n);
    error = PlaceNew(folder.get(), outcome.prefix + "+run.txt", record);
  }
  if (error != 0) {
    outcome.prefix.clear();
    outcome.why = "в папката на класа " + shownFolder + " не може да бъде записан файл (" +
                  (error == EEXIST ? std::string("всички имена за този час са заети") : ErrorReason(error)) + ")";
    return outcome;
  }
  std::string failed;
  for (const auto& [name, bytes] : copies) {
    const int placed = PlaceNew(folder.get(), outcome.prefix + "+" + name, bytes);
    if (placed != 0 && failed.empty())
      failed = "копието на " + Quoted(name) + " не е записано в папката на класа " + shownFolder + " (" +
               (placed == EEXIST ? std::string("името вече е заето") : ErrorReason(placed)) + ")";
  }
  outcome.why = !failed.empty() ? failed : unread;
  outcome.done = outcome.why.empty();
  return outcome;
}

}  // namespace lesson::places
