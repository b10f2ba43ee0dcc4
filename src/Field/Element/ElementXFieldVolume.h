// ElementXField<PhysD3, TopoD3, Topology> for Topology = Tet and Hex: the geometry of one
// cell of a three-dimensional grid. Besides what ElementXFieldVolumeBase.h gives (whose
// contract holds here), it turns reference derivatives (s, t, u) into physical ones
// (x, y, z): physical gradients and Hessians of the basis functions of an element basis
// on the same cell, derivatives of the reference coordinates, the second derivatives of
// the map and the gradient of a scalar field element; it bounds the curved cell and
// writes it as Tecplot zones.
//
// Contract of the derivative operations:
// - The Jacobian is inverted in closed form (adjugate over determinant), never tested:
//   a degenerate cell gives infinite or NaN results and nothing is raised.
// - At rule points first derivatives come from the caches of the element and of the
//   field basis; second derivatives are always evaluated (the basis's own
//   DeveloperException passes through where a basis has none, as the hexahedron
//   Lagrange bases).
// - Checks, raised before anything is written: "nphi == nBasis" when the output count
//   differs from the field basis's count, "nDOF_ > 0" for the second derivatives of the
//   map and of the reference coordinates.
// - Output arrays belong to the caller, sized nphi; only evalGradient allocates (its one
//   array of gradients, released on every path).
//
// The Tecplot dump writes an empty line, the variables line and one FE-POINT zone per
// refinement level (0 for order 1, else 0, order - 1 and 4) of the reference mesh, each
// node as x, y and z in scientific notation with 16 digits (left set on the stream), each
// sub-cell as its 1-based node numbers; every number is followed by one blank.
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUME_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUME_H

#include <ostream>

#include "Field/Element/ElementVolume.h"
#include "Field/Element/ElementXFieldVolumeBase.h"
#include "Field/Element/ElementXField_Tecplot.h"

namespace VARN
{

// The faces of each volume topology as the bounding box samples them, and the Tecplot
// type of its cells.
template<class Topology> struct ElementXFieldVolumeFaces;

template<>
struct ElementXFieldVolumeFaces<Tet>
{
  typedef Triangle FaceTopology;
  static const int NFace = 4;
  // Face samples s = j/8, t = i/8 lie on the face while i + j <= 8.
  static bool onFace(int i, int j) { return i + j <= 8; }
  static constexpr const char* tecplotType = TecplotElementType<Tet>::name;
};

template<>
struct ElementXFieldVolumeFaces<Hex>
{
  typedef Quad FaceTopology;
  static const int NFace = 6;
  static bool onFace(int, int) { return true; }
  static constexpr const char* tecplotType = TecplotElementType<Hex>::name;
};

template<class Topology>
class ElementXField<PhysD3, TopoD3, Topology> : public ElementXFieldVolumeBase<Topology>
{
public:
  typedef ElementXFieldVolumeBase<Topology> BaseType;
  typedef typename BaseType::BasisType BasisType;
  typedef typename BaseType::VectorX VectorX;
  typedef typename BaseType::RefCoordType RefCoordType;
  typedef typename BaseType::TensorSymX TensorSymX;
  typedef typename BaseType::TensorSymHessian TensorSymHessian;
  typedef typename BaseType::JacobianType JacobianType;
  typedef ElementBasis<TopoD3, Topology> ElementBasisType;

  explicit ElementXField(const BasisType* basis) : BaseType(basis) {}
  // On the basis the topology's factory gives for the order and category (its refusal
  // propagates before anything is allocated).
  ElementXField(int order, const BasisFunctionCategory& category) : BaseType(BasisType::getBasisFunction(order, category)) {}
  ElementXField(const ElementXField&) = default;
  ElementXField& operator=(const ElementXField&) = default;
  ~ElementXField() = default;

  using BaseType::coordinates;
  using BaseType::jacobian;
  using BaseType::jacobianDeterminant;
  using BaseType::impliedMetric;

  void coordinates(const Real& s, const Real& t, const Real& u, VectorX& X) const;
  // From given derivatives, nDOF() values each.
  void jacobian(const Real* phis, const Real* phit, const Real* phiu, JacobianType& J) const;
  void jacobian(const Real& s, const Real& t, const Real& u, JacobianType& J) const;
  Real jacobianDeterminant(const Real& s, const Real& t, const Real& u) const;
  void impliedMetric(const Real& s, const Real& t, const Real& u, TensorSymX& M) const;

  // The box of the vertices; above order 1 grown by 81 (Hex) or 45 (Tet) evaluated
  // points of every face.
  BoundingBox<PhysD3> boundingBox() const;

  void dumpTecplot(std::ostream& out) const;

  // Physical gradients of the nphi basis functions of fldElem.
  void evalBasisGradient(const QuadraturePoint<TopoD3>& point, const ElementBasisType& fldElem,
                         VectorX* gradphi, int nphi) const;
  void evalBasisGradient(const QuadratureCellTracePoint<TopoD3>& point, const ElementBasisType& fldElem,
                         VectorX* gradphi, int nphi) const;
  void evalBasisGradient(const RefCoordType& sRef, const ElementBasisType& fldElem,
                         VectorX* gradphi, int nphi) const;

  // Physical Hessians of the nphi basis functions of fldElem.
  void evalBasisHessian(const QuadraturePoint<TopoD3>& point, const ElementBasisType& fldElem,
                        TensorSymX* hessphi, int nphi) const;
  void evalBasisHessian(const RefCoordType& sRef, const ElementBasisType& fldElem,
                        TensorSymX* hessphi, int nphi) const;

  // Gradients of s, t and u: the rows of J^-1.
  void evalReferenceCoordinateGradient(const Real* phis, const Real* phit, const Real* phiu,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad) const;
  void evalReferenceCoordinateGradient(const QuadraturePoint<TopoD3>& point,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad) const;
  void evalReferenceCoordinateGradient(const QuadratureCellTracePoint<TopoD3>& point,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad) const;
  void evalReferenceCoordinateGradient(const RefCoordType& sRef,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad) const;
  void evalReferenceCoordinateGradient(const Real& s, const Real& t, const Real& u,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad) const;

  // Hessians of s, t and u with respect to x, y and z; always evaluated.
  void evalReferenceCoordinateHessian(const Real& s, const Real& t, const Real& u,
                                      TensorSymX& shess, TensorSymX& thess, TensorSymX& uhess) const;
  void evalReferenceCoordinateHessian(const QuadraturePoint<TopoD3>& point,
                                      TensorSymX& shess, TensorSymX& thess, TensorSymX& uhess) const;
  void evalReferenceCoordinateHessian(const RefCoordType& sRef,
                                      TensorSymX& shess, TensorSymX& thess, TensorSymX& uhess) const;

  // For each physical coordinate x_m the matrix of d2x_m/ds_i ds_j.
  void hessian(const Real& s, const Real& t, const Real& u, TensorSymHessian& H) const;
  void hessian(const RefCoordType& sRef, TensorSymHessian& H) const;

  // The physical gradient of a scalar field element on the same cell.
  void evalGradient(const RefCoordType& sRef, const Element<Real, TopoD3, Topology>& qfldElem, VectorX& gradq) const;

protected:
  typedef typename BaseType::Derivatives Derivatives;
  typedef DLA::MatrixS<3, 3, Real> Matrix;

  // G = J^-1 in closed form; from the element's first derivatives.
  static void inverse(const JacobianType& J, Matrix& G);
  void inverseJacobian(const Derivatives& dpsi, Matrix& G) const;

  template<class Point>
  void basisGradient(const Point& point, const ElementBasisType& fldElem, VectorX* gradphi, int nphi) const;
  template<class Point>
  void basisHessian(const Point& point, const RefCoordType& sRef, const ElementBasisType& fldElem,
                    TensorSymX* hessphi, int nphi) const;
  template<class Point>
  void referenceCoordinateGradient(const Point& point, VectorX& sgrad, VectorX& tgrad, VectorX& ugrad) const;

  // The second derivatives of fldElem at (s, t, u) in its scratch arrays, in the order
  // ss, st, tt, su, tu, uu.
  static std::array<const Real*, 6> secondDerivativesOf(const ElementBasisType& fldElem, const RefCoordType& sRef);

  using BaseType::order_;
  using BaseType::nDOF_;
  using BaseType::basis_;
  using BaseType::DOF_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDVOLUME_H
