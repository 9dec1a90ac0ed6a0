/*
 * Turns a lesson's place into the settings source that start-up reads, with the Windows-1251
 * sentences that name the file and the folders searched for it.
 */
#include "lesson/settings_source.h"

#include "platform/cp1251.h"

#include <filesystem>

namespace lesson {

namespace {

// A path as the messages show it (Windows-1251), in quotation marks.
std::string Shown(const std::filesystem::path& path) { return W("„") + cp1251::FromUtf8(path.string()).text + W("“"); }

}  // namespace

SettingsSource SettingsSourceOf(const LessonPlace& place, const std::string& lessonCode) {
  SettingsSource source;
  // A relative settings file leaves source.name at its default.
  if (place.settingsFile.is_absolute()) source.name = place.settingsFile.string();
  std::string folders;
  for (const std::filesystem::path& folder : place.lookedIn) folders += (folders.empty() ? "" : ", ") + Shown(folder);
  source.missingLine = W("Файлът ") + Shown(lessonCode + ".UFG") + W(" е търсен в: ") + folders + ".";
  // A relative name is shown joined to the place's folder, so the message also tells where the
  // file lay.
  const std::filesystem::path read =
      place.settingsFile.is_absolute() ? place.settingsFile : place.folder / place.settingsFile;
  source.malformedLine = W("Прочетеният файл е ") + Shown(read) + ".";
  if (place.mandatory) {
    const std::string inForce =
        W(" В сила са задължителните настройки на кабинета и урокът не чете друг файл с настройки.");
    source.missingLine += inForce;
    source.malformedLine += inForce;
  }
  return source;
}

}  // namespace lesson
