#pragma once
// The base of the views that adapt one control each.

#include "platform/colour.h"
#include "platform/qt/view_host.h"
#include "platform/toolkit.h"

#include <QPalette>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace lesson::qt {

// One adapted control: creates its widget and applies the model state that changed.
class ControlView {
 public:
  ControlView(ViewHost& desktop, tk::Control& control) : desktop_(desktop), control_(control) {}
  virtual ~ControlView() = default;
  virtual QWidget* widget() = 0;

  void SyncCommon(const std::string& caption);

  virtual void Sync() = 0;

  // Pushes the control's state when the model counted a change since the last push, or when state kept
  // outside the control (a list, a text held in the store) differs from what is shown.
  void SyncIfChanged() {
    if (control_.revision() == pushed_ && !OutsideStateChanged() && !NamingLabelChanged()) return;
    SyncNow();
  }
  void SyncNow() {
    pushed_ = control_.revision();
    Sync();
  }

  // True for a view whose shown state can differ from the model's without any revision counting it: a
  // text kept in storage that code may write directly, a list whose widget moves its own current entry.
  virtual bool KeepsUncountedState() const { return false; }
  // For such a view: whether that state now differs from what is shown.
  virtual bool UncountedStateChanged() const { return false; }

 protected:
  // State kept outside the control: by default the state no revision counts.
  virtual bool OutsideStateChanged() const { return UncountedStateChanged(); }

  // The palette roles a kind of widget paints its background (its frame and corner with Window) and its
  // text with.
  struct ColourRoles {
    std::vector<QPalette::ColorRole> back;
    std::vector<QPalette::ColorRole> text;
  };
  static inline const ColourRoles kLabelRoles{{QPalette::Window}, {QPalette::WindowText}};
  static inline const ColourRoles kFieldRoles{{QPalette::Base, QPalette::Window},
                                              {QPalette::Text, QPalette::WindowText}};
  // A button's own background, the inside of its indicator, and its caption.
  static inline const ColourRoles kButtonRoles{{QPalette::Window, QPalette::Button, QPalette::Base},
                                               {QPalette::WindowText, QPalette::ButtonText}};

  // Gives the widget the control's background and text colours when they changed, through its palette.
  // An opaque control fills its whole area itself, so Qt repaints nothing beneath it when it changes; a
  // transparent one paints no background at all. Disabled text is grey whatever the colours.
  void ApplyColours(const ColourRoles& roles, bool transparent = false);

  ViewHost& desktop_;
  tk::Control& control_;

 private:
  // What was last pushed into the widget; empty before the first push, so that one applies everything.
  struct Shown {
    std::optional<std::string> tooltip, name, fontName;
    std::optional<float> fontSize;
    std::optional<Colour> back, fore;
    std::optional<bool> transparent;
  };
  Shown shown_;
  std::uint64_t pushed_ = ~0ull;
  // The caption of the label that names the control changed since it was shown as the control's name.
  bool NamingLabelChanged() const;
};

}  // namespace lesson::qt
