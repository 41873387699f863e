// Locating the scenario to draw: its sources compiled in memory, or its .sim, train .dat and linea.dat decoded.
#include "plot/plot_data.h"

#include <algorithm>

#include "common/scenario_dir.h"
#include "common/scenario_view.h"
#include "common/source_dir.h"
#include "analysis/analysis.h"
#include "analysis/lint.h"
#include "compiler/compile.h"
#include "compiler/serialise.h"
#include "model/general_rows.h"
#include "model/scenario_files.h"
#include "platform/failure.h"

namespace scenario::tool {
namespace {

// A tunnel needs a type strictly above 10; type 10 itself is not a tunnel.
constexpr int kTunnelTypeAbove = 10;           // a "montagna" type above this is a tunnel
// Montagna records with fewer fields than this are skipped.
constexpr std::size_t kMontagnaFields = 3;     // start, end, type

// Signals and tunnels as the binary files tell them.
void read_marks_from_cells(PlotData& d) {
  for (std::size_t c : cells_of_kind(d.cells, kind::kSignal)) {
    // Cell c is placed at (c - 1) * kCellLength, so cell 1 starts at 0. The arithmetic is done in
    // int64 so that c = 0 gives a negative position instead of wrapping.
    d.signals.push_back({c, static_cast<std::int32_t>((static_cast<std::int64_t>(c) - 1) * kCellLength), false});
  }
  for (const Tunnel& t : tunnels_of(d.cells)) {
    // A tunnel runs from first * kCellLength to (last + 1) * kCellLength, which covers its last
    // cell whole.
    d.tunnels.push_back({static_cast<std::int32_t>(t.first * kCellLength),
                         static_cast<std::int32_t>((t.last + 1) * kCellLength)});
  }
  // Tunnels read from cells may not be all of them, and the title then says "at least".
  d.tunnels_complete = false;
}

// Signals with the positions written in the train source, tunnels as the
// line source's ranges give them.
void read_marks_from_state(PlotData& d, const CompileResult& state, const SourceTexts& texts) {
  // The signals as written: the first field of each signal record the compiler placed.
  for (const AccountRecord& r : state.account->records) {
    // Only signal records the compiler used and that hold a position field are drawn; skipped
    // records are not.
    if (r.kind != RecordKind::Signal || r.fate != RecordFate::Used || r.field_count < 1) continue;
    const std::int64_t position = state.account->fields_of(r)[0].number;
    // This is the inverse of the rule in read_marks_from_cells: a position below kCellLength falls
    // in cell 1.
    const std::int64_t cell = position / kCellLength + 1;
    if (cell < 0 || cell >= static_cast<std::int64_t>(d.cells.size())) continue;
    // A signal is kept only where the compiled cells hold one, so the marks agree with the files
    // that would be written.
    if (d.cells[static_cast<std::size_t>(cell)].Kind != kind::kSignal) continue;
    d.signals.push_back({static_cast<std::size_t>(cell), static_cast<std::int32_t>(position), true});
  }
  // Records come in source order, so the marks are sorted by cell to run along the route.
  std::sort(d.signals.begin(), d.signals.end(), [](const SignalMark& a, const SignalMark& b) { return a.cell < b.cell; });
  for (const LintRecord& r : records_read(state, texts)) {
    if (r.kind != RecordKind::Montagna || r.fields.size() < kMontagnaFields) continue;
    const auto& from = r.fields[0].number;
    const auto& to = r.fields[1].number;
    const auto& type = r.fields[2].number;
    // A range with any field lacking a number is skipped.
    if (!from || !to || !type || *type <= kTunnelTypeAbove) continue;
    d.tunnels.push_back({static_cast<std::int32_t>(*from), static_cast<std::int32_t>(*to)});
  }
  // The line source lists every range, so the title drops its "at least".
  d.tunnels_complete = true;
}

}  // namespace

std::int32_t drawn_route_length(const ScenarioRows& rows, std::size_t cell_count) {
  const std::int64_t reach = static_cast<std::int64_t>(cell_count) * kCellLength;
  const std::int32_t declared = general_field(rows, kRouteLength);
  // The declared length is used only when it is positive and within the cells' reach.
  if (declared > 0 && declared <= reach) return declared;
  // Otherwise the cells' reach minus kTailPastRoute is used, but never less than one cell.
  return static_cast<std::int32_t>(std::max<std::int64_t>(reach - kTailPastRoute, kCellLength));
}

std::int64_t chainage_at(const ScenarioRows& rows, std::int64_t metres) {
  const ScenarioRecord* in_force = nullptr;
  for (int row : kChainageRows) {
    const ScenarioRecord& r = rows[static_cast<std::size_t>(row)];
    // The row in force has the greatest Start at or before metres. On equal Starts, the row listed
    // earlier in kChainageRows is kept.
    if (r.Start <= metres && (in_force == nullptr || r.Start > in_force->Start)) in_force = &r;
  }
  // Before every row's Start, the chainage equals the route distance.
  if (in_force == nullptr) return metres;
  if (in_force->Position == kCountsDown) return static_cast<std::int64_t>(in_force->End) - kCountdownBaseShift - metres;
  // Counting up, a row with End 5000 gives 5000 + 1200 = 6200 at 1200 m.
  return static_cast<std::int64_t>(in_force->End) + metres;
}

PlotData plot_data_of(const std::string& sim, const std::string& dat, const std::optional<std::string>& linea,
                      const std::string& sim_name) {
  PlotData d;
  d.rows = decode_sim(sim, sim_name).rows;
  d.route = general_field(d.rows, kRouteName);
  d.train = general_field(d.rows, kTrainCode);
  // The .dat and linea.dat names are built from the route and train in the .sim's general rows.
  d.cells = decode_dat(dat, d.route + "_" + d.train + ".dat");
  // With no linea bytes, plan stays default-constructed.
  if (linea) d.plan = decode_linea(*linea, d.route + "_linea.dat");
  d.route_length = drawn_route_length(d.rows, d.cells.size());
  return d;
}

PlotData load_plot_data(const std::filesystem::path& dir, const std::string& route, const std::string& train) {
  const std::filesystem::path sim = choose_sim_file(dir, route, train);
  const SimFile table = decode_sim(read_binary_file(sim), sim.filename().string());
  const std::string route_name = general_field(table.rows, kRouteName);
  const std::string train_code = general_field(table.rows, kTrainCode);
  const std::filesystem::path dat = dir / (route_name + "_" + train_code + ".dat");
  // A .sim whose .dat is missing is refused rather than drawn without cells.
  if (!std::filesystem::exists(dat)) {
    throw Failure(sim.filename().string() + " names route '" + route_name + "' and train '" + train_code + "', but " +
                  dat.string() + " does not exist");
  }
  PlotData d = plot_data_of(read_binary_file(sim), read_binary_file(dat),
                            read_if_present(dir / (route_name + "_linea.dat")), sim.filename().string());
  d.origin = PlotOrigin::BinaryFiles;
  d.folder = dir;
  read_marks_from_cells(d);
  const ScenarioNames names{route_name, train_code};
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(sim, ec);
  // Compares each source's time with the .sim's. A stat error on either file, such as a removed
  // source, adds no warning.
  for (const std::filesystem::path& source : {line_source_file(dir, names), train_source_file(dir, names)}) {
    std::error_code source_ec;
    const auto changed = std::filesystem::last_write_time(source, source_ec);
    if (!ec && !source_ec && changed > written) d.newer_sources.push_back(source.string());
  }
  return d;
}

std::optional<PlotData> compile_plot_data(const std::filesystem::path& dir_or_file, const std::string& route,
                                          const std::string& train) {
  std::optional<PairOnDisk> pair;
  try {
    pair = read_pair(dir_or_file, route, train);
  } catch (const Failure&) {
    return std::nullopt;  // no pair of sources to compile here: the binary files are drawn
  }
  // A pair missing one of its texts cannot be compiled, so the binary files are drawn instead.
  if (!pair->texts.line || !pair->texts.train) return std::nullopt;
  // Unlike server_analysis_options, PlanBytes::Skipped is not asked for here. plot_data_of decodes
  // a.files->linea for the track plan.
  const Analysis a = analyse(pair->names, pair->texts, AnalysisOptions{});
  // This throws instead of returning nullopt, so older binary files are never drawn in place of a
  // pair that compiles to nothing.
  if (!a.files) {
    throw Failure("the sources in " + pair->dir.string() + " compile to no binary files; scenario_tool check says why",
                  FailureDetail{.kind = FailureKind::Missing, .expected = "binary files"});
  }
  PlotData d = plot_data_of(a.files->sim, a.files->dat, a.files->linea,
                            a.names.RouteName + "_" + a.names.TrainCode + ".sim");
  d.origin = PlotOrigin::Sources;
  d.folder = pair->dir;
  // The error count feeds both the subtitle and run_plot's warning.
  d.source_errors = a.report.errors;
  read_marks_from_state(d, a.result, a.texts);
  return d;
}

}  // namespace scenario::tool
