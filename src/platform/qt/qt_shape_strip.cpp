#include "platform/qt/qt_shape_strip.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace lesson::qt {

namespace {

// Shapes this close (in pixels) count as lying together.
constexpr int kTouching = 2;

}  // namespace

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
  members_.insert(first ? members_.begin() : members_.end(), Member{&shape, {}, false, {}});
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
  const QPoint origin = geometry().topLeft();
  std::vector<const Member*> reached;
  for (const Member& m : members_)
    if (m.drawn() && event->region().intersects(m.box.translated(-origin))) reached.push_back(&m);
  if (reached.empty()) return;
  QPainter painter(this);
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
