// Definitions of ElementXFieldVolumeBase<Topology>, included by the units that
// instantiate it (ElementXFieldVolume_Instantiate_3D.cpp, ElementXFieldSpacetime_Instantiate_4D.cpp),
// and the closed-form determinants and symmetric inverses of 3 by 3 and 4 by 4 matrices.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUMEBASE_IMPL_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUMEBASE_IMPL_H

#include "Field/Element/ElementXFieldVolumeBase.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"

namespace VARN
{

namespace ElementXFieldVolumeDetail
{

// Computes the geometry shared by the volume elements for 3 and 4 reference dimensions: physical
// coordinates, the Jacobian of the reference-to-physical map, its determinant, an implied metric
// and a box around the vertices. Basis derivatives come from derivativesOf, either evaluated
// afresh or read from a quadrature cache, and mappingJacobian combines them with the coordinate
// DOFs into a matrix. The matrix helpers in ElementXFieldVolumeDetail then supply determinants and
// symmetric inverses. Calls without a point use the reference centroid of the topology. Fresh
// derivatives live in arrays of the element they were taken from, so they must be used before that
// element is evaluated again.
typedef DLA::MatrixS_MatMul_Native<Real, Real, Real, Real> MatMul;

inline Real determinant(const DLA::MatrixS<3, 3, Real>& J)
{
  return J(0,0)*(J(1,1)*J(2,2) - J(1,2)*J(2,1))
       - J(0,1)*(J(1,0)*J(2,2) - J(1,2)*J(2,0))
       + J(0,2)*(J(1,0)*J(2,1) - J(1,1)*J(2,0));
}

// The determinant of the 3 by 3 minor of a 4 by 4 matrix without row r and column c.
inline Real minor3(const DLA::MatrixS<4, 4, Real>& J, int r, int c)
{
  // The kept indices stay in ascending order, which the cofactor signs of the callers rely on: r =
  // 1 gives rows 0, 2, 3.
  int rows[3], cols[3];
  for (int k = 0, i = 0; k < 4; k++)
    if (k != r) rows[i++] = k;
  for (int k = 0, j = 0; k < 4; k++)
    if (k != c) cols[j++] = k;
  DLA::MatrixS<3, 3, Real> m;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      m(i, j) = J(rows[i], cols[j]);
  return determinant(m);
}

// Cofactor expansion along the first row.
inline Real determinant(const DLA::MatrixS<4, 4, Real>& J)
{
  return J(0,0)*minor3(J, 0, 0) - J(0,1)*minor3(J, 0, 1) + J(0,2)*minor3(J, 0, 2) - J(0,3)*minor3(J, 0, 3);
}

// M = P^-1 for a symmetric P, read from its lower triangle only; the determinant is not
// tested.
inline void inverseSymmetric(const DLA::MatrixS<3, 3, Real>& P, DLA::MatrixSymS<3, Real>& M)
{
  // Expansion along the first row, with each entry above the diagonal replaced by its mirror
  // image, such as P(2,1) for P(1,2).
  const Real d = P(0,0)*(P(1,1)*P(2,2) - P(2,1)*P(2,1))
               - P(1,0)*(P(1,0)*P(2,2) - P(2,1)*P(2,0))
               + P(2,0)*(P(1,0)*P(2,1) - P(1,1)*P(2,0));
  M(0,0) = (P(1,1)*P(2,2) - P(2,1)*P(2,1))/d;
  M(1,0) = (P(2,0)*P(2,1) - P(1,0)*P(2,2))/d;
  M(1,1) = (P(0,0)*P(2,2) - P(2,0)*P(2,0))/d;
  M(2,0) = (P(1,0)*P(2,1) - P(1,1)*P(2,0))/d;
  M(2,1) = (P(2,0)*P(1,0) - P(2,1)*P(0,0))/d;
  M(2,2) = (P(0,0)*P(1,1) - P(1,0)*P(1,0))/d;
}

// The adjugate over the determinant; entry (i, j) of a symmetric matrix is its cofactor
// (i, j) over the determinant.
inline void inverseSymmetric(const DLA::MatrixS<4, 4, Real>& P, DLA::MatrixSymS<4, Real>& M)
{
  DLA::MatrixS<4, 4, Real> A;
  // minor3 reads entries on both sides of the diagonal, so the lower triangle of P is first
  // mirrored into a full matrix.
  for (int i = 0; i < 4; i++)
    for (int j = 0; j <= i; j++)
      A(i, j) = A(j, i) = P(i, j);
  Real C[4][4];
  // The sign alternates with i + j: entry (2, 1) has the odd sum 3 and takes minus its minor. The
  // lower triangle is enough because the cofactors of a symmetric matrix are symmetric.
  for (int i = 0; i < 4; i++)
    for (int j = 0; j <= i; j++)
      C[i][j] = ((i + j) % 2 == 0 ? 1 : -1)*minor3(A, i, j);
  // Expansion down the first column, whose four cofactors all lie in the computed lower triangle.
  const Real d = A(0,0)*C[0][0] + A(1,0)*C[1][0] + A(2,0)*C[2][0] + A(3,0)*C[3][0];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j <= i; j++)
      M(i, j) = C[i][j]/d;
}

} // namespace ElementXFieldVolumeDetail

template<class Topology>
typename ElementXFieldVolumeBase<Topology>::Derivatives
ElementXFieldVolumeBase<Topology>::derivativesOf(const ElementBasisType& eb, const RefCoordType& s)
{
  // The branch must be chosen at compile time: the other one is not instantiated, so a
  // three-dimensional element needs neither a fourth coordinate nor phiv_.
  if constexpr (D == 3)
  {
    eb.basis_->evalBasisDerivative(s[0], s[1], s[2], eb.faceSign_,
                                   eb.phis_.data(), eb.phit_.data(), eb.phiu_.data(), eb.nDOF_);
    // The result is a set of pointers into the arrays of eb, not a copy. The next fresh evaluation
    // on the same eb overwrites what they point to.
    return {{eb.phis_.data(), eb.phit_.data(), eb.phiu_.data()}};
  }
  else
  {
    eb.basis_->evalBasisDerivative(s[0], s[1], s[2], s[3], eb.faceSign_,
                                   eb.phis_.data(), eb.phit_.data(), eb.phiu_.data(), eb.phiv_.data(), eb.nDOF_);
    return {{eb.phis_.data(), eb.phit_.data(), eb.phiu_.data(), eb.phiv_.data()}};
  }
}

namespace ElementXFieldVolumeDetail
{

// Gathers the D derivative arrays of a cache record as pointers; nothing is copied, so the result
// is usable only while the record lives.
template<int D, class Derivatives>
inline Derivatives recordDerivatives(const BasisPointDerivative<D>& record)
{
  Derivatives dphi;
  for (int d = 0; d < D; d++)
    dphi[d] = record.dphi[d].data();
  return dphi;
}

} // namespace ElementXFieldVolumeDetail

template<class Topology>
typename ElementXFieldVolumeBase<Topology>::Derivatives
ElementXFieldVolumeBase<Topology>::derivativesOf(const ElementBasisType& eb, const QuadraturePoint<TopoDim>& point)
{
  // A point of kind 1 is evaluated from its reference coordinates into the arrays of eb; for other
  // kinds the derivatives are those of the cache record, and the arrays of eb stay untouched.
  if (point.kind == 1)
    return derivativesOf(eb, point.ref);
  return ElementXFieldVolumeDetail::recordDerivatives<D, Derivatives>(
    getQuadCacheCellPoint<Topology>(*eb.cellCache_, point));
}

template<class Topology>
typename ElementXFieldVolumeBase<Topology>::Derivatives
ElementXFieldVolumeBase<Topology>::derivativesOf(const ElementBasisType& eb,
                                                 const QuadratureCellTracePoint<TopoDim>& point)
{
  if (point.kind == 1)
    return derivativesOf(eb, point.ref);
  return ElementXFieldVolumeDetail::recordDerivatives<D, Derivatives>(
    getQuadCacheTracePoint<Topology>(*eb.traceCache_, point));
}

template<class Topology>
const Real*
ElementXFieldVolumeBase<Topology>::valuesAt(const RefCoordType& s) const
{
  return this->freeValues(s);
}

template<class Topology>
void
ElementXFieldVolumeBase<Topology>::coordinates(const QuadraturePoint<TopoDim>& point, VectorX& X) const
{
  ElementDetail::dofSum(this->pointValues(point), DOF_.data(), nDOF_, X);
}

template<class Topology>
void
ElementXFieldVolumeBase<Topology>::coordinates(const QuadratureCellTracePoint<TopoDim>& point, VectorX& X) const
{
  ElementDetail::dofSum(this->pointValues(point), DOF_.data(), nDOF_, X);
}

template<class Topology>
void
ElementXFieldVolumeBase<Topology>::coordinates(const RefCoordType& sRef, VectorX& X) const
{
  ElementDetail::dofSum(valuesAt(sRef), DOF_.data(), nDOF_, X);
}

// J(i, j) is the derivative of physical coordinate i by reference coordinate j, summed over the
// DOFs. With the functions 1-s-t-u, s, t, u and the vertices (0,0,0), (2,0,0), (0,1,0), (0,0,1), J
// is diag(2, 1, 1).
template<class Topology>
void
ElementXFieldVolumeBase<Topology>::mappingJacobian(const Derivatives& dphi, JacobianType& J) const
{
  J = 0;
  for (int k = 0; k < nDOF_; k++)
    for (int i = 0; i < D; i++)
      for (int j = 0; j < D; j++)
        J(i, j) += dphi[j][k]*DOF_[k][i];
}

template<class Topology>
void
ElementXFieldVolumeBase<Topology>::jacobian(const QuadraturePoint<TopoDim>& point, JacobianType& J) const
{
  mappingJacobian(derivativesOf(*this, point), J);
}

template<class Topology>
void
ElementXFieldVolumeBase<Topology>::jacobian(const RefCoordType& sRef, JacobianType& J) const
{
  mappingJacobian(derivativesOf(*this, sRef), J);
}

template<class Topology>
void
ElementXFieldVolumeBase<Topology>::jacobian(JacobianType& J) const
{
  jacobian(Topology::refCentroid, J);
}

// The plain determinant is scaled by the reference volume, so for a constant J the result is the
// element's volume. Its sign is kept: a map that reverses orientation gives a negative value.
template<class Topology>
Real
ElementXFieldVolumeBase<Topology>::jacobianDeterminant(const JacobianType& J) const
{
  return TopologyTable::refVolume*ElementXFieldVolumeDetail::determinant(J);
}

template<class Topology>
Real
ElementXFieldVolumeBase<Topology>::jacobianDeterminant(const QuadraturePoint<TopoDim>& point) const
{
  return determinantAt(point);
}

template<class Topology>
Real
ElementXFieldVolumeBase<Topology>::jacobianDeterminant() const
{
  return determinantAt(Topology::refCentroid);
}

template<class Topology>
Real
ElementXFieldVolumeBase<Topology>::volume(const QuadraturePoint<TopoDim>& point) const
{
  return jacobianDeterminant(point);
}

template<class Topology>
Real
ElementXFieldVolumeBase<Topology>::volume(const RefCoordType& sRef) const
{
  return determinantAt(sRef);
}

// This is the value at the centroid, not an integral over the element; the two can differ when the
// Jacobian varies.
template<class Topology>
Real
ElementXFieldVolumeBase<Topology>::volume() const
{
  return jacobianDeterminant();
}

// Computes M = (J T T^T J^T)^-1, T being the topology's impliedMetricTransform. With T the
// identity and J = diag(2, 1, 1), P is diag(4, 1, 1) and M is diag(1/4, 1, 1), so the edge (2, 0,
// 0) has length 1 under M.
template<class Topology>
void
ElementXFieldVolumeBase<Topology>::impliedMetric(const RefCoordType& sRef, TensorSymX& M) const
{
  using ElementXFieldVolumeDetail::MatMul;
  JacobianType J;
  jacobian(sRef, J);
  // MatMul::plus adds to its target, so R, and P below, must start at zero.
  JacobianType R = 0;
  MatMul::plus(J, TopologyTable::impliedMetricTransform, 1.0, R);
  JacobianType Rt;
  for (int i = 0; i < D; i++)
    for (int j = 0; j < D; j++)
      Rt(i, j) = R(j, i);
  JacobianType P = 0;
  MatMul::plus(R, Rt, 1.0, P);
  ElementXFieldVolumeDetail::inverseSymmetric(P, M);
}

template<class Topology>
void
ElementXFieldVolumeBase<Topology>::impliedMetric(TensorSymX& M) const
{
  impliedMetric(Topology::refCentroid, M);
}

template<class Topology>
BoundingBox<typename ElementXFieldVolumeBase<Topology>::PhysDim>
ElementXFieldVolumeBase<Topology>::vertexBox() const
{
  BoundingBox<PhysDim> box;
  // With nodal basis functions the first NVertex DOFs are taken as the vertex positions
  // themselves. Otherwise a DOF is not a position, and the map is evaluated at each reference
  // vertex.
  const bool vertexDOFs = basis_->nBasisNode() > 0;
  for (int v = 0; v < TopologyTable::NVertex; v++)
  {
    if (vertexDOFs)
      box.setBound(DOF_[v]);
    else
    {
      VectorX X;
      coordinates(TopologyTable::vertices[v], X);
      box.setBound(X);
    }
  }
  return box;
}

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUMEBASE_IMPL_H
