// Start-up probe, floor side: a maximised Qt main window, empty or (--label) holding one line of text,
// with --menu also the lesson's menu bar, left when its first complete frame is flushed.
#include "probe_support.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lesson::bench::ModalBoxAnswerer answerer;
  lesson::bench::FirstFrameWatcher watcher(QStringLiteral("Floor"), lesson::bench::ExitNow);
  app.installEventFilter(&answerer);
  app.installEventFilter(&watcher);
  QMainWindow window;
  lesson::bench::ShowFloorWindow(window, lesson::bench::HasArgument(argc, argv, "--label"),
                                 lesson::bench::HasArgument(argc, argv, "--menu"));
  return app.exec();
}
