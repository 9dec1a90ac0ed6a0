#include "tools/class_answers.h"

#include "config/answers_summary.h"
#include "platform/cp1251.h"
#include "tools/answer_files.h"
#include "tools/bounded_read.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

namespace fs = std::filesystem;

namespace {

// No answer or summary the lesson writes comes near this; a larger file is not one of them.
constexpr std::size_t kLargestAnswerFile = 1024 * 1024;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The student of a file that no account names: the folder it lies in below the folder given, without
// the documents' lesson folder that a home holds ("ivan/Документи/FOS9" is "ivan").
std::string FolderStudent(const fs::path& root, const fs::path& folder) {
  fs::path relative = folder.lexically_relative(root);
  if (relative.empty() || relative == ".") {
    // The file lies in the folder given itself ("." too): named by that folder's own name.
    std::error_code error;
    fs::path whole = fs::absolute(root, error).lexically_normal();
    if (whole.filename().empty()) whole = whole.parent_path();
    relative = whole.filename().empty() ? whole : whole.filename();
  }
  std::vector<std::string> parts;
  for (const auto& part : relative) parts.push_back(part.string());
  if (parts.size() >= 3 && (parts[parts.size() - 2] == "Документи" || parts[parts.size() - 2] == "Documents")) {
    parts.pop_back();
    parts.pop_back();
  }
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
  return name.empty() ? root.string() : name;
}

// The names of the folders a lesson writes into below a home: the documents folder and the lesson's
// own folder in it.
bool LessonPlaceName(const std::string& name, const std::string& lessonCode) {
  return name == "Документи" || name == "Documents" || Lower(name) == Lower(lessonCode);
}

class Collector {
 public:
  Collector(const LessonStore& store, const AnswerFileNames& names, const OwnerLookup& owners)
      : store_(store), names_(names), owners_(owners), code_(cp1251::ToUtf8(names.lessonCode)) {}

  void Walk(const fs::path& root) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(root, error);
    if (error || !fs::is_directory(fs::status(root, error))) {
      result.unreadable.push_back(
          {root.string(), error || !fs::exists(status) ? "няма такава папка" : "това не е папка"});
      return;
    }
    std::vector<fs::path> folders{root};
    // A folder reached through a link is read after every folder reached without one, so that a folder
    // that both lead to is named by its own place.
    while (!folders.empty() || !linked_.empty()) {
      std::vector<fs::path>& from = folders.empty() ? linked_ : folders;
      const fs::path folder = from.back();
      from.pop_back();
      if (FirstVisit(folder)) Folder(root, folder, folders);
    }
  }

  ClassAnswers result;

 private:
  // Each folder is read once, also when links lead to it again.
  bool FirstVisit(const fs::path& folder) {
    struct stat status = {};
    if (::stat(folder.c_str(), &status) != 0) return true;  // reported when it is read
    return visited_.insert({static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)})
        .second;
  }

  // Where a lesson writes: the folder named, each folder in it (a home, a machine's folder on a stick),
  // and a documents or lesson folder anywhere below. An unreadable folder elsewhere (.cache, a
  // desktop's private folders) holds no answers and is passed over in silence.
  bool WhereLessonWrites(const fs::path& root, const fs::path& folder) const {
    return folder == root || folder.parent_path() == root || LessonPlaceName(folder.filename().string(), code_);
  }

  void Folder(const fs::path& root, const fs::path& folder, std::vector<fs::path>& more) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
      if (WhereLessonWrites(root, folder)) result.unreadable.push_back({folder.string(), FolderReason(error.value())});
      return;
    }
    std::vector<fs::path> others;
    bool lessonFolder = false;
    for (; it != fs::directory_iterator(); it.increment(error)) {
      if (error) {
        if (WhereLessonWrites(root, folder))
          result.unreadable.push_back({folder.string(), FolderReason(error.value())});
        break;
      }
      const fs::path& path = it->path();
      const fs::file_status status = it->symlink_status(error);
      if (error) continue;
      const std::string name = path.filename().string();
      if (fs::is_directory(status)) {
        if (!name.starts_with(".")) more.push_back(path);
        continue;
      }
      if (fs::is_symlink(status) && LessonPlaceName(name, code_)) {
        // A documents or lesson folder kept elsewhere (another disk, the server's share) is read there,
        // when it is the same account's: a link to "/" or to another's home leads nowhere of the lesson's.
        struct stat link = {}, target = {};
        if (::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
          result.skipped.push_back({path.string(), "това е връзка, която не води до папка"});
        else if (::lstat(path.c_str(), &link) != 0 || link.st_uid != target.st_uid)
          result.skipped.push_back({path.string(), "това е връзка към папка на друг акаунт; не се следва"});
        else
          linked_.push_back(path);
        continue;
      }
      const int task = AnswerTask(name, code_);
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
      if (Lower(name) == Lower(code_) + ".ufg")
        result.skipped.push_back({path.string(), "файлът с настройки на урока"});
      else
        result.skipped.push_back(
            {path.string(), "не е файл с отговори: името не е като " + code_ + "_NN.TXT или обобщение"});
    }
  }

  void File(const fs::path& root, const fs::path& folder, const fs::path& path, int task) {
    const BoundedFile file = ReadBoundedFile(path.string(), kLargestAnswerFile);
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
    // Until its run is known, a file is a run of its own (see HomeRuns).
    collected.run = folder.string();
    collected.runTime = collected.time;
    result.files.push_back(std::move(collected));
  }

  const LessonStore& store_;
  const AnswerFileNames& names_;
  const OwnerLookup& owners_;
  const std::string code_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> visited_;
  std::vector<fs::path> linked_;
};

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

std::string CsvField(const std::string& raw) {
  const std::string text = SpreadsheetText(raw);
  if (text.find_first_of(";\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Note(const CollectedFile& file, const CollectedAnswer& answer) {
  if (answer.authorsSolution) return "решението на автора (записано след „Консултант“), не отговор на ученика";
  return file.summary ? "от обобщението" : "";
}

}  // namespace

std::string WithoutControls(const std::string& utf8) {
  std::string text;
  text.reserve(utf8.size() + 1);
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\n') || u == 0x7F) continue;
    text += c;
  }
  return text;
}

std::string SpreadsheetText(const std::string& utf8) {
  std::string text = WithoutControls(utf8);
  // A spreadsheet takes a field that starts so as a formula (a lone CR is gone by now, as above).
  if (!utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos) text.insert(0, "'");
  return text;
}

std::string FullNameOfComment(const std::string& comment) { return comment.substr(0, comment.find(',')); }

OwnerLookup SystemOwners() {
  const uid_t self = ::getuid();
  return [self](std::uint32_t uid) -> std::optional<Owner> {
    if (uid == self) return std::nullopt;
    // Reentrant: the window's poll reads in the background while the teacher may start a reading.
    passwd entry = {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
      return std::nullopt;
    return Owner{found->pw_name, found->pw_gecos ? FullNameOfComment(found->pw_gecos) : std::string()};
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
  HomeRuns(result);
  MergeSummaries(result);
  SortCollected(result);
  return result;
}

bool InsideFolders(const std::string& file, const std::vector<std::string>& folders) {
  std::error_code error;
  const fs::path target = fs::weakly_canonical(fs::absolute(file, error), error);
  for (const std::string& folder : folders) {
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, error), error);
    const fs::path relative = target.lexically_relative(root);
    if (!relative.empty() && *relative.begin() != "..") return true;
  }
  return false;
}

std::string LocalTime(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return std::to_string(time);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string AnswersTable(const ClassAnswers& answers) {
  std::string out;
  std::size_t width = 6;
  for (const CollectedFile& file : answers.files) width = std::max(width, Characters(file.student));
  out += Column("Ученик", width) + Column("Време", 16) + Column("Задача", 6) + Column("Знаци", 6) + "Файл\n";
  for (const CollectedFile& file : answers.files) {
    const std::string name = fs::path(file.path).filename().string();
    if (file.answers.empty() && !file.merged)
      out += Column(file.student, width) + Column(LocalTime(file.time), 16) + Column("–", 6) + Column("–", 6) + name +
             " (обобщение без отговори)\n";
    for (const CollectedAnswer& a : file.answers) {
      const std::string note = Note(file, a);
      out += Column(file.student, width) + Column(LocalTime(file.time), 16) + Column(std::to_string(a.task), 6) +
             Column(std::to_string(a.characters), 6) + name + (a.authorsSolution ? " – " + note : "") + "\n";
    }
  }
  if (answers.files.empty()) out += "(не са намерени файлове с отговори)\n";
  if (!answers.runs.empty()) {
    out += "\nУроци:\n";
    for (const ClassRun& run : answers.runs)
      out += "  " + Shown(run.account, 60) + ", " + Shown(run.machine, 60) + ": " + RunText(run) + "\n";
  }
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
    if (file.answers.empty() && !file.merged) out += "<p>Няма отговори.</p>\n";
    for (const CollectedAnswer& a : file.answers) {
      out += "<h4>Задача " + std::to_string(a.task) + " – " + std::to_string(a.characters) + " знака</h4>\n";
      if (a.authorsSolution) out += "<p class=\"note\">" + Html(Note(file, a)) + "</p>\n";
      out += "<pre>" + Html(a.text) + "</pre>\n";
    }
    out += "</section>\n";
  }
  if (answers.files.empty()) out += "<p>Не са намерени файлове с отговори.</p>\n";
  if (!answers.skipped.empty() || !answers.unreadable.empty()) {
    out += "<h2>Пропуснато</h2>\n<ul>\n";
    for (const auto* list : {&answers.skipped, &answers.unreadable})
      for (const PassedOver& p : *list) out += "<li>" + Html(Shown(p.path, 200)) + ": " + Html(p.reason) + "</li>\n";
    out += "</ul>\n";
  }
  return out + "</body>\n</html>\n";
}

}  // namespace lesson::tool
