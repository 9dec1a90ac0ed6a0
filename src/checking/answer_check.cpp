/*
 * Judges one answer in stages, each of which can end the check: the text must look like a program,
 * the tools must be there, the compiler must accept it, and then the built program runs on the
 * cases one by one. Compiler and program both go through Run, with separate limits. What a run
 * printed and the files it left are compared with the case, and the first failing case supplies
 * the detail and the verdict. All files live in one temporary folder that is removed on every way
 * out. The result is data, which ResultText later turns into a sentence.
 */
#include "checking/answer_check.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace lesson::checking {

namespace {

namespace fs = std::filesystem;

// Counts bytes, not letters: a Cyrillic letter takes two in UTF-8.
constexpr std::size_t kLongestShown = 120;  // bytes of a line quoted in a result

// Quotes a line for a message. If a two-byte letter occupies bytes 119 and 120, byte 120 is a
// continuation byte, so the cut steps back to 119 and the letter is dropped whole.
std::string Shown(std::string line) {
  if (line.size() > kLongestShown) {
    std::size_t cut = kLongestShown;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    line = line.substr(0, cut) + "…";
  }
  // Control characters become spaces so that the message stays on one line. The cast matters:
  // where char is signed, UTF-8 bytes are negative and would be blanked too.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "„" + line + "“";
}

// Blanks at a line's end and a carriage return cannot be seen on the screen, so they do not count
// as a difference.
std::string TrimmedEnd(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
  return line;
}

// Blank lines at the end are dropped, while those in the middle still count: "a \r\n\n" becomes
// the single line "a".
std::vector<std::string> ComparedLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (const std::string& line : LinesOf(bytes)) lines.push_back(TrimmedEnd(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// A file the program left at `relative` below `base` (the case's own folder, which the program cannot
// replace), read without following a link it may have made anywhere on the way, in place of a folder
// as of the file, and only when it is an ordinary file within the bound.
std::optional<std::string> ReadLeftFile(const fs::path& base, const fs::path& relative, std::size_t bound) {
  // Each step opens the next part relative to the folder already held open, so renaming a folder
  // meanwhile cannot redirect the walk.
  int fd = open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (auto part = relative.begin(); fd >= 0 && part != relative.end(); ++part) {
    const bool last = std::next(part) == relative.end();
    // A ".." or empty part gives -1, which ends the loop and reads as a missing file. O_NOFOLLOW
    // refuses a link at this part, and O_NONBLOCK keeps the open from waiting if the program left
    // a named pipe under that name.
    const int next =
        *part == ".." || part->empty()
            ? -1
            : openat(fd, part->c_str(), (last ? O_RDONLY | O_NONBLOCK : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  if (fd < 0) return std::nullopt;
  struct stat info = {};
  std::optional<std::string> bytes;
  // Asks the open descriptor, not the name, so the file examined is the very one read below.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= bound) {
    bytes.emplace();
    char buffer[16384];
    // The size is tested again because the file may grow after fstat; reading stops once the bound
    // is passed.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0 && bytes->size() <= bound;)
      bytes->append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

// The first difference between what a case expects and what the program did; empty when none.
std::string Difference(const TaskCase& c, const RunOutcome& run, const fs::path& programFolder) {
  // The order sets which message wins: exit status, then the required messages, then the screen,
  // then the files left. A program that exits with an error is told that before any missing line.
  if (c.fails && run.status == 0) return "изходният код е 0, а трябва да е друг (грешка)";
  if (!c.fails && !c.anyStatus && run.status != 0)
    return "изходният код е " + std::to_string(run.status) + ", а трябва да е 0";
  // Output made of blanks and line ends alone counts as no message.
  if (c.saysOnError && run.err.find_first_not_of(" \t\r\n") == std::string::npos)
    return "не изведе съобщение за грешка в stderr";
  if (c.saysSomething && (run.out + run.err).find_first_not_of(" \t\r\n") == std::string::npos)
    return "не изведе никакво съобщение";
  const std::vector<std::string> printed = ComparedLines(run.out);
  // Expected lines are sought in order, each from where the last match ended, and other lines may
  // stand between. Expecting "5" and "7", the output "Sum: 5", "done", "7" passes, but "7", "5"
  // fails on the second.
  std::size_t at = 0;
  for (const std::string& expected : c.shown) {
    const std::string wanted = TrimmedEnd(expected);
    // The line itself, or its end after a prompt printed on the same line.
    const auto ends = [&](const std::string& line) {
      return line.size() >= wanted.size() && line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0;
    };
    while (at < printed.size() && !ends(printed[at])) ++at;
    if (at == printed.size())
      return "на екрана липсва редът " + Shown(wanted) +
             (printed.empty() ? " (програмата не изведе нищо)" : ", а първият ред е " + Shown(printed.front()));
    // A printed line can serve one expectation only, so two equal expected lines need two printed
    // ones.
    ++at;
  }
  for (const CaseFile& file : c.left) {
    const std::string name = file.path;
    // The walk starts at the case's folder, so the working folder itself is opened without
    // following a link. The bound is 1 MiB, or four times the expected size if that is more.
    const auto left =
        ReadLeftFile(programFolder.parent_path(), programFolder.filename() / fs::path(name).relative_path(),
                     std::max<std::size_t>(1 << 20, 4 * file.bytes.size()));
    if (!left) return "файлът " + name + " липсва";
    const std::vector<std::string> want = ComparedLines(file.bytes), got = ComparedLines(*left);
    for (std::size_t k = 0; k < std::max(want.size(), got.size()); ++k) {
      if (k < want.size() && k < got.size() && want[k] == got[k]) continue;
      const std::string line = "ред " + std::to_string(k + 1);
      if (k >= got.size()) return "във файла " + name + " липсва " + line + " " + Shown(want[k]);
      if (k >= want.size()) return "във файла " + name + " има излишен " + line + " " + Shown(got[k]);
      return "във файла " + name + " " + line + " е " + Shown(got[k]) + ", а трябва да е " + Shown(want[k]);
    }
  }
  return {};
}

// Words a signal's number for the result. The limits are needed for the file size message, where
// the shift by 20 turns bytes into MiB.
std::string SignalReason(int signal, const Limits& limits) {
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
      return "достъп до памет извън програмата (сигнал " + std::to_string(signal) + ")";
    case SIGFPE:
      return "аритметична грешка, например деление на нула";
    case SIGABRT:
      return "програмата се прекрати сама (abort), например без свободна памет";
    case SIGXFSZ:
      return "файл стана по-голям от " + std::to_string(limits.fileBytes >> 20) + " MiB";
    case SIGKILL:
      return "програмата беше спряна принудително";
    default:
      return "сигнал " + std::to_string(signal);
  }
}

// Looks through the folders of PATH as a shell would, with the usual system folders when it is
// unset or empty. Empty entries are skipped rather than taken as the current folder.
bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string folders = path && *path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A temporary folder of the check's own, removed with it.
class WorkFolder {
 public:
  explicit WorkFolder(const fs::path& under) {
    std::error_code error;
    fs::path base = under.empty() ? fs::temp_directory_path(error) : under;
    if (error) base = "/tmp";
    std::string pattern = (base / "lesson-check-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place. On failure path_ stays empty, which
    // the caller must test before using the folder.
    if (mkdtemp(pattern.data())) path_ = pattern;
    // A sandbox run as root runs as nobody (sandbox.h), which must reach its folders inside.
    if (!path_.empty() && geteuid() == 0) chmod(path_.c_str(), 0711);
  }
  ~WorkFolder() {
    if (!path_.empty()) RemoveFolder(path_);
  }
  // A copy would remove the same folder a second time, perhaps while the first owner still uses
  // it.
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Writes a case's file where the program will look for it from its working folder:
// "../danni/chisla.bin" goes to danni/chisla.bin under the root, 9 being the length of the prefix.
// Both folders must exist already.
bool Place(const fs::path& root, const CaseFile& file) {
  const fs::path at =
      file.path.rfind("../danni/", 0) == 0 ? root / "danni" / file.path.substr(9) : root / "zadacha" / file.path;
  std::ofstream out(at, std::ios::binary);
  out << file.bytes;
  // The flush brings out a write error, such as a full disk, while it can still be returned.
  return static_cast<bool>(out.flush());
}

}  // namespace

CheckResult CheckAnswer(int task, std::string_view answer, const CheckOptions& options, std::stop_token stop) {
  return CheckAnswerOn(CasesOfTask(task), answer, options, stop);
}

CheckResult CheckAnswerOn(const TaskCases& cases, std::string_view answer, const CheckOptions& options,
                          std::stop_token stop) {
  CheckResult result;
  // The verdict is still its initial kNoCases here.
  if (cases.cases.empty()) return result;
  result.notProgram = JudgeProgram(answer);
  if (result.notProgram != NotProgram::kIsProgram) {
    result.verdict = Verdict::kNotProgram;
    return result;
  }
  // The task's language decides; only when it takes either do the answer's own #include lines
  // choose the compiler.
  const bool cpp = cases.language == Language::kCpp || (cases.language == Language::kAny && IsCppProgram(answer));
  const char* compiler = cpp ? "g++" : "gcc";
  if (!OnPath(compiler) || (options.sandboxed && !CanSandbox())) {
    result.verdict = Verdict::kMissingTools;
    return result;
  }
  // Lives until the function returns, so each return below also removes the sources, the program
  // and the case folders.
  const WorkFolder work(options.workFolder);
  if (work.path().empty()) {
    result.verdict = Verdict::kCrashed;
    result.detail = "няма място за временна папка";
    return result;
  }
  const fs::path build = work.path() / "build";
  fs::create_directory(build);
  const std::string source = cpp ? "main.cpp" : "main.c";
  // The unnamed stream is closed at the end of this statement, so the whole source is written
  // before the compiler starts.
  std::ofstream(build / source, std::ios::binary) << answer;

  RunRequest compile;
  compile.program = cpp ? "/usr/bin/g++" : "/usr/bin/gcc";
  compile.args = {
      cpp ? "-std=c++17" : "-std=c17", "-Wall", "-Wextra", "-fdiagnostics-color=never", "-o", "program", source};
  // Follows the source because the linker takes libraries in order; g++ links the mathematics
  // library by itself.
  if (!cpp) compile.args.push_back("-lm");
  compile.folder = build;
  compile.limits = options.compile;
  compile.sandboxed = options.sandboxed;
  const RunOutcome compiled = Run(compile, stop);
  if (compiled.end == RunOutcome::End::kStopped) {
    result.verdict = Verdict::kStopped;
    return result;
  }
  if (compiled.end != RunOutcome::End::kExited || compiled.status != 0) {
    result.verdict = Verdict::kNotCompiled;
    // Warnings may come first, so the first line that speaks of an error is preferred. Without
    // one, the detail is the timeout or the first line of stderr, if there is any.
    for (const std::string& line : LinesOf(compiled.err + compiled.out))
      if (line.find("error") != std::string::npos) {
        result.detail = line;
        break;
      }
    if (result.detail.empty())
      result.detail = compiled.end == RunOutcome::End::kTimedOut ? "компилаторът не завърши навреме"
                      : LinesOf(compiled.err).empty()            ? ""
                                                                 : LinesOf(compiled.err).front();
    return result;
  }

  result.total = static_cast<int>(cases.cases.size());
  CheckResult firstFailure;
  int k = 0;
  for (const TaskCase& c : cases.cases) {
    // A fresh folder for each case, so that files left by one run cannot help or spoil the next.
    const fs::path root = work.path() / ("case-" + std::to_string(k++));
    fs::create_directories(root / "zadacha");
    fs::create_directories(root / "danni");
    bool placed = true;
    // Place stands before the && so that every file is still written after one has failed.
    for (const CaseFile& file : c.given) placed = Place(root, file) && placed;
    RunRequest run;
    run.program = build / "program";
    run.bindProgram = true;
    run.args = c.args;
    run.folder = root;
    // Relative to the case's root, which makes "../danni/" lead to the data files.
    run.workingFolder = "zadacha";
    run.input = c.input;
    run.limits = options.run;
    run.sandboxed = options.sandboxed;
    const RunOutcome ran = Run(run, stop);
    CheckResult failure;
    failure.caseName = c.name;
    switch (ran.end) {
      // A stop ends the whole check at once; the case's folder goes with the work folder.
      case RunOutcome::End::kStopped:
        result.verdict = Verdict::kStopped;
        return result;
      case RunOutcome::End::kNotStarted:
        failure.verdict = Verdict::kCrashed;
        failure.detail = ran.trouble;
        break;
      case RunOutcome::End::kTimedOut:
        failure.verdict = Verdict::kTimeLimit;
        failure.detail = ran.cpuLimit
                             ? "използва повече от " + std::to_string(options.run.cpuSeconds) + " s процесорно време"
                             : "не завърши за " + std::to_string(options.run.wallMilliseconds / 1000) + " s";
        break;
      case RunOutcome::End::kDiskFull:
        failure.verdict = Verdict::kCrashed;
        failure.detail = "записа във файлове повече от " + std::to_string(options.run.diskBytes >> 20) + " MiB";
        break;
      case RunOutcome::End::kOutputTooLong:
        failure.verdict = Verdict::kCrashed;
        failure.detail = "изведе на екрана повече от " + std::to_string(options.run.outputBytes >> 20) + " MiB";
        break;
      case RunOutcome::End::kSignalled:
        failure.verdict = Verdict::kCrashed;
        failure.detail = SignalReason(ran.status, options.run);
        break;
      case RunOutcome::End::kExited:
        // kCases with an empty detail means the case passed; any text in the detail is the
        // difference found.
        failure.verdict = Verdict::kCases;
        failure.detail =
            placed ? Difference(c, ran, root / "zadacha") : "файловете на примера не могат да се подготвят";
        break;
    }
    // Removed now rather than at the end, so the disk holds one case's files at a time.
    RemoveFolder(root);
    if (failure.verdict == Verdict::kCases && failure.detail.empty()) {
      ++result.passed;
    } else if (firstFailure.caseName.empty() && firstFailure.detail.empty()) {
      firstFailure = failure;
    }
  }
  // The first failure decides the verdict. Of four cases, if the second prints a wrong line and
  // the third times out, the result is kCases with 2 of 4 and the second's difference; were those
  // two swapped, it would be kTimeLimit.
  if (result.passed == result.total || firstFailure.verdict == Verdict::kCases) {
    result.verdict = Verdict::kCases;
    result.caseName = firstFailure.caseName;
    result.detail = firstFailure.detail;
  } else {
    result.verdict = firstFailure.verdict;
    result.caseName = firstFailure.caseName;
    result.detail = firstFailure.detail;
  }
  return result;
}

std::string ResultText(const CheckResult& r) {
  // Empty when no case is concerned, for example when the temporary folder could not be made, so
  // the sentences below read well without it.
  const std::string inCase = r.caseName.empty() ? "" : "пример „" + r.caseName + "“ ";
  switch (r.verdict) {
    case Verdict::kNotProgram:
      return r.notProgram == NotProgram::kNoInclude ? "не е програма (няма ред #include), затова не е компилиран"
                                                    : "не е цяла програма (няма функция main), затова не е компилиран";
    case Verdict::kNoCases:
      return "задачата няма примери за проверка";
    case Verdict::kNotCompiled:
      return "не се компилира" + (r.detail.empty() ? std::string() : ": " + r.detail);
    case Verdict::kCases:
      return std::to_string(r.passed) + " от " + std::to_string(r.total) + " примера" +
             (r.detail.empty() ? std::string() : "; " + inCase + "– " + r.detail);
    case Verdict::kTimeLimit:
      return "превишено време: " + inCase + r.detail;
    case Verdict::kCrashed:
      return "спря с грешка: " + inCase + (inCase.empty() ? "" : "– ") + r.detail;
    case Verdict::kMissingTools: {
      // The tools are looked up again here. If none is missing, the sandbox itself could not be
      // made, and the text says so.
      const std::string missing = MissingToolsText(MissingTools());
      return "не е проверен: " + (missing.empty() ? "bubblewrap не може да създаде пясъчник на тази машина" : missing);
    }
    case Verdict::kStopped:
      return "проверката е спряна";
  }
  return {};
}

std::vector<std::string> MissingTools() {
  std::vector<std::string> missing;
  for (const char* tool : {"gcc", "g++"})
    if (!OnPath(tool)) missing.push_back(tool);
  // The sandbox program is tested at this fixed path, unlike the compilers, which are sought on
  // PATH.
  if (access("/usr/bin/bwrap", X_OK) != 0) missing.push_back("bwrap");
  return missing;
}

std::string MissingToolsText(const std::vector<std::string>& missing) {
  if (missing.empty()) return {};
  std::string names, packages;
  for (const std::string& tool : missing) {
    names += (names.empty() ? "" : ", ") + tool;
    // The package is named differently from its program: for gcc and bwrap the text lists "gcc,
    // bwrap" but installs "gcc bubblewrap".
    packages += " " + std::string(tool == "bwrap" ? "bubblewrap" : tool);
  }
  return "за проверката на програмите липсва " + names + "; инсталирайте с „sudo apt install" + packages + "“";
}

}  // namespace lesson::checking
