/*
 * Ties one model check box, held by reference and so needed as long as the view, to a widget
 * created under the given parent.
 */
#pragma once
// The view of a check box.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

#include <optional>
#include <string>

class QWidget;
class QCheckBox;

namespace lesson::qt {

class CheckBoxView : public ControlView {
 public:
  CheckBoxView(ViewHost& d, tk::CheckBox& box, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::CheckBox& box_;
  QCheckBox* widget_;
  std::optional<std::string> caption_;
};

}  // namespace lesson::qt
