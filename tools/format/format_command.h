// scenario_tool format: the numbers of an author's sources aligned in columns, only where no compiled byte changes.
#pragma once

#include <vector>

#include <filesystem>
#include <ostream>
#include <string>

#include "common/cli.h"

namespace scenario::tool {

struct FormatOptions {
  std::string route;  // which pair, when the folder holds more than one
  std::string train;
  bool check = false;  // --check: say which files would change, write nothing
  DiagnosticsFormat format = DiagnosticsFormat::Text;
  bool color = false;
  std::filesystem::path path;  // a folder (both sources), or the one source to format
};

// The options of format read from its command line; a usage error in `error`.
FormatOptions format_options_of(const ParsedArgs& args, std::string& error);

// Formats the line source, then the train source (or only the file named),
// each checked by compiling the pair before and after. A formatted file is
// replaced whole; a refused one is left as it is and reported. Returns 0 when
// every file is formatted (or, with --check, already is), 1 when one is
// refused or, with --check, would change, 2 for a source that cannot be read
// or written.
int run_format(const FormatOptions& options, std::ostream& out, std::ostream& err);

// This folder's commands, for the tool's list.
std::vector<CommandDef> format_commands();

}  // namespace scenario::tool
