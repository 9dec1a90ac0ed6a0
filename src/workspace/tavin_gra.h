#pragma once
// The full-size picture window: one picture at the size it is meant to be seen, in a fixed tool window
// that the main window and the workspace both open.

#include "platform/toolkit.h"
#include "workspace/window_parts.h"

#include <array>

namespace lesson {

class WorkspaceSession;
struct PictureHolder;

class Tavin_Gra : public tk::Window {
 public:
  // The display box at its design size with a margin of 20 twips around it.
  static constexpr float kDesignWidth = 3535;
  static constexpr float kDesignHeight = 3535;

  explicit Tavin_Gra(WorkspaceSession& session);
  void Load() {}

  // Gives the display box, and the store's display slot, the holder's picture at width × height, sets
  // the window's outer size and shows it over `owner`, the window that opens it; a window already open
  // is resized, its picture replaced, and it comes to the front.
  void ShowFullSize(const PictureHolder& holder, float width, float height, float outerWidth, float outerHeight,
                    tk::Window& owner);

  // The margin around the picture, in twips. The window is two margins wider than its picture; it is
  // two margins taller when the lesson window opens it and three when the workspace does, whose zoom
  // leaves a deeper margin below the picture.
  static constexpr float kMargin = 50;

  // The display box; the pictures themselves are held by the store (Grafika_G, Grafika_W).
  std::array<tk::PictureBox*, 1> Grafika_G{};

 private:
  WorkspaceSession& session_;
  ControlOwner owner_;
};

}  // namespace lesson
