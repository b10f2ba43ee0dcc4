// CMeshCellFace: one bounding face of a cell type, as a face element with all its nodes:
// Tri3 or Quad4 for Tet4, Pyra5, Prism6 and Hex8; Tri6 or Quad8 for Tet10, Pyra13,
// Prism15 and Hex20; Tri7 or Quad9 for the others. vertices_ holds the cell's local node
// numbers in the face type's node order (corners, then the mid-edge nodes of the face's
// edges 0-1, 1-2, ..., last-0, then the face-centre node); only the first (node count of
// type_) slots are meaningful, -1 marks a node the cell lacks. Each face is ordered so that
// its right-hand normal (corner 0 to corner 1, then corner 2) points out of the cell.
//
// Lists are built and shared as those of CMeshCellEdge: once per cell type inside its
// element basis, read-only, alive as long as the process-wide basis mapper.
#ifndef RQ_CMESH_CMESHCELLFACE_H
#define RQ_CMESH_CMESHCELLFACE_H

#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

struct CMeshCellFace
{
  static constexpr int maxVertices = 16;

  int vertices_[maxVertices] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  CMeshElement::Type type_ = CMeshElement::NoType;

  // "Tri6 (3, 0, 1, 7, 4, 8)": the type's description, then the used slots in
  // parentheses. A type without nodes gives its description and " ()" after the type
  // queries' messages.
  CharString ToCharString() const;

  // The face list of a cell type; the same contract as
  // CMeshCellEdge::CMeshCell_Inquire_CMeshCellEdges.
  static bool CMeshCell_Inquire_CMeshCellFaces(CMeshElement::Type type, CMeshCellFace const** faces,
                                               int* count);
};

} // namespace RQ

#endif
