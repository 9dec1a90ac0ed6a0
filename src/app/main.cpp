// The lesson program: one window carrying the whole lesson.
#include "files.h"
#include "lesson_store.h"
#include "qt_desktop.h"
#include "qt_platform.h"
#include "session.h"
#include "tavin.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lesson::qt::InstallBulgarianTranslations();

  lesson::LessonStore store;
  lesson::DiskFileServices files;
  lesson::tk::Desktop model;
  lesson::qt::QtDesktop view(model);
  lesson::qt::QtPlatform platform(view);
  lesson::LessonSession session(store, platform, files, model);

  view.Dispatch([&session] { session.tavin().Show(); });
  return app.exec();
}
