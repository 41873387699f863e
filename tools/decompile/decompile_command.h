// scenario_tool decompile: the source pair of a set of binary files, written only when it compiles back to them.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/cli.h"
#include "compiler/serialise.h"

namespace scenario::tool {

struct DecompileOptions {
  std::string route;  // with a folder: which scenario, when it holds more than one
  std::string train;
  std::optional<std::filesystem::path> out_dir;  // absent: the folder of the files
  bool force = false;                            // replace sources that exist already
  DiagnosticsFormat format = DiagnosticsFormat::Text;
  bool color = false;          // colour in the text output (decided from --color and the terminal)
  std::filesystem::path path;  // a folder, or one of the three files
};

// The options of decompile read from its command line; a usage error in
// `error`. The colour is the caller's to set.
DecompileOptions decompile_options_of(const ParsedArgs& args, std::string& error);

// The code of a refusal's messages in JSON and SARIF.
inline constexpr const char* kRefusalCode = "decompile";

// Exit status 0 when the pair was written, 1 when the files cannot be
// rebuilt (the refusal and each reason reported in the format asked for), 2
// for a file that cannot be found, read or written.
int run_decompile(const DecompileOptions& options, std::ostream& out, std::ostream& err);

// This folder's commands, for the tool's list.
std::vector<CommandDef> decompile_commands();

}  // namespace scenario::tool
