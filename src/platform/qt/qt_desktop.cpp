#include "platform/qt/qt_desktop.h"

#include "platform/qt/qt_shape_strip.h"
#include "platform/qt/window_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lesson::qt {

namespace {

QAccessibleInterface* GraphicAccessible(const QString& key, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (key != QLatin1String("QWidget") || !widget || !widget->property(kGraphicProperty).toBool()) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Graphic);
}

// An icon made when it is first drawn or measured.
class DeferredIcon : public QIconEngine {
 public:
  explicit DeferredIcon(std::function<QIcon()> make) : make_(std::move(make)) {}
  QIconEngine* clone() const override { return new DeferredIcon(*this); }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }

 private:
  const QIcon& Icon() {
    if (!icon_) icon_ = make_();
    return *icon_;
  }
  std::function<QIcon()> make_;
  std::optional<QIcon> icon_;
};

// Menu bars are reached from the keyboard as desktop users expect: Alt pressed and released alone
// (and F10, below) moves into the menu bar, the arrow keys move between the items and into a menu,
// Enter opens a menu or runs a command, Escape goes back to the field that had the focus.
class KeyboardMenuStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // The menu bar's extension button, shown only when the bar is too narrow for its menus, gets its
  // icon when it is first drawn: looking the icon's file up at once would load every image format.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton && !option)
      return QIcon(new DeferredIcon([this, icon, widget] { return QProxyStyle::standardIcon(icon, nullptr, widget); }));
    return QProxyStyle::standardIcon(icon, option, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

QtDesktop::QtDesktop(tk::Desktop& desktop) : desktop_(desktop) {
  if (!dynamic_cast<KeyboardMenuStyle*>(QApplication::style()))
    QApplication::setStyle(new KeyboardMenuStyle(QStyleFactory::create(QApplication::style()->name())));
  qApp->installEventFilter(this);
  static const bool graphics = (QAccessible::installFactory(GraphicAccessible), true);
  (void)graphics;
}

bool QtDesktop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
    for (auto& [window, view] : views_)
      if (view->menuBar() == watched && view->LeaveMenuBar()) return true;
    return false;
  }
  if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat()) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  const auto view = std::find_if(views_.begin(), views_.end(), [target](const auto& v) {
    return target && (v.second.get() == target || v.second->isAncestorOf(target));
  });
  if (view == views_.end()) return false;
  view->second->ToggleMenuBar();
  return true;
}

QtDesktop::~QtDesktop() {
  for (auto& [window, view] : views_) view->CloseForGood();
  views_.clear();
}

void QtDesktop::Dispatch(const std::function<void()>& event) { Run(event, true); }

void QtDesktop::DispatchTick(const std::function<void()>& event) { Run(event, false); }

void QtDesktop::Run(const std::function<void()>& event, bool everything) {
  if (ended_) return;
  ++depth_;
  event();
  --depth_;
  if (ended_) return;
  // Windows closed by a handler are destroyed only once no handler of theirs can still be running.
  Push(everything);
  if (depth_ == 0) desktop_.CollectClosed();
}

void QtDesktop::End() {
  ended_ = true;
  for (auto& [window, view] : views_) view->hide();
}

void QtDesktop::Sync() { Push(true); }

void QtDesktop::Push(bool everything) {
  if (ended_) return;
  // After a tick that counted no change anywhere, only state no revision counts can need a push; most
  // ticks change nothing shown, and cost this one comparison.
  const std::uint64_t changes = ShownChanges();
  if (!everything && pushedChanges_ == changes &&
      std::none_of(views_.begin(), views_.end(), [](const auto& v) { return v.second->UncountedStateChanged(); }))
    return;
  pushedChanges_ = changes;
  // Views of windows that no longer exist, or that are closed, go first.
  for (auto it = views_.begin(); it != views_.end();) {
    const auto& live = desktop_.windows();
    const bool exists = std::find(live.begin(), live.end(), it->first) != live.end();
    if (!exists || it->first->closed()) {
      // A click on one of the view's own widgets may have closed the window, and that widget's event
      // is still running: the view goes once control is back in the event loop, and until then none
      // of its signals (timers included) reaches the model, whose window is about to be destroyed.
      WindowView* view = it->second.release();
      view->CloseForGood();
      for (QObject* child : view->findChildren<QObject*>()) child->blockSignals(true);
      view->deleteLater();
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  for (tk::Window* window : desktop_.windows()) {
    if (window->closed()) continue;
    auto it = views_.find(window);
    if (it == views_.end()) {
      // A window gets its widgets when it is first shown (or its timer first runs), not when it is
      // created hidden: until then nothing of it can be seen.
      const bool timing = std::any_of(window->timers.begin(), window->timers.end(),
                                      [](const tk::Timer* t) { return t->enabled.get(); });
      if (!window->visible() && !timing) continue;
      it = views_.emplace(window, std::make_unique<WindowView>(*this, *window)).first;
    }
    it->second->Sync(everything);
  }
}

QWidget* QtDesktop::WidgetOf(const tk::Window& window) const {
  const auto it = views_.find(&window);
  return it == views_.end() ? nullptr : it->second.get();
}

QWidget* QtDesktop::WidgetOf(const tk::Control& control) const {
  const auto it = views_.find(&control.window());
  return it == views_.end() ? nullptr : it->second->ControlWidget(control);
}

QMenu* QtDesktop::MenuOf(const tk::Window& window, const tk::MenuItem& menu) const {
  const auto it = views_.find(&window);
  return it == views_.end() ? nullptr : it->second->MenuWidget(menu);
}

}  // namespace lesson::qt