// For tests: two compile results compared in every field a caller reads, naming the first part where they differ.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "compiler/compile.h"
#include "compiler/serialise.h"
#include "platform/failure.h"

namespace scenario::test_support {

// Each record type as a tuple of its fields, so that two of them compare
// field by field (the types themselves declare no equality).
inline auto fields_of(const FailureDetail& f) {
  return std::tie(f.kind, f.expected, f.found, f.value, f.low, f.high, f.row, f.indexed);
}

inline bool same(const std::optional<FailureDetail>& a, const std::optional<FailureDetail>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || fields_of(*a) == fields_of(*b);
}

inline auto fields_of(const Diagnostic& d) {
  return std::tie(d.status, d.source, d.record, d.record_offset, d.field_offset, d.field_index, d.cell, d.metres,
                  d.cell_holds, d.failure_text, d.short_after, d.fields_on_line, d.row, d.restated, d.by_speed_marks);
}

inline bool same(const Diagnostic& a, const Diagnostic& b) {
  return fields_of(a) == fields_of(b) && same(a.failure, b.failure);
}

inline auto fields_of(const KeywordEntry& k) {
  return std::tie(k.start, k.end, k.source, k.use, k.comment_read_as_keyword);
}
inline auto fields_of(const AccountRecord& r) {
  return std::tie(r.source, r.kind, r.fate, r.keyword, r.start, r.end, r.first_field, r.field_count, r.first_write,
                  r.write_count, r.overwritten_by, r.diagnostic, r.wrote, r.finished);
}
inline auto fields_of(const FieldSpan& f) { return std::tie(f.start, f.end, f.number, f.numeric); }
inline auto fields_of(const WriteRun& w) { return std::tie(w.target, w.part, w.first, w.last); }
inline auto fields_of(const PlanRun& p) { return std::tie(p.first, p.last, p.owner); }

inline bool same(const KeywordEntry& a, const KeywordEntry& b) { return fields_of(a) == fields_of(b); }
inline bool same(const AccountRecord& a, const AccountRecord& b) { return fields_of(a) == fields_of(b); }
inline bool same(const FieldSpan& a, const FieldSpan& b) { return fields_of(a) == fields_of(b); }
inline bool same(const WriteRun& a, const WriteRun& b) { return fields_of(a) == fields_of(b); }
inline bool same(const PlanRun& a, const PlanRun& b) { return fields_of(a) == fields_of(b); }

// The first index at which two lists differ, as a message; empty when they
// are the same.
template <typename T>
std::string first_difference(const char* what, const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) {
    return std::string(what) + ": " + std::to_string(a.size()) + " against " + std::to_string(b.size());
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) return std::string(what) + " differ at " + std::to_string(i);
  }
  return {};
}

inline void expect_same_account(const Account& a, const Account& b) {
  EXPECT_EQ(first_difference("keywords", a.keywords, b.keywords), "");
  EXPECT_EQ(first_difference("records", a.records, b.records), "");
  EXPECT_EQ(first_difference("fields", a.fields, b.fields), "");
  EXPECT_EQ(first_difference("writes", a.writes, b.writes), "");
  EXPECT_EQ(first_difference("plan runs", a.plan, b.plan), "");
  EXPECT_TRUE(a.cells == b.cells) << "the cells' owners differ";
  EXPECT_TRUE(a.rows == b.rows) << "the rows' owners differ";
  EXPECT_EQ(a.writer, b.writer);
}

// The three files as the generator would write them; a text too long for
// its record stops the serialisers, and that is compared instead.
inline std::string files_of(const CompileResult& r) {
  try {
    const BinaryFiles f = serialise_all(r);
    return "linea " + f.linea.value_or("(none)") + "\nsim " + f.sim + "\ndat " + f.dat;
  } catch (const Failure& e) {
    return std::string("no files: ") + e.what();
  }
}

// Expects `got` to equal `want` in the scenario (its file bytes), the report,
// the account, the stamp guard, the failure and the plan flag.
inline void expect_same_result(const CompileResult& got, const CompileResult& want) {
  EXPECT_EQ(got.report.StatusCode, want.report.StatusCode);
  EXPECT_EQ(got.report.StatusPosition, want.report.StatusPosition);
  EXPECT_EQ(first_difference("diagnostics", got.report.Diagnostics, want.report.Diagnostics), "");
  EXPECT_EQ(got.CompileLine, want.CompileLine);
  EXPECT_EQ(got.guard, want.guard);
  ASSERT_EQ(got.failure.has_value(), want.failure.has_value());
  if (got.failure) {
    EXPECT_STREQ(got.failure->what(), want.failure->what());
    EXPECT_TRUE(fields_of(got.failure->detail()) == fields_of(want.failure->detail()));
  }
  EXPECT_EQ(got.scenario.CellCount, want.scenario.CellCount);
  EXPECT_TRUE(got.scenario.TrainCells == want.scenario.TrainCells) << "the train cells differ";
  EXPECT_TRUE(got.scenario.ScenarioTable == want.scenario.ScenarioTable) << "the scenario rows differ";
  const LinePlan& plan = got.scenario.LineCells;
  EXPECT_EQ(plan.exists(), want.scenario.LineCells.exists());
  EXPECT_EQ(plan.last_point(), want.scenario.LineCells.last_point());
  for (int col = 0; col < LinePlan::kColumns; ++col) {
    EXPECT_TRUE(plan.values(col) == want.scenario.LineCells.values(col)) << "the plan's column " << col << " differs";
    EXPECT_TRUE(plan.tags(col) == want.scenario.LineCells.tags(col)) << "the plan's column " << col << " differs";
  }
  if (!got.failure && !want.failure && !got.guard) {
    EXPECT_TRUE(files_of(got) == files_of(want)) << "the files differ";
  }
  ASSERT_EQ(got.account.has_value(), want.account.has_value());
  if (got.account) expect_same_account(*got.account, *want.account);
}

}  // namespace scenario::test_support
