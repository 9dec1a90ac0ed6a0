#pragma once
// One program-wide count of the changes of shown state, beside the revision of each window, control,
// menu item, timer and list. A view compares the one number to learn that nothing at all changed since
// it last looked, without asking every object.

#include <cstdint>

namespace lesson {

namespace detail {
inline std::uint64_t shownChanges = 0;
}  // namespace detail

// Every change counted in any revision so far, and every window or control that came or went.
inline std::uint64_t ShownChanges() { return detail::shownChanges; }

// Counts one change in an object's own revision and in the program-wide count.
inline void CountChange(std::uint64_t& revision) {
  ++revision;
  ++detail::shownChanges;
}

}  // namespace lesson
