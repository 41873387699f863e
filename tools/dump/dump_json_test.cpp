// dump --json of each of the small pair's three files, whole, against golden files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tool_test_support.h"

#include "content/golden_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;

// The small good pair, compiled once.
const fs::path& compiled_fixture() {
  static TempDir dir;
  static const bool compiled = [] {
    copy_dir(fixture("ok"), dir.path());
    return run_tool({"compile", dir.path().string()}).status == 0;
  }();
  if (!compiled) throw std::runtime_error("the fixture did not compile");
  return dir.path();
}

class DumpJson : public ::testing::TestWithParam<const char*> {};

// Every field of every row, cell, run and plan sample as a program reading
// the JSON sees it: names, kinds, each value under its own key.
TEST_P(DumpJson, IsTheGoldenFile) {
  const std::string file = GetParam();
  const RunResult r = run_tool({"dump", "--json", (compiled_fixture() / file).string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string golden_name = "tool/dump_" + file + ".json";
  const ::testing::AssertionResult same = golden::matches(golden_name, r.out);
  EXPECT_TRUE(same);
  if (!same && fs::exists(golden::path_of(golden_name))) {
    // One long line differs; the fields that changed, as a JSON patch from the golden file.
    const nlohmann::json patch = nlohmann::json::diff(nlohmann::json::parse(slurp(golden::path_of(golden_name))),
                                                      nlohmann::json::parse(r.out));
    ADD_FAILURE() << "changed: " << patch.dump().substr(0, 2000);
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeFiles, DumpJson, ::testing::Values("Prova_T1.sim", "Prova_T1.dat", "Prova_linea.dat"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == '.' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace scenario::tool
