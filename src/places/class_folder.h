#pragma once
// The class folder: a folder that every machine of the lab reaches (usually a share of the school's
// server), named by the lab-wide key file fos9-lesson/lab.conf. At every end of a lesson a copy of the
// run's summary and answer files goes there as new files, which the folder's group (the teachers)
// reads and no student can list:
//   ACCOUNT+MACHINE+YYYYMMDD-HHMMSS+run.txt      the run record, created first (it claims the prefix)
//   ACCOUNT+MACHINE+YYYYMMDD-HHMMSS+<summary>    the summary as written in the lesson folder
//   ACCOUNT+MACHINE+YYYYMMDD-HHMMSS+FOS9_NN.TXT  each answer file of the lesson folder
// Each file is written under a temporary name readable by its owner alone, then given mode 0640 and
// moved to its name without replacing anything there.

#include "places/lesson_folder.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lesson::places {

inline constexpr const char* kLabKeyFileName = "lab.conf";
inline constexpr const char* kClassFolderKey = "class-folder";
// The largest key file read: one written by hand or by the tool holds a few lines.
inline constexpr std::size_t kLargestKeyFile = 64 * 1024;

// The value of `key` in a key file (UTF-8, `key=value` lines, `#` comment lines and blank lines
// ignored; the last line with the key counts); nothing when the file cannot be read or lacks the key.
std::optional<std::string> KeyFileValue(const std::filesystem::path& file, const std::string& key);

// `text` of a key file with `key` set to `value`: its lines with the key replaced by one line,
// every other line kept as it stands; the line is added at the end when there was none.
std::string WithKey(const std::string& text, const std::string& key, const std::string& value);

struct ClassFolderSetting {
  std::string folder;   // absolute
  std::string keyFile;  // the lab.conf that names it
};

// The class folder that the first fos9-lesson/lab.conf found under `systemFolders` names; nothing
// when there is no such file, or its class-folder is missing, empty or not an absolute path.
std::optional<ClassFolderSetting> ConfiguredClassFolder(const std::vector<std::string>& systemFolders);

// A name part of the run's prefix: every byte outside [A-Za-z0-9._-] and a leading "." become "_".
std::string PrefixPart(const std::string& text);

// ACCOUNT+MACHINE+YYYYMMDD-HHMMSS for the local time `ended`, with "-n" after the time for n > 1.
std::string RunPrefix(const std::string& account, const std::string& machine, std::time_t ended, int n = 1);

// A time as ISO 8601 in local time with its offset: 2026-12-30T10:15:03+02:00.
std::string IsoTime(std::time_t time);

// What a run hands in, besides its files.
struct RunFacts {
  std::string account;  // the login name
  std::string machine;
  std::time_t started = 0;
  std::time_t ended = 0;
  std::string end;             // exit, logout, signal or display
  std::string settings;        // the settings file read; empty: the built-in settings
  std::string settingsSha256;  // of that file's bytes; empty when none
  bool mandatory = false;      // the lab's mandatory settings were in force
  std::string summary;         // the summary's name in the lesson folder; empty: none was written
};

// What the run record says of a run from its start at `started` in `place`: the account, the machine,
// the settings file read (absolute) with its checksum, and whether the mandatory one was in force.
RunFacts RunStart(const LessonPlace& place, std::time_t started);

// The login name of the process's user (from the account database, never from the environment) and
// the machine's name.
std::string ThisAccount();
std::string ThisMachine();

// The answer files of the lesson folder, FOS9_NN.TXT (two digits, names as the lesson writes them),
// that are plain files; sorted.
std::vector<std::string> AnswerFilesIn(const std::filesystem::path& lessonFolder, const std::string& lessonCode);

// The run record's text (UTF-8, LF); `answers` are the answer files' names with their modification times.
struct AnswerEntry {
  std::string name;
  std::time_t modified = 0;
};
std::string RunRecordText(const RunFacts& run, const std::vector<AnswerEntry>& answers);

struct HandInOutcome {
  bool done = false;   // the run record and every copy went in
  std::string prefix;  // the prefix the run's files took (empty when not even the record went in)
  std::string why;     // UTF-8, Bulgarian: why not, when not done
};

// Puts the run's files into `classFolder`: the run record first, then the summary `run.summary` and
// every answer file of `lessonFolder` (read without following a link), each through a temporary file
// and a move that never replaces an existing name (a hard link where the file system cannot move
// that way, as NFS and SMB; an exclusive create where it has no hard links either). Nothing in the
// lesson folder is touched.
HandInOutcome HandIn(const std::filesystem::path& classFolder, const std::filesystem::path& lessonFolder,
                     const RunFacts& run, const std::string& lessonCode);

}  // namespace lesson::places
