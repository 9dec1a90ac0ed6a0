#pragma once
// The tasks-and-glossary workspace: glossary terms with their definitions and pictures, the task list
// with the chosen task's statement, clock, hint, solution and the student's answer.

#include "toolkit.h"
#include "window_parts.h"

#include <array>
#include <cstdint>
#include <string>

namespace lesson {

class WorkspaceSession;
class LessonStore;

class Tavin_n : public tk::Window {
 public:
  static constexpr float kDesignWidth = 11910;
  static constexpr float kDesignHeight = 8220;

  explicit Tavin_n(WorkspaceSession& session);

  void Load() { Form_Load(); }
  void Form_Load();
  void Text_Un_GotFocus(int index);
  // "Връщане към урока".
  void mnu_IzhodN_Click();

  // Controls.
  std::array<tk::PictureBox*, 1> Picture_Un{};
  std::array<tk::ListBox*, 5> List_Un{};
  std::array<tk::TextBox*, 6> Text_Un{};
  std::array<tk::Label*, 1> Chasownik_Label{};
  tk::Timer Timer_n{"Timer_n"};

  // Menus, left to right; "Запис" holds the three save items.
  tk::MenuItem* mnu_IzhodN = nullptr;
  tk::MenuItem* mnu_Tip_Wid = nullptr;
  tk::MenuItem* mnu_Konsultant = nullptr;
  tk::MenuItem* mnu_Pylen_Ekran = nullptr;
  tk::MenuItem* mnu_All_zadachi = nullptr;
  tk::MenuItem* zap_resheshenie = nullptr;
  std::array<tk::MenuItem*, 4> mnu_ZapReshen{};  // 1 to 3

  // Workspace state.
  std::int16_t CurrentTask = 1;
  double RemainingTime = 10;
  double HintDelay = 0;
  int PictureKind = 0;
  std::string PictureNumber;
  std::uint8_t TermIndex = 0;
  std::uint8_t FocusedField = 2;
  std::string AnswerFileName;

 private:
  LessonStore& store() const;
  void BuildControls();
  void BuildMenus();

  WorkspaceSession& session_;
  ControlOwner owner_;
};

}  // namespace lesson
