#pragma once
// File services held in memory, for tests and benchmarks: files are a name-to-bytes map, the drive
// type is chosen by the test, and a write can be made to fail or be overtaken by another program.

#include "platform/files.h"

#include <functional>
#include <map>
#include <set>
#include <utility>

namespace lesson {

class MemoryFileServices : public FileServices {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> unreadable;    // exist, but cannot be read
  std::set<std::string> unmeasurable;  // exist, but their length cannot be read
  std::set<std::string> unwritable;    // every replacement of these fails
  WriteError unwritableBecause = WriteError::kNoPermission;
  DriveType driveType = kDriveFixed;
  bool folderWritable = true;
  bool folderReadOnly = false;  // the file system is mounted read-only
  // Runs when a new file is complete, just before Create puts it at `name`: another program may take
  // the name meanwhile.
  std::function<void(const std::string& name)> beforePlacing;

  bool Exists(const std::string& name) override { return files.count(name) > 0; }
  std::optional<std::uint64_t> Length(const std::string& name) override {
    const auto it = files.find(name);
    if (it == files.end() || unmeasurable.count(name)) return std::nullopt;
    return it->second.size();
  }
  std::optional<std::string> ReadAtMost(const std::string& name, std::size_t most) override {
    const auto it = files.find(name);
    if (it == files.end() || unreadable.count(name) || it->second.size() > most) return std::nullopt;
    return it->second;
  }
  WriteOutcome Replace(const std::string& name, std::string_view bytes) override {
    if (unwritable.count(name)) return {unwritableBecause};
    files[name] = std::string(bytes);
    return {};
  }
  WriteOutcome Create(const std::string& name, std::string_view bytes) override {
    if (unwritable.count(name)) return {unwritableBecause};
    if (files.count(name)) return {WriteError::kExists};
    if (beforePlacing) beforePlacing(name);
    if (files.count(name)) return {WriteError::kExists};
    files[name] = std::string(bytes);
    return {};
  }
  KeepOutcome KeepAside(const std::string& name) override {
    const auto it = files.find(name);
    if (it == files.end()) return {};
    if (unwritable.count(name)) return {std::nullopt, unwritableBecause};
    for (int n = 1; n <= kMostKeptCopies; ++n) {
      std::string kept = KeptName(name, n);
      if (files.count(kept)) continue;
      files[kept] = std::move(it->second);
      files.erase(it);
      return {kept};
    }
    return {std::nullopt, WriteError::kOther};
  }
  bool Remove(const std::string& name) override { return files.erase(name) > 0; }
  DriveType CurrentDriveType() override { return driveType; }
  bool FolderWritable() override { return folderWritable; }
  bool FolderReadOnly() override { return folderReadOnly; }
};

}  // namespace lesson
