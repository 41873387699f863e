// One train cell (50 m of route) and the kinds of object a cell can hold.
#pragma once

#include <cstdint>

namespace scenario {

// The length of route one train cell covers, in metres.
inline constexpr std::int32_t kCellLength = 50;

// A cell holds its gradient plus this, so that a falling gradient fits the byte.
inline constexpr std::int32_t kGradientBias = 100;

// A cell holds its speed limit in steps of this many km/h, so that it fits the byte.
inline constexpr std::int32_t kSpeedStep = 5;

// The file names the fields Kind, Word1 to Word4 and Byte1 to Byte6 (see
// binary_layout.h). The words, Byte1 and Byte2 mean what the cell's kind
// makes them mean. Byte3 to Byte6 mean the same in every cell, whatever its
// kind: the range type and the three route profiles, named here by what they
// hold.
struct TrainCell {
  std::uint8_t Kind = 0;
  std::int16_t Word1 = 0;
  std::int16_t Word2 = 0;
  std::int16_t Word3 = 0;
  std::int16_t Word4 = 0;
  std::uint8_t Byte1 = 0;           // signal time value
  std::uint8_t Byte2 = 0;           // approach marks
  std::uint8_t RangeType = 0;       // Byte3: the "montagna" range type in force, 0 outside a range
  std::uint8_t SpeedSteps = 0;      // Byte4: the speed limit in force, in steps of kSpeedStep km/h
  std::uint8_t BiasedGradient = 0;  // Byte5: the gradient in force (per mille) plus kGradientBias
  std::uint8_t Adhesion = 0;        // Byte6: the adhesion in force

  bool operator==(const TrainCell&) const = default;
};

// The speed limit in force in a cell, in km/h.
inline std::int32_t speed_limit_kmh(const TrainCell& c) { return std::int32_t{c.SpeedSteps} * kSpeedStep; }

// The gradient in force in a cell, per mille. A cell the profile never
// filled holds byte 0, which reads as -100: "no gradient", not a level track.
inline std::int32_t gradient_per_mille(const TrainCell& c) { return std::int32_t{c.BiasedGradient} - kGradientBias; }

// A stopping point's or a sign's cell (kinds 10 and 14): the scenario row it
// names, the station's or the sign text's. The file holds it in Word1.
inline std::int16_t named_row(const TrainCell& c) { return c.Word1; }

namespace kind {
inline constexpr std::uint8_t kEmpty = 0;
inline constexpr std::uint8_t kSignal = 1;
inline constexpr std::uint8_t kSlowEnd = 2;
inline constexpr std::uint8_t kSlowStart = 3;
inline constexpr std::uint8_t kSlowWarning = 4;
inline constexpr std::uint8_t kSlowApproach = 5;
inline constexpr std::uint8_t kSpeedBoard = 6;
inline constexpr std::uint8_t kStop = 10;
inline constexpr std::uint8_t kRangeMarker = 11;
inline constexpr std::uint8_t kReductionValue = 12;
inline constexpr std::uint8_t kReductionPlain = 13;
inline constexpr std::uint8_t kSign = 14;
}  // namespace kind

// A cell that a new object may take: empty or a range marker.
inline bool is_free(const TrainCell& c) { return c.Kind == kind::kEmpty || c.Kind == kind::kRangeMarker; }

}  // namespace scenario
