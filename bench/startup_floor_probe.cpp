// Start-up probe, floor side: an empty Qt main window shown maximised, left at its first paint.
#include "probe_support.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lesson::bench::ModalBoxAnswerer answerer;
  lesson::bench::FirstPaintWatcher watcher(QStringLiteral("Floor"), lesson::bench::ExitNow);
  app.installEventFilter(&answerer);
  app.installEventFilter(&watcher);
  QMainWindow window;
  window.setObjectName(QStringLiteral("Floor"));
  lesson::bench::ShowMaximisedLikeTheLesson(window);
  return app.exec();
}
