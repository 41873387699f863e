// Errors built from what the compiler recorded: the record, the field and its meaning, the cell, the typed reason.
#include "analysis/error_messages.h"

#include <algorithm>
#include <cmath>

#include "common/scenario_view.h"
#include "common/shown_text.h"
#include "common/text_match.h"
#include "model/coding.h"
#include "model/general_rows.h"
#include "model/legacy_math.h"
#include "model/train_cell.h"
#include "parser/record_kinds.h"
#include "placement/placement.h"

namespace scenario::tool {
namespace {

using std::to_string;

// Positions must be multiples of this many metres; the message for a misplaced position and the
// lowest signal position both use it.
constexpr std::int32_t kChainageUnit = 50;
// Station lengths must be multiples of this many metres.
constexpr std::int32_t kStationLengthUnit = 100;
// The index of the station's length field, named beside the position in the message about a stop
// in cell 1.
constexpr int kStationLengthField = 3;
constexpr std::string_view kGeneralHeader = "[generale]";
// Every message about a taken cell ends with this rule.
constexpr const char* kFreeCell = "it needs a cell that is empty or holds only a montagna marker";

// What the messages read besides the diagnostic itself.
struct Context {
  // References only: a Context lives no longer than the error_messages call that makes it.
  const CompileResult& state;
  const SourceTexts& texts;
};

// Names the cell together with its start in metres, the cell number times kCellLength.
std::string cell_words(std::int64_t c) {
  return "cell " + to_string(c) + " (" + to_string(c * kCellLength) + " m)";
}

// Without a recorded kind the compiler did not say what holds the cell; an empty kind with a value
// means a value but no object.
std::string holding(std::optional<std::uint8_t> kind) {
  if (!kind) return "something";
  if (*kind == kind::kEmpty) return "no object but already a value";
  return with_article(kind_name(*kind));
}

const RecordLayout& layout_of(const Diagnostic& d) { return record_layout(d.record); }

// A layout with an empty name, such as that of RecordKind::None, reads as "record".
std::string record_name(const Diagnostic& d) {
  const std::string_view name = layout_of(d).name;
  return name.empty() ? "record" : std::string(name);
}

// "the station's length, field 3"; "the station keyword" for field 0.
std::string field_words(RecordKind kind, int index) {
  // The None check comes first, so a diagnostic without a record never reads as a keyword. Field 0
  // is the keyword. Fields 1 to the layout's count take their meaning from the layout, which is
  // stored from index 0. A higher index gives the bare number.
  const RecordLayout& layout = record_layout(kind);
  if (kind == RecordKind::None) return "this field";
  if (index == 0) return "the " + std::string(layout.name.empty() ? "record" : layout.name) + " keyword";
  if (index >= 1 && index <= static_cast<int>(layout.fields.size())) {
    return std::string(layout.fields[static_cast<std::size_t>(index - 1)].meaning) + ", field " + to_string(index);
  }
  return "field " + to_string(index);
}

std::string field_words(const Diagnostic& d) { return field_words(d.record, d.field_index.value_or(0)); }

// The field words as the subject of a sentence: "the station's length, field 3,".
std::string subject(const Diagnostic& d) {
  const std::string words = field_words(d);
  // The comma closes the apposition only when there is one. This gives "the station's length,
  // field 3, is 150 m" but "the station keyword is".
  return d.field_index.value_or(0) == 0 ? words : words + ",";
}

// The record of the compiler's account at the diagnostic's keyword.
const AccountRecord* noted_record(const Context& c, const Diagnostic& d) {
  // Linear search matching source, keyword offset and kind. It yields nothing when the diagnostic
  // has no record offset or the compile kept no account.
  if (!d.record_offset || !c.state.account) return nullptr;
  for (const AccountRecord& r : c.state.account->records) {
    if (r.source == d.source && r.start == *d.record_offset && r.kind == d.record) return &r;
  }
  return nullptr;
}

// The keyword field's text as the compiler read it.
std::string keyword_text(const Context& c, const Diagnostic& d) {
  // The result is empty when no keyword entry starts at the record, so the message then quotes an
  // empty text.
  if (!d.record_offset || !c.state.account) return {};
  for (const KeywordEntry& k : c.state.account->keywords) {
    if (k.source == d.source && k.start == *d.record_offset) {
      return std::string(span_text(c.texts.text(d.source), k.start, k.end));
    }
  }
  return {};
}

std::optional<std::int64_t> field_value(const Context& c, const Diagnostic& d, int index) {
  const AccountRecord* r = noted_record(c, d);
  // Index is 1-based, as in field_words. A field that is not numeric gives nullopt, which
  // value_words shows as "?".
  if (r == nullptr || index < 1 || index > static_cast<int>(r->field_count)) return std::nullopt;
  const FieldSpan& f = c.state.account->fields_of(*r)[static_cast<std::size_t>(index - 1)];
  return f.numeric ? std::optional<std::int64_t>(f.number) : std::nullopt;
}

std::string value_words(std::optional<std::int64_t> v) { return v ? to_string(*v) : std::string("?"); }

// The end of the keyword's line: where a field the line lacks belongs.
std::size_t line_end_after(std::string_view text, std::size_t offset) {
  // A last line without a line end ends at the end of the text.
  const std::size_t end = text.find_first_of("\r\n", offset);
  return end == std::string_view::npos ? text.size() : end;
}

Message error_at(const Context& c, const Diagnostic& d, std::string text) {
  Message m;
  m.name = to_string(status_number(d.status));
  m.source = d.source;
  // A message gets a position only when its source text exists. The failing field's offset wins
  // over the record's, so an editor points at the field itself.
  if (d.source != SourceId::None && c.texts.has(d.source)) {
    if (d.field_offset) {
      m.at = d.field_offset;
    } else if (d.record_offset) {
      m.at = d.record_offset;
    }
  }
  m.text = std::move(text);
  return m;
}

// A record whose line holds fewer fields than its kind reads takes the next
// line's fields in their place; the message says so first.
bool is_short(const Diagnostic& d) {
  // Layouts without fields are never short, and neither is a diagnostic without a count of fields
  // on its line. For example, a record reading 3 fields whose line holds 2 is short.
  const std::size_t wanted = layout_of(d).fields.size();
  return d.fields_on_line && wanted > 0 && static_cast<std::size_t>(*d.fields_on_line) < wanted;
}

std::string short_words(const Diagnostic& d) {
  const std::size_t wanted = layout_of(d).fields.size();
  const int on_line = d.fields_on_line.value_or(0);
  return "this " + record_name(d) + " record is short: its line holds " + to_string(on_line) + " of its " +
         to_string(wanted) + " fields after the keyword, so a field is missing";
}

// A record whose failed field was read from a later line than its keyword.
bool read_past_its_line(const Diagnostic& d) {
  // short_after is the first field index read from a later line. With short_after 3, a failure at
  // field 3 or later was read past the line.
  return d.short_after && d.field_index && *d.field_index >= *d.short_after;
}

// ---- rules the passes check ----

std::string not_multiple(const Context& c, const Diagnostic& d, std::int32_t unit) {
  // The value comes from the account when it was kept and is numeric, otherwise from the
  // diagnostic's metres, and is "?" when neither is there.
  const int index = d.field_index.value_or(1);
  std::optional<std::int64_t> v = field_value(c, d, index);
  if (!v && d.metres) v = *d.metres;
  return subject(d) + " is " + value_words(v) + " m, which is not a multiple of " + to_string(unit);
}

// Whether the record that holds the taken cell is the refused record itself
// (a slow order whose end falls among its own approach cells).
bool holds_its_own_cell(const Diagnostic& d, const RecordPlace& holder) {
  return holder.source == d.source && holder.kind == d.record && d.record_offset == holder.record_offset;
}

// A station is named by its name as well as its line.
std::string station_name(const Context& c, const RecordPlace& holder) {
  // The name is the station layout's last field. When the holder is not a station or the account
  // lacks that field, nothing is added and holder_words reads unchanged. The diagnostic built with
  // Status::Ok only serves the account lookup.
  if (holder.kind != RecordKind::Station) return {};
  const AccountRecord* r = noted_record(c, diagnostica_a(Status::Ok, holder));
  const std::size_t name_field = record_layout(RecordKind::Station).fields.size();
  if (r == nullptr || r->field_count < name_field) return {};
  const FieldSpan& f = c.state.account->fields_of(*r)[name_field - 1];
  return " " + in_quotes(trim_blanks(span_text(c.texts.text(holder.source), f.start, f.end)));
}

// "the slow order at line 16", "the station 'SECONDA' at line 13", with the
// source named when it is not the refused record's.
std::string holder_words(const Context& c, const Diagnostic& d, const RecordPlace& holder) {
  if (holds_its_own_cell(d, holder)) return "this same " + record_name(d);
  // The holder's line number is counted in its own source, which may differ from the refused
  // record's.
  const std::size_t line = text_place(c.texts.text(holder.source), holder.record_offset).line;
  const std::string other =
      holder.source == d.source ? "" : holder.source == SourceId::Line ? " of the line source" : " of the train source";
  return "the " + std::string(record_layout(holder.kind).name) + station_name(c, holder) + " at line " +
         to_string(line) + other;
}

// ", which already holds a slow-order start placed by the slow order at line
// 16; it needs ...": the record that holds the cell is named when the
// compiler recorded it.
std::string taken_words(const Context& c, const Diagnostic& d) {
  // The holder is named only when the compiler recorded it and its source text is at hand to count
  // its line.
  std::string out = ", which already holds " + holding(d.cell_holds);
  if (d.cell_holder && c.texts.has(d.cell_holder->source)) out += " placed by " + holder_words(c, d, *d.cell_holder);
  return out + "; " + kFreeCell;
}

// The note at the record that holds the taken cell, where an editor or a
// SARIF viewer can go to it.
Message with_holder_note(const Context& c, const Diagnostic& d, Message m) {
  // No note when the holder is unknown, its text is absent, or it is the refused record itself; in
  // that last case the main text already says "this same".
  if (!d.cell_holder || !c.texts.has(d.cell_holder->source) || holds_its_own_cell(d, *d.cell_holder)) return m;
  const Diagnostic at = diagnostica_a(d.status, *d.cell_holder);
  Message note = error_at(c, at, cell_words(d.cell.value_or(0)) + " holds " + holding(d.cell_holds) +
                                     " placed by this " + std::string(record_layout(at.record).name));
  note.severity = Severity::Note;
  m.notes.push_back(std::move(note));
  return m;
}

std::string cell_taken(const Context& c, const Diagnostic& d, std::string_view what) {
  return "the " + std::string(what) + " at " + value_words(d.metres) + " m (" + field_words(d) + ") goes to " +
         cell_words(d.cell.value_or(0)) + taken_words(c, d);
}

std::string slow_order_cell(const Context& c, const Diagnostic& d) {
  std::string which;
  switch (d.status) {
    case Status::SlowOrderWarningTaken:
      which = "its warning point, " + to_string(kWarningDistance) + " m before its start,";
      break;
    case Status::SlowOrderStartTaken: which = "its start"; break;
    case Status::SlowOrderEndTaken: which = "its end (" + field_words(d) + ")"; break;
    // The default covers SlowOrderApproachTaken, the only other status slow_order_cell is called
    // with.
    default: which = "one of the four approach cells before its warning point"; break;
  }
  return "the slow order at " + value_words(field_value(c, d, 1)) + " m: " + which + " falls in " +
         cell_words(d.cell.value_or(0)) + taken_words(c, d);
}

// Counts the signs of the line source from the account; it is 0 when no account was kept, and the
// message then says no sign takes rows.
std::int32_t noted_signs(const Context& c) {
  std::int32_t n = 0;
  if (!c.state.account) return n;
  for (const AccountRecord& r : c.state.account->records) n += r.kind == RecordKind::Sign;
  return n;
}

std::string too_many_stations(const Context& c, const Diagnostic& d) {
  // Signs fill the rows counting down to kFirstSignRow. With 3 signs they take rows kFirstSignRow
  // - 2 to kFirstSignRow, and the stations have room for free_row - 2 of the rows below, never
  // fewer than 0.
  const std::int32_t signs = noted_signs(c), free_row = kFirstSignRow - signs;
  const std::string taken = signs == 0 ? "no indication sign takes rows of the scenario table"
                                       : "the line source's " + counted(static_cast<std::size_t>(signs), "indication sign") +
                                             (signs == 1 ? " takes rows " : " take rows ") +
                                             to_string(free_row + 1) + " to " + to_string(kFirstSignRow) +
                                             " of the scenario table";
  return "too many stations: " + taken + ", which leaves room for " + to_string(std::max(free_row - 2, 0)) +
         " stations; this is station " + value_words(d.row);
}

const ScenarioRecord* row_of(const Context& c, std::optional<std::int32_t> row) {
  // Gives nullptr for an absent row, a negative one, or one past the table.
  if (!row || *row < 0 || *row >= kScenarioRows) return nullptr;
  return &c.state.scenario.ScenarioTable[static_cast<std::size_t>(*row)];
}

std::string station_too_close(const Context& c, const Diagnostic& d) {
  const ScenarioRecord* row = row_of(c, d.row);
  // Row 0 has no previous row. When either row is missing the message falls back to a sentence
  // without numbers.
  const ScenarioRecord* prev = d.row ? row_of(c, *d.row - 1) : nullptr;
  if (row == nullptr || prev == nullptr) return "this station lies too close to the one before";
  // The subtraction is done in 64 bits so two 32-bit positions cannot overflow. For example, Start
  // 1000 and a previous End of 1200 give gap -200, read as "starts 200 m before the previous zone
  // ends".
  const std::int64_t gap = std::int64_t{row->Start} - prev->End;
  const std::string where = gap >= 0 ? "starts " + to_string(gap) + " m after the previous zone ends"
                                     : "starts " + to_string(-gap) + " m before the previous zone ends";
  return "the station zone at " + value_words(d.metres) + " m (" + field_words(d) + ") " + where + "; at least " +
         to_string(kMinimumSpacing) + " m are needed (this zone runs from " + to_string(row->Start) + " to " +
         to_string(row->End) + " m, the zone of " + shown(prev->Name) + " ends at " + to_string(prev->End) + " m)";
}

std::string stop_in_cell_one(const Context& c, const Diagnostic& d) {
  const ScenarioRecord* row = row_of(c, d.row);
  // Without the row the zone's end reads as 0.
  const std::int32_t end = row ? row->End : 0;
  return "the station zone ends at " + to_string(end) + " m (from " + field_words(d) + ", and " +
         field_words(RecordKind::Station, kStationLengthField) + "), which puts its stopping point in " +
         cell_words(d.cell.value_or(0)) + "; stopping points must fall in cell 2 or later, so the zone must end at " +
         to_string(3 * kCellLength) + " m or later";
}

std::string past_train_cells(const Context& c, const Diagnostic& d) {
  // The cells' reach is computed in 64 bits. The record may stand no further than that reach minus
  // its kind's margin_of.
  const std::int64_t cells_end = std::int64_t{c.state.scenario.CellCount} * kCellLength;
  const std::string what = record_name(d);
  return "the " + what + " at " + value_words(d.metres) + " m (" + field_words(d) +
         ") lies beyond the train cells: the route is " +
         to_string(general_field(c.state.scenario.ScenarioTable, kRouteLength)) + " m long, the cells reach " +
         to_string(cells_end) + " m, and " + with_article(what) + " may stand at " +
         to_string(cells_end - margin_of(d.record)) + " m at most; the compiler reads nothing after it";
}

std::string post_processing(const Diagnostic& d) {
  const std::string cell = cell_words(d.cell.value_or(0));
  // A diagnostic without a record names no field.
  const std::string field = d.record == RecordKind::None ? "" : " (" + field_words(d) + ")";
  switch (d.status) {
    case Status::SignalMarkNoRoom:
      return "the two cells before this signal" + field + " in " + cell +
             " hold no free cell or speed mark for the automatic speed mark that a signal within 1000 m behind a "
             "slow-order warning needs";
    case Status::SlowOrderApproachNoRoom:
      return "one of the three windows of cells before this slow order's start" + field + ", in " + cell +
             ", has no free cell for its automatic speed mark";
    // The default covers SlowOrderMarkNoRoom.
    default:
      return "there is no free cell for an automatic speed mark inside or just after this slow order" + field +
             ", near " + cell;
  }
}

std::string curve_failed(const Context& c, const Diagnostic& d) {
  // A failure at the keyword means the class digit is missing. Any other field means the curve ran
  // past the plan's last point.
  if (d.field_index.value_or(0) == 0) {
    return "the curve keyword " + in_quotes(keyword_text(c, d)) +
           " has no class digit 1 to 6; write it as 'curvas4' (left) or 'curvad5' (right), the digit giving the "
           "radius";
  }
  return "this curve carries the track plan past its last point; curves must start in increasing order within "
         "the route";
}

// A line of the line source that is a near miss of "[generale]": the header
// the author meant to write. The passes never read it as a field of a
// record, so the text is looked at line by line.
std::optional<std::size_t> misspelt_general(const Context& c) {
  // For "[generale]", 10 characters, lines longer than 20 after trimming are not taken for a
  // misspelling. Each line is trimmed and lowercased before the near-miss test. The result is the
  // offset of the trimmed line's first character in the whole text.
  constexpr std::size_t kLongestGuess = 2 * kGeneralHeader.size();
  const std::string_view text = c.texts.text(SourceId::Line);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim_blanks(text.substr(start, end - start));
    if (line.size() <= kLongestGuess && near_miss(lower_ascii(line), {std::string(kGeneralHeader)})) {
      return static_cast<std::size_t>(line.data() - text.data());
    }
    // A CR LF pair leaves an empty piece between its two characters, which is looked at like any
    // other line.
    start = end + 1;
  }
  return std::nullopt;
}

Message no_general_section(const Context& c, const Diagnostic& d) {
  Message m = error_at(c, d, "");
  // When a near miss is found, the message moves to that line instead of the diagnostic's place.
  if (auto at = misspelt_general(c)) {
    m.at = *at;
    m.text = "the line source has no '[generale]' line, so the compiler finds no general section; did you mean "
             "'[generale]'?";
  } else {
    m.text = "no field before the end of the line source holds '[generale]'; the general section must open with a "
             "'[generale]' line followed by its records";
  }
  return m;
}

// ---- runtime failures, by their typed reason ----

std::string full_list(const Diagnostic& d) {
  const FailureDetail& f = *d.failure;
  // For signs the failure detail carries the rows the signs may take. A low of 80 and a high of
  // 83, for example, read as at most 4 signs.
  if (d.record == RecordKind::Sign) {
    return "one indication sign too many: the scenario table holds at most " + to_string(f.high - f.low + 1) +
           " signs, in rows " + to_string(f.low) + " to " + to_string(f.high);
  }
  return "one " + record_name(d) + " too many: the list holds at most " + to_string(f.high);
}

// A speed the cells' byte cannot hold: the bound a cell holds, in km/h, and
// the written speeds that round into it.
std::string speed_too_wide(const Diagnostic& d) {
  const FailureDetail& f = *d.failure;
  // Rounds a written speed to the nearest multiple of kSpeedStep, the value a cell holds. With a
  // step of 5, a written 143 becomes 145. nearbyint follows the current rounding mode, which by
  // default sends halves to the even multiple.
  const auto cell_speed = [](std::int64_t written) {
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(written) / kSpeedStep)) * kSpeedStep;
  };
  // A value below the lower bound is reported against the lowest speed, any other against the
  // largest.
  const bool low = f.value < f.low;
  const std::string bound = low ? "lowest" : "largest";
  return subject(d) + " is " + to_string(f.value) + " km/h; " + to_string(cell_speed(low ? f.low : f.high)) +
         " km/h is the " + bound + " speed a cell holds (in steps of " + to_string(kSpeedStep) +
         " km/h, so " + (low ? "at least " : "at most ") + to_string(low ? f.low : f.high) +
         " km/h may be written); the compiler stops reading here";
}

// The lowest position whose cell leaves room behind it for a signal's
// approach marks; positions round to their cell as the compiler rounds them.
std::int32_t lowest_signal_position() {
  // Steps up one metre at a time until the compiler's own rounding in cell_after leaves
  // kSignalApproachReach cells behind. The result is therefore the same as where the compiler
  // stops refusing.
  std::int32_t p = 0;
  while (cell_after(p) < kSignalApproachReach) ++p;
  return p;
}

// Rounds up to the unit for non-negative values. For example, 1230 with unit 50 gives 1250.
std::int64_t next_multiple(std::int64_t v, std::int64_t unit) { return (v + unit - 1) / unit * unit; }

// A record that needs a cell or plan point outside the arrays the route length made.
std::string outside_the_route(const Context& c, const Diagnostic& d) {
  const FailureDetail& f = *d.failure;
  const std::string what = "this " + record_name(d) + " (" + field_words(d) + ")";
  const std::string stop = "; the compiler stops reading here";
  // A plan point's index is its position in metres, so the same value is shown twice.
  if (f.indexed == Indexed::PlanPoint) {
    return what + " needs line plan point " + to_string(f.value) + " (" + to_string(f.value) +
           " m), but the line plan holds points 0 to " + to_string(f.high) + " m" + stop;
  }
  // A signal too near the start fails because its approach marks fall before cell 0. The message
  // gives the lowest position, also rounded up to a multiple of the chainage unit.
  if (d.record == RecordKind::Signal && f.value < f.low) {
    const std::int32_t lowest = lowest_signal_position();
    return "the signal at " + value_words(field_value(c, d, 1)) + " m (" + field_words(d) + ") needs its " +
           to_string(kSignalApproachMarks) + " approach marks in the " + to_string(kSignalApproachReach) +
           " cells behind its own, down to " + cell_words(f.value) + ", before the first train cell; a signal may "
           "stand at " + to_string(lowest) + " m at the lowest (" + to_string(next_multiple(lowest, kChainageUnit)) +
           " m as a multiple of " + to_string(kChainageUnit) + ")" + stop;
  }
  if (f.value < f.low) {
    return what + " needs " + cell_words(f.value) + ", before the first train cell (cell 0, at 0 m)" + stop;
  }
  return what + " needs " + cell_words(f.value) + ", past the last train cell (" + cell_words(f.high) + ")" + stop;
}

std::string record_failure(const Context& c, const Diagnostic& d) {
  const FailureDetail& f = *d.failure;
  const std::string field = subject(d);
  switch (f.kind) {
    case FailureKind::NotANumber:
      return field + " holds " + in_quotes(f.found) + ", which is not a number (" + f.expected +
             " expected); the compiler stops reading here";
    case FailureKind::TooWide:
      if (d.record == RecordKind::SpeedProfile) return speed_too_wide(d);
      // A too-wide value at a scenario row is a text too long for its record. A record-less one is
      // a name of the scenario.
      if (d.row) {
        const std::string text = d.record == RecordKind::None ? "a name of the scenario" : field;
        return text + " is " + to_string(f.value) + " bytes long; a text holds at most " + to_string(f.high) +
               " bytes, so the files cannot be written";
      }
      return field + " is " + shown(f.found) + ", which does not fit " + f.expected + " (" + to_string(f.low) +
             " to " + to_string(f.high) + "); the compiler stops reading here";
    case FailureKind::TextEnded:
      return "the file ends before " + field_words(d) + "; the compiler stops reading here";
    case FailureKind::Full: return full_list(d);
    case FailureKind::OutOfRange:
      if (d.record == RecordKind::RouteLength) {
        // The metres the compiler recorded win over the field as the account read it.
        const std::optional<std::int64_t> length = d.metres ? std::optional<std::int64_t>(*d.metres) : field_value(c, d, 1);
        return field + " is " + value_words(length) + " m; a route's length cannot be negative";
      }
      if (f.indexed == Indexed::TrainCell || f.indexed == Indexed::PlanPoint) return outside_the_route(c, d);
      return "this " + record_name(d) + " (" + field_words(d) + ") needs " + f.expected + " " + shown(f.found) +
             ", outside " + to_string(f.low) + " to " + to_string(f.high) + "; the compiler stops reading here";
    case FailureKind::Missing:
      return "this " + record_name(d) + " needs " + f.expected + ", which do not exist: the line source has no "
             "route length record";
    // Io is the only kind without its own text here; runtime_failure handles it before this
    // function is reached.
    case FailureKind::Io: break;
  }
  return "the compiler stops reading at this " + record_name(d);
}

// A record whose line lacks its last fields: the compiler read the next
// line's first field in their place. The error stands where the missing
// field belongs, at the end of the record's own line.
Message short_record_failure(const Context& c, const Diagnostic& d) {
  Message m = error_at(c, d, "");
  const int index = d.field_index.value_or(1);
  // Without a count, the fields before the failing one are taken to be on the line.
  const int on_line = d.fields_on_line.value_or(index - 1);
  // The error moves to the end of the keyword's own line, where the missing field belongs, instead
  // of the later line the compiler read.
  if (d.record_offset && c.texts.has(d.source)) m.at = line_end_after(c.texts.text(d.source), *d.record_offset);
  std::string text = "this " + record_name(d) + " record is short: its line ends after " +
                     (on_line == 0 ? "the keyword" : field_words(d.record, on_line)) + ", so " + subject(d) +
                     " is missing";
  const FailureDetail& f = *d.failure;
  if (f.kind == FailureKind::NotANumber) {
    text += "; the compiler read " + in_quotes(f.found) + " from the next line in its place and stops there";
  } else if (f.kind == FailureKind::TextEnded) {
    text += "; the file ends there";
  } else {
    text += "; the compiler read the next line's first field in its place and stops there";
  }
  m.text = std::move(text);
  return m;
}

Message runtime_failure(const Context& c, const Diagnostic& d) {
  // Without a typed reason there is nothing more to say than where reading stopped.
  if (!d.failure) return error_at(c, d, "the compiler stops reading here");
  const FailureDetail& f = *d.failure;
  // An Io failure means the source does not exist, so the position is cleared: there is no text to
  // point into.
  if (f.kind == FailureKind::Io) {
    Message m = error_at(c, d, "");
    m.at.reset();
    m.text = std::string(d.source == SourceId::Line ? "the line" : "the train") + " source does not exist";
    return m;
  }
  if (d.record == RecordKind::None) {
    // A source present but empty is told apart from one that is absent.
    if (f.kind == FailureKind::TextEnded && c.texts.has(d.source) && c.texts.text(d.source).empty()) {
      return error_at(c, d, std::string(d.source == SourceId::Line ? "the line" : "the train") +
                                " source is empty: there is no field to read, and the compiler stops here");
    }
    if (f.kind == FailureKind::Missing) {
      return error_at(c, d, "the line source has no route length record ('lunghezza percorso'), so there are no "
                            "train cells and the generator writes no binary file");
    }
    // A record-less failure with a row is a name too long for its row.
    if (d.row) return error_at(c, d, record_failure(c, d));  // a name that does not fit its record
    return error_at(c, d, "the compiler stops here: " + record_failure(c, d));
  }
  // A field read from a later line is told as a missing field at the record's own line.
  if (read_past_its_line(d)) return short_record_failure(c, d);
  return error_at(c, d, record_failure(c, d));
}

Message guard_error(const Context& c, const Diagnostic& d) {
  const std::string code = to_string(status_number(d.status));
  const std::string prefix = "the stamp guard stops the generator with \" Errore n. " + code + "\": ";
  // Speed marks put there by a slow order belong to the train source whatever the diagnostic says,
  // so the source is set to it.
  if (d.by_speed_marks) {
    Message m = error_at(c, d, prefix + "cell 1 holds " + holding(d.cell_holds) +
                                   " left by the automatic speed marks of a slow order near the route's start; "
                                   "cell 1 is reserved for the check codes");
    m.source = SourceId::Train;
    return m;
  }
  // Without a record the guard found a scenario row already filled, and only the row can be named.
  if (d.record == RecordKind::None) {
    return error_at(c, d, prefix + "row " + value_words(d.row) + " of the scenario table is not empty before the "
                                   "stamps");
  }
  return error_at(c, d, prefix + "the " + record_name(d) + " at " + value_words(field_value(c, d, 1)) + " m (" +
                            field_words(d) + ") puts " + holding(d.cell_holds) +
                            " into cell 1, which is reserved for the check codes; place it further along the route");
}

Message status_error(const Context& c, const Diagnostic& d) {
  switch (d.status) {
    case Status::RouteTooLong:
      return error_at(c, d, subject(d) + " is " + value_words(field_value(c, d, 1)) + " m; a route is at most " +
                                to_string(kMaxRouteLength) + " m long");
    case Status::ChainageNotWhole:
    case Status::RepetitionStartNotWhole:
    case Status::RepetitionEndNotWhole:
    case Status::StationNotWhole: return error_at(c, d, not_multiple(c, d, kChainageUnit));
    case Status::StationLengthNotWhole: return error_at(c, d, not_multiple(c, d, kStationLengthUnit));
    case Status::RepetitionCodes:
      return error_at(c, d, "the signal repetition keyword " + in_quotes(keyword_text(c, d)) +
                                " names neither 4 nor 9 codes; write it as 'ripetizione segnali 4 codici' or with "
                                "a 9");
    case Status::SignCellTaken: return with_holder_note(c, d, error_at(c, d, cell_taken(c, d, "indication sign")));
    case Status::ReductionCellTaken:
      return with_holder_note(c, d, error_at(c, d, cell_taken(c, d, "speed reduction")));
    case Status::SignalCellTaken: return with_holder_note(c, d, error_at(c, d, cell_taken(c, d, "signal")));
    case Status::BoardCellTaken:
      return with_holder_note(c, d, error_at(c, d, cell_taken(c, d, "speed indicator board")));
    case Status::TooManyStations: return error_at(c, d, too_many_stations(c, d));
    case Status::SignalMarkNoRoom:
    case Status::SlowOrderApproachNoRoom:
    case Status::SlowOrderMarkNoRoom: return error_at(c, d, post_processing(d));
    case Status::PastTrainCells: return error_at(c, d, past_train_cells(c, d));
    case Status::SlowOrderWarningTaken:
    case Status::SlowOrderStartTaken:
    case Status::SlowOrderEndTaken:
    case Status::SlowOrderApproachTaken: return with_holder_note(c, d, error_at(c, d, slow_order_cell(c, d)));
    case Status::StationTooClose: return error_at(c, d, station_too_close(c, d));
    case Status::StopInCellOne: return error_at(c, d, stop_in_cell_one(c, d));
    case Status::RuntimeFailure: return runtime_failure(c, d);
    case Status::NoLineSource: {
      Message m = error_at(c, d, "the line source does not exist");
      // The missing line source has no text to point into, so the position is cleared.
      m.at.reset();
      return m;
    }
    case Status::NoGeneralSection: return no_general_section(c, d);
    case Status::CurveFailed: return error_at(c, d, curve_failed(c, d));
    case Status::GuardWord1:
    case Status::GuardWord2: return guard_error(c, d);
    case Status::Ok: break;
  }
  // Status::Ok, or a status without its own case, still yields a message naming the code.
  return error_at(c, d, "the compiler set status " + to_string(status_number(d.status)));
}

// A status that only repeats an earlier one: the train pass ends at the
// first signal or slow order while the line source's bound check still
// stands.
Message restated_note(const Context& c, const Diagnostic& d) {
  // A note, not an error: the earlier line-source status already counts as the error.
  Message m = error_at(c, d, "the train pass stops after this " + record_name(d) + ", because the line source's "
                             "status " + to_string(status_number(d.status)) + " is still set; the rest of the "
                             "train source is not read");
  m.severity = Severity::Note;
  return m;
}

// The failure after the passes that stops the generator, shown after an error.
Message stop_note(const Context& c, const Diagnostic& d, const Message& error) {
  // The note starts from the error so that it keeps the error's source. The error's own notes,
  // position and place are dropped, and the name becomes the stopping failure's own status.
  Message m = error;
  m.notes.clear();
  m.severity = Severity::Note;
  m.name = to_string(status_number(d.status));
  m.position.reset();
  m.at.reset();  // about the run, not the error's field
  std::string why = d.failure && d.failure->kind == FailureKind::Missing
                        ? "the passes stopped before they made the train cells"
                        : record_failure(c, d);
  m.text = "the generator then stops and writes no binary file: " + why;
  return m;
}

// The route length record that holds the route's length, from the account.
std::optional<RecordPlace> route_length_place(const Context& c) {
  if (!c.state.account) return std::nullopt;
  const Account& a = *c.state.account;
  // The account tells which record wrote the route length field. An owner outside the records, or
  // a record of another kind or without fields, gives no place.
  const Owner who = a.row_owner(kRouteLength.row, kRouteLength.field);
  if (who < 0 || static_cast<std::size_t>(who) >= a.records.size()) return std::nullopt;
  const AccountRecord& r = a.records[static_cast<std::size_t>(who)];
  if (r.kind != RecordKind::RouteLength || r.field_count < 1) return std::nullopt;
  // The place points at field 1, the length value, inside the record.
  return RecordPlace{r.source, r.kind, r.start, a.fields_of(r)[0].start, 1};
}

// A negative route length is the error, at the length record, whatever the
// records after it then run into; those become its notes.
std::optional<Message> negative_length(const Context& c) {
  const std::optional<RecordPlace> place = route_length_place(c);
  const std::int32_t length = general_field(c.state.scenario.ScenarioTable, kRouteLength);
  // Only a negative length recorded in the table and traced to its record makes this error.
  if (!place || length >= 0) return std::nullopt;
  const Diagnostic d = diagnostica_a(Status::RuntimeFailure, *place);
  Message m = error_at(c, d, subject(d) + " is " + to_string(length) + " m; a route's length cannot be negative");
  // The name is not a status number, so the final step that attaches the status position never
  // picks this message.
  m.name = "negative-length";
  return m;
}

bool at_route_length(const Context& c, const Diagnostic& d) {
  const std::optional<RecordPlace> place = route_length_place(c);
  return place && d.source == place->source && d.record == RecordKind::RouteLength &&
         d.record_offset == place->record_offset;
}

// What a short route leads to: a record past its cells or its plan.
bool follows_from_the_length(const Diagnostic& d) {
  if (d.status == Status::PastTrainCells) return true;
  // Failures indexing train cells or plan points are what a negative length leads to; they become
  // notes of the length error.
  return d.status == Status::RuntimeFailure && d.failure && d.failure->kind == FailureKind::OutOfRange &&
         (d.failure->indexed == Indexed::TrainCell || d.failure->indexed == Indexed::PlanPoint);
}

bool follows_an_error(const Diagnostic& d) {
  // A record-less runtime failure without a source, or one reporting the missing route length,
  // only states why the generator stopped.
  return d.status == Status::RuntimeFailure && d.record == RecordKind::None &&
         (d.source == SourceId::None || (d.failure && d.failure->kind == FailureKind::Missing));
}

}  // namespace

// Each diagnostic is checked in this order: dropped if it repeats the negative length, folded into
// that error, attached as a restated note, attached as a stop note, or made an error of its own.
// The order matters, since a diagnostic matching several checks goes to the first.
std::vector<Message> error_messages(const CompileResult& state, const SourceTexts& texts) {
  const Context c{state, texts};
  std::vector<Message> out;
  // Only one message says the train cells were never made.
  bool said_no_cells = false;  // an error already says the train cells were never made
  const std::optional<Message> short_route = negative_length(c);
  // The negative length, when there is one, is the first message, so out.front() below is always
  // that error.
  if (short_route) out.push_back(*short_route);
  for (const Diagnostic& d : state.report.Diagnostics) {
    const bool no_cells = d.failure && d.failure->kind == FailureKind::Missing;
    // Skipped because the same fact is already the first error.
    if (short_route && at_route_length(c, d)) continue;  // the same fact, already the first error
    if (short_route && follows_from_the_length(d)) {
      Message note = status_error(c, d);
      note.severity = Severity::Note;
      note.text = "because of it: " + note.text;
      out.front().notes.push_back(std::move(note));
      continue;
    }
    // A restated status or a stopping failure needs an earlier message to attach to; as the first
    // message it becomes an error of its own.
    if (!out.empty() && d.restated) {
      out.back().notes.push_back(restated_note(c, d));
      continue;
    }
    if (!out.empty() && follows_an_error(d)) {
      // A second stop note about the missing cells is left out when an error already said so.
      if (!(no_cells && said_no_cells)) out.back().notes.push_back(stop_note(c, d, out.back()));
      continue;
    }
    Message m = status_error(c, d);
    // A short record whose failure is not already told as a missing field.
    if (is_short(d) && !(d.status == Status::RuntimeFailure && read_past_its_line(d))) {
      m.text = short_words(d) + "; " + m.text;
    }
    // Only a record-less failure reporting the missing route length counts as saying the cells
    // were never made.
    said_no_cells = said_no_cells || (no_cells && d.record == RecordKind::None);
    out.push_back(std::move(m));
  }
  // The error that set the status word (the last one with its code) shows its position.
  const std::string code = to_string(state.report.StatusCode);
  // The search runs from the end, so the last top-level message bearing the status code gets the
  // status position; notes are not searched.
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    if (it->name == code) {
      it->position = state.report.StatusPosition;
      break;
    }
  }
  return out;
}

}  // namespace scenario::tool
