#pragma once
// A console reporter that also prints the ratio of two benchmarks of the same
// run (the engine against its plain baseline) and whether it meets its budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace lexbench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Ratio {
    std::string what, measured, baseline;
    double budget;
  };
  explicit RatioReporter(std::vector<Ratio> ratios) : m_ratios(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !m_median.count(r.benchmark_name()))
        m_seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
      // With --benchmark_repetitions the ratio is that of the medians.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        const std::string name = r.run_name.str();
        m_seconds[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        m_median[name] = true;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints every ratio whose two benchmarks ran; false when one is over budget.
  bool printRatios() const {
    bool ok = true;
    for (const Ratio& r : m_ratios) {
      const auto m = m_seconds.find(r.measured);
      const auto b = m_seconds.find(r.baseline);
      if (m == m_seconds.end() || b == m_seconds.end() || b->second <= 0) continue;
      const double ratio = m->second / b->second;
      const bool within = ratio <= r.budget;
      ok = ok && within;
      std::printf("%s: %.3f ms / %.3f ms = %.2fx the baseline (budget %.0fx): %s\n", r.what.c_str(),
                  m->second * 1e3, b->second * 1e3, ratio, r.budget, within ? "within" : "OVER");
    }
    return ok;
  }

 private:
  std::vector<Ratio> m_ratios;
  std::map<std::string, double> m_seconds;
  std::map<std::string, bool> m_median;
};

// Runs the benchmarks of the command line and prints the ratios; exit code 1
// when a ratio is over its budget.
inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const bool ok = reporter.printRatios();
  benchmark::Shutdown();
  return ok ? 0 : 1;
}

}  // namespace lexbench
