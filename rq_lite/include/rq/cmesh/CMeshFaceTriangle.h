// CMeshFaceTriangle: one triangle of the triangulation of a face type by its nodes, by the
// face's local node numbers, counter-clockwise in the reference plane of the type. A
// type's triangles cover its reference triangle (area 1/2) or square (area 1) exactly
// once, use the centre nodes of Tri7, Tri13, Quad9 and Quad16, and are arranged in
// triangle strips: strip_ is 2 for the triangle that opens a strip and 0 for one that
// continues the strip of the triangle before it (sharing an edge with it). Within a strip
// over the node sequence s0, s1, s2, ... a triangle at even position is (s_i, s_i+1,
// s_i+2), one at odd position has its first two nodes exchanged. Bit k of boundaryEdges_
// (k = 0, 1, 2) is set when the triangle edge from vertices_[k] to vertices_[(k+1) mod 3]
// lies on the face boundary. The tables serve linearisation, area, evaluation at
// triangle-encoded parameters, triangulation and projection of compressed faces.
//
// The ten tables (one per face type) are constant data, filled when the library is
// loaded; they are never changed and need no destruction. Callers keep the pointer handed
// out and never change the rows. Any thread may read them at any time.
#ifndef RQ_CMESH_CMESHFACETRIANGLE_H
#define RQ_CMESH_CMESHFACETRIANGLE_H

#include <array>

#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

struct CMeshFaceTriangle
{
  int vertices_[3];
  unsigned char strip_;         // 2 opens a strip, 0 continues the strip of the triangle before
  unsigned char boundaryEdges_; // bit k: edge vertices_[k] -> vertices_[(k+1) mod 3] on the boundary

  // The triangle table of a face type and its length; always true, so callers test the
  // count. Any other type logs "INTERNAL ERROR:  CMeshFaceTriangle::
  // CMeshSheetFace_Inquire_Triangles:  %s not supported!\n" (the type's description) and
  // hands out null and 0.
  static bool CMeshSheetFace_Inquire_Triangles(CMeshElement::Type type, CMeshFaceTriangle const** triangles,
                                               int* count);

  static std::array<CMeshFaceTriangle, 1> const _tri3_Triangles;
  static std::array<CMeshFaceTriangle, 4> const _tri6_Triangles;
  static std::array<CMeshFaceTriangle, 6> const _tri7_Triangles;
  static std::array<CMeshFaceTriangle, 7> const _tri9_Triangles;
  static std::array<CMeshFaceTriangle, 15> const _tri13_Triangles;
  static std::array<CMeshFaceTriangle, 2> const _quad4_Triangles;
  static std::array<CMeshFaceTriangle, 6> const _quad8_Triangles;
  static std::array<CMeshFaceTriangle, 8> const _quad9_Triangles;
  static std::array<CMeshFaceTriangle, 10> const _quad12_Triangles;
  static std::array<CMeshFaceTriangle, 18> const _quad16_Triangles;
};

} // namespace RQ

#endif
