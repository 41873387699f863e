// Byte layouts of the three binary files.
#include "model/binary_writers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/coding.h"
#include "model/compile_state.h"
#include "platform/failure.h"

namespace scenario {
namespace {

// 87 rows of 34 bytes each when every name is empty: 87 × 34 = 2958.
TEST(SimFile, AllEmptyTableIs2958Bytes) {
  ScenarioRows rows{};
  EXPECT_EQ(serialise_sim(rows).size(), 2958u);
}

// The table grows by exactly the name's length: row 0 becomes 34 + 3 = 37 bytes, with its 16-bit
// name length at bytes 14 and 15 and the name's bytes right after it.
TEST(SimFile, NameShiftsTheFieldsAfterIt) {
  ScenarioRows rows{};
  rows[0].Name = "abc";
  rows[0].Word1 = 0x1234;
  rows[1].Word1 = 0x1234;
  std::string b = serialise_sim(rows);
  EXPECT_EQ(b.size(), 2958u + 3);
  EXPECT_EQ(DecodeFixed16(&b[14]), 3);
  EXPECT_EQ(b.substr(16, 3), "abc");
  EXPECT_EQ(DecodeFixed16(&b[19]), 0x1234);       // Word1 three bytes later than offset 16
  EXPECT_EQ(DecodeFixed16(&b[37 + 16]), 0x1234);  // next row starts after 37 bytes
}

// Rows 0 to 83 have empty names, so row 84 starts at 84 × 34. Start 120 is 78 00 00 00 at bytes 1
// to 4, End 96000 (0x17700) is 00 77 01 00 at bytes 5 to 8, and Position 3 fills bytes 9 to 12,
// all little-endian. Everything from the name length on is zero.
TEST(SimFile, BuiltInRow84IsExactly34Bytes) {
  ScenarioRows rows{};
  rows[84].Start = 120;
  rows[84].End = 96000;
  rows[84].Position = 3;
  std::string b = serialise_sim(rows);
  std::string row = b.substr(84 * 34, 34);
  const unsigned char want[16] = {0x00, 0x78, 0, 0, 0, 0x00, 0x77, 0x01, 0x00, 0x03, 0, 0, 0, 0x00, 0x00, 0x00};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<unsigned char>(row[i]), want[i]) << "byte " << i;
  for (int i = 16; i < 34; ++i) EXPECT_EQ(row[i], 0) << "byte " << i;
}

// With row 0's name empty, Start is read as 32 bits at byte 1 and Time as 32 bits at byte 30. The
// value -250 only comes back through a signed cast, and 82875 needs more than 16 bits.
TEST(SimFile, NegativeAndWideValuesAreLittleEndianTwosComplement) {
  ScenarioRows rows{};
  rows[0].Start = -250;
  rows[0].Time = 82875;
  std::string b = serialise_sim(rows);
  EXPECT_EQ(static_cast<std::int32_t>(DecodeFixed32(&b[1])), -250);
  EXPECT_EQ(DecodeFixed32(&b[30]), 82875u);
}

// 70000 bytes exceed the 16-bit length field, so serialisation must throw rather than write a
// length that disagrees with the name that follows it.
TEST(SimFile, OverlongNameIsAFailureNotATruncatedFile) {
  ScenarioRows rows{};
  rows[80].Name.assign(70000, 'x');
  EXPECT_THROW(serialise_sim(rows), Failure);
}

// A name's length is 16 bits: 65,535 bytes are written with their length
// bytes ff ff; one byte more is a failure, never a length wrapped to 0.
TEST(SimFile, NameLengthIsSixteenBitsAndNeverWraps) {
  ScenarioRows rows{};
  rows[80].Name.assign(65535, 'x');
  rows[80].Word1 = 0x1234;
  const std::string b = serialise_sim(rows);
  ASSERT_EQ(b.size(), 2958u + 65535);
  // Rows 0 to 79 have empty names, so row 80 starts at 80 × 34 = 2720.
  const std::size_t row = 80 * 34;
  EXPECT_EQ(static_cast<unsigned char>(b[row + 14]), 0xff);
  EXPECT_EQ(static_cast<unsigned char>(b[row + 15]), 0xff);
  EXPECT_EQ(b.substr(row + 16, 65535), rows[80].Name);
  // Word1 follows all 65,535 name bytes, which shows that none of them were dropped.
  EXPECT_EQ(DecodeFixed16(&b[row + 16 + 65535]), 0x1234);

  rows[80].Name.push_back('x');
  EXPECT_THROW(serialise_sim(rows), Failure);
}

// One route length and the last cell index ultima_cella must give for it.
struct CellCountCase {
  std::int32_t route_length;
  std::int32_t cell_count;
};
// Lets gtest print a failing case by its route length.
void PrintTo(const CellCountCase& c, std::ostream* os) { *os << "Route" << c.route_length; }

class CellCountTest : public ::testing::TestWithParam<CellCountCase> {};

// The cases imply a cell length of 50. 96000 + 7000 = 103000 gives 2060 exactly, 103025 / 50 =
// 2060.5 rounds to the even 2060, and 103075 / 50 = 2061.5 rounds up to the even 2062. A zero
// length still gives the tail's 7000 / 50 = 140.
TEST_P(CellCountTest, RoundsHalfToEven) {
  CompileState s;
  crea_celle(s, GetParam().route_length);
  EXPECT_EQ(s.scenario.CellCount, GetParam().cell_count);
  // The array holds cells 0 to CellCount, which is one more cell than the last index.
  EXPECT_EQ(s.scenario.TrainCells.size(), static_cast<std::size_t>(GetParam().cell_count) + 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, CellCountTest,
                         ::testing::Values(CellCountCase{96000, 2060}, CellCountCase{96025, 2060},
                                           CellCountCase{96075, 2062}, CellCountCase{0, 140}),
                         [](const ::testing::TestParamInfo<CellCountCase>& i) {
                           // Each case is named by its route length, so a failing case can be
                           // found by its name.
                           return "Length" + std::to_string(i.param.route_length);
                         });

// Route 96000 gives cells 0 to 2060, so the file is 2061 × 15 = 30915 bytes. Cell 1 starts at 15,
// which puts its Word1 at 16 and its Word2 at 18, with -2 stored as fffe. Cell 2's Adhesion is the
// last of its bytes 30 to 44.
TEST(DatFile, FifteenBytesPerCellWithStampOffsets) {
  CompileState s;
  crea_celle(s, 96000);
  cell_at(s, 1).Word1 = 5121;
  cell_at(s, 1).Word2 = -2;
  cell_at(s, 2).Adhesion = 100;
  std::string b = serialise_dat(s.scenario.TrainCells);
  EXPECT_EQ(b.size(), 30915u);
  EXPECT_EQ(DecodeFixed16(&b[16]), 5121);
  EXPECT_EQ(DecodeFixed16(&b[18]), 0xfffe);
  EXPECT_EQ(static_cast<unsigned char>(b[30 + 14]), 100);
}

// 2060 is the last cell of route 96000, and 2061 is the first one past it.
TEST(CellAccess, OutsideTheArrayIsAFailure) {
  CompileState s;
  EXPECT_THROW(cell_at(s, 0), Failure);  // never created
  crea_celle(s, 96000);
  EXPECT_NO_THROW(cell_at(s, 2060));
  EXPECT_THROW(cell_at(s, 2061), Failure);
  EXPECT_THROW(cell_at(s, -1), Failure);
}

TEST(LineFile, BuiltInShapeHasItsSizeAndOffsets) {
  // Each column holds points 0 to M: two int16 points at 4 bytes each, M − 3 reals at 10 bytes
  // each and two empty points at 2 bytes each. That is 8 + 1029970 + 4 = 1029982 bytes per column,
  // and twice that for X and Y.
  const std::int32_t M = 103000;
  LinePlan plan;
  plan.create(M);
  plan.set_int(0, 0, 0);
  plan.set_int(0, 1, 0);
  plan.set_int(1, 0, 0);
  plan.set_int(1, 1, 1);
  for (std::int32_t m = 2; m <= M - 2; ++m) {
    plan.set_real(m, 0, -0.5 * m);
    plan.set_real(m, 1, 1.0 * m);
  }
  std::string b = serialise_linea(plan);
  ASSERT_EQ(b.size(), 2059964u);
  // Walk to X of point 500 (value 500) and Y of point 500 (value M + 1 + 500).
  auto offset_of_value = [&](std::size_t k) {
    // Skips the first k values, each by the size its tag gives: 10 for a real, 4 for an int16 and
    // 2 for an empty value.
    std::size_t off = 0;
    for (std::size_t v = 0; v < k; ++v) {
      std::uint16_t tag = DecodeFixed16(&b[off]);
      off += tag == 5 ? 10 : tag == 2 ? 4 : 2;
    }
    return off;
  };
  std::size_t x = offset_of_value(500);
  EXPECT_EQ(DecodeFixed16(&b[x]), 5);
  EXPECT_EQ(DecodeDouble(&b[x + 2]), -250.0);
  // The Y column starts after the M + 1 values of X.
  std::size_t y = offset_of_value(M + 1 + 500);
  EXPECT_EQ(DecodeFixed16(&b[y]), 5);
  EXPECT_EQ(DecodeDouble(&b[y + 2]), 500.0);
  std::size_t y1 = offset_of_value(M + 1 + 1);
  EXPECT_EQ(DecodeFixed16(&b[y1]), 2);
  EXPECT_EQ(DecodeFixed16(&b[y1 + 2]), 1);
  EXPECT_EQ(DecodeFixed16(&b[b.size() - 2]), 0);  // the last point is empty
}

// A plan of every tag in both columns: its bytes, and what a change to them is.
struct LineaEdit {
  const char* name;
  // Takes the exact serialised bytes and returns the changed ones; `matches` is the answer
  // linea_matches must then give.
  std::string (*edit)(std::string);
  bool matches;
};

// Gives points 0 to 4, so each column holds five values. X is an int16, a real and three empty
// values; Y is two empty values, a real 0.0, an int16 and one empty value.
LinePlan plan_of_every_tag() {
  LinePlan plan;
  plan.create(4);
  plan.set_int(0, 0, -2);
  plan.set_real(1, 0, 12.5);
  plan.set_real(2, 1, 0.0);
  plan.set_int(3, 1, 7);
  return plan;  // points 4 (both) and the rest of each column are empty
}

class LineaMatches : public ::testing::TestWithParam<LineaEdit> {};

TEST_P(LineaMatches, OnlyTheExactBytesMatch) {
  const LinePlan plan = plan_of_every_tag();
  // Every edit starts from the exact bytes of the same plan, so any answer other than `matches` is
  // wrong.
  EXPECT_EQ(linea_matches(plan, GetParam().edit(serialise_linea(plan))), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    LineFile, LineaMatches,
    ::testing::Values(
        LineaEdit{"Unchanged", [](std::string b) { return b; }, true},
        LineaEdit{"FirstTagByte", [](std::string b) { return b.replace(0, 1, "\x05"); }, false},
        LineaEdit{"Int16Payload", [](std::string b) { return b.replace(2, 1, "\xff"); }, false},
        LineaEdit{"LastByte", [](std::string b) { return b.replace(b.size() - 1, 1, "\x01"); }, false},
        // The real 0.0 of Y at point 2 written as -0.0: equal values, other bytes.
        LineaEdit{"NegativeZero",
                  [](std::string b) {
                    // Offset 24 starts Y's point 2. Its real payload is bytes 26 to 33, and the
                    // last of them holds the sign bit that 0x80 sets.
                    const std::size_t y2 = 4 + 10 + 2 + 2 + 2 + 2 + 2;  // X: int, real, three empty; Y: two empty
                    return b.replace(y2 + 9, 1, "\x80");
                  },
                  false},
        LineaEdit{"OneByteShort", [](std::string b) { return b.substr(0, b.size() - 1); }, false},
        LineaEdit{"OneByteMore", [](std::string b) { return b + '\0'; }, false},
        LineaEdit{"Empty", [](std::string) { return std::string(); }, false}),
    [](const ::testing::TestParamInfo<LineaEdit>& info) { return std::string(info.param.name); });

TEST(LineFile, NoPlanMatchesOnlyNoBytes) {
  // An empty plan has no values, so only empty bytes end where it ends; with two zero bytes, those
  // bytes are left over.
  EXPECT_TRUE(linea_matches(LinePlan{}, ""));
  EXPECT_FALSE(linea_matches(LinePlan{}, std::string(2, '\0')));
}

// Bytes that end inside a value are never read past their end: held in a
// buffer of exactly their size, so that the sanitizers' build sees a read beyond it.
TEST(LineFile, BytesEndingInsideAValueAreNotReadPast) {
  const std::string whole = serialise_linea(plan_of_every_tag());
  // The bytes are one short of the whole, so the last value, Y's empty point 4, loses half its
  // tag. The size check must then fail before that tag is read.
  const std::vector<char> cut(whole.begin(), whole.end() - 1);
  EXPECT_FALSE(linea_matches(plan_of_every_tag(), std::string_view(cut.data(), cut.size())));
}

TEST(RowAccess, PastTheLastRowIsAFailure) {
  CompileState s;
  // Rows 0 and 86 come back as the table's own objects, not as copies.
  EXPECT_EQ(&riga(s, 0), &s.scenario.ScenarioTable[0]);
  EXPECT_EQ(&riga(s, kScenarioRows - 1), &s.scenario.ScenarioTable[kScenarioRows - 1]);
  EXPECT_THROW(riga(s, kScenarioRows), Failure);
  EXPECT_THROW(riga(s, -1), Failure);
}

}  // namespace
}  // namespace scenario
