/*
 * Drives the toolkit's windows and controls directly through their model objects: code sets
 * values, and the User... calls stand for what a person does. Handlers append to local vectors or
 * counters, so the tests check how often and in what order they ran as well as the state left
 * behind. Each test builds its own Desktop before the windows that refer to it, so the desktop is
 * destroyed after them. The last test compares revision counters before a change, after it and
 * after its repetition.
 */
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace lesson::tk {
namespace {

// A window with a two-entry list that logs the selected position at each run of the list's
// handler. The handler captures this, so the window must stay at one address while the list can
// still call it.
struct CountingWindow : Window {
  // Static, because a reopened window is a new object and the count has to span both. It also
  // outlives a test, so a test that reads it must reset it first.
  static inline int loads = 0;
  explicit CountingWindow(Desktop& d) : Window(d, "W", 1000, 1000), list(*this, "L", {}) {
    list.list().add("a");
    list.list().add("b");
    list.onClick = [this] { clicks.push_back(list.selected()); };
  }
  void Load() { ++loads; }
  ListBox list;
  std::vector<int> clicks;
};

TEST(Toolkit, ListSelectionRules) {
  Desktop desktop;
  CountingWindow w(desktop);
  w.list.SetSelected(1);  // by code, a different position: runs at once
  EXPECT_EQ(w.clicks, std::vector<int>({1}));
  w.list.SetSelected(1);  // the same position: nothing
  EXPECT_EQ(w.clicks.size(), 1u);
  w.list.UserClick(1);  // a click on the selected entry runs the handler
  EXPECT_EQ(w.clicks, std::vector<int>({1, 1}));
  w.list.SetSelected(-1);  // clearing the selection runs nothing
  EXPECT_EQ(w.clicks.size(), 2u);
  EXPECT_EQ(w.list.selected(), -1);
  // From no selection to 0 is a change, so this is the third run of the handler, after the two for
  // position 1. The final count of 3 shows that the disabled click added none.
  w.list.SetSelected(0);
  w.list.list().clear();  // a cleared list has no selection
  EXPECT_EQ(w.list.selected(), -1);
  w.list.list().add("c");
  EXPECT_EQ(w.list.selected(), -1);
  w.list.enabled = false;
  w.list.UserClick(0);  // a disabled list takes no clicks
  EXPECT_EQ(w.clicks.size(), 3u);
}

TEST(Toolkit, CloseThenUseRunsLoadAgain) {
  Desktop desktop;
  CountingWindow::loads = 0;
  WindowSlot<CountingWindow> slot([&desktop] { return std::make_unique<CountingWindow>(desktop); });
  CountingWindow& first = slot.Get();
  // The second Get finds the window still there and does not load it again, hence one load after
  // two calls.
  slot.Get();
  EXPECT_EQ(CountingWindow::loads, 1);
  first.list.SetSelected(1);
  // Closing empties the slot but does not destroy the window yet, so the reference first may still
  // be read below. It dangles once CollectClosed has run.
  first.Close();
  EXPECT_FALSE(first.visible());
  EXPECT_FALSE(slot.Exists());
  CountingWindow& second = slot.Get();
  EXPECT_EQ(CountingWindow::loads, 2);
  // The first window had entry 1 selected; the new one starts from its constructor, so nothing
  // carries over.
  EXPECT_EQ(second.list.selected(), -1);
  EXPECT_EQ(desktop.windows().size(), 2u);  // the closed one lives until the event ends
  desktop.CollectClosed();
  EXPECT_EQ(desktop.windows().size(), 1u);
}

TEST(Toolkit, AWindowShownOverAnotherIsAskedToTheFrontEachTimeAndForgetsAnOwnerThatIsGone) {
  Desktop desktop;
  CountingWindow owner(desktop);
  // Held by pointer so that it can be destroyed in mid-test while the companion that names it as
  // owner lives on.
  auto other = std::make_unique<CountingWindow>(desktop);
  CountingWindow companion(desktop);
  companion.ShowOver(owner);
  EXPECT_TRUE(companion.visible());
  EXPECT_EQ(companion.owner(), &owner);
  // Taken after the first ShowOver, so the increases checked below come from the second call
  // alone.
  const std::uint64_t revision = companion.revision(), requests = companion.frontRequests();
  // Shown already: asked again, it comes to the front again, whichever window asks.
  companion.ShowOver(*other);
  EXPECT_GT(companion.frontRequests(), requests);
  EXPECT_GT(companion.revision(), revision);
  EXPECT_EQ(companion.owner(), other.get());
  other.reset();
  EXPECT_EQ(companion.owner(), nullptr);
}

TEST(Toolkit, WindowWithoutCloseBoxRefusesAndTimersTickOnlyWhenEnabled) {
  Desktop desktop;
  CountingWindow w(desktop);
  w.closeBox = false;
  w.Show();
  EXPECT_FALSE(w.UserRequestedClose());
  EXPECT_TRUE(w.visible());
  Timer timer("T");
  int ticks = 0;
  timer.onTick = [&ticks] { ++ticks; };
  // A new timer starts disabled, so this tick is ignored and only the one after enabling counts.
  timer.Tick();
  timer.enabled = true;
  timer.Tick();
  EXPECT_EQ(ticks, 1);
  MenuItem item("m", "x");
  int chosen = 0;
  item.onClick = [&chosen] { ++chosen; };
  item.enabled = false;
  item.UserClick();
  item.enabled = true;
  item.UserClick();
  EXPECT_EQ(chosen, 1);
}

TEST(Toolkit, TrackBarKeepsToItsRangeAndReportsEveryMove) {
  Desktop desktop;
  CountingWindow w(desktop);
  TrackBar bar(w, "T", {});
  std::vector<int> moves;
  bar.onScroll = [&] { moves.push_back(bar.value); };
  // The handler reads the value after it was limited to the range: 300 arrives as 255 and -5 as 0,
  // while 10 and 11 pass unchanged.
  for (int v : {10, 11, 300, -5}) bar.UserMoved(v);
  EXPECT_EQ(moves, (std::vector<int>{10, 11, 255, 0}));
}

TEST(Toolkit, OptionClickChecksItAndUnchecksOnlyItsOwnGroup) {
  Desktop desktop;
  CountingWindow w(desktop);
  OptionButton a(w, "A", {}), b(w, "B", {}), c(w, "C", {}), other(w, "Other", {});
  // The other three keep the default group, so a click among them must leave this one checked.
  other.group = 1;
  std::vector<std::string> clicks;
  // The option pointer is captured by value because the loop variable is gone by the time a
  // handler runs.
  for (OptionButton* o : {&a, &b, &c, &other}) o->onClick = [&clicks, o] { clicks.push_back(o->name()); };
  auto checkedOnes = [&] {
    std::string s;
    for (OptionButton* o : {&a, &b, &c, &other})
      if (o->checked) s += o->name();
    return s;
  };
  // Set by code, not clicked, so "A" is missing from the expected clicks.
  a.checked = true;
  other.UserClick();
  EXPECT_EQ(checkedOnes(), "AOther");
  b.UserClick();
  EXPECT_EQ(checkedOnes(), "BOther");
  b.UserClick();  // a click on the checked option runs its handler again
  c.enabled = false;
  c.UserClick();  // a disabled option takes no clicks
  EXPECT_EQ(checkedOnes(), "BOther");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Other", "B", "B"}));
}

}  // namespace
}  // namespace lesson::tk

namespace lesson::tk {
namespace {

// Holds one of each kind of object whose revision is tested. The menu item and the timer are not
// attached to the window and count their own changes.
struct ShownWindow : Window {
  explicit ShownWindow(Desktop& d)
      : Window(d, "W", 1000, 1000), label(*this, "La", {1, 2, 3, 4}), box(*this, "T", {}), shape(*this, "S", {}) {}
  Label label;
  TextBox box;
  Shape shape;
  MenuItem item{"M", "меню"};
  Timer timer{"Timer"};
};

// Every shown value counts a change in its holder's revision when it gets a different value, and only
// then; a view relies on this to skip what did not change.
TEST(ToolkitRevision, AShownValueCountsAChangeOnlyWhenItGetsADifferentValue) {
  Desktop desktop;
  ShownWindow w(desktop);
  // The change must give a value different from the one held at that moment, and again must leave
  // that value as it is.
  struct Case {
    const char* what;
    std::function<std::uint64_t()> revision;
    std::function<void()> change, again;
  };
  // The cases share one window and run in this order, so each starts from what the earlier ones
  // left. For example, the typed "xy" becomes "xzz" when one byte at position 1 is replaced by
  // "zz"; the repetition replaces two bytes there, "zz" by "zz", and so changes nothing.
  const Case cases[] = {
      {"caption", [&] { return w.label.revision(); }, [&] { w.label.caption = "a"; }, [&] { w.label.caption = "a"; }},
      {"caption +=", [&] { return w.label.revision(); }, [&] { w.label.caption += "b"; },
       [&] { w.label.caption += ""; }},
      {"geometry field", [&] { return w.shape.revision(); }, [&] { w.shape.geometry.height = 7; },
       [&] { w.shape.geometry.height = 7; }},
      {"move", [&] { return w.shape.revision(); }, [&] { w.shape.Move(1, 2, 3, 7); },
       [&] { w.shape.Move(1, 2, 3, 7); }},
      {"visible", [&] { return w.shape.revision(); }, [&] { w.shape.visible = false; },
       [&] { w.shape.visible = false; }},
      {"fill", [&] { return w.shape.revision(); }, [&] { w.shape.fillColour = RGB(1, 2, 3); },
       [&] { w.shape.fillColour = RGB(1, 2, 3); }},
      {"text", [&] { return w.box.revision(); }, [&] { w.box.SetText("x"); }, [&] { w.box.SetText("x"); }},
      {"typed text", [&] { return w.box.revision(); }, [&] { w.box.UserEdited("xy"); },
       [&] { w.box.UserEdited("xy"); }},
      {"replaced bytes", [&] { return w.box.revision(); }, [&] { w.box.UserReplaced(1, 1, "zz"); },
       [&] { w.box.UserReplaced(1, 2, "zz"); }},
      {"read-only", [&] { return w.box.revision(); }, [&] { w.box.readOnly = true; }, [&] { w.box.readOnly = true; }},
      {"menu item", [&] { return w.item.revision(); }, [&] { w.item.enabled = false; },
       [&] { w.item.enabled = false; }},
      {"timer", [&] { return w.timer.revision(); }, [&] { w.timer.enabled = true; }, [&] { w.timer.enabled = true; }},
      {"window caption", [&] { return w.revision(); }, [&] { w.caption = "c"; }, [&] { w.caption = "c"; }},
      {"window shown", [&] { return w.revision(); }, [&] { w.Show(); }, [&] { w.Show(); }},
      {"window size", [&] { return w.revision(); }, [&] { w.SetOuterSize(500, 600); }, [] {}},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = c.revision();
    c.change();
    const std::uint64_t changed = c.revision();
    // Only growth is required, not a step of one, so a change may count more than once.
    EXPECT_GT(changed, before) << c.what;
    c.again();
    EXPECT_EQ(c.revision(), changed) << c.what << ": the same value again";
  }
  // A change of one control leaves the others' revisions alone.
  const std::uint64_t label = w.label.revision(), box = w.box.revision();
  // 99 differs from every value the shape was given above, so this is a real change and not a
  // repetition.
  w.shape.geometry.top = 99;
  EXPECT_EQ(w.label.revision(), label);
  EXPECT_EQ(w.box.revision(), box);
}

}  // namespace
}  // namespace lesson::tk
