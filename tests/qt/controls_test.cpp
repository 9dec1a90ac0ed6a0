// The adapter's controls on the offscreen platform: what reaches the model from the mouse and the
// keyboard, and what the model shows.
#include "qt_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace lesson::testing {
namespace {

// A window with one list of three entries that counts the runs of its handler.
struct ListWindow {
  QtLesson l;
  tk::Window window{l.model, "Lists", 4000, 3000};
  tk::ListBox list{window, "List", tk::Geometry{100, 100, 3000, 1500}};
  tk::TextBox other{window, "Other", tk::Geometry{100, 1800, 3000, 600}};
  std::vector<int> runs;  // the selected position at each run of the handler
  QListWidget* widget = nullptr;

  ListWindow() {
    for (const char* entry : {"first", "second", "third"}) list.list().add(entry);
    list.onClick = [this] { runs.push_back(list.selected()); };
    l.view.Dispatch([this] { window.Show(); });
    widget = qobject_cast<QListWidget*>(l.view.WidgetOf(list));
    l.view.WidgetOf(window)->activateWindow();
    QApplication::processEvents();
  }
  QPoint Entry(int row) const { return widget->visualItemRect(widget->item(row)).center(); }
  void FocusOtherThenList() {
    l.view.WidgetOf(other)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
};

TEST(QtList, GainingTheFocusChoosesNothingAndOnlyTheStudentsKeysAndLeftClicksChoose) {
  ListWindow w;
  ASSERT_NE(w.widget, nullptr);
  w.FocusOtherThenList();
  ASSERT_TRUE(w.widget->hasFocus());
  EXPECT_TRUE(w.runs.empty());
  EXPECT_EQ(w.list.selected(), -1);

  // The first key down on a list without a selection chooses the first entry.
  QTest::keyClick(w.widget, Qt::Key_Down);
  EXPECT_EQ(w.runs, (std::vector<int>{0}));
  QTest::keyClick(w.widget, Qt::Key_End);
  QTest::keyClick(w.widget, Qt::Key_Up);
  EXPECT_EQ(w.runs, (std::vector<int>{0, 2, 1}));
  // Enter and Space pick the entry already selected again, as a click on it does; a key that moves
  // nowhere picks nothing.
  QTest::keyClick(w.widget, Qt::Key_Return);
  QTest::keyClick(w.widget, Qt::Key_Space);
  QTest::keyClick(w.widget, Qt::Key_Home);
  QTest::keyClick(w.widget, Qt::Key_Home);
  EXPECT_EQ(w.runs, (std::vector<int>{0, 2, 1, 1, 1, 0}));

  // The right and middle buttons choose nothing and leave the selection where it was.
  QTest::mouseClick(w.widget->viewport(), Qt::RightButton, {}, w.Entry(2));
  QTest::mouseClick(w.widget->viewport(), Qt::MiddleButton, {}, w.Entry(1));
  EXPECT_EQ(w.runs.size(), 6u);
  EXPECT_EQ(w.list.selected(), 0);
  EXPECT_EQ(w.widget->currentRow(), 0);
  // The left button chooses, also the entry already selected.
  QTest::mouseClick(w.widget->viewport(), Qt::LeftButton, {}, w.Entry(2));
  QTest::mouseClick(w.widget->viewport(), Qt::LeftButton, {}, w.Entry(2));
  EXPECT_EQ(w.runs, (std::vector<int>{0, 2, 1, 1, 1, 0, 2, 2}));

  // The focus leaving and coming back, with and without a selection, chooses nothing.
  w.FocusOtherThenList();
  w.l.view.Dispatch([&w] { w.list.setSelected(-1); });
  w.FocusOtherThenList();
  EXPECT_EQ(w.runs.size(), 8u);
  EXPECT_EQ(w.list.selected(), -1);
}

TEST(QtList, AHiddenWindowShownAgainChoosesNothingInItsFocusedList) {
  ListWindow w;
  w.FocusOtherThenList();
  for (int round = 0; round < 2; ++round) {
    w.l.view.Dispatch([&w] { w.window.Hide(); });
    QApplication::processEvents();
    w.l.view.Dispatch([&w] { w.window.Show(); });
    w.l.view.WidgetOf(w.window)->activateWindow();
    QApplication::processEvents();
  }
  EXPECT_TRUE(w.runs.empty());
  EXPECT_EQ(w.list.selected(), -1);
}

}  // namespace
}  // namespace lesson::testing
