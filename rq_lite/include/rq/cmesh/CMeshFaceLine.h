// CMeshFaceLine: one straight line of the boundary of a face type, between two
// consecutive boundary nodes, by the face's local node numbers. The lines of a face type
// form one closed counter-clockwise loop through all its boundary nodes, beginning at node
// 0 along the edge from corner 0 to corner 1; only the first line of a table has
// startsLoop_ set. They serve integration along a face boundary.
//
// The ten tables (one per face type: Tri3, Tri6, Tri7, Tri9, Tri13, Quad4, Quad8, Quad9,
// Quad12, Quad16) are constant data, filled when the library is loaded; they are never
// changed and need no destruction. Callers keep the pointer handed out and never change
// the rows. Any thread may read them at any time.
//
// The lookup of the topology edge under a line of a compressed sheet face comes with the
// compressed sheet face.
#ifndef RQ_CMESH_CMESHFACELINE_H
#define RQ_CMESH_CMESHFACELINE_H

#include <array>

#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

struct CMeshFaceLine
{
  int vertex0_;     // local node where the line starts
  int vertex1_;     // local node where the line ends
  bool startsLoop_; // true for the first line of a table only

  // The line table of a face type and its length; always true, so callers test the
  // count. Any other type logs "INTERNAL ERROR:  CMeshFaceLine::CMeshSheetFace_Inquire_Lines:
  // %s not supported!\n" (the type's description) and hands out null and 0.
  static bool CMeshSheetFace_Inquire_Lines(CMeshElement::Type type, CMeshFaceLine const** lines, int* count);

  static std::array<CMeshFaceLine, 3> const _tri3_Lines;
  static std::array<CMeshFaceLine, 6> const _tri6_Lines;
  static std::array<CMeshFaceLine, 6> const _tri7_Lines;
  static std::array<CMeshFaceLine, 9> const _tri9_Lines;
  static std::array<CMeshFaceLine, 9> const _tri13_Lines;
  static std::array<CMeshFaceLine, 4> const _quad4_Lines;
  static std::array<CMeshFaceLine, 8> const _quad8_Lines;
  static std::array<CMeshFaceLine, 8> const _quad9_Lines;
  static std::array<CMeshFaceLine, 12> const _quad12_Lines;
  static std::array<CMeshFaceLine, 12> const _quad16_Lines;
};

} // namespace RQ

#endif
