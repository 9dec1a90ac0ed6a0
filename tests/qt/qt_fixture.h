#pragma once
// A lesson on the Qt adapter (offscreen unless told otherwise), and the helpers that answer its
// message boxes.

#include "../lesson/lesson_fixture.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "support/message_boxes.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace lesson::testing {

struct QtLesson {
  LessonStore store;
  MemoryFileServices files;
  tk::Desktop model;
  qt::QtDesktop view{model};
  qt::QtPlatform platform{view};
  LessonSession session{store, platform, files, model};
};

// Shows `window` as the active window with the keyboard focus in `box`; returns the box's field, or
// nullptr when the box has none.
inline QPlainTextEdit* ShowFocused(QtLesson& l, tk::Window& window, tk::TextBox& box) {
  l.view.Dispatch([&window] { window.Show(); });
  auto* edit = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(box));
  l.view.WidgetOf(window)->activateWindow();
  if (edit) edit->setFocus();
  QApplication::processEvents();
  return edit;
}

}  // namespace lesson::testing
