// The workspace's focus view, its extra tasks and the zoom of its illustration.
#include "config/settings_file.h"
#include "config/settings_record.h"
#include "workspace/tavin_gra.h"
#include "workspace_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace lesson::testing {
namespace {

using enum MessageAnswer;

// "Фокус" ---------------------------------------------------------------------------------------------

TEST(FocusView, WithNoFieldFocusedYetTheStatementIsShownReadOnlyClearlyLargerThanItsField) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1, 24});
  // Field 2 holds the statement and is what FocusedField starts with, so the command has something
  // to show before any field has received the focus.
  ASSERT_EQ(w.FocusedField, 2);
  ASSERT_FALSE(w.Text_Un[2]->text().empty());
  ASSERT_TRUE(w.mnu_Pylen_Ekran->enabled);
  w.mnu_Pylen_Ekran->UserClick();
  Tavin_Zad& v = f.session.tavin_Zad();
  EXPECT_TRUE(v.visible());
  EXPECT_TRUE(w.visible());  // the workspace stays open beside it
  EXPECT_TRUE(w.Timer_n.enabled);
  EXPECT_EQ(v.Obsho_Pole->text(), f.Lines(1, 2, 10));
  // Field 5 of the workspace receives the same text as the viewer, here entries 2 to 10 of task
  // 1's statement.
  EXPECT_EQ(w.Text_Un[5]->text(), f.Lines(1, 2, 10));
  EXPECT_TRUE(v.Obsho_Pole->readOnly);
  ASSERT_EQ(w.Text_Un[2]->fontSize, 12);
  // Index 4 of the size list stands for 18, against 12 in the field. The size also goes into
  // List_Ur[1] entry 4, outside the viewer, which is how it can outlive the window.
  EXPECT_EQ(v.List_Font->selected(), 4);
  EXPECT_EQ(v.Obsho_Pole->fontSize, 18);
  EXPECT_EQ(f.store.List_Ur[1].at(4), "18");
}

TEST(FocusView, ShowsTheLastFocusedFieldAndOnlyAnAnswerWhoseTimeRunsIsEditable) {
  // Field 0, the answer, appears twice because its result depends on the clock. Fields 1, 3 and 4
  // are read-only in the viewer even while time is left.
  const struct {
    int field;
    bool locked;  // the answer's time is over
    bool readOnly;
  } cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {3, false, true}, {4, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.field << (c.locked ? ", locked" : ""));
    WorkspaceFixture f;
    // The short time has to be set before Open, which starts the task with it. Twelve ticks then
    // run past it, and the assertion below confirms the lock before the viewer is involved.
    if (c.locked) f.SetTask(1, "1", "9", "1");
    Tavin_n& w = f.Open({1, 24});
    if (c.locked) {
      f.Tick(12);
      ASSERT_TRUE(w.Text_Un[0]->readOnly);
    }
    const std::string text = W("текст на полето ") + std::to_string(c.field);
    // The text goes in first and the focus second, so the command finds c.field as the last
    // focused field and copies its current text. The number at the end makes the text differ for
    // each field, so a copy from the wrong one is noticed.
    w.Text_Un[c.field]->SetText(text);
    w.Text_Un[c.field]->GotFocus();
    w.mnu_Pylen_Ekran->UserClick();
    const Tavin_Zad& v = f.session.tavin_Zad();
    EXPECT_EQ(v.Obsho_Pole->text(), text);
    EXPECT_EQ(w.Text_Un[5]->text(), text);
    EXPECT_EQ(v.Obsho_Pole->readOnly, c.readOnly);
  }
}

TEST(FocusView, WhatIsTypedInTheViewerIsTheAnswerWhileItsTimeRuns) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1, 24});
  w.Text_Un[0]->GotFocus();
  w.Text_Un[0]->UserEdited(W("моят отговор"));
  w.mnu_Pylen_Ekran->UserClick();
  Tavin_Zad& v = f.session.tavin_Zad();
  ASSERT_FALSE(v.Obsho_Pole->readOnly);
  // Replacing zero characters at the end position is an insertion, like a user typing on. The
  // change reaches field 0 at once, without closing the viewer.
  v.Obsho_Pole->UserReplaced(v.Obsho_Pole->text().size(), 0, W(", по-дълъг"));
  EXPECT_EQ(w.Text_Un[0]->text(), W("моят отговор, по-дълъг"));
  // Typed in the answer field meanwhile, it shows in the viewer, and the viewer goes on from there.
  w.Text_Un[0]->UserReplaced(0, 0, "1. ");
  // The link works in both directions. If the viewer kept an older copy, the next edit there would
  // drop the "1. " from the answer again.
  EXPECT_EQ(v.Obsho_Pole->text(), W("1. моят отговор, по-дълъг"));
  v.Obsho_Pole->UserReplaced(v.Obsho_Pole->text().size(), 0, "!");
  // Closing removes the viewer from the session, so v must not be used after this; the check
  // further down asks the session for the window again.
  ASSERT_TRUE(v.UserRequestedClose());
  EXPECT_FALSE(f.session.ViewerExists());
  EXPECT_EQ(w.Text_Un[0]->text(), W("1. моят отговор, по-дълъг!"));
  // The next use takes the field's text again, in a viewer created anew; the task kept it.
  w.mnu_Pylen_Ekran->UserClick();
  EXPECT_EQ(f.session.tavin_Zad().Obsho_Pole->text(), W("1. моят отговор, по-дълъг!"));
  // Leaving task 1 stores the text of its answer field in List_Un[3] under the task's number,
  // including what was typed in the viewer.
  f.Choose(2, {Yes});
  EXPECT_EQ(f.store.List_Un[3].at(1), W("1. моят отговор, по-дълъг!"));
}

TEST(FocusView, TheAnswerInTheViewerBecomesReadOnlyWhenItCanNoLongerBeTyped) {
  // Another task on display, the time over, the consultant, or the lesson (where the clock stands):
  // the viewer keeps the text read-only, and nothing typed there any more changes an answer.
  const struct {
    const char* what;
    // Run once the viewer is open and linked to the answer. Each case ends the editing in one way,
    // on a fixture of its own.
    std::function<void(WorkspaceFixture&)> end;
    int shown;  // the task on display afterwards
  } cases[] = {
      {"another task", [](WorkspaceFixture& f) { f.Choose(3, {Yes}); }, 3},
      {"the time over", [](WorkspaceFixture& f) { f.Tick(30); }, 1},
      {"the consultant", [](WorkspaceFixture& f) { f.w->mnu_Konsultant->UserClick(); }, 1},
      {"back to the lesson", [](WorkspaceFixture& f) { f.w->mnu_IzhodN->UserClick(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkspaceFixture f;
    // Every case gets the same short time, but only "the time over" ticks past it; the others end
    // the editing while time is left.
    f.SetTask(1, "2", "9", "1");
    Tavin_n& w = f.Open({1, 24});
    w.Text_Un[0]->GotFocus();
    w.mnu_Pylen_Ekran->UserClick();
    Tavin_Zad& v = f.session.tavin_Zad();
    v.Obsho_Pole->UserEdited(W("отговор"));
    // Shows that the link is live first. Without it, the check that the answer stays unchanged
    // would also pass for a viewer that never wrote to the field.
    ASSERT_EQ(w.Text_Un[0]->text(), W("отговор"));
    c.end(f);
    EXPECT_TRUE(v.Obsho_Pole->readOnly);
    EXPECT_FALSE(w.AnswerStaysInViewer());
    // Read after the ending, because field 0 already belongs to task 3 in the first case. The next
    // line sends an edit to the box although it is read-only, and the field must not follow it.
    const std::string answer = w.Text_Un[0]->text();
    v.Obsho_Pole->UserEdited(W("отговор и още"));
    EXPECT_EQ(w.CurrentTask, c.shown);
    EXPECT_EQ(w.Text_Un[0]->text(), answer);
    // Task 1 keeps what was typed before, in its field or, once left, in the answers list.
    EXPECT_EQ(c.shown == 1 ? w.Text_Un[0]->text() : f.store.List_Un[3].at(1), W("отговор"));
  }
}

TEST(FocusView, TheSizeChosenInTheViewerComesBackAfterItWasClosed) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1, 24});
  w.mnu_Pylen_Ekran->UserClick();
  Tavin_Zad& first = f.session.tavin_Zad();
  const int p24 = 7;
  // Ties the index to its size, so a change in the size list fails here and not in the comparisons
  // below.
  ASSERT_EQ(f.store.List_Font.at(p24), "24");
  first.List_Font->UserClick(p24);
  EXPECT_EQ(first.Obsho_Pole->fontSize, 24);
  ASSERT_TRUE(first.UserRequestedClose());

  // The second viewer is a new window and can know the size only from the store: List_Ur[1] holds
  // the size itself in entry 4 and its index in the size list in entry 5.
  w.mnu_Pylen_Ekran->UserClick();
  const Tavin_Zad& second = f.session.tavin_Zad();
  EXPECT_EQ(second.List_Font->selected(), p24);
  EXPECT_EQ(second.Obsho_Pole->fontSize, 24);
  EXPECT_EQ(f.store.List_Ur[1].at(4), "24");
  EXPECT_EQ(f.store.List_Ur[1].at(5), "7");
}

TEST(FocusView, IsUnavailableWithFlag24Off) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  EXPECT_FALSE(w.mnu_Pylen_Ekran->enabled);
  // A disabled command ignores the click. Visibility is checked because tavin_Zad() hands back a
  // viewer here even though the command opened none.
  w.mnu_Pylen_Ekran->UserClick();
  EXPECT_FALSE(f.session.tavin_Zad().visible());
}

// "Допълнително" ---------------------------------------------------------------------------------------

// A lesson whose settings file keeps all 17 tasks and lists the first 15, with flags 1, 14 and 25.
struct ExtraTasksFixture : LessonFixture {
  // Null until Open has run; the window belongs to the session, not to the fixture.
  Tavin_n* w = nullptr;

  // Puts the settings file in place before Start, because the lesson takes its settings from
  // there, and then opens the workspace through the lesson's own command. With the default, 17
  // kept less 15 listed leaves two extra tasks.
  Tavin_n& Open(int tasksListed = 15) {
    LessonSettings settings;
    settings.lessonCode = kLessonCode;
    settings.tasksKept = 17;
    settings.tasksListed = tasksListed;
    // Flags are numbered from 1 but stored from 0, so flag 25 sits at index 24. The task array is
    // shifted in the same way.
    for (int n : {1, 14, 25}) settings.flags[n - 1] = true;
    // The first number is the level, the third the time. With level 1 everywhere else, only task 4
    // brings up the warning about a harder task.
    for (auto& task : settings.tasks) task = {1, 50, 300};
    settings.tasks[3].level = 2;  // task 4 is harder
    files.files[SettingsFileName(store)] = JoinSettingsFile(*EncodeSettings(settings));
    Start().mnu_Wyprosi_Click();
    w = &session.tavin_n();
    return *w;
  }
};

std::vector<std::string> AllTaskLabels(const LessonStore& store) {
  // Entry 0 is not a task's label, so task n stands at entry n and the copy starts at 1. The list
  // must hold at least entry 0 for that.
  const auto& labels = store.Uslowie_L[0].entries();
  return {labels.begin() + 1, labels.end()};
}

TEST(ExtraTasks, ListsEveryTaskKeepsTheSelectedOneAndItsClock) {
  ExtraTasksFixture f;
  Tavin_n& w = f.Open();
  ASSERT_TRUE(f.platform.shown.empty());
  ASSERT_EQ(f.store.List_Un[1].count(), 15);
  // 18 is the 17 kept tasks plus entry 0, while the workspace lists 15 without such an entry. The
  // caption's 2 is the difference of 17 and 15.
  ASSERT_EQ(f.store.Uslowie_L[0].count(), 18);
  EXPECT_TRUE(w.mnu_All_zadachi->enabled);
  EXPECT_EQ(w.mnu_All_zadachi->caption, W("+ 2 задачи"));

  f.platform.answers = {Yes};
  // Rows count from 0 and tasks from 1, so row 4 is task 5. The queued Yes answers the question
  // about switching tasks.
  w.List_Un[1]->UserClick(4);
  ASSERT_EQ(w.CurrentTask, 5);
  w.Text_Un[0]->UserEdited(W("отговор пет"));
  for (int i = 0; i < 20; ++i) w.Timer_n.Tick();
  // Each tick takes off 0.1, so 300 - 20 x 0.1 leaves 298, within a tolerance for summed
  // fractions. The later comparison with this value is exact, because filling the list again must
  // not touch the clock.
  const double running = w.RemainingTime;
  ASSERT_NEAR(running, 298, 1e-6);
  const std::size_t asked = f.platform.shown.size();

  w.mnu_All_zadachi->UserClick();
  EXPECT_EQ(f.store.List_Un[1].entries(), AllTaskLabels(f.store));
  EXPECT_EQ(f.store.List_Un[1].count(), 17);
  EXPECT_EQ(w.List_Un[1]->selected(), 4);
  EXPECT_EQ(w.CurrentTask, 5);
  EXPECT_EQ(f.platform.shown.size(), asked);  // no switch question
  EXPECT_EQ(w.RemainingTime, running);
  EXPECT_EQ(w.Text_Un[0]->text(), W("отговор пет"));
  // With nothing left to add, the command switches itself off and its caption counts zero.
  EXPECT_FALSE(w.mnu_All_zadachi->enabled);
  EXPECT_EQ(w.mnu_All_zadachi->caption, W("+0 задачи"));
  // An unchanged time could also mean a stopped clock, so one more tick has to lower it.
  w.Timer_n.Tick();
  EXPECT_LT(w.RemainingTime, running);

  // The tasks that were left out can now be chosen.
  f.platform.answers = {Yes};
  w.List_Un[1]->UserClick(16);
  EXPECT_EQ(w.CurrentTask, 17);
}

TEST(ExtraTasks, AHarderSelectedTaskAsksItsWarningAgain) {
  ExtraTasksFixture f;
  Tavin_n& w = f.Open();
  // Task 4 needs two answers, one for the switch and one for the warning about its higher level.
  f.platform.answers = {Yes, Yes};
  w.List_Un[1]->UserClick(3);
  ASSERT_EQ(w.CurrentTask, 4);
  const std::size_t asked = f.platform.shown.size();
  // Selecting the row again after the list is filled repeats the warning but not the switch
  // question. One answer is queued, and it must be used up by exactly one new box.
  f.platform.answers = {Yes};
  w.mnu_All_zadachi->UserClick();
  EXPECT_TRUE(f.platform.answers.empty());
  ASSERT_EQ(f.platform.shown.size(), asked + 1);
  EXPECT_EQ(f.platform.shown.back().text, kHarderQuestion);
  EXPECT_EQ(w.List_Un[1]->selected(), 3);
  EXPECT_EQ(w.CurrentTask, 4);
  EXPECT_EQ(f.store.List_Un[1].count(), 17);
}

TEST(ExtraTasks, IsUnavailableUntilEnabledAndListsTheSameTasksWhenUsedAgain) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  ASSERT_FALSE(w.mnu_All_zadachi->enabled);
  w.mnu_All_zadachi->UserClick();
  EXPECT_EQ(f.store.List_Un[1].count(), 15);
  // Enabled again (as the consultant command does), it lists every task once, not twice.
  for (int round = 0; round < 2; ++round) {
    // The command disables itself after each use, so every round has to enable it again. Equal
    // entries after the second round show that the list is rebuilt and not appended to.
    w.mnu_All_zadachi->enabled = true;
    w.mnu_All_zadachi->UserClick();
    EXPECT_EQ(f.store.List_Un[1].entries(), AllTaskLabels(f.store));
    EXPECT_EQ(w.List_Un[1]->selected(), 0);
  }
}

// Picture zoom ------------------------------------------------------------------------------------------

// Clicks the glossary term stored at index k of the term names.
void ChooseTerm(WorkspaceFixture& f, int k) {
  // The list may show the terms in another order than they are stored, so the row to click is
  // found by the term's name.
  const auto& terms = f.store.List_Un[0].entries();
  const auto it = std::find(terms.begin(), terms.end(), f.store.glos_All[0].at(k));
  // A failed ASSERT in a helper leaves only the helper, not the test that called it; the caller
  // goes on with whatever term was selected before.
  ASSERT_NE(it, terms.end());
  f.w->List_Un[0]->UserClick(static_cast<int>(it - terms.begin()));
  ASSERT_EQ(f.w->TermIndex, k);
}

TEST(PictureZoom, OpensATermsIllustrationOnlyWhenItDoesNotFitTheBox) {
  const struct {
    int term;
    int illustration;  // 0: none
    bool opens;
  } cases[] = {
      {6, 6, true},    // 7935 x 5745: larger both ways
      {3, 3, true},    // 9100 x 2625: only wider
      {14, 5, false},  // 1935 x 2295 fits in 3300 x 2580
      {13, 4, false},  // an empty illustration shows like none
      {1, 0, false},   // the placeholder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    WorkspaceFixture f;
    Tavin_n& w = f.Open({1, 4});
    ChooseTerm(f, c.term);
    // The box's size is the limit the click compares with: an illustration opens when it exceeds
    // 3300 in width or 2580 in height, and one that fits opens nothing.
    ASSERT_EQ(w.Picture_Un[0]->geometry.width, 3300);
    ASSERT_EQ(w.Picture_Un[0]->geometry.height, 2580);
    w.Picture_Un[0]->UserClick();
    ASSERT_EQ(f.session.FullSizeViewExists(), c.opens);
    // Without a window there is nothing more to compare, and the lines below would ask the session
    // for one.
    if (!c.opens) continue;
    const PictureHolder& holder = f.store.Grafika_G[c.illustration];
    EXPECT_EQ(w.PictureNumber, std::to_string(c.illustration));
    Tavin_Gra& g = f.session.tavin_Gra();
    EXPECT_TRUE(g.visible());
    EXPECT_TRUE(w.visible());
    // The window is 100 wider and 150 higher than the picture, which itself starts at 20, 20 and
    // keeps its full size.
    EXPECT_EQ(g.outerWidth(), holder.width + 100);
    EXPECT_EQ(g.outerHeight(), holder.height + 150);
    EXPECT_EQ(g.Grafika_G[0]->geometry, (tk::Geometry{20, 20, holder.width, holder.height}));
    // Two null pictures would compare equal, so the picture has to exist before the comparisons
    // mean anything.
    ASSERT_NE(holder.picture, nullptr);
    EXPECT_EQ(g.Grafika_G[0]->picture, holder.picture);
    // The click also copies the picture and its size into slot 0 of the store. Illustrations are
    // therefore numbered from 1, and 0 can mean none.
    EXPECT_EQ(f.store.Grafika_G[0].picture, holder.picture);
    EXPECT_EQ(f.store.Grafika_G[0].width, holder.width);
    EXPECT_EQ(f.store.Grafika_G[0].height, holder.height);
  }
}

TEST(PictureZoom, IllustrationSixOpensTheWindowAt8035By5895) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1, 4});
  ChooseTerm(f, 6);
  w.Picture_Un[0]->UserClick();
  const Tavin_Gra& g = f.session.tavin_Gra();
  // 7935 + 100 and 5745 + 150. Written out as numbers, they also fix the illustration's own size,
  // which the test above reads from the store.
  EXPECT_EQ(g.outerWidth(), 8035);
  EXPECT_EQ(g.outerHeight(), 5895);
  EXPECT_EQ(g.caption, W("Пълен размер на графиката"));
}

TEST(PictureZoom, TheStatementsAndTheSolutionsIllustrationByPictureKind) {
  // Kind 1 takes the statement's number. Kind 2 takes the solution's and falls back to the
  // statement's only for "0"; "40" is no such case, so nothing opens although the statement has
  // picture 2. Kind 5 uses the number already in PictureNumber.
  const struct {
    const char* name;
    const char* statementNumber;  // Spi_GR(1) entry 12
    const char* solutionNumber;   // Spi_GR(2) entry 12
    int kind;
    const char* numberBefore;
    const char* expected;  // PictureNumber after the click; "" when nothing opens
  } cases[] = {
      {"statement", "2", "6", 1, "", "2"},
      {"solution with its own", "2", "6", 2, "", "6"},
      {"solution without its own takes the statement's", "2", "0", 2, "", "2"},
      {"neither has one", "0", "0", 2, "", ""},
      {"another kind keeps the number", "2", "6", 5, "3", "3"},
      {"a number beyond the lesson's pictures", "2", "40", 2, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkspaceFixture f;
    f.store.Spi_GR[1].set(12, c.statementNumber);
    f.store.Spi_GR[2].set(12, c.solutionNumber);
    Tavin_n& w = f.Open({1});
    f.Choose(12, {Yes});
    // Whatever the box shows, it is an illustration and not the placeholder.
    w.Picture_Un[0]->picture = f.store.Grafika_G[1].picture;
    // Kind and number are set after the task is chosen, so the click works with these values and
    // not with what choosing the task left behind.
    w.PictureKind = c.kind;
    w.PictureNumber = c.numberBefore;
    w.Picture_Un[0]->UserClick();
    const std::string expected = c.expected;
    ASSERT_EQ(f.session.FullSizeViewExists(), !expected.empty());
    if (expected.empty()) continue;
    EXPECT_EQ(w.PictureNumber, expected);
    // Reached only with a number to convert; std::stoi throws on an empty string.
    const PictureHolder& holder = f.store.Grafika_G[std::stoi(expected)];
    EXPECT_EQ(f.session.tavin_Gra().Grafika_G[0]->picture, holder.picture);
    EXPECT_EQ(f.session.tavin_Gra().outerWidth(), holder.width + 100);
  }
}

TEST(PictureZoom, TaskTwelvesIllustrationIsTallerThanTheBox) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1});
  f.Choose(12, {Yes});
  ASSERT_EQ(w.Picture_Un[0]->picture, f.store.Grafika_G[2].picture);
  w.Picture_Un[0]->UserClick();
  const Tavin_Gra& g = f.session.tavin_Gra();
  // Illustration 2 measures 3255 both ways: it fits the box's width of 3300 but not its height of
  // 2580, and one side is enough to open the window.
  EXPECT_EQ(g.outerWidth(), 3255 + 100);
  EXPECT_EQ(g.outerHeight(), 3255 + 150);
  EXPECT_EQ(g.Grafika_G[0]->picture, f.store.Grafika_G[2].picture);
}

TEST(PictureZoom, TheOpenWindowIsReusedForTheNextPictureAndMadeAnewAfterClosing) {
  WorkspaceFixture f;
  Tavin_n& w = f.Open({1, 4});
  ChooseTerm(f, 6);
  w.Picture_Un[0]->UserClick();
  Tavin_Gra* open = &f.session.tavin_Gra();
  ChooseTerm(f, 3);
  w.Picture_Un[0]->UserClick();
  EXPECT_EQ(&f.session.tavin_Gra(), open);
  // The same address alone would not rule out a second window beside the first, so the desktop's
  // windows are counted by name too.
  EXPECT_EQ(std::count_if(f.desktop.windows().begin(), f.desktop.windows().end(),
                          [](const tk::Window* x) { return x->name() == "Tavin_Gra"; }),
            1);
  // 9100 + 100 and 2625 + 150: the reused window takes the new picture's size and keeps nothing of
  // the earlier 8035 by 5895.
  EXPECT_EQ(open->outerWidth(), 9200);
  EXPECT_EQ(open->outerHeight(), 2775);
  EXPECT_EQ(open->Grafika_G[0]->picture, f.store.Grafika_G[3].picture);

  // Closing ends the window's life in the session, so the pointer is not used again and the later
  // checks fetch the window anew.
  ASSERT_TRUE(open->UserRequestedClose());
  EXPECT_FALSE(f.session.FullSizeViewExists());
  ChooseTerm(f, 6);
  w.Picture_Un[0]->UserClick();
  EXPECT_TRUE(f.session.FullSizeViewExists());
  EXPECT_TRUE(f.session.tavin_Gra().visible());
  EXPECT_EQ(f.session.tavin_Gra().outerWidth(), 8035);
}

}  // namespace
}  // namespace lesson::testing
