#pragma once
// Renders the toolkit model with Qt Widgets and turns Qt events into model events. After every event
// it dispatches, and before a modal message box, it pushes the model state into the widgets in one
// pass; widgets hold no state of their own beyond what the model has. After a student's event every
// shown value is compared with the model (a widget the student moved may hold what the model refused);
// after a timer tick only what the model counted as changed is pushed, so a tick that changed nothing
// costs next to nothing.

#include "platform/toolkit.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

namespace lesson::qt {

class WindowView;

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
// True while a text field reads the clipboard for a paste; emptying the clipboard waits until then.
bool ClipboardReadInProgress();

class QtDesktop : public QObject {
 public:
  explicit QtDesktop(tk::Desktop& desktop);
  ~QtDesktop() override;

  // Runs a model event, then destroys the windows it closed and redraws.
  void Dispatch(const std::function<void()>& event);
  // Runs a timer's tick like Dispatch, pushing only the state that the model counted as changed.
  void DispatchTick(const std::function<void()>& event);
  // Pushes the model state into the widgets, comparing every shown value.
  void Sync();
  // Ends the session at once: every window disappears, and from now on no event reaches the model and
  // nothing is redrawn. The windows and their views stay until their owners destroy them.
  void End();
  bool ended() const { return ended_; }

  // Twips to pixels at the screen's logical resolution, and back.
  int ToPixels(float twips) const;
  float ToTwips(int pixels) const;

  // The widget that shows a model window (nullptr when it has none yet).
  QWidget* WidgetOf(const tk::Window& window) const;
  // The widget that shows a model control (nullptr when it has none yet).
  QWidget* WidgetOf(const tk::Control& control) const;
  // The menu of the window's menu bar that shows this model menu (nullptr when it has none).
  QMenu* MenuOf(const tk::Window& window, const tk::MenuItem& menu) const;

  tk::Desktop& model() { return desktop_; }

 protected:
  // F10 moves into the active window's menu bar, as Alt does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(const std::function<void()>& event, bool everything);
  void Push(bool everything);

  tk::Desktop& desktop_;
  std::map<const tk::Window*, std::unique_ptr<WindowView>> views_;
  int depth_ = 0;
  bool ended_ = false;
  double dpi_ = 96;
  // The program-wide count of shown changes when the last push began.
  std::optional<std::uint64_t> pushedChanges_;
};

}  // namespace lesson::qt
