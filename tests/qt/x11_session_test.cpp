// The X server of these tests follows the rule of every virtual display of the tests and scripts: the
// first free number from LESSON_TEST_DISPLAY_BASE (default 20) up, so that runs side by side on one
// machine can keep apart.
#include "x11_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lesson::testing {
namespace {

TEST(X11Session, TheServerTakesItsDisplayFromTheBaseUp) {
  if (!OnRealXServer()) GTEST_SKIP() << "no Xvfb";
  const char* base = std::getenv("LESSON_TEST_DISPLAY_BASE");
  const int from = base && *base ? std::atoi(base) : 20;
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display[0], ':') << display;
  const int number = std::atoi(display + 1);
  EXPECT_GE(number, from) << display;
  EXPECT_LT(number, from + 200) << display;
}

}  // namespace
}  // namespace lesson::testing
