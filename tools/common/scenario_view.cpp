// Classification of scenario rows and train cells, and the runs of the cell profiles.
#include "common/scenario_view.h"

namespace scenario::tool {

bool is_blank_row(const ScenarioRecord& r) { return r == ScenarioRecord{}; }

// Fixed rows are matched before the bounds test, so they never count as stations or signs. A row
// from 1 to kFirstSignRow is a sign when it equals a record that holds only its Name, a station
// when it has any other filled field, and unused when blank.
RowUse use_of_row(const ScenarioRows& rows, int row) {
  if (row >= kChainageRows[0] && row <= kChainageRows[2]) return RowUse::Chainage;
  if (row == kRouteRow) return RowUse::Route;
  if (row == kStampRow) return RowUse::Stamp;
  if (row == kTrainRow) return RowUse::Train;
  // This range test also keeps the rows[] index below in bounds.
  if (row < 1 || row > kFirstSignRow) return RowUse::Unused;
  const ScenarioRecord& r = rows[static_cast<std::size_t>(row)];
  if (is_blank_row(r)) return RowUse::Unused;
  // Copying only Name into a default record makes the equality below true just when every other
  // field is at its default.
  ScenarioRecord name_only;
  name_only.Name = r.Name;
  return r == name_only ? RowUse::Sign : RowUse::Station;
}

std::string row_use_name(RowUse use) {
  switch (use) {
    case RowUse::Unused: return "unused";
    case RowUse::Station: return "station";
    case RowUse::Sign: return "sign text";
    case RowUse::Chainage: return "chainage";
    case RowUse::Route: return "route";
    case RowUse::Stamp: return "route name and stamp";
    case RowUse::Train: return "train";
  }
  // Reached only for a value outside the enumerators, since the switch has no default.
  return "unused";
}

std::string kind_name(std::uint8_t kind) {
  switch (kind) {
    case kind::kEmpty: return "empty";
    case kind::kSignal: return "signal";
    case kind::kSlowEnd: return "slow-order end";
    case kind::kSlowStart: return "slow-order start";
    case kind::kSlowWarning: return "slow-order warning";
    case kind::kSlowApproach: return "slow-order approach";
    case kind::kSpeedBoard: return "speed indicator board";
    case kind::kStop: return "station stop";
    case kind::kRangeMarker: return "montagna marker";
    case kind::kReductionValue: return "speed reduction mark";
    case kind::kReductionPlain: return "speed reduction point";
    case kind::kSign: return "indication sign";
    default: return "kind " + std::to_string(kind);
  }
}

std::vector<StationView> stations_of(const ScenarioRows& rows) {
  std::vector<StationView> out;
  // Stations come out in ascending row order. Each record pointer points into `rows`, so it is
  // valid only while `rows` lives.
  for (int r = 1; r <= kFirstSignRow; ++r) {
    if (use_of_row(rows, r) == RowUse::Station) out.push_back({r, &rows[static_cast<std::size_t>(r)]});
  }
  return out;
}

std::vector<SignView> signs_of(const ScenarioRows& rows, const std::vector<TrainCell>& cells) {
  std::vector<SignView> out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].Kind != kind::kSign) continue;
    SignView s{i, named_row(cells[i]), {}};
    // A row outside 0 to kScenarioRows-1 leaves the text empty instead of reading past the table;
    // the test uses Word1 300 for this.
    if (s.row >= 0 && s.row < kScenarioRows) s.text = rows[static_cast<std::size_t>(s.row)].Name;
    out.push_back(s);
  }
  return out;
}

std::vector<std::size_t> cells_of_kind(const std::vector<TrainCell>& cells, std::uint8_t kind) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].Kind == kind) out.push_back(i);
  }
  return out;
}

// A new run starts whenever the byte's value changes, and empty input gives no runs. For example,
// 16,16,16,8,8,0 gives [0..2]=16, [3..4]=8 and [5..5]=0.
std::vector<Run> runs_of(const std::vector<TrainCell>& cells, CellByte field) {
  std::vector<Run> out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int v = cells[i].*field;
    if (!out.empty() && out.back().value == v && out.back().last + 1 == i) {
      out.back().last = i;
    } else {
      out.push_back({i, i, v});
    }
  }
  return out;
}

// A stretch is a maximal run of cells whose RangeType is not 0, so adjacent stretches of different
// types merge. A stretch is kept only if one of its cells is a kRangeMarker. In the test, cells
// 2..9 with a marker at 5 give one tunnel, and the lone unmarked cell 12 gives none.
std::vector<Tunnel> tunnels_of(const std::vector<TrainCell>& cells) {
  std::vector<Tunnel> out;
  std::size_t i = 0;
  while (i < cells.size()) {
    if (cells[i].RangeType == 0) {
      ++i;
      continue;
    }
    Tunnel t{i, i};
    bool marked = false;
    for (; i < cells.size() && cells[i].RangeType != 0; ++i) {
      t.last = i;
      marked = marked || cells[i].Kind == kind::kRangeMarker;
    }
    if (marked) out.push_back(t);
  }
  return out;
}

std::string squeeze_blanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Blanks are dropped at the start, after a blank and after '(', so "(  Galleria  )" becomes
    // "(Galleria)".
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '(')) continue;
    // At most one blank can stand before ')' here, because repeated blanks were already dropped.
    if (c == ')' && !out.empty() && out.back() == ' ') out.pop_back();
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace scenario::tool
