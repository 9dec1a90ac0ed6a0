#pragma once
// Colours as 32-bit values red + 256 * green + 65536 * blue (layout 0x00BBGGRR).

#include <cstdint>

namespace lesson {

using Colour = std::int32_t;

constexpr Colour RGB(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
// Components come from the low three bytes, also for negative (system) colours.
constexpr int RedOf(Colour c) { return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu); }
constexpr int GreenOf(Colour c) { return static_cast<int>((static_cast<std::uint32_t>(c) >> 8) & 0xFFu); }
constexpr int BlueOf(Colour c) { return static_cast<int>((static_cast<std::uint32_t>(c) >> 16) & 0xFFu); }

}  // namespace lesson
