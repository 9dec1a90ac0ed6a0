// Gathering the class's answers from 1,000 files (50 machines' folders, each with 18 answer files, a
// summary and a kept copy) against the floor of reading the same files' bytes, folder by folder, with
// no parsing. Goal: collecting at most 2 s; the ratio shows what finding, parsing and naming add.
#include "platform/cp1251.h"
#include "ratio_reporter.h"
#include "store/lesson_store.h"
#include "support/temporary_folder.h"
#include "tools/class_answers.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kMachines = 50;
constexpr int kAnswersPerMachine = 18;  // with the summary and its kept copy, 20 files a machine

// The folder tree, made once for every benchmark of the run.
struct ClassTree {
  lesson::testing::TemporaryFolder folder{"lesson-collect-bench"};
  lesson::LessonStore store;
  lesson::tool::AnswerFileNames names = lesson::tool::LessonAnswerNames(store);
  std::size_t files = 0;

  ClassTree() {
    const std::string answer = lesson::W("FILE *f = fopen(\"danni.txt\", \"r\");\r\nif (f == NULL) return 1;\r\n");
    for (int m = 1; m <= kMachines; ++m) {
      const fs::path machine = folder.path() / ("pc" + std::to_string(m));
      fs::create_directories(machine);
      std::string summary = lesson::W("Има въведен текст по следните задачи:") + "\r\n";
      for (int t = 1; t <= kAnswersPerMachine; ++t) {
        const std::string name = "FOS9_" + std::string(t < 10 ? "0" : "") + std::to_string(t) + ".TXT";
        std::ofstream(machine / name, std::ios::binary) << answer << t;
        summary += lesson::W("Задача  ") + std::to_string(t) + "\r\n" + answer + std::to_string(t) + "\r\n";
      }
      std::ofstream(machine / names.summaryNames[1], std::ios::binary) << summary;
      std::ofstream(machine / (names.summaryNames[1] + ".001"), std::ios::binary) << summary;
      files += kAnswersPerMachine + 2;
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
  if (answers != static_cast<std::size_t>(kMachines * kAnswersPerMachine * 3))
    state.SkipWithError("not every answer was collected");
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lesson::bench::RatioReporter reporter(
      {{"BM_CollectAnswers", "BM_ReadTheSameBytes", 1}, {"BM_CollectAndExport", "BM_ReadTheSameBytes", 1}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
