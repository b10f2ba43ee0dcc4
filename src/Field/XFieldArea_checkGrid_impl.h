// The trace-normal check of surface grids XField<PhysD3, TopoD2>: the in-surface normal of
// a line trace, its tangent crossed with the left cell's unit normal, points away from
// the left cell's centre.
#ifndef VARN_FIELD_XFIELDAREA_CHECKGRID_IMPL_H
#define VARN_FIELD_XFIELDAREA_CHECKGRID_IMPL_H

#include "Field/XField_checkGrid_impl.h"

namespace VARN
{

template<class PhysDim, class TopoDim>
template<class TopologyTrace, class TopologyL, class ElementTrace, class ElementCell>
void
XField<PhysDim, TopoDim>::checkTraceNormal(const FieldTraceGroupType<TopologyTrace>& traceGroup, int elem,
                                           ElementTrace& elemTrace, const ElementCell& elemCell) const
{
  typedef DLA::VectorS<3, Real> Vector3;
  traceGroup.getElement(elemTrace, elem);
  DLA::VectorS<2, Real> sRefL;
  TraceToCellRefCoord<Line, TopoD2, TopologyL>::eval(traceGroup.getCanonicalTraceLeft(elem), Line::refCentroid[0],
                                                     sRefL[0], sRefL[1]);
  Vector3 N, T, X, Xc;
  elemCell.unitNormal(sRefL, N);
  elemTrace.tangent(Line::refCentroid[0], T);
  elemTrace.coordinates(Line::refCentroid[0], X);
  elemCell.coordinates(TopologyL::refCentroid, Xc);
  const Vector3 NL = {T[1]*N[2] - T[2]*N[1], T[2]*N[0] - T[0]*N[2], T[0]*N[1] - T[1]*N[0]};
  Real d = NL[0]*(Xc[0] - X[0]);
  d += NL[1]*(Xc[1] - X[1]);
  d += NL[2]*(Xc[2] - X[2]);
  if (!(d < 0))
    VARN_THROW(XFieldException("dot(NL,dX) < 0", "dot(NL,dX) = %e ", d));
}

} // namespace VARN

#endif // VARN_FIELD_XFIELDAREA_CHECKGRID_IMPL_H
