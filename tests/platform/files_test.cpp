#include "platform/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace lesson {
namespace {

TEST(DriveType, FromTheFileSystemThatHoldsTheFolder) {
  const struct {
    std::int64_t magic;
    bool removable, known;
    DriveType type;
  } cases[] = {
      {0xEF53, false, true, kDriveFixed},        {0xEF53, true, true, kDriveRemovable},
      {0x4D44, true, true, kDriveRemovable},     {0x6969, false, false, kDriveNetwork},
      {0xFF534D42, false, false, kDriveNetwork}, {0x9660, false, true, kDriveCdRom},
      {0x15013346, false, true, kDriveCdRom},    {0x01021994, false, false, kDriveRamDisk},
      {0x858458F6, false, false, kDriveRamDisk}, {0x794C7630, false, false, kDriveFixed},
      {0x12345678, false, false, kDriveUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(DriveTypeOfFileSystem(c.magic, c.removable, c.known), c.type) << c.magic;
}

TEST(DiskFiles, ReplaceKeepsTheOldFileWhenItCannotWrite) {
  const testing::TemporaryFolder folder("lesson-files");
  DiskFileServices files;
  const std::string name = (folder / "A_01.TXT").string();
  ASSERT_TRUE(files.Replace(name, "first\r\n"));
  ASSERT_TRUE(files.Replace(name, "second"));
  EXPECT_EQ(files.ReadAll(name).value_or(""), "second");
  EXPECT_EQ(files.Length(name).value_or(0), 6u);
  EXPECT_TRUE(files.Exists(name));
  EXPECT_FALSE(files.Exists((folder / "none").string()));
  EXPECT_FALSE(files.ReadAll((folder / "none").string()));
  // A name in a folder that does not exist cannot be written, and nothing is left behind.
  EXPECT_FALSE(files.Replace((folder / "missing" / "x.TXT").string(), "x"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

namespace fs = std::filesystem;

// A folder of its own for each test, with the lesson's folder and one outside it.
class DiskFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = folder.path();
    fs::create_directories(root / "lesson");
    fs::create_directories(root / "outside");
    lesson = root / "lesson";
    outside = root / "outside";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root / "lesson", fs::perms::owner_all, ignored);
  }
  static void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Get(const fs::path& path) {
    return DiskFileServices().ReadAll(path.string()).value_or("<unreadable>");
  }
  static mode_t ModeOf(const fs::path& path) {
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
  }
  // Every entry of the lesson's folder, links and special files included.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(lesson)) names.insert(entry.path().filename());
    return names;
  }
  // Temporary names from this list, in turn, over and over.
  static DiskFileServices::TemporaryNamePart Names(std::vector<std::string> parts) {
    auto next = std::make_shared<std::size_t>(0);
    return [parts = std::move(parts), next] { return parts[(*next)++ % parts.size()]; };
  }
  const testing::TemporaryFolder folder{"lesson-disk"};
  fs::path root, lesson, outside;
};

TEST_F(DiskFolder, LinksPlantedAtTheTemporaryNamesAreNeverFollowed) {
  const fs::path target = lesson / "A_01.TXT";
  const fs::path victim = outside / "victim";
  Put(victim, "precious");
  Put(target, "earlier");
  fs::permissions(target, fs::perms(0640));
  // Someone who may write to the folder plants a link to a file outside it, a link to a file that does
  // not exist yet, and a second name of the outside file, at the names the save will try first.
  fs::create_symlink(victim, lesson / ".A_01.TXT.a.tmp");
  fs::create_symlink(outside / "created", lesson / ".A_01.TXT.b.tmp");
  fs::create_hard_link(victim, lesson / ".A_01.TXT.c.tmp");
  const std::set<std::string> planted{"A_01.TXT", ".A_01.TXT.a.tmp", ".A_01.TXT.b.tmp", ".A_01.TXT.c.tmp"};
  ASSERT_EQ(Entries(), planted);

  // The save passes them by and succeeds under a name that was free.
  DiskFileServices files(Names({"a", "b", "c", "d"}));
  ASSERT_TRUE(files.Replace(target.string(), "new answer"));
  EXPECT_EQ(Get(target), "new answer");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(Entries(), planted);
  EXPECT_EQ(Get(victim), "precious");
  EXPECT_FALSE(fs::exists(outside / "created"));
  EXPECT_EQ(fs::read_symlink(lesson / ".A_01.TXT.a.tmp"), victim);
  EXPECT_EQ(fs::hard_link_count(victim), 2u);

  // When every name it tries is taken, the save fails and leaves everything as it was.
  DiskFileServices cornered(Names({"a", "b", "c"}));
  const WriteOutcome outcome = cornered.Replace(target.string(), "lost");
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.error, WriteError::kOther);
  EXPECT_EQ(Get(target), "new answer");
  EXPECT_EQ(Entries(), planted);
  EXPECT_EQ(Get(victim), "precious");
  EXPECT_FALSE(fs::exists(outside / "created"));
}

TEST_F(DiskFolder, OnlyARegularFileIsReplaced) {
  Put(outside / "victim", "precious");
  const auto fifo = [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; };
  const auto folder = [](const fs::path& p) { return fs::create_directory(p); };
  const auto link = [this](const fs::path& p) {
    fs::create_symlink(outside / "victim", p);
    return true;
  };
  const auto dangling = [this](const fs::path& p) {
    fs::create_symlink(outside / "created", p);
    return true;
  };
  const auto socket = [](const fs::path& p) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return bound;
  };
  // A device node needs the right to make one; without it the case is left out.
  const auto device = [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; };
  const struct {
    const char* kind;
    std::function<bool(const fs::path&)> make;
  } cases[] = {{"FIFO", fifo},     {"folder", folder}, {"link to a file outside", link}, {"dangling link", dangling},
               {"socket", socket}, {"device", device}};
  DiskFileServices files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const fs::path target = lesson / c.kind;
    if (!c.make(target)) continue;
    const fs::file_type before = fs::symlink_status(target).type();
    const WriteOutcome outcome = files.Replace(target.string(), "bytes");
    EXPECT_EQ(outcome.error, WriteError::kNotRegularFile);
    EXPECT_EQ(fs::symlink_status(target).type(), before);
  }
  EXPECT_EQ(Get(outside / "victim"), "precious");
  EXPECT_FALSE(fs::exists(outside / "created"));
  for (const std::string& name : Entries()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

TEST_F(DiskFolder, NewFilesAreNeverWorldWritableAndFollowANarrowerUmask) {
  struct Case {
    mode_t umask, mode;
  };
  const Case cases[] = {{0000, 0644}, {0002, 0644}, {0022, 0644}, {0027, 0640}, {0077, 0600}};
  DiskFileServices files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    const fs::path target = lesson / ("new-" + std::to_string(c.umask));
    const mode_t earlier = ::umask(c.umask);
    const bool written = static_cast<bool>(files.Replace(target.string(), "x"));
    ::umask(earlier);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(target), c.mode);
  }
}

TEST_F(DiskFolder, AReplacedFileKeepsItsModeButNotWriteForAll) {
  // The umask shapes new files only; a file saved again keeps what its owner gave it.
  const mode_t earlierUmask = ::umask(0077);
  const struct {
    mode_t before, after;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0644, 0644}, {0666, 0664}, {0444, 0444}, {0777, 0775}, {04755, 0755}};
  DiskFileServices files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const fs::path target = lesson / ("kept-" + std::to_string(c.before));
    Put(target, "earlier");
    ::chmod(target.c_str(), c.before);
    EXPECT_TRUE(files.Replace(target.string(), "later"));
    EXPECT_EQ(Get(target), "later");
    EXPECT_EQ(ModeOf(target), c.after);
  }
  ::umask(earlierUmask);
}

// Runs `body` in a child process without the super-user's rights (as "nobody" when the tests run as
// root); gives its exit status.
int WithoutPrivileges(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DiskFolder, AFolderThatMayNotBeWrittenIsReportedAsSuch) {
  const fs::path target = lesson / "A_01.TXT";
  Put(target, "earlier");
  ::chmod(root.c_str(), 0755);
  ::chmod(lesson.c_str(), 0555);
  const int error = WithoutPrivileges([&] { return static_cast<int>(DiskFileServices().Replace(target, "x").error); });
  EXPECT_EQ(error, static_cast<int>(WriteError::kNoPermission));
  EXPECT_EQ(Get(target), "earlier");
}

TEST_F(DiskFolder, KeepAsideMovesAFileToTheNextFreeNameAndReplacesNothing) {
  const fs::path summary = lesson / "otgovori";
  Put(summary, "latest");
  Put(lesson / "otgovori.001", "oldest");
  fs::create_symlink(outside / "nowhere", lesson / "otgovori.002");  // a taken name, even if it leads nowhere
  DiskFileServices files;
  EXPECT_EQ(files.KeepAside(summary.string()), (lesson / "otgovori.003").string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(summary)));
  EXPECT_EQ(Get(lesson / "otgovori.001"), "oldest");
  EXPECT_EQ(Get(lesson / "otgovori.003"), "latest");
  EXPECT_FALSE(fs::exists(outside / "nowhere"));
  EXPECT_EQ(files.KeepAside(summary.string()), std::nullopt);  // nothing left to move

  // A link is moved as the link it is; what it leads to stays where it is.
  Put(outside / "victim", "precious");
  fs::create_symlink(outside / "victim", summary);
  EXPECT_EQ(files.KeepAside(summary.string()), (lesson / "otgovori.004").string());
  EXPECT_EQ(fs::read_symlink(lesson / "otgovori.004"), outside / "victim");
  EXPECT_EQ(Get(outside / "victim"), "precious");
  EXPECT_EQ(Entries(), (std::set<std::string>{"otgovori.001", "otgovori.002", "otgovori.003", "otgovori.004"}));
}

}  // namespace
}  // namespace lesson
