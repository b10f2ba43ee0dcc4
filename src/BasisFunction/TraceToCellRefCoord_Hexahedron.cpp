// Quadrilateral traces (faces) of hexahedron cells.
#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"

#include <sstream>

#include "BasisFunction/TraceToCellRefCoord_Tools.h"
#include "tools/VARNException.h"

namespace VARN
{

// Places a quadrilateral among the six faces of a hexahedron and carries points from the face's
// own coordinates into the cell. One finder matches the face by its node numbers and copies out
// the cell's ordering of it; the other builds on that result and compares the two orderings to get
// a signed orientation. The coordinate maps take the resulting pair, turn the point into the
// canonical frame of the face, then set that frame in the cell. The rows of the face table and the
// cases of the last switch must therefore stay in step.
typedef TraceToCellRefCoord<Quad, TopoD3, Hex> QuadInHex;

// A row starts at the corner that becomes (0, 0) of the face; its second entry gives the direction
// of sigma and its fourth that of tau. Row 3 goes from node 3 to node 7 along u and from node 3 to
// node 2 along s, hence u = sigma and s = tau in eval.
const int QuadInHex::TraceNodes[6][4] = { {0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5},
                                          {3, 7, 6, 2}, {0, 4, 7, 3}, {4, 5, 6, 7} };
const int QuadInHex::OrientPos[4][4] = { {0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2} };
const int QuadInHex::OrientNeg[4][4] = { {0, 3, 2, 1}, {1, 0, 3, 2}, {2, 1, 0, 3}, {3, 2, 1, 0} };

CanonicalTraceToCell
QuadInHex::getCanonicalTraceLeft(const int* quadNodes, const int nQuadNodes,
                                 const int* hexNodes, const int nHexNodes,
                                 int* canonicalQuad, const int nCanonicalQuad)
{
  VARN_ASSERT(nQuadNodes == 4);
  VARN_ASSERT(nHexNodes == 8);
  VARN_ASSERT(nCanonicalQuad == 4);

  // The first face all four of whose hexahedron nodes are quadrilateral nodes.
  const int canonicalFace = TraceToCellTools::firstTraceWithin(TraceNodes, hexNodes, quadNodes);

  // This test has to come before the gathering below, which uses the face as a row index.
  if (canonicalFace == -1)
  {
    std::ostringstream msg;
    msg << "Quad nodes do not make up a face of the hexahedron.\n";
    TraceToCellTools::writeNodeLine(msg, "Quad nodes = ", quadNodes, 4);
    TraceToCellTools::writeNodeLine(msg, "Hex nodes = ", hexNodes, 8);
    TraceToCellTools::writeCanonicalTraces(msg, "face", TraceNodes, hexNodes);
    VARN_DEVELOPER_EXCEPTION(msg.str());
  }

  // The nodes come from the hexahedron, so the result does not depend on the order in quadNodes.
  // With hexahedron nodes 10 to 17, the quad {15, 16, 12, 11} gives face 2 and canonicalQuad {11,
  // 12, 16, 15}.
  TraceToCellTools::gatherNodes(hexNodes, TraceNodes[canonicalFace], canonicalQuad);

  // Orientation 1 leaves coordinates unchanged in eval, so this pair suits a trace whose nodes are
  // taken in the order of canonicalQuad, not of quadNodes.
  return CanonicalTraceToCell(canonicalFace, 1);
}

CanonicalTraceToCell
QuadInHex::getCanonicalTraceLeft(const std::vector<int>& quadNodes,
                                 const int* hexNodes, const int nHexNodes,
                                 int* canonicalQuad, const int nCanonicalQuad)
{
  return getCanonicalTraceLeft(quadNodes.data(), (int)quadNodes.size(), hexNodes, nHexNodes,
                               canonicalQuad, nCanonicalQuad);
}

CanonicalTraceToCell
QuadInHex::getCanonicalTraceLeft(const std::vector<int>& quadNodes, const std::vector<int>& hexNodes,
                                 int* canonicalQuad, const int nCanonicalQuad)
{
  return getCanonicalTraceLeft(quadNodes.data(), (int)quadNodes.size(), hexNodes.data(), (int)hexNodes.size(),
                               canonicalQuad, nCanonicalQuad);
}

CanonicalTraceToCell
QuadInHex::getCanonicalTrace(const int* quadNodes, const int nQuadNodes,
                             const int* hexNodes, const int nHexNodes)
{
  VARN_ASSERT(nQuadNodes == 4);
  VARN_ASSERT(nHexNodes == 8);

  int canonicalQuad[4];
  const CanonicalTraceToCell canonicalFace =
      getCanonicalTraceLeft(quadNodes, nQuadNodes, hexNodes, nHexNodes, canonicalQuad, 4);

  // The search needs canonicalQuad already filled. {15, 16, 12, 11} against {11, 12, 16, 15} is
  // the last row of OrientNeg, orientation -4; 0 is left free to mean no match.
  const int orientation = TraceToCellTools::findOrientation(quadNodes, canonicalQuad, OrientPos, OrientNeg);
  if (orientation != 0)
    return CanonicalTraceToCell(canonicalFace.trace, orientation);

  // The right four nodes can still end here, because only 8 of their 24 orders go round the face.
  // {11, 16, 12, 15} fails, as 11 and 16 are diagonal corners.
  VARN_DEVELOPER_EXCEPTION(TraceToCellTools::noTraceOrientationText("Quad Hex", "Quad", quadNodes, 4,
                                                                    canonicalFace.trace, canonicalQuad,
                                                                    "Hex", hexNodes, 8));
}

CanonicalTraceToCell
QuadInHex::getCanonicalTrace(const int* quadNodes, const int nQuadNodes, const std::vector<int>& hexNodes)
{
  return getCanonicalTrace(quadNodes, nQuadNodes, hexNodes.data(), (int)hexNodes.size());
}

CanonicalTraceToCell
QuadInHex::getCanonicalTrace(const std::vector<int>& quadNodes, const std::vector<int>& hexNodes)
{
  return getCanonicalTrace(quadNodes.data(), (int)quadNodes.size(), hexNodes.data(), (int)hexNodes.size());
}

// Handling orientation and face one after the other takes 8 + 6 cases instead of 48. No output is
// written until both are known to be valid, so a throw leaves the results untouched.
void
QuadInHex::eval(const CanonicalTraceToCell& canonicalFace,
                const Real& sRefTrace, const Real& tRefTrace,
                Real& sRefCell, Real& tRefCell, Real& uRefCell)
{
  const Real s = sRefTrace, t = tRefTrace;

  // (sigma, tau): canonical node 1 at (1, 0), node 3 at (0, 1)
  Real sigma, tau;
  switch (canonicalFace.orientation)
  {
  case 1:  sigma = s;     tau = t;     break;
  case 2:  sigma = 1 - t; tau = s;     break;
  case 3:  sigma = 1 - s; tau = 1 - t; break;
  case 4:  sigma = t;     tau = 1 - s; break;
  case -1: sigma = t;     tau = s;     break;
  case -2: sigma = 1 - s; tau = t;     break;
  case -3: sigma = 1 - t; tau = 1 - s; break;
  case -4: sigma = s;     tau = 1 - t; break;
  default:
    VARN_DEVELOPER_EXCEPTION("Unknown orientation = %d", canonicalFace.orientation);
  }

  // The face fixes one cell coordinate at 0 or 1 and sigma and tau fill the other two. For face 2
  // with orientation -4, trace point (0, 0) becomes sigma = 0, tau = 1 and lands on (1, 0, 1).
  switch (canonicalFace.trace)
  {
  case 0: sRefCell = tau;   tRefCell = sigma; uRefCell = 0;     break;
  case 1: sRefCell = sigma; tRefCell = 0;     uRefCell = tau;   break;
  case 2: sRefCell = 1;     tRefCell = sigma; uRefCell = tau;   break;
  case 3: sRefCell = tau;   tRefCell = 1;     uRefCell = sigma; break;
  case 4: sRefCell = 0;     tRefCell = tau;   uRefCell = sigma; break;
  case 5: sRefCell = sigma; tRefCell = tau;   uRefCell = 1;     break;
  default:
    VARN_DEVELOPER_EXCEPTION("Unexpected canonicalFace.trace = %d", canonicalFace.trace);
  }
}

void
QuadInHex::eval(const CanonicalTraceToCell& canonicalFace,
                const DLA::VectorS<2, Real>& sRefTrace, DLA::VectorS<3, Real>& sRefCell)
{
  eval(canonicalFace, sRefTrace[0], sRefTrace[1], sRefCell[0], sRefCell[1], sRefCell[2]);
}

void
QuadInHex::eval(const CanonicalTraceToCell& canonicalFace,
                const QuadraturePoint<TopoD2>& pointTrace, QuadratureCellTracePoint<TopoD3>& pointCell)
{
  TraceToCellTools::setPointRecord(canonicalFace, pointTrace, pointCell);

  // Writing ref after the record is filled makes the mapped coordinates the final ones.
  eval(canonicalFace, pointTrace.ref, pointCell.ref);
}

int
CanonicalOrientation<Quad, TopoD3>::get(const int* quadNodes, const int nQuadNodes,
                                        const int* canonicalQuadNodes, const int nCanonicalQuadNodes)
{
  VARN_ASSERT(nQuadNodes == 4);
  VARN_ASSERT(nCanonicalQuadNodes == 4);

  // No face search takes place, so the caller must supply the canonical list of the right face,
  // for instance the one written by getCanonicalTraceLeft.
  const int orientation = TraceToCellTools::findOrientation(quadNodes, canonicalQuadNodes,
                                                            QuadInHex::OrientPos, QuadInHex::OrientNeg);
  if (orientation != 0) return orientation;

  VARN_DEVELOPER_EXCEPTION(TraceToCellTools::noOrientationText("Quad Hex", "Quad", quadNodes, canonicalQuadNodes, 4));
}

int
CanonicalOrientation<Quad, TopoD3>::get(const std::vector<int>& quadNodes,
                                        const std::vector<int>& canonicalQuadNodes)
{
  return get(quadNodes.data(), (int)quadNodes.size(), canonicalQuadNodes.data(), (int)canonicalQuadNodes.size());
}

} // namespace VARN
