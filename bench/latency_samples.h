// What the latency benchmarks share: one timed keystroke per sample, reported as median and p95, and the long route they type in.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "route_generator.h"

namespace scenario::bench {

inline constexpr std::int32_t kLongRouteKm = 1000;
inline constexpr int kSamples = 200;
inline constexpr double kP95 = 0.95;

inline double p95(const std::vector<double>& v) {
  std::vector<double> s(v);
  std::sort(s.begin(), s.end());
  return s[static_cast<std::size_t>(kP95 * static_cast<double>(s.size() - 1))];
}

// Each sample one run, in milliseconds; only the aggregates (median, p95) are shown.
inline void latency_samples(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kSamples)
      ->ComputeStatistics("p95", p95)
      ->ReportAggregatesOnly(true);
}

// The 1000 km pair, generated once.
inline const GeneratedSources& long_route() {
  static const GeneratedSources sources = generate_sources(kLongRouteKm);
  return sources;
}

}  // namespace scenario::bench
