#pragma once
// The program's only way to the disk. Names are relative to the current folder, the lesson's folder.

#include "platform/file_access.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lesson {

// Drive types of the folder that holds the lesson.
enum DriveType : int {
  kDriveUnknown = 0,
  kDriveRemovable = 1,
  kDriveFixed = 2,
  kDriveNetwork = 3,
  kDriveCdRom = 4,
  kDriveRamDisk = 5,
};

// Whether answers may be saved on a drive of this type: only on a removable or a fixed disk.
constexpr bool SavingPossible(DriveType type) { return type == kDriveRemovable || type == kDriveFixed; }

// Why a file could not be written; the caller words it for the user.
enum class WriteError {
  kNone,
  kNoSpace,         // the disk or the user's quota is full
  kNoPermission,    // the folder or the file may not be written
  kReadOnly,        // the file system is mounted read-only
  kNotRegularFile,  // the name is taken by a folder, a link, a device or another special file
  kExists,          // a new file's name is taken (Create only)
  kOther,
};

// The outcome of a write: true when the file was written.
struct WriteOutcome {
  WriteError error = WriteError::kNone;
  explicit operator bool() const { return error == WriteError::kNone; }
};

// What KeepAside did: the name the file now has; or, without one, why it could not be moved (kNone:
// there was nothing to move).
struct KeepOutcome {
  std::optional<std::string> keptName;
  WriteError error = WriteError::kNone;
};

class FileServices {
 public:
  virtual ~FileServices() = default;
  virtual bool Exists(const std::string& name) = 0;
  // Size in bytes; nothing when the file does not exist or cannot be examined.
  virtual std::optional<std::uint64_t> Length(const std::string& name) = 0;
  // The whole file, raw, when it is a regular file of at most `most` bytes; nothing when it is not, or
  // cannot be opened or read. The name is opened once, without following a link at it and without
  // waiting, and judged by what was opened (see platform/file_access.h).
  virtual std::optional<std::string> ReadAtMost(const std::string& name, std::size_t most) = 0;
  // The same with the bound of any file the lesson writes itself.
  std::optional<std::string> ReadAll(const std::string& name) { return ReadAtMost(name, kLargestLessonFile); }
  static constexpr std::size_t kLargestLessonFile = 16 * 1024 * 1024;
  // Writes the bytes to a temporary file in the same folder and renames it over `name`, so an earlier
  // file stays whole when anything fails. On failure the earlier file is left as it was and the
  // outcome says why. A name held by anything but a regular file (a folder, a link, a device, a FIFO,
  // a socket) is refused with kNotRegularFile. A new file is readable by all and writable by its owner
  // (narrowed further by the user's umask); a replaced file keeps its earlier permissions, except
  // that nobody but the owner and the group may write it. Until it is complete the temporary file
  // may be read by its owner alone.
  virtual WriteOutcome Replace(const std::string& name, std::string_view bytes) = 0;
  // A content made piece by piece: each piece goes to `put`, which says whether it was taken; false
  // when the content could not be made whole or a piece was not taken.
  using Put = std::function<bool(std::string_view piece)>;
  using Pieces = std::function<bool(const Put& put)>;
  // Replace, with the content taken in pieces as it is made, so that it is never held whole. A content
  // that could not be made leaves the earlier file as it was (kOther). This default gathers the pieces
  // and replaces with them.
  virtual WriteOutcome ReplaceInPieces(const std::string& name, const Pieces& pieces);
  // Writes a new file as Replace does, but never replaces anything: when something has taken `name`
  // by the time the file is complete, that stays and the outcome is kExists.
  virtual WriteOutcome Create(const std::string& name, std::string_view bytes) = 0;
  // Moves `name` aside, without reading or following it, under the first of KeptName(name, 1),
  // KeptName(name, 2), ... that nothing holds yet; never replaces anything.
  virtual KeepOutcome KeepAside(const std::string& name) = 0;
  // Removes the file `name` (a link itself, never what it leads to); false when nothing was removed.
  virtual bool Remove(const std::string& name) = 0;
  // The drive type of the current folder.
  virtual DriveType CurrentDriveType() = 0;
  // Whether the user may create files in the current folder.
  virtual bool FolderWritable() = 0;
  // Whether the file system that holds the current folder is mounted read-only.
  virtual bool FolderReadOnly() = 0;
};

// Why answers cannot be saved in the current folder; kNone when they can: a removable or fixed disk
// that the user may write to. A read-only file system is named as such wherever it is (a CD or DVD
// excepted), since that is what a failed write there and the start-up's message say too.
enum class SavingBlock { kNone, kUnknownDrive, kNetwork, kCdRom, kRamDisk, kNotWritable, kReadOnly };
SavingBlock SavingBlockOf(FileServices& files);

// The names KeepAside gives, which sort right after `name`: `name` + ".001", ".002" and on, past
// ".999" with more digits, up to kMostKeptCopies.
inline constexpr int kMostKeptCopies = 999999;
std::string KeptName(const std::string& name, int n);

// The real disk, relative to the process's current folder.
class DiskFileServices : public FileServices {
 public:
  // Gives the varying part of a temporary file's name (".<name>.<part>.tmp"); each call a new one.
  using TemporaryNamePart = std::function<std::string()>;
  enum class SyncOf { kFile, kFolder };
  // Makes what was written to the open file or folder `fd` last: 0, or -1 with errno.
  using Sync = std::function<int(int fd, SyncOf what)>;

  // Where tests step in; an empty member keeps the real behaviour.
  struct Seams {
    TemporaryNamePart temporaryNamePart;  // the system's random source
    Sync sync;                            // fsync
    // Runs after a new file is complete and before it is moved to `name`, the leaf within its folder.
    std::function<void(const std::string& name)> beforePlacing;
  };

  // Temporary names from the system's random source.
  DiskFileServices();
  // Temporary names from `part`, for tests that must know them in advance.
  explicit DiskFileServices(TemporaryNamePart part);
  explicit DiskFileServices(Seams seams);

  bool Exists(const std::string& name) override;
  std::optional<std::uint64_t> Length(const std::string& name) override;
  std::optional<std::string> ReadAtMost(const std::string& name, std::size_t most) override;
  WriteOutcome Replace(const std::string& name, std::string_view bytes) override;
  WriteOutcome ReplaceInPieces(const std::string& name, const Pieces& pieces) override;
  WriteOutcome Create(const std::string& name, std::string_view bytes) override;
  KeepOutcome KeepAside(const std::string& name) override;
  bool Remove(const std::string& name) override;
  // The file system's drive type, except that the user's own lesson folder (see SetOwnLessonFolder)
  // counts as a fixed disk when the user may write to it and it is not on a CD or DVD.
  DriveType CurrentDriveType() override;
  bool FolderWritable() override;
  bool FolderReadOnly() override;

  // Whether the current folder is the user's own lesson folder in the documents folder.
  void SetOwnLessonFolder(bool own) { ownLessonFolder_ = own; }
  // Every file written from now on gets exactly this mode (0644: read by every user), whatever the
  // umask or the mode of the file it replaces.
  void SetFileMode(unsigned mode) { fileMode_ = mode; }

  // Removes the temporary files that saves of this program left in the current folder when they were
  // cut short, once they are older than `age`: regular files of the user's own with the names Replace
  // gives them, never through a link. Gives how many went.
  int RemoveLeftoverTemporaries(std::chrono::seconds age);

  // How many temporary names Replace tries when the earlier ones are taken.
  static constexpr int kTemporaryNameAttempts = ::lesson::kTemporaryNameAttempts;

 private:
  WriteOutcome Write(const std::string& name, const Pieces& pieces, bool replace);
  int SyncNow(int fd, SyncOf what) const;

  Seams seams_;
  bool ownLessonFolder_ = false;
  std::optional<unsigned> fileMode_;
};

// Builds a text file's bytes as written by the program: each line ended with CR LF.
class TextFileBuilder {
 public:
  void WriteLine(std::string_view text) {
    bytes_ += text;
    bytes_ += "\r\n";
  }
  void Write(std::string_view text) { bytes_ += text; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Drive type of a folder from its file system (exposed for tests).
DriveType DriveTypeOfFileSystem(std::int64_t fileSystemMagic, bool removableDevice, bool blockDeviceKnown);

}  // namespace lesson
