// Line traces (edges) of quadrilateral cells.
#include "BasisFunction/TraceToCellRefCoord_Quad.h"

#include <sstream>

#include "BasisFunction/TraceToCellRefCoord_Tools.h"
#include "tools/VARNException.h"

namespace VARN
{

// Finds which edge of a quadrilateral a two-node line is and in which direction it runs, and maps
// positions on the line to the cell's reference coordinates. The search picks the edge by node
// membership, then the order of the two nodes gives the sign. The resulting pair of edge number
// and sign is what eval takes, so the node table and the cases in eval have to describe the same
// edges. The functions are static and keep no state between calls.
typedef TraceToCellRefCoord<Line, TopoD2, Quad> LineInQuad;

// Row k belongs to case k of eval, which places nodes 0 to 3 at (0,0), (1,0), (1,1) and (0,1).
// Reordering a row without its case would map points onto the wrong edge or backwards.
const int LineInQuad::TraceNodes[4][2] = { {0, 1}, {1, 2}, {2, 3}, {3, 0} };
const int LineInQuad::OrientNeg[1][2] = { {1, 0} };

CanonicalTraceToCell
LineInQuad::getCanonicalTraceLeft(const int* edgeNodes, const int nEdgeNodes,
                                  const int* quadNodes, const int nQuadNodes,
                                  int* canonicalEdgeNodes, const int ncanonicalLine)
{
  VARN_ASSERT(nEdgeNodes == 2);
  VARN_ASSERT(nQuadNodes == 4);
  VARN_ASSERT(ncanonicalLine == 2);

  // The first edge whose two quadrilateral nodes are both edge nodes, in either order.
  const int canonicalEdge = TraceToCellTools::firstTraceWithin(TraceNodes, quadNodes, edgeNodes);

  // Two nodes of the quad can still fail here: with quad nodes 10, 11, 12, 13 the line (10, 12) is
  // a diagonal and fits no row. The output array is not yet written at this point.
  if (canonicalEdge == -1)
  {
    std::ostringstream msg;
    msg << "Line nodes do not make up an edge of the quad.\n";
    TraceToCellTools::writeNodeLine(msg, "Line nodes = ", edgeNodes, 2);
    TraceToCellTools::writeNodeLine(msg, "Quad nodes = ", quadNodes, 4);
    TraceToCellTools::writeCanonicalTraces(msg, "edge", TraceNodes, quadNodes);
    VARN_DEVELOPER_EXCEPTION(msg.str());
  }

  TraceToCellTools::gatherNodes(quadNodes, TraceNodes[canonicalEdge], canonicalEdgeNodes);

  return CanonicalTraceToCell(canonicalEdge, 1);
}

CanonicalTraceToCell
LineInQuad::getCanonicalTraceLeft(const std::vector<int>& edgeNodes,
                                  const int* quadNodes, const int nQuadNodes,
                                  int* canonicalEdgeNodes, const int ncanonicalLine)
{
  return getCanonicalTraceLeft(edgeNodes.data(), (int)edgeNodes.size(), quadNodes, nQuadNodes,
                               canonicalEdgeNodes, ncanonicalLine);
}

// Compares the line with the canonical node order of its edge. For quad nodes 10, 11, 12, 13 and
// line (13, 12), edge 2 is found with canonical nodes (12, 13), so the result is {2, -1}.
CanonicalTraceToCell
LineInQuad::getCanonicalTrace(const int* edgeNodes, const int nEdgeNodes,
                              const int* quadNodes, const int nQuadNodes)
{
  VARN_ASSERT(nEdgeNodes == 2);
  VARN_ASSERT(nQuadNodes == 4);

  int canonicalNodes[2];
  CanonicalTraceToCell canonicalEdge =
      getCanonicalTraceLeft(edgeNodes, nEdgeNodes, quadNodes, nQuadNodes, canonicalNodes, 2);

  if (edgeNodes[0] == canonicalNodes[0] && edgeNodes[1] == canonicalNodes[1])
    return canonicalEdge;

  if (edgeNodes[0] == canonicalNodes[1] && edgeNodes[1] == canonicalNodes[0])
    return CanonicalTraceToCell(canonicalEdge.trace, -1);

  // Reached only when the canonical edge repeats one node number, as for quad nodes 5, 5, 8, 9 and
  // line (5, 7): edge 0 is found, but neither order matches.
  VARN_DEVELOPER_EXCEPTION("Cannot find Line Quad canonical orientation");
}

CanonicalTraceToCell
LineInQuad::getCanonicalTrace(const std::vector<int>& edgeNodes, const std::vector<int>& quadNodes)
{
  return getCanonicalTrace(edgeNodes.data(), (int)edgeNodes.size(), quadNodes.data(), (int)quadNodes.size());
}

// Any negative orientation reverses the line; zero counts as forward. On edge 2 with orientation
// -1, sRefTrace = 0.25 gives sigma = 0.75 and the point (0.25, 1), a quarter of the way from node
// 3 to node 2.
void
LineInQuad::eval(const CanonicalTraceToCell& canonicalEdge, const Real& sRefTrace,
                 Real& sRefCell, Real& tRefCell)
{
  // sigma runs from the canonical edge's first node (0) to its second (1)
  const Real sigma = canonicalEdge.orientation >= 0 ? sRefTrace : 1 - sRefTrace;

  switch (canonicalEdge.trace)
  {
  case 0:
    sRefCell = sigma;
    tRefCell = 0;
    break;
  case 1:
    sRefCell = 1;
    tRefCell = sigma;
    break;
  case 2:
    sRefCell = 1 - sigma;
    tRefCell = 1;
    break;
  case 3:
    sRefCell = 0;
    tRefCell = 1 - sigma;
    break;
  default:
    VARN_DEVELOPER_EXCEPTION("Unexpected canonicalEdge.trace = %d", canonicalEdge.trace);
  }
}

void
LineInQuad::eval(const CanonicalTraceToCell& canonicalEdge,
                 const DLA::VectorS<1, Real>& sRefTrace, DLA::VectorS<2, Real>& sRefCell)
{
  eval(canonicalEdge, sRefTrace[0], sRefCell[0], sRefCell[1]);
}

void
LineInQuad::eval(const CanonicalTraceToCell& canonicalEdge,
                 const QuadraturePoint<TopoD1>& pointTrace, QuadratureCellTracePoint<TopoD2>& pointCell)
{
  // Copies everything but the coordinates; the eval call below fills ref.
  TraceToCellTools::setPointRecord(canonicalEdge, pointTrace, pointCell);

  eval(canonicalEdge, pointTrace.ref, pointCell.ref);
}

} // namespace VARN
