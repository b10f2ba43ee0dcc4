// CMeshFaceEdge: one bounding edge of a face type, as an edge element with all its nodes.
// The lists of a face type are built once by the type's element basis (CMeshElementBasis)
// and live in the cached basis until process exit; a face type's list is the same for
// every face of that type.
//
// vertices_ holds the face's local node numbers of the edge in the edge type's order
// (first corner, second corner, then the interior nodes from the first corner on); only
// the first (node count of type_) slots are meaningful, -1 marks a node the face lacks.
//
// Threads: a plain value; the lists handed out by the bases are read-only.
#ifndef RQ_CMESH_CMESHFACEEDGE_H
#define RQ_CMESH_CMESHFACEEDGE_H

#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

struct CMeshFaceEdge
{
  int vertices_[4] = {-1, -1, -1, -1};
  CMeshElement::Type type_ = CMeshElement::NoType; // Edge2, Edge3 or Edge4

  // "Edge3 (0, 1, 3)": the type's description, then the used slots in parentheses. A type
  // without nodes gives its description and " ()" after the type queries' messages.
  CharString ToCharString() const;

  // The bounding-edge list of a face type, from its basis in
  // CMeshElementBasisMapper::Singleton(): true with the list and its length; true with
  // length 0 for a type that is not a face type (a value that is no element type first logs
  // the messages of its new basis); false with null and 0 when the mapper gives no basis.
  static bool CMeshFace_Inquire_CMeshFaceEdges(CMeshElement::Type type, CMeshFaceEdge const** edges, int* count);
};

} // namespace RQ

#endif
