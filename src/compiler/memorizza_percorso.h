// The generator's path: compile, then serialise and write the three binary files (serialise.h).
#pragma once

#include <filesystem>

#include "compiler/compile.h"
#include "model/scenario_files.h"
#include "model/source_files.h"

namespace scenario {

// The whole driver: compiles with the line plan, then serialises and writes
// the files unless the stamp guard failed (its code is in the result's
// guard, and nothing is written). A runtime failure after the passes, or
// while serialising or writing, is thrown as Failure.
CompileResult memorizza_percorso(const ScenarioNames& names, SourceFiles& sources, const std::filesystem::path& dir);

}  // namespace scenario
