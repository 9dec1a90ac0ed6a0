// Opening the statement viewer on a text, at the font size the student chose there last.
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_zad.h"
#include "workspace/workspace_session.h"

namespace lesson {

void Tavin_Zad::ShowText(std::string text, bool readOnly, tk::Window& owner) {
  Obsho_Pole->readOnly = readOnly;
  Obsho_Pole->SetText(std::move(text));
  // The remembered position is read strictly; one that is not a position of the list leaves the
  // current size as it is.
  double position = 0;
  if (StrictNumber(session_.store.List_Ur[1].at(work::kViewerSizePosition), position)) {
    const int p = ToInt16(position);
    if (p >= 0 && p < List_Font->count()) List_Font->SetSelected(p);
  }
  ShowOver(owner);
}

}  // namespace lesson
