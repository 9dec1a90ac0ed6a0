// The main window's picture at full size and its "Фокус" command.
#include "lesson_fixture.h"
#include "workspace/tavin_gra.h"

#include <gtest/gtest.h>

#include <string>

namespace lesson::testing {
namespace {

// A lesson whose start-up picture is the illustration with this number (entry 0 of Spi_GR(3)).
struct PictureFixture : LessonFixture {
  // Entry 0 is written before Start(), so the main window already shows this picture when a test
  // first touches it.
  Tavin& StartWith(const std::string& number) {
    store.Spi_GR[3].set(0, number);
    return Start();
  }
};

TEST(FullSizeView, OpensAnIllustrationLargerThanTheBoxInEitherDirection) {
  const struct {
    const char* number;
    bool opens;
  } cases[] = {
      {"5", true},    // 1935 x 2295 against the box's 1545 x 2160
      {"3", true},    // 9100 x 2625
      {"6", true},    // 7935 x 5745
      {"2", true},    // the GIF, 3255 x 3255
      {"0", false},   // the placeholder
      {"40", false},  // beyond the lesson's pictures: the placeholder is shown
  };
  for (const auto& c : cases) {
    // A failed ASSERT leaves the whole test and skips the remaining cases; the trace names the
    // case that stopped it.
    SCOPED_TRACE(c.number);
    // Each case gets its own fixture, so a view opened by an earlier case cannot make
    // FullSizeViewExists() true for a later one.
    PictureFixture f;
    Tavin& t = f.StartWith(c.number);
    // The expected outcomes hold only for this box size, so it is pinned before the click.
    ASSERT_EQ(t.Picture_Ur[0]->geometry, (tk::Geometry{150, 2520, 1545, 2160}));
    t.Show();
    t.Picture_Ur[0]->UserClick();
    ASSERT_EQ(f.session.FullSizeViewExists(), c.opens);
    if (!c.opens) continue;
    // The picture's number is also its index in the store, which gives the size and picture the
    // view must show.
    const PictureHolder& holder = f.store.Grafika_G[std::stoi(c.number)];
    ASSERT_NE(holder.picture, nullptr);
    Tavin_Gra& g = f.session.tavin_Gra();
    EXPECT_TRUE(g.visible());
    EXPECT_TRUE(t.visible());  // modeless: the lesson goes on beside it
    EXPECT_TRUE(t.Timer1.enabled);
    // The window is 100 larger than the picture each way: picture 5, at 1935 x 2295, gives 2035 x
    // 2395.
    EXPECT_EQ(g.outerWidth(), holder.width + 100);
    EXPECT_EQ(g.outerHeight(), holder.height + 100);
    EXPECT_EQ(g.Grafika_G[0]->geometry, (tk::Geometry{20, 20, holder.width, holder.height}));
    EXPECT_EQ(g.Grafika_G[0]->picture, holder.picture);
    // The store's entry 0 must also end up holding the picture on view, along with its width.
    EXPECT_EQ(f.store.Grafika_G[0].picture, holder.picture);
    EXPECT_EQ(f.store.Grafika_G[0].width, holder.width);
  }
}

// Scaling by 1.3 turns the 1545 x 2160 box into 2008.5 x 2808. Picture 5, at 1935 x 2295, now fits
// and stays shut, while picture 6, at 7935 x 5745, still exceeds it.
TEST(FullSizeView, ThePictureIsComparedWithTheBoxAtItsLaidOutSize) {
  const struct {
    const char* number;
    bool opens;
  } cases[] = {{"5", false}, {"6", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    PictureFixture f;
    Tavin& t = f.StartWith(c.number);
    t.UserResized(1.3f * Tavin::kDesignWidth, 1.3f * Tavin::kDesignHeight, 0, 0);
    ASSERT_FLOAT_EQ(t.Picture_Ur[0]->geometry.width, 2008.5f);
    ASSERT_FLOAT_EQ(t.Picture_Ur[0]->geometry.height, 2808);
    t.Picture_Ur[0]->UserClick();
    EXPECT_EQ(f.session.FullSizeViewExists(), c.opens);
  }
}

// The rounded width is what meets the box's 1545, and an equal width already opens: 1544.6 becomes
// 1545 and opens, while 1544.5 goes to the even 1544 and does not. 3050.5 likewise goes down to
// 3050.
TEST(FullSizeView, TheHoldersWidthIsRoundedToAWholeNumberHalvesToEven) {
  const struct {
    float width;
    bool opens;
    float shownWidth;
  } cases[] = {{1544.6f, true, 1545}, {1544.5f, false, 0}, {1545.5f, true, 1546}, {3050.5f, true, 3050}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    PictureFixture f;
    // Both sizes are replaced before start-up. With the height below the box's, the width alone
    // decides whether the view opens.
    f.store.Grafika_G[5].width = c.width;
    f.store.Grafika_G[5].height = 2000;  // fits the box's 2160
    Tavin& t = f.StartWith("5");
    t.Picture_Ur[0]->UserClick();
    ASSERT_EQ(f.session.FullSizeViewExists(), c.opens);
    if (!c.opens) continue;
    const Tavin_Gra& g = f.session.tavin_Gra();
    EXPECT_EQ(g.Grafika_G[0]->geometry.width, c.shownWidth);
    // The margin is added to the rounded width, so 3050.5 gives 3150 and not 3150.5.
    EXPECT_EQ(g.outerWidth(), c.shownWidth + 100);
    EXPECT_EQ(g.outerHeight(), 2100);
  }
}

// The click goes by the picture now in the box, not by the one the lesson started with. Picture 6
// would open by itself, so the refusal can only come from the replacement.
TEST(FullSizeView, AfterThePlaceholderReplacedTheIllustrationNothingOpens) {
  PictureFixture f;
  f.SetFlags({10});
  Tavin& t = f.StartWith("6");
  ASSERT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_G[6].picture);
  t.List_Ur[0]->UserClick(0);  // a plan point without a picture
  ASSERT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_W[1].picture);
  t.Picture_Ur[0]->UserClick();
  EXPECT_FALSE(f.session.FullSizeViewExists());
}

TEST(FullSizeView, TheSponsorPictureOpensAndReusesTheOpenWindow) {
  PictureFixture f;
  Tavin& t = f.StartWith("3");
  t.Picture_Ur[0]->UserClick();
  // The address is kept so that the second click can be shown to refill this same window instead
  // of making another.
  Tavin_Gra* open = &f.session.tavin_Gra();
  ASSERT_EQ(open->outerWidth(), 9200);

  t.awtori[1]->UserClick();
  ASSERT_EQ(t.Picture_Ur[0]->picture, f.store.Grafika_W[2].picture);
  t.Picture_Ur[0]->UserClick();
  EXPECT_EQ(&f.session.tavin_Gra(), open);
  // The reused window takes the new picture's size, shrinking from 9200 to 2875 wide.
  EXPECT_EQ(open->outerWidth(), 2775 + 100);
  EXPECT_EQ(open->outerHeight(), 2976 + 100);
  EXPECT_EQ(open->Grafika_G[0]->picture, f.store.Grafika_W[2].picture);
  EXPECT_EQ(open->Grafika_G[0]->geometry, (tk::Geometry{20, 20, 2775, 2976}));
}

TEST(FullSizeView, IsAFixedToolWindowThatTheCloseBoxEnds) {
  PictureFixture f;
  Tavin& t = f.StartWith("6");
  t.Picture_Ur[0]->UserClick();
  Tavin_Gra& g = f.session.tavin_Gra();
  EXPECT_EQ(g.caption, W("Пълен размер на графиката"));
  EXPECT_EQ(g.backColour, RGB(134, 0, 0));
  EXPECT_TRUE(g.toolWindow);
  EXPECT_TRUE(g.closeBox);
  EXPECT_FALSE(g.resizable);
  EXPECT_FALSE(g.centred);
  EXPECT_FALSE(g.maximised);
  EXPECT_TRUE(g.Grafika_G[0]->visible);
  // After the close g is not used again; the window opened by the next click is fetched from the
  // session anew.
  ASSERT_TRUE(g.UserRequestedClose());
  EXPECT_FALSE(f.session.FullSizeViewExists());
  // The next click opens a new window.
  t.Picture_Ur[0]->UserClick();
  EXPECT_TRUE(f.session.tavin_Gra().visible());
  EXPECT_EQ(f.session.tavin_Gra().outerWidth(), 8035);
}

// "Фокус" -----------------------------------------------------------------------------------------------

TEST(LessonFocus, ShowsTheContentReadOnlyClearlyLargerThanItsField) {
  // Until the student chooses a size, the first size of the list at least half as large again as the
  // content field's: 12 points (the theme's first size) open at 18.
  const struct {
    float field;
    int position;
    const char* size;
  } cases[] = {{12, 4, "18"}, {16, 7, "24"}, {9, 2, "14"}, {30, 15, "40"}};
  // Half as large again as 9 is 13.5, so 14 is the first size that reaches it. For 30 the mark
  // would be 45, which no size reaches, and 40 at position 15 is taken.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    LessonFixture f;
    f.SetFlags({24});
    Tavin& t = f.Start();
    ASSERT_TRUE(t.mnu_Fokus.enabled);
    ASSERT_EQ(t.Text_U[1]->fontSize, 12);
    // The field's size is changed after start-up, so the viewer has to read it at the moment of
    // the command.
    t.Text_U[1]->fontSize = c.field;
    const std::string content = t.Text_U[1]->text();
    ASSERT_FALSE(content.empty());
    t.Show();
    t.mnu_Fokus.UserClick();
    const Tavin_Zad& v = f.session.tavin_Zad();
    EXPECT_TRUE(v.visible());
    EXPECT_TRUE(t.visible());
    EXPECT_TRUE(t.Timer1.enabled);
    // The command copies the content into Text_U[2] as well as into the viewer's field.
    EXPECT_EQ(t.Text_U[2]->text(), content);
    EXPECT_EQ(v.Obsho_Pole->text(), content);
    EXPECT_TRUE(v.Obsho_Pole->readOnly);
    EXPECT_EQ(v.List_Font->selected(), c.position);
    EXPECT_EQ(v.Obsho_Pole->fontSize, std::stof(c.size));
    // Entries 4 and 5 of this list remember the size and its position, here also for a size the
    // student did not choose.
    EXPECT_EQ(f.store.List_Ur[1].at(4), c.size);
    EXPECT_EQ(f.store.List_Ur[1].at(5), std::to_string(c.position));
  }
}

TEST(LessonFocus, OnceTheStudentChoseASizeEveryOpeningTakesIt) {
  // Even a size smaller than the field's: the student's choice holds, whatever the field's size then.
  LessonFixture f;
  f.SetFlags({24});
  Tavin& t = f.Start();
  t.mnu_Fokus.UserClick();
  Tavin_Zad& first = f.session.tavin_Zad();
  // Position 4, 18 points, comes from the automatic rule; only the click on position 1 below
  // counts as the student's choice.
  ASSERT_EQ(first.List_Font->selected(), 4);
  first.List_Font->UserClick(1);
  ASSERT_EQ(first.Obsho_Pole->fontSize, 12);
  ASSERT_TRUE(first.UserRequestedClose());
  f.desktop.CollectClosed();
  // By the automatic rule a 20 point field would open at 30 points or more, so the 12 expected
  // below can only be the remembered choice.
  t.Text_U[1]->fontSize = 20;
  t.mnu_Fokus.UserClick();
  const Tavin_Zad& second = f.session.tavin_Zad();
  EXPECT_EQ(second.List_Font->selected(), 1);
  EXPECT_EQ(second.Obsho_Pole->fontSize, 12);
}

TEST(LessonFocus, ShowsTheInformationTextOnViewAndReplacesAnEarlierOne) {
  LessonFixture f;
  f.SetFlags({24});
  Tavin& t = f.Start();
  t.mnu_Fokus.UserClick();
  ASSERT_TRUE(t.Sydyrv_pla[2]->enabled);
  t.Sydyrv_pla[2]->UserClick();
  // The information text has taken the content's place in Text_U[1], the field the command reads.
  // The viewer is still open from the first command and must swap its text.
  ASSERT_EQ(t.Text_U[1]->text(), f.store.Dopyln_M[2]);
  t.mnu_Fokus.UserClick();
  EXPECT_EQ(f.session.tavin_Zad().Obsho_Pole->text(), f.store.Dopyln_M[2]);
}

TEST(LessonFocus, ASizeChosenInTheViewerChangesOnlyTheViewerAndIsKeptAfterClosing) {
  LessonFixture f;
  f.SetFlags({24});
  Tavin& t = f.Start();
  const float lessonSize = t.Text_U[1]->fontSize;
  t.mnu_Fokus.UserClick();
  Tavin_Zad& first = f.session.tavin_Zad();
  first.List_Font->UserClick(7);
  ASSERT_EQ(first.Obsho_Pole->fontSize, 24);
  EXPECT_EQ(t.Text_U[1]->fontSize, lessonSize);
  ASSERT_TRUE(first.UserRequestedClose());

  // The automatic rule would give 18 for the 12 point field, so 24 shows that the choice outlived
  // the closed window.
  t.mnu_Fokus.UserClick();
  const Tavin_Zad& second = f.session.tavin_Zad();
  EXPECT_EQ(second.List_Font->selectedText(), "24");
  EXPECT_EQ(second.Obsho_Pole->fontSize, 24);
  EXPECT_TRUE(second.Obsho_Pole->readOnly);
  EXPECT_EQ(t.Text_U[1]->fontSize, lessonSize);
}

TEST(LessonFocus, EscapeClosesTheViewerAsItsCloseButtonDoes) {
  LessonFixture f;
  f.SetFlags({24});
  Tavin& t = f.Start();
  t.Show();
  t.mnu_Fokus.UserClick();
  ASSERT_TRUE(f.session.tavin_Zad().visible());
  f.session.tavin_Zad().UserPressedEscape();
  // ViewerExists() is asked here because tavin_Zad() can be called even when no viewer was opened,
  // as the test with flag 24 off does.
  EXPECT_FALSE(f.session.ViewerExists());
  EXPECT_TRUE(t.visible());
  EXPECT_TRUE(t.Timer1.enabled);
}

// Text that is no number and positions outside the list select nothing, and the field stays at 10
// points. A fraction is rounded and surrounding blanks are ignored, so "3.4" selects position 3
// and " 15 " selects 15.
TEST(LessonFocus, ARememberedPositionThatIsNoPositionOfTheListLeavesTheSize) {
  const struct {
    const char* remembered;
    int selected;
    float size;
    const char* sizeText;
  } cases[] = {
      {"abc", -1, 10, "12"}, {"99", -1, 10, "12"}, {"-1", -1, 10, "12"}, {"3.4", 3, 16, "16"}, {" 15 ", 15, 40, "40"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered);
    LessonFixture f;
    f.SetFlags({24});
    Tavin& t = f.Start();
    // Without this mark the opening would work out a size from the content's field and never use
    // the remembered position.
    f.session.viewerSizeChosen = true;  // as after the student's choice of a size
    f.store.List_Ur[1].set(5, c.remembered);
    t.mnu_Fokus.UserClick();
    const Tavin_Zad& v = f.session.tavin_Zad();
    EXPECT_TRUE(v.visible());
    EXPECT_EQ(v.List_Font->selected(), c.selected);
    EXPECT_EQ(v.Obsho_Pole->fontSize, c.size);
    EXPECT_EQ(f.store.List_Ur[1].at(4), c.sizeText);
  }
}

TEST(LessonFocus, IsUnavailableWithFlag24Off) {
  LessonFixture f;
  Tavin& t = f.Start();
  EXPECT_FALSE(t.mnu_Fokus.enabled);
  // The click on the disabled command must have no effect, so the viewer fetched next is not
  // visible.
  t.mnu_Fokus.UserClick();
  EXPECT_FALSE(f.session.tavin_Zad().visible());
}

}  // namespace
}  // namespace lesson::testing
