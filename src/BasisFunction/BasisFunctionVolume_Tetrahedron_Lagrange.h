// The tetrahedron Lagrange classes of orders 1 to 4 and their reference nodes: the four
// vertices; the P-1 interior nodes of each edge 0 to 5, running 2->3, 3->1, 1->2, 2->0,
// 0->3, 0->1; the interior nodes of each face 0 to 3, placed through the corners
// (1,2,3), (0,3,2), (0,1,3), (0,2,1) as the triangle places its own; then the cell node.
// Function i is 1 at node i and 0 at the other nodes, so this node order is the
// degree-of-freedom order of Lagrange tetrahedra.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionVolume.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{

template<int Order>
class BasisFunctionVolume<Tet, Lagrange, Order> : public BasisFunctionVolumeBase<Tet>
{
public:
  typedef BasisFunctionVolumeCounts<Tet, Lagrange, Order> Counts;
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

// Replace the contents of s, t and u (or of the points) with the nodes of that order,
// 1 to 4; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Tet(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u);
void getLagrangeNodes_Tet(int order, std::vector<DLA::VectorS<3, Real>>& nodes);

#define VARN_BASISFUNCTIONVOLUME_TET_LAGRANGE_DECLARE(ORDER)                               \
  template<> const Real BasisFunctionVolume<Tet, Lagrange, ORDER>::sNode_[];               \
  template<> const Real BasisFunctionVolume<Tet, Lagrange, ORDER>::tNode_[];               \
  template<> const Real BasisFunctionVolume<Tet, Lagrange, ORDER>::uNode_[];               \
  VARN_BASISFUNCTIONVOLUME_DECLARE(Tet, Lagrange, ORDER)

VARN_BASISFUNCTIONVOLUME_TET_LAGRANGE_DECLARE(1)
VARN_BASISFUNCTIONVOLUME_TET_LAGRANGE_DECLARE(2)
VARN_BASISFUNCTIONVOLUME_TET_LAGRANGE_DECLARE(3)
VARN_BASISFUNCTIONVOLUME_TET_LAGRANGE_DECLARE(4)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_TETRAHEDRON_LAGRANGE_H
