// Decoding of the three binary files into the types compile produces, beside their encoders.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/binary_layout.h"
#include "model/line_plan.h"
#include "model/scenario_record.h"
#include "model/train_cell.h"

namespace scenario {

// A scenario table as read, with the byte offset where each row starts.
struct SimFile {
  ScenarioRows rows{};
  std::array<std::size_t, kScenarioRows> offsets{};
};

// Each decoder throws Failure naming the file and the byte offset where it is
// truncated or malformed; none reads outside `bytes`.
SimFile decode_sim(std::string_view bytes, std::string_view name);
std::vector<TrainCell> decode_dat(std::string_view bytes, std::string_view name);
// The plan of points 0 to last_point; the file holds an X and a Y column of equal length.
LinePlan decode_linea(std::string_view bytes, std::string_view name);

// A scenario table as far as it can be read, for a reader that reports the
// fault in its own words (verify). Without a fault, all 87 rows and their
// offsets. With one, `rows_read` rows are whole; when the file ends inside a
// row (`fault->truncated`, the field it ends inside named "row 2 Name"), that
// row is row `rows_read` and starts at offsets[rows_read]; otherwise the
// fault is the bytes after row 86, its field "end of file".
struct SimRead {
  SimFile file;
  int rows_read = 0;
  std::optional<DecodeFault> fault;
};
SimRead read_sim(std::string_view bytes);

// One value of a line plan file as stored, with its byte offset.
struct PlanValue {
  std::size_t offset = 0;
  LineTag tag = LineTag::Empty;
  double value = 0.0;
};

// Every value of a line plan file in file order, for a reader that reports
// each bad value (verify); stops at the first value that cannot be read and
// describes it in `fault`.
std::vector<PlanValue> read_plan_values(std::string_view bytes, std::optional<DecodeFault>& fault);

}  // namespace scenario
