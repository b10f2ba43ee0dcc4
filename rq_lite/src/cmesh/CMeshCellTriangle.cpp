// The triangle tables of the sixteen cell types and their lookup. The types with a
// mid-cell node (Tet15, Pyra19, Prism21, Hex27) number their face nodes one higher than
// the type without it (Tet14, Pyra18, Prism20, Hex26), so their tables are those tables
// with every node from the mid-cell node's number up raised by one.
#include "rq/cmesh/CMeshCellTriangle.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

typedef CMeshCellTriangle T;

constexpr T Open(int a, int b, int c) { return T{{a, b, c}, 2}; }
constexpr T Next(int a, int b, int c) { return T{{a, b, c}, 0}; }

// The table with every node number from `from` up raised by one.
template<std::size_t N>
constexpr std::array<T, N> Shifted(std::array<T, N> rows, int from)
{
  for (T& row : rows)
    for (int& v : row.vertices_)
      if (v >= from)
        ++v;
  return rows;
}

constexpr std::array<CMeshCellTriangle, 4> tet4Rows = {{
  Open(3, 0, 1), Next(1, 0, 2), Next(1, 2, 3), Open(0, 3, 2)
}};
constexpr std::array<CMeshCellTriangle, 16> tet10Rows = {{
  Open(3, 8, 9), Next(9, 8, 5), Next(9, 5, 2), Next(2, 5, 6), Next(2, 6, 9), Next(9, 6, 7),
  Next(9, 7, 3), Open(8, 1, 5), Next(5, 1, 4), Next(5, 4, 6), Next(6, 4, 0), Next(6, 0, 7),
  Open(1, 8, 4), Next(4, 8, 7), Next(4, 7, 0), Open(8, 3, 7)
}};
constexpr std::array<CMeshCellTriangle, 24> tet14Rows = {{
  Open(3, 7, 8), Next(8, 7, 13), Next(8, 13, 4), Next(4, 13, 7), Next(4, 7, 0), Open(1, 8, 4),
  Open(1, 4, 5), Next(5, 4, 10), Next(5, 10, 6), Next(6, 10, 4), Next(6, 4, 0), Open(2, 5, 6),
  Open(1, 5, 8), Next(8, 5, 11), Next(8, 11, 9), Next(9, 11, 5), Next(9, 5, 2), Open(3, 8, 9),
  Open(0, 7, 6), Next(6, 7, 12), Next(6, 12, 9), Next(9, 12, 7), Next(9, 7, 3), Open(2, 6, 9)
}};
constexpr std::array<CMeshCellTriangle, 6> pyra5Rows = {{
  Open(2, 1, 3), Next(3, 1, 0), Next(3, 0, 4), Next(4, 0, 1), Next(4, 1, 2), Open(2, 3, 4)
}};
constexpr std::array<CMeshCellTriangle, 22> pyra13Rows = {{
  Open(0, 8, 5), Next(5, 8, 6), Next(5, 6, 1), Open(2, 6, 7), Next(7, 6, 8), Next(7, 8, 3),
  Open(3, 8, 12), Next(12, 8, 9), Next(12, 9, 4), Open(0, 9, 8), Open(4, 9, 10), Next(10, 9, 5),
  Next(10, 5, 1), Open(0, 5, 9), Open(4, 10, 11), Next(11, 10, 6), Next(11, 6, 2), Open(1, 6, 10),
  Open(2, 7, 11), Next(11, 7, 12), Next(11, 12, 4), Open(3, 12, 7)
}};
constexpr std::array<CMeshCellTriangle, 32> pyra18Rows = {{
  Open(0, 8, 5), Next(5, 8, 13), Next(5, 13, 1), Next(1, 13, 6), Open(8, 3, 13), Next(13, 3, 7),
  Next(13, 7, 6), Next(6, 7, 2), Open(3, 8, 12), Next(12, 8, 14), Next(12, 14, 9), Next(9, 14, 8),
  Next(9, 8, 0), Open(4, 12, 9), Open(4, 9, 10), Next(10, 9, 16), Next(10, 16, 5), Next(5, 16, 9),
  Next(5, 9, 0), Open(1, 10, 5), Open(4, 10, 11), Next(11, 10, 15), Next(11, 15, 6),
  Next(6, 15, 10), Next(6, 10, 1), Open(2, 11, 6), Open(2, 7, 11), Next(11, 7, 17),
  Next(11, 17, 12), Next(12, 17, 7), Next(12, 7, 3), Open(4, 11, 12)
}};
constexpr std::array<CMeshCellTriangle, 8> prism6Rows = {{
  Open(1, 4, 0), Next(0, 4, 3), Next(0, 3, 2), Next(2, 3, 5), Next(2, 5, 1), Next(1, 5, 4),
  Open(1, 0, 2), Open(5, 3, 4)
}};
constexpr std::array<CMeshCellTriangle, 26> prism15Rows = {{
  Open(1, 6, 7), Next(7, 6, 8), Next(7, 8, 2), Open(0, 8, 6), Open(5, 14, 13), Next(13, 14, 12),
  Next(13, 12, 4), Open(3, 12, 14), Open(0, 6, 9), Next(9, 6, 12), Next(9, 12, 3), Open(4, 12, 10),
  Next(10, 12, 6), Next(10, 6, 1), Open(2, 8, 11), Next(11, 8, 14), Next(11, 14, 5),
  Open(3, 14, 9), Next(9, 14, 8), Next(9, 8, 0), Open(1, 7, 10), Next(10, 7, 13), Next(10, 13, 4),
  Open(5, 13, 11), Next(11, 13, 7), Next(11, 7, 2)
}};
constexpr std::array<CMeshCellTriangle, 36> prism20Rows = {{
  Open(1, 6, 7), Next(7, 6, 15), Next(7, 15, 8), Next(8, 15, 6), Next(8, 6, 0), Open(2, 7, 8),
  Open(5, 14, 13), Next(13, 14, 16), Next(13, 16, 12), Next(12, 16, 14), Next(12, 14, 3),
  Open(4, 13, 12), Open(0, 6, 9), Next(9, 6, 19), Next(9, 19, 3), Next(3, 19, 12), Open(6, 1, 19),
  Next(19, 1, 10), Next(19, 10, 12), Next(12, 10, 4), Open(2, 8, 11), Next(11, 8, 18),
  Next(11, 18, 5), Next(5, 18, 14), Open(8, 0, 18), Next(18, 0, 9), Next(18, 9, 14),
  Next(14, 9, 3), Open(1, 7, 10), Next(10, 7, 17), Next(10, 17, 4), Next(4, 17, 13),
  Open(7, 2, 17), Next(17, 2, 11), Next(17, 11, 13), Next(13, 11, 5)
}};
constexpr std::array<CMeshCellTriangle, 12> hex8Rows = {{
  Open(0, 3, 1), Next(1, 3, 2), Open(4, 5, 7), Next(7, 5, 6), Open(0, 1, 4), Next(4, 1, 5),
  Open(1, 2, 5), Next(5, 2, 6), Open(2, 3, 6), Next(6, 3, 7), Open(3, 0, 7), Next(7, 0, 4)
}};
constexpr std::array<CMeshCellTriangle, 36> hex20Rows = {{
  Open(0, 11, 8), Next(8, 11, 9), Next(8, 9, 1), Open(2, 9, 10), Next(10, 9, 11), Next(10, 11, 3),
  Open(4, 16, 19), Next(19, 16, 18), Next(19, 18, 7), Open(6, 18, 17), Next(17, 18, 16),
  Next(17, 16, 5), Open(0, 8, 12), Next(12, 8, 16), Next(12, 16, 4), Open(5, 16, 13),
  Next(13, 16, 8), Next(13, 8, 1), Open(1, 9, 13), Next(13, 9, 17), Next(13, 17, 5),
  Open(6, 17, 14), Next(14, 17, 9), Next(14, 9, 2), Open(2, 10, 14), Next(14, 10, 18),
  Next(14, 18, 6), Open(7, 18, 15), Next(15, 18, 10), Next(15, 10, 3), Open(3, 11, 15),
  Next(15, 11, 19), Next(15, 19, 7), Open(4, 19, 12), Next(12, 19, 11), Next(12, 11, 0)
}};
constexpr std::array<CMeshCellTriangle, 48> hex26Rows = {{
  Open(0, 11, 8), Next(8, 11, 20), Next(8, 20, 1), Next(1, 20, 9), Open(11, 3, 20),
  Next(20, 3, 10), Next(20, 10, 9), Next(9, 10, 2), Open(4, 16, 19), Next(19, 16, 21),
  Next(19, 21, 7), Next(7, 21, 18), Open(16, 5, 21), Next(21, 5, 17), Next(21, 17, 18),
  Next(18, 17, 6), Open(0, 8, 12), Next(12, 8, 24), Next(12, 24, 4), Next(4, 24, 16),
  Open(8, 1, 24), Next(24, 1, 13), Next(24, 13, 16), Next(16, 13, 5), Open(1, 9, 13),
  Next(13, 9, 23), Next(13, 23, 5), Next(5, 23, 17), Open(9, 2, 23), Next(23, 2, 14),
  Next(23, 14, 17), Next(17, 14, 6), Open(2, 10, 14), Next(14, 10, 25), Next(14, 25, 6),
  Next(6, 25, 18), Open(10, 3, 25), Next(25, 3, 15), Next(25, 15, 18), Next(18, 15, 7),
  Open(3, 11, 15), Next(15, 11, 22), Next(15, 22, 7), Next(7, 22, 19), Open(11, 0, 22),
  Next(22, 0, 12), Next(22, 12, 19), Next(19, 12, 4)
}};

struct TriangleTable
{
  CMeshElement::Type type;
  T const* rows;
  int count;
};

template<std::size_t N>
constexpr TriangleTable Table(CMeshElement::Type type, std::array<T, N> const& rows)
{
  return TriangleTable{type, rows.data(), int(N)};
}

} // namespace

std::array<T, 4> const T::_tet4_Triangles = tet4Rows;
std::array<T, 16> const T::_tet10_Triangles = tet10Rows;
std::array<T, 24> const T::_tet14_Triangles = tet14Rows;
std::array<T, 24> const T::_tet15_Triangles = Shifted(tet14Rows, 10);
std::array<T, 6> const T::_pyra5_Triangles = pyra5Rows;
std::array<T, 22> const T::_pyra13_Triangles = pyra13Rows;
std::array<T, 32> const T::_pyra18_Triangles = pyra18Rows;
std::array<T, 32> const T::_pyra19_Triangles = Shifted(pyra18Rows, 13);
std::array<T, 8> const T::_prism6_Triangles = prism6Rows;
std::array<T, 26> const T::_prism15_Triangles = prism15Rows;
std::array<T, 36> const T::_prism20_Triangles = prism20Rows;
std::array<T, 36> const T::_prism21_Triangles = Shifted(prism20Rows, 15);
std::array<T, 12> const T::_hex8_Triangles = hex8Rows;
std::array<T, 36> const T::_hex20_Triangles = hex20Rows;
std::array<T, 48> const T::_hex26_Triangles = hex26Rows;
std::array<T, 48> const T::_hex27_Triangles = Shifted(hex26Rows, 20);

bool CMeshCellTriangle::CMeshCell_Inquire_Triangles(CMeshElement::Type type, CMeshCellTriangle const** triangles,
                                                    int* count)
{
  TriangleTable const tables[] = {
    Table(CMeshElement::Tet4, _tet4_Triangles),       Table(CMeshElement::Tet10, _tet10_Triangles),
    Table(CMeshElement::Tet14, _tet14_Triangles),     Table(CMeshElement::Tet15, _tet15_Triangles),
    Table(CMeshElement::Pyra5, _pyra5_Triangles),     Table(CMeshElement::Pyra13, _pyra13_Triangles),
    Table(CMeshElement::Pyra18, _pyra18_Triangles),   Table(CMeshElement::Pyra19, _pyra19_Triangles),
    Table(CMeshElement::Prism6, _prism6_Triangles),   Table(CMeshElement::Prism15, _prism15_Triangles),
    Table(CMeshElement::Prism20, _prism20_Triangles), Table(CMeshElement::Prism21, _prism21_Triangles),
    Table(CMeshElement::Hex8, _hex8_Triangles),       Table(CMeshElement::Hex20, _hex20_Triangles),
    Table(CMeshElement::Hex26, _hex26_Triangles),     Table(CMeshElement::Hex27, _hex27_Triangles),
  };
  for (TriangleTable const& table : tables)
    if (table.type == type)
    {
      *triangles = table.rows;
      *count = table.count;
      return true;
    }
  ErrorLogger::LogError(
    CharString::Sprintf("INTERNAL ERROR:  CMeshCellTriangle::CMeshCell_Inquire_Triangles:  %s not supported!\n",
                        CMeshElement::Type_Inquire_Description(type)));
  *triangles = nullptr;
  *count = 0;
  return true;
}

} // namespace RQ
