// The point timer and the two ribbons, stepped tick by tick.
#include "lesson_fixture.h"

#include <gtest/gtest.h>

namespace lesson::testing {
namespace {

bool TimeRibbonShown(const Tavin& t) { return t.Shape_Lenta[0]->visible && t.Shape_Lenta[1]->visible; }
bool PlanRibbonShown(const Tavin& t) { return t.Shape_Lenta[2]->visible && t.Shape_Lenta[3]->visible; }

TEST(PointTimer, ATenSecondPointFromClickToRelease) {
  LessonFixture f;
  f.SetFlags({10, 13, 19});
  Tavin& t = f.Start();
  const int clears = f.platform.clipboardClears;
  f.Ticks(t, 25);  // before any point is chosen the timer only empties the clipboard
  EXPECT_EQ(f.platform.clipboardClears, clears + 25);
  EXPECT_FALSE(TimeRibbonShown(t));
  EXPECT_FALSE(PlanRibbonShown(t));

  t.List_Ur[0]->UserClick(0);
  EXPECT_FALSE(t.List_Ur[0]->enabled);
  EXPECT_EQ(t.TimeStep, 500);
  f.Ticks(t, 5);  // the first whole second after the click (tick 30)
  EXPECT_TRUE(TimeRibbonShown(t));
  EXPECT_EQ(t.PointSecondsLeft[1], 9);
  EXPECT_FALSE(t.mnu_Wyprosi.enabled);
  f.Ticks(t, 80);  // the ninth second
  EXPECT_EQ(t.PointSecondsLeft[1], 1);
  EXPECT_FALSE(PlanRibbonShown(t));
  f.Ticks(t, 10);  // the tenth: done, and the plan ribbon takes its first step
  EXPECT_EQ(t.PointDone[1], 1);
  EXPECT_EQ(t.PointsLeft, 4);
  EXPECT_TRUE(PlanRibbonShown(t));
  EXPECT_EQ(t.PointsCovered, 1);
  EXPECT_EQ(t.Shape_Lenta[2]->geometry.left, 360 + 2200);
  EXPECT_EQ(t.Shape_Lenta[3]->geometry.width, 15 + 2200);
  EXPECT_EQ(t.Shape_Lenta[0]->geometry.height, 0);
  EXPECT_EQ(t.Shape_Lenta[1]->geometry.top, 500);
  EXPECT_EQ(t.Shape_Lenta[1]->geometry.height, 5015);  // from 500 down to 5515
  EXPECT_TRUE(TimeRibbonShown(t));
  EXPECT_FALSE(t.List_Ur[0]->enabled);
  EXPECT_FALSE(t.mnu_Wyprosi.enabled);  // flag 16 is 0 and four points are left
  f.Ticks(t, 10);                       // the eleventh: the ribbon goes and the list is usable
  EXPECT_FALSE(TimeRibbonShown(t));
  EXPECT_TRUE(t.List_Ur[0]->enabled);
}

TEST(PointTimer, EveryTickEmptiesTheClipboard) {
  LessonFixture f;
  f.SetFlags({10, 13, 19});
  Tavin& t = f.Start();
  for (int i = 0; i < 140; ++i) {  // before a point, while it runs, at its end and after it
    if (i == 5) t.List_Ur[0]->UserClick(0);
    const int clears = f.platform.clipboardClears;
    f.Ticks(t, 1);
    EXPECT_EQ(f.platform.clipboardClears, clears + 1) << "tick " << i + 1;
  }
  EXPECT_EQ(t.PointDone[1], 1);
  EXPECT_TRUE(t.List_Ur[0]->enabled);
}

TEST(PointTimer, TimeStepFollowsThePointsLength) {
  LessonFixture f;
  f.SetFlags({10, 13, 17});
  Tavin& t = f.Start();
  t.List_Ur[0]->UserClick(1);  // 12 seconds
  EXPECT_EQ(t.TimeStep, 416);
  f.Ticks(t, 120);
  EXPECT_EQ(t.PointDone[2], 1);
  EXPECT_EQ(t.Shape_Lenta[0]->geometry.height, 8);  // what the integer step leaves over
}

TEST(PointTimer, PlanRibbonStepsOncePerPointAndTheRedPartGoesAfterTheLast) {
  LessonFixture f;
  f.SetFlags({10, 17, 19});
  for (int k = 1; k <= 5; ++k) f.store.Wremena[2].set(k, "1");
  Tavin& t = f.Start();
  EXPECT_EQ(t.PlanStep, 2200);
  for (int k = 0; k < 5; ++k) {
    t.List_Ur[0]->UserClick(k);
    f.Ticks(t, 10);
    EXPECT_EQ(t.PointsCovered, k + 1);
    EXPECT_EQ(t.Shape_Lenta[2]->visible, k < 4) << "after point " << k + 1;
  }
  EXPECT_EQ(t.Shape_Lenta[3]->geometry.width, 11015);
  EXPECT_EQ(t.RedWidth, 0);
  EXPECT_EQ(t.Label_U[1]->tooltip,
            W(" Лявата (зелената) част представя какъв материал от плана е преминат, а дясната (червената) – "
              "оставащия "));
  EXPECT_TRUE(t.mnu_Wyprosi.enabled);  // every point is done
  t.List_Ur[0]->UserClick(0);          // a done point again: no countdown, no further step
  f.Ticks(t, 10);
  EXPECT_EQ(t.PointsCovered, 5);
}

TEST(PointTimer, RibbonFlagsOff) {
  LessonFixture f;
  f.SetFlags({10, 16});  // flags 13 and 19 off
  f.store.Wremena[2].set(1, "2");
  Tavin& t = f.Start();
  EXPECT_TRUE(t.mnu_Wyprosi.enabled);  // flag 16 = 1: not disabled at start
  t.List_Ur[0]->UserClick(0);
  f.Ticks(t, 10);
  EXPECT_FALSE(TimeRibbonShown(t));
  EXPECT_TRUE(t.mnu_Wyprosi.enabled);  // not disabled while the point runs without its ribbon
  f.Ticks(t, 10);
  EXPECT_EQ(t.PointDone[1], 1);  // the countdown runs all the same
  EXPECT_FALSE(PlanRibbonShown(t));
  EXPECT_EQ(t.PointsCovered, 0);
}

TEST(PointTimer, TasksMenuWithFlag16) {
  for (const bool early : {false, true}) {
    LessonFixture f;
    f.SetFlags({10, 13, 17});
    if (early) f.SetFlags({16});
    for (int k = 1; k <= 5; ++k) f.store.Wremena[2].set(k, "1");
    Tavin& t = f.Start();
    EXPECT_EQ(t.mnu_Wyprosi.enabled, early);
    t.List_Ur[0]->UserClick(0);
    f.Ticks(t, 10);  // the last second of point 1: shown, then done in the same second
    EXPECT_EQ(t.mnu_Wyprosi.enabled, early) << "after one point, flag 16 = " << early;
    for (int k = 1; k < 5; ++k) {
      t.List_Ur[0]->UserClick(k);
      f.Ticks(t, 10);
    }
    EXPECT_TRUE(t.mnu_Wyprosi.enabled) << "after the whole plan, flag 16 = " << early;
  }
}

TEST(PointTimer, ChoosingARunningPointAgainRestartsOrResumesByFlag18) {
  for (const bool resume : {false, true}) {
    LessonFixture f;
    f.SetFlags({10, 17});
    if (resume) f.SetFlags({18});
    Tavin& t = f.Start();
    t.List_Ur[0]->UserClick(0);
    f.Ticks(t, 40);
    EXPECT_EQ(t.PointSecondsLeft[1], 6);
    t.List_Ur[0]->UserClick(1);
    f.Ticks(t, 10);
    t.List_Ur[0]->UserClick(0);
    EXPECT_EQ(t.PointSecondsLeft[1], resume ? 6 : 10) << "flag 18 = " << resume;
    EXPECT_EQ(t.RibbonSeconds, resume ? 6 : 10);
    EXPECT_EQ(t.PointSecondsLeft[2], 11);
  }
}

TEST(PointTimer, APointWithoutViewingTimeIsDoneAtOnceAndStartsNoRibbonRun) {
  for (const char* time : {"0", "", "-3"}) {
    LessonFixture f;
    f.SetFlags({10, 13, 19});
    for (int k = 2; k <= 5; ++k) f.store.Wremena[2].set(k, "1");
    f.store.Wremena[2].set(1, time);
    Tavin& t = f.Start();
    const int seconds = t.RibbonSeconds;
    t.List_Ur[0]->UserClick(0);
    EXPECT_EQ(t.RibbonSeconds, seconds) << '"' << time << '"';
    EXPECT_EQ(t.PointDone[1], 1) << '"' << time << '"';
    EXPECT_EQ(t.PointSecondsLeft[1], 0);
    EXPECT_EQ(t.PointsCovered, 1);
    f.Ticks(t, 10);
    EXPECT_FALSE(TimeRibbonShown(t));
    EXPECT_TRUE(t.List_Ur[0]->enabled);  // released at the next whole second
    for (int k = 1; k < 5; ++k) {
      t.List_Ur[0]->UserClick(k);
      f.Ticks(t, 20);  // a second to finish the point, one more to release the list
    }
    EXPECT_EQ(t.PointsLeft, 0);
    EXPECT_TRUE(t.mnu_Wyprosi.enabled) << "the plan is covered";
  }
}

}  // namespace
}  // namespace lesson::testing
