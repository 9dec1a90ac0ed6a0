#include "tools/bounded_read.h"

#include "tools/settings_checks.h"

#include "tools/tool_text.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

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
    default:
      return ReadProblem::kOther;
  }
}

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

BoundedFile ReadOpened(const Descriptor& in, std::size_t most) {
  BoundedFile file;
  if (in.fd < 0) {
    file.problem = ProblemOf(errno);
    return file;
  }
  struct stat status = {};
  if (::fstat(in.fd, &status) != 0) {
    file.problem = ProblemOf(errno);
    return file;
  }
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
  // One byte more than allowed tells a file that grew meanwhile.
  file.bytes.resize(most + 1);
  std::size_t done = 0;
  while (done < file.bytes.size()) {
    const ssize_t got = ::read(in.fd, file.bytes.data() + done, file.bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.problem = ProblemOf(errno);
      file.bytes.clear();
      return file;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  file.bytes.resize(done);
  file.size = done;
  if (done > most) {
    file.problem = ReadProblem::kTooLarge;
    file.bytes.clear();
  }
  return file;
}

}  // namespace

BoundedFile ReadBoundedFile(const std::string& name, std::size_t most) {
  // O_NONBLOCK: opening a named pipe with no writer must not wait for one.
  const Descriptor in{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  return ReadOpened(in, most);
}

BoundedFile ReadBoundedFileAt(int folder, const std::string& name, std::size_t most) {
  const Descriptor in{::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
  return ReadOpened(in, most);
}

std::string ReadProblemText(const BoundedFile& file, const std::string& what, const std::string& name,
                            std::size_t most) {
  // "описанието" is neuter, "файлът" masculine.
  const std::string start =
      what + " " + Quoted(Shown(name, 80)) + " не може да бъде " + (what.ends_with("то") ? "прочетено" : "прочетен");
  switch (file.problem) {
    case ReadProblem::kNone:
      return {};
    case ReadProblem::kMissing:
      return start + ": няма такъв файл";
    case ReadProblem::kFolder:
      return start + ": това е папка, а не файл";
    case ReadProblem::kNotRegularFile:
      return start + ": това не е обикновен файл (а устройство, канал или друг специален файл)";
    case ReadProblem::kTooLarge:
      return start + ": има " + ByteCount(static_cast<long long>(file.size)) + ", а може да има най-много " +
             std::to_string(most);
    case ReadProblem::kNoPermission:
      return start + ": нямате право да го четете";
    case ReadProblem::kOther:
      break;
  }
  return start;
}

}  // namespace lesson::tool
