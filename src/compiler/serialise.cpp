// The three binary files of a compile serialised, recorded at the record behind a failure, and written in their order.
#include "compiler/serialise.h"

#include "model/binary_writers.h"
#include "platform/atomic_file.h"

namespace scenario {

// The line file is filled only when a plan was compiled (CompileLine not 0) and the caller asked
// for its bytes. Otherwise `linea` stays empty, and write_all then writes no line file.
BinaryFiles serialise_all(const CompileResult& r, PlanBytes plan) {
  BinaryFiles f;
  if (r.CompileLine != 0 && plan == PlanBytes::Serialised) f.linea = serialise_linea(r.scenario.LineCells);
  f.sim = serialise_sim(r.scenario.ScenarioTable);
  f.dat = serialise_dat(r.scenario.TrainCells);
  return f;
}

// No file matches only a compile without a plan. A held file needs a compiled plan and a
// byte-for-byte match, which linea_matches checks without building the plan's file.
bool plan_matches(const CompileResult& r, const std::optional<std::string>& linea) {
  if (!linea) return r.CompileLine == 0;
  return r.CompileLine != 0 && linea_matches(r.scenario.LineCells, *linea);
}

// The files are written one after another. If one write throws, the files after it are not
// written, but those before it stay replaced.
void write_all(const BinaryFiles& files, const std::filesystem::path& dir, const ScenarioNames& names) {
  if (files.linea) write_file_atomically(line_file(dir, names), *files.linea);
  write_file_atomically(scenario_file(dir, names), files.sim);
  write_file_atomically(train_file(dir, names), files.dat);
}

namespace {

// The record that wrote a row's name, and the name's field in it: its last text field.
std::optional<RecordPlace> name_place(const Account& a, std::int64_t row) {
  const Owner who = a.row_owner(row, RowField::Name);
  // A negative owner or one past the account's records means no record wrote the name, so the
  // failure gets no place.
  if (who < 0 || static_cast<std::size_t>(who) >= a.records.size()) return std::nullopt;
  const AccountRecord& r = a.records[static_cast<std::size_t>(who)];
  const std::span<const FieldSpan> fields = a.fields_of(r);
  // The loop walks the fields from the last one back, and `i-- > 0` also ends at once when there
  // are no fields. The field number is 1-based: with four fields and the last one textual, it
  // gives field 4.
  for (std::size_t i = fields.size(); i-- > 0;) {
    if (!fields[i].numeric) return RecordPlace{r.source, r.kind, r.start, fields[i].start, static_cast<int>(i + 1)};
  }
  return std::nullopt;
}

}  // namespace

BinaryFiles serialise_recorded(CompileResult& r, PlanBytes plan) {
  try {
    return serialise_all(r, plan);
  } catch (const Failure& f) {
    const std::optional<std::int64_t> row = f.detail().row;
    Diagnostic d;
    // Only a row inside the scenario table is used. Any other row leaves the diagnostic with no
    // place and no row.
    if (row && *row >= 0 && *row < kScenarioRows) {
      if (r.account) {
        if (const std::optional<RecordPlace> place = name_place(*r.account, *row)) {
          d = diagnostica_a(Status::RuntimeFailure, *place);
        }
      }
      d.row = static_cast<std::int32_t>(*row);
    }
    // The status is set again after diagnostica_a, so it holds even when no place was found.
    d.status = Status::RuntimeFailure;
    d.failure = f.detail();
    r.report.Diagnostics.push_back(d);
    // The same Failure goes on to the caller once it is in the report.
    throw;
  }
}

}  // namespace scenario
