// Line elements: the element basis of a line (values, first and second derivative
// scratch, no signs) and the line element of values of T. The contracts are those of
// ElementBasis.h and Element.h; trace points of a line are its end nodes, trace 0 at
// s = 1 and trace 1 at s = 0.
#ifndef VARN_FIELD_ELEMENT_ELEMENTLINE_H
#define VARN_FIELD_ELEMENT_ELEMENTLINE_H

#include <iostream>
#include <vector>

#include "BasisFunction/BasisFunctionLine.h"
#include "Field/Element/Element.h"
#include "Field/Element/ElementBasis.h"

namespace VARN
{

template<>
class ElementBasis<TopoD1, Line>
  : public ElementBasisCommon<ElementBasis<TopoD1, Line>, Line, BasisFunctionLineBase>
{
  typedef ElementBasisCommon<ElementBasis<TopoD1, Line>, Line, BasisFunctionLineBase> Common;

public:
  // Rank -1, the basis's order and count, scratch arrays of nDOF() entries, the tables of
  // the basis.
  explicit ElementBasis(const BasisFunctionLineBase* basis);
  ElementBasis(const ElementBasis&) = default;
  ElementBasis& operator=(const ElementBasis&) = default;
  ~ElementBasis() = default;

  // Selects the tables of the current basis.
  void setCache();

protected:
  void evalBasisFree(const DLA::VectorS<1, Real>& s, Real* phi, int nphi) const
  {
    basis_->evalBasis(s[0], phi, nphi);
  }

  // Scratch of const evaluations: first and second derivatives.
  mutable std::vector<Real> phis_;
  mutable std::vector<Real> phiss_;

  friend Common;
  template<class PhysDim, class TopoDim, class Topology> friend class ElementXField;
  template<class PhysDim> friend class ElementXFieldLineBase;
};

template<class T_>
class Element<T_, TopoD1, Line> : public ElementBasis<TopoD1, Line>
{
public:
  typedef T_ T;
  typedef ElementBasis<TopoD1, Line> BaseType;

  // The basis part, then nDOF() values of T (not set).
  explicit Element(const BasisFunctionLineBase* basis) : BaseType(basis), DOF_(nDOF_) {}
  Element(const Element&) = default;
  Element& operator=(const Element&) = default;
  ~Element() = default;

  T& DOF(int n) { return DOF_[n]; }
  const T& DOF(int n) const { return DOF_[n]; }

  void eval(const Real& s, T& q) const
  {
    basis_->evalBasis(s, phi_.data(), nDOF_);
    ElementDetail::dofSum(phi_.data(), DOF_.data(), nDOF_, q);
  }

  void eval(const QuadraturePoint<TopoD1>& ref, T& q) const
  {
    ElementDetail::dofSum(pointValues(ref), DOF_.data(), nDOF_, q);
  }

  // A header line with the order and count, the values, then the basis's own dump.
  void dump(int indentSize, std::ostream& out = std::cout) const
  {
    const std::string indent = ElementDetail::indent(indentSize);
    ElementDetail::dumpHeader(out, indent, "Element<T, TopoD1, Line>", order_, nDOF_);
    out << std::endl;
    ElementDetail::dumpValues(out, indent + "  ", DOF_.data(), nDOF_, "(", ") ", basis_, indentSize);
  }

protected:
  std::vector<T> DOF_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTLINE_H
