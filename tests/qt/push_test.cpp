// What a timer tick pushes into the widgets: nothing when it changed nothing, and only the moving ribbon
// (and what lies under or over it) when the time ribbon steps.
#include "lesson/tavin.h"
#include "qt_fixture.h"
#include "workspace/tavin_n.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lesson::testing {
namespace {

// Counts paint events by the painted widget's name (the control's name; the window's surface has none).
struct PaintCounter : QObject {
  std::map<std::string, int> paints;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[watched->objectName().toStdString()];
    return false;
  }
};

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(QtPush, ATickThatChangesNothingPaintsNothingAndARibbonStepPaintsOnlyTheRibbon) {
  MessageBoxCloser closer;  // the missing-settings message
  QtLesson l;
  l.store.PermissionFlags.set(10, "1");  // the plan
  l.store.PermissionFlags.set(13, "1");  // the time ribbon
  l.store.Wremena[2].set(1, "200");      // long enough for the test, short enough to move whole pixels
  l.view.Dispatch([&] { l.session.tavin().Show(); });
  Tavin& t = l.session.tavin();
  l.view.Dispatch([&] { t.List_Ur[0]->UserClick(0); });
  ASSERT_EQ(t.CurrentPoint, 1);
  const QList<QTimer*> timers = l.view.WidgetOf(t)->findChildren<QTimer*>();
  ASSERT_EQ(timers.size(), 1);
  QTimer* timer1 = timers.front();
  timer1->stop();  // the test delivers the ticks itself
  auto tick = [&] {
    QMetaObject::invokeMethod(timer1, "timeout", Qt::DirectConnection);
    Settle();
  };
  // Two whole seconds first: the ribbon is shown and has taken its first step.
  while (t.PointSecondsLeft[1] > 198) tick();
  Settle();

  PaintCounter counter;
  qApp->installEventFilter(&counter);
  for (int second = 0; second < 3; ++second) {
    while ((t.TickCount + 1) % 10 != 0) {
      tick();
      EXPECT_TRUE(counter.paints.empty()) << "a tick between two seconds painted " << counter.paints.begin()->first;
      counter.paints.clear();
    }
    tick();  // a whole second: the time ribbon steps
    EXPECT_GT(counter.paints["Shape_Lenta(0)"] + counter.paints["Shape_Lenta(1)"], 0) << "second " << second;
    for (const auto& [name, count] : counter.paints)
      EXPECT_TRUE(name == "Shape_Lenta(0)" || name == "Shape_Lenta(1)" || name == "Label_U(2)" || name.empty())
          << name << " was painted although the ribbon's step does not reach it";
    counter.paints.clear();
  }
  qApp->removeEventFilter(&counter);
}

// The workspace's clock label changes every second; being opaque, it repaints itself and nothing
// beneath it (the window's surface, which has no name, stays as it is).
TEST(QtPush, AClockSecondInTheWorkspacePaintsOnlyTheClockLabel) {
  MessageBoxCloser closer;  // the missing-settings message
  QtLesson l;
  for (int flag : {1, 3, 5, 16}) {  // the glossary and the tasks
    l.store.PermissionFlags.set(flag, "1");
    l.store.List_Un[4].set(flag, "1");
  }
  for (int t = 1; t <= 15; ++t) l.store.List_Un[1].add(l.store.Uslowie_L[0].at(t));
  l.store.Wremena[1].set(1, "3000");  // task 1's time and its hint, far beyond the test
  l.store.Wremena[0].set(1, "2999");
  l.store.Wremena[4].set(1, "1");
  l.view.Dispatch([&] { l.session.tavin().Show(); });
  l.view.Dispatch([&] { l.session.tavin().mnu_Wyprosi_Click(); });
  Tavin_n& w = l.session.tavin_n();
  ASSERT_TRUE(w.Timer_n.enabled);
  const QList<QTimer*> timers = l.view.WidgetOf(w)->findChildren<QTimer*>();
  ASSERT_EQ(timers.size(), 1);
  QTimer* timer = timers.front();
  timer->stop();  // the test delivers the ticks itself
  Settle();
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  const std::string before = w.Chasownik_Label[0]->caption;
  for (int i = 0; i < 30 && w.Chasownik_Label[0]->caption == before; ++i) {
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    Settle();
  }
  qApp->removeEventFilter(&counter);
  ASSERT_NE(w.Chasownik_Label[0]->caption.get(), before) << "the clock did not move";
  EXPECT_GT(counter.paints["Chasownik_Label(0)"], 0);
  for (const auto& [name, count] : counter.paints)
    EXPECT_EQ(name, "Chasownik_Label(0)") << "the clock's second painted " << (name.empty() ? "the surface" : name);
}

// A tick that counts no change costs one comparison; whatever a tick does change reaches the widgets,
// including state that no revision of a control counts: a text written straight into the storage a
// text box shows, a list kept elsewhere, the current entry a list widget moved by itself.
TEST(QtPush, EveryChangeATickMakesReachesTheWidgetsAndWhatQtMovedByItselfIsPutBack) {
  QtLesson l;
  tk::Window window{l.model, "Ticking", 5000, 4000};
  std::string storage = "first text";
  StringList entries;
  entries.add("one");
  entries.add("two");
  tk::TextBox held{window, "Held", tk::Geometry{100, 100, 3000, 600}, &storage};
  tk::ListBox list{window, "List", tk::Geometry{100, 900, 3000, 1200}, &entries};
  tk::Label label{window, "Label", tk::Geometry{100, 2300, 3000, 300}};
  tk::Timer timer{"Timer"};
  window.timers.push_back(&timer);
  std::function<void()> step;
  timer.onTick = [&step] {
    if (step) step();
  };
  std::unique_ptr<tk::Window> opened;
  l.view.Dispatch([&] {
    window.Show();
    timer.enabled = true;
    list.SetSelected(0);
  });
  auto* text = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(held));
  auto* rows = qobject_cast<QListWidget*>(l.view.WidgetOf(list));
  auto* caption = qobject_cast<QLabel*>(l.view.WidgetOf(label));
  ASSERT_TRUE(text && rows && caption);
  auto tick = [&](std::function<void()> change) {
    step = std::move(change);
    l.view.DispatchTick([&timer] { timer.Tick(); });
    step = nullptr;
  };

  tick([&] { storage = "written straight into the storage"; });
  EXPECT_EQ(text->toPlainText().toStdString(), "written straight into the storage");
  tick([&] { entries.add("three"); });
  EXPECT_EQ(rows->count(), 3);
  tick([&] { label.caption = "a caption"; });
  EXPECT_EQ(caption->text().toStdString(), "a caption");
  tick([&] {
    opened = std::make_unique<tk::Window>(l.model, "Opened", 2000, 1000);
    opened->Show();
  });
  ASSERT_NE(l.view.WidgetOf(*opened), nullptr);
  EXPECT_TRUE(l.view.WidgetOf(*opened)->isVisible());

  rows->setCurrentRow(2);  // as Qt does by itself, for instance on gaining the focus
  tick({});
  EXPECT_EQ(rows->currentRow(), 0) << "the model's selection was not put back";
  EXPECT_EQ(list.selected(), 0);

  tick([&] { opened->Close(); });
  EXPECT_EQ(l.view.WidgetOf(*opened), nullptr);
}

}  // namespace
}  // namespace lesson::testing
