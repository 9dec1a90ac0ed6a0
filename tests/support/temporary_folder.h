#pragma once
// A folder of its own for one test or benchmark: made with a name nobody can predict under the
// system's temporary folder, and removed with everything in it when the object goes.

#include <filesystem>
#include <string>

namespace lesson::testing {

class TemporaryFolder {
 public:
  // Makes "<temporary folder>/<prefix>-XXXXXX"; throws std::system_error when it cannot.
  explicit TemporaryFolder(const std::string& prefix = "lesson");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A temporary folder that is the current folder while the object lives; the earlier current folder
// comes back when it goes.
class TemporaryCurrentFolder {
 public:
  explicit TemporaryCurrentFolder(const std::string& prefix = "lesson");
  ~TemporaryCurrentFolder();
  TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
  TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return folder_ / name; }

 private:
  std::filesystem::path earlier_;
  TemporaryFolder folder_;
};

// The whole of a file's bytes; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

}  // namespace lesson::testing
