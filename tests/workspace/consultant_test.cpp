// "Консултант": the displayed task's time ends at once and its hint and the author's solution are shown.
#include "workspace_fixture.h"

#include <gtest/gtest.h>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

struct ConsultantFixture : WorkspaceFixture {
  void Consult() { w->mnu_Konsultant->UserClick(); }
  // A lesson started with the first tasks listed and the workspace created, but not opened.
  Tavin_n& CreateOnly(int tasks) {
    SetFlags({1});
    ListTasks(tasks);
    Start();
    w = &session.tavin_n();
    return *w;
  }
};

TEST(Consultant, EndsTheRunningTaskAndShowsHintAndSolutionWhateverFlags5And6Say) {
  // Of the lesson's tasks, 1 and 15 have solution lines; the list of task 3 ends before its solution
  // would start, so its field says that the author gives none, whatever flag 6 says.
  const struct {
    int task;
    std::initializer_list<int> flags;
  } cases[] = {{1, {}}, {15, {}}, {15, {5, 6}}, {3, {}}, {3, {6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "task " << c.task << ", " << c.flags.size() << " flags");
    ConsultantFixture f;
    f.SetFlags(c.flags);
    Tavin_n& w = f.Open({1, 11});
    if (c.task != 1) f.Choose(c.task, {Yes});
    f.Tick(10);
    ASSERT_FALSE(w.Text_Un[0]->readOnly);
    ASSERT_NE(w.Chasownik_Label[0]->caption, "");

    f.Consult();
    EXPECT_TRUE(w.Text_Un[0]->readOnly);
    EXPECT_EQ(f.store.Wremena[1].at(c.task), "0");
    EXPECT_EQ(w.RemainingTime, 0);
    EXPECT_EQ(w.Chasownik_Label[0]->caption, "");
    EXPECT_EQ(w.Text_Un[4]->text(), f.Hint(c.task));
    EXPECT_EQ(w.Text_Un[3]->text(), f.RevealedSolution(c.task));
    EXPECT_EQ(w.PictureKind, 2);
    EXPECT_TRUE(w.mnu_ZapReshen[3]->visible);
    EXPECT_TRUE(w.mnu_All_zadachi->enabled);

    // The clock does nothing more for this task but empty the clipboard.
    const int clears = f.platform.clipboardClears;
    f.Tick(30);
    EXPECT_EQ(f.platform.clipboardClears, clears + 30);
    EXPECT_EQ(w.RemainingTime, 0);
    EXPECT_EQ(w.Chasownik_Label[0]->caption, "");
    const std::string shown = f.RevealedSolution(c.task);
    EXPECT_EQ(w.Text_Un[3]->text(), shown);

    // "Решение на автора" saves the author's solution the field shows; with no solution on display
    // (nothing, or the notice) it writes nothing and says so.
    const bool solution = !f.Solution(c.task).empty();
    const std::string name = std::string("FOS9_") + (c.task < 10 ? "0" : "") + std::to_string(c.task) + ".TXT";
    f.files.files[name] = "saved earlier";
    const std::size_t boxes = f.platform.shown.size();
    w.mnu_ZapReshen[3]->UserClick();
    EXPECT_EQ(f.files.files[name], solution ? shown : "saved earlier");
    EXPECT_EQ(f.platform.shown.size(), boxes + (solution ? 0 : 1));
  }
}

TEST(Consultant, ShowsTheSolutionsIllustrationAtOnceAndKeepsItForTheFullSizeView) {
  ConsultantFixture f;
  Tavin_n& w = f.Open({1});
  f.Choose(12, {Yes});
  const tk::Picture illustration = f.store.Grafika_G[2].picture;
  ASSERT_NE(illustration, nullptr);
  ASSERT_NE(f.store.Grafika_G[0].picture, illustration);
  // The second time only restores the illustration, which another picture had replaced.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    w.Picture_Un[0]->picture = f.store.Grafika_G[3].picture;
    f.Consult();
    EXPECT_EQ(w.Picture_Un[0]->picture, illustration);
    EXPECT_EQ(f.store.Grafika_G[0].picture, illustration);
    EXPECT_EQ(w.Text_Un[3]->text(), f.RevealedSolution(12));
  }
}

TEST(Consultant, AfterTheTimeRanOutOnlyTheIllustrationAndTheTwoMenuItemsChange) {
  // The field that the time-out filled, with the solution or with the notice, is left as it is.
  for (const bool solutions : {true, false}) {
    SCOPED_TRACE(solutions ? "flag 6 on" : "flag 6 off");
    ConsultantFixture f;
    f.SetTask(15, "1", "5", "1");
    f.store.Spi_GR[2].set(15, "6");  // task 15's solution with an illustration
    if (solutions) f.SetFlags({6});
    Tavin_n& w = f.Open({1, 5});
    f.Choose(15, {Yes});
    f.Tick(12);
    const std::string revealed = solutions ? f.Solution(15) : kNoSolution;
    ASSERT_NE(revealed, "");
    ASSERT_EQ(w.Text_Un[3]->text(), revealed);
    ASSERT_TRUE(w.Text_Un[0]->readOnly);
    const std::string hint = w.Text_Un[4]->text();
    const std::string caption = w.Chasownik_Label[0]->caption;
    const double remaining = w.RemainingTime;
    w.Picture_Un[0]->picture = nullptr;

    f.Consult();
    EXPECT_EQ(w.Text_Un[3]->text(), revealed);
    EXPECT_EQ(w.Text_Un[4]->text(), hint);
    EXPECT_EQ(w.Chasownik_Label[0]->caption, caption);
    EXPECT_EQ(w.RemainingTime, remaining);
    EXPECT_EQ(w.Picture_Un[0]->picture, f.store.Grafika_G[6].picture);
    EXPECT_TRUE(w.mnu_ZapReshen[3]->visible);
    EXPECT_TRUE(w.mnu_All_zadachi->enabled);
  }
}

TEST(Consultant, WithNoTaskSelectedDisplaysTaskOneFirst) {
  ConsultantFixture f;
  Tavin_n& w = f.CreateOnly(15);
  ASSERT_EQ(w.List_Un[1]->selected(), -1);
  ASSERT_EQ(w.Text_Un[2]->text(), "");
  const std::size_t before = f.platform.shown.size();
  f.Consult();
  EXPECT_EQ(f.platform.shown.size(), before) << "task 1 is displayed without the switch question";
  EXPECT_EQ(w.List_Un[1]->selected(), 0);
  EXPECT_EQ(w.CurrentTask, 1);
  EXPECT_EQ(w.Text_Un[2]->text(), f.Lines(1, 2, 10));
  EXPECT_EQ(f.store.Wremena[1].at(1), "0");
  EXPECT_EQ(w.RemainingTime, 0);
  EXPECT_TRUE(w.Text_Un[0]->readOnly);
  EXPECT_EQ(w.Text_Un[3]->text(), f.Solution(1));
}

TEST(Consultant, WithAnEmptyTaskListChangesNothing) {
  ConsultantFixture f;
  Tavin_n& w = f.CreateOnly(0);
  const auto times = f.store.Wremena[1].entries();
  const bool readOnly = w.Text_Un[0]->readOnly;
  const bool extras = w.mnu_All_zadachi->enabled;
  f.Consult();
  EXPECT_EQ(f.store.Wremena[1].entries(), times);
  EXPECT_EQ(w.Text_Un[0]->readOnly, readOnly);
  EXPECT_FALSE(w.mnu_ZapReshen[3]->visible);
  EXPECT_EQ(w.mnu_All_zadachi->enabled, extras);
  EXPECT_EQ(w.Text_Un[3]->text(), "");
}

TEST(Consultant, AConsultedTaskChosenAgainLaterFollowsTheOrdinaryTimeOutRules) {
  ConsultantFixture f;
  Tavin_n& w = f.Open({1, 5});  // flag 6 off
  f.Choose(15, {Yes});
  f.Consult();
  ASSERT_NE(f.Solution(15), "");
  ASSERT_EQ(w.Text_Un[3]->text(), f.Solution(15));

  f.Choose(3, {Yes});
  EXPECT_FALSE(w.mnu_ZapReshen[3]->visible);
  EXPECT_TRUE(w.mnu_All_zadachi->enabled) << "stays enabled until it is used";
  EXPECT_FALSE(w.Text_Un[0]->readOnly);
  EXPECT_EQ(w.RemainingTime, 3000);

  // Task 15's time value is "0": its clock starts at 0 and ends at the next tick, and its solution
  // then falls under flag 6 like any other time-out.
  f.Choose(15, {Yes});
  EXPECT_EQ(w.RemainingTime, 0);
  EXPECT_EQ(w.Text_Un[3]->text(), "");
  f.Tick(1);
  EXPECT_TRUE(w.Text_Un[0]->readOnly);
  EXPECT_EQ(w.Text_Un[3]->text(), kNoSolution);
}

}  // namespace
}  // namespace lesson::testing
