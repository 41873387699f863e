// The diff command: records added, removed, changed or moved, else runs of cells, rows and plan points.
#include "diff/diff_command.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/cli.h"
#include "common/diagnostics.h"
#include "common/json.h"
#include "common/shown_text.h"
#include "sources/decompile.h"
#include "common/binary_files.h"
#include "model/binary_readers.h"
#include "parser/record_kinds.h"
#include "platform/failure.h"

namespace scenario::tool {
namespace {

// One record line of a rebuilt source, split into its fields.
struct SourceLine {
  // The whole line as written, shown in change messages and used by moved_only to compare
  // keywords.
  std::string text;
  // If no layout matches, the key stays the raw keyword.
  std::string key;                  // the keyword, plus the position for a record placed on the route
  std::vector<std::string> fields;  // after the keyword, blanks trimmed
};

// Only spaces are trimmed; an all-space or empty view gives "", so find_last_not_of below always
// finds a character.
std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// Always returns at least one field: "" gives {""}, and "a,,b" gives {"a", "", "b"}, so empty
// fields keep their positions.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at = line.find(','); at != std::string::npos; at = line.find(',', from)) {
    out.push_back(trimmed(std::string_view(line).substr(from, at - from)));
    from = at + 1;
  }
  out.push_back(trimmed(std::string_view(line).substr(from)));
  return out;
}

// The record lines of a rebuilt source: neither comments nor headers.
std::vector<SourceLine> source_lines(const std::string& text, SourceId source) {
  // Lines end at CRLF; a final line without one ends at the text's end, and the step past it
  // pushes from beyond size, which ends the loop.
  std::vector<SourceLine> out;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    from = end + 2;
    // Blank lines, '-' comment lines and '[' section headers carry no record.
    if (line.empty() || line[0] == '-' || line[0] == '[') continue;
    std::vector<std::string> f = split(line);
    // split never returns an empty vector, so front() and begin() + 1 are always valid.
    SourceLine r{line, f.front(), {f.begin() + 1, f.end()}};
    for (const RecordLayout& layout : record_layouts(source)) {
      // The first layout whose keyword matches decides the key; the break stops any later layout
      // from overriding it.
      if (!starts_record(layout, f.front(), true)) continue;
      // A record placed on the route is keyed by layout name and position, so two records of one
      // kind at different positions never pair as a change.
      if (layout.margin && !r.fields.empty()) r.key = std::string(layout.name) + " " + r.fields.front();
      if (!layout.margin) r.key = std::string(layout.name);
      break;
    }
    out.push_back(std::move(r));
  }
  return out;
}

// The same fields but the first (the position): a record that moved.
bool moved_only(const SourceLine& a, const SourceLine& b) {
  // Needs more than one field so a record holding only its position is never called a move; the
  // raw keyword text before the first comma must also match. For example, "x, 100, 5" and "x, 200,
  // 5" count as a move.
  return a.fields.size() == b.fields.size() && a.fields.size() > 1 &&
         std::equal(a.fields.begin() + 1, a.fields.end(), b.fields.begin() + 1) &&
         a.text.substr(0, a.text.find(',')) == b.text.substr(0, b.text.find(','));
}

// Produces "changed" entries in the new source's order, then "moved" or "added", then "removed".
void compare_sources(const std::string& before, const std::string& after, SourceId source, std::vector<Change>& out) {
  const std::string name = source == SourceId::Line ? "line" : "train";
  std::multimap<std::string, SourceLine> old_by_key;
  for (SourceLine& r : source_lines(before, source)) old_by_key.emplace(r.key, std::move(r));
  std::vector<SourceLine> added;
  for (SourceLine& r : source_lines(after, source)) {
    // With repeated keys, one old line with that key is taken and erased, so each old line pairs
    // with at most one new line.
    auto it = old_by_key.find(r.key);
    if (it == old_by_key.end()) {
      added.push_back(std::move(r));
      continue;
    }
    // Fields are trimmed, so a line that differs only in spacing is not reported.
    if (it->second.fields != r.fields) out.push_back({"changed", name, it->second.text, r.text});
    old_by_key.erase(it);
  }
  std::vector<SourceLine> removed;
  for (auto& [key, r] : old_by_key) removed.push_back(std::move(r));
  // A record whose position changed has a new key, so it first lands here and among the removed
  // lines; this loop pairs the two as "moved", using each removed line at most once.
  for (SourceLine& a : added) {
    auto moved = std::find_if(removed.begin(), removed.end(), [&](const SourceLine& r) { return moved_only(r, a); });
    if (moved != removed.end()) {
      out.push_back({"moved", name, moved->text, a.text});
      removed.erase(moved);
    } else {
      out.push_back({"added", name, "", a.text});
    }
  }
  for (const SourceLine& r : removed) out.push_back({"removed", name, r.text, ""});
}

// Runs of indices where `differs` holds, as "first to last".
template <typename Differs>
void runs(std::int64_t count, const std::string& what, const std::string& file, Differs differs,
          std::vector<Change>& out) {
  // For differences at 2, 3, 4 and 7 this emits "2" to "4", then "7" to "7"; each run's ends go
  // into the old and new text fields.
  for (std::int64_t i = 0; i < count;) {
    if (!differs(i)) {
      ++i;
      continue;
    }
    std::int64_t j = i;
    while (j + 1 < count && differs(j + 1)) ++j;
    out.push_back({what, file, std::to_string(i), std::to_string(j)});
    i = j + 1;
  }
}

void compare_files(const BinaryFiles& before, const BinaryFiles& after, std::vector<Change>& out) {
  try {
    // When either .sim cannot be decoded, the failure's text stands in for the row runs, and only
    // if the bytes actually differ.
    const ScenarioRows a = decode_sim(before.sim, "old .sim").rows, b = decode_sim(after.sim, "new .sim").rows;
    runs(kScenarioRows, "rows", "sim", [&](std::int64_t r) { return a[static_cast<std::size_t>(r)] != b[static_cast<std::size_t>(r)]; }, out);
  } catch (const Failure& f) {
    if (before.sim != after.sim) out.push_back({"bytes", "sim", f.what(), ""});
  }
  try {
    const std::vector<TrainCell> a = decode_dat(before.dat, "old .dat"), b = decode_dat(after.dat, "new .dat");
    // Indices past the shorter list count as differing: 10 cells against 12 always gives a run
    // ending at 11.
    const auto n = static_cast<std::int64_t>(std::max(a.size(), b.size()));
    runs(n, "cells", "dat", [&](std::int64_t c) {
      const auto i = static_cast<std::size_t>(c);
      return i >= a.size() || i >= b.size() || a[i] != b[i];
    }, out);
  } catch (const Failure& f) {
    if (before.dat != after.dat) out.push_back({"bytes", "dat", f.what(), ""});
  }
  // Equal optionals mean both sets lack a plan or both plans have the same bytes.
  if (before.linea == after.linea) return;
  if (!before.linea || !after.linea) {
    out.push_back({"bytes", "linea", before.linea ? "a plan" : "no plan", after.linea ? "a plan" : "no plan"});
    return;
  }
  try {
    const LinePlan a = scenario::decode_linea(*before.linea, "old linea.dat"), b = scenario::decode_linea(*after.linea, "new linea.dat");
    // Points beyond either plan's last point differ; for the others both columns are compared by
    // tag and value.
    const std::int64_t n = std::max(a.last_point(), b.last_point()) + std::int64_t{1};
    runs(n, "points", "linea", [&](std::int64_t m) {
      if (m > a.last_point() || m > b.last_point()) return true;
      for (int col = 0; col < 2; ++col) {
        const LineCell x = a.get(m, col), y = b.get(m, col);
        if (x.tag != y.tag || x.value != y.value) return true;
      }
      return false;
    }, out);
  } catch (const Failure& f) {
    // No byte check is needed here: the plans are already known to differ.
    out.push_back({"bytes", "linea", f.what(), ""});
  }
}

// Runs read "dat: cell 5 differs" for one index and "dat: cells 2 to 4 differ" for a range.
std::string change_text(const Change& c) {
  if (c.what == "cells" || c.what == "rows" || c.what == "points") {
    const std::string unit = c.what == "cells" ? "cell" : c.what == "rows" ? "row" : "plan point";
    return c.source + ": " + (c.old_text == c.new_text ? unit + " " + c.old_text : c.what + " " + c.old_text + " to " + c.new_text) +
           " differ" + (c.old_text == c.new_text ? "s" : "");
  }
  // A new text appears only for the plan present/absent case; a decode failure shows its message
  // alone.
  if (c.what == "bytes") return c.source + ": " + c.old_text + (c.new_text.empty() ? "" : " -> " + c.new_text);
  if (c.what == "added") return c.source + ": added: " + c.new_text;
  if (c.what == "removed") return c.source + ": removed: " + c.old_text;
  return c.source + ": " + c.what + ": " + c.old_text + " -> " + c.new_text;
}

}  // namespace

std::vector<Change> changes_between(const BinaryFiles& before, const BinaryFiles& after) {
  std::vector<Change> out;
  if (before.sim == after.sim && before.dat == after.dat && before.linea == after.linea) return out;
  const DecompileOutcome a = decompile_files(before);
  const DecompileOutcome b = decompile_files(after);
  if (a.pair && b.pair) {
    compare_sources(a.pair->line, b.pair->line, SourceId::Line, out);
    compare_sources(a.pair->train, b.pair->train, SourceId::Train, out);
    if (a.pair->names.RouteName != b.pair->names.RouteName || a.pair->names.TrainCode != b.pair->names.TrainCode) {
      out.push_back({"changed", "names", a.pair->names.RouteName + " " + a.pair->names.TrainCode,
                     b.pair->names.RouteName + " " + b.pair->names.TrainCode});
    }
    if (!out.empty()) return out;
  }
  compare_files(before, after, out);
  return out;
}

namespace {

// Each change as a note in a SARIF log: its kind as the rule, its text as the message.
std::string sarif_of(const std::vector<Change>& changes) {
  std::vector<Message> ms;
  for (const Change& c : changes) {
    Message m;
    m.severity = Severity::Note;
    m.name = c.what;
    m.text = shown_utf8(change_text(c));
    ms.push_back(std::move(m));
  }
  // The messages name no source file, so the SARIF log gets empty source texts.
  return render_sarif(ms, SourceTexts{}, RenderOptions{.max_per_name = 0});
}

std::string json_of(const std::vector<Change>& changes) {
  std::vector<std::string> items;
  for (const Change& c : changes) {
    items.push_back(
        JsonObject().text("change", c.what).text("in", c.source).text("old", c.old_text).text("new", c.new_text).str());
  }
  // "equal" is true exactly when the list is empty; the object ends with a newline.
  return JsonObject().boolean("equal", changes.empty()).raw("changes", json_array(items)).str() + "\n";
}

}  // namespace

// Both sets are read with the same --route and --train; the status is 0 when they are equal and 1
// when they differ.
int run_diff(const DiffOptions& options, std::ostream& out) {
  const FileSet before = read_file_set(options.before, options.route, options.train);
  const FileSet after = read_file_set(options.after, options.route, options.train);
  const std::vector<Change> changes = changes_between(before.bytes, after.bytes);
  switch (options.format) {
    case DiagnosticsFormat::Json: out << json_of(changes); break;
    case DiagnosticsFormat::Sarif: out << sarif_of(changes); break;
    case DiagnosticsFormat::Text:
      if (changes.empty()) out << "equal: the two sets of files are the same, byte for byte\n";
      for (const Change& c : changes) out << shown_utf8(change_text(c)) << "\n";
      break;
  }
  return changes.empty() ? kExitClean : kExitProblems;
}

DiffOptions diff_options_of(const ParsedArgs& args, std::string& error) {
  DiffOptions o;
  o.route = args.value("route").value_or("");
  o.train = args.value("train").value_or("");
  o.format = args.format;
  // Exactly two sets: for "a b c" the error reads "expected OLD and NEW, got 3 ('c' is one too
  // many)".
  constexpr std::size_t kSetsCompared = 2;
  const std::vector<std::string>& sets = args.positionals;
  if (sets.size() == kSetsCompared) {
    o.before = sets[0];
    o.after = sets[1];
  } else if (sets.size() < kSetsCompared) {
    error = sets.empty() ? "missing OLD and NEW" : "missing NEW";
  } else {
    error = "expected OLD and NEW, got " + std::to_string(sets.size()) + " ('" + sets[kSetsCompared] +
            "' is one too many)";
  }
  // The options come back even on error; the caller must check error before using them.
  return o;
}

std::vector<CommandDef> diff_commands() {
  return {{
      .word = "diff",
      .listed = 80,
      .summary = "what changed between two sets of binary files, in source terms",
      .about = "usage: scenario_tool diff [options] OLD NEW\n"
               "\n"
               "Compares two sets of binary files (two folders, or a file of each set): the records\n"
               "added, removed, changed or moved when both sets can be decompiled, else the runs of\n"
               "cells, rows and plan points that differ.\n",
      .options = with_report_options({
          {"route", 0, "NAME", "with folders: the route, when they hold more than one scenario"},
          {"train", 0, "CODE", "with folders: the train, when they hold more than one scenario"},
      }),
      .exit_status = "\nExit status: 0 the two sets are the same; 1 they differ; 2 an unusable command line, or\n"
                     "a file that cannot be found or read.\n",
      .run = [](const ParsedArgs& args, const Console& console, std::string& error) {
        const DiffOptions options = diff_options_of(args, error);
        // A usage error returns before any file is read.
        return error.empty() ? run_diff(options, console.out) : kExitUsage;
      },
  }};
}

}  // namespace scenario::tool
