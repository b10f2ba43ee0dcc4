// Node traces of line cells: the canonical node of a trace node and its line coordinate.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_LINE_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_LINE_H

#include "BasisFunction/TraceToCellRefCoord.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Node trace k of a line is the end opposite line node k: trace 0 at s = 1, trace 1 at s = 0.
template<>
struct TraceToCellRefCoord<Node, TopoD1, Line>
{
  static const int TraceNodes[2][1];

  static CanonicalTraceToCell getCanonicalTrace(const int* nodeNodes, const int nNodeNodes,
                                                const int* lineNodes, const int nLineNodes);

  // Also writes the line's node of the trace into canonicalNode.
  static CanonicalTraceToCell getCanonicalTraceLeft(const int* nodeNodes, const int nNodeNodes,
                                                    const int* lineNodes, const int nLineNodes,
                                                    int* canonicalNode, const int ncanonicalNode);

  static void eval(const CanonicalTraceToCell& canonicalNode, Real& sRefCell);
  static void eval(const CanonicalTraceToCell& canonicalNode,
                   const DLA::VectorS<1, Real>& sRefTrace, DLA::VectorS<1, Real>& sRefCell);
  static void eval(const CanonicalTraceToCell& canonicalNode,
                   const QuadraturePoint<TopoD0>& pointTrace, QuadratureCellTracePoint<TopoD1>& pointCell);
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_LINE_H
