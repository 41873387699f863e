// The one list of scenario_tool's commands.
#pragma once

#include <vector>

#include "common/cli.h"

namespace scenario::tool {

// Every command, in the order the general help lists them.
const std::vector<CommandDef>& tool_commands();

}  // namespace scenario::tool
