// The decompile command on a small pair: the rebuilt sources against golden files, and an existing source kept unless --force.
#include <gtest/gtest.h>

#include "tool_test_support.h"

// The golden files live under the checkout's tests/golden/, which the tool's
// tests reach from their fixtures' folder.
#ifndef SCENARIO_SOURCE_DIR
#define SCENARIO_SOURCE_DIR TOOL_FIXTURES "/../../.."
#endif
#include "content/golden_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;

// The small good pair compiled into a folder of its own, its sources removed.
void compiled_fixture(const fs::path& dir) {
  copy_dir(fixture("ok"), dir);
  const RunResult r = run_tool({"compile", dir.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  fs::remove(dir / "Prova_linea.txt");
  fs::remove(dir / "Prova_T1-.txt");
}

// Every byte of both rebuilt sources, the explanatory lines under each
// profile's section included: they tell the author where a record came from.
TEST(DecompileCommand, SourcesOfTheSmallPairAreTheGoldenFiles) {
  TempDir files, out;
  compiled_fixture(files.path());
  const RunResult r = run_tool({"decompile", "-o", out.path().string(), files.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, (out.path() / "Prova_linea.txt").string() + "\n" + (out.path() / "Prova_T1-.txt").string() +
                       "\nthe two sources compile to the same three files, byte for byte\n");
  EXPECT_TRUE(golden::matches("tool/decompiled_Prova_linea.txt", slurp(out.path() / "Prova_linea.txt")));
  EXPECT_TRUE(golden::matches("tool/decompiled_Prova_T1-.txt", slurp(out.path() / "Prova_T1-.txt")));
}

// A source already in the output folder is an author's work: without --force
// it stays byte for byte, nothing else is written and the exit status is 2;
// with --force both sources are replaced.
TEST(DecompileCommand, AnExistingSourceIsKeptUnlessForced) {
  TempDir files, out;
  compiled_fixture(files.path());
  const fs::path line = out.path() / "Prova_linea.txt";
  spit(line, "[generale]\r\n- the author's own text\r\n");

  const RunResult kept = run_tool({"decompile", "-o", out.path().string(), files.path().string()});
  EXPECT_EQ(kept.status, 2);
  EXPECT_EQ(kept.err, "scenario_tool: error: " + line.string() + " exists already; --force replaces it\n");
  EXPECT_EQ(snapshot(out.path()), (std::map<std::string, std::string>{
                                      {"Prova_linea.txt", "[generale]\r\n- the author's own text\r\n"}}));

  const RunResult forced = run_tool({"decompile", "--force", "-o", out.path().string(), files.path().string()});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(golden::matches("tool/decompiled_Prova_linea.txt", slurp(line)));
  EXPECT_TRUE(golden::matches("tool/decompiled_Prova_T1-.txt", slurp(out.path() / "Prova_T1-.txt")));
}

}  // namespace
}  // namespace scenario::tool
