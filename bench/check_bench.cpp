// Checking a class's programs: 25 students x 3 tasks, each answer compiled and run on its task's
// cases in the sandbox, against the floor of the same programs compiled and run on the same cases
// straight on the machine (same limits, no bubblewrap), measured in the same run, on 4 workers and on
// every core. Goal: the 75 answers on 4 cores in under a minute; the ratio shows what the sandbox adds.
#include "checking/class_check.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStudents = 25;
constexpr int kTasks[] = {2, 8, 10};

// The reference solutions of three tasks, each student's copy a little different (a comment), as a
// class's answers are.
std::vector<lesson::checking::AnswerToCheck> ClassAnswers() {
  std::vector<lesson::checking::AnswerToCheck> answers;
  for (const int task : kTasks) {
    const std::string name = std::string(LESSON_SOURCE_DIR "/tests/content/reference/") + (task < 10 ? "0" : "") +
                             std::to_string(task) + ".c";
    std::ifstream in(name);
    std::stringstream program;
    program << in.rdbuf();
    for (int s = 1; s <= kStudents; ++s)
      answers.push_back({task, "/* ученик " + std::to_string(s) + " */\n" + program.str()});
  }
  return answers;
}

void Check(benchmark::State& state, bool sandboxed, unsigned workers) {
  if (sandboxed && !lesson::checking::CanSandbox()) {
    state.SkipWithError("bubblewrap cannot make its namespaces here");
    return;
  }
  const auto answers = ClassAnswers();
  lesson::checking::CheckOptions options;
  options.sandboxed = sandboxed;
  std::size_t passed = 0;
  for (auto _ : state) {
    passed = 0;
    for (const auto& result : lesson::checking::CheckAnswers(answers, options, {}, {}, workers))
      passed += result.verdict == lesson::checking::Verdict::kCases && result.passed == result.total;
  }
  if (passed != answers.size()) state.SkipWithError("not every answer passed its cases");
  state.counters["answers"] = static_cast<double>(answers.size());
  state.counters["workers"] = workers == 0 ? std::thread::hardware_concurrency() : workers;
}

void BM_CheckWithoutSandbox4(benchmark::State& state) { Check(state, false, 4); }
void BM_CheckInSandbox4(benchmark::State& state) { Check(state, true, 4); }
void BM_CheckWithoutSandboxAllCores(benchmark::State& state) { Check(state, false, 0); }
void BM_CheckInSandboxAllCores(benchmark::State& state) { Check(state, true, 0); }
BENCHMARK(BM_CheckWithoutSandbox4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CheckInSandbox4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CheckWithoutSandboxAllCores)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CheckInSandboxAllCores)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lesson::bench::RatioReporter reporter({{"BM_CheckInSandbox4", "BM_CheckWithoutSandbox4", 1},
                                         {"BM_CheckInSandboxAllCores", "BM_CheckWithoutSandboxAllCores", 1}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
