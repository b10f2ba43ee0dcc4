// Tetrahedron traces (faces) of pentatope cells: the canonical face and orientation of a
// face, the conversion of face coordinates to the canonical vertex order, and face
// coordinates in the pentatope.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_PENTATOPE_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_PENTATOPE_H

#include <vector>

#include "BasisFunction/TraceToCellRefCoord.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Face k is the face without pentatope node k. Orientations +1 to +12 are the even
// permutations of the four face vertices, -1 to -12 the odd ones.
template<>
struct TraceToCellRefCoord<Tet, TopoD4, Pentatope>
{
  static const int TraceNodes[5][4];
  static const int OrientPos[12][4];
  static const int OrientNeg[12][4];

  // {face, +1}; writes the pentatope's four nodes of the face, in canonical order.
  static CanonicalTraceToCell getCanonicalTraceLeft(const int* tetNodes, const int nTetNodes,
                                                    const int* pentatopeNodes, const int nPentatopeNodes,
                                                    int* canonicalTet, const int ncanonicalTet);
  static CanonicalTraceToCell getCanonicalTraceLeft(const std::vector<int>& tetNodes,
                                                    const int* pentatopeNodes, const int nPentatopeNodes,
                                                    int* canonicalTet, const int ncanonicalTet);
  static CanonicalTraceToCell getCanonicalTraceLeft(const std::vector<int>& tetNodes,
                                                    const std::vector<int>& pentatopeNodes,
                                                    int* canonicalTet, const int ncanonicalTet);

  // {face, orientation}
  static CanonicalTraceToCell getCanonicalTrace(const int* tetNodes, const int nTetNodes,
                                                const int* pentatopeNodes, const int nPentatopeNodes);
  static CanonicalTraceToCell getCanonicalTrace(const int* tetNodes, const int nTetNodes,
                                                const std::vector<int>& pentatopeNodes);
  static CanonicalTraceToCell getCanonicalTrace(const std::vector<int>& tetNodes,
                                                const std::vector<int>& pentatopeNodes);

  // Not available for pentatope faces.
  static int getCellEdge(const CanonicalTraceToCell& canonicalFace, const int edge);

  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const Real& sRefTrace, const Real& tRefTrace, const Real& uRefTrace,
                   Real& sRefCell, Real& tRefCell, Real& uRefCell, Real& vRefCell);
  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const DLA::VectorS<3, Real>& sRefTrace, DLA::VectorS<4, Real>& sRefCell);
  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const QuadraturePoint<TopoD3>& pointTrace, QuadratureCellTracePoint<TopoD4>& pointCell);
};

template<>
struct CanonicalOrientation<Tet, TopoD4>
{
  static int get(const int* tetNodes, const int nTetNodes,
                 const int* canonicalTetNodes, const int nCanonicalTetNodes);
  static int get(const std::vector<int>& tetNodes, const std::vector<int>& canonicalTetNodes);
};

// Coordinates (s, t, u) of a point of a tetrahedral trace, in the trace's own vertex
// order, converted to the coordinates (sc, tc, uc) in the face's canonical vertex order.
void mapTetTraceCoordsToCanonical(const Real& s, const Real& t, const Real& u, const int orientation,
                                  Real& sc, Real& tc, Real& uc);

} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_PENTATOPE_H
