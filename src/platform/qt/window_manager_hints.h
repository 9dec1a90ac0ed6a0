#pragma once
// What the lesson's windows ask of a window manager, and what they undo when one does it all the same:
// a title and a border only (no minimise box, no window menu), an owned window kept above the window
// that opened it, and a window that a window manager iconifies or rolls up brought back at once. On X
// this is said in the window's own properties; elsewhere only Qt's transient parent names the owner.

#include <functional>

class QWidget;

namespace lesson::qt {

// Asks for a title and a border only, and for the functions moving, resizing (when `resizable`),
// maximising (when `maximised`: the window is shown maximised) and closing (when `closeBox`); called
// before the window is first shown.
void AskTitleAndBorderOnly(QWidget* window, bool resizable, bool maximised, bool closeBox);

// Makes `window` one that `owner` owns (nullptr: none): a window manager keeps it above its owner.
void SetOwner(QWidget* window, QWidget* owner);

// From now on, whenever a window manager iconifies or rolls `window` up, it is brought back at once:
// maximised again when `maximised()` says so, else to its normal state, in front and with the focus.
void KeepUnhidden(QWidget* window, std::function<bool()> maximised);

}  // namespace lesson::qt
