// The canonical trace DOF maps of Lagrange elements: formulas for lines, triangles and
// quadrilaterals, tables for tetrahedra, hexahedra and pentatopes.
#include "BasisFunction/LagrangeDOFMap.h"

#include <cstddef>
#include <cstdio>

#include "tools/VARNException.h"

namespace VARN
{

namespace
{

// One row of a table as a list.
template<std::size_t N>
std::vector<int> row(const int (&entries)[N])
{
  // N is deduced from the array reference, so one helper serves rows of every length, and the
  // caller gets its own copy of the constant table row.
  return std::vector<int>(entries, entries + N);
}

// The two end vertices of an edge trace of an area element, then the edge's p - 1
// interior DOFs, which follow the vertices and the edges before it.
std::vector<int> areaEdgeMap(int nVertex, int order, int iedge, int v0, int v1)
{
  // Callers check the edge index before coming here, which keeps the order check second. Without
  // it, order 0 would pass as a plain vertex list, since the loop below would not run.
  if (order < 1)
    VARN_DEVELOPER_EXCEPTION("Unknown order = %d", order);
  std::vector<int> map = {v0, v1};
  // Each earlier edge owns order - 1 numbers. Triangle edge 1 at order 3 starts at 3 + 1*2 = 5,
  // giving {2, 0, 5, 6}; at order 1 only the two vertices remain.
  for (int k = 0; k < order - 1; k++)
    map.push_back(nVertex + iedge*(order - 1) + k);
  return map;
}

// Face i leaves out vertex i, and its corners run counterclockwise seen from outside the reference
// tetrahedron. The vertex order fixes the direction of the face's edges in the higher-order
// tables.
const int tetP1[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
const int tetP2[4][6] = {{1, 2, 3, 4, 5, 6}, {0, 3, 2, 4, 7, 8}, {0, 1, 3, 5, 8, 9}, {0, 2, 1, 6, 9, 7}};
// Edge e owns DOFs 4 + 2e and 5 + 2e, and face f owns 16 + f. Edge 0 runs 2->3 as DOFs 4, 5; face
// 1 = (0, 3, 2) crosses it as 3->2 and so lists 5, 4.
const int tetP3[4][10] = {
  {1, 2, 3, 4, 5, 6, 7, 8, 9, 16},
  {0, 3, 2, 5, 4, 10, 11, 12, 13, 17},
  {0, 1, 3, 7, 6, 13, 12, 14, 15, 18},
  {0, 2, 1, 9, 8, 15, 14, 11, 10, 19}};
// Edge e owns three DOFs from 4 + 3e and face f three from 22 + 3f. DOF 34 is the cell node, which
// lies on no face and so is in no row.
const int tetP4[4][15] = {
  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 22, 23, 24},
  {0, 3, 2, 6, 5, 4, 13, 14, 15, 16, 17, 18, 25, 26, 27},
  {0, 1, 3, 9, 8, 7, 18, 17, 16, 19, 20, 21, 28, 29, 30},
  {0, 2, 1, 12, 11, 10, 21, 20, 19, 15, 14, 13, 31, 32, 33}};

// In all four hexahedron tables a row holds (P+1)^2 entries: 4 corners, 4(P-1) edge DOFs, then
// (P-1)^2 face DOFs. At order 3 that is 4 + 8 + 4 = 16.
const int hexP1[6][4] = {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 4, 7, 3}, {4, 5, 6, 7}};
const int hexP2[6][9] = {
  {0, 3, 2, 1, 8, 9, 10, 11, 20},
  {0, 1, 5, 4, 11, 12, 13, 14, 21},
  {1, 2, 6, 5, 10, 15, 16, 12, 22},
  {3, 7, 6, 2, 18, 19, 15, 9, 23},
  {0, 4, 7, 3, 14, 17, 18, 8, 24},
  {4, 5, 6, 7, 13, 16, 19, 17, 25}};
// The 12 edges take DOFs 8 to 31, so face f starts at 32 + 4f. Faces 0 and 1 cross their shared
// edge in opposite directions: face 0 ends its edges with 14, 15 for 1->0, face 1 begins with 15,
// 14 for 0->1.
const int hexP3[6][16] = {
  {0, 3, 2, 1, 8, 9, 10, 11, 12, 13, 14, 15, 32, 33, 34, 35},
  {0, 1, 5, 4, 15, 14, 16, 17, 18, 19, 20, 21, 36, 37, 38, 39},
  {1, 2, 6, 5, 13, 12, 22, 23, 24, 25, 17, 16, 40, 41, 42, 43},
  {3, 7, 6, 2, 28, 29, 30, 31, 23, 22, 11, 10, 44, 45, 46, 47},
  {0, 4, 7, 3, 21, 20, 26, 27, 29, 28, 9, 8, 48, 49, 50, 51},
  {4, 5, 6, 7, 19, 18, 25, 24, 31, 30, 27, 26, 52, 53, 54, 55}};
const int hexP4[6][25] = {
  {0, 3, 2, 1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 44, 45, 46, 47, 48, 49, 50, 51, 52},
  {0, 1, 5, 4, 19, 18, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28, 53, 54, 55, 56, 57, 58, 59, 60, 61},
  {1, 2, 6, 5, 16, 15, 14, 29, 30, 31, 32, 33, 34, 22, 21, 20, 62, 63, 64, 65, 66, 67, 68, 69, 70},
  {3, 7, 6, 2, 38, 39, 40, 41, 42, 43, 31, 30, 29, 13, 12, 11, 71, 72, 73, 74, 75, 76, 77, 78, 79},
  {0, 4, 7, 3, 28, 27, 26, 35, 36, 37, 40, 39, 38, 10, 9, 8, 80, 81, 82, 83, 84, 85, 86, 87, 88},
  {4, 5, 6, 7, 25, 24, 23, 34, 33, 32, 43, 42, 41, 37, 36, 35, 89, 90, 91, 92, 93, 94, 95, 96, 97}};

// Trace i is the tetrahedron that leaves out vertex i.
const int pentatopeP1[5][4] = {{1, 2, 4, 3}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 2, 4}, {0, 1, 3, 2}};
const int pentatopeP2[5][10] = {
  {1, 2, 4, 3, 5, 6, 7, 9, 10, 12},
  {0, 2, 3, 4, 9, 10, 11, 12, 13, 14},
  {0, 1, 4, 3, 6, 7, 8, 12, 13, 14},
  {0, 1, 2, 4, 5, 7, 8, 10, 11, 14},
  {0, 1, 3, 2, 5, 6, 8, 9, 11, 13}};

} // namespace

// The order is ignored because a line's end holds just its vertex DOF at any order. Trace i is the
// end opposite vertex i, the same convention as the node finder in CellToTrace.cpp.
template<>
std::vector<int> LagrangeDOFMap<Line>::getCanonicalTraceMap(int, int inode)
{
  if (inode == 0)
    return {1};
  if (inode == 1)
    return {0};
  VARN_DEVELOPER_EXCEPTION("Unknown node = %d", inode);
}

template<>
std::vector<int> LagrangeDOFMap<Triangle>::getCanonicalTraceMap(int order, int iedge)
{
  VARN_ASSERT_MSG(iedge >= 0 && iedge < Triangle::NEdge, "iedge = %d", iedge);
  // Edge i lies opposite vertex i and runs from vertex i+1 to i+2, modulo 3.
  static const int ends[Triangle::NEdge][2] = {{1, 2}, {2, 0}, {0, 1}};
  return areaEdgeMap(Triangle::NNode, order, iedge, ends[iedge][0], ends[iedge][1]);
}

template<>
std::vector<int> LagrangeDOFMap<Quad>::getCanonicalTraceMap(int order, int iedge)
{
  VARN_ASSERT_MSG(iedge >= 0 && iedge < Quad::NEdge, "iedge = %d", iedge);
  // Edge i starts at vertex i; the modulo closes the loop, so edge 3 runs from 3 to 0.
  return areaEdgeMap(Quad::NNode, order, iedge, iedge, (iedge + 1) % Quad::NNode);
}

template<>
std::vector<int> LagrangeDOFMap<Tet>::getCanonicalTraceMap(int order, int iface)
{
  // The assertion must come before the switch, since iface indexes the tables unchecked there.
  VARN_ASSERT_MSG(iface >= 0 && iface < Tet::NFace, "iface = %d", iface);
  switch (order)
  {
  case 1: return row(tetP1[iface]);
  case 2: return row(tetP2[iface]);
  case 3: return row(tetP3[iface]);
  case 4: return row(tetP4[iface]);
  default: VARN_DEVELOPER_EXCEPTION("Unknown order = %d", order);
  }
}

template<>
std::vector<int> LagrangeDOFMap<Hex>::getCanonicalTraceMap(int order, int iface)
{
  VARN_ASSERT_MSG(iface >= 0 && iface < Hex::NFace, "iface = %d", iface);
  switch (order)
  {
  case 1: return row(hexP1[iface]);
  case 2: return row(hexP2[iface]);
  case 3: return row(hexP3[iface]);
  case 4: return row(hexP4[iface]);
  default: VARN_DEVELOPER_EXCEPTION("Unknown order = %d", order);
  }
}

template<>
std::vector<int> LagrangeDOFMap<Pentatope>::getCanonicalTraceMap(int order, int iface)
{
  VARN_ASSERT_MSG(iface >= 0 && iface < Pentatope::NFace, "iface = %d", iface);
  switch (order)
  {
  case 1: return row(pentatopeP1[iface]);
  case 2: return row(pentatopeP2[iface]);
  case 3:
  case 4:
    std::printf("error: the dof ordering below needs to be ordered consistently with the ordering "
                "of the Lagrange dof for tetrahedra");
    std::fflush(stdout);
    VARN_DEVELOPER_EXCEPTION("implement");
  default:
    std::printf("use the function dumpTraceDOFs in BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange "
                "to determine the trace dof for p = %d\n", order);
    // Flushing before the exception gets the hint out even if the exception ends the program.
    std::fflush(stdout);
    VARN_DEVELOPER_EXCEPTION("Unsupported order = %d", order);
  }
}

} // namespace VARN
