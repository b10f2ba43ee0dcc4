// The boundary line tables of the ten face types and their lookup. Each table is the
// closed loop through the type's boundary nodes in order, so it is written as that node
// sequence; types with centre nodes share the table of the type without them.
#include "rq/cmesh/CMeshFaceLine.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// The closed loop n0 -> n1 -> ... -> n(N-1) -> n0, its first line marked.
template<std::size_t N>
constexpr std::array<CMeshFaceLine, N> Loop(std::array<int, N> const& nodes)
{
  std::array<CMeshFaceLine, N> lines{};
  for (std::size_t k = 0; k < N; ++k)
    lines[k] = CMeshFaceLine{nodes[k], nodes[(k + 1) % N], k == 0};
  return lines;
}

constexpr std::array<CMeshFaceLine, 3> tri3Lines = Loop<3>({{0, 1, 2}});
constexpr std::array<CMeshFaceLine, 6> tri6Lines = Loop<6>({{0, 3, 1, 4, 2, 5}});
constexpr std::array<CMeshFaceLine, 9> tri9Lines = Loop<9>({{0, 3, 4, 1, 5, 6, 2, 7, 8}});
constexpr std::array<CMeshFaceLine, 4> quad4Lines = Loop<4>({{0, 1, 2, 3}});
constexpr std::array<CMeshFaceLine, 8> quad8Lines = Loop<8>({{0, 4, 1, 5, 2, 6, 3, 7}});
constexpr std::array<CMeshFaceLine, 12> quad12Lines = Loop<12>({{0, 4, 5, 1, 6, 7, 2, 8, 9, 3, 10, 11}});

struct LineTable
{
  CMeshElement::Type type;
  CMeshFaceLine const* rows;
  int count;
};

template<std::size_t N>
LineTable Table(CMeshElement::Type type, std::array<CMeshFaceLine, N> const& rows)
{
  return LineTable{type, rows.data(), int(N)};
}

} // namespace

std::array<CMeshFaceLine, 3> const CMeshFaceLine::_tri3_Lines = tri3Lines;
std::array<CMeshFaceLine, 6> const CMeshFaceLine::_tri6_Lines = tri6Lines;
std::array<CMeshFaceLine, 6> const CMeshFaceLine::_tri7_Lines = tri6Lines;
std::array<CMeshFaceLine, 9> const CMeshFaceLine::_tri9_Lines = tri9Lines;
std::array<CMeshFaceLine, 9> const CMeshFaceLine::_tri13_Lines = tri9Lines;
std::array<CMeshFaceLine, 4> const CMeshFaceLine::_quad4_Lines = quad4Lines;
std::array<CMeshFaceLine, 8> const CMeshFaceLine::_quad8_Lines = quad8Lines;
std::array<CMeshFaceLine, 8> const CMeshFaceLine::_quad9_Lines = quad8Lines;
std::array<CMeshFaceLine, 12> const CMeshFaceLine::_quad12_Lines = quad12Lines;
std::array<CMeshFaceLine, 12> const CMeshFaceLine::_quad16_Lines = quad12Lines;

bool CMeshFaceLine::CMeshSheetFace_Inquire_Lines(CMeshElement::Type type, CMeshFaceLine const** lines, int* count)
{
  LineTable const tables[] = {
    Table(CMeshElement::Tri3, _tri3_Lines),     Table(CMeshElement::Tri6, _tri6_Lines),
    Table(CMeshElement::Tri7, _tri7_Lines),     Table(CMeshElement::Tri9, _tri9_Lines),
    Table(CMeshElement::Tri13, _tri13_Lines),   Table(CMeshElement::Quad4, _quad4_Lines),
    Table(CMeshElement::Quad8, _quad8_Lines),   Table(CMeshElement::Quad9, _quad9_Lines),
    Table(CMeshElement::Quad12, _quad12_Lines), Table(CMeshElement::Quad16, _quad16_Lines),
  };
  for (LineTable const& table : tables)
    if (table.type == type)
    {
      *lines = table.rows;
      *count = table.count;
      return true;
    }
  ErrorLogger::LogError(
    CharString::Sprintf("INTERNAL ERROR:  CMeshFaceLine::CMeshSheetFace_Inquire_Lines:  %s not supported!\n",
                        CMeshElement::Type_Inquire_Description(type)));
  *lines = nullptr;
  *count = 0;
  return true;
}

} // namespace RQ
