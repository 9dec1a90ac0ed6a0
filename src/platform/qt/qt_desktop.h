#pragma once
// Renders the toolkit model with Qt Widgets and turns Qt events into model events. After every event
// it dispatches, and before a modal message box, it pushes the model state into the widgets in one
// pass; widgets hold no state of their own beyond what the model has. After a student's event every
// shown value is compared with the model (a widget the student moved may hold what the model refused);
// after a timer tick only what the model counted as changed is pushed, so a tick that changed nothing
// costs next to nothing.

#include "platform/qt/qt_text.h"
#include "platform/qt/view_host.h"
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

class QtDesktop : public QObject, public ViewHost {
 public:
  explicit QtDesktop(tk::Desktop& desktop);
  ~QtDesktop() override;

  void Dispatch(const std::function<void()>& event) override;
  void DispatchTick(const std::function<void()>& event) override;
  // Pushes the model state into the widgets, comparing every shown value.
  void Sync();
  // Ends the session at once: every window disappears, and from now on no event reaches the model and
  // nothing is redrawn. The windows and their views stay until their owners destroy them.
  void End();
  bool ended() const { return ended_; }

  QWidget* WidgetOf(const tk::Window& window) const override;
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
  // The program-wide count of shown changes when the last push began.
  std::optional<std::uint64_t> pushedChanges_;
};

}  // namespace lesson::qt
