/*
 * Exercises the disk file services against real folders, links, devices and mounts, and compares
 * what is on disk afterwards with what the calls report. Most tests share a fixture that sets up a
 * lesson folder to save into and a folder beside it that must stay untouched. A typical test puts
 * files in place, runs one operation, then checks the outcome's error, the content, and the full
 * list of entries, so a forgotten temporary file shows up. Moments inside a save are reached
 * through hooks handed to the services: a source of temporary names, a replacement for the sync
 * call, and a callback just before the file is placed. Umask, current folder and mounts belong to
 * the process or the system, so tests that change them put them back before they end.
 */
#include "platform/files.h"
#include "support/temporary_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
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

// The two flags matter for some file systems and not for others. 0xEF53 turns from fixed to
// removable with the first flag, while 0x65735546 gives a definite type just when both flags are
// true; with either one false the answer is unknown.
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
      {0x12345678, false, false, kDriveUnknown}, {0x65735546, true, true, kDriveRemovable},  // fuseblk stick
      {0x65735546, false, true, kDriveUnknown},  {0x65735546, true, false, kDriveUnknown},
      {0xF15F, false, false, kDriveUnknown},  // ecryptfs
  };
  for (const auto& c : cases) EXPECT_EQ(DriveTypeOfFileSystem(c.magic, c.removable, c.known), c.type) << c.magic;
}

// The second content is shorter than the first, 6 bytes against 7, so a tail left over from the
// first save would show in both the content and the length.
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
  // Counts the entries of the top folder. One is expected, A_01.TXT, which also proves that the
  // failed save did not create the folder "missing".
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
  // One test takes the write right away from the lesson folder, and entries cannot be deleted from
  // such a folder without special rights. This runs before the fixture's members are destroyed,
  // and the error code keeps a failure here from throwing.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root / "lesson", fs::perms::owner_all, ignored);
  }
  static void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // The marker text keeps a file that cannot be read apart from one that is empty.
  static std::string Get(const fs::path& path) {
    return DiskFileServices().ReadAll(path.string()).value_or("<unreadable>");
  }
  // Uses lstat, so a link would give its own mode and not that of its target. The mask 07777 keeps
  // the set-user-ID bit, which the 04755 case needs, and a failed lstat gives 0.
  static mode_t ModeOf(const fs::path& path) {
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
  }
  // Every entry of the lesson's folder, links and special files included.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    // The directory iterator leaves out "." and "..", so the set can be compared whole with the
    // names a test expects.
    for (const auto& entry : fs::directory_iterator(lesson)) names.insert(entry.path().filename());
    return names;
  }
  // Temporary names from this list, in turn, over and over.
  static DiskFileServices::TemporaryNamePart Names(std::vector<std::string> parts) {
    // The counter is shared, so copies of the returned function go on with one sequence and do not
    // each start afresh. Names({"a", "b", "c"}) gives a, b, c, a, b and so on.
    auto next = std::make_shared<std::size_t>(0);
    return [parts = std::move(parts), next] { return parts[(*next)++ % parts.size()]; };
  }
  // Declared before the paths, which are filled from it in SetUp and stay empty until then.
  const testing::TemporaryFolder folder{"lesson-disk"};
  fs::path root, lesson, outside;
};

// Each planted name would do its own kind of harm if the save opened it for writing: the first
// link and the hard link would overwrite the victim, and the dangling link would create a file
// outside the lesson folder.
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
  // Stops here if a plant is absent, since the later checks would then pass without having tested
  // anything.
  ASSERT_EQ(Entries(), planted);

  // The save passes them by and succeeds under a name that was free.
  DiskFileServices files(Names({"a", "b", "c", "d"}));
  // The names a, b and c are taken, so d is the first one free. It is gone again afterwards, as
  // the entries must equal the planted set.
  ASSERT_TRUE(files.Replace(target.string(), "new answer"));
  EXPECT_EQ(Get(target), "new answer");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  // The mode set on the earlier file carries over to the new one.
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(Entries(), planted);
  EXPECT_EQ(Get(victim), "precious");
  EXPECT_FALSE(fs::exists(outside / "created"));
  EXPECT_EQ(fs::read_symlink(lesson / ".A_01.TXT.a.tmp"), victim);
  // A count of 2 means the hard link still stands beside the victim's own name; removing or
  // replacing the planted name would have brought it down to 1.
  EXPECT_EQ(fs::hard_link_count(victim), 2u);

  // When every name it tries is taken, the save fails and leaves everything as it was.
  DiskFileServices cornered(Names({"a", "b", "c"}));
  // The name source repeats a, b, c without end, so the save has to give up by itself after some
  // number of tries.
  const WriteOutcome outcome = cornered.Replace(target.string(), "lost");
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.error, WriteError::kOther);
  EXPECT_EQ(Get(target), "new answer");
  EXPECT_EQ(Entries(), planted);
  EXPECT_EQ(Get(victim), "precious");
  EXPECT_FALSE(fs::exists(outside / "created"));
}

// Puts something other than a regular file under the target name and expects Replace to refuse it
// without changing its type or reaching through a link.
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
    // Binding creates the socket's entry in the folder, and closing the descriptor leaves it
    // there, so the target still exists when Replace runs.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte less than the array is copied, so the path stays
    // terminated.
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
    // Takes the type of the entry itself. Following links would report the victim's type, or none
    // for the dangling link.
    const fs::file_type before = fs::symlink_status(target).type();
    const WriteOutcome outcome = files.Replace(target.string(), "bytes");
    EXPECT_EQ(outcome.error, WriteError::kNotRegularFile);
    EXPECT_EQ(fs::symlink_status(target).type(), before);
  }
  EXPECT_EQ(Get(outside / "victim"), "precious");
  EXPECT_FALSE(fs::exists(outside / "created"));
  // A refused save must not leave a temporary file either. The names are scanned for the suffix
  // because the set of entries depends on whether the device could be made.
  for (const std::string& name : Entries()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

TEST_F(DiskFolder, NewFilesAreNeverWorldWritableAndFollowANarrowerUmask) {
  struct Case {
    mode_t umask, mode;
  };
  // The expected mode is 0644 without the bits the umask takes away: 0027 removes read for others
  // and gives 0640, 0077 gives 0600. A umask of 0000 or 0002 does not widen it beyond 0644.
  const Case cases[] = {{0000, 0644}, {0002, 0644}, {0022, 0644}, {0027, 0640}, {0077, 0600}};
  DiskFileServices files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    // The number is written in decimal, so umask 0027 gives "new-23". What matters is that each
    // case has a fresh name, since an existing file would keep its own mode.
    const fs::path target = lesson / ("new-" + std::to_string(c.umask));
    // The umask holds for the whole process. It is put back before the ASSERT, which leaves the
    // test at once on failure.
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
    // The umask of 0077 would narrow the mode of the file made here, so the exact mode is set by
    // chmod afterwards, which the umask does not affect.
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
  // The child leaves through _exit on every path that returns here, so it never goes on running
  // the remaining tests or the parent's exit handlers.
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to
    // change it. Status 100 means the rights could not be dropped, so a body's own result should
    // not use that value.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // An exit status carries just 8 bits, so bodies must return small numbers. A child ended by a
  // signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Without dropping rights the body runs in the test's own process, so changes it makes there last;
// in a child they are lost with it.
int WithoutPrivilegesIf(bool drop, const std::function<int()>& body) { return drop ? WithoutPrivileges(body) : body(); }

// Root may write in spite of the folder's mode, hence the child process. The top folder is opened
// to 0755 so that "nobody" can reach the lesson folder, whose 0555 then refuses the new file.
TEST_F(DiskFolder, AFolderThatMayNotBeWrittenIsReportedAsSuch) {
  const fs::path target = lesson / "A_01.TXT";
  Put(target, "earlier");
  ::chmod(root.c_str(), 0755);
  ::chmod(lesson.c_str(), 0555);
  // The error comes back as the child's exit status, since nothing the child writes to memory
  // reaches the parent.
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
  // 001 is a file and 002 a dangling link, so 003 is the first free name. An existence check that
  // follows links would take 002 for free.
  EXPECT_EQ(files.KeepAside(summary.string()).keptName, (lesson / "otgovori.003").string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(summary)));
  EXPECT_EQ(Get(lesson / "otgovori.001"), "oldest");
  EXPECT_EQ(Get(lesson / "otgovori.003"), "latest");
  EXPECT_FALSE(fs::exists(outside / "nowhere"));
  const KeepOutcome nothing = files.KeepAside(summary.string());  // nothing left to move, and no failure
  EXPECT_EQ(nothing.keptName, std::nullopt);
  EXPECT_EQ(nothing.error, WriteError::kNone);

  // A link is moved as the link it is; what it leads to stays where it is.
  Put(outside / "victim", "precious");
  fs::create_symlink(outside / "victim", summary);
  EXPECT_EQ(files.KeepAside(summary.string()).keptName, (lesson / "otgovori.004").string());
  EXPECT_EQ(fs::read_symlink(lesson / "otgovori.004"), outside / "victim");
  EXPECT_EQ(Get(outside / "victim"), "precious");
  // The full list shows that the original name is gone and that no number was skipped or used
  // twice.
  EXPECT_EQ(Entries(), (std::set<std::string>{"otgovori.001", "otgovori.002", "otgovori.003", "otgovori.004"}));
}

TEST_F(DiskFolder, TheUsersOwnLessonFolderSavesOnAnyDiskItMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "a RAM disk of the test's own can be mounted only by root";
  // The mounted folder belongs to root with mode 0755, so root may write in it and "nobody" may
  // not. The last two cases rest on this difference.
  ASSERT_EQ(::mount("tmpfs", lesson.c_str(), "tmpfs", 0, "size=1m,mode=0755"), 0) << std::strerror(errno);
  const fs::path earlier = fs::current_path();
  // CurrentDriveType takes no path and answers for the current folder, which a forked child
  // inherits.
  fs::current_path(lesson);
  const struct {
    bool own, asNobody;
    DriveType type;
  } cases[] = {{false, false, kDriveRamDisk}, {true, false, kDriveFixed}, {true, true, kDriveRamDisk}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.own) + std::to_string(c.asNobody));
    const int type = WithoutPrivilegesIf(c.asNobody, [&] {
      DiskFileServices files;
      files.SetOwnLessonFolder(c.own);
      return static_cast<int>(files.CurrentDriveType());
    });
    EXPECT_EQ(type, c.type);
  }
  fs::current_path(earlier);
  ::umount2(lesson.c_str(), MNT_DETACH);
}

TEST_F(DiskFolder, KeepAsideGoesOnPastTheThreeDigitNames) {
  const fs::path summary = lesson / "otgovori";
  // Takes the numbers 1 to 999, which leaves no free name with three digits.
  for (int n = 1; n <= 999; ++n) Put(lesson / KeptName("otgovori", n), "kept");
  Put(summary, "latest");
  DiskFileServices files;
  EXPECT_EQ(files.KeepAside(summary.string()).keptName, (lesson / "otgovori.1000").string());
  EXPECT_EQ(Get(lesson / "otgovori.1000"), "latest");
  // 999 kept files plus the one just moved; the summary's old name no longer counts.
  EXPECT_EQ(Entries().size(), 1000u);
}

// A file that may not have reached the disk must not replace the earlier one, so its failed sync
// fails the save. The folder is synced after the file is in place, when the new content can
// already be read, so a failure there is let pass.
TEST_F(DiskFolder, ASaveWhoseFileCannotBeSyncedFailsButAFolderThatCannotIsNoFailure) {
  const fs::path target = lesson / "A_01.TXT";
  const struct {
    DiskFileServices::SyncOf failing;
    bool saved;
  } cases[] = {{DiskFileServices::SyncOf::kFile, false}, {DiskFileServices::SyncOf::kFolder, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved ? "folder" : "file");
    Put(target, "earlier");
    std::vector<DiskFileServices::SyncOf> synced;
    DiskFileServices::Seams seams;
    // Stands in for the real sync: it notes what was asked for, fails the chosen kind the way
    // fsync does, with -1 and errno set, and passes the other kind on.
    seams.sync = [&](int fd, DiskFileServices::SyncOf what) {
      synced.push_back(what);
      if (what != c.failing) return ::fsync(fd);
      errno = EIO;
      return -1;
    };
    DiskFileServices files(seams);
    // Replace runs first, over the earlier file, and Create second, after the name has been freed.
    for (const bool create : {false, true}) {
      if (create) fs::remove(target);
      const WriteOutcome outcome =
          create ? files.Create(target.string(), "later") : files.Replace(target.string(), "later");
      EXPECT_EQ(static_cast<bool>(outcome), c.saved) << create;
      // A failed Replace leaves "earlier" and a failed Create leaves no file, which reads as ""
      // here.
      EXPECT_EQ(fs::exists(target) ? Get(target) : "", c.saved ? "later" : (create ? "" : "earlier")) << create;
      EXPECT_EQ(Entries(), (c.saved || !create ? std::set<std::string>{"A_01.TXT"} : std::set<std::string>{}));
    }
    // Both the file and, once it is in place, the folder are synced.
    ASSERT_GE(synced.size(), 1u);
    // The list covers both rounds. Its first two entries come from the Replace round, so they give
    // the order within one save.
    EXPECT_EQ(synced.front(), DiskFileServices::SyncOf::kFile);
    if (c.saved) {
      EXPECT_EQ(synced.at(1), DiskFileServices::SyncOf::kFolder);
    }
  }
}

TEST_F(DiskFolder, AContentGivenInPiecesIsWrittenWholeOrNotAtAll) {
  const fs::path target = lesson / "class.csv";
  // Pieces of every size: empty, small ones gathered, one larger than what is gathered at once.
  const std::vector<std::string> pieces = {
      "", "a;b\r\n", std::string(70000, 'x'), "", "\r\n", std::string(200000, 'y'), std::string(1, 'z')};
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  const struct {
    const char* what;
    // With 6, the pieces already given come to 5 + 70000 + 2 + 200000 = 270007 bytes, so much data
    // has been handed over before the content gives up. With 3 it is 70005 bytes and no earlier
    // file exists.
    std::size_t givenBeforeFailing;  // pieces given before the content fails; all of them: it does not fail
    bool earlier;                    // a file held the name before
  } cases[] = {{"whole, new", pieces.size(), false},
               {"whole, replacing", pieces.size(), true},
               {"fails at once", 0, true},
               {"fails after much was written", 6, true},
               {"fails, new", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove(target, ignored);
    if (c.earlier) Put(target, "earlier");
    DiskFileServices files;
    std::size_t given = 0;
    const WriteOutcome outcome = files.ReplaceInPieces(target.string(), [&](const FileServices::Put& put) {
      for (const std::string& piece : pieces) {
        // Checked before a piece is given. With the count equal to the number of pieces the loop
        // ends first, so the content completes.
        if (given == c.givenBeforeFailing) return false;
        if (!put(piece)) return false;
        ++given;
      }
      return true;
    });
    const bool made = c.givenBeforeFailing == pieces.size();
    EXPECT_EQ(static_cast<bool>(outcome), made);
    if (!made) {
      // The content itself gave up and no write failed, so there is no more precise reason to
      // report.
      EXPECT_EQ(outcome.error, WriteError::kOther);
    }
    EXPECT_EQ(fs::exists(target) ? Get(target) : "<none>", made ? whole : (c.earlier ? "earlier" : "<none>"));
    // No temporary file is left behind.
    EXPECT_EQ(Entries(), (made || c.earlier ? std::set<std::string>{"class.csv"} : std::set<std::string>{}));
  }
}

TEST_F(DiskFolder, APieceThatCannotBeWrittenEndsTheContentAndSaysWhy) {
  // A file system with room for a little only: the piece that does not fit is refused, the content is
  // not asked for more, and the earlier file stays.
  if (::geteuid() != 0) GTEST_SKIP() << "a small tmpfs needs root";
  const fs::path small = root / "small";
  fs::create_directories(small);
  // The limit is 64 KiB, while the content would come to 100 pieces of 8192 bytes, 819200 in all,
  // so it cannot fit.
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const fs::path target = small / "class.html";
  Put(target, "earlier");
  DiskFileServices files;
  std::size_t asked = 0;
  const WriteOutcome outcome = files.ReplaceInPieces(target.string(), [&](const FileServices::Put& put) {
    for (int k = 0; k < 100; ++k) {
      ++asked;
      // The content passes the refusal on merely as false. The outcome must still name the lack of
      // space, so the reason is kept from the failed write and not taken from the content.
      if (!put(std::string(8192, 'p'))) return false;
    }
    return true;
  });
  EXPECT_EQ(outcome.error, WriteError::kNoSpace);
  // Fewer than 100 calls shows that the refusal came while content was still being given, not just
  // at the end.
  EXPECT_LT(asked, 100u);
  EXPECT_EQ(Get(target), "earlier");
  ::umount2(small.c_str(), MNT_DETACH);
}

TEST_F(DiskFolder, AFileBeingWrittenIsItsOwnersAloneUntilItIsComplete) {
  const mode_t earlierUmask = ::umask(0022);
  mode_t whileWritten = 0;
  DiskFileServices::Seams seams;
  seams.sync = [&](int fd, DiskFileServices::SyncOf what) {
    struct stat info = {};
    // Looks at the open file when its sync is asked for, when the content is written but not yet
    // under its final name. The starting value 0 makes the test fail if this hook never runs.
    if (what == DiskFileServices::SyncOf::kFile && ::fstat(fd, &info) == 0) whileWritten = info.st_mode & 07777;
    return ::fsync(fd);
  };
  DiskFileServices files(seams);
  const fs::path target = lesson / "A_01.TXT";
  EXPECT_TRUE(files.Replace(target.string(), "answer"));
  ::umask(earlierUmask);
  EXPECT_EQ(whileWritten, 0600u);
  // The wider mode, 0644 under a umask of 0022, is given after that point, so no other account
  // could open a half-written answer.
  EXPECT_EQ(ModeOf(target), 0644u);
}

TEST_F(DiskFolder, CreateLeavesWhatTookTheNameMeanwhile) {
  const fs::path target = lesson / "otgovori";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> take;
    WriteError error;
  } cases[] = {
      {"a file", [](const fs::path& p) { Put(p, "another lesson's"); }, WriteError::kExists},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, WriteError::kNotRegularFile},
      {"a link", [this](const fs::path& p) { fs::create_symlink(outside / "nowhere", p); },
       WriteError::kNotRegularFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DiskFileServices::Seams seams;
    // Called with the bare file name once the content is ready but before it is placed. Taking the
    // name here recreates the race that a check at the start of the save cannot catch.
    seams.beforePlacing = [&](const std::string& leaf) {
      EXPECT_EQ(leaf, "otgovori");
      c.take(target);
    };
    const WriteOutcome outcome = DiskFileServices(seams).Create(target.string(), "mine");
    EXPECT_EQ(outcome.error, c.error);
    // Whatever took the name stays, and the save's own temporary file is gone.
    EXPECT_EQ(Entries(), std::set<std::string>{"otgovori"});
    if (c.error == WriteError::kExists) {
      EXPECT_EQ(Get(target), "another lesson's");
    }
    // Taken before the write begins, the name is refused at once.
    EXPECT_EQ(DiskFileServices().Create(target.string(), "mine").error, c.error);
    // Frees the name for the next case, whether it holds a file or a folder; a link is removed
    // without touching its target.
    fs::remove_all(target);
  }
  EXPECT_FALSE(fs::exists(outside / "nowhere"));
}

TEST_F(DiskFolder, LeftoverTemporariesOfCutShortSavesGoAfterAnHour) {
  // Sets the times of the entry itself, without following a link, so the planted link looks old
  // while the victim keeps its times.
  const auto age = [](const fs::path& p, std::chrono::seconds old) {
    const auto then = std::chrono::system_clock::now() - old;
    const timespec times[2] = {{std::chrono::system_clock::to_time_t(then), 0},
                               {std::chrono::system_clock::to_time_t(then), 0}};
    ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
  };
  using std::chrono::hours;
  using std::chrono::minutes;
  Put(outside / "victim", "precious");
  // A leftover is recognised by its whole form: a dot, a name, a dot, 16 lowercase hexadecimal
  // digits and ".tmp". The rows that stay each miss one condition: too young, no such form,
  // capital letters, 15 digits, an empty name, a link, or a folder.
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::chrono::seconds old;
    bool removed;
  } cases[] = {
      {".A_01.TXT.0123456789abcdef.tmp", [](const fs::path& p) { Put(p, "half"); }, hours(2), true},
      {".otgovori@uchilishte.example.fedcba9876543210.tmp", [](const fs::path& p) { Put(p, "half"); }, hours(2), true},
      {".A_02.TXT.0123456789abcdef.tmp", [](const fs::path& p) { Put(p, "being written"); }, minutes(10), false},
      {"A_01.TXT", [](const fs::path& p) { Put(p, "answer"); }, hours(2), false},
      {".A_03.TXT.0123456789ABCDEF.tmp", [](const fs::path& p) { Put(p, "not ours"); }, hours(2), false},
      {".A_04.TXT.0123456789abcde.tmp", [](const fs::path& p) { Put(p, "not ours"); }, hours(2), false},
      {"..0123456789abcdef.tmp", [](const fs::path& p) { Put(p, "not ours"); }, hours(2), false},
      {".A_05.TXT.0123456789abcdef.tmp", [this](const fs::path& p) { fs::create_symlink(outside / "victim", p); },
       hours(2), false},
      {".A_06.TXT.0123456789abcdef.tmp", [](const fs::path& p) { fs::create_directory(p); }, hours(2), false},
  };
  for (const auto& c : cases) {
    c.make(lesson / c.name);
    age(lesson / c.name, c.old);
  }
  const std::string othersName = ".A_07.TXT.0123456789abcdef.tmp";  // someone else's file, when that can be made
  Put(lesson / othersName, "theirs");
  age(lesson / othersName, hours(2));
  // Giving a file away needs root. The effective user is tested first, so without root the change
  // is not even tried.
  const bool othersFile = ::geteuid() == 0 && ::lchown((lesson / othersName).c_str(), 65534, 65534) == 0;
  // Without root the file stays one's own, which goes like the other leftovers: it is not made then.
  if (!othersFile) {
    // Were it left, it would be removed as well and the count below would be 3 instead of 2.
    fs::remove(lesson / othersName);
    std::printf("[   NOTE   ] not root: no leftover of another account is made, so its staying is not checked\n");
  }

  const fs::path earlier = fs::current_path();
  // The removal takes just an age and works on the current folder, so the test steps into the
  // lesson folder and back.
  fs::current_path(lesson);
  EXPECT_EQ(DiskFileServices().RemoveLeftoverTemporaries(hours(1)), 2);
  fs::current_path(earlier);
  // The links are not followed here, so the planted link is judged by its own presence and not by
  // the victim's.
  for (const auto& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(lesson / c.name)), !c.removed) << c.name;
  if (othersFile) {
    EXPECT_TRUE(fs::exists(lesson / othersName));
  }
  EXPECT_EQ(Get(outside / "victim"), "precious");
}

}  // namespace
}  // namespace lesson
