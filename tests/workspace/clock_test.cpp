// The task clock: countdown, hint, end of the time and the reveal of the solution, stepped tick by tick.
#include "workspace_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

TEST(TaskClock, TaskOneCountsDownShowsItsHintAndEndsWithItsSolution) {
  for (const bool hints : {true, false}) {
    SCOPED_TRACE(hints ? "flag 5 on" : "flag 5 off");
    WorkspaceFixture f;
    f.SetTask(1, "20", "5", "1");
    if (hints) f.SetFlags({5});
    Tavin_n& w = f.Open({1});  // flag 6 stays off
    const tk::Label& label = *w.Chasownik_Label[0];

    f.Tick(1);
    EXPECT_EQ(label.caption, "19");
    f.Tick(14);
    EXPECT_EQ(label.caption, "18");
    f.Tick(10);
    EXPECT_EQ(label.caption, "17");
    f.Tick(14);  // 3.9 seconds
    EXPECT_EQ(w.Text_Un[4]->text(), "");
    f.Tick(2);  // 4.1 seconds
    EXPECT_EQ(w.Text_Un[4]->text(), hints ? f.Hint(1) : "");
    EXPECT_EQ(f.store.Wremena[0].at(1), hints ? "0" : "5");

    f.Tick(199 - 41);
    EXPECT_EQ(label.caption, "0");
    f.Tick(1);  // the 200th tick leaves a remainder just below 0, which is no second less
    EXPECT_LT(w.RemainingTime, 0);
    EXPECT_EQ(label.caption, "0");
    EXPECT_FALSE(w.Text_Un[0]->readOnly);
    EXPECT_EQ(w.Text_Un[3]->text(), "");

    f.Tick(1);
    EXPECT_TRUE(w.Text_Un[0]->readOnly);
    ASSERT_EQ(w.Text_Un[3]->text(), f.Solution(1));
    EXPECT_TRUE(w.Text_Un[3]->text().starts_with("\r\n" + W("/* Копиране на текстов файл знак по знак */") + "\r\n"));
    EXPECT_EQ(f.store.Wremena[1].at(1), "0");
    EXPECT_EQ(f.store.Wremena[0].at(1), "0");
    EXPECT_EQ(w.PictureKind, 2);
    EXPECT_EQ(w.Picture_Un[0]->picture, f.store.Grafika_W[1].picture);
    EXPECT_EQ(w.Text_Un[4]->text(), hints ? f.Hint(1) : "");

    f.Tick(60);
    EXPECT_EQ(label.caption, "0");
    EXPECT_EQ(w.Text_Un[3]->text(), f.Solution(1));
  }
}

TEST(TaskClock, AtTheEndOfALaterTaskFlag6DecidesBetweenSolutionAndNotice) {
  const struct {
    int task;
    bool solutions;
    bool notice;
  } cases[] = {{3, false, true}, {15, false, true}, {15, true, false}, {3, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "task " << c.task << ", flag 6 " << c.solutions);
    WorkspaceFixture f;
    f.SetTask(c.task, "2", "9", "1");
    if (c.solutions) f.SetFlags({6});
    Tavin_n& w = f.Open({1});
    f.Choose(c.task, {Yes});
    f.Tick(25);
    EXPECT_TRUE(w.Text_Un[0]->readOnly);
    // Task 3 has no solution lines, so with flag 6 on its field says that the author gives none.
    EXPECT_EQ(w.Text_Un[3]->text(), c.notice ? kNoSolution : f.RevealedSolution(c.task));
  }
  WorkspaceFixture f;
  EXPECT_NE(f.Solution(15), "");
  EXPECT_EQ(f.RevealedSolution(3), kNoAuthorsSolution);
}

TEST(TaskClock, AfterATaskWithoutASolutionIsOverTheGlossaryKeepsItsPictures) {
  // Tasks 2 to 14 have no author's solution. Once such a task is over the ticks leave the shared
  // picture box alone, so a term chosen then keeps its picture.
  for (const int task : {3, 7}) {
    SCOPED_TRACE(task);
    WorkspaceFixture f;
    f.SetTask(task, "1", "9", "1");
    Tavin_n& w = f.Open({1, 4, 6});
    f.Choose(task, {Yes});
    f.Tick(15);
    ASSERT_TRUE(w.Text_Un[0]->readOnly);
    EXPECT_EQ(w.Text_Un[3]->text(), kNoAuthorsSolution);
    const auto& terms = f.store.List_Un[0].entries();
    const auto term = std::find(terms.begin(), terms.end(), W("логически операции"));
    ASSERT_NE(term, terms.end());
    w.List_Un[0]->UserClick(static_cast<int>(term - terms.begin()));
    const tk::Picture termPicture = f.store.Grafika_G[3].picture;
    ASSERT_NE(termPicture, f.store.Grafika_W[1].picture);
    ASSERT_EQ(w.Picture_Un[0]->picture, termPicture);
    f.Tick(20);
    EXPECT_EQ(w.Picture_Un[0]->picture, termPicture);
    EXPECT_EQ(w.PictureKind, 0);
    EXPECT_EQ(w.Text_Un[3]->text(), kNoAuthorsSolution);
  }
}

TEST(TaskClock, TheHintFieldShowsTheHintItselfFirst) {
  // The field is one line high on small screens: the line it shows first is the hint's own.
  WorkspaceFixture f;
  f.SetTask(1, "20", "1", "1");
  Tavin_n& w = f.Open({1, 5});
  f.Tick(5);
  const std::string& shown = w.Text_Un[4]->text();
  ASSERT_EQ(shown, f.Hint(1));
  std::size_t start = 0;
  for (int line = 0; line < w.Text_Un[4]->firstShownLine; ++line) start = shown.find("\r\n", start) + 2;
  EXPECT_EQ(shown.substr(start), f.store.Uslowie_L[1].at(0));
}

TEST(TaskClock, TheLevelMultipliesTheTimeAndDelaysTheHint) {
  // Level 2, time value 30: the clock starts at 300 s; the hint with delay 2 comes after 289 s, with
  // delay 5 not before the time runs out.
  const struct {
    const char* delay;
    int lastTickWithout;  // ticks after which there is still no hint
    int firstTickWith;    // 0: none before the end
  } cases[] = {{"2", 2889, 2891}, {"5", 3000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    WorkspaceFixture f;
    f.SetTask(1, "30", c.delay, "2");
    Tavin_n& w = f.Open({1, 5});
    EXPECT_EQ(w.RemainingTime, 300);
    f.Tick(c.lastTickWithout);
    EXPECT_EQ(w.Text_Un[4]->text(), "");
    if (c.firstTickWith > 0) {
      f.Tick(c.firstTickWith - c.lastTickWithout);
      EXPECT_EQ(w.Text_Un[4]->text(), f.Hint(1));
    } else {
      f.Tick(10);
      EXPECT_TRUE(w.Text_Un[0]->readOnly);
      EXPECT_EQ(w.Text_Un[4]->text(), "");
    }
  }
}

TEST(TaskClock, TimeFactorOfEachLevel) {
  const struct {
    const char* level;
    double clock;
  } cases[] = {{"0", 30}, {"1", 30}, {"2", 300}, {"3", 30000}, {"9", 30000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    WorkspaceFixture f;
    f.SetTask(1, "30", "5", c.level);
    Tavin_n& w = f.Open({1});
    EXPECT_EQ(w.RemainingTime, c.clock);
    f.Tick(1);
    EXPECT_EQ(w.HintDelay, 5 * c.clock / 30);
  }
  EXPECT_EQ(Tavin_n::TimeFactor(1.5), 10);
  EXPECT_EQ(Tavin_n::TimeFactor(2.5), 1000);
}

TEST(TaskClock, ATaskWhoseTimeRanOutEarlierIsRevealedAtTheNextTick) {
  const struct {
    bool hints;
    bool solutions;
  } cases[] = {{true, false}, {false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flag 5 " << c.hints << ", flag 6 " << c.solutions);
    WorkspaceFixture f;
    f.SetTask(4, "1", "9", "1");
    f.SetTask(2, "1", "9", "1");
    f.SetTask(15, "1", "9", "1");
    if (c.hints) f.SetFlags({5});
    if (c.solutions) f.SetFlags({6});
    Tavin_n& w = f.Open({1});
    const int earlier = c.solutions ? 15 : 4;  // task 15 has solution lines
    f.Choose(earlier, {Yes});
    f.Tick(15);
    ASSERT_EQ(f.store.Wremena[1].at(earlier), "0");
    f.Choose(2, {Yes});
    EXPECT_FALSE(w.Text_Un[0]->readOnly);
    f.Tick(15);
    ASSERT_TRUE(w.Text_Un[0]->readOnly);

    f.Choose(earlier, {Yes});
    EXPECT_TRUE(w.Text_Un[0]->readOnly);
    EXPECT_EQ(w.Text_Un[3]->text(), "");
    EXPECT_EQ(w.Text_Un[4]->text(), "");
    w.Chasownik_Label[0]->caption = "5";
    f.Tick(1);
    EXPECT_EQ(w.Chasownik_Label[0]->caption, "");
    EXPECT_EQ(w.RemainingTime, 0);
    EXPECT_EQ(w.Text_Un[4]->text(), c.hints ? f.Hint(earlier) : "");
    EXPECT_EQ(w.Text_Un[3]->text(), c.solutions ? f.RevealedSolution(earlier) : kNoSolution);
  }
}

TEST(TaskClock, ATaskWithTimeValueZero) {
  // After a running task the answer field stays editable and the clock of 0 ends at the next tick;
  // after a task that is over the field stays read-only and the next tick reveals.
  for (const bool previousOver : {false, true}) {
    SCOPED_TRACE(previousOver ? "previous task over" : "previous task running");
    WorkspaceFixture f;
    f.SetTask(3, "0", "0", "1");
    f.SetTask(2, "1", "9", "1");
    Tavin_n& w = f.Open({1});
    if (previousOver) {
      f.Choose(2, {Yes});
      f.Tick(15);
      ASSERT_TRUE(w.Text_Un[0]->readOnly);
    }
    f.Choose(3, {Yes});
    EXPECT_EQ(w.Text_Un[0]->readOnly, previousOver);
    EXPECT_EQ(w.RemainingTime, 0);
    f.Tick(1);
    EXPECT_TRUE(w.Text_Un[0]->readOnly);
    EXPECT_EQ(w.Text_Un[3]->text(), kNoSolution);
  }
}

TEST(TaskClock, EveryTickEmptiesTheClipboard) {
  WorkspaceFixture f;
  f.SetTask(1, "1", "0", "1");
  Tavin_n& w = f.Open({1});
  for (int i = 0; i < 30; ++i) {  // running, at its end, and with the solution on display
    const int clears = f.platform.clipboardClears;
    f.Tick(1);
    EXPECT_EQ(f.platform.clipboardClears, clears + 1) << "tick " << i + 1;
  }
  EXPECT_NE(w.Text_Un[3]->text(), "");
}

}  // namespace
}  // namespace lesson::testing
