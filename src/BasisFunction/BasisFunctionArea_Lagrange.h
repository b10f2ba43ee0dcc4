// The Lagrange classes of the area topologies: the same members on triangles and
// quadrilaterals, with constant tables of the reference nodes in function order.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{

template<class Topology, int Order>
class BasisFunctionArea<Topology, Lagrange, Order> : public BasisFunctionAreaBase<Topology>
{
public:
  typedef BasisFunctionAreaCounts<Topology, Lagrange, Order> Counts;
  typedef typename BasisFunctionAreaBase<Topology>::IntNedge IntNedge;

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

template<class Topology, int Order>
const BasisFunctionArea<Topology, Lagrange, Order>*
BasisFunctionArea<Topology, Lagrange, Order>::singleton()
{
  static const BasisFunctionArea instance;
  return &instance;
}

// Replaces the contents of nodes with the points (s[k], t[k]).
inline void lagrangeNodePoints(const std::vector<double>& s, const std::vector<double>& t,
                               std::vector<DLA::VectorS<2, Real>>& nodes)
{
  nodes.resize(s.size());
  for (std::size_t k = 0; k < s.size(); k++)
  {
    nodes[k][0] = s[k];
    nodes[k][1] = t[k];
  }
}

#define VARN_BASISFUNCTIONAREA_LAGRANGE_DECLARE(TOPOLOGY, ORDER)                                  \
  template<> const Real BasisFunctionArea<TOPOLOGY, Lagrange, ORDER>::sNode_[                      \
    BasisFunctionAreaCounts<TOPOLOGY, Lagrange, ORDER>::nBasis];                                   \
  template<> const Real BasisFunctionArea<TOPOLOGY, Lagrange, ORDER>::tNode_[                      \
    BasisFunctionAreaCounts<TOPOLOGY, Lagrange, ORDER>::nBasis];                                   \
  VARN_BASISFUNCTIONAREA_DECLARE(TOPOLOGY, Lagrange, ORDER)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_LAGRANGE_H
