#include "tavin_glos.h"

#include "lesson_store.h"
#include "workspace_session.h"

namespace lesson {

Tavin_Glos::Tavin_Glos(WorkspaceSession& session)
    : tk::Window(session.desktop, "Tavin_Glos", kDesignWidth, kDesignHeight) {
  caption = W("Тип и сложност на задачи");
  backColour = RGB(0, 0, 128);
  centred = true;
  Wremena[3] =
      owner_.Make<tk::ListBox>(*this, "Wremena(3)", tk::Geometry{100, 120, 7260, 915}, &session.store.Wremena[3]);
  Wremena[3]->tooltip = W(" Описва във възходящ ред сложността на задачите ");
  Wremena[5] =
      owner_.Make<tk::ListBox>(*this, "Wremena(5)", tk::Geometry{100, 1080, 7260, 915}, &session.store.Wremena[5]);
  Wremena[5]->tooltip = W("  Описва във във взъходящ ред типа решение  на задачите ");
}

}  // namespace lesson
