#pragma once
// What several views of the adapter share.

#include "platform/colour.h"

#include <QColor>
#include <QKeyEvent>

namespace lesson::qt {

// Enter, Return, Space or Select without a modifier: the keys that pick what has the focus, as a click.
inline bool IsPickKey(const QKeyEvent* e) {
  const int key = e->key();
  return e->modifiers() == Qt::NoModifier &&
         (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select);
}

inline QColor ToColour(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace lesson::qt
