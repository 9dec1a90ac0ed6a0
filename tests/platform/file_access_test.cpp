// Files from outside: read once opened, judged by what was opened, and never past the reader's bound.

#include "platform/file_access.h"
#include "platform/files.h"
#include "platform/shown_text.h"
#include "support/temporary_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace lesson {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class OutsideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Put(folder / "plain", std::string(600, 'a'));
    Put(folder / "other", std::string(600, 'b'));
    Put(folder / "large", std::string(601, 'c'));
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_symlink(folder / "other", folder / "link");
    fs::create_directory(folder / "folder");
  }
  const testing::TemporaryFolder folder{"lesson-outside"};
};

TEST_F(OutsideFiles, OnlyARegularFileWithinTheBoundIsReadAndALinkOnlyWhenAskedFor) {
  const struct {
    const char* name;
    LastLink link;
    ReadProblem problem;
    std::string bytes;
  } cases[] = {
      {"plain", LastLink::kRefused, ReadProblem::kNone, std::string(600, 'a')},
      {"large", LastLink::kRefused, ReadProblem::kTooLarge, ""},
      // A named pipe with no writer: opened without waiting, and never read.
      {"pipe", LastLink::kRefused, ReadProblem::kNotRegularFile, ""},
      {"pipe", LastLink::kFollowed, ReadProblem::kNotRegularFile, ""},
      {"zero", LastLink::kRefused, ReadProblem::kLink, ""},
      {"zero", LastLink::kFollowed, ReadProblem::kNotRegularFile, ""},
      {"link", LastLink::kRefused, ReadProblem::kLink, ""},
      {"link", LastLink::kFollowed, ReadProblem::kNone, std::string(600, 'b')},
      {"folder", LastLink::kRefused, ReadProblem::kFolder, ""},
      {"none", LastLink::kRefused, ReadProblem::kMissing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.link == LastLink::kFollowed ? " followed" : ""));
    const BoundedFile file = ReadBoundedFile((folder / c.name).string(), 600, c.link);
    EXPECT_EQ(file.problem, c.problem);
    EXPECT_EQ(file.bytes, c.bytes);
  }
  const BoundedFile large = ReadBoundedFile((folder / "large").string(), 600);
  EXPECT_EQ(large.size, 601u) << "the size of a file too large is known all the same";
  // The owner and the time are those of the file opened.
  struct stat status = {};
  ASSERT_EQ(::stat((folder / "plain").c_str(), &status), 0);
  const BoundedFile plain = ReadBoundedFile((folder / "plain").string(), 600);
  EXPECT_EQ(plain.owner, status.st_uid);
  EXPECT_EQ(plain.modified, status.st_mtime);
  // The lesson's file services read the same way.
  DiskFileServices files;
  EXPECT_EQ(files.ReadAtMost((folder / "plain").string(), 600), std::string(600, 'a'));
  for (const char* name : {"large", "pipe", "zero", "link", "folder"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(files.ReadAtMost((folder / name).string(), 600));
  }
}

TEST_F(OutsideFiles, ReadRelativeToAnOpenFolder) {
  const int open = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(open, 0);
  const Descriptor fd(open);
  EXPECT_EQ(ReadBoundedFileAt(fd.get(), "plain", 600).bytes, std::string(600, 'a'));
  EXPECT_EQ(ReadBoundedFileAt(fd.get(), "link", 600).problem, ReadProblem::kLink);
  EXPECT_EQ(ReadBoundedFileAt(fd.get(), "pipe", 600).problem, ReadProblem::kNotRegularFile);
}

// Another program swaps the name between a regular file and a link, to another file and to a device,
// as fast as it can, while the file is read again and again: no read ever gives the other file's bytes,
// and none goes past the bound.
TEST_F(OutsideFiles, ANameSwappedBetweenAFileAndALinkIsNeverFollowed) {
  const fs::path name = folder / "FOS9.UFG";
  Put(name, std::string(600, 'a'));
  std::atomic<bool> done{false};
  std::atomic<int> swaps{0};
  std::thread swapper([&] {
    const std::string target = name.string();
    // Each exchange with the same partner twice in a row, so the name is a link about half the time and
    // comes back to the regular file between the two kinds of link.
    for (int k = 0; !done; ++k) {
      const fs::path partner = folder / ((k / 2) % 2 == 0 ? "link" : "zero");
      ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, partner.c_str(), RENAME_EXCHANGE);
      ++swaps;
    }
  });
  while (swaps < 100) std::this_thread::yield();
  DiskFileServices files;
  int read = 0, other = 0, unbounded = 0, runs = 0;
  // At least 300 reads, and on until the name has changed hands a few hundred times meanwhile and a read
  // has found the regular file, however the two threads are scheduled: on a busy machine with few cores
  // the swapper may stop for a whole time slice with the name a link.
  const int first = swaps;
  for (; (runs < 300 || swaps - first < 600 || read == 0) && runs < 1000000; ++runs) {
    const std::optional<std::string> bytes = files.ReadAtMost(name.string(), 600);
    if (!bytes) continue;
    ++read;
    if (bytes->find('b') != std::string::npos) ++other;
    if (bytes->size() > 600) ++unbounded;
  }
  done = true;
  swapper.join();
  EXPECT_EQ(other, 0) << "runs that read the file a swapped link leads to";
  EXPECT_EQ(unbounded, 0);
  // The regular file is there part of the time: a reader that gave nothing at all would prove nothing.
  EXPECT_GT(read, 0);
  std::fprintf(stderr, "%d of %d reads found the regular file\n", read, runs);
}

TEST(ShownText, EveryControlAndEveryMarkThatTurnsOrBreaksTheLineIsEscaped) {
  const struct {
    std::string raw, shown;
  } cases[] = {
      {"ana", "ana"},
      {"Иван Петров", "Иван Петров"},
      {"\x1B]0;title\x07", "\\x1B]0;title\\x07"},
      {"done\rfake", "done\\x0Dfake"},
      {"evil\xE2\x80\xAEtxt.exe", "evil\\u202Etxt.exe"},  // U+202E
      {"a\xE2\x81\xA6"
       "b\xE2\x81\xA9",
       "a\\u2066b\\u2069"},                        // an isolate and its end
      {"\xE2\x80\x8F\xD8\x9C", "\\u200F\\u061C"},  // the right-to-left and Arabic letter marks
      {"line\xE2\x80\xA8next", "line\\u2028next"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},  // a C1 control
      {"\xFF", "\\xFF"},
      {"\xE2\x80\x94", "\xE2\x80\x94"},  // an em dash stays as it is
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.raw), c.shown) << c.raw;
  // What is shown once shows the same again.
  for (const auto& c : cases) EXPECT_EQ(Shown(c.shown, 200), c.shown);
}

}  // namespace
}  // namespace lesson
