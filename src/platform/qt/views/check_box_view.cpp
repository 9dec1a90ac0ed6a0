/*
 * A click goes to the model through the desktop, and Sync writes back what the model decided,
 * touching only what differs.
 */
#include "platform/qt/views/check_box_view.h"

#include "platform/qt/qt_text.h"

#include <QCheckBox>

namespace lesson::qt {

CheckBoxView::CheckBoxView(ViewHost& d, tk::CheckBox& box, QWidget* parent) : ControlView(d, box), box_(box) {
  widget_ = new QCheckBox(parent);
  QObject::connect(widget_, &QCheckBox::clicked, widget_, [this] { desktop_.Dispatch([this] { box_.UserClick(); }); });
}

QWidget* CheckBoxView::widget() { return widget_; }

void CheckBoxView::Sync() {
  SyncCommon(box_.caption);
  if (caption_ != box_.caption) {
    caption_ = box_.caption;
    widget_->setText(ToQt(*caption_));
  }
  // setChecked does not emit clicked, so this push is not dispatched as another click.
  if (widget_->isChecked() != box_.checked) widget_->setChecked(box_.checked);
}

}  // namespace lesson::qt
