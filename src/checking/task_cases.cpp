/*
 * Turns the line-by-line text of cases files into TaskCases and compares the worked examples with
 * the wording of their task. CasesOfTask runs ParseTaskCases over the embedded files on its first
 * call and afterwards answers from a static map. ParseTaskCases stops at the first bad line and
 * returns a message instead of cases, so a half-read file is not handed out. Disagreements is a
 * separate pass over parsed cases: it builds two sets from the statement, quoted texts and bare
 * words, and looks up each example line in them.
 */
#include "checking/task_cases.h"

#include "checking/embedded_files.h"
#include "checking/program_text.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace lesson::checking {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // The added space flushes the last word, and empty words are skipped, so "3  4" gives just "3"
  // and "4".
  for (const char c : std::string(line) + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// A given or expected file's place must stay in the program's folder or be the danni folder beside it.
bool IsCasePath(const std::string& path) {
  std::string name = path;
  // Only this exact 9-byte prefix is taken off, and the rest must be a plain name:
  // "../danni/chisla.txt" passes, while "a/b" and "../danni/.." do not.
  if (name.rfind("../danni/", 0) == 0) name.erase(0, 9);
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

bool IsText(std::string_view bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    // Without the cast, a signed char would make the bytes of Cyrillic letters negative and so
    // less than 0x20.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && c != '\n' && c != '\r' && c != '\t';
  });
}

// A word without the punctuation that follows or precedes a word in a sentence.
std::string Bare(std::string word) {
  // The quotes and brackets go first, wherever they stand, so that punctuation inside them reaches
  // the end of the word: "(край.)" becomes "край." and then "край". An inner point stays, as in
  // "chisla.txt,".
  for (const std::string_view cut : {"„", "“", "(", ")"})
    for (std::size_t at = word.find(cut); at != std::string::npos; at = word.find(cut)) word.erase(at, cut.size());
  while (!word.empty() && std::string_view(",.;:").find(word.back()) != std::string_view::npos) word.pop_back();
  return word;
}

std::set<std::string> StatementWords(const std::vector<std::string>& statement) {
  std::set<std::string> words;
  for (const std::string& line : statement)
    for (const std::string& word : Words(line))
      if (const std::string bare = Bare(word); !bare.empty()) words.insert(bare);
  return words;
}

std::set<std::string> Quoted(const std::vector<std::string>& statement) {
  std::set<std::string> quoted;
  for (const std::string& line : statement)
    for (std::size_t open = line.find("„"); open != std::string::npos; open = line.find("„", open + 1)) {
      // A quotation must close on its own line; an unclosed one ends the search in that line.
      const std::size_t close = line.find("“", open);
      if (close == std::string::npos) break;
      // Each quotation mark takes three bytes in UTF-8, hence the 3 in both the start and the
      // length.
      quoted.insert(line.substr(open + 3, close - open - 3));
    }
  return quoted;
}

}  // namespace

std::variant<TaskCases, std::string> ParseTaskCases(int task, std::string_view text) {
  TaskCases result;
  result.task = task;
  const std::vector<std::string> lines = LinesOf(text);
  const auto error = [](std::size_t line, const std::string& what) {
    return "ред " + std::to_string(line + 1) + ": " + what;
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    // Blocks are consumed whole further down, so a "#" or empty line inside one is kept as data.
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (key == "language") {
      if (rest == "c")
        result.language = Language::kC;
      else if (rest == "c++")
        result.language = Language::kCpp;
      else if (rest == "any")
        result.language = Language::kAny;
      else
        return error(k, "непознат език „" + rest + "“");
      continue;
    }
    if (key == "case") {
      result.cases.push_back({});
      result.cases.back().name = rest;
      continue;
    }
    // From here on each directive writes into the latest case, so one must already be open.
    if (result.cases.empty()) return error(k, "„" + key + "“ преди първия case");
    TaskCase& c = result.cases.back();
    const std::size_t opened = k;
    // Reads from the line after the directive and moves the outer k on to "end", so the main loop
    // goes on after the block. Without an "end", k runs past the last line, which is why the error
    // names `opened` instead.
    const auto block = [&]() -> std::optional<std::string> {
      std::string bytes;
      for (++k; k < lines.size(); ++k) {
        if (lines[k] == "end") return bytes;
        bytes += lines[k] + "\n";
      }
      return std::nullopt;
    };
    if (key == "example" && rest.empty()) {
      c.example = true;
    } else if (key == "danni") {
      const std::vector<std::string> words = Words(rest);
      if (words.empty() || words.size() > 2) return error(k, "danni иска име и по избор място");
      const auto bytes = DanniFile(words[0]);
      if (!bytes) return error(k, "в папката danni няма файл „" + words[0] + "“");
      const std::string as = words.size() == 2 ? words[1] : words[0];
      if (!IsCasePath(as)) return error(k, "мястото „" + as + "“ е извън папката на програмата");
      c.given.push_back({as, std::string(*bytes), true});
    } else if (key == "file" || key == "expect") {
      if (!IsCasePath(rest)) return error(k, "мястото „" + rest + "“ е извън папката на програмата");
      const auto bytes = block();
      if (!bytes) return error(opened, "блокът не завършва с end");
      (key == "file" ? c.given : c.left).push_back({rest, *bytes, false});
    } else if (key == "stdin" || key == "stdout") {
      const auto bytes = block();
      if (!bytes) return error(opened, "блокът не завършва с end");
      // Repeated blocks add up: keyboard input is joined as bytes, expected output as separate
      // lines.
      if (key == "stdin")
        c.input += *bytes;
      else
        for (const std::string& shown : LinesOf(*bytes)) c.shown.push_back(shown);
    } else if (key == "arg") {
      c.args.push_back(rest);
    } else if (key == "status" && (rest == "0" || rest == "failure" || rest == "any")) {
      // Both flags are set each time, so a later status line fully replaces an earlier one.
      c.fails = rest == "failure";
      c.anyStatus = rest == "any";
    } else if (key == "stderr" && rest.empty()) {
      c.saysOnError = true;
    } else if (key == "message" && rest.empty()) {
      c.saysSomething = true;
    } else {
      // A known key with an unexpected value also ends here, such as "example x" or "status 3".
      return error(k, "непознат ред „" + line + "“");
    }
  }
  return result;
}

const TaskCases& CasesOfTask(int task) {
  static std::once_flag once;
  static std::map<int, TaskCases> all;
  std::call_once(once, [] {
    for (const EmbeddedFile& file : CasesFiles()) {
      // The task number is the first two characters of the file name, so "07.txt" gives 7; stoi
      // throws if they do not start with a number.
      const int n = std::stoi(std::string(file.name.substr(0, 2)));
      auto parsed = ParseTaskCases(n, file.bytes);
      // The content tests reject a file that does not parse; a build that carries one checks nothing.
      if (auto* cases = std::get_if<TaskCases>(&parsed)) all[n] = std::move(*cases);
    }
  });
  // Static, so that the returned reference outlives the call; the map is likewise left unchanged
  // once filled.
  static const TaskCases none;
  const auto found = all.find(task);
  return found == all.end() ? none : found->second;
}

std::vector<std::string> Disagreements(const TaskCases& cases, const std::vector<std::string>& statement) {
  const std::set<std::string> quoted = Quoted(statement);
  const std::set<std::string> words = StatementWords(statement);
  std::vector<std::string> found;
  for (const TaskCase& c : cases.cases) {
    if (!c.example) continue;
    std::vector<std::string> lines;
    const auto add = [&](const std::string& bytes) {
      for (const std::string& line : LinesOf(bytes)) lines.push_back(line);
    };
    for (const CaseFile& file : c.given)
      if (IsText(file.bytes)) add(file.bytes);
    add(c.input);
    for (const std::string& line : c.shown) lines.push_back(line);
    for (const CaseFile& file : c.left) add(file.bytes);
    for (const std::string& line : lines) {
      if (line.find_first_not_of(' ') == std::string::npos || quoted.count(line)) continue;
      const std::vector<std::string> parts = Words(line);
      // Order and place do not count: "5 7" passes when "5" and "7" stand anywhere in the
      // statement. Bare is applied on both sides so that punctuation does not cause a mismatch.
      if (std::all_of(parts.begin(), parts.end(), [&](const std::string& w) { return words.count(Bare(w)) > 0; }))
        continue;
      found.push_back("задача " + std::to_string(cases.task) + ", „" + c.name + "“: редът „" + line +
                      "“ не е в условието");
    }
  }
  return found;
}

}  // namespace lesson::checking
