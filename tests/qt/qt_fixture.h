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

#include <gtest/gtest.h>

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

// Waits for the next message box, keeps what it showed and presses the button the test names. A box
// that never appears, or one without that button, fails the test (the box is then closed, so that
// nothing hangs).
struct MessageBoxPresser {
  QMessageBox::StandardButton press;
  bool appeared = false;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  Qt::TextFormat format = Qt::AutoText;
  QTimer timer;

  explicit MessageBoxPresser(QMessageBox::StandardButton button) : press(button) {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || appeared) return;
      appeared = true;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      defaultButton = box->standardButton(box->defaultButton());
      format = box->textFormat();
      if (QAbstractButton* b = box->button(press)) {
        b->click();
      } else {
        ADD_FAILURE() << "the message box has no such button: " << text.toStdString();
        box->reject();
      }
    });
    timer.start(10);
  }
  ~MessageBoxPresser() { EXPECT_TRUE(appeared) << "no message box appeared"; }
};

}  // namespace lesson::testing
