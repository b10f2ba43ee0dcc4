// The Lagrange classes of the volume topologies: the same members on tetrahedra and
// hexahedra, with constant tables of the reference nodes in function order.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionVolume.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{

template<class Topology, int Order>
class BasisFunctionVolume<Topology, Lagrange, Order> : public BasisFunctionVolumeBase<Topology>
{
public:
  typedef BasisFunctionVolumeCounts<Topology, Lagrange, Order> Counts;
  typedef typename BasisFunctionVolumeBase<Topology>::IntNface IntNface;
  static const int N = Counts::nBasis;

  static const BasisFunctionVolume* singleton();

  int order() const override { return Order; }
  int nBasis() const override { return N; }
  BasisFunctionCategory category() const override { return BasisFunctionCategory_Lagrange; }

  int nBasisNode() const override { return Counts::nNode; }
  int nBasisEdge() const override { return Counts::nEdge; }
  int nBasisFace() const override { return Counts::nFace; }
  int nBasisCell() const override { return Counts::nCell; }

  void evalBasis(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                 Real* phi, int nphi) const override;
  void evalBasisDerivative(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                           Real* phis, Real* phit, Real* phiu, int nphi) const override;
  void evalBasisHessianDerivative(const Real& s, const Real& t, const Real& u, const IntNface& faceSign,
                                  Real* phiss, Real* phist, Real* phitt,
                                  Real* phisu, Real* phitu, Real* phiuu, int nphi) const override;

  // Replaces the contents of s, t and u with the reference nodes, in function order.
  void coordinates(std::vector<Real>& s, std::vector<Real>& t, std::vector<Real>& u) const
  {
    s.assign(sNode_, sNode_ + N);
    t.assign(tNode_, tNode_ + N);
    u.assign(uNode_, uNode_ + N);
  }

private:
  BasisFunctionVolume() {}
  ~BasisFunctionVolume() override {}

  // Constant tables: readable from any static initialiser.
  static const Real sNode_[N], tNode_[N], uNode_[N];
};

template<class Topology, int Order>
const BasisFunctionVolume<Topology, Lagrange, Order>*
BasisFunctionVolume<Topology, Lagrange, Order>::singleton()
{
  static const BasisFunctionVolume instance;
  return &instance;
}

// Replaces the contents of nodes with the points (s[i], t[i], u[i]).
inline void lagrangeNodePoints(const std::vector<double>& s, const std::vector<double>& t,
                               const std::vector<double>& u, std::vector<DLA::VectorS<3, Real>>& nodes)
{
  nodes.resize(s.size());
  for (std::size_t i = 0; i < s.size(); i++)
  {
    nodes[i][0] = s[i];
    nodes[i][1] = t[i];
    nodes[i][2] = u[i];
  }
}

#define VARN_BASISFUNCTIONVOLUME_LAGRANGE_DECLARE(TOPOLOGY, ORDER)                         \
  template<> const Real BasisFunctionVolume<TOPOLOGY, Lagrange, ORDER>::sNode_[];          \
  template<> const Real BasisFunctionVolume<TOPOLOGY, Lagrange, ORDER>::tNode_[];          \
  template<> const Real BasisFunctionVolume<TOPOLOGY, Lagrange, ORDER>::uNode_[];          \
  VARN_BASISFUNCTIONVOLUME_DECLARE(TOPOLOGY, Lagrange, ORDER)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_LAGRANGE_H
