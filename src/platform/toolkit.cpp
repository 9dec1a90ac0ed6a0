/*
 * Carries out the longer state changes of windows and controls and runs their handlers. Each
 * control enters itself in its window's list and each window in its desktop's, as raw pointers
 * that the destructors take out again through the owner, so the owner has to outlive what it
 * lists. Setters and user events store the new state before they call a click, resize or close
 * handler, so that handler already reads the new values. Changes of shown state are counted in a
 * revision that a view compares.
 */
#include "platform/toolkit.h"

#include <algorithm>

namespace lesson::tk {

Control::Control(Window& owner, std::string name, Geometry geometry)
    : geometry(revision_, geometry), owner_(&owner), name_(std::move(name)) {
  owner.controls_.push_back(this);
  CountChange(owner.revision_);
}

Control::~Control() {
  auto& list = owner_->controls_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  CountChange(owner_->revision_);
}

TextBox::TextBox(Window& owner, std::string name, Geometry geometry, std::string* storage)
    : Control(owner, std::move(name), geometry), text_(storage ? storage : &own_) {}

void TextBox::GotFocus() {
  if (onGotFocus) onGotFocus();
}

ListBox::ListBox(Window& owner, std::string name, Geometry geometry, StringList* list, StringList::Order order)
    : Control(owner, std::move(name), geometry), own_(order), list_(list ? list : &own_) {
  selectionClearings_ = list_->clearings();
}

int ListBox::selected() const {
  // A clearing since the last choice voids the selection without the list having to know its
  // boxes: selected_ may still hold 2, but the counters differ, so the result is -1 even if the
  // list was refilled.
  if (selectionClearings_ != list_->clearings()) return -1;
  return selected_ < list_->count() ? selected_ : -1;
}

void ListBox::SetSelected(int position) {
  if (position < -1 || position >= count()) position = -1;
  // Compared with selected(), not selected_: after a clearing the old position counts as a new
  // choice, so setting it again runs the handler.
  if (position == selected()) return;
  Changed();
  selected_ = position;
  selectionClearings_ = list_->clearings();
  if (position >= 0 && onClick) onClick();
}

void ListBox::UserClick(int position) {
  if (!enabled || position < 0 || position >= count()) return;
  if (position != selected_) Changed();
  selected_ = position;
  selectionClearings_ = list_->clearings();
  if (onClick) onClick();
}

const std::string& Table::cell(int row, int column) const {
  static const std::string kNone;
  if (row < 0 || row >= rowCount() || column < 0) return kNone;
  const auto& cells = rows_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : kNone;
}

void Table::SetContents(std::vector<std::string> headers, Rows rows) {
  if (headers == headers_ && rows == rows_) return;
  headers_ = std::move(headers);
  rows_ = std::move(rows);
  ++contentsRevision_;
  // Columns are bounded by the headers, not by the cells of a row: with 3 headers a selection in
  // column 2 stays and one in column 3 is dropped.
  if (selectedRow_ >= rowCount() || selectedColumn_ >= static_cast<int>(headers_.size()))
    selectedRow_ = selectedColumn_ = -1;
  Changed();
}

void Table::SetSelected(int row, int column) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= static_cast<int>(headers_.size())) row = column = -1;
  if (row == selectedRow_ && column == selectedColumn_) return;
  selectedRow_ = row;
  selectedColumn_ = column;
  Changed();
}

void Table::UserClick(int row, int column) {
  if (!enabled || row < 0 || row >= rowCount() || column < 0 || column >= static_cast<int>(headers_.size())) return;
  SetSelected(row, column);
  if (onClick) onClick();
}

Window::Window(Desktop& desktop, std::string name, float designClientWidth, float designClientHeight)
    : desktop_(&desktop),
      name_(std::move(name)),
      clientWidth_(designClientWidth),
      clientHeight_(designClientHeight),
      outerWidth_(designClientWidth + desktop.frameWidth),
      outerHeight_(designClientHeight + desktop.frameHeight) {
  desktop.windows_.push_back(this);
  CountChange(revision_);
}

Window::~Window() {
  auto& list = desktop_->windows_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Windows that this one opened would otherwise keep a dangling pointer and return it from
  // owner().
  for (Window* owned : list)
    if (owned->owner_ == this) owned->owner_ = nullptr;
  CountChange(revision_);
}

void Window::ShowOver(Window& owner) {
  owner_ = &owner;
  // Counted even when the window is visible already, where Show() alone would change nothing.
  ++frontRequests_;
  CountChange(revision_);
  Show();
}

void Window::SetOuterSize(float width, float height) {
  CountChange(revision_);
  outerWidth_ = width;
  outerHeight_ = height;
  // A frame larger than the window leaves 0: an outer width of 100 with a frame of 120 gives 0,
  // not -20.
  clientWidth_ = std::max(0.0f, width - desktop_->frameWidth);
  clientHeight_ = std::max(0.0f, height - desktop_->frameHeight);
  if (onResize) onResize();
}

void Window::Close() {
  CountChange(revision_);
  visible_ = false;
  // Only marks the window. The object lives on while the handler runs, and WindowSlot::Get() later
  // hands a closed window to the desktop for destruction.
  closed_ = true;
  if (onClosed) onClosed();
}

void Window::UserResized(float clientWidth, float clientHeight, float outerWidth, float outerHeight) {
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  outerWidth_ = outerWidth;
  outerHeight_ = outerHeight;
  if (onResize) onResize();
}

bool Window::UserRequestedClose() {
  if (!closeBox) return false;
  if (onQueryClose && !onQueryClose()) return false;
  Close();
  return true;
}

void OptionButton::UserClick() {
  if (!enabled) return;
  for (Control* c : window().controls()) {
    auto* other = dynamic_cast<OptionButton*>(c);
    // Unchecked by plain assignment, so the click handlers of the other options do not run.
    if (other && other != this && other->group == group) other->checked = false;
  }
  checked = true;
  if (onClick) onClick();
}

}  // namespace lesson::tk
