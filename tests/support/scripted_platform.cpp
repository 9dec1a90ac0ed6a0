#include "scripted_platform.h"

#include "toolkit.h"

namespace lesson {

void ScriptedPlatform::PopupMenu(tk::Window&, tk::MenuItem& menu) { popups.push_back(menu.name); }

}  // namespace lesson
