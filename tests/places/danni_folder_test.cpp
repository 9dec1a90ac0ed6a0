// The shipped danni folder is found beside the program or in the data folders, and copied into a new
// lesson folder without touching what a student has there.
#include "places/danni_folder.h"
#include "places/lesson_folder.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace lesson {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(DanniFolder, IsFoundBesideTheProgramFirstThenInTheDataFolders) {
  const testing::TemporaryFolder root("danni-find");
  const fs::path build = root / "build", installed = root / "usr/bin", data = root / "data";
  fs::create_directories(build / "danni");
  fs::create_directories(root / "usr/share/fos9-lesson/danni");
  fs::create_directories(installed);
  fs::create_directories(data / "fos9-lesson/danni");
  const std::string dirs = "relative:" + (root / "none").string() + ":" + data.string();
  EXPECT_EQ(ShippedDanniFolder(build, dirs.c_str()), build / "danni");
  EXPECT_EQ(ShippedDanniFolder(installed, dirs.c_str()), root / "usr/share/fos9-lesson/danni");
  EXPECT_EQ(ShippedDanniFolder(root / "elsewhere", dirs.c_str()), data / "fos9-lesson/danni");
  EXPECT_EQ(ShippedDanniFolder(root / "elsewhere", (root / "none").string().c_str()), fs::path());
}

TEST(DanniFolder, CopiesEveryFileButNeverOverOrThroughWhatIsThere) {
  const testing::TemporaryFolder root("danni-copy");
  const fs::path shipped = root / "shipped", lesson = root / "FOS9";
  Write(shipped / "chisla.txt", "5\n4 -2 7 10 1\n");
  Write(shipped / "tekst.txt", "Hello, world!\n");
  Write(shipped / "dnevnik.txt", "3\n");
  Write(shipped / "golemi.txt", "1\n2\n");
  fs::create_directories(shipped / "a folder");
  Write(lesson / "danni/tekst.txt", "my own text\n");                      // a student's own file
  fs::create_symlink(root / "outside.txt", lesson / "danni/dnevnik.txt");  // a link to somewhere else
  fs::create_directories(lesson / "danni/golemi.txt");                     // a folder in a file's place

  auto copied = CopyDanniFolder(shipped, lesson);
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, std::vector<std::string>{"chisla.txt"});
  EXPECT_EQ(FileBytes(lesson / "danni/chisla.txt"), "5\n4 -2 7 10 1\n");
  EXPECT_EQ(FileBytes(lesson / "danni/tekst.txt"), "my own text\n");
  EXPECT_FALSE(fs::exists(root / "outside.txt"));
  EXPECT_TRUE(fs::is_directory(lesson / "danni/golemi.txt"));
  EXPECT_FALSE(fs::exists(lesson / "danni/a folder"));

  // A link in the danni folder's own place leads nowhere the copy goes.
  const fs::path other = root / "other";
  fs::create_directories(other);
  fs::create_directories(root / "linked");
  fs::create_directory_symlink(root / "linked", other / "danni");
  EXPECT_TRUE(CopyDanniFolder(shipped, other).empty());
  EXPECT_TRUE(fs::is_empty(root / "linked"));
}

// The lesson started from the menu makes its folder in the documents and gets the data files there;
// a later start leaves the folder as the student keeps it.
TEST(DanniFolder, ComesIntoTheUsersLessonFolderWhileItHasNone) {
  const testing::TemporaryFolder root("danni-home");
  const fs::path home = root / "home", data = root / "share";
  Write(data / "fos9-lesson/danni/chisla.txt", "5\n4 -2 7 10 1\n");
  fs::create_directories(home);
  const fs::path started = fs::current_path();
  const auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto home0 = keep("HOME"), config0 = keep("XDG_CONFIG_HOME"), data0 = keep("XDG_DATA_DIRS");
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  setenv("XDG_DATA_DIRS", data.c_str(), 1);
  fs::current_path(root.path());

  const fs::path noLab = root / "no-lab";  // whatever the machine's own lab settings are
  // A lesson folder that is there already without the data files (the settings window made it) gets them.
  fs::create_directories(home / "Documents/FOS9");
  const LessonPlace first = EnterLessonPlace("FOS9", noLab);
  EXPECT_EQ(first.folder, home / "Documents/FOS9");
  EXPECT_EQ(FileBytes(home / "Documents/FOS9/danni/chisla.txt"), "5\n4 -2 7 10 1\n");
  fs::remove(home / "Documents/FOS9/danni/chisla.txt");  // the student's choice
  fs::current_path(root.path());
  EnterLessonPlace("FOS9", noLab);
  EXPECT_FALSE(fs::exists(home / "Documents/FOS9/danni/chisla.txt"));
  // A start folder with a settings file of its own is the teacher's: nothing is put there.
  Write(root / "class/FOS9.UFG", "x");
  fs::current_path(root / "class");
  EXPECT_EQ(EnterLessonPlace("FOS9", noLab).folder, root / "class");
  EXPECT_FALSE(fs::exists(root / "class/danni"));

  fs::current_path(started);
  for (const auto& [name, value] : {std::pair{"HOME", home0}, {"XDG_CONFIG_HOME", config0}, {"XDG_DATA_DIRS", data0}})
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
}

}  // namespace
}  // namespace lesson
