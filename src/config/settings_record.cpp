#include "config/settings_record.h"

#include <algorithm>

namespace lesson {

namespace {

// Goes from the highest byte down, so bytes 2C 01 give 0x01, then 0x012C = 300. The cast to an
// unsigned byte keeps values from 0x80 up from being sign-extended over the higher bits.
std::uint32_t ReadLittleEndian(std::string_view bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + k]);
  return value;
}

void WriteLittleEndian(std::string& bytes, std::size_t offset, std::uint32_t value, int size) {
  for (int k = 0; k < size; ++k) bytes[offset + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

}  // namespace

// Text positions 1 to 15 give keys 38 to 52, so the modulus first matters at position 214, where
// the key becomes 0.
std::uint8_t ScramblerKey(int position) {
  return static_cast<std::uint8_t>((kScramblerOffset + position) % kScramblerModulus);
}

SettingsRecord DecodeRecord(std::string_view bytes) {
  SettingsRecord record;
  for (int i = 0; i < kRecordItems; ++i)
    record.Values[i] = static_cast<std::int16_t>(ReadLittleEndian(bytes, kValuesOffset + 2 * i, 2));
  record.Count = static_cast<std::int32_t>(ReadLittleEndian(bytes, kCountOffset, 4));
  // Copied unchecked, so that a length above 15 survives for FindDefect to report.
  record.textLength = static_cast<std::uint8_t>(bytes[kTextLengthOffset]);
  for (int i = 0; i < kRecordTextBytes; ++i) record.text[i] = static_cast<std::uint8_t>(bytes[kTextOffset + i]);
  return record;
}

std::string EncodeRecord(const SettingsRecord& record) {
  std::string bytes(kRecordSize, '\0');
  for (int i = 0; i < kRecordItems; ++i)
    WriteLittleEndian(bytes, kValuesOffset + 2 * i, static_cast<std::uint16_t>(record.Values[i]), 2);
  WriteLittleEndian(bytes, kCountOffset, static_cast<std::uint32_t>(record.Count), 4);
  bytes[kTextLengthOffset] = static_cast<char>(record.textLength);
  for (int i = 0; i < kRecordTextBytes; ++i) bytes[kTextOffset + i] = static_cast<char>(record.text[i]);
  return bytes;
}

SettingsRecords SplitSettingsFile(std::string_view bytes) {
  SettingsRecords records;
  for (int r = 0; r < kRecordCount; ++r) records[r] = DecodeRecord(bytes.substr(r * kRecordSize, kRecordSize));
  return records;
}

std::string JoinSettingsFile(const SettingsRecords& records) {
  std::string bytes;
  for (const auto& record : records) bytes += EncodeRecord(record);
  return bytes;
}

std::string DecodeRecordText(const SettingsRecord& buffer) {
  const int length = std::min<int>(buffer.textLength, kRecordTextBytes);
  std::string text;
  // Exclusive-or with the same key undoes itself: 'A' (65) is stored as 65 ^ 38 = 103 at position
  // 1, and 103 ^ 38 is 65 again.
  for (int i = 1; i <= length; ++i) text += static_cast<char>(buffer.text[i - 1] ^ ScramblerKey(i));
  return text;
}

bool SetRecordText(SettingsRecord& record, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(kRecordTextBytes)) return false;
  // Clears what a longer earlier text left behind; those bytes would otherwise be written to the
  // file and count when records are compared.
  record.text.fill(0);
  record.textLength = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 1; i <= text.size(); ++i)
    record.text[i - 1] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i - 1]) ^ ScramblerKey(int(i)));
  return true;
}

std::optional<FileDefect> FindDefect(const SettingsRecords& records) {
  for (int r = 1; r <= kRecordCount; ++r) {
    const SettingsRecord& record = records[r - 1];
    if (record.textLength > kRecordTextBytes) return FileDefect{r, RecordDefect::kTextTooLong};
    if (r == 1 && record.Count < 0) return FileDefect{r, RecordDefect::kNegativeTaskCount};
  }
  return std::nullopt;
}

std::int32_t ListedTaskCount(const SettingsRecord& record2) {
  return record2.Count > kMostListedTasks ? kMostListedTasks : record2.Count;
}

std::optional<SettingsRecords> EncodeSettings(const LessonSettings& settings) {
  // Starts zeroed, so record 6 and the Count of record 5, which nothing below sets, are written as
  // zeros.
  SettingsRecords records;
  if (!SetRecordText(records[3], settings.lessonCode)) return std::nullopt;
  for (int i = 0; i < kRecordItems; ++i) {
    records[0].Values[i] = settings.flags[i] ? 1 : 0;
    records[1].Values[i] = settings.tasks[i].level;
    records[2].Values[i] = settings.tasks[i].hint;
    records[3].Values[i] = settings.tasks[i].time;
    records[4].Values[i] = settings.pointFactors[i];
  }
  records[0].Count = settings.tasksKept;
  records[1].Count = settings.tasksListed;
  records[2].Count = settings.version;
  records[3].Count = settings.date;
  return records;
}

LessonSettings DecodeSettings(const SettingsRecords& records) {
  LessonSettings settings;
  settings.lessonCode = DecodeRecordText(records[3]);
  for (int i = 0; i < kRecordItems; ++i) {
    settings.flags[i] = (static_cast<std::uint16_t>(records[0].Values[i]) & 1) != 0;
    settings.tasks[i] = {records[1].Values[i], records[2].Values[i], records[3].Values[i]};
    settings.pointFactors[i] = records[4].Values[i];
  }
  settings.tasksKept = records[0].Count;
  settings.tasksListed = ListedTaskCount(records[1]);
  settings.version = records[2].Count;
  settings.date = records[3].Count;
  return settings;
}

}  // namespace lesson
