// Orthonormal frames: construction from any axes, the repair of degenerate axes, moving
// a frame by a matrix (mirrors give right-handed frames), and text.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelSizeGuard.h"
#include "VectorTestTools.h"
#include "rq/base/Frame.h"
#include "rq/base/TransformMatrix.h"

using RQ::Frame;
using RQ::TransformMatrix;
using RQ::Vector3D;
using RQTest::Near;

namespace
{

// Builds frames from given axes, or moves the standard frame by a matrix, and compares origin and
// axes with values worked out by hand. The expected Y is always Z x X, so each frame ends
// right-handed, even after a repair or a mirror. The bool result tells whether the input could be
// used; on failure the frame still holds orthonormal axes. FrameTest adds no members of its own to
// ModelSizeGuard.
class FrameTest : public RQTest::ModelSizeGuard
{
};

} // namespace

TEST_F(FrameTest, ConstructionMakesTheAxesOrthonormal)
{
  struct Case
  {
    char const* name;
    Vector3D z, x;
    bool ok;
    Vector3D X, Y, Z;
  };
  double const h = std::sqrt(0.5);
  // In the scaled row X (1, 1, 5) loses its part along Z, leaving (1, 1, 0), which is normalized
  // to (h, h, 0). A Z that is too short resets all three axes, even beside a usable X, while a bad
  // X keeps the given direction of Z and only X is chosen anew.
  Case const cases[] = {
      {"standard", {0, 0, 1}, {1, 0, 0}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"scaled, X not normal to Z", {0, 0, 3}, {1, 1, 5}, true, {h, h, 0}, {-h, h, 0}, {0, 0, 1}},
      {"Z longer than eps^2", {0, 0, 1e-15}, {1, 0, 0}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"zero Z", {0, 0, 0}, {1, 2, 3}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"Z not longer than eps^2", {1e-17, 0, 0}, {0, 1, 0}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // X parallel to Z: X = Z x (1, 0, 0) when |Z.z| > 0.5, otherwise Z x (0, 0, 1).
      {"X parallel to a Z along z", {0, 0, 2}, {0, 0, 5}, false, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"X parallel to a Z along x", {1, 0, 0}, {-3, 0, 0}, false, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
      {"zero X", {0, 1, 0}, {0, 0, 0}, false, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected value, so the check passes only if the constructor
    // writes the flag.
    bool ok = !c.ok;
    Frame const f(Vector3D(1, 2, 3), c.z, c.x, &ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_TRUE(RQTest::Same(f.Origin(), Vector3D(1, 2, 3)));
    EXPECT_TRUE(Near(f.XAxis(), c.X, 1e-15));
    EXPECT_TRUE(Near(f.YAxis(), c.Y, 1e-15));
    EXPECT_TRUE(Near(f.ZAxis(), c.Z, 1e-15));
    Frame const unchecked(Vector3D(1, 2, 3), c.z, c.x, nullptr);
    EXPECT_TRUE(Near(unchecked.YAxis(), c.Y, 1e-15));
  }

  // Leaving X out is not a failure: ok is true here, although the X parallel to Z above gives the
  // same axes with false.
  bool ok = false;
  Frame const fromZ(Vector3D(0, 0, 0), Vector3D(0, 0, 4), &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(Near(fromZ.XAxis(), Vector3D(0, 1, 0), 1e-15)); // the perpendicular of Z
  EXPECT_TRUE(Near(fromZ.YAxis(), Vector3D(-1, 0, 0), 1e-15));
  Frame const standard;
  EXPECT_TRUE(RQTest::Same(standard.ZAxis(), Vector3D(0, 0, 1)));
  EXPECT_TRUE(RQTest::Same(standard.Origin(), Vector3D(0, 0, 0)));
}

TEST_F(FrameTest, OrthonormalizeNeverReadsTheOldY)
{
  Frame f;
  // The accessors give write access, so the frame is not orthonormal until
  // OrthonormalizeRightHanded runs. Z is normalized first, X (3, 1, 0) then loses its 1 along Z,
  // and Y becomes (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  f.ZAxis() = Vector3D(0, 2, 0);
  f.XAxis() = Vector3D(3, 1, 0);
  f.YAxis() = Vector3D(100, 100, 100);
  EXPECT_TRUE(f.OrthonormalizeRightHanded());
  EXPECT_TRUE(Near(f.ZAxis(), Vector3D(0, 1, 0), 1e-15));
  EXPECT_TRUE(Near(f.XAxis(), Vector3D(1, 0, 0), 1e-15));
  EXPECT_TRUE(Near(f.YAxis(), Vector3D(0, 0, -1), 1e-15));
}

TEST_F(FrameTest, ApplyTransform)
{
  struct Case
  {
    char const* name;
    TransformMatrix m;
    bool ok;
    double scale;
    Vector3D origin, X, Y, Z;
  };
  Vector3D const zero(0, 0, 0);
  // The rotation is 90 degrees about an axis through (1, 0, 0): the origin lies at (-1, 0, 0) from
  // it, turns to (0, -1, 0) and so lands on (1, -1, 0). Scaling leaves unit axes, and the factor
  // is handed out separately. The mirror in z = 0 flips Z, so Y turns to (0, -1, 0) to stay
  // right-handed.
  Case const cases[] = {
      {"rotation about (1, 0, 0)", TransformMatrix::Rotation(90, Vector3D(0, 0, 1), Vector3D(1, 0, 0)), true, 1.0,
       {1, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"scale", TransformMatrix::Scale(2, zero), true, 2.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // The mirrored Y would be (0, -1, 0): the frame stays right-handed instead.
      {"mirror in y = 0", TransformMatrix::Reflection(Vector3D(0, 1, 0), zero), true, 1.0, {0, 0, 0}, {1, 0, 0},
       {0, 1, 0}, {0, 0, 1}},
      {"mirror in z = 0", TransformMatrix::Reflection(Vector3D(0, 0, 1), zero), true, 1.0, {0, 0, 0}, {1, 0, 0},
       {0, -1, 0}, {0, 0, -1}},
      {"collapse", TransformMatrix::Scale(0, zero), false, 0.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Frame f;
    // No case expects -1, so the scale must be written even when the collapse makes the call
    // return false.
    double scale = -1;
    EXPECT_EQ(f.Apply_Transform(c.m, &scale), c.ok);
    EXPECT_NEAR(scale, c.scale, 1e-15);
    EXPECT_TRUE(Near(f.Origin(), c.origin, 1e-15));
    EXPECT_TRUE(Near(f.XAxis(), c.X, 1e-15));
    EXPECT_TRUE(Near(f.YAxis(), c.Y, 1e-15));
    EXPECT_TRUE(Near(f.ZAxis(), c.Z, 1e-15));
  }
  Frame f;
  EXPECT_TRUE(f.Apply_Transform(TransformMatrix::Translation(Vector3D(1, 2, 3)), nullptr));
  EXPECT_TRUE(RQTest::Same(f.Origin(), Vector3D(1, 2, 3)));
}

TEST_F(FrameTest, Text)
{
  // The constructor takes Z before X, whereas the text lists the axes in the order X, Y, Z.
  Frame const f(Vector3D(1, 2, 3), Vector3D(0, 0, 1), Vector3D(1, 0, 0), nullptr);
  EXPECT_STREQ(f.ToCharString(RQ::CharString::Format_f, 1).ConstData(),
               "Frame:\n\tOrigin = (1.0, 2.0, 3.0)\n\tX-Axis = (1.0, 0.0, 0.0)\n\tY-Axis = (0.0, 1.0, 0.0)\n"
               "\tZ-Axis = (0.0, 0.0, 1.0)\n");
}
