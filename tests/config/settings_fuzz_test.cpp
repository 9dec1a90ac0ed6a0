// Random and mutated settings files through the reader. Run under AddressSanitizer and
// UndefinedBehaviorSanitizer, this also checks that no byte pattern reads or writes out of bounds.

#include "settings_fixture.h"

#include <random>

namespace lesson::testing {
namespace {

std::uint32_t Le(const std::string& bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + k]);
  return value;
}

// Whether the lesson may accept these bytes, worked out straight from the layout.
bool Acceptable(const std::string& bytes) {
  if (bytes.size() != 600) return false;
  for (int r = 0; r < 6; ++r)
    if (static_cast<std::uint8_t>(bytes[r * 100 + 84]) > 15) return false;
  if (static_cast<std::int32_t>(Le(bytes, 80, 4)) < 0) return false;
  std::string code;
  for (int i = 1; i <= static_cast<std::uint8_t>(bytes[384]); ++i)
    code += static_cast<char>(static_cast<std::uint8_t>(bytes[384 + i]) ^ ((37 + i) % 251));
  return code == "FOS9";
}

class SettingsFuzzTest : public SettingsFileTest {
 protected:
  std::mt19937 random{20091028};

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  std::string RandomBytes(std::size_t length) {
    std::string bytes(length, '\0');
    for (char& c : bytes) c = static_cast<char>(Uniform(0, 255));
    return bytes;
  }

  // A valid file with random numbers, so that the applying code also meets extreme values.
  std::string RandomValidFile() {
    SettingsRecords records = *EncodeSettings(PlainSettings());
    for (auto& record : records)
      for (auto& value : record.Values) value = static_cast<std::int16_t>(Uniform(-32768, 32767));
    records[0].Count = Uniform(0, 1) ? Uniform(0, 50) : Uniform(0, INT32_MAX);
    records[1].Count = Uniform(0, 1) ? Uniform(-50, 50) : Uniform(INT32_MIN, INT32_MAX);
    for (int r : {2, 3, 4, 5}) records[r].Count = Uniform(INT32_MIN, INT32_MAX);
    return FileOf(records);
  }

  std::string Mutated(std::string bytes) {
    const int changes = Uniform(1, 8);
    for (int k = 0; k < changes; ++k) {
      switch (Uniform(0, 4)) {
        case 0:  // one byte anywhere
          bytes[Uniform(0, int(bytes.size()) - 1)] = static_cast<char>(Uniform(0, 255));
          break;
        case 1:  // one bit anywhere
          bytes[Uniform(0, int(bytes.size()) - 1)] ^= static_cast<char>(1 << Uniform(0, 7));
          break;
        case 2:  // a length byte
          bytes[Uniform(0, 5) * 100 + 84] = static_cast<char>(Uniform(0, 255));
          break;
        case 3:  // the high byte of a count
          bytes[Uniform(0, 5) * 100 + 83] = static_cast<char>(Uniform(0, 255));
          break;
        case 4:  // grow or shrink the file
          if (Uniform(0, 1))
            bytes.push_back(static_cast<char>(Uniform(0, 255)));
          else if (!bytes.empty())
            bytes.pop_back();
          break;
      }
      if (bytes.empty()) break;
    }
    return bytes;
  }

  void Check(const std::string& bytes) {
    store = PristineStore();
    platform.shown.clear();
    menuCaption = kMenuCaption;
    Load(bytes);
    if (Acceptable(bytes)) {
      ASSERT_TRUE(platform.shown.empty());
      ASSERT_EQ(store.PermissionFlags.count(), 41);
      ASSERT_EQ(store.List_Un[4].count(), 41);
      ASSERT_EQ(store.List_Ur[3].at(1), "FOS9");
      // Record 2 lists at most forty tasks, whatever its count.
      const auto listed = static_cast<std::int32_t>(Le(bytes, 180, 4));
      ASSERT_EQ(store.List_Un[1].count(), listed < 0 ? 0 : listed > 40 ? 40 : listed);
      return;
    }
    const std::vector<std::string> codes = MessageCodes();
    ASSERT_EQ(codes.size(), 1u);
    ASSERT_TRUE(codes[0] == "1" || codes[0] == "3") << codes[0];
    ASSERT_EQ(menuCaption, kMenuCaption);
    // Only a file of the right size naming another lesson leaves its code behind.
    const std::string codeEntry = store.List_Ur[3].at(1);
    if (codeEntry != PristineStore().List_Ur[3].at(1)) {
      ASSERT_EQ(codes[0], "1");
      ASSERT_EQ(bytes.size(), 600u);
      ASSERT_EQ(codeEntry, DecodeRecordText(SplitSettingsFile(bytes)[3]));
      store.List_Ur[3].set(1, PristineStore().List_Ur[3].at(1));
    }
    const auto differences = StoreDifferences(store, PristineStore());
    ASSERT_TRUE(differences.empty()) << differences.front();
  }
};

TEST_F(SettingsFuzzTest, RandomFilesOfAnyLength) {
  for (int k = 0; k < 3000; ++k) {
    const std::size_t length = Uniform(0, 3) == 0 ? Uniform(0, 1300) : 600 + Uniform(-2, 2);
    ASSERT_NO_FATAL_FAILURE(Check(RandomBytes(length))) << "iteration " << k;
  }
}

TEST_F(SettingsFuzzTest, RandomFilesCarryingTheLessonCode) {
  // Random records with a correct record 4 text, so that the checks past the code are reached.
  for (int k = 0; k < 3000; ++k) {
    std::string bytes = RandomBytes(600);
    const std::string valid = FileOf(PlainSettings());
    std::copy(valid.begin() + 384, valid.begin() + 389, bytes.begin() + 384);
    ASSERT_NO_FATAL_FAILURE(Check(bytes)) << "iteration " << k;
  }
}

TEST_F(SettingsFuzzTest, MutatedValidFiles) {
  int accepted = 0;
  for (int k = 0; k < 6000; ++k) {
    const std::string bytes = Mutated(RandomValidFile());
    accepted += Acceptable(bytes) ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(Check(bytes)) << "iteration " << k;
  }
  // Both paths were taken many times.
  EXPECT_GT(accepted, 500);
  EXPECT_LT(accepted, 5500);
}

TEST_F(SettingsFuzzTest, RandomValidFilesAreAccepted) {
  for (int k = 0; k < 2000; ++k) {
    const std::string bytes = RandomValidFile();
    ASSERT_TRUE(Acceptable(bytes));
    ASSERT_NO_FATAL_FAILURE(Check(bytes)) << "iteration " << k;
  }
}

}  // namespace
}  // namespace lesson::testing
