// Opening the statement viewer on a text, at the font size the student chose there last.
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_zad.h"
#include "workspace/workspace_session.h"

namespace lesson {

void Tavin_Zad::ShowText(std::string text, bool readOnly, float shownSize, tk::Window& owner,
                         std::function<void()> onEdit) {
  Obsho_Pole->readOnly = readOnly;
  onEdit_ = readOnly ? nullptr : std::move(onEdit);
  Obsho_Pole->SetText(std::move(text));
  // The size the student chose is remembered by its position, read strictly; one that is not a position
  // of the list leaves the current size as it is. Before any choice the view enlarges from the start.
  int p = -1;
  double position = 0;
  if (!session_.viewerSizeChosen)
    p = PositionOfSize(shownSize * kOpeningEnlargement);
  else if (StrictNumber(session_.store.List_Ur[1].at(work::kViewerSizePosition), position))
    p = ToInt16(position);
  if (p >= 0 && p < List_Font->count()) {
    openingSize_ = true;
    List_Font->SetSelected(p);
    openingSize_ = false;
  }
  ShowOver(owner);
}

void Tavin_Zad::StopPassingEdits() {
  onEdit_ = nullptr;
  Obsho_Pole->readOnly = true;
}

int Tavin_Zad::PositionOfSize(double size) const {
  const StringList& sizes = session_.store.List_Font;
  for (int p = 0; p < sizes.count(); ++p)
    if (LeadingNumber(sizes.at(p)) >= size) return p;
  return sizes.count() - 1;
}

}  // namespace lesson
