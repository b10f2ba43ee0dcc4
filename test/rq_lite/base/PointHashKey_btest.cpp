// Point hashing: the grid over ranges for each base, cells of points, keys that meet in
// one hash entry, and points whose cells do not fit 64 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "RecordingHandler.h"
#include "rq/base/Hash.h"
#include "rq/base/HashKey.h"
#include "rq/base/PointHashData.h"
#include "rq/base/PointHashKey.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

// A closed range as the grid computation reads it.
struct Range
{
  double lo, hi;
  double Min() const { return lo; }
  double Max() const { return hi; }
};

TEST(PointHashKey, StepsPerBase)
{
  struct Case
  {
    int base;
    double steps;
  };
  // Each expected count is a whole power of its base: 2^30, 3^19, 4^14, 10^9, 1000^3 and 40000^1.
  // Base 0 gives the same 2^30 steps as base 2. All are integers that a double holds exactly, so
  // the test compares them with EXPECT_EQ.
  Case const cases[] = {
    {2, 1073741824.0}, {3, 1162261467.0}, {4, 268435456.0}, {10, 1e9},
    {1000, 1e9},       {40000, 40000.0},  {0, 1073741824.0},
  };
  for (Case const& c : cases)
    EXPECT_EQ(PointHashData::Steps(c.base), c.steps) << c.base;
}

TEST(PointHashKey, GridOverRangesAndCellsOfPoints)
{
  Range const ranges[] = {{2.0, 3.0}, {-1.0, 1.0}, {0.0, 0.0}};
  PointHashData data;
  data.dimension = 3;
  PointHashData::Range_Compute_OriginAndGranularity(3, ranges, 2, data.origin, data.cellSize);
  EXPECT_EQ(data.origin[0], 2.0);
  EXPECT_EQ(data.origin[1], -1.0);
  // The cell size is the range's length over the 2^30 steps of base 2: 1 / 2^30 for [2, 3] and 2 /
  // 2^30 = 2^-29 for [-1, 1]. A range of length 0 gets cell size 0.
  EXPECT_EQ(data.cellSize[0], std::ldexp(1.0, -30));
  EXPECT_EQ(data.cellSize[1], std::ldexp(1.0, -29));
  EXPECT_EQ(data.cellSize[2], 0.0);

  RecordingHandler handler;
  double const low[] = {2.0, -1.0, 0.0};
  double const halfCellUp[] = {2.0 + std::ldexp(1.0, -31), 1.0, 0.0};
  PointHashKey const a(low, data);
  PointHashKey const b(halfCellUp, data);
  ASSERT_EQ(a.Dimension(), 3);
  EXPECT_EQ(a.Cell(0), 0);
  // The offset 2^-31 is exactly half a cell of 2^-30, and the tie goes up to cell 1.
  EXPECT_EQ(b.Cell(0), 1);
  // The closed upper end has a cell number of its own: (1 - -1) / 2^-29 = 2^30, one past the last
  // step's start.
  EXPECT_EQ(b.Cell(1), std::int64_t(1) << 30);
  EXPECT_EQ(a.Cell(2), 0); // on a zero-length range, without a message
  EXPECT_TRUE(handler.Messages().empty());
  std::int64_t const cells[] = {b.Cell(0), b.Cell(1), b.Cell(2)};
  // The hash depends on the cell numbers alone, so points with equal cells get equal hashes.
  EXPECT_EQ(PointHashKey::Key_Hash(b), HashKey::IntegerVector_Hash(cells, 3));
}

TEST(PointHashKey, PointsOfOneCellMeetInOneEntry)
{
  PointHashData data;
  data.dimension = 2;
  data.cellSize[0] = data.cellSize[1] = 0.1;
  Hash<PointHashKey, int> table(&PointHashKey::Key_Hash);
  double const p[] = {1.0, 2.0};
  // Each coordinate moves by a tenth of a cell, which rounds back to p's cell; r lies two cells
  // away in the first coordinate.
  double const q[] = {1.0 + 0.01, 2.0 - 0.01};
  double const r[] = {1.2, 2.0};
  EXPECT_TRUE(table.Insert(PointHashKey(p, data), 1));
  EXPECT_FALSE(table.Insert(PointHashKey(q, data), 2));
  EXPECT_TRUE(table.Insert(PointHashKey(r, data), 3));
  EXPECT_EQ(table.Size(), 2);
  // The second insert returned false yet replaced the value 1 kept under the shared key.
  EXPECT_EQ(table.Value(PointHashKey(p, data)), 2);
}

TEST(PointHashKey, CellsOutsideTheInt64RangeSaturate)
{
  PointHashData data;
  data.dimension = 3;
  data.cellSize[0] = 1.0;
  data.cellSize[1] = 1.0;
  data.cellSize[2] = 0.0; // a zero-length range
  // The handler must exist before the key, whose constructor computes the cells and reports the
  // overflows.
  RecordingHandler handler;
  double const point[] = {1e300, -1e300, 2.0};
  PointHashKey const key(point, data);
  EXPECT_EQ(key.Cell(0), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(key.Cell(1), std::numeric_limits<std::int64_t>::min());
  // Off a zero-length range the division 2 / 0 gives infinity, which saturates like any value too
  // large.
  EXPECT_EQ(key.Cell(2), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{
              "INTERNAL ERROR:  PointHashKey:  Overflow in conversion from 1e+300 to granular Int64 (1e+300)!\n",
              "INTERNAL ERROR:  PointHashKey:  Overflow in conversion from -1e+300 to granular Int64 (-1e+300)!\n",
              "INTERNAL ERROR:  PointHashKey:  Overflow in conversion from 2 to granular Int64 (inf)!\n"}));
}

} // namespace
