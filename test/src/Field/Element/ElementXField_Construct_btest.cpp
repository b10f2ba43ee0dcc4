// Construction and copying of the area, volume and space-time geometry elements: a new
// element's state, construction by order and category equal to construction by the
// factory's basis, deep copies, self-assignment and assignment across orders, and the
// factory's refusal passed on.
#include <gtest/gtest.h>

#include <string>

#include "Field/Element/ElementXFieldArea.h"
#include "Field/Element/ElementXFieldSpacetime.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;

namespace
{

template<class PhysDim, class TopoDim, class Topology>
using Elem = ElementXField<PhysDim, TopoDim, Topology>;

// Area elements keep their signs on edges, volume and space-time elements on faces, so the branch
// is chosen at compile time and only the accessor the element has is compiled. The plain auto
// return hands back a copy.
template<class P, class TopoDim, class Topology>
auto signsOf(const Elem<P, TopoDim, Topology>& e)
{
  if constexpr (TopoDim::D == 2)
    return e.edgeSign();
  else
    return e.faceSign();
}

// Every second sign -1, as an element's DOF map may give them.
template<class P, class TopoDim, class Topology>
void flipSigns(Elem<P, TopoDim, Topology>& e)
{
  // This is a copy, so the change reaches the element only through the setter below.
  auto signs = signsOf(e);
  // A triangle's signs 1, 1, 1 become 1, -1, 1.
  for (std::size_t k = 1; k < signs.size(); k += 2)
    signs[k] = -1;
  if constexpr (TopoDim::D == 2)
    e.setEdgeSign(signs);
  else
    e.setFaceSign(signs);
}

// Each component gets its own value: with offset 3, DOF 2 component 1 holds 3 + 2 + 0.1 = 5.1, so
// a swapped or dropped entry shows up in expectSame.
template<class PhysDim, class T, class Topology>
void setValues(Elem<PhysDim, T, Topology>& e, double offset)
{
  for (int k = 0; k < e.nDOF(); k++)
    for (int d = 0; d < PhysDim::D; d++)
      e.DOF(k)[d] = offset + k + 0.1*d;
}

// Same basis, order, count, tables, rank, signs and DOF values, in separate storage.
template<class PhysDim, class T, class Topology>
void expectSame(const Elem<PhysDim, T, Topology>& a, const Elem<PhysDim, T, Topology>& b, const std::string& where)
{
  // Compared as pointers: both elements must refer to one shared basis object, not to equal ones.
  EXPECT_EQ(a.basis(), b.basis()) << where;
  EXPECT_EQ(a.order(), b.order()) << where;
  EXPECT_EQ(a.nDOF(), b.nDOF()) << where;
  // The addresses are compared, so the tables have to be shared between elements as well.
  EXPECT_EQ(&a.cellCache(), &b.cellCache()) << where;
  EXPECT_EQ(&a.traceCache(), &b.traceCache()) << where;
  EXPECT_EQ(a.rank(), b.rank()) << where;
  EXPECT_EQ(signsOf(a), signsOf(b)) << where;
  // Only the DOF storage must differ, which means this helper fails when given the same element
  // twice.
  EXPECT_NE(&a.DOF(0), &b.DOF(0)) << where;
  for (int k = 0; k < a.nDOF(); k++)
    for (int d = 0; d < PhysDim::D; d++)
      EXPECT_EQ(a.DOF(k)[d], b.DOF(k)[d]) << where << " DOF " << k;
}

// The steps build on each other: fresh starts at order 1, byOrder and byBasis at order 2, and the
// assignments at the end need exactly these orders to cross from one to the other.
template<class PhysDim, class TopoDim, class Topology>
void checkConstruction(const std::string& where)
{
  typedef typename Elem<PhysDim, TopoDim, Topology>::BasisType BasisType;
  const BasisType* p1 = BasisType::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  const BasisType* p2 = BasisType::getBasisFunction(2, BasisFunctionCategory_Lagrange);

  Elem<PhysDim, TopoDim, Topology> fresh(p1);
  EXPECT_EQ(fresh.rank(), -1) << where;
  for (int s : signsOf(fresh))
    EXPECT_EQ(s, 1) << where;
  EXPECT_EQ(fresh.nDOF(), p1->nBasis()) << where;
  EXPECT_EQ(fresh.order(), 1) << where;

  Elem<PhysDim, TopoDim, Topology> byOrder(2, BasisFunctionCategory_Lagrange);
  Elem<PhysDim, TopoDim, Topology> byBasis(p2);
  // Both get the same DOF values, so the comparison rests on what the two constructors set up.
  setValues(byOrder, 0);
  setValues(byBasis, 0);
  expectSame(byOrder, byBasis, where + " by order");

  setValues(fresh, 3);
  // Rank and signs leave their initial state before the copy is made; a copy that merely reset
  // them would otherwise pass.
  fresh.setRank(4);
  flipSigns(fresh);
  const Elem<PhysDim, TopoDim, Topology> copy(fresh);
  expectSame(copy, fresh, where + " copy");
  // The source changes after copying: the copy must still hold 3 in this component and rank 4.
  fresh.DOF(0)[0] = -7;
  fresh.setRank(5);
  EXPECT_NE(copy.DOF(0)[0], -7) << where;
  EXPECT_EQ(copy.rank(), 4) << where;

  const auto* storage = &byOrder.DOF(0);
  byOrder = *&byOrder;
  // Self-assignment must leave the DOFs where they are, with their values intact; byBasis still
  // holds the same values to compare with.
  EXPECT_EQ(&byOrder.DOF(0), storage) << where;
  expectSame(byOrder, byBasis, where + " self-assignment");

  byOrder = copy; // order 2 onto order 1
  // byOrder held order 2 and now has to take over the smaller DOF count together with the basis,
  // rank and signs; for a quad, 9 DOFs become 4.
  expectSame(byOrder, copy, where + " assignment");
  byBasis.setRank(9);
  flipSigns(byBasis);
  // The opposite direction: the storage of an order 1 element has to grow before the DOFs of order
  // 2 fit. Rank 9 differs from the 5 fresh held.
  fresh = byBasis; // order 1 onto order 2
  expectSame(fresh, byBasis, where + " assignment up");
}

TEST(ElementXFieldConstruct, EveryAreaVolumeAndSpacetimeElement)
{
  checkConstruction<PhysD2, TopoD2, Quad>("2-D quad");
  checkConstruction<PhysD2, TopoD2, Triangle>("2-D triangle");
  checkConstruction<PhysD3, TopoD2, Quad>("3-D quad");
  checkConstruction<PhysD3, TopoD2, Triangle>("3-D triangle");
  checkConstruction<PhysD3, TopoD3, Hex>("hex");
  checkConstruction<PhysD3, TopoD3, Tet>("tet");
  checkConstruction<PhysD4, TopoD4, Pentatope>("pentatope");
}

TEST(ElementXFieldConstruct, AnOrderTheFactoryLacksIsRefused)
{
  // The alias keeps the commas of the template arguments out of the macro call, where they would
  // split its arguments.
  typedef ElementXField<PhysD3, TopoD3, Hex> HexElem;
  // The whole text is compared, so the factory's message must come through the element's
  // constructor unchanged.
  EXPECT_VARN_TEXT(HexElem(9, BasisFunctionCategory_Lagrange), DeveloperException,
                   "Developer Error!!!\nError in BasisFunctionVolumeBase<Hex>::getBasisFunction: unexpected Lagrange "
                   "order = 9\n");
  typedef ElementXField<PhysD4, TopoD4, Pentatope> Pentatope4;
  EXPECT_VARN_TEXT(Pentatope4(1, BasisFunctionCategory_Legendre), DeveloperException,
                   "Developer Error!!!\nError in BasisFunctionSpacetimeBase<Pentatope>::getBasisFunction: unexpected "
                   "basis function category = 0\n");
}

} // namespace
