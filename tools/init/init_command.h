// scenario_tool init: a starting pair of sources, the built-in route and train.
#pragma once

#include <vector>

#include <filesystem>
#include <ostream>
#include <string>

#include "common/cli.h"

namespace scenario::tool {

struct InitOptions {
  std::string route;  // empty: the built-in route name
  std::string train;  // empty: the built-in train code
  bool force = false;
  std::filesystem::path dir;
};

// The options of init read from its command line; a usage error in `error`.
InitOptions init_options_of(const ParsedArgs& args, std::string& error);

// Writes <route>_linea.txt and <route>_<train>-.txt into the options' folder
// (created when missing), byte for byte as the generator writes its own.
// Refuses, writing neither, when one exists and --force is not given.
// Returns the exit status.
int run_init(const InitOptions& options, std::ostream& out, std::ostream& err);

// This folder's commands, for the tool's list.
std::vector<CommandDef> init_commands();

}  // namespace scenario::tool
