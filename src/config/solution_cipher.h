#pragma once
// The cipher of enciphered task lines, shared by the lesson (which deciphers every line it shows when
// flag 31 is on) and the teacher's tool (which prepares such lines).
//
// A stored line is one filler character followed by the enciphered characters in reverse order. The
// character at position i (from 1) of the plain line is combined by exclusive or with the key
// kCipherOffset + (i mod kCipherCycle), so the keys of a line run 12, 13, ..., 17, 11, 12, ...
// Texts are Windows-1251 byte strings.

#include <string>
#include <string_view>

namespace lesson {

inline constexpr int kCipherCycle = 7;
inline constexpr int kCipherOffset = 11;

// The plain line of a stored line. An empty stored line gives the empty string.
std::string DecipherLine(std::string_view stored);

// The stored form of a plain line; DecipherLine(EncipherLine(x, f)) == x for every filler f.
std::string EncipherLine(std::string_view plain, char filler = ' ');

}  // namespace lesson
