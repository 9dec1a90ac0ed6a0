#pragma once
// The colour and font chooser: edits the theme list List_Un(2) live and previews every change. Its
// "Запис" hands the theme to the owner's hook, which paints the lesson's windows; "Отказ" only closes.

#include "platform/control_owner.h"
#include "platform/toolkit.h"
#include "store/store_entries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace lesson {

class LessonStore;
class Platform;

class Cwiat : public tk::Window {
 public:
  static constexpr float kDesignWidth = 5535;
  static constexpr float kDesignHeight = 4710;
  static constexpr int kTargets = theme::kTargets;

  Cwiat(tk::Desktop& desktop, LessonStore& store, Platform& platform);

  void Load() { Form_Load(); }
  void Form_Load();
  // Splits a colour into the component state: red the lowest byte, green the next, blue the third.
  void cwetowe_RGB(Colour colour);
  // Paints the chooser from the theme list and rewrites the twelve component entries.
  void Opredeli_cwqt();
  // Shows the current colour on the swatch, the current target and the value label.
  void Otdelni_Update();
  void List_font_Click(int index);
  void Option1_Click(int index);
  void Slider1_Scroll(int index);
  // "Запис": runs onSave (theme application), then closes the chooser.
  void mnu_zapis_Click();
  // "Отказ": closes the chooser; nothing is painted or restored.
  void mnu_Otkaz_Click();

  // Set by the owner: paints the lesson's windows from the theme list.
  std::function<void()> onSave;

  // Controls.
  tk::PictureBox* picColor = nullptr;
  std::array<tk::Label*, 9> Label_Cv{};
  std::array<tk::TrackBar*, 3> Slider1{};
  std::array<tk::Label*, 3> Label_ST{};
  std::array<tk::OptionButton*, kTargets> Option1{};
  std::array<tk::ListBox*, 2> List_font{};
  std::array<tk::TextBox*, 1> Text_Cv{};
  tk::MenuItem mnu_zapis{"mnu_zapis", ""};
  tk::MenuItem mnu_Otkaz{"mnu_Otkaz", ""};

  // Window state, discarded when the chooser closes.
  std::uint8_t CurrentTarget = 0;
  std::int32_t CurrentColour = 0;
  std::int32_t Red = 0;
  std::int32_t Green = 0;
  std::uint8_t Blue = 0;

 private:
  void BuildControls();
  // red + 256 * green + 65536 * blue from the three sliders.
  std::int32_t SliderColour() const;

  LessonStore& store_;
  Platform& platform_;
  ControlOwner owner_;
  // While the opening marks the family that draws a font name no installed family carries.
  bool markingShownFont_ = false;
};

}  // namespace lesson
