// The disk services' own syncing, with no sync of the test's put in its place: this program is linked
// with every call of fsync going through the counter below (the linker's --wrap), which then syncs for
// real, or fails as a full disk does.
#include "platform/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What each sync was asked to make last: a regular file (with its size then) or a folder, by inode.
struct SyncCall {
  bool file = false, folder = false;
  std::uint64_t size = 0;
  ino_t inode = 0;
};
std::vector<SyncCall> calls;
// The error every sync of a regular file ends with, 0 for none.
int fileSyncError = 0;

}  // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
  struct stat info = {};
  SyncCall call;
  if (::fstat(fd, &info) == 0) {
    call = {S_ISREG(info.st_mode), S_ISDIR(info.st_mode), static_cast<std::uint64_t>(info.st_size), info.st_ino};
  }
  calls.push_back(call);
  if (call.file && fileSyncError != 0) {
    errno = fileSyncError;
    return -1;
  }
  return __real_fsync(fd);
}

namespace lesson {
namespace {

namespace fs = std::filesystem;

ino_t InodeOf(const fs::path& path) {
  struct stat info = {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class RealSync : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    fileSyncError = 0;
  }
  void TearDown() override { fileSyncError = 0; }
  const testing::TemporaryFolder folder{"lesson-real-sync"};
};

TEST_F(RealSync, ASaveSyncsTheCompleteFileBeforeItsRenameAndThenTheFolder) {
  const fs::path name = folder / "A_01.TXT";
  std::ofstream(name, std::ios::binary) << "earlier";
  const std::string bytes = "the new answer\r\n";
  for (const bool replace : {true, false}) {
    SCOPED_TRACE(replace ? "Replace" : "Create");
    calls.clear();
    const fs::path target = replace ? name : folder / "otgovori";
    DiskFileServices files;
    ASSERT_TRUE(replace ? files.Replace(target.string(), bytes) : files.Create(target.string(), bytes));
    ASSERT_EQ(calls.size(), 2u) << "one sync of the new file and one of its folder";
    // The file synced is the one now under the name, whole; the folder is the one it lies in.
    EXPECT_TRUE(calls[0].file);
    EXPECT_EQ(calls[0].size, bytes.size());
    EXPECT_EQ(calls[0].inode, InodeOf(target));
    EXPECT_TRUE(calls[1].folder);
    EXPECT_EQ(calls[1].inode, InodeOf(folder.path()));
    EXPECT_EQ(testing::FileBytes(target), bytes);
  }
  // Moving a file aside syncs its folder too.
  calls.clear();
  ASSERT_TRUE(DiskFileServices().KeepAside(name.string()).keptName);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].folder);
}

TEST_F(RealSync, ASyncThatFailsFailsTheSaveAndKeepsTheEarlierFile) {
  // A full disk or a file server's quota is often told only at the sync.
  const fs::path name = folder / "A_01.TXT";
  std::ofstream(name, std::ios::binary) << "earlier";
  fileSyncError = ENOSPC;
  const WriteOutcome outcome = DiskFileServices().Replace(name.string(), "never whole on the disk");
  EXPECT_EQ(outcome.error, WriteError::kNoSpace);
  EXPECT_FALSE(calls.empty());
  EXPECT_EQ(testing::FileBytes(name), "earlier");
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder.path())) entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"A_01.TXT"}) << "the temporary file is removed";
}

}  // namespace
}  // namespace lesson
