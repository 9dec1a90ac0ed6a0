/*
 * Keeps a horizontal QSlider and the model's track bar in step both ways: Sync() pushes the
 * model's value in, and the user's moves go out through Dispatch to UserMoved.
 */
#include "platform/qt/views/track_bar_view.h"

#include <QSlider>

namespace lesson::qt {

TrackBarView::TrackBarView(ViewHost& d, tk::TrackBar& bar, QWidget* parent) : ControlView(d, bar), bar_(bar) {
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

QWidget* TrackBarView::widget() { return widget_; }

void TrackBarView::Sync() {
  SyncCommon({});
  // setValue emits valueChanged before it returns; the flag keeps that signal from reaching
  // UserMoved, even when the slider's range has clamped the value.
  pushing_ = true;
  if (widget_->value() != bar_.value) widget_->setValue(bar_.value);
  pushing_ = false;
}

}  // namespace lesson::qt
