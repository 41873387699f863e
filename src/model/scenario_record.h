// One row of the scenario table and the table of 87 rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace scenario {

// The fields of a scenario row in file order, named as the file names them
// (see binary_layout.h for where each lies). Besides the layout, the account's
// owner map of the rows is kept per field.
enum class RowField : std::uint8_t {
  Kind, Start, End, Position, Flag, Name, Word1, Word2, Word3, Word4, Word5, Byte1, Byte2, Byte3, Byte4, Time,
};
inline constexpr std::size_t kRowFields = 16;

struct ScenarioRecord {
  std::uint8_t Kind = 0;
  std::int32_t Start = 0;
  std::int32_t End = 0;
  std::int32_t Position = 0;
  std::uint8_t Flag = 0;
  std::string Name;  // bytes in the 8-bit code page
  std::int16_t Word1 = 0;
  std::int16_t Word2 = 0;
  std::int16_t Word3 = 0;
  std::int16_t Word4 = 0;
  std::int16_t Word5 = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::int32_t Time = 0;

  bool operator==(const ScenarioRecord&) const = default;
};

inline constexpr int kScenarioRows = 87;
using ScenarioRows = std::array<ScenarioRecord, kScenarioRows>;

// Rows with a fixed use.
inline constexpr int kFirstSignRow = 80;
inline constexpr int kChainageRows[3] = {81, 82, 83};
// A chainage row holds its triple's route position in Start, its base in
// End and its direction flag in Position. A triple whose chainage counts down
// along the route has the flag kCountsDown, and once the rows are sorted its
// End holds the base plus kCountdownBaseShift.
inline constexpr std::int32_t kCountsDown = 1;
inline constexpr std::int32_t kCountdownBaseShift = 100;
inline constexpr int kRouteRow = 84;
inline constexpr int kStampRow = 85;
inline constexpr int kTrainRow = 86;

}  // namespace scenario
