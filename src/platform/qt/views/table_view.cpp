#include "platform/qt/views/table_view.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/views/view_support.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <algorithm>
#include <functional>
#include <utility>

namespace lesson::qt {

// A table whose cells are chosen only by the user: a press of the left button on a cell, a key that
// moves to a cell, or a key that picks the current one.
class ModelTable : public QTableWidget {
 public:
  ModelTable(QWidget* parent, std::function<void(int, int)> chosen)
      : QTableWidget(parent), chosen_(std::move(chosen)) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    QTableWidget::mousePressEvent(e);
    if (QTableWidgetItem* cell = itemAt(e->position().toPoint())) chosen_(cell->row(), cell->column());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() != Qt::NoButton) {
      e->accept();
      return;
    }
    QTableWidget::mouseMoveEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (IsPickKey(e)) {
      e->accept();
      if (currentRow() >= 0 && currentColumn() >= 0) chosen_(currentRow(), currentColumn());
      return;
    }
    const int row = currentRow(), column = currentColumn();
    QTableWidget::keyPressEvent(e);
    if (currentRow() >= 0 && currentColumn() >= 0 && (currentRow() != row || currentColumn() != column))
      chosen_(currentRow(), currentColumn());
  }

 private:
  std::function<void(int, int)> chosen_;
};

namespace {

// A column never grows wider than this many pixels for its longest text; the cell's tooltip holds it all.
constexpr int kWidestColumn = 320;

}  // namespace

TableView::TableView(ViewHost& d, tk::Table& table, QWidget* parent) : ControlView(d, table), table_(table) {
  widget_ = new ModelTable(parent, [this](int row, int column) {
    if (!pushing_) desktop_.Dispatch([this, row, column] { table_.UserClick(row, column); });
  });
  widget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  widget_->setSelectionMode(QAbstractItemView::SingleSelection);
  widget_->setSelectionBehavior(QAbstractItemView::SelectItems);
  widget_->setWordWrap(false);
  // Tab goes on to the next control, as from every other one; the arrows move from cell to cell.
  widget_->setTabKeyNavigation(false);
  widget_->verticalHeader()->setVisible(false);
  widget_->horizontalHeader()->setHighlightSections(false);
}

QWidget* TableView::widget() { return widget_; }

void TableView::Sync() {
  SyncCommon({});
  // Rows as tall as their line of text needs, so that a class's rows show together.
  const int rowHeight = widget_->fontMetrics().height() + 8;
  if (widget_->verticalHeader()->defaultSectionSize() != rowHeight) {
    widget_->verticalHeader()->setMinimumSectionSize(rowHeight);
    widget_->verticalHeader()->setDefaultSectionSize(rowHeight);
  }
  pushing_ = true;
  if (contents_ != table_.contentsRevision()) {
    contents_ = table_.contentsRevision();
    const auto& headers = table_.headers();
    widget_->setColumnCount(static_cast<int>(headers.size()));
    QStringList labels;
    for (const std::string& h : headers) labels << ToQt(h);
    widget_->setHorizontalHeaderLabels(labels);
    widget_->setRowCount(table_.rowCount());
    for (int r = 0; r < table_.rowCount(); ++r)
      for (int c = 0; c < static_cast<int>(headers.size()); ++c) {
        const QString text = ToQt(table_.cell(r, c));
        auto* item = new QTableWidgetItem(text.section(QLatin1Char('\n'), 0, 0));
        item->setToolTip(text);
        widget_->setItem(r, c, item);
      }
    widget_->resizeColumnsToContents();
    for (int c = 0; c < widget_->columnCount(); ++c)
      widget_->setColumnWidth(c, std::min(widget_->columnWidth(c), kWidestColumn));
  }
  const int row = table_.selectedRow(), column = table_.selectedColumn();
  if (row < 0) {
    widget_->clearSelection();
  } else if (widget_->currentRow() != row || widget_->currentColumn() != column) {
    widget_->setCurrentCell(row, column);
  }
  pushing_ = false;
  ApplyColours(kFieldRoles);
}

}  // namespace lesson::qt
