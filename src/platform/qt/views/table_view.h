#pragma once
// The view of a table: a grid of read-only cells, each chosen by a click or by the keys.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

#include <cstdint>

class QWidget;

namespace lesson::qt {

class ModelTable;

class TableView : public ControlView {
 public:
  TableView(ViewHost& d, tk::Table& table, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::Table& table_;
  ModelTable* widget_;
  std::uint64_t contents_ = ~0ull;
  bool pushing_ = false;
};

}  // namespace lesson::qt
