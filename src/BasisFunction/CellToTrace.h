// Dispatch from a cell's run-time topology code to the finder of a trace's canonical
// trace and orientation in that cell.
#ifndef VARN_BASISFUNCTION_CELLTOTRACE_H
#define VARN_BASISFUNCTION_CELLTOTRACE_H

#include <vector>

#include "Quadrature/CanonicalTraceToCell.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<class TraceTopology, class TopoDim>
struct CellToTrace;

#define VARN_CELLTOTRACE_SPECIALISATION(TraceTopology, TopoDim)                          \
  template<>                                                                             \
  struct CellToTrace<TraceTopology, TopoDim>                                             \
  {                                                                                      \
    static CanonicalTraceToCell getCanonicalTrace(const TopologyTypes cellTopo,          \
                                                  const std::vector<int>& trace,         \
                                                  const std::vector<int>& cell);         \
  };

VARN_CELLTOTRACE_SPECIALISATION(Node, TopoD1)
VARN_CELLTOTRACE_SPECIALISATION(Line, TopoD2)
VARN_CELLTOTRACE_SPECIALISATION(Triangle, TopoD3)
VARN_CELLTOTRACE_SPECIALISATION(Quad, TopoD3)
VARN_CELLTOTRACE_SPECIALISATION(Tet, TopoD4)

#undef VARN_CELLTOTRACE_SPECIALISATION

} // namespace VARN

#endif // VARN_BASISFUNCTION_CELLTOTRACE_H
