#include "tools/encipher_command.h"

#include "config/solution_cipher.h"
#include "platform/cp1251.h"
#include "tools/bounded_read.h"

#include <string>
#include <utility>
#include <vector>

namespace lesson::tool {

namespace {

constexpr int kDone = 0;
constexpr int kInputTrouble = 1;
constexpr int kBadRequest = 2;

// The next line of `in` without its line end (LF or CR LF); false at the end of the input. `left` counts
// down the bytes the input may still have; a byte beyond them ends the reading with `left` at -1.
bool ReadLine(std::FILE* in, std::string& line, long long& left) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    if (--left < 0) return false;
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// The stored form must come back unchanged through the UTF-8 of the lesson's text files and must stay
// one line.
bool Carried(const std::string& stored) {
  if (stored.find_first_of("\r\n") != std::string::npos) return false;
  const auto back = cp1251::FromUtf8(cp1251::ToUtf8(stored));
  return !back.firstBad && back.text == stored;
}

// The number (from 1) of the character that starts at byte `offset` of a UTF-8 line.
std::size_t CharacterAt(const std::string& utf8, std::size_t offset) {
  std::size_t number = 1;
  for (std::size_t k = 0; k < offset && k < utf8.size(); ++k)
    if ((static_cast<unsigned char>(utf8[k]) & 0xC0) != 0x80) ++number;
  return number;
}

void Report(std::FILE* err, int number, const std::string& what) {
  std::fprintf(err, "lesson-settings: ред %d: %s\n", number, what.c_str());
}

}  // namespace

int EncipherCommand(std::FILE* in, std::FILE* out, std::FILE* err) {
  std::vector<std::string> stored;
  bool failed = false;
  std::string line;
  long long left = static_cast<long long>(kLongestDescription);
  for (int number = 1; ReadLine(in, line, left); ++number) {
    const auto plain = cp1251::FromUtf8(line);
    if (plain.firstBad) {
      Report(err, number,
             "знак " + std::to_string(CharacterAt(line, *plain.firstBad)) +
                 " не може да се запише в кодовата таблица Windows-1251 (или редът не е в UTF-8)");
      failed = true;
      continue;
    }
    std::string enciphered = EncipherLine(plain.text);
    if (!Carried(enciphered)) {
      Report(err, number, "шифрованият ред съдържа знак, който текстовете на урока не могат да пренесат");
      failed = true;
      continue;
    }
    stored.push_back(std::move(enciphered));
  }
  if (left < 0) {
    std::fprintf(err, "lesson-settings: входът е по-дълъг от %zu байта, а повече не се приема; нищо не е изведено.\n",
                 kLongestDescription);
    return kInputTrouble;
  }
  if (failed) {
    std::fputs("lesson-settings: нищо не е изведено.\n", err);
    return kBadRequest;
  }
  for (const std::string& s : stored) {
    std::fputs(cp1251::ToUtf8(s).c_str(), out);
    std::fputc('\n', out);
  }
  return kDone;
}

}  // namespace lesson::tool
