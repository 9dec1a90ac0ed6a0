// "Изход" and the answers summary written at the end of the lesson.
#include "lesson_fixture.h"
#include "support/temporary_folder.h"
#include "workspace/tavin_gra.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

// Ends lessons through "Изход" or from outside and checks the summary of the typed answers: when
// it is written, under which name, what becomes of an earlier one, and what the student is asked
// when it cannot be written. Many tests run on a fixture with files in memory and scripted answers
// to the message boxes. Those on special files, a huge file and lessons ending together use the
// real disk in a temporary current folder. Typed answers lie in List_Un[3] of the store under
// their task numbers, where the end of the lesson collects them.
const std::string kFirstMailbox = LESSON_CONTACT_MAILBOX_1;
const std::string kSecondMailbox = LESSON_CONTACT_MAILBOX_2;

// A summary that is exactly this line holds no answers, and the tests below let such a file be
// replaced while others are kept.
std::string Header() { return W("Има въведен текст по следните задачи:") + "\r\n"; }

struct ExitFixture : LessonFixture {
  // The answers are queued after the start, so that they meet only the questions of the exit. The
  // queue must be empty afterwards: an answer left over means that an expected question was never
  // asked.
  Tavin& Exit(std::initializer_list<MessageAnswer> answers) {
    Tavin& t = Start();
    platform.answers = answers;
    t.Izhod.UserClick();
    EXPECT_TRUE(platform.answers.empty());
    return t;
  }
};

// The flag is on and an answer is there, so nothing but the No keeps the summary from being
// written.
TEST(Exit, NoLeavesTheLessonRunningAndWritesNothing) {
  ExitFixture f;
  f.SetFlags({12});
  f.store.List_Un[3].set(1, "a long enough answer");
  Tavin& t = f.Exit({No});
  EXPECT_FALSE(f.platform.quitRequested);
  EXPECT_TRUE(f.files.files.empty());
  EXPECT_TRUE(t.Timer1.enabled);
  EXPECT_EQ(f.platform.shown.back().text, W("Желаете ли изход от урока?"));
}

TEST(Exit, WithoutAnswersTheSummaryHoldsItsHeaderAlone) {
  ExitFixture f;
  f.SetFlags({12});
  f.Exit({Yes});
  EXPECT_TRUE(f.platform.quitRequested);
  // The whole set of files is compared, here and in other tests, so a stray second file would fail
  // as well.
  EXPECT_EQ(f.files.files, (std::map<std::string, std::string>{{kSecondMailbox, Header()}}));
}

TEST(Exit, AnswersLongerThanFiveCharactersAreListedWithTheirTaskNumber) {
  ExitFixture f;
  f.SetFlags({12});
  const int last = f.store.Uslowie_L[0].count();  // the tasks and entry 0
  // Five characters are too few and six are enough: "abcde" stays out and "abcdef" goes in. Entry
  // last + 1 stays out whatever its length, because it lies past the list of tasks.
  f.store.List_Un[3].set(2, "abcde");
  f.store.List_Un[3].set(3, "abcdef");
  f.store.List_Un[3].set(12, W("ред едно\r\nред две"));
  f.store.List_Un[3].set(last, W("последна"));
  f.store.List_Un[3].set(last + 1, W("отвъд списъка"));
  f.Exit({Yes});
  EXPECT_EQ(f.files.files.at(kSecondMailbox), Header() + W("Задача  3\r\nabcdef\r\n") +
                                                  W("Задача  12\r\nред едно\r\nред две\r\n") + W("Задача  ") +
                                                  std::to_string(last) + "\r\n" + W("последна\r\n"));
}

// Only the value "1" chooses the first mailbox; the row with "2" shows that another value than "0"
// does not do so.
TEST(Exit, Flag31ChoosesTheMailboxThatNamesTheSummary) {
  // With equal names the rows below could not tell one choice from the other.
  ASSERT_NE(kFirstMailbox, kSecondMailbox);
  const struct {
    const char* flag31;
    const std::string& name;
  } cases[] = {{"1", kFirstMailbox}, {"0", kSecondMailbox}, {"2", kSecondMailbox}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag31);
    ExitFixture f;
    f.SetFlags({12});
    f.store.PermissionFlags.set(31, c.flag31);
    f.Exit({Yes});
    EXPECT_EQ(f.files.files, (std::map<std::string, std::string>{{c.name, Header()}}));
  }
}

TEST(Exit, Flag12DecidesWhetherTheSummaryIsWritten) {
  for (const char* flag12 : {"0", "1"}) {
    SCOPED_TRACE(flag12);
    ExitFixture f;
    f.store.PermissionFlags.set(12, flag12);
    f.store.List_Un[3].set(1, "a long enough answer");
    f.Exit({Yes});
    EXPECT_TRUE(f.platform.quitRequested);
    // flag12 is a pointer to characters, so one side becomes a std::string to compare the texts
    // and not the addresses.
    EXPECT_EQ(f.files.files.count(kSecondMailbox), flag12 == std::string("1") ? 1u : 0u);
    // The question was the last message: a summary left unwritten is no failure.
    EXPECT_EQ(f.platform.shown.back().text, W("Желаете ли изход от урока?"));
  }
}

TEST(Exit, OnlyARemovableOrFixedDriveGetsASummary) {
  const struct {
    DriveType drive;
    bool written;
  } cases[] = {{kDriveUnknown, false}, {kDriveRemovable, true}, {kDriveFixed, true},
               {kDriveNetwork, false}, {kDriveCdRom, false},    {kDriveRamDisk, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    ExitFixture f;
    f.SetFlags({12});
    f.files.driveType = c.drive;
    // No answer is typed, so a drive without a summary loses nothing and the lesson asks no second
    // question; one Yes is enough on every drive.
    f.Exit({Yes});
    EXPECT_EQ(f.files.files.count(kSecondMailbox), c.written ? 1u : 0u);
    EXPECT_TRUE(f.platform.quitRequested);
  }
  ExitFixture f;  // flag 12 off
  f.Exit({Yes});
  EXPECT_TRUE(f.files.files.empty());
  EXPECT_TRUE(f.platform.quitRequested);
}

// A file with answers, or one that cannot be read, moves to the first free number; a file with the
// header alone, or an empty one, is replaced. With answers under the plain name and .001 taken,
// the old file becomes .002, .001 stays as it is and the new summary gets the plain name.
TEST(Exit, ASummaryNeverLosesTheAnswersOfAnEarlierOne) {
  const std::string name = kSecondMailbox;
  const std::string empty = Header();
  const std::string earlier = Header() + W("Задача  2\r\nранен отговор\r\n");
  const std::string older = Header() + W("Задача  1\r\nоще по-ранен\r\n");
  const std::string later = Header() + W("Задача  3\r\nнов отговор\r\n");
  using Files = std::map<std::string, std::string>;
  const struct {
    const char* what;
    Files before;
    bool unreadable;     // the earlier summary exists but cannot be read
    const char* answer;  // typed for task 3 in this run
    Files after;
  } cases[] = {
      {"no earlier summary", {}, false, "", {{name, empty}}},
      {"an earlier one without answers is replaced", {{name, empty}}, false, "", {{name, empty}}},
      {"an earlier empty file is replaced", {{name, ""}}, false, "нов отговор", {{name, later}}},
      {"an earlier one with answers is kept aside by a run without",
       {{name, earlier}},
       false,
       "",
       {{name, empty}, {name + ".001", earlier}}},
      {"an earlier one without answers gives way to answers", {{name, empty}}, false, "нов отговор", {{name, later}}},
      {"an earlier one with answers is kept beside the new one",
       {{name, earlier}},
       false,
       "нов отговор",
       {{name, later}, {name + ".001", earlier}}},
      {"an older kept copy is never replaced",
       {{name, earlier}, {name + ".001", older}},
       false,
       "нов отговор",
       {{name, later}, {name + ".001", older}, {name + ".002", earlier}}},
      {"an earlier one with the very same answers is kept too",
       {{name, later}},
       false,
       "нов отговор",
       {{name, later}, {name + ".001", later}}},
      {"an unreadable one is kept aside by a run without answers",
       {{name, earlier}},
       true,
       "",
       {{name, empty}, {name + ".001", earlier}}},
      {"an unreadable one is kept beside the new one",
       {{name, earlier}},
       true,
       "нов отговор",
       {{name, later}, {name + ".001", earlier}}},
  };
  // Each row is a folder of its own: `before` is put in place ahead of the start, and `after` must
  // be everything that is there at the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExitFixture f;
    f.SetFlags({12});
    f.files.files = c.before;
    // The lesson cannot see whether such a file holds answers, so it has to treat it as if it did.
    if (c.unreadable) f.files.unreadable.insert(name);
    f.store.List_Un[3].set(3, W(c.answer));
    f.Exit({Yes});
    EXPECT_EQ(f.files.files, c.after);
    EXPECT_TRUE(f.platform.quitRequested);
    // A count of two also proves that moving an earlier summary aside is not announced to the
    // student.
    EXPECT_EQ(f.platform.shown.size(), 2u);  // the settings file message and the exit question
  }
}

TEST(Exit, ASecondRunInTheSameFolderKeepsTheFirstRunsAnswers) {
  // Serves only to carry the files from one lesson to the next, since each fixture brings its own
  // file services.
  MemoryFileServices folder;
  // The first run leaves its answer under the plain name, the second moves that to .001, and the
  // third, with nothing typed, moves the second's to .002 and leaves a bare header.
  for (const char* answer : {"първи ученик", "втори ученик", ""}) {
    ExitFixture f;
    f.SetFlags({12});
    f.files.files = folder.files;
    f.store.List_Un[3].set(1, W(answer));
    f.Exit({Yes});
    folder.files = f.files.files;
  }
  // The last run's summary is the file under the mailbox name, even when it holds no answers.
  EXPECT_EQ(folder.files, (std::map<std::string, std::string>{
                              {kSecondMailbox, Header()},
                              {kSecondMailbox + ".001", Header() + W("Задача  1\r\nпърви ученик\r\n")},
                              {kSecondMailbox + ".002", Header() + W("Задача  1\r\nвтори ученик\r\n")}}));
}

// The real disk, on a drive the test names, in a folder of its own that is the current folder.
struct FixedDisk : DiskFileServices {
  using DiskFileServices::DiskFileServices;
  // Only a removable or fixed drive gets a summary, so without this the tests would depend on
  // where the temporary folder happens to lie.
  DriveType CurrentDriveType() override { return kDriveFixed; }
};

// A lesson on `files` that ends through "Изход" with one answer typed for task 1, after
// `beforeExit`; whether it ended.
bool EndWithOneAnswer(FileServices& files, const std::function<void()>& beforeExit = {}) {
  // The session works on the objects above it, so they are declared first and outlive it.
  LessonStore store;
  ScriptedPlatform platform;
  tk::Desktop desktop;
  LessonSession session{store, platform, files, desktop};
  store.PermissionFlags.set(12, "1");
  // Called for its effect: the lesson is started before the answer is put into the store.
  session.tavin();
  store.List_Un[3].set(1, W("отговор"));
  // The last moment before the end, with the start and the typing done; the test with several
  // processes holds them all at this point.
  if (beforeExit) beforeExit();
  platform.answers = {Yes};
  session.tavin().Izhod.UserClick();
  return platform.quitRequested;
}

// A named pipe, a link or a folder holds the summary's name: it stays as it is, and the summary goes
// under the first numbered name that nothing holds, at a signal as after "Изход"; after "Изход" the
// student learns where, and the class folder gets that name.
TEST(Exit, ASummaryWhoseNameASpecialFileHoldsGoesUnderTheNextFreeNumberedName) {
  namespace fs = std::filesystem;
  // Expected in full under the numbered name, so the detour may change nothing in the content.
  const std::string summary = Header() + W("Задача  1\r\nотговор\r\n");
  for (const char* kind : {"pipe", "link", "folder"}) {
    for (const EndCause cause : {EndCause::Signal, EndCause::Exit}) {
      SCOPED_TRACE(std::string(kind) + " " + EndCauseName(cause));
      // Each of the six combinations gets a new folder. It is the current one, so the plain file
      // names used here and in the lesson mean the same place.
      const TemporaryCurrentFolder folder("lesson-exit");
      // The target of the link. It is read again at the end, because writing through the link
      // would change this file and leave the link itself looking untouched.
      std::ofstream(folder / "elsewhere", std::ios::binary) << "someone else's";
      if (kind == std::string("pipe")) {
        // Opening a pipe for writing waits until somebody reads from it, so a lesson that opened
        // this name in the ordinary way would hang here.
        ASSERT_EQ(::mkfifo(kSecondMailbox.c_str(), 0600), 0);
      } else if (kind == std::string("link")) {
        fs::create_symlink(folder / "elsewhere", kSecondMailbox);
      } else {
        fs::create_directory(kSecondMailbox);
      }
      // An earlier kept summary holds the first number.
      std::ofstream(kSecondMailbox + ".001", std::ios::binary) << "earlier";
      // symlink_status looks at the link itself; status would follow it and report the regular
      // file behind it.
      const fs::file_type held = fs::symlink_status(kSecondMailbox).type();

      LessonStore store;
      ScriptedPlatform platform;
      tk::Desktop desktop;
      FixedDisk files;
      LessonSession session{store, platform, files, desktop};
      // A value that no summary has, so a copy that was never asked for differs from one asked for
      // with an empty name.
      std::string handedIn = "<none>";
      session.copyToClass = [&](EndCause, const std::string& name) {
        handedIn = name;
        // An empty result means that no class folder is set, so no message about the copy joins
        // those counted below.
        return std::optional<ClassCopyOutcome>();
      };
      store.PermissionFlags.set(12, "1");
      session.tavin();
      store.List_Un[3].set(1, W("отговор"));
      const std::size_t before = platform.shown.size();  // the start's own messages
      if (cause == EndCause::Exit) {
        // Yes answers the exit question, Ok the message that tells where the answers went.
        platform.answers = {Yes, Ok};
        session.tavin().Izhod.UserClick();
      } else {
        session.tavin().EndLesson(cause);
      }
      EXPECT_TRUE(platform.quitRequested);
      // The plain name is held and .001 is taken, so .002 is the first free one.
      EXPECT_EQ(DiskFileServices().ReadAll(kSecondMailbox + ".002"), summary);
      EXPECT_EQ(handedIn, kSecondMailbox + ".002");
      EXPECT_EQ(fs::symlink_status(kSecondMailbox).type(), held) << "what held the name stays";
      EXPECT_EQ(DiskFileServices().ReadAll("elsewhere"), "someone else's");
      EXPECT_EQ(DiskFileServices().ReadAll(kSecondMailbox + ".001"), "earlier");
      // After "Изход" exactly two boxes may have come, the question and the new name. At a signal
      // there may be none, as no student can be counted on to answer.
      if (cause == EndCause::Exit) {
        ASSERT_EQ(platform.shown.size(), before + 2);
        EXPECT_EQ(platform.shown.back().text,
                  W("Името на файла с отговорите е заето от папка, връзка или друг специален файл, затова "
                    "отговорите са записани във файла ") +
                      kSecondMailbox + W(".002."));
      } else {
        EXPECT_EQ(platform.shown.size(), before);
      }
    }
  }
}

TEST(Exit, AHugeEarlierSummaryOnDiskIsMovedAsideUnread) {
  namespace fs = std::filesystem;
  const TemporaryCurrentFolder folder("lesson-exit");
  {
    // A sparse file of 20 GB where the summary goes: reading it whole would never end.
    constexpr std::uintmax_t kHuge = std::uintmax_t{20} << 30;
    // The file gets a few bytes first, since resize_file needs one that exists. Growing it to 20
    // << 30 = 21474836480 bytes leaves a hole, which takes hardly any room on a file system with
    // sparse files.
    std::ofstream(kSecondMailbox, std::ios::binary) << "earlier";
    fs::resize_file(kSecondMailbox, kHuge);
    FixedDisk files;
    EXPECT_TRUE(EndWithOneAnswer(files));
    EXPECT_EQ(files.ReadAll(kSecondMailbox), Header() + W("Задача  1\r\nотговор\r\n"));
    // Only the size is compared, because reading the content here would take the very time that
    // the lesson has to avoid.
    EXPECT_EQ(fs::file_size(kSecondMailbox + ".001"), kHuge);
  }
}

TEST(Exit, AFailedSummaryAsksWhetherToEndAllTheSame) {
  for (const MessageAnswer endAnyway : {No, Yes}) {
    SCOPED_TRACE(endAnyway == Yes ? "Yes" : "No");
    ExitFixture f;
    f.SetFlags({12});
    // The folder itself still counts as writable, so the failure comes from this one file and
    // brings the message that names it, not the one about the whole folder.
    f.files.unwritable.insert(kSecondMailbox);
    f.Exit({Yes, endAnyway});
    const MessageBoxRequest& box = f.platform.shown.back();
    EXPECT_EQ(box.text,
              W("Файлът с отговорите ") + kSecondMailbox +
                  W(" не можа да бъде записан: нямате право да записвате в тази папка или в този файл.\r\n"
                    "Ако излезете сега, въведените отговори ще бъдат загубени.\r\nДа изляза ли въпреки това?"));
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    // A student who just presses Enter stays in the lesson and keeps the answers.
    EXPECT_EQ(box.defaultButton, No);
    // No keeps the lesson running, so the student can still save the answers elsewhere; Yes ends
    // it without a summary.
    EXPECT_EQ(f.platform.quitRequested, endAnyway == Yes);
  }
}

// Ends a lesson with one answer in the current folder while `others` other lessons ending at the same
// moment put `theirs` at the summary's name, each between one of this lesson's looks at the folder and
// its rename; gives how often it tried to place its summary.
int EndOvertakenBy(int others, const std::string& theirs) {
  // Counted by the hook below, so the caller can tell that the lesson looked at the folder again
  // after it was overtaken.
  int placings = 0;
  DiskFileServices::Seams seams;
  seams.beforePlacing = [&](const std::string& leaf) {
    // With others = 1 the first call sees 0 < 1 and puts the other summary in place, the second
    // sees 1 < 1 and only counts. The other lesson writes through a fresh DiskFileServices without
    // hooks, so its own write does not call this function again.
    if (placings++ < others) DiskFileServices().Replace(leaf, theirs);
  };
  FixedDisk files(seams);
  EXPECT_TRUE(EndWithOneAnswer(files));
  return placings;
}

TEST(Exit, ASummaryPutInPlaceByAnotherLessonMeanwhileIsKeptAside) {
  const TemporaryCurrentFolder folder("lesson-exit");
  const std::string theirs = Header() + W("Задача  2\r\nдруг ученик\r\n");
  // The first attempt is overtaken, so at least one more is needed. The bound is a lower one,
  // which leaves the number of further attempts open.
  EXPECT_GE(EndOvertakenBy(1, theirs), 2);
  EXPECT_EQ(DiskFileServices().ReadAll(kSecondMailbox), Header() + W("Задача  1\r\nотговор\r\n"));
  EXPECT_EQ(DiskFileServices().ReadAll(kSecondMailbox + ".001"), theirs);
}

TEST(Exit, IdenticalSummariesOfLessonsEndingTogetherAreEachKept) {
  // Three other lessons of a shared account, with the very same answer.
  namespace fs = std::filesystem;
  const TemporaryCurrentFolder folder("lesson-exit");
  const std::string same = Header() + W("Задача  1\r\nотговор\r\n");
  // Three overtaken attempts and the one that succeeds make at least four.
  EXPECT_GE(EndOvertakenBy(3, same), 4);
  for (const std::string& name :
       {kSecondMailbox, kSecondMailbox + ".001", kSecondMailbox + ".002", kSecondMailbox + ".003"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DiskFileServices().ReadAll(name), same);
  }
  // One summary of this lesson and three of the others fill the plain name and .001 to .003; a
  // further file would mean that one was stored twice.
  EXPECT_FALSE(fs::exists(kSecondMailbox + ".004"));
}

// The same rule as above with real processes, where the order of their steps is left to the
// system. None may overwrite another, so the number of files must equal the number of lessons.
TEST(Exit, FourLessonsWithTheSameAnswersEndingAtOnceLeaveFourSummaries) {
  namespace fs = std::filesystem;
  const TemporaryCurrentFolder folder("lesson-exit");
  constexpr int kLessons = 4;
  // The starting signal: no byte is ever sent, and the end of the pipe's data is what releases the
  // children.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int k = 0; k < kLessons; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(start[1]);
      FixedDisk files;
      // Every lesson waits, ready to end, until all are: then they end together.
      const bool ended = EndWithOneAnswer(files, [&] {
        // read returns 0 only when no process holds the writing end any more. That is why each
        // child closes its own copy first; otherwise the children would keep one another waiting
        // after the parent has closed its end.
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(start[0], &byte, 1);
      });
      ::_exit(ended ? 0 : 1);
    }
    // Only the parent gets here. The child leaves through _exit, which runs no destructors, so it
    // cannot clear away the folder that all of them share.
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);  // the start for all of them at once
  for (const pid_t child : children) {
    int status = -1;
    ::waitpid(child, &status, 0);
    // A check that fails inside a child is recorded in the child's copy of the test state, so its
    // exit status is what tells the parent whether its lesson ended.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string same = Header() + W("Задача  1\r\nотговор\r\n");
  int summaries = 0;
  // Goes through everything in the folder, so a temporary file left by one of the lessons would
  // fail the test too.
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_EQ(name.rfind(kSecondMailbox, 0), 0u) << "a file beside the summaries";
    EXPECT_EQ(DiskFileServices().ReadAll(name), same);
    ++summaries;
  }
  EXPECT_EQ(summaries, kLessons);
}

// The lesson asks only when a typed answer would be lost. "кратк" has five letters, one fewer than
// a summary takes, so even a RAM disk, which gets no summary, brings no question. The network
// folder and the folder without write permission each give their own reason.
TEST(Exit, WhereNoSummaryCanBeWrittenTypedAnswersAreNotLeftBehindUnasked) {
  const struct {
    const char* what;
    DriveType drive;
    bool writable;
    const char* answer;
    // Whether a second question follows the exit question.
    bool asked;
    const char* why;
  } cases[] = {
      {"network", kDriveNetwork, true, "отговор", true, "тя е в мрежова папка"},
      {"not writable", kDriveFixed, false, "отговор", true, "нямате право да записвате в нея"},
      {"short answer", kDriveRamDisk, true, "кратк", false, ""},
      {"writable disk", kDriveFixed, true, "отговор", false, ""},
  };
  for (const auto& c : cases) {
    for (const MessageAnswer endAnyway : {No, Yes}) {
      SCOPED_TRACE(std::string(c.what) + (endAnyway == Yes ? " Yes" : " No"));
      ExitFixture f;
      f.SetFlags({12});
      f.files.driveType = c.drive;
      f.files.folderWritable = c.writable;
      f.store.List_Un[3].set(4, W(c.answer));
      Tavin& t = f.Start();
      f.platform.answers = {Yes};
      // The queue has to match the questions exactly, since it is checked to be empty after the
      // click.
      if (c.asked) f.platform.answers.push_back(endAnyway);
      t.Izhod.UserClick();
      EXPECT_TRUE(f.platform.answers.empty());
      if (c.asked) {
        EXPECT_EQ(
            f.platform.shown.back().text,
            W("Файлът с отговорите не може да бъде записан в папката на урока: ") + W(c.why) +
                W(".\r\nАко излезете сега, въведените отговори ще бъдат загубени.\r\nДа изляза ли въпреки това?"));
        EXPECT_EQ(f.platform.shown.back().buttons, MessageButtons::YesNo);
      }
      // Where nothing is asked the lesson ends for both values of endAnyway; where it asks, only
      // Yes ends it.
      EXPECT_EQ(f.platform.quitRequested, !c.asked || endAnyway == Yes);
      // Among these rows only "writable disk" has both a drive that gets summaries and a folder
      // that takes them.
      EXPECT_EQ(f.files.files.empty(), c.drive != kDriveFixed || !c.writable);
    }
  }
}

TEST(Exit, EndingFromOutsideWritesTheSummaryWithTheAnswerBeingTypedAndAsksNothing) {
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "summary written" : "no summary possible");
    ExitFixture f;
    f.SetAllFlags();
    f.ListTasks(15);
    f.files.folderWritable = writable;
    Tavin& t = f.Start();
    t.mnu_Wyprosi_Click();
    const std::size_t shown = f.platform.shown.size();
    // The answer is only in the field at this moment; the end has to collect it from there before
    // it writes the summary.
    f.session.tavin_n().Text_Un[0]->UserEdited(W("отговорът в полето"));
    t.EndLesson(EndCause::Signal);
    EXPECT_TRUE(f.platform.quitRequested);
    // Holds for the folder that takes no summary too: with an end from outside the loss of the
    // answers is not turned into a question.
    EXPECT_EQ(f.platform.shown.size(), shown);
    if (writable) {
      EXPECT_EQ(f.files.files.at(kFirstMailbox), Header() + W("Задача  1\r\nотговорът в полето\r\n"));  // flag 31 on
    } else {
      EXPECT_TRUE(f.files.files.empty());
    }
    t.EndLesson(EndCause::Signal);  // a second ending does nothing more
    EXPECT_EQ(f.platform.shown.size(), shown);
  }
}

// What the student has done when the bell rings, in every case below: typed an answer to task 1,
// moved to task 3 ("Да") and typed an answer to it, which is still only in the field.
struct BellFixture : ExitFixture {
  const std::string first = W("отговор на първа");
  const std::string third = W("отговор на трета");
  Tavin* t = nullptr;
  Tavin_n* w = nullptr;

  // The flags must be set before the start. The body then acts out the scene, with the one Yes
  // used up by the question about moving to another task, and the final check makes sure that the
  // question really came.
  explicit BellFixture(std::initializer_list<int> flags) {
    SetFlags(flags);
    ListTasks(15);
    t = &Start();
    t->mnu_Wyprosi_Click();
    w = &session.tavin_n();
    w->Text_Un[0]->UserEdited(first);
    platform.answers = {Yes};
    // Rows of the list count from 0 and tasks from 1, so row 2 is task 3.
    w->List_Un[1]->UserClick(2);
    w->Text_Un[0]->UserEdited(third);
    EXPECT_TRUE(platform.answers.empty());
  }
  // The summary expected in these cases, with the tasks in the order of their numbers. An empty
  // argument means that task 3 keeps the answer typed in its field.
  std::string BothAnswers(const std::string& thirdAnswer = {}) const {
    return Header() + W("Задача  1\r\n") + first + "\r\n" + W("Задача  3\r\n") +
           (thirdAnswer.empty() ? third : thirdAnswer) + "\r\n";
  }
  // The lesson is to end from outside while the box whose text starts with `text` is open.
  void EndWhileOpen(const std::string& text) {
    platform.whileOpen = [this, text](const MessageBoxRequest& box) {
      // Boxes with another text pass by, as does any box after the end, so the lesson is ended
      // once. Only the start of the text is compared, because a question may go on with details of
      // the case.
      if (platform.quitRequested || box.text.rfind(text, 0) != 0) return;
      t->EndLesson(EndCause::Signal);
      // Taken while the box is still open, so a test can see whether the answer it gets later
      // still changes a file.
      atTheEnd = files.files;
    };
  }
  // The files as they were right after the end.
  std::map<std::string, std::string> atTheEnd;
};

// Each row brings up one question or window, ends the lesson by a signal and expects the text in
// the field under task 3. That has to hold even while a move to another task is being asked about,
// since task 3 is on display until the move is made.
TEST(Exit, AnEndFromOutsideFilesTheAnswerInTheFieldUnderTheTaskOnDisplayWhateverIsOpen) {
  const std::string exitQuestion = W("Желаете ли изход от урока?");
  const struct {
    const char* what;
    std::initializer_list<int> flags;
    // Brings up what is open when the end comes; a question ends the lesson while it waits
    // (`question`), a window is open when the end comes after it.
    std::function<void(BellFixture&)> open;
    std::string question;    // the start of the question's text; empty: the end comes after `open`
    bool bothAnswers;        // the summary holds both answers (else: no summary can be written there)
    std::string third = {};  // task 3's answer there; empty: the one typed in its field
  } cases[] = {
      {"the switch question from the task list",
       {1, 11, 12},
       [](BellFixture& f) { f.w->List_Un[1]->UserClick(0); },
       W("Да премина ли"),
       true},
      {"the switch question from the task type window",
       {1, 8, 11, 12},
       [](BellFixture& f) {
         f.w->mnu_Tip_Wid_Click();
         f.session.tavin_Glos().Wremena[3]->UserClick(0);
       },
       W("Да премина ли"),
       true},
      {"the harder-task warning after the switch question",
       {1, 11, 12, 25},
       [](BellFixture& f) {
         // The store numbers tasks from 1, so entry 5 belongs to row 4, which is clicked below.
         f.store.Wremena[4].set(5, "2");
         // Passes the switch question, so that the warning behind it is the box that is open at
         // the end.
         f.platform.answers = {Yes};
         f.w->List_Un[1]->UserClick(4);
       },
       W("Задачата е с повишена"),
       true},
      {"the exit question",
       {1, 11, 12},
       [](BellFixture& f) {
         f.w->mnu_IzhodN_Click();
         f.t->Izhod.UserClick();
       },
       W("Желаете ли изход"),
       true},
      {"the question after a summary that could not be written",
       {1, 11, 12},
       [](BellFixture& f) {
         // Lets the first summary fail so that the question about it appears. The end during that
         // question meets the same file and fails again, which is why this row expects no summary.
         f.files.unwritable.insert(kSecondMailbox);
         f.w->mnu_IzhodN_Click();
         f.platform.answers = {Yes};
         f.t->Izhod.UserClick();
       },
       W("Файлът с отговорите ") + kSecondMailbox,
       false},
      {"the message that no author's solution can be saved",
       {1, 11, 12},
       [](BellFixture& f) { f.w->mnu_ZapReshen_Click(3); },
       W("За тази задача няма решение"),
       true},
      {"the message that the answer could not be saved",
       {1, 11, 12},
       [](BellFixture& f) {
         // Makes saving the answer to task 3 fail, so that the message about it is open when the
         // end comes.
         f.files.unwritable.insert("FOS9_03.TXT");
         f.w->mnu_ZapReshen_Click(2);
       },
       W("Отговорът не можа"),
       true},
      {"the consultant's solution on display",
       {1, 11, 12},
       [](BellFixture& f) { f.w->mnu_Konsultant_Click(); },
       "",
       true},
      {"the large-print viewer with the answer edited there",
       {1, 11, 12, 24},
       [](BellFixture& f) {
         f.w->Text_Un_GotFocus(0);
         f.w->mnu_Pylen_Ekran_Click();
         // The viewer's text is newer than the one in the field, so the row names it as the answer
         // the summary must hold.
         f.session.tavin_Zad().Obsho_Pole->UserEdited(W("написано в прозореца за четене"));
       },
       "",
       true,
       W("написано в прозореца за четене")},
      {"the picture window",
       {1, 11, 12},
       [](BellFixture& f) {
         const PictureHolder& picture = f.store.Grafika_G[1];
         f.session.tavin_Gra().ShowFullSize(picture, picture.width, picture.height, picture.width, picture.height,
                                            f.session.tavin());
       },
       "",
       true},
      {"the colour and font chooser over the lesson",
       {1, 7, 11, 12},
       [](BellFixture& f) {
         f.w->mnu_IzhodN_Click();
         f.t->mnu_Cwqt_Click();
       },
       "",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BellFixture f(c.flags);
    // Has to be in place before `open` runs, because the box appears, and the lesson ends, inside
    // that call.
    if (!c.question.empty()) f.EndWhileOpen(c.question);
    c.open(f);
    if (c.question.empty()) {
      // A window without a question leaves `open` to return normally, so the end is brought about
      // here, with the window still up.
      f.t->EndLesson(EndCause::Signal);
    } else {
      EXPECT_TRUE(f.platform.quitRequested) << "the question was not asked";
      // Whatever the open box answers after the end changes nothing on disk.
      EXPECT_EQ(f.files.files, f.atTheEnd);
    }
    EXPECT_TRUE(f.platform.quitRequested);
    if (c.bothAnswers) {
      EXPECT_EQ(f.files.files.at(kSecondMailbox), f.BothAnswers(c.third));
    } else {
      EXPECT_EQ(f.files.files.count(kSecondMailbox), 0u);
    }
    // Nothing was asked after the end.
    EXPECT_FALSE(f.platform.shown.empty());
    EXPECT_TRUE(c.question.empty() || f.platform.shown.back().text.rfind(c.question, 0) == 0);
  }
}

}  // namespace
}  // namespace lesson::testing
