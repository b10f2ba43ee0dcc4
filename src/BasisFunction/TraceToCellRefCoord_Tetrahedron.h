// Triangle traces (faces) of tetrahedron cells: the canonical face and orientation of a
// face, the tetrahedron edge under a face edge, and face coordinates in the tetrahedron.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TETRAHEDRON_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TETRAHEDRON_H

#include <vector>

#include "BasisFunction/TraceToCellRefCoord.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Face k is opposite tetrahedron node k, listed counter-clockwise seen from outside.
template<>
struct TraceToCellRefCoord<Triangle, TopoD3, Tet>
{
  static const int TraceNodes[4][3];
  static const int OrientPos[3][3];
  static const int OrientNeg[3][3];
  // Row f: the tetrahedron edges under the edges 0, 1, 2 of face f (face edge i is
  // opposite the face's canonical node i).
  static const int TraceEdges[4][3];

  // {face, +1}; writes the tetrahedron's three nodes of the face, in canonical order.
  static CanonicalTraceToCell getCanonicalTraceLeft(const int* triNodes, const int nTriNodes,
                                                    const int* tetNodes, const int nTetNodes,
                                                    int* canonicalTri, const int ncanonicalTri);
  static CanonicalTraceToCell getCanonicalTraceLeft(const std::vector<int>& triNodes,
                                                    const int* tetNodes, const int nTetNodes,
                                                    int* canonicalTri, const int ncanonicalTri);
  static CanonicalTraceToCell getCanonicalTraceLeft(const std::vector<int>& triNodes,
                                                    const std::vector<int>& tetNodes,
                                                    int* canonicalTri, const int ncanonicalTri);

  // {face, orientation}
  static CanonicalTraceToCell getCanonicalTrace(const int* triNodes, const int nTriNodes,
                                                const int* tetNodes, const int nTetNodes);
  static CanonicalTraceToCell getCanonicalTrace(const int* triNodes, const int nTriNodes,
                                                const std::vector<int>& tetNodes);
  static CanonicalTraceToCell getCanonicalTrace(const std::vector<int>& triNodes,
                                                const std::vector<int>& tetNodes);

  // The tetrahedron edge under edge 'edge' (0 to 2) of the face element.
  static int getCellEdge(const CanonicalTraceToCell& canonicalFace, const int edge);

  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const Real& sRefTrace, const Real& tRefTrace,
                   Real& sRefCell, Real& tRefCell, Real& uRefCell);
  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const DLA::VectorS<2, Real>& sRefTrace, DLA::VectorS<3, Real>& sRefCell);
  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const QuadraturePoint<TopoD2>& pointTrace, QuadratureCellTracePoint<TopoD3>& pointCell);
};

template<>
struct CanonicalOrientation<Triangle, TopoD3>
{
  static int get(const int* triNodes, const int nTriNodes,
                 const int* canonicalTriNodes, const int nCanonicalTriNodes);
  static int get(const std::vector<int>& triNodes, const std::vector<int>& canonicalTriNodes);
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_TETRAHEDRON_H
