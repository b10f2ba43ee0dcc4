// Area elements (triangles and quadrilaterals): the element basis of an area (values,
// first and second derivative scratch, one sign per edge) and the area element of values
// of T. The contracts are those of ElementBasis.h and Element.h. The edge signs are
// handed to every direct basis evaluation; a hierarchical basis, whose functions depend
// on them, also reads its tables by them, and is moved to the tables of new signs by
// setEdgeSign (a sign combination the cache lacks raises std::out_of_range from the
// cache, with the signs already stored).
#ifndef VARN_FIELD_ELEMENT_ELEMENTAREA_H
#define VARN_FIELD_ELEMENT_ELEMENTAREA_H

#include <iostream>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "Field/Element/Element.h"
#include "Field/Element/ElementBasis.h"
#include "tools/VARNException.h"

namespace VARN
{

// The part that the planar and surface area geometry elements share.
template<class PhysDim, class Topology> class ElementXFieldAreaBase;

template<class Topology>
class ElementBasis<TopoD2, Topology>
  : public ElementBasisCommon<ElementBasis<TopoD2, Topology>, Topology, BasisFunctionAreaBase<Topology>>
{
  typedef ElementBasisCommon<ElementBasis<TopoD2, Topology>, Topology, BasisFunctionAreaBase<Topology>> Common;

public:
  typedef typename Common::BasisType BasisType;
  typedef typename BasisType::IntNedge IntNEdge;
  typedef typename Common::Tables Tables;
  typedef typename Common::CellTable CellTable;
  typedef typename Common::TraceTable TraceTable;

  // Rank -1, every edge sign +1, the basis's order and count, scratch arrays of nDOF()
  // entries, the tables of the basis (for a hierarchical basis those of all signs +1).
  explicit ElementBasis(const BasisType* basis);
  ElementBasis(const ElementBasis&) = default;
  ElementBasis& operator=(const ElementBasis&) = default;
  ~ElementBasis() = default;

  const IntNEdge& edgeSign() const { return edgeSign_; }
  // Stores the signs; a hierarchical basis then selects the tables of those signs.
  void setEdgeSign(const IntNEdge& sign);

  // Replaces basis, order, count, scratch arrays and tables; rank and signs stay.
  void setBasis(const BasisType* basis);

  // Selects the tables of the current basis (and signs, for a hierarchical basis).
  void setCache();

protected:
  void allocate();
  void evalBasisFree(const DLA::VectorS<2, Real>& s, Real* phi, int nphi) const
  {
    basis_->evalBasis(s[0], s[1], edgeSign_, phi, nphi);
  }

  using Common::order_;
  using Common::nDOF_;
  using Common::basis_;
  using Common::phi_;

  // Scratch of const evaluations: s and t derivatives, ss, st and tt derivatives.
  mutable std::vector<Real> phis_;
  mutable std::vector<Real> phit_;
  mutable std::vector<Real> phiss_;
  mutable std::vector<Real> phist_;
  mutable std::vector<Real> phitt_;
  IntNEdge edgeSign_;

  friend Common;
  template<class PhysDim, class TopoDim, class TopologyX> friend class ElementXField;
  template<class PhysDim, class TopologyX> friend class ElementXFieldAreaBase;
};

extern template class ElementBasis<TopoD2, Triangle>;
extern template class ElementBasis<TopoD2, Quad>;

template<class T_, class Topology>
class Element<T_, TopoD2, Topology> : public ElementBasis<TopoD2, Topology>
{
public:
  typedef T_ T;
  typedef ElementBasis<TopoD2, Topology> BaseType;
  typedef typename BaseType::BasisType BasisType;

  // The basis part, then nDOF() values of T (not set).
  explicit Element(const BasisType* basis) : BaseType(basis), DOF_(nDOF_) {}
  Element(const Element&) = default;
  Element& operator=(const Element&) = default;
  ~Element() = default;

  T& DOF(int n) { return DOF_[n]; }
  const T& DOF(int n) const { return DOF_[n]; }

  void evalFromBasis(const Real* phi, int nphi, T& q) const
  {
    VARN_ASSERT_MSG(nphi == nDOF_, "nphi = %d, nDOF_ = %d", nphi, nDOF_);
    ElementDetail::dofSum(phi, DOF_.data(), nDOF_, q);
  }

  void eval(const Real& s, const Real& t, T& q) const
  {
    basis_->evalBasis(s, t, edgeSign_, phi_.data(), nDOF_);
    ElementDetail::dofSum(phi_.data(), DOF_.data(), nDOF_, q);
  }

  void eval(const QuadraturePoint<TopoD2>& ref, T& q) const
  {
    ElementDetail::dofSum(this->pointValues(ref), DOF_.data(), nDOF_, q);
  }

  // A header line with the order, count and edge signs, the values, then the basis's own
  // dump.
  void dump(int indentSize, std::ostream& out = std::cout) const
  {
    const std::string indent = ElementDetail::indent(indentSize);
    ElementDetail::dumpHeader(out, indent, "Element<T, TopoD2, Topology>", order_, nDOF_);
    ElementDetail::dumpSigns(out, "edgeSign_", edgeSign_);
    ElementDetail::dumpValues(out, indent + indent, DOF_.data(), nDOF_, "(", ") ", basis_, indentSize);
  }


protected:
  using BaseType::order_;
  using BaseType::nDOF_;
  using BaseType::basis_;
  using BaseType::phi_;
  using BaseType::cellCache_;
  using BaseType::edgeSign_;

  std::vector<T> DOF_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTAREA_H
