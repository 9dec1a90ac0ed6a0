/*
 * Walks the given folders, picks out the lesson's answer files and summaries by name, and turns
 * them into a terminal table, a CSV text or an HTML page. CollectAnswers runs a Collector: Walk
 * goes through the folders, Folder sorts out the entries by name, and File reads one, splits it
 * into answers and names its student. The writers take the ClassAnswers as it stands and rely on
 * the sorting at the end of CollectAnswers. File contents stay Windows-1251 with CR LF until
 * Answer converts them, because the comparison with the author's solution works on raw bytes.
 */
#include "tools/class_answers.h"

#include "config/answers_summary.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "tools/bounded_read.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

namespace fs = std::filesystem;

namespace {

// No answer or summary the lesson writes comes near this; a larger file is not one of them.
constexpr std::size_t kLargestAnswerFile = 1024 * 1024;
constexpr int kMostTasks = 40;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The task of an answer file's name CODE_NN.TXT (any letter case, as a FAT stick may show it); 0 for
// any other name.
int AnswerTask(const std::string& name, const std::string& code) {
  const std::string lower = Lower(name), prefix = Lower(code) + "_";
  // The 6 is two digits plus ".txt": for the code FOS9, "fos9_07.txt" has 5 + 6 = 11 characters
  // and gives task 7, while "fos9_7.txt" is too short. The length is checked first, so both digit
  // positions exist.
  if (lower.size() != prefix.size() + 6 || !lower.starts_with(prefix) || !lower.ends_with(".txt")) return 0;
  const char a = lower[prefix.size()], b = lower[prefix.size() + 1];
  if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return 0;
  const int task = (a - '0') * 10 + (b - '0');
  // "00" and 41 to 99 also give 0, which the caller takes as "not an answer file".
  return task >= 1 && task <= kMostTasks ? task : 0;
}

// True for a summary's name or one of its kept copies NAME.001 to NAME.999.
bool SummaryName(const std::string& name, const std::vector<std::string>& summaryNames) {
  for (const std::string& s : summaryNames) {
    if (name == s) return true;
    // The extra 4 are the dot and three digits. The length is compared first, so the later tests
    // stay inside the name.
    if (name.size() == s.size() + 4 && name.starts_with(s) && name[s.size()] == '.' &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(s.size()) + 1, name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return true;
  }
  return false;
}

// Windows-1251 with CR LF to UTF-8 with LF.
std::string Readable(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t k = 0; k < bytes.size(); ++k)
    if (!(bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')) text += bytes[k];
  return cp1251::ToUtf8(text);
}

// The author's solution of task t as the lesson shows it and "Решение на автора" saves it.
std::string AuthorsSolution(const LessonStore& store, int t) {
  if (t < 0 || t >= static_cast<int>(store.Uslowie_L.size())) return {};
  double first = 0;
  // Redowe_L[2] holds, for each task, the index of the first solution line within the task's text.
  // A value that is no number yields an empty solution.
  if (!StrictNumber(store.Redowe_L[2].at(t), first)) return {};
  const StringList& lines = store.Uslowie_L[static_cast<std::size_t>(t)];
  std::string solution;
  // Each line gets its CR LF in front, the first one too: lines A and B give CR LF A CR LF B.
  // TaskAnswer compares byte for byte, so the leading break counts.
  for (int i = ToInt32(first); i < lines.count(); ++i) solution += "\r\n" + lines.at(i);
  return solution;
}

// Takes raw Windows-1251 bytes. The count is made before conversion and includes both bytes of a
// CR LF, so "ab", CR LF, "cd" counts as 6, though the converted text holds 5 characters.
CollectedAnswer Answer(int task, const std::string& bytes) {
  CollectedAnswer answer;
  answer.task = task;
  answer.characters = bytes.size();  // one byte a character in Windows-1251
  answer.text = Readable(bytes);
  return answer;
}

// A summary's answers: "Задача  N" lines in increasing N, each followed by the answer's lines.
std::optional<std::vector<CollectedAnswer>> SummaryAnswers(const std::string& bytes) {
  const std::string header = SummaryHeader();
  std::vector<std::string> lines;
  // Cuts the file at LF and drops one CR at a line's end. A last line without LF is kept, and a
  // file that ends in LF gets no extra empty line, since start then equals the size.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // nullopt means "not a summary" and makes File skip the file; a summary that merely holds no
  // answers returns an empty vector instead.
  if (lines.empty() || lines[0] != header) return std::nullopt;
  const std::string marker = W("Задача  ");
  std::vector<CollectedAnswer> answers;
  std::vector<std::string> text;
  int task = 0;
  // Stores the task gathered so far, with CR LF put back between its lines. It does nothing before
  // the first marker; after one, a task without lines is stored as an empty answer.
  const auto finish = [&] {
    if (task == 0) return;
    std::string joined;
    for (std::size_t k = 0; k < text.size(); ++k) joined += (k ? "\r\n" : "") + text[k];
    answers.push_back(Answer(task, joined));
  };
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    int number = 0;
    // Only one or two digits may follow the marker up to the line's end, so std::stoi below can
    // neither fail nor overflow.
    if (line.starts_with(marker) && line.size() > marker.size() && line.size() <= marker.size() + 2 &&
        std::all_of(line.begin() + static_cast<std::ptrdiff_t>(marker.size()), line.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      number = std::stoi(line.substr(marker.size()));
    // A marker starts a new task only when its number is higher than the current one: inside task
    // 5, a marker line with 3 stays part of the answer's text, and so does one with 41. Lines
    // before the first marker are dropped.
    if (number > task && number <= kMostTasks) {
      finish();
      task = number;
      text.clear();
    } else if (task > 0) {
      text.push_back(line);
    }
  }
  finish();
  return answers;
}

// One task's answer file: the answer alone, or after "Условие на задачата:" the statement and then
// "Представено решение:" with the answer.
CollectedAnswer TaskAnswer(int task, const std::string& bytes, const LessonStore& store) {
  const std::string statement = W("Условие на задачата:") + "\r\n";
  const std::string given = "\r\n" + W("Представено решение:") + "\r\n";
  std::string answer = bytes;
  // Without the second heading the whole file counts as the answer, first heading included. The
  // search starts after the first heading, and the cut falls right behind the second one's CR LF.
  if (bytes.starts_with(statement))
    if (const std::size_t at = bytes.find(given, statement.size()); at != std::string::npos)
      answer = bytes.substr(at + given.size());
  CollectedAnswer collected = Answer(task, answer);
  const std::string solution = AuthorsSolution(store, task);
  // An empty solution must not match, or an empty answer to a task without one would be marked as
  // the author's.
  collected.authorsSolution = !solution.empty() && answer == solution;
  return collected;
}

// The student of a file that no account names: the folder it lies in below the folder given, without
// the documents' lesson folder that a home holds ("ivan/Документи/FOS9" is "ivan").
std::string FolderStudent(const fs::path& root, const fs::path& folder) {
  // Compares path text only, without touching the disk: below the root /media/stick, the folder
  // /media/stick/pc07 gives "pc07".
  fs::path relative = folder.lexically_relative(root);
  if (relative.empty() || relative == ".") {
    // The file lies in the folder given itself ("." too): named by that folder's own name.
    std::error_code error;
    fs::path whole = fs::absolute(root, error).lexically_normal();
    // A trailing slash leaves an empty filename, so the parent is taken: /media/stick/ gives
    // "stick". The root "/" has no name at all, and then the path itself is used.
    if (whole.filename().empty()) whole = whole.parent_path();
    relative = whole.filename().empty() ? whole : whole.filename();
  }
  std::vector<std::string> parts;
  for (const auto& part : relative) parts.push_back(part.string());
  // At least three parts are required so that something is left after two are removed:
  // "Документи/FOS9" stays whole, while "klas/ivan/Документи/FOS9" gives "klas/ivan".
  if (parts.size() >= 3 && (parts[parts.size() - 2] == "Документи" || parts[parts.size() - 2] == "Documents")) {
    parts.pop_back();
    parts.pop_back();
  }
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
  return name.empty() ? root.string() : name;
}

std::string ReasonOf(const std::error_code& error) {
  switch (error.value()) {
    case EACCES:
    case EPERM:
      return "нямате право да я четете";
    case ENOENT:
      return "няма такава папка";
    case ENOTDIR:
      return "това не е папка";
    default:
      return "системна грешка " + std::to_string(error.value());
  }
}

// Gathers files, skipped entries and unreadable paths in result while it walks. It keeps
// references to the store, the names and the owner lookup, so those must outlive it;
// CollectAnswers moves result out after the last Walk.
class Collector {
 public:
  Collector(const LessonStore& store, const AnswerFileNames& names, const OwnerLookup& owners)
      : store_(store), names_(names), owners_(owners) {}

  // The folder given may itself be a link, since fs::status follows it. Links met further down are
  // not followed, because Folder asks symlink_status; a link back to a parent folder therefore
  // cannot make the walk endless.
  void Walk(const fs::path& root) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(root, error);
    if (error || !fs::is_directory(fs::status(root, error))) {
      result.unreadable.push_back(
          {root.string(), error || !fs::exists(status) ? "няма такава папка" : "това не е папка"});
      return;
    }
    std::vector<fs::path> folders{root};
    while (!folders.empty()) {
      // This is a copy, because pop_back destroys the element and Folder may make the vector
      // reallocate when it appends subfolders.
      const fs::path folder = folders.back();
      folders.pop_back();
      Folder(root, folder, folders);
    }
  }

  ClassAnswers result;

 private:
  void Folder(const fs::path& root, const fs::path& folder, std::vector<fs::path>& more) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
      result.unreadable.push_back({folder.string(), ReasonOf(error)});
      return;
    }
    std::vector<fs::path> others;
    // Set once an entry has the name of a lesson file, even if it is a link. Only then are the
    // folder's other files reported; a folder without such a name is left without a word about its
    // files.
    bool lessonFolder = false;
    for (; it != fs::directory_iterator(); it.increment(error)) {
      if (error) {
        result.unreadable.push_back({folder.string(), ReasonOf(error)});
        break;
      }
      const fs::path& path = it->path();
      const fs::file_status status = it->symlink_status(error);
      if (error) continue;
      if (fs::is_directory(status)) {
        more.push_back(path);
        continue;
      }
      const std::string name = path.filename().string();
      const int task = AnswerTask(name, cp1251::ToUtf8(names_.lessonCode));
      const bool summary = SummaryName(name, names_.summaryNames);
      if (!task && !summary) {
        others.push_back(path);
        continue;
      }
      lessonFolder = true;
      if (fs::is_symlink(status)) {
        result.skipped.push_back({path.string(), "това е връзка към друг файл; връзките не се следват"});
        continue;
      }
      File(root, folder, path, task);
    }
    // What else lies beside the lesson's files is named, so that nothing there goes unnoticed.
    if (!lessonFolder) return;
    for (const fs::path& path : others) {
      const std::string name = path.filename().string();
      if (Lower(name) == Lower(cp1251::ToUtf8(names_.lessonCode)) + ".ufg")
        result.skipped.push_back({path.string(), "файлът с настройки на урока"});
      else
        result.skipped.push_back({path.string(), "не е файл с отговори: името не е като " +
                                                     cp1251::ToUtf8(names_.lessonCode) + "_NN.TXT или обобщение"});
    }
  }

  void File(const fs::path& root, const fs::path& folder, const fs::path& path, int task) {
    const BoundedFile file = ReadBoundedFile(path.string(), kLargestAnswerFile);
    // Failed access or reading goes to unreadable, a file of the wrong size or kind to skipped.
    // The size test comes before the general one so that its own message, with the byte count, is
    // used.
    if (file.problem == ReadProblem::kNoPermission || file.problem == ReadProblem::kOther) {
      result.unreadable.push_back({path.string(), "файлът не може да бъде прочетен"});
      return;
    }
    if (file.problem == ReadProblem::kTooLarge) {
      result.skipped.push_back(
          {path.string(), "има " + std::to_string(file.size) + " байта, повече от всеки файл с отговори на урока"});
      return;
    }
    if (file.problem != ReadProblem::kNone) {
      result.skipped.push_back({path.string(), "не е обикновен файл"});
      return;
    }
    CollectedFile collected;
    collected.path = path.string();
    if (task) {
      collected.answers.push_back(TaskAnswer(task, file.bytes, store_));
    } else {
      auto answers = SummaryAnswers(file.bytes);
      if (!answers) {
        result.skipped.push_back(
            {path.string(), "името е на обобщение, но файлът не започва с „Има въведен текст по следните задачи:“"});
        return;
      }
      collected.summary = true;
      collected.answers = std::move(*answers);
    }
    struct stat status = {};
    // If lstat fails, the time stays 0 and the student is named by the folder. The folder also
    // names the student when the lookup is an empty function or finds no owner.
    if (::lstat(path.c_str(), &status) == 0) {
      collected.time = static_cast<std::int64_t>(status.st_mtime);
      if (const auto owner = owners_ ? owners_(status.st_uid) : std::nullopt) {
        collected.account = owner->account;
        collected.fullName = owner->fullName;
      }
    }
    collected.student = collected.account.empty()    ? FolderStudent(root, folder)
                        : collected.fullName.empty() ? collected.account
                                                     : collected.account + " (" + collected.fullName + ")";
    result.files.push_back(std::move(collected));
  }

  const LessonStore& store_;
  const AnswerFileNames& names_;
  const OwnerLookup& owners_;
};

// Makes a single pass over the input, so the ampersand of an entity just written is not escaped a
// second time.
std::string Html(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Quotes a field only when it holds the separator, a quote or a line break, and doubles the quotes
// inside: a;b becomes "a;b", and say "hi" becomes "say ""hi""".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(";\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The author's solution outranks the summary mark. AnswersCsv writes whichever note comes back,
// while the table and the page print one only for an author's solution.
std::string Note(const CollectedFile& file, const CollectedAnswer& answer) {
  if (answer.authorsSolution) return "решението на автора (записано след „Консултант“), не отговор на ученика";
  return file.summary ? "от обобщението" : "";
}

// Counts characters by leaving out UTF-8 continuation bytes, since a Cyrillic letter takes two
// bytes: "Време" is 10 bytes but 5 characters, so width 16 adds 11 spaces and then the separating
// one. Longer text is not cut.
std::string Padded(std::string text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters < width) text.append(width - characters, ' ');
  return text + " ";
}

}  // namespace

std::string FullNameOfComment(const std::string& comment) { return comment.substr(0, comment.find(',')); }

OwnerLookup SystemOwners() {
  const uid_t self = ::getuid();
  return [self](std::uint32_t uid) -> std::optional<Owner> {
    if (uid == self) return std::nullopt;
    // getpwuid returns a pointer to storage that a later call may overwrite, so the strings are
    // copied into Owner at once. A user id without an account gives null, and the file is then
    // named by its folder.
    const passwd* entry = ::getpwuid(uid);
    if (!entry || !entry->pw_name) return std::nullopt;
    return Owner{entry->pw_name, entry->pw_gecos ? FullNameOfComment(entry->pw_gecos) : std::string()};
  };
}

AnswerFileNames LessonAnswerNames(const LessonStore& store) {
  return {store.LessonCode(), {ContactMailbox1(), ContactMailbox2()}};
}

ClassAnswers CollectAnswers(const std::vector<std::string>& folders, const LessonStore& store,
                            const AnswerFileNames& names, const OwnerLookup& owners) {
  Collector collector(store, names, owners);
  for (const std::string& folder : folders) collector.Walk(folder);
  ClassAnswers result = std::move(collector.result);
  // Comparing the student first puts one student's files in one block, which AnswersHtml needs: it
  // writes a new heading whenever the student changes.
  std::sort(result.files.begin(), result.files.end(), [](const CollectedFile& a, const CollectedFile& b) {
    return std::tie(a.student, a.time, a.path) < std::tie(b.student, b.time, b.path);
  });
  const auto byPath = [](const PassedOver& a, const PassedOver& b) { return a.path < b.path; };
  std::sort(result.skipped.begin(), result.skipped.end(), byPath);
  std::sort(result.unreadable.begin(), result.unreadable.end(), byPath);
  return result;
}

bool InsideFolders(const std::string& file, const std::vector<std::string>& folders) {
  std::error_code error;
  // weakly_canonical resolves the part of the path that exists and keeps the rest, so this also
  // works for a file that is yet to be written.
  const fs::path target = fs::weakly_canonical(fs::absolute(file, error), error);
  for (const std::string& folder : folders) {
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, error), error);
    const fs::path relative = target.lexically_relative(root);
    // Against the root /a/b, /a/b/x.csv gives "x.csv" and the root itself gives ".", both inside;
    // /a/c/x.csv gives "../c/x.csv" and is outside.
    if (!relative.empty() && *relative.begin() != "..") return true;
  }
  return false;
}

std::string LocalTime(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  // A time that cannot be converted is shown as its plain number of seconds.
  if (!::localtime_r(&t, &local)) return std::to_string(time);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string AnswersTable(const ClassAnswers& answers) {
  std::string out;
  // Starts at the 6 characters of the heading "Ученик" and grows to the longest student name,
  // counted in characters as Padded does.
  std::size_t width = 6;
  for (const CollectedFile& file : answers.files)
    width =
        std::max(width, static_cast<std::size_t>(std::count_if(file.student.begin(), file.student.end(), [](char c) {
                   return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                 })));
  out += Padded("Ученик", width) + Padded("Време", 16) + Padded("Задача", 6) + Padded("Знаци", 6) + "Файл\n";
  for (const CollectedFile& file : answers.files) {
    const std::string name = fs::path(file.path).filename().string();
    if (file.answers.empty())
      out += Padded(file.student, width) + Padded(LocalTime(file.time), 16) + Padded("–", 6) + Padded("–", 6) + name +
             " (обобщение без отговори)\n";
    for (const CollectedAnswer& a : file.answers) {
      const std::string note = Note(file, a);
      out += Padded(file.student, width) + Padded(LocalTime(file.time), 16) + Padded(std::to_string(a.task), 6) +
             Padded(std::to_string(a.characters), 6) + name + (a.authorsSolution ? " – " + note : "") + "\n";
    }
  }
  if (answers.files.empty()) out += "(не са намерени файлове с отговори)\n";
  if (!answers.skipped.empty()) {
    out += "\nПропуснати файлове:\n";
    for (const PassedOver& p : answers.skipped) out += "  " + Shown(p.path, 200) + ": " + p.reason + "\n";
  }
  if (!answers.unreadable.empty()) {
    out += "\nНе могат да бъдат прочетени:\n";
    for (const PassedOver& p : answers.unreadable) out += "  " + Shown(p.path, 200) + ": " + p.reason + "\n";
  }
  return out;
}

// The fields of a row must keep the order of the nine headings. A file without answers gives no
// row. Line breaks within an answer stay inside its quoted field as LF, while the rows end in CR
// LF.
std::string AnswersCsv(const ClassAnswers& answers) {
  std::string out = "\xEF\xBB\xBF";
  out += "Ученик;Акаунт;Име;Време;Задача;Знаци;Бележка;Файл;Отговор\r\n";
  for (const CollectedFile& file : answers.files)
    for (const CollectedAnswer& a : file.answers)
      out += CsvField(file.student) + ";" + CsvField(file.account) + ";" + CsvField(file.fullName) + ";" +
             LocalTime(file.time) + ";" + std::to_string(a.task) + ";" + std::to_string(a.characters) + ";" +
             CsvField(Note(file, a)) + ";" + CsvField(file.path) + ";" + CsvField(a.text) + "\r\n";
  return out;
}

std::string AnswersHtml(const ClassAnswers& answers) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">\n<title>Отговори на класа</title>\n"
      "<style>\nbody { font-family: sans-serif; margin: 2em; }\nh2 { border-bottom: 1px solid #888; }\n"
      "section { page-break-inside: avoid; }\npre { white-space: pre-wrap; border: 1px solid #ccc; padding: 0.5em; "
      "}\n.note { color: #a00; font-weight: bold; }\n@media print { h2 { page-break-before: auto; } }\n</style>\n"
      "</head>\n<body>\n<h1>Отговори на класа</h1>\n";
  std::string student;
  for (const CollectedFile& file : answers.files) {
    if (file.student != student) {
      student = file.student;
      out += "<h2>" + Html(student) + "</h2>\n";
    }
    out += "<section>\n<h3>" + Html(LocalTime(file.time)) + " – " + Html(fs::path(file.path).filename().string()) +
           (file.summary ? " (обобщение)" : "") + "</h3>\n";
    if (file.answers.empty()) out += "<p>Няма отговори.</p>\n";
    for (const CollectedAnswer& a : file.answers) {
      out += "<h4>Задача " + std::to_string(a.task) + " – " + std::to_string(a.characters) + " знака</h4>\n";
      if (a.authorsSolution) out += "<p class=\"note\">" + Html(Note(file, a)) + "</p>\n";
      // The pre element keeps the answer's line breaks and spaces, which a page would otherwise
      // collapse.
      out += "<pre>" + Html(a.text) + "</pre>\n";
    }
    out += "</section>\n";
  }
  if (answers.files.empty()) out += "<p>Не са намерени файлове с отговори.</p>\n";
  if (!answers.skipped.empty() || !answers.unreadable.empty()) {
    out += "<h2>Пропуснато</h2>\n<ul>\n";
    // Both lists share one section here, unlike in the table, which gives each its own heading.
    for (const auto* list : {&answers.skipped, &answers.unreadable})
      for (const PassedOver& p : *list) out += "<li>" + Html(Shown(p.path, 200)) + ": " + Html(p.reason) + "</li>\n";
    out += "</ul>\n";
  }
  return out + "</body>\n</html>\n";
}

}  // namespace lesson::tool
