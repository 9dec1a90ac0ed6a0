#include "platform/qt/qt_shape_strip.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace lesson::qt {

namespace {

// Shapes this close (in pixels) count as lying together.
constexpr int kTouching = 2;

// How far from the outline, in device pixels, a pixel can still take some of the border's ink.
constexpr double kReach = 1.5;

// The whole number at or below `x`, for the few pixels' positions round a drawing.
int Floor(double x) {
  const int truncated = int(x);
  return truncated - (x < truncated ? 1 : 0);
}

// Half the width of an ellipse of radii `rx`, `ry` at `v` from its centre; 0 beyond it.
double HalfWidth(double rx, double ry, double v) {
  const double d = v / ry;
  return d * d >= 1 ? 0 : rx * std::sqrt(1 - d * d);
}

}  // namespace

QImage ShapeStrip::OvalDrawing(QSize pixels, double scale, Colour fill) {
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  // The outline runs half a pixel inside the box, and the border is a line one device pixel wide
  // centred on it, drawn over the fill within it.
  const double cx = pixels.width() / 2.0, cy = pixels.height() / 2.0;
  const double rx = std::max((pixels.width() - scale) / 2, 0.01), ry = std::max((pixels.height() - scale) / 2, 0.01);
  const int red = RedOf(fill), green = GreenOf(fill), blue = BlueOf(fill);
  const QRgb inside = qRgba(red, green, blue, 255), outside = qRgba(0, 0, 0, 0);
  // A pixel's colour from its centre's distance `d` to the outline (negative inside).
  const auto shade = [&](double d) {
    const double ink = std::clamp(1 - std::abs(d), 0.0, 1.0);
    const double filled = (1 - ink) * std::clamp(0.5 - d, 0.0, 1.0);
    return qRgba(int(red * filled + 0.5), int(green * filled + 0.5), int(blue * filled + 0.5),
                 int(255 * (ink + filled) + 0.5));
  };
  // The distance to first order from the ellipse's equation, where the outline runs across the line.
  const double ia = 1 / (rx * rx), ib = 1 / (ry * ry);
  const auto distance = [&](double u, double v) {
    const double f = u * u * ia + v * v * ib - 1;
    const double gu = u * ia, gv = v * ib;  // half the gradient
    return 0.5 * f / std::sqrt(std::max(gu * gu + gv * gv, 1e-18));
  };
  // The drawing is symmetric about both axes: the upper left quarter is worked out and mirrored.
  const int width = pixels.width(), height = pixels.height(), half = (width + 1) / 2;
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = 0; y < (height + 1) / 2; ++y) {
    auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
    const double v = cy - (y + 0.5);
    // Where the outline crosses the rows within reach of this one: its widest and narrowest there.
    const double nearest = std::max(0.0, v - kReach);
    if (nearest >= ry) {
      std::fill(line, line + width, outside);
    } else {
      const double widest = HalfWidth(rx, ry, nearest), narrowest = HalfWidth(rx, ry, v + kReach);
      // Along the sides the outline is steep, and the distance is the offset from where it crosses
      // the line's middle, foreshortened by its slope.
      const double crossing = HalfWidth(rx, ry, v);
      const double slope = crossing > 0 ? v * ib / (crossing * ia) : 1e9;  // |du/dv|
      const bool steep = slope < 1;
      const double foreshortening = 1 / std::sqrt(1 + slope * slope);
      // Pixels wholly outside are clear, those wholly inside the fill, those near the outline shaded.
      const int from = std::clamp(Floor(cx - widest - kReach - 0.5), 0, half);
      const int solid = std::clamp(-Floor(-(cx - narrowest + kReach - 0.5)), from, half);
      std::fill(line, line + from, outside);
      for (int x = from; x < solid; ++x) {
        const double u = cx - (x + 0.5);
        line[x] = shade(steep ? (u - crossing) * foreshortening : distance(u, v));
      }
      std::fill(line + solid, line + half, inside);
      std::reverse_copy(line, line + width / 2, line + half);
    }
    if (const int mirror = height - 1 - y; mirror != y) std::memcpy(bits + mirror * stride, line, width * sizeof(QRgb));
  }
  return image;
}

ShapeStrip::ShapeStrip(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setProperty(kGraphicProperty, true);
  hide();
}

bool ShapeStrip::Touches(const QRect& box) const {
  const QRect around = box.adjusted(-kTouching, -kTouching, kTouching, kTouching);
  return std::any_of(members_.begin(), members_.end(), [&around](const Member& m) {
    return !m.box.isEmpty() && m.box.adjusted(-kTouching, -kTouching, kTouching, kTouching).intersects(around);
  });
}

void ShapeStrip::Add(const tk::Shape& shape, bool first) {
  members_.insert(first ? members_.begin() : members_.end(), Member{&shape, {}, false, {}, {}, {}});
}

QRect ShapeStrip::Bounds() const {
  QRect bounds;
  for (const Member& m : members_) bounds |= m.box;
  return bounds;
}

QRect ShapeStrip::Painted(const Member& m) {
  if (!m.drawn()) return {};
  if (m.look.kind != tk::Shape::Kind::Circle) return m.box;
  // A circle covers the square in the middle of its box, and a pixel round it at most.
  const int side = std::min(m.box.width(), m.box.height());
  QRect square(0, 0, side + 2, side + 2);
  square.moveCenter(m.box.center());
  return square.intersected(m.box);
}

void ShapeStrip::Show(const tk::Shape& shape, const QRect& box, bool visible) {
  auto* member = const_cast<Member*>(Find(shape));
  if (!member) return;
  const Look look{shape.fillColour, shape.kind, shape.border};
  if (member->box == box && member->visible == visible && member->look == look) return;
  QRegion changed(Painted(*member));
  member->box = box;
  member->visible = visible;
  member->look = look;
  changed += Painted(*member);

  const bool anyShown = std::any_of(members_.begin(), members_.end(), [](const Member& m) { return m.visible; });
  const QRect bounds = Bounds();
  if (bounds != geometry()) {
    setGeometry(bounds);  // the area the strip left and the area it covers are repainted whole
  } else if (isVisible() && anyShown && !changed.isEmpty()) {
    update(changed.translated(-bounds.topLeft()));
  }
  if (isVisibleTo(parentWidget()) != anyShown) setVisible(anyShown);
  KeepOpaqueWhereItCan();
}

bool ShapeStrip::KeepOpaqueWhereItCan() {
  // Over nothing but the window's plain background the strip paints that background itself, so that a
  // step repaints the strip alone rather than the window beneath it first.
  QWidget* surface = parentWidget();
  bool alone = surface && surface->autoFillBackground() &&
               surface->palette().brush(surface->backgroundRole()).style() == Qt::SolidPattern;
  for (QObject* child : surface ? surface->children() : QObjectList()) {
    if (!alone || child == this) break;
    const auto* below = qobject_cast<QWidget*>(child);
    alone = !below || below->isHidden() || !below->geometry().intersects(geometry());
  }
  if (testAttribute(Qt::WA_OpaquePaintEvent) == alone) return false;
  setAttribute(Qt::WA_OpaquePaintEvent, alone);
  return true;
}

const ShapeStrip::Member* ShapeStrip::Find(const tk::Shape& shape) const {
  const auto member =
      std::find_if(members_.begin(), members_.end(), [&shape](const Member& m) { return m.shape == &shape; });
  return member == members_.end() ? nullptr : &*member;
}

QRect ShapeStrip::Box(const tk::Shape& shape) const {
  const Member* m = Find(shape);
  return m ? m->box : QRect();
}

bool ShapeStrip::Drawn(const tk::Shape& shape) const {
  const Member* m = Find(shape);
  return m && m->drawn() && isVisible();
}

void ShapeStrip::Draw(QPainter& painter, const Member& m) {
  if (m.look.kind == tk::Shape::Kind::Oval && m.look.border == tk::Shape::Border::Solid) {
    // A solid oval is drawn from an image of its own, made again only when its size or look changes,
    // at a fraction of the general path's cost: a long oval's whole outline changes at every step.
    const double scale = painter.device()->devicePixelRatioF();
    const QSize pixels = (QSizeF(m.box.size()) * scale).toSize();
    if (m.drawing.size() != pixels || m.drawing.devicePixelRatio() != scale || !(m.drawnLook == m.look)) {
      m.drawing = OvalDrawing(pixels, scale, m.look.fill);
      m.drawing.setDevicePixelRatio(scale);
      m.drawnLook = m.look;
    }
    painter.drawImage(QPointF(0, 0), m.drawing);
    return;
  }
  // A cosmetic pen one pixel wide draws the same outline as a one-pixel pen without building a stroke
  // outline, which is most of an ellipse's cost.
  QPen pen(QColor(0, 0, 0), 1);
  pen.setCosmetic(true);
  pen.setStyle(m.look.border == tk::Shape::Border::Dotted ? Qt::DotLine : Qt::SolidLine);
  painter.setPen(pen);
  painter.setBrush(QColor(RedOf(m.look.fill), GreenOf(m.look.fill), BlueOf(m.look.fill)));
  QRectF area = QRectF(0, 0, m.box.width(), m.box.height()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (m.look.kind == tk::Shape::Kind::Circle) {
    const qreal side = std::min(area.width(), area.height());
    area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
  }
  painter.drawEllipse(area);
}

void ShapeStrip::paintEvent(QPaintEvent* event) {
  // A control shown beneath the strip since it last moved makes it transparent again, from the
  // next frame on.
  if (KeepOpaqueWhereItCan()) update();
  const QPoint origin = geometry().topLeft();
  std::vector<const Member*> reached;
  for (const Member& m : members_)
    if (m.drawn() && event->region().intersects(m.box.translated(-origin))) reached.push_back(&m);
  const bool opaque = testAttribute(Qt::WA_OpaquePaintEvent);
  if (reached.empty() && !opaque) return;
  QPainter painter(this);
  if (opaque) {
    const QWidget* surface = parentWidget();
    for (const QRect& r : event->region()) painter.fillRect(r, surface->palette().brush(surface->backgroundRole()));
  }
  painter.setRenderHint(QPainter::Antialiasing);
  for (const Member* m : reached) {
    // Each shape is drawn as if it had the strip to itself at its own box.
    painter.save();
    painter.translate(m->box.topLeft() - origin);
    painter.setClipRect(QRect(QPoint(0, 0), m->box.size()), Qt::IntersectClip);
    Draw(painter, *m);
    painter.restore();
  }
}

}  // namespace lesson::qt
