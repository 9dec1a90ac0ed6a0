#pragma once
// A Google Benchmark console report followed by each figure's ratio to its floor, measured in the same
// run. With repetitions the median is used.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lesson::bench {

// Which figure is compared with which floor, and how many floor calls the figure stands for.
struct Ratio {
  std::string name;
  std::string floor;
  double floorCalls = 1;
};

// Whether a run ended without a figure: an error in Google Benchmark 1.7 (Debian 12), an error or a skip
// from 1.8 on (Debian 13), where `skipped` replaced `error_occurred`.
template <typename Run>
bool HasNoFigure(const Run& run) {
  if constexpr (requires { run.skipped; })
    return run.skipped != decltype(run.skipped){};
  else
    return run.error_occurred;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal (the library applies --benchmark_color to its own reporter only).
  explicit RatioReporter(std::vector<Ratio> ratios)
      : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular), ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (HasNoFigure(run)) continue;
      const std::string& name = run.run_name.function_name;
      const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = ns;
      } else {
        singles_[name] = ns;
      }
    }
  }
  void PrintRatios() const {
    std::printf("\n%-28s %14s %14s %10s\n", "figure", "ns per call", "floor ns", "ratio");
    for (const Ratio& r : ratios_) {
      const double* value = Find(r.name);
      const double* floor = Find(r.floor);
      if (!value || !floor || *floor <= 0) continue;
      const double floorNs = *floor * r.floorCalls;
      std::printf("%-28s %14.2f %14.2f %10.2f\n", r.name.c_str(), *value, floorNs, *value / floorNs);
    }
  }

 private:
  const double* Find(const std::string& name) const {
    if (auto it = medians_.find(name); it != medians_.end()) return &it->second;
    if (auto it = singles_.find(name); it != singles_.end()) return &it->second;
    return nullptr;
  }
  std::vector<Ratio> ratios_;
  std::map<std::string, double> medians_, singles_;
};

}  // namespace lesson::bench
