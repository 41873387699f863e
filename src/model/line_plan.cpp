// Checked storage of the track plan.
#include "model/line_plan.h"

#include <string>
#include <utility>

#include "platform/failure.h"

namespace scenario {

// Throws OutOfRange for a negative last point; otherwise gives each column last_point + 1 points,
// all Empty and 0.0. For example, create(3) makes points 0 to 3, which is four per column.
void LinePlan::create(std::int32_t last_point) {
  if (last_point < 0) {
    throw Failure("the line plan cannot have " + std::to_string(last_point) + " as its last point",
                  FailureDetail{.kind = FailureKind::OutOfRange,
                                .expected = "a line plan's last point",
                                .found = std::to_string(last_point),
                                .value = last_point,
                                .low = 0,
                                .high = INT32_MAX});
  }
  // Fresh storage, never the old one: a copy of this plan may still share it.
  const std::size_t n = static_cast<std::size_t>(last_point) + 1;
  // A new Columns is made on every call. The vectors are filled once here and never resized, so
  // the raw pointers taken below stay valid for as long as the storage lives.
  auto columns = std::make_shared<Columns>();
  for (std::size_t c = 0; c < kColumns; ++c) {
    columns->values[c].assign(n, 0.0);
    columns->tags[c].assign(n, LineTag::Empty);
    values_[c] = columns->values[c].data();
    tags_[c] = columns->tags[c].data();
  }
  // The old storage is released only when no copy of this plan still holds it.
  columns_ = std::move(columns);
  exists_ = true;
  last_point_ = last_point;
  // index() compares against points_. Because it is computed in 64 bits, last_point INT32_MAX
  // gives 2^31 points without overflow.
  points_ = static_cast<std::uint64_t>(last_point) + 1;
}

// Zeroing points_ and the pointers together makes every get or set report "does not exist" rather
// than read freed storage.
void LinePlan::clear() {
  exists_ = false;
  last_point_ = -1;
  points_ = 0;
  columns_.reset();
  values_ = {};
  tags_ = {};
}

// The column is checked before the storage, so a bad column throws even when no plan exists.
const std::vector<double>& LinePlan::values(int col) const {
  static const std::vector<double> kNoValues;
  const std::size_t c = column(col);
  // Without a plan, this returns a static empty vector, so the reference is always valid.
  return columns_ ? columns_->values[c] : kNoValues;
}

const std::vector<LineTag>& LinePlan::tags(int col) const {
  static const std::vector<LineTag> kNoTags;
  const std::size_t c = column(col);
  return columns_ ? columns_->tags[c] : kNoTags;
}

// The check for the raw accessors uses a signed compare. With two columns, -1 and 2 are both
// refused.
std::size_t LinePlan::column(int col) {
  if (col < 0 || col >= kColumns) {
    throw Failure("the line plan has no column " + std::to_string(col),
                  FailureDetail{.kind = FailureKind::OutOfRange,
                                .expected = "a line plan column",
                                .found = std::to_string(col),
                                .value = col,
                                .low = 0,
                                .high = kColumns - 1});
  }
  return static_cast<std::size_t>(col);
}

void LinePlan::fail_outside(std::int64_t m) const {
  // The missing-plan message wins over the range message, whatever m is.
  if (!exists_) {
    throw Failure("the line plan does not exist (no route length record)",
                  FailureDetail{.kind = FailureKind::Missing,
                                .expected = "the line plan",
                                .value = m,
                                .indexed = Indexed::PlanPoint});
  }
  // For example, m = 4 with last point 3 reads "line plan point 4 is outside 0..3". A bad column
  // with a valid point also lands here.
  throw Failure("line plan point " + std::to_string(m) + " is outside 0.." + std::to_string(last_point_),
                FailureDetail{.kind = FailureKind::OutOfRange,
                              .expected = "a line plan point",
                              .found = std::to_string(m),
                              .value = m,
                              .low = 0,
                              .high = last_point_,
                              .indexed = Indexed::PlanPoint});
}

}  // namespace scenario
