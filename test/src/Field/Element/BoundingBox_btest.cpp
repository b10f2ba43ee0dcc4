// Bounding boxes: the empty box, growth by points (NaN coordinates included) and by
// boxes, distances, containment and intersection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Field/Element/BoundingBox.h"

using namespace VARN;

namespace
{

// Boxes are grown point by point or box by box through setBound, then their corners, distance,
// containment and intersection are compared with values worked out by hand. box2 makes the
// two-dimensional boxes and expectCorners reads their corners back, while checkEmptyBox is a
// template run for one to four dimensions. Equality is exact, with no tolerance.
typedef DLA::VectorS<2, Real> Point2;

BoundingBox<PhysD2> box2(const Point2& low, const Point2& high)
{
  BoundingBox<PhysD2> box;
  box.setBound(low);
  box.setBound(high);
  return box;
}

void expectCorners(const BoundingBox<PhysD2>& box, const Point2& low, const Point2& high)
{
  for (int i = 0; i < 2; i++)
  {
    EXPECT_EQ(box.low()[i], low[i]) << "coordinate " << i;
    EXPECT_EQ(box.high()[i], high[i]) << "coordinate " << i;
  }
}

template<class PhysDim>
void checkEmptyBox()
{
  const BoundingBox<PhysDim> empty;
  // The largest finite double. With low at +max and high at -max, the first point replaces both
  // bounds in a plain minimum and maximum, so no separate empty flag is needed.
  const Real max = 1.7976931348623157e308;
  for (int i = 0; i < PhysDim::D; i++)
  {
    EXPECT_EQ(empty.low()[i], max);
    EXPECT_EQ(empty.high()[i], -max);
  }
  const DLA::VectorS<PhysDim::D, Real> origin = 0;
  EXPECT_FALSE(empty.contains(origin));
  // Low lies above high in an empty box, so it does not even intersect itself.
  EXPECT_FALSE(empty.intersects(empty));
  EXPECT_EQ(empty.distance(origin), std::numeric_limits<Real>::infinity());

  // One point becomes both corners.
  DLA::VectorS<PhysDim::D, Real> p;
  // The coordinates are -1, -0.5, 0 and 0.5, all different, so a mix-up between axes would show.
  for (int i = 0; i < PhysDim::D; i++) p[i] = 0.5*i - 1;
  BoundingBox<PhysDim> box;
  box.setBound(p);
  for (int i = 0; i < PhysDim::D; i++)
  {
    EXPECT_EQ(box.low()[i], p[i]);
    EXPECT_EQ(box.high()[i], p[i]);
  }
  EXPECT_TRUE(box.contains(p));
  EXPECT_EQ(box.distance(p), 0.0);
  EXPECT_FALSE(empty.intersects(box));
  EXPECT_FALSE(box.intersects(empty));
}

} // namespace

TEST(BoundingBox, EmptyBoxAndFirstPointInEveryDimension)
{
  checkEmptyBox<PhysD1>();
  checkEmptyBox<PhysD2>();
  checkEmptyBox<PhysD3>();
  checkEmptyBox<PhysD4>();
}

TEST(BoundingBox, NaNCoordinateLeavesItsBoundsAlone)
{
  BoundingBox<PhysD3> box;
  box.setBound(DLA::VectorS<3, Real>{0, 1, 2});
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  // Coordinate 0 takes the new low -1 and coordinate 2 the new high 5, while coordinate 1 stays at
  // 1 on both sides.
  box.setBound(DLA::VectorS<3, Real>{-1, nan, 5});
  EXPECT_EQ(box.low()[0], -1.0);
  EXPECT_EQ(box.high()[0], 0.0);
  EXPECT_EQ(box.low()[1], 1.0);
  EXPECT_EQ(box.high()[1], 1.0);
  EXPECT_EQ(box.low()[2], 2.0);
  EXPECT_EQ(box.high()[2], 5.0);
  // -0.5 and 3 lie within [-1, 0] and [2, 5], so only the NaN can make this false.
  EXPECT_FALSE(box.contains(DLA::VectorS<3, Real>{-0.5, nan, 3}));
}

TEST(BoundingBox, DistancesAndContainment)
{
  const BoundingBox<PhysD2> unit = box2({0, 0}, {1, 1});
  struct Case { Point2 x; Real distance; bool inside; };
  const Case cases[] = {
    {{3, 0.5}, 2, false},     // beyond one side
    {{4, 5}, 5, false},       // 3 and 4 beyond two sides
    {{-3, -4}, 5, false},     // below both low sides
    {{0.5, -2}, 2, false},
    {{1, 0}, 0, true},        // on the boundary
    {{0.25, 0.75}, 0, true},
  };
  for (const Case& c : cases)
  {
    // For (4, 5) the excess over the corner (1, 1) is 3 and 4, giving sqrt(9 + 16) = 5; a point
    // inside has distance 0.
    EXPECT_EQ(unit.distance(c.x), c.distance) << c.x;
    EXPECT_EQ(unit.contains(c.x), c.inside) << c.x;
  }
}

TEST(BoundingBox, IntersectionCountsTouchingBoxes)
{
  const BoundingBox<PhysD2> unit = box2({0, 0}, {1, 1});
  struct Case { Point2 low, high; bool intersects; };
  const Case cases[] = {
    {{1, 1}, {2, 2}, true},      // a shared corner
    {{1, -1}, {3, 0.5}, true},   // a shared edge piece
    {{0.2, 0.2}, {0.4, 0.4}, true},
    {{1.5, 0}, {2, 1}, false},
    {{0, -2}, {1, -0.5}, false},
  };
  for (const Case& c : cases)
  {
    const BoundingBox<PhysD2> other = box2(c.low, c.high);
    EXPECT_EQ(unit.intersects(other), c.intersects) << c.low << " to " << c.high;
    // The answer must not depend on which box is asked.
    EXPECT_EQ(other.intersects(unit), c.intersects) << c.low << " to " << c.high;
  }
}

TEST(BoundingBox, GrowingByBoxes)
{
  const BoundingBox<PhysD2> unit = box2({0, 0}, {1, 1});
  BoundingBox<PhysD2> grown = unit;
  grown.setBound(BoundingBox<PhysD2>());
  expectCorners(grown, {0, 0}, {1, 1});

  BoundingBox<PhysD2> empty;
  empty.setBound(unit);
  expectCorners(empty, {0, 0}, {1, 1});

  // The low corner becomes (min(0, -1), min(0, 0.5)) = (-1, 0) and the high corner (max(1, 0.5),
  // max(1, 3)) = (1, 3).
  grown.setBound(box2({-1, 0.5}, {0.5, 3}));
  expectCorners(grown, {-1, 0}, {1, 3});
}
