// `lesson-settings class-folder PATH --group GROUP`: the recipe of the class folder, and its setting
// in the lab-wide key file.
#include "support/run_as.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lesson::testing {
namespace {

namespace fs = std::filesystem;

// A status of -1 means the command did not exit by itself, for example because a signal ended it,
// so it can't be mistaken for an exit code of the tool.
struct Result {
  int status = -1;
  std::string out, err;
};

// The tests check the real tool through its exit status, its two output streams and what it leaves
// on disk. The folder and the key file both lie under a scratch folder of the test's own.
class ClassFolderSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running, so the bodies may rely on root's
    // rights and on a filled `group`.
    if (::geteuid() != 0)
      GTEST_SKIP() << "giving a folder to another group needs root, and the tests do not run as root";
    const struct group* entry = ::getgrgid(65534);
    if (!entry) GTEST_SKIP() << "no group 65534 on this machine";
    group = entry->gr_name;
    ::chmod(scratch.path().c_str(), 0755);
  }
  // Runs the tool with the lab's folder under the test's own folder; `asNobody` without root's rights.
  Result Tool(const std::string& args, bool asNobody = false) {
    // The shell opens both logs before it starts setpriv, still with root's rights, so the output
    // is caught even when the tool itself may not write in the scratch folder.
    const std::string command = "cd '" + scratch.path().string() + "' && XDG_CONFIG_DIRS='" +
                                (scratch / "xdg").string() + "' " +
                                (asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") +
                                "'" LESSON_SETTINGS_TOOL "' class-folder " + args + " >'" +
                                (scratch / "out.log").string() + "' 2>'" + (scratch / "err.log").string() + "'";
    // std::system gives a wait status, not the exit code: an exit with 2 has to be unpacked by
    // WEXITSTATUS before it compares equal to 2.
    const int raw = std::system(command.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes(scratch / "out.log"),
                  FileBytes(scratch / "err.log")};
  }
  // A path that can't be read gives 0, which none of the expected modes equals, so a missing file
  // fails the comparison. The mask 07777 keeps the setgid and sticky bits beside the permissions.
  static unsigned Mode(const fs::path& p) {
    struct stat info = {};
    return ::stat(p.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
  }
  static gid_t Group(const fs::path& p) {
    struct stat info = {};
    return ::stat(p.c_str(), &info) == 0 ? info.st_gid : 0;
  }

  // Must stay before `klas` and `keyFile`: members are initialised in the order of declaration,
  // and both paths are built from it.
  const TemporaryFolder scratch{"class-folder-setup"};
  const fs::path klas = scratch / "klas";
  const fs::path keyFile = scratch / "xdg" / "fos9-lesson" / "lab.conf";
  std::string group;
};

TEST_F(ClassFolderSetupTest, MakesTheFolderByTheRecipeAndNamesItInTheKeyFile) {
  const Result result = Tool(klas.string() + " --group " + group);
  ASSERT_EQ(result.status, 0) << result.err;
  // 03773 is setgid (02000) plus sticky (01000) plus 0773: new files take the folder's group,
  // users can't delete one another's files, and others may enter and create but not list.
  EXPECT_EQ(Mode(klas), 03773U);
  EXPECT_EQ(Group(klas), 65534U);
  EXPECT_EQ(FileBytes(keyFile), "class-folder=" + klas.string() + "\n");
  EXPECT_EQ(Mode(keyFile), 0644U);
  EXPECT_EQ(Mode(keyFile.parent_path()), 0755U);
  EXPECT_NE(result.out.find("създадена е папката на класа"), std::string::npos) << result.out;
}

TEST_F(ClassFolderSetupTest, BringsAnExistingFolderToTheRecipeAndKeepsTheKeyFilesOtherLines) {
  fs::create_directories(klas);
  ::chmod(klas.c_str(), 0777);
  fs::create_directories(keyFile.parent_path());
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the tool reads it.
  std::ofstream(keyFile) << "# the lab\nother=1\nclass-folder=/old\n";
  const Result result = Tool(klas.string() + " --group " + group);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Mode(klas), 03773U);
  EXPECT_EQ(Group(klas), 65534U);
  // The old class-folder line is replaced in its place; the comment and the unrelated setting
  // before it stay byte for byte.
  EXPECT_EQ(FileBytes(keyFile), "# the lab\nother=1\nclass-folder=" + klas.string() + "\n");
  // Once right, a second run leaves it as it is.
  const Result again = Tool(klas.string() + " --group " + group);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("е наред"), std::string::npos) << again.out;
}

TEST_F(ClassFolderSetupTest, WrongRequestsAndAMissingRightAreRefusedWithTheCommandToRun) {
  if (!MayRunAs(65534, LESSON_SETTINGS_TOOL))
    GTEST_SKIP() << "the account that acts without the right cannot reach " << LESSON_SETTINGS_TOOL;
  // A relative path is refused although the command runs inside the scratch folder, where it would
  // name the same place as `klas`.
  EXPECT_EQ(Tool("klas --group " + group).status, 2);
  EXPECT_EQ(Tool(klas.string() + " --group no-such-group-here").status, 2);
  EXPECT_EQ(Tool(klas.string()).status, 2);
  // Status 2 has to come before any work: none of the three refused requests may leave a folder
  // behind.
  EXPECT_FALSE(fs::exists(klas));
  fs::create_directories(keyFile.parent_path());
  const Result result = Tool(klas.string() + " --group " + group, true);
  // A well-formed request that fails for want of rights gives 1, apart from the 2 of a wrong
  // request.
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("sudo lesson-settings class-folder " + klas.string() + " --group " + group),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(keyFile));
}

}  // namespace
}  // namespace lesson::testing
