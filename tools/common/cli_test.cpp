// Tests of the command line: usage errors with hints, help, and what a command's entry in the list gives it.
#include "common/cli.h"

#include <iostream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// One row per unusable command line: the arguments after the program name and the exact message
// that must follow the "scenario_tool: error: " prefix on stderr.
struct UsageCase {
  std::vector<std::string> args;
  const char* error;  // exact, after "scenario_tool: error: "
};

// Each line must exit with kExitUsage and a single error line, with stdout left empty. The hint
// depends on the case: a close misspelling gets "did you mean", a distant word gets a pointer to
// --help, and a command's unknown option puts the guess in parentheses before that pointer. An
// attached short form such as -fx is reported whole, and a value that fails the check, such as
// --every 0 or 12x, is quoted back.
TEST(CommandLine, UsageErrorsExitTwoWithAHint) {
  const UsageCase cases[] = {
      {{}, "no command given; run 'scenario_tool --help' for the commands"},
      {{"compil", "x"}, "unknown command 'compil'; did you mean 'compile'?"},
      {{"frobnicate"}, "unknown command 'frobnicate'; run 'scenario_tool --help' for the commands"},
      {{"--hlep"}, "unknown option '--hlep'; did you mean '--help'?"},
      {{"compile", "--forse", "x"},
       "unknown option '--forse' (did you mean '--force'?); run 'scenario_tool compile --help' for the options"},
      {{"compile", "--diagnostics=xml", "x"}, "--diagnostics takes 'text', 'json' or 'sarif', not 'xml'"},
      {{"compile", "--color", "sometimes", "x"}, "--color takes 'auto', 'always' or 'never', not 'sometimes'"},
      {{"compile", "--route"}, "option '--route' needs a value (NAME); run 'scenario_tool compile --help' for the options"},
      {{"compile", "--force=yes", "x"},
       "option '--force' takes no value; run 'scenario_tool compile --help' for the options"},
      {{"compile", "a", "b"}, "expected one SOURCEDIR or FILE, got 2 ('b' is one too many)"},
      {{"dump", "--every", "0", "f.dat"}, "--every takes a whole number of metres above 0, not '0'"},
      {{"dump", "--every", "12x", "f.dat"}, "--every takes a whole number of metres above 0, not '12x'"},
      {{"dump", "--jsn", "f.dat"},
       "unknown option '--jsn' (did you mean '--json'?); run 'scenario_tool dump --help' for the options"},
      {{"dump"}, "missing FILE"},
      {{"compile", "-fx", "x"}, "unknown option '-fx'; run 'scenario_tool compile --help' for the options"},
      {{"plot", "-x", "dir"}, "unknown option '-x'; run 'scenario_tool plot --help' for the options"},
      {{"help", "complie"}, "unknown command 'complie'; did you mean 'compile'?"},
      {{"help", "compile", "dump"}, "'help' takes at most one command, got 2"},
      {{"--verison"}, "unknown option '--verison'; did you mean '--version'?"},
      {{"init", "a", "b"}, "expected one DIR, got 2 ('b' is one too many)"},
      {{"decompile", "--forse", "dir"},
       "unknown option '--forse' (did you mean '--force'?); run 'scenario_tool decompile --help' for the options"},
      {{"decompile", "-o"}, "option '--output' needs a value (OUTDIR); run 'scenario_tool decompile --help' for the options"},
      {{"decompile", "a", "b"}, "expected one DIR or FILE, got 2 ('b' is one too many)"},
      {{"decompile", "--diagnostics=xml", "a"}, "--diagnostics takes 'text', 'json' or 'sarif', not 'xml'"},
      {{"diff"}, "missing OLD and NEW"},
      {{"diff", "old"}, "missing NEW"},
      {{"diff", "a", "b", "c"}, "expected OLD and NEW, got 3 ('c' is one too many)"},
      {{"diff", "--rute", "R", "a", "b"},
       "unknown option '--rute' (did you mean '--route'?); run 'scenario_tool diff --help' for the options"},
      {{"diff", "--force", "a", "b"}, "unknown option '--force'; run 'scenario_tool diff --help' for the options"},
      {{"diff", "--color=sometimes", "a", "b"}, "--color takes 'auto', 'always' or 'never', not 'sometimes'"},
      {{"lsp", "--hlp"}, "unknown option '--hlp' (did you mean '--help'?); run 'scenario_tool lsp --help' for the options"},
      {{"ls"}, "unknown command 'ls'; run 'scenario_tool --help' for the commands"},
  };
  // Streaming c.error into the status check makes a failing status name its case, since rows have
  // no name of their own.
  for (const UsageCase& c : cases) {
    RunResult r = run_tool(c.args);
    EXPECT_EQ(r.status, 2) << c.error;
    EXPECT_EQ(r.err, std::string("scenario_tool: error: ") + c.error + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// Each way of asking for help must exit 0 with an empty stderr, and the usage line comes first.
// `dump -h ignored.dat` shows that -h answers the line before the missing or extra FILE is looked
// at.
TEST(CommandLine, HelpForTheToolAndEachCommand) {
  struct Case {
    std::vector<std::string> args;
    const char* first_line;
  };
  const Case cases[] = {
      {{"--help"}, "usage: scenario_tool <command> [options] ARG"},
      {{"-h"}, "usage: scenario_tool <command> [options] ARG"},
      {{"compile", "--help"}, "usage: scenario_tool compile [options] [SOURCEDIR | FILE]"},
      {{"help", "compile"}, "usage: scenario_tool compile [options] [SOURCEDIR | FILE]"},
      {{"help", "verify"}, "usage: scenario_tool verify [options] [FILE... | DIR]"},
      {{"help", "help"}, "usage: scenario_tool help [COMMAND | warnings]"},
      {{"init", "--help"}, "usage: scenario_tool init [options] [DIR]"},
      {{"help", "check"}, "usage: scenario_tool check [options] [DIR | FILE]"},
      {{"help"}, "usage: scenario_tool <command> [options] ARG"},
      {{"dump", "-h", "ignored.dat"}, "usage: scenario_tool dump [options] FILE"},
      {{"plot", "--help"}, "usage: scenario_tool plot [options] [DIR | FILE]"},
      {{"decompile", "--help"}, "usage: scenario_tool decompile [options] [DIR | FILE]"},
      {{"help", "diff"}, "usage: scenario_tool diff [options] OLD NEW"},
  };
  for (const Case& c : cases) {
    RunResult r = run_tool(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(first_line(r.out), c.first_line);
    EXPECT_EQ(r.err, "");
  }
  // compile's help must list its own options followed by the diagnostic options (--werror, -v,
  // --max-diagnostics) and the report options, matching with_diagnostic_options around the
  // command's table.
  const std::string compile_help = run_tool({"compile", "--help"}).out;
  for (const char* option : {"--route NAME", "--train CODE", "--no-line", "-o, --output OUTDIR", "--force",
                             "--werror", "--diagnostics=FORMAT", "--color=WHEN", "-v, --verbose",
                             "--max-diagnostics N", "-h, --help"}) {
    EXPECT_NE(compile_help.find(option), std::string::npos) << option;
  }
  const std::string decompile_help = run_tool({"decompile", "--help"}).out;
  for (const char* option : {"--route NAME", "--train CODE", "-o, --output OUTDIR", "--force", "--diagnostics=FORMAT",
                             "--color=WHEN", "-h, --help"}) {
    EXPECT_NE(decompile_help.find(option), std::string::npos) << option;
  }
}

// --version names the version, the build and the formats written.
TEST(CommandLine, VersionNamesBuildAndFormats) {
  // The version text must be exactly four lines: the tool name with kToolVersion, a build line
  // whose compiler part must be GCC or clang, and, somewhere after them, the SARIF version and the
  // <route>_linea.dat file pattern.
  RunResult v = run_tool({"--version"});
  EXPECT_EQ(v.status, 0);
  const std::vector<std::string> lines = lines_of(v.out);
  ASSERT_EQ(lines.size(), 4u) << v.out;
  EXPECT_EQ(lines[0], std::string("scenario_tool ") + kToolVersion);
  EXPECT_THAT(lines[1], MatchesRegex("build: [A-Za-z]+, (GCC|clang) [0-9].*"));
  EXPECT_THAT(v.out, HasSubstr("SARIF 2.1.0"));
  EXPECT_THAT(v.out, HasSubstr("<route>_linea.dat"));
}

// Every help names its own command's exit statuses: only check and compile
// speak of --werror.
TEST(CommandLine, ExitStatusesInEveryHelp) {
  // Every built-in command is walked, including help itself.
  for (const char* command : {"init", "check", "compile", "verify", "dump", "plot", "decompile", "diff", "help"}) {
    const std::string help = run_tool({"help", command}).out;
    const std::string name = command;
    // `help help` is not compared with `help --help`; for every other command the two spellings
    // must give identical text.
    if (name != "help") {
      EXPECT_EQ(help, run_tool({command, "--help"}).out) << command;
    }
    // If a help lacks "\nExit status: ", find returns npos and substr throws std::out_of_range,
    // which the test reports as an error rather than a silent pass.
    const std::string exit_text = help.substr(help.find("\nExit status: "));
    // Every command's exit text must explain status 2, matched by its start "2 an".
    EXPECT_NE(exit_text.find("2 an"), std::string::npos) << command;
    // Mentioning --werror must go together exactly with being check or compile, so other helps
    // fail if they name it.
    EXPECT_EQ(exit_text.find("--werror") != std::string::npos, name == "check" || name == "compile") << command;
    // The general help must list each command on a line indented by two spaces with a space after
    // the word.
    EXPECT_NE(run_tool({"--help"}).out.find("  " + name + " "), std::string::npos) << command;
  }
}

// A command is what its entry in the list says: the general help lists it,
// `help WORD` and `WORD --help` show its help, an unknown word is steered
// to it unless it asks not to be, and its options reach its run function.
TEST(CommandLine, ACommandIsItsEntryInTheList) {
  // The lambda captures nothing, so it converts to the plain function pointer that CommandDef::run
  // holds. It returns kExitUsage as soon as one_positional has left a reason in error.
  const auto greet = [](const ParsedArgs& args, const Console& console, std::string& error) {
    const std::string name = args.one_positional("NAME", error);
    if (!error.empty()) return kExitUsage;
    console.out << (args.has("loud") ? "HELLO " : "hello ") << name << "\n";
    return kExitClean;
  };
  // Designated initializers leave listed at 0 for every entry and options empty for quiet. The
  // vector order is greet, help, quiet, and r.command is later compared with the address of
  // commands[0].
  const std::vector<CommandDef> commands = {
      {.word = "greet",
       .summary = "say hello",
       .about = "usage: scenario_tool greet [options] NAME\n",
       .options = with_report_options({{"loud", 'l', "", "shout"}}),
       .exit_status = "\nExit status: 0 greeted.\n",
       .run = greet},
      help_command(),
      {.word = "quiet", .summary = "not suggested", .about = "usage: scenario_tool quiet\n", .run = greet,
       .hinted = false},
  };
  // The summaries are padded to one column, so each summary starts at the same offset after the
  // command word.
  EXPECT_NE(general_help(commands).find("Commands:\n  greet      say hello\n  help       show the help of a command"),
            std::string::npos);
  // A command's help is its about text, then an "Options:" table, then its exit_status text, in
  // that order.
  const std::string help = command_help(commands[0]);
  EXPECT_EQ(help.substr(0, help.find("\nOptions:\n")), "usage: scenario_tool greet [options] NAME\n");
  EXPECT_NE(help.find("\n  -l, --loud                shout\n"), std::string::npos) << help;
  // 25 is the length of "\nExit status: 0 greeted.\n": 1 + 13 + 10 + 1. The exit text must
  // therefore close the help.
  EXPECT_EQ(help.substr(help.size() - 25), "\nExit status: 0 greeted.\n");
  // With an empty options list the help is the about text alone, with no "Options:" heading.
  EXPECT_EQ(command_help(commands[2]), "usage: scenario_tool quiet\n") << "no options, no options table";
  EXPECT_EQ(read_command_line(commands, {"help", "greet"}).shown, help);
  // --help after another option still shows the help instead of running greet.
  EXPECT_EQ(read_command_line(commands, {"greet", "-l", "--help"}).shown, help);
  // quiet declares no options, yet --help is still accepted, so --hlp is steered to it.
  EXPECT_EQ(read_command_line(commands, {"quiet", "--hlp"}).error,
            "unknown option '--hlp' (did you mean '--help'?); run 'scenario_tool quiet --help' for the options");
  // gret is one letter away from greet, so the hint names it. quet is as close to quiet, but
  // hinted = false drops quiet from the guesses and leaves only the general pointer.
  EXPECT_EQ(read_command_line(commands, {"gret"}).error, "unknown command 'gret'; did you mean 'greet'?");
  EXPECT_EQ(read_command_line(commands, {"quet"}).error,
            "unknown command 'quet'; run 'scenario_tool --help' for the commands");

  // --color=never lands in args.color at parse time; --loud stays in args.values and is read by
  // the run function.
  const Request r = read_command_line(commands, {"greet", "--loud", "--color=never", "you"});
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.command, &commands[0]);
  EXPECT_EQ(r.args.color, ColorMode::Never);
  std::ostringstream out, err;
  std::string error;
  // Running through the parsed command's pointer checks that the options reach run and that its
  // output goes to console.out.
  EXPECT_EQ(r.command->run(r.args, Console{std::cin, out, err}, error), kExitClean);
  EXPECT_EQ(out.str(), "HELLO you\n");
  EXPECT_EQ(error, "");
}

// --color=auto colours only on a terminal without NO_COLOR; always and
// never decide alone.
TEST(CommandLine, ColourOnlyWhereAsked) {
  // Each case gives the --color option, the Terminal passed to tool_main and whether the error
  // prefix must be coloured.
  struct Case {
    const char* name;
    const char* option;  // "" for the default, auto
    Terminal terminal;
    bool coloured;
  };
  const Case cases[] = {
      {"auto_terminal", "", {true, false}, true},
      {"auto_terminal_no_color", "--color=auto", {true, true}, false},
      {"auto_pipe", "", {false, false}, false},
      {"always_pipe", "--color=always", {false, true}, true},
      {"never_terminal", "--color=never", {true, false}, false},
  };
  // --forse guarantees a usage error, so only the colouring of that message is tested. The colour
  // option is inserted before it because report options are read even from an unusable line.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"check", "--forse"};
    if (*c.option) args.insert(args.begin() + 1, c.option);
    std::ostringstream out, err;
    EXPECT_EQ(tool_main(args, out, err, c.terminal), 2) << c.name;
    // rfind(text, 0) returns 0 only when err starts with the text, so this is a prefix check; in
    // the coloured form only the "error:" word is wrapped.
    EXPECT_EQ(err.str().rfind(c.coloured ? "scenario_tool: \x1b[01;31merror:\x1b[m unknown option"
                                         : "scenario_tool: error: unknown option",
                              0),
              0u)
        << c.name << ": " << err.str();
  }
}

// The working directory changed for one scope: commands that default to the
// current folder are run where the sources are.
class InFolder {
 public:
  // Switches into dir on construction and restores the previous folder in the destructor. Copying
  // is deleted so that the restore runs once per scope.
  explicit InFolder(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

// What a case's folder holds before the command runs.
enum class Setup {
  Pair,             // valle/: the Valle_Nuova / R100 sources
  PairWarned,       // the same with a slow order at 40030 m: one rounded-position warning
  Compiled,         // the pair and its three binary files
  CompiledHere,     // the same in the current folder itself
  PairHere,         // the sources in the current folder
  TrainNoHyphen,    // the train source named Valle_Nuova_R100.txt
  LineCapital,      // the line source named Valle_Nuova_Linea.txt
};

// A case names its setup, arguments, expected status, stdout's first line and a part of stderr.
// The file paths are relative, resolved in the temporary folder while InFolder is active; an empty
// string skips that check.
struct HabitCase {
  const char* name;
  Setup setup;
  std::vector<std::string> args;
  int status;
  const char* out_first_line;  // exact, or up to a closing "..."
  const char* err_has;         // a part of stderr; "" for an empty stderr
  const char* file_made = "";  // a file that must exist afterwards
  const char* file_absent = "";
};

// Lets gtest print a failing parameter by its name instead of its bytes.
std::ostream& operator<<(std::ostream& os, const HabitCase& c) { return os << c.name; }

// init always runs from root, making either valle/ or the root itself the sources folder. An
// ASSERT_ failing here returns from prepare only, and the test body then continues.
void prepare(Setup setup, const fs::path& root) {
  const bool here = setup == Setup::CompiledHere || setup == Setup::PairHere;
  const std::string dir = here ? "." : "valle";
  {
    InFolder in(root);
    ASSERT_EQ(run_tool({"init", "--route", "Valle_Nuova", "--train", "R100", dir}).status, 0);
  }
  const fs::path folder = here ? root : root / "valle";
  const fs::path train = folder / "Valle_Nuova_R100-.txt";
  // The inserted slow order at 40030 m is what produces the single rounded-position warning. The
  // match includes "\r\n", so it relies on the line ends that init writes.
  if (setup == Setup::PairWarned) {
    spit(train, replaced(slurp(train), "[rallentamenti]\r\n",
                         "[rallentamenti]\r\nrallentamento,   40030,   30,   500,   0,   1,   0\r\n"));
  }
  // Compiling from root with the same dir puts the three binary files beside the sources.
  if (setup == Setup::Compiled || setup == Setup::CompiledHere) {
    InFolder in(root);
    ASSERT_EQ(run_tool({"compile", dir}).status, 0);
  }
  // Both renames come after init, giving names that differ from the expected ones by a hyphen or a
  // capital letter.
  if (setup == Setup::TrainNoHyphen) fs::rename(train, folder / "Valle_Nuova_R100.txt");
  if (setup == Setup::LineCapital) fs::rename(folder / "Valle_Nuova_linea.txt", folder / "Valle_Nuova_Linea.txt");
}

class AuthorHabits : public ::testing::TestWithParam<HabitCase> {};

// The habits authors bring from C compilers and GNU tools, each with its exit
// status and what it prints, run in a folder of their own.
TEST_P(AuthorHabits, ExitStatusAndOutput) {
  // Each case gets a fresh temporary folder, so files made by one case cannot affect another.
  const HabitCase& c = GetParam();
  TempDir tmp;
  prepare(c.setup, tmp.path());
  InFolder in(tmp.path());
  const RunResult r = run_tool(c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  const std::string expected_out = c.out_first_line;
  // A trailing "..." turns the check into a prefix match on the first line. Such text must be
  // longer than three characters, so a bare "..." is compared exactly.
  if (expected_out.size() > 3 && expected_out.compare(expected_out.size() - 3, 3, "...") == 0) {
    EXPECT_EQ(first_line(r.out).rfind(expected_out.substr(0, expected_out.size() - 3), 0), 0u) << r.out;
  } else {
    EXPECT_EQ(first_line(r.out), expected_out) << r.out;
  }
  // An empty err_has demands an empty stderr rather than skipping the check.
  if (std::string(c.err_has).empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_THAT(r.err, HasSubstr(c.err_has));
  }
  if (*c.file_made) {
    EXPECT_TRUE(fs::exists(c.file_made)) << c.file_made;
  }
  if (*c.file_absent) {
    EXPECT_FALSE(fs::exists(c.file_absent)) << c.file_absent;
  }
}

// Shared summary line of a successful check of the valle pair; the warned setup leaves these
// counts unchanged.
const char* const kChecked =
    "checked Valle_Nuova / R100: route 96000 m, 2061 cells, 18 stations, 23 signals, 16 signs; nothing written";

// The -W rows fix precedence. -Werror turns the warning into status 1, and -w silences it.
// -Wno-error=NAME keeps one warning, and -Wno-NAME wins over -Werror=NAME. A named -W after -w
// shows it again. PlotToStandardOutput requires that no file named "-" appears. The refused init
// names leave no x behind. MissingTrain still prints its summary while exiting 2.
const HabitCase kHabits[] = {
    {"WerrorMakesWarningsErrors", Setup::PairWarned, {"check", "-Werror", "valle"}, 1, kChecked,
     "[-Werror=rounded-position]\n"},
    {"WallIsTheDefault", Setup::PairWarned, {"check", "-Wall", "valle"}, 0, kChecked,
     "warning: 40030 m"},
    {"ColourAlwaysMarksTheWarning", Setup::PairWarned, {"check", "--color=always", "valle"}, 0, kChecked,
     "\x1b[01;35mwarning:\x1b[m 40030 m"},
    {"LowerWSilencesAll", Setup::PairWarned, {"check", "-w", "valle"}, 0, kChecked,
     "0 errors, 0 warnings\n"},
    {"WnoErrorKeepsOneAWarning", Setup::PairWarned, {"check", "-Werror", "-Wno-error=rounded-position", "valle"}, 0,
     kChecked, "0 errors, 1 warning\n"},
    {"WnoNameWinsOverWerrorName", Setup::PairWarned,
     {"check", "-Werror=rounded-position", "-Wno-rounded-position", "valle"}, 0, kChecked,
     "0 errors, 0 warnings\n"},
    {"NamedWarningShownDespiteLowerW", Setup::PairWarned, {"check", "-w", "-Wrounded-position", "valle"}, 0,
     kChecked, "0 errors, 1 warning\n"},
    {"UnknownWarningHintLast", Setup::Pair, {"check", "-Wrounded-positon", "valle"}, 2, "",
     "scenario_tool: error: unknown warning 'rounded-positon' in '-Wrounded-positon'; 'scenario_tool help "
     "warnings' lists them; did you mean 'rounded-position'?\n"},
    {"AttachedOutputFolder", Setup::Pair, {"compile", "-oout", "valle"}, 0,
     "compiled Valle_Nuova / R100: route 96000 m, 2061 cells, 18 stations, 23 signals, 16 signs; wrote 3 files to out",
     "0 errors, 0 warnings\n", "out/Valle_Nuova_R100.sim"},
    {"CompileMakesItsOutputFolder", Setup::Pair, {"compile", "-o", "made/deep", "valle"}, 0,
     "compiled Valle_Nuova / R100: route 96000 m, 2061 cells, 18 stations, 23 signals, 16 signs; wrote 3 files to "
     "made/deep",
     "0 errors, 0 warnings\n", "made/deep/Valle_Nuova_linea.dat"},
    {"CompileInTheCurrentFolder", Setup::PairHere, {"compile"}, 0,
     "compiled Valle_Nuova / R100: route 96000 m, 2061 cells, 18 stations, 23 signals, 16 signs; wrote 3 files to .",
     "0 errors, 0 warnings\n", "Valle_Nuova_R100.dat"},
    {"VerifyInTheCurrentFolder", Setup::CompiledHere, {"verify"}, 0, "./Valle_Nuova_R100.sim: ok",
     "3 files verified, 0 mismatches\n"},
    {"PlotInTheCurrentFolder", Setup::CompiledHere, {"plot"}, 0, "wrote ./Valle_Nuova_R100.svg", "",
     "Valle_Nuova_R100.svg"},
    {"PlotToStandardOutput", Setup::Compiled, {"plot", "-o", "-", "valle"}, 0,
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "", "", "-"},
    {"DumpToAFile", Setup::Compiled, {"dump", "-od.txt", "valle/Valle_Nuova_R100.sim"}, 0, "", "", "d.txt"},
    {"HelpHelp", Setup::Pair, {"help", "help"}, 0, "usage: scenario_tool help [COMMAND | warnings]", ""},
    {"VersionWithBuildAndFormats", Setup::Pair, {"--version"}, 0, "scenario_tool 1.2.0", ""},
    {"SarifUsageError", Setup::Pair, {"plot", "--diagnostics=sarif", "a", "b"}, 2,
     "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\",...", ""},
    {"HintEndsTheSentence", Setup::Pair, {"plot", "--ouput", "x.svg"}, 2, "",
     "scenario_tool: error: unknown option '--ouput' (did you mean '--output'?); run 'scenario_tool plot --help' "
     "for the options\n"},
    {"UsageErrorAsJson", Setup::Pair, {"check", "--diagnostics=json", "--werorr"}, 2,
     "{\"file\":\"scenario_tool\",\"line\":0,\"column\":0,\"severity\":\"error\",\"code\":\"usage\","
     "\"message\":\"unknown option '--werorr' (did you mean '--werror'?); run 'scenario_tool check --help' for the "
     "options\"}",
     ""},
    {"IoErrorAsJson", Setup::Pair, {"verify", "--diagnostics", "json", "gone"}, 2,
     "{\"file\":\"scenario_tool\",\"line\":0,\"column\":0,\"severity\":\"error\",\"code\":\"io\","
     "\"message\":\"'gone' does not exist\"}",
     ""},
    {"PathsQuoted", Setup::Pair, {"compile", "no where"}, 2, "",
     "scenario_tool: error: the source directory or file 'no where' does not exist\n"},
    {"EmptyRouteRefused", Setup::Pair, {"init", "--route", "", "x"}, 2, "",
     "scenario_tool: error: --route is empty; give a route name or leave the option out\n", "", "x"},
    {"EscapeInNameShownEscaped", Setup::Pair, {"init", "--train", "R\x1b[2J", "x"}, 2, "",
     "scenario_tool: error: --train 'R\\x1b[2J' holds a character that a file name cannot carry\n", "", "x"},
    {"TrainWithoutHyphenNamed", Setup::TrainNoHyphen, {"check", "valle"}, 2, "",
     "scenario_tool: error: 'valle' holds no train source for route Valle_Nuova (Valle_Nuova_<train>-.txt); did "
     "you mean 'Valle_Nuova_R100.txt'? The compiler reads it only when it is named 'Valle_Nuova_R100-.txt'\n"},
    {"MissingTrainExitsTwoWithTheHint", Setup::TrainNoHyphen, {"check", "--train", "R100", "valle"}, 2,
     "checked Valle_Nuova / R100: route 96000 m, 2061 cells, 0 stations, 0 signals, 16 signs; nothing written",
     "valle/Valle_Nuova_R100-.txt: note: did you mean 'Valle_Nuova_R100.txt'?"},
    {"LineInAnotherCaseNamed", Setup::LineCapital, {"compile", "valle"}, 2, "",
     "scenario_tool: error: 'valle' holds no line source (<route>_linea.txt); did you mean "
     "'Valle_Nuova_Linea.txt'? The compiler reads it only when it is named 'Valle_Nuova_linea.txt'\n"},
    {"MissingLineExitsTwoWithTheHint", Setup::LineCapital, {"compile", "--route", "Valle_Nuova", "valle"}, 2, "",
     "valle/Valle_Nuova_linea.txt: note: did you mean 'Valle_Nuova_Linea.txt'?"},
};

// The generator uses each case's name as the test name, so names must be unique and consist only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLine, AuthorHabits, ::testing::ValuesIn(kHabits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario::tool
