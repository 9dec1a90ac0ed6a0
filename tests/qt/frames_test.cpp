// What the controls draw around themselves: the picture box's sunken frame at every scale of the
// screen, and the marks of the keyboard's focus.
#include "qt_fixture.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPoint>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lesson::testing {
namespace {

// The colour of the first pixel of `image` that is not `outside`, walking from (x, y) by (dx, dy).
QColor FirstPixelInside(const QImage& image, QColor outside, QPoint at, QPoint step) {
  while (image.valid(at) && image.pixelColor(at) == outside) at += step;
  return image.valid(at) ? image.pixelColor(at) : outside;
}

// At every scale a screen may have, and wherever the box lies on its window, the outermost pixels of
// the box are its frame: dark at the top and the left, light at the bottom and the right.
TEST(QtPictureBox, ItsFrameIsDrawnOnEverySideAtEveryScale) {
  QtLesson l;
  tk::Window window{l.model, "Pictures", 6000, 4500};
  tk::PictureBox box{window, "Box", tk::Geometry{150, 150, 1500, 1200}};
  box.backColour = RGB(128, 0, 0);
  l.view.Dispatch([&] { window.Show(); });
  QWidget* widget = l.view.WidgetOf(box);
  QWidget* surface = widget->parentWidget();
  ASSERT_NE(surface, nullptr);
  const QColor outside(0, 0, 255);
  QPalette palette = surface->palette();
  palette.setColor(QPalette::Window, outside);
  surface->setPalette(palette);
  surface->setAutoFillBackground(true);
  const QColor dark(64, 64, 64), light(224, 224, 224);
  for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    for (const int shift : {0, 1, 2, 3}) {
      l.view.Dispatch([&] { box.geometry = tk::Geometry{150.0f + shift * 15.0f, 150.0f + shift * 15.0f, 1500, 1200}; });
      const QRect r = widget->geometry();
      QImage image(static_cast<int>(std::ceil(surface->width() * scale)),
                   static_cast<int>(std::ceil(surface->height() * scale)), QImage::Format_RGB32);
      image.setDevicePixelRatio(scale);
      surface->render(&image);
      const int middleX = static_cast<int>(r.center().x() * scale);
      const int middleY = static_cast<int>(r.center().y() * scale);
      const int right = static_cast<int>(std::ceil((r.right() + 10) * scale));
      const int bottom = static_cast<int>(std::ceil((r.bottom() + 10) * scale));
      EXPECT_EQ(FirstPixelInside(image, outside, {middleX, 0}, {0, 1}), dark)
          << "top, scale " << scale << " +" << shift;
      EXPECT_EQ(FirstPixelInside(image, outside, {0, middleY}, {1, 0}), dark)
          << "left, scale " << scale << " +" << shift;
      EXPECT_EQ(FirstPixelInside(image, outside, {middleX, bottom}, {0, -1}), light)
          << "bottom, scale " << scale << " +" << shift;
      EXPECT_EQ(FirstPixelInside(image, outside, {right, middleY}, {-1, 0}), light)
          << "right, scale " << scale << " +" << shift;
    }
  }
}

// A window with a list of six entries, three of them in view, in yellow on green, and a read-only text
// box; the handler's runs are counted.
struct FramedWindow {
  QtLesson l;
  tk::Window window{l.model, "Frames", 5000, 3000};
  tk::ListBox list{window, "List", tk::Geometry{100, 100, 4000, 900}};
  tk::TextBox box{window, "Box", tk::Geometry{100, 1200, 4000, 900}};
  std::vector<int> runs;
  QListWidget* widget = nullptr;
  QPlainTextEdit* field = nullptr;
  const QColor yellow{255, 255, 0};

  FramedWindow() {
    for (const char* entry : {"first", "second", "third", "fourth", "fifth", "sixth"}) list.list().add(entry);
    list.onClick = [this] { runs.push_back(list.selected()); };
    for (tk::Control* c : std::vector<tk::Control*>{&list, &box}) {
      c->backColour = RGB(0, 128, 0);
      c->foreColour = RGB(255, 255, 0);
    }
    box.readOnly = true;
    box.SetText("text");
    l.view.Dispatch([this] { window.Show(); });
    widget = qobject_cast<QListWidget*>(l.view.WidgetOf(list));
    field = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(box));
    l.view.WidgetOf(window)->activateWindow();
    QApplication::processEvents();
  }
  void Focus(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // How many pixels of row `y` of the widget's inside, between `left` and `right`, are yellow.
  int YellowInRow(QWidget* inside, int y, int left = 0, int right = -1) const {
    const QImage image = inside->grab().toImage();
    int count = 0;
    for (int x = left; x < (right < 0 ? image.width() : right); ++x) count += image.pixelColor(x, y) == yellow;
    return count;
  }
  std::vector<int> Chosen() const {
    std::vector<int> rows;
    for (const QModelIndex& index : widget->selectionModel()->selectedIndexes()) rows.push_back(index.row());
    return rows;
  }
};

// Where the arrows only move, the entry the model chose keeps the chosen mark while the keyboard's line
// moves; the keyboard's line has a focus frame, the other lines none.
TEST(QtList, TheChosenEntryAndTheKeyboardsLineAreMarkedApart) {
  FramedWindow w;
  w.list.arrowsChoose = false;
  w.Focus(w.widget);
  QTest::keyClick(w.widget, Qt::Key_Down);
  QTest::keyClick(w.widget, Qt::Key_Return);
  ASSERT_EQ(w.runs, (std::vector<int>{0}));
  EXPECT_EQ(w.Chosen(), (std::vector<int>{0}));
  QTest::keyClick(w.widget, Qt::Key_Down);
  QTest::keyClick(w.widget, Qt::Key_Down);
  w.l.view.DispatchTick([] {});
  EXPECT_EQ(w.widget->currentRow(), 2);
  EXPECT_EQ(w.Chosen(), (std::vector<int>{0})) << "the arrows moved the chosen mark";
  const int width = w.widget->viewport()->width();
  for (int row = 0; row < 3; ++row) {
    const QRect line = w.widget->visualRect(w.widget->model()->index(row, 0));
    const int top = w.YellowInRow(w.widget->viewport(), line.top(), line.left(), line.right());
    const int bottom = w.YellowInRow(w.widget->viewport(), line.bottom(), line.left(), line.right());
    if (row == 2) {
      EXPECT_GT(top, width / 3) << "no focus frame on the keyboard's line";
      EXPECT_GT(bottom, width / 3) << "no focus frame on the keyboard's line";
    } else {
      EXPECT_LT(top + bottom, 4) << "a frame on line " << row;
    }
  }
  // Leaving the list, the frame goes and the chosen mark stays.
  w.Focus(w.field);
  const QRect line = w.widget->visualRect(w.widget->model()->index(2, 0));
  EXPECT_LT(w.YellowInRow(w.widget->viewport(), line.top(), line.left(), line.right()), 4);
  EXPECT_EQ(w.Chosen(), (std::vector<int>{0}));
  // A choice made by code moves both.
  w.l.view.Dispatch([&w] { w.list.SetSelected(4); });
  EXPECT_EQ(w.Chosen(), (std::vector<int>{4}));
  EXPECT_EQ(w.widget->currentRow(), 4);
}

// A focused field shows a focus frame inside its edge, a read-only one too; so does a focused list
// that has no keyboard's line yet. Neither shows it without the focus.
TEST(QtFocus, AFocusedFieldOrListWithoutALineShowsAFrameInsideItsEdge) {
  FramedWindow w;
  QWidget* list = w.widget->viewport();
  QWidget* field = w.field->viewport();
  w.Focus(w.field);
  EXPECT_GT(w.YellowInRow(field, 1), field->width() / 3);
  EXPECT_LT(w.YellowInRow(list, 1), 4);
  w.Focus(w.widget);
  ASSERT_FALSE(w.widget->currentIndex().isValid());
  EXPECT_GT(w.YellowInRow(list, 1), list->width() / 3);
  EXPECT_GT(w.YellowInRow(list, list->height() - 2), list->width() / 3);
  EXPECT_LT(w.YellowInRow(field, 1), 4);
  EXPECT_TRUE(w.runs.empty());
}

// A locked list still scrolls, by the wheel and by its scroll bar, which looks usable; its entries take
// no click.
TEST(QtList, ALockedListScrollsByTheWheelAndItsScrollBarAndChoosesNothing) {
  FramedWindow w;
  w.l.view.Dispatch([&w] { w.list.enabled = false; });
  ASSERT_FALSE(w.widget->isEnabled());
  QScrollBar* bar = w.widget->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_EQ(bar->value(), 0);
  QWidget* inside = w.widget->viewport();
  const QPointF middle(inside->width() / 2.0, inside->height() / 2.0);
  QWheelEvent down(middle, inside->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(inside, &down);
  EXPECT_GT(bar->value(), 0) << "the wheel did not scroll the locked list";
  bar->setValue(0);
  // A click on the bar's lower arrow.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
  EXPECT_GT(bar->value(), 0) << "the scroll bar did not scroll the locked list";
  // Drawn as a usable bar: the same as the bar of the same list unlocked.
  const QImage locked = bar->grab().toImage();
  w.l.view.Dispatch([&w] { w.list.enabled = true; });
  EXPECT_TRUE(bar->grab().toImage() == locked) << "the locked list's scroll bar is drawn greyed";
  w.l.view.Dispatch([&w] { w.list.enabled = false; });
  QTest::mouseClick(inside, Qt::LeftButton, {}, w.widget->visualRect(w.widget->model()->index(3, 0)).center());
  QTest::keyClick(w.widget, Qt::Key_Return);
  EXPECT_TRUE(w.runs.empty());
  EXPECT_EQ(w.list.selected(), -1);
}

}  // namespace
}  // namespace lesson::testing
