#include "lesson_fixture.h"
#include "platform/collation.h"
#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <vector>

namespace lesson::testing {
namespace {

// On a desktop in Bulgarian the version keeps its point: ".96", not "0,96".
TEST(TavinStartUp, TheCaptionReadsTheSameOnADesktopThatWritesADecimalComma) {
  // The locale object comes before the fixture so that the window builds its caption with the
  // decimal comma in force. If no such locale can be had, name() tests false and the test is
  // skipped, since a pass would prove nothing.
  const CommaLocale comma;
  if (!comma.name()) GTEST_SKIP() << CommaLocale::kMissing;
  LessonFixture f;
  Tavin& t = f.Start();
  EXPECT_EQ(t.caption.get(), W("Tavin - урочно съдържание. Файлове и взаимодействие с ОС  Версия  .96 от 2009/10/28"))
      << comma.name();
}

TEST(TavinStartUp, CaptionPlanAndLockedLessonWithInitialData) {
  LessonFixture f;
  Tavin& t = f.Start();
  EXPECT_EQ(t.caption, W("Tavin - урочно съдържание. Файлове и взаимодействие с ОС  Версия  .96 от 2009/10/28"));
  EXPECT_EQ(f.store.List_Ur[0].entries(),
            (std::vector<std::string>{W("1. Определение за файл"), W("2. Взаимодействие с ОС (операционна система)"),
                                      W("3. Операции с файл"), W("3а) файл с последователен достъп"),
                                      W("3б) файл с директен достъп")}));
  EXPECT_EQ(t.Text_U[0]->text(), W("Файлове и взаимодействие с ОС"));
  EXPECT_FALSE(t.List_Ur[0]->enabled);
  EXPECT_EQ(t.Text_U[1]->text(), W("Достъпът до учебния материал е забранен!"));
  EXPECT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_W[1].picture);
  EXPECT_TRUE(t.maximised);
  EXPECT_FALSE(t.closeBox);
  EXPECT_EQ(f.store.List_Ur[1].at(2), "0");
  // The point countdown takes a second off every tenth tick: the timer must tick every 100 ms.
  EXPECT_EQ(t.timers, std::vector<tk::Timer*>{&t.Timer1});
  EXPECT_EQ(t.Timer1.interval.get(), 100);
  EXPECT_TRUE(t.Timer1.enabled);

  std::vector<std::string> menus;
  for (auto* m : t.menuBar) menus.push_back(m->caption);
  EXPECT_EQ(menus, (std::vector<std::string>{W("Изход"), W("Фокус"), W("Цвят/шрифт"), W("Задачи/Речник"),
                                             W("Информация за урока"), W("Автори")}));
  EXPECT_TRUE(t.Izhod.enabled);
  EXPECT_FALSE(t.mnu_Fokus.enabled);
  EXPECT_FALSE(t.mnu_Cwqt.enabled);
  EXPECT_FALSE(t.mnu_Wyprosi.enabled);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(t.Sydyrv_pla[i]->enabled, i == 2) << "information item " << i;

  // Clicks on the plan are ignored while the material is forbidden.
  t.List_Ur[0]->enabled = true;
  // The list was just enabled by hand, so the lesson itself has to turn the click away and not
  // merely a disabled control.
  t.List_Ur[0]->UserClick(0);
  EXPECT_EQ(t.CurrentPoint, 0);
  EXPECT_EQ(t.Text_U[1]->text(), W("Достъпът до учебния материал е забранен!"));
}

// The two sorted lists that start-up fills hold lesson content only, written in the order a Bulgarian
// comparison gives: start-up compares nothing and never loads the collation data; the font list, which
// the machine fills, is sorted by the collator when the chooser opens. In another locale the lists
// are sorted by its collator, entry by entry, as before.
TEST(TavinStartUp, TheContentListsComeInTheCollatorsOrderWithoutTheCollator) {
  // The order the collator gives each list, its entries added one by one.
  const auto collated = [](const StringList& from, StringList list, auto keep) {
    for (int k = 1; k < from.count(); ++k)
      if (keep(from.at(k))) list.add(from.at(k));
    return list.entries();
  };
  const auto all = [](const std::string&) { return true; };
  const auto points = [](const std::string& entry) { return entry.size() > 6; };
  for (const char* locale : {"bg_BG", "en_US"}) {
    SetCollationLocale(locale);
    LessonFixture f;
    f.SetFlags({10, 7});  // the plan and the colour chooser
    f.platform.fonts = {"Times New Roman", "Arial", "DejaVu Sans"};
    const StringList plan = f.store.List_Ur[2], glossary = f.store.List_Un[0];  // as the store holds them
    Tavin& t = f.Start();
    EXPECT_EQ(CollatorMade(), std::string(locale) != "bg_BG") << locale;

    SetCollationLocale(locale);
    EXPECT_EQ(f.store.List_Ur[2].entries(), collated(f.store.Plan_Tavin[0], plan, points)) << locale;
    EXPECT_EQ(f.store.List_Un[0].entries(), collated(f.store.glos_All[0], glossary, all)) << locale;
    EXPECT_EQ(f.store.List_Un[0].count(), f.store.glos_All[0].count() - 1);

    SetCollationLocale(locale);
    t.mnu_Cwqt.enabled = true;
    t.mnu_Cwqt_Click();
    EXPECT_TRUE(CollatorMade()) << "the font list is sorted as the machine names its fonts";
    EXPECT_EQ(f.store.List_font[0].entries(), (std::vector<std::string>{"Arial", "DejaVu Sans", "Times New Roman"}));
  }
  SetCollationLocale("bg_BG");
}

TEST(TavinStartUp, PointTimesComeFromTheViewingTimes) {
  LessonFixture f;
  f.store.Wremena[2].set(2, "12.5");  // halfway goes to the even neighbour
  f.store.Wremena[2].set(3, "13.5");
  Tavin& t = f.Start();
  EXPECT_EQ(t.PlanPointCount, 5);
  EXPECT_EQ(t.PointsLeft, 5);
  EXPECT_EQ(t.PointSecondsLeft[1], 10);
  // Rounding half to even takes 12.5 down to 12 and 13.5 up to 14. Rounding halves up would give
  // 13 here, and cutting the fraction would give 13 on the next line.
  EXPECT_EQ(t.PointSecondsLeft[2], 12);
  EXPECT_EQ(t.PointSecondsLeft[3], 14);
  EXPECT_EQ(t.PointSecondsLeft[5], 18);
}

TEST(PlanNavigation, ChoosingAPointShowsItsTextAndLocksTheList) {
  LessonFixture f;
  f.SetFlags({10});
  Tavin& t = f.Start();
  ASSERT_TRUE(t.List_Ur[0]->enabled);
  t.List_Ur[0]->UserClick(3);
  // UserClick takes a row counted from 0, while CurrentPoint counts from 1 and is 0 before a
  // choice: row 3 becomes point 4.
  EXPECT_EQ(t.CurrentPoint, 4);
  EXPECT_EQ(t.Text_U[1]->text(), f.store.Podtochki[4]);
  // Nine bytes are five spaces plus four characters, because W gives one byte for each Cyrillic
  // letter.
  EXPECT_EQ(t.Text_U[1]->text().substr(0, 9), "     " + W("3а) "));
  EXPECT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_W[1].picture);
  EXPECT_EQ(t.RibbonSeconds, 16);
  EXPECT_FALSE(t.List_Ur[0]->enabled);  // flag 17 is off
}

TEST(PlanNavigation, OrderShortEntriesAndHeadingsThatEndAlike) {
  LessonFixture f;
  // Flag 17 keeps the list enabled after a choice, which the second click below depends on.
  f.SetFlags({10, 17});
  // The points are stored out of order. Their leading number sorts them, and it is cut off with
  // its space before display. "004 ab" is too short to be listed but still counts, hence three
  // rows and a PlanPointCount of 4.
  f.store.Plan_Tavin[0] = StringList(StringList::Order::Plain,
                                     {W("Тема"), W("003 3. Трето"), W("001 1. Файл"), W("004 ab"), W("002 11. Файл")});
  f.store.Spi_GR[3].set(4, "6");  // the picture of plan index 4
  Tavin& t = f.Start();
  EXPECT_EQ(f.store.List_Ur[0].entries(), (std::vector<std::string>{W("1. Файл"), W("11. Файл"), W("3. Трето")}));
  EXPECT_EQ(t.PlanPointCount, 4);
  t.List_Ur[0]->UserClick(0);  // "1. Файл" is also the tail of "002 11. Файл", stored later: that one wins
  EXPECT_EQ(t.Text_U[1]->text(), f.store.Podtochki[4]);
  // The matched plan index 4 selects entry 4 of the picture list, set to "6" above, and so picture
  // 6.
  EXPECT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_G[6].picture);
  EXPECT_EQ(t.ShownPictureKind, 1);
  EXPECT_EQ(t.RibbonSeconds, 10);  // the viewing time follows the visible position
  t.List_Ur[0]->UserClick(2);      // "3. Трето" comes from plan index 1
  EXPECT_EQ(t.Text_U[1]->text(), f.store.Podtochki[1]);
  EXPECT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_W[1].picture);
  EXPECT_EQ(t.ShownPictureKind, 1);  // the placeholder leaves the kind as it was
  EXPECT_EQ(t.RibbonSeconds, 14);
}

TEST(InformationMenus, TextsAndTheSponsorPicture) {
  LessonFixture f;
  Tavin& t = f.Start();
  t.Sydyrv_pla[2]->UserClick();
  EXPECT_EQ(t.Text_U[1]->text(), f.store.Dopyln_M[2]);
  EXPECT_EQ(t.ShownPictureKind, 0);  // no information picture in this lesson
  t.awtori[1]->UserClick();
  EXPECT_EQ(t.Text_U[1]->text(), f.store.Awtori_M[1]);
  EXPECT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_W[2].picture);
  t.awtori[2]->UserClick();
  EXPECT_EQ(t.Text_U[1]->text(), f.store.Awtori_M[2]);
  EXPECT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_W[2].picture);  // the sponsor picture stays
  EXPECT_EQ(t.ShownPicture, 2);
  // Earlier steps may already have cleared the clipboard, so only the difference is checked.
  const int clears = f.platform.clipboardClears;
  t.UserMouseDown(2);
  EXPECT_EQ(f.platform.popups, std::vector<std::string>{"mnu_Sydyrv_plan"});
  EXPECT_EQ(f.platform.clipboardClears, clears + 1);
  t.UserMouseDown(1);
  EXPECT_EQ(f.platform.popups.size(), 1u);
}

}  // namespace
}  // namespace lesson::testing
