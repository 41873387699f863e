// The check and compile commands: read the sources, compile, report, write the three files.
#include "compile/compile_command.h"

#include "analysis/analysis.h"
#include "analysis/read_summary.h"
#include "common/binary_files.h"
#include "common/scenario_view.h"
#include "common/shown_text.h"
#include "common/source_dir.h"
#include "common/text_match.h"
#include "compiler/serialise.h"
#include "model/general_rows.h"

namespace scenario::tool {
namespace {

// One run of the command: what it was asked, and the pair's compile.
struct CompileRun {
  // The three members are references, so a CompileRun must not outlive the options, pair and
  // analysis it was built from; run_compile builds it from its own locals and drops it before
  // returning.
  const CompileCommandOptions& options;
  const PairOnDisk& pair;
  const Analysis& a;
};

// The --output folder when one was given, otherwise the folder the pair was read from. The
// summary, the check line, the "unchanged" message and write_outputs all call this, so they all
// name the same folder.
std::filesystem::path output_dir(const CompileRun& r) { return r.options.out_dir.value_or(r.pair.dir); }

std::string summary_line(const CompileRun& r) {
  const CompileResult& st = r.a.result;
  // The line plan's file is counted only when st.CompileLine is non-zero; otherwise the summary
  // says 2 files.
  const int files = st.CompileLine != 0 ? 3 : 2;
  // With the built-in sources this gives, for example, "compiled Castrovelde_Ardis / R31708: route
  // 96000 m, 2061 cells, 18 stations, 23 signals, 16 signs; wrote 3 files to DIR". Each count goes
  // through counted, so a count of 1 reads "1 signal".
  return "compiled " + shown_utf8(r.a.names.RouteName) + " / " + shown_utf8(r.a.names.TrainCode) + ": route " +
         std::to_string(general_field(st.scenario.ScenarioTable, kRouteLength)) + " m, " +
         counted(st.scenario.TrainCells.size(), "cell") + ", " +
         counted(stations_of(st.scenario.ScenarioTable).size(), "station") + ", " +
         counted(cells_of_kind(st.scenario.TrainCells, kind::kSignal).size(), "signal") + ", " +
         counted(cells_of_kind(st.scenario.TrainCells, kind::kSign).size(), "sign") + "; wrote " +
         std::to_string(files) + " files to " + shown_utf8(output_dir(r).string());
}

// `check` writes nothing; it says what `compile` would write.
std::string check_line(const CompileRun& r, bool can_write) {
  // With no files from the analysis there is nothing to count or write, so check reports only the
  // pair's names.
  if (!can_write) {
    return "checked " + shown_utf8(r.a.names.RouteName) + " / " + shown_utf8(r.a.names.TrainCode) +
           ": compile would write no file";
  }
  // Starting from the compile summary keeps check's counts word for word the same as what compile
  // would print.
  std::string line = summary_line(r);
  // This swaps the leading "compiled" for "checked".
  line.replace(0, std::string("compiled").size(), "checked");
  // This cuts from "; wrote " to the end of the line, so "...16 signs; wrote 3 files to DIR"
  // becomes "...16 signs; nothing written". summary_line always contains that literal, so find
  // does not return npos here.
  line.replace(line.find("; wrote "), std::string::npos, "; nothing written");
  return line;
}

// For each source that is absent while a file named almost like it is there,
// a note naming that file.
std::vector<Message> misnamed_notes(const CompileRun& r) {
  std::vector<Message> notes;
  // Only the two sources of the pair are looked for; output files are never hinted at.
  for (SourceId id : {SourceId::Line, SourceId::Train}) {
    // A source that was read needs no hint.
    if (r.a.texts.has(id)) continue;
    const std::filesystem::path wanted = r.a.texts.file(id);
    // This searches the pair's folder for a file whose name comes close to the expected one, such
    // as a different spelling of the train code.
    if (auto found = misnamed_source(r.pair.dir, wanted.filename().string())) {
      Message note;
      // Notes are appended after the error and warning counts are taken in run_compile, so they
      // never change the "N errors, M warnings" line.
      note.severity = Severity::Note;
      note.source = id;
      note.text = misnamed_hint(*found, wanted.filename().string());
      notes.push_back(std::move(note));
    }
  }
  return notes;
}

// The three files into the output folder, which is created when missing.
void write_outputs(const BinaryFiles& files, const CompileRun& r) {
  const std::filesystem::path dir = output_dir(r);
  // The error_code overload lets a failed mkdir become a Failure of kind Io, which run_compile
  // turns into exit status 2. If the folder already exists, ec stays clear.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    throw Failure("cannot create the folder " + quoted_path(dir) + ": " + ec.message(),
                  FailureDetail{.kind = FailureKind::Io, .expected = "create", .found = dir.string()});
  }
  // This is reached only once the folder exists. A failure inside write_all also reaches
  // run_compile's catch.
  write_all(files, dir, r.a.names);
}

}  // namespace

int run_compile(const CompileCommandOptions& options, std::ostream& out, std::ostream& err) {
  // The pair is picked from the folder or file in source_dir, narrowed by --route and --train when
  // they are given.
  const PairOnDisk pair = read_pair(options.source_dir, options.route, options.train);
  // --no-line turns off the line plan, and with it the curve checks, inside the analysis.
  const Analysis a = analyse(pair.names, pair.texts,
                             AnalysisOptions{.line_plan = !options.no_line,
                                             .warnings = options.warnings,
                                             .max_per_name = options.max_diagnostics});
  const CompileRun run{options, pair, a};
  // A copy, so that the misnamed-file notes and a write failure can be appended without touching
  // the analysis.
  CompileReport report = a.report;
  // A missing source still lets the report print; only the exit status changes, to 2, at the end.
  const bool source_missing = !a.texts.line || !a.texts.train;
  for (Message& note : misnamed_notes(run)) report.messages.push_back(std::move(note));
  // The counts are taken before any note or write failure is appended to the messages, and the
  // summary and count lines use these values.
  const std::size_t errors = report.errors, warnings = report.warnings;
  // When the analysis made no files (for example after a stamp guard), nothing is written, even
  // with --force.
  const bool can_write = a.files.has_value();
  // Written before the report, so that a file that cannot be written is one
  // more error of the same report (one SARIF log, not two).
  std::optional<Failure> write_failure;
  // check never writes. compile writes when there are files and either there is no error or
  // --force was given.
  if (!options.check_only && can_write && (errors == 0 || options.force)) {
    try {
      write_outputs(*a.files, run);
    } catch (const Failure& f) {
      // The failure is kept, so the exit status can depend on its kind after the messages are
      // printed.
      write_failure = f;
      report.messages.push_back(run_error(f));
    }
  }
  const RenderOptions render{options.verbose, options.max_diagnostics, options.color};
  // Every message goes through one writer, including the write failure, so a JSON or SARIF run
  // stays a single document.
  write_messages(report.messages, a.texts, options.format, render, out, err, report.held);
  // A write failure ends the run here, without the summary or count lines. An Io kind exits 2 like
  // any unreachable file; any other kind exits 1.
  if (write_failure) return write_failure->detail().kind == FailureKind::Io ? kExitUsage : kExitProblems;
  // With text diagnostics the summary goes to out and err holds only diagnostics. With JSON the
  // diagnostics own out, so the summary moves to err.
  std::ostream& summary = options.format == DiagnosticsFormat::Text ? out : err;
  if (options.check_only) {
    summary << check_line(run, can_write) << "\n" << read_summary(a.result, a.texts) << "\n";
  } else if (can_write && (errors == 0 || options.force)) {
    summary << summary_line(run) << (errors ? " (despite the errors, as --force asks)" : "") << "\n";
  } else {
    // Reached by compile when there were no files, or when there were errors and no --force. The
    // --force hint appears only when files existed to write.
    err << "no binary file written; the files in " << shown_utf8(output_dir(run).string()) << " are unchanged"
        << (can_write ? " (--force writes them as the generator would)" : "") << "\n";
  }
  // The count line is always the last line on err, after every other branch.
  err << counted(errors, "error") << ", " << counted(warnings, "warning") << "\n";
  // A source that cannot be found is the caller's to fix, as for any file.
  if (source_missing) return kExitUsage;
  // Warnings alone leave errors at 0 and so exit clean.
  return errors == 0 ? kExitClean : kExitProblems;
}

// On a usage problem, error is set and o comes back partly filled. Callers must test error before
// using o.
CompileCommandOptions compile_options_of(const ParsedArgs& args, bool check_only, std::string& error) {
  CompileCommandOptions o;
  // An empty route or train is left for read_pair to take from the file names.
  o.route = args.value("route").value_or("");
  o.train = args.value("train").value_or("");
  o.no_line = args.has("no-line");
  if (auto out = args.value("output")) o.out_dir = *out;
  o.force = args.has("force");
  o.werror = args.has("werror");
  // --werror is applied first, so -W options that follow on the command line can still change
  // single warnings on top of it.
  o.warnings.all_errors = o.werror;
  for (const std::string& w : args.warning_options) {
    // The first bad -W option stops reading; the fields after it keep their defaults.
    if (auto problem = take_warning_option(w, o.warnings)) {
      error = *problem;
      return o;
    }
  }
  o.format = args.format;
  o.verbose = args.has("verbose");
  if (auto max = args.value("max-diagnostics")) {
    // whole_number returns nothing for text that is not a whole number. A value of 0 means every
    // diagnostic is shown.
    const auto n = whole_number<std::size_t>(*max);
    if (!n) {
      error = "--max-diagnostics takes a whole number (0 shows all), not '" + *max + "'";
      return o;
    }
    o.max_diagnostics = *n;
  }
  o.check_only = check_only;
  // The label names the positional in usage errors. With no positional given, the path comes back
  // as "." (see the CommandLine tests).
  o.source_dir = args.optional_positional(check_only ? "DIR or FILE" : "SOURCEDIR or FILE", error);
  return o;
}

namespace {

// check and compile report alike, so their exit statuses mean the same.
constexpr std::string_view kCompileExitStatus =
    "\nExit status: 0 clean (warnings alone do not count); 1 errors in the sources, or\n"
    "warnings under --werror; 2 an unusable command line, or a source or file that cannot\n"
    "be found, read or written.\n";

int run_compile_line(const ParsedArgs& args, const Console& console, bool check_only, std::string& error) {
  CompileCommandOptions options = compile_options_of(args, check_only, error);
  // A usage error exits 2 before any source is read.
  if (!error.empty()) return kExitUsage;
  // compile_options_of leaves color to the caller; it comes from the console here.
  options.color = console.color;
  // This runs on the console's own streams.
  return run_compile(options, console.out, console.err);
}

}  // namespace

namespace {

CommandDef check_command() {
  return {
      .word = "check",
      .listed = 20,
      .summary = "compile <route>_linea.txt and <route>_<train>-.txt, report, write nothing",
      .about = "usage: scenario_tool check [options] [DIR | FILE]\n"
               "\n"
               "Compiles the sources in DIR (default: the current folder), or the pair that FILE\n"
               "(<route>_linea.txt or <route>_<train>-.txt) belongs to, exactly as 'compile' does,\n"
               "and reports every error and warning. Nothing is written.\n",
      .options = with_diagnostic_options({
          {"route", 0, "NAME", "route name; needed when DIR holds more than one line source"},
          {"train", 0, "CODE", "train code; needed when DIR holds more than one train source"},
          {"no-line", 0, "", "do not compile the track plan (its curve checks are skipped too)"},
      }),
      .exit_status = kCompileExitStatus,
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        // check reads the same options and runs the same path as compile, but with check_only set.
        return run_compile_line(args, console, true, error);
      },
  };
}

CommandDef compile_command() {
  return {
      .word = "compile",
      .listed = 30,
      .summary = "compile the two sources with clear diagnostics and write the three files",
      .about = "usage: scenario_tool compile [options] [SOURCEDIR | FILE]\n"
               "\n"
               "Compiles the line source <route>_linea.txt and the train source <route>_<train>-.txt\n"
               "found in SOURCEDIR (default: the current folder), or the pair that the source FILE\n"
               "belongs to, exactly as the generator does, and writes <route>_linea.dat,\n"
               "<route>_<train>.sim and <route>_<train>.dat. The sources are never changed. When a\n"
               "source breaks a rule, the error names the file, line and field, and no file is written.\n",
      .options = with_diagnostic_options({
          {"route", 0, "NAME", "route name; needed when SOURCEDIR holds more than one line source"},
          {"train", 0, "CODE", "train code; needed when SOURCEDIR holds more than one train source"},
          {"no-line", 0, "", "do not compile the track plan; <route>_linea.dat is not written"},
          {"output", 'o', "OUTDIR", "directory for the three binary files, created when missing (default: SOURCEDIR)"},
          {"force", 0, "", "write the files even when the sources have errors, as the generator does"},
      }),
      .exit_status = kCompileExitStatus,
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        // The same runner as check, with check_only false, so both commands share one exit-status
        // table.
        return run_compile_line(args, console, false, error);
      },
  };
}

}  // namespace

// check comes first, then compile.
std::vector<CommandDef> compile_commands() { return {check_command(), compile_command()}; }

}  // namespace scenario::tool
