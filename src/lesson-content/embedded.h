#pragma once
// The lesson's texts, task lists and pictures, embedded into the program at build time from the UTF-8
// files that manifest.txt lists, converted to Windows-1251.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lesson::content {

enum class Kind { Text, List, Picture };

// One line of the manifest: which member of the store the file fills.
struct Member {
  Kind kind;
  std::string_view family;  // "Podtochki", "Uslowie_L", "Grafika_G"...
  int index;
};

// Every member the lesson's content fills, in the manifest's order.
std::span<const Member> Members();

struct EmbeddedPicture {
  std::string_view format;  // "jpeg" or "gif"; empty when there is no picture
  std::string_view bytes;
  float width = 3495;  // the size at which it is shown, in twips
  float height = 3495;
};

// A text member ("Podtochki", 1): its Windows-1251 text with CR LF line breaks; empty when the lesson
// has none.
std::string_view Text(std::string_view family, int index);
// A list member ("Uslowie_L", 3): one entry per line of its file.
std::vector<std::string> List(std::string_view family, int index);
// A picture member ("Grafika_G", 2).
EmbeddedPicture Picture(std::string_view family, int index);

}  // namespace lesson::content
