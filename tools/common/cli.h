// The command line of scenario_tool: option tables, parsed arguments, help texts, and what a command declares of itself.
#pragma once

#include <charconv>
#include <cstddef>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostics.h"

namespace scenario::tool {

// Whether the text messages are coloured: on a terminal (and without
// NO_COLOR), always, or never.
enum class ColorMode { Auto, Always, Never };

// The output name that stands for standard output.
inline constexpr const char* kStdoutName = "-";

// The tool's version, shown by --version.
inline constexpr const char* kToolVersion = "1.2.0";
// The versions of the formats it writes besides the generator's own files.
inline constexpr const char* kSarifVersion = "2.1.0";
inline constexpr const char* kSvgVersion = "1.1";

// Exit statuses of every command.
inline constexpr int kExitClean = 0;     // done, nothing to report (or only warnings)
inline constexpr int kExitProblems = 1;  // errors in the sources or files (or warnings under --werror)
inline constexpr int kExitUsage = 2;     // an unusable command line, or a file that cannot be read or written

// Diagnostics of one name shown when --max-diagnostics is not given; the
// language server reports as check does.
inline constexpr std::size_t kDefaultMaxDiagnostics = 20;

// One option of a command, as parsed and as its help shows it.
struct OptionDef {
  std::string_view name;  // long name without the dashes
  char short_name = 0;
  std::string_view value_name;  // empty: a switch without value
  std::string_view help;
};

// The command's own options followed by the report options every command
// takes: --diagnostics, --color, --help.
std::vector<OptionDef> with_report_options(std::vector<OptionDef> defs);

// The same with the options that shape the diagnostics of check and compile
// before them: --werror (which also lets -W... and -w through), --max-diagnostics, -v.
std::vector<OptionDef> with_diagnostic_options(std::vector<OptionDef> defs);

// A command line taken apart by one command's options.
struct ParsedArgs {
  std::map<std::string, std::string, std::less<>> values;  // long name -> value ("" for switches)
  std::vector<std::string> positionals;
  std::vector<std::string> warning_options;  // -W..., -w, for the commands that take --werror
  // Read before anything else, so that every usage error is reported as asked.
  DiagnosticsFormat format = DiagnosticsFormat::Text;
  ColorMode color = ColorMode::Auto;

  std::optional<std::string> value(std::string_view name) const;
  bool has(std::string_view name) const;
  // Exactly one positional, named `what` in the error.
  std::string one_positional(std::string_view what, std::string& error) const;
  // At most one positional; the current folder when there is none.
  std::string optional_positional(std::string_view what, std::string& error) const;
  // False, with the reason in `error`, when the value of --`option` cannot be
  // part of a file name; `what` names what the option gives.
  bool name_ok(std::string_view option, std::string_view what, std::string& error) const;
};

// A whole number spelled with digits only, within N's range.
template <typename N>
std::optional<N> whole_number(std::string_view text) {
  N n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// A distance in km of 0 or more: digits with an optional fraction after a full stop.
std::optional<double> kilometres(std::string_view text);

// The streams a command runs with, and whether its text messages are
// coloured (decided from --color, the terminal and NO_COLOR).
struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool color = false;
};

// One command as the tool knows it: the word that names it, its help and
// its options, and the function that reads its options and runs it.
struct CommandDef {
  std::string_view word;
  int listed = 0;            // its place in the general help and the hints: smallest first
  std::string_view summary;  // its line in the general help
  std::string_view about;    // the usage line, a blank line and what it does
  // Empty: the command takes --help only, and its help shows no options.
  std::vector<OptionDef> options{};
  std::string_view exit_status{};  // what its exit statuses mean, for its help
  // Reads the command's options from `args` and runs it, returning the exit
  // status; an unusable option leaves the reason in `error` and runs nothing.
  // None for help, which the command line itself answers.
  int (*run)(const ParsedArgs& args, const Console& console, std::string& error) = nullptr;
  // Offered in the did-you-mean hint of an unknown command.
  bool hinted = true;
};

// `help`: the tool's help, a command's or the warnings'.
CommandDef help_command();

// The commands of every folder in one list, in their listed order.
std::vector<CommandDef> in_listed_order(const std::vector<std::vector<CommandDef>>& folders);

// What a command line asks for, read against the tool's commands.
struct Request {
  const CommandDef* command = nullptr;  // the command to run; none when `shown` answers the line
  std::string shown;                     // the help or version text asked for
  ParsedArgs args;                       // the report options are read even from an unusable line
  std::string error;                     // not empty: the line is unusable, and why (with a hint)
};

// `args` excludes the program name.
Request read_command_line(const std::vector<CommandDef>& commands, const std::vector<std::string>& args);

std::string general_help(const std::vector<CommandDef>& commands);
std::string command_help(const CommandDef& command);
std::string version_text();
std::string warnings_help();

}  // namespace scenario::tool
