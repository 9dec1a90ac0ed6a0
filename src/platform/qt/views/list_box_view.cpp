#include "platform/qt/views/list_box_view.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/views/view_support.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QModelIndex>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <utility>

namespace lesson::qt {

namespace {

// Marks the chosen entry as chosen and the keyboard's line of a focused list with a focus frame, so
// that both are seen when they differ.
class KeyboardLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    if (!(option.state & QStyle::State_HasFocus)) return;
    const bool chosen = option.state & QStyle::State_Selected;
    DrawFocusFrame(*painter, option.rect, option.palette.color(chosen ? QPalette::HighlightedText : QPalette::Text), 0);
  }
};

// A list's scroll bar, which stays usable and looks so while its list is locked: a locked list chooses
// nothing, but every line of it can still be brought into view and read.
class ReadingScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;
  void Wheel(QWheelEvent* e) { wheelEvent(e); }

 protected:
  bool event(QEvent* e) override {
    if (isEnabled()) return QScrollBar::event(e);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        mousePressEvent(static_cast<QMouseEvent*>(e));
        return true;
      case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(e));
        return true;
      case QEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<QMouseEvent*>(e));
        return true;
      case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
      default:
        return QScrollBar::event(e);
    }
  }
  void initStyleOption(QStyleOptionSlider* option) const override {
    QScrollBar::initStyleOption(option);
    if (isEnabled()) return;
    option->state |= QStyle::State_Enabled;
    option->palette.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
  }
};

}  // namespace

// A list whose entries are chosen only by the student: a press of the left mouse button on an entry,
// or a key that moves to an entry or picks the current one. Qt moves the current row by itself too
// (when a list without one gains the focus); such moves choose nothing.
class ModelList : public QListWidget {
 public:
  ModelList(QWidget* parent, const tk::ListBox& list, std::function<void(int)> chosen)
      : QListWidget(parent), list_(list), chosen_(std::move(chosen)) {
    setItemDelegate(new KeyboardLineDelegate(this));
    setVerticalScrollBar(new ReadingScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ReadingScrollBar(Qt::Horizontal, this));
  }

  // The row of the entry marked as chosen, -1 when none is.
  int ChosenRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.size() == 1 ? rows.front().row() : -1;
  }

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override {
    // Where the arrows only move, a key moves the keyboard's line and the chosen entry keeps its mark.
    if (!list_.arrowsChoose && e && e->type() == QEvent::KeyPress) return QItemSelectionModel::NoUpdate;
    return QListWidget::selectionCommand(index, e);
  }
  bool viewportEvent(QEvent* e) override {
    // A locked list still scrolls under the wheel; its entries take no click.
    if (!isEnabled() && e->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(e);
      const bool across = std::abs(wheel->angleDelta().x()) > std::abs(wheel->angleDelta().y());
      static_cast<ReadingScrollBar*>(across ? horizontalScrollBar() : verticalScrollBar())->Wheel(wheel);
      return true;
    }
    return QListWidget::viewportEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    QListWidget::paintEvent(e);
    // Focused before the keyboard has a line in it, the list shows the focus around its whole inside.
    if (!hasFocus() || currentIndex().isValid()) return;
    QPainter painter(viewport());
    DrawFocusFrame(painter, viewport()->rect(), palette().color(QPalette::Text));
  }
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    QListWidget::currentChanged(current, previous);
    if (current.isValid() != previous.isValid()) viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QListWidget::focusOutEvent(e);
    viewport()->update();
  }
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
    viewport()->update();
  }

 private:
  const tk::ListBox& list_;
  std::function<void(int)> chosen_;
};

ListBoxView::ListBoxView(ViewHost& d, tk::ListBox& list, QWidget* parent) : ControlView(d, list), list_(list) {
  widget_ = new ModelList(parent, list_, [this](int row) {
    if (!pushing_) desktop_.Dispatch([this, row] { list_.UserClick(row); });
  });
  widget_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Qt moves the current entry by itself too; the model's selection is put back at the next push.
  QObject::connect(widget_, &QListWidget::currentRowChanged, widget_, [this](int row) {
    if (!pushing_) movedByItself_ = row != list_.selected();
  });
}

QWidget* ListBoxView::widget() { return widget_; }

void ListBoxView::Sync() {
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
  // The chosen entry keeps its mark wherever the keyboard's line is.
  if (widget_->ChosenRow() != selected) {
    if (selected < 0)
      widget_->clearSelection();
    else
      widget_->selectionModel()->select(widget_->model()->index(selected, 0), QItemSelectionModel::ClearAndSelect);
  }
  pushing_ = false;
  ApplyColours(kFieldRoles);
}

bool ListBoxView::OutsideStateChanged() const {
  if (revision_ != list_.list().revision()) return true;
  if (widget_->ChosenRow() != list_.selected()) return true;
  // An entry the arrows moved to is no change to push back; a choice the model made is.
  if (!list_.arrowsChoose) return list_.selected() != pushedSelected_;
  return widget_->currentRow() != list_.selected();
}

}  // namespace lesson::qt
