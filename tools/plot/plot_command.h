// scenario_tool plot: one SVG page of the route, its profiles and its objects.
#pragma once

#include <vector>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "common/cli.h"
#include "plot/plot_data.h"
#include "plot/plot_panels.h"

namespace scenario::tool {

struct PlotOptions {
  std::string route;  // which scenario, when the folder holds more than one
  std::string train;
  std::optional<std::filesystem::path> output;  // "-": standard output
  std::optional<double> from_km;  // the stretch to draw, in km of route distance
  std::optional<double> to_km;
  std::filesystem::path dir;
};

// The options of plot read from its command line; a usage error in `error`.
PlotOptions plot_options_of(const ParsedArgs& args, std::string& error);

// The whole SVG document for a scenario: the whole route, or one stretch.
std::string render_plot(const PlotData& d);
std::string render_plot(const PlotData& d, const Stretch& s);

// Compiles the sources in the folder in memory when it holds them, and
// otherwise reads its binary files; writes the SVG (atomically) and names it
// on `out`, with a warning on `err` when the sources have errors. Returns the
// exit status. Throws Failure when nothing can be drawn or the picture not
// written.
int run_plot(const PlotOptions& options, std::ostream& out, std::ostream& err);

// This folder's commands, for the tool's list.
std::vector<CommandDef> plot_commands();

}  // namespace scenario::tool
