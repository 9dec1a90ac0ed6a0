/*
 * Ties one model label to a Qt label whose class is defined beside the view's code.
 */
#pragma once
// The view of a label.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

#include <optional>
#include <string>

class QWidget;

namespace lesson::qt {

class ModelLabel;

class LabelView : public ControlView {
 public:
  LabelView(ViewHost& d, tk::Label& label, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::Label& label_;
  // Incomplete here, so widget() cannot be defined inline: converting to QWidget* needs the full
  // class.
  ModelLabel* widget_;
  std::optional<std::string> caption_;
};

}  // namespace lesson::qt
