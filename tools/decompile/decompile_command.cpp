// The decompile command: its arguments, the files it reads and the two sources it writes.
#include "decompile/decompile_command.h"

#include "common/binary_files.h"
#include "common/cli.h"
#include "common/diagnostics.h"
#include "common/scenario_dir.h"
#include "common/shown_text.h"
#include "sources/decompile.h"
#include "model/general_rows.h"
#include "model/scenario_files.h"
#include "platform/atomic_file.h"
#include "platform/failure.h"

namespace scenario::tool {
namespace {

// The refusal as one error on the .sim with a note per reason. The .sim
// stands as the message's file, named whole: a binary file has no line.
int report_refusal(const DecompileOptions& options, const FileSet& set, const std::vector<std::string>& reasons,
                   std::ostream& out, std::ostream& err) {
  SourceTexts texts;
  texts.line_file = set.sim.string();
  Message refusal;
  refusal.name = kRefusalCode;
  refusal.source = SourceId::Line;
  refusal.text = "cannot rebuild sources that compile to the same files; nothing written";
  // Each reason becomes a note attached to the one refusal, not a message of its own, and every
  // note carries kRefusalCode as its name; with no reasons the refusal is reported alone.
  for (const std::string& r : reasons) {
    Message note;
    note.severity = Severity::Note;
    note.name = kRefusalCode;
    note.source = SourceId::Line;
    note.text = shown_utf8(r);
    refusal.notes.push_back(std::move(note));
  }
  // A single message goes out, with its notes, in the format the options ask for; colour comes
  // from the option the caller set.
  write_messages({refusal}, texts, options.format, RenderOptions{.color = options.color}, out, err);
  // Status 1, which the header gives for files that cannot be rebuilt.
  return kExitProblems;
}

}  // namespace

// Reads the scenario's files, rebuilds the pair in memory, then either reports the refusal or
// writes both sources; a source that already exists without force throws a Failure, which the
// tests show ending as status 2 with the message on the error stream.
int run_decompile(const DecompileOptions& options, std::ostream& out, std::ostream& err) {
  const FileSet set = read_file_set(options.path, options.route, options.train);
  const DecompileOutcome outcome = decompile_files(set.bytes);
  // Returns before any output path is worked out or any folder created, so a refusal leaves the
  // disk as it was.
  if (!outcome.pair) return report_refusal(options, set, outcome.reasons, out, err);
  const SourcePair& pair = *outcome.pair;
  // Without --output the sources go beside the .sim.
  const std::filesystem::path dir = options.out_dir ? *options.out_dir : set.sim.parent_path();
  // Both names are built from the decoded route and train names, giving Prova_linea.txt and
  // Prova_T1-.txt for the test's pair.
  const std::filesystem::path line = line_source_file(dir, pair.names);
  const std::filesystem::path train = train_source_file(dir, pair.names);
  // Both paths are checked before either is written, so one existing source stops the run with
  // nothing new on disk, as the existing-source test expects.
  for (const std::filesystem::path& p : {line, train}) {
    if (!options.force && std::filesystem::exists(p)) {
      throw Failure(p.string() + " exists already; --force replaces it", FailureDetail{.kind = FailureKind::Io});
    }
  }
  // An empty dir (a .sim named without a folder) means the current folder, so nothing is created
  // for it.
  if (!dir.empty()) std::filesystem::create_directories(dir);
  write_file_atomically(line, pair.line);
  write_file_atomically(train, pair.train);
  // The files written are the result in text; beside a JSON or SARIF report they are a remark.
  std::ostream& summary = options.format == DiagnosticsFormat::Text ? out : err;
  summary << shown_utf8(line.string()) << "\n" << shown_utf8(train.string()) << "\n"
          << "the two sources compile to the same " << (set.bytes.linea ? "three" : "two") << " files, byte for byte\n";
  return kExitClean;
}

// Absent --route and --train leave empty strings.
DecompileOptions decompile_options_of(const ParsedArgs& args, std::string& error) {
  DecompileOptions o;
  o.route = args.value("route").value_or("");
  o.train = args.value("train").value_or("");
  // out_dir is set only when --output is given, so the .sim's folder stays the default.
  if (auto out = args.value("output")) o.out_dir = *out;
  o.force = args.has("force");
  o.format = args.format;
  // Without a positional the path is ".", as the test shows; a problem with it is written to
  // error, which the caller checks.
  o.path = args.optional_positional("DIR or FILE", error);
  return o;
}

std::vector<CommandDef> decompile_commands() {
  return {{
      .word = "decompile",
      .listed = 70,
      .summary = "rebuild the two sources from the binary files, only when they compile back",
      .about = "usage: scenario_tool decompile [options] [DIR | FILE]\n"
               "\n"
               "Rebuilds <route>_linea.txt and <route>_<train>-.txt from the binary files in DIR\n"
               "(default: the current folder), or from the scenario that FILE (a .sim, a train .dat\n"
               "or a linea.dat) belongs to, in the built-in sources' layout. The pair is compiled in\n"
               "memory and written only when it gives the same files byte for byte; otherwise nothing\n"
               "is written and every cell, row or plan point it cannot explain is named. See\n"
               "docs/decompile.md.\n",
      .options = with_report_options({
          {"route", 0, "NAME", "with a folder: the route, when it holds more than one scenario"},
          {"train", 0, "CODE", "with a folder: the train, when it holds more than one scenario"},
          {"output", 'o', "OUTDIR", "directory for the two sources, created when missing (default: the files' folder)"},
          {"force", 0, "", "replace source files that already exist"},
      }),
      .exit_status = "\nExit status: 0 the two sources written; 1 files that cannot be rebuilt (nothing written);\n"
                     "2 an unusable command line, a source that exists already (without --force), or a file\n"
                     "that cannot be found, read or written.\n",
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        DecompileOptions options = decompile_options_of(args, error);
        // A usage error ends the command here, before any file is read.
        if (!error.empty()) return kExitUsage;
        options.color = console.color;
        return run_decompile(options, console.out, console.err);
      },
  }};
}

}  // namespace scenario::tool
