#pragma once
// The teacher's settings file: six records of 100 bytes, their byte layout, the scrambler of the record
// text, and the translation between the records and the values a teacher sets. Shared by the lesson's
// reader and by the teacher's settings tool, so both always agree on every byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lesson {

// The scrambler of a record text: character i (1-based) is combined by exclusive-or with
// (kScramblerOffset + i) mod kScramblerModulus. The modulus is below 256, so every key fits in a byte.
inline constexpr int kScramblerOffset = 37;
inline constexpr int kScramblerModulus = 251;

inline constexpr std::size_t kRecordSize = 100;
inline constexpr int kRecordCount = 6;
inline constexpr std::size_t kSettingsFileSize = kRecordSize * kRecordCount;  // 600
inline constexpr int kRecordItems = 40;      // flags, tasks or plan points a record describes
inline constexpr int kRecordTextBytes = 15;  // room for the text characters
inline constexpr int kMostListedTasks = 40;  // the most tasks the task list holds (record 2 Count)

// Byte offsets inside a record; numbers are little-endian.
inline constexpr std::size_t kValuesOffset = 0;  // 40 x signed 16-bit
inline constexpr std::size_t kCountOffset = 80;  // signed 32-bit
inline constexpr std::size_t kTextLengthOffset = 84;
inline constexpr std::size_t kTextOffset = 85;

// One record as it lies in the file. The text bytes are kept scrambled, as stored.
struct SettingsRecord {
  std::array<std::int16_t, kRecordItems> Values{};
  std::int32_t Count = 0;
  std::uint8_t textLength = 0;
  std::array<std::uint8_t, kRecordTextBytes> text{};

  bool operator==(const SettingsRecord&) const = default;
};

using SettingsRecords = std::array<SettingsRecord, kRecordCount>;  // record r at index r - 1

// The scrambler's key for character position i (1-based).
std::uint8_t ScramblerKey(int position);

// `bytes` must hold at least kRecordSize bytes; only the first kRecordSize are read.
SettingsRecord DecodeRecord(std::string_view bytes);
std::string EncodeRecord(const SettingsRecord& record);  // exactly kRecordSize bytes

// `bytes` must be exactly kSettingsFileSize bytes long.
SettingsRecords SplitSettingsFile(std::string_view bytes);
std::string JoinSettingsFile(const SettingsRecords& records);

// The unscrambled text of the record: as many characters as its length byte says. A length byte
// above kRecordTextBytes reads only the bytes the record holds; such a record is malformed anyway
// (see FindDefect).
std::string DecodeRecordText(const SettingsRecord& buffer);
// Scrambles `text` (Windows-1251 bytes) into the record. False, and the record untouched, when the text
// is longer than kRecordTextBytes.
bool SetRecordText(SettingsRecord& record, std::string_view text);

// What makes a 600-byte file unusable although its size is right.
enum class RecordDefect {
  kTextTooLong,        // a text length byte above 15
  kNegativeTaskCount,  // record 1 keeps fewer than 0 tasks
};
struct FileDefect {
  int record;  // 1 to 6
  RecordDefect defect;
  bool operator==(const FileDefect&) const = default;
};
// The first defect in record order, or nothing for a well-formed file.
std::optional<FileDefect> FindDefect(const SettingsRecords& records);

// How many tasks record 2 lists at first: its Count, where a larger one (a file made by hand or by an
// older tool) is read as the most the list holds rather than refusing the whole file. The teacher's
// tool writes no such file.
std::int32_t ListedTaskCount(const SettingsRecord& record2);

// What the file means, in the teacher's terms. Texts are Windows-1251.
struct TaskSettings {
  std::int16_t level = 0;  // record 2; the lesson uses the remainder of the division by 10
  std::int16_t hint = 0;   // record 3: hint delay
  std::int16_t time = 0;   // record 4: answer time
  bool operator==(const TaskSettings&) const = default;
};

struct LessonSettings {
  std::string lessonCode;                          // record 4 text
  std::int32_t version = 0;                        // record 3 Count: version x 100
  std::int32_t date = 0;                           // record 4 Count: the number shown after " от " in the caption
  std::int32_t tasksKept = 0;                      // record 1 Count
  std::int32_t tasksListed = 0;                    // record 2 Count
  std::array<bool, kRecordItems> flags{};          // record 1, flag k at index k - 1
  std::array<TaskSettings, kRecordItems> tasks{};  // task t at index t - 1
  std::array<std::int16_t, kRecordItems> pointFactors{};  // record 5, point k at index k - 1
  bool operator==(const LessonSettings&) const = default;
};

// The records of a file holding `settings`; every field the lesson does not read is 0. Nothing when the
// lesson code does not fit into a record.
std::optional<SettingsRecords> EncodeSettings(const LessonSettings& settings);
// The values of well-formed records (a flag is bit 0 of its record 1 value).
LessonSettings DecodeSettings(const SettingsRecords& records);

}  // namespace lesson
