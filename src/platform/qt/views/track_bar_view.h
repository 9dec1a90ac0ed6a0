/*
 * Ties a toolkit track bar, which must outlive the view, to its QSlider.
 */
#pragma once
// The view of a track bar.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

class QWidget;
class QSlider;

namespace lesson::qt {

class TrackBarView : public ControlView {
 public:
  TrackBarView(ViewHost& d, tk::TrackBar& bar, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::TrackBar& bar_;
  QSlider* widget_;
  // True while Sync() sets the slider, so the change isn't taken for the user's.
  bool pushing_ = false;
};

}  // namespace lesson::qt
