/*
 * Builds the statement viewer and keeps its font size, colours and field geometry current. The
 * constructor wires the controls' callbacks, loading then applies the stored theme, and each
 * resize refits the field. A selected size goes to the field and into the store, where ShowText
 * finds its position at a later opening.
 */
#include "workspace/tavin_zad.h"

#include "store/lesson_store.h"
#include "workspace/workspace_session.h"

namespace lesson {

Tavin_Zad::Tavin_Zad(WorkspaceSession& session)
    : tk::Window(session.desktop, "Tavin_Zad", kDesignWidth, kDesignHeight), session_(session) {
  caption = W("Изберете желана стойност за размер на шрифта");
  backColour = RGB(128, 64, 0);
  resizable = true;
  centred = true;
  List_Font = owner_.Make<tk::ListBox>(*this, "List_Font", kSizeList, &session.store.List_Font);
  // The size list stays whole, with a margin on both sides, and below it the text field keeps at least
  // the height of one line of the list.
  minimumClientWidth = 2 * kSizeList.left + kSizeList.width;
  minimumClientHeight = kFieldTop + kBelowField + kSizeList.height / 3;
  List_Font->fontName = "Arial";
  List_Font->backColour = RGB(0, 192, 0);
  List_Font->tooltip = W(" Изберете желан размер на шрифта");
  List_Font->onClick = [this] { List_Font_Click(); };
  Obsho_Pole = owner_.Make<tk::TextBox>(*this, "Obsho_Pole", tk::Geometry{120, kFieldTop, 11500, 6915 - kFieldTop});
  Obsho_Pole->backColour = RGB(0, 128, 0);
  Obsho_Pole->tooltip = W("Настройте размерите на цялата форма чрез мишката");
  // onEdit_ is empty while the text is read-only, so it is tested at each change.
  Obsho_Pole->onChange = [this] {
    if (onEdit_) onEdit_();
  };
  onResize = [this] { Form_Resize(); };
  onEscape = [this] { UserRequestedClose(); };
}

void Tavin_Zad::Form_Load() {
  const LessonStore& s = session_.store;
  // A selected position of -1 becomes 0, the first size.
  Obsho_Pole->fontSize = static_cast<float>(LeadingNumber(s.List_Font.at(List_Font->selected() + 1)));
  Colour c = 0;
  // An entry that is not a strict integer leaves the constructor's colour in place.
  if (StrictInteger(s.List_Un[2].at(theme::kTextBoxColour), c)) Obsho_Pole->backColour = c;
  if (StrictInteger(s.List_Un[2].at(theme::kTextColour), c)) Obsho_Pole->foreColour = c;
  if (StrictInteger(s.List_Un[2].at(theme::kWindowColour), c)) backColour = c;
  FitStatementField();
}

void Tavin_Zad::List_Font_Click() {
  LessonStore& s = session_.store;
  const int p = List_Font->selected();
  if (p < 0) return;
  Obsho_Pole->fontSize = static_cast<float>(LeadingNumber(s.List_Font.at(p)));
  s.List_Ur[1].set(work::kViewerFontSize, s.List_Font.at(p));
  s.List_Ur[1].set(work::kViewerSizePosition, IntegerText(p));
  // ShowText selects a size under openingSize_; counting that as a choice would end the
  // enlargement based on the source field.
  if (!openingSize_) session_.viewerSizeChosen = true;
}

void Tavin_Zad::FitStatementField() {
  const std::int16_t r = ToInt16(Obsho_Pole->geometry.top + kBelowField);
  Obsho_Pole->geometry.width = static_cast<float>(WholePart(outerWidth() * 0.95));
  // With r = 1185 + 720 = 1905, an outer height of 6915 gives 5010; at 1905 or less the old height
  // stays, never zero or negative.
  if (outerHeight() > r) Obsho_Pole->geometry.height = static_cast<float>(WholePart(outerHeight() - r));
}

}  // namespace lesson
