/*
 * Mirrors the model's progress bar into a QProgressBar, one way only: Sync() copies the maximum
 * and the value, and nothing flows back.
 */
#include "platform/qt/views/progress_bar_view.h"

#include <QProgressBar>

#include <algorithm>

namespace lesson::qt {

ProgressBarView::ProgressBarView(ViewHost& d, tk::ProgressBar& bar, QWidget* parent) : ControlView(d, bar), bar_(bar) {
  widget_ = new QProgressBar(parent);
  widget_->setTextVisible(false);  // the window says how far in words beside it
  widget_->setFocusPolicy(Qt::NoFocus);
}

QWidget* ProgressBarView::widget() { return widget_; }

void ProgressBarView::Sync() {
  SyncCommon({});
  // A negative maximum becomes 0, as std::clamp needs ordered bounds; value 12 of maximum 10 shows
  // as 10.
  const int maximum = std::max(0, bar_.maximum.get());
  widget_->setRange(0, maximum);
  widget_->setValue(std::clamp(bar_.value.get(), 0, maximum));
}

}  // namespace lesson::qt
