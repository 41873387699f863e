// The row and cell layout tables: each field lies where they and the docs say; a cut row names the field it ends inside.
#include "model/binary_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "model/binary_readers.h"
#include "model/binary_writers.h"

namespace scenario {
namespace {

// The bytes that are not 0 lie within [from, from + size).
void expect_only_within(const std::string& bytes, std::size_t from, std::size_t size, const std::string& what) {
  // Set when any byte is non-zero, so a field whose encoding left every byte 0 also fails rather
  // than passing as placed.
  bool any = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 0) continue;
    any = true;
    EXPECT_TRUE(i >= from && i < from + size) << what << ": byte " << i << " is not 0";
  }
  EXPECT_TRUE(any) << what << ": no byte written";
}

// Each field is set alone, with every bit on, then encoded: any non-zero byte outside that field's
// span means the table and the encoder disagree.
TEST(BinaryLayout, EachRowFieldIsStoredWhereTheTableSays) {
  const std::string name = "Stazione";
  for (std::size_t i = 0; i < kRowFields; ++i) {
    const auto field = static_cast<RowField>(i);
    // Only this field is set, all its bits.
    ScenarioRecord r;
    for_each_row_field(r, [&](auto tag, auto& v) {
      using T = std::remove_cvref_t<decltype(v)>;
      // The tag converts to its RowField, so this is a run-time comparison with the field under
      // test.
      if (tag != field) return;
      if constexpr (std::is_same_v<T, std::string>) {
        v = name;
      } else {
        // -1 cast to the member's type sets every bit, for the 8-, 16- and 32-bit members alike.
        v = static_cast<T>(-1);
      }
    });
    // The buffer is sized exactly, so the encoder must return its end.
    std::string bytes(kRowFixedBytes + r.Name.size(), '\0');
    EXPECT_EQ(encode_row(bytes.data(), r), bytes.data() + bytes.size());
    const BinaryField& l = layout_of(field);
    // For Name the span is its 2-byte count plus the 8 bytes of "Stazione": bytes 14 to 23.
    const std::size_t size = field == RowField::Name ? l.size + name.size() : l.size;
    // Only when Name is the field under test is the name non-empty; every other field therefore
    // sits at the table's own offset.
    expect_only_within(bytes, row_field_offset(field, r.Name.size()), size, std::string(l.name));
  }
}

TEST(BinaryLayout, RowOffsetsAreTheDocumentedOnes) {
  // docs/binary-files.md, with n the name's length.
  EXPECT_EQ(row_field_offset(RowField::Position, 5), 9u);
  EXPECT_EQ(row_field_offset(RowField::Name, 5), 14u);
  EXPECT_EQ(kRowNameText, 16u);
  // With n = 5, every field after the name's count moves 5 bytes on: Word1 from 16 to 21.
  EXPECT_EQ(row_field_offset(RowField::Word1, 5), 16u + 5);
  EXPECT_EQ(row_field_offset(RowField::Byte2, 5), 27u + 5);
  EXPECT_EQ(row_field_offset(RowField::Time, 5), 30u + 5);
  EXPECT_EQ(kRowFixedBytes, 34u);
}

TEST(BinaryLayout, ARowDecodesToWhatWasEncoded) {
  // -2, 40000, 36000 and 255 check sign and width: values beyond 16 bits must survive the 32-bit
  // fields, and 255 must come back as an unsigned byte.
  ScenarioRecord r{.Kind = 1, .Start = -2, .End = 3, .Position = 40000, .Flag = 5, .Name = "N\xe0me",
                   .Word1 = 6, .Word2 = -7, .Word3 = 8, .Word4 = 9, .Word5 = 10, .Byte1 = 11, .Byte2 = 12,
                   .Byte3 = 13, .Byte4 = 255, .Time = 36000};
  std::string bytes(kRowFixedBytes + r.Name.size(), '\0');
  encode_row(bytes.data(), r);
  EXPECT_EQ(row_bytes(bytes.data()), bytes.size());
  EXPECT_EQ(decode_row(bytes.data()), r);
}

TEST(BinaryLayout, TheNamedCellBytesAreBytesThreeToSix) {
  // docs/binary-files.md: Byte3 the range type at 11, Byte4 the speed at 12,
  // Byte5 the gradient at 13, Byte6 the adhesion at 14.
  const TrainCell c{.RangeType = 3, .SpeedSteps = 16, .BiasedGradient = 104, .Adhesion = 90};
  std::string bytes(kCellBytes, '\0');
  EXPECT_EQ(encode_cell(bytes.data(), c), bytes.data() + kCellBytes);
  // The four set members land as the bytes 3, 16, 104 and 90 at offsets 11 to 14; the eleven bytes
  // before them stay 0.
  EXPECT_EQ(bytes, std::string("\0\0\0\0\0\0\0\0\0\0\0\x03\x10\x68\x5a", 15));
  EXPECT_EQ(layout_of(CellField::Byte3).offset, 11u);
  EXPECT_EQ(layout_of(CellField::Byte6).offset, 14u);
  EXPECT_EQ(decode_cell(bytes.data()), c);
  EXPECT_EQ(speed_limit_kmh(c), 80);
  EXPECT_EQ(gradient_per_mille(c), 4);
  EXPECT_EQ(gradient_per_mille(TrainCell{}), -100);  // a cell never filled: no gradient
}

TEST(BinaryLayout, EachCellFieldIsStoredWhereTheTableSays) {
  for (std::size_t i = 0; i < kCellFields; ++i) {
    const auto field = static_cast<CellField>(i);
    TrainCell c;
    for_each_cell_field(c, [&](auto tag, auto& v) {
      if (tag == field) v = static_cast<std::remove_cvref_t<decltype(v)>>(-1);
    });
    std::string bytes(kCellBytes, '\0');
    encode_cell(bytes.data(), c);
    expect_only_within(bytes, layout_of(field).offset, layout_of(field).size, std::string(layout_of(field).name));
    // Decoding must also give back the cell, so a field read from the wrong offset fails here too.
    EXPECT_EQ(decode_cell(bytes.data()), c) << layout_of(field).name;
  }
}

// The row starts at 2 bytes of padding; it names "Stazione" (8 bytes), so
// it takes 42 bytes.
struct Cut {
  std::size_t left;  // bytes of the row in the file
  // From the buffer's start, so it includes the 2 bytes of padding.
  std::size_t offset;
  const char* field;
  const char* problem;
};

// For example, left 41: Time starts at 30 + 8 = 38 within the row and needs 4 bytes; 41 - 38 = 3
// are left, and the fault lies at 2 + 38 = 40.
const Cut kCuts[] = {
    {0, 2, "row 7 Kind", "needs 1 bytes, but only 0 are left"},
    {3, 3, "row 7 Start", "needs 4 bytes, but only 2 are left"},
    {14, 16, "row 7 Name length", "needs 2 bytes, but only 0 are left"},
    {15, 16, "row 7 Name length", "needs 2 bytes, but only 1 are left"},
    {20, 18, "row 7 Name", "needs 8 bytes, but only 4 are left"},
    {24, 26, "row 7 Word1", "needs 2 bytes, but only 0 are left"},
    {35, 37, "row 7 Byte2", "needs 1 bytes, but only 0 are left"},
    {41, 40, "row 7 Time", "needs 4 bytes, but only 3 are left"},
};

TEST(BinaryLayout, ACutRowNamesTheFieldTheFileEndsInside) {
  ScenarioRecord r;
  r.Name = "Stazione";
  // The padding makes the row start at 2, so a fault offset that forgot the row's start would
  // differ from the table's.
  std::string bytes(2 + kRowFixedBytes + r.Name.size(), '\0');
  encode_row(bytes.data() + 2, r);
  // The whole row is there, so no field is named.
  EXPECT_FALSE(row_cut(bytes, 2, 7));
  for (const Cut& c : kCuts) {
    const std::optional<DecodeFault> f = row_cut(std::string_view(bytes).substr(0, 2 + c.left), 2, 7);
    ASSERT_TRUE(f) << c.left;
    EXPECT_EQ(f->offset, c.offset) << c.left;
    EXPECT_EQ(f->field, c.field) << c.left;
    EXPECT_EQ(f->problem, c.problem) << c.left;
    EXPECT_TRUE(f->truncated);
  }
}

TEST(BinaryLayout, ReadSimGivesTheRowsReadAndTheFault) {
  // Value-initialised: every row but row 1 has an empty name and takes exactly kRowFixedBytes.
  ScenarioRows rows{};
  rows[1].Name = "uno";
  const std::string sim = serialise_sim(rows);
  const SimRead whole = read_sim(sim);
  EXPECT_FALSE(whole.fault);
  EXPECT_EQ(whole.rows_read, kScenarioRows);
  EXPECT_EQ(whole.file.rows, rows);

  // Row 0 takes 34 bytes; row 1's "uno" moves Word2 to 18 + 3 = 21 in the row, and exactly 21
  // bytes of row 1 remain, so Word2 has 0 of its 2 bytes.
  const SimRead cut = read_sim(std::string_view(sim).substr(0, kRowFixedBytes + 21));
  ASSERT_TRUE(cut.fault);
  EXPECT_TRUE(cut.fault->truncated);
  EXPECT_EQ(cut.rows_read, 1);
  // read_sim records a row's offset before checking it, so the cut row's start is known.
  EXPECT_EQ(cut.file.offsets[1], kRowFixedBytes);
  EXPECT_EQ(cut.fault->field, "row 1 Word2");  // "uno" moves Word2 to 21
  EXPECT_EQ(cut.fault->offset, kRowFixedBytes + 18 + 3);

  // Extra bytes are not a truncation: every row was read, and the fault lies where the extra bytes
  // begin.
  const SimRead longer = read_sim(sim + "xyz");
  ASSERT_TRUE(longer.fault);
  EXPECT_FALSE(longer.fault->truncated);
  EXPECT_EQ(longer.rows_read, kScenarioRows);
  EXPECT_EQ(longer.fault->offset, sim.size());
  EXPECT_EQ(longer.fault->field, "end of file");
  EXPECT_EQ(longer.fault->problem, "3 bytes follow row 86, the last row");
}

}  // namespace
}  // namespace scenario
