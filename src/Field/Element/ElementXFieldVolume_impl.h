// Definitions of ElementXField<PhysD3, TopoD3, Topology> for tetrahedra and hexahedra:
// the coordinate forms on (s, t, u), the bounding box and the Tecplot dump, physical
// basis gradients, reference-coordinate gradients, the map's second derivatives and the
// field gradient. Included by ElementXFieldVolume_Instantiate_3D.cpp, which also holds
// the Hessians of the basis functions and of the reference coordinates.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUME_IMPL_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUME_IMPL_H

#include <algorithm>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/ElementXFieldVolumeBase_impl.h"
#include "Field/Element/ElementXField_Tecplot.h"
#include "Field/Element/ReferenceElementMesh.h"

namespace VARN
{

// Implements the three-dimensional volume element on top of the shared base: forms taking separate
// s, t, u, a bounding box, a Tecplot dump, and gradients in physical space. The central path takes
// basis derivatives at a point, builds the Jacobian, inverts it into G and applies G to reference
// gradients. Thin overloads for cell points, trace points and plain coordinates feed the same
// templates, so they differ just in where the derivatives come from. The second derivatives of the
// map itself are formed separately from the coordinate DOFs.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::coordinates(const Real& s, const Real& t, const Real& u, VectorX& X) const
{
  coordinates(RefCoordType({s, t, u}), X);
}

// Takes derivatives the caller has already evaluated; each array must hold at least nDOF_ entries,
// in the order of the coordinate DOFs.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::jacobian(const Real* phis, const Real* phit, const Real* phiu,
                                                 JacobianType& J) const
{
  this->mappingJacobian(Derivatives{{phis, phit, phiu}}, J);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::jacobian(const Real& s, const Real& t, const Real& u, JacobianType& J) const
{
  jacobian(RefCoordType({s, t, u}), J);
}

template<class Topology>
Real
ElementXField<PhysD3, TopoD3, Topology>::jacobianDeterminant(const Real& s, const Real& t, const Real& u) const
{
  return this->determinantAt(RefCoordType({s, t, u}));
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::impliedMetric(const Real& s, const Real& t, const Real& u,
                                                      TensorSymX& M) const
{
  impliedMetric(RefCoordType({s, t, u}), M);
}

// Starts from the vertices and, above order 1, also takes in sampled points of every face, because
// a curved face can reach beyond its corners. The box therefore encloses the samples rather than a
// proven bound of the surface. The inner sampling loop ends at the first i that onFace rejects.
template<class Topology>
BoundingBox<PhysD3>
ElementXField<PhysD3, TopoD3, Topology>::boundingBox() const
{
  typedef ElementXFieldVolumeFaces<Topology> Faces;
  typedef TraceToCellRefCoord<typename Faces::FaceTopology, TopoD3, Topology> FaceMap;
  BoundingBox<PhysD3> box = this->vertexBox();
  // Up to order 1 the element lies within the convex hull of its vertices, so the vertex box is
  // already complete.
  if (basis_->order() <= 1)
    return box;

  // Points s = j/8, t = i/8 of every face, j outer, i inner.
  for (int face = 0; face < Faces::NFace; face++)
    for (int j = 0; j <= 8; j++)
      for (int i = 0; i <= 8 && Faces::onFace(i, j); i++)
      {
        RefCoordType sRef;
        // The step 0.125 is exact in binary, so j = 8 or i = 8 lands exactly on 1 and the face
        // edges are sampled without rounding.
        FaceMap::eval(CanonicalTraceToCell(face, 1), j*0.125, i*0.125, sRef[0], sRef[1], sRef[2]);
        VectorX X;
        coordinates(sRef, X);
        box.setBound(X);
      }
  return box;
}

// Writes the variables line once and then one zone per refinement level, each node being mapped
// through coordinates.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::dumpTecplot(std::ostream& out) const
{
  out << std::endl;
  out << "VARIABLES = \"X\", \"Y\", \"Z\"" << std::endl;

  std::vector<int> levels = {0};
  // Order 1 needs just the unrefined mesh. Other orders add finer zones that show the curvature:
  // order 3 gives levels 0, 2 and 4. The max keeps the level from going negative at order 0.
  if (order_ != 1)
    levels = {0, std::max(order_ - 1, 0), 4};

  for (int level : levels)
    writeTecplotZone(out, ReferenceElementMesh<Topology>(level), [this](const RefCoordType& sRef)
    {
      VectorX X;
      coordinates(sRef, X);
      return X;
    });
}

// G(i, a) is the derivative of reference coordinate i by physical coordinate a. The determinant is
// not tested, so J must be invertible.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::inverse(const JacobianType& J, Matrix& G)
{
  // G(i, a) = C(a, i)/det J, C(a, i) the cofactor of J(a, i).
  const Real c00 = J(1,1)*J(2,2) - J(1,2)*J(2,1);
  const Real c01 = -(J(1,0)*J(2,2) - J(1,2)*J(2,0));
  const Real c02 = J(1,0)*J(2,1) - J(1,1)*J(2,0);
  // The three cofactors of the first row serve twice, here for the determinant and below as the
  // first column of G.
  const Real det = J(0,0)*c00 + J(0,1)*c01 + J(0,2)*c02;

  // J is still read after the first entries of G are written, so the two must be different
  // objects.
  G(0,0) = c00/det;
  G(1,0) = c01/det;
  G(2,0) = c02/det;
  // Cofactor indices are swapped relative to G. With rows (2,1,0), (0,1,0), (0,0,1) in J the
  // determinant is 2, and this entry is -(1*1 - 0*0)/2 = -0.5.
  G(0,1) = -(J(0,1)*J(2,2) - J(0,2)*J(2,1))/det;
  G(1,1) = (J(0,0)*J(2,2) - J(0,2)*J(2,0))/det;
  G(2,1) = -(J(0,0)*J(2,1) - J(0,1)*J(2,0))/det;
  G(0,2) = (J(0,1)*J(1,2) - J(0,2)*J(1,1))/det;
  G(1,2) = -(J(0,0)*J(1,2) - J(0,2)*J(1,0))/det;
  G(2,2) = (J(0,0)*J(1,1) - J(0,1)*J(1,0))/det;
}

// Builds J from derivatives of this element's own basis, not of a field's, since the coordinate
// DOFs belong to that basis.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::inverseJacobian(const Derivatives& dpsi, Matrix& G) const
{
  JacobianType J;
  this->mappingJacobian(dpsi, J);
  inverse(J, G);
}

// Geometry and field may use different bases but must be evaluated at the same point. For J =
// diag(2, 1, 1), a function with reference gradient (1, 0, 0) gets the physical gradient (0.5, 0,
// 0).
template<class Topology>
template<class Point>
void
ElementXField<PhysD3, TopoD3, Topology>::basisGradient(const Point& point, const ElementBasisType& fldElem,
                                                      VectorX* gradphi, int nphi) const
{
  const int nBasis = fldElem.nDOF();
  // The count must match the field basis exactly; gradphi is written for every function, so the
  // caller has to provide nphi entries.
  VARN_ASSERT(nphi == nBasis);

  Matrix G;
  // G is finished before the field's derivatives are fetched. This keeps the call correct when
  // fldElem is this very element and both share the same arrays.
  inverseJacobian(BaseType::derivativesOf(*this, point), G);
  const Derivatives g = BaseType::derivativesOf(fldElem, point);

  // grad phi_k = G^T g_k
  for (int k = 0; k < nphi; k++)
    for (int a = 0; a < 3; a++)
      gradphi[k][a] = G(0,a)*g[0][k] + G(1,a)*g[1][k] + G(2,a)*g[2][k];
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalBasisGradient(const QuadraturePoint<TopoD3>& point,
                                                          const ElementBasisType& fldElem,
                                                          VectorX* gradphi, int nphi) const
{
  basisGradient(point, fldElem, gradphi, nphi);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalBasisGradient(const QuadratureCellTracePoint<TopoD3>& point,
                                                          const ElementBasisType& fldElem,
                                                          VectorX* gradphi, int nphi) const
{
  basisGradient(point, fldElem, gradphi, nphi);
}

// Plain coordinates carry no link to a cache record, so both bases are evaluated afresh here,
// unlike quadrature points of a kind other than 1.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalBasisGradient(const RefCoordType& sRef,
                                                          const ElementBasisType& fldElem,
                                                          VectorX* gradphi, int nphi) const
{
  basisGradient(sRef, fldElem, gradphi, nphi);
}

template<class Topology>
template<class Point>
void
ElementXField<PhysD3, TopoD3, Topology>::referenceCoordinateGradient(const Point& point,
                                                                    VectorX& sgrad, VectorX& tgrad,
                                                                    VectorX& ugrad) const
{
  const Derivatives dpsi = BaseType::derivativesOf(*this, point);
  evalReferenceCoordinateGradient(dpsi[0], dpsi[1], dpsi[2], sgrad, tgrad, ugrad);
}

// Row i of G is the physical gradient of reference coordinate i, so the three results are simply
// its rows. The arrays passed in must be derivatives of this element's coordinate basis.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateGradient(const Real* phis, const Real* phit,
                                                                        const Real* phiu, VectorX& sgrad,
                                                                        VectorX& tgrad, VectorX& ugrad) const
{
  Matrix G;
  inverseJacobian(Derivatives{{phis, phit, phiu}}, G);
  for (int a = 0; a < 3; a++)
  {
    sgrad[a] = G(0,a);
    tgrad[a] = G(1,a);
    ugrad[a] = G(2,a);
  }
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateGradient(const QuadraturePoint<TopoD3>& point,
                                                                        VectorX& sgrad, VectorX& tgrad,
                                                                        VectorX& ugrad) const
{
  referenceCoordinateGradient(point, sgrad, tgrad, ugrad);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateGradient(
  const QuadratureCellTracePoint<TopoD3>& point, VectorX& sgrad, VectorX& tgrad, VectorX& ugrad) const
{
  referenceCoordinateGradient(point, sgrad, tgrad, ugrad);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateGradient(const RefCoordType& sRef,
                                                                        VectorX& sgrad, VectorX& tgrad,
                                                                        VectorX& ugrad) const
{
  referenceCoordinateGradient(sRef, sgrad, tgrad, ugrad);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateGradient(const Real& s, const Real& t,
                                                                        const Real& u, VectorX& sgrad,
                                                                        VectorX& tgrad, VectorX& ugrad) const
{
  referenceCoordinateGradient(RefCoordType({s, t, u}), sgrad, tgrad, ugrad);
}

// Evaluates the six distinct second derivatives into arrays of eb and returns pointers to them in
// the order ss, st, tt, su, tu, uu. Another call on the same eb overwrites them, so results for
// two points cannot be held at once.
template<class Topology>
std::array<const Real*, 6>
ElementXField<PhysD3, TopoD3, Topology>::secondDerivativesOf(const ElementBasisType& eb, const RefCoordType& s)
{
  eb.basis_->evalBasisHessianDerivative(s[0], s[1], s[2], eb.faceSign_,
                                        eb.phiss_.data(), eb.phist_.data(), eb.phitt_.data(),
                                        eb.phisu_.data(), eb.phitu_.data(), eb.phiuu_.data(), eb.nDOF_);
  return {{eb.phiss_.data(), eb.phist_.data(), eb.phitt_.data(),
           eb.phisu_.data(), eb.phitu_.data(), eb.phiuu_.data()}};
}

// H[m] holds the second derivatives of physical coordinate m by the reference coordinates, the
// opposite direction to evalReferenceCoordinateHessian. For x = s + s*t, the st entry of H[0], at
// packed index 1, is 1 and its other entries are 0.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::hessian(const Real& s, const Real& t, const Real& u,
                                                TensorSymHessian& H) const
{
  VARN_ASSERT(nDOF_ > 0);
  // The packed lower triangle ss, st, tt, su, tu, uu is the order of the second derivatives.
  const std::array<const Real*, 6> d2psi = secondDerivativesOf(*this, RefCoordType({s, t, u}));
  // The loop below accumulates, so whatever the caller left in H has to be cleared first.
  for (int m = 0; m < 3; m++)
    H[m] = 0;
  for (int n = 0; n < nDOF_; n++)
    for (int m = 0; m < 3; m++)
      for (int e = 0; e < 6; e++)
        H[m].data()[e] += DOF_[n][m]*d2psi[e][n];
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::hessian(const RefCoordType& sRef, TensorSymHessian& H) const
{
  hessian(sRef[0], sRef[1], sRef[2], H);
}

// Forms the physical gradients of all field basis functions at the point and lets the field
// element combine them with its DOFs into gradq.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalGradient(const RefCoordType& sRef,
                                                     const Element<Real, TopoD3, Topology>& qfldElem,
                                                     VectorX& gradq) const
{
  const int nphi = qfldElem.nDOF();
  // The work array is allocated on every call. A caller that evaluates many points can keep its
  // own array and use evalBasisGradient directly.
  std::vector<VectorX> gradphi(nphi);
  evalBasisGradient(sRef, qfldElem, gradphi.data(), nphi);
  qfldElem.evalFromBasis(gradphi.data(), nphi, gradq);
}

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUME_IMPL_H
