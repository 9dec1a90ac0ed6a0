// The main window's "Цвят/шрифт" and the painting of the lesson's windows from the theme list.

#include "appearance/cwiat.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"
#include "workspace/tavin_zad.h"
#include "workspace/window_parts.h"

#include <vector>

namespace lesson {

void Tavin::mnu_Cwqt_Click() {
  StoreCurrentTheme();
  session_.cwiat().ShowOver(*this);
}

// Theme entries 1, 2, 3, 11, 7 and 15, in this order, from the window as it looks now; then the
// chooser is shown (created and loaded when it is not open).
void Tavin::StoreCurrentTheme() {
  StringList& theme = store().List_Un[2];
  const tk::TextBox& topic = *Text_U[0];
  theme.set(theme::kFontName, topic.fontName);
  theme.set(theme::kFontSize, DecimalText(topic.fontSize));
  theme.set(theme::kWindowColour, IntegerText(backColour));
  theme.set(theme::kTextColour, IntegerText(topic.foreColour));
  theme.set(theme::kTextBoxColour, IntegerText(topic.backColour));
  theme.set(theme::kButtonColour, IntegerText(Label_U[3]->backColour));
  session_.cwiat().ShowOver(*this);
}

void Tavin::ApplyTheme() {
  StringList& theme = store().List_Un[2];
  Tavin_n& workspace = session_.tavin_n();
  // A viewer the student closed is created again (hidden); its load paints it from the theme first.
  Tavin_Zad& viewer = session_.tavin_Zad();

  Colour window = 0;
  if (StrictInteger(theme.at(theme::kWindowColour), window)) {
    backColour = window;
    workspace.backColour = window;
    viewer.backColour = window;
    Label_U[1]->backColour = window;
    Label_U[2]->backColour = window;
    Picture_Ur[0]->backColour = window;
    workspace.Picture_Un[0]->backColour = window;
  }
  Colour buttons = 0;
  if (StrictInteger(theme.at(theme::kButtonColour), buttons)) {
    Label_U[0]->backColour = buttons;
    Label_U[3]->backColour = buttons;
  }

  // The text fields in painting order; the viewer's field takes the colours but keeps its own font.
  std::vector<tk::Control*> fields = {Text_U[0], Text_U[1], List_Ur[0], viewer.Obsho_Pole};
  for (int i = 0; i <= 4; ++i) fields.push_back(workspace.Text_Un[i]);
  Colour back = 0, fore = 0;
  const bool backKnown = StrictInteger(theme.at(theme::kTextBoxColour), back);
  const bool foreKnown = StrictInteger(theme.at(theme::kTextColour), fore);
  for (tk::Control* c : fields)
    if (backKnown) c->backColour = back;
  for (tk::Control* c : fields)
    if (foreKnown) c->foreColour = fore;

  if (Cwiat* chooser = session_.ChooserExists() ? &session_.cwiat() : nullptr)
    theme.set(theme::kFontName, chooser->Text_Cv[0]->fontName);
  double size = 0;
  const bool sizeKnown = StrictNumber(theme.at(theme::kFontSize), size);
  for (tk::Control* c : fields) {
    if (c == viewer.Obsho_Pole) continue;
    c->fontName = theme.at(theme::kFontName);
    if (sizeKnown) c->fontSize = static_cast<float>(size);
  }
}

}  // namespace lesson
