// The statement viewer on screen: it opens in larger print than the field it shows, its size list shows
// the sizes around the chosen one, and an answer typed there is the answer in the workspace.
#include "qt_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace lesson::testing {
namespace {

void SetFlags(LessonStore& store, std::initializer_list<int> numbers) {
  for (int n : numbers) {
    store.PermissionFlags.set(n, "1");
    store.List_Un[4].set(n, "1");
  }
}

TEST(QtStatementViewer, OpensLargerThanTheFieldAndItsListShowsWhichWayTheArrowsGo) {
  QtLesson l;
  MessageBoxCloser presser;
  SetFlags(l.store, {24});
  Tavin& t = l.session.tavin();
  l.view.Dispatch([&t] { t.Show(); });
  l.view.Dispatch([&t] { t.mnu_Fokus.UserClick(); });
  ASSERT_TRUE(l.session.ViewerExists());
  Tavin_Zad& v = l.session.tavin_Zad();
  auto* content = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(*t.Text_U[1]));
  auto* field = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(*v.Obsho_Pole));
  auto* sizes = qobject_cast<QListWidget*>(l.view.WidgetOf(*v.List_Font));
  ASSERT_NE(content, nullptr);
  ASSERT_NE(field, nullptr);
  ASSERT_NE(sizes, nullptr);
  EXPECT_GE(field->font().pointSizeF(), 1.5 * content->font().pointSizeF());
  EXPECT_EQ(sizes->currentItem()->text(), "18");

  // The chosen size and the one before it are both whole in view, the smaller one above.
  const QRect viewport = sizes->viewport()->rect();
  const int chosen = sizes->currentRow();
  ASSERT_GE(chosen, 1);
  const QRect shown = sizes->visualItemRect(sizes->item(chosen));
  const QRect above = sizes->visualItemRect(sizes->item(chosen - 1));
  EXPECT_TRUE(viewport.contains(shown)) << shown.y() << " in " << viewport.height();
  EXPECT_TRUE(viewport.contains(above)) << above.y() << " in " << viewport.height();
  EXPECT_LT(above.top(), shown.top());

  // Up takes the smaller size shown above, Down the larger one below.
  sizes->setFocus();
  QTest::keyClick(sizes, Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(l.store.List_Ur[1].at(4), "16");
  EXPECT_EQ(field->font().pointSizeF(), 16);
  QTest::keyClick(sizes, Qt::Key_Down);
  QTest::keyClick(sizes, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(l.store.List_Ur[1].at(4), "20");
  EXPECT_EQ(sizes->currentItem()->text(), "20");
}

TEST(QtStatementViewer, WhatIsTypedThereInAnAnswerShowsInTheAnswerField) {
  QtLesson l;
  MessageBoxCloser presser;
  SetFlags(l.store, {1, 16, 24});
  for (int k = 1; k <= 15; ++k) l.store.List_Un[1].add(l.store.Uslowie_L[0].at(k));
  Tavin& t = l.session.tavin();
  l.view.Dispatch([&t] { t.Show(); });
  l.view.Dispatch([&t] { t.mnu_Wyprosi.UserClick(); });
  Tavin_n& w = l.session.tavin_n();
  QPlainTextEdit* answer = ShowFocused(l, w, *w.Text_Un[0]);
  ASSERT_NE(answer, nullptr);
  QTest::keyClicks(answer, "int main");
  QApplication::processEvents();
  ASSERT_EQ(w.Text_Un[0]->text(), "int main");
  l.view.Dispatch([&w] { w.mnu_Pylen_Ekran->UserClick(); });
  Tavin_Zad& v = l.session.tavin_Zad();
  QPlainTextEdit* field = ShowFocused(l, v, *v.Obsho_Pole);
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isReadOnly());
  field->moveCursor(QTextCursor::End);
  QTest::keyClicks(field, "()");
  QApplication::processEvents();
  EXPECT_EQ(w.Text_Un[0]->text(), "int main()");
  EXPECT_EQ(answer->toPlainText(), "int main()");
}

}  // namespace
}  // namespace lesson::testing
