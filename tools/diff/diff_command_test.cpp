// diff: a record moved, a record added, and two compiles of the same sources.
#include "diff/diff_command.h"

#include <gtest/gtest.h>

#include "tool_test_support.h"
#include "compiler/compile.h"
#include "content/text_writer.h"
#include "content/writers.h"
#include "model/source_files.h"

namespace scenario::tool {
namespace {

using testing::builtin_names;
using testing::replaced;
using testing::run_tool;
using testing::RunResult;
using testing::spit;
using testing::TempDir;

// Compiles the two texts in memory with the built-in names and default options and serialises
// every output file. The status check is an EXPECT rather than an ASSERT, so a failed compile is
// reported but the serialised result is still returned and compared.
BinaryFiles compiled(const std::string& line, const std::string& train) {
  SourceFiles sources = SourceFiles::in_memory(line, train);
  CompileResult r = compile(builtin_names(), scenario::CompileOptions{}, sources);
  EXPECT_EQ(r.report.StatusCode, 0);
  return serialise_all(r);
}

// The reference line text is rendered once into a function-local static and then shared. Every
// case and its baseline therefore start from byte-identical text, and `replaced` edits a copy of
// it.
const std::string& line_text() {
  static const std::string t = render_lines(righe_linea());
  return t;
}
const std::string& train_text() {
  static const std::string t = render_lines(righe_treno());
  return t;
}

// One parameterised case: a name and the two edited source texts. `expected` lists the changes in
// the order `changes_between` returns them.
struct DiffCase {
  const char* name;
  std::string line;
  std::string train;
  std::vector<std::string> expected;  // each change as "what|source|new text holds"
};

// Each case edits a single line of the reference text, while the test always compiles the baseline
// from the unedited texts. For example, `signal_moved` shifts a `segnale` from 10700 to 10600 and
// expects one change, "moved|train|10600". The search strings carry the `\r\n` line ends and
// column spacing of the rendered text, so they must match it exactly or `replaced` has nothing to
// edit.
std::vector<DiffCase> cases() {
  return {
      {"same_sources_twice", line_text(), train_text(), {}},
      {"signal_moved", line_text(),
       replaced(train_text(), "segnale,   10700,", "segnale,   10600,"), {"moved|train|10600"}},
      {"slow_order_added", line_text(),
       replaced(train_text(), "[rallentamenti]\r\n", "[rallentamenti]\r\nrallentamento,  60000,  30,  500,  0,  1,  0\r\n"),
       {"added|train|60000"}},
      {"gradient_changed", replaced(line_text(), "pendenza,  750,   5", "pendenza,  750,   6"), train_text(),
       {"changed|line|750"}},
  };
}

class DiffRecords : public ::testing::TestWithParam<DiffCase> {};

// Diffs the compile of the untouched sources against the compile of the case's sources.
// `same_sources_twice` checks that two compiles of identical text give no change at all.
TEST_P(DiffRecords, NamesEachChangeInSourceTerms) {
  const DiffCase& c = GetParam();
  const std::vector<Change> got = changes_between(compiled(line_text(), train_text()), compiled(c.line, c.train));
  // The count is asserted first, so the loop below can index `c.expected` by the position of each
  // change it got.
  ASSERT_EQ(got.size(), c.expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string& e = c.expected[i];
    // Splits "what|source|text" at its first two bars. For "moved|train|10600", a = 5 and b = 11,
    // which gives "moved", then `substr(6, 5)` = "train", then "10600".
    const std::size_t a = e.find('|'), b = e.find('|', a + 1);
    EXPECT_EQ(got[i].what, e.substr(0, a));
    EXPECT_EQ(got[i].source, e.substr(a + 1, b - a - 1));
    EXPECT_NE(got[i].new_text.find(e.substr(b + 1)), std::string::npos) << got[i].new_text;
  }
}

// The lambda makes each case's name the test's suffix. gtest accepts only letters, digits and
// underscores there, hence names such as `signal_moved`.
INSTANTIATE_TEST_SUITE_P(Cases, DiffRecords, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Cells first to last (from the end when negative) given a kind the compiler never writes.
struct CellRun {
  const char* name;
  // A negative index counts from the end: -1 becomes cells - 1, which is 2060 for the built-in
  // route.
  std::int64_t first;
  std::int64_t last;
  std::string shown;  // the change as diff prints it
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const CellRun& c) { return os << c.name; }

class DiffCells : public ::testing::TestWithParam<CellRun> {};

// Damages a run of cells so the train file cannot be rebuilt into sources. The diff then reports
// the run of cells as one change rather than records.
TEST_P(DiffCells, InRunsWhenAFileCannotBeRebuilt) {
  const CellRun& c = GetParam();
  const BinaryFiles before = compiled(line_text(), train_text());
  // The copy keeps `before` intact for the comparison and for writing the old folder.
  BinaryFiles after = before;
  // Each train cell takes 15 bytes, as the dump errors ("cell 2 needs 15 bytes") confirm. For the
  // built-in file, 30915 / 15 = 2061 cells.
  const auto cells = static_cast<std::int64_t>(before.dat.size() / 15);
  // Resolves negative bounds against the cell count: `the_last_cell` gives -1 → 2061 - 1 = 2060
  // for both ends.
  const std::int64_t first = c.first < 0 ? cells + c.first : c.first, last = c.last < 0 ? cells + c.last : c.last;
  // Writes 9 into the first byte of every cell from first to last inclusive. Per the comment
  // above, this is a kind the compiler never writes.
  for (std::int64_t i = first; i <= last; ++i) after.dat[static_cast<std::size_t>(15 * i)] = 9;
  const std::vector<Change> got = changes_between(before, after);
  // A contiguous run must come back as a single "cells" change. Its first and last indices are
  // carried as decimal text in `old_text` and `new_text`.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].what, "cells");
  EXPECT_EQ(got[0].old_text, std::to_string(first));
  EXPECT_EQ(got[0].new_text, std::to_string(last));

  // Repeats the check through the command line on files written to disk. The exit status is 1
  // because they differ, and the text must match exactly, including the singular "cell N differs"
  // for a one-cell run.
  TempDir a, b;
  write_all(before, a.path(), builtin_names());
  write_all(after, b.path(), builtin_names());
  const RunResult r = run_tool({"diff", a.path().string(), b.path().string()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, c.shown);
}

// The built-in route has 2061 cells, 0 to 2060.
INSTANTIATE_TEST_SUITE_P(Runs, DiffCells,
                         ::testing::Values(CellRun{"inside_the_route", 600, 602, "dat: cells 600 to 602 differ\n"},
                                           CellRun{"from_the_first_cell", 0, 1, "dat: cells 0 to 1 differ\n"},
                                           CellRun{"the_first_cell_alone", 0, 0, "dat: cell 0 differs\n"},
                                           CellRun{"the_last_cell", -1, -1, "dat: cell 2060 differs\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Diff, ExitStatusAndJson) {
  TempDir a, b;
  const BinaryFiles files = compiled(line_text(), train_text());
  // Both folders get the very same compile, so the first run must report them equal with exit 0.
  for (const TempDir* d : {&a, &b}) {
    write_all(files, d->path(), builtin_names());
  }
  RunResult same = run_tool({"diff", a.path().string(), b.path().string()});
  EXPECT_EQ(same.status, 0) << same.err;
  const BinaryFiles moved = compiled(line_text(), replaced(train_text(), "segnale,   10700,", "segnale,   10600,"));
  // Overwrites the new folder's files with a compile whose signal moved from 10700 to 10600,
  // leaving the old folder as it was.
  write_all(moved, b.path(), builtin_names());
  // The JSON report is checked by substrings only, so the order of its other fields is free.
  RunResult differ = run_tool({"diff", "--diagnostics=json", a.path().string(), b.path().string()});
  EXPECT_EQ(differ.status, 1) << differ.err;
  EXPECT_NE(differ.out.find("\"equal\":false"), std::string::npos) << differ.out;
  EXPECT_NE(differ.out.find("\"change\":\"moved\""), std::string::npos) << differ.out;
  RunResult sarif = run_tool({"diff", "--diagnostics=sarif", a.path().string(), b.path().string()});
  EXPECT_EQ(sarif.status, 1) << sarif.err;
  // In SARIF each change becomes a result at level "note", with the change kind as its rule id.
  EXPECT_NE(sarif.out.find("\"ruleId\":\"moved\",\"level\":\"note\""), std::string::npos) << sarif.out;
  EXPECT_NE(sarif.out.find("train: moved: segnale"), std::string::npos) << sarif.out;
  RunResult text = run_tool({"diff", "--color=always", a.path().string(), b.path().string()});
  EXPECT_EQ(text.status, 1) << text.err;
  // `rfind` from position 0 can only match at the start, so this asserts the text output begins
  // with the change line even when `--color=always` is given.
  EXPECT_EQ(text.out.rfind("train: moved: segnale", 0), 0u) << text.out;
}

// A linea.dat cut short on one side is named by its side, old or new, in
// the text and in the JSON report.
TEST(Diff, ACutPlanIsNamedByItsSide) {
  const BinaryFiles files = compiled(line_text(), train_text());
  // The message starts with a space because the side word ("old" or "new") is put in front of it.
  const std::string cut_message = " linea.dat: truncated at byte offset 100: value 11: the file ends inside the value's 8 bytes";
  // Both sides use fresh folders on each pass, so a file cut on the "old" pass cannot leak into
  // the "new" one.
  for (const char* side : {"old", "new"}) {
    TempDir a, b;
    write_all(files, a.path(), builtin_names());
    write_all(files, b.path(), builtin_names());
    const std::filesystem::path plan = (std::string(side) == "old" ? a : b).path() / "Castrovelde_Ardis_linea.dat";
    // Keeps only the first 100 bytes of the line plan. The expected message places the cut inside
    // value 11, at byte offset 100.
    spit(plan, testing::slurp(plan).substr(0, 100));

    const RunResult text = run_tool({"diff", a.path().string(), b.path().string()});
    EXPECT_EQ(text.status, 1) << text.err;
    // The cut file replaces any record diff. The text output is one line: the short name "linea",
    // the side, then the reader's message.
    EXPECT_EQ(text.out, "linea: " + std::string(side) + cut_message + "\n") << side;
    const RunResult json = run_tool({"diff", "--diagnostics=json", a.path().string(), b.path().string()});
    // The JSON form is exact. It gives a single change of kind "bytes" whose "old" holds the side
    // and message and whose "new" is empty, whichever side was cut.
    EXPECT_EQ(json.out, "{\"equal\":false,\"changes\":[{\"change\":\"bytes\",\"in\":\"linea\",\"old\":\"" +
                            std::string(side) + cut_message + "\",\"new\":\"\"}]}\n")
        << side;
  }
}

// A .sim or .dat cut short on one side: the first change names the file by
// its side, old or new, in the text and in the JSON report.
struct CutFile {
  const char* name;
  const char* in;    // the file's short name in the report
  const char* file;
  const char* side;  // "old" or "new"
  std::string message;  // after "<side> "
};

std::ostream& operator<<(std::ostream& os, const CutFile& c) { return os << c.name; }

class DiffCutFile : public ::testing::TestWithParam<CutFile> {};

// The same check as for the line plan, applied to the scenario and train files. Here only the
// first reported change is pinned down, since more may follow it.
TEST_P(DiffCutFile, IsNamedByItsSide) {
  const CutFile& c = GetParam();
  const BinaryFiles files = compiled(line_text(), train_text());
  TempDir a, b;
  write_all(files, a.path(), builtin_names());
  write_all(files, b.path(), builtin_names());
  const std::filesystem::path cut = (std::string(c.side) == "old" ? a : b).path() / c.file;
  // Cuts the chosen side's file to 100 bytes. The same cut gives the same message whether it was
  // made to the old or the new copy.
  spit(cut, testing::slurp(cut).substr(0, 100));

  const std::string shown = std::string(c.side) + " " + c.message;
  const RunResult text = run_tool({"diff", a.path().string(), b.path().string()});
  EXPECT_EQ(text.status, 1) << text.err;
  // Only the first line is compared, because the report may go on after the cut file's line.
  EXPECT_EQ(testing::first_line(text.out), std::string(c.in) + ": " + shown) << text.out;
  const RunResult json = run_tool({"diff", "--diagnostics=json", a.path().string(), b.path().string()});
  const std::string first_change = "{\"equal\":false,\"changes\":[{\"change\":\"bytes\",\"in\":\"" +
                                   std::string(c.in) + "\",\"old\":\"" + shown + "\",\"new\":\"\"}";
  // A prefix match on the JSON, ending at the first change's closing brace, leaves any later
  // changes unchecked.
  EXPECT_EQ(json.out.rfind(first_change, 0), 0u) << json.out;
}

// With 100 bytes kept and row 2's Name starting at byte 95, only 100 - 95 = 5 of its 10 bytes
// remain.
const std::string kCutSim = ".sim: truncated at byte offset 95: row 2 Name needs 10 bytes, but only 5 are left";
// Cell 6 starts at 6 × 15 = 90, so a 100-byte file leaves 10 of its 15 bytes.
const std::string kCutDat = ".dat: truncated at byte offset 90: cell 6 needs 15 bytes, but only 10 are left";

INSTANTIATE_TEST_SUITE_P(Files, DiffCutFile,
                         ::testing::Values(CutFile{"sim_old", "sim", "Castrovelde_Ardis_R31708.sim", "old", kCutSim},
                                           CutFile{"sim_new", "sim", "Castrovelde_Ardis_R31708.sim", "new", kCutSim},
                                           CutFile{"dat_old", "dat", "Castrovelde_Ardis_R31708.dat", "old", kCutDat},
                                           CutFile{"dat_new", "dat", "Castrovelde_Ardis_R31708.dat", "new", kCutDat}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario::tool

// The command's options as the tool reads them from its command line.
namespace scenario::tool {
namespace {

using testing::args_of;

// Covers three parsing rules. `--diagnostics` takes its value as the next word, `--route=R` takes
// it after "=", and everything after "--" is positional. That last rule is why "-after" becomes
// the second path rather than an option.
TEST(CommandLine, DiffOptions) {
  std::string error;
  const DiffOptions f =
      diff_options_of(args_of({"diff", "--diagnostics", "json", "--route=R", "before", "--", "-after"}), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(f.format, DiagnosticsFormat::Json);
  EXPECT_EQ(f.route, "R");
  EXPECT_EQ(f.before, "before");
  EXPECT_EQ(f.after, "-after");
}

}  // namespace
}  // namespace scenario::tool
