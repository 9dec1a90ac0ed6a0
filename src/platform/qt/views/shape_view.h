#pragma once
// The view of a shape.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

class QWidget;

namespace lesson::qt {

class ShapeStrip;

// A shape is drawn by the strip it shares with the shapes beside it (see ShapeStrip).
class ShapeView : public ControlView {
 public:
  ShapeView(ViewHost& d, tk::Shape& shape, ShapeStrip* strip) : ControlView(d, shape), shape_(shape), strip_(strip) {}
  QWidget* widget() override;
  void Sync() override;

 private:
  tk::Shape& shape_;
  ShapeStrip* strip_;
};

}  // namespace lesson::qt
