// The full-size picture window on screen: a tool window that follows the size the lesson gives it,
// also when it is opened again while it is open.
#include "qt_fixture.h"
#include "workspace/tavin_gra.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lesson::testing {
namespace {

TEST(QtFullSizeWindow, OpensAsAToolWindowAndTakesTheNextPicturesSizeWhileOpen) {
  QtLesson l;
  MessageBoxCloser presser;
  l.store.Spi_GR[3].set(0, "6");  // the start-up picture is illustration 6
  l.view.Dispatch([&l] { l.session.tavin().Show(); });
  Tavin& t = l.session.tavin();
  l.view.Dispatch([&t] { t.Picture_Ur[0]->UserClick(); });
  ASSERT_TRUE(l.session.FullSizeViewExists());
  Tavin_Gra& g = l.session.tavin_Gra();
  auto* window = qobject_cast<QMainWindow*>(l.view.WidgetOf(g));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->windowFlags() & Qt::Tool);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Пълен размер на графиката"));
  const int menu = window->menuBar()->sizeHint().height();
  EXPECT_EQ(window->width(), l.view.ToPixels(7935 + 100));
  EXPECT_EQ(window->height(), l.view.ToPixels(5745 + 100) + menu);
  QWidget* box = l.view.WidgetOf(*g.Grafika_G[0]);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->width(), l.view.ToPixels(7935));

  // The sponsor picture into the open window: the same window, at the new size.
  l.view.Dispatch([&t] { t.awtori[1]->UserClick(); });
  l.view.Dispatch([&t] { t.Picture_Ur[0]->UserClick(); });
  EXPECT_EQ(l.view.WidgetOf(l.session.tavin_Gra()), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->width(), l.view.ToPixels(2775 + 100));
  EXPECT_EQ(window->height(), l.view.ToPixels(2976 + 100) + menu);
  EXPECT_EQ(box->width(), l.view.ToPixels(2775));
}

TEST(QtFullSizeWindow, EscapeClosesItAndLeavesTheLessonWindow) {
  QtLesson l;
  MessageBoxCloser presser;
  l.store.Spi_GR[3].set(0, "6");
  l.view.Dispatch([&l] { l.session.tavin().Show(); });
  Tavin& t = l.session.tavin();
  l.view.Dispatch([&t] { t.Picture_Ur[0]->UserClick(); });
  ASSERT_TRUE(l.session.FullSizeViewExists());
  QWidget* window = l.view.WidgetOf(l.session.tavin_Gra());
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  // The key reaches the window as a student's press does, through the widget that has the focus.
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(l.session.FullSizeViewExists());
  EXPECT_TRUE(t.visible());
  EXPECT_TRUE(l.view.WidgetOf(t)->isVisible());
}

}  // namespace
}  // namespace lesson::testing
