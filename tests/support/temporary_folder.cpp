/*
 * Makes uniquely named folders that remove themselves, lets one serve as the current folder, and
 * reads whole files back as bytes. Cleanup runs in destructors, through error codes instead of
 * exceptions.
 */
#include "support/temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lesson::testing {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  // mkdtemp overwrites the six X's in this buffer, so the string must be writable and afterwards
  // holds the real name.
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code failed;
  if (fs::remove_all(path_, failed) != static_cast<std::uintmax_t>(-1)) return;
  // A test may have taken the permissions away from a folder inside; give them back, then remove.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, failed);
  // Stepping past a folder opens it, so its rights come back before the increment. Links are
  // passed over because permissions would change their target, perhaps outside the tree.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, failed);
       !failed && it != fs::recursive_directory_iterator(); it.increment(failed))
    if (it->is_directory(failed) && !it->is_symlink(failed))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, failed);
  fs::remove_all(path_, failed);
}

TemporaryCurrentFolder::TemporaryCurrentFolder(const std::string& prefix)
    : earlier_(fs::current_path()), folder_(prefix) {
  fs::current_path(folder_.path());
}

// This body runs before folder_ is destroyed, so the process has left the folder by the time it is
// removed.
TemporaryCurrentFolder::~TemporaryCurrentFolder() {
  std::error_code failed;
  fs::current_path(earlier_, failed);
}

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace lesson::testing
