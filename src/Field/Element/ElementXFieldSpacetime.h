// ElementXField<PhysD4, TopoD4, Pentatope>: the geometry of one cell of a
// four-dimensional (space-time) grid, a 4-simplex mapping (s, t, u, v) to (x0, x1, x2,
// x3). It is the four-dimensional member of the volume family: coordinates, Jacobian,
// scaled determinant, volume and implied metric are those of ElementXFieldVolumeBase.h,
// whose contract holds here, with the (s, t, u, v) forms added.
//
// What it refuses, each by DeveloperException raised before any output is written:
// - every form of evalBasisGradient, evalBasisHessian, evalReferenceCoordinateGradient,
//   evalReferenceCoordinateHessian and hessian: "implement" (the (s, t, u, v) form of
//   evalReferenceCoordinateGradient evaluates the first derivatives into the scratch
//   arrays first);
// - boundingBox of a curved cell (order above 1): "implement", after the vertices;
// - dumpTecplot, whatever the order: "i don't think tecplot will understand...\n".
#ifndef VARN_FIELD_ELEMENT_ELEMENTXFIELDSPACETIME_H
#define VARN_FIELD_ELEMENT_ELEMENTXFIELDSPACETIME_H

#include <ostream>

#include "Field/Element/ElementSpacetime.h"
#include "Field/Element/ElementXFieldVolumeBase.h"

namespace VARN
{

template<>
class ElementXField<PhysD4, TopoD4, Pentatope> : public ElementXFieldVolumeBase<Pentatope>
{
public:
  typedef ElementXFieldVolumeBase<Pentatope> BaseType;
  typedef ElementBasis<TopoD4, Pentatope> ElementBasisType;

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

  void coordinates(const Real& s, const Real& t, const Real& u, const Real& v, VectorX& X) const;
  // From given derivatives, nDOF() values each.
  void jacobian(const Real* phis, const Real* phit, const Real* phiu, const Real* phiv, JacobianType& J) const;
  void jacobian(const Real& s, const Real& t, const Real& u, const Real& v, JacobianType& J) const;
  Real jacobianDeterminant(const Real& s, const Real& t, const Real& u, const Real& v) const;
  void impliedMetric(const Real& s, const Real& t, const Real& u, const Real& v, TensorSymX& M) const;

  // The box of the five vertices.
  BoundingBox<PhysD4> boundingBox() const;

  void dumpTecplot(std::ostream& out) const;

  void evalBasisGradient(const QuadraturePoint<TopoD4>& point, const ElementBasisType& fldElem,
                         VectorX* gradphi, int nphi) const;
  void evalBasisGradient(const QuadratureCellTracePoint<TopoD4>& point, const ElementBasisType& fldElem,
                         VectorX* gradphi, int nphi) const;
  void evalBasisGradient(const RefCoordType& sRef, const ElementBasisType& fldElem,
                         VectorX* gradphi, int nphi) const;

  void evalBasisHessian(const QuadraturePoint<TopoD4>& point, const ElementBasisType& fldElem,
                        TensorSymX* hessphi, int nphi) const;
  void evalBasisHessian(const RefCoordType& sRef, const ElementBasisType& fldElem,
                        TensorSymX* hessphi, int nphi) const;

  void evalReferenceCoordinateGradient(const Real* phis, const Real* phit, const Real* phiu, const Real* phiv,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad, VectorX& vgrad) const;
  void evalReferenceCoordinateGradient(const QuadraturePoint<TopoD4>& point,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad, VectorX& vgrad) const;
  void evalReferenceCoordinateGradient(const QuadratureCellTracePoint<TopoD4>& point,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad, VectorX& vgrad) const;
  void evalReferenceCoordinateGradient(const RefCoordType& sRef,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad, VectorX& vgrad) const;
  void evalReferenceCoordinateGradient(const Real& s, const Real& t, const Real& u, const Real& v,
                                       VectorX& sgrad, VectorX& tgrad, VectorX& ugrad, VectorX& vgrad) const;

  void evalReferenceCoordinateHessian(const QuadraturePoint<TopoD4>& point, TensorSymX& shess,
                                      TensorSymX& thess, TensorSymX& uhess, TensorSymX& vhess) const;
  void evalReferenceCoordinateHessian(const RefCoordType& sRef, TensorSymX& shess,
                                      TensorSymX& thess, TensorSymX& uhess, TensorSymX& vhess) const;
  void evalReferenceCoordinateHessian(const Real& s, const Real& t, const Real& u, const Real& v,
                                      TensorSymX& shess, TensorSymX& thess, TensorSymX& uhess,
                                      TensorSymX& vhess) const;

  void hessian(const RefCoordType& sRef, TensorSymHessian& H) const;
  void hessian(const Real& s, const Real& t, const Real& u, const Real& v, TensorSymHessian& H) const;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTXFIELDSPACETIME_H
