#pragma once
// The task type window: every listed task by its complexity level and by its kind of solution.

#include "platform/toolkit.h"
#include "workspace/window_parts.h"

#include <array>

namespace lesson {

class WorkspaceSession;

class Tavin_Glos : public tk::Window {
 public:
  static constexpr float kDesignWidth = 7425;
  static constexpr float kDesignHeight = 2025;

  explicit Tavin_Glos(WorkspaceSession& session);
  void Load() {}

  // Fills both lists afresh from the task list and shows the window beside the workspace.
  void Open(tk::Window& owner);
  // Handler of Wremena(3) and Wremena(5): the student chose a line; the window closes and the task of
  // that line is selected in the workspace.
  void Wremena_Click(int index);

  // The two shown lists; Wremena(3) holds the complexity lines, Wremena(5) the solution kinds.
  std::array<tk::ListBox*, 7> Wremena{};

 private:
  WorkspaceSession& session_;
  ControlOwner owner_;
};

}  // namespace lesson
