// lesson-settings-editor: the settings editor window, started by "lesson-settings edit [FILE]".
#include "app/desktop_choice.h"
#include "places/error_reason.h"
#include "places/lesson_folder.h"
#include "platform/files.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "store/lesson_store.h"
#include "tools/bounded_read.h"
#include "tools/settings_editor.h"
#include "tools/tool_text.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  if (const auto status = lesson::PrepareDesktop("lesson-settings", lesson::qt::HasWaylandModule(), false))
    return *status;
  // Without a file named, the window opens the settings file that the lesson started from the same
  // place reads: the one in the current folder, or else the one in the lesson's folder under the
  // documents (which is where a menu entry's start leads both). That folder is made only by a save.
  const std::string ownName = std::string(lesson::kLessonCode) + ".UFG";
  std::string fileName = argc > 1 ? argv[1] : ownName;
  std::error_code error;
  if (argc < 2 && !std::filesystem::is_regular_file(ownName, error))
    if (const std::filesystem::path own = lesson::UserLessonFolder(lesson::kLessonCode); !own.empty())
      fileName = (own / ownName).string();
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
  lesson::tool::SettingsEditor editor(model, store, platform, files, lesson::tool::ReadGivenFile);
  editor.makeFolder = [](const std::filesystem::path& folder) -> std::optional<std::string> {
    std::error_code trouble;
    std::filesystem::create_directories(folder, trouble);
    if (!trouble) return std::nullopt;
    return "папката " + lesson::tool::Quoted(lesson::tool::Shown(folder.string(), 200)) +
           " не може да бъде създадена: " + lesson::places::ErrorReason(trouble.value());
  };
  editor.onClosed = [&app] { app.quit(); };
  view.Dispatch([&] {
    editor.Load(fileName);
    editor.Show();
  });
  return app.exec();
}
