// A compile that starts from the state a cache kept after the line pass gives what a compile from nothing gives.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "compiler/compile.h"
#include "compiler/compile_result_test_support.h"
#include "content/text_writer.h"
#include "content/writers.h"

namespace scenario {
namespace {

using test_support::expect_same_result;

const ScenarioNames kNames{"Prova", "T1"};

std::string linea(const std::string& body, const std::string& length = "96000") {
  return "[generale]\r\nlunghezza percorso, " + length + "\r\n[curve]\r\n" + body + "[fine]\r\n";
}

std::string treno(const std::string& records) { return "[generale]\r\n" + records + "[fine]\r\n"; }

const std::string kStation = "stazione, 0, 12, 500, 1, 0, 0, 4,1,0, 2,1,1, 1, 8, 7, 0, PRIMA\r\n";
const std::string kCurves = "curvad4, 1000, 1500\r\npendenza, 2000, 5\r\ncurvas2, 4000, 800\r\n";

// One compile: the names, the options and the two texts (absent: no file).
struct Input {
  ScenarioNames names = kNames;
  bool line_plan = true;
  bool account = true;
  std::optional<std::string> line{};
  std::optional<std::string> train{};
};

// A first compile fills the cache; the second, through the cache, must give
// what it gives without one, and start from the kept state only when `reused`.
struct CacheCase {
  const char* name;
  Input first;
  Input second;
  bool reused;
};

void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

// The result of a run and which of its texts are still there afterwards.
struct Outcome {
  CompileResult result;
  bool line_left = false;
  bool train_left = false;
};

Outcome compile_run(const Input& in, LineStageCache* cache) {
  SourceFiles sources = SourceFiles::in_memory(in.line, in.train);
  Outcome o;
  o.result = compile(in.names, CompileOptions{.line_plan = in.line_plan, .account = in.account, .line_stage = cache},
                     sources);
  o.line_left = sources.exists(SourceId::Line);
  o.train_left = sources.exists(SourceId::Train);
  return o;
}

class LineStageReuse : public testing::TestWithParam<CacheCase> {};

TEST_P(LineStageReuse, GivesWhatAFreshCompileGives) {
  const CacheCase& c = GetParam();
  LineStageCache cache;
  const Outcome first = compile_run(c.first, &cache);
  expect_same_result(first.result, compile_run(c.first, nullptr).result);
  ASSERT_EQ(cache.reuses, 0u);

  const Outcome cached = compile_run(c.second, &cache);
  const Outcome fresh = compile_run(c.second, nullptr);
  EXPECT_EQ(cache.reuses, c.reused ? 1u : 0u);
  expect_same_result(cached.result, fresh.result);
  EXPECT_EQ(cached.line_left, fresh.line_left);
  EXPECT_EQ(cached.train_left, fresh.train_left);

  // The kept state is left as it was: the same compile again gives the same.
  const Outcome again = compile_run(c.second, &cache);
  EXPECT_EQ(cache.reuses, c.reused ? 2u : 1u);
  expect_same_result(again.result, fresh.result);
}

const std::string kLine = linea(kCurves);
const std::string kChainageNotWhole =
    "[generale]\r\nlunghezza percorso, 96000\r\nprogressiva chilometrica uno, 125, 0, 0\r\n[x]\r\n[fine]\r\n";
const std::string kBoardInCellOne = linea("indicatori_vmax, 10, 80, 80, 80, 0, , , , 0\r\n");

INSTANTIATE_TEST_SUITE_P(
    Cases, LineStageReuse,
    testing::Values(
        CacheCase{"OtherTrainText", {.line = kLine, .train = treno(kStation)},
                  {.line = kLine, .train = treno(kStation + "segnale, 10700, 1, 2, 3, 4\r\n")}, true},
        CacheCase{"TrainTextWithAnError", {.line = kLine, .train = treno(kStation)},
                  {.line = kLine, .train = treno("orologio, 8 99999 30\r\n")}, true},
        CacheCase{"BuiltInPair", {.line = render_lines(righe_linea()), .train = treno("")},
                  {.line = render_lines(righe_linea()), .train = render_lines(righe_treno())}, true},
        CacheCase{"ChangedLineText", {.line = kLine, .train = treno(kStation)},
                  {.line = linea("curvad4, 1000, 1600\r\n"), .train = treno(kStation)}, false},
        CacheCase{"OneByteLonger", {.line = kLine, .train = treno(kStation)},
                  {.line = kLine + " ", .train = treno(kStation)}, false},
        // A runtime failure in the line pass deletes both texts; the train
        // pass never runs.
        CacheCase{"LineFailure", {.line = linea("montagna, 100, due, 11\r\n"), .train = treno("")},
                  {.line = linea("montagna, 100, due, 11\r\n"), .train = treno(kStation)}, true},
        // A failure in the train pass that follows from a negative route
        // length is put on the line source's length record.
        CacheCase{"TrainFailureOnTheRouteLength", {.line = linea("", "-5000"), .train = treno("")},
                  {.line = linea("", "-5000"), .train = treno("segnale, 90000, 1, 2, 3, 4\r\n")}, true},
        // The train pass finds a chainage row not whole and puts it on the
        // line source's record, which the line pass noted.
        CacheCase{"ChainageNotWhole", {.line = kChainageNotWhole, .train = treno("")},
                  {.line = kChainageNotWhole, .train = treno(kStation)}, true},
        // The stamp guard names the line source's record that wrote cell 1.
        CacheCase{"GuardAtALineRecord", {.line = kBoardInCellOne, .train = treno("")},
                  {.line = kBoardInCellOne, .train = treno(kStation)}, true},
        // A refused record stops the compile: the train text stays unread.
        CacheCase{"LineStopsTheCompile",
                  {.line = linea("indicatori_vmax, 550, 80, 80, 80, 0, , , , 0\r\ncartello_indicatore, 550, (x)\r\n"),
                   .train = treno("")},
                  {.line = linea("indicatori_vmax, 550, 80, 80, 80, 0, , , , 0\r\ncartello_indicatore, 550, (x)\r\n"),
                   .train = treno(kStation)},
                  true},
        CacheCase{"RouteTooLong", {.line = linea("", "1000001"), .train = treno("")},
                  {.line = linea("", "1000001"), .train = treno(kStation)}, true},
        CacheCase{"NoTrainText", {.line = kLine, .train = treno(kStation)}, {.line = kLine}, true},
        CacheCase{"NoLineText", {.train = treno("")}, {.train = treno(kStation)}, true},
        CacheCase{"LineTextGone", {.line = kLine, .train = treno(kStation)}, {.train = treno(kStation)}, false},
        CacheCase{"LineTextBack", {.train = treno(kStation)}, {.line = kLine, .train = treno(kStation)}, false},
        CacheCase{"AccountOff", {.account = true, .line = kLine, .train = treno("")},
                  {.account = false, .line = kLine, .train = treno(kStation)}, false},
        CacheCase{"AccountOffBoth", {.account = false, .line = kLine, .train = treno("")},
                  {.account = false, .line = kLine, .train = treno(kStation)}, true},
        CacheCase{"PlanOff", {.line_plan = true, .line = kLine, .train = treno("")},
                  {.line_plan = false, .line = kLine, .train = treno(kStation)}, false},
        CacheCase{"PlanOffBoth", {.line_plan = false, .line = kLine, .train = treno("")},
                  {.line_plan = false, .line = kLine, .train = treno(kStation)}, true},
        CacheCase{"OtherRouteName", {.line = kLine, .train = treno("")},
                  {.names = {"Altra", "T1"}, .line = kLine, .train = treno("")}, false},
        CacheCase{"OtherTrainCode", {.line = kLine, .train = treno("")},
                  {.names = {"Prova", "T2"}, .line = kLine, .train = treno("")}, false}),
    [](const testing::TestParamInfo<CacheCase>& i) { return std::string(i.param.name); });

// The plan of a compile that started from the kept state is the kept one,
// shared, not a copy; a changed line text gets a plan of its own, and the
// results handed out before keep theirs.
TEST(LineStageReuse, SharesThePlanUntilTheLineTextChanges) {
  LineStageCache cache;
  const Input a{.line = kLine, .train = treno("")};
  const Input b{.line = kLine, .train = treno(kStation)};
  const Input changed{.line = linea("curvad4, 1000, 1600\r\n"), .train = treno(kStation)};
  const CompileResult first = compile_run(a, &cache).result;
  const CompileResult second = compile_run(b, &cache).result;
  EXPECT_EQ(second.scenario.LineCells.values(0).data(), first.scenario.LineCells.values(0).data());
  const CompileResult third = compile_run(changed, &cache).result;
  EXPECT_NE(third.scenario.LineCells.values(0).data(), first.scenario.LineCells.values(0).data());
  expect_same_result(second, compile_run(b, nullptr).result);
  expect_same_result(third, compile_run(changed, nullptr).result);
}

}  // namespace
}  // namespace scenario
