// scenario_tool format: a misaligned source is aligned in place, --check only says so, and a source with an error is left alone.
#include <gtest/gtest.h>

#include "sources/format.h"
#include "tool_test_support.h"

namespace scenario::tool::testing {
namespace {

// kAligned must appear in the built-in train source for misalign() to change anything; kMisaligned
// squeezes out the padding and adds trailing blanks, but keeps the CR LF line end.
constexpr const char* kAligned = "velocita,   24600,    40\r\n";
constexpr const char* kMisaligned = "velocita,24600,40   \r\n";

// Each test starts from the built-in pair in a fresh folder, with the line source already aligned,
// so that only the train source can need formatting.
class FormatCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    write_builtin_sources(dir.path());
    train = train_source_file(dir.path(), builtin_names());
    line = line_source_file(dir.path(), builtin_names());
    // The built-in line source is not aligned throughout; start from its aligned form.
    spit(line, aligned(slurp(line)));
  }
  // Only the train source is misaligned; the line source stays in its aligned form.
  void misalign() { spit(train, replaced(slurp(train), kAligned, kMisaligned)); }

  TempDir dir;
  fs::path train, line;
};

// The line source is reported first because format always handles it before the train source.
TEST_F(FormatCommand, AlignsAMisalignedSourceInPlaceKeepingItsLineEnds) {
  misalign();
  const std::string line_before = slurp(line);
  const RunResult r = run_tool({"format", dir.path().string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, line.string() + ": already formatted\n" + train.string() + ": formatted\n");
  EXPECT_EQ(r.err, "");
  const std::string after = slurp(train);
  // The found text shows that the trailing blanks are gone and CR LF stays; its padding is
  // whatever the other records of that keyword in the run need.
  EXPECT_NE(after.find("velocita, 24600, 40\r\n"), std::string::npos);
  EXPECT_EQ(after.find(kMisaligned), std::string::npos);
  EXPECT_EQ(slurp(line), line_before) << "an aligned source is not rewritten";
  // A second run under --check exits 0, so formatting a formatted source changes nothing.
  EXPECT_EQ(run_tool({"format", "--check", dir.path().string()}).status, 0) << "formatting twice changes nothing";
}

TEST_F(FormatCommand, CheckSaysWhatWouldChangeAndWritesNothing) {
  misalign();
  const std::string before = slurp(train);
  const RunResult r = run_tool({"format", "--check", dir.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, line.string() + ": already formatted\n" + train.string() + ": would be formatted\n");
  EXPECT_EQ(slurp(train), before);
}

// With a file argument only that source is read for formatting, so the misaligned train source is
// neither reported nor counted in the status.
TEST_F(FormatCommand, AFileArgumentFormatsThatSourceOnly) {
  misalign();
  const RunResult r = run_tool({"format", "--check", line.string()});
  EXPECT_EQ(r.status, 0) << "the train source is not looked at";
  EXPECT_EQ(r.out, line.string() + ": already formatted\n");
}

TEST_F(FormatCommand, ASourceWithAnErrorIsRefusedAndLeftAsItIs) {
  misalign();
  // The misspelt keyword makes the train source fail to compile, which refuses both sources, not
  // only the one with the error.
  spit(train, replaced(slurp(train), "stazione,    4900", "stazzione,    4900"));
  const std::string before = slurp(train);
  const RunResult r = run_tool({"format", dir.path().string()});
  const std::string line_before = slurp(line);
  // An error in either source stops both: the compile that checks the
  // alignment may not have read all of the text.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string why = "not formatted: the sources have errors, so the compiler may not have read all of the "
                          "text; formatting waits until they have none\n";
  EXPECT_EQ(r.err, line.string() + ": error: " + why + train.string() + ": error: " + why);
  EXPECT_EQ(slurp(train), before);
  EXPECT_EQ(slurp(line), line_before);

  // Naming only the train file still gives a refusal, and the JSON carries kRefusalCode.
  const RunResult json = run_tool({"format", "--diagnostics=json", train.string()});
  EXPECT_EQ(json.status, 1);
  EXPECT_NE(json.out.find("\"code\":\"format\""), std::string::npos) << json.out;
}

// Without --train the folder search finds no train source; with --train the expected file name is
// tried and cannot be opened. Both exit 2 and format nothing.
TEST_F(FormatCommand, AMissingSourceIsAFileThatCannotBeRead) {
  fs::remove(train);
  const RunResult found = run_tool({"format", dir.path().string()});
  EXPECT_EQ(found.status, 2);
  EXPECT_NE(found.err.find("holds no train source"), std::string::npos) << found.err;
  const RunResult named = run_tool({"format", "--train", "R31708", dir.path().string()});
  EXPECT_EQ(named.status, 2);
  EXPECT_NE(named.err.find("cannot open"), std::string::npos) << named.err;
  EXPECT_NE(named.err.find(train.filename().string()), std::string::npos) << named.err;
  EXPECT_EQ(named.out, "") << "nothing is formatted when the pair cannot be compiled";
}

}  // namespace
}  // namespace scenario::tool::testing
