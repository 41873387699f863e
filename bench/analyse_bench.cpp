// analyse() on a 1000 km pair after a keystroke, with and without the line stage cache, as the language server compiles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "latency_samples.h"
#include "route_generator.h"

namespace scenario::bench {
namespace {

// The messages of one name the server keeps, as the command line does by default.
constexpr std::size_t kMessagesPerName = 20;

// The options the language server compiles with: no plan file, the report
// with the messages of one name cut.
tool::AnalysisOptions server_like(LineStageCache* cache) {
  return tool::AnalysisOptions{
      .plan = PlanBytes::Skipped, .max_per_name = kMessagesPerName, .line_stage = cache};
}

// One analysis per sample, after a comment line typed at the end of the
// source `typed_in`. Each sample first analyses the pair as it was, untimed,
// as opening it does: with a cache, that fills it.
void analyse_keystrokes(benchmark::State& st, SourceId typed_in, LineStageCache* cache) {
  const ScenarioNames names{"Castrovelde_Ardis", "R31708"};
  std::string line = long_route().line;
  std::string train = long_route().train;
  std::string& typed = typed_in == SourceId::Train ? train : line;
  const std::size_t base = typed.size();
  std::int64_t version = 0;
  (void)tool::analyse(names, tool::SourceTexts{.line_file = {}, .train_file = {}, .line = line, .train = train}, server_like(cache));
  for (auto _ : st) {
    typed.resize(base);
    // Appended piece by piece: a literal before a temporary string makes GCC 12 warn falsely of overlapping copies.
    typed += '-';
    typed += std::to_string(++version % 10);
    typed += "\r\n";
    tool::Analysis a = tool::analyse(names, tool::SourceTexts{.line_file = {}, .train_file = {}, .line = line, .train = train}, server_like(cache));
    benchmark::DoNotOptimize(a);
    if (!a.files) {
      st.SkipWithError("the generated pair did not compile");
      break;
    }
  }
}

void BM_AnalyseTrainKeystroke(benchmark::State& st) { analyse_keystrokes(st, SourceId::Train, nullptr); }

void BM_AnalyseTrainKeystrokeCached(benchmark::State& st) {
  LineStageCache cache;
  analyse_keystrokes(st, SourceId::Train, &cache);
  if (cache.reuses == 0) st.SkipWithError("the line stage was never reused");
}

// A keystroke in the line source misses the cache and keeps the new state:
// what the cache costs when it cannot help.
void BM_AnalyseLineKeystrokeCached(benchmark::State& st) {
  LineStageCache cache;
  analyse_keystrokes(st, SourceId::Line, &cache);
}

void BM_AnalyseLineKeystroke(benchmark::State& st) { analyse_keystrokes(st, SourceId::Line, nullptr); }

// Interleaved in the order registered, so that a noisy machine weighs on
// each about alike.
BENCHMARK(BM_AnalyseTrainKeystroke)->Apply(latency_samples);
BENCHMARK(BM_AnalyseTrainKeystrokeCached)->Apply(latency_samples);
BENCHMARK(BM_AnalyseLineKeystroke)->Apply(latency_samples);
BENCHMARK(BM_AnalyseLineKeystrokeCached)->Apply(latency_samples);

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
