// The defaults of the equation-set interface: no residual or state block, no update
// fraction, and the global numbering of a process that owns nothing beyond its rows.
#include <gtest/gtest.h>

#include "LinearAlgebra/AlgebraicEquationSetBase.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;

namespace
{

typedef AlgebraicEquationSetBase<DLA::MatrixD<SLA::SparseMatrix_CRS<double>>> Base;

// An equation set that gives only what it must, and names its PDE and state blocks.
struct MinimalEquationSet : Base
{
  void jacobian(SystemMatrixView&) override {}
  void jacobian(SystemNonZeroPatternView&) override {}
  DLA::MatrixD<SLA::SparseMatrixSize> systemMatrixSize() const override { return DLA::MatrixD<SLA::SparseMatrixSize>(1, 1); }
};

struct PotentialLikeEquationSet : MinimalEquationSet
{
  int residualBlockPDE() const override { return 0; }
  int stateBlock() const override { return 0; }
};

} // namespace

TEST(AlgebraicEquationSetBase, BlocksThatAnEquationSetDoesNotNameAreMinusOne)
{
  const PotentialLikeEquationSet potential;
  const Base& base = potential;
  EXPECT_EQ(base.residualBlockPDE(), 0);
  EXPECT_EQ(base.stateBlock(), 0);
  EXPECT_EQ(base.residualBlockBC(), -1);
  EXPECT_EQ(base.residualBlockGradient(), -1);
  EXPECT_EQ(base.residualBlockVariable(), -1);
  const MinimalEquationSet minimal;
  EXPECT_EQ(minimal.residualBlockPDE(), -1);
  EXPECT_EQ(minimal.stateBlock(), -1);
}

TEST(AlgebraicEquationSetBase, TheUpdateFractionIsNotProvided)
{
  const PotentialLikeEquationSet set;
  SLA::SparseVector<double> blocks[2];
  blocks[0].resize(3);
  blocks[1].resize(3);
  const Base::SystemVectorView q(&blocks[0], 1, 1), dq(&blocks[1], 1, 1);
  EXPECT_VARN_TEXT(set.updateFraction(q, dq, 0.5), DeveloperException, "Developer Error!!!\nNot implemented...");
}

TEST(AlgebraicEquationSetBase, TheGlobalNumberingIsEmpty)
{
  const PotentialLikeEquationSet set;
  const GlobalDOFMap map = set.globalDOFMap();
  EXPECT_EQ(map.comm, nullptr);
  EXPECT_EQ(map.nDOFpossessed, 0);
  EXPECT_EQ(map.nDOFghost, 0);
  EXPECT_EQ(map.offset, 0);
  EXPECT_TRUE(map.indices.empty());
}
