// Creation of the train cell array, checked access to cells and rows, and the recording of broken rules.
#include "model/compile_state.h"

#include <string>

#include "platform/failure.h"
#include "model/legacy_math.h"

namespace scenario {

std::int32_t ultima_cella(std::int32_t route_length) {
  // Divides as a real before rounding, so half-way cases reach round_to_i32. With a cell length of
  // 50, route 96025 gives 103025 / 50 = 2060.5, which rounds to the even 2060.
  return round_to_i32((static_cast<double>(route_length) + kTailPastRoute) / kCellLength);
}

// Replaces any array already made, so a second route length starts from empty cells. A negative
// last index throws before anything changes.
void crea_celle(CompileState& s, std::int32_t route_length) {
  std::int32_t count = ultima_cella(route_length);
  if (count < 0) {
    throw Failure("route length " + std::to_string(route_length) + " gives no train cells",
                  FailureDetail{.kind = FailureKind::OutOfRange,
                                .expected = "a route length that gives train cells",
                                .found = std::to_string(route_length),
                                .value = route_length,
                                .low = -kTailPastRoute,
                                .high = INT32_MAX});
  }
  s.scenario.CellCount = count;
  // Makes count + 1 default cells, because CellCount is the last index and not the number of
  // cells.
  s.scenario.TrainCells.assign(static_cast<std::size_t>(count) + 1, TrainCell{});
  // Cells are counted only after the array exists, and only when the account is kept.
  if (s.account) conta_celle_create(*s.account, count);
}

namespace {
[[noreturn]] void cell_out_of_range(const CompileState& s, std::int64_t index) {
  // crea_celle makes at least one cell whenever it succeeds, so an empty array means no array was
  // ever created.
  if (s.scenario.TrainCells.empty()) {
    throw Failure("the train cell array does not exist (no route length record)",
                  FailureDetail{.kind = FailureKind::Missing,
                                .expected = "train cells",
                                .value = index,
                                .indexed = Indexed::TrainCell});
  }
  throw Failure("train cell " + std::to_string(index) + " is outside 0.." + std::to_string(s.scenario.CellCount),
                FailureDetail{.kind = FailureKind::OutOfRange,
                              .expected = "a train cell",
                              .found = std::to_string(index),
                              .value = index,
                              .low = 0,
                              .high = s.scenario.CellCount,
                              .indexed = Indexed::TrainCell});
}
}  // namespace

TrainCell& cell_at(CompileState& s, std::int64_t index) {
  // A negative index is refused before the cast. The bound is the array's size, CellCount + 1, so
  // CellCount is the last index allowed.
  if (index < 0 || static_cast<std::uint64_t>(index) >= s.scenario.TrainCells.size()) cell_out_of_range(s, index);
  return s.scenario.TrainCells[static_cast<std::size_t>(index)];
}

const TrainCell& cell_at(const CompileState& s, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= s.scenario.TrainCells.size()) cell_out_of_range(s, index);
  return s.scenario.TrainCells[static_cast<std::size_t>(index)];
}

bool oltre_le_celle(const Scenario& s, std::int64_t position, std::int32_t margin) {
  // Real division keeps the fraction. With CellCount 2060 and a cell length of 50, position 103000
  // with margin 0 gives exactly 2060 and lies inside, while 103001 gives 2060.02 and lies past.
  return (static_cast<double>(position) + margin) / kCellLength > static_cast<double>(s.CellCount);
}

namespace {
[[noreturn]] void row_out_of_range(std::int64_t row) {
    throw Failure("scenario row " + std::to_string(row) + " is outside 0.." + std::to_string(kScenarioRows - 1),
                  FailureDetail{.kind = FailureKind::OutOfRange,
                                .expected = "a scenario row",
                                .found = std::to_string(row),
                                .value = row,
                                .low = 0,
                                .high = kScenarioRows - 1,
                                .indexed = Indexed::ScenarioRow});
}
}  // namespace

ScenarioRecord& riga(CompileState& s, std::int64_t row) {
  // Any index outside 0 to kScenarioRows − 1 throws before the table is touched.
  if (row < 0 || row >= kScenarioRows) row_out_of_range(row);
  return s.scenario.ScenarioTable[static_cast<std::size_t>(row)];
}

const ScenarioRecord& riga(const CompileState& s, std::int64_t row) {
  if (row < 0 || row >= kScenarioRows) row_out_of_range(row);
  return s.scenario.ScenarioTable[static_cast<std::size_t>(row)];
}

TrainCell& scrivi_cella(CompileState& s, std::int64_t index, CellLayer layer) {
  // Without an account the owner passed is kNone and goes unused, because the overload below
  // counts nothing then.
  return scrivi_cella(s, index, layer, s.account ? s.account->writer : owner::kNone);
}

TrainCell& scrivi_cella(CompileState& s, std::int64_t index, CellLayer layer, Owner who) {
  // The bound check runs before the account is told, so a refused index leaves no count behind.
  TrainCell& c = cell_at(s, index);
  if (s.account) conta_cella(*s.account, index, layer, who);
  return c;
}

ScenarioRecord& scrivi_riga(CompileState& s, std::int64_t row, RowField field) {
  return scrivi_riga(s, row, field, s.account ? s.account->writer : owner::kNone);
}

ScenarioRecord& scrivi_riga(CompileState& s, std::int64_t row, RowField field, Owner who) {
  ScenarioRecord& r = riga(s, row);
  if (s.account) conta_riga(*s.account, row, field, who);
  return r;
}

ScenarioRecord& scrivi_riga_intera(CompileState& s, std::int64_t row) {
  ScenarioRecord& r = riga(s, row);
  if (s.account) {
    // Counts every one of the kRowFields fields as the writer in progress's, whatever the caller
    // then stores.
    for (std::size_t f = 0; f < kRowFields; ++f) conta_riga(*s.account, row, static_cast<RowField>(f), s.account->writer);
  }
  return r;
}

Owner scrivente(CompileState& s, Owner who) {
  // Without an account nothing is stored and kNone comes back. With one, passing the returned
  // writer back here restores the writer it replaced.
  if (!s.account) return owner::kNone;
  const Owner before = s.account->writer;
  s.account->writer = who;
  return before;
}

Diagnostic& segnala(Report& report, const RecordAt& r, Status status, std::optional<int> field) {
  // The status word keeps only the last code; earlier codes survive only in their diagnostics.
  report.StatusCode = status_number(status);
  Diagnostic d;
  d.status = status;
  d.source = r.source;
  // While a keyword is being read the kind is still None, and then neither the record nor its
  // offset is named.
  if (r.kind != RecordKind::None) {
    d.record = r.kind;
    d.record_offset = r.record_offset;
  }
  // field_offsets holds the keyword at 0 and the fields begun after it at 1 to fields_read, so
  // only those indexes have an offset. Any other index leaves the field unnamed.
  if (field && *field >= 0 && *field <= r.fields_read) {
    d.field_index = field;
    d.field_offset = r.field_offsets[static_cast<std::size_t>(*field)];
  }
  report.Diagnostics.push_back(d);
  // The reference points into Diagnostics, so it stays valid only until the next diagnostic is
  // pushed.
  return report.Diagnostics.back();
}

Diagnostic diagnostica_a(Status status, const RecordPlace& place) {
  Diagnostic d;
  d.status = status;
  d.source = place.source;
  d.record = place.kind;
  // The record kind is always copied, but the offsets and field index only when the place has a
  // source.
  if (place.source != SourceId::None) {
    d.record_offset = place.record_offset;
    d.field_offset = place.field_offset;
    d.field_index = place.field_index;
  }
  return d;
}

namespace {

// The record that last wrote the object of train cell `index`, at its first
// field: the field that placed it for every record that takes a cell.
std::optional<RecordPlace> holder_of_cell(const Account& a, std::int32_t index) {
  const Owner who = a.cell_owner(index, CellLayer::Object);
  // An owner that is negative or not an index into the records gives no holder.
  if (who < 0 || static_cast<std::size_t>(who) >= a.records.size()) return std::nullopt;
  const AccountRecord& r = a.records[static_cast<std::size_t>(who)];
  const auto fields = a.fields_of(r);
  // A record with no fields is named at its keyword, with field index 0; otherwise it is named at
  // its first field, with index 1.
  if (fields.empty()) return RecordPlace{r.source, r.kind, r.start, r.start, 0};
  return RecordPlace{r.source, r.kind, r.start, fields.front().start, 1};
}

}  // namespace

void note_taken_cell(Diagnostic& d, const CompileState& s, std::int32_t index) {
  d.cell = index;
  // cell_at throws for an index outside the cells, so the caller must pass a cell that exists.
  d.cell_holds = cell_at(s, index).Kind;
  if (s.account) d.cell_holder = holder_of_cell(*s.account, index);
}

}  // namespace scenario
