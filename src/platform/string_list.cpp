/*
 * Holds a list of strings, kept as given or in collation order, and counts its changes through
 * CountChange so that a view can compare numbers instead of entries.
 */
#include "platform/string_list.h"

#include "platform/collation.h"
#include "platform/shown_changes.h"

#include <algorithm>
#include <utility>

namespace lesson {

namespace {
const std::string kEmpty;
}

StringList::StringList(Order order, std::vector<std::string> entries) : order_(order) {
  if (order_ == Order::Plain) {
    entries_ = std::move(entries);
  } else {
    // Entries are placed one by one, each counted as a change.
    for (auto& e : entries) add(std::move(e));
  }
}

const std::string& StringList::at(int k) const {
  if (k < 0 || k >= count()) return kEmpty;
  return entries_[static_cast<std::size_t>(k)];
}

void StringList::set(int k, std::string value) {
  CountChange(revision_);
  if (k >= 0 && k < count()) {
    entries_[static_cast<std::size_t>(k)] = std::move(value);
  } else if (k >= count()) {
    // An index past the end leaves no gap: set(9, ...) on three entries stores at 3.
    entries_.push_back(std::move(value));
  }
}

int StringList::add(std::string value) {
  CountChange(revision_);
  if (order_ == Order::Plain) {
    entries_.push_back(std::move(value));
    return count() - 1;
  }
  // Binary search relies on entries_ being in order already; a value equal to those at 0 and 1
  // lands at 2.
  const auto place =
      std::upper_bound(entries_.begin(), entries_.end(), value,
                       [](const std::string& a, const std::string& b) { return CollateCaseInsensitive(a, b) < 0; });
  // Taken before the insertion, which invalidates `place`.
  const auto position = place - entries_.begin();
  entries_.insert(place, std::move(value));
  return static_cast<int>(position);
}

void StringList::addInOrder(const std::vector<std::string>& values) {
  if (values.empty()) return;
  // A whole batch counts as one change.
  CountChange(revision_);
  entries_.insert(entries_.end(), values.begin(), values.end());
}

void StringList::clear() {
  CountChange(revision_);
  ++clearings_;
  entries_.clear();
}

void StringList::removeLast() {
  if (entries_.empty()) return;
  CountChange(revision_);
  entries_.pop_back();
}

}  // namespace lesson
