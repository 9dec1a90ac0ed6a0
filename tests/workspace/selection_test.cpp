// Glossary and task selection in the workspace, and the decoding of task lines.
#include "config/solution_cipher.h"
#include "workspace_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

TEST(TermSelection, ShowsTheDefinitionAndPictureOfTheChosenTerm) {
  const struct {
    const char* term;
    int index;
    int picture;  // 0: the placeholder
  } cases[] = {{"fgetc", 16, 0}, {"логически операции", 3, 3}, {"break", 11, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    WorkspaceFixture f;
    Tavin_n& w = f.Open({1, 4});
    const auto& terms = f.store.List_Un[0].entries();
    // The position in the term list and the number of the definition are separate values: p is
    // what the marker must hold, c.index what TermIndex must hold. Searching by text keeps the
    // test independent of the list's order. An unknown term would give p equal to the list's size,
    // which the next check catches.
    const int p = static_cast<int>(std::find(terms.begin(), terms.end(), W(c.term)) - terms.begin());
    ASSERT_LT(p, static_cast<int>(terms.size()));
    w.Picture_Un[0]->picture = f.store.Grafika_G[1].picture;  // so that every outcome is a change
    ASSERT_NE(w.Picture_Un[0]->picture, nullptr);
    w.List_Un[0]->UserClick(p);
    EXPECT_EQ(w.Text_Un[1]->text(), f.store.Glos[c.index]);
    EXPECT_EQ(w.TermIndex, c.index);
    EXPECT_EQ(w.PictureKind, 0);
    EXPECT_EQ(f.store.List_Ur[1].at(1), std::to_string(p));
    EXPECT_EQ(w.Picture_Un[0]->picture,
              c.picture == 0 ? f.store.Grafika_W[1].picture : f.store.Grafika_G[c.picture].picture);
  }
}

TEST(TaskSelection, TheFirstTaskShowsAnEmptyLineAndItsNineStatementLines) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  EXPECT_EQ(w.CurrentTask, 1);
  EXPECT_EQ(w.Text_Un[2]->text(), f.Lines(1, 2, 10));
  EXPECT_EQ(w.Text_Un[2]->text().substr(0, 2), "\r\n");
  EXPECT_EQ(std::count(w.Text_Un[2]->text().begin(), w.Text_Un[2]->text().end(), '\n'), 9);
  EXPECT_EQ(w.Picture_Un[0]->picture, f.store.Grafika_W[1].picture);
  EXPECT_EQ(w.PictureKind, 1);
  EXPECT_EQ(w.RemainingTime, 20);
  EXPECT_EQ(f.store.List_Ur[1].at(2), "0");  // the opening stores the position
  EXPECT_TRUE(w.Timer_n.enabled);
}

TEST(TaskSelection, TheSwitchQuestionKeepsOrLeavesTheTaskWithItsAnswer) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  f.Choose(2, {Yes});
  w.Text_Un[0]->UserEdited(W("отговор две"));
  f.Tick(30);
  const double running = w.RemainingTime;
  ASSERT_NEAR(running, 2997, 1e-6);

  // No: task 2 stays on display with its clock, which stands still while the question is open.
  bool pausedWhileOpen = false;
  // The timer's state is read before the ticks are sent. If the clock were running, these 25 ticks
  // would take off 2.5 seconds and turn 2997 into 2994.5.
  f.platform.whileOpen = [&](const MessageBoxRequest&) {
    pausedWhileOpen = !w.Timer_n.enabled;
    f.Tick(25);
  };
  const std::size_t before = f.platform.shown.size();
  f.Choose(5, {No});
  EXPECT_EQ(f.QuestionsSince(before), std::vector<std::string>{kSwitchQuestion});
  EXPECT_TRUE(pausedWhileOpen);
  EXPECT_TRUE(w.Timer_n.enabled);
  EXPECT_EQ(w.List_Un[1]->selected(), 1);
  EXPECT_EQ(w.CurrentTask, 2);
  EXPECT_EQ(w.RemainingTime, running);
  EXPECT_EQ(w.Text_Un[0]->text(), W("отговор две"));
  EXPECT_EQ(w.Text_Un[2]->text(), f.Lines(2, 2, 10));
  // Left in place, the callback would run again for the questions that follow and send ticks
  // during them too.
  f.platform.whileOpen = nullptr;
  f.Tick(1);
  EXPECT_LT(w.RemainingTime, running);

  // Yes: task 5 with its own clock and answer; task 2's answer is kept.
  f.Choose(5, {Yes});
  EXPECT_EQ(w.CurrentTask, 5);
  EXPECT_EQ(f.store.List_Un[3].at(2), W("отговор две"));
  EXPECT_EQ(w.RemainingTime, 3400);
  EXPECT_EQ(w.Text_Un[2]->text(), f.Lines(5, 2, 10));
  w.Text_Un[0]->UserEdited("five");
  f.Choose(2, {Yes});
  EXPECT_EQ(w.Text_Un[0]->text(), W("отговор две"));
  EXPECT_EQ(f.store.List_Un[3].at(5), "five");
  f.Choose(5, {Yes});
  EXPECT_EQ(w.Text_Un[0]->text(), "five");
}

TEST(TaskSelection, DecliningToLeaveTaskOneKeepsItsClockWhateverTheMarkerHolds) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  f.Tick(5);
  ASSERT_EQ(w.Chasownik_Label[0]->caption, "19");
  // The opening left the position 0 in the marker; task 1 displayed again keeps its time all the same.
  ASSERT_EQ(f.store.List_Ur[1].at(2), "0");
  f.Choose(3, {No});
  EXPECT_EQ(w.List_Un[1]->selected(), 0);
  EXPECT_EQ(w.CurrentTask, 1);
  // Declining displays task 1 again and changes the marker from the list position 0 to the task
  // number 1. The clock still goes on from 19.5 and does not return to 20; the caption shows 19
  // because it drops the fraction.
  EXPECT_EQ(f.store.List_Ur[1].at(2), "1");
  EXPECT_EQ(w.Chasownik_Label[0]->caption, "19");
  EXPECT_NEAR(w.RemainingTime, 19.5, 1e-9);
  f.Tick(5);
  // Ten steps of 0.1 down from 20 may end just above or just below 19 in floating point, so the
  // caption could be "19" or "18". It is read here and compared with itself after the question.
  const std::string caption = w.Chasownik_Label[0]->caption;
  f.Choose(3, {No});
  EXPECT_EQ(w.Chasownik_Label[0]->caption, caption);
  EXPECT_NEAR(w.RemainingTime, 19, 1e-9);
}

TEST(TaskSelection, StayingOnAHarderTaskAsksNothingAboutIt) {
  // Task 4 is of level 2, task 10 too; task 2 of level 1. The student on task 4 declines to leave it,
  // or agrees to leave it for task 10 and then declines that harder task.
  const struct {
    const char* what;
    int to;
    std::vector<MessageAnswer> answers;
    std::vector<std::string> asked;
  } cases[] = {
      {"to task 2, No", 2, {No}, {kSwitchQuestion}},
      {"to task 10, No", 10, {No}, {kSwitchQuestion}},
      {"to task 10, Yes, No", 10, {Yes, No}, {kSwitchQuestion, kHarderQuestion}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkspaceFixture f;
    f.SetFlags({25});
    Tavin_n& w = f.Open({1});
    // Tasks 4 and 10 are both of level 2, yet the last case expects the harder-task question. It
    // therefore depends on the level of the task chosen, not on a comparison with the task being
    // left.
    ASSERT_EQ(f.store.Wremena[4].at(10), "2");
    f.Choose(4, {Yes, Yes});
    f.Tick(30);
    const double left = w.RemainingTime;
    const std::size_t before = f.platform.shown.size();
    f.platform.answers.assign(c.answers.begin(), c.answers.end());
    w.List_Un[1]->UserClick(c.to - 1);
    EXPECT_TRUE(f.platform.answers.empty());
    EXPECT_EQ(f.QuestionsSince(before), c.asked);
    EXPECT_EQ(w.CurrentTask, 4);
    EXPECT_EQ(w.List_Un[1]->selected(), 3);
    EXPECT_EQ(w.Text_Un[2]->text(), f.Lines(4, 2, 10));
    EXPECT_EQ(w.RemainingTime, left);
  }
}

TEST(TaskSelection, TheHarderTaskQuestionComesOnlyWithFlag25) {
  const struct {
    bool warn;
    std::vector<MessageAnswer> answers;
    std::vector<std::string> asked;
    int shown;  // the task on display afterwards
  } cases[] = {
      {false, {Yes}, {kSwitchQuestion}, 4},
      {true, {Yes, Yes}, {kSwitchQuestion, kHarderQuestion}, 4},
      {true, {Yes, No}, {kSwitchQuestion, kHarderQuestion}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flag 25 " << c.warn << ", " << c.answers.size() << " answers");
    WorkspaceFixture f;
    if (c.warn) f.SetFlags({25});
    Tavin_n& w = f.Open({1});
    ASSERT_EQ(f.store.Wremena[4].at(2), "1");
    ASSERT_EQ(f.store.Wremena[4].at(4), "2");
    f.Choose(2, {Yes});
    w.Text_Un[0]->UserEdited("two");
    f.Tick(10);
    const std::size_t before = f.platform.shown.size();
    f.platform.answers.assign(c.answers.begin(), c.answers.end());
    w.List_Un[1]->UserClick(3);
    EXPECT_TRUE(f.platform.answers.empty());
    EXPECT_EQ(f.QuestionsSince(before), c.asked);
    EXPECT_EQ(w.CurrentTask, c.shown);
    EXPECT_EQ(w.List_Un[1]->selected(), c.shown - 1);
    EXPECT_EQ(w.Text_Un[2]->text(), f.Lines(c.shown, 2, 10));
    // After a refusal task 2 is back with its answer, and its clock shows 3000 less the 1 second
    // of ten ticks. After a Yes its answer is in the store, and task 4 starts with ten times its
    // time value.
    if (c.shown == 2) {
      EXPECT_EQ(w.Text_Un[0]->text(), "two");
      EXPECT_NEAR(w.RemainingTime, 2999, 1e-6);  // its clock runs on
    } else {
      EXPECT_EQ(f.store.List_Un[3].at(2), "two");
      EXPECT_EQ(w.RemainingTime, 3200 * 10);  // level 2
    }
  }
}

TEST(TaskSelection, TheClockStandsStillWhileTheHarderTaskWarningIsOpen) {
  // Ticks while the warning waits would count the old task's time down with the new task selected, and
  // end the new task before it is shown.
  const struct {
    const char* path;
    int from;  // the task on display before, with 0.5 s left; 0 for the workspace's first opening
    int to;
    MessageAnswer warning;
    int shown;
  } cases[] = {
      {"task 2 to task 4, Yes", 2, 4, Yes, 4},
      {"task 2 to task 4, No", 2, 4, No, 2},
      {"first opening on a harder task 1", 0, 1, Yes, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    WorkspaceFixture f;
    f.SetFlags({1, 16, 25});
    f.ListTasks(15);
    // The first value is the time and the last the level, and level 2 multiplies the time by ten.
    // Task 4 thus gets 30 * 10 = 300 and task 1 gets 3 * 10 = 30, while task 2 has 1 second, of
    // which five ticks leave 0.5.
    f.SetTask(2, "1", "90", "1");
    f.SetTask(4, "30", "90", "2");
    if (c.from == 0) f.SetTask(1, "3", "90", "2");
    Tavin& t = f.Start();
    int boxesWithAClockRunning = 0;
    f.platform.whileOpen = [&](const MessageBoxRequest&) {
      // Each enabled timer adds 1, so the sum stays 0 only if both are stopped in every box. The
      // 150 ticks make 15 seconds, enough to end a task with 0.5 left if its clock were running.
      boxesWithAClockRunning += t.Timer1.enabled + f.session.tavin_n().Timer_n.enabled;
      for (int k = 0; k < 150; ++k) {
        t.Timer1.Tick();
        f.session.tavin_n().Timer_n.Tick();
      }
    };
    if (c.from == 0) {
      // The warning comes while the workspace is being opened, so its answer must be queued before
      // the click.
      f.platform.answers = {c.warning};
      t.mnu_Wyprosi.UserClick();
      f.w = &f.session.tavin_n();
    } else {
      t.mnu_Wyprosi.UserClick();
      f.w = &f.session.tavin_n();
      f.Choose(c.from, {Yes});
      f.Tick(5);
      ASSERT_NEAR(f.w->RemainingTime, 0.5, 1e-9);
      f.Choose(c.to, {Yes, c.warning});
    }
    Tavin_n& w = *f.w;
    EXPECT_TRUE(f.platform.answers.empty());
    EXPECT_EQ(boxesWithAClockRunning, 0);
    EXPECT_TRUE(w.Timer_n.enabled);
    EXPECT_FALSE(t.Timer1.enabled);
    EXPECT_EQ(w.CurrentTask, c.shown);
    EXPECT_FALSE(w.Text_Un[0]->readOnly);
    EXPECT_EQ(w.Text_Un[3]->text(), "");
    // The stored time value must be untouched: "0" here would mark the task as over, and it would
    // stay over when chosen again.
    EXPECT_EQ(f.store.Wremena[1].at(c.to), c.to == 4 ? "30" : "3");
    const double expected = c.shown == 2 ? 0.5 : c.to == 4 ? 300 : 30;
    EXPECT_NEAR(w.RemainingTime, expected, 1e-9);
  }
}

TEST(TaskSelection, ChoosingTheTaskOnDisplayAgainNeverRestartsItsClock) {
  // Whatever the current task marker holds (the position the first opening or the return from the
  // lesson stores, or the number of the task on display), no path that displays the task on display
  // once more winds its clock back.
  enum class Way { kTaskList, kExtraTasks };
  const struct {
    const char* path;
    int task;    // the task on display, 1 as the workspace opens it or 3 chosen after it
    bool leave;  // to the lesson and back before choosing it again
    Way way;
  } cases[] = {
      {"task 1 clicked right after the opening", 1, false, Way::kTaskList},
      {"\"Допълнително\" right after the opening", 1, false, Way::kExtraTasks},
      {"task 3 clicked again", 3, false, Way::kTaskList},
      {"task 3 clicked after the lesson and back", 3, true, Way::kTaskList},
      {"task 1 clicked after the lesson and back", 1, true, Way::kTaskList},
      {"\"Допълнително\" after the lesson and back", 3, true, Way::kExtraTasks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    WorkspaceFixture f;
    f.SetTask(3, "40", "90", "1");
    f.SetFlags({1, 14});
    f.ListTasks(13);  // "Допълнително" has tasks 14 to 17 to add
    f.Start().mnu_Wyprosi_Click();
    Tavin_n& w = *(f.w = &f.session.tavin_n());
    ASSERT_EQ(w.RemainingTime, 20);
    if (c.task != 1) f.Choose(c.task, {Yes});
    f.Tick(50);
    const double left = c.task == 1 ? 15 : 35;
    ASSERT_NEAR(w.RemainingTime, left, 1e-9);
    const std::string caption = w.Chasownik_Label[0]->caption;
    if (c.leave) {
      w.mnu_IzhodN_Click();
      EXPECT_EQ(f.store.List_Ur[1].at(2), std::to_string(c.task - 1));
      f.session.tavin().mnu_Wyprosi_Click();
    }
    const std::size_t asked = f.platform.shown.size();
    if (c.way == Way::kTaskList)
      f.Choose(c.task);
    else
      w.mnu_All_zadachi->UserClick();
    EXPECT_EQ(f.platform.shown.size(), asked);  // no question either
    EXPECT_EQ(w.CurrentTask, c.task);
    EXPECT_EQ(w.List_Un[1]->selected(), c.task - 1);
    EXPECT_NEAR(w.RemainingTime, left, 1e-9);
    EXPECT_EQ(w.Chasownik_Label[0]->caption, caption);
    f.Tick(10);
    EXPECT_NEAR(w.RemainingTime, left - 1, 1e-9);
  }
}

TEST(TaskSelection, MovingToAnotherTaskAndBackStartsEachClockAfresh) {
  // The clock of a task starts whenever the student comes to it from another task, also from the task
  // type window and after the lesson and back.
  WorkspaceFixture f;
  f.SetTask(3, "40", "90", "1");
  Tavin_n& w = f.Open({1, 8});
  f.Tick(50);
  f.Choose(3, {Yes});
  EXPECT_EQ(w.RemainingTime, 40);
  f.Tick(50);
  w.mnu_IzhodN_Click();
  f.session.tavin().mnu_Wyprosi_Click();
  f.Choose(1, {Yes});
  EXPECT_EQ(w.RemainingTime, 20);
  f.Tick(5);
  w.mnu_Tip_Wid_Click();
  Tavin_Glos& g = f.session.tavin_Glos();
  const auto& lines = f.store.Wremena[3].entries();
  const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" 3"); });
  ASSERT_NE(line, lines.end());
  f.platform.answers = {Yes};
  g.Wremena[3]->UserClick(static_cast<int>(line - lines.begin()));
  EXPECT_TRUE(f.platform.answers.empty());
  EXPECT_EQ(w.CurrentTask, 3);
  EXPECT_EQ(w.RemainingTime, 40);
}

TEST(TaskSelection, ChoosingATaskHidesTheAuthorsSolutionItem) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  // The item is shown by hand, and the task chosen next is the one already on display. The item
  // must be hidden even though no other task is opened.
  w.mnu_ZapReshen[3]->visible = true;
  f.Choose(1);
  EXPECT_FALSE(w.mnu_ZapReshen[3]->visible);
}

TEST(Decoding, WithFlag31OffEveryLineIsShownAsStored) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  for (const std::string& line : {std::string(), std::string(" "), W("Задача: отговор"), EncipherLine("abc")})
    EXPECT_EQ(w.Fn_Decrypt(line), line);
}

TEST(Decoding, WithFlag31OnLinesAreDecipheredOnEveryCall) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1, 31});
  EXPECT_EQ(w.Fn_Decrypt(""), "");
  EXPECT_EQ(w.Fn_Decrypt("q"), "");
  // The first character of a stored line carries no text, so n characters give n - 1, and the
  // single "q" above gives an empty line.
  for (int n = 2; n <= 9; ++n) EXPECT_EQ(w.Fn_Decrypt(std::string(n, 'q')).size(), n - 1u);
  // Enciphered zero bytes show the keys: the first is B + 1.
  EXPECT_EQ(w.Fn_Decrypt(std::string("#\0\0", 3)), std::string("\x0C\x0D"));
  EXPECT_EQ(w.Fn_Decrypt(EncipherLine(W("Задача"))), W("Задача"));
  // The flag is cleared while the window stays open, and the next call already returns the line
  // unchanged, so its value must not be remembered from the opening.
  f.store.List_Un[4].set(31, "0");
  EXPECT_EQ(w.Fn_Decrypt("q"), "q");
}

TEST(Decoding, AnEncipheredTaskShowsItsPlainStatementAndSecondHint) {
  WorkspaceFixture f;
  // This is a copy, so it keeps the readable lines after Uslowie_L[2] is replaced, and the
  // expected statement is built from it.
  const StringList plain = f.store.Uslowie_L[2];
  std::vector<std::string> stored;
  for (const std::string& line : plain.entries()) stored.push_back(EncipherLine(line));
  // Entry 1 is the second hint and entries 2 to 10 are the statement, so this change does not
  // affect the statement expected below.
  stored[1] = EncipherLine(W("упътване при шифровани текстове"));
  f.store.Uslowie_L[2] = StringList(StringList::Order::Plain, stored);
  f.SetTask(2, "1", "0", "1");
  Tavin_n& w = f.Open({1, 5, 31});
  f.Choose(2, {Yes});
  std::string statement;
  for (int i = 2; i <= 10; ++i) statement += "\r\n" + plain.at(i);
  EXPECT_EQ(w.Text_Un[2]->text(), statement);
  f.Tick(1);
  EXPECT_EQ(w.Text_Un[4]->text(),
            W("Имате достъп до допълнително упътване за въпроса") + "\r\n\r\n" + W("упътване при шифровани текстове"));
}

}  // namespace
}  // namespace lesson::testing
