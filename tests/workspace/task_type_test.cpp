// The task type window: its two lists built from the task list, and choosing a task from them.
#include "platform/collation.h"
#include "workspace_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

struct TaskTypeFixture : WorkspaceFixture {
  TaskTypeFixture() { SetCollationLocale("bg_BG"); }

  // Opens the workspace with the flags that make both lists usable, and then the task type window.
  Tavin_Glos& OpenTypes(std::initializer_list<int> more = {}) {
    SetFlags(more);
    Open({1, 8, 26});
    return OpenTypesAgain();
  }
  Tavin_Glos& OpenTypesAgain() {
    w->mnu_Tip_Wid->UserClick();
    return session.tavin_Glos();
  }
  // The position in list `index` of the window of the line that ends with task t's number.
  int LineOf(Tavin_Glos& g, int index, int t) const {
    const std::string end = W(" за задача ") + std::to_string(t);
    const auto& lines = g.Wremena[index]->list().entries();
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (lines[k].ends_with(end)) return static_cast<int>(k);
    ADD_FAILURE() << "no line for task " << t;
    return -1;
  }
  // The student clicks the line of task t in list `index`; `answers` answer the questions it asks.
  void ChooseLine(Tavin_Glos& g, int index, int t, std::initializer_list<MessageAnswer> answers = {}) {
    const int p = LineOf(g, index, t);
    platform.answers = answers;
    g.Wremena[index]->UserClick(p);
    EXPECT_TRUE(platform.answers.empty()) << "questions left unasked choosing the line of task " << t;
  }
};

std::vector<std::string> Lines(std::initializer_list<const char*> utf8) {
  std::vector<std::string> lines;
  for (const char* line : utf8) lines.push_back(W(line));
  return lines;
}

TEST(TaskTypeWindow, OpeningListsEveryTaskByLevelAndByKindInTextOrder) {
  TaskTypeFixture f;
  Tavin_Glos& g = f.OpenTypes();
  EXPECT_TRUE(g.visible());
  EXPECT_TRUE(f.w->visible()) << "the window does not take the workspace's place";
  EXPECT_EQ(g.Wremena[3]->selected(), -1);
  EXPECT_EQ(g.Wremena[5]->selected(), -1);
  EXPECT_EQ(g.Wremena[3]->tooltip, W(" Описва във възходящ ред сложността на задачите "));
  EXPECT_EQ(g.Wremena[5]->tooltip, W("  Описва във възходящ ред типа решение на задачите "));

  // Task numbers sort as text: 1, 13, 2; the captions the lists held at first are gone.
  EXPECT_EQ(
      f.store.Wremena[3].entries(),
      Lines({"Сложност 1 за задача 1", "Сложност 1 за задача 13", "Сложност 1 за задача 2", "Сложност 1 за задача 3",
             "Сложност 1 за задача 5", "Сложност 1 за задача 6", "Сложност 1 за задача 7", "Сложност 1 за задача 8",
             "Сложност 1 за задача 9", "Сложност 2 за задача 10", "Сложност 2 за задача 11", "Сложност 2 за задача 12",
             "Сложност 2 за задача 14", "Сложност 2 за задача 15", "Сложност 2 за задача 4"}));
  const auto& kinds = f.store.Wremena[5].entries();
  ASSERT_EQ(kinds.size(), 15u);
  EXPECT_EQ(kinds[0], W("дълго число за задача 15"));
  EXPECT_EQ(kinds[1], W("запис за задача 7"));
  // The stored kind "четене " keeps its trailing space, so its lines hold two spaces.
  EXPECT_EQ(kinds[f.LineOf(g, 5, 2)], W("четене  за задача 2"));
  EXPECT_EQ(kinds[f.LineOf(g, 5, 12)], W("числов триъгълник за задача 12"));
}

TEST(TaskTypeWindow, EveryOpeningRebuildsTheListsFromTheTaskListOfThatMoment) {
  TaskTypeFixture f;
  Tavin_Glos& first = f.OpenTypes();
  first.Close();
  f.desktop.CollectClosed();
  // Two extra tasks have joined the list, and a level was changed, since the first opening.
  for (int t = 16; t <= 17; ++t) f.store.List_Un[1].add(f.store.Uslowie_L[0].at(t));
  f.store.Wremena[4].set(13, "2");

  Tavin_Glos& g = f.OpenTypesAgain();
  EXPECT_EQ(f.store.Wremena[3].count(), 17);
  EXPECT_EQ(f.store.Wremena[5].count(), 17);
  EXPECT_EQ(std::vector<std::string>(f.store.Wremena[5].entries().begin(), f.store.Wremena[5].entries().begin() + 3),
            Lines({"дълго число за задача 15", "дълго число за задача 16", "дълго число за задача 17"}));
  EXPECT_EQ(f.store.Wremena[3].at(f.LineOf(g, 3, 13)), W("Сложност 2 за задача 13"));
  EXPECT_EQ(f.store.Wremena[3].at(1), W("Сложност 1 за задача 2"));
}

TEST(TaskTypeWindow, AChosenLineSelectsItsTaskAsTheTaskListWould) {
  const struct {
    const char* what;
    int list;
    int task;
    std::initializer_list<MessageAnswer> answers;
    int shown;             // the task on display afterwards
    double remainingTime;  // its clock afterwards
  } cases[] = {
      // Tasks 4 and 12 are of level 2: ten times their time values 3200 and 4800.
      {"level line of task 4, Yes", 3, 4, {Yes}, 4, 32000},
      {"kind line of task 12 (two digits), Yes", 5, 12, {Yes}, 12, 48000},
      {"kind line of task 4 (space and digit), Yes", 5, 4, {Yes}, 4, 32000},
      // Declining keeps task 2 with the time it had left, though the marker held a position, 3.
      {"level line of task 4, No", 3, 4, {No}, 2, 2995},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TaskTypeFixture f;
    f.Open({1, 8, 26});
    f.Choose(2, {Yes});
    f.Tick(50);
    ASSERT_NEAR(f.w->RemainingTime, 2995, 1e-6);
    Tavin_Glos& g = f.OpenTypesAgain();

    std::string markerAtQuestion;
    bool closedAtQuestion = false;
    f.platform.whileOpen = [&](const MessageBoxRequest&) {
      markerAtQuestion = f.store.List_Ur[1].at(2);
      closedAtQuestion = g.closed();
    };
    const std::size_t before = f.platform.shown.size();
    f.ChooseLine(g, c.list, c.task, c.answers);
    EXPECT_EQ(f.QuestionsSince(before), std::vector<std::string>{kSwitchQuestion});
    EXPECT_EQ(markerAtQuestion, std::to_string(c.task - 1));
    EXPECT_TRUE(closedAtQuestion);
    EXPECT_FALSE(f.session.TaskTypeWindowExists());

    EXPECT_EQ(f.w->CurrentTask, c.shown);
    EXPECT_EQ(f.w->List_Un[1]->selected(), c.shown - 1);
    EXPECT_EQ(f.w->Text_Un[2]->text(), f.Lines(c.shown, 2, 10));
    EXPECT_NEAR(f.w->RemainingTime, c.remainingTime, 1e-6);
    EXPECT_EQ(f.store.List_Ur[1].at(2), std::to_string(c.shown));
    f.desktop.CollectClosed();
  }
}

TEST(TaskTypeWindow, GoesWithTheWorkspaceSoOneClockRunsAtATime) {
  TaskTypeFixture f;
  f.SetFlags({16});
  Tavin& t = f.Start();
  const auto oneClock = [&](const char* step) {
    Tavin_n& w = f.session.tavin_n();
    EXPECT_NE(t.Timer1.enabled, w.Timer_n.enabled) << step;
    EXPECT_EQ(w.Timer_n.enabled, w.visible()) << step;
    EXPECT_EQ(t.Timer1.enabled, t.visible()) << step;
  };
  t.Show();
  oneClock("start-up");
  f.Open({1, 8, 26});
  oneClock("workspace opened");
  f.Tick(30);
  const double left = f.w->RemainingTime;
  Tavin_Glos& types = f.OpenTypesAgain();
  ASSERT_TRUE(types.visible());
  oneClock("task type window opened");

  // Back to the lesson: the task type window closes, so no line can be chosen in it over the lesson.
  f.w->mnu_IzhodN->UserClick();
  oneClock("back to the lesson");
  f.desktop.CollectClosed();
  EXPECT_FALSE(f.session.TaskTypeWindowExists());
  f.Ticks(t, 70);
  EXPECT_EQ(f.w->RemainingTime, left);

  // Even a task chosen by code while the workspace is hidden leaves its clock stopped.
  f.platform.answers = {Yes};
  f.w->List_Un[1]->SetSelected(3);
  EXPECT_EQ(f.w->CurrentTask, 4);
  oneClock("a task chosen in the hidden workspace");

  t.mnu_Wyprosi.UserClick();
  oneClock("workspace opened again");
  Tavin_Glos& again = f.OpenTypesAgain();
  f.ChooseLine(again, 3, 2, {Yes});
  EXPECT_EQ(f.w->CurrentTask, 2);
  oneClock("a line chosen in the workspace");
}

TEST(TaskTypeWindow, AHarderTaskChosenFromTheWindowIsWarnedAbout) {
  TaskTypeFixture f;
  Tavin_Glos& g = f.OpenTypes({25});
  const std::size_t before = f.platform.shown.size();
  f.ChooseLine(g, 3, 10, {Yes, No});
  EXPECT_EQ(f.QuestionsSince(before), (std::vector<std::string>{kSwitchQuestion, kHarderQuestion}));
  EXPECT_EQ(f.w->CurrentTask, 1);
  EXPECT_EQ(f.w->List_Un[1]->selected(), 0);
}

TEST(TaskTypeWindow, TheLineOfTheTaskOnDisplayOnlyClosesTheWindow) {
  TaskTypeFixture f;
  f.Open({1, 8, 26});
  f.Choose(1);  // the marker now holds task 1's number, which keeps its clock running
  f.Tick(30);
  Tavin_Glos& g = f.OpenTypesAgain();
  const double running = f.w->RemainingTime;
  const std::size_t before = f.platform.shown.size();
  f.ChooseLine(g, 5, 1);
  EXPECT_EQ(f.platform.shown.size(), before);
  EXPECT_TRUE(g.closed());
  EXPECT_EQ(f.w->RemainingTime, running);
  EXPECT_EQ(f.store.List_Ur[1].at(2), "1");
  // Nor does choosing task 1 in the task list afterwards start its clock again.
  f.Choose(1);
  EXPECT_EQ(f.w->RemainingTime, running);
}

TEST(TaskTypeWindow, EscapeClosesTheWindowChoosingNothing) {
  TaskTypeFixture f;
  Tavin_Glos& g = f.OpenTypes();
  f.Tick(10);
  const double running = f.w->RemainingTime;
  const std::size_t before = f.platform.shown.size();
  g.UserPressedEscape();
  EXPECT_FALSE(f.session.TaskTypeWindowExists());
  EXPECT_EQ(f.platform.shown.size(), before);
  EXPECT_EQ(f.w->CurrentTask, 1);
  EXPECT_EQ(f.w->RemainingTime, running);
  EXPECT_TRUE(f.w->Timer_n.enabled);
}

TEST(TaskTypeWindow, ChoosingALineClearsTheOtherListBeforeTheWindowCloses) {
  for (const int list : {3, 5}) {
    SCOPED_TRACE(list);
    const int other = list == 3 ? 5 : 3;
    TaskTypeFixture f;
    Tavin_Glos& g = f.OpenTypes();
    // A line of the other list is selected without running its handler.
    auto handler = std::move(g.Wremena[other]->onClick);
    g.Wremena[other]->onClick = nullptr;
    g.Wremena[other]->SetSelected(4);
    g.Wremena[other]->onClick = std::move(handler);
    ASSERT_EQ(g.Wremena[other]->selected(), 4);

    int otherAtClosing = 99;
    int chosenAtClosing = 99;
    g.onClosed = [&] {
      otherAtClosing = g.Wremena[other]->selected();
      chosenAtClosing = g.Wremena[list]->selected();
    };
    f.ChooseLine(g, list, 3, {Yes});
    EXPECT_EQ(otherAtClosing, -1);
    EXPECT_EQ(chosenAtClosing, f.LineOf(g, list, 3));
    EXPECT_EQ(f.w->CurrentTask, 3);
  }
}

TEST(TaskTypeWindow, ClosingKeepsTheStoreListsAndANewWindowFollowsTheFlags) {
  TaskTypeFixture f;
  f.SetFlags({1, 26});  // flag 8 stays off
  f.Open({});
  Tavin_Glos& first = f.OpenTypesAgain();
  EXPECT_FALSE(first.Wremena[3]->enabled);
  EXPECT_TRUE(first.Wremena[5]->enabled);
  f.store.Wremena[1].set(6, "0");  // a task whose time is over stays over
  f.ChooseLine(first, 5, 6, {Yes});
  ASSERT_FALSE(f.session.TaskTypeWindowExists());
  EXPECT_EQ(f.store.Wremena[3].count(), 15) << "the store keeps the lines after the window closed";
  f.desktop.CollectClosed();

  Tavin_Glos& again = f.OpenTypesAgain();
  EXPECT_TRUE(again.visible());
  EXPECT_FALSE(again.Wremena[3]->enabled) << "a window made anew must not lift flag 8";
  EXPECT_TRUE(again.Wremena[5]->enabled);
  again.Wremena[3]->UserClick(0);
  EXPECT_TRUE(again.visible());
  EXPECT_EQ(f.w->CurrentTask, 6);

  // The close button ends the window without choosing anything.
  EXPECT_TRUE(again.UserRequestedClose());
  EXPECT_FALSE(f.session.TaskTypeWindowExists());
  EXPECT_EQ(f.w->CurrentTask, 6);
}

}  // namespace
}  // namespace lesson::testing
