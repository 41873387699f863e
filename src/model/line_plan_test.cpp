// The track plan's storage: every point and column inside the plan is reached, every one outside refused.
#include "model/line_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/failure.h"

namespace scenario {
namespace {

// create(3) gives four points. X and Y at the same point keep separate tags and values, and an
// untouched point stays Empty.
TEST(LinePlan, ColumnsHoldTheirOwnValues) {
  LinePlan plan;
  plan.create(3);
  plan.set_real(3, 0, 1.5);
  plan.set_int(3, 1, -7);
  plan.set_real(0, 1, 2.5);
  EXPECT_EQ(plan.get(3, 0).tag, LineTag::Real);
  EXPECT_EQ(plan.get(3, 0).value, 1.5);
  EXPECT_EQ(plan.get(3, 1).tag, LineTag::Int16);
  // The int16 -7 is held exactly as the double -7.0.
  EXPECT_EQ(plan.get(3, 1).value, -7);
  EXPECT_EQ(plan.get(0, 0).tag, LineTag::Empty);
  EXPECT_EQ(plan.real(0, 1), 2.5);
  // ASSERT stops the test before index 3 is read from a shorter vector.
  ASSERT_EQ(plan.values(0).size(), 4u);
  EXPECT_EQ(plan.values(0)[3], 1.5);
  EXPECT_EQ(plan.tags(1)[0], LineTag::Real);
  plan.clear();
  EXPECT_FALSE(plan.exists());
  EXPECT_TRUE(plan.values(1).empty());
}

// A copy shares the points, so that a kept state is copied cheaply; making
// or dropping a plan on either side leaves the other as it was.
TEST(LinePlan, CopiesShareUntilEitherMakesAnother) {
  LinePlan plan;
  plan.create(3);
  plan.set_real(2, 0, 1.5);
  LinePlan copy = plan;
  // Equal data pointers show the copy shares the points rather than duplicating them.
  EXPECT_EQ(copy.values(0).data(), plan.values(0).data());
  EXPECT_EQ(copy.get(2, 0).tag, LineTag::Real);

  // create on the copy takes fresh storage, so its write at point 2 leaves the original's Real 1.5
  // and last point 3 untouched.
  copy.create(5);
  copy.set_int(2, 0, 9);
  EXPECT_EQ(plan.last_point(), 3);
  EXPECT_EQ(plan.get(2, 0).tag, LineTag::Real);
  EXPECT_EQ(plan.real(2, 0), 1.5);

  LinePlan kept = plan;
  // clear drops only this plan's hold; kept still reads the four shared points.
  plan.clear();
  EXPECT_FALSE(plan.exists());
  EXPECT_TRUE(plan.tags(0).empty());
  EXPECT_EQ(kept.real(2, 0), 1.5);
  EXPECT_EQ(kept.values(1).size(), 4u);
}

// One refused access: whether the plan is created, the point and column tried, and text the
// Failure message must contain.
struct Outside {
  const char* name;
  bool created;
  std::int64_t point;
  int column;
  const char* message;
};

// With create(3), the valid points are 0 to 3. INT64_MIN and 2^40 test the unsigned wrap in
// index(), and the column cases use point 1, which lies inside the plan.
const Outside kOutside[] = {
    {"no_plan", false, 0, 0, "does not exist"},
    {"before_first", true, -1, 0, "point -1 is outside 0..3"},
    {"far_negative", true, std::numeric_limits<std::int64_t>::min(), 1, "is outside 0..3"},
    {"past_last", true, 4, 1, "point 4 is outside 0..3"},
    {"far_past_last", true, std::int64_t{1} << 40, 0, "is outside 0..3"},
    {"column_below", true, 1, -1, "outside"},
    {"column_above", true, 1, 2, "outside"},
};

class LinePlanOutside : public ::testing::TestWithParam<Outside> {};

TEST_P(LinePlanOutside, EveryAccessIsRefused) {
  const Outside& o = GetParam();
  LinePlan plan;
  if (o.created) plan.create(3);
  // Returns true only when the access throws Failure with the expected text. No throw, or other
  // text, gives false.
  const auto refused = [&](auto access) {
    try {
      access();
    } catch (const Failure& f) {
      return std::string(f.what()).find(o.message) != std::string::npos;
    }
    return false;
  };
  // All four inline accessors go through index(), so each one must refuse.
  EXPECT_TRUE(refused([&] { plan.get(o.point, o.column); }));
  EXPECT_TRUE(refused([&] { plan.real(o.point, o.column); }));
  EXPECT_TRUE(refused([&] { plan.set_int(o.point, o.column, 1); }));
  EXPECT_TRUE(refused([&] { plan.set_real(o.point, o.column, 1.0); }));
}

INSTANTIATE_TEST_SUITE_P(Accesses, LinePlanOutside, ::testing::ValuesIn(kOutside),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinePlan, RawColumnOutsideIsRefused) {
  LinePlan plan;
  plan.create(1);
  EXPECT_THROW(plan.values(2), Failure);
  EXPECT_THROW(plan.tags(-1), Failure);
}

}  // namespace
}  // namespace scenario
