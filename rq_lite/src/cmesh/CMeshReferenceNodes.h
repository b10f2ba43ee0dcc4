// The reference coordinates of the local nodes of every element type, and the fixed
// local tables of the linear types: the edges of the linear faces and cells and the faces
// of the linear cells. Reference elements lie in the unit interval, square or cube with a
// corner at the origin: the triangle (0,0), (1,0), (0,1); the tetrahedron on the unit
// axes; the pyramid over the unit square with its apex (0,0,1); the prism, the triangle
// extruded over 0 <= z <= 1; the unit square and cube. The higher-order tables are not
// held here: the element bases derive them from these by reference coordinates.
#ifndef RQ_SRC_CMESH_CMESHREFERENCENODES_H
#define RQ_SRC_CMESH_CMESHREFERENCENODES_H

#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

struct CMeshReferenceNode
{
  double x, y, z;
};

// The nodes of a type in local order, written out in `nodes`, or false for a type without
// a table (then `count` is 0).
bool CMeshReferenceNodes_Of(CMeshElement::Type type, CMeshReferenceNode* nodes, int* count);

// A linear sub-element of a linear element: its type (Edge2, Tri3 or Quad4) and corners.
struct CMeshLinearPart
{
  CMeshElement::Type type;
  int corners[4];
};

// The edges of a linear face or cell type (Tri3, Quad4, Tet4, Pyra5, Prism6, Hex8), in
// order; false with count 0 for any other type.
bool CMeshLinearEdges_Of(CMeshElement::Type type, CMeshLinearPart const** edges, int* count);

// The faces of a linear cell type (Tet4, Pyra5, Prism6, Hex8), in order; false with count
// 0 for any other type.
bool CMeshLinearFaces_Of(CMeshElement::Type type, CMeshLinearPart const** faces, int* count);

} // namespace RQ

#endif
