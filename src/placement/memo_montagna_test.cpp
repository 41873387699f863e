// memo_montagna: range type, markers, spacing rule and the range list's bounds.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "placement/placement.h"

namespace scenario {
namespace {

// The built-in route: 96000 m, cells 0 to 2060.
class MemoMontagna : public testing::Test {
 protected:
  // Each test starts from a fresh state whose cells run from 0 to 2060, and from a range list with
  // no entries, so counts start at 0.
  void SetUp() override { crea_celle(s, 96000); }
  CompileState s;
  RangeList ranges;
};

TEST_F(MemoMontagna, ShortRangeTakesItsTypeWithoutMarker) {
  // Type 12 is above 10, so the flag is set and the stored type drops to 2. The cells run from
  // 2450/50 = 49 to 2600/50 - 1 = 51: three cells, too few to reach a 4th-cell marker.
  memo_montagna(s, ranges, 2450, 2600, 12);
  for (int c = 49; c <= 51; ++c) {
    EXPECT_EQ(cell_at(s, c).RangeType, 2) << "cell " << c;
    EXPECT_EQ(cell_at(s, c).Kind, 0) << "cell " << c;
  }
  // The cells just outside show that neither bound is widened by the rounding.
  EXPECT_EQ(cell_at(s, 48).RangeType, 0);
  EXPECT_EQ(cell_at(s, 52).RangeType, 0);
  // Entries are one-based, so the first range lands at index 1.
  EXPECT_EQ(ranges.Count, 1);
  EXPECT_EQ(ranges.Starts[1], 2450);
  EXPECT_EQ(ranges.Ends[1], 2600);
  EXPECT_EQ(ranges.Flag, 1);
}

TEST_F(MemoMontagna, LongRangeMarksEveryFourthEmptyCell) {
  cell_at(s, 150).Kind = kind::kSpeedBoard;  // taken: keeps its kind, gets the type
  // Type 11 sets the flag and stores type 1 over cells 139 to 157. Counting from 1 at cell 139,
  // the 4th, 8th, 12th and 16th cells are 142, 146, 150 and 154. Cell 150 holds a speed board, so
  // only the other three become markers.
  memo_montagna(s, ranges, 6950, 7900, 11);
  for (int c = 138; c <= 158; ++c) {
    const TrainCell& cell = cell_at(s, c);
    bool inside = c >= 139 && c <= 157;
    EXPECT_EQ(cell.RangeType, inside ? 1 : 0) << "cell " << c;
    std::uint8_t want_kind = (c == 142 || c == 146 || c == 154) ? kind::kRangeMarker : 0;
    if (c == 150) want_kind = kind::kSpeedBoard;
    EXPECT_EQ(cell.Kind, want_kind) << "cell " << c;
  }
}

TEST_F(MemoMontagna, TypeUpToTenPlacesNoMarker) {
  // 10 is not above 10, so the flag stays 0 and the type is stored unchanged.
  memo_montagna(s, ranges, 6950, 7900, 10);
  EXPECT_EQ(ranges.Flag, 0);
  for (int c = 139; c <= 157; ++c) {
    EXPECT_EQ(cell_at(s, c).RangeType, 10) << "cell " << c;
    EXPECT_EQ(cell_at(s, c).Kind, 0) << "cell " << c;
  }
}

TEST_F(MemoMontagna, EmptyRangeIsRecordedButWritesNoCell) {
  // The first cell is 20 and the last is 19, so the loop writes nothing, yet the entry is still
  // counted.
  memo_montagna(s, ranges, 1000, 1000, 1);
  EXPECT_EQ(ranges.Count, 1);
  EXPECT_EQ(cell_at(s, 20).RangeType, 0);
  EXPECT_EQ(cell_at(s, 19).RangeType, 0);
}

struct SpacingCase {
  std::int32_t inizio;  // of the second range; the first ends at 2000
  std::int32_t tipo;
  std::uint8_t want_byte3;
  bool want_marker;  // at the 4th cell of the second range
};

TEST_F(MemoMontagna, RangeWithin150mOfThePreviousTakesType3) {
  // The first range ends at 2000. A gap of exactly 150 is still joined, 200 is not, and an overlap
  // gives a negative gap. With type 12 the flag is set before the type is replaced by 3, so
  // markers still follow.
  const SpacingCase cases[] = {
      {2150, 2, 3, false},   // 150 m after: joined
      {2200, 2, 2, false},   // 200 m after: its own type
      {1900, 1, 3, false},   // overlapping: joined
      {2150, 12, 3, true},   // joined, but the flag still places markers
      {2200, 12, 2, true},
  };
  for (const auto& c : cases) {
    // Each case needs its own state and list, so that the 1000..2000 range is always entry 1.
    CompileState t;
    RangeList t_ranges;
    crea_celle(t, 96000);
    memo_montagna(t, t_ranges, 1000, 2000, 1);
    memo_montagna(t, t_ranges, c.inizio, c.inizio + 500, c.tipo);
    std::int32_t first = c.inizio / 50;
    EXPECT_EQ(cell_at(t, first).RangeType, c.want_byte3) << c.inizio << " type " << c.tipo;
    EXPECT_EQ(cell_at(t, first + 3).Kind, c.want_marker ? kind::kRangeMarker : 0) << c.inizio << " type " << c.tipo;
    EXPECT_EQ(t_ranges.Count, 2);
  }
}

TEST_F(MemoMontagna, EightyFirstRangeFailsAndWritesNothing) {
  // Eighty ranges, one every 1000 m, fill every entry.
  for (int n = 0; n < 80; ++n) memo_montagna(s, ranges, 1000 * n, 1000 * n + 100, 1);
  EXPECT_EQ(ranges.Count, 80);
  const auto before = s.scenario.TrainCells;
  try {
    // The capacity check runs before anything else, so neither the count nor any cell changes.
    memo_montagna(s, ranges, 90000, 90500, 12);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "montagna range at 90000 m: the range list holds only 80 ranges");
  }
  EXPECT_EQ(ranges.Count, 80);
  EXPECT_EQ(s.scenario.TrainCells, before);
}

TEST_F(MemoMontagna, RangeEndingPastTheLastCellFailsAndWritesNothing) {
  const auto before = s.scenario.TrainCells;
  try {
    // 103100/50 - 1 = 2061 lies past the last cell, 2060. The bounds check runs before the count
    // is raised, so the range is not recorded either.
    memo_montagna(s, ranges, 102000, 103100, 11);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "montagna range 102000..103100 m needs train cells 2040..2061, outside 0..2060");
  }
  EXPECT_EQ(ranges.Count, 0);
  EXPECT_EQ(s.scenario.TrainCells, before);
  // 103050/50 - 1 = 2060, exactly the last cell.
  memo_montagna(s, ranges, 102000, 103050, 11);  // last cell 2060 still fits
  EXPECT_EQ(cell_at(s, 2060).RangeType, 1);
}

TEST(MemoMontagnaNoCells, FailsWhenTheArrayWasNeverCreated) {
  CompileState s;
  RangeList ranges;
  // Without crea_celle there are no cells to check against, so the call throws.
  EXPECT_THROW(memo_montagna(s, ranges, 100, 500, 1), Failure);
}

}  // namespace
}  // namespace scenario
