// lesson-settings-editor: the settings editor window, started by "lesson-settings edit [FILE]".
#include "app/desktop_choice.h"
#include "places/lesson_folder.h"
#include "platform/files.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "store/lesson_store.h"
#include "tools/bounded_read.h"
#include "tools/settings_editor.h"

#include <QApplication>

#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
  if (const auto status = lesson::PrepareDesktop("lesson-settings", lesson::qt::HasWaylandModule(), false))
    return *status;
  // Without a file named, the window opens the settings file that the lesson started from the same
  // place reads: the one in the current folder, or else the one in the lesson's folder under the
  // documents (which is where a menu entry's start leads both).
  if (argc < 2)
    if (const auto trouble = lesson::EnterLessonFolder(lesson::kLessonCode))
      std::fprintf(stderr, "lesson-settings: %s\n", trouble->c_str());
  auto reached =
      std::make_optional<lesson::qt::PlatformStartGuard>(lesson::UnreachedDesktopLine("lesson-settings", false));
  QApplication app(argc, argv);
  reached.reset();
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
