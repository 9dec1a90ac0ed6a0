#pragma once
// How the programs read a file that anyone else may have put in their way, and the steps of placing a
// new file that the file services and the class folder share.
//
// A file is opened once, without waiting (a named pipe with no writer, a device) and, unless the caller
// asks otherwise, without following a link at its name; what was opened is then judged by its
// descriptor: a regular file, no larger than the reader's bound, and read no further than that bound.
// Nothing is looked at by name first and opened by name afterwards, so a name swapped in between
// changes nothing. In a folder that others can write, the caller opens the folder once and reads
// relative to its descriptor.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lesson {

enum class ReadProblem {
  kNone,
  kMissing,
  kFolder,
  kNotRegularFile,  // a device, a named pipe, a socket
  kTooLarge,
  kNoPermission,
  kLink,  // a link, where links are not followed
  kOther,
};

struct BoundedFile {
  ReadProblem problem = ReadProblem::kNone;
  std::string bytes;
  std::uint64_t size = 0;     // the file's size, also when it is too large to be read
  std::uint32_t owner = 0;    // the opened file's owner, when it was opened
  std::int64_t modified = 0;  // its modification time, seconds since 1970
  int error = 0;              // the system's error number behind kMissing, kNoPermission or kOther
};

enum class LastLink { kRefused, kFollowed };

// Reads `name` in the open folder `folder` (AT_FDCWD: the current folder) when it is a regular file of at
// most `most` bytes. A link at the name gives kLink unless `link` is kFollowed, which only a name the user
// gave on purpose (a command's argument) asks for.
BoundedFile ReadBoundedFileAt(int folder, const std::string& name, std::size_t most,
                              LastLink link = LastLink::kRefused);
BoundedFile ReadBoundedFile(const std::string& name, std::size_t most, LastLink link = LastLink::kRefused);

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept;
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now: 0, or the errno that closing reported (NFS reports a failed write there).
  int Close();

 private:
  int fd_;
};

// Writes every byte to `fd`: 0, or the errno.
int WriteAll(int fd, std::string_view bytes);

// 64 bits from the system's random source as 16 lower-case hexadecimal digits. Without a random source
// the part is merely unlikely; the exclusive creation keeps a name made of it safe all the same.
std::string RandomNamePart();

// How many temporary names CreateTemporaryAt tries when the earlier ones are taken.
inline constexpr int kTemporaryNameAttempts = 16;

// Creates ".<leaf>.<part>.tmp" in the folder with `mode`, exclusively: never an existing file, never
// through a link; a taken name is followed by a fresh part. `temporary` gets the name; nothing is created
// when errno says why.
Descriptor CreateTemporaryAt(int folder, const std::string& leaf, const std::function<std::string()>& part,
                             unsigned mode, std::string& temporary);

// Renames `from` to `to` within the folder unless `to` is taken; a link is moved as the link it is. Where
// the file system cannot rename that way (NFS, SMB), a second name is made and the first removed. 0, or
// the errno: EEXIST when `to` is taken, ENOTSUP when the file system has neither way, which leaves the
// choice of what else to do to the caller.
int MoveWithoutReplacing(int folder, const std::string& from, const std::string& to);

}  // namespace lesson
