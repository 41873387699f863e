// The layout of every command's option list in its help: long names in one column, help texts in another.
#include <gtest/gtest.h>

#include <algorithm>

#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;

class HelpLayout : public ::testing::TestWithParam<const char*> {};

// Under "Options:", an option with a short name reads "  -v, --verbose" and
// one without reads "      --route NAME": both long names start in column
// 7, and each help text starts in column 29 (or two blanks after a longer
// option), its second line under its first.
TEST_P(HelpLayout, OptionsLineUp) {
  const RunResult r = run_tool({"help", GetParam()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  const auto options = std::find(lines.begin(), lines.end(), "Options:");
  ASSERT_NE(options, lines.end()) << r.out;
  int seen = 0;
  for (auto it = options + 1; it != lines.end() && !it->empty(); ++it) {
    const std::string& line = *it;
    ASSERT_GE(line.size(), 29u) << line;
    if (line.substr(0, 28) == std::string(28, ' ')) {
      EXPECT_NE(line[28], ' ') << "a help text's second line starts under its first: " << line;
      continue;
    }
    ++seen;
    const bool short_name = line[2] == '-';
    EXPECT_EQ(line.substr(0, 6), short_name ? "  -" + std::string(1, line[3]) + ", " : std::string(6, ' ')) << line;
    EXPECT_EQ(line.substr(6, 2), "--") << line;
    const std::size_t option_end = line.find("  ", 8);
    ASSERT_NE(option_end, std::string::npos) << line;
    EXPECT_EQ(line.find_first_not_of(' ', option_end), std::max<std::size_t>(28, option_end + 2)) << line;
  }
  EXPECT_GE(seen, 2) << r.out;
}

// The usage line comes first and alone, a blank line under it, then the
// paragraph that says what the command does.
TEST_P(HelpLayout, UsageLineThenABlankLine) {
  const RunResult r = run_tool({"help", GetParam()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("usage: scenario_tool " + std::string(GetParam()) + " ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "") << r.out;
  EXPECT_NE(lines[2], "") << r.out;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, HelpLayout,
                         ::testing::Values("init", "check", "compile", "verify", "dump", "plot", "decompile", "diff"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace scenario::tool
