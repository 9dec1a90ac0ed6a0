#pragma once
// The desktop services of a Qt session: real modal message boxes, the system clipboard, the installed
// fonts, pop-up menus and quitting.

#include "platform.h"

#include <QMetaObject>
#include <QStringList>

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
  // Set when another program has put something on the clipboard (or the selection) since it was last
  // emptied; emptying an empty clipboard costs a round trip to the display server for nothing.
  QMetaObject::Connection clipboardWatch_;
  bool clipboardDirty_ = true;
  bool selectionDirty_ = true;
  int callsSinceClear_ = 0;
  QMetaObject::Connection clipboardWatch_;
};

// The installed font families, each once by its own name, sorted.
QStringList InstalledFamilies();

// Loads Qt's own Bulgarian texts, so that dialog buttons read "Да" and "Не".
void InstallBulgarianTranslations();

}  // namespace lesson::qt
