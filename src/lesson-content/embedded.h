#pragma once
// The lesson's texts, task lists and pictures, embedded into the program at build time from the UTF-8
// files of this folder and converted to Windows-1251.

#include <string>
#include <string_view>
#include <vector>

namespace lesson::content {

struct EmbeddedPicture {
  std::string_view format;  // "jpeg" or "gif"; empty when there is no picture
  std::string_view bytes;
};

// A text member ("Podtochki", 1): its Windows-1251 text with CR LF line breaks; empty when the lesson
// has none.
std::string_view Text(std::string_view family, int index);
// A list member ("Uslowie_L", 3): one entry per line of its file.
std::vector<std::string> List(std::string_view family, int index);
// A picture member ("Grafika_G", 2).
EmbeddedPicture Picture(std::string_view family, int index);

}  // namespace lesson::content
