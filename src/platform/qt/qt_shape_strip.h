#pragma once
// Shapes that follow each other in a window's order and lie together (a ribbon's parts) are drawn by
// one widget. Its box covers all of them and stays put while they move and resize inside it, so a step
// of the ribbon repaints only the area each shape left and the area it now covers, once, over the
// background painted once beneath.

#include "platform/toolkit.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <vector>

namespace lesson::qt {

// The widget property that marks pictures and shapes as graphics to assistive technology, not empty
// panels (the adapter's accessibility factory reads it).
inline constexpr char kGraphicProperty[] = "lessonGraphic";

class ShapeStrip : public QWidget {
 public:
  explicit ShapeStrip(QWidget* parent);

  // Whether `box` (in the parent's pixels) lies against or over the shapes of the strip.
  bool Touches(const QRect& box) const;
  // A shape of the strip: the first one or the last one in the window's order.
  void Add(const tk::Shape& shape, bool first);
  // Draws the shape with this box (in the parent's pixels), shown or not, in its model look.
  void Show(const tk::Shape& shape, const QRect& box, bool visible);
  // The shape's box as the strip holds it, in the parent's pixels, and whether the shape is drawn there.
  QRect Box(const tk::Shape& shape) const;
  bool Drawn(const tk::Shape& shape) const;

  // A solid oval of this fill with a black border one device pixel wide, antialiased, filling a box of
  // `pixels` device pixels at `scale` device pixels a pixel; transparent round it.
  static QImage OvalDrawing(QSize pixels, double scale, Colour fill);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Look {
    Colour fill = -1;
    tk::Shape::Kind kind = tk::Shape::Kind::Oval;
    tk::Shape::Border border = tk::Shape::Border::Solid;
    bool operator==(const Look&) const = default;
  };
  struct Member {
    const tk::Shape* shape;
    QRect box;  // in the parent's pixels
    bool visible = false;
    Look look;
    bool drawn() const { return visible && !box.isEmpty(); }
    // A solid oval's drawing at its box's size in device pixels, and the look it was made in.
    mutable QImage drawing;
    mutable Look drawnLook;
  };
  // The pixels a member's drawing can touch, in the parent's pixels.
  static QRect Painted(const Member& m);
  static void Draw(QPainter& painter, const Member& m);
  const Member* Find(const tk::Shape& shape) const;
  // Opaque, painting the window's background itself, while nothing but that background lies beneath;
  // true when that changed.
  bool KeepOpaqueWhereItCan();
  // The strip's box: around every member's box, shown or not, so that it keeps still while they move.
  QRect Bounds() const;

  std::vector<Member> members_;
};

}  // namespace lesson::qt
