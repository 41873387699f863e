// scenario_tool check and compile: the generator's compiler on an author's sources, with diagnostics.
#pragma once

#include <vector>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "common/cli.h"
#include "common/warning_names.h"

namespace scenario::tool {

struct CompileCommandOptions {
  std::string route;  // empty: taken from the file names
  std::string train;  // empty: taken from the file names
  bool no_line = false;
  std::optional<std::filesystem::path> out_dir;
  bool force = false;
  bool werror = false;
  DiagnosticsFormat format = DiagnosticsFormat::Text;
  bool verbose = false;                // -v: status codes and positions in the text output
  bool color = false;                  // colour in the text output (decided from --color and the terminal)
  std::size_t max_diagnostics = kDefaultMaxDiagnostics;  // of one name; 0: all
  WarningSettings warnings;         // -Wno-NAME, -Werror=NAME (and --werror)
  bool check_only = false;          // `check`: report, write nothing
  std::filesystem::path source_dir;  // a folder, or one of the two source files
};

// The options of check (`check_only`) or compile read from the command line;
// a usage error in `error`. The colour is the caller's to set.
CompileCommandOptions compile_options_of(const ParsedArgs& args, bool check_only, std::string& error);

// Reads the pair the options name, compiles it in memory, prints the
// diagnostics and the summary, and (compile only) writes the three files when
// there is no error (or with --force) and the generator itself would write
// them. Returns the exit status: 0, 1 after errors, 2 when a source is missing
// or a file cannot be written.
int run_compile(const CompileCommandOptions& options, std::ostream& out, std::ostream& err);

// This folder's commands, check and compile, for the tool's list.
std::vector<CommandDef> compile_commands();

}  // namespace scenario::tool
