// The one list of scenario_tool's commands: a new command is added here and in its own folder.
#include "commands.h"

#include "compile/compile_command.h"
#include "decompile/decompile_command.h"
#include "diff/diff_command.h"
#include "dump/dump_command.h"
#include "format/format_command.h"
#include "init/init_command.h"
#include "lsp/lsp_command.h"
#include "plot/plot_command.h"
#include "verify/verify_command.h"

namespace scenario::tool {

const std::vector<CommandDef>& tool_commands() {
  static const std::vector<CommandDef> commands = {
      init_command(), check_command(),     compile_command(), verify_command(), dump_command(),
      plot_command(), decompile_command(), diff_command(),    format_command(), help_command(),   lsp_command(),
  };
  return commands;
}

}  // namespace scenario::tool
