// Writes seed inputs for the fuzz targets: the built-in sources, the small
// companions, and the binary files compiled from them.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "compiler/compile.h"
#include "common/json.h"
#include "compiler/serialise.h"
#include "content/place_names.h"
#include "fuzz_compile.h"
#include "model/binary_writers.h"
#include "model/source_files.h"

namespace {

namespace fs = std::filesystem;
using namespace scenario;
using namespace scenario::fuzz;

// Points of the plan kept in the line file seed: enough for its first curve.
constexpr std::int32_t kSeedPlanPoints = 300;

// The first byte of a fuzz_binary_files input: which kind of file follows.
constexpr char kSimSeed = 0, kDatSeed = 1, kLineaSeed = 2;

// Creates the target directory if needed and replaces any earlier seed of the same name; a failed
// open or write leaves the stream bad, so the check after the write catches both, and the
// exception reaches main, which exits with 2.
void write_seed(const fs::path& dir, const std::string& name, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write a seed in " + dir.string());
}

// Joins the two sources with a single NUL byte, so "ab" and "cd" give the five bytes "ab\0cd"; a
// "\0" literal would add nothing, because it reads as an empty C string.
std::string pair(const std::string& line, const std::string& train) { return line + std::string(1, '\0') + train; }

// The companions compiled with the plan: their .sim, .dat and the start of the plan.
void write_binary_seeds(const fs::path& dir) {
  SourceFiles sources = SourceFiles::in_memory(companion_line(), companion_train());
  const CompileResult r = compile(ScenarioNames{std::string(names::kRouteName), std::string(names::kTrainCode)},
                                  CompileOptions{}, sources);
  // Seeds are written only from a clean compile: no stamp guard, no runtime failure and status 0.
  if (r.guard || r.failure || r.report.StatusCode != 0) throw std::runtime_error("the companions do not compile");
  const BinaryFiles files = serialise_all(r);
  LinePlan start;
  // The loop below fills points 0 to 299, one more than the number passed here.
  start.create(kSeedPlanPoints - 1);
  for (std::int32_t m = 0; m < kSeedPlanPoints; ++m) {
    // Only the first two columns are copied, and only cells tagged Int16 or Real; cells with any
    // other tag stay as create() left them.
    for (int col = 0; col < 2; ++col) {
      const LineCell c = r.scenario.LineCells.get(m, col);
      if (c.tag == LineTag::Int16) start.set_int(m, col, static_cast<std::int16_t>(c.value));
      if (c.tag == LineTag::Real) start.set_real(m, col, c.value);
    }
  }
  // Each binary seed is its kind byte followed by the serialised file, which is the framing
  // fuzz_binary_files expects.
  write_seed(dir, "sim", std::string(1, kSimSeed) + files.sim);
  write_seed(dir, "dat", std::string(1, kDatSeed) + files.dat);
  write_seed(dir, "linea_start", std::string(1, kLineaSeed) + serialise_linea(start));
}

// Frames one message for the language server protocol's base format: a body of 10 bytes gets
// "Content-Length: 10\r\n\r\n" in front of it.
std::string framed(const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; }

// An editor's session on the train source: open, change, the requests at a
// station's line, and shutdown.
std::string lsp_session(const std::string& train) {
  const std::string uri = "\"file:///fuzz/" + std::string(names::kRouteName) + "_" + std::string(names::kTrainCode) + "-.txt\"";
  const std::string doc = "{\"textDocument\":{\"uri\":" + uri;
  // Both prefixes are left open. `at` closes textDocument and adds a position, and each request
  // then adds the braces that close params and the message.
  const std::string at = doc + "},\"position\":{\"line\":5,\"character\":3}";
  std::string out = framed(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
  out += framed(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":)" + doc +
                R"(,"languageId":"scenario","version":1,"text":)" + tool::json_string(train) + "}}}");
  out += framed(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":)" + doc +
                R"(,"version":2},"contentChanges":[{"text":)" + tool::json_string(train + "stazzione, 10\r\n") + "}]}}");
  // Request ids count up from 1: hover 1, completion 2, definition 3, references 4, codeAction 5,
  // documentSymbol 6, formatting 7.
  int id = 1;
  for (const char* method : {"hover", "completion", "definition", "references"}) {
    out += framed(R"({"jsonrpc":"2.0","id":)" + std::to_string(id++) + R"(,"method":"textDocument/)" + method +
                  R"(","params":)" + at + "}}");
  }
  // A quick fix asked for an ordering warning on the station's line.
  out += framed(R"({"jsonrpc":"2.0","id":)" + std::to_string(id++) +
                R"(,"method":"textDocument/codeAction","params":)" + doc +
                R"(},"range":{"start":{"line":5,"character":10},"end":{"line":5,"character":15}},)"
                R"("context":{"diagnostics":[{"range":{"start":{"line":5,"character":10},)"
                R"("end":{"line":5,"character":15}},"code":"unordered-station","message":"m"}]}}})");
  // These requests take only the document, so "}}}" closes textDocument, params and the message.
  for (const char* method : {"documentSymbol", "formatting"}) {
    out += framed(R"({"jsonrpc":"2.0","id":)" + std::to_string(id++) + R"(,"method":"textDocument/)" + method +
                  R"(","params":)" + doc + "}}}");
  }
  // The fixed id 99 cannot clash with ids 1 to 7, and the exit notification ends the session.
  out += framed(R"({"jsonrpc":"2.0","id":99,"method":"shutdown"})");
  out += framed(R"({"jsonrpc":"2.0","method":"exit"})");
  return out;
}

}  // namespace

// Usage: fuzz_seeds CORPUS_ROOT; writes CORPUS_ROOT/<target>/<seed>.
int main(int argc, char** argv) {
  // A usage error exits with 2, the same code as a failed write.
  if (argc != 2) {
    std::fputs("usage: fuzz_seeds CORPUS_ROOT\n", stderr);
    return 2;
  }
  try {
    const fs::path root = argv[1];
    write_seed(root / "fuzz_line", "built_in", built_in_line());
    write_seed(root / "fuzz_line", "companion", companion_line());
    write_seed(root / "fuzz_train", "built_in", built_in_train());
    write_seed(root / "fuzz_train", "companion", companion_train());
    // These three targets all read the NUL-joined pair, so each gets the same two seeds.
    for (const char* target : {"fuzz_pair", "fuzz_tool_compile", "fuzz_decompile"}) {
      write_seed(root / target, "built_in", pair(built_in_line(), built_in_train()));
      write_seed(root / target, "companion", pair(companion_line(), companion_train()));
    }
    write_binary_seeds(root / "fuzz_binary_files");
    // The session text is built on the companion train source.
    write_seed(root / "fuzz_lsp", "session", lsp_session(companion_train()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
    return 2;
  }
  return 0;
}
