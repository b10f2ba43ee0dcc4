// Transform matrices: the factories and their order of application, frames, inverses
// (singular ones give the identity), perspective division, the cached normal matrix,
// re-orthonormalisation with its handedness warning, predicates and text; rotations,
// mirrors and inverses checked against OpenCASCADE's gp_Trsf.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "ModelSizeGuard.h"
#include "RecordingHandler.h"
#include "VectorTestTools.h"
#include "rq/base/TransformMatrix.h"

using RQ::Frame;
using RQ::GeneralFrame;
using RQ::TransformMatrix;
using RQ::Vector3D;
using RQTest::Near;

namespace
{

class TransformMatrixTest : public RQTest::ModelSizeGuard
{
};

// Transform_Point3D changes its argument in place, so the point is taken by value and returned,
// which lets the tests nest the call inside an expectation.
Vector3D Point(TransformMatrix const& m, Vector3D p)
{
  m.Transform_Point3D(p);
  return p;
}

Vector3D Vector(TransformMatrix const& m, Vector3D v)
{
  m.Transform_Vector3D(v);
  return v;
}

// With normalise false the result keeps the length that the inverse transpose gives it, which the
// cache tests rely on to tell one matrix from another.
Vector3D Normal(TransformMatrix const& m, Vector3D n, bool normalise)
{
  m.Transform_Normal3D(n, normalise);
  return n;
}

// The largest absolute difference over all 16 entries, so a bound on it also covers the bottom row
// with the perspective entries and the weight.
double MaxDifference(TransformMatrix const& a, TransformMatrix const& b)
{
  double worst = 0.0;
  for (int i = 0; i < 16; i++)
    worst = std::fmax(worst, std::fabs(a[i] - b[i]));
  return worst;
}

// The difference has to be exactly 0: a result that is merely close to the identity does not count
// as the fallback for singular input.
bool IsIdentity(TransformMatrix const& m)
{
  return MaxDifference(m, TransformMatrix::Identity()) == 0.0;
}

// The 3 x 4 part of an OpenCASCADE transformation against a matrix stored by columns.
double MaxDifference(TransformMatrix const& m, gp_Trsf const& t)
{
  double worst = 0.0;
  // Row r, column c is entry 4 * c + r here but Value(r + 1, c + 1) in OpenCASCADE, which counts
  // from 1. The x translation, r = 0 and c = 3, is thus m[12] against Value(1, 4). The bottom row
  // is not compared.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 4; c++)
      worst = std::fmax(worst, std::fabs(m[4 * c + r] - t.Value(r + 1, c + 1)));
  return worst;
}

Vector3D const origin(0, 0, 0);
Vector3D const zAxis(0, 0, 1);

} // namespace

TEST_F(TransformMatrixTest, RotationsAndTheirOrder)
{
  // Angles are in degrees and turn counterclockwise when seen against the axis direction, so 90
  // degrees about z takes x to y.
  EXPECT_TRUE(Near(Point(TransformMatrix::Rotation(90, zAxis, origin), Vector3D(1, 0, 0)), Vector3D(0, 1, 0), 1e-15));
  // The offset from the centre, (1, 0, 0), turns to (0, 1, 0); adding the centre (1, 0, 0) back
  // gives (1, 1, 0).
  EXPECT_TRUE(
      Near(Point(TransformMatrix::Rotation(90, zAxis, Vector3D(1, 0, 0)), Vector3D(2, 0, 0)), Vector3D(1, 1, 0), 1e-15));
  EXPECT_TRUE(Near(Point(TransformMatrix::Rotation(-90, Vector3D(1, 0, 0), origin), Vector3D(0, 0, 1)),
                   Vector3D(0, 1, 0), 1e-15));

  // Concatenate applies its argument first: rotate, then translate.
  TransformMatrix const t = TransformMatrix::Translation(Vector3D(5, 0, 0));
  TransformMatrix const r = TransformMatrix::Rotation(90, zAxis, origin);
  TransformMatrix tr = t;
  tr.Concatenate(r);
  // The rotation takes (1, 0, 0) to (0, 1, 0), then the translation adds 5 to x.
  EXPECT_TRUE(Near(Point(tr, Vector3D(1, 0, 0)), Vector3D(5, 1, 0), 1e-15));
  TransformMatrix rt = r;
  // The operator follows the same order as Concatenate: t acts first and gives (6, 0, 0), which r
  // then turns to (0, 6, 0).
  rt *= t;
  EXPECT_TRUE(Near(Point(rt, Vector3D(1, 0, 0)), Vector3D(0, 6, 0), 1e-14));

  // A matrix concatenated with itself.
  TransformMatrix twice = TransformMatrix::Rotation(30, zAxis, Vector3D(1, 2, 0));
  // The argument is the object being written, so the product must not read entries it has already
  // overwritten. Two turns of 30 degrees about the same point make one of 60.
  twice.Concatenate(twice);
  EXPECT_LT(MaxDifference(twice, TransformMatrix::Rotation(60, zAxis, Vector3D(1, 2, 0))), 1e-15);
}

TEST_F(TransformMatrixTest, RotationsAndMirrorsAgreeWithOpenCascade)
{
  // The fixed seed makes a failing case number, printed by the expectations below, lead back to
  // the same input on the next run.
  std::mt19937 random(86);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (int i = 0; i < 50; i++)
  {
    Vector3D axis(uniform(random), uniform(random), uniform(random));
    if (!axis.Normalize())
      continue;
    Vector3D const point(5 * uniform(random), 5 * uniform(random), 5 * uniform(random));
    double const angle = 360.0 * uniform(random);
    gp_Trsf rotation;
    // OpenCASCADE takes radians, so the degrees are multiplied by pi / 180.
    rotation.SetRotation(gp_Ax1(gp_Pnt(point.X(), point.Y(), point.Z()), gp_Dir(axis.X(), axis.Y(), axis.Z())),
                         angle * 0.017453292519943295);
    TransformMatrix const m = TransformMatrix::Rotation(angle, axis, point);
    EXPECT_LT(MaxDifference(m, rotation), 1e-13) << i;

    gp_Trsf mirror;
    // Given a gp_Ax2, SetMirror reflects in the plane through its location perpendicular to its
    // main direction, which matches Reflection(axis, point). The overload for a gp_Ax1 would
    // reflect about a line instead.
    mirror.SetMirror(gp_Ax2(gp_Pnt(point.X(), point.Y(), point.Z()), gp_Dir(axis.X(), axis.Y(), axis.Z())));
    EXPECT_LT(MaxDifference(TransformMatrix::Reflection(axis, point), mirror), 1e-13) << i;

    // A rotation, a uniform scale and a translation together, and the inverse.
    double const s = 0.5 + std::fabs(uniform(random));
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(1, -2, 0.5), s);
    // The right-hand factor of a gp_Trsf product acts first, as the argument of Concatenate does,
    // so both sides scale and then rotate. The factor s is at least 0.5 and at most 1.5, which
    // keeps the inverse well away from singular.
    gp_Trsf const combined = rotation * scale;
    TransformMatrix both = m;
    both.Concatenate(TransformMatrix::Scale(s, Vector3D(1, -2, 0.5)));
    EXPECT_LT(MaxDifference(both, combined), 1e-12) << i;
    // The flag starts as true so that the check below proves Inverse wrote it.
    bool singular = true;
    EXPECT_LT(MaxDifference(both.Inverse(&singular), combined.Inverted()), 1e-12) << i;
    EXPECT_FALSE(singular);
  }
}

TEST_F(TransformMatrixTest, ScalesAndMirrors)
{
  struct Case
  {
    char const* name;
    TransformMatrix m;
    Vector3D p, image;
  };
  // Each image can be worked out by hand. Scaling by 2 about (1, 1, 1) doubles the offset (1, 0,
  // -1) of (2, 1, 0), giving (3, 1, -1). Scaling by 3 along z from z = 1 takes z = 2 to 1 + 3 * 1
  // = 4. The mirror in z = 1 takes z = 3 to 2 * 1 - 3 = -1.
  Case const cases[] = {
      {"scale about a centre, the centre", TransformMatrix::Scale(2, Vector3D(1, 1, 1)), {1, 1, 1}, {1, 1, 1}},
      {"scale about a centre", TransformMatrix::Scale(2, Vector3D(1, 1, 1)), {2, 1, 0}, {3, 1, -1}},
      {"scale along z through (0, 0, 1)", TransformMatrix::NonUniformScale(3, zAxis, zAxis), {1, 1, 2}, {1, 1, 4}},
      {"mirror in z = 1", TransformMatrix::Reflection(zAxis, Vector3D(5, 5, 1)), {1, 2, 3}, {1, 2, -1}},
      {"translation", TransformMatrix::Translation(Vector3D(1, -2, 3)), {1, 1, 1}, {2, -1, 4}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(Point(c.m, c.p), c.image, 1e-15));
    // Entries 3 and 15 belong to the bottom row, which yields the divisor w; an affine matrix
    // needs 0 and 1 here so that points are not divided.
    EXPECT_EQ(c.m[3], 0.0);
    EXPECT_EQ(c.m[15], 1.0);
  }
}

TEST_F(TransformMatrixTest, Frames)
{
  // Global to local: the origin of a frame maps to zero.
  Frame const shifted(Vector3D(1, 2, 3), zAxis, Vector3D(1, 0, 0), nullptr);
  EXPECT_TRUE(Near(Point(TransformMatrix::ToFrame(shifted), Vector3D(1, 2, 3)), origin, 0.0));
  // Axes X = y, Y = z, Z = x: (1, 2, 3) + 2X + 3Y + 4Z has local coordinates (2, 3, 4).
  Frame const turned(Vector3D(1, 2, 3), Vector3D(1, 0, 0), Vector3D(0, 1, 0), nullptr);
  EXPECT_TRUE(Near(Point(TransformMatrix::ToFrame(turned), Vector3D(5, 4, 6)), Vector3D(2, 3, 4), 1e-15));
  EXPECT_TRUE(Near(Point(TransformMatrix::FromFrame(turned), Vector3D(2, 3, 4)), Vector3D(5, 4, 6), 1e-15));
  TransformMatrix roundTrip = TransformMatrix::FromFrame(turned);
  // ToFrame acts first and FromFrame undoes it, so the product has to be the identity in both the
  // axes and the translation.
  roundTrip.Concatenate(TransformMatrix::ToFrame(turned));
  EXPECT_LT(MaxDifference(roundTrip, TransformMatrix::Identity()), 1e-15);

  // BetweenFrames moves f1 onto f2.
  Frame const f2(Vector3D(-1, 0, 4), Vector3D(0, 1, 0), Vector3D(0, 0, 1), nullptr);
  TransformMatrix const between = TransformMatrix::BetweenFrames(turned, f2);
  // The origin is mapped as a point and the axes as vectors, so that the translation does not
  // enter the axes. Checking X and Z is enough to fix the rotation, as Y follows from them.
  EXPECT_TRUE(Near(Point(between, turned.Origin()), f2.Origin(), 1e-15));
  EXPECT_TRUE(Near(Vector(between, turned.XAxis()), f2.XAxis(), 1e-15));
  EXPECT_TRUE(Near(Vector(between, turned.ZAxis()), f2.ZAxis(), 1e-15));

  // General frames, their inverse and a singular one.
  GeneralFrame const g1(Vector3D(1, 1, 1), Vector3D(2, 0, 0), Vector3D(0, 1, 0), Vector3D(1, 0, 1));
  GeneralFrame const g2(Vector3D(0, 0, 0), Vector3D(0, 3, 0), Vector3D(1, 0, 0), Vector3D(0, 1, -1));
  bool singular = true;
  TransformMatrix const toLocal = TransformMatrix::ToGeneralFrame(g1, &singular);
  EXPECT_FALSE(singular);
  EXPECT_TRUE(Near(Point(toLocal, g1.Evaluate(Vector3D(0.5, -2, 3))), Vector3D(0.5, -2, 3), 1e-14));
  EXPECT_TRUE(Near(Point(TransformMatrix(g1), Vector3D(0.5, -2, 3)), g1.Evaluate(Vector3D(0.5, -2, 3)), 1e-15));
  TransformMatrix const moved = TransformMatrix::BetweenGeneralFrames(g1, g2, &singular);
  EXPECT_FALSE(singular);
  EXPECT_TRUE(Near(Point(moved, g1.Evaluate(Vector3D(1, 2, 3))), g2.Evaluate(Vector3D(1, 2, 3)), 1e-14));

  // The third axis is the sum of the first two, so the axes span only a plane and no inverse
  // exists.
  GeneralFrame const flat(Vector3D(1, 1, 1), Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(1, 1, 0));
  EXPECT_TRUE(IsIdentity(TransformMatrix::ToGeneralFrame(flat, &singular)));
  EXPECT_TRUE(singular);
  // The call before left the flag true; it is reset so that BetweenGeneralFrames has to set it by
  // itself.
  singular = false;
  EXPECT_TRUE(IsIdentity(TransformMatrix::BetweenGeneralFrames(flat, g2, &singular)));
  EXPECT_TRUE(singular);

  GeneralFrame const gf = TransformMatrix::FromGeneralFrame(g1).Create_GeneralFrame();
  EXPECT_TRUE(RQTest::Same(gf.Origin(), g1.Origin()));
  EXPECT_TRUE(RQTest::Same(gf.Third(), g1.Third()));
}

TEST_F(TransformMatrixTest, Inverses)
{
  // A zero 3 x 3 block: singular, the identity comes back.
  TransformMatrix zeroBlock = TransformMatrix::Identity();
  // Entries 0, 5 and 10 are the diagonal of the 3 x 3 block, the rest of which is already 0 in the
  // identity. Entry 15 stays 1.
  zeroBlock[0] = zeroBlock[5] = zeroBlock[10] = 0.0;
  bool singular = false;
  EXPECT_TRUE(IsIdentity(zeroBlock.Inverse(&singular)));
  EXPECT_TRUE(singular);
  // The flag is optional, and the identity comes back without it too.
  EXPECT_TRUE(IsIdentity(zeroBlock.Inverse(nullptr)));

  // A perspective matrix inverts as a 4 x 4 matrix.
  TransformMatrix const frustum = TransformMatrix::Frustum(-1, 2, -1, 1, 1, 10);
  TransformMatrix product = frustum;
  // The bottom row of a frustum matrix is (0, 0, -1, 0), not (0, 0, 0, 1), so inverting the 3 x 3
  // block and the translation separately would not bring the product back to the identity.
  product.Concatenate(frustum.Inverse(&singular));
  EXPECT_FALSE(singular);
  EXPECT_LT(MaxDifference(product, TransformMatrix::Identity()), 1e-14);

  TransformMatrix const m = TransformMatrix::Rotation(20, Vector3D(0, 0.6, 0.8), Vector3D(1, 2, 3));
  TransformMatrix const t = m.Transpose();
  // Transposing only moves entries and computes nothing, so the comparison is exact.
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      EXPECT_EQ(t[4 * c + r], m[4 * r + c]);
}

TEST_F(TransformMatrixTest, PointsVectorsAndPerspectiveDivision)
{
  TransformMatrix perspective = TransformMatrix::Translation(Vector3D(1, 0, 0));
  perspective[3] = 1.0; // w = x + 1
  // The translation gives (2, 2, 3) and w is 2, hence (1, 1, 1.5).
  EXPECT_TRUE(Near(Point(perspective, Vector3D(1, 2, 3)), Vector3D(1, 1, 1.5), 1e-15));
  // w exactly 0: the point is left undivided.
  EXPECT_TRUE(RQTest::Same(Point(perspective, Vector3D(-1, 2, 3)), Vector3D(0, 2, 3)));
  // Vectors: the translation is ignored, the perspective row still divides.
  EXPECT_TRUE(RQTest::Same(Vector(TransformMatrix::Translation(Vector3D(4, 5, 6)), Vector3D(1, 2, 3)),
                           Vector3D(1, 2, 3)));
  // The divisor includes entry 15, so w is 1 + 1 = 2 although the translation is left out: (1, 2,
  // 3) / 2. With x = -1 the divisor is 0 and the vector stays as it is, like the point above.
  EXPECT_TRUE(Near(Vector(perspective, Vector3D(1, 2, 3)), Vector3D(0.5, 1, 1.5), 1e-15));
  EXPECT_TRUE(RQTest::Same(Vector(perspective, Vector3D(-1, 2, 3)), Vector3D(-1, 2, 3)));

  RQ::Vector2D uv(1, 2);
  // The 2D form follows the same rules: (1, 2) moves to (2, 2) and is divided by 2, while x = -1
  // gives w = 0 and the moved point (0, 2) is kept.
  perspective.Transform_Point2D(uv);
  EXPECT_TRUE(Near(uv, RQ::Vector2D(1, 1), 1e-15));
  RQ::Vector2D atZero(-1, 2);
  perspective.Transform_Point2D(atZero);
  EXPECT_TRUE(RQTest::Same(atZero, RQ::Vector2D(0, 2)));

  // The first three values are already multiplied by the weight 2, so the translation of 1 counts
  // twice in the result.
  RQ::Vector4D q(1, 2, 3, 2);
  perspective.Transform_Point4D(q);
  EXPECT_EQ(q.XW(), 3.0); // 1 + 1 * 2
  EXPECT_EQ(q.YW(), 2.0);
  EXPECT_EQ(q.W(), 3.0); // 1 + 2: no division
}

TEST_F(TransformMatrixTest, NormalsUseTheCachedInverseTranspose)
{
  TransformMatrix const doubled = TransformMatrix::Scale(2, Vector3D(1, 1, 1));
  // The inverse transpose of a scale by 2 scales by 0.5; only the normalising call below restores
  // unit length.
  EXPECT_TRUE(Near(Normal(doubled, zAxis, false), Vector3D(0, 0, 0.5), 1e-16));
  EXPECT_TRUE(Near(Normal(doubled, zAxis, true), zAxis, 1e-16));

  // Under a non-uniform scale a normal stays normal to the moved tangents.
  TransformMatrix const squash = TransformMatrix::NonUniformScale(0.25, Vector3D(1, 0, 0), origin);
  // The inverse transpose takes (1, 1, 0) to (4, 1, 0) before normalising, and the tangent (1, -1,
  // 0) becomes (0.25, -1, 0): 4 * 0.25 - 1 = 0. Moving the normal like a vector would give (0.25,
  // 1, 0), which is not perpendicular.
  Vector3D const n = Normal(squash, Vector3D(1, 1, 0), true);
  EXPECT_NEAR(n.DotProduct(Vector(squash, Vector3D(1, -1, 0))), 0.0, 1e-15);
  EXPECT_NEAR(n.Magnitude(), 1.0, 1e-15);

  // A changed entry discards the cache; a copy starts without one.
  TransformMatrix m = TransformMatrix::Scale(2, origin);
  // This call fills the cache of m before the entry is changed; without it the checks below could
  // not detect a stale normal matrix.
  EXPECT_TRUE(Near(Normal(m, Vector3D(1, 0, 0), false), Vector3D(0.5, 0, 0), 1e-16));
  TransformMatrix const copy = m;
  m[0] = 4.0;
  EXPECT_TRUE(Near(Normal(m, Vector3D(1, 0, 0), false), Vector3D(0.25, 0, 0), 1e-16));
  EXPECT_TRUE(Near(Normal(copy, Vector3D(1, 0, 0), false), Vector3D(0.5, 0, 0), 1e-16));
  // Scaling all entries is a change as well: entry 0 goes from 4 to 8, and the normal from 0.25 to
  // 0.125.
  m *= 2.0;
  EXPECT_TRUE(Near(Normal(m, Vector3D(1, 0, 0), false), Vector3D(0.125, 0, 0), 1e-16));
  TransformMatrix assigned = TransformMatrix::Identity();
  // The target of the assignment gets a cache of its own first, so the 0.5 expected afterwards
  // shows that assigning replaces or drops it.
  EXPECT_TRUE(Near(Normal(assigned, Vector3D(1, 0, 0), false), Vector3D(1, 0, 0), 0.0));
  assigned = copy;
  EXPECT_TRUE(Near(Normal(assigned, Vector3D(1, 0, 0), false), Vector3D(0.5, 0, 0), 1e-16));
  // Concatenate has to discard the cache too: scales of 2 and 0.5 cancel, so the normal returns to
  // length 1.
  assigned.Concatenate(TransformMatrix::Scale(0.5, origin));
  EXPECT_TRUE(Near(Normal(assigned, Vector3D(1, 0, 0), false), Vector3D(1, 0, 0), 1e-16));

  // A singular block leaves normals unchanged.
  TransformMatrix const flatten = TransformMatrix::Scale(0, origin);
  EXPECT_TRUE(RQTest::Same(Normal(flatten, Vector3D(0, 3, 0), false), Vector3D(0, 3, 0)));
}

TEST_F(TransformMatrixTest, Orthonormalize)
{
  RQTest::RecordingHandler recorder;
  char const* const warning = "TransformMatrix::Orthonormalize:  TransformMatrix initially has incorrect handedness\n";

  // A mirror asked to become right-handed: the warning, and a rotation.
  TransformMatrix mirror = TransformMatrix::Reflection(Vector3D(0, 1, 0), Vector3D(0, 3, 0));
  bool failed = true;
  mirror.Orthonormalize(false, &failed);
  EXPECT_FALSE(failed);
  ASSERT_EQ(recorder.Texts("warning"), std::vector<std::string>{warning});
  EXPECT_FALSE(mirror.Inquire_Reflection());
  EXPECT_TRUE(mirror.Inquire_Rigid());
  // The Y column has changed sign to give the requested handedness.
  EXPECT_TRUE(Near(Vector(mirror, Vector3D(0, 1, 0)), Vector3D(0, 1, 0), 1e-15));
  EXPECT_TRUE(Near(Point(mirror, origin), Vector3D(0, 6, 0), 1e-15)); // the translation is kept

  // The same mirror asked to stay left-handed: no warning, Y negated.
  TransformMatrix left = TransformMatrix::Reflection(Vector3D(0, 1, 0), origin);
  left.Orthonormalize(true, &failed);
  EXPECT_FALSE(failed);
  // The recorder still holds the one warning from the first mirror, so a count of 1 means that
  // nothing was added.
  EXPECT_EQ(recorder.Texts("warning").size(), 1u);
  EXPECT_TRUE(Near(Vector(left, Vector3D(0, 1, 0)), Vector3D(0, -1, 0), 1e-15));

  // A scaled, skewed rotation loses its scale without a warning.
  TransformMatrix scaled = TransformMatrix::Rotation(30, zAxis, origin);
  scaled.Concatenate(TransformMatrix::Scale(3, origin));
  // Entry 4 is the x part of the second column. The skew stays within the xy plane, so making that
  // column perpendicular to the first again leads back to the plain rotation by 30 degrees.
  scaled[4] += 0.5;
  // The weight is changed as well; the comparison covers entry 15, so the call has to reset it to
  // 1.
  scaled[15] = 2.0;
  scaled.Orthonormalize(false, nullptr);
  EXPECT_EQ(recorder.Texts("warning").size(), 1u);
  EXPECT_LT(MaxDifference(scaled, TransformMatrix::Rotation(30, zAxis, origin)), 1e-15);

  // A degenerate matrix fails and is left unchanged.
  TransformMatrix degenerate = TransformMatrix::NonUniformScale(0, zAxis, origin);
  TransformMatrix const before = degenerate;
  degenerate.Orthonormalize(false, &failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(MaxDifference(degenerate, before), 0.0);
}

TEST_F(TransformMatrixTest, ProjectionsOntoPlanes)
{
  bool degenerate = true;
  TransformMatrix const along =
      TransformMatrix::VectorProjectionOntoPlane(Vector3D(1, 0, 1), zAxis, 2.0, &degenerate);
  EXPECT_FALSE(degenerate);
  // The plane is z = 2. From the origin, 2 steps of (1, 0, 1) reach it at (2, 0, 2); from (1, 1,
  // 5) it takes -3 steps, giving (-2, 1, 2).
  EXPECT_TRUE(Near(Point(along, origin), Vector3D(2, 0, 2), 1e-15));
  EXPECT_TRUE(Near(Point(along, Vector3D(1, 1, 5)), Vector3D(-2, 1, 2), 1e-15));
  // A direction within the plane never meets it, so the identity comes back and the flag is set.
  EXPECT_TRUE(IsIdentity(TransformMatrix::VectorProjectionOntoPlane(Vector3D(1, 0, 0), zAxis, 2.0, &degenerate)));
  EXPECT_TRUE(degenerate);

  // From the eye point (0, 0, 5) onto z = 0 through (1, 1, 1).
  TransformMatrix const central = TransformMatrix::PrismaticProjectionOntoPlane(Vector3D(0, 0, 5), zAxis, 0.0);
  EXPECT_TRUE(central.Inquire_Perspective());
  // The line from the eye drops by 4 in z for each (1, 1) in x and y; it reaches z = 0 after 1.25
  // such steps.
  EXPECT_TRUE(Near(Point(central, Vector3D(1, 1, 1)), Vector3D(1.25, 1.25, 0), 1e-15));
  TransformMatrix const slanted =
      TransformMatrix::PrismaticProjectionOntoPlane(Vector3D(1, 2, 3), Vector3D(0.6, 0, 0.8), -1.0);
  Vector3D const image = Point(slanted, Vector3D(-2, 0.5, 0));
  // The normal has unit length, so its dot product with a point of the plane equals the offset -1.
  EXPECT_NEAR(image.DotProduct(Vector3D(0.6, 0, 0.8)), -1.0, 1e-14);
  // The image lies on the line from the eye through the point.
  Vector3D toImage = image, toPoint(-2, 0.5, 0);
  toImage -= Vector3D(1, 2, 3);
  toPoint -= Vector3D(1, 2, 3);
  // Both vectors start at the eye, so a zero cross product means that they lie on one line.
  EXPECT_NEAR(toImage.CrossProduct(toPoint).Magnitude(), 0.0, 1e-14);

  bool boxDegenerate = true;
  // The boxes are given as x range, then y range. The map is x' = 10 + 2x and y' = y - 1, so low
  // corners go to low corners and high to high.
  TransformMatrix const boxes = TransformMatrix::BetweenIntervalVector2Ds(
      RQ::IntervalVector2D(0, 1, 0, 2), RQ::IntervalVector2D(10, 12, -1, 1), &boxDegenerate);
  EXPECT_FALSE(boxDegenerate);
  RQ::Vector2D low(0, 0), high(1, 2);
  boxes.Transform_Point2D(low);
  boxes.Transform_Point2D(high);
  EXPECT_TRUE(RQTest::Same(low, RQ::Vector2D(10, -1)));
  EXPECT_TRUE(RQTest::Same(high, RQ::Vector2D(12, 1)));
  // The source box has no height in y (3 to 3), so no scale can stretch it over the target; the
  // target alone is not at fault.
  EXPECT_TRUE(IsIdentity(TransformMatrix::BetweenIntervalVector2Ds(RQ::IntervalVector2D(0, 1, 3, 3),
                                                                   RQ::IntervalVector2D(0, 1, 0, 1), &boxDegenerate)));
  EXPECT_TRUE(boxDegenerate);
}

TEST_F(TransformMatrixTest, ViewingMatrices)
{
  TransformMatrix const infinite =
      TransformMatrix::Frustum(-1, 1, -2, 2, 0.5, std::numeric_limits<double>::infinity());
  // With an infinite far distance the usual quotient (far + near) / (far - near) would be NaN, so
  // the limits must be used: -1 here and -2 * 0.5 = -1 in entry 14.
  EXPECT_EQ(infinite[10], -1.0);
  EXPECT_EQ(infinite[14], -1.0); // -2 near
  EXPECT_EQ(infinite[11], -1.0);
  EXPECT_EQ(infinite[15], 0.0);
  TransformMatrix const finite = TransformMatrix::Frustum(-1, 3, -2, 2, 1, 9);
  // Listed by columns: 2 * near / width = 2 / 4, the same for the height, the offset (3 - 1) / 4 =
  // 0.5, then -(9 + 1) / 8 = -1.25 and -2 * 9 * 1 / 8 = -2.25.
  double const expected[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0.5, 0, -1.25, -1, 0, 0, -2.25, 0};
  for (int i = 0; i < 16; i++)
    EXPECT_DOUBLE_EQ(finite[i], expected[i]) << i;
  // The near corners map to the corners of the unit cube.
  EXPECT_TRUE(Near(Point(finite, Vector3D(-1, -2, -1)), Vector3D(-1, -1, -1), 1e-15));
  // The far corner is the near corner (3, 2, -1) times 9. Its w is 9, and so are x, y and z before
  // the division.
  EXPECT_TRUE(Near(Point(finite, Vector3D(27, 18, -9)), Vector3D(1, 1, 1), 1e-15));

  TransformMatrix const ortho = TransformMatrix::Ortho(-1, 3, 0, 2, 1, 5);
  // The view looks along -z, so the near distance 1 is the plane z = -1, which maps to -1, and the
  // far plane z = -5 maps to 1.
  EXPECT_TRUE(Near(Point(ortho, Vector3D(-1, 0, -1)), Vector3D(-1, -1, -1), 1e-15));
  EXPECT_TRUE(Near(Point(ortho, Vector3D(3, 2, -5)), Vector3D(1, 1, 1), 1e-15));

  // A vertical angle of 90 degrees at near distance 1 gives a half height of tan 45 = 1, and the
  // aspect 2 a half width of 2.
  EXPECT_LT(MaxDifference(TransformMatrix::Perspective(90, 2, 1, 10), TransformMatrix::Frustum(-2, 2, -1, 1, 1, 10)),
            1e-15);

  TransformMatrix const look = TransformMatrix::LookAt(Vector3D(0, 0, 5), origin, Vector3D(0, 1, 0));
  // The eye becomes the origin and the target lies 5 ahead on the negative z axis.
  EXPECT_TRUE(Near(Point(look, Vector3D(0, 0, 5)), origin, 1e-15));
  EXPECT_TRUE(Near(Point(look, origin), Vector3D(0, 0, -5), 1e-15));
  EXPECT_TRUE(Near(Point(look, Vector3D(1, 2, 5)), Vector3D(1, 2, 0), 1e-15));
}

TEST_F(TransformMatrixTest, Predicates)
{
  struct Case
  {
    char const* name;
    TransformMatrix m;
    // The order of these flags is the column order of the table below.
    bool identity, perspective, rotation, reflection, rigid, rigidUniform, scale, shear, nonUniform, translation;
  };
  TransformMatrix perspectiveRow = TransformMatrix::Identity();
  // Entry 7 is in the bottom row, so w becomes 1 + 0.5 * y.
  perspectiveRow[7] = 0.5;
  TransformMatrix shear = TransformMatrix::Identity();
  // Entry 4 adds y to x, while the determinant stays 1.
  shear[4] = 1.0;
  // The answers are not exclusive: a non-uniform scale counts as a scale too, and the shear row
  // also expects true for rotation and rigid. The identity is rigid, yet neither a rotation nor a
  // translation.
  Case const cases[] = {
      {"identity", TransformMatrix::Identity(), true, false, false, false, true, true, false, false, false, false},
      // Only the upper 3 x 4 part decides identity.
      {"perspective row", perspectiveRow, true, true, false, false, false, false, false, false, false, false},
      {"rotation", TransformMatrix::Rotation(30, zAxis, Vector3D(1, 0, 0)), false, false, true, false, true, true,
       false, false, false, true},
      {"uniform scale", TransformMatrix::Scale(2, origin), false, false, false, false, false, true, true, false, false,
       false},
      {"mirror", TransformMatrix::Reflection(zAxis, origin), false, false, false, true, false, false, false, false,
       false, false},
      {"non-uniform scale", TransformMatrix::NonUniformScale(2, zAxis, origin), false, false, false, false, false,
       false, true, false, true, false},
      {"shear", shear, false, false, true, false, true, false, true, true, true, false},
      {"translation", TransformMatrix::Translation(Vector3D(0, 0, 1)), false, false, false, false, true, true, false,
       false, false, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.m.Inquire_Identity(), c.identity);
    EXPECT_EQ(c.m.Inquire_Perspective(), c.perspective);
    EXPECT_EQ(c.m.Inquire_Rotation(), c.rotation);
    EXPECT_EQ(c.m.Inquire_Reflection(), c.reflection);
    EXPECT_EQ(c.m.Inquire_Rigid(), c.rigid);
    EXPECT_EQ(c.m.Inquire_RigidUniformScale(), c.rigidUniform);
    // The output for the factor is optional; the value itself is checked after the loop.
    EXPECT_EQ(c.m.Inquire_Scale(nullptr), c.scale);
    EXPECT_EQ(c.m.Inquire_Shear(), c.shear);
    EXPECT_EQ(c.m.Inquire_NonUniformScale(), c.nonUniform);
    EXPECT_EQ(c.m.Inquire_Translation(), c.translation);
  }
  double s = 0;
  EXPECT_TRUE(TransformMatrix::Scale(3, origin).Inquire_Scale(&s));
  EXPECT_DOUBLE_EQ(s, 3.0);
}

TEST_F(TransformMatrixTest, EntryArithmetic)
{
  TransformMatrix a = TransformMatrix::Identity();
  a += TransformMatrix::Identity();
  EXPECT_EQ(a[0], 2.0);
  EXPECT_EQ(a[1], 0.0);
  // The scale matrix has 3 on the diagonal of its block but 1 in entry 15, so 2 - 3 = -1 while the
  // weight becomes 2 - 1 = 1.
  a -= TransformMatrix::Scale(3, origin);
  EXPECT_EQ(a[0], -1.0);
  EXPECT_EQ(a[15], 1.0);
  a /= 2.0;
  EXPECT_EQ(a[15], 0.5);
  a *= 4.0;
  // Entry 0 went from -1 to -0.5 by the division and to -2 by the factor 4.
  EXPECT_EQ(a[0], -2.0);
}

TEST_F(TransformMatrixTest, Text)
{
  // The text shows rows although the entries are stored by columns, so the translation stands in
  // the last column. The argument 1 sets the number of decimals.
  EXPECT_STREQ(TransformMatrix::Translation(Vector3D(1, 2, 3)).ToCharString(RQ::CharString::Format_f, 1).ConstData(),
               "TransformMatrix:\n"
               "| Ux Vx Wx Ox |   | 1.0 0.0 0.0 1.0 |\n"
               "| Uy Vy Wy Oy | = | 0.0 1.0 0.0 2.0 |\n"
               "| Uz Vz Wz Oz |   | 0.0 0.0 1.0 3.0 |\n"
               "| Px Py Pz S  |   | 0.0 0.0 0.0 1.0 |\n");
}
