#pragma once
// lesson-settings encipher: the stored (enciphered) form of task lines, for a lesson that carries its
// task texts enciphered (flag 31 on).

#include <cstdio>

namespace lesson::tool {

// Reads UTF-8 lines from `in` and writes the stored form of each to `out`, in UTF-8. A line that
// Windows-1251 cannot hold, or whose stored form a lesson text cannot carry, is reported on `err`
// with its line number; then nothing is written to `out` and the result is 2. An input longer than a
// description may be (kLongestDescription) is not read further: nothing is written and the result is 1.
// Otherwise 0.
int EncipherCommand(std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace lesson::tool
