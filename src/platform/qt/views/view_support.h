#pragma once
// What several views of the adapter share.

#include "platform/colour.h"

#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace lesson::qt {

// Enter, Return, Space or Select without a modifier: the keys that pick what has the focus, as a click.
inline bool IsPickKey(const QKeyEvent* e) {
  const int key = e->key();
  return e->modifiers() == Qt::NoModifier &&
         (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select);
}

inline QColor ToColour(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The mark of the keyboard's focus: a frame of every other pixel, `inset` pixels inside `area`, in
// `colour` (the text colour of what it frames, which stands out from that background).
inline void DrawFocusFrame(QPainter& painter, const QRect& area, const QColor& colour, int inset = 1) {
  painter.save();
  QPen pen(colour);
  pen.setDashPattern({1, 1});
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(inset, inset, -inset - 1, -inset - 1));
  painter.restore();
}

}  // namespace lesson::qt
