// elabora_celle: speed marks behind warnings, around slow orders and after them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/failure.h"
#include "placement/post_processing.h"

namespace scenario {
namespace {

// A mark is kind 12 with speed 180; capping a higher speed also yields exactly this cell.
constexpr TrainCell kMark{.Kind = kind::kReductionValue, .Word1 = 180};

// A route with cells 0 to 200 (3000 m + 7000 m).
class ElaboraCelle : public testing::Test {
 protected:
  // Cells run from 0 to 200, and the pass starts only from cells 1 to 198.
  void SetUp() override { crea_celle(s, 3000); }

  // Replaces the whole cell, clearing any earlier fields.
  void put(std::int32_t i, std::uint8_t k, std::int16_t word1 = 0) { cell_at(s, i) = TrainCell{.Kind = k, .Word1 = word1}; }
  // A slow order from start to end at a speed, as the placement leaves it.
  void slow_order(std::int32_t start, std::int32_t end, std::int16_t speed) {
    // The end is written before the start, so a shared cell ends up as a start, as the placement
    // leaves it. Both cells carry the speed, but the pass reads only the start's.
    put(end, kind::kSlowEnd, speed);
    put(start, kind::kSlowStart, speed);
  }
  // The array as it is now, with marks added at the given cells.
  std::vector<TrainCell> with_marks(std::initializer_list<std::int32_t> cells) {
    std::vector<TrainCell> want = s.scenario.TrainCells;
    for (std::int32_t c : cells) want[static_cast<std::size_t>(c)] = kMark;
    return want;
  }

  CompileState s;
};

struct WarningCase {
  const char* name;
  TrainCell cell5, cell4;
  TrainCell want5, want4;
  std::int32_t want_status;
};

TEST_F(ElaboraCelle, SignalBehindAWarningGetsAMarkOrACap) {
  const TrainCell empty{}, signal{.Kind = kind::kSignal}, board{.Kind = kind::kSpeedBoard};
  const TrainCell r60{.Kind = kind::kReductionValue, .Word1 = 60};
  const TrainCell r250{.Kind = kind::kReductionValue, .Word1 = 250};
  const TrainCell marker{.Kind = kind::kRangeMarker, .RangeType = 1};
  // The warning is at cell 10 and the signal at cell 6, so the mark goes to cell 5 or 4. A free
  // cell, nearer first, is preferred over capping an existing mark, and a range marker counts as
  // free. Where cell 4 holds a signal, that signal is also within reach and gets its own mark in
  // cell 3, which these checks do not inspect. A failure reports code 11 at cell 6, which is 300
  // m.
  const WarningCase cases[] = {
      {"both free: the nearer", empty, empty, kMark, empty, 0},
      {"range marker is free", marker, empty, {.Kind = 12, .Word1 = 180, .RangeType = 1}, empty, 0},
      {"nearer taken: the farther", board, empty, board, kMark, 0},
      {"mark 60 kept", r60, signal, r60, signal, 0},
      {"mark 250 capped", r250, signal, kMark, signal, 0},
      {"farther mark capped", board, r250, board, kMark, 0},
      {"free farther wins over a nearer mark", r250, empty, r250, kMark, 0},
      {"nothing possible", board, signal, board, signal, 11},
  };
  for (const auto& c : cases) {
    CompileState t;
    crea_celle(t, 3000);
    cell_at(t, 10).Kind = kind::kSlowWarning;
    cell_at(t, 6).Kind = kind::kSignal;
    cell_at(t, 5) = c.cell5;
    cell_at(t, 4) = c.cell4;
    elabora_celle(t, Origins{});
    EXPECT_EQ(cell_at(t, 5), c.want5) << c.name;
    EXPECT_EQ(cell_at(t, 4), c.want4) << c.name;
    EXPECT_EQ(t.report.StatusCode, c.want_status) << c.name;
    EXPECT_EQ(t.report.StatusPosition, c.want_status ? 300 : 0) << c.name;
  }
}

TEST_F(ElaboraCelle, EverySignalWithin20CellsDownToCell3IsTreated) {
  put(40, kind::kSlowWarning);
  // From the warning at 40 the scan reaches down to cell 20, so the signals at 39, 25 and 20 get
  // marks at 38, 24 and 19.
  for (std::int32_t c : {39, 25, 20, 15}) put(c, kind::kSignal);  // 15 is 25 cells behind
  put(9, kind::kSlowWarning);
  // The warning at 9 reaches only down to cell 3. Cell 3's nearer neighbour, cell 2, is a signal,
  // so the mark goes to cell 1.
  put(3, kind::kSignal);  // cell 2 is taken, so its mark goes to cell 1
  put(2, kind::kSignal);  // never treated: it would have marked cell 0
  auto want = with_marks({38, 24, 19, 1});
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, want);
}

TEST_F(ElaboraCelle, SlowOrderFrom100To130AtSpeed60) {
  slow_order(100, 130, 60);
  put(135, kind::kSignal);
  // The windows behind start 100 take their first free cells: 95, 89 and 82. The walk then marks
  // every 8th cell (108, 116 and 124) and stops at the end in cell 130 with its counter at 6. The
  // scan of cells 130 to 142 finds the signal at 135 and marks 134.
  auto want = with_marks({95, 89, 82, 108, 116, 124, 134});
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, want);
  EXPECT_EQ(s.report.StatusCode, 0);
}

struct WindowCase {
  std::int32_t start;
  std::vector<std::int32_t> marks;
};

TEST_F(ElaboraCelle, WindowsBehindAStartDependOnItsIndex) {
  // Speed 110 leaves only the windows. A window is used only when its far edge (7, 13 or 20) lies
  // below the start: 8 gives 8 - 5 = 3, 14 adds 14 - 11 = 3 and 21 adds 21 - 18 = 3.
  const WindowCase cases[] = {
      {7, {}}, {8, {3}}, {13, {8}}, {14, {9, 3}}, {20, {15, 9}}, {21, {16, 10, 3}},
  };
  for (const auto& c : cases) {
    CompileState t;
    crea_celle(t, 3000);
    cell_at(t, c.start) = TrainCell{.Kind = kind::kSlowStart, .Word1 = 110};
    std::vector<TrainCell> want = t.scenario.TrainCells;
    for (std::int32_t m : c.marks) want[static_cast<std::size_t>(m)] = kMark;
    elabora_celle(t, Origins{});
    EXPECT_EQ(t.scenario.TrainCells, want) << "start " << c.start;
  }
}

TEST_F(ElaboraCelle, WindowTakesItsFirstFreeCellOrSets12) {
  // Cell 95 is taken, so the first window uses 94. Cells 89, 88 and 87 are all taken, so code 12
  // is set at the start cell 100 (5000 m). The third window still marks 82.
  slow_order(100, 101, 110);
  put(95, kind::kSignal);
  for (std::int32_t c : {89, 88, 87}) put(c, kind::kSpeedBoard);
  auto want = with_marks({94, 82});
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, want);
  EXPECT_EQ(s.report.StatusCode, 12);
  EXPECT_EQ(s.report.StatusPosition, 5000);
}

TEST_F(ElaboraCelle, Speed110GetsWindowsOnly) {
  // At 110 there is no walk and no scan, so the signal at 135 gets no mark.
  slow_order(100, 130, 110);
  put(135, kind::kSignal);
  auto want = with_marks({95, 89, 82});
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, want);
}

// Without its own walk a slow order at 110 has no end cell to scan from; the
// end of the slow order before it must not stand in for it.
TEST_F(ElaboraCelle, Speed110DoesNotScanFromAnEarlierSlowOrdersEnd) {
  slow_order(30, 40, 60);
  put(45, kind::kSignal);  // its mark, 44, comes from the first slow order
  slow_order(60, 65, 110);
  // The first order marks 38 and, scanning from its end at 40, puts 44 before the signal at 45.
  // The second order gets only its windows: 55, 49 and 42. A scan from cell 40 again would find 44
  // taken and mark 43.
  auto want = with_marks({25, 19, 12, 38, 44, 55, 49, 42});
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, want);  // cell 43 stays empty
  EXPECT_EQ(s.report.StatusCode, 0);
}

struct WalkCase {
  const char* name;
  std::vector<std::int32_t> taken;
  std::vector<std::int32_t> marks;  // inside the slow order 100..138
  std::int32_t want_status;
  std::int32_t want_position;
};

TEST_F(ElaboraCelle, WalkKeepsMarksEightCellsApart) {
  // The walk runs from 100 to the end at 138. Taking the 7th cell returns a counter of 1, so the
  // next mark comes at 115. Taking the 9th returns -1, so the next comes at 117. With all three
  // cells taken, code 13 is set at cell 108 (5400 m), and the counter, now 8, keeps climbing past
  // 8, so no further mark is placed.
  const WalkCase cases[] = {
      {"all free", {}, {108, 116, 124, 132}, 0, 0},
      {"8th taken: the 7th", {108}, {107, 115, 123, 131}, 0, 0},
      {"8th and 7th taken: the 9th", {108, 107}, {109, 117, 125, 133}, 0, 0},
      {"all three taken: no more marks", {107, 108, 109}, {}, 13, 5400},
  };
  for (const auto& c : cases) {
    CompileState t;
    crea_celle(t, 3000);
    cell_at(t, 138) = TrainCell{.Kind = kind::kSlowEnd};
    cell_at(t, 100) = TrainCell{.Kind = kind::kSlowStart, .Word1 = 60};
    for (std::int32_t x : c.taken) cell_at(t, x).Kind = kind::kSpeedBoard;
    std::vector<TrainCell> want = t.scenario.TrainCells;
    // The three windows behind start 100 are the same in every case.
    for (std::int32_t m : {95, 89, 82}) want[static_cast<std::size_t>(m)] = kMark;
    for (std::int32_t m : c.marks) want[static_cast<std::size_t>(m)] = kMark;
    elabora_celle(t, Origins{});
    EXPECT_EQ(t.scenario.TrainCells, want) << c.name;
    EXPECT_EQ(t.report.StatusCode, c.want_status) << c.name;
    EXPECT_EQ(t.report.StatusPosition, c.want_position) << c.name;
  }
}

struct AfterEndCase {
  const char* name;
  std::int32_t signal;
  std::vector<std::int32_t> taken;
  std::int32_t want_mark;  // -1: none
  std::int32_t want_status;
};

TEST_F(ElaboraCelle, FirstSignalWithin13CellsAfterTheEndGetsAMark) {
  // The scan covers cells 130 to 142 from the end cell, so a signal at 142 is still found and one
  // at 143 is not. With the signal at 131, the candidate cell 130 is the end and cell 129 is
  // taken, so code 13 is set at the end cell (6500 m).
  const AfterEndCase cases[] = {
      {"before the signal", 135, {}, 134, 0},
      {"one further back", 135, {134}, 133, 0},
      {"both taken", 135, {134, 133}, -1, 13},
      {"12 cells after the end", 142, {}, 141, 0},
      {"13 cells after the end", 143, {}, -1, 0},
      {"right after the end", 131, {}, -1, 13},  // 130 is the end, 129 the last walk cell
  };
  for (const auto& c : cases) {
    CompileState t;
    crea_celle(t, 3000);
    cell_at(t, 130) = TrainCell{.Kind = kind::kSlowEnd};
    cell_at(t, 100) = TrainCell{.Kind = kind::kSlowStart, .Word1 = 60};
    // Cell 129 is taken so the fallback one cell further back can fail.
    cell_at(t, 129).Kind = kind::kSpeedBoard;
    cell_at(t, c.signal).Kind = kind::kSignal;
    for (std::int32_t x : c.taken) cell_at(t, x).Kind = kind::kSpeedBoard;
    std::vector<TrainCell> before = t.scenario.TrainCells;
    elabora_celle(t, Origins{});
    for (std::int32_t m = 131; m <= 145; ++m) {
      TrainCell want = m == c.want_mark ? kMark : before[static_cast<std::size_t>(m)];
      EXPECT_EQ(cell_at(t, m), want) << c.name << ", cell " << m;
    }
    EXPECT_EQ(t.report.StatusCode, c.want_status) << c.name;
    EXPECT_EQ(t.report.StatusPosition, c.want_status ? 6500 : 0) << c.name;
  }
}

TEST_F(ElaboraCelle, WalkWithoutAnEndStopsAtTheLastCell) {
  // With no end, the walk runs to cell 200, marking 188 and 196. The scan from 200 checks only
  // cell 200, so the signal at 199 gets no mark.
  put(180, kind::kSlowStart, 60);
  put(199, kind::kSignal);
  auto want = with_marks({175, 169, 162, 188, 196});
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, want);  // the scan from cell 200 finds no signal
}

TEST_F(ElaboraCelle, EighthCellAtTheLastCellNeverLooksPastIt) {
  // The 8th step from 192 is cell 200. Cells 200 and 199 hold signals, and cell 201 is never
  // tried, so code 13 is set at cell 200 (10000 m).
  put(192, kind::kSlowStart, 60);
  put(200, kind::kSignal);
  put(199, kind::kSignal);
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.report.StatusCode, 13);
  EXPECT_EQ(s.report.StatusPosition, 10000);
}

TEST_F(ElaboraCelle, LastTwoCellsAreNeverAStartingPoint) {
  // Cells 199 and 200 lie past the last starting point, 198.
  put(199, kind::kSlowStart, 60);
  put(200, kind::kSlowWarning);
  put(195, kind::kSignal);
  const auto before = s.scenario.TrainCells;
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, before);
  // 198 is visited, and at speed 110 its first window takes cell 193.
  put(198, kind::kSlowStart, 110);
  elabora_celle(s, Origins{});
  EXPECT_EQ(cell_at(s, 193), kMark);
}

TEST_F(ElaboraCelle, NothingToDoWithoutSlowOrders) {
  put(50, kind::kSignal);
  put(60, kind::kSpeedBoard);
  // Speeds above 180 are capped only next to a signal behind a warning, so without warnings or
  // starts nothing changes.
  put(70, kind::kReductionValue, 250);
  const auto before = s.scenario.TrainCells;
  elabora_celle(s, Origins{});
  EXPECT_EQ(s.scenario.TrainCells, before);
  EXPECT_EQ(s.report.StatusCode, 0);
}

TEST(ElaboraCelleNoCells, FailsWhenTheArrayWasNeverCreated) {
  CompileState s;
  try {
    // The pass reads cell 0 first, so a state without crea_celle throws before the loop.
    elabora_celle(s, Origins{});
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "the train cell array does not exist (no route length record)");
  }
}

}  // namespace
}  // namespace scenario
