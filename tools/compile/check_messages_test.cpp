// What check prints for sources that end, repeat or reach in unusual ways: the exact messages, their places and the exit status.
#include <gtest/gtest.h>

#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;

// A folder holding one pair named Prova / T1 with the given texts.
struct Pair {
  TempDir dir;
  Pair(const std::string& line, const std::string& train) {
    spit(dir.path() / "Prova_linea.txt", line);
    spit(dir.path() / "Prova_T1-.txt", train);
  }
  std::string file(const char* name) const { return (dir.path() / name).string(); }
  std::vector<std::string> args(std::vector<std::string> options) const {
    options.insert(options.begin(), "check");
    options.push_back(dir.path().string());
    return options;
  }
};

// The stamp guard on a route of one cell: the slow order's end lands in
// cell 1, and the error names the slow order that put it there, not the
// compiler's own speed marks.
TEST(CheckMessages, StampGuardOnAOneCellRouteStandsAtTheSlowOrder) {
  const Pair pair("[generale]\r\nlunghezza percorso, -6950\r\n[fine]\r\n",
                  "[generale]\r\n[rallentamenti]\r\nrallentamento, -50, 30, 50, 0, 0, 0\r\n[fine]\r\n");
  const RunResult r = run_tool(pair.args({"--no-line"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.err), (std::vector<std::string>{
                                 pair.file("Prova_linea.txt") + ":2:21: error: the route's length, field 1, is -6950 m; "
                                                                "a route's length cannot be negative",
                                 "  lunghezza percorso, -6950",
                                 "                      ^",
                                 pair.file("Prova_T1-.txt") + ":3:16: error: the stamp guard stops the generator with "
                                                              "\" Errore n. 1250\": the slow order at -50 m (the slow "
                                                              "order's start, field 1) puts a slow-order end into cell "
                                                              "1, which is reserved for the check codes; place it "
                                                              "further along the route",
                                 "  rallentamento, -50, 30, 50, 0, 0, 0",
                                 "                 ^",
                                 "2 errors, 0 warnings",
                             }))
      << r.err;
}

// A speed row cut after its position on the file's last line: with a line
// end after it the message says the file ends there; without one the reader
// says it ran out before the speed.
struct LastLineCase {
  const char* name;
  const char* ending;
  std::string message;
};

void PrintTo(const LastLineCase& c, std::ostream* os) { *os << c.name; }

class ShortLastRecord : public ::testing::TestWithParam<LastLineCase> {};

TEST_P(ShortLastRecord, SaysTheFileEndsWhereTheSpeedBelongs) {
  const LastLineCase& c = GetParam();
  const Pair pair("[generale]\r\nlunghezza percorso, 2000\r\n[fine]\r\n",
                  "[generale]\r\n[vel_limite]\r\nvelocita, 0, 80\r\nvelocita, 0" + std::string(c.ending));
  const RunResult r = run_tool(pair.args({"--no-line"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.err), (std::vector<std::string>{pair.file("Prova_T1-.txt") + ":4:12: error: " + c.message,
                                                      "  velocita, 0", "             ^", "1 error, 0 warnings"}))
      << r.err;
}

const std::string kLineEndsThere =
    "this speed limit record is short: its line ends after the speed limit's position, field 1, so the speed limit "
    "in km/h, field 2, is missing; the file ends there";

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ShortLastRecord,
    ::testing::Values(LastLineCase{"cr_lf", "\r\n", kLineEndsThere}, LastLineCase{"lf", "\n", kLineEndsThere},
                      LastLineCase{"none", "",
                                   "this speed limit record is short: its line holds 1 of its 2 fields after the "
                                   "keyword, so a field is missing; the file ends before the speed limit in km/h, "
                                   "field 2; the compiler stops reading here"}),
    [](const auto& info) { return std::string(info.param.name); });

// A background has no position along the route: a number past the route's
// end is no past-end warning, while a curve there is one.
TEST(CheckMessages, PastTheEndWarnsOfPositionsOnly) {
  const std::string train = "[generale]\r\n[vel_limite]\r\nvelocita, 0, 80\r\n[fine]\r\n";
  const Pair background("[generale]\r\nlunghezza percorso, 2000\r\nsfondo uno, 2500\r\n[fine]\r\n", train);
  const RunResult quiet = run_tool(background.args({}));
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "0 errors, 0 warnings\n") << quiet.err;

  const Pair curve("[generale]\r\nlunghezza percorso, 2000\r\nsfondo uno, 2500\r\n[curve]\r\ncurvad5, 2500, 500\r\n"
                   "[fine]\r\n",
                   train);
  const RunResult warned = run_tool(curve.args({}));
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(first_line(warned.err), curve.file("Prova_linea.txt") +
                                        ":5:10: warning: the curve at 2500 m lies past the route's end at 2000 m; the "
                                        "compiler accepts it because the train cells run on 7000 m beyond the end "
                                        "[-Wpast-end]")
      << warned.err;
  EXPECT_EQ(lines_of(warned.err).back(), "0 errors, 1 warning") << warned.err;
}

// Two route lengths, each broken its own way: the negative length's error
// does not swallow the later record's, which stands at another place.
TEST(CheckMessages, EachBrokenRouteLengthHasItsOwnError) {
  const Pair pair("[generale]\r\nlunghezza percorso, -100\r\nlunghezza percorso, xyz\r\n[fine]\r\n",
                  "[generale]\r\n[vel_limite]\r\nvelocita, 0, 80\r\n[fine]\r\n");
  const RunResult r = run_tool(pair.args({}));
  EXPECT_EQ(r.status, 1);
  const std::string line = pair.file("Prova_linea.txt");
  EXPECT_EQ(lines_of(r.err), (std::vector<std::string>{
                                 line + ":2:21: error: the route's length, field 1, is -100 m; a route's length cannot "
                                        "be negative",
                                 "  lunghezza percorso, -100",
                                 "                      ^",
                                 line + ":3:21: error: the route's length, field 1, holds 'xyz', which is not a number "
                                        "(a 32-bit number expected); the compiler stops reading here",
                                 "  lunghezza percorso, xyz",
                                 "                      ^",
                                 "2 errors, 0 warnings",
                             }))
      << r.err;
}

}  // namespace
}  // namespace scenario::tool
