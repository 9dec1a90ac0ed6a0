// Build tool: turns the lesson's UTF-8 content files into a C++ source file with Windows-1251 data.
// Usage: embed_content OUTPUT.cpp CONTENT_DIR --manifest MANIFEST
//        embed_content OUTPUT.cpp CONTENT_DIR KIND:FAMILY:INDEX:RELATIVE_PATH...
// The manifest lists one member a line, "KIND FAMILY INDEX RELATIVE_PATH [WIDTHxHEIGHT]" (see
// manifest.txt). KIND is text, list or picture. Any missing or unreadable file, invalid UTF-8 or
// character that Windows-1251 cannot hold stops the build with the file and line named.

#include "platform/cp1251.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Item {
  std::string kind, family, index, path;
  std::string width = "3495", height = "3495";  // a picture's display size in twips
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "embed_content: error: " << message << "\n";
  std::exit(1);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path + ": cannot open the lesson content file");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) fail(path + ": cannot read the lesson content file");
  return bytes.str();
}

// Converts UTF-8 to Windows-1251 with LF line breaks; names the line of the first bad character.
std::string toWindows1251(const std::string& path, std::string utf8) {
  std::string normalised;
  normalised.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    normalised += utf8[i];
  }
  if (normalised.rfind("\xEF\xBB\xBF", 0) == 0) normalised.erase(0, 3);
  const auto result = lesson::cp1251::FromUtf8(normalised);
  if (result.firstBad) {
    const std::size_t at = *result.firstBad;
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (normalised[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(normalised[i]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    std::string shown;
    for (std::size_t i = at; i < normalised.size() && i < at + 4; ++i) {
      if (i > at && (static_cast<unsigned char>(normalised[i]) & 0xC0) != 0x80) break;
      shown += normalised[i];
    }
    fail(path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": the character \"" + shown +
         "\" is not valid UTF-8 or cannot be written in Windows-1251");
  }
  return result.text;
}

constexpr const char* kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

bool isNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The manifest's members; a line that does not fit stops the build with the line named.
std::vector<Item> readManifest(const std::string& path) {
  std::istringstream lines(readFile(path));
  std::vector<Item> items;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    Item item;
    std::string size, rest;
    fields >> item.kind >> item.family >> item.index >> item.path >> size >> rest;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (item.path.empty() || !isNumber(item.index) || !rest.empty())
      fail(where + "expected KIND FAMILY INDEX FILE [WIDTHxHEIGHT]");
    if (!size.empty()) {
      const std::size_t x = size.find('x');
      if (item.kind != "picture" || x == std::string::npos) fail(where + "a size is WIDTHxHEIGHT, for a picture");
      item.width = size.substr(0, x);
      item.height = size.substr(x + 1);
      if (!isNumber(item.width) || !isNumber(item.height)) fail(where + "a size is WIDTHxHEIGHT in twips");
    }
    items.push_back(item);
  }
  return items;
}

void emitBytes(std::ostream& out, const std::string& bytes) {
  out << '"';
  int column = 0;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n') {
      out << "\\n\"\n    \"";
      column = 0;
      continue;
    }
    if (column > 100) {
      out << "\"\n    \"";
      column = 0;
    }
    if (b == '"' || b == '\\') {
      out << '\\' << c;
      column += 2;
    } else if (b == '?') {
      out << "\\?";  // no trigraphs
      column += 2;
    } else if (b >= 0x20 && b < 0x7F) {
      out << c;
      ++column;
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", b);
      out << octal;
      column += 4;
    }
  }
  out << '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: embed_content OUTPUT.cpp CONTENT_DIR ITEM...");
  const std::string output = argv[1];
  const std::string folder = argv[2];
  std::vector<Item> items;
  if (argc == 5 && std::string(argv[3]) == "--manifest") items = readManifest(argv[4]);
  for (int i = 3; i < argc && items.empty(); ++i) {
    std::string argument = argv[i];
    Item item;
    std::istringstream parts(argument);
    std::getline(parts, item.kind, ':');
    std::getline(parts, item.family, ':');
    std::getline(parts, item.index, ':');
    std::getline(parts, item.path);
    if (item.path.empty()) fail("malformed item " + argument);
    items.push_back(item);
  }

  std::ostringstream texts, lists, pictures, members, body;
  int counter = 0;
  for (const auto& item : items) {
    const std::string path = folder + "/" + item.path;
    const std::string raw = readFile(path);
    const std::string id = "item" + std::to_string(counter++);
    if (item.family.empty() || item.family.find_first_not_of(kNameCharacters) != std::string::npos)
      fail("malformed member name \"" + item.family + "\" for " + item.path);
    const std::string kind = item.kind == "text" ? "Text" : item.kind == "list" ? "List" : "Picture";
    members << "    {Kind::" << kind << ", \"" << item.family << "\", " << item.index << "},\n";
    if (item.kind == "text") {
      std::string text = toWindows1251(path, raw);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      std::string crlf;
      for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
      }
      body << "const char " << id << "[] = ";
      emitBytes(body, crlf);
      body << ";\n";
      texts << "    {\"" << item.family << "\", " << item.index << ", {" << id << ", sizeof " << id << " - 1}},\n";
    } else if (item.kind == "list") {
      std::string text = toWindows1251(path, raw);
      std::vector<std::string> lines;
      std::string line;
      for (const char c : text) {
        if (c == '\n') {
          lines.push_back(line);
          line.clear();
        } else {
          line += c;
        }
      }
      if (!line.empty()) lines.push_back(line);
      body << "const std::string_view " << id << "[] = {\n";
      for (const auto& l : lines) {
        body << "    std::string_view(";
        emitBytes(body, l);
        body << ", " << l.size() << "),\n";
      }
      if (lines.empty()) body << "    std::string_view(),\n";
      body << "};\n";
      lists << "    {\"" << item.family << "\", " << item.index << ", " << id << ", " << lines.size() << "},\n";
    } else if (item.kind == "picture") {
      std::string format;
      if (raw.size() > 3 && static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xD8)
        format = "jpeg";
      else if (raw.rfind("GIF8", 0) == 0)
        format = "gif";
      else
        fail(path + ": not a JPEG or GIF picture");
      body << "const unsigned char " << id << "[] = {";
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (i % 24 == 0) body << "\n    ";
        body << static_cast<int>(static_cast<unsigned char>(raw[i])) << ',';
      }
      body << "\n};\n";
      pictures << "    {\"" << item.family << "\", " << item.index << ", {\"" << format
               << "\", {reinterpret_cast<const char*>(" << id << "), sizeof " << id << "}, " << item.width << ", "
               << item.height << "}},\n";
    } else {
      fail("unknown item kind " + item.kind);
    }
  }

  std::ofstream out(output, std::ios::binary);
  out << "// Generated by embed_content from the lesson's content files. Do not edit.\n"
         "#include \"lesson-content/embedded.h\"\n\n#include <iterator>\n\nnamespace lesson::content {\nnamespace {\n\n"
      << body.str()
      << "\nstruct TextEntry { std::string_view family; int index; std::string_view text; };\n"
         "struct ListEntry { std::string_view family; int index; const std::string_view* lines; std::size_t count; };\n"
         "struct PictureEntry { std::string_view family; int index; EmbeddedPicture picture; };\n"
         "const Member kMembers[] = {\n"
      << members.str()
      << "    {Kind::Text, \"\", -1},\n};\n"
         "const TextEntry kTexts[] = {\n"
      << texts.str() << "    {\"\", -1, {}},\n};\nconst ListEntry kLists[] = {\n"
      << lists.str() << "    {\"\", -1, nullptr, 0},\n};\nconst PictureEntry kPictures[] = {\n"
      << pictures.str()
      << "    {\"\", -1, {}},\n};\n\n}  // namespace\n\n"
         "std::span<const Member> Members() { return {kMembers, std::size(kMembers) - 1}; }\n\n"
         "std::string_view Text(std::string_view family, int index) {\n"
         "  for (const auto& e : kTexts) if (e.family == family && e.index == index) return e.text;\n"
         "  return {};\n}\n\n"
         "std::vector<std::string> List(std::string_view family, int index) {\n"
         "  for (const auto& e : kLists)\n"
         "    if (e.family == family && e.index == index) return std::vector<std::string>(e.lines, e.lines + "
         "e.count);\n"
         "  return {};\n}\n\n"
         "EmbeddedPicture Picture(std::string_view family, int index) {\n"
         "  for (const auto& e : kPictures) if (e.family == family && e.index == index) return e.picture;\n"
         "  return {};\n}\n\n}  // namespace lesson::content\n";
  if (!out) fail(output + ": cannot write");
  return 0;
}
