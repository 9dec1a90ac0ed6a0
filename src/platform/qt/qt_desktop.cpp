#include "platform/qt/qt_desktop.h"

#include "platform/cp1251.h"
#include "platform/qt/qt_shape_strip.h"
#include "platform/qt/qt_text_edits.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace lesson::qt {

QString ToQt(const std::string& text) {
  const std::u16string u = cp1251::ToUtf16(text);
  QString out = QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

std::string FromQt(const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return cp1251::FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(crlf.utf16()), static_cast<std::size_t>(crlf.size())));
}

QString CaptionText(const std::string& caption) {
  QString text = ToQt(caption);
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

QString MenuText(const tk::MenuItem& item) {
  const std::string& caption = item.caption;
  if (item.mnemonic >= caption.size()) return CaptionText(caption);
  return CaptionText(caption.substr(0, item.mnemonic)) + QLatin1Char('&') + CaptionText(caption.substr(item.mnemonic));
}

namespace {

// The Latin key that a Cyrillic letter (Windows-1251) lies on in the Bulgarian phonetic layout, so that
// Alt with a menu's letter works whichever of the two layouts is on; 0 for a letter without one.
char LatinKeyOf(unsigned char c) {
  // А Б В Г Д Е Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ь Ю Я, capital 0xC0 to 0xDF, small 0xE0 to 0xFF.
  static const char kKeys[] = "abwgdevzijklmnoprstufhc\0\0\0yx\0\0q";
  if (c >= 0xE0) c = static_cast<unsigned char>(c - 0x20);
  if (c < 0xC0 || c > 0xDF) return 0;
  return kKeys[c - 0xC0];
}

}  // namespace

QString TitleText(const std::string& caption) {
  QString text = ToQt(caption);
  text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return text;
}

namespace {

int clipboardReads = 0;
// The data of the last copy made in one of the lesson's text fields, while it exists.
QPointer<const QMimeData> lessonCopy;

}  // namespace

bool ClipboardReadInProgress() { return clipboardReads > 0; }

namespace {

QAccessibleInterface* GraphicAccessible(const QString& key, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (key != QLatin1String("QWidget") || !widget || !widget->property(kGraphicProperty).toBool()) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Graphic);
}

// Enter, Return, Space or Select without a modifier: the keys that pick what has the focus, as a click.
bool IsPickKey(const QKeyEvent* e) {
  const int key = e->key();
  return e->modifiers() == Qt::NoModifier &&
         (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select);
}

QColor ToColour(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QString AccessibleName(const std::string& caption, const std::string& tooltip) {
  return (caption.empty() ? ToQt(tooltip) : ToQt(caption)).trimmed();
}

// One adapted control: creates its widget and applies the model state that changed.
class ControlView {
 public:
  ControlView(QtDesktop& desktop, tk::Control& control) : desktop_(desktop), control_(control) {}
  virtual ~ControlView() = default;
  virtual QWidget* widget() = 0;

  void SyncCommon(const std::string& caption) {
    QWidget* w = widget();
    const tk::Geometry& g = control_.geometry;
    const QRect rect(desktop_.ToPixels(g.left), desktop_.ToPixels(g.top), std::max(0, desktop_.ToPixels(g.width)),
                     std::max(0, desktop_.ToPixels(g.height)));
    if (w->geometry() != rect) w->setGeometry(rect);
    if (w->isEnabled() != control_.enabled) w->setEnabled(control_.enabled);
    if (w->isVisibleTo(w->parentWidget()) != control_.visible) w->setVisible(control_.visible);
    if (shown_.tooltip != control_.tooltip || shown_.name != caption) {
      shown_.tooltip = control_.tooltip;
      shown_.name = caption;
      w->setToolTip(ToQt(*shown_.tooltip));
      w->setAccessibleName(AccessibleName(*shown_.name, *shown_.tooltip));
    }
    if (shown_.fontName != control_.fontName || shown_.fontSize != control_.fontSize) {
      shown_.fontName = control_.fontName;
      shown_.fontSize = control_.fontSize;
      QFont font(ToQt(*shown_.fontName));
      font.setPointSizeF(std::max(1.0f, *shown_.fontSize));
      w->setFont(font);
    }
  }

  virtual void Sync() = 0;

  // Pushes the control's state when the model counted a change since the last push, or when state kept
  // outside the control (a list, a text held in the store) differs from what is shown.
  void SyncIfChanged() {
    if (control_.revision() == pushed_ && !OutsideStateChanged()) return;
    SyncNow();
  }
  void SyncNow() {
    pushed_ = control_.revision();
    Sync();
  }

  // True for a view whose shown state can differ from the model's without any revision counting it: a
  // text kept in storage that code may write directly, a list whose widget moves its own current entry.
  virtual bool KeepsUncountedState() const { return false; }
  // For such a view: whether that state now differs from what is shown.
  virtual bool UncountedStateChanged() const { return false; }

 protected:
  // State kept outside the control: by default the state no revision counts.
  virtual bool OutsideStateChanged() const { return UncountedStateChanged(); }

  // The palette roles a kind of widget paints its background (its frame and corner with Window) and its
  // text with.
  struct ColourRoles {
    std::vector<QPalette::ColorRole> back;
    std::vector<QPalette::ColorRole> text;
  };
  static inline const ColourRoles kLabelRoles{{QPalette::Window}, {QPalette::WindowText}};
  static inline const ColourRoles kFieldRoles{{QPalette::Base, QPalette::Window},
                                              {QPalette::Text, QPalette::WindowText}};
  // A button's own background, the inside of its indicator, and its caption.
  static inline const ColourRoles kButtonRoles{{QPalette::Window, QPalette::Button, QPalette::Base},
                                               {QPalette::WindowText, QPalette::ButtonText}};

  // Gives the widget the control's background and text colours when they changed, through its palette.
  // An opaque control fills its whole area itself, so Qt repaints nothing beneath it when it changes; a
  // transparent one paints no background at all. Disabled text is grey whatever the colours.
  void ApplyColours(const ColourRoles& roles, bool transparent = false) {
    if (shown_.back == control_.backColour && shown_.fore == control_.foreColour && shown_.transparent == transparent)
      return;
    shown_.back = control_.backColour;
    shown_.fore = control_.foreColour;
    shown_.transparent = transparent;
    QWidget* w = widget();
    QPalette palette = w->palette();
    for (const QPalette::ColorRole text : roles.text) {
      palette.setColor(text, ToColour(*shown_.fore));
      if (!transparent) palette.setColor(QPalette::Disabled, text, QColor(0x8c, 0x8c, 0x8c));
    }
    if (!transparent)
      for (const QPalette::ColorRole back : roles.back) palette.setColor(back, ToColour(*shown_.back));
    w->setPalette(palette);
    w->setAutoFillBackground(!transparent);
    // A field's scroll bars keep the application's colours rather than taking the field's.
    for (QScrollBar* bar : w->findChildren<QScrollBar*>()) {
      QPalette own = QApplication::palette(bar);
      own.setResolveMask(~QPalette::ResolveMask{0});
      bar->setPalette(own);
    }
  }

  QtDesktop& desktop_;
  tk::Control& control_;

 private:
  // What was last pushed into the widget; empty before the first push, so that one applies everything.
  struct Shown {
    std::optional<std::string> tooltip, name, fontName;
    std::optional<float> fontSize;
    std::optional<Colour> back, fore;
    std::optional<bool> transparent;
  };
  Shown shown_;
  std::uint64_t pushed_ = ~0ull;
};

class ModelLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }  // a click on a label is not a click on the window
  // A label without caption or frame draws nothing of its own (a background it has is filled before):
  // its paint is skipped. The transparent labels over the ribbons are repainted with every step.
  void paintEvent(QPaintEvent* e) override {
    if (text().isEmpty() && frameShape() == QFrame::NoFrame) return;
    QLabel::paintEvent(e);
  }
};

class LabelView : public ControlView {
 public:
  LabelView(QtDesktop& d, tk::Label& label, QWidget* parent) : ControlView(d, label), label_(label) {
    widget_ = new ModelLabel(parent);
    widget_->setWordWrap(true);
    widget_->setTextFormat(Qt::PlainText);  // a caption is shown as written, never as markup
  }
  QWidget* widget() override { return widget_; }
  void Sync() override {
    SyncCommon(label_.caption);
    if (caption_ != label_.caption) {
      caption_ = label_.caption;
      widget_->setText(ToQt(*caption_));
    }
    const Qt::Alignment alignment = label_.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop;
    if (widget_->alignment() != alignment) widget_->setAlignment(alignment);
    const QFrame::Shape frame = label_.border ? QFrame::Box : QFrame::NoFrame;
    if (widget_->frameShape() != frame) widget_->setFrameShape(frame);
    ApplyColours(kLabelRoles, label_.transparent);
  }

 private:
  tk::Label& label_;
  ModelLabel* widget_;
  std::optional<std::string> caption_;
};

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

class TextBoxView : public ControlView {
 public:
  TextBoxView(QtDesktop& d, tk::TextBox& box, QWidget* parent) : ControlView(d, box), box_(box) {
    widget_ = new ModelTextEdit(parent, box_, [this] { desktop_.Dispatch([this] { box_.GotFocus(); }); });
    widget_->setTabChangesFocus(true);
    follower_.emplace(*widget_->document());
    QObject::connect(widget_->document(), &QTextDocument::contentsChange, widget_,
                     [this](int position, int removed, int added) { Edited(position, removed, added); });
  }
  QWidget* widget() override { return widget_; }
  void Sync() override {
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

  bool KeepsUncountedState() const override { return box_.textHeldElsewhere(); }
  bool UncountedStateChanged() const override { return box_.textHeldElsewhere() && shown_ != box_.text(); }

 private:
  // The box scrolls by lines, a wrapped line counting each of its rows.
  void ShowFromFirstShownLine() {
    firstShownLine_ = box_.firstShownLine;
    if (firstShownLine_ <= 0) return;
    int rows = 0;
    for (QTextBlock block = widget_->document()->begin(); block.isValid() && block.blockNumber() < firstShownLine_;
         block = block.next())
      rows += std::max(1, block.lineCount());
    widget_->verticalScrollBar()->setValue(rows);
  }
  // What the student typed goes into the model at once, as the bytes the edit replaced; a character
  // Windows-1251 cannot hold turns into "?" in the field too, so what is seen is what is saved.
  void Edited(int position, int removed, int added) {
    if (pushing_ || follower_->replacing()) return;
    std::optional<TextEdit> edit;
    // The edit applies to the text the field showed, which the model must still hold.
    const bool shownHeld = !box_.textHeldElsewhere() && box_.revision() == textRevision_;
    if (followed_ && shown_ && (shownHeld || *shown_ == box_.text()))
      edit = follower_->Follow(position, removed, added);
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

  // The whole text of the field converted into the model's.
  void ConvertWhole() {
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

  tk::TextBox& box_;
  ModelTextEdit* widget_;
  std::optional<TextEditFollower> follower_;
  std::optional<std::string> shown_;
  bool followed_ = false;  // the field's characters stand for the shown text's bytes one by one
  // The box's revision when its own text was last known to be the shown one.
  std::uint64_t textRevision_ = ~0ull;
  bool pushing_ = false;
  tk::TextAlignment alignment_ = tk::TextAlignment::Left;
  int firstShownLine_ = 0;
};

// A list whose entries are chosen only by the student: a press of the left mouse button on an entry,
// or a key that moves to an entry or picks the current one. Qt moves the current row by itself too
// (when a list without one gains the focus); such moves choose nothing.
class ModelList : public QListWidget {
 public:
  ModelList(QWidget* parent, const tk::ListBox& list, std::function<void(int)> chosen)
      : QListWidget(parent), list_(list), chosen_(std::move(chosen)) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    // The other buttons leave the selection alone: a right click keeps its own meaning.
    if (e->button() != Qt::LeftButton) return;
    QListWidget::mousePressEvent(e);
    if (QListWidgetItem* entry = itemAt(e->position().toPoint())) chosen_(row(entry));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Dragging with the button held does not sweep the selection over other entries.
    if (e->buttons() != Qt::NoButton) {
      e->accept();
      return;
    }
    QListWidget::mouseMoveEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    e->accept();
    if (e->button() == Qt::LeftButton) QListWidget::mouseDoubleClickEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (IsPickKey(e)) {
      // Picks the current entry, as a click on it would (also when it is the selected one).
      e->accept();
      if (currentRow() >= 0) chosen_(currentRow());
      return;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(e);
    const int after = currentRow();
    if (after >= 0 && after != before && list_.arrowsChoose) chosen_(after);
  }
  void focusInEvent(QFocusEvent* e) override {
    // Qt gives a list without a current entry its first one on gaining the focus. Without a selection
    // there is none, so the first key down chooses the first entry.
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(e);
    if (!hadCurrent && selectedItems().isEmpty() && currentIndex().isValid())
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }

 private:
  const tk::ListBox& list_;
  std::function<void(int)> chosen_;
};

class ListBoxView : public ControlView {
 public:
  ListBoxView(QtDesktop& d, tk::ListBox& list, QWidget* parent) : ControlView(d, list), list_(list) {
    widget_ = new ModelList(parent, list_, [this](int row) {
      if (!pushing_) desktop_.Dispatch([this, row] { list_.UserClick(row); });
    });
    widget_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt moves the current entry by itself too; the model's selection is put back at the next push.
    QObject::connect(widget_, &QListWidget::currentRowChanged, widget_, [this](int row) {
      if (!pushing_) movedByItself_ = row != list_.selected();
    });
  }
  QWidget* widget() override { return widget_; }
  void Sync() override {
    SyncCommon({});
    movedByItself_ = false;
    pushing_ = true;
    const bool rebuilt = revision_ != list_.list().revision();
    if (rebuilt) {
      revision_ = list_.list().revision();
      widget_->clear();
      for (const auto& entry : list_.list().entries()) widget_->addItem(ToQt(entry));
    }
    const int selected = list_.selected();
    // In a list whose arrows only move, the entry the student moved to stays current until the model's
    // choice changes.
    const bool movedByKeys = !list_.arrowsChoose && !rebuilt && selected == pushedSelected_;
    pushedSelected_ = selected;
    if (widget_->currentRow() != selected && !movedByKeys) widget_->setCurrentRow(selected);
    if (selected < 0 && !movedByKeys && widget_->selectionModel()->hasSelection()) widget_->clearSelection();
    pushing_ = false;
    ApplyColours(kFieldRoles);
  }

 protected:
  // The list lives in the store, and its selection is forgotten when the list is cleared.
  bool OutsideStateChanged() const override {
    if (revision_ != list_.list().revision()) return true;
    // An entry the arrows moved to is no change to push back; a choice the model made is.
    if (!list_.arrowsChoose) return list_.selected() != pushedSelected_;
    return widget_->currentRow() != list_.selected();
  }

 public:
  bool KeepsUncountedState() const override { return true; }
  bool UncountedStateChanged() const override { return movedByItself_; }

 private:
  tk::ListBox& list_;
  ModelList* widget_;
  std::uint64_t revision_ = ~0ull;
  int pushedSelected_ = -2;  // the model's selection at the last push
  bool pushing_ = false;
  bool movedByItself_ = false;
};

// Decoded by the reader of the picture's own format only: probing would load every image format Qt has.
QImage Decoded(const tk::PictureData& picture) {
  QByteArray bytes = QByteArray::fromRawData(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, QByteArray::fromStdString(picture.format));
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

class PictureWidget : public QWidget {
 public:
  PictureWidget(QWidget* parent, QtDesktop& desktop, tk::PictureBox& box)
      : QWidget(parent), desktop_(desktop), box_(box) {
    setFocusPolicy(Qt::StrongFocus);  // a click enlarges the picture; Enter or Space does the same
    setProperty(kGraphicProperty, true);
  }
  // The picture is decoded when it is first painted, so a box that is never seen costs no decoding.
  void SetPicture(const tk::Picture& picture) {
    if (picture == picture_) return;
    picture_ = picture;
    image_ = QImage();
    decoded_ = false;
    update();
  }
  void SetBack(Colour c) {
    if (c == back_) return;
    back_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToColour(back_));
    if (!decoded_ && picture_) image_ = Decoded(*picture_);
    decoded_ = true;
    if (!image_.isNull()) DrawImage(painter);
    // A picture box has a sunken frame, so an empty one still shows where it is.
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(QColor(224, 224, 224));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    if (hasFocus()) {
      QPen pen(QColor(255, 255, 255));
      pen.setStyle(Qt::DotLine);
      painter.setPen(pen);
      painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
  }
  void DrawImage(QPainter& painter) {
    // Pictures are drawn at their own size (15 twips a pixel) and scaled down to fit the box.
    QSizeF size(desktop_.ToPixels(static_cast<float>(image_.width()) * 15),
                desktop_.ToPixels(static_cast<float>(image_.height()) * 15));
    if (size.width() > width() || size.height() > height()) size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    if (e->button() == Qt::LeftButton) desktop_.Dispatch([this] { box_.UserClick(); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!IsPickKey(e)) {
      QWidget::keyPressEvent(e);
      return;
    }
    e->accept();
    desktop_.Dispatch([this] { box_.UserClick(); });
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }

 private:
  QtDesktop& desktop_;
  tk::PictureBox& box_;
  tk::Picture picture_;
  QImage image_;
  bool decoded_ = true;
  Colour back_ = 0;
};

class PictureBoxView : public ControlView {
 public:
  PictureBoxView(QtDesktop& d, tk::PictureBox& box, QWidget* parent) : ControlView(d, box), box_(box) {
    widget_ = new PictureWidget(parent, d, box);
  }
  QWidget* widget() override { return widget_; }
  void Sync() override {
    SyncCommon({});
    widget_->SetPicture(box_.picture);
    widget_->SetBack(box_.backColour);
  }

 private:
  tk::PictureBox& box_;
  PictureWidget* widget_;
};

// A shape is drawn by the strip it shares with the shapes beside it (see ShapeStrip).
class ShapeView : public ControlView {
 public:
  ShapeView(QtDesktop& d, tk::Shape& shape, ShapeStrip* strip) : ControlView(d, shape), shape_(shape), strip_(strip) {}
  QWidget* widget() override { return strip_; }
  void Sync() override {
    const tk::Geometry& g = shape_.geometry;
    strip_->Show(shape_,
                 QRect(desktop_.ToPixels(g.left), desktop_.ToPixels(g.top), std::max(0, desktop_.ToPixels(g.width)),
                       std::max(0, desktop_.ToPixels(g.height))),
                 shape_.visible);
  }

 private:
  tk::Shape& shape_;
  ShapeStrip* strip_;
};

class TrackBarView : public ControlView {
 public:
  TrackBarView(QtDesktop& d, tk::TrackBar& bar, QWidget* parent) : ControlView(d, bar), bar_(bar) {
    widget_ = new QSlider(Qt::Horizontal, parent);
    widget_->setRange(tk::TrackBar::kMinimum, tk::TrackBar::kMaximum);
    widget_->setSingleStep(tk::TrackBar::kSmallStep);
    widget_->setPageStep(tk::TrackBar::kLargeStep);
    widget_->setTracking(true);  // moves are reported while the thumb is dragged
    QObject::connect(widget_, &QSlider::valueChanged, widget_, [this](int v) {
      if (pushing_ || v == bar_.value) return;
      desktop_.Dispatch([this, v] { bar_.UserMoved(v); });
    });
  }
  QWidget* widget() override { return widget_; }
  void Sync() override {
    SyncCommon({});
    pushing_ = true;
    if (widget_->value() != bar_.value) widget_->setValue(bar_.value);
    pushing_ = false;
  }

 private:
  tk::TrackBar& bar_;
  QSlider* widget_;
  bool pushing_ = false;
};

// The caption of the label just right of an option in the same row: the option's name for assistive
// technology when it has no caption or tooltip of its own (the chooser's targets are named so).
std::string LabelBeside(const tk::OptionButton& option) {
  const tk::Geometry& o = option.geometry;
  for (const tk::Control* c : option.window().controls()) {
    const auto* label = dynamic_cast<const tk::Label*>(c);
    if (!label || label->caption.empty()) continue;
    const tk::Geometry& g = label->geometry;
    const float gap = g.left - (o.left + o.width);
    if (gap >= -60 && gap <= 240 && std::abs(g.top - o.top) <= 60) return label->caption;
  }
  return {};
}

class OptionButtonView : public ControlView {
 public:
  OptionButtonView(QtDesktop& d, tk::OptionButton& option, QWidget* parent) : ControlView(d, option), option_(option) {
    widget_ = new QRadioButton(parent);
    widget_->setAutoExclusive(false);  // the model unchecks the other options of the group
    QObject::connect(widget_, &QRadioButton::clicked, widget_,
                     [this] { desktop_.Dispatch([this] { option_.UserClick(); }); });
  }
  QWidget* widget() override { return widget_; }
  void Sync() override {
    SyncCommon(option_.caption.empty() && option_.tooltip.empty() ? LabelBeside(option_) : option_.caption);
    if (caption_ != option_.caption) {
      caption_ = option_.caption;
      widget_->setText(CaptionText(*caption_));
    }
    if (widget_->isChecked() != option_.checked) widget_->setChecked(option_.checked);
    ApplyColours(kButtonRoles);
  }

 private:
  tk::OptionButton& option_;
  QRadioButton* widget_;
  std::optional<std::string> caption_;
};

class CheckBoxView : public ControlView {
 public:
  CheckBoxView(QtDesktop& d, tk::CheckBox& box, QWidget* parent) : ControlView(d, box), box_(box) {
    widget_ = new QCheckBox(parent);
    QObject::connect(widget_, &QCheckBox::clicked, widget_,
                     [this] { desktop_.Dispatch([this] { box_.UserClick(); }); });
  }
  QWidget* widget() override { return widget_; }
  void Sync() override {
    SyncCommon(box_.caption);
    if (caption_ != box_.caption) {
      caption_ = box_.caption;
      widget_->setText(ToQt(*caption_));
    }
    if (widget_->isChecked() != box_.checked) widget_->setChecked(box_.checked);
  }

 private:
  tk::CheckBox& box_;
  QCheckBox* widget_;
  std::optional<std::string> caption_;
};

}  // namespace

class WindowView : public QMainWindow {
 public:
  WindowView(QtDesktop& desktop, tk::Window& window) : desktop_(desktop), window_(window) {
    setObjectName(QString::fromStdString(window.name()));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (window.closeBox) flags |= Qt::WindowCloseButtonHint;
    if (window.toolWindow) flags |= Qt::Tool;
    setWindowFlags(flags);
    surface_ = new Surface(this);
    setCentralWidget(surface_);
    QObject::connect(menuBar(), &QMenuBar::triggered, this, [this] { LeaveMenuBar(); });
  }

  // Pushes the window's state into its widgets: with `everything`, every value is compared with what is
  // shown; otherwise only what the model counted as changed since the last push is looked at.
  void Sync(bool everything) {
    const bool windowChanged = everything || window_.revision() != pushedRevision_;
    pushedRevision_ = window_.revision();
    if (windowChanged) SyncOwnLook();
    SyncTimers(everything);
    // A hidden window is brought up to date when it is shown.
    if (window_.visible()) {
      SyncMenus(everything);
      SyncControls(everything);
    }
    if (windowChanged || isVisible() != window_.visible()) SyncVisibility();
  }

  // Whether a shown control keeps state that no revision counts and that now differs from the model's.
  bool UncountedStateChanged() const {
    return window_.visible() && std::any_of(uncounted_.begin(), uncounted_.end(),
                                            [](const ControlView* view) { return view->UncountedStateChanged(); });
  }

  QWidget* ControlWidget(const tk::Control& c) const {
    const auto it = controls_.find(&c);
    return it == controls_.end() ? nullptr : it->second->widget();
  }
  // F10: the menu bar takes the keyboard with its first item marked, or gives it back to the field
  // that had it. Escape and a command run from the menu bar give it back too.
  void ToggleMenuBar() {
    if (LeaveMenuBar()) return;
    QMenuBar* bar = menuBar();
    const QList<QAction*> actions = bar->actions();
    const auto first = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* a) { return a->isVisible() && a->isEnabled() && !a->isSeparator(); });
    if (first == actions.end()) return;
    beforeMenuBar_ = QApplication::focusWidget();
    bar->setFocus(Qt::MenuBarFocusReason);
    bar->setActiveAction(*first);
  }
  bool LeaveMenuBar() {
    if (!beforeMenuBar_ || !menuBar()->hasFocus() || QApplication::activePopupWidget()) return false;
    menuBar()->setActiveAction(nullptr);
    beforeMenuBar_->setFocus(Qt::MenuBarFocusReason);
    beforeMenuBar_ = nullptr;
    return true;
  }

  QMenu* MenuWidget(const tk::MenuItem& item) const {
    for (const ActionView& view : actions_)
      if (view.item == &item) return view.action->menu();
    return nullptr;
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (closing_) {
      e->accept();
      return;
    }
    e->ignore();
    desktop_.Dispatch([this] { window_.UserRequestedClose(); });
  }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    ReportSize();
  }
  void changeEvent(QEvent* e) override {
    QMainWindow::changeEvent(e);
    // A maximised window first takes the whole screen as its own size, so "Restore" would give it that
    // size again with its title bar above the screen: once the window manager has framed it anew, it
    // is brought within the screen.
    if (e->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized) &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
      QTimer::singleShot(kSettleMs, this, [this] { KeepOnScreen(); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Escape that no control took (none of the lesson's controls takes it) reaches the window.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && window_.onEscape) {
      e->accept();
      desktop_.Dispatch([this] { window_.UserPressedEscape(); });
      return;
    }
    QMainWindow::keyPressEvent(e);
  }
  void showEvent(QShowEvent* e) override {
    QMainWindow::showEvent(e);
    shown_ = true;
    // The size a window shown again settles at, should no resize follow its showing.
    QTimer::singleShot(kSettleMs, this, [this] { ReportSize(); });
  }

 public:
  void ReportSize() {
    // A window manager takes its frame away from a window it hides, which changes the size Qt reports;
    // nobody sees a hidden window, so its size reaches the model only when it is shown again (the
    // first placement, before the window was ever shown, counts).
    if (!isVisible() && shown_) return;
    const float cw = desktop_.ToTwips(surface_->width()), ch = desktop_.ToTwips(surface_->height());
    const float ow = desktop_.ToTwips(frameGeometry().width()), oh = desktop_.ToTwips(frameGeometry().height());
    if (cw == window_.clientWidth() && ch == window_.clientHeight()) return;
    knownOuterWidth_ = ow;
    knownOuterHeight_ = oh;
    desktop_.Dispatch([this, cw, ch, ow, oh] { window_.UserResized(cw, ch, ow, oh); });
  }
  void CloseForGood() {
    closing_ = true;
    close();
  }
  // Brings a window that is neither maximised nor minimised within its screen's free area, frame and
  // all, shrinking it where it is larger.
  void KeepOnScreen() {
    QScreen* screen = this->screen();
    if (!screen || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
    const QRect free = screen->availableGeometry();
    const QRect frame = frameGeometry();
    if (free.contains(frame)) return;
    const QSize frameExtra = frame.size() - size();
    const QSize fitting = size().boundedTo(free.size() - frameExtra);
    if (fitting != size()) resize(fitting);
    const QSize outer = fitting + frameExtra;
    move(std::clamp(frame.x(), free.left(), free.right() + 1 - outer.width()),
         std::clamp(frame.y(), free.top(), free.bottom() + 1 - outer.height()));
  }

 private:
  class Surface : public QWidget {
   public:
    explicit Surface(WindowView* view) : QWidget(view), view_(view) {}

   protected:
    void mousePressEvent(QMouseEvent* e) override {
      const int button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::LeftButton ? 1 : 4;
      view_->desktop_.Dispatch([this, button] { view_->window_.UserMouseDown(button); });
    }

   private:
    WindowView* view_;
  };

  void SyncOwnLook() {
    if (caption_ != window_.caption) {
      caption_ = window_.caption;
      setWindowTitle(TitleText(*caption_));
    }
    if (back_ != window_.backColour) {
      back_ = window_.backColour;
      QPalette palette = surface_->palette();
      palette.setColor(QPalette::Window, ToColour(back_));
      surface_->setPalette(palette);
      surface_->setAutoFillBackground(true);
    }
  }

  void SyncControls(bool everything) {
    // The controls in the window's order, each with its view once it has one; rebuilt only when
    // controls came or went.
    if (ordered_.size() != window_.controls().size() ||
        !std::equal(ordered_.begin(), ordered_.end(), window_.controls().begin(),
                    [](const auto& shown, const tk::Control* c) { return shown.first == c; }))
      OrderViews();
    for (std::size_t i = 0; i < ordered_.size(); ++i) {
      auto& [control, view] = ordered_[i];
      if (!view) {
        // A control gets its widget when it is first shown: until then nothing of it can be seen.
        if (!control->visible) continue;
        view = MakeView(i);
        view->SyncNow();
      } else if (everything) {
        view->SyncNow();
      } else {
        view->SyncIfChanged();
      }
    }
  }

  void OrderViews() {
    for (auto it = controls_.begin(); it != controls_.end();) {
      const auto& live = window_.controls();
      it = std::find(live.begin(), live.end(), it->first) == live.end() ? controls_.erase(it) : std::next(it);
    }
    ordered_.clear();
    for (tk::Control* c : window_.controls()) {
      const auto it = controls_.find(c);
      ordered_.emplace_back(c, it == controls_.end() ? nullptr : it->second.get());
    }
    uncounted_.clear();
    for (const auto& [control, view] : ordered_)
      if (view && view->KeepsUncountedState()) uncounted_.push_back(view);
  }

  // The view of the control at `position` in the window's order, its widget stacked and reached by Tab
  // in that order among the widgets made so far: a later control lies over an earlier one.
  ControlView* MakeView(std::size_t position) {
    tk::Control* c = ordered_[position].first;
    std::unique_ptr<ControlView> view;
    if (auto* label = dynamic_cast<tk::Label*>(c))
      view = std::make_unique<LabelView>(desktop_, *label, surface_);
    else if (auto* text = dynamic_cast<tk::TextBox*>(c))
      view = std::make_unique<TextBoxView>(desktop_, *text, surface_);
    else if (auto* list = dynamic_cast<tk::ListBox*>(c))
      view = std::make_unique<ListBoxView>(desktop_, *list, surface_);
    else if (auto* pic = dynamic_cast<tk::PictureBox*>(c))
      view = std::make_unique<PictureBoxView>(desktop_, *pic, surface_);
    else if (auto* shape = dynamic_cast<tk::Shape*>(c))
      view = std::make_unique<ShapeView>(desktop_, *shape, StripFor(position, *shape));
    else if (auto* bar = dynamic_cast<tk::TrackBar*>(c))
      view = std::make_unique<TrackBarView>(desktop_, *bar, surface_);
    else if (auto* option = dynamic_cast<tk::OptionButton*>(c))
      view = std::make_unique<OptionButtonView>(desktop_, *option, surface_);
    else if (auto* check = dynamic_cast<tk::CheckBox*>(c))
      view = std::make_unique<CheckBoxView>(desktop_, *check, surface_);
    // Every kind of control the model knows has a view; one without would silently vanish.
    if (!view) {
      const std::string what = "no view for the control " + c->name() + " of type " + typeid(*c).name();
      qCritical("%s", what.c_str());
      throw std::logic_error(what);
    }
    QWidget* widget = view->widget();
    ControlView* shown = controls_.emplace(c, std::move(view)).first->second.get();
    if (shown->KeepsUncountedState()) uncounted_.push_back(shown);
    // A shape drawn by a strip made for the shapes beside it takes the strip's place.
    if (!widget->objectName().isEmpty()) return shown;
    widget->setObjectName(QString::fromStdString(c->name()));
    const auto made = [](const auto& entry) { return entry.second != nullptr; };
    const auto before = std::find_if(
        std::make_reverse_iterator(ordered_.begin() + static_cast<std::ptrdiff_t>(position)), ordered_.rend(), made);
    const auto after = std::find_if(ordered_.begin() + static_cast<std::ptrdiff_t>(position) + 1, ordered_.end(), made);
    if (after != ordered_.end())
      widget->stackUnder(after->second->widget());
    else
      widget->raise();
    if (before != ordered_.rend())
      QWidget::setTabOrder(before->second->widget(), widget);
    else if (after != ordered_.end())
      QWidget::setTabOrder(widget, after->second->widget());
    return shown;
  }

  // The strip of the shape next in the window's order when it lies against this one, else a new one.
  ShapeStrip* StripFor(std::size_t position, const tk::Shape& shape) {
    const tk::Geometry& g = shape.geometry;
    const QRect box(desktop_.ToPixels(g.left), desktop_.ToPixels(g.top), desktop_.ToPixels(g.width),
                    desktop_.ToPixels(g.height));
    for (const std::size_t beside : {position - 1, position + 1}) {
      if (beside >= ordered_.size() || !ordered_[beside].second || !dynamic_cast<tk::Shape*>(ordered_[beside].first))
        continue;
      auto* strip = static_cast<ShapeStrip*>(ordered_[beside].second->widget());
      if (!strip->Touches(box)) continue;
      strip->Add(shape, beside > position);
      return strip;
    }
    auto* strip = new ShapeStrip(surface_);
    strip->Add(shape, true);
    return strip;
  }

  void SyncMenus(bool everything) {
    if (!menusBuilt_) {
      for (tk::MenuItem* item : window_.menuBar) {
        if (item->children.empty()) {
          QAction* action = menuBar()->addAction(MenuText(*item));
          Connect(action, item);
        } else {
          QMenu* menu = menuBar()->addMenu(MenuText(*item));
          actions_.push_back({menu->menuAction(), item, item->caption, ~0ull});
          for (tk::MenuItem* child : item->children) Connect(menu->addAction(MenuText(*child)), child);
        }
      }
      AddLatinMenuKeys();
      menusBuilt_ = true;
    }
    for (auto& [action, item, caption, pushed] : actions_) {
      if (!everything && pushed == item->revision()) continue;
      pushed = item->revision();
      if (caption != item->caption) {
        caption = item->caption;
        action->setText(MenuText(*item));
      }
      if (action->isEnabled() != item->enabled) action->setEnabled(item->enabled);
      if (action->isVisible() != item->visible) action->setVisible(item->visible);
    }
  }

  // Alt with the Latin key of a top menu's Cyrillic letter opens that menu (or runs that command) too:
  // Alt+F for "Файл".
  void AddLatinMenuKeys() {
    for (tk::MenuItem* item : window_.menuBar) {
      const std::string& caption = item->caption;
      if (item->mnemonic >= caption.size()) continue;
      const char latin = LatinKeyOf(static_cast<unsigned char>(caption[item->mnemonic]));
      if (!latin) continue;
      auto* key = new QShortcut(QKeySequence(QStringLiteral("Alt+") + QChar(QLatin1Char(latin)).toUpper()), this);
      QObject::connect(key, &QShortcut::activated, this, [this, item] {
        for (const ActionView& view : actions_)
          if (view.item == item && view.action->isEnabled() && view.action->isVisible()) {
            if (view.action->menu())
              menuBar()->setActiveAction(view.action);
            else
              view.action->trigger();  // a command of the menu bar itself
            return;
          }
      });
    }
  }

  void Connect(QAction* action, tk::MenuItem* item) {
    if (!item->shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item->shortcut)));
    actions_.push_back({action, item, item->caption, ~0ull});
    QObject::connect(action, &QAction::triggered, this,
                     [this, item] { desktop_.Dispatch([item] { item->UserClick(); }); });
  }

  void SyncTimers(bool everything) {
    for (tk::Timer* timer : window_.timers) {
      auto& [qtimer, pushed] = timers_[timer];
      if (qtimer && !everything && pushed == timer->revision()) continue;
      pushed = timer->revision();
      if (!qtimer) {
        qtimer = new QTimer(this);
        QObject::connect(qtimer, &QTimer::timeout, this,
                         [this, timer] { desktop_.DispatchTick([timer] { timer->Tick(); }); });
      }
      if (qtimer->interval() != timer->interval) qtimer->setInterval(timer->interval);
      if (timer->enabled && !qtimer->isActive()) qtimer->start();
      if (!timer->enabled && qtimer->isActive()) qtimer->stop();
    }
  }

  // The model's outer size on screen; a window that is not resizable keeps exactly that size.
  void ApplyOuterSize() {
    const QSize size(desktop_.ToPixels(window_.outerWidth()),
                     desktop_.ToPixels(window_.outerHeight()) + menuBar()->sizeHint().height());
    if (!window_.resizable && !window_.maximised)
      setFixedSize(size);
    else
      resize(size);
  }

  void SyncVisibility() {
    // An outer size set by code after the window was placed (a window opened again for other content)
    // is applied, and the window brought forward.
    if (placed_ && (window_.outerWidth() != knownOuterWidth_ || window_.outerHeight() != knownOuterHeight_)) {
      knownOuterWidth_ = window_.outerWidth();
      knownOuterHeight_ = window_.outerHeight();
      ApplyOuterSize();
      raise();
    }
    if (window_.visible() && !isVisible()) {
      const bool first = !placed_;
      if (first) {
        placed_ = true;
        knownOuterWidth_ = window_.outerWidth();
        knownOuterHeight_ = window_.outerHeight();
        ApplyOuterSize();
        // A centred window opens in the middle of the screen, where the maximised workspace is.
        if (window_.centred)
          if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
      }
      if (window_.maximised) {
        // Without a window manager nothing would maximise the window; take the screen ourselves. A
        // window shown again keeps the size it has: taking the screen once more would make a window
        // manager size it twice, and each size would reach the model as a resize of its own.
        if (first)
          if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
        showMaximized();
      } else {
        show();
      }
    } else if (!window_.visible() && isVisible()) {
      hide();
    }
  }

  QtDesktop& desktop_;
  tk::Window& window_;
  Surface* surface_;
  std::optional<std::string> caption_;
  Colour back_ = -1;
  bool menusBuilt_ = false;
  bool placed_ = false;
  bool shown_ = false;               // shown at least once
  QPointer<QWidget> beforeMenuBar_;  // the field that had the keyboard before F10
  static constexpr int kSettleMs = 300;
  float knownOuterWidth_ = 0, knownOuterHeight_ = 0;  // the outer size the adapter last gave the model
  bool closing_ = false;
  struct ActionView {
    QAction* action;
    tk::MenuItem* item;
    std::string caption;   // as last shown
    std::uint64_t pushed;  // the item's revision when last shown
  };
  std::vector<ActionView> actions_;
  std::map<const tk::Control*, std::unique_ptr<ControlView>> controls_;
  std::vector<std::pair<tk::Control*, ControlView*>> ordered_;
  std::vector<const ControlView*> uncounted_;
  struct TimerView {
    QTimer* timer = nullptr;
    std::uint64_t pushed = 0;  // the timer's revision when last applied
  };
  std::map<tk::Timer*, TimerView> timers_;
  std::uint64_t pushedRevision_ = ~0ull;
};

namespace {

// An icon made when it is first drawn or measured.
class DeferredIcon : public QIconEngine {
 public:
  explicit DeferredIcon(std::function<QIcon()> make) : make_(std::move(make)) {}
  QIconEngine* clone() const override { return new DeferredIcon(*this); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }

 private:
  const QIcon& Icon() {
    if (!icon_) icon_ = make_();
    return *icon_;
  }
  std::function<QIcon()> make_;
  std::optional<QIcon> icon_;
};

// Menu bars are reached from the keyboard as desktop users expect: Alt pressed and released alone
// (and F10, below) moves into the menu bar, the arrow keys move between the items and into a menu,
// Enter opens a menu or runs a command, Escape goes back to the field that had the focus.
class KeyboardMenuStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // The menu bar's extension button, shown only when the bar is too narrow for its menus, gets its
  // icon when it is first drawn: looking the icon's file up at once would load every image format.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton && !option)
      return QIcon(new DeferredIcon([this, icon, widget] { return QProxyStyle::standardIcon(icon, nullptr, widget); }));
    return QProxyStyle::standardIcon(icon, option, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

QtDesktop::QtDesktop(tk::Desktop& desktop) : desktop_(desktop) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) dpi_ = screen->logicalDotsPerInch();
  if (dpi_ <= 0) dpi_ = 96;
  if (!dynamic_cast<KeyboardMenuStyle*>(QApplication::style()))
    QApplication::setStyle(new KeyboardMenuStyle(QStyleFactory::create(QApplication::style()->name())));
  qApp->installEventFilter(this);
  static const bool graphics = (QAccessible::installFactory(GraphicAccessible), true);
  (void)graphics;
}

bool QtDesktop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
    for (auto& [window, view] : views_)
      if (view->menuBar() == watched && view->LeaveMenuBar()) return true;
    return false;
  }
  if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat()) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  const auto view = std::find_if(views_.begin(), views_.end(), [target](const auto& v) {
    return target && (v.second.get() == target || v.second->isAncestorOf(target));
  });
  if (view == views_.end()) return false;
  view->second->ToggleMenuBar();
  return true;
}

QtDesktop::~QtDesktop() {
  for (auto& [window, view] : views_) view->CloseForGood();
  views_.clear();
}

int QtDesktop::ToPixels(float twips) const { return static_cast<int>(std::lround(twips * dpi_ / 1440.0)); }
float QtDesktop::ToTwips(int pixels) const { return static_cast<float>(pixels * 1440.0 / dpi_); }

void QtDesktop::Dispatch(const std::function<void()>& event) { Run(event, true); }

void QtDesktop::DispatchTick(const std::function<void()>& event) { Run(event, false); }

void QtDesktop::Run(const std::function<void()>& event, bool everything) {
  if (ended_) return;
  ++depth_;
  event();
  --depth_;
  if (ended_) return;
  // Windows closed by a handler are destroyed only once no handler of theirs can still be running.
  Push(everything);
  if (depth_ == 0) desktop_.CollectClosed();
}

void QtDesktop::End() {
  ended_ = true;
  for (auto& [window, view] : views_) view->hide();
}

void QtDesktop::Sync() { Push(true); }

void QtDesktop::Push(bool everything) {
  if (ended_) return;
  // After a tick that counted no change anywhere, only state no revision counts can need a push; most
  // ticks change nothing shown, and cost this one comparison.
  const std::uint64_t changes = ShownChanges();
  if (!everything && pushedChanges_ == changes &&
      std::none_of(views_.begin(), views_.end(), [](const auto& v) { return v.second->UncountedStateChanged(); }))
    return;
  pushedChanges_ = changes;
  // Views of windows that no longer exist, or that are closed, go first.
  for (auto it = views_.begin(); it != views_.end();) {
    const auto& live = desktop_.windows();
    const bool exists = std::find(live.begin(), live.end(), it->first) != live.end();
    if (!exists || it->first->closed()) {
      // A click on one of the view's own widgets may have closed the window, and that widget's event
      // is still running: the view goes once control is back in the event loop, and until then none
      // of its signals (timers included) reaches the model, whose window is about to be destroyed.
      WindowView* view = it->second.release();
      view->CloseForGood();
      for (QObject* child : view->findChildren<QObject*>()) child->blockSignals(true);
      view->deleteLater();
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  for (tk::Window* window : desktop_.windows()) {
    if (window->closed()) continue;
    auto it = views_.find(window);
    if (it == views_.end()) {
      // A window gets its widgets when it is first shown (or its timer first runs), not when it is
      // created hidden: until then nothing of it can be seen.
      const bool timing = std::any_of(window->timers.begin(), window->timers.end(),
                                      [](const tk::Timer* t) { return t->enabled.get(); });
      if (!window->visible() && !timing) continue;
      it = views_.emplace(window, std::make_unique<WindowView>(*this, *window)).first;
    }
    it->second->Sync(everything);
  }
}

QWidget* QtDesktop::WidgetOf(const tk::Window& window) const {
  const auto it = views_.find(&window);
  return it == views_.end() ? nullptr : it->second.get();
}

QWidget* QtDesktop::WidgetOf(const tk::Control& control) const {
  const auto it = views_.find(&control.window());
  return it == views_.end() ? nullptr : it->second->ControlWidget(control);
}

QMenu* QtDesktop::MenuOf(const tk::Window& window, const tk::MenuItem& menu) const {
  const auto it = views_.find(&window);
  return it == views_.end() ? nullptr : it->second->MenuWidget(menu);
}

}  // namespace lesson::qt
