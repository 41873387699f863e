// memo_rallentamento: slow-order cells, refusals 17 to 20 and bounds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/failure.h"
#include "placement/placement.h"

namespace scenario {
namespace {

class MemoRallentamento : public testing::Test {
 protected:
  // Cells run from 0 to 2060 for every test.
  void SetUp() override { crea_celle(s, 96000); }
  CompileState s;
};

TEST_F(MemoRallentamento, NearTheOriginNoWarningAndNoApproachCells) {
  auto want = s.scenario.TrainCells;
  // The start at 1000 m takes cell 21 and the end at 1500 m takes cell 31. Word2 stays 0 because
  // d_v is 0.
  want[21] = TrainCell{.Kind = kind::kSlowStart, .Word1 = 60, .Word3 = 7};
  want[31] = TrainCell{.Kind = kind::kSlowEnd, .Word1 = 60, .Word3 = 7};
  // 1000 is not above 1500, so no warning is placed, and the approach cells are skipped even
  // though f_ta is 1.
  memo_rallentamento(s, RecordAt{}, 1000, 60, 500, 7, 1, 0);
  EXPECT_EQ(s.report.StatusCode, 0);
  EXPECT_EQ(s.scenario.TrainCells, want);
}

TEST_F(MemoRallentamento, AtExactly1500ThereIsNoWarning) {
  // Only positions above 1500 get a warning; here it would have gone to cell 7 (300 m), which
  // stays empty.
  memo_rallentamento(s, RecordAt{}, 1500, 60, 500, 7, 1, 9);
  EXPECT_EQ(cell_at(s, 31).Kind, kind::kSlowStart);
  for (int c = 0; c < 31; ++c) EXPECT_EQ(cell_at(s, c), TrainCell{}) << "cell " << c;
}

TEST_F(MemoRallentamento, ZeroLengthEndsAsAStart) {
  // With length 0 the end and the start share cell 21. The end is written first, so the start's
  // kind wins, and both writes set Word1 60 and Word2 5.
  memo_rallentamento(s, RecordAt{}, 1000, 60, 0, 0, 0, 5);
  EXPECT_EQ(cell_at(s, 21), (TrainCell{.Kind = kind::kSlowStart, .Word1 = 60, .Word2 = 5}));
  EXPECT_EQ(cell_at(s, 22), TrainCell{});
}

TEST_F(MemoRallentamento, FullSlowOrderWithWarningAndApproachCells) {
  auto want = s.scenario.TrainCells;
  // 5000 m gives start cell 101. The end at 6000 m gives cell 121 and the warning at 3800 m gives
  // cell 77, with the nearest approach cell at 76.
  want[101] = TrainCell{.Kind = kind::kSlowStart, .Word1 = 40, .Word2 = 9, .Word3 = 2};
  want[121] = TrainCell{.Kind = kind::kSlowEnd, .Word1 = 40, .Word2 = 9, .Word3 = 2};
  want[77] = TrainCell{.Kind = kind::kSlowWarning, .Word1 = 40, .Word2 = 9};
  // Approach cells 76 down to 73 carry 1 to 4. Because d_v is nonzero, Word2 repeats the same
  // number.
  for (std::int16_t n = 1; n <= 4; ++n) {
    want[77 - n] = TrainCell{.Kind = kind::kSlowApproach, .Word1 = n, .Word2 = n};
  }
  memo_rallentamento(s, RecordAt{}, 5000, 40, 1000, 2, 1, 9);
  EXPECT_EQ(s.report.StatusCode, 0);
  EXPECT_EQ(s.scenario.TrainCells, want);
}

TEST_F(MemoRallentamento, ZeroDvLeavesWord2AndNoApproachWithoutSwitch) {
  // A range marker counts as free, so the start replaces its kind but keeps its Word2 of 3 (d_v is
  // 0) and its RangeType.
  cell_at(s, 101) = TrainCell{.Kind = kind::kRangeMarker, .Word2 = 3, .RangeType = 1};
  memo_rallentamento(s, RecordAt{}, 5000, 40, 1000, 2, 1, 0);
  EXPECT_EQ(cell_at(s, 101), (TrainCell{.Kind = kind::kSlowStart, .Word1 = 40, .Word2 = 3, .Word3 = 2, .RangeType = 1}));
  // With d_v 0, the approach cell's Word2 also stays 0.
  EXPECT_EQ(cell_at(s, 76), (TrainCell{.Kind = kind::kSlowApproach, .Word1 = 1}));

  CompileState t;
  crea_celle(t, 96000);
  // With f_ta 0 the warning is still placed, but no approach cells are.
  memo_rallentamento(t, RecordAt{}, 5000, 40, 1000, 2, 0, 9);
  EXPECT_EQ(cell_at(t, 77).Kind, kind::kSlowWarning);
  EXPECT_EQ(cell_at(t, 76), TrainCell{});
}

TEST_F(MemoRallentamento, WideValuesKeepTheirLowBits) {
  // Only the low 16 bits are stored: 65536 + 40 gives 40, -65536 + 2 gives 2 and 131072 + 9 gives
  // 9.
  memo_rallentamento(s, RecordAt{}, 5000, 65536 + 40, 1000, -65536 + 2, 0, 65536 * 2 + 9);
  EXPECT_EQ(cell_at(s, 101), (TrainCell{.Kind = kind::kSlowStart, .Word1 = 40, .Word2 = 9, .Word3 = 2}));
}

struct RefusalCase {
  std::int32_t taken_cell;
  std::int32_t want_code;
};

TEST_F(MemoRallentamento, TakenCellsAreRefusedAndNothingIsWritten) {
  // The warning, start and end cells are all checked before any write, and the code reported
  // follows the first taken cell in that order.
  const RefusalCase cases[] = {{77, 17}, {101, 18}, {121, 19}};
  for (const auto& c : cases) {
    CompileState t;
    crea_celle(t, 96000);
    cell_at(t, c.taken_cell).Kind = kind::kSignal;
    const auto before = t.scenario.TrainCells;
    memo_rallentamento(t, RecordAt{}, 5000, 40, 1000, 2, 1, 9);
    EXPECT_EQ(t.report.StatusCode, c.want_code) << "cell " << c.taken_cell;
    EXPECT_EQ(t.scenario.TrainCells, before) << "cell " << c.taken_cell;
  }
}

TEST_F(MemoRallentamento, TakenApproachCellRefusesWith20AfterTheMainCells) {
  // The approach cells are checked only after the main cells are written. Those main cells
  // therefore stay, while every free approach cell stays empty.
  for (std::int32_t taken = 73; taken <= 76; ++taken) {
    CompileState t;
    crea_celle(t, 96000);
    cell_at(t, taken).Kind = kind::kStop;
    memo_rallentamento(t, RecordAt{}, 5000, 40, 1000, 2, 1, 9);
    EXPECT_EQ(t.report.StatusCode, 20) << "cell " << taken;
    EXPECT_EQ(cell_at(t, 101).Kind, kind::kSlowStart);
    EXPECT_EQ(cell_at(t, 121).Kind, kind::kSlowEnd);
    EXPECT_EQ(cell_at(t, 77).Kind, kind::kSlowWarning);
    for (std::int32_t c = 73; c <= 76; ++c) {
      EXPECT_EQ(cell_at(t, c).Kind, c == taken ? kind::kStop : 0) << "cell " << c << " taken " << taken;
    }
  }
}

TEST_F(MemoRallentamento, EndPastTheLastCellFailsAndWritesNothing) {
  const auto before = s.scenario.TrainCells;
  try {
    // The start at 102900 m is cell 2059, but the end at 103000 m is cell 2061. The throw comes
    // during the checks, before any write.
    memo_rallentamento(s, RecordAt{}, 102900, 40, 100, 0, 0, 0);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "the end of the slow order at 102900 m needs train cells 2061..2061, outside 0..2060");
  }
  EXPECT_EQ(s.scenario.TrainCells, before);
  // An end at 102950 m falls in cell 2060.
  memo_rallentamento(s, RecordAt{}, 102900, 40, 50, 0, 0, 0);  // ends in the last cell
  EXPECT_EQ(cell_at(s, 2060).Kind, kind::kSlowEnd);
}

TEST_F(MemoRallentamento, StartBeforeCell0Fails) {
  // A start at -200 m maps below cell 0, so the bounds check throws.
  EXPECT_THROW(memo_rallentamento(s, RecordAt{}, -200, 40, 1000, 0, 0, 0), Failure);
}

}  // namespace
}  // namespace scenario
