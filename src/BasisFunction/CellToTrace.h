// Dispatch from a cell's run-time topology code to the finder of a trace's canonical
// trace and orientation in that cell.
#ifndef VARN_BASISFUNCTION_CELLTOTRACE_H
#define VARN_BASISFUNCTION_CELLTOTRACE_H

#include <vector>

#include "Quadrature/CanonicalTraceToCell.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// The canonical trace of the trace given by its vertices in the cell given by its vertices,
// for a cell of the run-time topology cellTopo. Defined in CellToTrace.cpp for the node
// traces of lines, the line traces of areas, the triangle and quadrilateral traces of
// volumes and the tetrahedron traces of pentatopes.
template<class TraceTopology, class TopoDim>
struct CellToTrace
{
  static CanonicalTraceToCell getCanonicalTrace(const TopologyTypes cellTopo, const std::vector<int>& trace,
                                                const std::vector<int>& cell);
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_CELLTOTRACE_H
