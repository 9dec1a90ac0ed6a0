#pragma once
// SHA-256 of a byte string, as its 32 bytes or written out as 64 lower-case hex digits: how a run records
// which settings file it read, and how the teacher's side knows an answer's text again.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lesson::places {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

}  // namespace lesson::places
