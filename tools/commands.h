// The list of scenario_tool's commands, which the build writes from the command folders.
#pragma once

#include <vector>

#include "common/cli.h"

namespace scenario::tool {

// Every command, in the order the general help lists them.
const std::vector<CommandDef>& tool_commands();

}  // namespace scenario::tool
