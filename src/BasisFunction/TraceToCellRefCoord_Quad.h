// Line traces (edges) of quadrilateral cells: the canonical edge and direction of an
// edge, and its coordinate in the quadrilateral.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_QUAD_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_QUAD_H

#include <vector>

#include "BasisFunction/TraceToCellRefCoord.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Edge k runs from quadrilateral node k to node k + 1 (mod 4).
template<>
struct TraceToCellRefCoord<Line, TopoD2, Quad>
{
  static const int TraceNodes[4][2];
  static const int OrientNeg[1][2];

  // {edge, +1}; writes the quadrilateral's two nodes of the edge, in canonical order.
  static CanonicalTraceToCell getCanonicalTraceLeft(const int* edgeNodes, const int nEdgeNodes,
                                                    const int* quadNodes, const int nQuadNodes,
                                                    int* canonicalEdgeNodes, const int ncanonicalLine);
  static CanonicalTraceToCell getCanonicalTraceLeft(const std::vector<int>& edgeNodes,
                                                    const int* quadNodes, const int nQuadNodes,
                                                    int* canonicalEdgeNodes, const int ncanonicalLine);

  // {edge, +1 or -1}
  static CanonicalTraceToCell getCanonicalTrace(const int* edgeNodes, const int nEdgeNodes,
                                                const int* quadNodes, const int nQuadNodes);
  static CanonicalTraceToCell getCanonicalTrace(const std::vector<int>& edgeNodes,
                                                const std::vector<int>& quadNodes);

  static void eval(const CanonicalTraceToCell& canonicalEdge, const Real& sRefTrace,
                   Real& sRefCell, Real& tRefCell);
  static void eval(const CanonicalTraceToCell& canonicalEdge,
                   const DLA::VectorS<1, Real>& sRefTrace, DLA::VectorS<2, Real>& sRefCell);
  static void eval(const CanonicalTraceToCell& canonicalEdge,
                   const QuadraturePoint<TopoD1>& pointTrace, QuadratureCellTracePoint<TopoD2>& pointCell);
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_QUAD_H
