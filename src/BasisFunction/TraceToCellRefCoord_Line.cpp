// Node traces of line cells.
#include "BasisFunction/TraceToCellRefCoord_Line.h"

#include "BasisFunction/TraceToCellRefCoord_Tools.h"
#include "tools/VARNException.h"

namespace VARN
{

// Finds which end of a line a trace node is and gives that end's coordinate on the line. Both
// finders look for the line node that the trace does not contain, and its position is the trace
// number. The maps then need only that number, since a point has no extent and its orientation
// plays no part in them.
const int TraceToCellRefCoord<Node, TopoD1, Line>::TraceNodes[2][1] = { {1}, {0} };

CanonicalTraceToCell
TraceToCellRefCoord<Node, TopoD1, Line>::getCanonicalTrace(const int* nodeNodes, const int nNodeNodes,
                                                           const int* lineNodes, const int nLineNodes)
{
  VARN_ASSERT(nNodeNodes == 1);
  VARN_ASSERT(nLineNodes == 2);

  // the trace is the end opposite the first line node that is not the trace node
  const int canonicalPoint = TraceToCellTools::firstNodeNotIn(lineNodes, 2, nodeNodes, 1);
  // Not finding one means that both line nodes equal the trace node, which leaves the end
  // undecided.
  VARN_ASSERT(canonicalPoint != -1);

  // Orientation is reported as 0 here but as 1 by getCanonicalTraceLeft, so the two results differ
  // even for the same end.
  return CanonicalTraceToCell(canonicalPoint, 0);
}

CanonicalTraceToCell
TraceToCellRefCoord<Node, TopoD1, Line>::getCanonicalTraceLeft(const int* nodeNodes, const int nNodeNodes,
                                                               const int* lineNodes, const int nLineNodes,
                                                               int* canonicalNode, const int ncanonicalNode)
{
  VARN_ASSERT(nNodeNodes == 1);
  VARN_ASSERT(nLineNodes == 2);
  VARN_ASSERT(ncanonicalNode == 1);

  const int canonicalPoint = TraceToCellTools::firstNodeNotIn(lineNodes, 2, nodeNodes, 1);
  VARN_ASSERT(canonicalPoint != -1);

  // For line nodes {7, 9} and trace node 9, the first node not in the trace is 7 at position 0, so
  // trace 0 is chosen and TraceNodes[0] picks 9.
  TraceToCellTools::gatherNodes(lineNodes, TraceNodes[canonicalPoint], canonicalNode);

  return CanonicalTraceToCell(canonicalPoint, 1);
}

void
TraceToCellRefCoord<Node, TopoD1, Line>::eval(const CanonicalTraceToCell& canonicalNode, Real& sRefCell)
{
  switch (canonicalNode.trace)
  {
  case 0:
    sRefCell = 1;
    break;
  case 1:
    sRefCell = 0;
    break;
  default:
    VARN_DEVELOPER_EXCEPTION("Unexpected canonicalNode.trace = %d", canonicalNode.trace);
  }
}

// The trace coordinate is left unnamed because the trace number alone fixes the result.
void
TraceToCellRefCoord<Node, TopoD1, Line>::eval(const CanonicalTraceToCell& canonicalNode,
                                              const DLA::VectorS<1, Real>&, DLA::VectorS<1, Real>& sRefCell)
{
  eval(canonicalNode, sRefCell[0]);
}

void
TraceToCellRefCoord<Node, TopoD1, Line>::eval(const CanonicalTraceToCell& canonicalNode,
                                              const QuadraturePoint<TopoD0>& pointTrace,
                                              QuadratureCellTracePoint<TopoD1>& pointCell)
{
  TraceToCellTools::setPointRecord(canonicalNode, pointTrace, pointCell);

  // Goes straight to the scalar version, as nothing from the trace point's coordinates is needed.
  eval(canonicalNode, pointCell.ref[0]);
}

} // namespace VARN
