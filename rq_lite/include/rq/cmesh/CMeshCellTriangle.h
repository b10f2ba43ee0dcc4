// CMeshCellTriangle: one triangle of the boundary triangulation of a cell type, by the
// cell's local node numbers. Each type's triangles cover every bounding face with that
// face's own rows (Tri3 1, Quad4 2, Tri6 4, Tri7 6, Quad8 6, Quad9 8), oriented so that the
// right-hand normal (corner 0 to corner 1, then corner 2) points out of the cell, and are
// arranged in triangle strips: strip_ is 2 for the triangle that opens a strip and 0 for
// one that continues it. A continuing triangle at odd position in its strip has as corners
// the previous triangle's third and second corners, then a new node; at even position,
// the previous triangle's first and third corners, then a new node.
//
// The sixteen tables (one per cell type) are constant data, filled when the library is
// loaded; they are never changed and need no destruction. Callers keep the pointer handed
// out, never a copy, and never change the rows. Any thread may read them at any time.
#ifndef RQ_CMESH_CMESHCELLTRIANGLE_H
#define RQ_CMESH_CMESHCELLTRIANGLE_H

#include <array>

#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

struct CMeshCellTriangle
{
  int vertices_[3];
  unsigned char strip_; // 2 opens a strip, 0 continues the strip of the triangle before

  // The triangle table of a cell type and its length; always true. Any other type logs
  // "INTERNAL ERROR:  CMeshCellTriangle::CMeshCell_Inquire_Triangles:  %s not supported!\n"
  // (the type's description) and hands out null and 0.
  static bool CMeshCell_Inquire_Triangles(CMeshElement::Type type, CMeshCellTriangle const** triangles,
                                          int* count);

  static std::array<CMeshCellTriangle, 4> const _tet4_Triangles;
  static std::array<CMeshCellTriangle, 16> const _tet10_Triangles;
  static std::array<CMeshCellTriangle, 24> const _tet14_Triangles;
  static std::array<CMeshCellTriangle, 24> const _tet15_Triangles;
  static std::array<CMeshCellTriangle, 6> const _pyra5_Triangles;
  static std::array<CMeshCellTriangle, 22> const _pyra13_Triangles;
  static std::array<CMeshCellTriangle, 32> const _pyra18_Triangles;
  static std::array<CMeshCellTriangle, 32> const _pyra19_Triangles;
  static std::array<CMeshCellTriangle, 8> const _prism6_Triangles;
  static std::array<CMeshCellTriangle, 26> const _prism15_Triangles;
  static std::array<CMeshCellTriangle, 36> const _prism20_Triangles;
  static std::array<CMeshCellTriangle, 36> const _prism21_Triangles;
  static std::array<CMeshCellTriangle, 12> const _hex8_Triangles;
  static std::array<CMeshCellTriangle, 36> const _hex20_Triangles;
  static std::array<CMeshCellTriangle, 48> const _hex26_Triangles;
  static std::array<CMeshCellTriangle, 48> const _hex27_Triangles;
};

} // namespace RQ

#endif
