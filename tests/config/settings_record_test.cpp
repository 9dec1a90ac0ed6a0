/*
 * Pins down the byte layout of the settings file and the way lesson settings spread over its
 * records. The first tests fix one record at 100 bytes and the file at 600, then check the
 * scrambled text, its length byte and the limit of fifteen characters. FindDefect is tried on
 * records that are malformed in one or two places. The last tests send a whole LessonSettings
 * through EncodeSettings and DecodeSettings, so a change of layout that only round-trips still
 * fails on the fixed offsets and record numbers.
 */
#include "config/settings_record.h"

#include <gtest/gtest.h>

#include <string>

namespace lesson {
namespace {

// The cast keeps bytes from 0x80 up positive where char is signed: 0xFE would otherwise compare as
// -2. The index is not checked, so tests assert the size first.
std::uint8_t Byte(const std::string& bytes, std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); }

// Values[k] starts at offset 2k, so Values[39] fills 78 and 79; Count follows at 80, the length
// byte at 84 and the text at 85 to 99. -32768 is 0x8000 and so is stored as 00 80.
TEST(SettingsRecordTest, EncodesFieldsLittleEndianAtTheirOffsets) {
  SettingsRecord record;
  record.Values[0] = 0x0102;
  record.Values[1] = -2;
  record.Values[39] = -32768;
  record.Count = 0x01020304;
  record.textLength = 3;
  record.text[0] = 0xAA;
  record.text[14] = 0x55;

  const std::string bytes = EncodeRecord(record);
  ASSERT_EQ(bytes.size(), 100u);
  const struct {
    std::size_t offset;
    std::uint8_t value;
  } expected[] = {{0, 0x02},  {1, 0x01},  {2, 0xFE},  {3, 0xFF}, {78, 0x00}, {79, 0x80}, {80, 0x04},
                  {81, 0x03}, {82, 0x02}, {83, 0x01}, {84, 3},   {85, 0xAA}, {99, 0x55}, {4, 0}};
  for (const auto& e : expected) EXPECT_EQ(Byte(bytes, e.offset), e.value) << "offset " << e.offset;
  EXPECT_EQ(DecodeRecord(bytes), record);
}

TEST(SettingsRecordTest, FileIsSixRecordsInOrder) {
  SettingsRecords records;
  // Each record gets its own count, so two swapped records would be noticed.
  for (int r = 0; r < kRecordCount; ++r) records[r].Count = 1000 + r;
  const std::string bytes = JoinSettingsFile(records);
  ASSERT_EQ(bytes.size(), 600u);
  // Two low bytes are enough for these counts: 1000 is 0x03E8, read back as 232 + 256 * 3.
  for (int r = 0; r < kRecordCount; ++r)
    EXPECT_EQ(Byte(bytes, r * 100 + 80) + 256 * Byte(bytes, r * 100 + 81), 1000 + r) << "record " << r + 1;
  EXPECT_EQ(SplitSettingsFile(bytes), records);
}

TEST(SettingsRecordTest, TextIsScrambledWithThePositionKey) {
  // Key of position i is (37 + i) mod 251: 38, 39, 40, 41 for the first four characters.
  SettingsRecord record;
  ASSERT_TRUE(SetRecordText(record, "FOS9"));
  EXPECT_EQ(record.textLength, 4);
  EXPECT_EQ(record.text[0], 0x46 ^ 38);
  EXPECT_EQ(record.text[1], 0x4F ^ 39);
  EXPECT_EQ(record.text[2], 0x53 ^ 40);
  EXPECT_EQ(record.text[3], 0x39 ^ 41);
  EXPECT_EQ(record.text[4], 0);
  // The key wraps here: 37 + 213 is 250, while 37 + 214 is 251, which leaves 0.
  EXPECT_EQ(ScramblerKey(213), 250);
  EXPECT_EQ(ScramblerKey(214), 0);
}

TEST(SettingsRecordTest, DecodeRecordTextReadsAsManyCharactersAsTheLengthByteSays) {
  const struct {
    std::string text;
    int lengthByte;
    std::string decoded;
  } cases[] = {
      {"", 0, ""},
      {"FOS9", 4, "FOS9"},
      {"FOS9", 2, "FO"},                            // bytes after the length are ignored
      {"\xD4\xCE\xD1\x39", 4, "\xD4\xCE\xD1\x39"},  // Cyrillic in Windows-1251
      {"ABCDEFGHIJKLMNO", 15, "ABCDEFGHIJKLMNO"},
      {"ABCDEFGHIJKLMNO", 200, "ABCDEFGHIJKLMNO"},  // more than the record holds: only its 15 bytes
  };
  for (const auto& c : cases) {
    SettingsRecord record;
    ASSERT_TRUE(SetRecordText(record, c.text));
    // Overwrites the length that SetRecordText stored, so that the length byte and the text can
    // disagree.
    record.textLength = static_cast<std::uint8_t>(c.lengthByte);
    EXPECT_EQ(DecodeRecordText(record), c.decoded) << c.text << " / " << c.lengthByte;
  }
}

TEST(SettingsRecordTest, TextLongerThanFifteenIsRefused) {
  SettingsRecord record;
  ASSERT_TRUE(SetRecordText(record, "FOS9"));
  // A refused text must leave the old text and length untouched, not half replaced.
  const SettingsRecord before = record;
  EXPECT_FALSE(SetRecordText(record, "ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(record, before);
}

TEST(SettingsRecordTest, FindDefectNamesTheFirstMalformedRecord) {
  const struct {
    const char* name;
    int record;
    int textLength;
    std::int32_t count;
    std::optional<FileDefect> expected;
  } cases[] = {
      {"well formed", 1, 15, 0, std::nullopt},
      {"text length 16 in record 4", 4, 16, 0, FileDefect{4, RecordDefect::kTextTooLong}},
      {"text length 255 in record 6", 6, 255, 0, FileDefect{6, RecordDefect::kTextTooLong}},
      {"negative task count", 1, 0, -1, FileDefect{1, RecordDefect::kNegativeTaskCount}},
      {"forty listed tasks", 2, 0, 40, std::nullopt},
      {"forty-one listed tasks", 2, 0, 41, std::nullopt},  // read as forty, see ListedTaskCount
      {"negative listed tasks", 2, 0, -5, std::nullopt},
      {"negative count elsewhere", 3, 0, -7, std::nullopt},
  };
  for (const auto& c : cases) {
    SettingsRecords records;
    // Record numbers in a defect count from 1, array indexes from 0.
    records[c.record - 1].textLength = static_cast<std::uint8_t>(c.textLength);
    records[c.record - 1].Count = c.count;
    EXPECT_EQ(FindDefect(records), c.expected) << c.name;
  }
  // With two defects the lower record number wins, although the other one is of a different kind.
  SettingsRecords two;
  two[4].textLength = 99;
  two[0].Count = -1;
  EXPECT_EQ(FindDefect(two), (FileDefect{1, RecordDefect::kNegativeTaskCount}));
}

TEST(SettingsRecordTest, SettingsGoToTheirRecordsAndBack) {
  LessonSettings settings;
  settings.lessonCode = "FOS9";
  settings.version = 96;
  settings.date = 20091028;
  settings.tasksKept = 12;
  settings.tasksListed = -3;
  for (int i = 0; i < kRecordItems; ++i) {
    settings.flags[i] = i % 3 == 0;
    // The three numbers of a task go to records 1, 2 and 3 by index: for i = 5 they are -15, 500
    // and -1500, as checked below.
    settings.tasks[i] = {static_cast<std::int16_t>(i - 20), static_cast<std::int16_t>(100 * i),
                         static_cast<std::int16_t>(-300 * i)};
    settings.pointFactors[i] = static_cast<std::int16_t>(i * 800);
  }
  const auto records = EncodeSettings(settings);
  ASSERT_TRUE(records);
  const SettingsRecords& r = *records;
  EXPECT_EQ(r[0].Count, 12);
  EXPECT_EQ(r[1].Count, -3);
  EXPECT_EQ(r[2].Count, 96);
  EXPECT_EQ(r[3].Count, 20091028);
  EXPECT_EQ(r[0].Values[3], 1);
  EXPECT_EQ(r[0].Values[4], 0);
  EXPECT_EQ(r[1].Values[5], -15);
  EXPECT_EQ(r[2].Values[5], 500);
  EXPECT_EQ(r[3].Values[5], -1500);
  EXPECT_EQ(r[4].Values[39], 31200);
  EXPECT_EQ(DecodeRecordText(r[3]), "FOS9");
  for (const int unused : {0, 1, 2, 4, 5}) EXPECT_EQ(r[unused].textLength, 0) << unused;
  EXPECT_EQ(r[5], SettingsRecord{});
  EXPECT_EQ(DecodeSettings(r), settings);

  // Sixteen characters do not fit the record's text, so no records come back at all.
  settings.lessonCode = "ABCDEFGHIJKLMNOP";
  EXPECT_FALSE(EncodeSettings(settings));
}

// In two's complement -1 has bit zero set and -2 has it clear, so neither the sign nor a
// comparison with 1 decides the flag.
TEST(SettingsRecordTest, FlagIsBitZeroOfAnyValue) {
  const struct {
    std::int16_t value;
    bool on;
  } cases[] = {{0, false}, {1, true}, {-1, true}, {3, true}, {2, false}, {-2, false}, {-32768, false}, {32767, true}};
  for (const auto& c : cases) {
    SettingsRecords records;
    records[0].Values[7] = c.value;
    EXPECT_EQ(DecodeSettings(records).flags[7], c.on) << c.value;
  }
}

}  // namespace
}  // namespace lesson
