// The class folder: the setting that names it, the names of a run's files, and the hand-in itself on
// the real disk.
#include "places/class_folder.h"
#include "places/sha256.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace lesson::places {
namespace {

namespace fs = std::filesystem;
using lesson::testing::FileBytes;
using lesson::testing::TemporaryFolder;

// The parent folders are made first, because opening a file in a missing folder would fail. An
// existing file is replaced whole, and the stream closes at the end of the statement, so the bytes
// can be read by the next one.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every name in a folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  // Links are marked and not followed, so a comparison of two snapshots notices a file that was
  // turned into a link even if the link leads to the same bytes.
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder))
    contents[entry.path().filename().string()] =
        fs::is_symlink(entry.symlink_status()) ? "<link>" : FileBytes(entry.path());
  return contents;
}

// Local time fixed for the test, so that names and times are known.
class FixedZone {
 public:
  explicit FixedZone(const char* zone) {
    // The earlier value is copied into a string at once, since the pointer from getenv may no
    // longer be valid after setenv. The C library sees the new zone only after tzset.
    if (const char* tz = std::getenv("TZ")) earlier_ = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~FixedZone() {
    // An empty string stands for a variable that was not set before, so it is removed again and
    // not left behind with an empty value.
    if (earlier_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", earlier_.c_str(), 1);
    }
    ::tzset();
  }

 private:
  std::string earlier_;
};

// 2026-12-30 10:15:00 in Sofia's winter time (UTC+2).
constexpr std::time_t kEnded = 1798618500;

TEST(ClassFolderSetting, TheFirstKeyFileWithTheKeyNamesTheFolder) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // folder index, text
    std::optional<std::string> folder;
    // Index of the folder whose lab.conf is expected to have given the setting; it is compared
    // only in cases that expect a folder.
    int keyFileAt = 0;
  } cases[] = {
      {"plain", {{"0", "class-folder=/srv/klas/9a\n"}}, "/srv/klas/9a"},
      {"comments, blanks, spaces, unknown keys, CR LF",
       {{"0", "# the lab\r\n\r\nother=1\r\n  class-folder = /srv/klas/9a  \r\n"}},
       "/srv/klas/9a"},
      {"the last line with the key counts", {{"0", "class-folder=/a\nclass-folder=/b\n"}}, "/b"},
      {"relative", {{"0", "class-folder=klas\n"}}, std::nullopt},
      {"empty", {{"0", "class-folder=\n"}}, std::nullopt},
      {"commented out", {{"0", "#class-folder=/srv/klas\n"}}, std::nullopt},
      {"a later folder's file when the first lacks the key",
       {{"0", "other=1\n"}, {"1", "class-folder=/srv/b\n"}},
       "/srv/b",
       1},
      {"the first file with the key wins", {{"0", "class-folder=/srv/a\n"}, {"1", "class-folder=/srv/b\n"}}, "/srv/a"},
      {"an empty first one is not set, however the next reads",
       {{"0", "class-folder=\n"}, {"1", "class-folder=/srv/b\n"}},
       std::nullopt},
      {"no file", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    // The folders are searched in order, and the first file that has the key ends the search even
    // if its value is empty. Within one file the last line with the key counts, so /a followed by
    // /b gives /b.
    SCOPED_TRACE(c.name);
    const TemporaryFolder root("lab");
    const std::vector<std::string> folders = {(root / "0").string(), (root / "1").string()};
    for (const auto& [at, text] : c.files) Write(root / at / "fos9-lesson" / "lab.conf", text);
    const std::optional<ClassFolderSetting> setting = ConfiguredClassFolder(folders);
    ASSERT_EQ(setting.has_value(), c.folder.has_value());
    // Both sides are known to be equal at this point, so an unset result has nothing more to
    // compare.
    if (!setting) continue;
    EXPECT_EQ(setting->folder, *c.folder);
    EXPECT_EQ(setting->keyFile, (root / std::to_string(c.keyFileAt) / "fos9-lesson" / "lab.conf").string());
  }
}

// lab.conf is found through XDG_CONFIG_DIRS, which the student sets: a named pipe or a link there is no
// key file, and the next folder's file counts.
TEST(ClassFolderSetting, AKeyFileThatIsAPipeOrALinkIsNotRead) {
  const TemporaryFolder root("lab");
  Write(root / "1" / "fos9-lesson" / "lab.conf", "class-folder=/srv/b\n");
  // The link's target is a well-formed key file with a different folder. Following the link would
  // give /srv/a, which tells it apart from the expected /srv/b.
  Write(root / "real.conf", "class-folder=/srv/a\n");
  const fs::path first = root / "0" / "fos9-lesson" / "lab.conf";
  fs::create_directories(first.parent_path());
  const std::vector<std::string> folders = {(root / "0").string(), (root / "1").string()};
  for (const char* kind : {"pipe", "zero", "link"}) {
    SCOPED_TRACE(kind);
    // Removes the pipe or link left by the round before, the link itself and not its target; in
    // the first round there is nothing to remove.
    fs::remove(first);
    if (kind == std::string("pipe")) {
      // Opening a pipe for reading normally waits for a writer, and none ever comes here, so an
      // ordinary open would hang the test. Reading /dev/zero in the next round would never reach
      // an end.
      ASSERT_EQ(::mkfifo(first.c_str(), 0600), 0);
    }
    if (kind == std::string("zero")) fs::create_symlink("/dev/zero", first);
    if (kind == std::string("link")) fs::create_symlink(root / "real.conf", first);
    const std::optional<ClassFolderSetting> setting = ConfiguredClassFolder(folders);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->folder, "/srv/b");
  }
}

TEST(ClassFolderSetting, WithKeyReplacesTheKeyAndKeepsEveryOtherLine) {
  EXPECT_EQ(WithKey("", "class-folder", "/srv/a"), "class-folder=/srv/a\n");
  // The first line with the key is rewritten in its place, the later one is dropped, and the
  // unfinished last line gets its line feed. An empty text yields just the key's line.
  EXPECT_EQ(WithKey("# lab\nother=1\nclass-folder = /old\nclass-folder=/older\nlast", "class-folder", "/srv/a"),
            "# lab\nother=1\nclass-folder=/srv/a\nlast\n");
}

TEST(RunNames, PrefixPartsKeepOnlySafeBytes) {
  const struct {
    std::string text;
    std::string part;
  } cases[] = {{"ivanov", "ivanov"},
               {"lab-07.school_x", "lab-07.school_x"},
               {"a+b/c d", "a_b_c_d"},
               {".hidden", "_hidden"},
               {"..", "_."},
               {"Иван", "________"},
               {std::string("a\0b", 3), "a_b"}};
  for (const auto& c : cases) EXPECT_EQ(PrefixPart(c.text), c.part) << c.text;
}

TEST(RunNames, ThePrefixIsAccountMachineAndLocalEndTime) {
  // In a POSIX zone string the sign is reversed: "EET-2" lies two hours east of Greenwich, written
  // +02:00, and it has no summer time.
  const FixedZone zone("EET-2");
  EXPECT_EQ(RunPrefix("ivanov", "lab-07", kEnded), "ivanov+lab-07+20261230-101500");
  // The last argument is the attempt number. It is appended only from the second attempt on, so
  // the first prefix has no suffix.
  EXPECT_EQ(RunPrefix("ivanov", "lab-07", kEnded, 2), "ivanov+lab-07+20261230-101500-2");
  EXPECT_EQ(RunPrefix("a+b", ".m", kEnded), "a_b+_m+20261230-101500");
  EXPECT_EQ(IsoTime(kEnded), "2026-12-30T10:15:00+02:00");
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // This text is 56 bytes long, too long for its padding and length to fit into one 64-byte block,
  // so it covers the case with an additional block. The million bytes below fill exactly 15625
  // blocks, with the padding in a block of its own.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(RunStart, TheRecordNamesTheSettingsFileReadWithItsChecksum) {
  const TemporaryFolder root("run-start");
  // The two settings files differ in content, so the checksum shows which one was actually read.
  Write(root / "lesson" / "FOS9.UFG", std::string(600, 'o'));
  Write(root / "etc" / "fos9-lesson" / "FOS9.UFG", std::string(600, 'm'));
  LessonPlace place;
  place.folder = root / "lesson";
  // A relative name is looked up in the lesson folder, while the absolute path used further down
  // stands by itself. In both cases the record holds the full path.
  place.settingsFile = "FOS9.UFG";
  RunFacts run = RunStart(place, kEnded);
  EXPECT_EQ(run.settings, (root / "lesson" / "FOS9.UFG").string());
  EXPECT_EQ(run.settingsSha256, Sha256Hex(std::string(600, 'o')));
  EXPECT_FALSE(run.mandatory);
  EXPECT_EQ(run.started, kEnded);
  EXPECT_EQ(run.account, ThisAccount());

  place.settingsFile = root / "etc" / "fos9-lesson" / "FOS9.UFG";
  place.mandatory = true;
  run = RunStart(place, kEnded);
  EXPECT_EQ(run.settings, place.settingsFile.string());
  EXPECT_EQ(run.settingsSha256, Sha256Hex(std::string(600, 'm')));
  EXPECT_TRUE(run.mandatory);

  // A file too large for a settings file is named without a checksum of its first part alone.
  Write(root / "huge.UFG", std::string((1 << 20) + 1, 'h'));
  place.settingsFile = root / "huge.UFG";
  run = RunStart(place, kEnded);
  EXPECT_EQ(run.settings, place.settingsFile.string());
  EXPECT_EQ(run.settingsSha256, "");

  // No file: the built-in settings, nothing to name.
  place.settingsFile = root / "none.UFG";
  // A missing file leaves both the name and the checksum empty, whereas the oversized file above
  // keeps its name and lacks only the checksum.
  run = RunStart(place, kEnded);
  EXPECT_EQ(run.settings, "");
  EXPECT_EQ(run.settingsSha256, "");
}

// A lesson folder with a summary and answer files, and a class folder beside it.
struct HandInFixture {
  // The order of the members matters: the zone is set before anything else, and root must exist
  // before the two paths built from it. Destruction runs the other way, so the folder goes first
  // and the zone is restored last.
  FixedZone zone{"EET-2"};
  TemporaryFolder root{"hand-in"};
  fs::path lesson = root / "lesson";
  fs::path klas = root / "klas";
  RunFacts run;
  HandInFixture() {
    fs::create_directories(lesson);
    // The mode is set after creation because the process's umask cuts down the mode of a new
    // folder. In 03773 the leading 3 is the set-group-ID and sticky bits, and the last 3 lets
    // others enter and create files but not list them.
    fs::create_directories(klas);
    ::chmod(klas.c_str(), 03773);  // the recipe's folder
    Write(lesson / "FOS9_03.TXT", "answer 3\r\n");
    Write(lesson / "FOS9_12.TXT", "answer 12\r\n");
    Write(lesson / "otgovori@uchilishte.example", "summary\r\n");
    Write(lesson / "FOS9.UFG", std::string(600, 'x'));
    // This name and the next just miss the pattern of an answer file, which is the base name, an
    // underscore, two digits and .TXT. Neither may turn up in the class folder.
    Write(lesson / "FOS9_03.TXT.1", "not an answer file");
    Write(lesson / "FOS9_7.TXT", "not an answer file");
    // The name fits the pattern, but a link must not be handed in, or its target's text would pass
    // for an answer.
    fs::create_symlink(root / "elsewhere.txt", lesson / "FOS9_04.TXT");
    Write(root / "elsewhere.txt", "someone else's file");
    run.account = "ivanov";
    run.machine = "lab-07";
    // 2400 seconds are 40 minutes, so a run that ends at 10:15 has started at 09:35 in the
    // expected record.
    run.started = kEnded - 2400;
    run.ended = kEnded;
    run.end = "exit";
    run.settings = "/etc/xdg/fos9-lesson/FOS9.UFG";
    run.settingsSha256 = Sha256Hex("settings");
    run.summary = "otgovori@uchilishte.example";
  }
};

TEST(HandIn, TheRecordAndACopyOfTheSummaryAndOfEachAnswerFileGoInReadableByTheGroup) {
  HandInFixture f;
  const std::map<std::string, std::string> lessonBefore = Contents(f.lesson);
  struct stat answer = {};
  // The record gives each answer file's modification time. The expected times are therefore read
  // from the lesson's own files, and before the hand-in.
  ASSERT_EQ(::stat((f.lesson / "FOS9_03.TXT").c_str(), &answer), 0);
  const HandInOutcome outcome = HandIn(f.klas, f.lesson, f.run, "FOS9");
  ASSERT_TRUE(outcome.done) << outcome.why;
  const std::string p = "ivanov+lab-07+20261230-101500";
  EXPECT_EQ(outcome.prefix, p);
  const std::string recordHead =
      "format=1\naccount=ivanov\nmachine=lab-07\nstarted=2026-12-30T09:35:00+02:00\n"
      "ended=2026-12-30T10:15:00+02:00\nend=exit\nsettings=/etc/xdg/fos9-lesson/FOS9.UFG\nsettings-sha256=" +
      Sha256Hex("settings") + "\nmandatory=no\nsummary=otgovori@uchilishte.example\n";
  struct stat answer12 = {};
  ASSERT_EQ(::stat((f.lesson / "FOS9_12.TXT").c_str(), &answer12), 0);
  const std::map<std::string, std::string> expected = {
      {p + "+run.txt", recordHead + "answer=FOS9_03.TXT " + IsoTime(answer.st_mtime) + "\nanswer=FOS9_12.TXT " +
                           IsoTime(answer12.st_mtime) + "\n"},
      {p + "+otgovori@uchilishte.example", "summary\r\n"},
      {p + "+FOS9_03.TXT", "answer 3\r\n"},
      {p + "+FOS9_12.TXT", "answer 12\r\n"},
  };
  const std::map<std::string, std::string> handedIn = Contents(f.klas);
  // The equal counts together with the lookup of every expected name rule out additional files as
  // well as missing ones.
  EXPECT_EQ(handedIn.size(), expected.size());
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(handedIn.count(name));
    EXPECT_EQ(handedIn.at(name), bytes);
    struct stat info = {};
    // lstat looks at the entry itself, so a link would fail the check for a regular file. The mask
    // 07777 includes the special bits, so the mode must be exactly 0640.
    ASSERT_EQ(::lstat((f.klas / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    EXPECT_TRUE(S_ISREG(info.st_mode));
  }
  const std::string record = handedIn.at(p + "+run.txt");
  EXPECT_EQ(record.find("FOS9_04"), std::string::npos);  // a link is no answer file
  EXPECT_EQ(Contents(f.lesson), lessonBefore);
}

TEST(HandIn, ARunEndingInTheSameSecondTakesTheNextPrefixAndNothingIsReplaced) {
  HandInFixture f;
  ASSERT_TRUE(HandIn(f.klas, f.lesson, f.run, "FOS9").done);
  const std::map<std::string, std::string> first = Contents(f.klas);
  // The second summary has a different text, so a copy written over the first run's file would be
  // noticed.
  Write(f.lesson / "otgovori@uchilishte.example", "second summary\r\n");
  const HandInOutcome second = HandIn(f.klas, f.lesson, f.run, "FOS9");
  ASSERT_TRUE(second.done) << second.why;
  EXPECT_EQ(second.prefix, "ivanov+lab-07+20261230-101500-2");
  const std::map<std::string, std::string> both = Contents(f.klas);
  for (const auto& [name, bytes] : first) EXPECT_EQ(both.at(name), bytes) << name;
  EXPECT_EQ(both.at(second.prefix + "+otgovori@uchilishte.example"), "second summary\r\n");
  // Each run leaves four files, the record, the summary and two answers, so two runs make eight.
  EXPECT_EQ(both.size(), 2 * first.size());
}

TEST(HandIn, ANameTakenByAFileOrALinkIsNeitherReplacedNorFollowed) {
  HandInFixture f;
  const std::string p = "ivanov+lab-07+20261230-101500";
  // Another student's planted link at the run record's name, and a file at a copy's name of the next prefix.
  fs::create_symlink(f.root / "elsewhere.txt", f.klas / (p + "+run.txt"));
  Write(f.klas / (p + "-2+FOS9_12.TXT"), "planted");
  const HandInOutcome outcome = HandIn(f.klas, f.lesson, f.run, "FOS9");
  EXPECT_FALSE(outcome.done);
  // The link at the record's name makes the first prefix count as taken, and the run moves on to
  // -2. The planted copy there does not cause another move: that one file is reported and the rest
  // go in.
  EXPECT_EQ(outcome.prefix, p + "-2");
  EXPECT_NE(outcome.why.find("FOS9_12.TXT"), std::string::npos) << outcome.why;
  EXPECT_NE(outcome.why.find("името вече е заето"), std::string::npos) << outcome.why;
  EXPECT_EQ(FileBytes(f.root / "elsewhere.txt"), "someone else's file");
  EXPECT_EQ(FileBytes(f.klas / (p + "-2+FOS9_12.TXT")), "planted");
  EXPECT_EQ(FileBytes(f.klas / (p + "-2+FOS9_03.TXT")), "answer 3\r\n");  // the others still go in
  // The expected names end in t, T or e, so a name ending in p can only be a temporary one.
  for (const auto& [name, bytes] : Contents(f.klas)) EXPECT_NE(name.back(), 'p') << name << ": a temporary file left";
}

TEST(HandIn, AMissingClassFolderSaysSoAndLeavesTheLessonFolderAlone) {
  HandInFixture f;
  const std::map<std::string, std::string> lessonBefore = Contents(f.lesson);
  const HandInOutcome outcome = HandIn(f.root / "no-such", f.lesson, f.run, "FOS9");
  EXPECT_FALSE(outcome.done);
  // An empty prefix means that nothing was begun; callers cannot build file names from it.
  EXPECT_EQ(outcome.prefix, "");
  EXPECT_EQ(outcome.why,
            "папката на класа „" + (f.root / "no-such").string() + "“ не съществува или сървърът не е достъпен");
  EXPECT_EQ(Contents(f.lesson), lessonBefore);
}

TEST(HandIn, AFolderNotMadeByTheRecipeGetsNothing) {
  // Each mode lacks something that 03773 has. In 0777, 01777 and 03777 others can list the folder;
  // 0773 has neither special bit, and 02773 lacks only the sticky bit, which keeps users from
  // deleting each other's files.
  for (const unsigned mode : {0777U, 01777U, 0773U, 03777U, 02773U}) {
    SCOPED_TRACE(mode);
    HandInFixture f;
    ::chmod(f.klas.c_str(), mode);
    const HandInOutcome outcome = HandIn(f.klas, f.lesson, f.run, "FOS9");
    EXPECT_FALSE(outcome.done);
    EXPECT_NE(outcome.why.find("не е подготвена така, че учениците да не виждат и да не изтриват чуждите отговори"),
              std::string::npos)
        << outcome.why;
    // The check has to come before the first write: a refused folder must not be left with a
    // temporary file or part of a run.
    EXPECT_TRUE(fs::is_empty(f.klas));
  }
}

TEST(HandIn, WithoutASummaryTheRecordNamesNone) {
  HandInFixture f;
  f.run.summary.clear();
  f.run.mandatory = true;
  const HandInOutcome outcome = HandIn(f.klas, f.lesson, f.run, "FOS9");
  ASSERT_TRUE(outcome.done) << outcome.why;
  const std::string record = FileBytes(f.klas / (outcome.prefix + "+run.txt"));
  // The summary line stays in the record with an empty value, so the record has the same keys
  // whether or not there is a summary.
  EXPECT_NE(record.find("\nmandatory=yes\nsummary=\n"), std::string::npos) << record;
  EXPECT_FALSE(fs::exists(f.klas / (outcome.prefix + "+otgovori@uchilishte.example")));
}

// The summary's name swapped for a named pipe or a link before the hand-in: nothing waits for a writer
// or follows the link, the rest goes in, and the lesson says which file was not handed in and why.
TEST(HandIn, ASummaryThatBecameAPipeOrALinkIsNotReadAndTheRestGoesIn) {
  for (const char* kind : {"pipe", "link"}) {
    SCOPED_TRACE(kind);
    HandInFixture f;
    const fs::path summary = f.lesson / f.run.summary;
    // The regular file has to go first, since neither mkfifo nor a new link can take a name that
    // is in use.
    fs::remove(summary);
    if (kind == std::string("pipe")) {
      ASSERT_EQ(::mkfifo(summary.c_str(), 0600), 0);
    }
    // The link leads to a readable answer file in the same lesson folder, so it is refused for
    // being a link and not for where it points.
    if (kind == std::string("link")) fs::create_symlink(f.lesson / "FOS9_03.TXT", summary);
    const HandInOutcome outcome = HandIn(f.klas, f.lesson, f.run, "FOS9");
    // One file that could not be copied is enough for the outcome not to be done, although the
    // other files are in the class folder.
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.why, "файлът „otgovori@uchilishte.example“ не може да бъде прочетен (" +
                               std::string(kind == std::string("pipe") ? "това не е обикновен файл"
                                                                       : "това е връзка, а връзките не се следват") +
                               ")");
    EXPECT_TRUE(fs::exists(f.klas / (outcome.prefix + "+FOS9_03.TXT")));
    // symlink_status does not follow links, so a link created under the copy's name would be found
    // too, even if its target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(f.klas / (outcome.prefix + "+otgovori@uchilishte.example"))));
  }
}

// A class folder named with control characters and a mark that reverses the line is named escaped in
// what the lesson says and writes on its standard error.
TEST(HandIn, TheClassFolderIsNamedEscaped) {
  HandInFixture f;
  // The name holds an escape character, a bell, a carriage return and the three UTF-8 bytes of
  // U+202E, which reverses the direction of text. The folder is never created, so the message for
  // a missing folder is the one that names it.
  const fs::path odd = f.klas.parent_path() / "klas\x1B]0;x\x07\r\xE2\x80\xAE";
  const HandInOutcome outcome = HandIn(odd, f.lesson, f.run, "FOS9");
  EXPECT_EQ(outcome.why, "папката на класа „" + f.klas.parent_path().string() +
                             "/klas\\x1B]0;x\\x07\\x0D\\u202E“ не съществува или сървърът не е достъпен");
}

}  // namespace
}  // namespace lesson::places
