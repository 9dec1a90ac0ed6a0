#include "qt_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace lesson::testing {
namespace {

TEST(QtAdapter, MainWindowOpensWithTheModelCaptionAndPlanClicksReachTheModel) {
  QtLesson l;
  MessageBoxCloser closer;
  l.view.Dispatch([&l] { l.session.tavin().Show(); });
  // Without a settings file the lesson says so before its window opens.
  ASSERT_EQ(closer.texts.size(), 1);
  EXPECT_TRUE(closer.texts[0].startsWith(QString::fromUtf8("1\nЛипсва съответстващ конфигурационен файл")));
  l.store.PermissionFlags.set(10, "1");
  Tavin& t = l.session.tavin();
  auto* window = qobject_cast<QMainWindow*>(l.view.WidgetOf(t));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), qt::ToQt(t.caption));
  EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8("Tavin - урочно съдържание.")));
  EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);

  auto* plan = qobject_cast<QListWidget*>(l.view.WidgetOf(*t.List_Ur[0]));
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->count(), 5);
  EXPECT_EQ(plan->item(1)->text(), QString::fromUtf8("2. Взаимодействие с ОС (операционна система)"));
  EXPECT_EQ(plan->accessibleName(), QString::fromUtf8("План на урока - точка/подточка"));
  l.view.Dispatch([&t] { t.List_Ur[0]->enabled = true; });
  const QRect second = plan->visualItemRect(plan->item(1));
  QTest::mouseClick(plan->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(t.CurrentPoint, 2);
  auto* content = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(*t.Text_U[1]));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->toPlainText(), qt::ToQt(l.store.Podtochki[2]));
  EXPECT_FALSE(plan->isEnabled());

  // A text set in the model shows in the widget after the next event.
  l.view.Dispatch([&t] { t.Text_U[1]->SetText(W("ред 1\r\nред 2")); });
  EXPECT_EQ(content->toPlainText(), QString::fromUtf8("ред 1\nред 2"));

  // The window manager's close request is refused: "Изход" is the only way out.
  window->close();
  QApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(t.visible());
}

TEST(QtAdapter, TypedTextReachesTheModelAndUnencodableCharactersShowAsQuestionMarks) {
  QtLesson l;
  tk::Window w(l.model, "W", 3000, 2000);
  tk::TextBox box(w, "Text", {100, 100, 2000, 1000});
  int focused = 0;
  box.onGotFocus = [&focused] { ++focused; };
  w.Show();
  l.view.Sync();
  auto* edit = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(box));
  ASSERT_NE(edit, nullptr);
  l.view.WidgetOf(w)->activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  EXPECT_GE(focused, 1);
  edit->insertPlainText(QString::fromUtf8("Файл→x"));
  EXPECT_EQ(box.text(), W("Файл?x"));
  EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("Файл?x"));
}

TEST(QtAdapter, AModalMessageBoxAnswerComesBack) {
  QtLesson l;
  qt::InstallBulgarianTranslations();
  MessageBoxPresser presser(QMessageBox::Yes);
  MessageBoxRequest request{W("Електронен урок"), W("Желаете ли изход от урока?"), MessageButtons::YesNo,
                            MessageIcon::None, MessageAnswer::No};
  EXPECT_EQ(l.platform.ShowMessageBox(request), MessageAnswer::Yes);
  EXPECT_EQ(presser.text, QString::fromUtf8("Желаете ли изход от урока?"));
  EXPECT_EQ(presser.title, QString::fromUtf8("Електронен урок"));
  EXPECT_EQ(presser.defaultButton, QMessageBox::No);
}

// "Изход" ends the lesson at once, and the run that started the event loop gets control back, so that
// what it built is destroyed in order.
TEST(QtAdapter, QuitHidesTheWindowsLeavesTheEventLoopAndLetsNoLaterEventReachTheModel) {
  QtLesson l;
  {
    MessageBoxCloser closer;
    l.view.Dispatch([&l] { l.session.tavin().Show(); });
  }
  Tavin& t = l.session.tavin();
  QWidget* window = l.view.WidgetOf(t);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  MessageBoxPresser presser(QMessageBox::Yes);
  QTimer::singleShot(0, [&] { l.view.Dispatch([&t] { t.Izhod.UserClick(); }); });
  QObject watchdog;  // a loop that Quit did not end fails the test instead of hanging it
  QTimer::singleShot(10000, &watchdog, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(presser.text, QString::fromUtf8("Желаете ли изход от урока?"));
  EXPECT_FALSE(window->isVisible());

  bool ran = false;
  l.view.Dispatch([&] {
    ran = true;
    t.Show();
  });
  EXPECT_FALSE(ran);
  l.view.Sync();
  EXPECT_FALSE(window->isVisible());
}

TEST(QtAdapter, EmptyingTheClipboardRemovesEveryCopy) {
  QtLesson l;
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (int round = 0; round < 3; ++round) {
    clipboard->setText(QStringLiteral("copied %1").arg(round));  // a copy in one of the lesson's own fields
    ASSERT_FALSE(clipboard->text().isEmpty());
    l.platform.EmptyClipboard();
    EXPECT_TRUE(clipboard->text().isEmpty()) << round;
    l.platform.EmptyClipboard();  // an empty clipboard stays empty
    EXPECT_TRUE(clipboard->text().isEmpty()) << round;
  }
}

// Without a change reported the clipboard is taken again only every hundredth call, ten seconds of
// 100 ms ticks, in case a copy went unnoticed.
TEST(QtAdapter, TheClipboardIsTakenAgainEveryHundredCallsWhenNoChangeIsReported) {
  tk::Desktop model;
  qt::QtDesktop view{model};
  qt::QtPlatform platform{view};
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("copied"));
  std::vector<int> takes;  // the calls that took the clipboard
  int call = 0;
  QObject watch;
  QObject::connect(clipboard, &QClipboard::changed, &watch, [&](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard) takes.push_back(call);
  });
  for (call = 1; call <= 300; ++call) platform.EmptyClipboard();
  EXPECT_EQ(takes, (std::vector<int>{1, 100, 200, 300}));
  EXPECT_TRUE(clipboard->text().isEmpty());
}

TEST(QtAdapter, ACentredWindowClosedByAClickInItsOwnListGoesOnceTheClickIsOver) {
  QtLesson l;
  tk::Window window(l.model, "Closing", 3000, 1500);
  window.centred = true;
  tk::ListBox list(window, "List", tk::Geometry{100, 100, 2500, 900});
  list.list().add("first");
  int clicks = 0;
  list.onClick = [&] {
    ++clicks;
    window.Close();
  };
  l.view.Dispatch([&] { window.Show(); });
  QWidget* shown = l.view.WidgetOf(window);
  ASSERT_NE(shown, nullptr);
  const QPoint middle = shown->screen()->availableGeometry().center();
  // Centred up to the width of the frame the platform draws around it.
  EXPECT_LE((shown->frameGeometry().center() - middle).manhattanLength(), 8);

  QPointer<QListWidget> widget = qobject_cast<QListWidget*>(l.view.WidgetOf(list));
  ASSERT_FALSE(widget.isNull());
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(0)).center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(l.view.WidgetOf(window), nullptr);
  // The list whose press closed the window outlives its own event, and goes with the next round of
  // deferred deletions.
  ASSERT_FALSE(widget.isNull());
  EXPECT_FALSE(widget->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(widget.isNull());
}

}  // namespace
}  // namespace lesson::testing
