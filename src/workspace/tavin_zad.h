#pragma once
// The statement viewer: one text in a large field at a font size the student chooses.

#include "platform/toolkit.h"
#include "workspace/window_parts.h"

#include <functional>
#include <string>

namespace lesson {

class WorkspaceSession;

class Tavin_Zad : public tk::Window {
 public:
  static constexpr float kDesignWidth = 11715;
  static constexpr float kDesignHeight = 6915;
  // The size list shows three sizes at once, so that the student sees which way the arrows move; the
  // field starts below it and ends as far above the window's outer bottom as at the design.
  static constexpr tk::Geometry kSizeList{120, 120, 1815, 915};
  static constexpr float kFieldTop = kSizeList.top + kSizeList.height + 150;
  static constexpr float kBelowField = 720;
  // Until the student chooses a size, the viewer opens at the first size of its list at least this many
  // times the size of the field whose text it shows.
  static constexpr double kOpeningEnlargement = 1.5;

  explicit Tavin_Zad(WorkspaceSession& session);

  void Load() { Form_Load(); }
  void Form_Load();
  void Form_Resize() { FitStatementField(); }
  // The font size chosen in List_Font.
  void List_Font_Click();
  // Fits the text field to the window's outer size.
  void FitStatementField();
  // Puts the text into the field, editable or not, selects the font size the student chose last (or,
  // until the student has chosen one, the first size clearly larger than `shownSize`, the size of the
  // field the text comes from), and shows the viewer above `owner`, the window that opened it, without
  // blocking it. `onEdit`, given with an editable text, runs after every change the student makes in the
  // field.
  void ShowText(std::string text, bool readOnly, float shownSize, tk::Window& owner, std::function<void()> onEdit = {});
  // Whether the field passes the student's edits on to the window that opened it.
  bool passesEdits() const { return static_cast<bool>(onEdit_); }
  // The text stays on view, read-only, and nothing typed there is passed on any more.
  void StopPassingEdits();

  tk::ListBox* List_Font = nullptr;
  tk::TextBox* Obsho_Pole = nullptr;

 private:
  // The position in List_Font of the first size at least `size`, the last position when none is.
  int PositionOfSize(double size) const;

  WorkspaceSession& session_;
  ControlOwner owner_;
  std::function<void()> onEdit_;
  // While an opening selects its size, which is no choice of the student's.
  bool openingSize_ = false;
};

}  // namespace lesson
