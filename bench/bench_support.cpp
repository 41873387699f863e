// Compiles and a muted stderr for the benchmarks.
#include "bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "content/place_names.h"
#include "model/source_files.h"

namespace scenario::bench {

CompileResult compile_texts(const std::string& line, const std::string& train) {
  SourceFiles sources = SourceFiles::in_memory(line, train);
  return compile(ScenarioNames{std::string(names::kRouteName), std::string(names::kTrainCode)}, CompileOptions{},
                 sources);
}

// Checks run in a fixed order and the first that holds is returned: the stamp guard, then a
// runtime failure, then a non-empty text from frase_del_guasto, then a non-zero status word with
// its position.
std::optional<std::string> compile_problem(const CompileResult& c) {
  const CompileResult& s = c;
  if (c.guard) return "stamp guard " + std::to_string(status_number(*c.guard));
  if (c.failure) return c.failure->what();
  if (const std::string f = frase_del_guasto(s.report); !f.empty()) return f;
  if (s.report.StatusCode != 0) {
    return "status " + std::to_string(s.report.StatusCode) + " at " + std::to_string(s.report.StatusPosition) + " m";
  }
  return std::nullopt;
}

// Flushing first sends anything already buffered to the real stderr; if /dev/null cannot be
// opened, stderr is left as it was.
MutedStderr::MutedStderr() {
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
}

// Flushing first sends output buffered while muted to /dev/null; when the dup failed, saved_ stays
// -1 and nothing is restored.
MutedStderr::~MutedStderr() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
}

}  // namespace scenario::bench
