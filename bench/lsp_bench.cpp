// Time from an editor's didChange to the published diagnostics of both sources, for the built-in pair and a 1000 km route.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/text_writer.h"
#include "content/writers.h"
#include "lsp/server.h"
#include "model/scenario_files.h"
#include "latency_samples.h"
#include "route_generator.h"
#include "temp_dir.h"

namespace scenario::bench {
namespace {

using tool::lsp::Frame;
using tool::lsp::Json;


// A server with both sources of a pair open; each change sends one of them
// again, one character different each time, as typing does.
class OpenPair {
 public:
  OpenPair(const std::string& line, const std::string& train, SourceId typed_in = SourceId::Train)
      : typed_(tool::lsp::latin1_to_utf8(typed_in == SourceId::Train ? train : line)) {
    const std::filesystem::path& dir = dir_.path();
    const ScenarioNames names{"Castrovelde_Ardis", "R31708"};
    // The pair is found on disk, as the editor's files are.
    std::ofstream(line_source_file(dir, names), std::ios::binary) << line;
    std::ofstream(train_source_file(dir, names), std::ios::binary) << train;
    const std::string line_uri = tool::lsp::uri_of_path(line_source_file(dir, names));
    const std::string train_uri = tool::lsp::uri_of_path(train_source_file(dir, names));
    typed_uri_ = typed_in == SourceId::Train ? train_uri : line_uri;
    send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", Json::object()}}}});
    open(line_uri, tool::lsp::latin1_to_utf8(line));
    open(train_uri, tool::lsp::latin1_to_utf8(train));
  }
  // Returns how many files had their diagnostics published: both, when the pair compiled.
  std::size_t change() {
    ++version_;
    // A comment line at the end: the compile's work stays that of the pair.
    const std::string text = typed_ + "-" + std::to_string(version_ % 10) + "\r\n";
    std::size_t shown = 0;
    for (const std::string& body : send({{"jsonrpc", "2.0"},
                                         {"method", "textDocument/didChange"},
                                         {"params",
                                          {{"textDocument", {{"uri", typed_uri_}, {"version", version_}}},
                                           {"contentChanges", {{{"text", text}}}}}}})) {
      shown += body.find("publishDiagnostics") != std::string::npos ? 1 : 0;
    }
    return shown;
  }

 private:
  std::vector<std::string> send(const Json& m) { return server_.handle({Frame{m.dump(), ""}}); }
  void open(const std::string& uri, const std::string& text) {
    send({{"jsonrpc", "2.0"},
          {"method", "textDocument/didOpen"},
          {"params", {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", text}}}}}});
  }
  test_support::TempDir dir_{"lsp_bench"};
  tool::lsp::Server server_;
  std::string typed_;  // the text of the source typed in, as the editor sends it
  std::string typed_uri_;
  std::int64_t version_ = 1;
};

constexpr std::size_t kPairFiles = 2;

void run(benchmark::State& st, OpenPair& pair) {
  for (auto _ : st) {
    if (pair.change() != kPairFiles) {
      st.SkipWithError("the change did not publish the diagnostics of both sources");
      break;
    }
  }
}

void BM_LspChangeBuiltIn(benchmark::State& st) {
  static OpenPair pair(render_lines(righe_linea()), render_lines(righe_treno()));
  run(st, pair);
}
BENCHMARK(BM_LspChangeBuiltIn)->Apply(latency_samples);

// A keystroke in the train source: the line source's result can be reused.
void BM_LspChangeLongRoute(benchmark::State& st) {
  static OpenPair pair(long_route().line, long_route().train);
  run(st, pair);
}
BENCHMARK(BM_LspChangeLongRoute)->Apply(latency_samples);

// A keystroke in the line source: both passes and the whole plan every time.
void BM_LspChangeLongRouteLine(benchmark::State& st) {
  static OpenPair pair(long_route().line, long_route().train, SourceId::Line);
  run(st, pair);
}
BENCHMARK(BM_LspChangeLongRouteLine)->Apply(latency_samples);

}  // namespace
}  // namespace scenario::bench

BENCHMARK_MAIN();
