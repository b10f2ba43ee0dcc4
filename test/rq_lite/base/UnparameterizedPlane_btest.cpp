// The plane without parameterisation: the ray test (the whole line, lines parallel within
// Tolerance::Convergence), plane/plane lines, foot points, transforms and the
// principal-axis codes and projections.
#include <gtest/gtest.h>

#include "rq/base/UnparameterizedPlane.h"

#include <string>

#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector2D.h"

using RQ::UnparameterizedPlane;
using RQ::Vector3D;

TEST(UnparameterizedPlane, RayParameters)
{
  struct Case
  {
    char const* name;
    Vector3D o, d;
    bool ok;
    double t;
  };
  UnparameterizedPlane const plane(Vector3D(0, 0, 1), 2.0);
  Case const cases[] = {
      {"towards the plane", {0, 0, 0}, {0, 0, 4}, true, 0.5},
      {"slanted", {1, 1, 1}, {3, -2, 1}, true, 1.0},
      {"behind the origin", {0, 0, 5}, {0, 0, 1}, true, -3.0},
      {"parallel", {0, 0, 0}, {1, 0, 0}, false, 1e11},
      {"parallel within Convergence", {0, 0, 0}, {1, 0, 1e-10}, false, 1e11},
      {"just steep enough", {0, 0, 0}, {1, 0, 1e-9}, true, 2e9},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double t = -7;
    EXPECT_EQ(plane.Intersect_Ray(c.o, c.d, &t), c.ok);
    EXPECT_DOUBLE_EQ(t, c.t);
  }
  // The normal is used as given.
  UnparameterizedPlane const scaled(Vector3D(0, 2, 0), 4.0);
  double t = 0;
  EXPECT_TRUE(scaled.Intersect_Ray(Vector3D(0, 0, 0), Vector3D(0, 1, 0), &t));
  EXPECT_DOUBLE_EQ(t, 2.0);
  EXPECT_EQ(sizeof(UnparameterizedPlane), 4 * sizeof(double));
}

TEST(UnparameterizedPlane, PlanePlaneLines)
{
  struct Case
  {
    char const* name;
    UnparameterizedPlane a, b;
    bool ok;
  };
  Case const cases[] = {
      {"perpendicular through the origin", {{0, 0, 1}, 0.0}, {{1, 0, 0}, 0.0}, true},
      {"perpendicular, offset", {{0, 0, 1}, 2.0}, {{0, 1, 0}, -3.0}, true},
      {"slanted", {{0, 0.6, 0.8}, 1.5}, {{1, 0, 0}, 4.0}, true},
      {"parallel, same normal", {{0, 0, 1}, 0.0}, {{0, 0, 1}, 5.0}, false},
      {"parallel, opposite normal", {{0, 0, 1}, 1.0}, {{0, 0, -1}, 1.0}, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vector3D point(9, 9, 9), direction(9, 9, 9);
    ASSERT_EQ(c.a.Intersect_UnparameterizedPlane(c.b, point, direction), c.ok);
    if (!c.ok)
    {
      EXPECT_NEAR(direction.Magnitude(), 0.0, 1e-15); // the cross product is written
      continue;
    }
    EXPECT_NEAR(direction.Magnitude(), 1.0, 1e-14);
    EXPECT_NEAR(direction.DotProduct(c.a.normal), 0.0, 1e-14);
    EXPECT_NEAR(direction.DotProduct(c.b.normal), 0.0, 1e-14);
    EXPECT_NEAR(c.a.normal.DotProduct(point), c.a.offset, 1e-12);
    EXPECT_NEAR(c.b.normal.DotProduct(point), c.b.offset, 1e-12);
  }
}

TEST(UnparameterizedPlane, FootPointsAndTransform)
{
  UnparameterizedPlane plane(Vector3D(0, 0.6, 0.8), 2.0);
  Vector3D foot;
  plane.Project_Point(Vector3D(1, 3, 4), foot);
  // n.p = 5, so the foot is 3 back along the normal.
  EXPECT_NEAR(foot.X(), 1.0, 1e-14);
  EXPECT_NEAR(foot.Y(), 3.0 - 1.8, 1e-14);
  EXPECT_NEAR(foot.Z(), 4.0 - 2.4, 1e-14);
  EXPECT_NEAR(plane.normal.DotProduct(foot), 2.0, 1e-14);

  // A shift by (0, 0, 5) moves the offset by n.(0, 0, 5) = 4 and keeps the normal.
  plane.Apply_Transform(RQ::TransformMatrix::Translation(Vector3D(0, 0, 5)));
  EXPECT_NEAR(plane.offset, 6.0, 1e-14);
  EXPECT_NEAR(plane.normal.Y(), 0.6, 1e-14);
  EXPECT_NEAR(plane.normal.Z(), 0.8, 1e-14);
  // A uniform scale by 2 about the origin doubles the offset; the normal stays unit.
  plane.Apply_Transform(RQ::TransformMatrix::Scale(2.0, Vector3D(0, 0, 0)));
  EXPECT_NEAR(plane.offset, 12.0, 1e-13);
  EXPECT_NEAR(plane.normal.Magnitude(), 1.0, 1e-14);
  EXPECT_EQ(std::string(plane.ToCharString().ConstData()).rfind("n = ", 0), 0u);
  EXPECT_NE(std::string(plane.ToCharString().ConstData()).find(" d = 12"), std::string::npos);
}

TEST(UnparameterizedPlane, TransformedPlaneHoldsTheTransformedPoints)
{
  // Points of the plane, moved by the matrix, lie on the moved plane, whose normal stays
  // unit; a shear of the normal (a skewing scale, a turn) would put them off it.
  struct Case
  {
    char const* name;
    RQ::TransformMatrix matrix;
  };
  Case const cases[] = {
      {"turn about a line off the origin",
       RQ::TransformMatrix::Rotation(35.0, Vector3D(0.6, 0.0, 0.8), Vector3D(1, -2, 3))},
      {"stretch across the normal",
       RQ::TransformMatrix::NonUniformScale(3.0, Vector3D(0, 0, 1), Vector3D(0, 0, 1))},
      {"mirror", RQ::TransformMatrix::Reflection(Vector3D(1, 0, 0), Vector3D(2, 0, 0))},
  };
  Vector3D const onPlane[] = {{0, 2, 1}, {5, -2, 4}, {-3, 6, -2}}; // 0.6 y + 0.8 z = 2
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    UnparameterizedPlane plane(Vector3D(0, 0.6, 0.8), 2.0);
    plane.Apply_Transform(c.matrix);
    EXPECT_NEAR(plane.normal.Magnitude(), 1.0, 1e-14);
    for (Vector3D p : onPlane)
    {
      c.matrix.Transform_Point3D(p);
      EXPECT_NEAR(plane.normal.DotProduct(p), plane.offset, 1e-12);
    }
  }
}

TEST(UnparameterizedPlane, PrincipalAxes)
{
  struct DirCase
  {
    Vector3D normal;
    int code;
  };
  DirCase const dirs[] = {
      {{1, 1, 0}, 3},  {{0, 0, -1}, 4}, {{-2, 1, 1}, 0}, {{2, 1, 1}, 1},
      {{0, -3, 1}, 2}, {{1, 1, 1}, 5},  {{0, 0, 0}, 5},  {{0, 1, -1}, 4},
  };
  for (DirCase const& c : dirs)
  {
    SCOPED_TRACE(testing::Message() << c.normal.X() << " " << c.normal.Y() << " " << c.normal.Z());
    EXPECT_EQ(int(UnparameterizedPlane::Compute_ProjectionDir(c.normal)), c.code);
  }
  struct ProjCase
  {
    int code;
    double u, v;
  };
  // (1, 2, 3) with each axis dropped.
  ProjCase const projections[] = {{0, 3, 2}, {1, 2, 3}, {2, 1, 3}, {3, 3, 1}, {4, 2, 1}, {5, 1, 2}};
  for (ProjCase const& c : projections)
  {
    SCOPED_TRACE(c.code);
    RQ::Vector2D out(-1, -1);
    UnparameterizedPlane::PrincipalAxis_Project(char(c.code), Vector3D(1, 2, 3), out);
    EXPECT_EQ(out.U(), c.u);
    EXPECT_EQ(out.V(), c.v);
  }
  // The kept pair turns positively about the signed dropped axis.
  for (int code = 0; code < 6; ++code)
  {
    SCOPED_TRACE(code);
    Vector3D axis(0, 0, 0);
    axis[code / 2] = code % 2 ? 1.0 : -1.0;
    Vector3D const a = axis.Perpendicular();
    Vector3D const b = axis.CrossProduct(a);
    RQ::Vector2D pa, pb;
    UnparameterizedPlane::PrincipalAxis_Project(char(code), a, pa);
    UnparameterizedPlane::PrincipalAxis_Project(char(code), b, pb);
    EXPECT_GT(pa.CrossProduct(pb), 0.5);
  }
  RQ::Vector2D kept(7, 8);
  UnparameterizedPlane::PrincipalAxis_Project(6, Vector3D(1, 2, 3), kept);
  EXPECT_EQ(kept.U(), 7);
  EXPECT_EQ(kept.V(), 8);
}
