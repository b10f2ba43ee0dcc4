// The L2 projection of a constant onto an element basis: a constant at every Lagrange DOF
// and reproduced at every reference point, the same DOFs whatever the element's signs,
// the refused element of another basis, and the Hierarchical order check of the base.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Field/Element/ElementProjection_L2.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "src/Field/Element/ElementAssociativityTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Projects constants onto area and volume elements and checks the resulting DOFs and point values.
// expectConstant does this for one basis and one value type; the remaining tests cover element
// signs, an element on a different basis, and the order check in the base class. A projector is
// built for one basis and can serve many elements, provided that each of them uses that same
// basis.
template<class Topology> using AreaBasis = BasisFunctionAreaBase<Topology>;
template<class Topology> using VolumeBasis = BasisFunctionVolumeBase<Topology>;

// Projects q onto basis and checks the value at every DOF (Lagrange) and the element's
// value at a few reference points (every basis that holds constants).
template<class TopoDim, class Topology, class Basis, class T>
void expectConstant(const Basis* basis, const T& q, bool lagrange)
{
  // Names the basis in each failure message, as many bases go through the same checks.
  SCOPED_TRACE("order " + std::to_string(basis->order()) + ", category " + std::to_string(basis->category()));
  Element<T, TopoDim, Topology> elem(basis);
  const ElementProjectionConst_L2<TopoDim, Topology> projector(basis);
  projector.project(elem, q);
  const double tol = 1e-12;
  // With lagrange false the loop body never runs: in other families a DOF is a coefficient and
  // need not equal the constant.
  for (int j = 0; lagrange && j < elem.nDOF(); j++)
    for (int c = 0; c < static_cast<int>(sizeof(T)/sizeof(double)); c++)
    {
      // Both values are read as a run of doubles, so T must consist of doubles only; a plain
      // double gives one component.
      EXPECT_NEAR(reinterpret_cast<const double*>(&elem.DOF(j))[c], reinterpret_cast<const double*>(&q)[c], tol)
        << "DOF " << j;
    }
  // The points stay inside each reference element: (0.1, 0.05) and (0.25, 0.125), with 0.3 as
  // third coordinate in volumes. The largest sum is 0.675, below the tetrahedron's limit of 1.
  for (const Real s : {0.1, 0.25})
  {
    T value;
    if constexpr (TopoDim::D == 2)
      elem.eval(s, 0.5*s, value);
    else
      elem.eval(s, 0.5*s, 0.3, value);
    for (int c = 0; c < static_cast<int>(sizeof(T)/sizeof(double)); c++)
      EXPECT_NEAR(reinterpret_cast<const double*>(&value)[c], reinterpret_cast<const double*>(&q)[c], tol);
  }
}

TEST(ElementProjectionConst_L2, AConstantLandsAtEveryLagrangeDOFAndEveryPoint)
{
  const double q = -1.75;
  // The components differ, so a mix-up of their order would be noticed.
  const DLA::VectorS<3, double> v = {1.5, -2.0, 0.25};
  // Row i lists i + 1 entries, the lower triangle of the symmetric matrix.
  const DLA::MatrixSymS<3, double> m = {{1.0}, {2.0, 3.0}, {4.0, 5.0, 6.0}};
  // A braced list in a range-for needs one common element type, so bases of different topologies
  // need separate loops.
  for (auto basis : {AreaBasis<Triangle>::LagrangeP1, AreaBasis<Triangle>::LagrangeP3, AreaBasis<Triangle>::LagrangeP5})
  {
    expectConstant<TopoD2, Triangle>(basis, q, true);
    expectConstant<TopoD2, Triangle>(basis, v, true);
  }
  for (auto basis : {AreaBasis<Quad>::LagrangeP1, AreaBasis<Quad>::LagrangeP3})
    expectConstant<TopoD2, Quad>(basis, m, true);
  for (auto basis : {VolumeBasis<Tet>::LagrangeP1, VolumeBasis<Tet>::LagrangeP2, VolumeBasis<Tet>::LagrangeP4})
    expectConstant<TopoD3, Tet>(basis, q, true);
  for (auto basis : {VolumeBasis<Hex>::LagrangeP1, VolumeBasis<Hex>::LagrangeP2})
    expectConstant<TopoD3, Hex>(basis, v, true);

  // Other families that hold constants: only the values at points are known. Order 0
  // takes the lowest rule.
  expectConstant<TopoD2, Triangle>(AreaBasis<Triangle>::LegendreP0, q, false);
  expectConstant<TopoD2, Quad>(AreaBasis<Quad>::LegendreP2, q, false);
  expectConstant<TopoD3, Tet>(VolumeBasis<Tet>::HierarchicalP2, v, false);
  // The projector takes order 4 here, while the base class refuses it when its last argument is
  // false.
  expectConstant<TopoD2, Triangle>(AreaBasis<Triangle>::HierarchicalP4, q, false); // order 3 and up allowed
  const ElementProjectionConst_L2<TopoD2, Triangle> zeroth(AreaBasis<Triangle>::LegendreP0);
  EXPECT_EQ(zeroth.quadrature().nQuadrature(), QuadratureArea<Triangle>(0).nQuadrature());
}

TEST(ElementProjectionConst_L2, ElementsOfOneBasisGetTheSameDOFsWhateverTheirSigns)
{
  const double q = 0.625;
  // One projector serves both elements, so only the element's own signs could make the DOFs
  // differ.
  const ElementProjectionConst_L2<TopoD2, Triangle> area(AreaBasis<Triangle>::HierarchicalP3);
  Element<double, TopoD2, Triangle> plain(AreaBasis<Triangle>::HierarchicalP3);
  Element<double, TopoD2, Triangle> flipped(AreaBasis<Triangle>::HierarchicalP3);
  flipped.setEdgeSign({{-1, 1, -1}});
  flipped.setRank(4);
  area.project(plain, q);
  area.project(flipped, q);
  // Compared exactly: the signs must not enter the computation at all.
  for (int j = 0; j < plain.nDOF(); j++)
    EXPECT_EQ(plain.DOF(j), flipped.DOF(j)) << j;
  // project writes the DOFs and leaves the signs and the rank as they were.
  EXPECT_EQ(flipped.edgeSign()[0], -1);
  EXPECT_EQ(flipped.rank(), 4);

  const ElementProjectionConst_L2<TopoD3, Tet> volume(VolumeBasis<Tet>::HierarchicalP2);
  Element<double, TopoD3, Tet> plainTet(VolumeBasis<Tet>::HierarchicalP2);
  Element<double, TopoD3, Tet> flippedTet(VolumeBasis<Tet>::HierarchicalP2);
  // Face signs are not limited to +1 and -1, so larger values are included.
  flippedTet.setFaceSign({{1, -1, 2, -3}});
  volume.project(plainTet, q);
  volume.project(flippedTet, q);
  for (int j = 0; j < plainTet.nDOF(); j++)
    EXPECT_EQ(plainTet.DOF(j), flippedTet.DOF(j)) << j;
}

TEST(ElementProjectionConst_L2, AnElementOfAnotherBasisIsRefused)
{
  // Same count, other family.
  const ElementProjectionConst_L2<TopoD2, Triangle> projector(AreaBasis<Triangle>::LagrangeP2);
  // Both bases have 6 functions, so a check of the count alone would accept this element; the
  // basis pointers have to be compared.
  Element<double, TopoD2, Triangle> other(AreaBasis<Triangle>::HierarchicalP2);
  ASSERT_EQ(other.nDOF(), projector.nDOF());
  // Distinct values make any DOF written before the refusal visible.
  for (int j = 0; j < other.nDOF(); j++)
    other.DOF(j) = j;
  EXPECT_VARN_TEXT(projector.project(other, 1.0), AssertionException, assertionText("qfldElem.basis() == basis_"));
  for (int j = 0; j < other.nDOF(); j++)
    EXPECT_EQ(other.DOF(j), j);
}

TEST(ElementProjectionBase, TheOrientationCheckRefusesCubicHierarchicalBases)
{
  typedef ElementProjectionBase<TopoD2, Triangle> Base;
  // The last argument false requests the order check, and 3 > 2 fails it.
  EXPECT_VARN_TEXT(Base(AreaBasis<Triangle>::HierarchicalP3, 6, false), AssertionException,
                   assertionText("!(basis_->category() == BasisFunctionCategory_Hierarchical && basis_->order() > 2)",
                                 "Cubic or higher Hierarchical basis cannot be used in the element projection due "
                                 "to the trace orientation"));
  // Order 2 is the highest Hierarchical order that passes: 3*4/2 = 6 functions.
  const Base quadratic(AreaBasis<Triangle>::HierarchicalP2, 4, false);
  EXPECT_EQ(quadratic.nDOF(), 6);
  // Order 3 is refused for the Hierarchical family only.
  const Base cubicLagrange(AreaBasis<Triangle>::LagrangeP3, 6, false);
  EXPECT_EQ(cubicLagrange.nDOF(), 10);
  // With true the check is skipped and the same cubic basis is accepted.
  const Base cubic(AreaBasis<Triangle>::HierarchicalP3, 6, true);
  EXPECT_EQ(cubic.basis(), AreaBasis<Triangle>::HierarchicalP3);
}

} // namespace
