// The desktop the lesson is shown on, chosen from the environment before Qt starts.
#include "app/desktop_choice.h"

#include <gtest/gtest.h>

namespace lesson {
namespace {

using Kind = DesktopChoice::Kind;

// An empty QT_QPA_PLATFORM leaves the choice open: DISPLAY wins even beside Wayland, and Wayland
// needs both its display and the Qt module. A platform asked for by name is held only against its
// own display, with no falling back: xcb without DISPLAY gives kNone although Wayland is there. Of
// a list, the rows expect the first name to count.
TEST(DesktopChoice, AnXServerWinsWhereverOneIsAndNothingToShowOnEndsTheLesson) {
  const struct {
    const char* what;
    DesktopEnvironment environment;  // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, Wayland module
    Kind kind;
    // Filled only when the choice was open and a desktop was found; empty when the environment
    // already names a platform.
    const char* setPlatform;
  } cases[] = {
      {"X alone", {"", ":0", "", false}, Kind::kX, "xcb"},
      {"GNOME: Wayland with XWayland", {"", ":0", "wayland-0", true}, Kind::kX, "xcb"},
      {"Wayland alone", {"", "", "wayland-0", true}, Kind::kWayland, "wayland"},
      {"Wayland alone, Qt without its Wayland module", {"", "", "wayland-0", false}, Kind::kNone, ""},
      {"nothing", {"", "", "", true}, Kind::kNone, ""},
      {"xcb asked for", {"xcb", ":1", "wayland-0", true}, Kind::kX, ""},
      {"xcb asked for without X", {"xcb", "", "wayland-0", true}, Kind::kNone, ""},
      {"wayland asked for", {"wayland", ":0", "wayland-0", true}, Kind::kWayland, ""},
      {"wayland first in a list", {"wayland;xcb", ":0", "wayland-0", true}, Kind::kWayland, ""},
      {"wayland asked for without Wayland", {"wayland", ":0", "", true}, Kind::kNone, ""},
      {"a test platform", {"offscreen", "", "", false}, Kind::kGiven, ""},
      {"a platform whose name only starts like xcb", {"xcbx", "", "", false}, Kind::kGiven, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DesktopChoice choice = ChooseDesktop(c.environment);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.setPlatform, c.setPlatform);
  }
}

// The expected text is an opening, the reason and a closing hint. Passing false changes the
// opening and the hint to speak of the settings window, while the reason stays the same.
TEST(DesktopChoice, TheLessonSaysInBulgarianWhyItCannotBeShown) {
  const struct {
    DesktopEnvironment environment;
    // The last row has X running, yet the reason names WAYLAND_DISPLAY, because the platform asked
    // for decides which variable is missed.
    const char* why;
  } cases[] = {
      {{"", "", "", true}, "не са зададени нито DISPLAY, нито WAYLAND_DISPLAY."},
      {{"", "", "wayland-0", false}, "за Wayland липсва модулът на Qt (пакетът qt6-wayland), а X сървър няма."},
      {{"xcb", "", "wayland-0", true}, "QT_QPA_PLATFORM иска X сървър, а DISPLAY не е зададена."},
      {{"wayland", ":0", "", true}, "QT_QPA_PLATFORM иска Wayland, а WAYLAND_DISPLAY не е зададена."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The reason has a meaning only where no desktop was found, so a row that finds one stops the
    // test here.
    ASSERT_EQ(ChooseDesktop(c.environment).kind, Kind::kNone);
    EXPECT_EQ(NoDesktopText(c.environment), std::string("Няма работен плот, на който да се покаже урокът: ") + c.why +
                                                "\nСтартирайте урока от работния плот или през „ssh -X“.");
    EXPECT_EQ(NoDesktopText(c.environment, false),
              std::string("Няма работен плот, на който да се покаже прозорецът с настройките: ") + c.why +
                  "\nСтартирайте прозореца с настройките от работния плот или през „ssh -X“.");
  }
}

}  // namespace
}  // namespace lesson
