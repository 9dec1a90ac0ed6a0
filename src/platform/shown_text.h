#pragma once
// A name or text from outside (a file's or a folder's name, what a file holds) as the programs print
// it on a terminal or show it in a window.

#include <cstddef>
#include <string>
#include <string_view>

namespace lesson {

// At most `most` characters of `bytes` (then "…" and the full length), with every control character and
// every byte that is not UTF-8 written as \xNN, and every mark that turns the direction of the text or
// breaks its line (U+202E, U+2066, U+2028 and their kin) as \uNNNN, so nothing reaches a terminal raw
// and the line reads as it stands.
std::string Shown(std::string_view bytes, std::size_t most = 40);

}  // namespace lesson
