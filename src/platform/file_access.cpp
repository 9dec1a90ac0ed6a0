/*
 * Reads a file into memory under a size bound, and supplies the steps by which a new file is
 * written beside its target and moved into place. A writer calls CreateTemporaryAt, passes the
 * descriptor to WriteAll, closes it, and then renames, with MoveWithoutReplacing where an existing
 * file must survive. Descriptor carries the open file through these steps and closes it on each
 * early return. Failures travel as errno values: the reader turns them into a ReadProblem,
 * WriteAll and the move return them, and CreateTemporaryAt leaves its own in errno.
 */
#include "platform/file_access.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson {

namespace {

ReadProblem ProblemOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ReadProblem::kMissing;
    case EACCES:
    case EPERM:
      return ReadProblem::kNoPermission;
    case EISDIR:
      return ReadProblem::kFolder;
    // O_NOFOLLOW makes the open fail with ELOOP at a link; a chain of links that is too long gives
    // the same number.
    case ELOOP:
      return ReadProblem::kLink;
    default:
      return ReadProblem::kOther;
  }
}

}  // namespace

BoundedFile ReadBoundedFileAt(int folder, const std::string& name, std::size_t most, LastLink link) {
  BoundedFile file;
  // O_NONBLOCK: opening a named pipe with no writer must not wait for one; O_NOCTTY: a terminal named
  // here never becomes the program's own.
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (link == LastLink::kRefused ? O_NOFOLLOW : 0);
  const Descriptor in(::openat(folder, name.c_str(), flags));
  if (!in) {
    file.error = errno;
    file.problem = ProblemOf(file.error);
    return file;
  }
  struct stat status = {};
  if (::fstat(in.get(), &status) != 0) {
    file.error = errno;
    file.problem = ProblemOf(file.error);
    return file;
  }
  // Set before the file is judged, so a folder, a device or an oversized file still reports its
  // owner and time.
  file.owner = static_cast<std::uint32_t>(status.st_uid);
  file.modified = static_cast<std::int64_t>(status.st_mtime);
  if (S_ISDIR(status.st_mode)) {
    file.problem = ReadProblem::kFolder;
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    file.problem = ReadProblem::kNotRegularFile;
    return file;
  }
  file.size = static_cast<std::uint64_t>(status.st_size);
  if (file.size > most) {
    file.problem = ReadProblem::kTooLarge;
    return file;
  }
  // One byte more than allowed tells a file that grew meanwhile, and one whose size says nothing
  // (a file of /proc).
  file.bytes.resize(most + 1);
  std::size_t done = 0;
  while (done < file.bytes.size()) {
    const ssize_t got = ::read(in.get(), file.bytes.data() + done, file.bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.error = errno;
      file.problem = ProblemOf(file.error);
      file.bytes.clear();
      return file;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // With `most` 4096 the buffer holds 4097 bytes: a /proc file of stated size 0 that yields 300 is
  // cut to 300, while 4097 bytes read means too large.
  file.bytes.resize(done);
  file.size = done;
  if (done > most) {
    file.problem = ReadProblem::kTooLarge;
    file.bytes.clear();
  }
  return file;
}

BoundedFile ReadBoundedFile(const std::string& name, std::size_t most, LastLink link) {
  return ReadBoundedFileAt(AT_FDCWD, name, most, link);
}

Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  // The descriptor held before passes to `other`, whose destructor closes it.
  std::swap(fd_, other.fd_);
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// fd_ becomes -1 before the result is known, so the destructor cannot close the same number again,
// even after a failure.
int Descriptor::Close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as EIO, otherwise the loop would never end. A short one
    // goes on: 4 of 10 bytes taken leaves 6.
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string RandomNamePart() {
  std::uint64_t bits = 0;
  try {
    std::random_device source;
    bits = (static_cast<std::uint64_t>(source()) << 32) ^ source();
  } catch (const std::exception&) {
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
  }
  // Sixteen digits and the terminating zero; %016llx pads with zeros, and LeftoverTemporaryName
  // relies on that fixed length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

Descriptor CreateTemporaryAt(int folder, const std::string& leaf, const std::function<std::string()>& part,
                             unsigned mode, std::string& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = "." + leaf + "." + part() + ".tmp";
    Descriptor out(::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(mode)));
    // A failed Descriptor holds -1 and closes nothing, so the errno of openat reaches the caller
    // intact.
    if (out || (errno != EEXIST && errno != ELOOP)) return out;
  }
  errno = EEXIST;
  return Descriptor();
}

int MoveWithoutReplacing(int folder, const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These three mean that the flag is not supported here; another error, such as EEXIST, is the
  // final answer.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
#endif
  // A second name is made only where nothing has it; then the first name goes.
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) {
    const int error = errno;
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK ? ENOTSUP : error;
  }
  if (::unlinkat(folder, from.c_str(), 0) == 0) return 0;
  // Saved first, because removing the second name may overwrite errno. That removal leaves the
  // file under `from` alone, as before the call.
  const int error = errno;
  ::unlinkat(folder, to.c_str(), 0);
  return error;
}

}  // namespace lesson
