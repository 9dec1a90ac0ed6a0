#include "files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#ifdef __linux__
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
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

std::optional<std::string> DiskFileServices::ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

namespace {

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

}  // namespace

WriteOutcome DiskFileServices::Replace(const std::string& name, std::string_view bytes) {
  const fs::path target(name);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device seed;
  std::string temporaryName = ".";
  temporaryName += target.filename().string();
  temporaryName += '.';
  temporaryName += std::to_string(seed() % 1000000);
  temporaryName += ".tmp";
  const fs::path temporary = folder / temporaryName;
  {
    std::FILE* out = std::fopen(temporary.string().c_str(), "wb");
    if (!out) return FailureOf(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool flushed = std::fflush(out) == 0;
#ifdef __linux__
    const bool synced = fsync(fileno(out)) == 0;
#else
    const bool synced = true;
#endif
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !flushed || !synced || !closed) {
      const WriteOutcome failure = FailureOf(closed ? writeError : errno);
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return failure;
    }
  }
  std::error_code error;
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return FailureOf(error.value());
  }
  return {};
}

int DriveTypeOfFileSystem(std::int64_t magic, bool removableDevice, bool blockDeviceKnown) {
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
    default:
      return kDriveUnknown;
  }
}

int DiskFileServices::CurrentDriveType() {
#ifdef __linux__
  struct statfs info {};
  if (statfs(".", &info) != 0) return kDriveUnknown;
  struct stat here {};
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
        std::ifstream flag(device / "removable");
        int value = 0;
        if (flag >> value) {
          known = true;
          removable = value == 1;
        }
        device = device.parent_path();
      }
    }
  }
  return DriveTypeOfFileSystem(static_cast<std::int64_t>(static_cast<unsigned long>(info.f_type)), removable, known);
#else
  return kDriveUnknown;
#endif
}

}  // namespace lesson
