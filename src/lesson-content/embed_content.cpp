// Build tool: turns the lesson's UTF-8 content files into a C++ source file with Windows-1251 data.
// Usage: embed_content OUTPUT.cpp CONTENT_DIR KIND:FAMILY:INDEX:RELATIVE_PATH...
// KIND is text, list or picture. Any missing or unreadable file, invalid UTF-8 or character that
// Windows-1251 cannot hold stops the build with the file and line named.

#include "cp1251.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Item {
  std::string kind, family, index, path;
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
  for (int i = 3; i < argc; ++i) {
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

  std::ostringstream texts, lists, pictures, body;
  int counter = 0;
  for (const auto& item : items) {
    const std::string path = folder + "/" + item.path;
    const std::string raw = readFile(path);
    const std::string id = "item" + std::to_string(counter++);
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
      pictures << "    {\"" << item.family << "\", " << item.index << ", \"" << format
               << "\", {reinterpret_cast<const char*>(" << id << "), sizeof " << id << "}},\n";
    } else {
      fail("unknown item kind " + item.kind);
    }
  }

  std::ofstream out(output, std::ios::binary);
  out << "// Generated by embed_content from the lesson's content files. Do not edit.\n"
         "#include \"embedded.h\"\n\n#include <iterator>\n\nnamespace lesson::content {\nnamespace {\n\n"
      << body.str()
      << "\nstruct TextEntry { std::string_view family; int index; std::string_view text; };\n"
         "struct ListEntry { std::string_view family; int index; const std::string_view* lines; std::size_t count; };\n"
         "struct PictureEntry { std::string_view family; int index; std::string_view format; std::string_view bytes; "
         "};\n"
         "const TextEntry kTexts[] = {\n"
      << texts.str() << "    {\"\", -1, {}},\n};\nconst ListEntry kLists[] = {\n"
      << lists.str() << "    {\"\", -1, nullptr, 0},\n};\nconst PictureEntry kPictures[] = {\n"
      << pictures.str()
      << "    {\"\", -1, {}, {}},\n};\n\n}  // namespace\n\n"
         "std::string_view Text(std::string_view family, int index) {\n"
         "  for (const auto& e : kTexts) if (e.family == family && e.index == index) return e.text;\n"
         "  return {};\n}\n\n"
         "std::vector<std::string> List(std::string_view family, int index) {\n"
         "  for (const auto& e : kLists)\n"
         "    if (e.family == family && e.index == index) return std::vector<std::string>(e.lines, e.lines + "
         "e.count);\n"
         "  return {};\n}\n\n"
         "EmbeddedPicture Picture(std::string_view family, int index) {\n"
         "  for (const auto& e : kPictures) if (e.family == family && e.index == index) return {e.format, e.bytes};\n"
         "  return {};\n}\n\n}  // namespace lesson::content\n";
  if (!out) fail(output + ": cannot write");
  return 0;
}
