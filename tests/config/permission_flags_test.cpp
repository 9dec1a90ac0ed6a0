/*
 * Checks how permission flags are read from text entries and how record 1 of a settings file
 * rewrites them. FlagValue turns one entry into a number, while GetFlag and GetTaskFlag look a
 * flag up by its number in the store. Loading a file rebuilds PermissionFlags and List_Un[4]
 * together, after which both lookups must agree. Flags count from 1, the values in the file from
 * 0.
 */
#include "config/permission_flags.h"

#include "settings_fixture.h"

namespace lesson::testing {
namespace {

// Only the first character counts: "12" gives 1, and "-1" gives 0 because a minus sign is no
// digit.
TEST(PermissionFlagsTest, FlagIsTheDigitAtTheStartOfItsEntry) {
  const struct {
    std::string entry;
    double value;
  } cases[] = {
      {"0  - ", 0},
      {cp1251::FromUtf8("1 - няма").text, 1},
      {" Ne me pipaj", 0},
      {"nastrojki", 0},
      {"", 0},
      {" ", 0},
      {"1", 1},
      {"7x", 7},
      {"-1", 0},
      {"12", 1},
      {"0 -", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FlagValue(c.entry), c.value) << "\"" << c.entry << "\"";
}

TEST(PermissionFlagsTest, InitialDataKeepsEveryReadFlagOff) {
  const LessonStore& store = PristineStore();
  // Entry 0 is no flag, so 39 entries reach up to flag 38.
  ASSERT_EQ(store.PermissionFlags.count(), 39);
  for (int n = 1; n <= flag::kCount; ++n) {
    const bool read = n == 1 || (n >= 3 && n <= 26) || n == flag::kEncipheredTasks;
    if (read) {
      EXPECT_EQ(GetFlag(store, n), 0) << n;
    }
    EXPECT_EQ(GetTaskFlag(store, n), 0) << n;
  }
  EXPECT_EQ(GetFlag(store, 27), 1);
  EXPECT_EQ(GetFlag(store, 38), 1);
  EXPECT_EQ(GetFlag(store, 39), 0);  // past the end
}

TEST_F(SettingsFileTest, Flag40ComesFromTheLastValue) {
  EXPECT_EQ(GetFlag(store, 40), 0);
  for (const bool on : {true, false}) {
    // Starts afresh, so that the second pass cannot pass or fail on what the first one loaded.
    store = PristineStore();
    LessonSettings settings = PlainSettings();
    settings.flags[39] = on;
    Load(FileOf(settings));
    EXPECT_EQ(GetFlag(store, 40), on ? 1 : 0);
    EXPECT_EQ(GetTaskFlag(store, 40), on ? 1 : 0);
  }
}

TEST_F(SettingsFileTest, RecordOneRebuildsBothFlagLists) {
  SettingsRecords records = *EncodeSettings(PlainSettings());
  // Odd and even values alternate, with both signs among the odd ones: -41, 2, -37, 6 and so on,
  // so flags 1 and 3 are on, 2 and 4 off.
  for (int i = 0; i < kRecordItems; ++i)
    records[0].Values[i] = static_cast<std::int16_t>(i % 2 == 0 ? 2 * i - 41 : 2 * i);
  Load(FileOf(records));
  ASSERT_EQ(store.PermissionFlags.count(), 41);
  ASSERT_EQ(store.List_Un[4].count(), 41);
  EXPECT_EQ(store.PermissionFlags.at(0), PristineStore().PermissionFlags.at(0));
  EXPECT_EQ(store.List_Un[4].at(0), " ");
  for (int n = 1; n <= flag::kCount; ++n) {
    const std::string expected = (n - 1) % 2 == 0 ? "1" : "0";  // odd values turn a flag on, even ones off
    EXPECT_EQ(store.PermissionFlags.at(n), expected) << n;
    EXPECT_EQ(store.List_Un[4].at(n), expected) << n;
    EXPECT_EQ(GetFlag(store, n), GetTaskFlag(store, n)) << n;
  }
}

TEST_F(SettingsFileTest, EveryOddValueTurnsEveryFlagOn) {
  SettingsRecords records = *EncodeSettings(PlainSettings());
  // The negative values matter: in C++ -1 % 2 is -1, so comparing the remainder with 1 would miss
  // them.
  for (int i = 0; i < kRecordItems; ++i) records[0].Values[i] = static_cast<std::int16_t>(i % 4 == 0 ? -1 : 2 * i + 1);
  Load(FileOf(records));
  for (int n = 1; n <= flag::kCount; ++n) {
    EXPECT_EQ(GetFlag(store, n), 1) << n;
    EXPECT_EQ(GetTaskFlag(store, n), 1) << n;
  }
}

}  // namespace
}  // namespace lesson::testing
