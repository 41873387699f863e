// scenario_tool check and compile: the generator's compiler on an author's sources, with diagnostics.
#pragma once

#include <ostream>

#include "common/cli.h"

namespace scenario::tool {

// Reads the pair the options name, compiles it in memory, prints the
// diagnostics and the summary, and (compile only) writes the three files when
// there is no error (or with --force) and the generator itself would write
// them. Returns the exit status: 0, 1 after errors, 2 when a source is missing
// or a file cannot be written.
int run_compile(const CompileCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenario::tool
