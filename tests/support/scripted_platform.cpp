/*
 * Records each pop-up menu's name without opening it; reading that name needs the complete
 * tk::MenuItem from toolkit.h.
 */
#include "support/scripted_platform.h"

#include "platform/toolkit.h"

namespace lesson {

void ScriptedPlatform::PopupMenu(tk::Window&, tk::MenuItem& menu) { popups.push_back(menu.name); }

}  // namespace lesson
