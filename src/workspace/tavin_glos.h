#pragma once
// The task type window: every listed task by its complexity level and by its kind of solution.

#include "toolkit.h"
#include "window_parts.h"

#include <array>

namespace lesson {

class WorkspaceSession;

class Tavin_Glos : public tk::Window {
 public:
  static constexpr float kDesignWidth = 7425;
  static constexpr float kDesignHeight = 2025;

  explicit Tavin_Glos(WorkspaceSession& session);
  void Load() {}

  // The two shown lists; Wremena(3) holds the complexity lines, Wremena(5) the solution kinds.
  std::array<tk::ListBox*, 7> Wremena{};

 private:
  ControlOwner owner_;
};

}  // namespace lesson
