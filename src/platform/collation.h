#pragma once
// Case-insensitive comparison in the user's locale, for the sorted lists.

#include <string>
#include <string_view>

namespace lesson {

// Chooses the locale of the comparison ("bg_BG", "en_US"); by default the user's locale from the
// environment. Tests pin one.
void SetCollationLocale(const std::string& locale);

// Negative, 0 or positive as a sorts before, equal to or after b; both in Windows-1251. The collator is
// made at the first comparison.
int CollateCaseInsensitive(std::string_view a, std::string_view b);

// True when the comparison's locale is Bulgarian, the order in which the lesson's own sorted lists are
// written in its content; asked without making the collator.
bool CollatesAsBulgarian();

// Whether the collator has been made (for the tests of what the start-up touches).
bool CollatorMade();

}  // namespace lesson
