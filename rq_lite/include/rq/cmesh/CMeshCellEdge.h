// CMeshCellEdge: one edge of a cell type, as an edge element with all its nodes: Edge2 for
// Tet4, Pyra5, Prism6 and Hex8, Edge3 for the other cell types. vertices_ holds the cell's
// local node numbers, the two end nodes first, then the interior node; only the first
// (node count of type_) slots are meaningful, -1 marks a node the cell lacks.
//
// The edge list of a cell type is built once, inside the type's element basis
// (CMeshElementBasis): the linear types have fixed lists, the higher-order types take the
// list of their linear equivalent and find the nodes of each higher-order edge among their
// own by reference coordinates. The lists are shared and read-only; callers keep the
// pointer handed out, never a copy, and live as long as the process-wide basis mapper.
#ifndef RQ_CMESH_CMESHCELLEDGE_H
#define RQ_CMESH_CMESHCELLEDGE_H

#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

struct CMeshCellEdge
{
  int vertices_[4] = {-1, -1, -1, -1};
  CMeshElement::Type type_ = CMeshElement::NoType;

  // "Edge2 (3, 7)": the type's description, then the used slots in parentheses. A type
  // without nodes gives its description and " ()" after the type queries' messages.
  CharString ToCharString() const;

  // The edge list of a cell type, from its basis in CMeshElementBasisMapper::Singleton():
  // true with the list and its length; true with length 0 for a type that is not a cell
  // type (a value that is no element type first logs the messages of its new basis);
  // false with null and 0 when the mapper gives no basis.
  static bool CMeshCell_Inquire_CMeshCellEdges(CMeshElement::Type type, CMeshCellEdge const** edges,
                                               int* count);
};

} // namespace RQ

#endif
