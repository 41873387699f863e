// The lint rules, each saying in plain words what the compiled cells hold because of the record.
//
// The rules read the records from the compiler's own field notes and the
// effects from the compiled cells; the fill and plan rules below follow the
// passes' own steps (a profile fills forward from its fill point; the plan
// goes on from the point it has reached), so the effect named is the one
// compiled.
#include "analysis/lint.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/text_match.h"
#include "common/shown_text.h"
#include "common/warning_names.h"
#include "model/coding.h"
#include "model/train_cell.h"

namespace scenario::tool {
namespace {

constexpr std::int64_t kCell = kCellLength;     // metres of one train cell
constexpr std::int64_t kSteepest = 60;          // per mille; adhesion railways rarely exceed it
// The longest text a record's 16-bit length can hold; the model's limit,
// not the display limit of the tool's messages.
constexpr std::int64_t kLongestName = static_cast<std::int64_t>(scenario::kMaxTextBytes);

// Field indices after the keyword, as the record table lists them.
constexpr int kPosition = 0;
constexpr int kValue = 1;
constexpr int kCurveLength = 1;
constexpr int kRangeEnd = 1;
constexpr int kSignText = 1;
constexpr int kSlowSpeed = 1;
constexpr int kSlowLength = 2;
constexpr int kStationHours = 13;
constexpr int kStationMinutes = 14;
constexpr int kStationSeconds = 15;
constexpr int kStationName = 16;

std::string num(std::int64_t v) { return std::to_string(v); }
std::string metres(std::int64_t v) { return num(v) + " m"; }
std::string stretch(std::int64_t from, std::int64_t to) { return num(from) + "\u2013" + num(to) + " m"; }

// Halves to even, as the compiler rounds a position to its cell.
std::int64_t nearest(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }
// Rounds p / kCell to the nearest cell, halves to even: with 50 m cells 1975 m gives 39.5 and goes
// to cell 40, and 2025 m gives 40.5 and also goes to cell 40.
std::int64_t cell_of_position(std::int64_t p) { return nearest(static_cast<double>(p) / kCell); }
// The cell of an object placed after its position: p / kCell plus one, then rounded. For example,
// 1980 m gives 39.6 + 1 = 40.6, which goes to cell 41, the cell the rounded-position test expects.
std::int64_t cell_after_at(std::int64_t p) { return nearest(static_cast<double>(p) / kCell + 1.0); }
// Floors toward minus infinity, unlike C++ division, which truncates. With 50 m cells, -10 m gives
// cell -1, not 0. Positive positions divide as usual, so 1980 m gives cell 39.
std::int64_t floor_cell(std::int64_t p) { return p >= 0 ? p / kCell : -((-p + kCell - 1) / kCell); }

// Returns nullopt for an index past the fields and also for a text field, because records_read
// keeps a number only for numeric fields. Every rule skips a record whose needed number is missing
// rather than warning on it.
std::optional<std::int64_t> number(const LintRecord& r, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= r.fields.size()) return std::nullopt;
  return r.fields[static_cast<std::size_t>(i)].number;
}

// Joins the compile result and the sink so each rule can both read the compiled cells and report.
// It holds both by reference, so they must outlive it; lint_warnings keeps it local to one call.
class Linter {
 public:
  Linter(const CompileResult& s, MessageSink& out) : s_(s), out_(out) {}

  // The caret goes to the named field's offset when the record has that field. Otherwise it falls
  // back to the keyword's offset, so a short record still gets a place.
  void warn(const LintRecord& r, int field, std::string_view name, std::string text) {
    Message m;
    m.severity = Severity::Warning;
    m.name = std::string(name);
    m.source = r.source;
    m.at = static_cast<std::size_t>(field) < r.fields.size() ? r.fields[static_cast<std::size_t>(field)].offset
                                                              : r.record_offset;
    m.text = std::move(text);
    m.warning_name_shown = true;
    out_.push_back(std::move(m));
  }

  // Returns null for any cell outside the compiled ones, including negative indices. This lets
  // callers ask for a neighbour past the end, as runs_text does with c + 1.
  const TrainCell* cell(std::int64_t c) const {
    if (c < 0 || c >= static_cast<std::int64_t>(s_.scenario.TrainCells.size())) return nullptr;
    return &s_.scenario.TrainCells[static_cast<std::size_t>(c)];
  }

  const CompileResult& state() const { return s_; }

 private:
  const CompileResult& s_;
  MessageSink& out_;
};

// ---- profiles that fill forward: gradients, speed limits, adhesion ------

struct Profile {
  RecordKind kind;
  std::string_view unordered;  // the warning's name
  const char* rows;            // "gradient records"
  // The TrainCell byte this profile writes, read through a pointer to member; the rule code is the
  // same for all three kinds.
  std::uint8_t TrainCell::*byte;
  // value turns a cell's stored byte into text, while written turns a record's value as the author
  // wrote it into text.
  std::string (*value)(int byte);
  std::string (*written)(std::int64_t value);
};

// The cell stores the gradient plus kGradientBias. A zero byte is shown as no gradient, and any
// other byte as its value less the bias.
std::string gradient_text(int byte) {
  if (byte == 0) return "no gradient";
  return num(byte - kGradientBias) + " \u2030";
}
std::string gradient_written(std::int64_t v) { return num(v) + " \u2030"; }
// The speed byte counts steps of kSpeedStep km/h, so the shown limit is the byte times the step.
std::string speed_text(int byte) { return num(byte * kSpeedStep) + " km/h"; }
std::string speed_written(std::int64_t v) { return num(v) + " km/h"; }
std::string adhesion_text(int byte) { return "adhesion " + num(byte); }
std::string adhesion_written(std::int64_t v) { return "adhesion " + num(v); }

// There is one entry per fill-forward kind, and lint_warnings runs check_profile once for each
// entry on that kind's rows.
const Profile kProfiles[] = {
    {RecordKind::Gradient, "unordered-gradient", "gradient records", &TrainCell::BiasedGradient, gradient_text, gradient_written},
    {RecordKind::SpeedProfile, "unordered-speed", "speed limit rows", &TrainCell::SpeedSteps, speed_text, speed_written},
    {RecordKind::Adhesion, "unordered-adhesion", "adhesion rows", &TrainCell::Adhesion, adhesion_text, adhesion_written},
};

// What the compiled cells first to last - 1 read, as "5 ‰ (6000–9000 m), ...".
std::string runs_text(const Linter& l, const Profile& p, std::int64_t first, std::int64_t last) {
  std::string out;
  std::int64_t from = first;
  // Equal neighbouring cells merge into one run. A cell is skipped while the next cell is still
  // inside the range and reads the same. When a run closes, it prints from `from` to c + 1 in
  // metres. With cells 80–119 at 3 and 120 at -5, first 80 and last 121 give "3 ‰ (4000–6000 m),
  // -5 ‰ (6000–6050 m)".
  for (std::int64_t c = first; c < last; ++c) {
    const TrainCell* here = l.cell(c);
    const TrainCell* next = l.cell(c + 1);
    if (here == nullptr) break;
    // The c + 1 < last test closes the final run at last, even when the cell after it holds the
    // same byte.
    if (c + 1 < last && next != nullptr && (*next).*p.byte == (*here).*p.byte) continue;
    if (!out.empty()) out += ", ";
    out += p.value((*here).*p.byte) + " (" + stretch(from * kCell, (c + 1) * kCell) + ")";
    from = c + 1;
  }
  return out;
}

void check_profile(Linter& l, const std::vector<const LintRecord*>& rows, const Profile& p) {
  // After each row, fill holds the cell where that row's value starts. The next row with a nonzero
  // cell starts no earlier than one cell past it. Trace: a row at 6000 m (cell 120) after one at
  // cell 80 starts at max(81, 120) = 120. A row at 4000 m after that lands at max(121, 80) = 121,
  // which is 6050 m.
  std::int64_t fill = 0;  // the first cell not yet written
  std::optional<std::int64_t> previous;
  bool first = true;
  for (const LintRecord* r : rows) {
    const auto pos = number(*r, kPosition);
    const auto value = number(*r, kValue);
    if (!pos || !value) continue;
    // Only the first row that has both its numbers is tested. It reports what cell 0 reads, or
    // "nothing" when no cells were compiled.
    if (first && *pos > 0) {
      const TrainCell* c0 = l.cell(0);
      l.warn(*r, kPosition, "profile-start",
             "the first of the " + std::string(p.rows) + " is at " + metres(*pos) + ", not 0: the cells before it read " +
                 (c0 ? p.value((*c0).*p.byte) : std::string("nothing")));
    }
    first = false;
    const std::int64_t k = cell_of_position(*pos);
    const std::int64_t after = k > 0 ? std::max(fill + 1, k) : fill;
    // Equal positions count as unordered too. previous only moves on rows with both numbers, so
    // rows lacking a field are invisible to the rule.
    if (previous && *pos <= *previous) {
      // Runs cover the cells from where the author placed the row, or from fill if that is
      // earlier, up to where its value really starts.
      const std::string runs = runs_text(l, p, std::min(cell_of_position(*pos), fill), after);
      l.warn(*r, kPosition, p.unordered,
             std::string(p.rows) + " must ascend: this one at " + metres(*pos) + " follows one at " +
                 metres(*previous) + ", so " + p.written(*value) + " holds only from " + metres(after * kCell) +
                 (runs.empty() ? std::string() : "; before that the cells read " + runs));
    }
    fill = after;
    previous = pos;
  }
}

void check_values(Linter& l, const LintRecord& r) {
  const auto value = number(r, kValue);
  const auto pos = number(r, kPosition);
  if (!value || !pos) return;
  // The zero-speed rule applies to speed profile rows only; slow orders get their own zero-speed
  // check in check_positions.
  if (r.kind == RecordKind::SpeedProfile && *value == 0) {
    l.warn(r, kValue, "zero-speed", "the speed limit from " + metres(*pos) + " will be 0 km/h, up to the next row");
  }
  if (r.kind == RecordKind::Gradient) {
    const std::int64_t stored = *value + kGradientBias;
    // A gradient whose biased value leaves 0–255 keeps only its low byte. For example, 156 stores
    // 256, which becomes 0 and reads -100 ‰. In the other direction, -101 stores -1, which becomes
    // 255 and reads 155 ‰.
    if (stored < 0 || stored > 0xff) {
      const std::int64_t shown = static_cast<std::int64_t>(static_cast<std::uint8_t>(stored & 0xff)) - kGradientBias;
      l.warn(r, kValue, "steep-gradient",
             num(*value) + " \u2030 does not fit the cells' byte (\u2212100 to 155 \u2030): the cells will read " +
                 num(shown) + " \u2030");
    } else if (std::abs(*value) > kSteepest) {
      l.warn(r, kValue, "steep-gradient",
             num(*value) + " \u2030 is steeper than 60 \u2030, which adhesion railways rarely exceed; it is compiled "
             "as written");
    }
  }
}

// ---- the track plan's curves ----------------------------------------------

void check_curves(Linter& l, const std::vector<const LintRecord*>& curves) {
  // c - 1 is the metre the plan has reached, as the messages print it. A curve ending at `end`
  // moves c to end + 1, so 3000 m plus 500 m leaves the plan at 3500 m.
  std::int64_t c = 2;  // the next plan point
  std::optional<std::int64_t> previous_start;
  for (const LintRecord* r : curves) {
    const auto s = number(*r, kPosition);
    const auto n = number(*r, kCurveLength);
    if (!s || !n) continue;
    const std::int64_t end = *s + *n;
    // A curve overlaps when it starts before the reached metre, that is when s < c - 1. The first
    // curve can never overlap. A curve starting at exactly 3500 m after the plan has reached 3500
    // m is fine, but one at 3499 m is not.
    const bool overlapping = previous_start && c > *s + 1;
    // The straight part runs on to the start, then the curve draws the
    // points up to its end: a length of 0 or less draws the straight part
    // alone. A curve that draws no point at all is told by no-effect.
    if (!overlapping && c <= *s && *n <= 0) {
      l.warn(*r, kCurveLength, "empty-curve",
             "this curve is " + metres(*n) + " long, so it draws no curved point: the plan runs straight on from " +
                 metres(*s));
    }
    if (overlapping) {
      // A start behind the previous curve's start is reported as unordered, and any other overlap
      // as overlapping. If the curve ends before the reached metre (c > end + 1), it draws
      // nothing. Otherwise it turns only from the reached metre to its end, for example from 3500
      // m to 3799 m for a curve at 3499 m of 300 m.
      const bool behind = *s < *previous_start;
      const std::string effect = c > end + 1 ? "so it draws nothing: the plan has already reached " + metres(c - 1)
                                             : "so it has no straight part and turns from " + metres(c - 1) + " to " +
                                                   metres(end) + " instead of from " + metres(*s);
      l.warn(*r, kPosition, behind ? "unordered-curve" : "overlapping-curve",
             std::string(behind ? "curves must ascend" : "curves must not overlap") + ": this one starts at " +
                 metres(*s) + ", behind the point the plan has reached (" + metres(c - 1) + "), " + effect);
    }
    // c only moves forward, so a curve that ends behind the plan leaves the reached point where it
    // was.
    if (c <= end) c = end + 1;
    previous_start = s;
  }
}

// ---- lists placed by position: any order compiles, but ----------------------

void check_order(Linter& l, const std::vector<const LintRecord*>& rows, std::string_view name, const char* what,
                 const std::string& effect) {
  // Only a strict drop warns, so equal positions pass. previous moves on every row, even one that
  // warned, so each row is compared with the row just before it in the file.
  std::optional<std::int64_t> previous;
  for (const LintRecord* r : rows) {
    const auto pos = number(*r, kPosition);
    if (!pos) continue;
    if (previous && *pos < *previous) {
      l.warn(*r, kPosition, name,
             std::string(what) + " at " + metres(*pos) + " comes after one at " + metres(*previous) + " in the file; " +
                 effect);
    }
    previous = pos;
  }
}

void check_signs(Linter& l, const std::vector<const LintRecord*>& signs) {
  std::optional<std::int64_t> previous;
  for (const LintRecord* r : signs) {
    const auto pos = number(*r, kPosition);
    if (!pos) continue;
    // The sign's compiled cell, using the same after-position rounding the compiler uses. Word1 of
    // that cell is the scenario row the message quotes.
    const TrainCell* c = l.cell(cell_after_at(*pos));
    // A sign the compiler refused (its cell was taken) got no row.
    if (previous && *pos < *previous && c && c->Kind == kind::kSign) {
      l.warn(*r, kPosition, "unordered-sign",
             "the sign at " + metres(*pos) + " comes after one at " + metres(*previous) +
                 " in the file: signs take scenario rows in file order, so it gets row " + num(c->Word1) +
                 ", below the row of a sign that stands further along the route");
    }
    previous = pos;
    // The length counted is the field's bytes taken from the source text. The fields.size() test
    // guards records that end before their text.
    if (r->fields.size() > kSignText && r->fields[kSignText].text.size() > kLongestName) {
      l.warn(*r, kSignText, "long-name",
             "a sign text of " + num(static_cast<std::int64_t>(r->fields[kSignText].text.size())) +
                 " bytes does not fit its 16-bit length (" + num(kLongestName) + " bytes): the files cannot be written");
    }
  }
}

void check_ranges(Linter& l, const std::vector<const LintRecord*>& ranges) {
  // Every earlier range is kept in file order, so each new range is compared with all the ranges
  // before it.
  std::vector<std::pair<std::int64_t, std::int64_t>> earlier;
  for (const LintRecord* r : ranges) {
    const auto from = number(*r, kPosition);
    const auto to = number(*r, kRangeEnd);
    if (!from || !to) continue;
    for (const auto& [a, b] : earlier) {
      // A half-open overlap test: ranges that only touch, such as 2000–3000 m and 3000–3500 m, do
      // not warn.
      if (*from < b && a < *to) {
        const std::int64_t lo = std::max(*from, a), hi = std::min(*to, b);
        // The type quoted is read from the overlap's first cell. The break reports only the first
        // earlier range this one overlaps.
        const TrainCell* c = l.cell(cell_of_position(lo));
        l.warn(*r, kPosition, "overlapping-range",
               "this montagna range (" + stretch(*from, *to) + ") overlaps an earlier one (" + stretch(a, b) +
                   "): from " + metres(lo) + " to " + metres(hi) + " the cells take this range's type" +
                   (c ? " (" + num(c->RangeType) + ")" : std::string()) + ", not the earlier one's");
        break;
      }
    }
    earlier.emplace_back(*from, *to);
  }
}

// ---- positions and cells -----------------------------------------------------

// Where a position lands: the cell the compiler gives it and the one its
// metres lie in (plus one for objects placed after their position).
void check_rounding(Linter& l, const LintRecord& r, int field, std::int64_t p, bool after, const char* what) {
  // Whole cells never warn. Otherwise it warns only when the rounded cell differs from the cell
  // the metres lie in. For example, 1960 m as a placed-after object compiles to cell 40 (39.2 + 1
  // rounds to 40), and its floor 39 plus one is also 40, so there is no warning. At 1980 m the
  // compiled cell is 41 and the written one is 40, so it warns.
  if (p % kCell == 0) return;
  const std::int64_t compiled = after ? cell_after_at(p) : cell_of_position(p);
  const std::int64_t written = floor_cell(p) + (after ? 1 : 0);
  if (compiled == written) return;
  l.warn(r, field, "rounded-position",
         metres(p) + " is no multiple of 50: the compiler rounds it (halves to even) and " + what + " goes to cell " +
             num(compiled) + " (" + stretch(compiled * kCell, (compiled + 1) * kCell) + "), not to cell " +
             num(written) + " where " + metres(p) + " lies" + (after ? " plus one" : ""));
}

// Chooses, per kind, which field is a position and whether its object is placed one cell after it.
// Kinds not listed get no position check.
void check_positions(Linter& l, const LintRecord& r) {
  const auto at = [&](int i) { return number(r, i); };
  switch (r.kind) {
    case RecordKind::Gradient:
    case RecordKind::SpeedProfile:
    case RecordKind::Adhesion:
      if (auto p = at(kPosition)) check_rounding(l, r, kPosition, *p, false, "its value's first cell");
      break;
    case RecordKind::Reduction:
      if (auto p = at(kPosition)) check_rounding(l, r, kPosition, *p, false, "the reduction");
      break;
    case RecordKind::Montagna:
      if (auto p = at(kPosition)) check_rounding(l, r, kPosition, *p, false, "the range's first cell");
      break;
    case RecordKind::Sign:
      if (auto p = at(kPosition)) check_rounding(l, r, kPosition, *p, true, "the sign");
      break;
    case RecordKind::SpeedBoards:
      if (auto p = at(kPosition)) check_rounding(l, r, kPosition, *p, true, "the board");
      break;
    case RecordKind::Signal:
      if (auto p = at(kPosition)) check_rounding(l, r, kPosition, *p, true, "the signal");
      break;
    case RecordKind::SlowOrder:
      if (auto x = at(kPosition)) {
        check_rounding(l, r, kPosition, *x, true, "the slow order's start");
        // The end, start plus length, is checked only when the start itself is a whole cell.
        if (auto len = at(kSlowLength); len && *x % kCell == 0) {
          check_rounding(l, r, kSlowLength, *x + *len, true, "the slow order's end");
        }
      }
      if (auto v = at(kSlowSpeed); v && *v == 0) {
        l.warn(r, kSlowSpeed, "zero-speed", "this slow order's cells will carry a speed of 0 km/h");
      }
      break;
    default:
      break;
  }
}

// ---- stations -------------------------------------------------------------------

std::string clock_text(std::int64_t t) {
  // Splits seconds since midnight into hours, minutes and seconds, with hours not wrapped at 24.
  // For example, 29220 seconds becomes 08:07:00.
  char b[32];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                static_cast<long long>(t / 60 % 60), static_cast<long long>(t % 60));
  return b;
}

void check_stations(Linter& l, const std::vector<const LintRecord*>& stations) {
  std::optional<std::int64_t> previous_time;
  std::optional<std::int64_t> previous_pos;
  for (const LintRecord* r : stations) {
    const auto pos = number(*r, kPosition);
    // Each station is compared with the last station that had a position; a station without one
    // leaves previous_pos unchanged.
    if (pos && previous_pos && *pos < *previous_pos) {
      l.warn(*r, kPosition, "unordered-station",
             "the station at " + metres(*pos) + " comes after one at " + metres(*previous_pos) +
                 " in the file: stations take rows in file order along the route, and this one's zone cannot "
                 "start 350 m after the previous zone's end");
    }
    if (pos) previous_pos = pos;
    const auto h = number(*r, kStationHours), m = number(*r, kStationMinutes), s = number(*r, kStationSeconds);
    if (h && m && s) {
      // The station's time in seconds since midnight. A time of 0 counts as none: it is neither
      // checked nor remembered, so the next station is compared with the last nonzero time.
      const std::int64_t t = (*h * 60 + *m) * 60 + *s;
      if (t != 0 && previous_time && t < *previous_time) {
        l.warn(*r, kStationHours, "backwards-time",
               "the timetable runs backwards: this station's time " + clock_text(t) +
                   " is before the previous station's " + clock_text(*previous_time) + "; it is compiled as written");
      }
      if (t != 0) previous_time = t;
    }
    if (r->fields.size() > kStationName && r->fields[kStationName].text.size() > kLongestName) {
      l.warn(*r, kStationName, "long-name",
             "a station name of " + num(static_cast<std::int64_t>(r->fields[kStationName].text.size())) +
                 " bytes does not fit its 16-bit length (" + num(kLongestName) + " bytes): the files cannot be written");
    }
  }
}

}  // namespace

// Returns nothing unless the compilation kept its account. Each account record keeps its source,
// its kind and its keyword's offset. Each field keeps its start; a numeric field keeps its number
// and empty text, and any other field keeps its source text between start and end.
std::vector<LintRecord> records_read(const CompileResult& state, const SourceTexts& texts) {
  std::vector<LintRecord> out;
  if (!state.account) return out;
  const Account& a = *state.account;
  for (const AccountRecord& r : a.records) {
    LintRecord l;
    l.source = r.source;
    l.kind = r.kind;
    l.record_offset = r.start;
    const std::string_view text = texts.text(r.source);
    for (const FieldSpan& f : a.fields_of(r)) {
      std::optional<std::int64_t> number;
      if (f.numeric) number = f.number;
      l.fields.push_back({f.start, number, f.numeric ? std::string() : std::string(span_text(text, f.start, f.end))});
    }
    out.push_back(std::move(l));
  }
  return out;
}

void lint_warnings(const std::vector<LintRecord>& records, const CompileResult& state, MessageSink& out) {
  Linter l(state, out);
  // Pointers keep each kind's records in file order. They point into `records`, which must outlive
  // this call.
  std::map<RecordKind, std::vector<const LintRecord*>> by_kind;
  for (const LintRecord& r : records) {
    by_kind[r.kind].push_back(&r);
    // Per-record rules run first, in record order; the per-kind rules run after all records are
    // grouped.
    check_positions(l, r);
    check_values(l, r);
  }
  // by_kind[] inserts an empty list for any kind that has no records, so every rule can be handed
  // a list, possibly empty.
  for (const Profile& p : kProfiles) check_profile(l, by_kind[p.kind], p);
  // Curves are checked only when the compiled line was built, since the rule reads the plan the
  // compiler draws.
  if (state.CompileLine != 0) check_curves(l, by_kind[RecordKind::Curve]);
  check_ranges(l, by_kind[RecordKind::Montagna]);
  check_signs(l, by_kind[RecordKind::Sign]);
  check_stations(l, by_kind[RecordKind::Station]);
  check_order(l, by_kind[RecordKind::Signal], "unordered-signal", "the signal",
              "signals are placed by position, so it compiles the same, but the file no longer reads along the route");
  check_order(l, by_kind[RecordKind::SlowOrder], "unordered-slow-order", "the slow order",
              "slow orders are placed by position, so it compiles the same, but the file no longer reads along the "
              "route");
}

}  // namespace scenario::tool
