// `lesson-settings install --mandatory FILE`: the lab's mandatory settings file, which every lesson of
// the computer then reads alone. The library takes the folder, so the test installs into its own.
#include "places/lesson_folder.h"
#include "store/lesson_store.h"
#include "support/run_as.h"
#include "support/temporary_folder.h"
#include "tools/bounded_read.h"
#include "tools/settings_checks.h"
#include "tools/settings_io.h"
#include "tools/system_install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lesson::testing {
namespace {

namespace fs = std::filesystem;

// Gives 0 for a path that stat can't reach, so a file that was not installed fails the mode
// checks.
unsigned Mode(const fs::path& p) {
  struct stat info = {};
  return ::stat(p.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Gives the command's exit code, or -1 when it did not exit normally. In a chain with && the first
// failing command decides the code.
int Shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(MandatoryInstall, TheLessonThenReadsTheLabsFileWhateverTheStudentPutsInTheirFolders) {
  const TemporaryCurrentFolder scratch("mandatory-install");
  const std::string tool = LESSON_SETTINGS_TOOL;
  ASSERT_EQ(Shell("'" + tool + "' template --preset test > test.txt && '" + tool + "' write test.txt FOS9.UFG"), 0);
  // The student's file comes from another preset, so that it is a valid settings file but not a
  // copy of the lab's.
  ASSERT_EQ(
      Shell("'" + tool + "' template --preset revision > r.txt && '" + tool + "' write r.txt own.UFG --other-name"), 0);
  const LessonStore store;
  const auto read = tool::ReadSettingsFile(tool::ReadGivenFile, "FOS9.UFG");
  ASSERT_TRUE(std::holds_alternative<LessonSettings>(read));
  const fs::path lab = scratch / "etc";
  // `lab` takes the place of the system's configuration folder, so this test needs no root and
  // leaves the computer's own settings alone.
  const tool::InstallReport report =
      tool::InstallMandatory(std::get<LessonSettings>(read), tool::FactsOf(store), "FOS9.UFG", lab);
  ASSERT_TRUE(report.written) << report.text;
  const fs::path installed = lab / "fos9-lesson" / "FOS9.UFG";
  EXPECT_NE(report.text.find(installed.string()), std::string::npos) << report.text;
  // The comparison has to come before the student's files are laid out below, because that step
  // overwrites FOS9.UFG in the current folder.
  EXPECT_EQ(FileBytes(installed), FileBytes("FOS9.UFG"));
  EXPECT_EQ(Mode(installed), 0644U);
  EXPECT_EQ(Mode(installed.parent_path()), 0755U);

  // The student's way around the lab's settings: their own file in the lesson's folder, and a start
  // from a folder with one.
  const fs::path home = scratch / "home";
  fs::create_directories(home / "Documents" / "FOS9");
  fs::copy_file("own.UFG", home / "Documents" / "FOS9" / "FOS9.UFG");
  fs::copy_file("own.UFG", scratch / "FOS9.UFG", fs::copy_options::overwrite_existing);
  const char* earlierHome = std::getenv("HOME");
  // The value is copied because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  const std::string keptHome = earlierHome ? earlierHome : "";
  ::setenv("HOME", home.c_str(), 1);
  const LessonPlace place = EnterLessonPlace("FOS9", lab);
  // A HOME that was not set is removed again, not left as an empty string, which other code could
  // read as a path.
  earlierHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
  // Makes the scratch folder current again, whatever folder the call above has left.
  fs::current_path(scratch.path());
  EXPECT_TRUE(place.mandatory);
  EXPECT_EQ(place.settingsFile, installed);
}

TEST(MandatoryInstall, WithoutTheRightTheToolNamesTheCommandAndWritesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "running the tool as another user needs root";
  if (!MayRunAs(65534, LESSON_SETTINGS_TOOL))
    GTEST_SKIP() << "the account that acts without the right cannot reach " << LESSON_SETTINGS_TOOL;
  const TemporaryCurrentFolder scratch("mandatory-install");
  ::chmod(scratch.path().c_str(), 0755);
  const std::string tool = LESSON_SETTINGS_TOOL;
  // The chmod lets the other account read the input, so the refusal below comes from the missing
  // right to install and not from an unreadable file.
  ASSERT_EQ(Shell("'" + tool + "' template > t.txt && '" + tool + "' write t.txt FOS9.UFG && chmod 644 FOS9.UFG"), 0);
  // This is the real place on the computer, outside the scratch folder. A lab file may already be
  // there, so the test compares before and after instead of demanding that none exists.
  const fs::path target = tool::MandatoryInstallPath(tool::FactsOf(LessonStore()));
  // symlink_status does not follow a link, so a link that points nowhere counts as present too.
  const bool there = fs::exists(fs::symlink_status(target));
  // The redirection is opened by the shell as root, before setpriv drops the rights, so err.log
  // can be written.
  EXPECT_EQ(Shell("setpriv --reuid=65534 --regid=65534 --clear-groups '" + tool +
                  "' install --mandatory FOS9.UFG 2> err.log"),
            1);
  EXPECT_NE(FileBytes("err.log").find("sudo lesson-settings install --mandatory FOS9.UFG"), std::string::npos)
      << FileBytes("err.log");
  EXPECT_EQ(fs::exists(fs::symlink_status(target)), there);
}

}  // namespace
}  // namespace lesson::testing
