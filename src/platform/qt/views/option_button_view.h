/*
 * Ties one model option button to a Qt radio button, passing clicks to the model and its state
 * back.
 */
#pragma once
// The view of an option button.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

#include <optional>
#include <string>

class QWidget;
class QRadioButton;

namespace lesson::qt {

class OptionButtonView : public ControlView {
 public:
  OptionButtonView(ViewHost& d, tk::OptionButton& option, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::OptionButton& option_;
  QRadioButton* widget_;
  // The model's own text, before conversion for display, so it compares directly with the model's
  // caption.
  std::optional<std::string> caption_;
};

}  // namespace lesson::qt
