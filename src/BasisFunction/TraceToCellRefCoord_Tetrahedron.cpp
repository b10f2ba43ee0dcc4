// Triangle traces (faces) of tetrahedron cells.
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"

#include "BasisFunction/TraceToCellRefCoord_Tools.h"
#include "tools/VARNException.h"

namespace VARN
{

// Identifies a triangle as a face of a tetrahedron, works out how its nodes are turned or mirrored
// against the canonical face, and uses that pair to carry edges and points from the triangle to
// the cell. The face follows from the node left out, and the orientation from a search through the
// permutation tables. getCellEdge and eval encode the same permutations as arithmetic and as
// switch cases, so tables, formula and cases must change together. A separate orientation query
// compares two triangles by the same tables without needing a cell.
typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> TriangleInTet;

// The order within a row fixes which nodes get the weights sigma and tau in eval, and which edges
// stand in the same row of TraceEdges.
const int TriangleInTet::TraceNodes[4][3] = { {1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1} };
// Entry j is the canonical position of triangle node j. These rows are rotations and the negative
// ones mirror images; in both tables row r starts with r, so the size of an orientation minus 1 is
// the canonical position of the triangle's first node.
const int TriangleInTet::OrientPos[3][3] = { {0, 1, 2}, {1, 2, 0}, {2, 0, 1} };
const int TriangleInTet::OrientNeg[3][3] = { {0, 2, 1}, {1, 0, 2}, {2, 1, 0} };
// Read with TraceNodes, the table numbers the tetrahedron edges by node pairs: 0 is 2-3, 1 is 3-1,
// 2 is 1-2, 3 is 0-2, 4 is 0-3 and 5 is 0-1. Each edge appears in the rows of the two faces that
// share it.
const int TriangleInTet::TraceEdges[4][3] = { {0, 1, 2}, {0, 3, 4}, {1, 4, 5}, {2, 5, 3} };

// Expects triNodes to be a face of the tetrahedron: the search stops at the first cell node left
// out and does not test the rest. getCanonicalTrace catches a foreign node through its orientation
// search.
CanonicalTraceToCell
TriangleInTet::getCanonicalTraceLeft(const int* triNodes, const int nTriNodes,
                                     const int* tetNodes, const int nTetNodes,
                                     int* canonicalTri, const int ncanonicalTri)
{
  VARN_ASSERT(nTriNodes == 3);
  VARN_ASSERT(nTetNodes == 4);
  VARN_ASSERT(ncanonicalTri == 3);

  // The face is opposite the first tetrahedron node that is not a triangle node.
  const int canonicalFace = TraceToCellTools::firstNodeNotIn(tetNodes, 4, triNodes, 3);
  // All four cell nodes can be among three triangle nodes only if the cell repeats a node; -1
  // would then index before the table.
  VARN_ASSERT(canonicalFace != -1);

  TraceToCellTools::gatherNodes(tetNodes, TraceNodes[canonicalFace], canonicalTri);

  return CanonicalTraceToCell(canonicalFace, 1);
}

CanonicalTraceToCell
TriangleInTet::getCanonicalTraceLeft(const std::vector<int>& triNodes,
                                     const int* tetNodes, const int nTetNodes,
                                     int* canonicalTri, const int ncanonicalTri)
{
  return getCanonicalTraceLeft(triNodes.data(), (int)triNodes.size(), tetNodes, nTetNodes,
                               canonicalTri, ncanonicalTri);
}

CanonicalTraceToCell
TriangleInTet::getCanonicalTraceLeft(const std::vector<int>& triNodes, const std::vector<int>& tetNodes,
                                     int* canonicalTri, const int ncanonicalTri)
{
  return getCanonicalTraceLeft(triNodes.data(), (int)triNodes.size(), tetNodes.data(), (int)tetNodes.size(),
                               canonicalTri, ncanonicalTri);
}

// For cell nodes 10, 11, 12, 13 and triangle (13, 11, 10), node 12 is left out, so the face is 2
// with canonical nodes (10, 11, 13). The triangle lists them as positions 2, 1, 0, the third
// negative row, giving {2, -3}.
CanonicalTraceToCell
TriangleInTet::getCanonicalTrace(const int* triNodes, const int nTriNodes,
                                 const int* tetNodes, const int nTetNodes)
{
  VARN_ASSERT(nTriNodes == 3);
  VARN_ASSERT(nTetNodes == 4);

  int canonicalTri[3];
  const CanonicalTraceToCell canonicalFace =
      getCanonicalTraceLeft(triNodes, nTriNodes, tetNodes, nTetNodes, canonicalTri, 3);

  const int orientation = TraceToCellTools::findOrientation(triNodes, canonicalTri, OrientPos, OrientNeg);
  if (orientation != 0)
    return CanonicalTraceToCell(canonicalFace.trace, orientation);

  VARN_DEVELOPER_EXCEPTION(TraceToCellTools::noTraceOrientationText("Triangle Tet", "Triangle", triNodes, 3,
                                                                    canonicalFace.trace, canonicalTri,
                                                                    "Tet", tetNodes, 4));
}

CanonicalTraceToCell
TriangleInTet::getCanonicalTrace(const int* triNodes, const int nTriNodes, const std::vector<int>& tetNodes)
{
  return getCanonicalTrace(triNodes, nTriNodes, tetNodes.data(), (int)tetNodes.size());
}

CanonicalTraceToCell
TriangleInTet::getCanonicalTrace(const std::vector<int>& triNodes, const std::vector<int>& tetNodes)
{
  return getCanonicalTrace(triNodes.data(), (int)triNodes.size(), tetNodes.data(), (int)tetNodes.size());
}

int
TriangleInTet::getCellEdge(const CanonicalTraceToCell& canonicalFace, const int edge)
{
  // A face or edge number outside the tables would read past them.
  VARN_ASSERT(canonicalFace.trace >= 0 && canonicalFace.trace < 4);
  VARN_ASSERT(edge >= 0 && edge < 3);

  const int orientation = canonicalFace.orientation;
  int canonicalEdge;
  // Both formulas give entry 'edge' of the matching orientation row, since a face edge carries the
  // number of the node opposite it. For face 1, orientation -2 and edge 0, (2 + 2 - 0) % 3 = 1
  // selects tetrahedron edge 3. The negative branch never takes the remainder of a negative
  // number, as its smallest operand is 1.
  if (orientation >= 1 && orientation <= 3)
    canonicalEdge = (edge + orientation - 1) % 3;
  else if (orientation >= -3 && orientation <= -1)
    canonicalEdge = (2 - orientation - edge) % 3;
  else
    VARN_DEVELOPER_EXCEPTION("Cannot find Tet edge for given Triangle orientation.\n");

  return TraceEdges[canonicalFace.trace][canonicalEdge];
}

// First turns the triangle's own coordinates into weights on the canonical nodes, then places
// those on the cell's axes. For face 3, orientation 2 and (0.2, 0.3), sigma is 0.5 and tau 0.2,
// which gives (0.2, 0.5, 0).
void
TriangleInTet::eval(const CanonicalTraceToCell& canonicalFace,
                    const Real& sRefTrace, const Real& tRefTrace,
                    Real& sRefCell, Real& tRefCell, Real& uRefCell)
{
  // Copying the inputs first, and writing outputs only from sigma and tau, keeps the result right
  // even if an output refers to the same variable as an input.
  const Real s = sRefTrace, t = tRefTrace;

  // (sigma, tau): the weights of the face's canonical nodes 1 and 2
  Real sigma, tau;
  switch (canonicalFace.orientation)
  {
  case 1:  sigma = s;         tau = t;         break;
  case 2:  sigma = 1 - s - t; tau = s;         break;
  case 3:  sigma = t;         tau = 1 - s - t; break;
  case -1: sigma = t;         tau = s;         break;
  case -2: sigma = 1 - s - t; tau = t;         break;
  case -3: sigma = s;         tau = 1 - s - t; break;
  default:
    // Unlike the edge maps, orientation 0 is rejected here, because it selects no permutation.
    VARN_DEVELOPER_EXCEPTION("Unknown orientation = %d", canonicalFace.orientation);
  }

  switch (canonicalFace.trace)
  {
  case 0:
    sRefCell = 1 - sigma - tau;
    tRefCell = sigma;
    uRefCell = tau;
    break;
  case 1:
    sRefCell = 0;
    tRefCell = tau;
    uRefCell = sigma;
    break;
  case 2:
    sRefCell = sigma;
    tRefCell = 0;
    uRefCell = tau;
    break;
  case 3:
    sRefCell = tau;
    tRefCell = sigma;
    uRefCell = 0;
    break;
  default:
    VARN_DEVELOPER_EXCEPTION("Unexpected canonicalFace.trace = %d", canonicalFace.trace);
  }
}

void
TriangleInTet::eval(const CanonicalTraceToCell& canonicalFace,
                    const DLA::VectorS<2, Real>& sRefTrace, DLA::VectorS<3, Real>& sRefCell)
{
  eval(canonicalFace, sRefTrace[0], sRefTrace[1], sRefCell[0], sRefCell[1], sRefCell[2]);
}

void
TriangleInTet::eval(const CanonicalTraceToCell& canonicalFace,
                    const QuadraturePoint<TopoD2>& pointTrace, QuadratureCellTracePoint<TopoD3>& pointCell)
{
  TraceToCellTools::setPointRecord(canonicalFace, pointTrace, pointCell);

  eval(canonicalFace, pointTrace.ref, pointCell.ref);
}

// Triangle (5, 6, 4) against canonical (4, 5, 6) has positions 1, 2, 0, the second positive row,
// so the result is 2.
int
CanonicalOrientation<Triangle, TopoD3>::get(const int* triNodes, const int nTriNodes,
                                            const int* canonicalTriNodes, const int nCanonicalTriNodes)
{
  VARN_ASSERT(nTriNodes == 3);
  VARN_ASSERT(nCanonicalTriNodes == 3);

  const int orientation = TraceToCellTools::findOrientation(triNodes, canonicalTriNodes,
                                                            TriangleInTet::OrientPos, TriangleInTet::OrientNeg);
  if (orientation != 0) return orientation;

  VARN_DEVELOPER_EXCEPTION(TraceToCellTools::noOrientationText("Triangle", "Triangle", triNodes, canonicalTriNodes, 3));
}

int
CanonicalOrientation<Triangle, TopoD3>::get(const std::vector<int>& triNodes,
                                            const std::vector<int>& canonicalTriNodes)
{
  return get(triNodes.data(), (int)triNodes.size(), canonicalTriNodes.data(), (int)canonicalTriNodes.size());
}

} // namespace VARN
