// The lesson's pictures decode in their formats at their display size (15 twips a pixel).
#include "store/lesson_store.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace lesson {
namespace {

// Checks a LessonStore as constructed, with nothing loaded into it. Each listed picture is decoded
// from its stored bytes and measured against its holder, then the slots meant to be empty are
// checked.
TEST(LessonPictures, DecodeInTheirFormatAtTheirDisplaySize) {
  const LessonStore s;
  struct Case {
    const char* name;
    // Refers into s, so the table copies no holder and must not outlive the store.
    const PictureHolder& holder;
    const char* format;
  };
  const Case cases[] = {
      {"Grafika_G(1)", s.Grafika_G[1], "jpeg"}, {"Grafika_G(2)", s.Grafika_G[2], "gif"},
      {"Grafika_G(3)", s.Grafika_G[3], "jpeg"}, {"Grafika_G(5)", s.Grafika_G[5], "jpeg"},
      {"Grafika_G(6)", s.Grafika_G[6], "jpeg"}, {"Grafika_G(7)", s.Grafika_G[7], "jpeg"},
      {"Grafika_W(2)", s.Grafika_W[2], "jpeg"},
  };
  for (const auto& c : cases) {
    // Stops the test here on an empty holder, because the lines below dereference the picture.
    ASSERT_TRUE(c.holder.picture) << c.name;
    EXPECT_EQ(c.holder.picture->format, c.format) << c.name;
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(c.holder.picture->bytes.data()),
                                   static_cast<int>(c.holder.picture->bytes.size()), c.format))
        << c.name;
    // A holder 7935 twips wide calls for an image 529 pixels wide.
    EXPECT_EQ(image.width(), std::lround(c.holder.width / 15)) << c.name;
    EXPECT_EQ(image.height(), std::lround(c.holder.height / 15)) << c.name;
  }
  // These slots must stay empty; a picture put into one fails here.
  for (int n : {0, 4, 8, 15}) EXPECT_FALSE(s.Grafika_G[n].picture) << n;
  EXPECT_FALSE(s.Grafika_W[1].picture);
  EXPECT_FALSE(s.Grafika_W[3].picture);
}

}  // namespace
}  // namespace lesson
