// The quadrilateral Lagrange classes of orders 1 to 4, tensor products of the line
// Lagrange bases of the same order, and their reference nodes: the four vertices, then
// the edge nodes edge by edge (edge e from vertex e to vertex e+1), then the interior
// nodes, which are the nodes of order P - 2 laid on the inner square [1/P, 1 - 1/P]^2.
// Function k is 1 at node k and 0 at the others, so this node order is the
// degree-of-freedom order of Lagrange quadrilaterals.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{

template<int Order>
class BasisFunctionArea<Quad, Lagrange, Order> : public BasisFunctionAreaBase<Quad>
{
public:
  typedef BasisFunctionAreaCounts<Quad, Lagrange, Order> Counts;

  static const BasisFunctionArea* singleton();

  int order() const override { return Order; }
  int nBasis() const override { return Counts::nBasis; }
  BasisFunctionCategory category() const override { return BasisFunctionCategory_Lagrange; }

  int nBasisNode() const override { return Counts::nNode; }
  int nBasisEdge() const override { return Counts::nEdge; }
  int nBasisCell() const override { return Counts::nCell; }

  void evalBasis(const Real& s, const Real& t, const IntNedge& edgeSign,
                 Real* phi, int nphi) const override;
  void evalBasisDerivative(const Real& s, const Real& t, const IntNedge& edgeSign,
                           Real* phis, Real* phit, int nphi) const override;
  void evalBasisHessianDerivative(const Real& s, const Real& t, const IntNedge& edgeSign,
                                  Real* phiss, Real* phist, Real* phitt, int nphi) const override;

  // Replaces the contents of s and t with the node coordinates, in function order.
  void coordinates(std::vector<Real>& s, std::vector<Real>& t) const
  {
    s.assign(sNode_, sNode_ + Counts::nBasis);
    t.assign(tNode_, tNode_ + Counts::nBasis);
  }

private:
  BasisFunctionArea() {}
  ~BasisFunctionArea() override {}

  // Constant tables: readable from any static initialiser.
  static const Real sNode_[Counts::nBasis];
  static const Real tNode_[Counts::nBasis];
};

// Replace the contents of s and t (or of the points) with the nodes of that order, 1 to
// 4; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Quad(int order, std::vector<double>& s, std::vector<double>& t);
void getLagrangeNodes_Quad(int order, std::vector<DLA::VectorS<2, Real>>& nodes);

#define VARN_BASISFUNCTIONAREA_QUAD_LAGRANGE_DECLARE(ORDER)                            \
  template<> const Real BasisFunctionArea<Quad, Lagrange, ORDER>::sNode_[(ORDER + 1)*(ORDER + 1)]; \
  template<> const Real BasisFunctionArea<Quad, Lagrange, ORDER>::tNode_[(ORDER + 1)*(ORDER + 1)]; \
  VARN_BASISFUNCTIONAREA_DECLARE(Quad, Lagrange, ORDER)

VARN_BASISFUNCTIONAREA_QUAD_LAGRANGE_DECLARE(1)
VARN_BASISFUNCTIONAREA_QUAD_LAGRANGE_DECLARE(2)
VARN_BASISFUNCTIONAREA_QUAD_LAGRANGE_DECLARE(3)
VARN_BASISFUNCTIONAREA_QUAD_LAGRANGE_DECLARE(4)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_LAGRANGE_H
