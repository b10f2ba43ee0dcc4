// The triangle tables of the ten face types and their lookup. Tri6/Tri7, Tri9/Tri13,
// Quad8/Quad9 and Quad12/Quad16 share their boundary nodes but not their triangles: the
// types with centre nodes split the middle of the face around them.
#include "rq/cmesh/CMeshFaceTriangle.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Holds, for each face type, a fixed split into triangles over its local node numbers, and finds
// the split by type. The rows are ordered as strips: one made by Open starts a strip, and each
// made by Next shares an edge with the row before it. A lookup hands out a pointer into the static
// tables, so callers neither copy nor free the rows.
typedef CMeshFaceTriangle T;

// A triangle that opens a strip, and one that continues it; `boundary` is boundaryEdges_.
constexpr T Open(int a, int b, int c, unsigned char boundary) { return T{{a, b, c}, 2, boundary}; }
// The first two corners repeat an edge of the previous row (a, b, c), by turns (c, b) and (a, c),
// which keeps the winding the same. In `boundary`, bit 1 marks side a-b, bit 2 side b-c and bit 4
// side c-a as lying on the face's outline.
constexpr T Next(int a, int b, int c, unsigned char boundary) { return T{{a, b, c}, 0, boundary}; }

struct TriangleTable
{
  CMeshElement::Type type;
  T const* rows;
  int count;
};

// The count comes from the array size, so it follows the table when rows change.
template<std::size_t N>
TriangleTable Table(CMeshElement::Type type, std::array<T, N> const& rows)
{
  return TriangleTable{type, rows.data(), int(N)};
}

} // namespace

std::array<T, 1> const T::_tri3_Triangles = {{Open(0, 1, 2, 7)}};
// Row (0, 3, 5) has 5 = 1 + 4, since 0-3 and 5-0 are outline while 3-5 is inside; the next row
// starts with 5, 3.
std::array<T, 4> const T::_tri6_Triangles = {{
  Open(0, 3, 5, 5), Next(5, 3, 4, 0), Next(5, 4, 2, 6), Open(1, 4, 3, 5)
}};
std::array<T, 6> const T::_tri7_Triangles = {{
  Open(0, 3, 5, 5), Next(5, 3, 6, 0), Next(5, 6, 4, 0), Next(4, 6, 3, 0), Next(4, 3, 1, 6), Open(2, 5, 4, 5)
}};
std::array<T, 7> const T::_tri9_Triangles = {{
  Open(0, 3, 8, 5), Next(8, 3, 6, 0), Next(8, 6, 7, 4), Next(7, 6, 2, 6), Open(1, 5, 4, 5), Next(4, 5, 6, 2),
  Next(4, 6, 3, 4)
}};
// Three strips cover the face, with 5 + 5 + 5 = 15 rows.
std::array<T, 15> const T::_tri13_Triangles = {{
  Open(1, 5, 4, 5),  Next(4, 5, 10, 0),  Next(4, 10, 3, 4), Next(3, 10, 9, 0),  Next(3, 9, 0, 4),
  Open(5, 6, 10, 1), Next(10, 6, 11, 0), Next(10, 11, 9, 0), Next(9, 11, 12, 0), Next(9, 12, 0, 0),
  Open(6, 2, 11, 1), Next(11, 2, 7, 2),  Next(11, 7, 12, 0), Next(12, 7, 8, 2),  Next(12, 8, 0, 2)
}};
std::array<T, 2> const T::_quad4_Triangles = {{Open(0, 1, 3, 5), Next(3, 1, 2, 6)}};
std::array<T, 6> const T::_quad8_Triangles = {{
  Open(0, 4, 7, 5), Next(7, 4, 6, 0), Next(7, 6, 3, 6), Open(2, 6, 5, 5), Next(5, 6, 4, 0), Next(5, 4, 1, 6)
}};
std::array<T, 8> const T::_quad9_Triangles = {{
  Open(0, 4, 7, 5), Next(7, 4, 8, 0), Next(7, 8, 3, 4), Next(3, 8, 6, 4), Open(4, 1, 8, 1), Next(8, 1, 5, 2),
  Next(8, 5, 6, 0), Next(6, 5, 2, 6)
}};
std::array<T, 10> const T::_quad12_Triangles = {{
  Open(0, 4, 11, 5), Next(11, 4, 8, 0), Next(11, 8, 10, 4), Next(10, 8, 9, 2), Next(10, 9, 3, 6),
  Open(2, 8, 7, 5),  Next(7, 8, 4, 0),  Next(7, 4, 6, 4),   Next(6, 4, 5, 2),  Next(6, 5, 1, 6)
}};
// The strips have 6 rows each; nodes 12 to 15 are the inner ones, so no side between two of them
// is marked.
std::array<T, 18> const T::_quad16_Triangles = {{
  Open(0, 4, 11, 5),  Next(11, 4, 12, 0),  Next(11, 12, 10, 4), Next(10, 12, 15, 0), Next(10, 15, 3, 4),
  Next(3, 15, 9, 4),  Open(4, 5, 12, 1),   Next(12, 5, 13, 0),  Next(12, 13, 15, 0), Next(15, 13, 14, 0),
  Next(15, 14, 9, 0), Next(9, 14, 8, 4),   Open(5, 1, 13, 1),   Next(13, 1, 6, 2),   Next(13, 6, 14, 0),
  Next(14, 6, 7, 2),  Next(14, 7, 8, 0),   Next(8, 7, 2, 6)
}};

// An unsupported type is logged and shows in the null pointer and zero count, not in the result,
// which is true either way.
bool CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(CMeshElement::Type type, CMeshFaceTriangle const** triangles,
                                                         int* count)
{
  // Rebuilt on each call, but its rows point to the static arrays, so the pointer given out
  // outlives it.
  TriangleTable const tables[] = {
    Table(CMeshElement::Tri3, _tri3_Triangles),     Table(CMeshElement::Tri6, _tri6_Triangles),
    Table(CMeshElement::Tri7, _tri7_Triangles),     Table(CMeshElement::Tri9, _tri9_Triangles),
    Table(CMeshElement::Tri13, _tri13_Triangles),   Table(CMeshElement::Quad4, _quad4_Triangles),
    Table(CMeshElement::Quad8, _quad8_Triangles),   Table(CMeshElement::Quad9, _quad9_Triangles),
    Table(CMeshElement::Quad12, _quad12_Triangles), Table(CMeshElement::Quad16, _quad16_Triangles),
  };
  for (TriangleTable const& table : tables)
    if (table.type == type)
    {
      *triangles = table.rows;
      *count = table.count;
      return true;
    }
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles:  %s not supported!\n",
    CMeshElement::Type_Inquire_Description(type)));
  *triangles = nullptr;
  *count = 0;
  return true;
}

} // namespace RQ
