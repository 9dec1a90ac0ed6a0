// Idle probe, floor side: an empty Qt main window shown maximised with two 100 ms timers running;
// measures the process's CPU time over a stretch after its first paint.
#include "probe_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const lesson::bench::IdleOptions options = lesson::bench::ParseIdleOptions(argc, argv);
  lesson::bench::IdleMeter meter(options);
  lesson::bench::FirstPaintWatcher watcher(QStringLiteral("Floor"), [&meter] { meter.Start(); });
  app.installEventFilter(&watcher);
  app.installEventFilter(&meter);

  QMainWindow window;
  window.setObjectName(QStringLiteral("Floor"));
  int ticks = 0;
  QTimer first, second;
  for (QTimer* timer : {&first, &second}) {
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, &window, [&ticks] { ++ticks; });
    timer->start();
  }
  lesson::bench::ShowMaximisedLikeTheLesson(window);
  return app.exec();
}
