// The workspace window, the hand-over between the lesson and the workspace, and the start-up permissions
// that reach the workspace.
#include "config/permission_flags.h"
#include "lesson_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lesson::testing {
namespace {

TEST(Workspace, CreatedHiddenAtStartUpWithItsDesignState) {
  LessonFixture f;
  f.Start();
  ASSERT_EQ(f.desktop.windows().size(), 4u);  // Tavin, then Tavin_n, Tavin_Zad and Tavin_Glos
  EXPECT_EQ(f.desktop.windows()[1]->name(), "Tavin_n");
  EXPECT_EQ(f.desktop.windows()[2]->name(), "Tavin_Zad");
  EXPECT_EQ(f.desktop.windows()[3]->name(), "Tavin_Glos");
  Tavin_n& w = f.session.tavin_n();
  EXPECT_FALSE(w.visible());
  EXPECT_FALSE(w.closeBox);
  EXPECT_EQ(w.caption, W("Tavin - задачи + речник"));
  EXPECT_FALSE(w.Timer_n.enabled);
  // The task clock takes 0.1 s off at every tick: the timer must tick every 100 ms.
  EXPECT_EQ(w.timers, std::vector<tk::Timer*>{&w.Timer_n});
  EXPECT_EQ(w.Timer_n.interval.get(), 100);
  EXPECT_EQ(w.CurrentTask, 1);
  EXPECT_EQ(w.RemainingTime, 10);
  EXPECT_EQ(w.FocusedField, 2);
  EXPECT_FALSE(w.Text_Un[0]->readOnly);
  EXPECT_EQ(w.Text_Un[2]->backColour, RGB(125, 110, 105));
  EXPECT_EQ(f.store.Wremena[0].at(0), "5");  // entry 1 copied at load, before the settings file
  EXPECT_EQ(f.store.Wremena[1].at(0), "20");
  std::vector<std::string> menus;
  for (auto* m : w.menuBar) menus.push_back(m->caption);
  EXPECT_EQ(menus, (std::vector<std::string>{W("Връщане към урока"), W("Ниво/Вид на задачи"), W("Консултант"),
                                             W("Фокус"), W("Допълнително"), W("Запис")}));
}

TEST(Workspace, FocusHighlightsOneFieldAndEmptiesTheClipboard) {
  LessonFixture f;
  f.Start();
  Tavin_n& w = f.session.tavin_n();
  // The colour for fields without the focus is kept as decimal text in entry 7. It is changed here
  // after start-up, so the test also shows that a focus change uses the current entry.
  f.store.List_Un[2].set(7, std::to_string(RGB(1, 2, 3)));
  for (int i = 0; i <= 4; ++i) {
    const int clears = f.platform.clipboardClears;
    w.Text_Un[i]->GotFocus();
    EXPECT_EQ(f.platform.clipboardClears, clears + 1);
    EXPECT_EQ(w.FocusedField, i);
    for (int j = 0; j <= 4; ++j)
      EXPECT_EQ(w.Text_Un[j]->backColour, j == i ? RGB(125, 110, 105) : RGB(1, 2, 3)) << i << " " << j;
  }
}

TEST(Switching, TheTwoWindowsAreNeverShownTogetherAndOneTimerRuns) {
  LessonFixture f;
  f.SetFlags({10, 16, 17});
  f.ListTasks(15);
  f.platform.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes};
  Tavin& t = f.Start();
  Tavin_n& w = f.session.tavin_n();
  t.Show();
  t.List_Ur[0]->UserClick(0);
  // Ten ticks make a second, so 30 ticks take the ten-second point 1 from 10 to 7. The five
  // further ticks below leave the count halfway through a second, and that half is what the switch
  // must not lose.
  f.Ticks(t, 30);
  ASSERT_EQ(t.PointSecondsLeft[1], 7);
  f.Ticks(t, 5);
  const int ticks = t.TickCount;

  t.mnu_Wyprosi.UserClick();
  EXPECT_FALSE(t.visible());
  EXPECT_TRUE(w.visible());
  EXPECT_FALSE(t.Timer1.enabled);
  EXPECT_TRUE(w.Timer_n.enabled);
  EXPECT_EQ(w.List_Un[1]->selected(), 0);  // the first opening selects the first task
  f.Ticks(t, 50);                          // the lesson's timer does not run meanwhile
  EXPECT_EQ(t.TickCount, ticks);

  w.Text_Un[0]->UserEdited("answer");
  w.mnu_IzhodN->UserClick();
  EXPECT_TRUE(t.visible());
  EXPECT_FALSE(w.visible());
  EXPECT_TRUE(t.Timer1.enabled);
  EXPECT_FALSE(w.Timer_n.enabled);
  // Returning stores the typed text without a separate save. Answers are numbered by task from 1,
  // while entry 2 keeps the list position, which counts from 0, so the first task gives "0".
  EXPECT_EQ(f.store.List_Un[3].at(1), "answer");
  EXPECT_EQ(f.store.List_Ur[1].at(2), "0");
  EXPECT_EQ(t.PointSecondsLeft[1], 7);
  f.Ticks(t, 5);  // the count kept across the pause brings the next whole second
  EXPECT_EQ(t.PointSecondsLeft[1], 6);
}

// What the student sees of the lesson's plan and ribbons, and the state they are drawn from.
struct LessonView {
  // The comparison covers every field, so one added here is checked by the round-trip test as soon
  // as ViewOf fills it. ViewOf fills the fields by position, so the order here and there must
  // match.
  int selected;
  std::string content;
  bool listEnabled, tasksEnabled;
  std::array<std::int16_t, 6> secondsLeft;
  std::array<std::uint8_t, 6> done;
  float redLeft, redWidth, greenWidth;
  int pointsCovered;
  std::array<tk::Geometry, 4> shapes;
  std::array<bool, 4> shapesShown;
  bool operator==(const LessonView&) const = default;
};

LessonView ViewOf(const Tavin& t) {
  // The arrays start at zero. Points count from 1, so the loop below does not touch index 0 of
  // secondsLeft and done, and those elements must still be equal in any two views.
  LessonView v{t.List_Ur[0]->selected(),
               t.Text_U[1]->text(),
               t.List_Ur[0]->enabled,
               t.mnu_Wyprosi.enabled,
               {},
               {},
               t.RedLeft,
               t.RedWidth,
               t.GreenWidth,
               t.PointsCovered,
               {},
               {}};
  for (int p = 1; p <= 5; ++p) {
    v.secondsLeft[p] = t.PointSecondsLeft[p];
    v.done[p] = t.PointDone[p];
  }
  for (int i = 0; i < 4; ++i) {
    v.shapes[i] = t.Shape_Lenta[i]->geometry;
    v.shapesShown[i] = t.Shape_Lenta[i]->visible;
  }
  return v;
}

TEST(Switching, ThePlanAndBothRibbonsOutliveRoundTripsAndAResize) {
  LessonFixture f;
  f.SetFlags({10, 13, 16, 19});
  f.ListTasks(15);
  // The viewing times are written before start-up: 2 seconds for point 1 and 10 for point 2, so
  // that one point is over and the other still running when the windows change.
  f.store.Wremena[2].set(1, "2");
  f.store.Wremena[2].set(2, "10");
  Tavin& t = f.Start();
  t.Show();
  t.List_Ur[0]->UserClick(0);
  f.Ticks(t, 40);  // point 1 done and its time ribbon gone: the plan ribbon has taken one step
  ASSERT_EQ(t.PointsCovered, 1);
  t.List_Ur[0]->UserClick(1);
  f.Ticks(t, 30);  // point 2 with 7 seconds left, its time ribbon shown
  ASSERT_EQ(t.PointSecondsLeft[2], 7);
  const LessonView before = ViewOf(t);
  ASSERT_TRUE(before.shapesShown[0] && before.shapesShown[2] && before.shapesShown[3]);
  // One plan step is 11000 / 5 points = 2200, added to the width of 15 that this shape has before
  // the first step.
  ASSERT_EQ(before.shapes[3].width, 15 + 2200);

  for (int trip = 1; trip <= 2; ++trip) {
    SCOPED_TRACE(trip);
    t.mnu_Wyprosi.UserClick();
    // One tick lets the workspace run its own clock between the two hand-overs, so that a
    // workspace timer which disturbed the lesson's state would be noticed.
    f.session.tavin_n().Timer_n.Tick();
    f.session.tavin_n().mnu_IzhodN->UserClick();
    EXPECT_TRUE(t.visible());
    EXPECT_EQ(ViewOf(t), before);
  }

  // Twice the width and height: the plan ribbon is drawn from its state at once, the time ribbon
  // stands at its scaled design place until the next second.
  t.UserResized(2 * Tavin::kDesignWidth, 2 * Tavin::kDesignHeight, 0, 0);
  const LessonView resized = ViewOf(t);
  const auto expectAt = [&](int shape, tk::Geometry g) {
    SCOPED_TRACE(shape);
    const tk::Geometry& is = resized.shapes[shape];
    EXPECT_NEAR(is.left, g.left, 0.01);
    EXPECT_NEAR(is.top, g.top, 0.01);
    EXPECT_NEAR(is.width, g.width, 0.01);
    EXPECT_NEAR(is.height, g.height, 0.01);
  };
  // The plan ribbon after one step, at double size: shape 3 is 2 * 2215 = 4430 wide, and shape 2
  // begins at 2 * 2560 = 5120 and is 2 * 8800 = 17600 wide.
  expectAt(3, {720, 14400, 2 * (15 + 2200), 390});
  expectAt(2, {2 * (360 + 2200), 14400, 2 * (11000 - 2200), 390});
  expectAt(0, {23000, 990, 390, 10000});
  EXPECT_EQ(resized.shapesShown, before.shapesShown);
  EXPECT_EQ(resized.selected, 1);
  EXPECT_EQ(resized.secondsLeft, before.secondsLeft);
  f.Ticks(t, 10);
  // At the next second the time ribbon is drawn from its own count again: three steps of 500 had
  // left 3500 of 5000, and the fourth makes it 3000, not a share of the 10000 just shown.
  EXPECT_EQ(t.Shape_Lenta[0]->geometry.height, before.shapes[0].height - t.TimeStep);
  EXPECT_EQ(t.PointSecondsLeft[2], 6);
}

TEST(Switching, ReturningStoresTheAnswerAndThePositionOfTheSelectedTask) {
  LessonFixture f;
  // Flag 1 enables the task list, which is needed to select a task other than the first, and flag
  // 16 the command that opens the workspace.
  f.SetFlags({1, 16});
  f.ListTasks(15);
  f.platform.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes};
  Tavin& t = f.Start();
  t.mnu_Wyprosi.UserClick();
  Tavin_n& w = f.session.tavin_n();
  // Position 2 is task 3, so the answer is expected in entry 3 and the remembered position is "2".
  // A mix-up of the two ways of counting would put the answer in the wrong entry.
  w.List_Un[1]->UserClick(2);
  w.Text_Un[0]->UserEdited(W("отговор"));
  w.mnu_IzhodN->UserClick();
  EXPECT_EQ(f.store.List_Un[3].at(3), W("отговор"));
  EXPECT_EQ(f.store.List_Ur[1].at(2), "2");
}

std::string Enabled(bool enabled) { return enabled ? "enabled" : "disabled"; }
std::string Shown(bool visible) { return visible ? "shown" : "hidden"; }

// What start-up makes of one property: its value while any of `flags` is off, and once they are all on.
struct Lock {
  // All of these must be on together. An empty list marks a property that no flag locks; its
  // locked value is then not compared.
  std::vector<int> flags;
  const char* what;
  // This is a function of the fixture and not a stored value, because each check starts a new
  // lesson and has to look the property up in that one.
  std::function<std::string(LessonFixture&)> property;
  std::string locked;
  std::optional<std::string> unlocked;  // nothing: anything but the locked value
};

// Every property start-up sets from the flags, with the flags it needs.
std::vector<Lock> Locks() {
  // These helpers are captured by copy below: the returned functions are called after Locks() has
  // ended, when references to its local variables would be dangling.
  auto w = [](LessonFixture& f) -> Tavin_n& { return f.session.tavin_n(); };
  auto t = [](LessonFixture& f) -> Tavin& { return f.session.tavin(); };
  auto info = [t](int k) { return [t, k](LessonFixture& f) { return Enabled(t(f).Sydyrv_pla[k]->enabled); }; };
  // A row with two flags needs both: information item 5 stays disabled while 19 is on and 21 off,
  // and the other way round. Rows may also share a flag, as the two "Фокус" commands share 24.
  return {
      {{1}, "task list", [w](LessonFixture& f) { return Enabled(w(f).List_Un[1]->enabled); }, "disabled", "enabled"},
      {{3}, "task clock", [w](LessonFixture& f) { return Shown(w(f).Chasownik_Label[0]->visible); }, "hidden", "shown"},
      {{4}, "glossary", [w](LessonFixture& f) { return Enabled(w(f).List_Un[0]->enabled); }, "disabled", "enabled"},
      {{4},
       "glossary term",
       [w](LessonFixture& f) { return std::to_string(w(f).List_Un[0]->selected()); },
       "-1",
       "0"},  // the first term in alphabetical order
      {{4},
       "definition box",
       [w](LessonFixture& f) { return w(f).Text_Un[1]->text(); },
       W("Достъпът до речника е забранен!"),
       std::nullopt},
      {{7}, "\"Цвят/шрифт\"", [t](LessonFixture& f) { return Enabled(t(f).mnu_Cwqt.enabled); }, "disabled", "enabled"},
      {{8},
       "complexity list",
       [](LessonFixture& f) { return Enabled(f.session.tavin_Glos().Wremena[3]->enabled); },
       "disabled",
       "enabled"},
      {{26},
       "solution type list",
       [](LessonFixture& f) { return Enabled(f.session.tavin_Glos().Wremena[5]->enabled); },
       "disabled",
       "enabled"},
      {{9}, "information item 1", info(1), "disabled", "enabled"},
      {{}, "information item 2", info(2), "", "enabled"},
      {{19}, "information item 3", info(3), "disabled", "enabled"},
      {{20}, "information item 4", info(4), "disabled", "enabled"},
      {{19, 21}, "information item 5", info(5), "disabled", "enabled"},
      {{20, 22}, "information item 6", info(6), "disabled", "enabled"},
      {{21, 23}, "information item 7", info(7), "disabled", "enabled"},
      {{22}, "information item 8", info(8), "disabled", "enabled"},
      {{23}, "information item 9", info(9), "disabled", "enabled"},
      {{10}, "plan list", [t](LessonFixture& f) { return Enabled(t(f).List_Ur[0]->enabled); }, "disabled", "enabled"},
      {{10},
       "content box",
       [t](LessonFixture& f) { return t(f).Text_U[1]->text(); },
       W("Достъпът до учебния материал е забранен!"),
       std::nullopt},
      {{11},
       "\"Запис само решение\"",
       [w](LessonFixture& f) { return Enabled(w(f).mnu_ZapReshen[2]->enabled); },
       "disabled",
       "enabled"},
      {{15},
       "\"Запис условие+решение\"",
       [w](LessonFixture& f) { return Shown(w(f).mnu_ZapReshen[1]->visible); },
       "hidden",
       "shown"},
      {{24},
       "lesson \"Фокус\"",
       [t](LessonFixture& f) { return Enabled(t(f).mnu_Fokus.enabled); },
       "disabled",
       "enabled"},
      {{24},
       "workspace \"Фокус\"",
       [w](LessonFixture& f) { return Enabled(w(f).mnu_Pylen_Ekran->enabled); },
       "disabled",
       "enabled"},
      {{14},
       "\"Допълнително\"",
       [w](LessonFixture& f) { return Enabled(w(f).mnu_All_zadachi->enabled); },
       "disabled",
       "enabled"},
      {{16},
       "\"Задачи/Речник\"",
       [t](LessonFixture& f) { return Enabled(t(f).mnu_Wyprosi.enabled); },
       "disabled",
       "enabled"},
  };
}

void ExpectUnlocked(const Lock& c, LessonFixture& f, const char* how) {
  // Some unlocked texts come from the lesson's data, such as the definition box, and have no fixed
  // value in the table; for these it is enough that the refusal message is gone.
  if (c.unlocked)
    EXPECT_EQ(c.property(f), *c.unlocked) << how;
  else
    EXPECT_NE(c.property(f), c.locked) << how;
}

// Each property is checked with every flag off (no settings file), with only its own flags on, with
// every flag on but one of its own, and with every flag on, so a flag number that stands for another
// flag's control fails.
TEST(StartUpPermissions, EachFlagUnlocksItsOwnControls) {
  for (const Lock& c : Locks()) {
    SCOPED_TRACE(c.what);
    {
      // Each check needs a lesson of its own, because the flags have to be in place before
      // start-up reads them.
      LessonFixture f;
      f.Start();
      ASSERT_EQ(f.platform.shown.size(), 1u);  // message 1: no settings file
      if (c.flags.empty())
        ExpectUnlocked(c, f, "every flag off");
      else
        EXPECT_EQ(c.property(f), c.locked) << "every flag off";
    }
    {
      LessonFixture f;
      for (const int n : c.flags) f.SetFlags({n});
      f.Start();
      ExpectUnlocked(c, f, "only its own flags on");
    }
    // For a pair such as {20, 22} this runs twice, once with just 20 off and once with just 22
    // off, which shows that neither flag can stand in for the other. An empty list skips the loop.
    for (const int off : c.flags) {
      LessonFixture f;
      // This turns on every other number up to kCount, with or without a row in the table, so a
      // control that answers to the wrong flag is found unlocked here.
      for (int n = 1; n <= flag::kCount; ++n)
        if (n != off) f.SetFlags({n});
      f.Start();
      EXPECT_EQ(c.property(f), c.locked) << "every flag on but " << off;
    }
    LessonFixture f;
    f.SetAllFlags();
    f.Start();
    ExpectUnlocked(c, f, "every flag on");
  }
}

// What no flag changes: the glossary is filled and a fixed disk allows saving.
TEST(StartUpPermissions, GlossaryAndSavingDoNotDependOnTheFlags) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "every flag on" : "every flag off");
    LessonFixture f;
    if (on) f.SetAllFlags();
    f.Start();
    // The 24 terms are loaded even with flag 4 off, when the list itself is disabled: the flag
    // locks the access, not the data.
    EXPECT_EQ(f.store.List_Un[0].count(), 24);
    EXPECT_TRUE(f.session.tavin_n().zap_resheshenie->enabled);
  }
}

TEST(StartUpPermissions, SavingNeedsARemovableOrFixedDisk) {
  const struct {
    DriveType drive;
    bool saving;
  } cases[] = {{kDriveUnknown, false}, {kDriveRemovable, true}, {kDriveFixed, true},
               {kDriveNetwork, false}, {kDriveCdRom, false},    {kDriveRamDisk, false}};
  for (const auto& c : cases) {
    LessonFixture f;
    f.SetAllFlags();
    // The drive type is set before Start(), since start-up decides from it whether saving is
    // enabled. All flags are on, so a refusal comes from the drive alone.
    f.files.driveType = c.drive;
    f.Start();
    EXPECT_EQ(f.session.tavin_n().zap_resheshenie->enabled, c.saving) << "drive type " << c.drive;
  }
}

TEST(StartUpPermissions, WhereSavingIsOffTheStudentIsToldWhyOnceAsTheWorkspaceFirstOpens) {
  const struct {
    DriveType drive;
    bool writable;
    const char* why;        // nothing: no notice
    bool readOnly = false;  // the file system is mounted read-only
  } cases[] = {
      {kDriveFixed, true, nullptr},
      {kDriveRemovable, true, nullptr},
      {kDriveUnknown, true, "видът на диска, на който е тя, не може да бъде разпознат"},
      {kDriveNetwork, true, "тя е в мрежова папка"},
      {kDriveCdRom, true, "тя е на компактдиск (CD или DVD)"},
      {kDriveRamDisk, true, "тя е във временна памет (RAM диск), която се изчиства при изключване на компютъра"},
      {kDriveFixed, false, "нямате право да записвате в нея"},
      // A read-only file system is named as a failed save there names it, wherever it is.
      {kDriveFixed, false, "дискът е достъпен само за четене", true},
      {kDriveRemovable, false, "дискът е достъпен само за четене", true},
      {kDriveNetwork, false, "дискът е достъпен само за четене", true},
      {kDriveCdRom, false, "тя е на компактдиск (CD или DVD)", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive + 10 * c.writable + 100 * c.readOnly);
    LessonFixture f;
    f.SetAllFlags();
    f.ListTasks(15);
    f.files.driveType = c.drive;
    f.files.folderWritable = c.writable;
    f.files.folderReadOnly = c.readOnly;
    Tavin& t = f.Start();
    EXPECT_EQ(f.session.tavin_n().zap_resheshenie->enabled, c.why == nullptr);
    const std::size_t before = f.platform.shown.size();
    Tavin_n& w = f.session.tavin_n();
    bool clockStopped = false;
    f.platform.whileOpen = [&](const MessageBoxRequest&) { clockStopped = !w.Timer_n.enabled; };
    for (int round = 0; round < 2; ++round) {
      t.mnu_Wyprosi_Click();
      EXPECT_TRUE(w.visible());
      EXPECT_TRUE(w.Timer_n.enabled);
      w.mnu_IzhodN_Click();
    }
    ASSERT_EQ(f.platform.shown.size(), before + (c.why ? 1 : 0));
    if (!c.why) continue;
    const MessageBoxRequest& box = f.platform.shown.back();
    EXPECT_EQ(box.text, W("Отговорите не могат да бъдат записани в папката на урока: ") + W(c.why) +
                            W(".\r\nМожете да решавате задачите, но въведеното ще бъде загубено при изход от урока."
                              "\r\nУрокът записва отговорите само в папка на твърд или сменяем диск, в която имате "
                              "право да пишете."));
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    EXPECT_TRUE(clockStopped);
  }
  // With saving and the summary switched off by the settings there is nothing to tell.
  LessonFixture f;
  f.SetFlags({1, 2, 4, 16});
  f.ListTasks(15);
  f.files.driveType = kDriveNetwork;
  const std::size_t before = f.platform.shown.size();
  f.Start().mnu_Wyprosi_Click();
  EXPECT_EQ(f.platform.shown.size(), before + 1);  // the settings file's message alone
}

}  // namespace
}  // namespace lesson::testing
