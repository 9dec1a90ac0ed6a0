// What the controls draw around themselves: the picture box's sunken frame at every scale of the
// screen, and the marks of the keyboard's focus.
#include "qt_fixture.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace lesson::testing {
namespace {

// The colour of the first pixel of `image` that is not `outside`, walking from (x, y) by (dx, dy).
QColor FirstPixelInside(const QImage& image, QColor outside, QPoint at, QPoint step) {
  while (image.valid(at) && image.pixelColor(at) == outside) at += step;
  return image.valid(at) ? image.pixelColor(at) : outside;
}

// At every scale a screen may have, and wherever the box lies on its window, the outermost pixels of
// the box are its frame: dark at the top and the left, light at the bottom and the right.
TEST(QtPictureBox, ItsFrameIsDrawnOnEverySideAtEveryScale) {
  QtLesson l;
  tk::Window window{l.model, "Pictures", 6000, 4500};
  tk::PictureBox box{window, "Box", tk::Geometry{150, 150, 1500, 1200}};
  box.backColour = RGB(128, 0, 0);
  l.view.Dispatch([&] { window.Show(); });
  QWidget* widget = l.view.WidgetOf(box);
  QWidget* surface = widget->parentWidget();
  ASSERT_NE(surface, nullptr);
  const QColor outside(0, 0, 255);
  QPalette palette = surface->palette();
  palette.setColor(QPalette::Window, outside);
  surface->setPalette(palette);
  surface->setAutoFillBackground(true);
  const QColor dark(64, 64, 64), light(224, 224, 224);
  for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    for (const int shift : {0, 1, 2, 3}) {
      l.view.Dispatch([&] { box.geometry = tk::Geometry{150.0f + shift * 15.0f, 150.0f + shift * 15.0f, 1500, 1200}; });
      const QRect r = widget->geometry();
      QImage image(static_cast<int>(std::ceil(surface->width() * scale)),
                   static_cast<int>(std::ceil(surface->height() * scale)), QImage::Format_RGB32);
      image.setDevicePixelRatio(scale);
      surface->render(&image);
      const int middleX = static_cast<int>(r.center().x() * scale);
      const int middleY = static_cast<int>(r.center().y() * scale);
      const int right = static_cast<int>(std::ceil((r.right() + 10) * scale));
      const int bottom = static_cast<int>(std::ceil((r.bottom() + 10) * scale));
      EXPECT_EQ(FirstPixelInside(image, outside, {middleX, 0}, {0, 1}), dark)
          << "top, scale " << scale << " +" << shift;
      EXPECT_EQ(FirstPixelInside(image, outside, {0, middleY}, {1, 0}), dark)
          << "left, scale " << scale << " +" << shift;
      EXPECT_EQ(FirstPixelInside(image, outside, {middleX, bottom}, {0, -1}), light)
          << "bottom, scale " << scale << " +" << shift;
      EXPECT_EQ(FirstPixelInside(image, outside, {right, middleY}, {-1, 0}), light)
          << "right, scale " << scale << " +" << shift;
    }
  }
}

}  // namespace
}  // namespace lesson::testing
