// Declarations of the trace-to-cell families: where a trace element sits among the
// canonical traces of a cell, and how trace reference coordinates map into the cell.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_H

namespace VARN
{

// Finders and coordinate maps of one trace topology inside one cell topology.
template<class TraceTopology, class TopoDim, class CellTopology>
struct TraceToCellRefCoord;

// Orientation of a face node list against a canonical node list the caller already has.
template<class TraceTopology, class TopoDim>
struct CanonicalOrientation;

} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_H
