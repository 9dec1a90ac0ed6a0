#pragma once
// The adapter's edge for text: the lesson's Windows-1251 strings as Qt strings and back, and captions,
// menu texts and window titles as Qt shows them, with the keys that their marked letters lie on.

#include "platform/toolkit.h"

#include <QString>

#include <string>

class QWidget;

namespace lesson::qt {

QString ToQt(const std::string& windows1251);
std::string FromQt(const QString& text);
// A caption for a menu item or a button: every "&" shows as itself, none marks a shortcut letter.
QString CaptionText(const std::string& caption);
// A menu item's caption with its mnemonic character marked for Qt (and every other "&" shown as such).
QString MenuText(const tk::MenuItem& item);
// The Latin key that a Cyrillic letter (Windows-1251) lies on in the Bulgarian phonetic layout, so that
// a letter marked in a caption works whichever of the two layouts is on; 0 for a letter without one.
char LatinKeyOf(unsigned char c);
// A menu, a menu bar or a box of buttons takes the Latin key of its items' and buttons' Cyrillic marked
// letters as that letter: "о" for "&Отвори…" in a menu, Alt+D for "&Да" in a message box.
void AddLatinMnemonics(QWidget* widget);
// A window title shown exactly as written (Qt would take "[*]" for its modified-document mark).
QString TitleText(const std::string& caption);
}  // namespace lesson::qt
