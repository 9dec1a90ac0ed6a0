/*
 * Binds a toolkit progress bar, held by reference and so required to outlive the view, to the
 * QProgressBar that Sync() brings up to date.
 */
#pragma once
// The view of a progress bar.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

class QWidget;
class QProgressBar;

namespace lesson::qt {

class ProgressBarView : public ControlView {
 public:
  ProgressBarView(ViewHost& d, tk::ProgressBar& bar, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::ProgressBar& bar_;
  QProgressBar* widget_;
};

}  // namespace lesson::qt
