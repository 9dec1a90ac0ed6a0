/*
 * Pairs a toolkit picture box, held by reference and so required to outlive the view, with a
 * widget type that is only forward-declared here.
 */
#pragma once
// The view of a picture box.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

class QWidget;

namespace lesson::qt {

class PictureWidget;

class PictureBoxView : public ControlView {
 public:
  PictureBoxView(ViewHost& d, tk::PictureBox& box, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::PictureBox& box_;
  PictureWidget* widget_;
};

}  // namespace lesson::qt
