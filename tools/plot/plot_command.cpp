// Page layout of the plot: title, legend, the track plan above the profiles; which scenario and stretch to draw.
#include "plot/plot_command.h"

#include <cmath>

#include "common/scenario_view.h"
#include "common/svg.h"
#include "common/text_match.h"
#include "platform/atomic_file.h"
#include "plot/label_layout.h"
#include "plot/plot_panels.h"

namespace scenario::tool {
namespace {

// The page width in SVG units. The profiles span kWidth - kAxisLeft - kAxisRight = 1090 of it.
constexpr double kWidth = 1200;
constexpr double kMargin = 20;
constexpr double kAxisLeft = 80;     // the profiles' left edge: room for their tick labels
constexpr double kAxisRight = 30;
constexpr double kTitleFont = 15;
constexpr double kSubtitleFont = 11;
constexpr double kLegendFont = 11;
constexpr double kRowPitch = 11;
// There are six label rows, kRowPitch apart. They are used above the profiles for sign texts and
// below them for station names.
constexpr std::size_t kLabelRows = 6;
// --from and --to are given in km, while a Stretch holds metres: 12.5 becomes 12500.
constexpr double kMetresPerKm = 1000;

std::string title_of(const PlotData& d) {
  // "at least" is shown when tunnels_complete is false, as read_marks_from_cells leaves it, since
  // the cells alone may not show every tunnel.
  const std::string tunnels = (d.tunnels_complete ? "" : "at least ") + counted(d.tunnels.size(), "tunnel");
  return d.route + " / " + d.train + ": " + length_label(d.route_length) + ", " +
         counted(stations_of(d.rows).size(), "station") + ", " + counted(d.signals.size(), "signal") + ", " +
         tunnels + ", " + counted(cells_of_kind(d.cells, kind::kSign).size(), "sign") + ", " +
         counted(cells_of_kind(d.cells, kind::kSlowStart).size(), "slow order");
}

std::string subtitle_of(const PlotData& d, const Stretch& s) {
  std::string origin = d.origin == PlotOrigin::Sources ? "drawn from the sources, compiled in memory"
                                                       : "drawn from the binary files";
  // Errors are named only for a compile in memory, because binary files carry no error count.
  if (d.origin == PlotOrigin::Sources && d.source_errors > 0) {
    origin += " (" + counted(d.source_errors, "error") + ": as compile --force would write them)";
  }
  // A stretch counts as whole when it starts at or before 0 and reaches route_length. The default
  // stretch of render_plot(d) therefore reads "the whole route".
  const bool whole = s.from <= 0 && s.to >= d.route_length;
  return origin + "; " + (whole ? "the whole route" : "from " + km_text(s.from) + " to " + km_text(s.to)) +
         "; km posts give the chainage, distances the route position";
}

// One row of markers and their names, under the subtitle.
void add_legend(double x, double y, LabelLayout& labels, std::vector<std::string>& out) {
  struct Item {
    const char* colour;
    const char* text;
  };
  const Item items[] = {{kStationColour, "station"},     {kSignalColour, "signal"},         {kTunnelColour, "tunnel"},
                        {kSignColour, "sign"},           {kKmPostColour, "km post"},        {kElevationColour, "elevation"},
                        {kGradientColour, "gradient"},   {kSpeedColour, "speed in force"},  {kSlowOrderColour, "slow order"},
                        {kBoardColour, "speed board"}};
  for (const Item& item : items) {
    // Each item is a 10 by 10 square whose top sits 8 above the text's baseline, with its name 14
    // to the right.
    out.push_back(svg_group("", {svg_rect(x, y - 8, 10, 10, std::string("fill=\"") + item.colour + "\""),
                                 svg_text(x + 14, y, item.text, "font-size=\"11\"")}));
    // The same square and text are handed to labels, so the layout the panels receive already
    // holds the legend.
    labels.take_shape({x, y - 8, x + 10, y + 2});
    labels.take_text(x + 14, y, item.text, kLegendFont);
    // The next item starts 30 past this one's left edge plus the name's width: the 10 square, a 4
    // gap, and then 16 after the name.
    x += 30 + text_width(item.text, kLegendFont);
  }
}

// The stretch the options ask for, within the route; absent when it lies
// past the route's end.
std::optional<Stretch> stretch_of(const PlotOptions& options, const PlotData& d) {
  // The length is at least 1, so the default stretch is never empty, even for a route of length 0.
  Stretch s{0, static_cast<double>(std::max(d.route_length, 1))};
  if (options.from_km) s.from = *options.from_km * kMetresPerKm;
  // --to is clipped to the route's end, but --from is not, so a --from past the end leaves from >=
  // to.
  if (options.to_km) s.to = std::min(s.to, *options.to_km * kMetresPerKm);
  // plot_options_of already refuses a --from at or after --to. Here an empty stretch therefore
  // means one starting at or past the route's end.
  if (s.from >= s.to) return std::nullopt;
  return s;
}

}  // namespace

std::string render_plot(const PlotData& d, const Stretch& s) {
  // From the top: title, subtitle, legend, track plan, sign texts over their
  // markers, the three profiles, the distance scale and the station names.
  const Box plan{kMargin, 74, kWidth - 2 * kMargin, 420};
  ProfileBoxes p;
  const double width = kWidth - kAxisLeft - kAxisRight;
  p.row_pitch = kRowPitch;
  p.rows = kLabelRows;
  p.sign_rows_top = plan.y + plan.h + 20;
  // Worked numbers: the plan ends at 74 + 420 = 494, so the sign rows run from 514 to 514 + 11 * 5
  // = 569, with their markers at 581.
  const double signs_bottom = p.sign_rows_top + kRowPitch * static_cast<double>(kLabelRows - 1);
  p.sign_marks_y = signs_bottom + 12;
  // The profiles stack with 26 between them: elevation from 607 to 697, gradient from 723 to 853,
  // speed from 879 to 999.
  p.elevation = Box{kAxisLeft, p.sign_marks_y + 26, width, 90};
  p.gradient = Box{kAxisLeft, p.elevation.y + p.elevation.h + 26, width, 130};
  p.speed = Box{kAxisLeft, p.gradient.y + p.gradient.h + 26, width, 120};
  p.station_rows_top = p.speed.y + p.speed.h + 30;
  // The station rows start at 1029. Six rows of 11 plus the margin make the page 1029 + 66 + 20 =
  // 1115 high.
  const double height = p.station_rows_top + kRowPitch * static_cast<double>(kLabelRows) + kMargin;

  // One layout for the whole page, shared by the title, subtitle, legend and both panels.
  LabelLayout labels(Rect{0, 0, kWidth, height});
  std::vector<std::string> e;
  const std::string title = title_of(d);
  e.push_back(svg_text(kMargin, 24, title, "font-size=\"15\" font-weight=\"bold\""));
  labels.take_text(kMargin, 24, title, kTitleFont);
  const std::string subtitle = subtitle_of(d, s);
  e.push_back(svg_text(kMargin, 42, subtitle, "font-size=\"11\" fill=\"#444444\""));
  labels.take_text(kMargin, 42, subtitle, kSubtitleFont);
  add_legend(kMargin, 62, labels, e);
  // The plan panel gets labels after the title, subtitle and legend were given to it, and the
  // profiles get it after the plan. Reordering these calls changes what each one finds already
  // taken.
  for (std::string& x : plan_panel(d, s, plan, labels)) e.push_back(std::move(x));
  for (std::string& x : profile_panels(d, s, p, labels)) e.push_back(std::move(x));
  return svg_document(kWidth, height, e);
}

// Uses the same default stretch as stretch_of when neither --from nor --to is given.
std::string render_plot(const PlotData& d) { return render_plot(d, Stretch{0, static_cast<double>(std::max(d.route_length, 1))}); }

int run_plot(const PlotOptions& options, std::ostream& out, std::ostream& err) {
  // The sources come first. compile_plot_data returns nullopt when no pair of sources is readable,
  // and then the binary files are loaded. It throws when a pair compiles to nothing, so that case
  // never falls back to older files.
  std::optional<PlotData> compiled = compile_plot_data(options.dir, options.route, options.train);
  const PlotData d = compiled ? std::move(*compiled) : load_plot_data(options.dir, options.route, options.train);
  const std::optional<Stretch> s = stretch_of(options, d);
  if (!s) {
    err << "scenario_tool: error: --from " << svg_number(options.from_km.value_or(0))
        << " lies at or past the end of the route (" << km_text(d.route_length) << ")\n";
    return kExitUsage;
  }
  // An output equal to kStdoutName sends the SVG to out instead of a file.
  const bool to_stdout = options.output == std::filesystem::path(kStdoutName);
  // The default is <route>_<train>.svg in d.folder, which is the pair's folder when compiled in
  // memory.
  const std::filesystem::path target = options.output.value_or(d.folder / (d.route + "_" + d.train + ".svg"));
  if (to_stdout) {
    out << render_plot(d, *s);
  } else {
    write_file_atomically(target, render_plot(d, *s));
  }
  // Warnings are written after the picture, and none of them changes the exit status.
  for (const std::string& source : d.newer_sources) {
    err << "scenario_tool: warning: " << source << " is newer than the binary files drawn; compile it, or give plot "
        << "the whole pair to draw from the sources\n";
  }
  if (d.source_errors > 0) {
    err << "scenario_tool: warning: the sources have " << counted(d.source_errors, "error")
        << "; the picture shows the files as compile --force would write them (scenario_tool check lists the errors)\n";
  }
  // "wrote" goes to out only for a file, so when writing to standard output it carries nothing but
  // the SVG.
  if (!to_stdout) out << "wrote " << target.string() << "\n";
  return kExitClean;
}

PlotOptions plot_options_of(const ParsedArgs& args, std::string& error) {
  PlotOptions o;
  if (auto out = args.value("output")) o.output = *out;
  // --from and --to are read the same way; km points at the field each one fills.
  for (auto [name, km] : {std::pair{"from", &o.from_km}, std::pair{"to", &o.to_km}}) {
    auto value = args.value(name);
    if (!value) continue;
    *km = kilometres(*value);
    // An unreadable distance sets the error and returns at once, so any option after it is left
    // unread.
    if (!*km) {
      error = std::string("--") + name + " takes a distance in km of 0 or more, such as 12.5, not '" + *value + "'";
      return o;
    }
  }
  // This is checked only when both are given. A --to alone past the route's end is clipped later,
  // by stretch_of.
  if (o.from_km && o.to_km && *o.from_km >= *o.to_km) {
    error = "--from must lie before --to";
    return o;
  }
  // An empty route and train leave the choice to the folder. With two scenarios in it, that choice
  // fails with a usage error.
  o.route = args.value("route").value_or("");
  o.train = args.value("train").value_or("");
  // With no DIR on the command line this gives ".", as the CommandLine test expects.
  o.dir = args.optional_positional("DIR", error);
  return o;
}

std::vector<CommandDef> plot_commands() {
  return {{
      .word = "plot",
      .listed = 60,
      .summary = "draw the track plan and the gradient and speed profiles as SVG",
      .about = "usage: scenario_tool plot [options] [DIR | FILE]\n"
               "\n"
               "Draws one scenario as one self-contained SVG page: the track plan to scale with\n"
               "stations, signals, signs and km posts (the chainage a driver reads) labelled, and\n"
               "under it the elevation (integrated from the gradients), gradient and speed profiles\n"
               "with tunnels, stations, signals, signs, slow orders and speed boards. When DIR\n"
               "(default: the current folder), or the source file given instead, holds the two\n"
               "sources, they are compiled in memory first and nothing else is written; otherwise\n"
               "the three binary files are read.\n",
      .options = with_report_options({
          {"route", 0, "NAME", "the route, when DIR holds more than one scenario"},
          {"train", 0, "CODE", "the train, when DIR holds more than one scenario"},
          {"output", 'o', "FILE.svg", "where to write the picture, '-' for standard output "
                                      "(default: DIR/<route>_<train>.svg)"},
          {"from", 0, "KM", "draw the stretch from KM (route distance; default: the start)"},
          {"to", 0, "KM", "draw the stretch up to KM (route distance; default: the end)"},
      }),
      .exit_status = "\nExit status: 0 the picture written; 1 files too short or malformed to draw; 2 an\n"
                     "unusable command line, or a file that cannot be found, read or written.\n",
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        const PlotOptions options = plot_options_of(args, error);
        // A usage error from plot_options_of skips the run and returns kExitUsage.
        return error.empty() ? run_plot(options, console.out, console.err) : kExitUsage;
      },
  }};
}

}  // namespace scenario::tool
