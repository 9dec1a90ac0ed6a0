#include "platform/qt/window_view.h"

#include "platform/qt/qt_shape_strip.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/views/check_box_view.h"
#include "platform/qt/views/label_view.h"
#include "platform/qt/views/list_box_view.h"
#include "platform/qt/views/option_button_view.h"
#include "platform/qt/views/picture_box_view.h"
#include "platform/qt/views/progress_bar_view.h"
#include "platform/qt/views/shape_view.h"
#include "platform/qt/views/table_view.h"
#include "platform/qt/views/text_box_view.h"
#include "platform/qt/views/track_bar_view.h"
#include "platform/qt/views/view_support.h"
#include "platform/qt/window_manager_hints.h"

#include <QAction>
#include <QApplication>
#include <QChar>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPalette>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <typeinfo>

namespace lesson::qt {

class WindowView::Surface : public QWidget {
 public:
  explicit Surface(WindowView* view) : QWidget(view), view_(view) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // A press is the window's only on its free surface: one that a control under the pointer let
    // through (a text field's right button, which opens the field's own menu) is the control's.
    if (childAt(e->position().toPoint())) return;
    const int button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::LeftButton ? 1 : 4;
    view_->desktop_.Dispatch([this, button] { view_->window_.UserMouseDown(button); });
  }

 private:
  WindowView* view_;
};

WindowView::WindowView(ViewHost& desktop, tk::Window& window) : desktop_(desktop), window_(window) {
  setObjectName(QString::fromStdString(window.name()));
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (window.closeBox) flags |= Qt::WindowCloseButtonHint;
  if (window.toolWindow) flags |= Qt::Tool;
  setWindowFlags(flags);
  surface_ = new Surface(this);
  if (window.scrollable) {
    // The surface grows to what its controls reach; the window shows a part of it and scrolls.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(surface_);
    scroll_->viewport()->installEventFilter(this);
    setCentralWidget(scroll_);
  } else {
    setCentralWidget(surface_);
  }
  QObject::connect(menuBar(), &QMenuBar::triggered, this, [this] { LeaveMenuBar(); });
  // None of the lesson's windows can be iconified or rolled up: a lab desktop may have no way back.
  KeepUnhidden(this, [this] { return window_.maximised; });
  frameCheck_.setSingleShot(true);
  QObject::connect(&frameCheck_, &QTimer::timeout, this, [this] { KeepOnScreen(); });
}

void WindowView::Sync(bool everything) {
  const bool windowChanged = everything || window_.revision() != pushedRevision_;
  pushedRevision_ = window_.revision();
  if (windowChanged) SyncOwnLook();
  SyncTimers(everything);
  // A hidden window is brought up to date when it is shown.
  if (window_.visible()) {
    SyncMenus(everything);
    SyncControls(everything);
  }
  if (windowChanged || isVisible() != window_.visible()) SyncVisibility();
}

bool WindowView::UncountedStateChanged() const {
  return window_.visible() && std::any_of(uncounted_.begin(), uncounted_.end(),
                                          [](const ControlView* view) { return view->UncountedStateChanged(); });
}

QWidget* WindowView::ControlWidget(const tk::Control& c) const {
  const auto it = controls_.find(&c);
  return it == controls_.end() ? nullptr : it->second->widget();
}

void WindowView::ToggleMenuBar() {
  if (LeaveMenuBar()) return;
  QMenuBar* bar = menuBar();
  const QList<QAction*> actions = bar->actions();
  const auto first = std::find_if(actions.begin(), actions.end(),
                                  [](QAction* a) { return a->isVisible() && a->isEnabled() && !a->isSeparator(); });
  if (first == actions.end()) return;
  beforeMenuBar_ = QApplication::focusWidget();
  bar->setFocus(Qt::MenuBarFocusReason);
  bar->setActiveAction(*first);
}

bool WindowView::LeaveMenuBar() {
  if (!beforeMenuBar_ || !menuBar()->hasFocus() || QApplication::activePopupWidget()) return false;
  menuBar()->setActiveAction(nullptr);
  beforeMenuBar_->setFocus(Qt::MenuBarFocusReason);
  beforeMenuBar_ = nullptr;
  return true;
}

QMenu* WindowView::MenuWidget(const tk::MenuItem& item) const {
  for (const ActionView& view : actions_)
    if (view.item == &item) return view.action->menu();
  return nullptr;
}

void WindowView::closeEvent(QCloseEvent* e) {
  if (closing_) {
    e->accept();
    return;
  }
  e->ignore();
  desktop_.Dispatch([this] { window_.UserRequestedClose(); });
}

bool WindowView::eventFilter(QObject* watched, QEvent* e) {
  // The shown part of a scrolled surface narrows when a scroll bar comes: the model hears of it.
  if (scroll_ && watched == scroll_->viewport() && e->type() == QEvent::Resize) ReportSize();
  return QMainWindow::eventFilter(watched, e);
}

void WindowView::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  ReportSize();
  if (!frameWatch_.hasExpired()) frameCheck_.start(kFrameCheckMs);
}

void WindowView::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  if (!frameWatch_.hasExpired()) frameCheck_.start(kFrameCheckMs);
}

void WindowView::WatchFrame() {
  frameWatch_.setRemainingTime(kFrameWatchMs);
  frameCheck_.start(kSettleMs);
}

void WindowView::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // A maximised window first takes the whole screen as its own size, so "Restore" would give it that
  // size again with its title bar above the screen: as the window manager frames it anew, it is
  // brought within the screen.
  if (e->type() == QEvent::WindowStateChange &&
      (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized) &&
      !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    WatchFrame();
}

void WindowView::keyPressEvent(QKeyEvent* e) {
  // Escape that no control took (none of the lesson's controls takes it) reaches the window.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && window_.onEscape) {
    e->accept();
    desktop_.Dispatch([this] { window_.UserPressedEscape(); });
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void WindowView::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  shown_ = true;
  // The size a window shown again settles at, should no resize follow its showing.
  QTimer::singleShot(kSettleMs, this, [this] { ReportSize(); });
}

void WindowView::ReportSize() {
  // A window manager takes its frame away from a window it hides, which changes the size Qt reports;
  // nobody sees a hidden window, so its size reaches the model only when it is shown again (the
  // first placement, before the window was ever shown, counts).
  if (!isVisible() && shown_) return;
  const QWidget* client = scroll_ ? scroll_->viewport() : surface_;
  const float cw = desktop_.ToTwips(client->width()), ch = desktop_.ToTwips(client->height());
  const float ow = desktop_.ToTwips(frameGeometry().width()), oh = desktop_.ToTwips(frameGeometry().height());
  if (cw == window_.clientWidth() && ch == window_.clientHeight()) return;
  knownOuterWidth_ = ow;
  knownOuterHeight_ = oh;
  desktop_.Dispatch([this, cw, ch, ow, oh] { window_.UserResized(cw, ch, ow, oh); });
}

void WindowView::CloseForGood() {
  closing_ = true;
  close();
}

void WindowView::KeepOnScreen() {
  QScreen* screen = this->screen();
  if (!screen || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
  const QRect free = screen->availableGeometry();
  const QRect frame = frameGeometry();
  if (free.contains(frame)) return;
  const QSize frameExtra = frame.size() - size();
  const QSize fitting = size().boundedTo(free.size() - frameExtra);
  if (fitting != size()) resize(fitting);
  const QSize outer = fitting + frameExtra;
  move(std::clamp(frame.x(), free.left(), free.right() + 1 - outer.width()),
       std::clamp(frame.y(), free.top(), free.bottom() + 1 - outer.height()));
}

void WindowView::SyncOwnLook() {
  if (caption_ != window_.caption) {
    caption_ = window_.caption;
    setWindowTitle(TitleText(*caption_));
  }
  if (back_ != window_.backColour) {
    back_ = window_.backColour;
    QPalette palette = surface_->palette();
    palette.setColor(QPalette::Window, ToColour(back_));
    surface_->setPalette(palette);
    surface_->setAutoFillBackground(true);
  }
}

void WindowView::SyncControls(bool everything) {
  // The controls in the window's order, each with its view once it has one; rebuilt only when
  // controls came or went.
  if (ordered_.size() != window_.controls().size() ||
      !std::equal(ordered_.begin(), ordered_.end(), window_.controls().begin(),
                  [](const auto& shown, const tk::Control* c) { return shown.first == c; }))
    OrderViews();
  for (std::size_t i = 0; i < ordered_.size(); ++i) {
    auto& [control, view] = ordered_[i];
    if (!view) {
      // A control gets its widget when it is first shown: until then nothing of it can be seen.
      if (!control->visible) continue;
      view = MakeView(i);
      view->SyncNow();
    } else if (everything) {
      view->SyncNow();
    } else {
      view->SyncIfChanged();
    }
  }
  if (scroll_) {
    // The surface reaches as far as its shown controls, with a margin of the window's own colour.
    int right = 0, bottom = 0;
    for (const auto& [control, view] : ordered_) {
      if (!control->visible) continue;
      const tk::Geometry& g = control->geometry;
      right = std::max(right, desktop_.ToPixels(g.left + g.width));
      bottom = std::max(bottom, desktop_.ToPixels(g.top + g.height));
    }
    const QSize reach(right + kScrollMargin, bottom + kScrollMargin);
    if (surface_->minimumSize() != reach) surface_->setMinimumSize(reach);
  }
}

void WindowView::OrderViews() {
  for (auto it = controls_.begin(); it != controls_.end();) {
    const auto& live = window_.controls();
    it = std::find(live.begin(), live.end(), it->first) == live.end() ? controls_.erase(it) : std::next(it);
  }
  ordered_.clear();
  for (tk::Control* c : window_.controls()) {
    const auto it = controls_.find(c);
    ordered_.emplace_back(c, it == controls_.end() ? nullptr : it->second.get());
  }
  uncounted_.clear();
  for (const auto& [control, view] : ordered_)
    if (view && view->KeepsUncountedState()) uncounted_.push_back(view);
}

ControlView* WindowView::MakeView(std::size_t position) {
  tk::Control* c = ordered_[position].first;
  std::unique_ptr<ControlView> view;
  if (auto* label = dynamic_cast<tk::Label*>(c))
    view = std::make_unique<LabelView>(desktop_, *label, surface_);
  else if (auto* text = dynamic_cast<tk::TextBox*>(c))
    view = std::make_unique<TextBoxView>(desktop_, *text, surface_);
  else if (auto* list = dynamic_cast<tk::ListBox*>(c))
    view = std::make_unique<ListBoxView>(desktop_, *list, surface_);
  else if (auto* table = dynamic_cast<tk::Table*>(c))
    view = std::make_unique<TableView>(desktop_, *table, surface_);
  else if (auto* pic = dynamic_cast<tk::PictureBox*>(c))
    view = std::make_unique<PictureBoxView>(desktop_, *pic, surface_);
  else if (auto* shape = dynamic_cast<tk::Shape*>(c))
    view = std::make_unique<ShapeView>(desktop_, *shape, StripFor(position, *shape));
  else if (auto* bar = dynamic_cast<tk::TrackBar*>(c))
    view = std::make_unique<TrackBarView>(desktop_, *bar, surface_);
  else if (auto* progress = dynamic_cast<tk::ProgressBar*>(c))
    view = std::make_unique<ProgressBarView>(desktop_, *progress, surface_);
  else if (auto* option = dynamic_cast<tk::OptionButton*>(c))
    view = std::make_unique<OptionButtonView>(desktop_, *option, surface_);
  else if (auto* check = dynamic_cast<tk::CheckBox*>(c))
    view = std::make_unique<CheckBoxView>(desktop_, *check, surface_);
  // Every kind of control the model knows has a view; one without would silently vanish.
  if (!view) {
    const std::string what = "no view for the control " + c->name() + " of type " + typeid(*c).name();
    qCritical("%s", what.c_str());
    throw std::logic_error(what);
  }
  QWidget* widget = view->widget();
  ControlView* shown = controls_.emplace(c, std::move(view)).first->second.get();
  // A field named by a label beside it is that label's buddy: a screen reader hears the label for it.
  if (c->namedBy)
    if (auto* label = qobject_cast<QLabel*>(ControlWidget(*c->namedBy))) label->setBuddy(widget);
  if (shown->KeepsUncountedState()) uncounted_.push_back(shown);
  // A shape drawn by a strip made for the shapes beside it takes the strip's place.
  if (!widget->objectName().isEmpty()) return shown;
  widget->setObjectName(QString::fromStdString(c->name()));
  const auto made = [](const auto& entry) { return entry.second != nullptr; };
  const auto before = std::find_if(std::make_reverse_iterator(ordered_.begin() + static_cast<std::ptrdiff_t>(position)),
                                   ordered_.rend(), made);
  const auto after = std::find_if(ordered_.begin() + static_cast<std::ptrdiff_t>(position) + 1, ordered_.end(), made);
  if (after != ordered_.end())
    widget->stackUnder(after->second->widget());
  else
    widget->raise();
  if (before != ordered_.rend())
    QWidget::setTabOrder(before->second->widget(), widget);
  else if (after != ordered_.end())
    QWidget::setTabOrder(widget, after->second->widget());
  return shown;
}

ShapeStrip* WindowView::StripFor(std::size_t position, const tk::Shape& shape) {
  const tk::Geometry& g = shape.geometry;
  const QRect box(desktop_.ToPixels(g.left), desktop_.ToPixels(g.top), desktop_.ToPixels(g.width),
                  desktop_.ToPixels(g.height));
  for (const std::size_t beside : {position - 1, position + 1}) {
    if (beside >= ordered_.size() || !ordered_[beside].second || !dynamic_cast<tk::Shape*>(ordered_[beside].first))
      continue;
    auto* strip = static_cast<ShapeStrip*>(ordered_[beside].second->widget());
    if (!strip->Touches(box)) continue;
    strip->Add(shape, beside > position);
    return strip;
  }
  auto* strip = new ShapeStrip(surface_);
  strip->Add(shape, true);
  return strip;
}

void WindowView::SyncMenus(bool everything) {
  if (!menusBuilt_) {
    for (tk::MenuItem* item : window_.menuBar) {
      if (item->children.empty()) {
        QAction* action = menuBar()->addAction(MenuText(*item));
        Connect(action, item);
      } else {
        QMenu* menu = menuBar()->addMenu(MenuText(*item));
        actions_.push_back({menu->menuAction(), item, item->caption, ~0ull});
        for (tk::MenuItem* child : item->children) Connect(menu->addAction(MenuText(*child)), child);
      }
    }
    AddLatinMenuKeys();
    AddLatinMnemonics(menuBar());
    for (const ActionView& view : actions_)
      if (QMenu* menu = view.action->menu()) AddLatinMnemonics(menu);
    menusBuilt_ = true;
  }
  for (auto& [action, item, caption, pushed] : actions_) {
    if (!everything && pushed == item->revision()) continue;
    pushed = item->revision();
    if (caption != item->caption) {
      caption = item->caption;
      action->setText(MenuText(*item));
    }
    if (action->isEnabled() != item->enabled) action->setEnabled(item->enabled);
    if (action->isVisible() != item->visible) action->setVisible(item->visible);
  }
}

void WindowView::AddLatinMenuKeys() {
  for (tk::MenuItem* item : window_.menuBar) {
    const std::string& caption = item->caption;
    if (item->mnemonic >= caption.size()) continue;
    const char latin = LatinKeyOf(static_cast<unsigned char>(caption[item->mnemonic]));
    if (!latin) continue;
    auto* key = new QShortcut(QKeySequence(QStringLiteral("Alt+") + QChar(QLatin1Char(latin)).toUpper()), this);
    QObject::connect(key, &QShortcut::activated, this, [this, item] {
      for (const ActionView& view : actions_)
        if (view.item == item && view.action->isEnabled() && view.action->isVisible()) {
          if (view.action->menu())
            menuBar()->setActiveAction(view.action);
          else
            view.action->trigger();  // a command of the menu bar itself
          return;
        }
    });
  }
}

void WindowView::Connect(QAction* action, tk::MenuItem* item) {
  if (!item->shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item->shortcut)));
  actions_.push_back({action, item, item->caption, ~0ull});
  QObject::connect(action, &QAction::triggered, this,
                   [this, item] { desktop_.Dispatch([item] { item->UserClick(); }); });
}

void WindowView::SyncTimers(bool everything) {
  for (tk::Timer* timer : window_.timers) {
    auto& [qtimer, pushed] = timers_[timer];
    if (qtimer && !everything && pushed == timer->revision()) continue;
    pushed = timer->revision();
    if (!qtimer) {
      qtimer = new QTimer(this);
      QObject::connect(qtimer, &QTimer::timeout, this,
                       [this, timer] { desktop_.DispatchTick([timer] { timer->Tick(); }); });
    }
    if (qtimer->interval() != timer->interval) qtimer->setInterval(timer->interval);
    if (timer->enabled && !qtimer->isActive()) qtimer->start();
    if (!timer->enabled && qtimer->isActive()) qtimer->stop();
  }
}

void WindowView::ApplyOuterSize() {
  QSize size(desktop_.ToPixels(window_.outerWidth()),
             desktop_.ToPixels(window_.outerHeight()) + menuBar()->sizeHint().height());
  // A scrolled window opens no larger than the screen's free area, its frame included.
  if (window_.scrollable && !window_.maximised)
    if (QScreen* screen = this->screen()) size = size.boundedTo(screen->availableGeometry().size() - kFrameAllowance);
  if (!window_.resizable && !window_.maximised)
    setFixedSize(size);
  else
    resize(size);
}

void WindowView::SyncVisibility() {
  const bool toFront = window_.frontRequests() != frontRequestsSeen_;
  frontRequestsSeen_ = window_.frontRequests();
  // An outer size set by code after the window was placed (a window opened again for other content)
  // is applied, and the window brought forward.
  if (placed_ && (window_.outerWidth() != knownOuterWidth_ || window_.outerHeight() != knownOuterHeight_)) {
    knownOuterWidth_ = window_.outerWidth();
    knownOuterHeight_ = window_.outerHeight();
    ApplyOuterSize();
    raise();
  }
  if (window_.visible() && !isVisible()) {
    const bool first = !placed_;
    if (first) {
      placed_ = true;
      AskTitleAndBorderOnly(this, window_.resizable, window_.maximised, window_.closeBox);
      if (!scroll_ && (window_.resizable || window_.maximised))
        surface_->setMinimumSize(desktop_.ToPixels(window_.minimumClientWidth),
                                 desktop_.ToPixels(window_.minimumClientHeight));
      knownOuterWidth_ = window_.outerWidth();
      knownOuterHeight_ = window_.outerHeight();
      ApplyOuterSize();
      if (window_.scrollable && !window_.maximised) WatchFrame();
      // A centred window opens in the middle of the screen, where the maximised workspace is.
      if (window_.centred)
        if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    }
    if (window_.maximised) {
      // Without a window manager nothing would maximise the window; take the screen ourselves. A
      // window shown again keeps the size it has: taking the screen once more would make a window
      // manager size it twice, and each size would reach the model as a resize of its own.
      if (first)
        if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
      showMaximized();
    } else {
      show();
    }
  } else if (!window_.visible() && isVisible()) {
    hide();
  }
  // The owner is named once the window is shown: Qt clears it on X when it shows a window of its own.
  if (isVisible() && window_.owner() != ownerShown_) {
    ownerShown_ = window_.owner();
    SetOwner(this, ownerShown_ ? desktop_.WidgetOf(*ownerShown_) : nullptr);
  }
  // A window asked for comes to the front with the focus, shown already or new: a window manager gives
  // none to a new tool window by itself.
  if (toFront && isVisible()) {
    raise();
    activateWindow();
  }
}

}  // namespace lesson::qt
