#include "platform/qt/window_manager_hints.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace lesson::qt {

namespace {

// The Motif window manager hints: which fields count, the functions, the decorations.
constexpr std::uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr std::uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMaximize = 16, kFunctionClose = 32;
constexpr std::uint32_t kDecorationBorder = 2, kDecorationTitle = 8;
// A _NET_WM_STATE request: take a state away or add one, asked by an application.
constexpr std::uint32_t kStateRemove = 0, kStateAdd = 1, kSourceApplication = 1;

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Brings a window back from an iconify or a roll-up, and asks the window manager to unroll it.
class Unhider : public QObject, public QAbstractNativeEventFilter {
 public:
  Unhider(QWidget* window, std::function<bool()> maximised)
      : QObject(window), window_(window), maximised_(std::move(maximised)) {
    window->installEventFilter(this);
    if ((x_ = X11Connection())) {
      state_ = Atom(x_, "_NET_WM_STATE");
      shaded_ = Atom(x_, "_NET_WM_STATE_SHADED");
      maximisedHorizontally_ = Atom(x_, "_NET_WM_STATE_MAXIMIZED_HORZ");
      maximisedVertically_ = Atom(x_, "_NET_WM_STATE_MAXIMIZED_VERT");
      QCoreApplication::instance()->installNativeEventFilter(this);
    }
  }
  ~Unhider() override {
    if (x_) QCoreApplication::instance()->removeNativeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != window_ || e->type() != QEvent::WindowStateChange) return false;
    const Qt::WindowStates state = window_->windowState();
    if (state & Qt::WindowMinimized) QTimer::singleShot(0, this, [this] { BringBack(); });
    return false;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !window_ || !window_->testAttribute(Qt::WA_WState_Created)) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto window = static_cast<xcb_window_t>(window_->winId());
    const int kind = event->response_type & 0x7f;
    if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
      if (change->window == window && change->atom == state_ && Shaded()) Unshade();
    } else if (kind == XCB_MAP_NOTIFY && remaximise_) {
      // Shown again after an iconify: maximised again, once Qt too has seen it shown.
      if (static_cast<const xcb_map_notify_event_t*>(message)->window == window)
        QTimer::singleShot(0, this, [this] { Remaximise(); });
    }
    return false;
  }

 private:
  void BringBack() {
    if (!window_ || !window_->isVisible() || !(window_->windowState() & Qt::WindowMinimized)) return;
    // Mapped again in the normal state first: a window manager that took the maximised state away with
    // the iconify (openbox does) is asked for it once the window is back, as a request made while the
    // window is hidden is lost.
    remaximise_ = x_ && maximised_();
    window_->setWindowState(remaximise_ || !maximised_() ? Qt::WindowNoState : Qt::WindowMaximized);
    window_->raise();
    window_->activateWindow();
  }

  void Remaximise() {
    if (!remaximise_ || !window_ || (window_->windowState() & Qt::WindowMinimized)) return;
    remaximise_ = false;
    // Asked of the window manager directly: Qt takes the window for maximised already.
    RequestState(kStateAdd, maximisedHorizontally_, maximisedVertically_);
  }

  bool Shaded() const {
    const auto window = static_cast<xcb_window_t>(window_->winId());
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x_, xcb_get_property(x_, 0, window, state_, XCB_ATOM_ATOM, 0, 64), nullptr), &std::free);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int k = 0; k < count; ++k)
      if (atoms[k] == shaded_) return true;
    return false;
  }

  void Unshade() { RequestState(kStateRemove, shaded_, XCB_ATOM_NONE); }

  // Asks the window manager to add or remove one or two states of the window.
  void RequestState(std::uint32_t action, xcb_atom_t first, xcb_atom_t second) {
    const auto window = static_cast<xcb_window_t>(window_->winId());
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x_, xcb_query_tree(x_, window), nullptr), &std::free);
    if (!tree) return;
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = state_;
    request.data.data32[0] = action;
    request.data.data32[1] = first;
    request.data.data32[2] = second;
    request.data.data32[3] = kSourceApplication;
    xcb_send_event(x_, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(x_);
  }

  QPointer<QWidget> window_;
  std::function<bool()> maximised_;
  bool remaximise_ = false;  // brought back from an iconify, to be maximised once it is shown
  xcb_connection_t* x_ = nullptr;
  xcb_atom_t state_ = XCB_ATOM_NONE, shaded_ = XCB_ATOM_NONE;
  xcb_atom_t maximisedHorizontally_ = XCB_ATOM_NONE, maximisedVertically_ = XCB_ATOM_NONE;
};

}  // namespace

void AskTitleAndBorderOnly(QWidget* window, bool resizable, bool maximised, bool closeBox) {
  xcb_connection_t* x = X11Connection();
  if (!x) return;
  const xcb_atom_t hints = Atom(x, "_MOTIF_WM_HINTS");
  if (hints == XCB_ATOM_NONE) return;
  // A maximised window lets the window manager maximise it (which resizes it), so that it is the
  // manager that fits it into the screen's free area below its title bar.
  const std::uint32_t functions = kFunctionMove | (resizable || maximised ? kFunctionResize : 0) |
                                  (maximised ? kFunctionMaximize : 0) | (closeBox ? kFunctionClose : 0);
  const std::uint32_t values[5] = {kHintsFunctions | kHintsDecorations, functions, kDecorationBorder | kDecorationTitle,
                                   0, 0};
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints, hints, 32, 5,
                      values);
  xcb_flush(x);
}

void SetOwner(QWidget* window, QWidget* owner) {
  window->winId();
  if (owner) owner->winId();
  if (QWindow* handle = window->windowHandle()) handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
  // Qt names the owner on X only for dialogs and tool windows, and only when it maps the window.
  xcb_connection_t* x = X11Connection();
  if (!x) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  if (owner) {
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
  } else {
    xcb_delete_property(x, id, XCB_ATOM_WM_TRANSIENT_FOR);
  }
  xcb_flush(x);
}

void KeepUnhidden(QWidget* window, std::function<bool()> maximised) { new Unhider(window, std::move(maximised)); }

}  // namespace lesson::qt
