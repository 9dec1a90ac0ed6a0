#include "lesson_main.h"

#include "files.h"
#include "lesson_store.h"
#include "qt_desktop.h"
#include "qt_platform.h"
#include "session.h"
#include "tavin.h"

#include <QApplication>

namespace lesson {

int RunLesson(QApplication& app, const std::function<void(LessonSession&)>& beforeShow) {
  qt::InstallBulgarianTranslations();
  LessonStore store;
  DiskFileServices files;
  tk::Desktop model;
  qt::QtDesktop view(model);
  qt::QtPlatform platform(view);
  LessonSession session(store, platform, files, model);
  if (beforeShow) beforeShow(session);
  view.Dispatch([&session] { session.tavin().Show(); });
  return app.exec();
}

}  // namespace lesson
