// The main window's companions: its picture at full size and its content text in the statement viewer.
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_gra.h"
#include "workspace/tavin_zad.h"

#include <cstddef>

namespace lesson {

void Tavin::Picture_Ur_Click() {
  // Below 1: nothing, or the placeholder, is shown.
  if (ShownPicture < 1) return;
  LessonStore& s = store();
  const PictureHolder* holder = nullptr;
  const auto n = static_cast<std::size_t>(ShownPicture);
  if (ShownPictureKind == 1 && n < s.Grafika_G.size()) holder = &s.Grafika_G[n];
  if (ShownPictureKind == 2 && n < s.Grafika_W.size()) holder = &s.Grafika_W[n];
  if (!holder) return;
  const float width = ToInt16(holder->width);
  const float height = holder->height;
  const tk::Geometry& box = Picture_Ur[0]->geometry;
  if (box.width > width && box.height > height) return;
  session_.tavin_Gra().ShowFullSize(*holder, width, height, width + 2 * Tavin_Gra::kMargin,
                                    height + 2 * Tavin_Gra::kMargin, *this);
}

void Tavin::mnu_Fokus_Click() {
  Text_U[2]->SetText(Text_U[1]->text());
  session_.tavin_Zad().ShowText(Text_U[2]->text(), true, Text_U[1]->fontSize, *this);
}

}  // namespace lesson
