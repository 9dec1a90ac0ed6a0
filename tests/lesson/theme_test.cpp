/*
 * Drives the colour and font chooser through simulated clicks and slider moves, and checks what
 * reaches the preview, the theme entries in store.List_Un[2] and the lesson's windows. Opening the
 * chooser copies the main window's look into the entries. Slider moves and list choices then
 * change the entries and the preview at once, while the lesson's windows keep their look until
 * mnu_zapis is clicked. ThemeFixture starts a lesson for each test, opens the chooser and mixes
 * colours. The tests of saving take snapshots of the controls first, so those must be read before
 * mnu_zapis is clicked.
 */
#include "appearance/cwiat.h"
#include "lesson_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace lesson::testing {
namespace {

// A lesson with "Цвят/шрифт" allowed, and the chooser opened from it.
struct ThemeFixture : LessonFixture {
  Tavin* t = nullptr;

  ThemeFixture() {
    // The flags are set before Start(), so that the lesson comes up with the chooser's menu item
    // enabled; the first opening test asserts this before it clicks.
    SetFlags({7});
    t = &Start();
  }
  // Entry 0 is a heading, 1 the font name and 2 the size. Target k then owns four entries from 4k
  // + 3 on: the packed colour, red, green and blue. For target 1 these are entries 7, 8, 9 and 10.
  const std::string& Entry(int k) const { return store.List_Un[2].at(k); }
  // Goes through the menu as a student does, so each call also records the main window's look in
  // the entries again. If the chooser is already open, the same window comes back and its sliders
  // and labels are not reloaded.
  Cwiat& Open() {
    t->mnu_Cwqt.UserClick();
    return session.cwiat();
  }
  // The student drags the sliders of target k to these components.
  void Mix(Cwiat& c, int k, int red, int green, int blue) {
    // The target must be chosen first, because a slider move writes to the current target and
    // choosing a target reloads the sliders. Each move combines the new component with the other
    // two sliders as they stand, so the colours in between are written and previewed as well.
    c.Option1[k]->UserClick();
    c.Slider1[0]->UserMoved(red);
    c.Slider1[1]->UserMoved(green);
    c.Slider1[2]->UserMoved(blue);
  }
  // A name that is not in the list gives the list's size, one past the last row, so callers must
  // pass a font that the list holds.
  int FontPosition(Cwiat& c, const char* name) const {
    const auto& fonts = c.List_font[0]->list().entries();
    return static_cast<int>(std::find(fonts.begin(), fonts.end(), name) - fonts.begin());
  }
};

// The values come back as one vector, red first, so that a failing comparison prints all three
// together.
std::vector<int> SliderValues(const Cwiat& c) {
  return {c.Slider1[0]->value, c.Slider1[1]->value, c.Slider1[2]->value};
}
std::vector<std::string> ComponentLabels(const Cwiat& c) {
  return {c.Label_ST[0]->caption, c.Label_ST[1]->caption, c.Label_ST[2]->caption};
}

// Tooltips and captions of the lesson window and the chooser that once carried slips of the pen.
TEST(ColourChooser, TheTextsAroundItAreSpelledRight) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  const struct {
    std::string shown, spelled;
  } texts[] = {
      {f.t->Label_U[2]->tooltip, "Показва оставащото време, за което трябва да се напише заглавието и плана на урока"},
      {f.t->Sydyrv_pla[7]->caption, "Вътрешнопредметни връзки"},
      {f.t->Label_U[0]->tooltip, " Планът на урока трябва да бъде записан. "},
      {c.Slider1[0]->tooltip, "Промяна на стойността на червената съставка "},
      {c.Slider1[1]->tooltip, "Промяна на стойността на зелената съставка "},
      {c.Slider1[2]->tooltip, "Промяна на стойността на синята съставка "},
  };
  // The comparison is exact, so the leading and trailing spaces in the table are part of the
  // expected texts.
  for (const auto& t : texts) EXPECT_EQ(t.shown, W(t.spelled));
}

TEST(ColourChooser, OpensWithTheInitialLookUntouchedUntilTheFirstMove) {
  ThemeFixture f;
  ASSERT_TRUE(f.t->mnu_Cwqt.enabled);
  Cwiat& c = f.Open();
  EXPECT_TRUE(c.visible());
  EXPECT_EQ(c.caption, W("Формиране на цвят/избор на шрифт"));
  // Target 0 previews on the chooser's own background, yet opening does not paint it: the window
  // is still grey while picColor and the sliders already show the target's colour, 128, 0, 0.
  EXPECT_EQ(c.backColour, RGB(128, 128, 128));
  EXPECT_EQ(c.picColor->backColour, RGB(128, 0, 0));
  EXPECT_EQ(SliderValues(c), (std::vector<int>{128, 0, 0}));
  EXPECT_EQ(ComponentLabels(c), (std::vector<std::string>{"R", "G", "B"}));
  EXPECT_EQ(c.Label_Cv[3]->caption, W("Цвят"));
  // Loading the sliders does not count as a move. CurrentColour is still 0 and the labels still
  // read R, G and B; the labels turn into numbers at the first move.
  EXPECT_EQ(c.CurrentColour, 0);
  EXPECT_EQ(c.CurrentTarget, 0);
  EXPECT_TRUE(c.Option1[0]->checked);
  // Each option button wears the colour recorded for its own target, in target order: window,
  // field, text and caption.
  const std::vector<Colour> optionBacks = {c.Option1[0]->backColour, c.Option1[1]->backColour, c.Option1[2]->backColour,
                                           c.Option1[3]->backColour};
  EXPECT_EQ(optionBacks, (std::vector<Colour>{RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 0), RGB(192, 0, 0)}));
  EXPECT_EQ(c.Text_Cv[0]->backColour, RGB(0, 128, 0));
  EXPECT_EQ(c.Text_Cv[0]->foreColour, RGB(0, 0, 0));
  EXPECT_EQ(c.Text_Cv[0]->text(), W("Шрифт"));
  EXPECT_TRUE(c.Text_Cv[0]->readOnly);
  EXPECT_EQ(c.Text_Cv[0]->alignment, tk::TextAlignment::Centre);  // the preview word stands in the middle
  // The fonts the platform offers, sorted, with the theme's font chosen.
  EXPECT_EQ(c.List_font[0]->list().entries(),
            (std::vector<std::string>{"Arial", "Liberation Serif", "Times New Roman"}));
  EXPECT_EQ(c.List_font[0]->selected(), 2);
  EXPECT_EQ(c.List_font[1]->selectedText(), "12");
  EXPECT_EQ(c.Text_Cv[0]->fontName, "Times New Roman");
  EXPECT_EQ(c.Text_Cv[0]->fontSize, 12);
}

TEST(ColourChooser, OpeningRecordsTheMainWindowsCurrentLookIncludingSystemColours) {
  ThemeFixture f;
  // The font list is replaced after the lesson has started but before the chooser opens, and in
  // unsorted order; the chooser still finds "Courier New" in it.
  f.platform.fonts = {"Times New Roman", "Courier New", "Arial"};
  f.t->backColour = RGB(50, 60, 70);
  f.t->Text_U[0]->fontName = "Courier New";
  f.t->Text_U[0]->fontSize = 14;
  f.t->Text_U[0]->backColour = RGB(1, 2, 3);
  f.t->Text_U[0]->foreColour = static_cast<Colour>(0x80000008u);  // the system's window-text colour
  f.t->Label_U[3]->backColour = RGB(10, 20, 30);
  Cwiat& c = f.Open();
  // A colour is packed as red + 256 * green + 65536 * blue, so 50, 60, 70 gives 50 + 15360 +
  // 4587520 = 4602930. The system colour 0x80000008 is written as a signed number, hence
  // -2147483640, and its three low bytes give the components 8, 0 and 0.
  const std::vector<std::string> expected = {W("всичко това е за управление на цветове"),
                                             "Courier New",
                                             "14",
                                             "4602930",
                                             "50",
                                             "60",
                                             "70",
                                             "197121",
                                             "1",
                                             "2",
                                             "3",
                                             "-2147483640",
                                             "8",
                                             "0",
                                             "0",
                                             "1971210",
                                             "10",
                                             "20",
                                             "30"};
  EXPECT_EQ(f.store.List_Un[2].entries(), expected);
  EXPECT_EQ(c.List_font[0]->selectedText(), "Courier New");
  EXPECT_EQ(c.List_font[1]->selectedText(), "14");
  EXPECT_EQ(c.Text_Cv[0]->fontName, "Courier New");
  EXPECT_EQ(c.Text_Cv[0]->fontSize, 14);
  EXPECT_EQ(c.Text_Cv[0]->foreColour, static_cast<Colour>(0x80000008u));
  EXPECT_EQ(c.Option1[3]->backColour, RGB(10, 20, 30));
  EXPECT_EQ(SliderValues(c), (std::vector<int>{50, 60, 70}));
  // Target 2 holds the system colour, so the sliders get its low bytes. Only choosing the target
  // is tested here: the text keeps the system colour itself as long as no slider moves.
  c.Option1[2]->UserClick();
  EXPECT_EQ(SliderValues(c), (std::vector<int>{8, 0, 0}));
}

TEST(ColourChooser, AFontOrSizeTheListsLackLeavesThemUnselected) {
  ThemeFixture f;
  f.t->Text_U[0]->fontName = "No Such Font";
  // A size with a fraction is recorded as "9.75" and used by the preview although the size list
  // has no such row. An unknown font name is recorded too, but the preview does not take it over.
  f.t->Text_U[0]->fontSize = 9.75f;
  Cwiat& c = f.Open();
  EXPECT_EQ(f.Entry(2), "9.75");
  EXPECT_EQ(c.List_font[0]->selected(), -1);
  EXPECT_EQ(c.List_font[1]->selected(), -1);
  EXPECT_EQ(c.Text_Cv[0]->fontName, "Times New Roman");  // the preview keeps its font
  EXPECT_EQ(c.Text_Cv[0]->fontSize, 9.75f);
  // The entries are read a second time to show that having no row selected has not blanked or
  // replaced them.
  EXPECT_EQ(f.Entry(1), "No Such Font");
  EXPECT_EQ(f.Entry(2), "9.75");
}

TEST(ColourChooser, AFontNameTheDesktopDrawsWithAnotherFamilyMarksThatFamilyUntilTheStudentChooses) {
  // The theme takes the substitute only when the student chooses it: "Запис" without a choice keeps
  // the theme's own name.
  for (const bool choose : {false, true}) {
    SCOPED_TRACE(choose ? "chosen" : "only marked");
    ThemeFixture f;
    f.platform.fonts = {"Liberation Serif", "Nimbus Roman", "DejaVu Sans"};
    f.platform.substitutes = {{"Times New Roman", "Nimbus Roman"}};
    Cwiat& c = f.Open();
    EXPECT_EQ(c.List_font[0]->selectedText(), "Nimbus Roman");
    EXPECT_EQ(c.Text_Cv[0]->fontName, "Times New Roman");
    EXPECT_EQ(f.Entry(1), "Times New Roman");
    // The click lands on the row that is already marked. It must still count as a choice, since it
    // is what puts the substitute's name into the theme.
    if (choose) c.List_font[0]->UserClick(c.List_font[0]->selected());
    EXPECT_EQ(f.Entry(1), choose ? "Nimbus Roman" : "Times New Roman");
    // Saving takes the font name from the preview. Without a choice the preview still carries
    // "Times New Roman", so the marked row must not leak into the entry or the main window.
    c.mnu_zapis.UserClick();
    EXPECT_EQ(f.Entry(1), choose ? "Nimbus Roman" : "Times New Roman");
    EXPECT_EQ(f.t->Text_U[0]->fontName, choose ? "Nimbus Roman" : "Times New Roman");
  }
}

TEST(ColourChooser, MovingASliderWritesTheTargetsEntriesAndPreviewsTheColour) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  c.Option1[1]->UserClick();
  EXPECT_TRUE(c.Option1[1]->checked);
  EXPECT_FALSE(c.Option1[0]->checked);
  EXPECT_EQ(SliderValues(c), (std::vector<int>{0, 128, 0}));
  EXPECT_EQ(c.CurrentColour, RGB(0, 128, 0));
  // Only red changes: 7 + 128 * 256 = 32775, with green still at the 128 that choosing the target
  // loaded. Green at 255 then gives 7 + 65280 = 65287.
  c.Slider1[0]->UserMoved(7);
  EXPECT_EQ(f.Entry(8), "7");
  EXPECT_EQ(f.Entry(7), "32775");
  c.Slider1[1]->UserMoved(255);
  EXPECT_EQ(f.Entry(9), "255");
  EXPECT_EQ(f.Entry(7), "65287");
  EXPECT_EQ(c.Text_Cv[0]->backColour, 65287);
  EXPECT_EQ(c.Option1[1]->backColour, 65287);
  EXPECT_EQ(c.picColor->backColour, 65287);
  EXPECT_EQ(ComponentLabels(c), (std::vector<std::string>{"7", "255", "0"}));
  // The hexadecimal digits follow the packed number and not the order red, green, blue: 65287 is
  // FF07, where 07 is red and FF green, and the zero blue on the left is not printed.
  EXPECT_EQ(c.Label_Cv[3]->caption, W("Цвят в 10/16-тичен код = 65287 /HFF07"));
  // The other targets' entries are not touched.
  EXPECT_EQ(f.Entry(3), "128");
  EXPECT_EQ(f.Entry(11), "0");
  EXPECT_EQ(f.Entry(15), "192");
}

TEST(ColourChooser, GreyReadsAsDecimalAndHexadecimal) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  f.Mix(c, 0, 128, 128, 128);
  EXPECT_EQ(c.Label_Cv[3]->caption, W("Цвят в 10/16-тичен код = 8421504 /H808080"));
  EXPECT_EQ(f.Entry(3), "8421504");
  // Zero is the edge case of the unpadded hexadecimal form: it must print one digit, not an empty
  // string.
  f.Mix(c, 0, 0, 0, 0);
  EXPECT_EQ(c.Label_Cv[3]->caption, W("Цвят в 10/16-тичен код = 0 /H0"));
}

TEST(ColourChooser, EachTargetPreviewsOnItsOwnControls) {
  struct Case {
    int target;
    std::function<Colour(const Cwiat&)> shown;
  };
  const Case cases[] = {
      {0, [](const Cwiat& c) -> Colour { return c.backColour; }},
      {1, [](const Cwiat& c) -> Colour { return c.Text_Cv[0]->backColour; }},
      {2, [](const Cwiat& c) -> Colour { return c.Text_Cv[0]->foreColour; }},
      {3, [](const Cwiat& c) -> Colour { return c.Option1[3]->backColour; }},
  };
  // The mixed colour differs from every colour the four controls start with, so a control that
  // shows it can only have been painted by the sliders.
  const Colour mixed = RGB(11, 22, 33);
  for (const Case& k : cases) {
    // A new fixture for each target keeps the preview of the round before from being taken for a
    // wrongly painted control.
    ThemeFixture f;
    Cwiat& c = f.Open();
    f.Mix(c, k.target, 11, 22, 33);
    for (const Case& other : cases) {
      const bool painted = other.shown(c) == mixed;
      EXPECT_EQ(painted, other.target == k.target) << "target " << k.target << ", control of " << other.target;
    }
    EXPECT_EQ(c.Option1[k.target]->backColour, mixed);
    // The packed colour is 11 + 22 * 256 + 33 * 65536 = 2168331, and it stands at entry 3, 7, 11
    // or 15 for targets 0 to 3.
    EXPECT_EQ(f.Entry(4 * k.target + 3), "2168331");
  }
}

TEST(ColourChooser, ChoosingATargetReloadsItsComponentsAndWritesNothing) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  f.Mix(c, 1, 0, 200, 0);
  // The snapshot is taken after mixing, so that any write caused by merely switching between
  // targets shows up as a difference at the end.
  const std::vector<std::string> before = f.store.List_Un[2].entries();
  c.Option1[3]->UserClick();
  EXPECT_EQ(SliderValues(c), (std::vector<int>{192, 0, 0}));
  EXPECT_EQ(c.CurrentColour, RGB(192, 0, 0));
  c.Option1[1]->UserClick();
  EXPECT_EQ(SliderValues(c), (std::vector<int>{0, 200, 0}));
  EXPECT_EQ(f.store.List_Un[2].entries(), before);
}

TEST(ColourChooser, ChoosingAFontAndASizeWritesThemIntoTheTheme) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  c.List_font[0]->UserClick(f.FontPosition(c, "Arial"));
  EXPECT_EQ(f.Entry(1), "Arial");
  EXPECT_EQ(c.Text_Cv[0]->fontName, "Arial");
  c.List_font[1]->UserClick(6);
  EXPECT_EQ(f.Entry(2), "14");
  EXPECT_EQ(c.Text_Cv[0]->fontSize, 14);
}

TEST(ColourChooser, EscapeIsCancel) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  f.Mix(c, 1, 1, 2, 3);
  c.UserPressedEscape();
  EXPECT_FALSE(f.session.ChooserExists());
  // The mixed colour has already reached the theme entries by now; what cancelling must leave
  // alone is the look of the main window and the workspace.
  EXPECT_EQ(f.t->Text_U[0]->backColour, RGB(0, 128, 0));
  EXPECT_EQ(f.session.tavin_n().Text_Un[0]->backColour, RGB(0, 128, 0));
}

TEST(ColourChooser, CancelPaintsNothingAndTheNextOpeningStartsAfresh) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  f.Mix(c, 1, 1, 2, 3);
  c.List_font[0]->UserClick(f.FontPosition(c, "Arial"));
  c.mnu_Otkaz.UserClick();
  EXPECT_FALSE(f.session.ChooserExists());
  EXPECT_FALSE(c.visible());
  EXPECT_EQ(f.Entry(7), "197121");  // the theme keeps what the student set
  EXPECT_EQ(f.t->Text_U[0]->backColour, RGB(0, 128, 0));
  EXPECT_EQ(f.t->Text_U[0]->fontName, "Times New Roman");
  EXPECT_EQ(f.session.tavin_n().Text_Un[0]->backColour, RGB(0, 128, 0));
  // The reference c is last read above, after the chooser has gone from the session but before the
  // closed windows are collected. It must not be used below this call.
  f.desktop.CollectClosed();

  Cwiat& again = f.Open();
  EXPECT_EQ(again.CurrentTarget, 0);
  EXPECT_TRUE(again.Option1[0]->checked);
  EXPECT_FALSE(again.Option1[1]->checked);
  EXPECT_EQ(ComponentLabels(again), (std::vector<std::string>{"R", "G", "B"}));
  // Opening records the main window's green field, 128 * 256 = 32768, over the 197121 that the
  // cancelled mix had left in the entry.
  EXPECT_EQ(f.Entry(7), "32768");  // read from the main window again
  EXPECT_EQ(f.Entry(1), "Times New Roman");
  EXPECT_EQ(again.Text_Cv[0]->backColour, RGB(0, 128, 0));
}

TEST(ColourChooser, ChoosingTheMenuAgainWhileOpenRewritesTheEntriesButKeepsTheWindow) {
  ThemeFixture f;
  Cwiat& c = f.Open();
  f.Mix(c, 0, 9, 9, 9);
  f.t->backColour = RGB(1, 1, 1);
  EXPECT_EQ(&f.Open(), &c);
  // The entries follow the main window, 1 + 256 + 65536 = 65793, while the open chooser goes on
  // showing 9, 9, 9. Until the next slider move the theme and the preview therefore differ.
  EXPECT_EQ(f.Entry(3), "65793");
  EXPECT_EQ(ComponentLabels(c), (std::vector<std::string>{"9", "9", "9"}));  // no new load
  EXPECT_EQ(c.picColor->backColour, RGB(9, 9, 9));
}

// The look of the controls that theme application may paint.
struct Look {
  Colour back, fore;
  std::string font;
  float size;
  // Two looks are equal only if both colours, the font name and the size all match; the size is
  // compared exactly, without a tolerance.
  bool operator==(const Look&) const = default;
};
Look LookOf(const tk::Control& c) { return {c.backColour, c.foreColour, c.fontName, c.fontSize}; }

TEST(ThemeApplication, SavingPaintsTheLessonsWindowsAndClosesTheChooser) {
  ThemeFixture f;
  Tavin& t = *f.t;
  Tavin_n& w = f.session.tavin_n();
  Tavin_Zad& z = f.session.tavin_Zad();
  Tavin_Glos& g = f.session.tavin_Glos();
  // These controls must come through saving unchanged. The second array further down lists them in
  // the same order, because the two are compared position by position.
  const Look unthemed[] = {LookOf(*w.List_Un[0]),         LookOf(*w.List_Un[1]), LookOf(*w.Text_Un[5]),
                           LookOf(*w.Chasownik_Label[0]), LookOf(*z.List_Font),  LookOf(*g.Wremena[3])};
  const Colour typesBack = g.backColour;
  const float viewerSize = z.Obsho_Pole->fontSize;
  const std::string viewerFont = z.Obsho_Pole->fontName;

  Cwiat& c = f.Open();
  c.List_font[0]->UserClick(f.FontPosition(c, "Arial"));
  // Choosing the menu again records the main window's font; saving takes the preview's font back.
  t.mnu_Cwqt.UserClick();
  ASSERT_EQ(f.Entry(1), "Times New Roman");
  const Colour window = RGB(1, 2, 3), field = RGB(4, 5, 6), text = RGB(7, 8, 9), caption = RGB(10, 11, 12);
  // The colours are mixed after the menu has been chosen a second time, since that choice writes
  // the main window's colours over the entries. The size is chosen after it for the same reason.
  f.Mix(c, 0, 1, 2, 3);
  f.Mix(c, 1, 4, 5, 6);
  f.Mix(c, 2, 7, 8, 9);
  f.Mix(c, 3, 10, 11, 12);
  c.List_font[1]->UserClick(1);
  ASSERT_EQ(f.Entry(2), "9");
  const std::vector<std::string> before = f.store.List_Un[2].entries();
  c.mnu_zapis.UserClick();

  EXPECT_FALSE(f.session.ChooserExists());
  EXPECT_EQ(f.Entry(1), "Arial");
  std::vector<std::string> after = f.store.List_Un[2].entries();
  // Entry 1 is the one place where saving changes the theme, from "Times New Roman" to the
  // preview's "Arial". It is set back here so that the whole list can be compared in one step.
  after[1] = before[1];
  EXPECT_EQ(after, before);  // nothing else in the theme changes

  for (const tk::Window* painted : std::initializer_list<const tk::Window*>{&t, &w, &z})
    EXPECT_EQ(painted->backColour, window) << painted->name();
  for (const tk::Control* c3 :
       std::initializer_list<const tk::Control*>{t.Label_U[1], t.Label_U[2], t.Picture_Ur[0], w.Picture_Un[0]})
    EXPECT_EQ(c3->backColour, window) << c3->name();
  EXPECT_EQ(t.Label_U[0]->backColour, caption);
  EXPECT_EQ(t.Label_U[3]->backColour, caption);
  const std::vector<const tk::Control*> fields = {t.Text_U[0],  t.Text_U[1],  t.List_Ur[0], w.Text_Un[0],
                                                  w.Text_Un[1], w.Text_Un[2], w.Text_Un[3], w.Text_Un[4]};
  for (const tk::Control* fieldControl : fields)
    EXPECT_EQ(LookOf(*fieldControl), (Look{field, text, "Arial", 9})) << fieldControl->name();
  // The viewer's text takes the field and text colours but keeps its own font and size, unlike the
  // fields in the loop above.
  EXPECT_EQ(LookOf(*z.Obsho_Pole), (Look{field, text, viewerFont, viewerSize}));

  const Look unthemedAfter[] = {LookOf(*w.List_Un[0]),         LookOf(*w.List_Un[1]), LookOf(*w.Text_Un[5]),
                                LookOf(*w.Chasownik_Label[0]), LookOf(*z.List_Font),  LookOf(*g.Wremena[3])};
  EXPECT_TRUE(std::equal(std::begin(unthemed), std::end(unthemed), std::begin(unthemedAfter)));
  EXPECT_EQ(g.backColour, typesBack);
}

TEST(ThemeApplication, SavingTheCapturedThemeUnchangedRecoloursOnlyThePlanAndTheViewerText) {
  ThemeFixture f;
  Tavin& t = *f.t;
  Tavin_n& w = f.session.tavin_n();
  Tavin_Zad& z = f.session.tavin_Zad();
  auto looks = [&] {
    std::vector<Look> all;
    // The order matters: the expectations below change position 4, t.List_Ur[0], and position 11,
    // z.Obsho_Pole. A control added before either of them shifts those positions.
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{
             t.Label_U[0], t.Label_U[3], t.Text_U[0], t.Text_U[1], t.List_Ur[0], t.Picture_Ur[0], w.Picture_Un[0],
             w.Text_Un[0], w.Text_Un[1], w.Text_Un[3], w.Text_Un[4], z.Obsho_Pole})
      all.push_back(LookOf(*c));
    return all;
  };
  const std::vector<Look> before = looks();
  const std::vector<Colour> windowsBefore = {t.backColour, w.backColour, z.backColour};
  // The plan list and the viewer's text start with text colours of their own. Pinning them shows
  // that saving really has something to change in these two places.
  ASSERT_EQ(t.List_Ur[0]->foreColour, RGB(201, 206, 206));
  ASSERT_EQ(z.Obsho_Pole->foreColour, 8);

  f.Open().mnu_zapis.UserClick();
  std::vector<Look> expected = before;
  expected[4].fore = t.Text_U[0]->foreColour;   // the plan list
  expected[11].fore = t.Text_U[0]->foreColour;  // the viewer's text
  EXPECT_EQ(looks(), expected);
  EXPECT_EQ((std::vector<Colour>{t.backColour, w.backColour, z.backColour}), windowsBefore);
  EXPECT_TRUE(t.Label_U[1]->transparent);
  EXPECT_TRUE(t.Label_U[2]->transparent);
}

TEST(ThemeApplication, AClosedViewerIsCreatedAgainHiddenAndShowsTheColoursWhenOpened) {
  ThemeFixture f;
  // The viewer is closed before the chooser opens, so the one found after saving must have been
  // created by saving.
  f.session.tavin_Zad().Close();
  ASSERT_FALSE(f.session.ViewerExists());
  Cwiat& c = f.Open();
  f.Mix(c, 0, 30, 0, 0);
  f.Mix(c, 1, 0, 40, 0);
  c.mnu_zapis.UserClick();
  ASSERT_TRUE(f.session.ViewerExists());
  Tavin_Zad& z = f.session.tavin_Zad();
  EXPECT_FALSE(z.visible());
  EXPECT_EQ(z.backColour, RGB(30, 0, 0));
  EXPECT_EQ(z.Obsho_Pole->backColour, RGB(0, 40, 0));
}

TEST(ThemeApplication, TheWorkspaceKeepsTheAppliedFieldColourBesideTheFocusColour) {
  ThemeFixture f;
  Tavin_n& w = f.session.tavin_n();
  Cwiat& c = f.Open();
  f.Mix(c, 1, 90, 80, 70);
  c.mnu_zapis.UserClick();
  // All five fields take the applied colour first. With the focus on field 3 only that one
  // changes, and the other four must return to the applied colour, not to the one the lesson
  // started with.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(w.Text_Un[i]->backColour, RGB(90, 80, 70)) << i;
  w.Text_Un[3]->GotFocus();
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(w.Text_Un[i]->backColour, i == 3 ? RGB(125, 110, 105) : RGB(90, 80, 70)) << i;
}

}  // namespace
}  // namespace lesson::testing
