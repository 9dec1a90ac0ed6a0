#include "app/lesson_main.h"

#include "app/desktop_choice.h"
#include "app/ending_signals.h"
#include "lesson/session.h"
#include "lesson/settings_source.h"
#include "lesson/tavin.h"
#include "messages/message_catalogue.h"
#include "places/class_folder.h"
#include "places/lab_settings.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "platform/shown_text.h"
#include "store/lesson_store.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace lesson {

namespace {

// How old a temporary file of a save must be before the lesson takes it for one cut short.
constexpr std::chrono::hours kLeftoverAge{1};

// Hands the run's files in to the class folder that the lab's lab.conf names, if any; a line on the
// standard error says how it went, for an end that shows no message.
std::function<std::optional<ClassCopyOutcome>(EndCause, const std::string&)> ClassCopier(const LessonPlace& place) {
  std::error_code error;
  const std::filesystem::path folder = place.folder.empty() ? std::filesystem::current_path(error) : place.folder;
  return [run = places::RunStart(place, std::time(nullptr)), folder](EndCause cause,
                                                                     const std::string& summary) mutable {
    std::optional<ClassCopyOutcome> outcome;
    const auto setting = places::ConfiguredClassFolder(
        places::LabFolders(std::getenv("XDG_CONFIG_DIRS"), places::MandatoryConfigFolder()));
    if (!setting) return outcome;
    run.ended = std::time(nullptr);
    run.end = EndCauseName(cause);
    run.summary = summary;
    const places::HandInOutcome handed = places::HandIn(setting->folder, folder, run, kLessonCode);
    if (handed.done)
      std::fprintf(stderr, "lesson: копие на отговорите е предадено в папката на класа %s като %s\n",
                   Shown(setting->folder, 300).c_str(), Shown(handed.prefix, 300).c_str());
    else
      std::fprintf(stderr, "lesson: копие на отговорите не е предадено в папката на класа: %s\n", handed.why.c_str());
    outcome = ClassCopyOutcome{handed.done, setting->folder, handed.why};
    return outcome;
  };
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
  if (!place.lookedIn.empty()) session.settingsSource = SettingsSourceOf(place, store.LessonCode());
  session.copyToClass = ClassCopier(place);
  if (beforeShow) beforeShow(session);
  // An end from outside before the main window is made has nothing to keep, and must not make it.
  bool started = false;
  const EndingSignals ending(app, [&view, &session, &platform, &started](EndCause cause) {
    view.Dispatch([&] { started ? session.tavin().EndLesson(cause) : platform.Quit(); });
  });
  // Natively on Wayland the desktop may keep other programs' copies from the lesson: the student is
  // told in the lesson's window (a lesson started from a menu shows no error output), and the log too.
  const bool waylandOnly = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
  if (waylandOnly) std::fprintf(stderr, "lesson: %s\n", WaylandClipboardText().c_str());
  view.Dispatch([&session, &platform, &place, &started, waylandOnly] {
    if (place.trouble)
      Greska_Otgowor1Text(platform, message::kLessonFolderTrouble, cp1251::FromUtf8(*place.trouble).text);
    started = true;
    session.tavin().Show();
    if (waylandOnly) Greska_Otgowor1(platform, message::kWaylandWithoutX);
  });
  return app.exec();
}

}  // namespace lesson
