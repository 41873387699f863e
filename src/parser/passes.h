// The two passes of the compiler and their common entry point.
#pragma once

#include <cstdint>

#include "model/compile_state.h"
#include "model/source_files.h"
#include "parser/pass_state.h"

namespace scenario {

// What a pass does after a step or a record; one rule for both passes.
enum class Flow : std::uint8_t {
  Continue,   // read the next keyword field
  LeaveLoop,  // leave the record loop; the end of the pass still runs
  Stop,       // the pass has ended with an error code; nothing more runs
};

// What the line pass hands over: whether the train pass runs, and the next
// free sign row (80 when the line source has no sign).
struct LinePassResult {
  bool train_pass_follows = false;
  std::int32_t next_sign_row = kFirstSignRow;
};

// The line pass: reads and deletes the line source.
LinePassResult leggi_linea(PassState& ps, SourceFiles& sources);

// The train pass: reads and deletes the train source.
void leggi_treno(PassState& ps, SourceFiles& sources, std::int32_t next_sign_row);

// Both passes under one recovery: a runtime failure in either deletes the
// source texts that still exist, sets status 25 and returns normally.
// Returns where the things the passes left came from, for the steps after.
Origins memorizza_dati(CompileState& s, SourceFiles& sources);

// memorizza_dati in its two stages, for a caller that keeps the state after
// the line stage and runs the train stage again on copies of it.
//
// What the line stage leaves beside the compile state: the passes' notes,
// the line pass's hand-over and what became of the source texts.
struct LineStage {
  PassNotes notes;
  LinePassResult line;
  bool recovered = false;     // a runtime failure ended it and was recovered from
  bool line_deleted = false;  // it deleted the line source
};

// The line pass under the recovery.
LineStage run_line_stage(CompileState& s, SourceFiles& sources);

// Does to `sources` what the line stage `stage` did to the texts it was run
// on: for a caller that starts from a kept copy of its state.
void replay_deletions(const LineStage& stage, SourceFiles& sources);

// The train pass under the recovery, when the line stage lets it run; returns
// what memorizza_dati returns.
Origins run_train_stage(CompileState& s, SourceFiles& sources, LineStage stage);

}  // namespace scenario
