// ElementXField<PhysDim, TopoD2, Topology>: the geometry of one triangle or quadrilateral,
// the map X(s, t) from its reference element into the plane (PhysD2) or into space
// (PhysD3), given by the element's coordinate DOFs in its geometry basis: coordinates,
// Jacobians, area elements, unit normals (space), second derivatives of the map, physical
// gradients of basis functions and of the reference coordinates, the implied metric and
// physical basis Hessians (plane), the bounding box and a Tecplot dump.
//
// Contract:
// - An element owns its DOFs and scratch arrays (Element, ElementBasis); the basis and the
//   quadrature-cache tables are process-wide and only read. Every operation is const and
//   computes from the DOFs as last set. Operations at free points (kind 1, coordinates,
//   no point) evaluate the basis into the scratch arrays of the element and of an
//   ElementBasis argument, so one element, and one argument basis, serves one thread at a
//   time. Points of a rule (any other kind) are read in place from the cached tables; a
//   cached edge point seen reversed is renumbered through the cache's orientation map
//   (DeveloperException "invalid orientation = %d" for an orientation without a map).
//   Operations without a point evaluate at the reference centroid.
// - Nothing allocates but the bounding box of a curved planar element (one line rule) and
//   the dump (one refined reference mesh).
// - Determinants and area elements are multiplied by the reference-element area (1 for
//   Quad, 1/2 for Triangle), so that weighted by a rule's weights, which sum to 1, they
//   integrate to the physical area. The planar determinant keeps its sign; the surface area
//   element |X_s x X_t| is never negative.
// - Degenerate elements are not detected by the planar operations: zero determinants and
//   infinite or NaN gradients, metrics and Hessians are returned as computed. A surface
//   element has a zero area element and a NaN unit normal there, and its gradients, which
//   factorise the surface metric, raise DLA::SingularMatrixException "Singular Matrix"
//   before any output is written.
// - Count checks raise AssertionException before anything is evaluated or written:
//   "nphi == nBasis" (against the argument basis), "nphi == dphi.size()" and "nDOF_ > 0".
// - The second-order operations (impliedMetric, evalReferenceCoordinateHessian,
//   evalBasisHessian) are computed for planar elements; a surface element raises
//   DeveloperException "ElementXField<PhysD3, TopoD2, Topology>::<operation> - Not
//   implemented yet." and writes nothing.
// - The bounding box holds the corners (the vertex DOFs, or the evaluated corners of a
//   basis without vertex DOFs) and, above order 1, the edge rule points (plane) or the
//   reference lattice of step 1/8 (space); a surface bulging between them reaches beyond.
// - The dump writes one Tecplot FEPOINT zone, every line end flushed, and leaves the
//   stream in scientific format with precision 16. Stream errors are left to the caller.
//
// Instances: PhysD2 and PhysD3 with Triangle and Quad, compiled in
// ElementXFieldArea_Instantiate_2D.cpp and ElementXFieldArea_Instantiate_3D.cpp.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDAREA_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDAREA_H

#include <ostream>

#include "BasisFunction/Quadrature_Cache.h"
#include "Field/Element/BoundingBox.h"
#include "Field/Element/ElementArea.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// What the area elements need of their topology: the area of the reference element and
// the inverse of the map of the reference element onto the ideal element of unit edges
// (the unit square; the equilateral triangle (0,0), (1,0), (1/2, sqrt(3)/2)).
template<class Topology> struct ElementXFieldAreaShape;

template<>
struct ElementXFieldAreaShape<Triangle>
{
  static constexpr Real refArea = 0.5;
  // Rows (1, -1/sqrt(3)) and (0, 2/sqrt(3)).
  static constexpr Real invJequilateral[2][2] = {{1.0, -0.5773502691896258}, {0.0, 1.1547005383792517}};
};

template<>
struct ElementXFieldAreaShape<Quad>
{
  static constexpr Real refArea = 1.0;
  static constexpr Real invJequilateral[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
};

// What the planar and the surface elements share. The Jacobian has one row per physical
// coordinate and the columns X_s and X_t.
template<class PhysDim, class Topology>
class ElementXFieldAreaBase : public Element<DLA::VectorS<PhysDim::D, Real>, TopoD2, Topology>
{
public:
  static const int D = PhysDim::D;
  typedef DLA::VectorS<D, Real> VectorX;
  typedef DLA::VectorS<2, Real> RefCoordType;
  typedef DLA::MatrixS<D, 2, Real> JacobianType;
  typedef DLA::MatrixSymS<D, Real> TensorSymX;
  // One symmetric tensor of (s, t) derivatives per physical coordinate: ss, st, tt.
  typedef DLA::VectorS<D, DLA::MatrixSymS<2, Real>> TensorSymHessian;
  typedef Element<VectorX, TopoD2, Topology> BaseType;
  typedef typename BaseType::BasisType BasisType;
  typedef ElementBasis<TopoD2, Topology> BasisPart;

  explicit ElementXFieldAreaBase(const BasisType* basis) : BaseType(basis) {}

  void coordinates(const QuadraturePoint<TopoD2>& point, VectorX& X) const;
  void coordinates(const QuadratureCellTracePoint<TopoD2>& point, VectorX& X) const;
  void coordinates(const RefCoordType& sRef, VectorX& X) const;
  void coordinates(const Real& s, const Real& t, VectorX& X) const;

  // From the caller's s and t derivatives of the nDOF() geometry functions.
  void jacobian(const Real* phis, const Real* phit, JacobianType& J) const;
  void jacobian(const QuadraturePoint<TopoD2>& point, JacobianType& J) const;
  void jacobian(const RefCoordType& sRef, JacobianType& J) const;
  void jacobian(const Real& s, const Real& t, JacobianType& J) const;
  void jacobian(JacobianType& J) const;

  // Planar: det J; surface: |X_s x X_t|; either times the reference-element area. The
  // matrix overload reads nothing of the element.
  Real jacobianDeterminant(const QuadraturePoint<TopoD2>& point) const;
  Real jacobianDeterminant(const JacobianType& J) const;
  Real jacobianDeterminant(const Real& s, const Real& t) const;
  Real jacobianDeterminant() const;

  // The same values as jacobianDeterminant.
  Real areaJacobian(const QuadraturePoint<TopoD2>& point) const { return jacobianDeterminant(point); }
  Real areaJacobian(const RefCoordType& sRef) const { return jacobianDeterminant(sRef[0], sRef[1]); }
  Real areaJacobian() const { return jacobianDeterminant(); }

  void hessian(const RefCoordType& sRef, TensorSymHessian& H) const;
  void hessian(const Real& s, const Real& t, TensorSymHessian& H) const;

  // Physical gradients of the nphi functions of fldElem (any basis of the topology, the
  // element itself included): entry k is phis_k grad(s) + phit_k grad(t). The surface
  // gradients are tangent to the surface.
  void evalBasisGradient(const QuadraturePoint<TopoD2>& point, const BasisPart& fldElem,
                         VectorX* gradphi, int nphi) const;
  void evalBasisGradient(const QuadratureCellTracePoint<TopoD2>& point, const BasisPart& fldElem,
                         VectorX* gradphi, int nphi) const;
  void evalBasisGradient(const RefCoordType& sRef, const BasisPart& fldElem,
                         VectorX* gradphi, int nphi) const;
  // From given derivatives; the geometry is evaluated at the coordinates dphi carries.
  void evalBasisGradient(const BasisPointDerivative<2>& dphi, VectorX* gradphi, int nphi) const;

  // grad(s) and grad(t): the rows of the inverse Jacobian (planar) or of the pseudo-inverse
  // (J^T J)^-1 J^T (surface). The array overload reads nDOF() s and t derivatives.
  void evalReferenceCoordinateGradient(const Real* phis, const Real* phit, VectorX& sgrad, VectorX& tgrad) const;
  void evalReferenceCoordinateGradient(const QuadraturePoint<TopoD2>& point, VectorX& sgrad, VectorX& tgrad) const;
  void evalReferenceCoordinateGradient(const QuadratureCellTracePoint<TopoD2>& point,
                                       VectorX& sgrad, VectorX& tgrad) const;
  void evalReferenceCoordinateGradient(const RefCoordType& sRef, VectorX& sgrad, VectorX& tgrad) const;
  void evalReferenceCoordinateGradient(const Real& s, const Real& t, VectorX& sgrad, VectorX& tgrad) const;

  // The box of the vertex DOFs, widened by AddTracePoints when the geometry is curved
  // (basis order above 1).
  BoundingBox<PhysDim> boundingBox() const;

  // One FEPOINT zone: the element's image of its reference element refined 2^4 times per
  // edge, or not at all for order 1.
  void dumpTecplot(std::ostream& out) const;

protected:
  using BaseType::order_;
  using BaseType::nDOF_;
  using BaseType::basis_;
  using BaseType::phi_;
  using BaseType::edgeSign_;
  using BaseType::DOF_;

  typedef ElementXFieldAreaShape<Topology> Shape;

  // The s and t derivatives of a basis part at a point: in place from its tables for rule
  // points, evaluated into its scratch arrays otherwise.
  struct Derivatives
  {
    const Real* s;
    const Real* t;
  };
  static Derivatives derivatives(const BasisPart& b, const QuadraturePoint<TopoD2>& point);
  static Derivatives derivatives(const BasisPart& b, const QuadratureCellTracePoint<TopoD2>& point);
  static Derivatives derivatives(const BasisPart& b, const RefCoordType& sRef);
  static Derivatives derivatives(const BasisPart& b, const Real& s, const Real& t);

  // The basis values of the element at a point, read or evaluated the same way.
  const Real* values(const QuadraturePoint<TopoD2>& point) const;
  const Real* values(const QuadratureCellTracePoint<TopoD2>& point) const;
  const Real* values(const Real& s, const Real& t) const;

  // X = sum of phi_k DOF_k from zero.
  void coordinatesFrom(const Real* phi, VectorX& X) const;

  template<class RefCoord>
  void evalBasisGradientAt(const RefCoord& point, const BasisPart& fldElem, VectorX* gradphi, int nphi) const;
  void gradientsFrom(const VectorX& sgrad, const VectorX& tgrad, const Real* phis, const Real* phit,
                     VectorX* gradphi, int nphi) const;
};

// Planar triangles and quadrilaterals, with the second-order operations.
template<class Topology>
class ElementXField<PhysD2, TopoD2, Topology> : public ElementXFieldAreaBase<PhysD2, Topology>
{
public:
  typedef ElementXFieldAreaBase<PhysD2, Topology> BaseType;
  typedef typename BaseType::BasisType BasisType;
  typedef typename BaseType::BasisPart BasisPart;
  typedef typename BaseType::VectorX VectorX;
  typedef typename BaseType::RefCoordType RefCoordType;
  typedef typename BaseType::JacobianType JacobianType;
  typedef typename BaseType::TensorSymX TensorSymX;
  typedef typename BaseType::TensorSymHessian TensorSymHessian;

  explicit ElementXField(const BasisType* basis) : BaseType(basis) {}
  // On the basis the topology's factory gives for the order and category (its refusal
  // propagates before anything is allocated).
  ElementXField(int order, const BasisFunctionCategory& category) : BaseType(BasisType::getBasisFunction(order, category)) {}

  // M = ((J T)(J T)^T)^-1 with T the topology's invJequilateral: the ideal element has
  // unit edges in M. Stored order (x,x), (y,x), (y,y).
  void impliedMetric(const Real& s, const Real& t, TensorSymX& M) const;
  void impliedMetric(const RefCoordType& sRef, TensorSymX& M) const;
  void impliedMetric(TensorSymX& M) const;

  // Second derivatives of s and of t by (x, y); a kind-0 point is evaluated at its
  // coordinates too.
  void evalReferenceCoordinateHessian(const Real& s, const Real& t, TensorSymX& sHessian, TensorSymX& tHessian) const;
  void evalReferenceCoordinateHessian(const QuadraturePoint<TopoD2>& point,
                                      TensorSymX& sHessian, TensorSymX& tHessian) const;
  void evalReferenceCoordinateHessian(const RefCoordType& sRef, TensorSymX& sHessian, TensorSymX& tHessian) const;

  // Physical Hessians of the nphi functions of fldElem, the curvature of the map included.
  // Instantiated for QuadraturePoint<TopoD2> and RefCoordType.
  template<class RefCoord>
  void evalBasisHessian(const RefCoord& point, const BasisPart& fldElem, TensorSymX* hessphi, int nphi) const;

protected:
  using BaseType::nDOF_;
  using BaseType::basis_;
  using BaseType::phis_;
  using BaseType::phit_;
  using BaseType::phiss_;
  using BaseType::phist_;
  using BaseType::phitt_;
  using BaseType::edgeSign_;
  using BaseType::DOF_;
};

// Triangles and quadrilaterals in space, with their unit normals.
template<class Topology>
class ElementXField<PhysD3, TopoD2, Topology> : public ElementXFieldAreaBase<PhysD3, Topology>
{
public:
  typedef ElementXFieldAreaBase<PhysD3, Topology> BaseType;
  typedef typename BaseType::BasisType BasisType;
  typedef typename BaseType::BasisPart BasisPart;
  typedef typename BaseType::VectorX VectorX;
  typedef typename BaseType::RefCoordType RefCoordType;
  typedef typename BaseType::JacobianType JacobianType;
  typedef typename BaseType::TensorSymX TensorSymX;
  typedef typename BaseType::TensorSymHessian TensorSymHessian;

  explicit ElementXField(const BasisType* basis) : BaseType(basis) {}
  // On the basis the topology's factory gives for the order and category (its refusal
  // propagates before anything is allocated).
  ElementXField(int order, const BasisFunctionCategory& category) : BaseType(BasisType::getBasisFunction(order, category)) {}

  // (X_s x X_t)/|X_s x X_t|: right-handed in (s, t), so the reference corners run
  // counter-clockwise seen from where it points. NaN where the area element is zero.
  void unitNormal(const Real* phis, const Real* phit, VectorX& N) const;
  void unitNormal(const QuadraturePoint<TopoD2>& point, VectorX& N) const;
  void unitNormal(const QuadratureCellTracePoint<TopoD2>& point, VectorX& N) const;
  void unitNormal(const RefCoordType& sRef, VectorX& N) const;

  // Refused: DeveloperException "... - Not implemented yet.".
  void impliedMetric(const Real& s, const Real& t, TensorSymX& M) const;
  void impliedMetric(const RefCoordType& sRef, TensorSymX& M) const;
  void impliedMetric(TensorSymX& M) const;
  void evalReferenceCoordinateHessian(const Real& s, const Real& t, TensorSymX& sHessian, TensorSymX& tHessian) const;
  void evalReferenceCoordinateHessian(const QuadraturePoint<TopoD2>& point,
                                      TensorSymX& sHessian, TensorSymX& tHessian) const;
  void evalReferenceCoordinateHessian(const RefCoordType& sRef, TensorSymX& sHessian, TensorSymX& tHessian) const;
  template<class RefCoord>
  void evalBasisHessian(const RefCoord& point, const BasisPart& fldElem, TensorSymX* hessphi, int nphi) const;
};

// Widen the box of a curved element beyond its vertices. Planar: the points of the Gauss
// line rule of order 2p + 1 on every edge (p the geometry order), read from the cached
// edge tables; the interior is not sampled. Space: the reference lattice of step 1/8
// (81 points of the square, the 45 with s + t <= 1 of the triangle), each evaluated.
template<class Topology>
void AddTracePoints(const ElementXField<PhysD2, TopoD2, Topology>& elem, BoundingBox<PhysD2>& box);
template<class Topology>
void AddTracePoints(const ElementXField<PhysD3, TopoD2, Topology>& elem, BoundingBox<PhysD3>& box);

extern template class ElementXFieldAreaBase<PhysD2, Triangle>;
extern template class ElementXFieldAreaBase<PhysD2, Quad>;
extern template class ElementXFieldAreaBase<PhysD3, Triangle>;
extern template class ElementXFieldAreaBase<PhysD3, Quad>;
extern template class ElementXField<PhysD2, TopoD2, Triangle>;
extern template class ElementXField<PhysD2, TopoD2, Quad>;
extern template class ElementXField<PhysD3, TopoD2, Triangle>;
extern template class ElementXField<PhysD3, TopoD2, Quad>;

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDAREA_H
