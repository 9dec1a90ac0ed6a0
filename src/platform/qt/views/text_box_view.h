#pragma once
// The view of a text box.

#include "platform/qt/qt_text_edits.h"
#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace lesson::qt {

// True while a text field reads the clipboard for a paste; emptying the clipboard waits until then.
bool ClipboardReadInProgress();

class ModelTextEdit;

class TextBoxView : public ControlView {
 public:
  TextBoxView(ViewHost& d, tk::TextBox& box, QWidget* parent);
  QWidget* widget() override;
  void Sync() override;

  bool KeepsUncountedState() const override { return box_.textHeldElsewhere(); }
  bool UncountedStateChanged() const override { return box_.textHeldElsewhere() && shown_ != box_.text(); }

 private:
  // The box scrolls by lines, a wrapped line counting each of its rows.
  void ShowFromFirstShownLine();
  // What the student typed goes into the model at once, as the bytes the edit replaced; a character
  // Windows-1251 cannot hold turns into "?" in the field too, so what is seen is what is saved.
  void Edited(int position, int removed, int added);

  // The whole text of the field converted into the model's.
  void ConvertWhole();

  tk::TextBox& box_;
  ModelTextEdit* widget_;
  std::optional<TextEditFollower> follower_;
  std::optional<std::string> shown_;
  bool followed_ = false;  // the field's characters stand for the shown text's bytes one by one
  // The box's revision when its own text was last known to be the shown one.
  std::uint64_t textRevision_ = ~0ull;
  bool pushing_ = false;
  tk::TextAlignment alignment_ = tk::TextAlignment::Left;
  int firstShownLine_ = 0;
};

}  // namespace lesson::qt
