/*
 * Converts between twips, 1440 to the inch, and pixels, at a resolution read once when the host is
 * built: at 96 dots, 15 twips make one pixel.
 */
#include "platform/qt/view_host.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace lesson::qt {

ViewHost::ViewHost() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) dpi_ = screen->logicalDotsPerInch();
  if (dpi_ <= 0) dpi_ = 96;
}

int ViewHost::ToPixels(float twips) const { return static_cast<int>(std::lround(twips * dpi_ / 1440.0)); }
float ViewHost::ToTwips(int pixels) const { return static_cast<float>(pixels * 1440.0 / dpi_); }

}  // namespace lesson::qt
