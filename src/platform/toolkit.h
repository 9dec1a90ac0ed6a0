#pragma once
// The toolkit model: windows, controls, menus and timers as plain state with handlers.
// Geometry is in twips, colours in the 0x00BBGGRR layout, texts in Windows-1251.
// The Qt adapter renders this state and turns user events into the calls marked "user".

#include "platform/colour.h"
#include "platform/picture.h"
#include "platform/shown_changes.h"
#include "platform/string_list.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lesson::tk {

struct Geometry {
  float left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Geometry&) const = default;
};

// What Tracked's operators accept (as concepts of their template parameters, not as requires-clauses).
template <typename U, typename T>
concept AssignableTo = std::assignable_from<T&, U&&>;
template <typename U, typename T>
concept OtherThan = !std::is_same_v<std::remove_cvref_t<U>, T>;
template <typename T>
concept TestableOtherThanBool = !std::is_same_v<T, bool> && std::is_constructible_v<bool, const T&>;

// A piece of shown state that says when it changed: assigning a different value counts one change in
// the revision of the object that holds it (a control, a window, a menu item, a timer), so a view can
// tell from one number whether it has anything to redraw. It reads like the value it holds; assigning
// the value it already has counts nothing.
template <typename T>
class Tracked {
 public:
  Tracked(std::uint64_t& revision, T value) : revision_(&revision), value_(std::move(value)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked& other) { return *this = other.value_; }

  template <AssignableTo<T> U>
  Tracked& operator=(U&& value) {
    if (!(value_ == value)) {
      value_ = std::forward<U>(value);
      CountChange(*revision_);
    }
    return *this;
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  decltype(auto) operator->() const {
    if constexpr (std::is_pointer_v<T> || requires(const T& t) { t.operator->(); })
      return (value_);
    else
      return &value_;
  }
  template <TestableOtherThanBool U = T>
  explicit operator bool() const {
    return static_cast<bool>(value_);
  }

  template <typename U>
  Tracked& operator+=(const U& more) {
    T changed = value_;
    changed += more;
    return *this = std::move(changed);
  }
  template <typename U>
  Tracked& operator-=(const U& less) {
    T changed = value_;
    changed -= less;
    return *this = std::move(changed);
  }
  void clear() { *this = T(); }
  bool empty() const { return value_.empty(); }
  auto size() const { return value_.size(); }

  friend bool operator==(const Tracked& a, const Tracked& b) { return a.value_ == b.value_; }
  template <typename U>
  friend bool operator==(const Tracked& a, const U& b) {
    return a.value_ == b;
  }
  template <typename U>
  friend auto operator+(const Tracked& a, const U& b) {
    return a.value_ + b;
  }
  template <OtherThan<Tracked> U>
  friend auto operator+(const U& a, const Tracked& b) {
    return a + b.value_;
  }

 private:
  std::uint64_t* revision_;
  T value_;
};

// A control's geometry whose four values each count their changes.
struct TrackedGeometry {
  explicit TrackedGeometry(std::uint64_t& revision, Geometry g = {})
      : left(revision, g.left), top(revision, g.top), width(revision, g.width), height(revision, g.height) {}
  TrackedGeometry& operator=(const Geometry& g) {
    left = g.left;
    top = g.top;
    width = g.width;
    height = g.height;
    return *this;
  }
  operator Geometry() const { return {left, top, width, height}; }
  bool operator==(const Geometry& g) const { return Geometry(*this) == g; }
  Tracked<float> left, top, width, height;
};

class Window;
class Desktop;
class Label;

// "Name(i)": the name of element i of a control array.
inline std::string Element(const char* array, int i) { return std::string(array) + "(" + std::to_string(i) + ")"; }

class Control {
 public:
  Control(Window& owner, std::string name, Geometry geometry);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Window& window() const { return *owner_; }
  const std::string& name() const { return name_; }

  // Sets left, top, width and height in one operation.
  void Move(float left, float top, float width, float height) { geometry = Geometry{left, top, width, height}; }

  // Counts the changes of everything the control shows; it moves whenever a shown value changes. State
  // kept outside the control (a list box's list, a text box's storage) counts in its own place.
  std::uint64_t revision() const { return revision_; }

 protected:
  std::uint64_t revision_ = 0;
  // Counts one change of shown state that a subclass keeps outside the tracked values.
  void Changed() { CountChange(revision_); }

 public:
  TrackedGeometry geometry{revision_};
  Tracked<Colour> backColour{revision_, RGB(255, 255, 255)};
  Tracked<Colour> foreColour{revision_, RGB(0, 0, 0)};
  Tracked<std::string> fontName{revision_, "Times New Roman"};
  Tracked<float> fontSize{revision_, 12};
  Tracked<bool> enabled{revision_, true};
  Tracked<bool> visible{revision_, true};
  Tracked<std::string> tooltip{revision_, {}};
  // The label beside the control that names it (a text field's): a screen reader reads the label's
  // caption as the control's name, and knows the label as its label. Unset: the control's own caption,
  // or else its tooltip, names it.
  const Label* namedBy = nullptr;

 private:
  Window* owner_;
  std::string name_;
};

class Label : public Control {
 public:
  using Control::Control;
  Tracked<std::string> caption{revision_, {}};
  Tracked<bool> transparent{revision_, false};
  Tracked<bool> border{revision_, false};
  Tracked<bool> centred{revision_, false};
};

// How a text box places its lines between its left and right edges.
enum class TextAlignment { Left, Centre, Right };

class TextBox : public Control {
 public:
  TextBox(Window& owner, std::string name, Geometry geometry, std::string* storage = nullptr);

  const std::string& text() const { return *text_; }
  void SetText(std::string value) {
    if (*text_ == value) return;
    *text_ = std::move(value);
    Changed();
  }
  // True when the text lives outside the box (a store member), where it may change without the box.
  bool textHeldElsewhere() const { return text_ != &own_; }

  Tracked<bool> readOnly{revision_, false};
  Tracked<bool> multiLine{revision_, true};
  Tracked<bool> verticalScrollBar{revision_, true};
  Tracked<bool> keepSelectionVisible{revision_, false};
  Tracked<TextAlignment> alignment{revision_, TextAlignment::Left};
  // The line (from 0) that the box shows at its top whenever its text is set, so far as the text
  // reaches below it; the lines above are reached by scrolling.
  Tracked<int> firstShownLine{revision_, 0};
  // A paste takes text copied in other programs too. Off in the lesson, which keeps text from being
  // carried in from elsewhere; on in the teacher's settings window.
  bool pastesFromOtherPrograms = false;
  std::function<void()> onGotFocus;
  // Runs after every change the user makes (not after a change by code).
  std::function<void()> onChange;

  // user: the box received the input focus.
  void GotFocus();
  // user: the student changed the text.
  void UserEdited(std::string value) {
    SetText(std::move(value));
    if (onChange) onChange();
  }
  // user: the student replaced `count` bytes of the text at `offset` with `bytes` (one edit in the
  // field: typing, deleting, typing over a selection, a paste). The rest of the text stays untouched.
  void UserReplaced(std::size_t offset, std::size_t count, std::string_view bytes) {
    if (offset > text_->size()) offset = text_->size();
    if (count > text_->size() - offset) count = text_->size() - offset;
    if (text_->compare(offset, count, bytes) != 0) {
      text_->replace(offset, count, bytes);
      Changed();
    }
    if (onChange) onChange();
  }

 private:
  std::string own_;
  std::string* text_;
};

class ListBox : public Control {
 public:
  // A list box shows a list that lives elsewhere (a store list) or one of its own.
  ListBox(Window& owner, std::string name, Geometry geometry, StringList* list = nullptr,
          StringList::Order order = StringList::Order::Plain);

  StringList& list() { return *list_; }
  const StringList& list() const { return *list_; }
  int count() const { return list_->count(); }

  // The selected position, -1 when nothing is selected (also after the list was cleared).
  int selected() const;
  const std::string& selectedText() const { return list_->at(selected()); }
  // By code: a different position runs the click handler at once; the same position runs nothing;
  // -1 clears the selection without running it.
  void SetSelected(int position);
  // user: a click on an entry runs the handler even for the entry already selected.
  void UserClick(int position);

  std::function<void()> onClick;
  // Whether a key that moves to an entry chooses it, as in a list whose choice only shows something.
  // In a list whose choice starts, switches or closes something the arrows only move, and Enter or
  // Space chooses.
  bool arrowsChoose = true;

 private:
  StringList own_;
  StringList* list_;
  int selected_ = -1;
  std::uint64_t selectionClearings_ = 0;
};

// A grid of texts with a caption over each column, chosen one cell at a time (a gradebook).
class Table : public Control {
 public:
  using Control::Control;
  using Rows = std::vector<std::vector<std::string>>;

  const std::vector<std::string>& headers() const { return headers_; }
  const Rows& rows() const { return rows_; }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const std::string& cell(int row, int column) const;
  // By code: new contents; a selection that still lies inside them stays. Counts a change only when
  // something differs.
  void SetContents(std::vector<std::string> headers, Rows rows);

  // The chosen cell, -1 and -1 when none.
  int selectedRow() const { return selectedRow_; }
  int selectedColumn() const { return selectedColumn_; }
  // By code: chooses a cell (or none, with -1) without running the handler.
  void SetSelected(int row, int column);
  // user: a click on a cell runs the handler, also for the cell already chosen.
  void UserClick(int row, int column);
  std::function<void()> onClick;

  // Counts the changes of the contents alone, so that a view rebuilds only when they change.
  std::uint64_t contentsRevision() const { return contentsRevision_; }

 private:
  std::vector<std::string> headers_;
  Rows rows_;
  int selectedRow_ = -1, selectedColumn_ = -1;
  std::uint64_t contentsRevision_ = 0;
};

class PictureBox : public Control {
 public:
  using Control::Control;
  Tracked<Picture> picture{revision_, nullptr};
  std::function<void()> onClick;
  // user: a click with the primary button.
  void UserClick() {
    if (onClick && enabled) onClick();
  }
};

class Shape : public Control {
 public:
  enum class Kind { Circle, Oval };
  enum class Border { Solid, Dotted };
  using Control::Control;
  Tracked<Kind> kind{revision_, Kind::Oval};
  Tracked<Border> border{revision_, Border::Solid};
  Tracked<Colour> fillColour{revision_, RGB(0, 0, 0)};
};

// A horizontal track bar from 0 to 255, moved in steps of 1 (arrow keys) and 10 (page keys).
class TrackBar : public Control {
 public:
  using Control::Control;
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 255;
  static constexpr int kSmallStep = 1;
  static constexpr int kLargeStep = 10;
  Tracked<int> value{revision_, 0};
  // Runs on every move, also while the thumb is dragged.
  std::function<void()> onScroll;
  // user: the thumb is now at this value.
  void UserMoved(int to) {
    if (!enabled) return;
    value = to < kMinimum ? kMinimum : to > kMaximum ? kMaximum : to;
    if (onScroll) onScroll();
  }
};

// A bar that shows how far a piece of work has come: `value` of `maximum` done. It takes no input.
class ProgressBar : public Control {
 public:
  using Control::Control;
  Tracked<int> value{revision_, 0};
  Tracked<int> maximum{revision_, 100};
};

// A round option button. Options of one window with the same group number exclude each other.
class OptionButton : public Control {
 public:
  using Control::Control;
  Tracked<std::string> caption{revision_, {}};
  Tracked<bool> checked{revision_, false};
  int group = 0;
  std::function<void()> onClick;
  // user: a click checks this option, unchecks the others of its group and runs the handler (also
  // when the option was checked already).
  void UserClick();
};

// A square check box with its caption beside it.
class CheckBox : public Control {
 public:
  using Control::Control;
  Tracked<std::string> caption{revision_, {}};
  Tracked<bool> checked{revision_, false};
  std::function<void()> onClick;
  // user: a click turns the box over and runs the handler.
  void UserClick() {
    if (!enabled) return;
    checked = !checked;
    if (onClick) onClick();
  }
};

class MenuItem {
 public:
  MenuItem(std::string name, std::string caption) : name(std::move(name)), caption(revision_, std::move(caption)) {}
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  // Counts the changes of the item's caption, enabled and visible state.
  std::uint64_t revision() const { return revision_; }

 private:
  std::uint64_t revision_ = 0;

 public:
  std::string name;
  Tracked<std::string> caption;
  Tracked<bool> enabled{revision_, true};
  Tracked<bool> visible{revision_, true};
  // The caption's character (its byte offset in the Windows-1251 caption) that Alt with that key
  // opens the item by, underlined; none by default, so a caption is shown exactly as written.
  std::size_t mnemonic = std::string::npos;
  // A key combination that chooses the item from anywhere in its window, in the portable form "Ctrl+S",
  // "Ctrl+Shift+S"; empty for none. Set before the window is first shown.
  std::string shortcut;
  std::vector<MenuItem*> children;
  std::function<void()> onClick;
  // user: the item was chosen.
  void UserClick() {
    if (onClick && enabled && visible) onClick();
  }
};

class Timer {
 public:
  explicit Timer(std::string name, int intervalMs = 100) : name(std::move(name)), interval(revision_, intervalMs) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  // Counts the changes of the interval and of the enabled state.
  std::uint64_t revision() const { return revision_; }

 private:
  std::uint64_t revision_ = 0;

 public:
  std::string name;
  Tracked<int> interval;
  Tracked<bool> enabled{revision_, false};
  std::function<void()> onTick;
  // user (the clock): one tick; runs the handler when the timer is enabled.
  void Tick() {
    if (enabled && onTick) onTick();
  }
};

class Window {
 public:
  Window(Desktop& desktop, std::string name, float designClientWidth, float designClientHeight);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Desktop& desktop() const { return *desktop_; }
  const std::string& name() const { return name_; }

  // Counts the changes of what the window itself shows: caption, colour, visibility, outer size.
  std::uint64_t revision() const { return revision_; }

 private:
  std::uint64_t revision_ = 0;

 public:
  Tracked<std::string> caption{revision_, {}};
  Tracked<Colour> backColour{revision_, RGB(128, 0, 0)};
  Tracked<std::string> fontName{revision_, "Times New Roman"};
  Tracked<float> fontSize{revision_, 12};
  bool maximised = false;
  bool closeBox = true;
  bool resizable = false;
  // The controls lie on a surface as large as they reach; a smaller window scrolls it, and the client
  // size is the part shown.
  bool scrollable = false;
  bool toolWindow = false;
  bool centred = false;
  // The smallest client size that the user may give a window that is resizable or maximised (and so
  // resizable once restored), in twips; 0 for none. Below it a layout kept in proportion to the window
  // would cut its labels short.
  float minimumClientWidth = 0, minimumClientHeight = 0;
  bool visible() const { return visible_; }
  bool closed() const { return closed_; }

  // Client size (ScaleWidth, ScaleHeight) and outer size, in twips.
  float clientWidth() const { return clientWidth_; }
  float clientHeight() const { return clientHeight_; }
  float outerWidth() const { return outerWidth_; }
  float outerHeight() const { return outerHeight_; }
  // By code: sets the outer size; the client size follows the frame the adapter reports.
  void SetOuterSize(float width, float height);

  void Show() {
    if (!visible_) CountChange(revision_);
    visible_ = true;
  }
  void Hide() {
    if (visible_) CountChange(revision_);
    visible_ = false;
  }
  // Shows the window as one that `owner` opened, or, when it is shown already, brings it to the front
  // with the focus: a command chosen again shows its window again. The window stays above its owner,
  // as a dialog stays above the window that opened it.
  void ShowOver(Window& owner);
  // The window that last opened it (nullptr for none, or once that window is gone), and how often a
  // window asked for it to come to the front.
  Window* owner() const { return owner_; }
  std::uint64_t frontRequests() const { return frontRequests_; }
  // Ends the window: hidden at once and destroyed after the event being handled (see WindowSlot).
  void Close();

  // user: the window's client area now has this size; runs the resize handler.
  void UserResized(float clientWidth, float clientHeight, float outerWidth, float outerHeight);
  // user: a close request from the window manager; false when the window refuses it.
  bool UserRequestedClose();
  // user: a mouse button went down on the window's own surface (1 left, 2 right).
  void UserMouseDown(int button) {
    if (onMouseDown) onMouseDown(button);
  }
  // user: Escape, which no control of the window took.
  void UserPressedEscape() {
    if (onEscape) onEscape();
  }

  std::function<void()> onResize;
  // Asked before a close request from the window manager is granted; false keeps the window open.
  std::function<bool()> onQueryClose;
  std::function<void(int button)> onMouseDown;
  std::function<void()> onEscape;
  std::function<void()> onClosed;

  const std::vector<Control*>& controls() const { return controls_; }
  std::vector<MenuItem*> menuBar;
  std::vector<Timer*> timers;

 private:
  friend class Control;
  Desktop* desktop_;
  std::string name_;
  std::vector<Control*> controls_;
  bool visible_ = false;
  bool closed_ = false;
  Window* owner_ = nullptr;
  std::uint64_t frontRequests_ = 0;
  float clientWidth_, clientHeight_, outerWidth_, outerHeight_;
};

// Every live window, in creation order, for the adapter; and the windows closed during the current
// event, destroyed when it ends.
class Desktop {
 public:
  const std::vector<Window*>& windows() const { return windows_; }
  void Bury(std::unique_ptr<Window> window) { graveyard_.push_back(std::move(window)); }
  // Called after each dispatched event.
  void CollectClosed() { graveyard_.clear(); }
  // Frame size that the adapter adds around a client area, in twips; used by SetOuterSize.
  float frameWidth = 0, frameHeight = 0;

 private:
  friend class Window;
  std::vector<Window*> windows_;
  std::vector<std::unique_ptr<Window>> graveyard_;
};

// Holds a window that is created on first use (running its load procedure once) and destroyed by
// closing; the next use creates it again.
template <typename W>
class WindowSlot {
 public:
  using Factory = std::function<std::unique_ptr<W>()>;
  explicit WindowSlot(Factory factory) : factory_(std::move(factory)) {}

  W& Get() {
    if (window_ && window_->closed()) window_->desktop().Bury(std::move(window_));
    if (!window_) {
      window_ = factory_();
      window_->Load();
    }
    return *window_;
  }
  bool Exists() const { return window_ && !window_->closed(); }
  W* IfExists() { return Exists() ? window_.get() : nullptr; }

 private:
  Factory factory_;
  std::unique_ptr<W> window_;
};

}  // namespace lesson::tk
