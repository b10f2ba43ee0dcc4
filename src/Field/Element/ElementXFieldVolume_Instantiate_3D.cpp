// The volume geometry elements of tetrahedra and hexahedra: their constants, the
// Hessians of the basis functions and of the reference coordinates, and the
// instantiation of both topologies.
#include "Field/Element/ElementXFieldVolume_impl.h"

namespace VARN
{

// Supplies the reference vertices and metric transforms of tetrahedra and hexahedra, and computes
// second derivatives in physical space. evalReferenceCoordinateHessian differentiates the inverse
// of the element's map twice, and basisHessian uses that result with the chain rule to turn
// reference derivatives of a field basis into physical Hessians. Both pass through congruence,
// which changes the variables of a second-derivative matrix. The explicit instantiations at the
// end generate the members for the two topologies.
const DLA::VectorS<3, Real> ElementXFieldVolumeTopology<Tet>::vertices[4] =
  {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

// Rows (1, -1/sqrt(3), -1/sqrt(6)), (0, 2/sqrt(3), -1/sqrt(6)), (0, 0, sqrt(3/2)).
const DLA::MatrixS<3, 3, Real> ElementXFieldVolumeTopology<Tet>::impliedMetricTransform =
  {{1.0, -0.5773502691896258, -0.4082482904638631},
   {0.0, 1.1547005383792517, -0.4082482904638631},
   {0.0, 0.0, 1.2247448713915892}};

// The vertices run around the face u = 0 and then around u = 1 in the same sense, not
// lexicographically: vertex 2 is (1,1,0) and vertex 3 is (0,1,0).
const DLA::VectorS<3, Real> ElementXFieldVolumeTopology<Hex>::vertices[8] =
  {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, {0.0, 1.0, 0.0},
   {0.0, 0.0, 1.0}, {1.0, 0.0, 1.0}, {1.0, 1.0, 1.0}, {0.0, 1.0, 1.0}};

// The unit cube already has unit edges, so no correction is needed. For the tetrahedron above, T
// T^T has 1.5 on the diagonal and -0.5 elsewhere; its inverse has 1 and 0.5, which gives all six
// reference edges length 1.
const DLA::MatrixS<3, 3, Real> ElementXFieldVolumeTopology<Hex>::impliedMetricTransform =
  {{1.0, 0.0, 0.0},
   {0.0, 1.0, 0.0},
   {0.0, 0.0, 1.0}};

namespace
{

typedef DLA::MatrixS<3, 3, Real> Matrix;

// (G^T A) G, each product into a zeroed matrix.
Matrix congruence(const Matrix& G, const Matrix& A)
{
  using ElementXFieldVolumeDetail::MatMul;
  Matrix Gt;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      Gt(i, j) = G(j, i);
  Matrix GtA = 0;
  MatMul::plus(Gt, A, 1.0, GtA);
  Matrix result = 0;
  MatMul::plus(GtA, G, 1.0, result);
  return result;
}

} // namespace

// Follows from differentiating the identity xi(x(xi)) = xi twice. In one dimension, x = s + s*s at
// s = 1 has J = 3 and Q = 2, so the result is -(1/3)*2*(1/3)*(1/3) = -2/27.
template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateHessian(const Real& s, const Real& t, const Real& u,
                                                                       TensorSymX& shess, TensorSymX& thess,
                                                                       TensorSymX& uhess) const
{
  // Without DOFs the sums below would leave J zero, and there would be no inverse.
  VARN_ASSERT(nDOF_ > 0);
  const RefCoordType sRef = {s, t, u};
  const Derivatives dpsi = BaseType::derivativesOf(*this, sRef);
  // First and second derivatives go to different arrays of the element, so both pointer sets stay
  // valid together.
  const std::array<const Real*, 6> d2psi = secondDerivativesOf(*this, sRef);

  // J and the second derivatives Q_m of each physical coordinate, in one pass.
  JacobianType J = 0;
  TensorSymX Q[3] = {0, 0, 0};
  for (int n = 0; n < nDOF_; n++)
    for (int m = 0; m < 3; m++)
    {
      for (int j = 0; j < 3; j++)
        J(m, j) += DOF_[n][m]*dpsi[j][n];
      // Relies on the packed storage of TensorSymX having the order of the second derivatives: ss,
      // st, tt, su, tu, uu.
      for (int e = 0; e < 6; e++)
        Q[m].data()[e] += DOF_[n][m]*d2psi[e][n];
    }
  Matrix G;
  inverse(J, G);

  // d2xi_k/dx dx = -G^T (sum over m of G(k, m) Q_m) G
  TensorSymX* hess[3] = {&shess, &thess, &uhess};
  for (int k = 0; k < 3; k++)
  {
    Matrix K;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        K(i, j) = -(G(k,0)*Q[0](i,j) + G(k,1)*Q[1](i,j) + G(k,2)*Q[2](i,j));
    // K is symmetric and so is the product, up to rounding; copying the lower triangle loses
    // nothing.
    const Matrix H = congruence(G, K);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j <= i; j++)
        (*hess[k])(i, j) = H(i, j);
  }
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateHessian(const QuadraturePoint<TopoD3>& point,
                                                                       TensorSymX& shess, TensorSymX& thess,
                                                                       TensorSymX& uhess) const
{
  evalReferenceCoordinateHessian(point.ref[0], point.ref[1], point.ref[2], shess, thess, uhess);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalReferenceCoordinateHessian(const RefCoordType& sRef,
                                                                       TensorSymX& shess, TensorSymX& thess,
                                                                       TensorSymX& uhess) const
{
  evalReferenceCoordinateHessian(sRef[0], sRef[1], sRef[2], shess, thess, uhess);
}

// Chain rule: the Hessian of phi_k is G^T Hk G plus each first derivative of phi_k times the
// Hessian of its reference coordinate. The second part vanishes for an affine map. point and sRef
// must name the same place: point lets first derivatives come from the cache, while sRef serves
// the second derivatives.
template<class Topology>
template<class Point>
void
ElementXField<PhysD3, TopoD3, Topology>::basisHessian(const Point& point, const RefCoordType& sRef,
                                                     const ElementBasisType& fldElem,
                                                     TensorSymX* hessphi, int nphi) const
{
  const int nBasis = fldElem.nDOF();
  VARN_ASSERT(nphi == nBasis);

  Matrix G;
  inverseJacobian(BaseType::derivativesOf(*this, point), G);
  TensorSymX S[3];
  // This call may refill the first-derivative arrays of this element, which is harmless because G
  // is already formed.
  evalReferenceCoordinateHessian(sRef[0], sRef[1], sRef[2], S[0], S[1], S[2]);
  const Derivatives g = BaseType::derivativesOf(fldElem, point);
  // Second derivatives are never cached.
  const std::array<const Real*, 6> d2phi = secondDerivativesOf(fldElem, sRef);

  for (int k = 0; k < nphi; k++)
  {
    Matrix Hk;
    // Unpacks the lower triangle row by row: entry (2, 1) is at 2*3/2 + 1 = 4, the tu derivative.
    for (int i = 0; i < 3; i++)
      for (int j = 0; j <= i; j++)
        Hk(i, j) = Hk(j, i) = d2phi[i*(i + 1)/2 + j][k];
    const Matrix H = congruence(G, Hk);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j <= i; j++)
        hessphi[k](i, j) = H(i, j) + g[0][k]*S[0](i, j) + g[1][k]*S[1](i, j) + g[2][k]*S[2](i, j);
  }
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalBasisHessian(const QuadraturePoint<TopoD3>& point,
                                                         const ElementBasisType& fldElem,
                                                         TensorSymX* hessphi, int nphi) const
{
  basisHessian(point, point.ref, fldElem, hessphi, nphi);
}

template<class Topology>
void
ElementXField<PhysD3, TopoD3, Topology>::evalBasisHessian(const RefCoordType& sRef,
                                                         const ElementBasisType& fldElem,
                                                         TensorSymX* hessphi, int nphi) const
{
  basisHessian(sRef, sRef, fldElem, hessphi, nphi);
}

// Instantiating a derived class does not instantiate the members of its base, so each topology
// needs a line for both classes.
template class ElementXFieldVolumeBase<Tet>;
template class ElementXFieldVolumeBase<Hex>;
template class ElementXField<PhysD3, TopoD3, Tet>;
template class ElementXField<PhysD3, TopoD3, Hex>;

} // namespace VARN
