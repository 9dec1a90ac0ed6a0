#pragma once
// File services held in memory, for tests and benchmarks: files are a name-to-bytes map, the drive
// type is chosen by the test, and a write can be made to fail.

#include "platform/files.h"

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
  DriveType driveType = kDriveFixed;

  bool Exists(const std::string& name) override { return files.count(name) > 0; }
  std::optional<std::uint64_t> Length(const std::string& name) override {
    const auto it = files.find(name);
    if (it == files.end() || unmeasurable.count(name)) return std::nullopt;
    return it->second.size();
  }
  std::optional<std::string> ReadAll(const std::string& name) override {
    const auto it = files.find(name);
    if (it == files.end() || unreadable.count(name)) return std::nullopt;
    return it->second;
  }
  WriteOutcome Replace(const std::string& name, std::string_view bytes) override {
    if (unwritable.count(name)) return {WriteError::kNoPermission};
    files[name] = std::string(bytes);
    return {};
  }
  std::optional<std::string> KeepAside(const std::string& name) override {
    const auto it = files.find(name);
    if (it == files.end() || unwritable.count(name)) return std::nullopt;
    for (int n = 1; n <= kMostKeptCopies; ++n) {
      std::string kept = KeptName(name, n);
      if (files.count(kept)) continue;
      files[kept] = std::move(it->second);
      files.erase(it);
      return kept;
    }
    return std::nullopt;
  }
  DriveType CurrentDriveType() override { return driveType; }
};

}  // namespace lesson
