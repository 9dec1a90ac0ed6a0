#include "app/lesson_main.h"

#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/files.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "store/lesson_store.h"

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
