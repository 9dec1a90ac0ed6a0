#pragma once
// The statement viewer: one text in a large field at a font size the student chooses.

#include "platform/toolkit.h"
#include "workspace/window_parts.h"

namespace lesson {

class WorkspaceSession;

class Tavin_Zad : public tk::Window {
 public:
  static constexpr float kDesignWidth = 11715;
  static constexpr float kDesignHeight = 6915;

  explicit Tavin_Zad(WorkspaceSession& session);

  void Load() { Form_Load(); }
  void Form_Load();
  void Form_Resize() { FitStatementField(); }
  // The font size chosen in List_Font.
  void List_Font_Click();
  // Fits the text field to the window's outer size.
  void FitStatementField();
  // Puts the text into the field, editable or not, selects the font size remembered in List_Ur(1)
  // and shows the viewer without blocking the window that opened it.
  void ShowText(std::string text, bool readOnly, tk::Window& owner);

  tk::ListBox* List_Font = nullptr;
  tk::TextBox* Obsho_Pole = nullptr;

 private:
  WorkspaceSession& session_;
  ControlOwner owner_;
};

}  // namespace lesson
