#include "config/settings_file.h"

#include "messages/message_catalogue.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"

#include <charconv>
#include <system_error>

namespace lesson {

namespace {

// Flags, tasks or plan points the lesson has besides entry 0 of the list that numbers them.
int ItemsOf(const StringList& list) { return list.count() - 1; }

void ApplyFlags(LessonStore& store, const SettingsRecord& buffer) {
  StringList& workspaceFlags = store.List_Un[4];
  workspaceFlags.clear();
  workspaceFlags.add(" ");
  for (int i = 0; i < kRecordItems; ++i) {
    const std::string bit = (static_cast<std::uint16_t>(buffer.Values[i]) & 1) != 0 ? "1" : "0";
    store.PermissionFlags.set(i + 1, bit);
    workspaceFlags.add(bit);
  }
}

void ApplyTaskList(LessonStore& store, AppliedSettings& applied, const SettingsRecord& buffer) {
  StringList& tasks = store.Uslowie_L[0];
  const int taskCount = ItemsOf(tasks);
  for (int i = 0; i < kRecordItems && i < taskCount; ++i)
    store.Wremena[4].set(i + 1, IntegerText(buffer.Values[i] % 10));
  const std::int32_t count = ListedTaskCount(buffer);
  tasks.set(0, IntegerText(count));
  StringList& listed = store.List_Un[1];
  listed.clear();
  for (int i = 1; i <= count; ++i) listed.add(tasks.at(i));
  if (listed.count() < tasks.count()) {
    const int extraTasks = tasks.count() - listed.count() - 1;
    applied.extraTasksCaption = "+ " + IntegerText(extraTasks) + W(" задачи");
  }
}

// One value per task into `list` entry t, for the tasks the lesson keeps.
void ApplyTaskValues(LessonStore& store, StringList& list, const SettingsRecord& buffer) {
  const int taskCount = ItemsOf(store.Uslowie_L[0]);
  for (int i = 0; i < kRecordItems && i < taskCount; ++i) list.set(i + 1, IntegerText(buffer.Values[i]));
}

void ApplyViewingTimes(LessonStore& store, const SettingsRecord& buffer) {
  const int pointCount = ItemsOf(store.Plan_Tavin[0]);
  for (int i = 0; i < kRecordItems && i < pointCount; ++i) {
    const std::size_t point = static_cast<std::size_t>(i) + 1;
    const long long characters =
        point < store.Podtochki.size() ? static_cast<long long>(store.Podtochki[point].size()) : 0;
    const long long product = characters * buffer.Values[i];
    store.Wremena[2].set(i + 1, DecimalText(static_cast<double>(product) / 100.0 + 2.0));
  }
}

}  // namespace

std::string SettingsFileName(const LessonStore& store) { return store.LessonCode() + ".UFG"; }

void ParseSettingsRecord(LessonStore& store, AppliedSettings& applied, const SettingsRecord& buffer, std::int16_t r) {
  switch (r) {
    case 1:
      ApplyFlags(store, buffer);
      break;
    case 2:
      ApplyTaskList(store, applied, buffer);
      break;
    case 3:
      ApplyTaskValues(store, store.Wremena[0], buffer);
      store.List_Ur[3].set(service::kVersion, NumberText(buffer.Count));
      break;
    case 4:
      ApplyTaskValues(store, store.Wremena[1], buffer);
      store.List_Ur[3].set(service::kLessonCode, DecodeRecordText(buffer));
      store.List_Ur[3].set(service::kReleaseDate, NumberText(buffer.Count));
      break;
    case 5:
      ApplyViewingTimes(store, buffer);
      break;
    default:
      break;
  }
}

AppliedSettings LoadSettingsFile(LessonStore& store, FileServices& files, Platform& platform,
                                 const SettingsSource& source) {
  AppliedSettings applied;
  const std::string name = source.name.empty() ? SettingsFileName(store) : source.name;
  if (!files.Exists(name)) {
    Greska_Otgowor1Text(platform, message::kSettingsMissing, source.missingLine);
    return applied;
  }
  // A file that is there but cannot be examined or read is treated like a missing one.
  const auto length = files.Length(name);
  if (!length) {
    Greska_Otgowor1Text(platform, message::kSettingsMissing, source.missingLine);
    return applied;
  }
  if (*length != kSettingsFileSize) {
    Greska_Otgowor1Text(platform, message::kSettingsMalformed, source.malformedLine);
    return applied;
  }
  // Nothing is done to the file's attributes: reading needs only read access, and the file systems the
  // lesson runs on have no archive attribute to set.
  const auto bytes = files.ReadAtMost(name, kSettingsFileSize);
  if (!bytes) {
    Greska_Otgowor1Text(platform, message::kSettingsMissing, source.missingLine);
    return applied;
  }
  if (bytes->size() != kSettingsFileSize) {  // changed since its length was taken
    Greska_Otgowor1Text(platform, message::kSettingsMalformed, source.malformedLine);
    return applied;
  }

  // The whole file is checked before anything is applied: a half-applied file would unlock the lesson
  // only partly.
  const SettingsRecords records = SplitSettingsFile(*bytes);
  SettingsRecord buffer = records[3];
  if (buffer.textLength > kRecordTextBytes) {
    Greska_Otgowor1Text(platform, message::kSettingsMalformed, source.malformedLine);
    return applied;
  }
  const std::string code = DecodeRecordText(buffer);
  if (code != store.LessonCode()) {
    store.List_Ur[3].set(service::kLessonCode, code);
    Greska_Otgowor1Text(platform, message::kSettingsMissing, source.missingLine);
    return applied;
  }
  if (FindDefect(records)) {
    Greska_Otgowor1Text(platform, message::kSettingsMalformed, source.malformedLine);
    return applied;
  }

  store.List_Ur[3].set(service::kLessonCode, code);
  buffer = records[0];
  while (buffer.Count < ItemsOf(store.Uslowie_L[0]) && ItemsOf(store.Uslowie_L[0]) > 0) store.Uslowie_L[0].removeLast();
  for (std::int16_t r = 1; r <= kRecordCount; ++r) {
    buffer = records[r - 1];
    ParseSettingsRecord(store, applied, buffer, r);
  }
  return applied;
}

}  // namespace lesson
