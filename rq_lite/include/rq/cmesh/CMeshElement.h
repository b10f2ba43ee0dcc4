// The compressed meshes of the RQ library (rq/cmesh) keep the edges, faces and cells of a
// mesh sheet, string or region as compact higher-order element records evaluated through
// Lagrange bases. This first header of the folder holds the element types every record
// names; the folder also holds the element bases with their process-wide cache, the
// local tables of the face and cell types and the element records. It sits above the mesh
// topology that the records compress (rq/mesh) and uses it and the folders below it.
//
// CMeshElement: the element-type enumeration and its static queries; the class has no
// instances. The numeric values are stored data (one unsigned byte in records, files and
// statistics) and must never change. Families occupy fixed decades: edges 10-12, triangles
// 20-24, quadrilaterals 30-34, tetrahedra 40-43, pyramids 50-53, prisms 60-63, hexahedra
// 80-83; the first value of a decade is the family's linear member. NoType (0) marks a
// record that holds no element. The super-types 100-126 are family filters and statistics
// labels only: they have no nodes, degree or linear counterpart. Every other value is a
// non-member.
//
// Local node order of every type: corners, then the edge nodes edge by edge (from the
// edge's first corner on), then the single mid-cell node where the type has one, then the
// face nodes.
//
// Errors: no query fails hard. A value outside a query's domain logs an error through
// ErrorLogger ("CMeshElement::Type_Inquire_<query>:  Unknown element type %d\n") and the
// caller receives 0 (NoType for type results). NoType is answered silently with 0 by the
// node-count, degree and linear-equivalent queries, so loops over records skip empty ones.
//
// Threads: the queries read constant tables only and may run on any thread at any time.
#ifndef RQ_CMESH_CMESHELEMENT_H
#define RQ_CMESH_CMESHELEMENT_H

namespace RQ
{

class CMeshElement
{
public:
  enum Type : unsigned char
  {
    NoType = 0,
    Edge2 = 10,
    Edge3 = 11,
    Edge4 = 12,
    Tri3 = 20,
    Tri6 = 21,
    Tri7 = 22,
    Tri9 = 23,
    Tri13 = 24,
    Quad4 = 30,
    Quad8 = 31,
    Quad9 = 32,
    Quad12 = 33,
    Quad16 = 34,
    Tet4 = 40,
    Tet10 = 41,
    Tet14 = 42,
    Tet15 = 43,
    Pyra5 = 50,
    Pyra13 = 51,
    Pyra18 = 52,
    Pyra19 = 53,
    Prism6 = 60,
    Prism15 = 61,
    Prism20 = 62,
    Prism21 = 63,
    Hex8 = 80,
    Hex20 = 81,
    Hex26 = 82,
    Hex27 = 83,
    AnyEdge = 100,
    AnyFace = 110,
    AnyTri = 111,
    AnyQuad = 112,
    AnyCell = 120,
    AnyTet = 121,
    AnyPyra = 122,
    AnyPrism = 123,
    AnyHex = 124,
    AnyElement = 126
  };

  // The kind of each local node, with the codes of the mesh vertices' non-linear type:
  // 0 corner, 1 mid-edge, 2 mid-face, 3 mid-cell.
  enum NonLinearType : unsigned char
  {
    NonLinear_None = 0,
    NonLinear_MidEdge = 1,
    NonLinear_MidFace = 2,
    NonLinear_MidCell = 3
  };

  // The largest node count of any type: room enough for every node-code query.
  static constexpr int maxNumVertices = 27;

  CMeshElement() = delete;

  // The type's name ("Tri6", or "Edge", "Tri", ..., "Element" for the super-types). NoType
  // and every non-member log "CMeshElement::Type_Inquire_Description:  Unknown element
  // type %d\n" and give "UnknownCMeshElementType".
  static char const* Type_Inquire_Description(Type type);
  // The number of local nodes. NoType gives 0 silently; every other value without nodes
  // (super-types included) logs "CMeshElement::Type_Inquire_NumVertices:  Unknown element
  // type %d\n" and gives 0.
  static int Type_Inquire_NumVertices(Type type);
  // The first value of the type's decade (Edge2, Tri3, Quad4, Tet4, Pyra5, Prism6, Hex8).
  // NoType gives NoType silently; any other value without one logs "CMeshElement::
  // Type_Inquire_LinearEquivalent:  Unknown element type %d\n" and gives NoType.
  static Type Type_Inquire_LinearEquivalent(Type type);
  // Writes the code of every local node into out[0 .. nodes-1] (maxNumVertices entries
  // always suffice). NoType and every value without nodes log "CMeshElement::
  // Type_Inquire_NonLinearVertices:  Unknown element type %d\n" and write nothing.
  static void Type_Inquire_NonLinearVertices(Type type, NonLinearType* out);
  // The polynomial degree. NoType gives 0 silently; every other value without one logs
  // the node-count query's message ("CMeshElement::Type_Inquire_NumVertices:  Unknown
  // element type %d\n") and gives 0.
  static int Type_Inquire_Degree(Type type);
  // The parameter dimension by value range alone, without messages: 1 for 1-19, 2 for
  // 20-39, 3 for 40-99, 0 otherwise (NoType and the super-types included).
  static int Type_Inquire_Dimension(Type type);
};

// The type of the edges that bound an element, given the type of its linear element's
// edges (Edge2 in practice): linearEdge itself for degree 1, Edge3 for degree 2 and Edge4
// for degree 3. An element without a degree logs "INTERNAL ERROR:
// CMeshElementType_Inquire_BoundingEdgeType:  Unknown element %s!\n", a non-Edge2 linear
// edge of a higher-order element "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingEdgeType:
// Unknown linear edge element %s!\n" (the descriptions of the types); both give NoType.
// Serves the element bases.
CMeshElement::Type CMeshElementType_Inquire_BoundingEdgeType(CMeshElement::Type element,
                                                              CMeshElement::Type linearEdge);

// The type of the faces of a cell whose linear faces are of type linearFace (Tri3 or
// Quad4): unchanged for Tet4, Pyra5, Prism6 and Hex8; Tri6 or Quad8 for Tet10, Pyra13,
// Prism15 and Hex20; Tri7 or Quad9 for the other cell types. Another cell type logs
// "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingFaceType:  Unknown cell element %s!\n",
// another linear face type "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingFaceType:
// Unknown linear face element %s!\n"; both give NoType.
CMeshElement::Type CMeshElementType_Inquire_BoundingFaceType(CMeshElement::Type cell,
                                                              CMeshElement::Type linearFace);

} // namespace RQ

#endif
