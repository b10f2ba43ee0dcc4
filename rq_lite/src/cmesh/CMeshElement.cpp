// The element-type queries of CMeshElement and the bounding edge and face types, all read
// from one constant table of the types: description, degree, node count, linear
// equivalent, face types (for cells) and the node codes as runs.
#include "rq/cmesh/CMeshElement.h"

#include <array>

#include "CMeshElementTypes.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

typedef CMeshElement E;

// `count` consecutive local nodes with one code.
struct NodeRun
{
  int count;
  E::NonLinearType code;
};

constexpr E::NonLinearType corner = E::NonLinear_None;
constexpr E::NonLinearType midEdge = E::NonLinear_MidEdge;
constexpr E::NonLinearType midFace = E::NonLinear_MidFace;
constexpr E::NonLinearType midCell = E::NonLinear_MidCell;

// The counts in codes must add up to numVertices, since one query reports the number of nodes and
// another writes one code per node. In the Tet15 row the runs give 4 + 6 + 1 + 4 = 15.
struct TypeRow
{
  E::Type type;
  char const* description;
  bool element;             // false for the super-types
  int degree;
  int numVertices;
  E::Type linear;
  // A cell row fills both columns, even where the shape has no such face, as with Quad9 in the
  // Tet14 row. CMeshElementType_Inquire_BoundingFaceType takes a triFace of NoType to mean "not a
  // cell", so a Hex row without Tri3, Tri6 or Tri7 here would be refused.
  E::Type triFace, quadFace; // the faces of a cell type; NoType for the others
  // The runs follow the local node order. Runs that a row leaves out are zero-initialised, and a
  // count of 0 writes nothing.
  NodeRun codes[4];
};

// The corner run comes first in every element row, and its length equals the node count of the
// linear equivalent. Where there is a midCell run it precedes midFace: in Hex27, nodes 0 to 7 are
// corners, 8 to 19 edge nodes, 20 the cell node and 21 to 26 the face nodes.
constexpr TypeRow typeRows[] = {
  {E::Edge2, "Edge2", true, 1,  2, E::Edge2, E::NoType, E::NoType, {{2, corner}}},
  {E::Edge3, "Edge3", true, 2,  3, E::Edge2, E::NoType, E::NoType, {{2, corner}, {1, midEdge}}},
  {E::Edge4, "Edge4", true, 3,  4, E::Edge2, E::NoType, E::NoType, {{2, corner}, {2, midEdge}}},
  {E::Tri3, "Tri3", true, 1,  3, E::Tri3, E::NoType, E::NoType, {{3, corner}}},
  {E::Tri6, "Tri6", true, 2,  6, E::Tri3, E::NoType, E::NoType, {{3, corner}, {3, midEdge}}},
  {E::Tri7, "Tri7", true, 2,  7, E::Tri3, E::NoType, E::NoType, {{3, corner}, {3, midEdge}, {1, midFace}}},
  {E::Tri9, "Tri9", true, 3,  9, E::Tri3, E::NoType, E::NoType, {{3, corner}, {6, midEdge}}},
  {E::Tri13, "Tri13", true, 3, 13, E::Tri3, E::NoType, E::NoType, {{3, corner}, {6, midEdge}, {4, midFace}}},
  {E::Quad4, "Quad4", true, 1,  4, E::Quad4, E::NoType, E::NoType, {{4, corner}}},
  {E::Quad8, "Quad8", true, 2,  8, E::Quad4, E::NoType, E::NoType, {{4, corner}, {4, midEdge}}},
  {E::Quad9, "Quad9", true, 2,  9, E::Quad4, E::NoType, E::NoType, {{4, corner}, {4, midEdge}, {1, midFace}}},
  {E::Quad12, "Quad12", true, 3, 12, E::Quad4, E::NoType, E::NoType, {{4, corner}, {8, midEdge}}},
  {E::Quad16, "Quad16", true, 3, 16, E::Quad4, E::NoType, E::NoType, {{4, corner}, {8, midEdge}, {4, midFace}}},
  {E::Tet4, "Tet4", true, 1,  4, E::Tet4, E::Tri3, E::Quad4, {{4, corner}}},
  {E::Tet10, "Tet10", true, 2, 10, E::Tet4, E::Tri6, E::Quad8, {{4, corner}, {6, midEdge}}},
  {E::Tet14, "Tet14", true, 2, 14, E::Tet4, E::Tri7, E::Quad9, {{4, corner}, {6, midEdge}, {4, midFace}}},
  {E::Tet15, "Tet15", true, 2, 15, E::Tet4, E::Tri7, E::Quad9, {{4, corner}, {6, midEdge}, {1, midCell}, {4, midFace}}},
  {E::Pyra5, "Pyra5", true, 1,  5, E::Pyra5, E::Tri3, E::Quad4, {{5, corner}}},
  {E::Pyra13, "Pyra13", true, 2, 13, E::Pyra5, E::Tri6, E::Quad8, {{5, corner}, {8, midEdge}}},
  {E::Pyra18, "Pyra18", true, 2, 18, E::Pyra5, E::Tri7, E::Quad9, {{5, corner}, {8, midEdge}, {5, midFace}}},
  {E::Pyra19, "Pyra19", true, 2, 19, E::Pyra5, E::Tri7, E::Quad9, {{5, corner}, {8, midEdge}, {1, midCell}, {5, midFace}}},
  {E::Prism6, "Prism6", true, 1,  6, E::Prism6, E::Tri3, E::Quad4, {{6, corner}}},
  {E::Prism15, "Prism15", true, 2, 15, E::Prism6, E::Tri6, E::Quad8, {{6, corner}, {9, midEdge}}},
  {E::Prism20, "Prism20", true, 2, 20, E::Prism6, E::Tri7, E::Quad9, {{6, corner}, {9, midEdge}, {5, midFace}}},
  {E::Prism21, "Prism21", true, 2, 21, E::Prism6, E::Tri7, E::Quad9, {{6, corner}, {9, midEdge}, {1, midCell}, {5, midFace}}},
  {E::Hex8, "Hex8", true, 1,  8, E::Hex8, E::Tri3, E::Quad4, {{8, corner}}},
  {E::Hex20, "Hex20", true, 2, 20, E::Hex8, E::Tri6, E::Quad8, {{8, corner}, {12, midEdge}}},
  {E::Hex26, "Hex26", true, 2, 26, E::Hex8, E::Tri7, E::Quad9, {{8, corner}, {12, midEdge}, {6, midFace}}},
  {E::Hex27, "Hex27", true, 2, 27, E::Hex8, E::Tri7, E::Quad9, {{8, corner}, {12, midEdge}, {1, midCell}, {6, midFace}}},
  {E::AnyEdge, "Edge", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyFace, "Face", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyTri, "Tri", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyQuad, "Quad", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyCell, "Cell", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyTet, "Tet", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyPyra, "Pyra", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyPrism, "Prism", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyHex, "Hex", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
  {E::AnyElement, "Element", false, 0, 0, E::NoType, E::NoType, E::NoType, {}},
};

constexpr int numTypeRows = sizeof(typeRows) / sizeof(typeRows[0]);

// The row of every byte value, -1 where the value has none.
constexpr std::array<signed char, 256> Build_RowIndex()
{
  std::array<signed char, 256> index{};
  // The braces above set every entry to 0, which is the valid row of Edge2, so the entries must be
  // set to -1 before the rows are entered.
  for (int v = 0; v < 256; ++v)
    index[v] = -1;
  // Row numbers are stored as signed char, which holds 0 to 127, so the 39 rows fit with room to
  // grow. If two rows had the same type value, the later one would win.
  for (int r = 0; r < numTypeRows; ++r)
    index[typeRows[r].type] = static_cast<signed char>(r);
  return index;
}

// Being constexpr, the index is built at compile time, and a row whose type value lies outside 0
// to 255 stops the build.
constexpr std::array<signed char, 256> rowIndex = Build_RowIndex();

TypeRow const* Row(E::Type type)
{
  // The subscript is not range-checked, so the numeric value of type must lie between 0 and 255.
  // Within that range a value without a row gives null.
  int const r = rowIndex[type];
  return r < 0 ? nullptr : &typeRows[r];
}

// The row of an element type (not a super-type), or null.
TypeRow const* ElementRow(E::Type type)
{
  TypeRow const* row = Row(type);
  // Super-types have a row only for their description. Hiding them here makes the numeric queries
  // treat them like values that have no row, so their zero counts are never taken for real data.
  return row && row->element ? row : nullptr;
}

void Log_UnknownType(char const* query, E::Type type)
{
  ErrorLogger::LogError(CharString::Sprintf("CMeshElement::%s:  Unknown element type %d\n", query, int(type)));
}

} // namespace

// Nothing is logged here, so a caller can probe a value before using the queries that report
// unknown types.
bool CMeshElementType_IsElement(CMeshElement::Type type)
{
  return ElementRow(type) != nullptr;
}

// The lookup goes through Row, so super-types have a description too: AnyTet gives "Tet". NoType
// has no row and is logged here, although the numeric queries accept it silently. The result
// points to a string literal and must not be freed.
char const* CMeshElement::Type_Inquire_Description(Type type)
{
  if (TypeRow const* row = Row(type))
    return row->description;
  Log_UnknownType("Type_Inquire_Description", type);
  return "UnknownCMeshElementType";
}

int CMeshElement::Type_Inquire_NumVertices(Type type)
{
  if (TypeRow const* row = ElementRow(type))
    return row->numVertices;
  // NoType is an accepted input that quietly has 0 nodes. A super-type or a value without a row
  // also gives 0, but is logged.
  if (type != NoType)
    Log_UnknownType("Type_Inquire_NumVertices", type);
  return 0;
}

// A linear type is its own equivalent, so repeating the query changes nothing: Hex27 gives Hex8,
// and Hex8 gives Hex8.
CMeshElement::Type CMeshElement::Type_Inquire_LinearEquivalent(Type type)
{
  if (TypeRow const* row = ElementRow(type))
    return row->linear;
  if (type != NoType)
    Log_UnknownType("Type_Inquire_LinearEquivalent", type);
  return NoType;
}

// The caller's buffer needs room for Type_Inquire_NumVertices(type) codes. For anything but an
// element type, NoType included, the buffer is left untouched and an error is logged.
void CMeshElement::Type_Inquire_NonLinearVertices(Type type, NonLinearType* out)
{
  TypeRow const* row = ElementRow(type);
  if (!row)
  {
    Log_UnknownType("Type_Inquire_NonLinearVertices", type);
    return;
  }
  for (NodeRun const& run : row->codes)
    for (int k = 0; k < run.count; ++k)
      *out++ = run.code;
}

// Only element types have a degree above 0. CMeshElementType_Inquire_BoundingEdgeType relies on
// the 0 returned for all other values to reject them.
int CMeshElement::Type_Inquire_Degree(Type type)
{
  if (TypeRow const* row = ElementRow(type))
    return row->degree;
  if (type != NoType)
    Log_UnknownType("Type_Inquire_NumVertices", type);
  return 0;
}

// The dimension comes from the numeric range of the value and not from the table, so a value in a
// range gets a dimension even if it has no row, and nothing is logged. Values outside the three
// ranges give 0, which CMeshElementBasis treats as unsupported.
int CMeshElement::Type_Inquire_Dimension(Type type)
{
  if (type >= 1 && type <= 19)
    return 1;
  if (type >= 20 && type <= 39)
    return 2;
  if (type >= 40 && type <= 99)
    return 3;
  return 0;
}

CMeshElement::Type CMeshElementType_Inquire_BoundingEdgeType(CMeshElement::Type element,
                                                              CMeshElement::Type linearEdge)
{
  // The edges of an element of degree d are the edge type of degree d.
  static constexpr E::Type edgeOfDegree[] = {E::NoType, E::NoType, E::Edge3, E::Edge4};
  int const degree = E::Type_Inquire_Degree(element);
  // A linear element has linear edges, so the given edge type is handed back as it is, before the
  // check that it is Edge2.
  if (degree == 1)
    return linearEdge;
  if (degree < 1 || degree > 3)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("INTERNAL ERROR:  CMeshElementType_Inquire_BoundingEdgeType:  Unknown element %s!\n",
                          E::Type_Inquire_Description(element)));
    return E::NoType;
  }
  if (linearEdge != E::Edge2)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingEdgeType:  Unknown linear edge element %s!\n",
      E::Type_Inquire_Description(linearEdge)));
    return E::NoType;
  }
  // Degrees 0 and 1 have returned above, so only the last two entries are read: Hex20 of degree 2
  // gives Edge3, and Quad12 of degree 3 gives Edge4.
  return edgeOfDegree[degree];
}

CMeshElement::Type CMeshElementType_Inquire_BoundingFaceType(CMeshElement::Type cell,
                                                              CMeshElement::Type linearFace)
{
  TypeRow const* row = ElementRow(cell);
  // Edge and face types do have a row, so the null test alone would let them through; their
  // triFace of NoType marks them as no cell.
  if (!row || row->triFace == E::NoType)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("INTERNAL ERROR:  CMeshElementType_Inquire_BoundingFaceType:  Unknown cell element %s!\n",
                          E::Type_Inquire_Description(cell)));
    return E::NoType;
  }
  // The face type has face nodes just when the cell has them: for Quad4, Prism15 gives Quad8 and
  // Prism20 gives Quad9. Whether the cell's shape really has a face of the asked kind is not
  // checked.
  if (linearFace == E::Tri3)
    return row->triFace;
  if (linearFace == E::Quad4)
    return row->quadFace;
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingFaceType:  Unknown linear face element %s!\n",
    E::Type_Inquire_Description(linearFace)));
  return E::NoType;
}

} // namespace RQ
