// lesson-settings-editor: the settings editor window, started by "lesson-settings edit [FILE]".
#include "bounded_read.h"
#include "files.h"
#include "lesson_store.h"
#include "qt_desktop.h"
#include "qt_platform.h"
#include "settings_editor.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lesson::qt::InstallBulgarianTranslations();
  const lesson::LessonStore store;
  lesson::DiskFileServices files;
  lesson::tk::Desktop model;
  lesson::qt::QtDesktop view(model);
  lesson::qt::QtPlatform platform(view);
  lesson::tool::SettingsEditor editor(model, store, platform, files, lesson::tool::ReadBoundedFile);
  editor.onClosed = [&app] { app.quit(); };
  view.Dispatch([&] {
    editor.Load(argc > 1 ? argv[1] : std::string(lesson::kLessonCode) + ".UFG");
    editor.Show();
  });
  return app.exec();
}
