// General frames: evaluation of local coordinates and the classification of axis sets
// (handedness, shear, scale, rotation, translation).
#include <gtest/gtest.h>

#include "VectorTestTools.h"
#include "rq/base/GeneralFrame.h"

using RQ::GeneralFrame;
using RQ::Vector3D;

// Classifies sets of axes with the Inquire_ functions, then checks evaluation and the conversion
// to a Frame and back. A GeneralFrame keeps its axes as given, so scaled, sheared, mirrored and
// even dependent axes are accepted, and the predicates tell them apart. One table drives all the
// predicates, so each row also states which of them must stay false.
TEST(GeneralFrame, Predicates)
{
  struct Case
  {
    char const* name;
    GeneralFrame g;
    bool right, orthonormal, shear, nonUniform, scale, orthoUniform, rotation, translation, standard;
    // Mean length of the three axes: lengths 1, 2 and 1 give 4/3, and the sheared axis (1, 1, 0)
    // adds the square root of 2.
    double mean;
  };
  Vector3D const o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  Case const cases[] = {
      {"standard", GeneralFrame(o), true, true, false, false, false, true, false, false, true, 1.0},
      {"translated", GeneralFrame::Standard(Vector3D(0, 0, 1e-300)), true, true, false, false, false, true, false,
       true, false, 1.0},
      {"uniform scale", GeneralFrame(o, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}), true, false, false, false, true, true, false,
       false, false, 2.0},
      {"non-uniform scale", GeneralFrame(o, x, {0, 2, 0}, z), true, false, false, true, true, false, false, false,
       false, 4.0 / 3.0},
      // The determinant alone decides orthonormality.
      {"shear", GeneralFrame(o, x, {1, 1, 0}, z), true, true, true, true, true, false, true, false, false,
       (2.0 + std::sqrt(2.0)) / 3.0},
      {"left-handed", GeneralFrame(o, x, y, {0, 0, -1}), false, false, false, false, false, false, false, false,
       false, 1.0},
      {"rotated", GeneralFrame(o, y, {-1, 0, 0}, z), true, true, false, false, false, true, true, false, false, 1.0},
      {"dependent", GeneralFrame(o, x, {2, 0, 0}, z), false, false, true, true, true, false, true, false, false,
       4.0 / 3.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.g.Inquire_RightHanded(), c.right);
    // Left-handed is the plain negation of right-handed, so the dependent axes, with determinant
    // 0, count as left-handed.
    EXPECT_EQ(c.g.Inquire_LeftHanded(), !c.right);
    EXPECT_EQ(c.g.Inquire_OrthonormalRightHanded(), c.orthonormal);
    EXPECT_EQ(c.g.Inquire_Shear(), c.shear);
    EXPECT_EQ(c.g.Inquire_NonUniformScale(), c.nonUniform);
    // The mean is written even when Inquire_Scale returns false, as in the standard row, which
    // expects 1.0.
    double mean = -1;
    EXPECT_EQ(c.g.Inquire_Scale(&mean), c.scale);
    EXPECT_DOUBLE_EQ(mean, c.mean);
    EXPECT_EQ(c.g.Inquire_OrthoUniformScaleRightHanded(), c.orthoUniform);
    EXPECT_EQ(c.g.Inquire_Rotation(), c.rotation);
    EXPECT_EQ(c.g.Inquire_Translation(), c.translation);
    EXPECT_EQ(c.g.Inquire_Standard(false), c.standard);
  }
  // Passing true leaves the origin out of the test; with false the origin (1, 2, 3) alone makes
  // the answer negative.
  EXPECT_TRUE(GeneralFrame(Vector3D(1, 2, 3)).Inquire_Standard(true));
  EXPECT_FALSE(GeneralFrame(Vector3D(1, 2, 3)).Inquire_Standard(false));
  EXPECT_FALSE(GeneralFrame(o, x, y, {0, 0, 1 + 1e-15}).Inquire_Standard(true)); // exact test
}

TEST(GeneralFrame, EvaluationAndFrames)
{
  GeneralFrame const g(Vector3D(1, 2, 3), Vector3D(2, 0, 0), Vector3D(0, 1, 1), Vector3D(0, 0, -1));
  // Origin plus weighted axes: (1, 2, 3) + 1 (2, 0, 0) + 2 (0, 1, 1) + 3 (0, 0, -1) = (3, 4, 2).
  // The 2D form drops the third term, which leaves z at 5.
  EXPECT_TRUE(RQTest::Same(g.Evaluate(Vector3D(1, 2, 3)), Vector3D(3, 4, 2)));
  EXPECT_TRUE(RQTest::Same(g.Evaluate(RQ::Vector2D(1, 2)), Vector3D(3, 4, 5)));

  bool ok = false;
  // The second axis (0, 1, 1) has no effect on the Frame: Y is Z x X = (0, 0, -1) x (1, 0, 0) =
  // (0, -1, 0).
  RQ::Frame const f = g.Create_Frame(&ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(RQTest::Near(f.ZAxis(), Vector3D(0, 0, -1), 1e-15)); // the third axis
  EXPECT_TRUE(RQTest::Near(f.XAxis(), Vector3D(1, 0, 0), 1e-15));  // the first axis
  EXPECT_TRUE(RQTest::Near(f.YAxis(), Vector3D(0, -1, 0), 1e-15));

  GeneralFrame const back(f);
  EXPECT_TRUE(RQTest::Same(back.Origin(), f.Origin()));
  EXPECT_TRUE(RQTest::Same(back.Second(), f.YAxis()));
  EXPECT_TRUE(back.Inquire_OrthonormalRightHanded());
}
