#include "places/lesson_folder.h"
#include "messages/message_catalogue.h"
#include "platform/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lesson {
namespace {

namespace fs = std::filesystem;

// A home folder of its own under the temporary folder, with HOME and XDG_CONFIG_HOME pointing into it,
// system configuration folders of its own that hold no settings file (one that an administrator
// installed on this machine is never read), and the current folder restored afterwards.
class LessonFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home());
    started_ = fs::current_path();
    Remember("HOME", home().string());
    Remember("XDG_CONFIG_HOME", std::nullopt);
    Remember("XDG_CONFIG_DIRS", (root_ / "system-config").string());
  }
  void TearDown() override {
    fs::current_path(started_);
    // Latest first, so a variable remembered twice ends as it was before the test.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
  }
  void Remember(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  fs::path home() const { return root_ / "home"; }
  // Enters the lesson's folder with a lab folder of the test's own, whatever the machine's lab holds.
  LessonPlace Enter() const { return EnterLessonPlace("FOS9", root_ / "no-lab"); }
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  const testing::TemporaryFolder folder_{"lesson-folder"};
  const fs::path root_ = folder_.path();

 private:
  fs::path started_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LessonFolderTest, DocumentsFolderFromUserDirs) {
  const fs::path h = home();
  const fs::path config = h / ".config";
  const struct {
    const char* userDirs;  // nullptr: no user-dirs.dirs at all
    fs::path documents;
  } cases[] = {
      {nullptr, h / "Documents"},
      {"", h / "Documents"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Документи\"\n", h / "Документи"},
      {"  XDG_DOCUMENTS_DIR = \"$HOME/My Files/Docs\"", h / "My Files/Docs"},
      {"XDG_DOCUMENTS_DIR=\"/srv/class/docs\"", h / "Documents"},  // outside the home
      {"XDG_DOCUMENTS_DIR=\"$HOME/../..\"", h / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Docs/../../other\"", h / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a/../Docs\"", h / "a/../Docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", h},  // documents switched off: the home folder itself
      {"XDG_DOCUMENTS_DIR=\"$HOME/Say \\\"hi\\\"\"", h / "Say \"hi\""},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/New\"", h / "New"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"", h / "Second"},
      {"XDG_DOCUMENTS_DIR=\"relative/path\"", h / "Documents"},  // neither $HOME nor absolute
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"", h / "Documents"},    // not $HOME
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed", h / "Documents"},   // no closing quote
      {"XDG_DOCUMENTS_DIRS=\"$HOME/Other\"", h / "Documents"},   // another key
      {"XDG_MUSIC_DIR=\"$HOME/Music\"", h / "Documents"},
  };
  for (const auto& c : cases) {
    fs::remove(config / "user-dirs.dirs");
    if (c.userDirs) Write(config / "user-dirs.dirs", c.userDirs);
    EXPECT_EQ(DocumentsFolder(h, config), c.documents) << (c.userDirs ? c.userDirs : "(no file)");
  }
  // An absolute path counts when it lies in the home; a link in the home that leads out of it does not.
  fs::create_directories(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", h / "Out");
  fs::create_directory_symlink(h / "Real", h / "In");
  const struct {
    std::string userDirs;
    fs::path documents;
  } absolute[] = {{"XDG_DOCUMENTS_DIR=\"" + (h / "Docs").string() + "\"", h / "Docs"},
                  {"XDG_DOCUMENTS_DIR=\"$HOME/Out\"", h / "Documents"},
                  {"XDG_DOCUMENTS_DIR=\"$HOME/Out/FOS\"", h / "Documents"},
                  {"XDG_DOCUMENTS_DIR=\"$HOME/In\"", h / "In"}};  // leads nowhere yet, but inside
  for (const auto& c : absolute) {
    Write(config / "user-dirs.dirs", c.userDirs);
    EXPECT_EQ(DocumentsFolder(h, config), c.documents) << c.userDirs;
  }
}

// A user-dirs.dirs that is a named pipe stops nothing before the lesson's window, and one that is a link
// to a device fills no memory: neither is read, and the documents folder is the usual one.
TEST_F(LessonFolderTest, AUserDirsThatIsAPipeOrALinkIsNotRead) {
  const fs::path h = home();
  const fs::path config = h / ".config";
  const fs::path userDirs = config / "user-dirs.dirs";
  fs::create_directories(config);
  ASSERT_EQ(::mkfifo(userDirs.c_str(), 0600), 0);
  EXPECT_EQ(DocumentsFolder(h, config), h / "Documents") << "a named pipe";
  fs::remove(userDirs);
  fs::create_symlink("/dev/zero", userDirs);
  EXPECT_EQ(DocumentsFolder(h, config), h / "Documents") << "a link to /dev/zero";
  fs::remove(userDirs);
  Write(root_ / "dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Документи\"\n");
  fs::create_symlink(root_ / "dirs", userDirs);
  EXPECT_EQ(DocumentsFolder(h, config), h / "Documents") << "a link to a file";
  fs::remove(userDirs);
  Write(userDirs, "XDG_DOCUMENTS_DIR=\"$HOME/Документи\"\n");
  EXPECT_EQ(DocumentsFolder(h, config), h / "Документи");
}

TEST_F(LessonFolderTest, SystemSettingsFoldersComeFromXdgConfigDirs) {
  const struct {
    const char* dirs;
    std::vector<fs::path> folders;
  } cases[] = {{nullptr, {"/etc/xdg/fos9-lesson"}},
               {"", {"/etc/xdg/fos9-lesson"}},
               {"/a:/b/", {"/a/fos9-lesson", "/b/fos9-lesson"}},
               {"relative:/b::", {"/b/fos9-lesson"}},
               {"relative", {"/etc/xdg/fos9-lesson"}}};
  for (const auto& c : cases) EXPECT_EQ(SystemSettingsFolders(c.dirs), c.folders) << (c.dirs ? c.dirs : "(unset)");
}

TEST_F(LessonFolderTest, TheOwnFoldersSettingsFileWinsOverTheFirstSystemWideOne) {
  const fs::path first = root_ / "etc1", second = root_ / "etc2";
  const std::string dirs = "/nonexistent:" + first.string() + ":" + second.string();
  Remember("XDG_CONFIG_DIRS", dirs);
  const fs::path own = home() / "Documents" / "FOS9";
  const std::vector<fs::path> lookedIn = {root_, own, "/nonexistent/fos9-lesson", first / "fos9-lesson",
                                          second / "fos9-lesson"};
  const struct {
    const char* what;
    std::vector<fs::path> files;  // settings files there before the start
    fs::path read;
  } cases[] = {
      {"none anywhere", {}, "FOS9.UFG"},
      {"the second system one", {second / "fos9-lesson/FOS9.UFG"}, second / "fos9-lesson/FOS9.UFG"},
      {"the first found wins",
       {first / "fos9-lesson/FOS9.UFG", second / "fos9-lesson/FOS9.UFG"},
       first / "fos9-lesson/FOS9.UFG"},
      {"the own folder's wins", {own / "FOS9.UFG", first / "fos9-lesson/FOS9.UFG"}, "FOS9.UFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(first);
    fs::remove_all(second);
    fs::remove_all(own);
    for (const fs::path& file : c.files) Write(file, std::string(600, 'x'));
    fs::current_path(root_);
    const LessonPlace place = Enter();
    EXPECT_EQ(place.trouble, std::nullopt);
    EXPECT_TRUE(place.ownFolder);
    EXPECT_EQ(place.folder, own);
    EXPECT_EQ(fs::current_path(), own);  // answers go to the own folder, whichever file is read
    EXPECT_EQ(place.settingsFile, c.read);
    const std::vector<fs::path> ownOnly{root_, own};
    EXPECT_EQ(place.lookedIn, c.read.is_absolute() || c.files.empty() ? lookedIn : ownOnly);
  }
  // Started from a folder with a settings file, nothing else is looked at.
  fs::current_path(own);
  const LessonPlace place = Enter();
  EXPECT_FALSE(place.ownFolder);
  EXPECT_EQ(place.settingsFile, "FOS9.UFG");
  EXPECT_EQ(place.lookedIn, std::vector<fs::path>{own});
}

TEST_F(LessonFolderTest, TheLabsMandatoryFileIsReadWhateverTheFoldersAndTheEnvironmentHold) {
  const fs::path lab = root_ / "etc";
  const fs::path mandatory = lab / "fos9-lesson" / "FOS9.UFG";
  const fs::path system = root_ / "xdg";
  Remember("XDG_CONFIG_DIRS", system.string());
  const fs::path own = home() / "Documents" / "FOS9";
  const fs::path started = root_ / "started";
  // Every file a student could put where the lesson looks otherwise.
  for (const fs::path& file : {started / "FOS9.UFG", own / "FOS9.UFG", system / "fos9-lesson" / "FOS9.UFG"})
    Write(file, std::string(600, 's'));
  const struct {
    const char* what;
    bool file;  // a file; otherwise a link that leads nowhere
  } cases[] = {{"a file", true}, {"a link leading nowhere", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(lab);
    fs::create_directories(mandatory.parent_path());
    if (c.file)
      Write(mandatory, std::string(600, 'm'));
    else
      fs::create_symlink(root_ / "gone", mandatory);
    for (const fs::path& from : {started, home()}) {
      fs::current_path(from);
      const LessonPlace place = EnterLessonPlace("FOS9", lab);
      EXPECT_TRUE(place.mandatory);
      EXPECT_EQ(place.settingsFile, mandatory);
      EXPECT_EQ(place.lookedIn, std::vector<fs::path>{mandatory.parent_path()});
      EXPECT_EQ(place.folder, own);  // the answers go to the student's own folder
      EXPECT_TRUE(place.ownFolder);
      EXPECT_EQ(fs::current_path(), own);
    }
  }
  // Without it, the student's own files count as before.
  fs::remove_all(lab);
  fs::current_path(started);
  const LessonPlace place = EnterLessonPlace("FOS9", lab);
  EXPECT_FALSE(place.mandatory);
  EXPECT_EQ(place.settingsFile, "FOS9.UFG");
  EXPECT_EQ(place.folder, started);
}

TEST_F(LessonFolderTest, StaysWhereTheSettingsFileIsOtherwiseUsesTheDocumentsFolder) {
  const fs::path withSettings = root_ / "class";
  Write(withSettings / "FOS9.UFG", std::string(600, 'x'));
  EXPECT_EQ(LessonFolder(withSettings, "FOS9", home() / "Documents"), withSettings);

  const fs::path other = root_ / "other";
  fs::create_directories(other / "FOS9.UFG");  // a folder by that name is no settings file
  Write(other / "FOS9_01.TXT", "answer");      // answers alone do not make a lesson folder
  EXPECT_EQ(LessonFolder(other, "FOS9", home() / "Documents"), home() / "Documents" / "FOS9");
  Write(other / "ABC1.UFG", "");  // another lesson's settings file
  EXPECT_EQ(LessonFolder(other, "FOS9", home() / "Documents"), home() / "Documents" / "FOS9");
}

TEST_F(LessonFolderTest, EntersTheSettingsFilesFolderAsStarted) {
  const fs::path withSettings = root_ / "class";
  Write(withSettings / "FOS9.UFG", std::string(600, 'x'));
  fs::current_path(withSettings);
  EXPECT_EQ(Enter().trouble, std::nullopt);
  EXPECT_EQ(fs::current_path(), withSettings);
  EXPECT_FALSE(fs::exists(home() / "Documents"));  // nothing created when nothing moves
}

TEST_F(LessonFolderTest, StartedFromTheMenuCreatesAndEntersTheDocumentsFolder) {
  Remember("XDG_CONFIG_HOME", (root_ / "config").string());
  Write(root_ / "config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Документи\"\n");
  fs::current_path(home());  // where a desktop starts a program from its menu
  EXPECT_EQ(Enter().trouble, std::nullopt);
  EXPECT_EQ(fs::current_path(), home() / "Документи" / "FOS9");
  EXPECT_TRUE(fs::is_directory(home() / "Документи" / "FOS9"));

  // The settings window names the same folder as the one a start from the menu works in.
  EXPECT_EQ(UserLessonFolder("FOS9"), home() / "Документи" / "FOS9");

  // The next start from the menu finds the settings file the teacher put there.
  Write(home() / "Документи" / "FOS9" / "FOS9.UFG", std::string(600, 'x'));
  fs::current_path("/");
  EXPECT_EQ(Enter().trouble, std::nullopt);
  EXPECT_EQ(fs::current_path(), home() / "Документи" / "FOS9");
}

TEST_F(LessonFolderTest, ARelativeConfigHomeIsIgnored) {
  Remember("XDG_CONFIG_HOME", "relative-config");
  Write(home() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  fs::current_path(root_);
  EXPECT_EQ(Enter().trouble, std::nullopt);
  EXPECT_EQ(fs::current_path(), home() / "Docs" / "FOS9");
}

TEST_F(LessonFolderTest, AFolderThatCannotBeMadeLeavesTheLessonWhereItStarted) {
  Write(home() / "Documents" / "FOS9", "a file where the folder should be");
  fs::current_path(root_);
  const auto trouble = Enter().trouble;
  ASSERT_TRUE(trouble.has_value());
  EXPECT_NE(trouble->find((home() / "Documents" / "FOS9").string()), std::string::npos) << *trouble;
  EXPECT_NE(trouble->find("със същото име има файл, който не е папка"), std::string::npos) << *trouble;
  EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(LessonFolderTest, ADanglingLinkOnTheWayHasAReasonOfItsOwn) {
  fs::create_directory_symlink(root_ / "gone", home() / "Documents");
  fs::current_path(root_);
  const LessonPlace place = Enter();
  ASSERT_TRUE(place.trouble.has_value());
  EXPECT_NE(place.trouble->find("по пътя има връзка, която не води до нищо"), std::string::npos) << *place.trouble;
  EXPECT_FALSE(place.ownFolder);
  EXPECT_EQ(fs::current_path(), root_);
  EXPECT_FALSE(fs::exists(root_ / "gone"));
}

TEST_F(LessonFolderTest, AReadOnlyHomeGivesTheSameReasonAtTheStartAsWhereSavingIsOff) {
  // A home on a file system mounted read-only: the lesson's folder cannot be made in it, and the
  // lesson works in the current folder, on the same disk. The start's message and the workspace's
  // notice then name one cause in the same words.
  if (::geteuid() != 0) GTEST_SKIP() << "a read-only home of the test's own can be mounted only by root";
  const std::string h = home().string();
  if (::mount(h.c_str(), h.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
  const bool readOnly = ::mount(nullptr, h.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  if (readOnly) {
    fs::current_path(home());
    const LessonPlace place = Enter();
    DiskFileServices files;
    files.SetOwnLessonFolder(place.ownFolder);
    const SavingBlock block = SavingBlockOf(files);
    fs::current_path(root_);
    ASSERT_TRUE(place.trouble.has_value());
    EXPECT_EQ(block, SavingBlock::kReadOnly);
    const std::string reason = SavingOffReason(block);
    EXPECT_EQ(reason, WriteErrorReason(WriteError::kReadOnly));  // a failed save there says the same
    EXPECT_NE(place.trouble->find("(" + reason + ")"), std::string::npos) << *place.trouble << "\n" << reason;
  }
  ::umount2(h.c_str(), MNT_DETACH);
  if (!readOnly) GTEST_SKIP() << "the bind mount could not be made read-only";
}

}  // namespace
}  // namespace lesson
