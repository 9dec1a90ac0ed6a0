/*
 * Checks the data a new LessonStore starts with against values written out here. One test compares
 * list sizes, the next ties the named index constants to their entries, and another samples single
 * entries, texts and picture records. The last changes two lists and expects Reset to bring the
 * starting values back. Each test builds its own store, so no change carries over from one to
 * another.
 */
#include "store/lesson_store.h"
#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace lesson {
namespace {

// The counts include entry 0, so a list of 6 has entries 0 to 5. List_Ur[1] shows it: its count is
// 6 and work::kViewerSizePosition, its last entry, is 5.
TEST(LessonStore, InitialCountsOfTheLists) {
  // The rows below hold references into this store, not copies of its lists, so it has to outlive
  // the table.
  const LessonStore s;
  const struct {
    const char* name;
    const StringList& list;
    int count;
  } cases[] = {
      {"List_Ur(0)", s.List_Ur[0], 0},
      {"List_Ur(1)", s.List_Ur[1], 6},
      {"List_Ur(2)", s.List_Ur[2], 1},
      {"List_Ur(3)", s.List_Ur[3], 15},
      {"Plan_Tavin(0)", s.Plan_Tavin[0], 6},
      {"glos_All(0)", s.glos_All[0], 25},
      {"Wremena(0)", s.Wremena[0], 40},
      {"Wremena(1)", s.Wremena[1], 42},
      {"Wremena(2)", s.Wremena[2], 24},
      {"Wremena(3)", s.Wremena[3], 1},
      {"Wremena(4)", s.Wremena[4], 19},
      {"Wremena(5)", s.Wremena[5], 1},
      {"Wremena(6)", s.Wremena[6], 19},
      {"Uslowie_L(0)", s.Uslowie_L[0], 18},
      {"Redowe_L(1)", s.Redowe_L[1], 40},
      {"Redowe_L(2)", s.Redowe_L[2], 42},
      {"List_Font", s.List_Font, 16},
      {"Spi_GR(0)", s.Spi_GR[0], 36},
      {"Spi_GR(3)", s.Spi_GR[3], 36},
      {"List_Un(0)", s.List_Un[0], 0},
      {"List_Un(2)", s.List_Un[2], 19},
      {"List_Un(3)", s.List_Un[3], 98},
      {"List_Un(4)", s.List_Un[4], 99},
      {"List_font(1)", s.List_font[1], 7},
      {"PermissionFlags", s.PermissionFlags, 39},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every list with a wrong
  // count, by name.
  for (const auto& c : cases) EXPECT_EQ(c.list.count(), c.count) << c.name;
}

// The named entries stand where the lists keep those values: each name against its initial value.
TEST(LessonStore, NamedEntriesHoldTheirInitialValues) {
  // Position and value are checked apart because many entries share a value: three of the work
  // entries start as "0", so a constant that moved to a neighbour could still find the right text.
  // The colour groups start at 3, 7, 11 and 15, and the TargetComponent rows fit 4 + 4 * first +
  // second: (1, 1) gives 9 and (3, 2) gives 18, the last entry of a list of 19.
  const LessonStore s;
  const struct {
    const char* name;
    const StringList& list;
    int entry;
    int expectedEntry;
    std::string initial;
  } cases[] = {
      {"work::kGlossaryTerm", s.List_Ur[1], work::kGlossaryTerm, 1, "0"},
      {"work::kCurrentTask", s.List_Ur[1], work::kCurrentTask, 2, "0"},
      {"work::kTaskTimeLeft", s.List_Ur[1], work::kTaskTimeLeft, 3, "0"},
      {"work::kViewerFontSize", s.List_Ur[1], work::kViewerFontSize, 4, "12"},
      {"work::kViewerSizePosition", s.List_Ur[1], work::kViewerSizePosition, 5, "0"},
      {"service::kLessonCode", s.List_Ur[3], service::kLessonCode, 1, "pr"},
      {"service::kVersion", s.List_Ur[3], service::kVersion, 3, "96"},
      {"service::kReleaseDate", s.List_Ur[3], service::kReleaseDate, 10, "2009/10/28"},
      {"theme::kFontName", s.List_Un[2], theme::kFontName, 1, "Times New Roman"},
      {"theme::kFontSize", s.List_Un[2], theme::kFontSize, 2, "12"},
      {"theme::kWindowColour", s.List_Un[2], theme::kWindowColour, 3, "128"},
      {"theme::kTextBoxColour", s.List_Un[2], theme::kTextBoxColour, 7, "32768"},
      {"theme::kTextColour", s.List_Un[2], theme::kTextColour, 11, "8"},
      {"theme::kButtonColour", s.List_Un[2], theme::kButtonColour, 15, "192"},
      {"theme::TargetComponent(1, 1)", s.List_Un[2], theme::TargetComponent(1, 1), 9, "128"},
      {"theme::TargetComponent(3, 0)", s.List_Un[2], theme::TargetComponent(3, 0), 16, "192"},
      {"theme::TargetComponent(3, 2)", s.List_Un[2], theme::TargetComponent(3, 2), 18, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.entry, c.expectedEntry) << c.name;
    // Reading past the end gives an empty string, and no row expects one, so a list that is too
    // short fails here too.
    EXPECT_EQ(c.list.at(c.entry), c.initial) << c.name;
  }
}

// Several indexes are the last of their list, such as 39 of the 40 entries in Wremena[0], so a
// lost or shifted entry shows up. Spaces at the end count as data: "01 " and "03" stand in the
// same list.
TEST(LessonStore, InitialEntries) {
  const LessonStore s;
  EXPECT_EQ(s.Wremena[0].at(1), "5");
  EXPECT_EQ(s.Wremena[0].at(2), "86");
  EXPECT_EQ(s.Wremena[0].at(39), "123");
  EXPECT_EQ(s.Wremena[1].at(1), "20");
  EXPECT_EQ(s.Wremena[1].at(3), "3000");
  EXPECT_EQ(s.Wremena[1].at(4), "3200");
  EXPECT_EQ(s.Wremena[1].at(41), "10600");
  EXPECT_EQ(s.Wremena[2].at(1), "10");
  EXPECT_EQ(s.Wremena[2].at(23), "54");
  EXPECT_EQ(s.Wremena[4].at(4), "2");
  EXPECT_EQ(s.Wremena[4].at(13), "1");
  EXPECT_EQ(s.Wremena[6].at(2), W("четене "));
  EXPECT_EQ(s.Wremena[6].at(18), W("числов триъгълник"));
  EXPECT_EQ(s.Uslowie_L[0].at(0), "15");
  EXPECT_EQ(s.Uslowie_L[0].at(1), "01 ");
  EXPECT_EQ(s.Uslowie_L[0].at(3), "03");
  EXPECT_EQ(s.Uslowie_L[0].at(5), "05 ");
  EXPECT_EQ(s.Uslowie_L[0].at(17), "17");
  EXPECT_EQ(s.Uslowie_L[2].at(10), "");  // reading past the end of a short task
  EXPECT_EQ(s.Redowe_L[2].at(14), "17");
  EXPECT_EQ(s.Redowe_L[2].at(13), "11");
  EXPECT_EQ(s.List_Font.at(15), "40");
  EXPECT_EQ(s.List_Un[3].at(57), " ");
  // The list has 98 entries, so this one exists and is really empty, unlike the blank before it.
  EXPECT_EQ(s.List_Un[3].at(58), "");
  EXPECT_EQ(s.List_Un[4].at(0), " Ne me pipaj");
  EXPECT_EQ(s.PermissionFlags.at(30), "0  - ");
  EXPECT_EQ(s.PermissionFlags.at(38), W("1 - няма"));
  EXPECT_EQ(s.Spi_GR[0].at(14), "5");
  EXPECT_EQ(s.Spi_GR[1].at(12), "2");
  // This constant is the four-character code itself, while service::kLessonCode is an index whose
  // entry starts as the two characters "pr".
  EXPECT_EQ(s.LessonCode(), kLessonCode);
  EXPECT_EQ(std::string(kLessonCode).size(), 4u);
  EXPECT_EQ(s.Glos[0], "Text1\r\n");
  EXPECT_EQ(s.Podtochki[6], "    \r\n");
  EXPECT_EQ(s.Podtochki[23], "Text1");
  EXPECT_FALSE(s.Grafika_W[1].picture);
  EXPECT_TRUE(s.Grafika_W[2].picture);
  EXPECT_FALSE(s.Grafika_G[4].picture);
  EXPECT_EQ(s.Grafika_G[6].width, 7935);
}

TEST(LessonStore, ResetBringsBackTheInitialData) {
  LessonStore s;
  // Both new values differ from the initial ones, so the checks after Reset would fail if it left
  // either list alone.
  s.Wremena[1].set(1, "0");
  s.List_Un[3].set(3, "answer");
  s.Reset();
  EXPECT_EQ(s.Wremena[1].at(1), "20");
  // The single space also shows that the entry is still there, as a missing one would read as "".
  EXPECT_EQ(s.List_Un[3].at(3), " ");
}

}  // namespace
}  // namespace lesson
