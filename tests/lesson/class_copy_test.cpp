// At the end of the lesson, after the summary, the run's files are handed in to the class folder, and
// the student is told how it went where the end allows a message.
#include "lesson_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

// Puts a recording function in place of the session's copy to the class folder, ends lessons in
// several ways, and checks what was handed over and what the student was told. The function notes
// during the call whether the summary already lay in the folder, which is how the order of the two
// steps is proved. Its result is set by each test; an empty one stands for a computer with no
// class folder set.
const std::string kSecondMailbox = LESSON_CONTACT_MAILBOX_2;

// One call of copyToClass, with what was true at the moment it came.
struct HandedIn {
  EndCause cause;
  std::string summary;
  bool summaryInFolder;  // the summary was in the lesson folder when the copy was asked for
};

// The function holds `this`, so a fixture must stay where it was built. It reads `outcome` when it
// is called, so a test may still change it after the constructor has run.
struct ClassCopyFixture : LessonFixture {
  std::vector<HandedIn> calls;
  std::optional<ClassCopyOutcome> outcome = ClassCopyOutcome{true, "/srv/klas/9a", ""};
  ClassCopyFixture() {
    session.copyToClass = [this](EndCause cause, const std::string& summary) {
      calls.push_back({cause, summary, files.files.count(kSecondMailbox) > 0});
      return outcome;
    };
  }
};

TEST(ClassCopy, EveryEndHandsInOnceAfterTheSummaryWithHowItEnded) {
  for (const EndCause cause : {EndCause::Exit, EndCause::Logout, EndCause::Signal, EndCause::Display}) {
    SCOPED_TRACE(EndCauseName(cause));
    ClassCopyFixture f;
    f.SetFlags({12});
    Tavin& t = f.Start();
    t.EndLesson(cause);
    // Ending again must do nothing; if it ran a second time, the size check below would find two
    // calls.
    t.EndLesson(cause);
    ASSERT_EQ(f.calls.size(), 1U);
    EXPECT_EQ(f.calls[0].cause, cause);
    EXPECT_EQ(f.calls[0].summary, kSecondMailbox);
    EXPECT_TRUE(f.calls[0].summaryInFolder);
    EXPECT_TRUE(f.platform.quitRequested);
  }
}

// Both ways to have no summary, the flag and the folder, still lead to one call, with an empty
// name in place of the file's.
TEST(ClassCopy, WithoutASummaryWrittenTheCopyNamesNone) {
  const struct {
    const char* name;
    bool flag12;
    bool writable;
  } cases[] = {{"flag 12 off", false, true}, {"folder not writable", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClassCopyFixture f;
    if (c.flag12) f.SetFlags({12});
    f.files.folderWritable = c.writable;
    f.Start().EndLesson(EndCause::Signal);
    ASSERT_EQ(f.calls.size(), 1U);
    EXPECT_EQ(f.calls[0].summary, "");
  }
}

TEST(ClassCopy, ExitTellsTheStudentWhetherTheCopyWentIn) {
  const struct {
    const char* name;
    std::optional<ClassCopyOutcome> outcome;
    std::optional<std::string> told;
  } cases[] = {
      {"went in", ClassCopyOutcome{true, "/srv/klas/9a", ""},
       "Копие на отговорите е предадено в папката на класа „/srv/klas/9a“."},
      {"failed",
       ClassCopyOutcome{false, "/srv/klas/9a",
                        "папката на класа „/srv/klas/9a“ не съществува или сървърът не е достъпен"},
       "Копие на отговорите не можа да бъде предадено в папката на класа: папката на класа „/srv/klas/9a“ не "
       "съществува или сървърът не е достъпен.\r\nОтговорите остават в папката на урока на този компютър; кажете на "
       "учителя."},
      {"no class folder set", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClassCopyFixture f;
    f.SetFlags({12});
    f.outcome = c.outcome;
    Tavin& t = f.Start();
    // The one answer is for the exit question, which comes before the summary and the copy.
    f.platform.answers = {Yes};
    t.Izhod.UserClick();
    ASSERT_EQ(f.calls.size(), 1U);
    EXPECT_EQ(f.calls[0].cause, EndCause::Exit);
    EXPECT_TRUE(f.platform.quitRequested);
    // With no class folder set nothing is said about a copy, so the exit question must still be
    // the last message shown.
    if (c.told) {
      EXPECT_EQ(f.platform.shown.back().text, W(*c.told));
      EXPECT_EQ(f.platform.shown.back().buttons, MessageButtons::Ok);
    } else {
      EXPECT_EQ(f.platform.shown.back().text, W("Желаете ли изход от урока?"));
    }
  }
}

TEST(ClassCopy, AnEndFromOutsideAsksAndTellsNothing) {
  ClassCopyFixture f;
  f.SetFlags({12});
  f.outcome = ClassCopyOutcome{false, "/srv/klas/9a", "няма разрешение за това"};
  Tavin& t = f.Start();
  // Counted after the start, so that the start's own messages do not enter the comparison.
  const std::size_t shown = f.platform.shown.size();
  t.EndLesson(EndCause::Logout);
  EXPECT_EQ(f.calls.size(), 1U);
  EXPECT_EQ(f.platform.shown.size(), shown);
}

TEST(ClassCopy, StayingInTheLessonHandsNothingIn) {
  ClassCopyFixture f;
  f.SetFlags({12});
  Tavin& t = f.Start();
  // The refusal has to take effect before the copy: answers of a lesson that goes on are not yet
  // final.
  f.platform.answers = {No};
  t.Izhod.UserClick();
  EXPECT_TRUE(f.calls.empty());
  EXPECT_FALSE(f.platform.quitRequested);
}

}  // namespace
}  // namespace lesson::testing
