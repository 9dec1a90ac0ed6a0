#include "files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lesson {
namespace {

TEST(DriveType, FromTheFileSystemThatHoldsTheFolder) {
  const struct {
    std::int64_t magic;
    bool removable, known;
    int type;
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
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("lesson-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(folder);
  fs::create_directories(folder);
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
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1u);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace lesson
