#include "platform/files.h"

#include "platform/file_access.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#define LESSON_POSIX_FILES 1
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#else
#define LESSON_POSIX_FILES 0
#endif
#ifdef __linux__
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#endif

namespace lesson {

namespace fs = std::filesystem;

bool DiskFileServices::Exists(const std::string& name) {
  std::error_code error;
  return fs::is_regular_file(name, error);
}

std::optional<std::uint64_t> DiskFileServices::Length(const std::string& name) {
  std::error_code error;
  const auto size = fs::file_size(name, error);
  if (error) return std::nullopt;
  return size;
}

std::optional<std::string> DiskFileServices::ReadAtMost(const std::string& name, std::size_t most) {
  BoundedFile file = ReadBoundedFile(name, most);
  if (file.problem != ReadProblem::kNone) return std::nullopt;
  return std::move(file.bytes);
}

namespace {

// A content given whole, as one piece.
FileServices::Pieces Whole(std::string_view bytes) {
  return [bytes](const FileServices::Put& put) { return put(bytes); };
}

WriteOutcome FailureOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return {WriteError::kNoSpace};
    case EACCES:
    case EPERM:
      return {WriteError::kNoPermission};
    case EROFS:
      return {WriteError::kReadOnly};
    case EISDIR:
      return {WriteError::kNotRegularFile};
    default:
      return {WriteError::kOther};
  }
}

// The folder that holds a name, and the name within it.
struct Place {
  std::string folder;
  std::string leaf;
};

Place PlaceOf(const std::string& name) {
  const fs::path path(name);
  return {path.has_parent_path() ? path.parent_path().string() : std::string("."), path.filename().string()};
}

// A leaf that can name a file of its own (not "dir/", "." or "..").
bool UsableLeaf(const std::string& leaf) { return !leaf.empty() && leaf != "." && leaf != ".."; }

}  // namespace

WriteOutcome FileServices::ReplaceInPieces(const std::string& name, const Pieces& pieces) {
  std::string bytes;
  if (!pieces([&bytes](std::string_view piece) {
        bytes += piece;
        return true;
      }))
    return {WriteError::kOther};
  return Replace(name, bytes);
}

std::string KeptName(const std::string& name, int n) {
  char number[8];
  std::snprintf(number, sizeof number, ".%03d", n);
  return name + number;
}

DiskFileServices::DiskFileServices() : DiskFileServices(Seams{}) {}

DiskFileServices::DiskFileServices(TemporaryNamePart part) : DiskFileServices(Seams{std::move(part), {}, {}}) {}

DiskFileServices::DiskFileServices(Seams seams) : seams_(std::move(seams)) {
  if (!seams_.temporaryNamePart) seams_.temporaryNamePart = RandomNamePart;
}

#if LESSON_POSIX_FILES

namespace {

// Pieces smaller than this are gathered before they are written.
constexpr std::size_t kGatheredPiece = 64 * 1024;

// New files: read and write for the owner, read for the others, before the umask.
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
// A file being written, which may hold an answer half-way: its owner's alone.
constexpr mode_t kTemporaryFileMode = S_IRUSR | S_IWUSR;

Descriptor OpenFolder(const std::string& folder) {
  return Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Moves without replacing what has `to`: 0 or the errno. Where the file system can neither rename that
// way nor give a second name (exFAT): a look first, then the rename, which only a program taking the
// name in that very instant can overtake; the lesson's own folder is the student's alone.
int MoveKeepingEarlier(int folder, const std::string& from, const std::string& to) {
  const int moving = MoveWithoutReplacing(folder, from, to);
  if (moving != ENOTSUP) return moving;
  struct stat taken = {};
  if (::fstatat(folder, to.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

// The user's file-creation mask. /proc tells it without changing it: setting it for a moment to read
// it back would apply to the files that other threads create meanwhile.
mode_t CurrentUmask() {
  if (const BoundedFile status = ReadBoundedFile("/proc/self/status", 64 * 1024);
      status.problem == ReadProblem::kNone) {
    const std::string key = "\nUmask:";
    if (const std::size_t at = status.bytes.find(key); at != std::string::npos)
      return static_cast<mode_t>(std::strtoul(status.bytes.c_str() + at + key.size(), nullptr, 8) & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

int DiskFileServices::SyncNow(int fd, SyncOf what) const {
  if (seams_.sync) return seams_.sync(fd, what);
  return ::fsync(fd);
}

WriteOutcome DiskFileServices::Replace(const std::string& name, std::string_view bytes) {
  return Write(name, Whole(bytes), true);
}

WriteOutcome DiskFileServices::ReplaceInPieces(const std::string& name, const Pieces& pieces) {
  return Write(name, pieces, true);
}

WriteOutcome DiskFileServices::Create(const std::string& name, std::string_view bytes) {
  return Write(name, Whole(bytes), false);
}

WriteOutcome DiskFileServices::Write(const std::string& name, const Pieces& pieces, bool replace) {
  const Place place = PlaceOf(name);
  if (!UsableLeaf(place.leaf)) return {WriteError::kNotRegularFile};
  const Descriptor folder = OpenFolder(place.folder);
  if (!folder) return FailureOf(errno);

  // Only a regular file is replaced, and a link at the name is not followed.
  const auto taken = [&folder, &place](struct stat& info) {
    return ::fstatat(folder.get(), place.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  };
  struct stat earlier = {};
  const bool replacing = taken(earlier);
  if (!replacing && errno != ENOENT) return FailureOf(errno);
  if (replacing && !S_ISREG(earlier.st_mode)) return {WriteError::kNotRegularFile};
  if (replacing && !replace) return {WriteError::kExists};

  std::string temporary;
  Descriptor out = CreateTemporaryAt(folder.get(), place.leaf, seams_.temporaryNamePart, kTemporaryFileMode, temporary);
  if (!out) return FailureOf(errno);
  // Small pieces are gathered, so that a content made line by line is not written a line at a time.
  int error = 0;
  std::string gathered;
  const auto flush = [&]() {
    error = WriteAll(out.get(), gathered);
    gathered.clear();
    return error == 0;
  };
  const bool made = pieces([&](std::string_view piece) {
    if (error != 0) return false;
    if (gathered.size() + piece.size() < kGatheredPiece) {
      gathered += piece;
      return true;
    }
    if (!gathered.empty() && !flush()) return false;
    if (piece.size() < kGatheredPiece) {
      gathered += piece;
      return true;
    }
    error = WriteAll(out.get(), piece);
    return error == 0;
  });
  if (made && !gathered.empty()) flush();
  bool written = made && error == 0;
  // The complete file gets its own mode only now; a file system without permissions (FAT) refuses the
  // change, and the file is written all the same.
  const mode_t mode = fileMode_   ? static_cast<mode_t>(*fileMode_)
                      : replacing ? (earlier.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO) & ~S_IWOTH)
                                  : (kNewFileMode & ~CurrentUmask());
  if (written && SyncNow(out.get(), SyncOf::kFile) != 0) {
    written = false;
    error = errno;
  }
  if (written) ::fchmod(out.get(), mode);
  if (const int closing = out.Close(); closing != 0 && written) {
    written = false;
    error = closing;
  }
  if (written && seams_.beforePlacing) seams_.beforePlacing(place.leaf);
  if (written) {
    const int moving =
        replace ? (::renameat(folder.get(), temporary.c_str(), folder.get(), place.leaf.c_str()) == 0 ? 0 : errno)
                : MoveKeepingEarlier(folder.get(), temporary, place.leaf);
    if (moving != 0) {
      written = false;
      error = moving;
    }
  }
  if (!written) {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    if (error == 0) return {WriteError::kOther};  // the content could not be made
    if (!replace && (error == EEXIST || error == ENOTEMPTY)) {
      struct stat now = {};
      return {taken(now) && !S_ISREG(now.st_mode) ? WriteError::kNotRegularFile : WriteError::kExists};
    }
    return FailureOf(error);
  }
  // The file is in place under its name and holds the new bytes; a folder that cannot be synced only
  // leaves the rename to the system's own flush, and the save has succeeded.
  SyncNow(folder.get(), SyncOf::kFolder);
  return {};
}

KeepOutcome DiskFileServices::KeepAside(const std::string& name) {
  const Place place = PlaceOf(name);
  if (!UsableLeaf(place.leaf)) return {std::nullopt, WriteError::kNotRegularFile};
  const Descriptor folder = OpenFolder(place.folder);
  if (!folder) return {std::nullopt, FailureOf(errno).error};
  for (int n = 1; n <= kMostKeptCopies; ++n) {
    const int moving = MoveKeepingEarlier(folder.get(), place.leaf, KeptName(place.leaf, n));
    if (moving == 0) {
      SyncNow(folder.get(), SyncOf::kFolder);
      return {KeptName(name, n)};
    }
    if (moving == ENOENT) return {};  // nothing there to keep
    if (moving != EEXIST && moving != ENOTEMPTY) return {std::nullopt, FailureOf(moving).error};
  }
  return {std::nullopt, WriteError::kOther};
}

bool DiskFileServices::Remove(const std::string& name) {
  const Place place = PlaceOf(name);
  if (!UsableLeaf(place.leaf)) return false;
  const Descriptor folder = OpenFolder(place.folder);
  return folder && ::unlinkat(folder.get(), place.leaf.c_str(), 0) == 0;
}

bool DiskFileServices::FolderWritable() { return ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0; }

bool DiskFileServices::FolderReadOnly() {
  struct statvfs info = {};
  return ::statvfs(".", &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

namespace {

// ".<leaf>.<16 hexadecimal digits>.tmp": a temporary name Replace gives with the random source.
bool LeftoverTemporaryName(const std::string& name) {
  constexpr std::size_t kDigits = 16;
  const std::string ending = ".tmp";
  if (name.size() < 1 + 1 + 1 + kDigits + ending.size() || name.front() != '.' || !name.ends_with(ending)) return false;
  const std::size_t digits = name.size() - ending.size() - kDigits;
  if (name[digits - 1] != '.') return false;
  for (std::size_t k = digits; k < digits + kDigits; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(name[k])) || std::isupper(static_cast<unsigned char>(name[k])))
      return false;
  return true;
}

}  // namespace

int DiskFileServices::RemoveLeftoverTemporaries(std::chrono::seconds age) {
  DIR* listing = ::opendir(".");
  if (!listing) return 0;
  const int folder = ::dirfd(listing);
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string leaf = entry->d_name;
    if (!LeftoverTemporaryName(leaf)) continue;
    struct stat info = {};
    if (::fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    if (now - changed < age) continue;
    if (::unlinkat(folder, leaf.c_str(), 0) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

#else  // without the POSIX file calls: the standard library alone

WriteOutcome DiskFileServices::Replace(const std::string& name, std::string_view bytes) {
  return Write(name, Whole(bytes), true);
}

WriteOutcome DiskFileServices::ReplaceInPieces(const std::string& name, const Pieces& pieces) {
  return Write(name, pieces, true);
}

WriteOutcome DiskFileServices::Create(const std::string& name, std::string_view bytes) {
  return Write(name, Whole(bytes), false);
}

WriteOutcome DiskFileServices::Write(const std::string& name, const Pieces& pieces, bool replace) {
  const Place place = PlaceOf(name);
  if (!UsableLeaf(place.leaf)) return {WriteError::kNotRegularFile};
  std::error_code error;
  const fs::file_status earlier = fs::symlink_status(name, error);
  if (fs::exists(earlier) && !fs::is_regular_file(earlier)) return {WriteError::kNotRegularFile};
  if (fs::exists(earlier) && !replace) return {WriteError::kExists};
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const fs::path temporary = fs::path(place.folder) / ("." + place.leaf + "." + seams_.temporaryNamePart() + ".tmp");
    std::FILE* out = std::fopen(temporary.string().c_str(), "wbx");  // exclusive
    if (!out && errno == EEXIST) continue;
    if (!out) return FailureOf(errno);
    bool written = pieces([out](std::string_view piece) {
                     return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
                   }) &&
                   std::fflush(out) == 0;
    const int writeError = errno;
    written = std::fclose(out) == 0 && written;
    if (written && seams_.beforePlacing) seams_.beforePlacing(place.leaf);
    if (written && !replace && fs::exists(fs::symlink_status(name, error))) {
      fs::remove(temporary, error);
      return {WriteError::kExists};
    }
    if (written) fs::rename(temporary, name, error);
    if (!written || error) {
      const int why = !written ? writeError : error.value();
      fs::remove(temporary, error);
      return FailureOf(why);
    }
    return {};
  }
  return {WriteError::kOther};
}

KeepOutcome DiskFileServices::KeepAside(const std::string& name) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(name, error))) return {};
  for (int n = 1; n <= kMostKeptCopies; ++n) {
    const std::string kept = KeptName(name, n);
    if (fs::exists(fs::symlink_status(kept, error))) continue;
    fs::rename(name, kept, error);
    if (error) return {std::nullopt, WriteError::kOther};
    return {kept};
  }
  return {std::nullopt, WriteError::kOther};
}

bool DiskFileServices::Remove(const std::string& name) {
  std::error_code error;
  return fs::remove(name, error);
}

bool DiskFileServices::FolderWritable() { return true; }

bool DiskFileServices::FolderReadOnly() { return false; }

int DiskFileServices::RemoveLeftoverTemporaries(std::chrono::seconds) { return 0; }

#endif

SavingBlock SavingBlockOf(FileServices& files) {
  const DriveType type = files.CurrentDriveType();
  if (type != kDriveCdRom && files.FolderReadOnly()) return SavingBlock::kReadOnly;
  switch (type) {
    case kDriveRemovable:
    case kDriveFixed:
      return files.FolderWritable() ? SavingBlock::kNone : SavingBlock::kNotWritable;
    case kDriveNetwork:
      return SavingBlock::kNetwork;
    case kDriveCdRom:
      return SavingBlock::kCdRom;
    case kDriveRamDisk:
      return SavingBlock::kRamDisk;
    case kDriveUnknown:
      break;
  }
  return SavingBlock::kUnknownDrive;
}

DriveType DriveTypeOfFileSystem(std::int64_t magic, bool removableDevice, bool blockDeviceKnown) {
  switch (magic) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x564C:      // NCP
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
    case 0x6B414653:  // kAFS
    case 0x01161970:  // GFS2
    case 0x7461636F:  // OCFS2
    case 0x00C36400:  // Ceph
      return kDriveNetwork;
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
      return kDriveCdRom;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
      return kDriveRamDisk;
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // XFS
    case 0x9123683E:  // Btrfs
    case 0xF2F52010:  // F2FS
    case 0x4D44:      // FAT
    case 0x2011BAB0:  // exFAT
    case 0x5346544E:  // NTFS
    case 0x7366746E:  // NTFS (ntfs3)
    case 0x3153464A:  // JFS
    case 0x52654973:  // ReiserFS
    case 0x794C7630:  // overlay
    case 0x2FC12FC1:  // ZFS
      if (blockDeviceKnown && removableDevice) return kDriveRemovable;
      return kDriveFixed;
    case 0x65735546:  // FUSE: a stick's NTFS or exFAT mounted as fuseblk sits on a block device of its own
      if (blockDeviceKnown && removableDevice) return kDriveRemovable;
      return kDriveUnknown;
    default:
      return kDriveUnknown;
  }
}

DriveType DiskFileServices::CurrentDriveType() {
#ifdef __linux__
  struct statfs info = {};
  if (statfs(".", &info) != 0) return kDriveUnknown;
  struct stat here = {};
  bool known = false;
  bool removable = false;
  if (stat(".", &here) == 0) {
    // /sys/dev/block/M:m is the partition or the disk; a partition's disk is its parent folder.
    const std::string node =
        "/sys/dev/block/" + std::to_string(major(here.st_dev)) + ":" + std::to_string(minor(here.st_dev));
    std::error_code error;
    fs::path device = fs::canonical(node, error);
    if (!error) {
      for (int step = 0; step < 2 && !known; ++step) {
        if (const std::optional<std::string> flag = DiskFileServices::ReadAtMost((device / "removable").string(), 4096);
            flag && !flag->empty()) {
          const char first = (*flag)[0];
          if (first >= '0' && first <= '9') {
            known = true;
            removable = std::atoi(flag->c_str()) == 1;
          }
        }
        device = device.parent_path();
      }
    }
  }
  const DriveType type =
      DriveTypeOfFileSystem(static_cast<std::int64_t>(static_cast<unsigned long>(info.f_type)), removable, known);
#else
  const DriveType type = kDriveUnknown;
#endif
  // The user's own lesson folder is where the student's answers belong, whatever file system the
  // home folder lives on (school homes are often on a server); only a CD or DVD stays closed.
  if (ownLessonFolder_ && type != kDriveCdRom && type != kDriveRemovable && FolderWritable()) return kDriveFixed;
  return type;
}

}  // namespace lesson
