#pragma once
// A console reporter that also prints the ratio of two benchmarks of the same
// run (the engine against its plain baseline) and whether it meets its budget.
//
// The benchmarks of the pairs run in rounds, each once a round in an order
// drawn at random, so that a burst of load on a shared machine falls on
// either side alike; the k-th round's run of the measured benchmark and of
// its baseline make a pair. (The rounds are ours: the benchmark library's
// own interleaving of repetitions crashes now and then in its statistics.) The
// figure is the median of the per-pair ratios (not the ratio of the two
// medians, which hides how far single pairs go), with its spread: the
// lowest, the quartiles and the highest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace lexbench {

// Median, quartiles and extremes of a sample (quartiles by interpolation).
struct Spread {
  double min = 0, q1 = 0, median = 0, q3 = 0, max = 0;
  std::size_t n = 0;
};

inline Spread spreadOf(std::vector<double> v) {
  Spread s;
  s.n = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto at = [&v](double q) {
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
  };
  s.min = v.front();
  s.q1 = at(0.25);
  s.median = at(0.5);
  s.q3 = at(0.75);
  s.max = v.back();
  return s;
}

// One line of the table bench/all.sh gathers from every program and script:
// figure, measured, baseline, ratio, spread, budget, verdict.
inline void printTableRow(const std::string& figure, const std::string& measured, const std::string& baseline,
                          const std::string& ratio, const std::string& spread, const std::string& budget,
                          const std::string& verdict) {
  std::printf("TABLE|%s|%s|%s|%s|%s|%s|%s\n", figure.c_str(), measured.c_str(), baseline.c_str(), ratio.c_str(),
              spread.c_str(), budget.c_str(), verdict.c_str());
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Ratio {
    std::string what, measured, baseline;
    double budget;
  };
  explicit RatioReporter(std::vector<Ratio> ratios) : m_ratios(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations <= 0 || r.error_occurred) continue;
      const double seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
      std::vector<double>& times = m_times[r.run_name.str()];
      const auto k = static_cast<std::size_t>(m_round >= 0 ? m_round : std::max<std::int64_t>(r.repetition_index, 0));
      if (times.size() <= k) times.resize(k + 1, -1.0);
      times[k] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The round the next runs belong to (-1: the library's repetition index).
  void setRound(int round) { m_round = round; }
  const std::vector<Ratio>& ratios() const { return m_ratios; }

  // Prints every ratio whose two benchmarks ran; false when one is over budget.
  bool printRatios() const {
    bool ok = true;
    for (const Ratio& r : m_ratios) {
      const auto m = m_times.find(r.measured);
      const auto b = m_times.find(r.baseline);
      if (m == m_times.end() || b == m_times.end()) continue;
      std::vector<double> ratios, ms, bs;
      for (std::size_t k = 0; k < std::min(m->second.size(), b->second.size()); ++k) {
        if (m->second[k] <= 0 || b->second[k] <= 0) continue;
        ratios.push_back(m->second[k] / b->second[k]);
        ms.push_back(m->second[k]);
        bs.push_back(b->second[k]);
      }
      if (ratios.empty()) continue;
      const Spread s = spreadOf(ratios);
      const double mt = spreadOf(ms).median * 1e3, bt = spreadOf(bs).median * 1e3;
      const bool within = s.median <= r.budget;
      ok = ok && within;
      std::printf(
          "%s: %.3f ms / %.3f ms (medians); median of %zu per-pair ratios %.2fx (min %.2f, quartiles %.2f-%.2f, "
          "max %.2f), budget %.1fx: %s\n",
          r.what.c_str(), mt, bt, s.n, s.median, s.min, s.q1, s.q3, s.max, r.budget, within ? "within" : "OVER");
      char measured[32], baseline[32], ratio[16], spread[64], budget[16];
      std::snprintf(measured, sizeof measured, "%.3f ms", mt);
      std::snprintf(baseline, sizeof baseline, "%.3f ms", bt);
      std::snprintf(ratio, sizeof ratio, "%.2fx", s.median);
      std::snprintf(spread, sizeof spread, "%.2f [%.2f-%.2f] %.2f (%zu)", s.min, s.q1, s.q3, s.max, s.n);
      std::snprintf(budget, sizeof budget, "%.1fx", r.budget);
      printTableRow(r.what, measured, baseline, ratio, spread, budget, within ? "within" : "OVER");
    }
    return ok;
  }

 private:
  std::vector<Ratio> m_ratios;
  std::map<std::string, std::vector<double>> m_times;  // seconds an iteration, by repetition
  int m_round = -1;
};

// Runs the benchmarks of the command line and prints the ratios; exit code 1
// when a ratio is over its budget. Without repetitions asked for, the pairs'
// benchmarks run `repetitions` rounds, each once a round in a random order,
// and every other benchmark once after them.
inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios, int repetitions = 9) {
  bool asked = false;
  for (int i = 1; i < argc; ++i) asked = asked || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  int n = argc;
  benchmark::Initialize(&n, argv);
  RatioReporter reporter(std::move(ratios));
  if (asked) {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const RatioReporter::Ratio& r : reporter.ratios())
      for (const std::string& name : {r.measured, r.baseline})
        if (seen.insert(name).second) names.push_back(name);
    std::mt19937 order(std::random_device{}());
    for (int k = 0; k < repetitions; ++k) {
      std::shuffle(names.begin(), names.end(), order);
      reporter.setRound(k);
      for (const std::string& name : names) benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "$");
    }
    reporter.setRound(-1);
    // The others once: a filter that begins with '-' leaves out what it matches.
    std::string others = "-^(";
    for (std::size_t i = 0; i < names.size(); ++i) others += (i ? "|" : "") + names[i];
    others += ")$";
    if (!names.empty()) benchmark::RunSpecifiedBenchmarks(&reporter, others);
    else benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  const bool ok = reporter.printRatios();
  benchmark::Shutdown();
  return ok ? 0 : 1;
}

}  // namespace lexbench
