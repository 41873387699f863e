// The encoder and the decoder of a scenario row and of a train cell, side by side on their layout tables.
#include "model/binary_layout.h"

#include "model/coding.h"

namespace scenario {
namespace {

// A member's bytes by its type. A field's width in the table must be its
// member's; a name is its 16-bit byte count and its bytes.
template <typename Tag, typename T>
constexpr void check_width(const T&) {
  static_assert(std::is_same_v<T, std::string> || sizeof(T) == layout_of(Tag::value).size,
                "a field's width in the layout table differs from its member's");
}

char* store(char* p, std::uint8_t v) { return StoreByte(p, v); }
char* store(char* p, std::int16_t v) { return StoreFixed16(p, static_cast<std::uint16_t>(v)); }
char* store(char* p, std::int32_t v) { return StoreFixed32(p, static_cast<std::uint32_t>(v)); }
char* store(char* p, const std::string& v) { return StoreText(p, v); }

void load(const char* p, std::uint8_t& v) { v = static_cast<std::uint8_t>(*p); }
void load(const char* p, std::int16_t& v) { v = static_cast<std::int16_t>(DecodeFixed16(p)); }
void load(const char* p, std::int32_t& v) { v = static_cast<std::int32_t>(DecodeFixed32(p)); }
void load(const char* p, std::string& v) { v.assign(p + 2, DecodeFixed16(p)); }

std::size_t name_bytes(const char* row) { return DecodeFixed16(row + layout_of(RowField::Name).offset); }

}  // namespace

// ---- rows --------------------------------------------------------------

char* encode_row(char* p, const ScenarioRecord& r) {
  const std::size_t n = r.Name.size();
  for_each_row_field(r, [&](auto tag, const auto& v) {
    check_width<decltype(tag)>(v);
    store(p + row_field_offset(tag, n), v);
  });
  return p + kRowFixedBytes + n;
}

ScenarioRecord decode_row(const char* p) {
  ScenarioRecord r;
  const std::size_t n = name_bytes(p);
  for_each_row_field(r, [&](auto tag, auto& v) {
    check_width<decltype(tag)>(v);
    load(p + row_field_offset(tag, n), v);
  });
  return r;
}

std::size_t row_bytes(const char* p) { return kRowFixedBytes + name_bytes(p); }

std::optional<DecodeFault> row_cut(std::string_view bytes, std::size_t at, int row) {
  const std::size_t left = bytes.size() - at;
  // The field that starts at `offset` and takes `size` bytes, when the file ends inside it.
  auto cut = [&](std::size_t offset, std::size_t size, std::string_view field) -> std::optional<DecodeFault> {
    if (offset + size <= left) return std::nullopt;
    return DecodeFault{at + offset, "row " + std::to_string(row) + " " + std::string(field),
                       "needs " + std::to_string(size) + " bytes, but only " + std::to_string(left - offset) +
                           " are left",
                       true};
  };
  std::size_t n = 0;
  for (std::size_t i = 0; i < kRowFields; ++i) {
    const auto f = static_cast<RowField>(i);
    const BinaryField& l = layout_of(f);
    if (f == RowField::Name) {
      if (auto fault = cut(l.offset, l.size, std::string(l.name) + " length")) return fault;
      n = name_bytes(bytes.data() + at);
      if (auto fault = cut(kRowNameText, n, l.name)) return fault;
      continue;
    }
    if (auto fault = cut(row_field_offset(f, n), l.size, l.name)) return fault;
  }
  return std::nullopt;
}

// ---- cells -------------------------------------------------------------

char* encode_cell(char* p, const TrainCell& c) {
  for_each_cell_field(c, [&](auto tag, const auto& v) {
    check_width<decltype(tag)>(v);
    store(p + layout_of(tag).offset, v);
  });
  return p + kCellBytes;
}

TrainCell decode_cell(const char* p) {
  TrainCell c;
  for_each_cell_field(c, [&](auto tag, auto& v) {
    check_width<decltype(tag)>(v);
    load(p + layout_of(tag).offset, v);
  });
  return c;
}

}  // namespace scenario
