#include "app/lesson_main.h"

#include "app/ending_signals.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "messages/message_catalogue.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "store/lesson_store.h"

#include <QApplication>

#include <chrono>

namespace lesson {

namespace {

// How old a temporary file of a save must be before the lesson takes it for one cut short.
constexpr std::chrono::hours kLeftoverAge{1};

// A path as the messages show it (Windows-1251), in quotation marks.
std::string Shown(const std::filesystem::path& path) { return W("„") + cp1251::FromUtf8(path.string()).text + W("“"); }

SettingsSource SourceOf(const LessonPlace& place, const std::string& lessonCode) {
  SettingsSource source;
  if (place.settingsFile.is_absolute()) source.name = place.settingsFile.string();
  std::string folders;
  for (const std::filesystem::path& folder : place.lookedIn) folders += (folders.empty() ? "" : ", ") + Shown(folder);
  source.missingLine = W("Файлът ") + Shown(lessonCode + ".UFG") + W(" е търсен в: ") + folders + ".";
  const std::filesystem::path read =
      place.settingsFile.is_absolute() ? place.settingsFile : place.folder / place.settingsFile;
  source.malformedLine = W("Прочетеният файл е ") + Shown(read) + ".";
  return source;
}

}  // namespace

int RunLesson(QApplication& app, const std::function<void(LessonSession&)>& beforeShow) {
  return RunLesson(app, LessonPlace{}, beforeShow);
}

int RunLesson(QApplication& app, const LessonPlace& place, const std::function<void(LessonSession&)>& beforeShow) {
  qt::InstallBulgarianTranslations();
  LessonStore store;
  DiskFileServices files;
  files.SetOwnLessonFolder(place.ownFolder);
  files.RemoveLeftoverTemporaries(kLeftoverAge);
  tk::Desktop model;
  qt::QtDesktop view(model);
  qt::QtPlatform platform(view);
  LessonSession session(store, platform, files, model);
  if (!place.lookedIn.empty()) session.settingsSource = SourceOf(place, store.LessonCode());
  if (beforeShow) beforeShow(session);
  // An end from outside before the main window is made has nothing to keep, and must not make it.
  bool started = false;
  const EndingSignals ending(app, [&view, &session, &platform, &started](EndCause cause) {
    view.Dispatch([&] { started ? session.tavin().EndLesson(cause) : platform.Quit(); });
  });
  view.Dispatch([&session, &platform, &place, &started] {
    if (place.trouble)
      Greska_Otgowor1Text(platform, message::kLessonFolderTrouble, cp1251::FromUtf8(*place.trouble).text);
    started = true;
    session.tavin().Show();
  });
  return app.exec();
}

}  // namespace lesson
