// Where each field of a scenario row and of a train cell lies, written once, with the records' encoders and decoders on it.
//
// Design: as leveldb keeps a record's EncodeTo and DecodeFrom side by side on
// one table of tags, the two tables below are the only place that says where
// a field lies and how wide it is, and the two visitors the only place that
// ties a field of the file to a member of the struct. The encoders and the
// decoders (binary_layout.cpp, side by side), the file writers and readers
// that call them, and the tool that reports a broken field by its offset all
// go through them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/scenario_record.h"
#include "model/train_cell.h"

namespace scenario {

// One field of a record as a file holds it.
struct BinaryField {
  std::string_view name;  // as docs/binary-files.md names it: "Word1"
  std::size_t offset;     // from the record's start
  std::size_t size;       // in bytes
};

// Whether the fields follow each other without a gap or an overlap and fill
// `bytes` exactly.
template <std::size_t N>
constexpr bool packed(const std::array<BinaryField, N>& fields, std::size_t bytes) {
  std::size_t at = 0;
  for (const BinaryField& f : fields) {
    if (f.offset != at) return false;
    at += f.size;
  }
  return at == bytes;
}

// ---- the scenario table (.sim): 87 rows, each 34 bytes plus its name ------

// Indexed by RowField. Name is the name's 16-bit byte count; the name's bytes
// follow it, and every field after them lies that many bytes further on
// than this table says.
inline constexpr std::array<BinaryField, kRowFields> kRowLayout = {{
    {"Kind", 0, 1},
    {"Start", 1, 4},
    {"End", 5, 4},
    {"Position", 9, 4},
    {"Flag", 13, 1},
    {"Name", 14, 2},
    {"Word1", 16, 2},
    {"Word2", 18, 2},
    {"Word3", 20, 2},
    {"Word4", 22, 2},
    {"Word5", 24, 2},
    {"Byte1", 26, 1},
    {"Byte2", 27, 1},
    {"Byte3", 28, 1},
    {"Byte4", 29, 1},
    {"Time", 30, 4},
}};

// Bytes per row besides its name's.
inline constexpr std::size_t kRowFixedBytes = 34;
static_assert(packed(kRowLayout, kRowFixedBytes));

constexpr const BinaryField& layout_of(RowField f) { return kRowLayout[static_cast<std::size_t>(f)]; }

// Where a row's name's bytes start: right after its byte count.
inline constexpr std::size_t kRowNameText = layout_of(RowField::Name).offset + layout_of(RowField::Name).size;

// Where field f of a row whose name holds `name_bytes` bytes starts, from
// the row's start (for Name, its byte count).
constexpr std::size_t row_field_offset(RowField f, std::size_t name_bytes) {
  return layout_of(f).offset + (f > RowField::Name ? name_bytes : 0);
}

template <RowField F>
using RowTag = std::integral_constant<RowField, F>;

// Calls visit(RowTag<f>{}, member) for every field f of the row, in file
// order. The tag converts to its RowField, at compile time when needed.
template <typename Row, typename Visit>  // Row: ScenarioRecord, const or not
constexpr void for_each_row_field(Row& r, Visit&& visit) {
  visit(RowTag<RowField::Kind>{}, r.Kind);
  visit(RowTag<RowField::Start>{}, r.Start);
  visit(RowTag<RowField::End>{}, r.End);
  visit(RowTag<RowField::Position>{}, r.Position);
  visit(RowTag<RowField::Flag>{}, r.Flag);
  visit(RowTag<RowField::Name>{}, r.Name);
  visit(RowTag<RowField::Word1>{}, r.Word1);
  visit(RowTag<RowField::Word2>{}, r.Word2);
  visit(RowTag<RowField::Word3>{}, r.Word3);
  visit(RowTag<RowField::Word4>{}, r.Word4);
  visit(RowTag<RowField::Word5>{}, r.Word5);
  visit(RowTag<RowField::Byte1>{}, r.Byte1);
  visit(RowTag<RowField::Byte2>{}, r.Byte2);
  visit(RowTag<RowField::Byte3>{}, r.Byte3);
  visit(RowTag<RowField::Byte4>{}, r.Byte4);
  visit(RowTag<RowField::Time>{}, r.Time);
}

// Where a file stops being readable: the byte offset, the field in words
// ("row 2 Name", "value 17 type tag") and what is wrong with it.
struct DecodeFault {
  std::size_t offset = 0;
  std::string field;
  std::string problem;
  bool truncated = false;  // the file ends inside the field
};

// Stores the row at p, kRowFixedBytes plus its name's length, and returns
// the position after it. The name's length must already be checked
// (TextLength).
char* encode_row(char* p, const ScenarioRecord& r);

// The bytes the row at p takes, from its name's byte count (p holds at least
// kRowNameText bytes).
std::size_t row_bytes(const char* p);

// The row at p, which holds row_bytes(p) bytes.
ScenarioRecord decode_row(const char* p);

// The first field of row `row`, which starts at `at`, that `bytes` end
// inside: "row 2 Name" at the name's bytes, needing 10 bytes where 5 are
// left. None when the whole row is there.
std::optional<DecodeFault> row_cut(std::string_view bytes, std::size_t at, int row);

// ---- the train cells (.dat): 15 bytes each ---------------------------------

// The fields of a train cell in file order, named as the file names them.
enum class CellField : std::uint8_t { Kind, Word1, Word2, Word3, Word4, Byte1, Byte2, Byte3, Byte4, Byte5, Byte6 };
inline constexpr std::size_t kCellFields = 11;

// Indexed by CellField.
inline constexpr std::array<BinaryField, kCellFields> kCellLayout = {{
    {"Kind", 0, 1},
    {"Word1", 1, 2},
    {"Word2", 3, 2},
    {"Word3", 5, 2},
    {"Word4", 7, 2},
    {"Byte1", 9, 1},
    {"Byte2", 10, 1},
    {"Byte3", 11, 1},
    {"Byte4", 12, 1},
    {"Byte5", 13, 1},
    {"Byte6", 14, 1},
}};

// Bytes per train cell: the kind, four 16-bit words, six bytes.
inline constexpr std::size_t kCellBytes = 15;
static_assert(packed(kCellLayout, kCellBytes));

constexpr const BinaryField& layout_of(CellField f) { return kCellLayout[static_cast<std::size_t>(f)]; }

template <CellField F>
using CellTag = std::integral_constant<CellField, F>;

// Calls visit(CellTag<f>{}, member) for every field f of the cell, in file
// order: the one place where Byte3 to Byte6 meet the names of what they hold.
template <typename Cell, typename Visit>  // Cell: TrainCell, const or not
constexpr void for_each_cell_field(Cell& c, Visit&& visit) {
  visit(CellTag<CellField::Kind>{}, c.Kind);
  visit(CellTag<CellField::Word1>{}, c.Word1);
  visit(CellTag<CellField::Word2>{}, c.Word2);
  visit(CellTag<CellField::Word3>{}, c.Word3);
  visit(CellTag<CellField::Word4>{}, c.Word4);
  visit(CellTag<CellField::Byte1>{}, c.Byte1);
  visit(CellTag<CellField::Byte2>{}, c.Byte2);
  visit(CellTag<CellField::Byte3>{}, c.RangeType);
  visit(CellTag<CellField::Byte4>{}, c.SpeedSteps);
  visit(CellTag<CellField::Byte5>{}, c.BiasedGradient);
  visit(CellTag<CellField::Byte6>{}, c.Adhesion);
}

// Stores the cell's kCellBytes bytes at p and returns the position after them.
char* encode_cell(char* p, const TrainCell& c);

// One train cell from its kCellBytes bytes.
TrainCell decode_cell(const char* p);

}  // namespace scenario
