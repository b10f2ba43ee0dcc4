// Tests of the mass-property record: tetrahedra, triangles and rods against their exact
// integrals, the union of two cubes by the parallel-axis theorem, cancelling masses, the
// shift there and back, rotation, and principal frames of diagonal, ellipsoidal, flat and
// invalid records.
#include "rq/base/MassProperties.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ModelSizeGuard.h"
#include "RecordingHandler.h"
#include "VectorTestTools.h"

using RQ::Frame;
using RQ::MassProperties;
using RQ::TransformMatrix;
using RQ::Vector3D;
using RQTest::Near;

namespace
{

class MassPropertiesTest : public RQTest::ModelSizeGuard
{
protected:
  // The unit cube [0, 1]^3 shifted by o, as six tetrahedra about its corner o.
  static MassProperties Cube(Vector3D const& o)
  {
    Vector3D c[8];
    for (int k = 0; k < 8; k++)
      c[k] = Vector3D(o.X() + (k & 1), o.Y() + ((k >> 1) & 1), o.Z() + ((k >> 2) & 1));
    // Kuhn's split of the cube along the diagonal c0-c7.
    int const paths[6][2] = {{1, 3}, {1, 5}, {2, 3}, {2, 6}, {4, 5}, {4, 6}};
    MassProperties total, piece;
    bool first = true;
    for (auto const& p : paths)
    {
      MassProperties::Compute_From_Tetrahedron(c[0], c[p[0]], c[p[1]], c[7], 1.0, MassProperties::Mass, piece);
      if (piece.volume < 0.0) // orient every piece positively
        MassProperties::Compute_From_Tetrahedron(c[0], c[p[1]], c[p[0]], c[7], 1.0, MassProperties::Mass, piece);
      if (first)
        total = piece;
      else
        total.Add(&piece, MassProperties::Volume | MassProperties::Mass);
      first = false;
    }
    return total;
  }
};

TEST_F(MassPropertiesTest, UnitTetrahedron)
{
  Vector3D const p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0), p3(0, 0, 1);
  MassProperties t;
  MassProperties::Compute_From_Tetrahedron(p0, p1, p2, p3, 1.0, MassProperties::Mass, t);
  EXPECT_DOUBLE_EQ(t.volume, 1.0 / 6.0);
  EXPECT_DOUBLE_EQ(t.mass, 1.0 / 6.0);
  EXPECT_TRUE(Near(t.centroid, Vector3D(0.25, 0.25, 0.25), 1e-15));
  // Exact: about the origin Ixx = 2 m / 10 ... less the shift: m (2/10 - 2/16) = m 3/40.
  EXPECT_NEAR(t.Ixx, t.mass * 3.0 / 40.0, 1e-15);
  // The product about the origin m/20, less m/16: -m/80.
  EXPECT_NEAR(t.Ixy, -t.mass / 80.0, 1e-15);
  EXPECT_NEAR(t.Iyz, t.Ixy, 1e-15);

  MassProperties::Compute_From_Tetrahedron(p0, p1, p3, p2, 2.0, MassProperties::Mass, t);
  EXPECT_DOUBLE_EQ(t.volume, -1.0 / 6.0);
  EXPECT_DOUBLE_EQ(t.mass, -2.0 / 6.0);
  // Without the mass bit only the volume.
  MassProperties::Compute_From_Tetrahedron(p0, p1, p2, p3, 1.0, MassProperties::Volume, t);
  EXPECT_DOUBLE_EQ(t.volume, 1.0 / 6.0);
  EXPECT_EQ(t.mass, 0.0);
  EXPECT_EQ(t.Ixx, 0.0);
  MassProperties::Compute_From_Tetrahedron(p0, p1, p2, p3, 1.0, 0x20 | 0x40, t);
  EXPECT_EQ(t.mass, 0.0);
}

TEST_F(MassPropertiesTest, TriangleAndRod)
{
  Vector3D const p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
  Vector3D const down(0, 0, -1);
  MassProperties t;
  MassProperties::Compute_From_Triangle(p0, p1, p2, &down, 1.0, MassProperties::Area, t);
  EXPECT_DOUBLE_EQ(t.area, -0.5);
  MassProperties::Compute_From_Triangle(p0, p1, p2, nullptr, 1.0, MassProperties::Mass, t);
  EXPECT_DOUBLE_EQ(t.area, 0.5);
  EXPECT_TRUE(Near(t.centroid, Vector3D(1.0 / 3, 1.0 / 3, 0), 1e-15));
  // About the origin Iyy = m/6 (x^2 sum 1); about the centroid m (1/6 - 1/9) = m/18.
  EXPECT_NEAR(t.Iyy, 0.5 / 18.0, 1e-15);
  EXPECT_NEAR(t.Izz, 2 * 0.5 / 18.0, 1e-15);
  EXPECT_NEAR(t.Ixy, 0.5 * (1.0 / 12 - 1.0 / 9), 1e-15);

  MassProperties rod;
  MassProperties::Compute_From_Vector(Vector3D(1, 0, 0), Vector3D(1, 0, 2), 3.0, MassProperties::Mass, rod);
  EXPECT_DOUBLE_EQ(rod.length, 2.0);
  EXPECT_DOUBLE_EQ(rod.mass, 6.0);
  EXPECT_TRUE(Near(rod.centroid, Vector3D(1, 0, 1), 0.0));
  EXPECT_NEAR(rod.Ixx, 6.0 * 4.0 / 12.0, 1e-14); // m L^2 / 12
  EXPECT_NEAR(rod.Iyy, 6.0 * 4.0 / 12.0, 1e-14);
  EXPECT_NEAR(rod.Izz, 0.0, 1e-14);
}

TEST_F(MassPropertiesTest, UnionOfTwoCubes)
{
  MassProperties const cube = Cube(Vector3D(0, 0, 0));
  EXPECT_NEAR(cube.volume, 1.0, 1e-15);
  EXPECT_TRUE(Near(cube.centroid, Vector3D(0.5, 0.5, 0.5), 1e-15));
  EXPECT_NEAR(cube.Ixx, 1.0 / 6.0, 1e-15);
  EXPECT_NEAR(cube.Ixy, 0.0, 1e-15);

  MassProperties both = cube;
  MassProperties const right = Cube(Vector3D(1, 0, 0));
  both.Add(&right, MassProperties::Volume | MassProperties::Mass);
  EXPECT_NEAR(both.volume, 2.0, 1e-14);
  EXPECT_NEAR(both.mass, 2.0, 1e-14);
  EXPECT_TRUE(Near(both.centroid, Vector3D(1, 0.5, 0.5), 1e-14));
  EXPECT_NEAR(both.Ixx, 2.0 / 6.0, 1e-14);                   // doubles
  EXPECT_NEAR(both.Iyy, 2.0 / 6.0 + 2 * 1.0 * 0.25, 1e-14);  // plus m d^2 for each cube
  EXPECT_NEAR(both.Izz, 2.0 / 6.0 + 2 * 1.0 * 0.25, 1e-14);
  EXPECT_NEAR(both.Ixy, 0.0, 1e-14);
  // The mask keeps the measures apart: without Volume the volume stays.
  MassProperties massOnly = cube;
  massOnly.Add(&right, MassProperties::Mass);
  EXPECT_NEAR(massOnly.volume, 1.0, 1e-15);
  EXPECT_NEAR(massOnly.mass, 2.0, 1e-14);

  // Cancelling masses put the centroid at the origin.
  MassProperties negative = right;
  negative.mass = -right.mass;
  MassProperties cancelled = cube;
  cancelled.Add(&negative, MassProperties::Mass);
  EXPECT_EQ(cancelled.mass, 0.0);
  EXPECT_TRUE(RQTest::Same(cancelled.centroid, Vector3D(0, 0, 0)));
}

TEST_F(MassPropertiesTest, TranslateThereAndBack)
{
  MassProperties t;
  MassProperties::Compute_From_Tetrahedron(Vector3D(0.1, 0.2, 0.3), Vector3D(2, 0, 0.5), Vector3D(0, 1.5, 0),
                                           Vector3D(0.3, 0.1, 1.2), 2.5, MassProperties::Mass, t);
  MassProperties moved = t;
  Vector3D const there(4, -3, 7);
  moved.Translate(t.centroid, there, true);
  EXPECT_GT(moved.Ixx, t.Ixx);
  moved.Translate(t.centroid, there, false);
  double const scale = std::fabs(t.mass) * 100.0;
  EXPECT_NEAR(moved.Ixx, t.Ixx, 1e-14 * scale);
  EXPECT_NEAR(moved.Iyy, t.Iyy, 1e-14 * scale);
  EXPECT_NEAR(moved.Izz, t.Izz, 1e-14 * scale);
  EXPECT_NEAR(moved.Ixy, t.Ixy, 1e-14 * scale);
  EXPECT_NEAR(moved.Iyz, t.Iyz, 1e-14 * scale);
  EXPECT_NEAR(moved.Izx, t.Izx, 1e-14 * scale);
}

TEST_F(MassPropertiesTest, RotateAQuarterTurn)
{
  MassProperties r;
  r.mass = 1.0;
  r.Ixx = 1.0;
  r.Iyy = 2.0;
  r.Izz = 3.0;
  r.Ixy = 0.5;
  r.Rotate(TransformMatrix::Rotation(90.0, Vector3D(0, 0, 1), Vector3D(5, 5, 5)));
  EXPECT_NEAR(r.Ixx, 2.0, 1e-14);
  EXPECT_NEAR(r.Iyy, 1.0, 1e-14);
  EXPECT_NEAR(r.Izz, 3.0, 1e-14);
  EXPECT_NEAR(r.Ixy, -0.5, 1e-14);
  EXPECT_NEAR(r.Iyz, 0.0, 1e-14);
  EXPECT_EQ(r.mass, 1.0);
}

TEST_F(MassPropertiesTest, PrincipalFrames)
{
  MassProperties diagonal;
  diagonal.mass = 1.0;
  diagonal.centroid = Vector3D(1, 2, 3);
  diagonal.Ixx = 3.0;
  diagonal.Iyy = 1.0;
  diagonal.Izz = 2.5;
  Frame frame;
  MassProperties principal;
  Vector3D semi;
  ASSERT_TRUE(diagonal.Compute_PrincipalFrame(&frame, principal, semi));
  EXPECT_TRUE(Near(frame.Origin(), Vector3D(1, 2, 3), 0.0));
  EXPECT_NEAR(std::fabs(frame.XAxis().Y()), 1.0, 1e-14); // the smallest moment is about y
  EXPECT_NEAR(std::fabs(frame.ZAxis().X()), 1.0, 1e-14); // the largest about x
  EXPECT_NEAR(frame.XAxis().CrossProduct(frame.YAxis()).DotProduct(frame.ZAxis()), 1.0, 1e-14);
  EXPECT_DOUBLE_EQ(principal.Ixx, 1.0);
  EXPECT_DOUBLE_EQ(principal.Iyy, 2.5);
  EXPECT_DOUBLE_EQ(principal.Izz, 3.0);
  EXPECT_EQ(principal.Ixy, 0.0);

  // A uniform ellipsoid with semi-axes 3, 2, 1 along the axes turned 30 degrees about z.
  double const a = 3, b = 2, c = 1, m = 2.0;
  double const I[3] = {m * (b * b + c * c) / 5, m * (a * a + c * c) / 5, m * (a * a + b * b) / 5};
  double const co = std::cos(M_PI / 6), si = std::sin(M_PI / 6);
  MassProperties ellipsoid;
  ellipsoid.mass = m;
  // The tensor Q diag(I) Q^T with Q the rotation about z.
  ellipsoid.Ixx = co * co * I[0] + si * si * I[1];
  ellipsoid.Iyy = si * si * I[0] + co * co * I[1];
  ellipsoid.Izz = I[2];
  ellipsoid.Ixy = -(co * si * I[0] - si * co * I[1]);
  ASSERT_TRUE(ellipsoid.Compute_PrincipalFrame(&frame, principal, semi));
  EXPECT_NEAR(semi.X(), a, 1e-12);
  EXPECT_NEAR(semi.Y(), b, 1e-12);
  EXPECT_NEAR(semi.Z(), c, 1e-12);
  EXPECT_NEAR(std::fabs(frame.XAxis().DotProduct(Vector3D(co, si, 0))), 1.0, 1e-12);
  EXPECT_NEAR(std::fabs(frame.ZAxis().Z()), 1.0, 1e-12);

  // A flat square plate: the third semi-axis is 0.
  MassProperties plate;
  plate.mass = 1.0;
  plate.Ixx = 1.0;
  plate.Iyy = 1.0;
  plate.Izz = 2.0;
  ASSERT_TRUE(plate.Compute_PrincipalFrame(&frame, principal, semi));
  EXPECT_NEAR(semi.Z(), 0.0, 1e-7);
}

TEST_F(MassPropertiesTest, InvalidInertiasAreReported)
{
  RQTest::RecordingHandler log;
  MassProperties bad;
  bad.mass = 1.0;
  bad.Ixx = -5.0;
  bad.Iyy = 1.0;
  bad.Izz = 2.0;
  Frame frame;
  MassProperties principal;
  Vector3D semi;
  EXPECT_FALSE(bad.Compute_PrincipalFrame(&frame, principal, semi));
  EXPECT_DOUBLE_EQ(principal.Ixx, -5.0); // the record is written first
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "MassProperties::Compute_PrincipalFrame:  Invalid inertias\n");
}

} // namespace
