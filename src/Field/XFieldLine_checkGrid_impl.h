// The trace-normal checks of planar line grids XField<PhysD2, TopoD1>: the normal of a
// node trace, its sign towards a cell times the cell's unit tangent at the node, points
// away from that cell's centre.
#ifndef VARN_FIELD_XFIELDLINE_CHECKGRID_IMPL_H
#define VARN_FIELD_XFIELDLINE_CHECKGRID_IMPL_H

#include "Field/XField_checkGrid_impl.h"

namespace VARN
{
namespace XField_
{

// d = (sign t) . (Xc - X) for the node of elemTrace in line cell elemCell, seen as its
// canonical trace; Xc is written to centre.
template<class ElementTrace, class ElementCell>
Real nodeNormalDot(const ElementTrace& elemTrace, const ElementCell& elemCell, int trace, int sign,
                   DLA::VectorS<2, Real>& centre)
{
  const Real sRef = trace == 0 ? 1.0 : 0.0;
  elemCell.coordinates(Line::refCentroid[0], centre);
  DLA::VectorS<2, Real> t;
  elemCell.unitTangent(sRef, t);
  const DLA::VectorS<2, Real>& X = elemTrace.DOF(0);
  Real d = (sign*t[0])*(centre[0] - X[0]);
  d += (sign*t[1])*(centre[1] - X[1]);
  return d;
}

} // namespace XField_

template<class PhysDim, class TopoDim>
template<class TopologyTrace, class TopologyCell, class ElementTrace, class ElementCell>
void
XField<PhysDim, TopoDim>::checkTraceNormalL(const FieldTraceGroupType<TopologyTrace>& traceGroup, int elem,
                                            ElementTrace& elemTrace, const ElementCell& elemCell) const
{
  traceGroup.getElement(elemTrace, elem);
  DLA::VectorS<2, Real> Xc;
  const Real d = XField_::nodeNormalDot(elemTrace, elemCell, traceGroup.getCanonicalTraceLeft(elem).trace,
                                        elemTrace.normalSignL(), Xc);
  if (!(d < 0))
    VARN_THROW(XFieldException("dot(NL,dX) < 0", "dot(NL,dX) = %e, Left cell center coordinates: (%e, %e) ", d, Xc[0],
                               Xc[1]));
}

template<class PhysDim, class TopoDim>
template<class TopologyTrace, class TopologyCell, class ElementTrace, class ElementCell>
void
XField<PhysDim, TopoDim>::checkTraceNormalR(const FieldTraceGroupType<TopologyTrace>& traceGroup, int elem,
                                            ElementTrace& elemTrace, const ElementCell& elemCell) const
{
  traceGroup.getElement(elemTrace, elem);
  DLA::VectorS<2, Real> Xc;
  const Real d = XField_::nodeNormalDot(elemTrace, elemCell, traceGroup.getCanonicalTraceRight(elem).trace,
                                        elemTrace.normalSignR(), Xc);
  if (!(d < 0))
    VARN_THROW(XFieldException("dot(NR,dX) < 0", "dot(NR,dX) = %e, Right cell center coordinates: (%e, %e) ", d,
                               Xc[0], Xc[1]));
}

} // namespace VARN

#endif // VARN_FIELD_XFIELDLINE_CHECKGRID_IMPL_H
