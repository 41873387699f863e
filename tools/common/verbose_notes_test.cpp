// What -v adds to each message: the status and position of an error, and nothing to a note that carries no code.
#include <gtest/gtest.h>

#include "tool_test_support.h"

namespace scenario::tool {
namespace {

using namespace testing;

// A train source saved without its '-': the missing source is an error with
// its status code, and the did-you-mean note under it has no code to show,
// so -v leaves it as the plain text prints it.
TEST(VerboseMessages, ANoteWithoutACodeGetsNoBrackets) {
  TempDir tmp;
  copy_dir(fixture("ok"), tmp.path());
  fs::rename(tmp.path() / "Prova_T1-.txt", tmp.path() / "Prova_T1.txt");
  const std::string wanted = (tmp.path() / "Prova_T1-.txt").string();
  const std::string note = wanted + ": note: did you mean 'Prova_T1.txt'? The compiler reads it only when it is "
                                    "named 'Prova_T1-.txt'";

  const RunResult verbose = run_tool({"check", "-v", "--train", "T1", tmp.path().string()});
  EXPECT_EQ(verbose.status, 2);
  EXPECT_EQ(lines_of(verbose.err),
            (std::vector<std::string>{wanted + ": error: the train source does not exist [status 25, position 0]", note,
                                      "1 error, 0 warnings"}))
      << verbose.err;

  const RunResult plain = run_tool({"check", "--train", "T1", tmp.path().string()});
  EXPECT_EQ(lines_of(plain.err),
            (std::vector<std::string>{wanted + ": error: the train source does not exist", note, "1 error, 0 warnings"}))
      << plain.err;
}

}  // namespace
}  // namespace scenario::tool
