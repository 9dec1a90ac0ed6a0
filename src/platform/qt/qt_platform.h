#pragma once
// The desktop services of a Qt session: real modal message boxes, the system clipboard, the installed
// fonts, pop-up menus and quitting.

#include "platform/platform.h"

#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QStringList>

#include <string>

namespace lesson::qt {

class QtDesktop;

class QtPlatform : public Platform {
 public:
  explicit QtPlatform(QtDesktop& desktop);
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;
  MessageAnswer ShowMessageBox(const MessageBoxRequest& request) override;
  void EmptyClipboard() override;
  std::vector<std::string> InstalledFonts() override;
  std::string ShownFontFamily(const std::string& name) override;
  void PopupMenu(tk::Window& window, tk::MenuItem& menu) override;
  void Quit() override;
  std::optional<std::string> ChooseFile(const FileChoice& choice) override;

 private:
  QtDesktop& desktop_;
  // Emptying calls between two takes of the clipboard whatever was reported: ten seconds of ticks.
  static constexpr int kCallsBetweenTakes = 100;
  // Per mode (clipboard, selection): the empty data the program put there, while it is still there
  // (the clipboard deletes it when someone else takes the clipboard), and whether a change was reported
  // since.
  QPointer<QMimeData> held_[2];
  bool stale_[2] = {true, true};
  // Whether the display has a selection besides the clipboard (X11 has; it does not change).
  bool selection_ = false;
  // Whether the program runs natively on Wayland, where taking the clipboard fails while unfocused.
  bool wayland_ = false;
  bool taking_ = false;
  int callsSinceTaken_ = 0;
  QMetaObject::Connection clipboardWatch_;
};

// The installed font families, each once by its own name, sorted.
QStringList InstalledFamilies();

// Whether Qt's Wayland platform module is installed; asked before the application object exists.
bool HasWaylandModule();

// While it lives, Qt's own end of a program whose desktop it cannot reach (an X server that does not
// answer: Qt aborts with an English message) writes `line` on the error output instead and ends with
// status 1, and so does a start that has not reached the desktop after ten seconds (a display that
// takes the connection and never answers). Qt's other messages in that span are held back, and passed
// on when the guard ends.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(std::string line);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

// Loads Qt's own Bulgarian texts, so that dialog buttons read "Да" and "Не".
void InstallBulgarianTranslations();

}  // namespace lesson::qt
