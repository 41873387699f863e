// Tests of the route and train a train source's file name gives when check is handed that one file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;

struct NamingCase {
  const char* name;
  const char* train_file;               // the built-in train source, saved under this name
  std::vector<const char*> line_files;  // the built-in line source, saved under each of these names
  int status;
  std::string first_out;  // the first line check prints
  std::string first_err;  // the first line of its diagnostics, after the folder; "" when there are none
};

std::ostream& operator<<(std::ostream& os, const NamingCase& c) { return os << c.name; }

class TrainSourceNames : public ::testing::TestWithParam<NamingCase> {};

TEST_P(TrainSourceNames, CheckNamesTheRouteAndTrainTheFileNameGives) {
  const NamingCase& c = GetParam();
  TempDir tmp;
  spit(tmp.path() / c.train_file, render_lines(righe_treno()));
  for (const char* f : c.line_files) spit(tmp.path() / f, render_lines(righe_linea()));
  const RunResult r = run_tool({"check", (tmp.path() / c.train_file).string()});
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(first_line(r.out), c.first_out);
  if (c.first_err.empty()) {
    EXPECT_EQ(r.err, "0 errors, 0 warnings\n");
  } else {
    EXPECT_EQ(first_line(r.err), (tmp.path() / c.first_err).string());
  }
}

const std::string kWhole = ": route 96000 m, 2061 cells, 18 stations, 23 signals, 16 signs; nothing written";
const char kTrain[] = "Val_Rossa_R31708-.txt";

const NamingCase kNamings[] = {
    // Without a line source beside it, the route runs up to the name's last "_": a route's name may hold "_".
    {"route_up_to_the_last_underscore", kTrain, {}, 2, "checked Val_Rossa / R31708: compile would write no file",
     "Val_Rossa_linea.txt: error: the line source does not exist"},
    {"its_own_line_source_beside", kTrain, {"Val_Rossa_linea.txt"}, 0, "checked Val_Rossa / R31708" + kWhole, ""},
    // A line source beside it that matches a shorter prefix: that route, and the rest is the train.
    {"a_shorter_route_beside", kTrain, {"Val_linea.txt"}, 0, "checked Val / Rossa_R31708" + kWhole, ""},
    // Both beside it: the longest prefix wins.
    {"the_longest_route_beside", kTrain, {"Val_linea.txt", "Val_Rossa_linea.txt"}, 0,
     "checked Val_Rossa / R31708" + kWhole, ""},
};

INSTANTIATE_TEST_SUITE_P(Files, TrainSourceNames, ::testing::ValuesIn(kNamings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario::tool
