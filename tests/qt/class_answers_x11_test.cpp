// The class's answers window drawn on a real X server with the fonts a lab's machine has, at the sizes
// of a projector's and a lab monitor's screens.
#include "checking/answer_check.h"
#include "platform/cp1251.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "support/memory_files.h"
#include "tools/class_answers_window.h"
#include "x11_session.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace lesson::testing {
namespace {

// The class's answers window at the least size of a 1024×768 projector (its frame and menu bar
// around it) and on a larger screen: nothing to scroll at the least size, nothing beyond the window's
// width, and each label tall enough for its wrapped lines, with the longest texts the window shows.
TEST(ClassAnswersOnX, TheWindowFitsAProjectorAndShowsEveryTextWhole) {
  if (!OnRealXServer()) GTEST_SKIP() << "no Xvfb";
  LessonStore store;
  MemoryFileServices files;
  tk::Desktop model;
  qt::QtDesktop view{model};
  qt::QtPlatform platform{view};
  tool::ClassAnswersWindow answers(model, store, platform, files, {nullptr, nullptr, nullptr});
  view.Dispatch([&] {
    answers.Show();
    const std::string path = "/srv/" + std::string(115, 'x');
    answers.folderLabel->caption = W("Папката на класа „" + path +
                                     "“: 25 ученици, 75 отговора, 30 урока. Прозорецът чете папката отново на "
                                     "всеки 5 секунди.");
    answers.checkLabel->caption =
        W("Програмите не са проверени: " + checking::MissingToolsText({"gcc", "g++", "bwrap"}) + ".");
    answers.statusLabel->caption =
        W("Не може да бъде прочетено: „" + path + "/ivanov+lab-07+20261230-105512+FOS9_03.TXT“: сървърът не отговаря");
  });
  QWidget* window = view.WidgetOf(answers);
  ASSERT_NE(window, nullptr);
  auto* area = window->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr) << "the window scrolls what does not fit";
  // The least size with the menu bar; a 1024×768 screen leaves room for the window's frame around it.
  auto* main = qobject_cast<QMainWindow*>(window);
  ASSERT_NE(main, nullptr);
  const QSize least(view.ToPixels(answers.outerWidth()),
                    view.ToPixels(answers.outerHeight()) + main->menuBar()->sizeHint().height());
  EXPECT_LE(least.width(), 1020);
  QTest::qWait(600);  // the window has brought itself within the screen
  for (const QSize size : {least, QSize(1270, 960)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    view.Sync();
    QApplication::processEvents();
    QWidget* surface = area->widget();
    EXPECT_LE(surface->minimumWidth(), area->viewport()->width()) << "the window would scroll sideways";
    EXPECT_LE(surface->minimumHeight(), area->viewport()->height()) << "the window would scroll";
    for (QWidget* widget : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!widget->isVisibleTo(surface)) continue;
      EXPECT_LE(widget->geometry().right(), area->viewport()->width()) << widget->objectName().toStdString();
    }
    for (QLabel* label : surface->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(surface) || label->text().isEmpty()) continue;
      EXPECT_TRUE(label->wordWrap()) << label->text().toStdString();
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
    }
  }
  // A class's rows show together: at the least size, eight of them at once.
  window->resize(least);
  view.Dispatch([&] {
    tk::Table::Rows rows;
    for (int k = 1; k <= 25; ++k) rows.push_back({W("ученик " + std::to_string(k)), W("1: 10:15–10:55, Изход")});
    answers.gradebookTable->SetContents({W("Ученик"), W("Уроци")}, std::move(rows));
  });
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  auto* grid = qobject_cast<QTableWidget*>(view.WidgetOf(*answers.gradebookTable));
  ASSERT_NE(grid, nullptr);
  EXPECT_GE(grid->viewport()->height() / grid->rowHeight(0), 8) << "rows of " << grid->rowHeight(0) << " pixels";
  // On the larger screen the gradebook takes the room.
  window->resize(QSize(1270, 960));
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  EXPECT_GT(view.WidgetOf(*answers.gradebookTable)->height(), 300);
}

}  // namespace
}  // namespace lesson::testing
