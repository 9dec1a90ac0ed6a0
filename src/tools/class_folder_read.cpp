// Reading the class folder: every run's record and copies, grouped by the prefix that names the run,
// each file opened without following a link and its owner checked against the account it names.

#include "platform/cp1251.h"
#include "tools/answer_files.h"
#include "tools/bounded_read.h"
#include "tools/class_answers.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

namespace {

// A copy is the lesson's answer file or summary byte for byte.
constexpr std::size_t kLargestCopy = kLargestAnswerFile;
constexpr std::size_t kLargestRecord = 64 * 1024;

// "2026-12-30T10:15:03+02:00" (or with "Z") as seconds since 1970; 0 when it is not such a time.
std::int64_t IsoTime(const std::string& text) {
  int year, month, day, hour, minute, second, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) != 6)
    return 0;
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  const std::int64_t utc = static_cast<std::int64_t>(::timegm(&fields));
  const std::string zone = text.substr(static_cast<std::size_t>(used));
  if (zone == "Z") return utc;
  int offsetHours = 0, offsetMinutes = 0;
  char sign = 0;
  if (std::sscanf(zone.c_str(), "%c%2d:%2d", &sign, &offsetHours, &offsetMinutes) != 3 || (sign != '+' && sign != '-'))
    return 0;
  const std::int64_t offset = (offsetHours * 60 + offsetMinutes) * 60;
  return sign == '+' ? utc - offset : utc + offset;
}

// An account or machine name as a prefix holds it: every byte outside [A-Za-z0-9._-] and a leading "."
// as "_".
std::string PrefixPart(const std::string& name) {
  std::string part = name;
  for (char& c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
  if (!part.empty() && part.front() == '.') part.front() = '_';
  return part;
}

struct Entry {
  std::string name, rest;  // the file's name, and what follows its prefix
  struct stat status = {};
};

struct Group {
  std::string account, machine;  // as the prefix names them
  std::vector<Entry> entries;
};

ClassRun Record(const std::string& prefix, const Group& group, const std::string& bytes, bool readable) {
  ClassRun run;
  run.prefix = prefix;
  run.account = group.account;
  run.machine = group.machine;
  run.recorded = readable;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    // A student writes the record: what it says reaches the teacher's terminal and sheets only as
    // text, a control character shown by its code.
    const std::string key = line.substr(0, equals), value = Shown(line.substr(equals + 1), 300);
    if (key == "account") run.account = value;
    if (key == "machine") run.machine = value;
    if (key == "started") run.started = IsoTime(value);
    if (key == "ended") run.ended = IsoTime(value);
    if (key == "end") run.end = value;
    if (key == "settings") run.settings = value;
    if (key == "settings-sha256" && value.find_first_not_of("0123456789abcdef") == std::string::npos)
      run.settingsSha256 = value;
    if (key == "mandatory") run.mandatory = value == "yes";
  }
  return run;
}

// The times of the answer files the record lists ("answer=FOS9_03.TXT 2026-12-30T10:40:00+02:00").
std::map<std::string, std::int64_t> AnswerTimes(const std::string& bytes) {
  std::map<std::string, std::int64_t> times;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("answer=")) {
      const auto space = line.find(' ', 7);
      if (space != std::string::npos) times[line.substr(7, space - 7)] = IsoTime(line.substr(space + 1));
    }
  return times;
}

// What a run's settings were: the file's checksum, so that the same file read from each student's
// own lesson folder counts as one; the path only where no checksum was recorded (the built-in ones).
std::string SettingsKey(const ClassRun& run) {
  return run.settingsSha256.empty() ? "path:" + run.settings : run.settingsSha256;
}

// Marks every run whose settings differ from the ones most runs read; when no one settings file is
// the most read, every run is marked.
void MarkOtherSettings(std::vector<ClassRun>& runs) {
  std::map<std::string, int> counts;
  for (const ClassRun& run : runs)
    if (run.recorded) ++counts[SettingsKey(run)];
  int most = 0, holders = 0;
  for (const auto& [key, count] : counts) {
    if (count > most) {
      most = count;
      holders = 0;
    }
    if (count == most) ++holders;
  }
  for (ClassRun& run : runs)
    if (run.recorded) run.otherSettings = holders > 1 || counts[SettingsKey(run)] != most;
}

}  // namespace

AccountLookup SystemAccounts() {
  return [](const std::string& account) -> std::optional<Account> {
    passwd entry = {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwnam_r(account.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    return Account{static_cast<std::uint32_t>(found->pw_uid),
                   found->pw_gecos ? FullNameOfComment(found->pw_gecos) : std::string()};
  };
}

ClassAnswers ReadClassFolder(const std::string& folder, const LessonStore& store, const AnswerFileNames& names,
                             const AccountLookup& accounts) {
  ClassAnswers result;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    result.unreadable.push_back({folder, FolderReason(errno)});
    return result;
  }
  DIR* listing = ::fdopendir(::dup(fd));
  if (!listing) {
    result.unreadable.push_back({folder, FolderReason(errno)});
    ::close(fd);
    return result;
  }
  const std::string code = cp1251::ToUtf8(names.lessonCode);
  const auto pathOf = [&](const std::string& name) { return folder + (folder.ends_with("/") ? "" : "/") + name; };
  std::map<std::string, Group> groups;
  int listingError = 0;
  for (;;) {
    errno = 0;
    const dirent* d = ::readdir(listing);
    if (!d) {
      listingError = errno;
      break;
    }
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    if (name.starts_with(".")) {
      if (name.ends_with(".tmp"))
        result.skipped.push_back({pathOf(name), "временен файл на копие, което не е завършено"});
      continue;
    }
    std::size_t plus[3], at = 0;
    bool named = true;
    for (std::size_t& p : plus) {
      p = name.find('+', at);
      if (p == std::string::npos) {
        named = false;
        break;
      }
      at = p + 1;
    }
    Entry entry{name, named ? name.substr(plus[2] + 1) : std::string()};
    if (!named || entry.rest.empty()) {
      result.skipped.push_back({pathOf(name), "не е копие от урок: името не е като АКАУНТ+КОМПЮТЪР+ВРЕМЕ+файл"});
      continue;
    }
    if (::fstatat(fd, name.c_str(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0) {
      result.unreadable.push_back({pathOf(name), FileReason(errno)});
      continue;
    }
    if (!S_ISREG(entry.status.st_mode)) {
      result.skipped.push_back({pathOf(name), S_ISLNK(entry.status.st_mode) ? "това е връзка; връзките не се следват"
                                                                            : "не е обикновен файл"});
      continue;
    }
    Group& group = groups[name.substr(0, plus[2])];
    group.account = Shown(name.substr(0, plus[0]), 300);
    group.machine = Shown(name.substr(plus[0] + 1, plus[1] - plus[0] - 1), 300);
    group.entries.push_back(std::move(entry));
  }
  // A listing cut short (a server that stopped answering) is said, with what it gave until then.
  if (listingError != 0) result.unreadable.push_back({folder, FolderReason(listingError)});
  ::closedir(listing);

  for (auto& [prefix, group] : groups) {
    // Every file of the run is opened and read first: its owner and its time are the opened file's,
    // never those of whatever held the name when the folder was listed.
    std::vector<BoundedFile> read(group.entries.size());
    for (std::size_t k = 0; k < group.entries.size(); ++k)
      read[k] = ReadBoundedFileAt(fd, group.entries[k].name,
                                  group.entries[k].rest == "run.txt" ? kLargestRecord : kLargestCopy);
    std::string recordBytes;
    bool recorded = false;
    for (std::size_t k = 0; k < group.entries.size(); ++k)
      if (group.entries[k].rest == "run.txt") {
        recorded = read[k].problem == ReadProblem::kNone;
        if (recorded)
          recordBytes = read[k].bytes;
        else
          result.unreadable.push_back({pathOf(group.entries[k].name), ReadReason(read[k])});
      }
    ClassRun run = Record(prefix, group, recordBytes, recorded);
    const std::optional<Account> account = accounts ? accounts(run.account) : std::nullopt;
    if (PrefixPart(run.account) != group.account)
      run.ownerProblem = "записът назовава акаунта " + Quoted(Shown(run.account)) + ", а имената на файловете – " +
                         Quoted(Shown(group.account));
    else if (!account)
      run.ownerProblem = "акаунтът " + Quoted(Shown(run.account)) + " не е познат на този компютър";
    else
      for (std::size_t k = 0; k < group.entries.size(); ++k)
        if (read[k].problem == ReadProblem::kNone && read[k].owner != account->uid) {
          run.ownerProblem = "файловете не са на акаунта " + Quoted(Shown(run.account));
          break;
        }
    const std::map<std::string, std::int64_t> answerTimes = AnswerTimes(recordBytes);
    if (!run.ended)
      for (const BoundedFile& file : read)
        if (file.problem == ReadProblem::kNone) run.ended = std::max<std::int64_t>(run.ended, file.modified);
    const int record = static_cast<int>(result.runs.size());
    for (std::size_t k = 0; k < group.entries.size(); ++k) {
      const Entry& e = group.entries[k];
      const BoundedFile& file = read[k];
      if (e.rest == "run.txt") continue;
      const int task = AnswerTask(e.rest, code);
      const bool summary =
          std::find(names.summaryNames.begin(), names.summaryNames.end(), e.rest) != names.summaryNames.end();
      if (!task && !summary) {
        result.skipped.push_back(
            {pathOf(e.name), "не е копие от урок: след АКАУНТ+КОМПЮТЪР+ВРЕМЕ идва " + Quoted(Shown(e.rest))});
        continue;
      }
      if (file.problem != ReadProblem::kNone) {
        if (file.problem == ReadProblem::kTooLarge)
          result.skipped.push_back({pathOf(e.name), "има " + std::to_string(file.size) +
                                                        " байта, повече от всеки файл с отговори на урока"});
        else if (file.problem == ReadProblem::kLink)
          result.skipped.push_back({pathOf(e.name), "това е връзка; връзките не се следват"});
        else
          result.unreadable.push_back({pathOf(e.name), ReadReason(file)});
        continue;
      }
      CollectedFile collected;
      collected.path = pathOf(e.name);
      collected.account = run.account;
      collected.fullName = account ? account->fullName : std::string();
      collected.student = collected.fullName.empty() ? run.account : run.account + " (" + collected.fullName + ")";
      collected.summary = summary;
      auto answers = FileAnswers(summary ? 0 : task, file.bytes, store);
      if (!answers) {
        result.skipped.push_back({collected.path,
                                  "името е на обобщение, но файлът не започва с „Има въведен "
                                  "текст по следните задачи:“"});
        continue;
      }
      collected.answers = std::move(*answers);
      if (summary) {
        collected.time = run.ended;
      } else {
        const auto saved = answerTimes.find(e.rest);
        collected.time = saved != answerTimes.end() && saved->second ? saved->second : file.modified;
      }
      collected.run = prefix;
      collected.runTime = run.ended;
      collected.record = record;
      result.files.push_back(std::move(collected));
    }
    result.runs.push_back(std::move(run));
  }
  ::close(fd);
  MarkOtherSettings(result.runs);
  MergeSummaries(result);
  SortCollected(result);
  return result;
}

}  // namespace lesson::tool
