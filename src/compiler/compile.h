// The one call every caller compiles with: names, options and sources in, a fresh result out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "model/compile_state.h"
#include "model/source_files.h"
#include "model/status.h"
#include "platform/failure.h"

namespace scenario {

struct SavedLineStage;

// The state a compile reached right after its line pass, kept by the caller
// between compiles of one pair so that a compile whose line source, names and
// options are the same starts from a copy of it and runs only the train pass
// and what follows: an author typing in the train source of a long route does
// not wait for the line source and its plan to be compiled again. The result
// is the same, field by field, as a compile without it. Only compile() fills
// and reads it; a caller owns it and may drop what it holds at any time.
struct LineStageCache {
  std::shared_ptr<const SavedLineStage> saved;
  std::uint64_t reuses = 0;  // compiles that started from the saved state
};

struct CompileOptions {
  bool line_plan = true;     // compile the track plan (the generator always does)
  bool account = false;      // keep the account of every record and the owner map, for the authors' tool
  // Where to keep and find the state after the line pass (none: every
  // compile runs both passes). Meant for sources held in memory; the
  // generator keeps none.
  LineStageCache* line_stage = nullptr;
};

// What one compilation hands back: the scenario (what the three files hold),
// the report (the status word and every rule that broke), the account when
// asked, and what stops the files from being written: the stamp guard's code
// when it failed, or the runtime failure that ended the compile after the
// passes (for example the post-processing of a route that has no train cells).
struct CompileResult {
  Scenario scenario;
  Report report;
  std::optional<Account> account;
  std::int32_t CompileLine = 0;  // 1 when the track plan was compiled
  std::optional<Status> guard;
  std::optional<Failure> failure;
};

// Runs the passes, the post-processing and the stamps on a fresh state. A
// runtime failure inside the passes is status 25 in the state, as always; one
// after them is returned in `failure`, never thrown.
CompileResult compile(const ScenarioNames& names, const CompileOptions& options, SourceFiles& sources);

}  // namespace scenario
