// scenario_tool verify: the checks of verify_checks on files or on the three files of a scenario.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/cli.h"

namespace scenario::tool {

struct VerifyOptions {
  std::string route;  // with a folder: which scenario, when it holds more than one
  std::string train;
  std::vector<std::filesystem::path> paths;  // files, or one folder
  std::optional<std::filesystem::path> sources;  // --sources: compare with what these sources compile to
};

// The options of verify read from its command line, which cannot be unusable
// once its options are known.
VerifyOptions verify_options_of(const ParsedArgs& args);

// Verifies the files (or the scenario in the folder) and reports each
// mismatch; returns 0 when there is none, 1 otherwise. Throws Failure when a
// file cannot be read or the folder does not say which scenario to verify.
int run_verify(const VerifyOptions& options, std::ostream& out, std::ostream& err);

// This folder's commands, for the tool's list.
std::vector<CommandDef> verify_commands();

}  // namespace scenario::tool
