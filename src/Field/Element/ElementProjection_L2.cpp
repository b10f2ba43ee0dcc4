// The preparation of the element L2 projection: the reference rule, the basis values at
// its points and the inverse of the reference mass matrix, for the four topologies.
#include "Field/Element/ElementProjection_L2.h"

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_InverseLU.h"

namespace VARN
{

namespace
{
// Every basis function at point n of the rule, all edge signs +1.
template<class Topology>
void evalAtPoint(const BasisFunctionAreaBase<Topology>* basis, const QuadratureArea<Topology>& rule, int n,
                 Real* phi, int nphi)
{
  typename BasisFunctionAreaBase<Topology>::IntNedge sign;
  sign.fill(1);
  Real s, t;
  rule.coordinates(n, s, t);
  basis->evalBasis(s, t, sign, phi, nphi);
}

// Every basis function at point n of the rule, all face signs +1.
template<class Topology>
void evalAtPoint(const BasisFunctionVolumeBase<Topology>* basis, const QuadratureVolume<Topology>& rule, int n,
                 Real* phi, int nphi)
{
  typename BasisFunctionVolumeBase<Topology>::IntNface sign;
  sign.fill(1);
  Real s, t, u;
  rule.coordinates(n, s, t, u);
  basis->evalBasis(s, t, u, sign, phi, nphi);
}
} // namespace

template<class TopoDim, class Topology>
ElementProjectionBase<TopoDim, Topology>::ElementProjectionBase(const BasisType* basis, int quadOrder,
                                                                bool allowHierarchical)
  : basis_(basis), nDOF_(basis->nBasis()), quadrature_(quadOrder), massMatrixInv_(nDOF_, nDOF_)
{
  if (!allowHierarchical)
    VARN_ASSERT_MSG(!(basis_->category() == BasisFunctionCategory_Hierarchical && basis_->order() > 2),
                    "Cubic or higher Hierarchical basis cannot be used in the element projection due to the "
                    "trace orientation");

  const int nQuad = quadrature_.nQuadrature();
  phi_.assign(nQuad, std::vector<Real>(nDOF_, 0.0));
  DLA::MatrixD<double> M(nDOF_, nDOF_);
  for (int j = 0; j < nDOF_; j++)
    for (int k = 0; k < nDOF_; k++)
      M(j, k) = 0;
  for (int n = 0; n < nQuad; n++)
  {
    Real w;
    quadrature_.weight(n, w);
    evalAtPoint(basis_, quadrature_, n, phi_[n].data(), nDOF_);
    for (int j = 0; j < nDOF_; j++)
      for (int k = 0; k < nDOF_; k++)
        M(j, k) += (w*phi_[n][j])*phi_[n][k];
  }
  massMatrixInv_ = DLA::MatrixInverse<DLA::MatrixDLUSolver, DLA::MatrixDView<double>>(M);
}

template class ElementProjectionBase<TopoD2, Triangle>;
template class ElementProjectionBase<TopoD2, Quad>;
template class ElementProjectionBase<TopoD3, Tet>;
template class ElementProjectionBase<TopoD3, Hex>;

} // namespace VARN
