/*
 * Builds the chooser's controls, fills them from the theme list on loading, and turns clicks and
 * slider moves into theme entries. Each of the four targets has its colour stored twice in that
 * list, as one packed number and as three components. Choosing a target loads its components into
 * the sliders; moving a slider writes that component and the packed colour, then repaints the
 * preview. The constructor makes the controls, so Form_Load can rely on them being there.
 */
#include "appearance/cwiat.h"

#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "store/lesson_store.h"

#include <algorithm>
#include <cstdio>

namespace lesson {

namespace {

constexpr float kLabelFontSize = 9.75f;
// The sliders take the first three rows and the target buttons all four, so each slider lines up
// with a button.
constexpr float kRowTops[4] = {1560, 2040, 2520, 3000};
// In component order, red, green, blue: the same index picks the slider, its labels and the theme
// component.
const Colour kComponentColours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

}  // namespace

Cwiat::Cwiat(tk::Desktop& desktop, LessonStore& store, Platform& platform)
    : tk::Window(desktop, "Cwiat", kDesignWidth, kDesignHeight), store_(store), platform_(platform) {
  caption = W("Формиране на цвят/избор на шрифт");
  // Set before BuildControls, which copies this colour into the labels it makes.
  backColour = RGB(128, 128, 128);
  centred = true;
  resizable = false;
  BuildControls();
  mnu_zapis.caption = W("Запис");
  mnu_zapis.onClick = [this] { mnu_zapis_Click(); };
  mnu_Otkaz.caption = W("Отказ");
  mnu_Otkaz.onClick = [this] { mnu_Otkaz_Click(); };
  onEscape = [this] { mnu_Otkaz_Click(); };  // as "Отказ"
  menuBar = {&mnu_zapis, &mnu_Otkaz};
}

void Cwiat::BuildControls() {
  // Slots of Label_Cv: 0 to 2 are the slider letters, 3 the colour value line, 4 the font size
  // heading, 5 to 8 the target names.
  auto label = [&](int i, tk::Geometry g, const char* text) {
    Label_Cv[i] = owner_.Make<tk::Label>(*this, tk::Element("Label_Cv", i), g);
    Label_Cv[i]->caption = W(text);
    Label_Cv[i]->fontSize = kLabelFontSize;
    Label_Cv[i]->backColour = backColour;
    return Label_Cv[i];
  };

  picColor = owner_.Make<tk::PictureBox>(*this, "picColor", tk::Geometry{240, 120, 5055, 915});
  picColor->tooltip = W("Получен изходен цвят");

  label(3, {795, 1150, 4020, 255}, "Цвят")->tooltip =
      W("Показва цифровата стойност на формирания цвят в 16-ична бройна система ");

  const char* letters[3] = {"Ч", "З", "С"};
  const char* sliderTips[3] = {"Промяна на стойността на червената съставка ",
                               "Промяна на стойността на зелената съставка ",
                               "Промяна на стойността на синята съставка "};
  const char* componentNames[3] = {"R", "G", "B"};
  const char* valueTips[3] = {"Цифрова стойност на червения цвят в обхвата [0 - 255] ",
                              "Цифрова стойност на зеления цвят в обхвата [0 - 255] ",
                              "Цифрова стойност на синия цвят в обхвата [0 - 255] "};
  for (int j = 0; j < 3; ++j) {
    const float top = kRowTops[j];
    label(j, {120, top, 320, 315}, letters[j])->foreColour = kComponentColours[j];
    Slider1[j] = owner_.Make<tk::TrackBar>(*this, tk::Element("Slider1", j), tk::Geometry{440, top, 3000, 315});
    Slider1[j]->tooltip = W(sliderTips[j]);
    // The index is captured by value, because the handler runs long after the loop variable is
    // gone.
    Slider1[j]->onScroll = [this, j] { Slider1_Scroll(j); };
    Label_ST[j] = owner_.Make<tk::Label>(*this, tk::Element("Label_ST", j), tk::Geometry{3440, top, 315, 315});
    // The letter stands until Otdelni_Update writes the slider's number over it.
    Label_ST[j]->caption = componentNames[j];
    Label_ST[j]->foreColour = kComponentColours[j];
    Label_ST[j]->fontSize = kLabelFontSize;
    Label_ST[j]->backColour = backColour;
    Label_ST[j]->tooltip = W(valueTips[j]);
  }

  const char* targetNames[kTargets] = {"Цвят форма", "Фон текст", "Цвят текст", "Цвят бутон"};
  const char* targetTips[kTargets] = {
      "За настройване цвета на фона на формата ", "За настройване цвета на фона в текстовите полета ",
      " За настройване цвета на текста в текстовите полета ", " За настройване цвета на фона на бутоните "};
  for (int k = 0; k < kTargets; ++k) {
    const float top = kRowTops[k];
    Option1[k] = owner_.Make<tk::OptionButton>(*this, tk::Element("Option1", k), tk::Geometry{3860, top, 345, 285});
    Option1[k]->fontSize = kLabelFontSize;
    Option1[k]->onClick = [this, k] { Option1_Click(k); };
    label(k + 5, {4200, top, 1155, 285}, targetNames[k])->tooltip = W(targetTips[k]);
  }
  // Matches the initial CurrentTarget of 0, so a slider moved before any target is clicked edits
  // the window colour.
  Option1[0]->checked = true;

  List_font[0] =
      owner_.Make<tk::ListBox>(*this, "List_font(0)", tk::Geometry{600, 2900, 2655, 1200}, &store_.List_font[0]);
  List_font[0]->tooltip = W(" Определя избрания шрифт ");
  List_font[0]->onClick = [this] { List_font_Click(0); };
  label(4, {3860, 3450, 1490, 285}, "Размер  шрифт");
  List_font[1] =
      owner_.Make<tk::ListBox>(*this, "List_font(1)", tk::Geometry{3840, 3840, 855, 735}, &store_.List_font[1]);
  List_font[1]->tooltip = W(" Определя размера на буквите ");
  List_font[1]->onClick = [this] { List_font_Click(1); };

  Text_Cv[0] = owner_.Make<tk::TextBox>(*this, "Text_Cv(0)", tk::Geometry{600, 4200, 2655, 405}, &store_.Text_Cv[0]);
  Text_Cv[0]->readOnly = true;
  Text_Cv[0]->multiLine = false;
  Text_Cv[0]->verticalScrollBar = false;
  Text_Cv[0]->alignment = tk::TextAlignment::Centre;
  Text_Cv[0]->tooltip = W("Полето илюстрира шрифт, размер на букви, цвят и фон на букви ");
}

void Cwiat::Form_Load() {
  StringList& theme = store_.List_Un[2];
  fontName = theme.at(theme::kFontName);

  tk::ListBox& fonts = *List_font[0];
  fonts.list().clear();
  for (std::string& name : platform_.InstalledFonts()) fonts.list().add(std::move(name));
  // A name no installed family carries is drawn by some other family (the desktop substitutes one):
  // that family is the font the window shows, and the one chosen in the list.
  const auto position = [&fonts](const std::string& name) {
    // Gives the first entry equal to the name, case included, or -1 when there is none.
    const auto& entries = fonts.list().entries();
    const auto it = std::find(entries.begin(), entries.end(), name);
    return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
  };
  int shown = position(fontName);
  if (shown >= 0) {
    fonts.SetSelected(shown);
  } else if ((shown = position(platform_.ShownFontFamily(fontName))) >= 0) {
    // The substitute is only marked as the font on show: the theme and the preview keep the name they
    // have until the student chooses a font.
    markingShownFont_ = true;
    fonts.SetSelected(shown);
    markingShownFont_ = false;
  }
  // After a substitute was marked this finds nothing, as no entry equals the theme's name. If a
  // name is listed twice, the last one ends up selected.
  for (int i = 0; i < fonts.count(); ++i)
    if (fonts.list().at(i) == theme.at(theme::kFontName)) fonts.SetSelected(i);

  double size = 0;
  // A size entry that is not a number leaves the preview at the size it has.
  if (StrictNumber(theme.at(theme::kFontSize), size)) Text_Cv[0]->fontSize = static_cast<float>(size);
  tk::ListBox& sizes = *List_font[1];
  // Sizes are compared as text, so an entry written differently from the list's selects nothing.
  for (int i = 0; i < sizes.count(); ++i) {
    if (sizes.list().at(i) == theme.at(theme::kFontSize)) {
      sizes.SetSelected(i);
      break;
    }
  }

  // Runs before the sliders are set: it rewrites the component entries from the packed colours,
  // and the loop below reads those entries for target 0.
  Opredeli_cwqt();
  for (int j = 0; j < 3; ++j) {
    std::int32_t component = 0;
    if (StrictInteger(theme.at(theme::TargetComponent(0, j)), component)) Slider1[j]->value = component;
  }
}

void Cwiat::cwetowe_RGB(Colour colour) {
  Red = RedOf(colour);
  Green = GreenOf(colour);
  Blue = static_cast<std::uint8_t>(BlueOf(colour));
}

void Cwiat::Opredeli_cwqt() {
  StringList& theme = store_.List_Un[2];
  Colour c = 0;
  // An entry that does not parse is skipped, here and below, and its controls keep the colour they
  // have.
  if (StrictInteger(theme.at(theme::kWindowColour), c)) {
    picColor->backColour = c;
    Option1[0]->backColour = c;
  }
  if (StrictInteger(theme.at(theme::kTextBoxColour), c)) {
    Text_Cv[0]->backColour = c;
    Option1[1]->backColour = c;
  }
  if (StrictInteger(theme.at(theme::kTextColour), c)) {
    Text_Cv[0]->foreColour = c;
    Option1[2]->backColour = c;
  }
  if (StrictInteger(theme.at(theme::kButtonColour), c)) Option1[3]->backColour = c;
  // The packed colour wins over stored components that disagree with it. For example, 16744448
  // yields the components 0, 128 and 255. A target whose packed colour does not parse keeps its
  // old components.
  for (int k = 0; k < kTargets; ++k) {
    if (!StrictInteger(theme.at(theme::TargetColour(k)), c)) continue;
    cwetowe_RGB(c);
    theme.set(theme::TargetComponent(k, 0), IntegerText(Red));
    theme.set(theme::TargetComponent(k, 1), IntegerText(Green));
    theme.set(theme::TargetComponent(k, 2), IntegerText(Blue));
  }
}

std::int32_t Cwiat::SliderColour() const { return RGB(Slider1[0]->value, Slider1[1]->value, Slider1[2]->value); }

// Only paints; the theme list is not touched. Callers must set CurrentTarget, the sliders and
// CurrentColour first, since the number labels come from the sliders and everything else from
// CurrentColour.
void Cwiat::Otdelni_Update() {
  for (int j = 0; j < 3; ++j) Label_ST[j]->caption = IntegerText(Slider1[j]->value);
  switch (CurrentTarget) {
    case 0:
      backColour = CurrentColour;
      Option1[0]->backColour = CurrentColour;
      break;
    case 1:
      Text_Cv[0]->backColour = CurrentColour;
      Option1[1]->backColour = CurrentColour;
      break;
    case 2:
      Text_Cv[0]->foreColour = CurrentColour;
      Option1[2]->backColour = CurrentColour;
      break;
    // The button colour has no sample of its own in the chooser, so only its target button and the
    // swatch show it.
    default:
      Option1[3]->backColour = CurrentColour;
      break;
  }
  picColor->backColour = CurrentColour;
  char hex[16];
  // The hexadecimal digits run blue, green, red, because red is the lowest byte. Sliders at 255,
  // 128 and 0 give 33023, shown as 80FF.
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(CurrentColour));
  Label_Cv[3]->caption = W("Цвят в 10/16-тичен код =") + NumberText(CurrentColour) + " /H" + hex;
}

void Cwiat::List_font_Click(int index) {
  StringList& theme = store_.List_Un[2];
  // Any index other than 0 means the size list.
  tk::ListBox& list = *List_font[index == 0 ? 0 : 1];
  if (list.selected() < 0) return;
  const std::string chosen = list.selectedText();
  // Leaves before anything is written, so marking a substitute family during loading does not
  // replace the theme's font name.
  if (index == 0 && markingShownFont_) return;
  if (index == 0) {
    Text_Cv[0]->fontName = chosen;
    theme.set(theme::kFontName, chosen);
    return;
  }
  double size = 0;
  if (StrictNumber(chosen, size)) Text_Cv[0]->fontSize = static_cast<float>(size);
  // The entry is taken from the preview's size, not from the chosen text, so text that is not a
  // number stores the size already on show. It is stored as a whole number.
  theme.set(theme::kFontSize, IntegerText(ToInt32(Text_Cv[0]->fontSize)));
}

void Cwiat::Option1_Click(int index) {
  // Checked before the index is narrowed to a byte and used in the arrays.
  if (index < 0 || index >= kTargets) return;
  const StringList& theme = store_.List_Un[2];
  CurrentTarget = static_cast<std::uint8_t>(index);
  for (int j = 0; j < 3; ++j) {
    std::int32_t component = 0;
    // A component that does not parse leaves its slider where the previous target put it, and that
    // value then goes into CurrentColour.
    if (StrictInteger(theme.at(theme::TargetComponent(index, j)), component)) Slider1[j]->value = component;
  }
  CurrentColour = SliderColour();
  Otdelni_Update();
}

void Cwiat::Slider1_Scroll(int index) {
  if (index < 0 || index > 2) return;
  StringList& theme = store_.List_Un[2];
  // Both forms are written: Option1_Click reads the components back when the target is chosen
  // again, and Opredeli_cwqt reads the packed colour at loading. With target 1 and sliders at 255,
  // 128 and 0, moving green stores 128 as its component and 33023 as the colour.
  theme.set(theme::TargetComponent(CurrentTarget, index), IntegerText(Slider1[index]->value));
  CurrentColour = SliderColour();
  theme.set(theme::TargetColour(CurrentTarget), IntegerText(CurrentColour));
  Otdelni_Update();
}

void Cwiat::mnu_zapis_Click() {
  // The hook is optional and runs while the chooser is still open; the edits are already in the
  // theme list by then.
  if (onSave) onSave();
  Close();
}

// Edits made so far stay in the theme list, because the handlers wrote them at once.
void Cwiat::mnu_Otkaz_Click() { Close(); }

}  // namespace lesson
