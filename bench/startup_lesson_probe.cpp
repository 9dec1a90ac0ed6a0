// Start-up probe, lesson side: the lesson program's own run, left when its main window has flushed its
// first complete frame.
#include "app/lesson_main.h"
#include "probe_support.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Installed before the lesson builds anything, so that a message box shown before the main window
  // (a missing settings file) is answered at once and cannot stall the run.
  lesson::bench::ModalBoxAnswerer answerer;
  lesson::bench::FirstFrameWatcher watcher(QStringLiteral("Tavin"), lesson::bench::ExitNow);
  app.installEventFilter(&answerer);
  app.installEventFilter(&watcher);
  return lesson::RunLesson(app);
}
