#pragma once
// SHA-256 of a byte string, written out as 64 lower-case hex digits: how a run records which settings
// file it read.

#include <string>
#include <string_view>

namespace lesson::places {

std::string Sha256Hex(std::string_view bytes);

}  // namespace lesson::places
