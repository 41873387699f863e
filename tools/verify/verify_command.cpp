// The verify command: which files to check, then each alone and all together, one line per mismatch.
#include "verify/verify_command.h"

#include <optional>

#include "common/binary_files.h"
#include "common/scenario_dir.h"
#include "common/shown_text.h"
#include "model/general_rows.h"
#include "model/scenario_files.h"
#include "platform/failure.h"
#include "verify/verify_checks.h"
#include "verify/verify_sources.h"

namespace scenario::tool {
namespace {

// Mismatches shown per file; one broken byte early in a plan or a table can
// make many more, and the first ones say what is wrong.
constexpr std::size_t kShownPerFile = 50;

// Each kind can be chosen at most once, and any slot may stay empty.
struct Chosen {
  std::optional<std::filesystem::path> sim, dat, linea;
};

void take(std::optional<std::filesystem::path>& slot, const std::filesystem::path& file) {
  // A second file of the same kind stops the run before anything is read.
  if (slot) throw Failure("two files of one kind given: " + slot->string() + " and " + file.string());
  slot = file;
}

// choose_sim_file picks the .sim, using the route and train options when the folder holds more
// than one scenario. The .dat must sit beside it under the same stem. The linea file is optional,
// and it is looked for only when the .sim decodes, because its name comes from the route name in
// the rows.
Chosen files_of_folder(const VerifyOptions& o) {
  Chosen c;
  c.sim = choose_sim_file(o.paths.front(), o.route, o.train);
  const std::string stem = c.sim->stem().string();
  const std::filesystem::path dat = c.sim->parent_path() / (stem + std::string(kTrainFileSuffix));
  if (!std::filesystem::exists(dat)) {
    throw Failure(c.sim->filename().string() + " has no train file " + dat.string() + " beside it");
  }
  c.dat = dat;
  // The route is the part of the name before the train code that row 86 holds.
  const SimFacts facts = verify_sim(read_binary_file(*c.sim), "");
  if (facts.rows) {
    const std::filesystem::path linea =
        c.sim->parent_path() / (general_field(*facts.rows, kRouteName) + std::string(kLineFileSuffix));
    if (std::filesystem::exists(linea)) c.linea = linea;
  }
  return c;
}

Chosen files_given(const VerifyOptions& o) {
  std::error_code ec;
  // The error_code overloads report failures as false instead of throwing. A single folder
  // switches to folder mode; any other list is read path by path.
  if (o.paths.size() == 1 && std::filesystem::is_directory(o.paths.front(), ec)) return files_of_folder(o);
  Chosen c;
  for (const auto& p : o.paths) {
    if (!std::filesystem::exists(p, ec)) throw Failure(quoted_path(p) + " does not exist");
    switch (kind_of(p)) {
      case FileKind::Sim: take(c.sim, p); break;
      case FileKind::TrainDat: take(c.dat, p); break;
      case FileKind::LineDat: take(c.linea, p); break;
      case FileKind::Unknown:
        throw Failure(quoted_path(p) + ": unknown file kind; verify reads <route>_<train>.sim, <route>_<train>.dat, "
                      "<route>_linea.dat or a folder");
    }
  }
  return c;
}

// Prints at most kShownPerFile lines, then a count of the rest. It returns the full count, so the
// summary and the exit status include the mismatches that were not shown.
std::size_t report(const std::filesystem::path& file, const std::vector<Mismatch>& ms, std::ostream& out) {
  for (std::size_t i = 0; i < ms.size() && i < kShownPerFile; ++i) {
    // Names come from the files' own 8-bit bytes.
    out << shown_utf8(file.string() + ": offset " + std::to_string(ms[i].offset) + ": " + ms[i].field + ": " +
                      ms[i].problem)
        << "\n";
  }
  if (ms.size() > kShownPerFile) {
    out << file.string() << ": " << ms.size() - kShownPerFile << " more mismatches not shown\n";
  }
  return ms.size();
}

}  // namespace

int run_verify(const VerifyOptions& options, std::ostream& out, std::ostream& err) {
  const Chosen c = files_given(options);
  std::optional<SimFacts> sim;
  std::optional<DatFacts> dat;
  std::optional<LineFacts> linea;
  // Each file is read and checked alone first, and the facts gathered are kept for the cross-file
  // checks.
  if (c.sim) sim = verify_sim(read_binary_file(*c.sim), c.sim->filename().string());
  if (c.dat) dat = verify_dat(read_binary_file(*c.dat), c.dat->filename().string());
  if (c.linea) linea = verify_linea(read_binary_file(*c.linea));
  std::vector<Mismatch> sim_ms = sim ? sim->mismatches : std::vector<Mismatch>{};
  std::vector<Mismatch> dat_ms = dat ? dat->mismatches : std::vector<Mismatch>{};
  std::vector<Mismatch> linea_ms = linea ? linea->mismatches : std::vector<Mismatch>{};
  // Cross-file mismatches are added after each file's own, so they come last in its report and
  // share its limit of shown lines. Any file other than Sim or Dat goes to the linea list.
  for (SetMismatch& m : verify_set(sim ? &*sim : nullptr, dat ? &*dat : nullptr, linea ? &*linea : nullptr)) {
    (m.file == SetFile::Sim ? sim_ms : m.file == SetFile::Dat ? dat_ms : linea_ms).push_back(std::move(m.mismatch));
  }
  std::size_t total = 0;
  const std::pair<const std::optional<std::filesystem::path>*, const std::vector<Mismatch>*> files[] = {
      {&c.sim, &sim_ms}, {&c.dat, &dat_ms}, {&c.linea, &linea_ms}};
  for (const auto& [path, ms] : files) {
    if (!*path) continue;
    const std::size_t n = report(**path, *ms, out);
    total += n;
    // "ok" is printed only for a file with no mismatch of its own and none from the set.
    if (n == 0) out << (*path)->string() << ": ok\n";
  }
  const std::size_t checked = (c.sim ? 1 : 0) + (c.dat ? 1 : 0) + (c.linea ? 1 : 0);
  std::size_t differing = 0;
  // A comparison with sources runs only when --sources was given; its differences are counted
  // apart from the mismatches.
  if (options.sources) differing = compare_with_sources(*options.sources, options, {c.sim, c.dat, c.linea}, out);
  // The summary goes to stderr, so stdout holds only the per-file lines.
  err << checked << (checked == 1 ? " file" : " files") << " verified, " << total
      << (total == 1 ? " mismatch" : " mismatches");
  if (options.sources) err << ", " << differing << (differing == 1 ? " differs" : " differ") << " from the sources";
  err << "\n";
  // Exit 0 needs both no mismatch and no difference from the sources; failures thrown while
  // choosing or reading files leave here as exceptions.
  return total == 0 && differing == 0 ? kExitClean : kExitProblems;
}

VerifyOptions verify_options_of(const ParsedArgs& args) {
  VerifyOptions o;
  o.route = args.value("route").value_or("");
  o.train = args.value("train").value_or("");
  if (auto sources = args.value("sources")) o.sources = *sources;
  // With no paths given, the current folder is checked in folder mode.
  if (args.positionals.empty()) o.paths.emplace_back(".");
  for (const std::string& path : args.positionals) o.paths.emplace_back(path);
  return o;
}

std::vector<CommandDef> verify_commands() {
  return {{
      .word = "verify",
      .listed = 40,
      .summary = "check the sizes, structure and check codes of .sim, .dat and linea.dat files",
      .about = "usage: scenario_tool verify [options] [FILE... | DIR]\n"
               "\n"
               "Reads binary files and recomputes what the compiler guarantees: sizes and counts,\n"
               "type tags, cell kinds, unused fields left 0, the stamp marks and the two check\n"
               "codes, and the track plan point by point. Files given together, or the three files\n"
               "of one scenario in DIR (default: the current folder), must also belong together:\n"
               "the same route length, cell count and names. Each mismatch is reported with its byte offset and field.\n",
      .options = with_report_options({
          {"route", 0, "NAME", "with a folder: the route, when it holds more than one scenario"},
          {"train", 0, "CODE", "with a folder: the train, when it holds more than one scenario"},
          {"sources", 0, "DIR", "compile the sources in DIR in memory and compare the files with them, byte for byte"},
      }),
      .exit_status = "\nExit status: 0 every file as the compiler writes it; 1 a mismatch found; 2 an unusable\n"
                     "command line, or a file that cannot be found or read.\n",
      .run = [](const ParsedArgs& args, const Console& console, std::string& /*error*/) {
        // Nothing is written to error; problems surface only through the exit status or as
        // exceptions that the caller catches.
        return run_verify(verify_options_of(args), console.out, console.err);
      },
  }};
}

}  // namespace scenario::tool
