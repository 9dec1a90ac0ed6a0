#pragma once
// Keeps laid-out controls in proportion to the main window's client area: at capture every control's
// left, top, width and height is recorded as a ratio of the client size, and each resize puts the
// controls back at client size / ratio.

#include "platform/toolkit.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lesson {

class ProportionalLayout {
 public:
  static constexpr int kTableSize = 71;

  // A group of one control array; its elements are laid out in order.
  struct Group {
    std::vector<tk::Control*> elements;
  };

  // Records the ratios of every element of the groups, in order, against the client size.
  // `ribbonGroup` is the group whose first element's table index becomes RibbonBase.
  void CaptureLayout(const std::vector<Group>& groups, std::size_t ribbonGroup, float clientWidth, float clientHeight);
  // Moves and sizes every captured element for the client size now.
  void Form_Resize(float clientWidth, float clientHeight);

  // A control of the tables at its place for a client size (the design value when the ratio is
  // undefined).
  float Left(int i, float sw) const { return Scaled(sw, LeftRatio[i], design_[i].left); }
  float Top(int i, float sh) const { return Scaled(sh, TopRatio[i], design_[i].top); }
  float Width(int i, float sw) const { return Scaled(sw, WidthRatio[i], design_[i].width); }
  float Height(int i, float sh) const { return Scaled(sh, HeightRatio[i], design_[i].height); }

  // The client size at capture.
  float capturedWidth() const { return capturedWidth_; }
  float capturedHeight() const { return capturedHeight_; }

  std::array<float, kTableSize> LeftRatio{};
  std::array<float, kTableSize> TopRatio{};
  std::array<float, kTableSize> WidthRatio{};
  std::array<float, kTableSize> HeightRatio{};
  std::vector<std::uint8_t> LayoutGroups;
  std::uint8_t RibbonBase = 0;

 private:
  // A zero ratio marks a value that was zero, or a client size that was empty, at capture: such a value
  // is not divided by and keeps its design value.
  static float Ratio(float client, float value) { return (client > 0 && value != 0) ? client / value : 0.0f; }
  static float Scaled(float client, float ratio, float design) { return ratio != 0 ? client / ratio : design; }

  std::vector<tk::Control*> captured_;
  float capturedWidth_ = 0, capturedHeight_ = 0;
  std::array<tk::Geometry, kTableSize> design_{};
};

}  // namespace lesson
