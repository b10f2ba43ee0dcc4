// Line traces (edges) of triangle cells.
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"

#include <cstdio>

#include "BasisFunction/TraceToCellRefCoord_Tools.h"
#include "tools/VARNException.h"

namespace VARN
{

// Locates a two-node line among the edges of a triangle, determines its direction, and converts
// positions along it to the triangle's reference coordinates. The edge is named after the node it
// leaves out, and comparing node order then gives the sign. Callers pass that edge and sign to
// eval, whose scalar form does the arithmetic for the vector and quadrature point forms. Nothing
// is stored between calls.
typedef TraceToCellRefCoord<Line, TopoD2, Triangle> LineInTriangle;

// Case k of eval follows row k from its first node to its second, with nodes 0, 1, 2 at (0,0),
// (1,0) and (0,1). A changed row needs its case changed too.
const int LineInTriangle::TraceNodes[3][2] = { {1, 2}, {2, 0}, {0, 1} };
const int LineInTriangle::OrientNeg[1][2] = { {1, 0} };

// The line must be an edge of this triangle: one left-out node decides the result, and the other
// two are not compared with the line here.
CanonicalTraceToCell
LineInTriangle::getCanonicalTraceLeft(const int* edgeNodes, const int nEdgeNodes,
                                      const int* triNodes, const int nTriNodes,
                                      int* canonicalEdgeNodes, const int ncanonicalLine)
{
  VARN_ASSERT(nEdgeNodes == 2);
  VARN_ASSERT(nTriNodes == 3);
  VARN_ASSERT(ncanonicalLine == 2);

  // The edge is opposite the first triangle node that is not on it.
  const int canonicalEdge = TraceToCellTools::firstNodeNotIn(triNodes, 3, edgeNodes, 2);
  // The search yields -1 only when the triangle repeats a node number, and that value must not
  // reach the table lookup below.
  VARN_ASSERT(canonicalEdge != -1);

  TraceToCellTools::gatherNodes(triNodes, TraceNodes[canonicalEdge], canonicalEdgeNodes);

  return CanonicalTraceToCell(canonicalEdge, 1);
}

CanonicalTraceToCell
LineInTriangle::getCanonicalTraceLeft(const std::vector<int>& edgeNodes,
                                      const int* triNodes, const int nTriNodes,
                                      int* canonicalEdgeNodes, const int ncanonicalLine)
{
  return getCanonicalTraceLeft(edgeNodes.data(), (int)edgeNodes.size(), triNodes, nTriNodes,
                               canonicalEdgeNodes, ncanonicalLine);
}

CanonicalTraceToCell
LineInTriangle::getCanonicalTrace(const int* edgeNodes, const int nEdgeNodes,
                                  const int* triNodes, const int nTriNodes)
{
  VARN_ASSERT(nEdgeNodes == 2);
  VARN_ASSERT(nTriNodes == 3);

  int canonicalNodes[2];
  CanonicalTraceToCell canonicalEdge =
      getCanonicalTraceLeft(edgeNodes, nEdgeNodes, triNodes, nTriNodes, canonicalNodes, 2);

  // For triangle nodes 7, 8, 9 and line (7, 9), node 8 is left out, so edge 1 has canonical nodes
  // (9, 7); the line runs against them and the result is {1, -1}.
  if (edgeNodes[0] == canonicalNodes[0] && edgeNodes[1] == canonicalNodes[1])
    return canonicalEdge;

  if (edgeNodes[0] == canonicalNodes[1] && edgeNodes[1] == canonicalNodes[0])
    return CanonicalTraceToCell(canonicalEdge.trace, -1);

  // A line with a foreign node ends here: (7, 20) in triangle 7, 8, 9 also selects edge 1, but
  // matches (9, 7) in neither order.
  std::printf("edge = (%d,%d), tri = (%d,%d,%d)\n", edgeNodes[0], edgeNodes[1],
              triNodes[0], triNodes[1], triNodes[2]);
  VARN_DEVELOPER_EXCEPTION("Cannot find Line Triangle canonical orientation");
}

CanonicalTraceToCell
LineInTriangle::getCanonicalTrace(const std::vector<int>& edgeNodes, const std::vector<int>& triNodes)
{
  return getCanonicalTrace(edgeNodes.data(), (int)edgeNodes.size(), triNodes.data(), (int)triNodes.size());
}

// On edge 1 with orientation -1, sRefTrace = 0.25 gives sigma = 0.75 and the point (0, 0.25),
// measured from node 0 towards node 2.
void
LineInTriangle::eval(const CanonicalTraceToCell& canonicalEdge, const Real& sRefTrace,
                     Real& sRefCell, Real& tRefCell)
{
  // sigma runs from the canonical edge's first node (0) to its second (1)
  const Real sigma = canonicalEdge.orientation >= 0 ? sRefTrace : 1 - sRefTrace;

  switch (canonicalEdge.trace)
  {
  case 0:
    sRefCell = 1 - sigma;
    tRefCell = sigma;
    break;
  case 1:
    sRefCell = 0;
    tRefCell = 1 - sigma;
    break;
  case 2:
    sRefCell = sigma;
    tRefCell = 0;
    break;
  default:
    VARN_DEVELOPER_EXCEPTION("Unexpected canonicalEdge.trace = %d", canonicalEdge.trace);
  }
}

void
LineInTriangle::eval(const CanonicalTraceToCell& canonicalEdge,
                     const DLA::VectorS<1, Real>& sRefTrace, DLA::VectorS<2, Real>& sRefCell)
{
  eval(canonicalEdge, sRefTrace[0], sRefCell[0], sRefCell[1]);
}

void
LineInTriangle::eval(const CanonicalTraceToCell& canonicalEdge,
                     const QuadraturePoint<TopoD1>& pointTrace, QuadratureCellTracePoint<TopoD2>& pointCell)
{
  TraceToCellTools::setPointRecord(canonicalEdge, pointTrace, pointCell);

  eval(canonicalEdge, pointTrace.ref, pointCell.ref);
}

} // namespace VARN
