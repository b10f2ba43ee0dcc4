// Volume elements (tetrahedra and hexahedra): the element basis of a volume (values,
// first and second derivative scratch, one sign per face) and the volume element of
// values of T. The contracts are those of ElementBasis.h and Element.h. The face signs
// are handed to every direct basis evaluation but never select tables: the cache keeps
// one hierarchical table per order, for all signs +1, and a hierarchical basis above
// order 2 is refused ("basis_->order() <= 2").
#ifndef VARN_FIELD_ELEMENT_ELEMENTVOLUME_H
#define VARN_FIELD_ELEMENT_ELEMENTVOLUME_H

#include <iostream>
#include <vector>

#include "BasisFunction/BasisFunctionVolume.h"
#include "Field/Element/Element.h"
#include "Field/Element/ElementBasis.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class Topology>
class ElementBasis<TopoD3, Topology>
  : public ElementBasisCommon<ElementBasis<TopoD3, Topology>, Topology, BasisFunctionVolumeBase<Topology>>
{
  typedef ElementBasisCommon<ElementBasis<TopoD3, Topology>, Topology, BasisFunctionVolumeBase<Topology>> Common;

public:
  typedef typename Common::BasisType BasisType;
  typedef typename BasisType::IntNface IntNFace;
  typedef typename Common::Tables Tables;
  typedef typename Common::CellTable CellTable;
  typedef typename Common::TraceTable TraceTable;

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
  void evalBasisFree(const DLA::VectorS<3, Real>& s, Real* phi, int nphi) const
  {
    basis_->evalBasis(s[0], s[1], s[2], faceSign_, phi, nphi);
  }

  using Common::nDOF_;
  using Common::basis_;

  // Scratch of const evaluations: s, t and u derivatives, then the second derivatives
  // ss, st, su, tt, tu, uu.
  mutable std::vector<Real> phis_;
  mutable std::vector<Real> phit_;
  mutable std::vector<Real> phiu_;
  mutable std::vector<Real> phiss_;
  mutable std::vector<Real> phist_;
  mutable std::vector<Real> phisu_;
  mutable std::vector<Real> phitt_;
  mutable std::vector<Real> phitu_;
  mutable std::vector<Real> phiuu_;
  IntNFace faceSign_;

  friend Common;
  template<class PhysDim, class TopoDim, class TopologyX> friend class ElementXField;
  template<class TopologyX> friend class ElementXFieldVolumeBase;
};

extern template class ElementBasis<TopoD3, Tet>;
extern template class ElementBasis<TopoD3, Hex>;

template<class T_, class Topology>
class Element<T_, TopoD3, Topology> : public ElementBasis<TopoD3, Topology>
{
public:
  typedef T_ T;
  typedef ElementBasis<TopoD3, Topology> BaseType;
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

  template<int D>
  void evalFromBasis(const DLA::VectorS<D, Real>* dphi, int nphi, DLA::VectorS<D, T>& gradq) const
  {
    VARN_ASSERT_MSG(nphi == nDOF_, "nphi = %d, nDOF_ = %d", nphi, nDOF_);
    ElementDetail::dofGradientSum(dphi, DOF_.data(), nDOF_, gradq);
  }

  void eval(const Real& s, const Real& t, const Real& u, T& q) const
  {
    basis_->evalBasis(s, t, u, faceSign_, phi_.data(), nDOF_);
    ElementDetail::dofSum(phi_.data(), DOF_.data(), nDOF_, q);
  }

  void eval(const QuadraturePoint<TopoD3>& ref, T& q) const
  {
    ElementDetail::dofSum(this->pointValues(ref), DOF_.data(), nDOF_, q);
  }

  void eval(const QuadratureCellTracePoint<TopoD3>& ref, T& q) const
  {
    ElementDetail::dofSum(this->pointValues(ref), DOF_.data(), nDOF_, q);
  }

  // A header line with the order, count and face signs, the values, then the basis's own
  // dump.
  void dump(int indentSize, std::ostream& out = std::cout) const
  {
    const std::string indent = ElementDetail::indent(indentSize);
    ElementDetail::dumpHeader(out, indent, "Element<T, TopoD3, Topology>", order_, nDOF_);
    ElementDetail::dumpSigns(out, "faceSign_", faceSign_);
    ElementDetail::dumpValues(out, indent + indent, DOF_.data(), nDOF_, "", "; ", basis_, indentSize);
  }


protected:
  using BaseType::order_;
  using BaseType::nDOF_;
  using BaseType::basis_;
  using BaseType::phi_;
  using BaseType::cellCache_;
  using BaseType::traceCache_;
  using BaseType::faceSign_;

  std::vector<T> DOF_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTVOLUME_H
