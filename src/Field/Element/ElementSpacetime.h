// Space-time elements (pentatopes): the element basis of a pentatope (values, first and
// second derivative scratch, one sign per tetrahedral face) and the pentatope element of
// values of T. The contracts are those of ElementBasis.h and Element.h. As for volumes,
// the face signs go to every direct basis evaluation but never select tables, and a
// hierarchical basis above order 2 is refused ("basis_->order() <= 2").
#ifndef VARN_FIELD_ELEMENT_ELEMENTSPACETIME_H
#define VARN_FIELD_ELEMENT_ELEMENTSPACETIME_H

#include <iostream>
#include <vector>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "Field/Element/Element.h"
#include "Field/Element/ElementBasis.h"

namespace VARN
{

template<>
class ElementBasis<TopoD4, Pentatope>
  : public ElementBasisCommon<ElementBasis<TopoD4, Pentatope>, Pentatope, BasisFunctionSpacetimeBase<Pentatope>>
{
  typedef ElementBasisCommon<ElementBasis<TopoD4, Pentatope>, Pentatope, BasisFunctionSpacetimeBase<Pentatope>> Common;

public:
  typedef Int5 IntNFace;

  // Rank -1, every face sign +1, the basis's order and count, scratch arrays of nDOF()
  // entries, the tables of the basis.
  explicit ElementBasis(const BasisType* basis);
  ElementBasis(const ElementBasis&) = default;
  ElementBasis& operator=(const ElementBasis&) = default;
  ~ElementBasis() = default;

  const IntNFace& faceSign() const { return faceSign_; }
  // Stores the signs (then checks the order of a hierarchical basis); the tables stay.
  void setFaceSign(const IntNFace& sign);

  // Selects the tables of the current basis.
  void setCache();

protected:
  void evalBasisFree(const DLA::VectorS<4, Real>& s, Real* phi, int nphi) const
  {
    basis_->evalBasis(s[0], s[1], s[2], s[3], faceSign_, phi, nphi);
  }

  // Scratch of const evaluations: s, t, u and v derivatives, then the second derivatives
  // in the basis's order ss, st, tt, su, tu, uu, sv, tv, uv, vv.
  mutable std::vector<Real> phis_;
  mutable std::vector<Real> phit_;
  mutable std::vector<Real> phiu_;
  mutable std::vector<Real> phiv_;
  mutable std::vector<Real> phiss_;
  mutable std::vector<Real> phist_;
  mutable std::vector<Real> phitt_;
  mutable std::vector<Real> phisu_;
  mutable std::vector<Real> phitu_;
  mutable std::vector<Real> phiuu_;
  mutable std::vector<Real> phisv_;
  mutable std::vector<Real> phitv_;
  mutable std::vector<Real> phiuv_;
  mutable std::vector<Real> phivv_;
  IntNFace faceSign_;

  friend Common;
  template<class PhysDim, class TopoDim, class Topology> friend class ElementXField;
  template<class TopologyX> friend class ElementXFieldVolumeBase;
};

template<class T_>
class Element<T_, TopoD4, Pentatope> : public ElementBasis<TopoD4, Pentatope>
{
public:
  typedef T_ T;
  typedef ElementBasis<TopoD4, Pentatope> BaseType;

  // The basis part, then nDOF() values of T (not set).
  explicit Element(const BasisType* basis) : BaseType(basis), DOF_(nDOF_) {}
  Element(const Element&) = default;
  Element& operator=(const Element&) = default;
  ~Element() = default;

  T& DOF(int n) { return DOF_[n]; }
  const T& DOF(int n) const { return DOF_[n]; }

  void eval(const QuadraturePoint<TopoD4>& ref, T& q) const
  {
    ElementDetail::dofSum(pointValues(ref), DOF_.data(), nDOF_, q);
  }

  // A header line with the order, count and face signs, the values, then the basis's own
  // dump.
  void dump(int indentSize, std::ostream& out = std::cout) const
  {
    const std::string indent = ElementDetail::indent(indentSize);
    ElementDetail::dumpHeader(out, indent, "Element<T, TopoD4, Topology>", order_, nDOF_);
    ElementDetail::dumpSigns(out, "faceSign_", faceSign_);
    ElementDetail::dumpValues(out, indent + indent, DOF_.data(), nDOF_, "", "; ", basis_, indentSize);
  }


protected:
  std::vector<T> DOF_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTSPACETIME_H
