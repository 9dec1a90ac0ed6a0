#include "workspace/tavin_gra.h"

#include "store/lesson_store.h"
#include "workspace/workspace_session.h"

namespace lesson {

Tavin_Gra::Tavin_Gra(WorkspaceSession& session)
    : tk::Window(session.desktop, "Tavin_Gra", kDesignWidth, kDesignHeight), session_(session) {
  caption = W("Пълен размер на графиката");
  backColour = RGB(134, 0, 0);
  toolWindow = true;
  closeBox = true;
  resizable = false;
  // Escape closes it, as its close box does and as it closes the other small windows.
  onEscape = [this] { UserRequestedClose(); };
  Grafika_G[0] = owner_.Make<tk::PictureBox>(*this, "Grafika_G(0)", tk::Geometry{20, 20, 3495, 3495});
  Grafika_G[0]->backColour = RGB(134, 0, 0);
}

void Tavin_Gra::ShowFullSize(const PictureHolder& holder, float width, float height, float outerWidth,
                             float outerHeight, tk::Window& owner) {
  // Copied first: the holder may be the display slot itself.
  const tk::Picture picture = holder.picture;
  PictureHolder& slot = session_.store.Grafika_G[0];
  slot.picture = picture;
  slot.width = width;
  slot.height = height;
  tk::PictureBox& box = *Grafika_G[0];
  box.geometry.width = width;
  box.geometry.height = height;
  box.picture = picture;
  SetOuterSize(outerWidth, outerHeight);
  ShowOver(owner);
}

}  // namespace lesson
