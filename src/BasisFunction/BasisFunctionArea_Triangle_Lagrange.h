// The triangle Lagrange classes of orders 1 to 5 and their reference nodes: the three
// vertices, then the edge nodes edge by edge (edge 0 from vertex 1 to vertex 2, edge 1
// from vertex 2 to vertex 0, edge 2 from vertex 0 to vertex 1), then the interior nodes
// (i/P, j/P) by j and then i ascending. Function k is 1 at node k and 0 at the others, so
// this node order is the degree-of-freedom order of Lagrange triangles.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{

template<int Order>
class BasisFunctionArea<Triangle, Lagrange, Order> : public BasisFunctionAreaBase<Triangle>
{
public:
  typedef BasisFunctionAreaCounts<Triangle, Lagrange, Order> Counts;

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
// 5; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Triangle(int order, std::vector<double>& s, std::vector<double>& t);
void getLagrangeNodes_Triangle(int order, std::vector<DLA::VectorS<2, Real>>& nodes);

#define VARN_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_DECLARE(ORDER)                            \
  template<> const Real BasisFunctionArea<Triangle, Lagrange, ORDER>::sNode_[(ORDER + 1)*(ORDER + 2)/2]; \
  template<> const Real BasisFunctionArea<Triangle, Lagrange, ORDER>::tNode_[(ORDER + 1)*(ORDER + 2)/2]; \
  VARN_BASISFUNCTIONAREA_DECLARE(Triangle, Lagrange, ORDER)

VARN_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_DECLARE(1)
VARN_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_DECLARE(2)
VARN_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_DECLARE(3)
VARN_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_DECLARE(4)
VARN_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_DECLARE(5)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_TRIANGLE_LAGRANGE_H
