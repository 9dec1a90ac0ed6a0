/*
 * Turns each control's design geometry into ratios once, then recomputes its place from them on
 * every resize, so rounding does not build up.
 */
#include "appearance/proportional_layout.h"

namespace lesson {

void ProportionalLayout::CaptureLayout(const std::vector<Group>& groups, std::size_t ribbonGroup, float sw, float sh) {
  LayoutGroups.clear();
  captured_.clear();
  capturedWidth_ = sw;
  capturedHeight_ = sh;
  int i = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // Holds the index of the group's last element: three elements give 2.
    LayoutGroups.push_back(static_cast<std::uint8_t>(groups[g].elements.size() - 1));
    if (g == ribbonGroup) RibbonBase = static_cast<std::uint8_t>(i);
    for (tk::Control* e : groups[g].elements) {
      if (i >= kTableSize) return;
      const tk::Geometry& d = e->geometry;
      // At width 6000 a left of 1500 gives ratio 4; at width 8000 it becomes 2000.
      LeftRatio[i] = Ratio(sw, d.left);
      TopRatio[i] = Ratio(sh, d.top);
      WidthRatio[i] = Ratio(sw, d.width);
      HeightRatio[i] = Ratio(sh, d.height);
      design_[i] = d;
      // Keeps the position in captured_ equal to the table index.
      captured_.push_back(e);
      ++i;
    }
  }
}

void ProportionalLayout::Form_Resize(float sw, float sh) {
  for (std::size_t i = 0; i < captured_.size(); ++i) {
    const int k = static_cast<int>(i);
    captured_[i]->Move(Left(k, sw), Top(k, sh), Width(k, sw), Height(k, sh));
  }
}

}  // namespace lesson
