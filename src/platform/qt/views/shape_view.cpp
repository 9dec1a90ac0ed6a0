/*
 * Forwards a shape's pixel rectangle and visibility to the strip that draws it.
 */
#include "platform/qt/views/shape_view.h"

#include "platform/qt/qt_shape_strip.h"

#include <QRect>

#include <algorithm>

namespace lesson::qt {

QWidget* ShapeView::widget() { return strip_; }

// Does without SyncCommon, which would give the whole shared strip this one shape's geometry.
void ShapeView::Sync() {
  const tk::Geometry& g = shape_.geometry;
  strip_->Show(shape_,
               QRect(desktop_.ToPixels(g.left), desktop_.ToPixels(g.top), std::max(0, desktop_.ToPixels(g.width)),
                     std::max(0, desktop_.ToPixels(g.height))),
               shape_.visible);
}

}  // namespace lesson::qt
