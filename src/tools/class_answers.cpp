#include "tools/class_answers.h"

#include "config/answers_summary.h"
#include "platform/cp1251.h"
#include "tools/answer_files.h"
#include "tools/bounded_read.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lesson::tool {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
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

// The names of the folders a lesson writes into below a home: the documents folder and the lesson's
// own folder in it.
bool LessonPlaceName(const std::string& name, const std::string& lessonCode) {
  return name == "Документи" || name == "Documents" || Lower(name) == Lower(lessonCode);
}

// A folder on the walk's way down, opened relative to the folder above it. Only the last few of the way
// are kept open; one closed on the way down is opened again from the nearest open one above it, name by
// name, and must still be the folder it was (its device and number), so no path is ever too long and no
// folder swapped for a link meanwhile leads elsewhere.
struct Step {
  std::string name;  // within the folder above; unused for the first step
  fs::path path;     // as shown
  dev_t device = 0;
  ino_t number = 0;
  Descriptor fd;
  std::vector<std::string> folders;  // its folders still to be walked, the next one last
};

// How many folders of the way down stay open at once.
constexpr std::size_t kOpenSteps = 64;

class Collector {
 public:
  Collector(const LessonStore& store, const AnswerFileNames& names, const OwnerLookup& owners)
      : store_(store), names_(names), owners_(owners), code_(cp1251::ToUtf8(names.lessonCode)) {}

  void Walk(const fs::path& root) {
    // The folder named is the teacher's choice, and a link there is followed.
    Descriptor fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
      const int error = errno;
      std::error_code missing;
      result.unreadable.push_back(
          {root.string(),
           error == ENOENT || error == ENOTDIR
               ? (fs::exists(fs::symlink_status(root, missing)) ? "това не е папка" : "няма такава папка")
               : FolderReason(error)});
      return;
    }
    WalkFrom(root, root, std::move(fd));
    // A folder reached through a link is read after every folder reached without one, so that a folder
    // that both lead to is named by its own place.
    while (!linked_.empty()) {
      auto [path, linkedFd] = std::move(linked_.back());
      linked_.pop_back();
      WalkFrom(root, path, std::move(linkedFd));
    }
  }

  ClassAnswers result;

 private:
  // Each folder is read once, also when links lead to it again.
  bool FirstVisit(const struct stat& status) {
    return visited_.insert({static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)})
        .second;
  }

  // Where a lesson writes: the folder named, each folder in it (a home, a machine's folder on a stick),
  // and a documents or lesson folder anywhere below. An unreadable folder elsewhere (.cache, a
  // desktop's private folders) holds no answers and is passed over in silence; anything else that
  // stops a folder from being read is said wherever it is.
  bool WhereLessonWrites(const fs::path& root, const fs::path& folder) const {
    return folder == root || folder.parent_path() == root || LessonPlaceName(folder.filename().string(), code_);
  }

  void Unreadable(const fs::path& root, const fs::path& folder, int error) {
    if (error == EACCES || error == EPERM || error == ENOENT) {
      if (!WhereLessonWrites(root, folder)) return;
    }
    result.unreadable.push_back({folder.string(), FolderReason(error)});
  }

  // Walks the tree below the open folder `fd`, depth first.
  void WalkFrom(const fs::path& root, const fs::path& path, Descriptor fd) {
    std::vector<Step> way;
    Step first;
    first.path = path;
    first.fd = std::move(fd);
    if (!Enter(root, first)) return;
    way.push_back(std::move(first));
    while (!way.empty()) {
      if (way.back().folders.empty()) {
        way.pop_back();
        continue;
      }
      const std::string name = std::move(way.back().folders.back());
      way.back().folders.pop_back();
      const int above = OpenAt(way, way.size() - 1);
      if (above < 0) continue;
      Step next;
      next.name = name;
      next.path = way.back().path / name;
      next.fd = Descriptor(::openat(above, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      if (!next.fd) {
        // A folder that became a link or a file since the listing is no folder of the walk.
        if (errno != ELOOP && errno != ENOTDIR) Unreadable(root, next.path, errno);
        continue;
      }
      if (!Enter(root, next) || next.folders.empty()) continue;
      way.push_back(std::move(next));
      Narrow(way);
    }
  }

  // The open descriptor of way[k], opening it again from the nearest open folder above when it was
  // closed; -1 when it is no longer the folder it was (said as such).
  int OpenAt(std::vector<Step>& way, std::size_t k) {
    if (way[k].fd) return way[k].fd.get();
    std::size_t open = k;
    while (!way[open].fd) --open;  // the first step is never closed
    for (std::size_t j = open + 1; j <= k; ++j) {
      Descriptor fd(::openat(way[j - 1].fd.get(), way[j].name.c_str(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      struct stat status = {};
      if (!fd || ::fstat(fd.get(), &status) != 0 || status.st_dev != way[j].device || status.st_ino != way[j].number) {
        result.unreadable.push_back({way[j].path.string(), "папката е сменена, докато се четеше"});
        for (std::size_t m = j; m < way.size(); ++m) way[m].folders.clear();
        return -1;
      }
      way[j].fd = std::move(fd);
      if (j > open + 1) way[j - 1].fd = Descriptor();
    }
    Narrow(way);
    return way[k].fd.get();
  }

  // Keeps at most kOpenSteps folders of the way open: the first, and the deepest.
  static void Narrow(std::vector<Step>& way) {
    std::size_t open = 0;
    for (const Step& step : way) open += step.fd ? 1 : 0;
    for (std::size_t j = 1; j + 1 < way.size() && open > kOpenSteps; ++j)
      if (way[j].fd) {
        way[j].fd = Descriptor();
        --open;
      }
  }

  // Reads the open folder `step`: its answer files and summaries, the folders in it to walk later, and
  // the links to a documents or lesson folder kept elsewhere. False when it was read before or cannot be.
  bool Enter(const fs::path& root, Step& step) {
    struct stat status = {};
    if (::fstat(step.fd.get(), &status) != 0) {
      Unreadable(root, step.path, errno);
      return false;
    }
    step.device = status.st_dev;
    step.number = status.st_ino;
    if (!FirstVisit(status)) return false;
    const int folder = step.fd.get();
    DIR* listing = ::fdopendir(::dup(folder));
    if (!listing) {
      Unreadable(root, step.path, errno);
      return false;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
      errno = 0;
    }
    const int listingError = errno;
    ::closedir(listing);
    if (listingError != 0) Unreadable(root, step.path, listingError);
    // The listing's order, as it comes: the folders are walked from its end.
    std::vector<fs::path> others;
    bool lessonFolder = false;
    for (const std::string& name : names) {
      const fs::path path = step.path / name;
      struct stat entry = {};
      if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(entry.st_mode)) {
        if (!name.starts_with(".")) step.folders.push_back(name);
        continue;
      }
      if (S_ISLNK(entry.st_mode) && LessonPlaceName(name, code_)) {
        Linked(folder, name, path, entry);
        continue;
      }
      const int task = AnswerTask(name, code_);
      const bool summary = SummaryName(name, names_.summaryNames);
      if (!task && !summary) {
        others.push_back(path);
        continue;
      }
      lessonFolder = true;
      if (S_ISLNK(entry.st_mode)) {
        result.skipped.push_back({path.string(), "това е връзка към друг файл; връзките не се следват"});
        continue;
      }
      File(root, step.path, folder, name, task);
    }
    std::reverse(step.folders.begin(), step.folders.end());
    // What else lies beside the lesson's files is named, so that nothing there goes unnoticed.
    if (!lessonFolder) return true;
    for (const fs::path& path : others) {
      const std::string name = path.filename().string();
      if (Lower(name) == Lower(code_) + ".ufg")
        result.skipped.push_back({path.string(), "файлът с настройки на урока"});
      else
        result.skipped.push_back(
            {path.string(), "не е файл с отговори: името не е като " + code_ + "_NN.TXT или обобщение"});
    }
    return true;
  }

  // A documents or lesson folder kept elsewhere (another disk, the server's share) is read there, when it
  // is the same account's as the link: a link to "/" or to another's home leads nowhere of the lesson's.
  void Linked(int folder, const std::string& name, const fs::path& path, const struct stat& link) {
    Descriptor target(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!target || ::fstat(target.get(), &status) != 0 || !S_ISDIR(status.st_mode))
      result.skipped.push_back({path.string(), "това е връзка, която не води до папка"});
    else if (link.st_uid != status.st_uid)
      result.skipped.push_back({path.string(), "това е връзка към папка на друг акаунт; не се следва"});
    else
      linked_.emplace_back(path, std::move(target));
  }

  void File(const fs::path& root, const fs::path& folderPath, int folder, const std::string& name, int task) {
    const fs::path path = folderPath / name;
    // Opened where it was listed, never through a link put there since, and judged by what was opened.
    const BoundedFile file = ReadBoundedFileAt(folder, name, kLargestAnswerFile);
    if (file.problem == ReadProblem::kNoPermission || file.problem == ReadProblem::kOther) {
      result.unreadable.push_back({path.string(), ReadReason(file)});
      return;
    }
    if (file.problem == ReadProblem::kLink) {
      result.skipped.push_back({path.string(), "това е връзка към друг файл; връзките не се следват"});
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
    auto answers = FileAnswers(task, file.bytes, store_);
    if (!answers) {
      result.skipped.push_back(
          {path.string(), "името е на обобщение, но файлът не започва с „Има въведен текст по следните задачи:“"});
      return;
    }
    collected.summary = !task;
    collected.answers = std::move(*answers);
    collected.time = file.modified;
    if (const auto owner = owners_ ? owners_(file.owner) : std::nullopt) {
      collected.account = owner->account;
      collected.fullName = owner->fullName;
    }
    // A folder's name is the student's only where no account names the file; it is shown escaped
    // wherever the student is, as the class folder's names are.
    collected.student = collected.account.empty()    ? Shown(FolderStudent(root, folderPath), 300)
                        : collected.fullName.empty() ? collected.account
                                                     : collected.account + " (" + collected.fullName + ")";
    // Until its run is known, a file is a run of its own (see HomeRuns).
    collected.run = folderPath.string();
    collected.runTime = collected.time;
    result.files.push_back(std::move(collected));
  }

  const LessonStore& store_;
  const AnswerFileNames& names_;
  const OwnerLookup& owners_;
  const std::string code_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> visited_;
  std::vector<std::pair<fs::path, Descriptor>> linked_;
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

std::string CsvField(const std::string& raw) {
  const std::string text = SpreadsheetText(raw);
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
  std::size_t width = 6;
  for (const CollectedFile& file : answers.files) width = std::max(width, Characters(file.student));
  out += Column("Ученик", width) + Column("Време", 16) + Column("Задача", 6) + Column("Знаци", 6) + "Файл\n";
  for (const CollectedFile& file : answers.files) {
    const std::string name = Shown(fs::path(file.path).filename().string(), 200);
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

bool WriteAnswersCsv(const ClassAnswers& answers, const ExportPut& put, std::string* trouble) {
  if (!put("\xEF\xBB\xBF"
           "Ученик;Акаунт;Име;Време;Задача;Знаци;Бележка;Файл;Отговор\r\n"))
    return false;
  std::string row;
  for (const CollectedFile& file : answers.files) {
    const auto texts = TextsOf(file, trouble);
    if (!texts) return false;
    for (std::size_t k = 0; k < file.answers.size(); ++k) {
      const CollectedAnswer& a = file.answers[k];
      row = CsvField(file.student) + ";" + CsvField(file.account) + ";" + CsvField(file.fullName) + ";" +
            LocalTime(file.time) + ";" + std::to_string(a.task) + ";" + std::to_string(a.characters) + ";" +
            CsvField(Note(file, a)) + ";" + CsvField(file.path) + ";" + CsvField((*texts)[k]) + "\r\n";
      if (!put(row)) return false;
    }
  }
  return true;
}

bool WriteAnswersHtml(const ClassAnswers& answers, const ExportPut& put, std::string* trouble) {
  if (!put("<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">\n<title>Отговори на класа</title>\n"
           "<style>\nbody { font-family: sans-serif; margin: 2em; }\nh2 { border-bottom: 1px solid #888; }\n"
           "section { page-break-inside: avoid; }\npre { white-space: pre-wrap; border: 1px solid #ccc; padding: "
           "0.5em; }\n.note { color: #a00; font-weight: bold; }\n@media print { h2 { page-break-before: auto; } "
           "}\n</style>\n</head>\n<body>\n<h1>Отговори на класа</h1>\n"))
    return false;
  std::string student, out;
  for (const CollectedFile& file : answers.files) {
    out.clear();
    if (file.student != student) {
      student = file.student;
      out += "<h2>" + Html(student) + "</h2>\n";
    }
    out += "<section>\n<h3>" + Html(LocalTime(file.time)) + " – " + Html(fs::path(file.path).filename().string()) +
           (file.summary ? " (обобщение)" : "") + "</h3>\n";
    if (file.answers.empty() && !file.merged) out += "<p>Няма отговори.</p>\n";
    const auto texts = TextsOf(file, trouble);
    if (!texts) return false;
    for (std::size_t k = 0; k < file.answers.size(); ++k) {
      const CollectedAnswer& a = file.answers[k];
      out += "<h4>Задача " + std::to_string(a.task) + " – " + std::to_string(a.characters) + " знака</h4>\n";
      if (a.authorsSolution) out += "<p class=\"note\">" + Html(Note(file, a)) + "</p>\n";
      if (!put(out) || !put("<pre>") || !put(Html((*texts)[k])) || !put("</pre>\n")) return false;
      out.clear();
    }
    out += "</section>\n";
    if (!put(out)) return false;
  }
  out.clear();
  if (answers.files.empty()) out += "<p>Не са намерени файлове с отговори.</p>\n";
  if (!answers.skipped.empty() || !answers.unreadable.empty()) {
    out += "<h2>Пропуснато</h2>\n<ul>\n";
    for (const auto* list : {&answers.skipped, &answers.unreadable})
      for (const PassedOver& p : *list) out += "<li>" + Html(Shown(p.path, 200)) + ": " + Html(p.reason) + "</li>\n";
    out += "</ul>\n";
  }
  return put(out + "</body>\n</html>\n");
}

std::string Gathered(const std::function<bool(const ExportPut& put)>& write) {
  std::string bytes;
  write([&bytes](std::string_view piece) {
    bytes += piece;
    return true;
  });
  return bytes;
}

std::string AnswersCsv(const ClassAnswers& answers) {
  return Gathered([&](const ExportPut& put) { return WriteAnswersCsv(answers, put); });
}

std::string AnswersHtml(const ClassAnswers& answers) {
  return Gathered([&](const ExportPut& put) { return WriteAnswersHtml(answers, put); });
}

}  // namespace lesson::tool
