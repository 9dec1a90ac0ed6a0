// Start-up probe, lesson side: the lesson program's own run, left at the first paint of its main window.
#include "lesson_main.h"
#include "probe_support.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Installed before the lesson builds anything, so that a message box shown before the main window
  // (a missing settings file, once the reader is wired in) is answered at once and cannot stall the run.
  lesson::bench::ModalBoxAnswerer answerer;
  lesson::bench::FirstPaintWatcher watcher(QStringLiteral("Tavin"), lesson::bench::ExitNow);
  app.installEventFilter(&answerer);
  app.installEventFilter(&watcher);
  return lesson::RunLesson(app);
}
