// Proportional layout of the main window and the workspace, and the viewer's text field.
#include "lesson_fixture.h"

#include <gtest/gtest.h>

namespace lesson::testing {
namespace {

// Checks that the main window's size drives the geometry of both windows, that the timer's ribbons
// are scaled with it, and that the viewer fits its text field to its own size. This list holds the
// 21 scaled controls with the four ribbons last, so the first ribbon is at index 17, the
// RibbonBase the layout is expected to have. The tests record or know the geometry at start-up,
// resize the window and compare.
std::vector<tk::Control*> LaidOut(Tavin& t, Tavin_n& w) {
  return {t.Text_U[0],      t.Text_U[1],      w.Text_Un[0],    w.Text_Un[1], w.Text_Un[2], w.Text_Un[3],
          w.Text_Un[4],     t.Label_U[0],     t.Label_U[1],    t.Label_U[2], t.Label_U[3], w.Chasownik_Label[0],
          t.Picture_Ur[0],  w.Picture_Un[0],  t.List_Ur[0],    w.List_Un[0], w.List_Un[1], t.Shape_Lenta[0],
          t.Shape_Lenta[1], t.Shape_Lenta[2], t.Shape_Lenta[3]};
}

TEST(ProportionalLayout, BothWindowsFollowTheMainWindowsClientSize) {
  LessonFixture f;
  Tavin& t = f.Start();
  Tavin_n& w = f.session.tavin_n();
  const auto controls = LaidOut(t, w);
  ASSERT_EQ(controls.size(), 21u);
  EXPECT_EQ(t.layout.RibbonBase, 17);
  std::vector<tk::Geometry> captured;
  // Taken before the resize, since the same controls are changed in place.
  for (auto* c : controls) captured.push_back(c->geometry);

  t.UserResized(2 * Tavin::kDesignWidth, 2 * Tavin::kDesignHeight, 0, 0);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const tk::Geometry& g = controls[i]->geometry;
    EXPECT_FLOAT_EQ(g.left, 2 * captured[i].left) << controls[i]->name();
    EXPECT_FLOAT_EQ(g.top, 2 * captured[i].top) << controls[i]->name();
    EXPECT_FLOAT_EQ(g.width, 2 * captured[i].width) << controls[i]->name();
    EXPECT_FLOAT_EQ(g.height, 2 * captured[i].height) << controls[i]->name();
  }
  // The workspace has no layout of its own: its size changes nothing.
  const tk::Geometry answer = w.Text_Un[0]->geometry;
  w.UserResized(100, 100, 100, 100);
  EXPECT_EQ(w.Text_Un[0]->geometry, answer);
  // Hidden buffers are never moved.
  EXPECT_EQ(w.Text_Un[5]->geometry, (tk::Geometry{480, 7680, 3255, 450}));
}

// Ten ticks make a second and a point lasts ten, so each second takes 5000 / 10 = 500 off the
// ribbon. After 30 ticks it is 3500 high, the resize sets it to 2 * 5000 = 10000, and the fourth
// second gives 3000 with 6 seconds left.
TEST(ProportionalLayout, AResizeMidPointPutsTheRibbonsBackUntilTheNextSecond) {
  LessonFixture f;
  f.SetFlags({10, 13});
  Tavin& t = f.Start();
  t.List_Ur[0]->UserClick(0);
  f.Ticks(t, 30);
  EXPECT_EQ(t.Shape_Lenta[0]->geometry.height, 5000 - 3 * 500);
  t.UserResized(Tavin::kDesignWidth, 2 * Tavin::kDesignHeight, 0, 0);
  EXPECT_EQ(t.Shape_Lenta[0]->geometry.height, 10000);  // the scaled design height
  EXPECT_EQ(t.Shape_Lenta[1]->geometry.top, 11000);
  f.Ticks(t, 10);  // the running state comes back at the next whole second
  EXPECT_EQ(t.Shape_Lenta[0]->geometry.height, 5000 - 4 * 500);
  EXPECT_EQ(t.PointSecondsLeft[1], 6);
}

// Only the width is doubled. The step 2200 and the green width 2215 stay in start-up units and are
// multiplied when drawn: 2 * 2215 = 4430 wide, with the other ribbon starting at 2 * (360 + 2200)
// = 5120.
TEST(ProportionalLayout, ThePlanRibbonIsDrawnAtTheWindowsSizeNow) {
  LessonFixture f;
  f.SetFlags({10, 19});
  f.store.Wremena[2].set(1, "1");
  Tavin& t = f.Start();
  t.UserResized(2 * Tavin::kDesignWidth, Tavin::kDesignHeight, 0, 0);  // maximised after start-up
  t.List_Ur[0]->UserClick(0);
  f.Ticks(t, 10);
  EXPECT_EQ(t.PlanStep, 2200);  // the state stays at the start-up size
  EXPECT_EQ(t.GreenWidth, 2215);
  EXPECT_EQ(t.Shape_Lenta[3]->geometry.width, 2 * 2215);
  EXPECT_EQ(t.Shape_Lenta[2]->geometry.left, 2 * (360 + 2200));
  EXPECT_EQ(t.Shape_Lenta[2]->geometry.width, 2 * (11000 - 2200));
}

TEST(ProportionalLayout, AZeroSizeAtCaptureKeepsTheDesignGeometry) {
  tk::Desktop desktop;
  tk::Window window(desktop, "W", 0, 0);
  tk::Label label(window, "L", {10, 20, 30, 40});
  tk::Label flat(window, "F", {0, 20, 30, 40});
  ProportionalLayout layout;
  // A captured size of zero gives nothing to divide by, so the later resize must leave the label
  // alone.
  layout.CaptureLayout({{{&label}}}, 0, 0, 0);
  layout.Form_Resize(1000, 1000);
  EXPECT_EQ(label.geometry, (tk::Geometry{10, 20, 30, 40}));
  layout.CaptureLayout({{{&flat}}}, 0, 100, 100);
  // From 100 to 200 the factor is 2, so 20, 30 and 40 become 40, 60 and 80.
  layout.Form_Resize(200, 200);
  EXPECT_EQ(flat.geometry, (tk::Geometry{0, 40, 60, 80}));  // only the zero left keeps its design value
}

TEST(StatementViewer, FitsItsFieldToTheWindow) {
  LessonFixture f;
  f.Start();
  Tavin_Zad& viewer = f.session.tavin_Zad();
  // The field starts below the size list, which shows three sizes, and keeps the design's 720 twips
  // above the window's outer bottom.
  EXPECT_EQ(viewer.List_Font->geometry, (tk::Geometry{120, 120, 1815, 915}));
  EXPECT_EQ(viewer.Obsho_Pole->geometry, (tk::Geometry{120, 1185, 11129, 5010}));
  EXPECT_EQ(viewer.Obsho_Pole->fontSize, 10);
  viewer.SetOuterSize(20000, 1000);  // shorter than the field's top and that margin: the height stays
  EXPECT_EQ(viewer.Obsho_Pole->geometry.width, 19000);
  EXPECT_EQ(viewer.Obsho_Pole->geometry.height, 5010);
  viewer.SetOuterSize(10000, 3000);
  EXPECT_EQ(viewer.Obsho_Pole->geometry.width, 9500);
  EXPECT_EQ(viewer.Obsho_Pole->geometry.height, 1095);
}

}  // namespace
}  // namespace lesson::testing
