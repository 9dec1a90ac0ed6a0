#pragma once
// Answering the Qt adapter's modal message boxes from a test: one helper closes every box, the other
// presses a chosen button in the next one and keeps what it showed.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace lesson::testing {

// Presses OK in every message box that opens while it lives, and keeps their texts. A box without OK
// (a question) fails the test and is closed, so that nothing hangs.
struct MessageBoxCloser {
  QStringList texts;
  QTimer timer;
  MessageBoxCloser() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
          ok->click();
        } else {
          ADD_FAILURE() << "a question came where only messages were expected: " << box->text().toStdString();
          box->reject();
        }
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
  QString accessibleTitle;  // the title as a screen reader reads it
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
      if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box))
        accessibleTitle = a->text(QAccessible::Name);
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
