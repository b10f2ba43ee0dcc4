// Quadrilateral traces (faces) of hexahedron cells: the canonical face and orientation of
// a face, and face coordinates in the hexahedron.
#ifndef VARN_BASISFUNCTION_TRACETOCELLREFCOORD_HEXAHEDRON_H
#define VARN_BASISFUNCTION_TRACETOCELLREFCOORD_HEXAHEDRON_H

#include <vector>

#include "BasisFunction/TraceToCellRefCoord.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

// Faces z = 0, y = 0, x = 1, y = 1, x = 0, z = 1, each counter-clockwise seen from outside.
template<>
struct TraceToCellRefCoord<Quad, TopoD3, Hex>
{
  // Entries are local positions 0 to 7 in the hexahedron's node list, not mesh node numbers; they
  // are used to index hexNodes.
  static const int TraceNodes[6][4];
  // The four cyclic shifts of the corners, which keep the sense of turning. Row 0 is the identity,
  // orientation +1.
  static const int OrientPos[4][4];
  // The four orders that go round the opposite way, one for each starting corner. Row 0 keeps
  // corner 0 and swaps corners 1 and 3, orientation -1.
  static const int OrientNeg[4][4];

  // {face, +1}; writes the hexahedron's four nodes of the face, in canonical order.
  static CanonicalTraceToCell getCanonicalTraceLeft(const int* quadNodes, const int nQuadNodes,
                                                    const int* hexNodes, const int nHexNodes,
                                                    int* canonicalQuad, const int nCanonicalQuad);
  // The vector's length becomes the node count, so a wrong length meets the same assertion as in
  // the pointer version.
  static CanonicalTraceToCell getCanonicalTraceLeft(const std::vector<int>& quadNodes,
                                                    const int* hexNodes, const int nHexNodes,
                                                    int* canonicalQuad, const int nCanonicalQuad);
  // canonicalQuad stays a caller-owned buffer and needs room for four nodes.
  static CanonicalTraceToCell getCanonicalTraceLeft(const std::vector<int>& quadNodes,
                                                    const std::vector<int>& hexNodes,
                                                    int* canonicalQuad, const int nCanonicalQuad);

  // {face, orientation}
  static CanonicalTraceToCell getCanonicalTrace(const int* quadNodes, const int nQuadNodes,
                                                const int* hexNodes, const int nHexNodes);
  // Forwards to the pointer version, so the hexahedron vector must hold exactly eight nodes.
  static CanonicalTraceToCell getCanonicalTrace(const int* quadNodes, const int nQuadNodes,
                                                const std::vector<int>& hexNodes);
  static CanonicalTraceToCell getCanonicalTrace(const std::vector<int>& quadNodes,
                                                const std::vector<int>& hexNodes);

  // Needs a trace of 0 to 5 and an orientation of 1 to 4 or -1 to -4; other values throw, 0
  // included.
  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const Real& sRefTrace, const Real& tRefTrace,
                   Real& sRefCell, Real& tRefCell, Real& uRefCell);
  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const DLA::VectorS<2, Real>& sRefTrace, DLA::VectorS<3, Real>& sRefCell);
  // Also fills the record of the cell point from the trace point before mapping its coordinates.
  static void eval(const CanonicalTraceToCell& canonicalFace,
                   const QuadraturePoint<TopoD2>& pointTrace, QuadratureCellTracePoint<TopoD3>& pointCell);
};

template<>
struct CanonicalOrientation<Quad, TopoD3>
{
  // Returns 1 to 4 or -1 to -4 and throws when the two lists do not match in one of those orders,
  // so callers never receive 0.
  static int get(const int* quadNodes, const int nQuadNodes,
                 const int* canonicalQuadNodes, const int nCanonicalQuadNodes);
  static int get(const std::vector<int>& quadNodes, const std::vector<int>& canonicalQuadNodes);
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_TRACETOCELLREFCOORD_HEXAHEDRON_H
