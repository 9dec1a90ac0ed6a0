#pragma once
// An ordered list of Windows-1251 strings: the content of a list box and of every list of the store.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace lesson {

class StringList {
 public:
  enum class Order { Plain, Sorted };

  explicit StringList(Order order = Order::Plain) : order_(order) {}
  StringList(Order order, std::vector<std::string> entries);

  bool sorted() const { return order_ == Order::Sorted; }
  int count() const { return static_cast<int>(entries_.size()); }
  // Entry k; the empty string at or past the end (and for a negative k).
  const std::string& at(int k) const;
  // Replaces entry k when k is below the count; at (or past) the count the value is added as the last entry.
  void set(int k, std::string value);
  // Appends to a plain list; inserts in case-insensitive order of the user's locale into a sorted one,
  // after any equal entries. Returns the position of the new entry.
  int add(std::string value);
  // Appends entries that are already in this list's order and sort after its own entries (a sorted
  // list's content written in its order), comparing nothing.
  void addInOrder(const std::vector<std::string>& values);
  // Removes every entry, entry 0 included.
  void clear();
  void removeLast();
  const std::vector<std::string>& entries() const { return entries_; }

  // Counts every change, so a view can tell cheaply whether it must redraw.
  std::uint64_t revision() const { return revision_; }
  // Counts clearings; a list box forgets its selection when the list was cleared.
  std::uint64_t clearings() const { return clearings_; }

 private:
  Order order_;
  std::vector<std::string> entries_;
  std::uint64_t revision_ = 0;
  std::uint64_t clearings_ = 0;
};

}  // namespace lesson
