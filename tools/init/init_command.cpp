// The init command: the built-in sources under the author's names, never over an existing file unasked.
#include "init/init_command.h"

#include <filesystem>
#include <string_view>

#include "content/place_names.h"
#include "content/text_writer.h"
#include "content/writers.h"
#include "model/scenario_files.h"
#include "common/shown_text.h"
#include "platform/failure.h"

namespace scenario::tool {
// Empty route or train fall back to the built-in names, and both file paths are worked out before
// anything is checked, so the existence test covers the pair as a whole.
int run_init(const InitOptions& options, std::ostream& out, std::ostream& /*err*/) {
  const ScenarioNames names{options.route.empty() ? std::string(names::kRouteName) : options.route,
                            options.train.empty() ? std::string(names::kTrainCode) : options.train};
  const std::filesystem::path line = line_source_file(options.dir, names);
  const std::filesystem::path train = train_source_file(options.dir, names);
  std::error_code ec;
  if (!options.force) {
    for (const auto& file : {line, train}) {
      // A status query that fails counts as no file here, so only a file seen to exist stops the
      // command.
      if (!std::filesystem::exists(file, ec)) continue;
      // The throw comes before the folder is created or either file is written, so an existing
      // file leaves the folder untouched; the tests show this as exit 2.
      throw Failure(quoted_path(file) + " already exists; nothing written (--force replaces it)",
                    FailureDetail{.kind = FailureKind::Io, .expected = "create", .found = file.string()});
    }
  }
  // An existing folder is no error; `ec` is set only when a folder cannot be made.
  std::filesystem::create_directories(options.dir, ec);
  if (ec) throw Failure("cannot create the folder " + quoted_path(options.dir) + ": " + ec.message());
  // The line source is written before the train source, matching the order of the "wrote" lines
  // printed after.
  write_lines(line, righe_linea());
  write_lines(train, righe_treno());
  out << "wrote " << line.string() << "\n"
      << "wrote " << train.string() << "\n"
      << "next: edit them, then 'scenario_tool check " << options.dir.string() << "' and 'scenario_tool compile "
      << options.dir.string() << "'\n";
  return kExitClean;
}

// If either name fails name_ok, `error` is set and the folder is not read; with no folder given
// the tests see ".".
InitOptions init_options_of(const ParsedArgs& args, std::string& error) {
  InitOptions o;
  o.route = args.value("route").value_or("");
  o.train = args.value("train").value_or("");
  o.force = args.has("force");
  if (!args.name_ok("route", "a route name", error) || !args.name_ok("train", "a train code", error)) return o;
  o.dir = args.optional_positional("DIR", error);
  return o;
}

std::vector<CommandDef> init_commands() {
  return {{
      .word = "init",
      .listed = 10,
      .summary = "write a starting pair of sources: the built-in route and train",
      .about = "usage: scenario_tool init [options] [DIR]\n"
               "\n"
               "Writes a starting pair of sources into DIR (default: the current folder, created\n"
               "when missing): <route>_linea.txt and <route>_<train>-.txt, byte for byte the\n"
               "built-in route and train as the generator writes them (CR LF, 8-bit). Compiled\n"
               "under the built-in names they give the generator's own three files. A file that\n"
               "already exists is never replaced without --force.\n",
      .options = with_report_options({
          {"route", 0, "NAME", "route name of the new sources (default: Castrovelde_Ardis)"},
          {"train", 0, "CODE", "train code of the new sources (default: R31708)"},
          {"force", 0, "", "replace source files that already exist"},
      }),
      .exit_status = "\nExit status: 0 both sources written; 2 an unusable command line, a source that exists\n"
                     "already (without --force), or a file that cannot be written.\n",
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        // A usage error returns kExitUsage without touching the disk.
        const InitOptions options = init_options_of(args, error);
        return error.empty() ? run_init(options, console.out, console.err) : kExitUsage;
      },
  }};
}

}  // namespace scenario::tool
