#pragma once
// The view of a model window: a main window whose surface holds the views of its controls, its menu bar
// and its timers.

#include "platform/colour.h"
#include "platform/qt/view_host.h"
#include "platform/qt/views/control_view.h"
#include "platform/toolkit.h"

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCloseEvent;
class QEvent;
class QKeyEvent;
class QMenu;
class QMoveEvent;
class QResizeEvent;
class QScrollArea;
class QShowEvent;

namespace lesson::qt {

class ShapeStrip;

class WindowView : public QMainWindow {
 public:
  WindowView(ViewHost& desktop, tk::Window& window);

  // Pushes the window's state into its widgets: with `everything`, every value is compared with what is
  // shown; otherwise only what the model counted as changed since the last push is looked at.
  void Sync(bool everything);

  // Whether a shown control keeps state that no revision counts and that now differs from the model's.
  bool UncountedStateChanged() const;

  QWidget* ControlWidget(const tk::Control& c) const;
  // F10: the menu bar takes the keyboard with its first item marked, or gives it back to the field
  // that had it. Escape and a command run from the menu bar give it back too.
  void ToggleMenuBar();
  bool LeaveMenuBar();

  QMenu* MenuWidget(const tk::MenuItem& item) const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 public:
  void ReportSize();
  void CloseForGood();
  // Brings a window that is neither maximised nor minimised within its screen's free area, frame and
  // all, shrinking it where it is larger.
  void KeepOnScreen();

 private:
  // A window manager frames a restored or newly shown window in its own time, in one step or several:
  // for a while every move or resize it makes is followed by a check that the frame lies within the
  // screen, as is a moment without any.
  void WatchFrame();
  class Surface;

  void SyncOwnLook();

  void SyncControls(bool everything);

  void OrderViews();

  // The view of the control at `position` in the window's order, its widget stacked and reached by Tab
  // in that order among the widgets made so far: a later control lies over an earlier one.
  ControlView* MakeView(std::size_t position);

  // The strip of the shape next in the window's order when it lies against this one, else a new one.
  ShapeStrip* StripFor(std::size_t position, const tk::Shape& shape);

  void SyncMenus(bool everything);

  // Alt with the Latin key of a top menu's Cyrillic letter opens that menu (or runs that command) too:
  // Alt+F for "Файл".
  void AddLatinMenuKeys();

  void Connect(QAction* action, tk::MenuItem* item);

  void SyncTimers(bool everything);

  // The model's outer size on screen; a window that is not resizable keeps exactly that size.
  void ApplyOuterSize();

  void SyncVisibility();

  ViewHost& desktop_;
  tk::Window& window_;
  Surface* surface_;
  QScrollArea* scroll_ = nullptr;  // holds the surface of a scrollable window
  static constexpr int kScrollMargin = 10;
  // What a window manager's frame may take around a window that opens no larger than the screen.
  static inline const QSize kFrameAllowance{16, 48};
  std::optional<std::string> caption_;
  Colour back_ = -1;
  bool menusBuilt_ = false;
  bool placed_ = false;
  bool shown_ = false;               // shown at least once
  QPointer<QWidget> beforeMenuBar_;  // the field that had the keyboard before F10
  static constexpr int kSettleMs = 300;
  static constexpr int kFrameWatchMs = 5000;          // how long the frame is watched after it changed
  static constexpr int kFrameCheckMs = 100;           // the check after the last move or resize
  QDeadlineTimer frameWatch_;                         // expired while the frame is not watched
  QTimer frameCheck_;                                 // no child of the window, whose child timers are the model's
  float knownOuterWidth_ = 0, knownOuterHeight_ = 0;  // the outer size the adapter last gave the model
  bool closing_ = false;
  const tk::Window* ownerShown_ = nullptr;  // the owner last given to the window manager
  std::uint64_t frontRequestsSeen_ = 0;
  struct ActionView {
    QAction* action;
    tk::MenuItem* item;
    std::string caption;   // as last shown
    std::uint64_t pushed;  // the item's revision when last shown
  };
  std::vector<ActionView> actions_;
  std::map<const tk::Control*, std::unique_ptr<ControlView>> controls_;
  std::vector<std::pair<tk::Control*, ControlView*>> ordered_;
  std::vector<const ControlView*> uncounted_;
  struct TimerView {
    QTimer* timer = nullptr;
    std::uint64_t pushed = 0;  // the timer's revision when last applied
  };
  std::map<tk::Timer*, TimerView> timers_;
  std::uint64_t pushedRevision_ = ~0ull;
};

}  // namespace lesson::qt
