// Tables with their own index bounds: a fill reaches every cell from the lowest index to the
// highest, and an index outside the bounds is error 9 after a fill as before it.
#include "common/bounded_table.h"

#include <gtest/gtest.h>

namespace {

// Odd bounds, so that a fill that counted from 0 or stopped one short would leave a cell.
using Grid = Table2<int16_t, 3, 5, -1, 2>;
using Cube = Table3<int16_t, 1, 2, 3, 5, -1, 2>;

int16_t codeOf(void (*access)()) {
  try {
    access();
  } catch (const ErrorCode& failure) {
    return failure.code;
  }
  return 0;
}

TEST(BoundedTable, FillReachesEveryCellOfEachIndex) {
  Grid grid;
  grid(3, -1) = 1;
  grid.fill(7);
  for (int i = 3; i <= 5; ++i)
    for (int j = -1; j <= 2; ++j) EXPECT_EQ(grid(i, j), 7) << i << "," << j;
  Cube cube;
  cube(2, 5, 2) = 1;
  cube.fill(-4);
  for (int i = 1; i <= 2; ++i)
    for (int j = 3; j <= 5; ++j)
      for (int k = -1; k <= 2; ++k) EXPECT_EQ(cube(i, j, k), -4) << i << "," << j << "," << k;
}

TEST(BoundedTable, AnIndexOutsideItsBoundsIsError9) {
  static Cube cube;
  cube.fill(1);
  void (*const outside[])() = {
      [] { cube(0, 3, 0) = 0; }, [] { cube(3, 3, 0) = 0; },  [] { cube(1, 2, 0) = 0; },
      [] { cube(1, 6, 0) = 0; }, [] { cube(1, 3, -2) = 0; }, [] { cube(1, 3, 3) = 0; },
  };
  for (const auto access : outside) EXPECT_EQ(codeOf(access), kSubscriptOutOfRange);
  EXPECT_EQ(codeOf([] { cube(2, 5, 2) = 0; }), 0);
}

}  // namespace
