#include "config/solution_cipher.h"

namespace lesson {

namespace {

// Key of the character at position `position` (from 1) of a plain line.
unsigned char KeyAt(std::size_t position) {
  return static_cast<unsigned char>(kCipherOffset + static_cast<int>(position % kCipherCycle));
}

char Combine(char c, std::size_t position) {
  return static_cast<char>(static_cast<unsigned char>(c) ^ KeyAt(position));
}

}  // namespace

std::string DecipherLine(std::string_view stored) {
  if (stored.empty()) return {};
  // Reading the stored line backwards gives the enciphered characters in order; its first character,
  // the filler, comes last and is dropped.
  std::string plain;
  plain.reserve(stored.size() - 1);
  std::size_t position = 0;
  for (std::size_t k = stored.size() - 1; k >= 1; --k) plain += Combine(stored[k], ++position);
  return plain;
}

std::string EncipherLine(std::string_view plain, char filler) {
  std::string stored(plain.size() + 1, filler);
  for (std::size_t i = 0; i < plain.size(); ++i) stored[plain.size() - i] = Combine(plain[i], i + 1);
  return stored;
}

}  // namespace lesson
