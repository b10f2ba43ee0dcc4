// Tests of the triangle toolbox: normal and plane, containment bounds, closest point, the
// segment test and the two-triangle tests for mesh neighbours, crossings and coplanar
// overlaps, the shape measures, and the barycentric coordinates from a triangle's frame.
#include "rq/base/Triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "ModelSizeGuard.h"
#include "VectorTestTools.h"

using RQ::Interval;
using RQ::Triangle;
using RQ::UnparameterizedPlane;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Near;

namespace
{

class TriangleTest : public RQTest::ModelSizeGuard
{
protected:
  Vector3D p0{0.0, 0.0, 0.0}, p1{1.0, 0.0, 0.0}, p2{0.0, 1.0, 0.0};

  UnparameterizedPlane PlaneOf(Vector3D const& a, Vector3D const& b, Vector3D const& c)
  {
    UnparameterizedPlane plane;
    EXPECT_TRUE(Triangle::Compute_UnparameterizedPlane(a, b, c, plane));
    return plane;
  }
};

TEST_F(TriangleTest, NormalPlaneAndCollinearPoints)
{
  Vector3D n;
  ASSERT_TRUE(Triangle::Compute_Normal(p0, p1, p2, n));
  EXPECT_TRUE(Near(n, Vector3D(0, 0, 1), 1e-15));
  UnparameterizedPlane plane;
  ASSERT_TRUE(Triangle::Compute_UnparameterizedPlane(Vector3D(0, 0, 2), Vector3D(1, 0, 2), Vector3D(0, 1, 2), plane));
  EXPECT_DOUBLE_EQ(plane.offset, 2.0);

  Vector3D q(2.0, 0.0, 0.0);
  EXPECT_FALSE(Triangle::Compute_Normal(p0, p1, q, n));
  EXPECT_FALSE(Triangle::Compute_UnparameterizedPlane(p0, p1, q, plane));
  EXPECT_EQ(plane.offset, 0.0);
  double w0, w1, w2;
  EXPECT_FALSE(Triangle::Compute_Point_BarycentricCoords(p0, p1, q, p1, w0, w1, w2));
  EXPECT_DOUBLE_EQ(w1, 0.3333333333333333);

  EXPECT_DOUBLE_EQ(Triangle::Compute_Area(p0, p1, p2), 0.5);
  Vector3D const down(0, 0, -1), up(0, 0, 1);
  EXPECT_DOUBLE_EQ(Triangle::Compute_Area(p0, p1, p2, &down), -0.5);
  EXPECT_FALSE(Triangle::Inquire_CounterClockwise(p0, p1, p2, &down));
  EXPECT_TRUE(Triangle::Edge_Inquire_PointOnLeft(p0, p1, Vector3D(0.5, 1, 0), &up));
  EXPECT_TRUE(Triangle::Edge_Inquire_PointOnRight(p0, p1, Vector3D(0.5, -1, 0), &up));
}

TEST_F(TriangleTest, ContainmentBounds)
{
  // Each case places x by its barycentric coordinates (w1, w2).
  struct Case
  {
    double w1, w2;
    bool contained;
  } const cases[] = {
      {0.5, -5e-10, true},        // smallest coordinate -5e-10, within Convergence
      {0.5, -1e-8, false},        // -1e-8 is out
      {-5e-10, 0.5, true},        {-1e-8, 0.5, false},
      {-0.9e-9, 1.0 + 1.5e-9, true},  // w2 above 1 + c passes, its bound being 1 + 2c
      {-0.9e-9, 1.0 + 2.5e-9, false}, // above 1 + 2c
      {0.0, 1.0 + 1.5e-9, false},     // w0 = -1.5e-9 fails
      {0.0, 0.0, true}, // the vertex p0 itself
      {1.0, 0.0, true}, // the vertex p1
  };
  for (Case const& c : cases)
  {
    Vector3D x;
    Triangle::Evaluate_Barycentric(p0, p1, p2, 1.0 - c.w1 - c.w2, c.w1, c.w2, x);
    double w0 = 7, w1 = 7, w2 = 7;
    EXPECT_EQ(Triangle::Inquire_Contains_Point(p0, p1, p2, x, w0, w1, w2), c.contained)
        << "w1 " << c.w1 << " w2 " << c.w2;
    double v0 = 7, v1 = 7, v2 = 7;
    EXPECT_EQ(Triangle::Inquire_Contains_Point(p0, p1, p2, x, 0, 1, v0, v1, v2), c.contained)
        << "plane form, w1 " << c.w1 << " w2 " << c.w2;
  }
  // w2 above 1 + 2c fails its first test and writes nothing.
  double w0 = 7, w1 = 7, w2 = 7;
  EXPECT_FALSE(Triangle::Inquire_Contains_Point(p0, p1, p2, Vector3D(0, 1.1, 0), w0, w1, w2));
  EXPECT_EQ(w2, 7.0);
  EXPECT_EQ(w1, 7.0);
  // A point off the plane is judged by its projection.
  EXPECT_TRUE(Triangle::Inquire_Contains_Point(p0, p1, p2, Vector3D(0.25, 0.25, 5), w0, w1, w2));
  EXPECT_DOUBLE_EQ(w1, 0.25);
}

TEST_F(TriangleTest, ClosestPointAboveAndBeyondAnEdge)
{
  UnparameterizedPlane const plane = PlaneOf(p0, p1, p2);
  Vector3D closest;
  Vector2D uv;
  EXPECT_DOUBLE_EQ(Triangle::Compute_CoordMinimumDistance(p0, p1, p2, plane, Vector3D(0.25, 0.25, -3), closest, uv),
                   3.0);
  EXPECT_TRUE(Near(closest, Vector3D(0.25, 0.25, 0), 1e-15));
  EXPECT_TRUE(Near(uv, Vector2D(0.25, 0.25), 1e-15));

  // Beyond the hypotenuse and above the plane: the distance to that edge.
  double const d = Triangle::Compute_CoordMinimumDistance(p0, p1, p2, plane, Vector3D(1, 1, 1), closest, uv);
  EXPECT_NEAR(d, std::sqrt(0.5 + 1.0), 1e-14);
  EXPECT_TRUE(Near(closest, Vector3D(0.5, 0.5, 0), 1e-14));
  EXPECT_TRUE(Near(uv, Vector2D(0.5, 0.5), 1e-14));

  // Beyond the edge p0-p1 in the plane.
  EXPECT_NEAR(Triangle::Compute_CoordMinimumDistance(p0, p1, p2, plane, Vector3D(0.5, -2, 0), closest, uv), 2.0,
              1e-14);
  EXPECT_TRUE(Near(uv, Vector2D(0.5, 0.0), 1e-14));
}

TEST_F(TriangleTest, SegmentsAndRays)
{
  UnparameterizedPlane const plane = PlaneOf(p0, p1, p2);
  bool coplanar = true;
  Vector3D point;
  ASSERT_TRUE(Triangle::Intersect_Line(p0, p1, p2, plane, Vector3D(0.2, 0.2, -1), Vector3D(0.2, 0.2, 3), coplanar,
                                       point));
  EXPECT_FALSE(coplanar);
  EXPECT_TRUE(Near(point, Vector3D(0.2, 0.2, 0), 1e-15));
  EXPECT_FALSE(Triangle::Intersect_Line(p0, p1, p2, plane, Vector3D(0.2, 0.2, 1), Vector3D(0.2, 0.2, 3), coplanar,
                                        point));
  // In the plane, crossing the triangle, both ends outside: judged by the ends only.
  coplanar = true;
  EXPECT_FALSE(Triangle::Intersect_Line(p0, p1, p2, plane, Vector3D(-1, 0.2, 0), Vector3D(2, 0.2, 0), coplanar, point));
  EXPECT_FALSE(coplanar);
  // In the plane with one end inside.
  EXPECT_TRUE(Triangle::Intersect_Line(p0, p1, p2, plane, Vector3D(-1, 0.2, 0), Vector3D(0.1, 0.2, 0), coplanar, point));
  EXPECT_TRUE(Near(point, Vector3D(0.1, 0.2, 0), 0.0));

  Vector2D uv;
  double t = 0.0;
  ASSERT_TRUE(Triangle::Intersect_Ray(p0, p1, p2, plane, Vector3D(0.1, 0.3, 2), Vector3D(0, 0, 1), point, uv, t));
  EXPECT_DOUBLE_EQ(t, -2.0); // the whole line is tested
  EXPECT_TRUE(Near(uv, Vector2D(0.1, 0.3), 1e-15));
  EXPECT_FALSE(Triangle::Intersect_Ray(p0, p1, p2, plane, Vector3D(0.1, 0.3, 2), Vector3D(1, 0, 0), point, uv, t));
}

TEST_F(TriangleTest, MeshNeighboursSharingAnEdge)
{
  // Mesh triangles refer to the same vertex objects; B runs the shared edge backwards.
  Vector3D v0(0, 0, 0), v1(1, 0, 0), v2(0, 1, 0);
  Vector3D up(0.5, 0, 1), folded(0.5, 0.5, 0);
  UnparameterizedPlane const A = PlaneOf(v0, v1, v2);
  UnparameterizedPlane const B90 = PlaneOf(v1, v0, up);
  UnparameterizedPlane const Bfold = PlaneOf(v1, v0, folded);
  EXPECT_FALSE(Triangle::Inquire_Intersects_Triangle(v0, v1, v2, A, v1, v0, up, B90));
  EXPECT_TRUE(Triangle::Inquire_Intersects_Triangle(v0, v1, v2, A, v1, v0, folded, Bfold));
  // The same coordinates in separate objects are not neighbours: the folded pair now
  // overlaps in the plane and the edge tests see it.
  Vector3D c0 = v0, c1 = v1;
  EXPECT_TRUE(Triangle::Inquire_Intersects_Triangle(v0, v1, v2, A, c1, c0, folded, Bfold));

  // One shared vertex: a triangle standing on the vertex v0 and crossing A, and one
  // leaning away from A.
  Vector3D s1(0.3, 0.3, -1), s2(0.3, 0.3, 1), away1(-1, -1, 1), away2(-1, -2, 2);
  EXPECT_TRUE(Triangle::Inquire_Intersects_Triangle(v0, v1, v2, A, v0, s1, s2, PlaneOf(v0, s1, s2)));
  EXPECT_FALSE(Triangle::Inquire_Intersects_Triangle(v0, v1, v2, A, v0, away1, away2, PlaneOf(v0, away1, away2)));
}

TEST_F(TriangleTest, TrianglePairsWithoutSharedVertices)
{
  UnparameterizedPlane const A = PlaneOf(p0, p1, p2);
  // B crosses A through its interior along x = 0.25.
  Vector3D b0(0.25, -0.5, -1), b1(0.25, -0.5, 1), b2(0.25, 2, 0);
  UnparameterizedPlane const B = PlaneOf(b0, b1, b2);
  EXPECT_TRUE(Triangle::Inquire_Intersects_Triangle(p0, p1, p2, A, b0, b1, b2, B));
  bool coplanar = true;
  Vector3D s0, s1;
  ASSERT_TRUE(Triangle::Intersect_Triangle(p0, p1, p2, A, b0, b1, b2, B, coplanar, s0, s1));
  EXPECT_FALSE(coplanar);
  for (Vector3D const& s : {s0, s1})
  {
    double w0, w1, w2;
    EXPECT_TRUE(Triangle::Inquire_Contains_Point(p0, p1, p2, s, w0, w1, w2));
    EXPECT_TRUE(Triangle::Inquire_Contains_Point(b0, b1, b2, s, w0, w1, w2));
    EXPECT_NEAR(A.normal.DotProduct(s) - A.offset, 0.0, 1e-14);
    EXPECT_NEAR(B.normal.DotProduct(s) - B.offset, 0.0, 1e-14);
  }
  EXPECT_NEAR(s0.Distance(s1), 0.75, 1e-14); // from y = 0 to y = 0.75 at x = 0.25

  // Shifted beyond A, B misses it.
  Vector3D c0(2, -0.5, -1), c1(2, -0.5, 1), c2(2, 2, 0);
  UnparameterizedPlane const C = PlaneOf(c0, c1, c2);
  EXPECT_FALSE(Triangle::Inquire_Intersects_Triangle(p0, p1, p2, A, c0, c1, c2, C));
  EXPECT_FALSE(Triangle::Intersect_Triangle(p0, p1, p2, A, c0, c1, c2, C, coplanar, s0, s1));
}

TEST_F(TriangleTest, TouchingAtAVertexOnTheOtherPlane)
{
  UnparameterizedPlane const A = PlaneOf(p0, p1, p2);
  // B stands on A with its vertex b0 inside A: the segment shrinks to b0 and passes the
  // containment tests.
  Vector3D b0(0.2, 0.2, 0), b1(1, 0.2, 1), b2(0.2, 1, 1);
  UnparameterizedPlane const B = PlaneOf(b0, b1, b2);
  bool coplanar = true;
  Vector3D s0, s1;
  ASSERT_TRUE(Triangle::Intersect_Triangle(p0, p1, p2, A, b0, b1, b2, B, coplanar, s0, s1));
  EXPECT_FALSE(coplanar);
  EXPECT_TRUE(Near(s0, b0, 1e-15));
  EXPECT_TRUE(Near(s1, b0, 1e-15));
  EXPECT_TRUE(Triangle::Inquire_Intersects_Triangle(p0, p1, p2, A, b0, b1, b2, B));
  // Standing on A's plane beyond A: no intersection.
  Vector3D c0(1.2, 1.2, 0), c1(2, 1.2, 1), c2(1.2, 2, 1);
  UnparameterizedPlane const C = PlaneOf(c0, c1, c2);
  EXPECT_FALSE(Triangle::Intersect_Triangle(p0, p1, p2, A, c0, c1, c2, C, coplanar, s0, s1));
  EXPECT_FALSE(Triangle::Inquire_Intersects_Triangle(p0, p1, p2, A, c0, c1, c2, C));
}

TEST_F(TriangleTest, CoplanarOverlapSetsTheFlagAndLeavesTheSegment)
{
  UnparameterizedPlane const A = PlaneOf(p0, p1, p2);
  Vector3D b0(0.2, 0.2, 0), b1(1.2, 0.2, 0), b2(0.2, 1.2, 0);
  UnparameterizedPlane const B = PlaneOf(b0, b1, b2);
  bool coplanar = false;
  Vector3D const marker(9, 9, 9);
  Vector3D s0 = marker, s1 = marker;
  EXPECT_TRUE(Triangle::Intersect_Triangle(p0, p1, p2, A, b0, b1, b2, B, coplanar, s0, s1));
  EXPECT_TRUE(coplanar);
  EXPECT_TRUE(RQTest::Same(s0, marker));
  EXPECT_TRUE(RQTest::Same(s1, marker));
  // A small triangle wholly inside A (no edges cross): found by the point test.
  Vector3D d0(0.1, 0.1, 0), d1(0.2, 0.1, 0), d2(0.1, 0.2, 0);
  EXPECT_TRUE(Triangle::Intersect_Triangle(p0, p1, p2, A, d0, d1, d2, PlaneOf(d0, d1, d2), coplanar, s0, s1));
  // Coplanar and apart.
  Vector3D e0(2, 2, 0), e1(3, 2, 0), e2(2, 3, 0);
  EXPECT_FALSE(Triangle::Intersect_Triangle(p0, p1, p2, A, e0, e1, e2, PlaneOf(e0, e1, e2), coplanar, s0, s1));
  EXPECT_TRUE(coplanar);
}

TEST_F(TriangleTest, ShapeMeasures)
{
  double const h = std::sqrt(3.0) / 2.0;
  Vector3D e0(0, 0, 0), e1(1, 0, 0), e2(0.5, h, 0);
  EXPECT_NEAR(Triangle::Compute_AspectRatio(e0, e1, e2), 1.0, 1e-14);
  EXPECT_NEAR(Triangle::Compute_Skewness(e0, e1, e2), 0.0, 1e-14);
  EXPECT_NEAR(Triangle::Compute_Skewness(p0, p1, p2), 0.23019964108049895, 1e-14);
  Interval const angles = Triangle::Compute_IncludedAngleRange(p0, p1, p2);
  EXPECT_NEAR(angles.Min(), 45.0, 1e-12);
  EXPECT_NEAR(angles.Max(), 90.0, 1e-12);
  EXPECT_NEAR(Triangle::Compute_MinIncludedAngleSin(p0, p1, p2), std::sqrt(0.5), 1e-14);

  Vector3D c;
  ASSERT_TRUE(Triangle::Compute_CircumCenter(p0, p1, p2, c));
  EXPECT_TRUE(Near(c, Vector3D(0.5, 0.5, 0), 1e-15));
  double R = 0.0, r = 0.0;
  ASSERT_TRUE(Triangle::Compute_CircumRadius(p0, p1, p2, R));
  EXPECT_NEAR(R, std::sqrt(0.5), 1e-15);
  ASSERT_TRUE(Triangle::Compute_InRadius(p0, p1, p2, r));
  EXPECT_NEAR(r, 1.0 - std::sqrt(0.5), 1e-15);
  ASSERT_TRUE(Triangle::Compute_InCenter(p0, p1, p2, c));
  EXPECT_TRUE(Near(c, Vector3D(r, r, 0), 1e-15));
  Vector3D q(2, 0, 0);
  EXPECT_FALSE(Triangle::Compute_CircumRadius(p0, p1, q, R));
  EXPECT_EQ(R, RQ::Tolerance::Infinity);
  EXPECT_TRUE(Triangle::Inquire_Point_In_Circumsphere(p0, p1, q, Vector3D(50, 50, 50)));
  EXPECT_TRUE(Triangle::Inquire_Point_In_Circumsphere(p0, p1, p2, Vector3D(0.9, 0.9, 0)));
  EXPECT_FALSE(Triangle::Inquire_Point_In_Circumsphere(p0, p1, p2, Vector3D(1.1, 1.1, 0)));
  // The neighbour across p1-p2 mirrored onto the same circle has ratio 1.
  EXPECT_NEAR(Triangle::Compute_AdjElementRatio(p0, p1, p2, Vector3D(1, 1, 0)), 1.0, 1e-14);

  double w0, w1, w2;
  Triangle::Compute_AreaBasedWeights(p0, p1, p2, w0, w1, w2);
  EXPECT_NEAR(w0, 0.25, 1e-15);
  EXPECT_NEAR(w1, 0.125, 1e-15);
  EXPECT_NEAR(w2, 0.125, 1e-15);
  Triangle::Compute_AreaBasedWeights(Vector3D(0, 0, 0), Vector3D(4, 0, 0), Vector3D(2, 0.5, 0), w0, w1, w2);
  EXPECT_DOUBLE_EQ(w2, 0.5); // the obtuse corner gets half of the area 1
  EXPECT_DOUBLE_EQ(w0 + w1, 0.5);
}

TEST_F(TriangleTest, SinesAndBendAngles)
{
  Vector3D const up(0, 0, 1), tilted(0, 0.6, 0.8);
  EXPECT_EQ(Triangle::Normals_Compute_BendAngleCosRange(nullptr, nullptr, nullptr, up), Interval(1.0, 1.0));
  Interval const bend = Triangle::Normals_Compute_BendAngleCosRange(&up, nullptr, &tilted, up);
  EXPECT_DOUBLE_EQ(bend.Min(), 0.8);
  EXPECT_DOUBLE_EQ(bend.Max(), 1.0);
  EXPECT_DOUBLE_EQ(Triangle::Normals_Compute_MinBendAngleCos(&up, nullptr, &tilted, up), 0.8);
  EXPECT_NEAR(Triangle::AvgNormal_Compute_BendAngleCos(&up, &up, nullptr, up), 1.0, 1e-15);

  Interval const sines = Triangle::Compute_IncludedAngleSinRange(p0, p1, p2, &up, &up, &up);
  EXPECT_NEAR(sines.Min(), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(sines.Max(), 1.0, 1e-15);
  Vector3D const down(0, 0, -1);
  EXPECT_NEAR(Triangle::Compute_IncludedAngleSinRange(p0, p1, p2, &down, nullptr, nullptr).Max(), -std::sqrt(0.5),
              1e-15);
  // A flat pair across p1-p2: every corner sine positive, the smallest that of 45 degrees.
  EXPECT_NEAR(Triangle::Compute_Pair_MinDampenedIncludedAngleSin(p0, p1, p2, Vector3D(1, 1, 0), up, up),
              std::sqrt(0.5), 1e-15);
  // Folded over, the second triangle's corners turn clockwise about the shared normal.
  EXPECT_LT(Triangle::Compute_Pair_MinDampenedIncludedAngleSin(p0, p1, p2, Vector3D(0.2, 0.2, 0), up, up), 0.0);
}

// The barycentric coordinates as computed point by point from the three vertices: the
// reference for those from a frame made once.
bool PlainBarycentricCoords(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D const& x, double& w0,
                            double& w1, double& w2)
{
  double const eps = RQ::Tolerance::DivideByZero_;
  Vector3D const e1(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]);
  Vector3D const e2(p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]);
  Vector3D const n = e1.CrossProduct(e2);
  double const nn = n.SquaredMagnitude();
  if (nn <= eps * eps * eps * eps)
  {
    w0 = w1 = w2 = 0.3333333333333333;
    return false;
  }
  Vector3D const r(x[0] - p0[0], x[1] - p0[1], x[2] - p0[2]);
  double const a2 = n.DotProduct(e1.CrossProduct(r)) / nn;
  double const a1 = n.DotProduct(r.CrossProduct(e2)) / nn;
  w2 = a2;
  w1 = a1;
  w0 = 1.0 - (w1 + w2);
  return true;
}

bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

Vector3D Plus(Vector3D const& a, Vector3D const& b, double f = 1.0)
{
  return Vector3D(a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]);
}

// Seeded triangles of every kind (general, slivers, collinear, coincident, of a size about
// the degeneracy bound, with signed zeros) and points on and off their planes, at two
// model sizes: the coordinates from the frame are those computed from the vertices, bit
// for bit, and so are the three-vertex function's.
TEST_F(TriangleTest, CoordinatesFromAFrameAreThoseFromTheVertices)
{
  std::mt19937 random(8128u);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  auto const point = [&](double scale) {
    return Vector3D(scale * unit(random), scale * unit(random), scale * unit(random));
  };
  int degenerate = 0, general = 0;
  for (double const size : {1000.0, 1.0})
  {
    RQ::Tolerance::SetModelSize(size);
    for (int k = 0; k < 600; ++k)
    {
      SCOPED_TRACE(testing::Message() << "size " << size << ", case " << k);
      double const scale = k % 6 == 4 ? 1e-8 * (1.0 + unit(random)) : 10.0;
      Vector3D const a = point(10.0);
      Vector3D b = Plus(a, point(scale)), c = Plus(a, point(scale));
      switch (k % 6)
      {
      case 1: // collinear
        c = Plus(a, Plus(b, a, -1.0), 2.0 * unit(random));
        break;
      case 2: // two vertices the same
        c = b;
        break;
      case 3: // a sliver
        c = Plus(b, point(1e-7));
        break;
      case 5: // in a coordinate plane, with signed zeros
        b = Vector3D(b[0], b[1], -0.0);
        c = Vector3D(c[0], c[1], 0.0);
        break;
      default:
        break;
      }
      Triangle::BarycentricFrame frame;
      Triangle::Compute_BarycentricFrame(a, b, c, frame);
      for (int q = 0; q < 4; ++q)
      {
        Vector3D const x = q == 0 ? a : Plus(a, point(q == 1 ? 1e-6 : 20.0));
        double want[3] = {0.0, 0.0, 0.0}, got[3] = {-1.0, -1.0, -1.0}, vertices[3] = {-2.0, -2.0, -2.0};
        bool const valid = PlainBarycentricCoords(a, b, c, x, want[0], want[1], want[2]);
        EXPECT_EQ(Triangle::Compute_Point_BarycentricCoords(frame, x, got[0], got[1], got[2]), valid);
        EXPECT_EQ(Triangle::Compute_Point_BarycentricCoords(a, b, c, x, vertices[0], vertices[1], vertices[2]),
                  valid);
        for (int i = 0; i < 3; ++i)
        {
          EXPECT_TRUE(SameBits(got[i], want[i])) << i << ": " << got[i] << " against " << want[i];
          EXPECT_TRUE(SameBits(vertices[i], want[i])) << i << ": " << vertices[i] << " against " << want[i];
        }
        (valid ? general : degenerate) += 1;
      }
    }
  }
  // Both outcomes were met.
  EXPECT_GT(degenerate, 400);
  EXPECT_GT(general, 2000);
}

} // namespace
