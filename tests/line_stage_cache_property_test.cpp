// Typing in the train source of a generated route: each compile through the line stage cache equals a compile from nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "compiler/compile.h"
#include "compiler/compile_result_test_support.h"
#include "route_generator.h"

namespace scenario {
namespace {

constexpr std::int32_t kRouteKm = 30;
constexpr int kEdits = 150;
constexpr std::uint32_t kSeed = 20240611;

// What an author types: digits, separators, line ends, letters of the
// keywords and a comment mark.
constexpr std::string_view kTyped = "0123456789, -\r\nasegnlzio[]";

// One character typed over, typed in or deleted at a random place.
void edit(std::string& text, std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> place(0, text.empty() ? 0 : text.size() - 1);
  std::uniform_int_distribution<std::size_t> typed(0, kTyped.size() - 1);
  const std::size_t at = place(random);
  switch (random() % 3) {
    case 0:
      if (!text.empty()) text[at] = kTyped[typed(random)];
      break;
    case 1:
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), kTyped[typed(random)]);
      break;
    default:
      if (!text.empty()) text.erase(at, 1);
      break;
  }
}

CompileResult compile_texts(const std::string& line, const std::string& train, LineStageCache* cache) {
  SourceFiles sources = SourceFiles::in_memory(line, train);
  return compile(ScenarioNames{"Rotta", "T1"}, CompileOptions{.line_plan = true, .account = true, .line_stage = cache},
                 sources);
}

TEST(LineStageCacheProperty, EveryTrainEditCompilesAsFromNothing) {
  const bench::GeneratedSources route = bench::generate_sources(kRouteKm);
  std::mt19937 random(kSeed);
  LineStageCache cache;
  std::string train = route.train;
  for (int i = 0; i < kEdits; ++i) {
    edit(train, random);
    SCOPED_TRACE("edit " + std::to_string(i) + " of the train source");
    test_support::expect_same_result(compile_texts(route.line, train, &cache),
                                     compile_texts(route.line, train, nullptr));
    if (testing::Test::HasFailure()) break;
  }
  // Only the first compile ran the line pass.
  EXPECT_EQ(cache.reuses, static_cast<std::uint64_t>(kEdits - 1));
}

}  // namespace
}  // namespace scenario
