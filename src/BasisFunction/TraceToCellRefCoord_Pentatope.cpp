// Tetrahedron traces (faces) of pentatope cells.
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"

#include "BasisFunction/TraceToCellRefCoord_Tools.h"
#include "tools/VARNException.h"

namespace VARN
{

// Identifies a tetrahedron as one of the five faces of a pentatope and carries points of the face
// into the cell. The face is found from the pentatope node it lacks, and comparing the node orders
// then gives a signed orientation. That orientation is an index into the permutation tables, which
// the coordinate conversion reads back directly, so the finder and the conversion both depend on
// the row order. The maps first convert the point to canonical face coordinates and then expand
// those to the four cell coordinates.
typedef TraceToCellRefCoord<Tet, TopoD4, Pentatope> TetInPentatope;

const int TetInPentatope::TraceNodes[5][4] = { {1, 2, 4, 3}, {0, 2, 3, 4}, {0, 1, 4, 3},
                                               {0, 1, 2, 4}, {0, 1, 3, 2} };

// Even permutations of (0, 1, 2, 3) in lexicographic order.
const int TetInPentatope::OrientPos[12][4] = {
  {0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 3, 2, 0},
  {2, 0, 1, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 2, 1, 0} };

// Odd permutations of (0, 1, 2, 3) in lexicographic order.
const int TetInPentatope::OrientNeg[12][4] = {
  {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 3, 2, 1}, {1, 0, 2, 3}, {1, 2, 3, 0}, {1, 3, 0, 2},
  {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 3, 1, 0}, {3, 0, 1, 2}, {3, 1, 2, 0}, {3, 2, 0, 1} };

// Relies on the caller passing four nodes of this pentatope, because only the absent node is
// searched for and the remaining four are not compared. With pentatope nodes 20 to 24 and
// tetrahedron {20, 21, 23, 24}, node 22 at position 2 is absent, so the face is 2.
CanonicalTraceToCell
TetInPentatope::getCanonicalTraceLeft(const int* tetNodes, const int nTetNodes,
                                      const int* pentatopeNodes, const int nPentatopeNodes,
                                      int* canonicalTet, const int ncanonicalTet)
{
  VARN_ASSERT(nTetNodes == 4);
  VARN_ASSERT(nPentatopeNodes == 5);
  VARN_ASSERT(ncanonicalTet == 4);

  // The face is the one without the first pentatope node that is not a tetrahedron node.
  const int canonicalFace = TraceToCellTools::firstNodeNotIn(pentatopeNodes, 5, tetNodes, 4);
  // Fails when each pentatope node also occurs in the tetrahedron, which takes a repeated node
  // number; -1 must not reach the table lookup below.
  VARN_ASSERT(canonicalFace != -1);

  TraceToCellTools::gatherNodes(pentatopeNodes, TraceNodes[canonicalFace], canonicalTet);

  // Orientation 1 selects the identity row of OrientPos, so mapTetTraceCoordsToCanonical passes
  // the coordinates through unchanged.
  return CanonicalTraceToCell(canonicalFace, 1);
}

CanonicalTraceToCell
TetInPentatope::getCanonicalTraceLeft(const std::vector<int>& tetNodes,
                                      const int* pentatopeNodes, const int nPentatopeNodes,
                                      int* canonicalTet, const int ncanonicalTet)
{
  // The pointer version asserts the lengths, so vectors of the wrong size are not cut or padded
  // here.
  return getCanonicalTraceLeft(tetNodes.data(), (int)tetNodes.size(), pentatopeNodes, nPentatopeNodes,
                               canonicalTet, ncanonicalTet);
}

CanonicalTraceToCell
TetInPentatope::getCanonicalTraceLeft(const std::vector<int>& tetNodes, const std::vector<int>& pentatopeNodes,
                                      int* canonicalTet, const int ncanonicalTet)
{
  return getCanonicalTraceLeft(tetNodes.data(), (int)tetNodes.size(),
                               pentatopeNodes.data(), (int)pentatopeNodes.size(), canonicalTet, ncanonicalTet);
}

CanonicalTraceToCell
TetInPentatope::getCanonicalTrace(const int* tetNodes, const int nTetNodes,
                                  const int* pentatopeNodes, const int nPentatopeNodes)
{
  VARN_ASSERT(nTetNodes == 4);
  VARN_ASSERT(nPentatopeNodes == 5);

  int canonicalTet[4];
  const CanonicalTraceToCell canonicalFace =
      getCanonicalTraceLeft(tetNodes, nTetNodes, pentatopeNodes, nPentatopeNodes, canonicalTet, 4);

  // This comparison also confirms that the tetrahedron really has the nodes of the chosen face,
  // which the search by absent node leaves open.
  const int orientation = TraceToCellTools::findOrientation(tetNodes, canonicalTet, OrientPos, OrientNeg);
  if (orientation != 0)
    return CanonicalTraceToCell(canonicalFace.trace, orientation);

  // The two tables together hold all 24 orders of four vertices, so with distinct nodes this is
  // reached only if the node sets differ, not because of an unusual order.
  VARN_DEVELOPER_EXCEPTION(TraceToCellTools::noTraceOrientationText("Pentatope Tet", "Tet", tetNodes, 4,
                                                                    canonicalFace.trace, canonicalTet,
                                                                    "Pentatope", pentatopeNodes, 5));
}

CanonicalTraceToCell
TetInPentatope::getCanonicalTrace(const int* tetNodes, const int nTetNodes, const std::vector<int>& pentatopeNodes)
{
  return getCanonicalTrace(tetNodes, nTetNodes, pentatopeNodes.data(), (int)pentatopeNodes.size());
}

CanonicalTraceToCell
TetInPentatope::getCanonicalTrace(const std::vector<int>& tetNodes, const std::vector<int>& pentatopeNodes)
{
  return getCanonicalTrace(tetNodes.data(), (int)tetNodes.size(), pentatopeNodes.data(), (int)pentatopeNodes.size());
}

int
TetInPentatope::getCellEdge(const CanonicalTraceToCell&, const int)
{
  VARN_DEVELOPER_EXCEPTION("implement");
}

// Treats the point as a weighted mean of the four vertices: reordering the vertices only reorders
// the weights, so one table lookup replaces 24 separate formulas. For orientation 2 the row is {0,
// 2, 3, 1}; the point (0.1, 0.2, 0.3) has weights {0.4, 0.1, 0.2, 0.3} and gives sc = 0.2, tc =
// 0.3, uc = 0.1.
void
mapTetTraceCoordsToCanonical(const Real& s, const Real& t, const Real& u, const int orientation,
                             Real& sc, Real& tc, Real& uc)
{
  // Orientations count from 1 in both directions while rows count from 0, hence the shift by one:
  // 12 reads OrientPos[11] and -12 reads OrientNeg[11]. Zero fits neither range and throws, so
  // perm is set whenever the code below runs.
  const int* perm;
  if (orientation >= 1 && orientation <= 12)
    perm = TetInPentatope::OrientPos[orientation - 1];
  else if (orientation >= -12 && orientation <= -1)
    perm = TetInPentatope::OrientNeg[-orientation - 1];
  else
    VARN_DEVELOPER_EXCEPTION("Unexpected orientation %d", orientation);

  // the barycentric weights of the trace's vertices 0 to 3
  const Real w[4] = { 1 - s - t - u, s, t, u };

  // canonical vertex c sits at trace vertex perm[c]
  sc = w[perm[1]];
  tc = w[perm[2]];
  // The weight of canonical vertex 0 is not returned, as it is 1 - sc - tc - uc.
  uc = w[perm[3]];
}

void
TetInPentatope::eval(const CanonicalTraceToCell& canonicalFace,
                     const Real& sRefTrace, const Real& tRefTrace, const Real& uRefTrace,
                     Real& sRefCell, Real& tRefCell, Real& uRefCell, Real& vRefCell)
{
  // Locals hold the converted point, so a bad orientation throws before any cell coordinate is
  // written.
  Real sc, tc, uc;
  mapTetTraceCoordsToCanonical(sRefTrace, tRefTrace, uRefTrace, canonicalFace.orientation, sc, tc, uc);

  // On faces 1 to 4 one cell coordinate is zero: s, t, u and v in that order. Face 0 lies opposite
  // the origin, where the four coordinates add up to 1, so s is computed as the remainder.
  switch (canonicalFace.trace)
  {
  case 0: sRefCell = 1 - sc - tc - uc; tRefCell = sc; uRefCell = tc; vRefCell = uc; break;
  case 1: sRefCell = 0;  tRefCell = sc; uRefCell = uc; vRefCell = tc; break;
  case 2: sRefCell = sc; tRefCell = 0;  uRefCell = tc; vRefCell = uc; break;
  case 3: sRefCell = sc; tRefCell = uc; uRefCell = 0;  vRefCell = tc; break;
  case 4: sRefCell = sc; tRefCell = tc; uRefCell = uc; vRefCell = 0;  break;
  default:
    VARN_DEVELOPER_EXCEPTION("Unexpected canonicalFace.trace = %d", canonicalFace.trace);
  }
}

void
TetInPentatope::eval(const CanonicalTraceToCell& canonicalFace,
                     const DLA::VectorS<3, Real>& sRefTrace, DLA::VectorS<4, Real>& sRefCell)
{
  eval(canonicalFace, sRefTrace[0], sRefTrace[1], sRefTrace[2],
       sRefCell[0], sRefCell[1], sRefCell[2], sRefCell[3]);
}

void
TetInPentatope::eval(const CanonicalTraceToCell& canonicalFace,
                     const QuadraturePoint<TopoD3>& pointTrace, QuadratureCellTracePoint<TopoD4>& pointCell)
{
  TraceToCellTools::setPointRecord(canonicalFace, pointTrace, pointCell);

  // Runs after the record is filled, so ref ends up with the mapped coordinates.
  eval(canonicalFace, pointTrace.ref, pointCell.ref);
}

// Serves callers that already hold the canonical node list: it compares orders without looking for
// a face, and yields 1 to 12 or -1 to -12.
int
CanonicalOrientation<Tet, TopoD4>::get(const int* tetNodes, const int nTetNodes,
                                       const int* canonicalTetNodes, const int nCanonicalTetNodes)
{
  VARN_ASSERT(nTetNodes == 4);
  VARN_ASSERT(nCanonicalTetNodes == 4);

  const int orientation = TraceToCellTools::findOrientation(tetNodes, canonicalTetNodes,
                                                            TetInPentatope::OrientPos, TetInPentatope::OrientNeg);
  // Zero is the search's sign for no match and is turned into an exception, so it is never
  // returned as an orientation.
  if (orientation != 0) return orientation;

  VARN_DEVELOPER_EXCEPTION(TraceToCellTools::noOrientationText("Tet", "Tet", tetNodes, canonicalTetNodes, 4));
}

int
CanonicalOrientation<Tet, TopoD4>::get(const std::vector<int>& tetNodes,
                                       const std::vector<int>& canonicalTetNodes)
{
  return get(tetNodes.data(), (int)tetNodes.size(), canonicalTetNodes.data(), (int)canonicalTetNodes.size());
}

} // namespace VARN
