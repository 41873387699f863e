// Tests of each command's options as read from the command line through the tool's list of commands.
#include "commands.h"

#include <gtest/gtest.h>

#include "compile/compile_command.h"
#include "decompile/decompile_command.h"
#include "diff/diff_command.h"
#include "dump/dump_command.h"
#include "init/init_command.h"
#include "plot/plot_command.h"
#include "verify/verify_command.h"

namespace scenario::tool {
namespace {

namespace fs = std::filesystem;

// The arguments as tool_main reads them, for the command named first; the
// test fails when the line is unusable or names another command.
ParsedArgs args_of(const std::vector<std::string>& line) {
  const Request r = read_command_line(tool_commands(), line);
  EXPECT_EQ(r.error, "");
  // The check is on `r.command`, which stays null when the line failed or only asked for help, so
  // a help request made here fails the test as well.
  EXPECT_TRUE(r.command != nullptr && r.command->word == line.at(0)) << line.at(0);
  return r.args;
}

TEST(CommandLine, CompileOptionsInBothSpellings) {
  std::string error;
  // The line mixes every spelling: "--route R" with a separate value, "--train=T" joined, the
  // short "-o out", and "--diagnostics json", which take_report_options also reads. The check test
  // below passes true instead of false and expects check_only.
  const CompileCommandOptions o = compile_options_of(
      args_of({"compile", "--route", "R", "--train=T", "--no-line", "-o", "out", "--force", "--werror",
               "--diagnostics", "json", "src"}),
      false, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(o.route, "R");
  EXPECT_EQ(o.train, "T");
  EXPECT_TRUE(o.no_line && o.force && o.werror);
  EXPECT_EQ(o.format, DiagnosticsFormat::Json);
  EXPECT_EQ(o.out_dir.value_or(""), "out");
  EXPECT_EQ(o.source_dir, "src");

  // With only the positional given, every switch is off, the format falls back to Text and out_dir
  // stays empty.
  const CompileCommandOptions plain = compile_options_of(args_of({"compile", "src"}), false, error);
  ASSERT_EQ(error, "");
  EXPECT_FALSE(plain.no_line || plain.force || plain.werror);
  EXPECT_EQ(plain.format, DiagnosticsFormat::Text);
  EXPECT_FALSE(plain.out_dir.has_value());
}

TEST(CommandLine, DumpAndPlotOptions) {
  std::string error;
  // "--every=250" arrives as the integer 250. After "--" the parser stops looking for options, so
  // "-odd.dat" is kept as the file name rather than read as an option.
  const DumpOptions d = dump_options_of(args_of({"dump", "--json", "--every=250", "--", "-odd.dat"}), error);
  ASSERT_EQ(error, "");
  EXPECT_TRUE(d.json);
  EXPECT_EQ(d.every, 250);
  EXPECT_EQ(d.file, "-odd.dat") << "after -- every argument is a name";

  const PlotOptions p = plot_options_of(args_of({"plot", "-o", "x.svg", "dir"}), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(p.output.value_or(""), "x.svg");
  EXPECT_EQ(p.dir, "dir");
}

TEST(CommandLine, DecompileAndDiffOptions) {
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
  // With no positional at all, the path defaults to "." and the optional fields stay unset.
  const DecompileOptions plain = decompile_options_of(args_of({"decompile"}), error);
  ASSERT_EQ(error, "");
  EXPECT_FALSE(plain.out_dir || plain.force);
  EXPECT_EQ(plain.path, ".");

  const DiffOptions f =
      diff_options_of(args_of({"diff", "--diagnostics", "json", "--route=R", "before", "--", "-after"}), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(f.format, DiagnosticsFormat::Json);
  EXPECT_EQ(f.route, "R");
  EXPECT_EQ(f.before, "before");
  EXPECT_EQ(f.after, "-after");
}

TEST(CommandLine, EveryCommandDefaultsToTheCurrentFolder) {
  std::string error;
  // The word "check" reaches the compile options with true and comes back as check_only.
  // "--werror" is accepted only because the check command declares it.
  const CompileCommandOptions c = compile_options_of(args_of({"check", "--werror"}), true, error);
  ASSERT_EQ(error, "");
  EXPECT_TRUE(c.check_only && c.werror);
  EXPECT_EQ(c.source_dir, ".");
  const InitOptions i = init_options_of(args_of({"init", "--route", "Linea_Nuova", "--train", "T9", "--force"}), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(i.route, "Linea_Nuova");
  EXPECT_EQ(i.train, "T9");
  EXPECT_TRUE(i.force);
  EXPECT_EQ(i.dir, ".");
  // Verify keeps every positional it is given, and with none it gets a single "." path.
  EXPECT_EQ(verify_options_of(args_of({"verify", "a.sim", "b.dat"})).paths.size(), 2u);
  EXPECT_EQ(verify_options_of(args_of({"verify"})).paths, std::vector<fs::path>{"."});
  EXPECT_EQ(plot_options_of(args_of({"plot"}), error).dir, ".");
  // "-oout" is consumed whole as the -o option with value "out", so no positional remains and
  // source_dir falls back to ".".
  EXPECT_EQ(compile_options_of(args_of({"compile", "-oout"}), false, error).source_dir, ".");
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace scenario::tool
