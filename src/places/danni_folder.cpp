/*
 * Finds the folder of data files shipped with the program and copies its regular files into the
 * danni subfolder of a lesson folder. ShipDanniInto joins the two steps: the search result, empty
 * when nothing was found, goes straight to the copier, which then does nothing. Failures are not
 * reported; a file that could not be copied is just absent from the returned names.
 */
#include "places/danni_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lesson {

namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Copies one file into the open folder `into`; the new file is created exclusively, so an existing
// name, and a link under it, stay untouched.
bool CopyFile(const fs::path& from, int into, const std::string& name) {
  const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info = {};
  // Checked on the open descriptor, because the name may have come to stand for something else
  // since the folder was listed.
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    return false;
  }
  const int out = openat(into, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[16384];
  for (ssize_t n; ok && (n = read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ok = false;
      break;
    }
    // write may take less than asked: with n = 16384 and 10000 bytes taken, the next call sends
    // 6384 from buffer + 10000.
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
      ok = w > 0;
      done += w > 0 ? w : 0;
    }
  }
  close(in);
  // A delayed write error, as on a network disk, may surface only at close.
  if (close(out) != 0) ok = false;
  if (!ok) unlinkat(into, name.c_str(), 0);  // a cut-short copy is no data file
  return ok;
}

}  // namespace

fs::path ShippedDanniFolder(const fs::path& programFolder, const char* dataDirs) {
  if (!programFolder.empty()) {
    for (const fs::path& candidate :
         {programFolder / "danni", programFolder.parent_path() / "share" / "fos9-lesson" / "danni"})
      if (IsFolder(candidate)) return candidate;
  }
  const std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
  // For "/a:/b" start goes 0, 3, 6 and the loop ends past size 5; empty and relative entries are
  // skipped.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/' && IsFolder(fs::path(dir) / "fos9-lesson" / "danni"))
      return fs::path(dir) / "fos9-lesson" / "danni";
    start = end + 1;
  }
  return {};
}

std::vector<std::string> CopyDanniFolder(const fs::path& shipped, const fs::path& lessonFolder) {
  std::vector<std::string> copied;
  if (shipped.empty()) return copied;
  const fs::path target = lessonFolder / "danni";
  // EEXIST does not tell what holds the name; the open below accepts only a real folder.
  if (mkdir(target.c_str(), 0755) != 0 && errno != EEXIST) return copied;
  const int into = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (into < 0) return copied;  // a link or a file in the folder's place: nothing goes through it
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(shipped, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && !entry.is_symlink(error) && CopyFile(entry.path(), into, name))
      copied.push_back(name);
  }
  close(into);
  return copied;
}

void ShipDanniInto(const fs::path& lessonFolder) {
  std::error_code error;
  // When the link cannot be read, the empty path passed on leaves only the data folders to search.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  CopyDanniFolder(ShippedDanniFolder(error ? fs::path() : program.parent_path(), std::getenv("XDG_DATA_DIRS")),
                  lessonFolder);
}

}  // namespace lesson
