// scenario_tool dump: the contents of one binary file as text or JSON.
#pragma once

#include <vector>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "common/binary_files.h"
#include "common/cli.h"

namespace scenario::tool {

struct DumpOptions {
  bool json = false;
  std::int32_t every = 1000;  // metres between the line plan points shown
  std::filesystem::path file;
  std::optional<std::filesystem::path> output;  // absent or "-": standard output
};

// The options of dump read from its command line; a usage error in `error`.
DumpOptions dump_options_of(const ParsedArgs& args, std::string& error);

// Decodes the file named in the options and prints it; throws Failure for a
// file that cannot be read or is truncated or malformed.
void run_dump(const DumpOptions& options, std::ostream& out);

// The same listing of a file's bytes held in memory; `name` is shown as the
// file's name. Throws Failure for bytes that are truncated or malformed.
void dump_bytes(FileKind kind, std::string_view bytes, const std::string& name, const DumpOptions& options,
                std::ostream& out);

// This folder's commands, for the tool's list.
std::vector<CommandDef> dump_commands();

}  // namespace scenario::tool
