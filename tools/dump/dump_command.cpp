// Text and JSON listings of the .sim rows, the train cells and the line plan.
#include "dump/dump_command.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/binary_files.h"
#include "common/json.h"
#include "platform/atomic_file.h"
#include "platform/failure.h"
#include "common/scenario_view.h"
#include "common/shown_text.h"
#include "common/text_match.h"

namespace scenario::tool {
namespace {

// Formats with exactly three decimals, so -0.125 prints as "-0.125" and 0 as "0.000".
std::string fixed3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Splits seconds of the day into hours, minutes and seconds. For example, 29220 → 29220 / 3600 =
// 8, 29220 / 60 % 60 = 7, 29220 % 60 = 0, giving "08:07:00". Hours are not wrapped at 24.
std::string clock_of(std::int32_t seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// A single index for a run of one (e.g. "5"), otherwise "first-last" (e.g. "19-64").
std::string range_text(std::size_t first, std::size_t last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// ---- .sim ----

std::string row_fields_text(const ScenarioRecord& r) {
  // Lists every record field in declaration order. The Name goes through `shown`, which the dump
  // tests expect to print Latin-1 text as UTF-8 and control bytes as escapes.
  return "Kind " + std::to_string(r.Kind) + ", Start " + std::to_string(r.Start) + ", End " +
         std::to_string(r.End) + ", Position " + std::to_string(r.Position) + ", Flag " +
         std::to_string(r.Flag) + ", Name \"" + shown(r.Name) + "\", Word1 " + std::to_string(r.Word1) +
         ", Word2 " + std::to_string(r.Word2) + ", Word3 " + std::to_string(r.Word3) + ", Word4 " +
         std::to_string(r.Word4) + ", Word5 " + std::to_string(r.Word5) + ", Byte1 " + std::to_string(r.Byte1) +
         ", Byte2 " + std::to_string(r.Byte2) + ", Byte3 " + std::to_string(r.Byte3) + ", Byte4 " +
         std::to_string(r.Byte4) + ", Time " + std::to_string(r.Time);
}

// Prints a header with the row count, the byte size and the number of stations found among the
// rows. It then prints one line per used row, and one line for each run of blank rows.
void sim_text(const SimFile& f, std::size_t size, const std::string& name, std::ostream& out) {
  out << name << ": " << kScenarioRows << " rows, " << size << " bytes, " << stations_of(f.rows).size()
      << " stations\n";
  // The row is an int because it is compared with `kScenarioRows` and passed to `use_of_row` and
  // `range_text` as such.
  int row = 0;
  while (row < kScenarioRows) {
    const ScenarioRecord& r = f.rows[static_cast<std::size_t>(row)];
    if (is_blank_row(r)) {
      // Extends `last` while the next row is also blank, so a run such as rows 19 to 64 prints as
      // a single "rows 19-64: empty" line.
      int last = row;
      while (last + 1 < kScenarioRows && is_blank_row(f.rows[static_cast<std::size_t>(last + 1)])) ++last;
      out << (last == row ? "row " : "rows ") << range_text(row, last) << ": empty\n";
      row = last + 1;
      continue;
    }
    // A row's use is worked out from the whole row array, not from the record alone, which is why
    // `f.rows` is passed with the index.
    RowUse use = use_of_row(f.rows, row);
    out << "row " << row << " (" << row_use_name(use) << ") at byte " << f.offsets[static_cast<std::size_t>(row)]
        << ": " << row_fields_text(r);
    // Only station rows get their Time repeated as a clock, after the raw seconds.
    if (use == RowUse::Station) out << " (" << clock_of(r.Time) << ")";
    out << "\n";
    ++row;
  }
}

// Holds the same fields as the text line plus the row's use and byte offset. The Name is handed to
// the JSON writer as its raw bytes.
std::string row_json(const SimFile& f, int row) {
  const ScenarioRecord& r = f.rows[static_cast<std::size_t>(row)];
  JsonObject o;
  o.number("row", row).text("use", row_use_name(use_of_row(f.rows, row)));
  o.number("offset", static_cast<std::int64_t>(f.offsets[static_cast<std::size_t>(row)]));
  o.number("Kind", r.Kind).number("Start", r.Start).number("End", r.End).number("Position", r.Position);
  o.number("Flag", r.Flag).text("Name", r.Name);
  o.number("Word1", r.Word1).number("Word2", r.Word2).number("Word3", r.Word3);
  o.number("Word4", r.Word4).number("Word5", r.Word5);
  o.number("Byte1", r.Byte1).number("Byte2", r.Byte2).number("Byte3", r.Byte3).number("Byte4", r.Byte4);
  o.number("Time", r.Time);
  return o.str();
}

// Unlike the text form, blank rows are not folded: each is listed by its index in `empty_rows`.
// Both arrays are given pre-rendered items, objects for used rows and bare decimal indices for
// blank ones. The whole document goes out on a single line.
void sim_json(const SimFile& f, std::size_t size, const std::string& name, std::ostream& out) {
  std::vector<std::string> rows;
  std::vector<std::string> empty;
  for (int row = 0; row < kScenarioRows; ++row) {
    if (is_blank_row(f.rows[static_cast<std::size_t>(row)])) {
      empty.push_back(std::to_string(row));
    } else {
      rows.push_back(row_json(f, row));
    }
  }
  JsonObject o;
  o.text("file", name).text("kind", "sim").number("bytes", static_cast<std::int64_t>(size));
  o.number("stations", static_cast<std::int64_t>(stations_of(f.rows).size()));
  o.raw("rows", json_array(rows)).raw("empty_rows", json_array(empty));
  out << o.str() << "\n";
}

// ---- train .dat ----

bool holds_something(const TrainCell& c) {
  // Only the object fields count. The profile bytes (speed, gradient, adhesion, range type) are
  // left out because they are listed separately as runs, so a cell with only profile values is not
  // printed.
  return c.Kind != 0 || c.Word1 != 0 || c.Word2 != 0 || c.Word3 != 0 || c.Word4 != 0 || c.Byte1 != 0 ||
         c.Byte2 != 0;
}

// One per-cell byte shown as runs: `key` names its JSON array, `title` heads its text section, and
// `field` picks the byte through a pointer to member.
struct Profile {
  const char* key;
  const char* title;
  CellByte field;
};

// This order sets both the order of the text sections and the order of the JSON keys after
// "cells".
constexpr Profile kProfiles[] = {
    {"speed", "speed limit (Byte4 x 5 km/h)", &TrainCell::SpeedSteps},
    {"gradient", "gradient (Byte5 - 100, per mille)", &TrainCell::BiasedGradient},
    {"adhesion", "adhesion (Byte6)", &TrainCell::Adhesion},
    {"montagna", "montagna type (Byte3, cells with a type only)", &TrainCell::RangeType},
};

// Turns a run's raw byte into words, chosen by the profile's key. Speed is multiplied by
// `kSpeedStep`. A gradient byte of 0 means no gradient, and any other byte has `kGradientBias`
// subtracted. Any key not matched here, the montagna type, falls through to "type N".
std::string run_value_text(const Profile& p, int v) {
  std::string key = p.key;
  if (key == "speed") return "speed " + std::to_string(v * kSpeedStep) + " km/h";
  if (key == "gradient") return v == 0 ? "no gradient (byte 0)" : "gradient " + std::to_string(v - kGradientBias) + " per mille";
  if (key == "adhesion") return "adhesion " + std::to_string(v);
  return "type " + std::to_string(v);
}

// `runs_of` groups consecutive cells holding the same byte. For the range type alone, runs of 0
// are dropped, so only cells with a type are listed, as the title says.
std::vector<Run> shown_runs(const std::vector<TrainCell>& cells, const Profile& p) {
  std::vector<Run> runs = runs_of(cells, p.field);
  if (p.field != &TrainCell::RangeType) return runs;
  std::vector<Run> typed;
  for (const Run& r : runs) {
    if (r.value != 0) typed.push_back(r);
  }
  return typed;
}

std::string cell_fields_text(const TrainCell& c) {
  return "Word1 " + std::to_string(c.Word1) + ", Word2 " + std::to_string(c.Word2) + ", Word3 " +
         std::to_string(c.Word3) + ", Word4 " + std::to_string(c.Word4) + ", Byte1 " + std::to_string(c.Byte1) +
         ", Byte2 " + std::to_string(c.Byte2);
}

// The header gives the index range and the metres it covers, (count - 1) × `kCellLength`: 2061
// cells give "0-2060, 0-103000 m". `decode_dat` throws on a file with no cell (see the dat_empty
// test), so the count here is at least 1 and `size() - 1` does not wrap.
void dat_text(const std::vector<TrainCell>& cells, std::size_t size, const std::string& name, std::ostream& out) {
  out << name << ": " << cells.size() << " cells (0-" << cells.size() - 1 << ", 0-"
      << (cells.size() - 1) * kCellLength << " m), " << size << " bytes; "
      << counted(cells_of_kind(cells, kind::kSignal).size(), "signal") << ", "
      << counted(cells_of_kind(cells, kind::kStop).size(), "station stop") << ", "
      << counted(cells_of_kind(cells, kind::kSign).size(), "sign") << "\n";
  out << "cells holding objects or marks:\n";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TrainCell& c = cells[i];
    if (!holds_something(c)) continue;
    // `int{c.Kind}` prints the kind as a number, since streaming the byte type directly would
    // write it as a character.
    out << "  cell " << i << " at " << i * kCellLength << " m: " << kind_name(c.Kind) << " (kind "
        << int{c.Kind} << "): " << cell_fields_text(c) << "\n";
  }
  // Each profile prints its title and then one line per run, e.g. "  cells 0-491: speed 80 km/h".
  for (const Profile& p : kProfiles) {
    out << p.title << ":\n";
    for (const Run& r : shown_runs(cells, p)) {
      out << "  cells " << range_text(r.first, r.last) << ": " << run_value_text(p, r.value) << "\n";
    }
  }
}

// Position is the index times the cell length, so cell 215 sits at 10750 m, as the dump test
// expects.
std::string cell_json(const std::vector<TrainCell>& cells, std::size_t i) {
  const TrainCell& c = cells[i];
  JsonObject o;
  o.number("index", static_cast<std::int64_t>(i)).number("position", static_cast<std::int64_t>(i) * kCellLength);
  o.number("Kind", c.Kind).text("kind_name", kind_name(c.Kind));
  o.number("Word1", c.Word1).number("Word2", c.Word2).number("Word3", c.Word3).number("Word4", c.Word4);
  o.number("Byte1", c.Byte1).number("Byte2", c.Byte2);
  return o.str();
}

// Each run keeps both its raw byte and the worded text, so a JSON reader needs neither the step
// nor the bias.
std::string runs_json(const std::vector<TrainCell>& cells, const Profile& p) {
  std::vector<std::string> items;
  for (const Run& r : shown_runs(cells, p)) {
    JsonObject o;
    o.number("first", static_cast<std::int64_t>(r.first)).number("last", static_cast<std::int64_t>(r.last));
    o.number("byte", r.value).text("text", run_value_text(p, r.value));
    items.push_back(o.str());
  }
  return json_array(items);
}

// Like the text, this lists only cells that hold objects or marks. It then adds one array per
// profile under that profile's key.
void dat_json(const std::vector<TrainCell>& cells, std::size_t size, const std::string& name, std::ostream& out) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (holds_something(cells[i])) items.push_back(cell_json(cells, i));
  }
  JsonObject o;
  o.text("file", name).text("kind", "dat").number("bytes", static_cast<std::int64_t>(size));
  // The number of cells, as the text's first line counts them; the last
  // cell's index is one less.
  o.number("cell_count", static_cast<std::int64_t>(cells.size()));
  // Computed in signed arithmetic, so the field is one less than `cell_count` (2061 → 2060).
  o.number("last_cell", static_cast<std::int64_t>(cells.size()) - 1);
  o.raw("cells", json_array(items));
  for (const Profile& p : kProfiles) o.raw(p.key, runs_json(cells, p));
  out << o.str() << "\n";
}

// ---- linea.dat ----

struct TagCounts {
  // The number of plan values under each tag in one column.
  std::size_t empty = 0, int16 = 0, real = 0;
};

// Each value adds to at most one of the three counts. The test messages show the decoder rejecting
// any other tag, so the three counts sum to the column's length.
TagCounts count_tags(const std::vector<LineCell>& column) {
  TagCounts t;
  for (const LineCell& v : column) {
    if (v.tag == LineTag::Empty) ++t.empty;
    if (v.tag == LineTag::Int16) ++t.int16;
    if (v.tag == LineTag::Real) ++t.real;
  }
  return t;
}

std::string tags_text(const TagCounts& t) {
  return std::to_string(t.int16) + " int16, " + std::to_string(t.real) + " real, " + std::to_string(t.empty) +
         " empty";
}

// An int16 value and a real value print the same way, with three decimals (-7 → "-7.000"). Only
// the tag lines tell them apart. In JSON an empty value is null.
std::string value_text(const LineCell& v) { return v.tag == LineTag::Empty ? "empty" : fixed3(v.value); }
std::string value_json(const LineCell& v) { return v.tag == LineTag::Empty ? "null" : json_number(v.value); }

// Takes every `every`-th metre below `count` and then adds the last point if the stride missed it.
// For example, 103001 points every 50000 gives 0, 50000, 100000, then 103000. `every` must be
// above 0, which `dump_options_of` ensures, or the loop would not advance. For a count of 0 the
// empty check keeps `count - 1` from being used.
std::vector<std::size_t> sample_points(std::size_t count, std::int32_t every) {
  std::vector<std::size_t> out;
  for (std::size_t m = 0; m < count; m += static_cast<std::size_t>(every)) out.push_back(m);
  if (!out.empty() && out.back() != count - 1) out.push_back(count - 1);
  return out;
}

void linea_text(const LineValues& v, std::size_t size, const std::string& name, std::int32_t every,
                std::ostream& out) {
  // Points are counted in metres, one per metre, so 103001 points span 0 to 103000 m. The Y column
  // is indexed with X's indices, and the decoder requires the two columns to be of equal length.
  out << name << ": " << v.x.size() << " points (0-" << v.x.size() - 1 << " m), " << size << " bytes\n";
  out << "X column: " << tags_text(count_tags(v.x)) << "\n";
  out << "Y column: " << tags_text(count_tags(v.y)) << "\n";
  out << "points every " << every << " m:\n";
  for (std::size_t m : sample_points(v.x.size(), every)) {
    out << "  m " << m << ": x " << value_text(v.x[m]) << ", y " << value_text(v.y[m]) << "\n";
  }
}

std::string tags_json(const TagCounts& t) {
  JsonObject o;
  o.number("int16", static_cast<std::int64_t>(t.int16)).number("real", static_cast<std::int64_t>(t.real));
  o.number("empty", static_cast<std::int64_t>(t.empty));
  return o.str();
}

// Carries the same content as the text form. The tag counts are nested as {"x": {...}, "y":
// {...}}, and each sample holds its metre with x and y as numbers or null.
void linea_json(const LineValues& v, std::size_t size, const std::string& name, std::int32_t every,
                std::ostream& out) {
  std::vector<std::string> samples;
  for (std::size_t m : sample_points(v.x.size(), every)) {
    JsonObject s;
    s.number("m", static_cast<std::int64_t>(m)).raw("x", value_json(v.x[m])).raw("y", value_json(v.y[m]));
    samples.push_back(s.str());
  }
  JsonObject o;
  o.text("file", name).text("kind", "linea").number("bytes", static_cast<std::int64_t>(size));
  o.number("points", static_cast<std::int64_t>(v.x.size()));
  o.raw("tags", JsonObject().raw("x", tags_json(count_tags(v.x))).raw("y", tags_json(count_tags(v.y))).str());
  o.number("every", every).raw("samples", json_array(samples));
  out << o.str() << "\n";
}

}  // namespace

void run_dump(const DumpOptions& options, std::ostream& out) {
  // The kind comes from the file name alone, so an unknown name fails before any read. The test
  // expects exit 2 for "notes.txt".
  const FileKind kind = kind_of(options.file);
  if (kind == FileKind::Unknown) {
    throw Failure(options.file.string() + ": unknown file kind; dump reads <route>_<train>.sim, " +
                  "<route>_<train>.dat and <route>_linea.dat");
  }
  const std::string bytes = read_binary_file(options.file);
  // With no output file, or "-", the listing streams straight to `out`.
  if (!options.output || *options.output == std::filesystem::path(kStdoutName)) {
    dump_bytes(kind, bytes, options.file.filename().string(), options, out);
    return;
  }
  // Otherwise the whole listing is built in memory first. A decode error then throws before
  // anything is written, and the atomic write never leaves a partial listing in the output file.
  std::ostringstream text;
  dump_bytes(kind, bytes, options.file.filename().string(), options, text);
  write_file_atomically(*options.output, text.str());
}

void dump_bytes(FileKind kind, std::string_view bytes, const std::string& name, const DumpOptions& options,
                std::ostream& out) {
  // `run_dump` rejects Unknown before calling this. Here any kind other than Sim and TrainDat is
  // decoded as a line plan.
  if (kind == FileKind::Sim) {
    SimFile f = decode_sim(bytes, name);
    // The decoders throw Failure on truncated or malformed bytes, so nothing is printed for a
    // broken file, in either format.
    options.json ? sim_json(f, bytes.size(), name, out) : sim_text(f, bytes.size(), name, out);
  } else if (kind == FileKind::TrainDat) {
    std::vector<TrainCell> cells = decode_dat(bytes, name);
    options.json ? dat_json(cells, bytes.size(), name, out) : dat_text(cells, bytes.size(), name, out);
  } else {
    LineValues v = decode_linea(bytes, name);
    options.json ? linea_json(v, bytes.size(), name, options.every, out)
                 : linea_text(v, bytes.size(), name, options.every, out);
  }
}

// Reads `--json`, `--every` and `--output`, then the single FILE. A bad `--every` returns at once
// with the error set, so the file argument is not read.
DumpOptions dump_options_of(const ParsedArgs& args, std::string& error) {
  DumpOptions o;
  o.json = args.has("json");
  if (auto every = args.value("every")) {
    const auto n = whole_number<std::int32_t>(*every);
    // This rejects text that is not a whole number as well as 0 and negatives. A stride of 0 would
    // never advance `sample_points`.
    if (!n || *n <= 0) {
      error = "--every takes a whole number of metres above 0, not '" + *every + "'";
      return o;
    }
    o.every = *n;
  }
  if (auto out = args.value("output")) o.output = *out;
  o.file = args.one_positional("FILE", error);
  return o;
}

std::vector<CommandDef> dump_commands() {
  return {{
      .word = "dump",
      .listed = 50,
      .summary = "decode a .sim, a train .dat or a linea.dat file",
      .about = "usage: scenario_tool dump [options] FILE\n"
               "\n"
               "Decodes FILE by its name: <route>_<train>.sim (scenario rows), <route>_linea.dat\n"
               "(track plan points) or <route>_<train>.dat (train cells and profiles).\n",
      .options = with_report_options({
          {"json", 0, "", "print JSON instead of text"},
          {"every", 0, "N", "for a linea.dat: show a point every N metres (default 1000)"},
          {"output", 'o', "FILE", "write to FILE instead of standard output ('-')"},
      }),
      .exit_status = "\nExit status: 0 decoded; 1 a file too short or malformed to decode; 2 an unusable\n"
                     "command line, or a file that cannot be found, read or written.\n",
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        // A usage error ends with `kExitUsage` before any file is touched. Read and decode
        // failures leave `run_dump` as thrown Failures; the tests see exit 1 for a malformed file
        // and 2 for a missing one.
        const DumpOptions options = dump_options_of(args, error);
        if (!error.empty()) return kExitUsage;
        run_dump(options, console.out);
        return kExitClean;
      },
  }};
}

}  // namespace scenario::tool
