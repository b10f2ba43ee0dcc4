// Dispatch from a cell topology code to the trace finders, one per trace topology.
#include "BasisFunction/CellToTrace.h"

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

// The two unnamed leading parameters only select the overload. A node has a single vertex, so the
// second result is 0 either way. For the cell {7, 9}, trace {7} gives canonical trace 1 and trace
// {9} gives 0.
CanonicalTraceToCell canonicalTrace(Node, TopoD1, const TopologyTypes cellTopo, const std::vector<int>& trace,
                                    const std::vector<int>& cell)
{
  if (cellTopo != eLine)
    VARN_DEVELOPER_EXCEPTION("Incorrect TraceTopology = Node and cell TopologyType = %d for TopoD1", (int)cellTopo);

  VARN_ASSERT(trace.size() == 1);

  // the node trace opposite line node 0 is trace 1
  if (!cell.empty() && trace[0] == cell[0])
    return CanonicalTraceToCell(1, 0);
  // cell[1] is never compared: any vertex other than cell[0], or an empty cell, ends here, so the
  // caller must pass a vertex of the cell.
  return CanonicalTraceToCell(0, 0);
}

// The cell code is known only at run time while the finder takes the cell as a template argument,
// so each branch maps one code to one type. A code without a branch raises, which is why no return
// follows.
CanonicalTraceToCell canonicalTrace(Line, TopoD2, const TopologyTypes cellTopo, const std::vector<int>& trace,
                                    const std::vector<int>& cell)
{
  if (cellTopo == eTriangle)
    return TraceToCellRefCoord<Line, TopoD2, Triangle>::getCanonicalTrace(trace, cell);
  if (cellTopo == eQuad)
    return TraceToCellRefCoord<Line, TopoD2, Quad>::getCanonicalTrace(trace, cell);

  VARN_DEVELOPER_EXCEPTION("Incorrect TraceTopology = Line and cell TopologyType = %d for TopoD2", (int)cellTopo);
}

// Shares TopoD3 with the Quad overload, so the trace type alone separates the two. A hexahedron
// code raises here although it is a volume cell, because its traces are quadrilaterals.
CanonicalTraceToCell canonicalTrace(Triangle, TopoD3, const TopologyTypes cellTopo, const std::vector<int>& trace,
                                    const std::vector<int>& cell)
{
  if (cellTopo == eTet)
    return TraceToCellRefCoord<Triangle, TopoD3, Tet>::getCanonicalTrace(trace, cell);

  VARN_DEVELOPER_EXCEPTION("Incorrect TraceTopology = Triangle and cell TopologyType = %d for TopoD3", (int)cellTopo);
}

CanonicalTraceToCell canonicalTrace(Quad, TopoD3, const TopologyTypes cellTopo, const std::vector<int>& trace,
                                    const std::vector<int>& cell)
{
  if (cellTopo == eHex)
    return TraceToCellRefCoord<Quad, TopoD3, Hex>::getCanonicalTrace(trace, cell);

  VARN_DEVELOPER_EXCEPTION("Incorrect TraceTopology = Quad and cell TopologyType = %d for TopoD3", (int)cellTopo);
}

CanonicalTraceToCell canonicalTrace(Tet, TopoD4, const TopologyTypes cellTopo, const std::vector<int>& trace,
                                    const std::vector<int>& cell)
{
  if (cellTopo == ePentatope)
    return TraceToCellRefCoord<Tet, TopoD4, Pentatope>::getCanonicalTrace(trace, cell);

  VARN_DEVELOPER_EXCEPTION("Incorrect TraceTopology = Tet and cell TopologyType = %d for TopoD4", (int)cellTopo);
}

} // namespace

// Turns the template parameters into objects so that overload resolution picks the finder at
// compile time; only the cell topology is left to test at run time.
template<class TraceTopology, class TopoDim>
CanonicalTraceToCell
CellToTrace<TraceTopology, TopoDim>::getCanonicalTrace(const TopologyTypes cellTopo, const std::vector<int>& trace,
                                                       const std::vector<int>& cell)
{
  return canonicalTrace(TraceTopology(), TopoDim(), cellTopo, trace, cell);
}

// The member's body is visible only in this unit, so other units can link only against the pairs
// instantiated here. A further pair needs both a canonicalTrace overload and a line in this list.
template struct CellToTrace<Node, TopoD1>;
template struct CellToTrace<Line, TopoD2>;
template struct CellToTrace<Triangle, TopoD3>;
template struct CellToTrace<Quad, TopoD3>;
template struct CellToTrace<Tet, TopoD4>;

} // namespace VARN
