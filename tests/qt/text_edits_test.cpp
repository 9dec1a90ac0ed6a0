// The answer field takes each edit as the bytes it replaced: what the model holds after every kind of
// edit is what converting the whole field would give, and what the field shows is what the model holds.
#include "qt_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lesson::testing {
namespace {

// A key that types `text`, as an input method or a keyboard layout delivers it.
void TypeText(QWidget* widget, const QString& text) {
  // The field inserts the event's text whatever the key code, so one press can deliver several
  // characters at once.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  // sendEvent returns only after the widget has handled the event, so the edit is done when
  // TypeText returns and the event can live on the stack.
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// Each press is an edit or caret move of its own: two backspaces reach the model as two edits, not
// one.
void Keys(QWidget* widget, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  for (int i = 0; i < times; ++i) QTest::keyClick(widget, key, modifiers);
}

// The steps share one field, and each starts from the text, caret and clipboard the steps before
// it left, so their order matters.
TEST(QtTextBox, EveryEditReachesTheModelAsTheWholeFieldConvertedAndTheFieldShowsWhatTheModelHolds) {
  QtLesson l;
  tk::Window window(l.model, "Answer", 6000, 4000);
  tk::TextBox box(window, "Text", {100, 100, 5000, 3000});
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += W("ред ") + std::to_string(i) + "\r\n";
  box.SetText(lines);
  int changes = 0;
  box.onChange = [&changes] { ++changes; };
  QPlainTextEdit* edit = ShowFocused(l, window, box);
  ASSERT_NE(edit, nullptr);

  struct Step {
    const char* what;
    std::function<void()> act;
  };
  // Positions count the field's characters. Moving the cursor drops any selection, and it has to
  // be set back because textCursor() returns a copy.
  const auto at = [edit](int position) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
  };
  // Within a step the comma operator runs its left side first, so the caret is placed before the
  // typing. After "0" is typed before "one\ntwo", position 6 falls behind the "t" of the second
  // line.
  const Step steps[] = {
      {"typed at the end", [&] { Keys(edit, Qt::Key_End, 1, Qt::ControlModifier), QTest::keyClicks(edit, "abc"); }},
      {"typed in a line far down", [&] { at(2000), TypeText(edit, QString::fromUtf8("Я")); }},
      {"a character the code page lacks", [&] { TypeText(edit, QString::fromUtf8("→")); }},
      {"a character outside the basic plane", [&] { TypeText(edit, QString::fromUtf8("😀")); }},
      {"a no-break space", [&] { TypeText(edit, QString(QChar(0xA0))); }},
      {"a line separator", [&] { QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier), TypeText(edit, "x"); }},
      {"a new paragraph", [&] { QTest::keyClick(edit, Qt::Key_Return), TypeText(edit, "y"); }},
      {"backspace over a paragraph end", [&] { Keys(edit, Qt::Key_Home, 1), Keys(edit, Qt::Key_Backspace, 2); }},
      {"delete", [&] { Keys(edit, Qt::Key_Delete, 3); }},
      {"typed over a selection across lines",
       [&] { Keys(edit, Qt::Key_Left, 12, Qt::ShiftModifier), TypeText(edit, QString::fromUtf8("з")); }},
      {"typed over a selection with an unheld character",
       [&] { Keys(edit, Qt::Key_Left, 3, Qt::ShiftModifier), TypeText(edit, QString::fromUtf8("€→")); }},
      {"a paste of several lines",
       [&] {
         // Three lines down from position 10 is position 28, so the copy holds 18 characters with
         // three line ends among them.
         at(10);
         Keys(edit, Qt::Key_Down, 3, Qt::ShiftModifier);
         QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
         // Drops the selection, so the paste inserts and replaces nothing.
         at(1500);
         QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
       }},
      {"undo", [&] { QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); }},
      {"redo", [&] { QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier); }},
      {"everything deleted",
       [&] { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier), Keys(edit, Qt::Key_Delete, 1); }},
      {"typed into the empty field", [&] { TypeText(edit, QString::fromUtf8("Ж")); }},
      {"a text set by code with a bare line feed, then typed at its start",
       [&] { l.view.Dispatch([&] { box.SetText("one\ntwo\rthree\r\n"); }), at(0), TypeText(edit, "0"); }},
      {"then typed after its bare line feed", [&] { at(6), TypeText(edit, "1"); }},
      {"a text set by code with a no-break space, then typed at its end",
       [&] {
         // The dispatch brings the new text into the field before the caret is set behind its
         // three characters.
         l.view.Dispatch([&] {
           // Split in two because the b would otherwise be read as a further digit of the hex
           // escape.
           box.SetText(
               "a\xA0"
               "b");
         }),
             at(3), TypeText(edit, "c");
       }},
      {"then typed at its start", [&] { at(0), TypeText(edit, "d"); }},
  };
  for (const Step& step : steps) {
    const int before = changes;
    step.act();
    // Asks for at least one call, not exactly one, since a step may make several edits.
    EXPECT_GT(changes, before) << step.what << ": the model heard of no edit";
    EXPECT_EQ(box.text(), qt::FromQt(edit->toPlainText())) << step.what;
    // Needed beside the check above: an unheld character left in the field could convert to the
    // question mark the model holds and pass there.
    EXPECT_EQ(edit->toPlainText(), qt::ToQt(box.text())) << step.what << ": the field does not show what is held";
  }
  // The no-break space ends as a plain space, because toPlainText() returns it as one; the c was
  // typed at the end and the d at the start.
  EXPECT_EQ(box.text(), "da bc");
}

// A character the code page lacks is replaced in the field at once, also in a paste, and the caret stays
// after what was typed.
TEST(QtTextBox, AnUnheldCharacterShowsAsAQuestionMarkAtOnceWithTheCaretAfterIt) {
  QtLesson l;
  tk::Window window(l.model, "Answer", 6000, 4000);
  tk::TextBox box(window, "Text", {100, 100, 5000, 3000});
  box.SetText(W("начало\r\nкрай"));
  l.view.Dispatch([&] { window.Show(); });
  auto* edit = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(box));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(3);
  edit->setTextCursor(cursor);
  // The second character takes two UTF-16 units in the field but must give one question mark, not
  // two.
  TypeText(edit, QString::fromUtf8("→😀"));
  TypeText(edit, "z");
  EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("нач??zало\nкрай"));
  EXPECT_EQ(box.text(), W("нач??zало\r\nкрай"));
  // Three characters before the caret, two question marks and the z make 6.
  EXPECT_EQ(edit->textCursor().position(), 6);
}

// A handler that rewrites the text at an edit gets its text shown, and the next edit starts from it.
TEST(QtTextBox, ATextRewrittenByTheChangeHandlerIsShownAndEditedFurther) {
  QtLesson l;
  tk::Window window(l.model, "Answer", 6000, 4000);
  tk::TextBox box(window, "Text", {100, 100, 5000, 3000});
  // The new text has no exclamation mark, so the handler would not rewrite again if setting the
  // text called it once more.
  box.onChange = [&box] {
    if (box.text().find('!') != std::string::npos) box.SetText("rewritten");
  };
  l.view.Dispatch([&] { window.Show(); });
  auto* edit = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(box));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  // Passes the handler unchanged, so the rewrite replaces a text the field and the model already
  // share.
  TypeText(edit, "a");
  TypeText(edit, "!");
  EXPECT_EQ(box.text(), "rewritten");
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("rewritten"));
  // Places the caret explicitly, so the test does not depend on where the rewrite left it.
  edit->moveCursor(QTextCursor::End);
  TypeText(edit, "z");
  EXPECT_EQ(box.text(), "rewrittenz");
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("rewrittenz"));
}

}  // namespace
}  // namespace lesson::testing
