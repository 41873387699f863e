// The decompile command on a small pair: the rebuilt sources against golden files, and an existing source kept unless --force.
#include <gtest/gtest.h>

#include "decompile/decompile_command.h"
#include "tool_test_support.h"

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

// The command's options as the tool reads them from its command line.
namespace scenario::tool {
namespace {

using testing::args_of;

TEST(CommandLine, DecompileOptions) {
  std::string error;
  const DecompileOptions d = decompile_options_of(
      args_of({"decompile", "--route", "R", "--train=T", "-oout", "--force", "--diagnostics=sarif", "files"}), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(d.route, "R");
  EXPECT_EQ(d.train, "T");
  EXPECT_EQ(d.out_dir.value_or(""), "out");
  EXPECT_TRUE(d.force);
  EXPECT_EQ(d.format, DiagnosticsFormat::Sarif);
  EXPECT_EQ(d.path, "files");
  const DecompileOptions plain = decompile_options_of(args_of({"decompile"}), error);
  ASSERT_EQ(error, "");
  EXPECT_FALSE(plain.out_dir || plain.force);
  EXPECT_EQ(plain.path, ".");
}

}  // namespace
}  // namespace scenario::tool
