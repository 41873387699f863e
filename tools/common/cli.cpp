// Parsing of scenario_tool's command line against the commands' option tables, and the help texts built from them.
#include "common/cli.h"

#include <algorithm>
#include <cmath>

#include "common/text_match.h"
#include "common/warning_names.h"

namespace scenario::tool {
namespace {

// An empty value name marks an option as a flag that takes no value.
constexpr OptionDef kHelp{"help", 'h', "", "show this help"};
constexpr OptionDef kDiagnostics{"diagnostics", 0, "FORMAT",
                                 "'text' (default), 'json' (one object per line) or 'sarif' (SARIF 2.1.0)"};
constexpr OptionDef kColor{"color", 0, "WHEN", "colour the messages: 'auto' (on a terminal, default), 'always', 'never'"};

// The option whose presence lets -W... and -w through as warning options.
constexpr std::string_view kWarningSwitch = "werror";

// The column where the help texts of options, commands and warnings start.
constexpr std::size_t kHelpColumn = 28;
constexpr std::size_t kCommandColumn = 13;
constexpr std::size_t kWarningColumn = 24;

const char* const kExitStatusHelp =
    "\nExit status: 0 clean (warnings alone do not count); 1 errors in the sources or files,\n"
    "or warnings under --werror; 2 an unusable command line, or a file that cannot be found,\n"
    "read or written.\n";

// `left` padded to `column`, or followed by two blanks when it reaches it.
std::string padded(std::string left, std::size_t column) {
  // For example, "  plot" (6 characters) is padded to 13. A left part already at or past the
  // column gets two blanks, so the help text never touches it.
  if (left.size() < column) left.resize(column, ' ');
  else left += "  ";
  return left;
}

std::vector<std::string> spelled_options(const std::vector<OptionDef>& defs) {
  std::vector<std::string> out;
  // Hints are drawn only from the long spellings, each written as "--NAME".
  for (const auto& s : defs) out.push_back("--" + std::string(s.name));
  return out;
}

std::string unknown_option(std::string_view arg, const std::vector<OptionDef>& defs) {
  std::string msg = "unknown option '" + std::string(arg) + "'";
  // Only the part before '=' is compared, so "--rout=R" is matched as "--rout" and the value plays
  // no part in the hint.
  std::string_view word = arg.substr(0, arg.find('='));
  if (auto hint = near_miss(word, spelled_options(defs))) msg += " (did you mean '" + *hint + "'?)";
  return msg;
}

const OptionDef* find_long(const std::vector<OptionDef>& defs, std::string_view name) {
  for (const auto& s : defs) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const OptionDef* find_short(const std::vector<OptionDef>& defs, char c) {
  for (const auto& s : defs) {
    // Entries whose short_name is 0 have no short form and are never matched.
    if (s.short_name != 0 && s.short_name == c) return &s;
  }
  return nullptr;
}

// Takes the option at args[i] (and its value), advancing i; sets `error` on failure.
void take_option(const std::vector<std::string>& args, std::size_t& i, const std::vector<OptionDef>& defs,
                 ParsedArgs& out, std::string& error) {
  const std::string& arg = args[i];
  const OptionDef* def = nullptr;
  std::optional<std::string> inline_value;
  // rfind with position 0 is a prefix test.
  if (arg.rfind("--", 0) == 0) {
    std::string_view body = std::string_view(arg).substr(2);
    std::size_t eq = body.find('=');
    // Without '=', substr(0, npos) takes the whole body as the name.
    def = find_long(defs, body.substr(0, eq));
    if (eq != std::string_view::npos) inline_value = std::string(body.substr(eq + 1));
  } else {
    // A short option; one that takes a value may carry it attached (-oDIR).
    def = find_short(defs, arg[1]);
    if (def != nullptr && arg.size() > 2) {
      // A flag followed by more characters, such as "-hx", is not read as grouped flags; it is
      // reported as unknown.
      if (def->value_name.empty()) def = nullptr;
      else inline_value = arg.substr(2);
    }
  }
  if (def == nullptr) {
    error = unknown_option(arg, defs);
    return;
  }
  std::string name(def->name);
  if (def->value_name.empty()) {
    // "--force=yes" sets the error but still records the flag. The error then ends the loop in
    // parse_options.
    if (inline_value) error = "option '--" + name + "' takes no value";
    // A flag is stored with an empty value, and has() tests only its presence.
    out.values[name] = "";
    return;
  }
  if (inline_value) {
    out.values[name] = *inline_value;
  } else if (i + 1 < args.size()) {
    // The next argument becomes the value even when it starts with '-'; for example "-o -x" gives
    // the value "-x". The ++i keeps the loop from reading it again.
    out.values[name] = args[++i];
  } else {
    error = "option '--" + name + "' needs a value (" + std::string(def->value_name) + ")";
  }
}

// The arguments after the command word, taken apart by `defs`.
void parse_options(const std::vector<std::string>& args, const std::vector<OptionDef>& defs, ParsedArgs& out,
                   std::string& error) {
  bool options_done = false;
  // Scanning starts at 1 to skip the command word and stops at the first error.
  for (std::size_t i = 1; i < args.size() && error.empty(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      // "-W" alone does not count as a warning option. Warning options are collected only for
      // commands that declare kWarningSwitch; for any other command take_option reports them as
      // unknown.
      const bool warning_option = (arg.rfind("-W", 0) == 0 && arg.size() > 2) || arg == "-w";
      if (warning_option && find_long(defs, kWarningSwitch) != nullptr) {
        out.warning_options.push_back(arg);
      } else {
        take_option(args, i, defs, out, error);
      }
    } else {
      out.positionals.push_back(arg);
    }
  }
}

// The value of --NAME=VALUE or --NAME VALUE among the options (before "--").
std::optional<std::string> scanned_value(const std::vector<std::string>& args, std::string_view name) {
  // The scan runs before the command is known and covers every argument up to "--", the command
  // word included. The last occurrence wins, and a trailing "--diagnostics" with no value is left
  // for take_option to report.
  const std::string spelled = "--" + std::string(name);
  std::optional<std::string> found;
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] == spelled && i + 1 < args.size()) found = args[++i];
    else if (args[i].rfind(spelled + "=", 0) == 0) found = args[i].substr(spelled.size() + 1);
  }
  return found;
}

// The report format and colour, read first so that every later error is
// reported as asked; an unknown value is itself a usage error.
void take_report_options(const std::vector<std::string>& args, Request& request) {
  if (auto format = scanned_value(args, "diagnostics")) {
    // The value still goes through the normal parse later. The colour error below is set only when
    // no format error came first, so the format error is the one reported.
    if (*format == "json") request.args.format = DiagnosticsFormat::Json;
    else if (*format == "sarif") request.args.format = DiagnosticsFormat::Sarif;
    else if (*format != "text") request.error = "--diagnostics takes 'text', 'json' or 'sarif', not '" + *format + "'";
  }
  if (auto color = scanned_value(args, "color")) {
    if (*color == "always") request.args.color = ColorMode::Always;
    else if (*color == "never") request.args.color = ColorMode::Never;
    else if (*color != "auto" && request.error.empty())
      request.error = "--color takes 'auto', 'always' or 'never', not '" + *color + "'";
  }
}

const CommandDef* find_command(const std::vector<CommandDef>& commands, std::string_view word) {
  for (const CommandDef& c : commands) {
    if (c.word == word) return &c;
  }
  return nullptr;
}

// The words an unknown command is compared with for a did-you-mean hint.
std::vector<std::string> command_words(const std::vector<CommandDef>& commands) {
  std::vector<std::string> words;
  for (const CommandDef& c : commands) {
    // Only commands marked hinted are offered as hints, with "--help" and "--version" added to
    // them.
    if (c.hinted) words.emplace_back(c.word);
  }
  words.push_back("--help");
  words.push_back("--version");
  return words;
}

// `help` with its arguments: the tool's help, a command's, or the warnings'.
void help_for(const std::vector<CommandDef>& commands, const std::vector<std::string>& args, Request& request) {
  // args[0] is "help" itself, so a size of 1 means no topic was given.
  if (args.size() == 1) {
    request.shown = general_help(commands);
  } else if (args.size() > 2) {
    request.error = "'help' takes at most one command, got " + std::to_string(args.size() - 1);
  } else if (args[1] == "warnings") {
    request.shown = warnings_help();
  } else if (const CommandDef* c = find_command(commands, args[1])) {
    request.shown = command_help(*c);
  } else {
    request.error = "unknown command '" + args[1] + "'";
    if (auto hint = near_miss(args[1], command_words(commands))) request.error += "; did you mean '" + *hint + "'?";
  }
}

std::string options_help(const std::vector<OptionDef>& defs) {
  std::string out = "\nOptions:\n";
  for (const auto& s : defs) {
    std::string left = "  ";
    if (s.short_name) {
      // This gives "  -o, --out DIR" for an option with a short form, and four blanks in its place
      // otherwise, so the long names line up.
      left.append("-").push_back(s.short_name);
      left += ", ";
    } else {
      left += "    ";
    }
    left.append("--").append(s.name);
    // The report options are written with '=', as their values are usually given.
    if (!s.value_name.empty()) left.append(s.name == kDiagnostics.name || s.name == kColor.name ? "=" : " ").append(s.value_name);
    // A help text of two lines continues under the first.
    std::string help(s.help);
    // Each line after the first is indented to kHelpColumn. The search resumes past the inserted
    // blanks' start and finds the next '\n'.
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
      help.insert(at + 1, std::string(kHelpColumn, ' '));
    }
    out += padded(left, kHelpColumn) + help + "\n";
  }
  return out;
}

}  // namespace

std::vector<OptionDef> with_report_options(std::vector<OptionDef> defs) {
  // The report options and --help are appended last, so every command lists them after its own
  // options.
  defs.insert(defs.end(), {kDiagnostics, kColor, kHelp});
  return defs;
}

std::vector<OptionDef> with_diagnostic_options(std::vector<OptionDef> defs) {
  // The kWarningSwitch entry added here is what parse_options looks for before it accepts -W and
  // -w.
  defs.insert(defs.end(),
              {
                  {kWarningSwitch, 0, "", "treat warnings as errors, as -Werror does; -WNAME, -Wno-NAME, -Werror=NAME,\n"
                                          "-Wno-error=NAME switch one, -w all ('scenario_tool help warnings')"},
                  {"max-diagnostics", 0, "N", "show at most N diagnostics of one kind (default 20; 0 shows all)"},
                  {"verbose", 'v', "", "also show each error's status code and position"},
              });
  return with_report_options(defs);
}

std::optional<std::string> ParsedArgs::value(std::string_view name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool ParsedArgs::has(std::string_view name) const { return values.count(name) != 0; }

// Two positionals "a b" give "expected one X, got 2 ('b' is one too many)". On any error the
// result is an empty string.
std::string ParsedArgs::one_positional(std::string_view what, std::string& error) const {
  if (positionals.size() == 1) return positionals[0];
  if (positionals.empty()) {
    error = "missing " + std::string(what);
  } else {
    error = "expected one " + std::string(what) + ", got " + std::to_string(positionals.size()) + " ('" +
            positionals[1] + "' is one too many)";
  }
  return {};
}

std::string ParsedArgs::optional_positional(std::string_view what, std::string& error) const {
  // No positional means the current folder, and two or more are an error from one_positional.
  if (positionals.empty()) return ".";
  return one_positional(what, error);
}

// A name from the command line becomes part of file names and of the
// scenario table: it must not be empty, leave the folder or hold a character
// that no file name can carry.
bool ParsedArgs::name_ok(std::string_view option, std::string_view what, std::string& error) const {
  const auto name = value(option);
  // The check applies only to a value that was given; an absent option passes.
  if (!name) return true;
  if (name->empty()) {
    error = "--" + std::string(option) + " is empty; give " + std::string(what) + " or leave the option out";
    return false;
  }
  for (char c : *name) {
    const auto u = static_cast<unsigned char>(c);
    // Slashes, backslashes, ':', the control characters below 0x20 and DEL (0x7F) are refused.
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) {
      error = "--" + std::string(option) + " '" + *name + "' holds a character that a file name cannot carry";
      return false;
    }
  }
  return true;
}

std::optional<double> kilometres(std::string_view text) {
  double km = 0;
  // chars_format::fixed refuses exponent forms such as "1e3". The whole text must be consumed, so
  // "12km" fails, as do an empty string, infinities, NaN and negative values.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), km, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(km) || km < 0) return std::nullopt;
  return km;
}

std::vector<CommandDef> in_listed_order(const std::vector<std::vector<CommandDef>>& folders) {
  std::vector<CommandDef> all;
  for (const std::vector<CommandDef>& commands : folders) all.insert(all.end(), commands.begin(), commands.end());
  // stable_sort orders by `listed` while keeping the folder order among equal keys. help_command
  // is listed at 100.
  std::stable_sort(all.begin(), all.end(), [](const CommandDef& a, const CommandDef& b) { return a.listed < b.listed; });
  return all;
}

CommandDef help_command() {
  return {
      .word = "help",
      .listed = 100,
      .summary = "show the help of a command, or the warnings (help warnings)",
      .about = "usage: scenario_tool help [COMMAND | warnings]\n"
               "\n"
               "Shows the tool's help, the options of one command, or the list of warnings that\n"
               "check and compile can give.\n",
      .exit_status = "\nExit status: 0 the help shown; 2 an unknown command.\n",
  };
}

Request read_command_line(const std::vector<CommandDef>& commands, const std::vector<std::string>& args) {
  Request request;
  // The report options are read before anything else, so even the error for an empty line is shown
  // in the format asked for.
  take_report_options(args, request);
  if (!request.error.empty()) return request;
  if (args.empty()) {
    request.error = "no command given; run 'scenario_tool --help' for the commands";
    return request;
  }
  const std::string& first = args[0];
  // --version and --help are recognised only as the first argument; later they go to the command's
  // own options.
  if (first == "--version") {
    request.shown = version_text();
    return request;
  }
  if (first == "--help" || first == "-h") {
    request.shown = general_help(commands);
    return request;
  }
  if (first == "help") {
    help_for(commands, args, request);
    return request;
  }
  const CommandDef* command = find_command(commands, first);
  // A command without `run` is refused here as unknown, though help can still show it.
  if (command == nullptr || command->run == nullptr) {
    // "-x" is called an option in the message, while a bare "-" is called a command.
    const char* what = first.size() > 1 && first[0] == '-' ? "option" : "command";
    request.error = std::string("unknown ") + what + " '" + first + "'";
    if (auto hint = near_miss(first, command_words(commands))) {
      request.error += "; did you mean '" + *hint + "'?";
    } else {
      request.error += "; run 'scenario_tool --help' for the commands";
    }
    return request;
  }
  // A command without options of its own still answers --help.
  parse_options(args, command->options.empty() ? std::vector<OptionDef>{kHelp} : command->options, request.args,
                request.error);
  if (!request.error.empty()) {
    request.error += "; run 'scenario_tool " + std::string(command->word) + " --help' for the options";
  } else if (request.args.has(kHelp.name)) {
    request.shown = command_help(*command);
  } else {
    request.command = command;
  }
  return request;
}

std::string warnings_help() {
  std::string out =
      "Warnings of check and compile. -Wno-NAME turns one off, -Werror=NAME makes it an error,\n"
      "-WNAME or -Wno-error=NAME a warning; -Werror (--werror) makes them all errors and -w turns\n"
      "them all off, but those marked as errors by default stay errors until an option names\n"
      "them. None changes the compiled files.\n\n";
  for (const WarningName& w : warning_names()) {
    out += padded("  " + std::string(w.name), kWarningColumn) + std::string(w.when) +
           (w.by_default == WarningLevel::Error ? " (an error by default)" : "") + "\n";
  }
  return out;
}

std::string version_text() {
#if defined(__clang__)
  // The compiler's version macro is a string literal and is joined to the prefix at compile time.
  const std::string compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
  const std::string compiler = "GCC " __VERSION__;
#else
  const std::string compiler = "an unnamed compiler";
#endif
#ifdef SCENARIO_BUILD_TYPE
  const std::string build = SCENARIO_BUILD_TYPE;
#else
  const std::string build = "unnamed";
#endif
  // A build type defined but empty is also shown as "unnamed".
  return std::string("scenario_tool ") + kToolVersion + "\n" +
         "build: " + (build.empty() ? "unnamed" : build) + ", " + compiler + "\n" +
         "writes: <route>_<train>.sim, <route>_<train>.dat and <route>_linea.dat byte for byte as the\n"
         "        generator does; diagnostics as text, JSON lines or SARIF " + kSarifVersion + "; plot as SVG " +
         kSvgVersion + "\n";
}

std::string general_help(const std::vector<CommandDef>& commands) {
  std::string out =
      "usage: scenario_tool <command> [options] ARG\n"
      "       scenario_tool help COMMAND | --help | --version\n"
      "\n"
      "Tools for scenario authors, built on the generator's own compiler.\n"
      "\n"
      "Commands:\n";
  for (const CommandDef& c : commands) out += padded("  " + std::string(c.word), kCommandColumn) + std::string(c.summary) + "\n";
  return out +
         "\n"
         "Every command works on the current folder when given none. Run\n"
         "'scenario_tool help COMMAND' for the options of a command.\n" +
         kExitStatusHelp;
}

std::string command_help(const CommandDef& command) {
  std::string out(command.about);
  // The options section appears only when the command declares options, so the help of a command
  // that takes none, though it accepts --help, shows no options at all.
  if (!command.options.empty()) out += options_help(command.options);
  return out + std::string(command.exit_status);
}

}  // namespace scenario::tool
