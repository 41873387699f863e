// The tool's entry point: the command line read against the list of commands, the command run, and the one place where runtime failures are caught.
#include "tool_main.h"

#include <exception>
#include <iostream>

#include "commands.h"
#include "common/cli.h"
#include "common/diagnostics.h"
#include "platform/failure.h"

namespace scenario::tool {

namespace {

// A file that cannot be found, read or written is the caller's to fix (exit
// 2); a file that can be read but is malformed is a problem found (exit 1).
int exit_status_of(const Failure& f) { return f.detail().kind == FailureKind::Io ? kExitUsage : kExitProblems; }

bool colored(const ParsedArgs& args, const Terminal& terminal) {
  if (args.color == ColorMode::Auto) return terminal.stderr_is_terminal && !terminal.no_color;
  return args.color == ColorMode::Always;
}

// One error about the run as a whole, in the format asked for: a line on
// stderr, or one JSON line or a SARIF log on stdout.
void report_error(const Message& m, const ParsedArgs& args, const Terminal& terminal, std::ostream& out,
                  std::ostream& err) {
  const SourceTexts none;
  const RenderOptions options;
  switch (args.format) {
    case DiagnosticsFormat::Json: out << render_json({m}, none, options); break;
    case DiagnosticsFormat::Sarif: out << render_sarif({m}, none, options); break;
    case DiagnosticsFormat::Text:
      err << "scenario_tool: " << severity_label(Severity::Error, colored(args, terminal)) << " " << m.text << "\n";
      break;
  }
}

}  // namespace

int tool_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Terminal& terminal) {
  const Request request = read_command_line(tool_commands(), args);
  if (!request.error.empty()) {
    report_error(run_error(request.error, kUsageCode), request.args, terminal, out, err);
    return kExitUsage;
  }
  if (request.command == nullptr) {
    out << request.shown;
    return kExitClean;
  }
  try {
    const Console console{std::cin, out, err, colored(request.args, terminal)};
    std::string error;
    const int status = request.command->run(request.args, console, error);
    if (error.empty()) return status;
    report_error(run_error(error, kUsageCode), request.args, terminal, out, err);
    return kExitUsage;
  } catch (const Failure& f) {
    report_error(run_error(f), request.args, terminal, out, err);
    return exit_status_of(f);
  } catch (const std::exception& e) {
    report_error(run_error(e.what(), kFailureCode), request.args, terminal, out, err);
    return kExitProblems;
  }
}

}  // namespace scenario::tool
