// The approximator's table of samples by hash cell: a lookup finds the sample listed under
// an equal key (same dimension, same cells) and nothing else, through every growth of the
// table, checked against an ordered map of the same keys; a cleared table and a swap.
#include "rq/bspline/BSplineFitSampleIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <vector>

#include "rq/base/PointHashData.h"
#include "rq/base/PointHashKey.h"
#include "rq/bspline/BSplineApproximator.h"

namespace
{

using RQ::BSplineFitSample;
using RQ::BSplineFitSampleIndex;
using RQ::PointHashData;
using RQ::PointHashKey;

using Cells = std::array<long long, 4>; // dimension, then the cells

Cells CellsOf(PointHashKey const& key)
{
  Cells cells = {key.Dimension(), 0, 0, 0};
  for (int k = 0; k < key.Dimension(); ++k)
    cells[k + 1] = key.Cell(k);
  return cells;
}

PointHashData Grid(int dimension)
{
  PointHashData data;
  data.dimension = dimension;
  for (int k = 0; k < 3; ++k)
  {
    data.origin[k] = -1.0;
    data.cellSize[k] = 1e-3;
  }
  return data;
}

TEST(BSplineFitSampleIndex, FindsWhatAnOrderedMapOfTheKeysFinds)
{
  // Points of 1 and 2 coordinates, many of them in cells met before (a coarse grid of
  // coordinates a fraction of a cell apart), listed when not found, until the table has
  // grown several times; every lookup agrees with the map.
  for (int dimension : {1, 2})
    for (unsigned seed : {1u, 2u, 3u})
    {
      SCOPED_TRACE(dimension * 10 + static_cast<int>(seed));
      std::mt19937 generator(seed);
      std::uniform_int_distribution<int> coarse(0, 400);
      std::uniform_real_distribution<double> jitter(0.0, 0.9e-3);
      PointHashData const grid = Grid(dimension);
      std::vector<BSplineFitSample> samples(3000);
      BSplineFitSampleIndex index;
      std::map<Cells, BSplineFitSample*> reference;
      EXPECT_EQ(index.Find(PointHashKey(std::array<double, 2>{0.5, 0.5}.data(), grid)), nullptr);
      int listed = 0;
      for (int n = 0; n < 6000; ++n)
      {
        double const point[2] = {coarse(generator) * 1e-3 + jitter(generator) - 0.2,
                                 coarse(generator) * 1e-3 + jitter(generator)};
        PointHashKey const key(point, grid);
        auto const known = reference.find(CellsOf(key));
        BSplineFitSample* const found = index.Find(key);
        if (known != reference.end())
        {
          EXPECT_EQ(found, known->second);
          continue;
        }
        ASSERT_EQ(found, nullptr);
        if (listed == static_cast<int>(samples.size()))
          continue;
        BSplineFitSample* const sample = &samples[listed++];
        ASSERT_TRUE(index.Insert(key, sample));
        reference[CellsOf(key)] = sample;
        EXPECT_EQ(index.Find(key), sample);
      }
      EXPECT_EQ(index.Size(), static_cast<int>(reference.size()));
      EXPECT_GT(index.Size(), 256); // grown from its first 64 slots more than twice
      for (auto const& [cells, sample] : reference)
      {
        double point[2] = {0.0, 0.0};
        for (int k = 0; k < dimension; ++k)
          point[k] = (cells[k + 1] + 0.25) * grid.cellSize[k] + grid.origin[k];
        EXPECT_EQ(index.Find(PointHashKey(point, grid)), sample);
      }
    }
}

TEST(BSplineFitSampleIndex, TheDimensionIsPartOfTheKey)
{
  double const point[2] = {0.25, 0.0};
  PointHashKey const one(point, Grid(1));
  PointHashKey const two(point, Grid(2));
  ASSERT_EQ(one.Cell(0), two.Cell(0));
  BSplineFitSample sample;
  BSplineFitSampleIndex index;
  ASSERT_TRUE(index.Insert(one, &sample));
  EXPECT_EQ(index.Find(one), &sample);
  EXPECT_EQ(index.Find(two), nullptr);
}

} // namespace

namespace
{

// A cleared table keeps its room and knows none of its keys; listed again in another
// order, each key finds its new sample. A swap hands over keys, samples and room.
TEST(BSplineFitSampleIndex, ClearedTableKeepsItsRoomAndForgetsItsKeys)
{
  PointHashData const grid = Grid(2);
  std::vector<BSplineFitSample> samples(400);
  std::vector<PointHashKey> keys;
  for (int k = 0; k < 200; ++k)
  {
    double const point[2] = {k * 1e-2, (k % 7) * 1e-2};
    keys.emplace_back(point, grid);
  }
  BSplineFitSampleIndex index;
  for (int k = 0; k < 200; ++k)
    ASSERT_TRUE(index.Insert(keys[k], &samples[k]));
  std::size_t const room = index.Room();
  ASSERT_GE(room, 400u);
  index.Clear();
  EXPECT_EQ(index.Size(), 0);
  EXPECT_EQ(index.Room(), room);
  for (PointHashKey const& key : keys)
    EXPECT_EQ(index.Find(key), nullptr);
  for (int k = 199; k >= 100; --k)
    ASSERT_TRUE(index.Insert(keys[k], &samples[200 + k]));
  EXPECT_EQ(index.Room(), room);
  BSplineFitSampleIndex other;
  other.Swap(index);
  EXPECT_EQ(index.Room(), 0u);
  EXPECT_EQ(index.Find(keys[150]), nullptr);
  EXPECT_EQ(other.Size(), 100);
  for (int k = 0; k < 200; ++k)
    EXPECT_EQ(other.Find(keys[k]), k >= 100 ? &samples[200 + k] : nullptr) << k;
}

} // namespace
