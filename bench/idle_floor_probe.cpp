// Idle probe, floor side: a maximised Qt main window, empty or (--label) holding one line of text, with
// two 100 ms timers running; measures the CPU time of the process and of the X server over a stretch
// after its first complete frame.
#include "probe_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const lesson::bench::IdleOptions options = lesson::bench::ParseIdleOptions(argc, argv);
  lesson::bench::IdleMeter meter(options);
  lesson::bench::FirstFrameWatcher watcher(QStringLiteral("Floor"), [&meter] { meter.Start(); });
  app.installEventFilter(&watcher);
  app.installEventFilter(&meter);

  QMainWindow window;
  int ticks = 0;
  QTimer first, second;
  for (QTimer* timer : {&first, &second}) {
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, &window, [&ticks] { ++ticks; });
    timer->start();
  }
  lesson::bench::ShowFloorWindow(window, lesson::bench::HasArgument(argc, argv, "--label"));
  return app.exec();
}
