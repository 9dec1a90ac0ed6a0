// Gathering the class's answers from 1,000 files (50 machines' folders, each with 18 answer files, a
// summary and a kept copy) against the floor of reading the same files' bytes, folder by folder, with
// no parsing. Goal: collecting at most 2 s; the ratio shows what finding, parsing and naming add.
// First, the peak memory of collecting 1,000 and 10,000 files with each export written, against the
// floor of collecting them with the table alone, each in a process of its own.
#include "platform/cp1251.h"
#include "platform/files.h"
#include "ratio_reporter.h"
#include "store/lesson_store.h"
#include "support/temporary_folder.h"
#include "tools/class_answers.h"
#include "tools/class_workbook.h"
#include "tools/settings_checks.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMachines = 50;
constexpr int kAnswersPerMachine = 18;  // with the summary and its kept copy, 20 files a machine

// A folder tree of `machines` lesson folders, each answer file holding `answer` and its task's number;
// with `distinct`, the machine's number too, so that no two machines' answers are the same text.
struct ClassTree {
  lesson::testing::TemporaryFolder folder{"lesson-collect-bench"};
  lesson::LessonStore store;
  lesson::tool::AnswerFileNames names = lesson::tool::LessonAnswerNames(store);
  std::size_t files = 0;
  std::uintmax_t bytes = 0;

  explicit ClassTree(
      int machines = kMachines,
      const std::string& answer = lesson::W("FILE *f = fopen(\"danni.txt\", \"r\");\r\nif (f == NULL) return 1;\r\n"),
      bool distinct = false) {
    for (int m = 1; m <= machines; ++m) {
      const std::string text = distinct ? answer + "/* pc" + std::to_string(m) + " */\r\n" : answer;
      const fs::path machine = folder.path() / ("pc" + std::to_string(m));
      fs::create_directories(machine);
      std::string summary = lesson::W("Има въведен текст по следните задачи:") + "\r\n";
      for (int t = 1; t <= kAnswersPerMachine; ++t) {
        const std::string name = "FOS9_" + std::string(t < 10 ? "0" : "") + std::to_string(t) + ".TXT";
        std::ofstream(machine / name, std::ios::binary) << text << t;
        summary += lesson::W("Задача  ") + std::to_string(t) + "\r\n" + text + std::to_string(t) + "\r\n";
        bytes += text.size() + std::to_string(t).size();
      }
      std::ofstream(machine / names.summaryNames[1], std::ios::binary) << summary;
      std::ofstream(machine / (names.summaryNames[1] + ".001"), std::ios::binary) << summary;
      files += kAnswersPerMachine + 2;
      bytes += 2 * summary.size();
    }
  }
};

ClassTree& Tree() {
  static ClassTree tree;
  return tree;
}

// Floor: every file of the tree read whole, found by listing each folder.
void BM_ReadTheSameBytes(benchmark::State& state) {
  ClassTree& tree = Tree();
  std::string buffer(64 * 1024, '\0');
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& machine : fs::directory_iterator(tree.folder.path()))
      for (const auto& file : fs::directory_iterator(machine.path())) {
        const int fd = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += static_cast<std::size_t>(got);
        ::close(fd);
      }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = static_cast<double>(tree.files);
}
BENCHMARK(BM_ReadTheSameBytes)->Unit(benchmark::kMillisecond);

// The whole collection: walking, reading, parsing summaries, naming students, sorting.
void BM_CollectAnswers(benchmark::State& state) {
  ClassTree& tree = Tree();
  std::size_t answers = 0;
  for (auto _ : state) {
    const auto found = lesson::tool::CollectAnswers({tree.folder.path().string()}, tree.store, tree.names,
                                                    lesson::tool::SystemOwners());
    answers = 0;
    for (const auto& file : found.files) answers += file.answers.size();
    benchmark::DoNotOptimize(answers);
  }
  // Each answer once for its file and the summary of the same run, which hold it both, and once more
  // for the kept copy of the summary.
  if (answers != static_cast<std::size_t>(kMachines * kAnswersPerMachine * 2))
    state.SkipWithError(("not every answer was collected: " + std::to_string(answers)).c_str());
  state.counters["files"] = static_cast<double>(tree.files);
}
BENCHMARK(BM_CollectAnswers)->Unit(benchmark::kMillisecond);

// The collection with its table, CSV and HTML built, as the command does.
void BM_CollectAndExport(benchmark::State& state) {
  ClassTree& tree = Tree();
  for (auto _ : state) {
    const auto found = lesson::tool::CollectAnswers({tree.folder.path().string()}, tree.store, tree.names,
                                                    lesson::tool::SystemOwners());
    std::string out =
        lesson::tool::AnswersTable(found) + lesson::tool::AnswersCsv(found) + lesson::tool::AnswersHtml(found);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_CollectAndExport)->Unit(benchmark::kMillisecond);

// What a process of the memory figures writes after collecting, as `lesson-settings collect` does.
enum class Exports { kNone, kCsv, kHtml, kXlsx, kAll, kAllMadeWhole };

// The peak resident memory, in KiB, of a process of its own that collects `tree`, makes the table, and
// writes the exports asked for into `out`; -1 when it failed.
long PeakKiB(ClassTree& tree, Exports exports, const fs::path& out) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    namespace tool = lesson::tool;
    const tool::ClassAnswers found =
        tool::CollectAnswers({tree.folder.path().string()}, tree.store, tree.names, tool::SystemOwners());
    const std::string table = tool::AnswersTable(found);
    bool written = !table.empty() && found.files.size() == tree.files;
    lesson::DiskFileServices files;
    const std::string csv = (out / "class.csv").string(), html = (out / "class.html").string(),
                      xlsx = (out / "class.xlsx").string();
    const auto workbook = [&](const lesson::FileServices::Put& put) {
      return tool::WriteAnswersWorkbook(found, tool::BuildGradebook(found, tool::TasksWithStatement(tree.store)),
                                        tree.store, put);
    };
    const bool all = exports == Exports::kAll;
    if (exports == Exports::kCsv || all)
      written = written && files.ReplaceInPieces(csv, [&](const lesson::FileServices::Put& put) {
        return tool::WriteAnswersCsv(found, put);
      });
    if (exports == Exports::kHtml || all)
      written = written && files.ReplaceInPieces(html, [&](const lesson::FileServices::Put& put) {
        return tool::WriteAnswersHtml(found, put);
      });
    if (exports == Exports::kXlsx || all) written = written && files.ReplaceInPieces(xlsx, workbook);
    if (exports == Exports::kAllMadeWhole) {
      // Each export made whole in memory first, then written.
      const auto book = tool::Gathered(workbook);
      written = written && files.Replace(csv, tool::AnswersCsv(found)) &&
                files.Replace(html, tool::AnswersHtml(found)) && files.Replace(xlsx, book);
    }
    ::_exit(written ? 0 : 1);
  }
  int status = 0;
  struct rusage usage = {};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// The memory table: peak RSS of each export at 1,000 and 10,000 files against collecting alone.
void PrintPeakMemory() {
  // About 2 KiB of code and Cyrillic text per answer, as a student's longer answers run.
  std::string answer;
  while (answer.size() < 2000)
    answer += lesson::W("fprintf(izhod, \"%d %s\\n\", nomer, ime); /* запис на ред във файла */\r\n");
  const struct {
    Exports exports;
    const char* name;
  } rows[] = {{Exports::kNone, "floor: collect and table, no export"},
              {Exports::kCsv, "+ CSV, written as made"},
              {Exports::kHtml, "+ HTML, written as made"},
              {Exports::kXlsx, "+ workbook, written as made"},
              {Exports::kAll, "+ all three, written as made"},
              {Exports::kAllMadeWhole, "+ all three, each made whole first"}};
  std::vector<std::vector<long>> peaks(std::size(rows));
  std::vector<std::string> sizes;
  for (const int machines : {50, 500}) {
    ClassTree tree(machines, answer, true);
    const lesson::testing::TemporaryFolder out{"lesson-collect-bench-out"};
    sizes.push_back(std::to_string(tree.files) + " files, " + std::to_string(tree.bytes / (1024 * 1024)) + " MiB");
    for (std::size_t r = 0; r < std::size(rows); ++r) peaks[r].push_back(PeakKiB(tree, rows[r].exports, out.path()));
  }
  std::printf("Peak RSS (MiB), each figure a process of its own; the floor is measured in the same run:\n");
  std::printf("%-40s %22s %22s %14s\n", "", sizes[0].c_str(), sizes[1].c_str(), "growth");
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    const auto mib = [&](std::size_t k) { return peaks[r][k] / 1024.0; };
    const auto over = [&](std::size_t k) { return (peaks[r][k] - peaks[0][k]) / 1024.0; };
    if (r == 0)
      std::printf("%-40s %22.1f %22.1f %+13.1f\n", rows[r].name, mib(0), mib(1), mib(1) - mib(0));
    else
      std::printf("%-40s %14.1f (%+6.1f) %14.1f (%+6.1f) %+13.1f\n", rows[r].name, mib(0), over(0), mib(1), over(1),
                  over(1) - over(0));
  }
  std::printf("(in brackets: above the floor; growth: of that excess from the smaller tree to the larger)\n\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PrintPeakMemory();
  lesson::bench::RatioReporter reporter(
      {{"BM_CollectAnswers", "BM_ReadTheSameBytes", 1}, {"BM_CollectAndExport", "BM_ReadTheSameBytes", 1}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
