#pragma once
// What the windows need from the desktop beyond the toolkit model.

#include <optional>
#include <string>
#include <vector>

namespace lesson {

namespace tk {
class Window;
class MenuItem;
}  // namespace tk

// SaveDiscardCancel: the question about unsaved changes, "Запиши", "Не записвай" and "Отказ" (Escape).
enum class MessageButtons { Ok, YesNo, SaveDiscardCancel };
enum class MessageIcon { None, Critical };
enum class MessageAnswer { Ok, Yes, No, Save, Discard, Cancel };

struct MessageBoxRequest {
  std::string title;  // Windows-1251
  std::string text;   // Windows-1251, lines joined with CR LF
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  MessageAnswer defaultButton = MessageAnswer::Ok;
};

// A file to open or to save as, chosen by the user.
struct FileChoice {
  std::string title;         // Windows-1251
  std::string proposedName;  // a file name in the file system's own encoding
  bool forSaving = false;
  // Windows-1251, the kinds of file offered: "Описания (*.txt);;Всички файлове (*)"; empty for
  // settings files.
  std::string filter;
  bool folder = false;  // a folder is chosen, not a file
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Modal: returns when the student has closed the box. Timers keep ticking meanwhile.
  virtual MessageAnswer ShowMessageBox(const MessageBoxRequest& request) = 0;
  virtual void EmptyClipboard() = 0;
  // Names of the installed screen fonts (Windows-1251).
  virtual std::vector<std::string> InstalledFonts() = 0;
  // The installed family that is drawn for a font name (the name itself when it is installed).
  virtual std::string ShownFontFamily(const std::string& name) { return name; }
  // Opens the menu's children as a pop-up menu at the mouse position; returns when it has closed
  // (after the chosen item's handler has run).
  virtual void PopupMenu(tk::Window& window, tk::MenuItem& menu) = 0;
  // Ends the lesson at once: its windows go and no handler runs after the one that called Quit, which
  // returns at once; then the program ends. A box open at that moment closes as if declined (No, or
  // Ok for a message), and one that a handler still running asks afterwards is not shown and answers
  // the same at once.
  virtual void Quit() = 0;
  // Modal: the name of the file the user chose, or nothing when the choice was cancelled.
  virtual std::optional<std::string> ChooseFile(const FileChoice&) { return std::nullopt; }
};

}  // namespace lesson
