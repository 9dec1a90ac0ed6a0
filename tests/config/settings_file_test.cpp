/*
 * Loads lesson settings files and checks what reaches the LessonStore and which messages are
 * shown. Most tests encode a LessonSettings into file bytes, change a detail, pass the result
 * through the fixture's Load and compare the store with PristineStore(). A rejected file must give
 * one message and leave the store alone, apart from the entry holding the lesson code. The store,
 * the shown messages and the menu caption carry over between loads, so a test that loops resets
 * the ones it checks. One test uses real files, because links and pipes cannot be tried in memory.
 */
#include "settings_fixture.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

namespace lesson::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Failures ------------------------------------------------------------------------------------

struct FailureCase {
  const char* name;
  // Receives the settings file name when the test runs, because that name is derived from the
  // fixture's store.
  std::function<void(MemoryFiles&, const std::string& name)> prepare;
  // The first line of the single message expected.
  const char* code;
  std::string codeEntry;  // List_Ur(3) entry 1 afterwards
};

// The result is dereferenced unchecked, so pass only settings that EncodeSettings can encode.
SettingsRecords Records(const LessonSettings& settings) { return *EncodeSettings(settings); }

// The bytes are captured by value because the returned function runs long after this call has
// ended.
std::function<void(MemoryFiles&, const std::string&)> Bytes(std::string bytes) {
  return [bytes](MemoryFiles& files, const std::string& name) { files.files[name] = bytes; };
}
// The edit is applied to the encoded records, so a case can set raw fields such as a length byte
// of 16. It runs once, when the case is built, not when the test runs.
std::function<void(MemoryFiles&, const std::string&)> Edited(std::function<void(SettingsRecords&)> edit) {
  SettingsRecords records = Records(PlainSettings());
  edit(records);
  return Bytes(FileOf(records));
}
// The code goes through the encoder, so its text and length byte agree and only the code itself is
// wrong.
std::function<void(MemoryFiles&, const std::string&)> WithCode(std::string code) {
  LessonSettings settings = PlainSettings();
  settings.lessonCode = std::move(code);
  return Bytes(FileOf(settings));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SettingsFailureTest : public SettingsFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SettingsFailureTest, ReportsTheCodeAndAppliesNoRecord) {
  const FailureCase& c = GetParam();
  c.prepare(files, SettingsFileName(store));
  // The overload without bytes is needed here: the other one would write a file and undo cases
  // such as "missing".
  Load();

  EXPECT_THAT(MessageCodes(), ElementsAre(c.code));
  EXPECT_EQ(store.List_Ur[3].at(1), c.codeEntry);
  // The code entry has just been checked. Putting it back lets the rest of the store be compared
  // as a whole, otherwise a case like "fos9" would always show a difference.
  store.List_Ur[3].set(1, PristineStore().List_Ur[3].at(1));
  EXPECT_THAT(StoreDifferences(store, PristineStore()), IsEmpty());
  EXPECT_EQ(menuCaption, kMenuCaption);
}

// 600 bytes, six records of 100. The size cases cut or extend it.
const std::string kValid = FileOf(PlainSettings());

// Message 1 stands for a file that cannot be had or that names another lesson, message 3 for a
// wrong size, a length byte above 15 or a negative record 1 count. The entry stays "pr" unless a
// different code was read: even a matching code is not stored when the count is then refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFailureTest,
    ::testing::Values(
        FailureCase{"missing", [](MemoryFiles&, const std::string&) {}, "1", "pr"},
        FailureCase{"unreadable",
                    [](MemoryFiles& f, const std::string& n) {
                      f.files[n] = kValid;
                      f.unreadable.insert(n);
                    },
                    "1", "pr"},
        FailureCase{"length unknown",
                    [](MemoryFiles& f, const std::string& n) {
                      f.files[n] = kValid;
                      // A size that cannot be found out counts as no file (1), not as a wrong size
                      // (3).
                      f.unmeasurable.insert(n);
                    },
                    "1", "pr"},
        FailureCase{"empty", Bytes(""), "3", "pr"}, FailureCase{"599 bytes", Bytes(kValid.substr(0, 599)), "3", "pr"},
        FailureCase{"601 bytes", Bytes(kValid + '\0'), "3", "pr"},
        FailureCase{"1200 bytes", Bytes(kValid + kValid), "3", "pr"},
        FailureCase{"code in small letters", WithCode("fos9"), "1", "fos9"},
        FailureCase{"shorter code", WithCode("FOS"), "1", "FOS"},
        FailureCase{"longer code", WithCode("FOS9 "), "1", "FOS9 "},
        FailureCase{"length byte 0", WithCode(""), "1", ""},
        FailureCase{"record 4 length byte 16", Edited([](SettingsRecords& r) { r[3].textLength = 16; }), "3", "pr"},
        FailureCase{"record 6 length byte 255", Edited([](SettingsRecords& r) { r[5].textLength = 255; }), "3", "pr"},
        FailureCase{"record 1 length byte 16", Edited([](SettingsRecords& r) { r[0].textLength = 16; }), "3", "pr"},
        FailureCase{"negative record 1 count", Edited([](SettingsRecords& r) { r[0].Count = -1; }), "3", "pr"},
        FailureCase{"most negative record 1 count", Edited([](SettingsRecords& r) { r[0].Count = INT32_MIN; }), "3",
                    "pr"},
        FailureCase{"foreign and malformed", Edited([](SettingsRecords& r) {
                      // Wrong in two ways at once. Message 1 and the entry "XY" show that the code
                      // is compared before the count is checked.
                      SetRecordText(r[3], "XY");
                      r[0].Count = -4;
                    }),
                    "1", "XY"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "599 bytes" becomes
      // "599_bytes". Names must still differ after the replacement.
      std::string name = info.param.name;
      // The cast below matters because isalnum is undefined for negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(SettingsFileTest, MessagesAreTheStopBoxesOfTheMainCatalogue) {
  Load(kValid.substr(0, 599));
  // Fatal on failure, since the lines below index the first message.
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(platform.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(platform.shown[0].icon, MessageIcon::Critical);
  EXPECT_EQ(platform.shown[0].text.substr(0, 3), "3\r\n");
}

TEST_F(SettingsFileTest, LooksForTheLessonCodeWithUfg) {
  EXPECT_EQ(SettingsFileName(store), "FOS9.UFG");
  files.files["fos9.ufg"] = kValid;  // another name is not this lesson's file
  Load();
  EXPECT_THAT(MessageCodes(), ElementsAre("1"));
}

// On the real disk: only a regular file at the name is the settings file. A link, even to a good file,
// a named pipe and a link to a device are each no settings file (message 1), and neither wait nor a
// read without end comes of them.
TEST(SettingsFileOnDisk, OnlyARegularFileAtTheNameIsRead) {
  namespace fs = std::filesystem;
  // The bare name "FOS9.UFG" below, in the cases and in the loader, relies on this being the
  // current folder.
  const TemporaryCurrentFolder folder("lesson-settings-disk");
  // The temporary stream closes at the end of the statement, so the file is complete before a case
  // copies or links to it.
  std::ofstream(folder / "good.UFG", std::ios::binary) << kValid;
  const struct {
    const char* name;
    std::function<void()> make;
    // Empty when the file is accepted.
    std::vector<std::string> codes;
  } cases[] = {
      {"a regular file", [&] { fs::copy_file(folder / "good.UFG", "FOS9.UFG"); }, {}},
      {"a link to a good file", [&] { fs::create_symlink(folder / "good.UFG", "FOS9.UFG"); }, {"1"}},
      {"a named pipe", [] { ::mkfifo("FOS9.UFG", 0600); }, {"1"}},
      {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "FOS9.UFG"); }, {"1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the object of the previous case; for a link that is the link itself, so good.UFG
    // survives. Nothing being there on the first pass is no error. A leftover would make the next
    // copy or link throw.
    fs::remove("FOS9.UFG");
    c.make();
    LessonStore store = PristineStore();
    DiskFileServices files;
    ScriptedPlatform platform;
    LoadSettingsFile(store, files, platform);
    std::vector<std::string> codes;
    for (const auto& request : platform.shown) codes.push_back(request.text.substr(0, request.text.find("\r\n")));
    EXPECT_EQ(codes, c.codes);
  }
}

TEST_F(SettingsFileTest, ASourceElsewhereIsReadAndNamedInTheMessages) {
  SettingsSource source;
  source.name = "/etc/xdg/fos9-lesson/FOS9.UFG";
  // Expected as the last line of message 1; malformedLine takes that place in message 3.
  source.missingLine = "looked for here and there";
  source.malformedLine = "read from there";
  const struct {
    const char* what;
    std::optional<std::string> bytes;  // at source.name; nothing: no file
    const char* code;
    const char* lastLine;  // nothing: no message
  } cases[] = {{"valid", kValid, nullptr, nullptr},
               {"missing", std::nullopt, "1", "looked for here and there"},
               {"short", kValid.substr(0, 599), "3", "read from there"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store = PristineStore();
    // Messages accumulate, and the size check below counts those of this case only.
    platform.shown.clear();
    files.files.clear();
    // Its size is wrong, so falling back to it would show: as a message in the valid case, and as
    // 3 instead of 1 in the missing case.
    files.files["FOS9.UFG"] = "a file of the lesson's folder is not read instead";
    if (c.bytes) files.files[source.name] = *c.bytes;
    LoadSettingsFile(store, files, platform, source);
    if (!c.code) {
      EXPECT_THAT(platform.shown, IsEmpty());  // the folder's file would give message 3
      continue;
    }
    ASSERT_EQ(platform.shown.size(), 1u);
    const std::string& text = platform.shown[0].text;
    EXPECT_EQ(text.substr(0, 3), std::string(c.code) + "\r\n");
    EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), c.lastLine);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);  // the code line, three lines, and this one
  }
}

// ---- Records -------------------------------------------------------------------------------------

TEST_F(SettingsFileTest, PlainFileShowsNoMessage) {
  Load(kValid);
  EXPECT_THAT(platform.shown, IsEmpty());
  EXPECT_EQ(store.List_Ur[3].at(1), "FOS9");
}

TEST_F(SettingsFileTest, Record1CountCutsTheTaskListAndLimitsLaterRecords) {
  const struct {
    std::int32_t kept;
    // The smaller of kept and 17, plus one, because entry 0 holds a count and the tasks start at
    // 1. Keeping 10 leaves 11 entries; 18 or more leaves all 18.
    int entries;  // of Uslowie_L(0) afterwards
  } cases[] = {{0, 1}, {1, 2}, {10, 11}, {16, 17}, {17, 18}, {18, 18}, {40, 18}, {INT32_MAX, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    store = PristineStore();
    LessonSettings settings = PlainSettings();
    settings.tasksKept = c.kept;
    settings.tasksListed = 0;
    for (int i = 0; i < kRecordItems; ++i) settings.tasks[i] = {7, 700, 7000};
    Load(FileOf(settings));
    ASSERT_EQ(store.Uslowie_L[0].count(), c.entries);
    // Entry 0 is skipped because record 2's count replaces it.
    for (int t = 1; t < c.entries; ++t) EXPECT_EQ(store.Uslowie_L[0].at(t), PristineStore().Uslowie_L[0].at(t));
    // Levels, hint delays and answer times reach the kept tasks only.
    for (int t = 1; t <= 41; ++t) {
      const bool kept = t < c.entries;
      EXPECT_EQ(store.Wremena[4].at(t), kept ? "7" : PristineStore().Wremena[4].at(t)) << t;
      EXPECT_EQ(store.Wremena[0].at(t), kept ? "700" : PristineStore().Wremena[0].at(t)) << t;
      EXPECT_EQ(store.Wremena[1].at(t), kept ? "7000" : PristineStore().Wremena[1].at(t)) << t;
    }
  }
}

TEST_F(SettingsFileTest, Record2ListsTasksAndCountsTheExtraOnes) {
  const std::string unchanged = kMenuCaption;
  const struct {
    std::int32_t kept, listed;
    // Listed lines beyond the kept tasks: 14 listed with 10 kept gives 4.
    int emptyAtEnd;
    // Kept minus listed, with a negative listed taken as 0, so 17 and -2 give 17. When more are
    // listed than kept, the caption is left alone.
    std::string caption;
  } cases[] = {
      {17, 17, 0, W("+ 0 задачи")}, {17, 15, 0, W("+ 2 задачи")}, {10, 10, 0, W("+ 0 задачи")},
      {10, 8, 0, W("+ 2 задачи")},  {17, 0, 0, W("+ 17 задачи")}, {17, -2, 0, W("+ 17 задачи")},
      {17, 18, 1, unchanged},       {10, 14, 4, unchanged},       {17, 40, 23, unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kept) + " kept, " + std::to_string(c.listed) + " listed");
    store = PristineStore();
    // Load assigns the caption only when the result carries one, so an earlier case's caption
    // would otherwise remain.
    menuCaption = kMenuCaption;
    LessonSettings settings = PlainSettings();
    settings.tasksKept = c.kept;
    settings.tasksListed = c.listed;
    Load(FileOf(settings));
    // The count is stored as it came, "-2" included, although the list itself is then empty.
    EXPECT_EQ(store.Uslowie_L[0].at(0), IntegerText(c.listed));
    const StringList& listed = store.List_Un[1];
    ASSERT_EQ(listed.count(), std::max(c.listed, 0));
    for (int k = 0; k < listed.count(); ++k) {
      const bool empty = k >= listed.count() - c.emptyAtEnd;
      // The list starts at 0 and the tasks at 1, so line k shows task k + 1.
      EXPECT_EQ(listed.at(k), empty ? "" : PristineStore().Uslowie_L[0].at(k + 1)) << k;
    }
    EXPECT_EQ(menuCaption, c.caption);
  }
}

TEST_F(SettingsFileTest, Record2CountAboveTheListsMostIsReadAsTheMostAndUnlocksTheLesson) {
  // A file made by hand or by an older tool: the lesson opens with forty lines in the task list, the
  // tasks it keeps and empty lines after them, as a file that lists forty.
  for (const std::int32_t count : {41, 1000, INT32_MAX}) {
    SCOPED_TRACE(count);
    store = PristineStore();
    platform.shown.clear();
    LessonSettings settings = PlainSettings();
    settings.tasksKept = 17;
    settings.flags[0] = true;
    // Shows that the records after the oversized count are still applied.
    settings.tasks[2] = {2, 30, 300};
    SettingsRecords records = Records(settings);
    records[1].Count = count;
    Load(FileOf(records));
    EXPECT_THAT(platform.shown, IsEmpty());
    EXPECT_EQ(store.PermissionFlags.at(1), "1");
    EXPECT_EQ(store.Wremena[1].at(3), "300");
    EXPECT_EQ(store.Uslowie_L[0].at(0), "40");
    const StringList& listed = store.List_Un[1];
    ASSERT_EQ(listed.count(), 40);
    // Index 16 is task 17, the last one kept; the lines from 17 to 39 are empty.
    EXPECT_EQ(listed.at(16), PristineStore().Uslowie_L[0].at(17));
    EXPECT_EQ(listed.at(17), "");
    EXPECT_EQ(listed.at(39), "");
  }
}

TEST_F(SettingsFileTest, Record2LevelIsTheRemainderOfTheValue) {
  const struct {
    std::int16_t value;
    // The remainder of division by 10, keeping the sign of the value: -13 gives -3 and -32768
    // gives -8.
    const char* level;
  } cases[] = {{0, "0"}, {9, "9"}, {10, "0"}, {13, "3"}, {-13, "-3"}, {32767, "7"}, {-32768, "-8"}};
  LessonSettings settings = PlainSettings();
  for (std::size_t k = 0; k < std::size(cases); ++k) settings.tasks[k].level = cases[k].value;
  Load(FileOf(settings));
  for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(store.Wremena[4].at(int(k) + 1), cases[k].level) << k;
}

TEST_F(SettingsFileTest, Records3And4SetTimesVersionDateAndCode) {
  LessonSettings settings = PlainSettings();
  settings.version = 97;
  settings.date = 20240115;
  settings.tasks[0] = {1, 12, 34};
  settings.tasks[16] = {1, -5, 0};
  Load(FileOf(settings));
  EXPECT_EQ(store.Wremena[0].at(1), "12");
  EXPECT_EQ(store.Wremena[1].at(1), "34");
  EXPECT_EQ(store.Wremena[0].at(17), "-5");
  EXPECT_EQ(store.Wremena[1].at(17), "0");
  EXPECT_EQ(store.Wremena[0].at(18), PristineStore().Wremena[0].at(18));
  // Version and date get a leading space where a minus sign would stand, zero included; the times
  // above get none.
  EXPECT_EQ(store.List_Ur[3].at(3), " 97");
  EXPECT_EQ(store.List_Ur[3].at(10), " 20240115");
  EXPECT_EQ(store.List_Ur[3].at(1), "FOS9");

  store = PristineStore();
  settings.version = -3;
  settings.date = 0;
  Load(FileOf(settings));
  EXPECT_EQ(store.List_Ur[3].at(3), "-3");
  EXPECT_EQ(store.List_Ur[3].at(10), " 0");
}

TEST_F(SettingsFileTest, Record5ViewingTimeFollowsTheLengthOfThePointText) {
  const struct {
    int characters;
    std::int16_t factor;
    // Characters times factor, divided by 100, plus 2: 1250 x 3 gives 37.5 + 2 = 39.5. The last
    // case has a product far beyond 16 bits.
    const char* seconds;
  } cases[] = {{1000, 25, "252"}, {1250, 3, "39.5"}, {50, 1, "2.5"}, {1000, 0, "2"},
               {1000, -1, "-8"},  {0, 300, "2"},     {3, 1, "2.03"}, {30000, 32767, "9830102"}};
  // The plan has five points, so the cases run in batches: five on points 1 to 5, then three on
  // points 1 to 3.
  for (std::size_t k = 0; k < std::size(cases); k += 5) {
    store = PristineStore();
    LessonSettings settings = PlainSettings();
    for (std::size_t j = k; j < std::min(k + 5, std::size(cases)); ++j) {
      // Must be set before Load, which takes the length from the store.
      store.Podtochki[j - k + 1] = std::string(cases[j].characters, 'x');
      settings.pointFactors[j - k] = cases[j].factor;
    }
    settings.pointFactors[5] = 99;  // point 6 is not in the plan
    Load(FileOf(settings));
    for (std::size_t j = k; j < std::min(k + 5, std::size(cases)); ++j)
      EXPECT_EQ(store.Wremena[2].at(int(j - k) + 1), cases[j].seconds)
          << cases[j].characters << " x " << cases[j].factor;
    EXPECT_EQ(store.Wremena[2].at(6), PristineStore().Wremena[2].at(6));
  }
}

TEST(DecimalTextTest, ShortestTextWithPoint) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{252, "252"},  {37.5, "37.5"},    {-8, "-8"},
               {0, "0"},      {1e7, "10000000"}, {0.1 + 0.2, "0.30000000000000004"},
               {2.03, "2.03"}};
  // The text is the shortest that reads back as the same double, so 0.1 + 0.2 needs all 17 digits,
  // and 1e7 is written without an exponent.
  for (const auto& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.text;
}

TEST_F(SettingsFileTest, OnlyRecordsOneToFiveChangeTheStore) {
  SettingsRecords records = Records(PlainSettings());
  for (auto& record : records) {
    record.Values.fill(5);
    record.Count = 3;
  }
  // The number passed selects how the record is applied, counted from 1. Record 6 is part of the
  // file but changes nothing.
  for (const std::int16_t r : {0, 6, 7, -1, 100}) {
    AppliedSettings applied;
    ParseSettingsRecord(store, applied, records[0], r);
    EXPECT_THAT(StoreDifferences(store, PristineStore()), IsEmpty()) << r;
    EXPECT_FALSE(applied.extraTasksCaption) << r;
  }
  // The counter-check: the same filled values under number 3 do change the store, so the empty
  // differences above mean something.
  AppliedSettings applied;
  ParseSettingsRecord(store, applied, records[2], 3);
  EXPECT_THAT(StoreDifferences(store, PristineStore()), ::testing::Not(IsEmpty()));
}

}  // namespace
}  // namespace lesson::testing
