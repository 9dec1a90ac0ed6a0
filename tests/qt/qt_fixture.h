#pragma once
// A lesson on the Qt adapter (offscreen unless told otherwise), and a helper that answers its message
// boxes.

#include "../lesson/lesson_fixture.h"
#include "qt_desktop.h"
#include "qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace lesson::testing {

struct QtLesson {
  LessonStore store;
  MemoryFileServices files;
  tk::Desktop model;
  qt::QtDesktop view{model};
  qt::QtPlatform platform{view};
  LessonSession session{store, platform, files, model};
};

// Presses OK in every message box that opens while it lives, and keeps their texts.
struct MessageBoxCloser {
  QStringList texts;
  QTimer timer;
  MessageBoxCloser() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
    timer.start(10);
  }
};

}  // namespace lesson::testing
