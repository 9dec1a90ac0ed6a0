// The lines that messages 1 and 3 end with: the settings file read, where it was looked for, and
// whether the lab's mandatory settings are in force.
#include "lesson/settings_source.h"
#include "lesson_fixture.h"

#include <gtest/gtest.h>

namespace lesson::testing {
namespace {

const std::string kInForce = " В сила са задължителните настройки на кабинета и урокът не чете друг файл с настройки.";

LessonPlace MandatoryPlace() {
  LessonPlace place;
  place.folder = "/home/ivanov/Documents/FOS9";
  place.ownFolder = true;
  place.mandatory = true;
  place.settingsFile = "/etc/fos9-lesson/FOS9.UFG";
  place.lookedIn = {"/etc/fos9-lesson"};
  return place;
}

TEST(SettingsSource, MessagesOneAndThreeSayWhenTheLabsSettingsAreInForce) {
  LessonPlace place = MandatoryPlace();
  SettingsSource source = SettingsSourceOf(place, "FOS9");
  EXPECT_EQ(source.name, "/etc/fos9-lesson/FOS9.UFG");
  EXPECT_EQ(source.missingLine, W("Файлът „FOS9.UFG“ е търсен в: „/etc/fos9-lesson“." + kInForce));
  EXPECT_EQ(source.malformedLine, W("Прочетеният файл е „/etc/fos9-lesson/FOS9.UFG“." + kInForce));
  place.mandatory = false;
  source = SettingsSourceOf(place, "FOS9");
  EXPECT_EQ(source.malformedLine, W("Прочетеният файл е „/etc/fos9-lesson/FOS9.UFG“."));
}

TEST(SettingsSource, ADamagedMandatoryFileShowsMessageThreeWithTheSentenceAndKeepsTheLessonLocked) {
  LessonFixture f;
  f.files.files["/etc/fos9-lesson/FOS9.UFG"] = std::string(599, 'x');
  f.files.files["FOS9.UFG"] = std::string(600, 'x');  // the student's own file is never looked at
  f.session.settingsSource = SettingsSourceOf(MandatoryPlace(), "FOS9");
  f.Start();
  ASSERT_FALSE(f.platform.shown.empty());
  EXPECT_EQ(f.platform.shown.front().text,
            W("3\r\nИзползваният конфигурационен файл е некоректен!\r\nКодът на несъответствие е: \r\n"
              "Моля, минете през режим Настройка.\r\nПрочетеният файл е „/etc/fos9-lesson/FOS9.UFG“." +
              kInForce));
}

}  // namespace
}  // namespace lesson::testing
