// The train source's fixed-width lines: each number's width in a speed, station and signal record, and the line they make.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace scenario {

// velocita: position, speed.
inline constexpr std::array<std::size_t, 2> kSpeedWidths = {8, 6};
// stazione: position, kind, length, three flags, eight numbers, departure h m s (the name follows).
inline constexpr std::array<std::size_t, 16> kStationWidths = {8, 3, 5, 3, 2, 2, 3, 1, 1, 3, 1, 1, 5, 4, 2, 2};
// segnale: posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo.
inline constexpr std::array<std::size_t, 11> kSignalWidths = {8, 4, 2, 2, 3, 2, 5, 3, 1, 1, 2};

// The numbers of a fixed-width line: each right-aligned in its own width and
// separated by single commas, after the keyword and its comma. A number
// wider than its width takes the room it needs.
std::string colonne(std::string_view keyword, std::span<const std::int32_t> values,
                    std::span<const std::size_t> widths);

}  // namespace scenario
