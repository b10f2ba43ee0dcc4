// ElementProjectionBase<TopoDim, Topology> and ElementProjectionConst_L2<TopoDim,
// Topology>: the L2 projection onto an element basis, prepared once per basis on the
// reference element (a quadrature rule, the basis values at its points with every edge
// or face sign +1, the inverse of the reference mass matrix), and its use for a constant:
// the element DOFs whose expansion is the best L2 approximation of the constant on the
// reference element. No geometry enters, so the result depends on the basis and the
// constant only: one projection serves every element of a group.
// Topologies: Triangle and Quad (TopoD2), Tet and Hex (TopoD3).
//
// Contract:
// - The basis is a process-lifetime singleton and is borrowed; the object owns its rule,
//   basis values and inverse mass matrix and never changes after construction.
// - ElementProjectionBase(basis, quadOrder, allowHierarchical) builds the smallest rule of
//   at least quadOrder (DeveloperException "Quadrature order=%d is not available" past
//   the highest). With allowHierarchical false a Hierarchical basis above order 2 is
//   refused ("!(basis_->category() == BasisFunctionCategory_Hierarchical &&
//   basis_->order() > 2)", detail "Cubic or higher Hierarchical basis cannot be used in
//   the element projection due to the trace orientation"). A singular mass matrix raises
//   DLA::SingularMatrixException "Singular Matrix".
// - ElementProjectionConst_L2(basis) uses quadrature order 2*order() and allows every
//   basis. project(elem, q) refuses an element of another basis ("qfldElem.basis() ==
//   basis_", the element untouched) and otherwise overwrites the element's DOF values
//   only. T must support zero, scaling by a Real and addition.
// - Const after construction: any number of threads may project at once.
#ifndef VARN_FIELD_ELEMENT_ELEMENTPROJECTION_L2_H
#define VARN_FIELD_ELEMENT_ELEMENTPROJECTION_L2_H

#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementVolume.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_Mul.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace detail
{
// The basis and rule classes of a topology.
template<class TopoDim, class Topology> struct ProjectionTypes;
template<class Topology> struct ProjectionTypes<TopoD2, Topology>
{
  typedef BasisFunctionAreaBase<Topology> BasisType;
  typedef QuadratureArea<Topology> QuadratureType;
};
template<class Topology> struct ProjectionTypes<TopoD3, Topology>
{
  typedef BasisFunctionVolumeBase<Topology> BasisType;
  typedef QuadratureVolume<Topology> QuadratureType;
};
} // namespace detail

template<class TopoDim, class Topology>
class ElementProjectionBase
{
public:
  typedef typename detail::ProjectionTypes<TopoDim, Topology>::BasisType BasisType;
  typedef typename detail::ProjectionTypes<TopoDim, Topology>::QuadratureType QuadratureType;

  ElementProjectionBase(const BasisType* basis, int quadOrder, bool allowHierarchical);
  ElementProjectionBase(const ElementProjectionBase&) = delete;
  ElementProjectionBase& operator=(const ElementProjectionBase&) = delete;
  ~ElementProjectionBase() = default;

  const BasisType* basis() const { return basis_; }
  int nDOF() const { return nDOF_; }
  const QuadratureType& quadrature() const { return quadrature_; }

protected:
  const BasisType* basis_;                // not owned
  int nDOF_;
  QuadratureType quadrature_;
  std::vector<std::vector<Real>> phi_;    // phi_[n][j]: basis function j at point n
  DLA::MatrixD<double> massMatrixInv_;
};

extern template class ElementProjectionBase<TopoD2, Triangle>;
extern template class ElementProjectionBase<TopoD2, Quad>;
extern template class ElementProjectionBase<TopoD3, Tet>;
extern template class ElementProjectionBase<TopoD3, Hex>;

template<class TopoDim, class Topology>
class ElementProjectionConst_L2 : public ElementProjectionBase<TopoDim, Topology>
{
  typedef ElementProjectionBase<TopoDim, Topology> BaseType;

public:
  typedef typename BaseType::BasisType BasisType;

  explicit ElementProjectionConst_L2(const BasisType* basis) : BaseType(basis, 2*basis->order(), true) {}

  template<class T>
  void project(Element<T, TopoDim, Topology>& qfldElem, const T& q) const
  {
    VARN_ASSERT(qfldElem.basis() == basis_);
    const int nQuad = quadrature_.nQuadrature();
    DLA::VectorD<T> rhs(nDOF_);
    for (int j = 0; j < nDOF_; j++)
      rhs[j] = 0;
    for (int n = 0; n < nQuad; n++)
    {
      Real w;
      quadrature_.weight(n, w);
      for (int j = 0; j < nDOF_; j++)
        rhs[j] += q*(phi_[n][j]*w);
    }
    DLA::VectorD<T> dof(nDOF_);
    dof = massMatrixInv_*rhs;
    for (int j = 0; j < nDOF_; j++)
      qfldElem.DOF(j) = dof[j];
  }

protected:
  using BaseType::basis_;
  using BaseType::nDOF_;
  using BaseType::quadrature_;
  using BaseType::phi_;
  using BaseType::massMatrixInv_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTPROJECTION_L2_H
