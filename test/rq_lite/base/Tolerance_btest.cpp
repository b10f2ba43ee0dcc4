// Model-size tolerances: the derived values for several sizes, the fixed constants, and
// the model-size box.
#include <gtest/gtest.h>

#include "ModelSizeGuard.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"

using RQ::Tolerance;

namespace
{

class ToleranceTest : public RQTest::ModelSizeGuard
{
};

struct SizeCase
{
  double size;
  double samePoint, largeSamePoint, divideByZero, curveFit, surfaceFit;
};

} // namespace

TEST_F(ToleranceTest, DerivedTolerancesFollowTheModelSize)
{
  // Each expected value is the size times a fixed factor: 1e-9, 1e-7, 1e-11, 1e-7 and 1e-6 in
  // column order, so 250 gives 250 * 1e-9 = 2.5e-7 for samePoint.
  SizeCase const cases[] = {
      {1.0, 1e-9, 1e-7, 1e-11, 1e-7, 1e-6},
      {1000.0, 1e-6, 1e-4, 1e-8, 1e-4, 1e-3},
      {250.0, 2.5e-7, 2.5e-5, 2.5e-9, 2.5e-5, 2.5e-4},
  };
  for (SizeCase const& c : cases)
  {
    SCOPED_TRACE(c.size);
    Tolerance::SetModelSize(c.size);
    EXPECT_EQ(Tolerance::GetModelSize(), c.size);
    // The derived values are products or quotients that may round in the last bits, so they are
    // compared within a few units in the last place, unlike the stored size.
    EXPECT_DOUBLE_EQ(Tolerance::SamePoint_, c.samePoint);
    EXPECT_DOUBLE_EQ(Tolerance::LargeSamePoint_, c.largeSamePoint);
    EXPECT_DOUBLE_EQ(Tolerance::DivideByZero_, c.divideByZero);
    EXPECT_DOUBLE_EQ(Tolerance::DefaultCurveFit_, c.curveFit);
    EXPECT_DOUBLE_EQ(Tolerance::DefaultSurfaceFit_, c.surfaceFit);
    EXPECT_EQ(Tolerance::GetSamePoint(), Tolerance::SamePoint_);
    EXPECT_EQ(Tolerance::GetLargeSamePoint(), Tolerance::LargeSamePoint_);
    EXPECT_EQ(Tolerance::GetDivideByZero(), Tolerance::DivideByZero_);
    EXPECT_EQ(Tolerance::GetDefaultCurveFit(), Tolerance::DefaultCurveFit_);
    EXPECT_EQ(Tolerance::GetDefaultSurfaceFit(), Tolerance::DefaultSurfaceFit_);
  }
}

TEST_F(ToleranceTest, FixedConstants)
{
  EXPECT_EQ(Tolerance::Convergence, 1e-9);
  EXPECT_EQ(Tolerance::AbsPrecision, 1e-11);
  EXPECT_EQ(Tolerance::MinRationalWeight, 1e-9);
  EXPECT_EQ(Tolerance::SameAngle_Radians, 1e-9);
  // The same angle in degrees, about 5.73e-8.
  EXPECT_DOUBLE_EQ(Tolerance::SameAngle, Tolerance::SameAngle_Radians * 180.0 / 3.141592653589793);
  EXPECT_EQ(Tolerance::AbsSameAngle_Radians, 1e-11);
  EXPECT_EQ(Tolerance::Infinity, 1e11);
  EXPECT_EQ(Tolerance::AbsPrecision_Ratio_, 1e11);
  // The ratios are the reciprocals of the factors for a model size of 1: 1 / 1e-7 and 1 / 1e-9.
  EXPECT_EQ(Tolerance::GetLargeSamePoint_Ratio(), 1e7);
  EXPECT_EQ(Tolerance::GetSamePoint_Ratio(), 1e9);
  // The constants do not move with the model size.
  Tolerance::SetModelSize(3.0);
  EXPECT_EQ(Tolerance::Convergence, 1e-9);
  EXPECT_EQ(Tolerance::GetSamePoint_Ratio(), 1e9);
}

TEST_F(ToleranceTest, ModelSizeExtentBox)
{
  RQ::IntervalVector3D box;
  Tolerance::GetModelSizeExtentBox(box);
  for (int k = 0; k < 3; k++)
  {
    // This test has set no size yet, so the fixture must start it with a model size of 1000.
    EXPECT_EQ(box[k].Min(), -1000.0);
    EXPECT_EQ(box[k].Max(), 1000.0);
  }
  Tolerance::SetModelSize(2.5);
  // The box still holds the bounds of 1000, so the call has to replace them; merging would leave
  // them unchanged.
  Tolerance::GetModelSizeExtentBox(box);
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(box[k].Min(), -2.5);
    EXPECT_EQ(box[k].Max(), 2.5);
  }
}
