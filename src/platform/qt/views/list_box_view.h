#pragma once
// The view of a list box.

#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

#include <cstdint>

class QWidget;

namespace lesson::qt {

class ModelList;

class ListBoxView : public ControlView {
 public:
  ListBoxView(ViewHost& d, tk::ListBox& list, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

 protected:
  // The list lives in the store, and its selection is forgotten when the list is cleared.
  bool OutsideStateChanged() const override;

 public:
  bool KeepsUncountedState() const override { return true; }
  bool UncountedStateChanged() const override { return movedByItself_; }

 private:
  tk::ListBox& list_;
  ModelList* widget_;
  std::uint64_t revision_ = ~0ull;
  int pushedSelected_ = -2;  // the model's selection at the last push
  bool pushing_ = false;
  bool movedByItself_ = false;
};

}  // namespace lesson::qt
