#include "platform/qt/views/list_box_view.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/views/view_support.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QModelIndex>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace lesson::qt {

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
  if (selected < 0 && !movedByKeys && widget_->selectionModel()->hasSelection()) widget_->clearSelection();
  pushing_ = false;
  ApplyColours(kFieldRoles);
}

bool ListBoxView::OutsideStateChanged() const {
  if (revision_ != list_.list().revision()) return true;
  // An entry the arrows moved to is no change to push back; a choice the model made is.
  if (!list_.arrowsChoose) return list_.selected() != pushedSelected_;
  return widget_->currentRow() != list_.selected();
}

}  // namespace lesson::qt
