#include "platform/qt/views/text_box_view.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/views/view_support.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace lesson::qt {

namespace {

int clipboardReads = 0;
// The data of the last copy made in one of the lesson's text fields, while it exists.
QPointer<const QMimeData> lessonCopy;

}  // namespace

bool ClipboardReadInProgress() { return clipboardReads > 0; }

// A text field that takes a paste through the adapter: only text copied in one of the lesson's own
// fields is inserted, read once while the lesson's emptying of the clipboard waits, and inserted as if
// typed. Text from another program is never carried in (the lesson empties the clipboard for that
// reason), so no transfer from another program runs, which the emptying could cut off half-way.
// Nothing is dropped into the lesson's fields either, not even text dragged from another of its fields:
// the student copies by hand. A box that takes pastes from other programs (the teacher's settings
// window, which never empties the clipboard) reads any program's text the same way and takes drops
// from the program's own fields.
class ModelTextEdit : public QPlainTextEdit {
 public:
  ModelTextEdit(QWidget* parent, const tk::TextBox& box, std::function<void()> focused)
      : QPlainTextEdit(parent), box_(box), focused_(std::move(focused)) {}

  void Paste(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    QString text;
    ++clipboardReads;
    // Asking for the clipboard's data object costs no transfer; only the lesson's own copy is read.
    const QMimeData* data = clipboard->mimeData(mode);
    if (data && (data == lessonCopy || box_.pastesFromOtherPrograms)) text = data->text();
    --clipboardReads;
    if (text.isEmpty()) return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!box_.multiLine) {
      // One line: a value copied with its line end (a spreadsheet's cell) comes without it, and the
      // lines of a longer copy stand side by side.
      while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
      text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    insertPlainText(ToQt(FromQt(text)));
  }

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QPlainTextEdit::focusInEvent(e);
    // A one-line field reached by Tab is selected whole, so that typing replaces its value.
    if (!box_.multiLine && (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)) selectAll();
    focused_();
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QPlainTextEdit::focusOutEvent(e);
    viewport()->update();
  }
  // A focused field shows a focus frame inside its edge, read-only ones too, which show no caret.
  void paintEvent(QPaintEvent* e) override {
    QPlainTextEdit::paintEvent(e);
    if (!hasFocus()) return;
    QPainter painter(viewport());
    DrawFocusFrame(painter, viewport()->rect(), palette().color(QPalette::Text));
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->matches(QKeySequence::Paste)) {
      e->accept();
      Paste(QClipboard::Clipboard);
      return;
    }
    // Alt with a key is a command (a menu's letter), never typing; Enter adds no line to a one-line field.
    const bool command = (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
    const bool lineEnd = !box_.multiLine && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
    if (command || lineEnd) {
      e->ignore();
      return;
    }
    QPlainTextEdit::keyPressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::MiddleButton) {
      // The X selection's paste: at the pointer, through the same reading as any other paste.
      e->accept();
      setTextCursor(cursorForPosition(e->position().toPoint()));
      Paste(QClipboard::Selection);
      return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(e->pos()));
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
      QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
      QObject::connect(paste, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
      // In the lesson the clipboard is emptied before the menu could paste what it holds.
      if (!box_.pastesFromOtherPrograms) paste->setEnabled(false);
    }
    menu->exec(e->globalPos());
  }
  // What a lesson's field copies (to the clipboard, the selection or a drag) is known by its data.
  QMimeData* createMimeDataFromSelection() const override {
    QMimeData* data = QPlainTextEdit::createMimeDataFromSelection();
    lessonCopy = data;
    return data;
  }
  // Whether a paste could insert something is never asked of the clipboard: asking starts a transfer.
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return dragging_ ? QPlainTextEdit::canInsertFromMimeData(source) : !isReadOnly();
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (dragging_)
      QPlainTextEdit::insertFromMimeData(source);
    else
      Paste(QClipboard::Clipboard);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    Drag(e, [&] { QPlainTextEdit::dragEnterEvent(e); });
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    Drag(e, [&] { QPlainTextEdit::dragMoveEvent(e); });
  }
  void dropEvent(QDropEvent* e) override {
    Drag(e, [&] { QPlainTextEdit::dropEvent(e); });
  }

 private:
  // Text dragged from another program is never dropped, and into the lesson's fields nothing is.
  template <typename Event, typename Base>
  void Drag(Event* e, Base base) {
    if (!e->source() || !box_.pastesFromOtherPrograms) {
      e->ignore();
      return;
    }
    dragging_ = true;
    base();
    dragging_ = false;
  }

  const tk::TextBox& box_;
  std::function<void()> focused_;
  bool dragging_ = false;
};

TextBoxView::TextBoxView(ViewHost& d, tk::TextBox& box, QWidget* parent) : ControlView(d, box), box_(box) {
  widget_ = new ModelTextEdit(parent, box_, [this] { desktop_.Dispatch([this] { box_.GotFocus(); }); });
  widget_->setTabChangesFocus(true);
  follower_.emplace(*widget_->document());
  QObject::connect(widget_->document(), &QTextDocument::contentsChange, widget_,
                   [this](int position, int removed, int added) { Edited(position, removed, added); });
}

QWidget* TextBoxView::widget() { return widget_; }

void TextBoxView::Sync() {
  SyncCommon({});
  bool fromFirstShownLine = firstShownLine_ != box_.firstShownLine;
  // A box's own text changes only with its revision; one kept elsewhere is compared every time.
  const bool mayDiffer = box_.textHeldElsewhere() || box_.revision() != textRevision_;
  if (mayDiffer && shown_ != box_.text()) {
    shown_ = box_.text();
    pushing_ = true;
    widget_->setPlainText(ToQt(*shown_));
    pushing_ = false;
    fromFirstShownLine = true;
    follower_->Restart();
    // A text set by code may hold what the field cannot show as it is (a line break without its
    // carriage return); the first edit then converts the whole text, as the field holds it.
    followed_ = FromQt(widget_->toPlainText()) == *shown_;
  }
  if (widget_->isReadOnly() != box_.readOnly) {
    widget_->setReadOnly(box_.readOnly);
    // A locked field is still read with the keyboard: the cursor keys move a caret through it.
    if (box_.readOnly) widget_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  if (alignment_ != box_.alignment) {
    alignment_ = box_.alignment;
    QTextOption option = widget_->document()->defaultTextOption();
    option.setAlignment(alignment_ == tk::TextAlignment::Centre  ? Qt::AlignHCenter
                        : alignment_ == tk::TextAlignment::Right ? Qt::AlignRight
                                                                 : Qt::AlignLeft);
    widget_->document()->setDefaultTextOption(option);
  }
  const QPlainTextEdit::LineWrapMode wrap = box_.multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
  if (widget_->lineWrapMode() != wrap) {
    widget_->setLineWrapMode(wrap);
    widget_->setHorizontalScrollBarPolicy(box_.multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
  const Qt::ScrollBarPolicy policy = box_.verticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (widget_->verticalScrollBarPolicy() != policy) widget_->setVerticalScrollBarPolicy(policy);
  if (fromFirstShownLine) ShowFromFirstShownLine();
  ApplyColours(kFieldRoles);
  textRevision_ = box_.revision();
}

void TextBoxView::ShowFromFirstShownLine() {
  firstShownLine_ = box_.firstShownLine;
  if (firstShownLine_ <= 0) return;
  int rows = 0;
  for (QTextBlock block = widget_->document()->begin(); block.isValid() && block.blockNumber() < firstShownLine_;
       block = block.next())
    rows += std::max(1, block.lineCount());
  widget_->verticalScrollBar()->setValue(rows);
}

void TextBoxView::Edited(int position, int removed, int added) {
  if (pushing_ || follower_->replacing()) return;
  std::optional<TextEdit> edit;
  // The edit applies to the text the field showed, which the model must still hold.
  const bool shownHeld = !box_.textHeldElsewhere() && box_.revision() == textRevision_;
  if (followed_ && shown_ && (shownHeld || *shown_ == box_.text())) edit = follower_->Follow(position, removed, added);
  if (edit && edit->offset + edit->count <= shown_->size()) {
    shown_->replace(edit->offset, edit->count, edit->bytes);
    const QTextDocument& document = *widget_->document();
    if (shown_->size() == static_cast<std::size_t>(document.characterCount() - 1 + document.blockCount() - 1)) {
      desktop_.Dispatch([this, edit = std::move(*edit)] {
        // When nothing but the edit changes the box, it holds what the field shows.
        const std::uint64_t expected =
            box_.revision() + (box_.text().compare(edit.offset, edit.count, edit.bytes) != 0 ? 1 : 0);
        box_.UserReplaced(edit.offset, edit.count, edit.bytes);
        if (box_.revision() == expected) textRevision_ = expected;
      });
      return;
    }
  }
  ConvertWhole();
}

void TextBoxView::ConvertWhole() {
  const std::string held = FromQt(widget_->toPlainText());
  const QString back = ToQt(held);
  if (back != widget_->toPlainText()) {
    const int position = widget_->textCursor().position();
    pushing_ = true;
    widget_->setPlainText(back);
    QTextCursor cursor = widget_->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(back.size())));
    widget_->setTextCursor(cursor);
    pushing_ = false;
  }
  follower_->Restart();
  followed_ = true;
  shown_ = held;
  desktop_.Dispatch([this, held] { box_.UserEdited(held); });
}

}  // namespace lesson::qt
