#include "platform/qt/views/option_button_view.h"

#include "platform/qt/qt_text.h"

#include <QRadioButton>

#include <cmath>
#include <string>

namespace lesson::qt {

namespace {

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

}  // namespace

OptionButtonView::OptionButtonView(ViewHost& d, tk::OptionButton& option, QWidget* parent)
    : ControlView(d, option), option_(option) {
  widget_ = new QRadioButton(parent);
  widget_->setAutoExclusive(false);  // the model unchecks the other options of the group
  QObject::connect(widget_, &QRadioButton::clicked, widget_,
                   [this] { desktop_.Dispatch([this] { option_.UserClick(); }); });
}

QWidget* OptionButtonView::widget() { return widget_; }

void OptionButtonView::Sync() {
  SyncCommon(option_.caption.empty() && option_.tooltip.empty() ? LabelBeside(option_) : option_.caption);
  if (caption_ != option_.caption) {
    caption_ = option_.caption;
    widget_->setText(CaptionText(*caption_));
  }
  if (widget_->isChecked() != option_.checked) widget_->setChecked(option_.checked);
  ApplyColours(kButtonRoles);
}

}  // namespace lesson::qt
