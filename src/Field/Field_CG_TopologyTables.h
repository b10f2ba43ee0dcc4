// The per-topology tables of the continuous-Galerkin constructors: a topology's code,
// node count, edges (pairs of local nodes, in the order the element lists its edge
// DOFs), faces (local node lists, the canonical traces of the cell) and the interior DOF
// count of one entity at order p. One table per topology drives the numbering and the
// group builders of cells and traces alike.
#ifndef VARN_FIELD_FIELD_CG_TOPOLOGYTABLES_H
#define VARN_FIELD_FIELD_CG_TOPOLOGYTABLES_H

#include <array>

#include "Topology/ElementTopology.h"

namespace VARN
{
namespace CG
{

typedef std::array<int, 2> EdgeNodes;

template<class Topology> struct TopologyTable;

template<> struct TopologyTable<Node>
{
  static constexpr TopologyTypes code = eNode;
  static constexpr int NNode = 1;
  static constexpr std::array<EdgeNodes, 0> edges = {};
  static int nInterior(int) { return 0; }
};

template<> struct TopologyTable<Line>
{
  static constexpr TopologyTypes code = eLine;
  static constexpr int NNode = 2;
  // A line's interior DOFs are its cell DOFs, kept by its builder as edge DOFs.
  static constexpr std::array<EdgeNodes, 0> edges = {};
  static int nInterior(int p) { return p - 1; }
};

template<> struct TopologyTable<Triangle>
{
  static constexpr TopologyTypes code = eTriangle;
  static constexpr int NNode = 3;
  static constexpr std::array<EdgeNodes, 3> edges = {{{1, 2}, {2, 0}, {0, 1}}};
  static int nInterior(int p) { return (p - 1)*(p - 2)/2; }
};

template<> struct TopologyTable<Quad>
{
  static constexpr TopologyTypes code = eQuad;
  static constexpr int NNode = 4;
  static constexpr std::array<EdgeNodes, 4> edges = {{{0, 1}, {1, 2}, {2, 3}, {3, 0}}};
  static int nInterior(int p) { return (p - 1)*(p - 1); }
};

template<> struct TopologyTable<Tet>
{
  static constexpr TopologyTypes code = eTet;
  static constexpr int NNode = 4;
  static constexpr std::array<EdgeNodes, 6> edges = {{{2, 3}, {3, 1}, {1, 2}, {2, 0}, {0, 3}, {0, 1}}};
  typedef Triangle FaceTopology;
  static constexpr std::array<std::array<int, 3>, 4> faces = {{{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}}};
  static int nInterior(int p) { return (p - 1)*(p - 2)*(p - 3)/6; }
};

template<> struct TopologyTable<Hex>
{
  static constexpr TopologyTypes code = eHex;
  static constexpr int NNode = 8;
  static constexpr std::array<EdgeNodes, 12> edges = {{{0, 3}, {3, 2}, {2, 1}, {1, 0}, {1, 5}, {5, 4},
                                                       {4, 0}, {2, 6}, {6, 5}, {4, 7}, {3, 7}, {7, 6}}};
  typedef Quad FaceTopology;
  static constexpr std::array<std::array<int, 4>, 6> faces = {
    {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 4, 7, 3}, {4, 5, 6, 7}}};
  static int nInterior(int p) { return (p - 1)*(p - 1)*(p - 1); }
};

template<> struct TopologyTable<Pentatope>
{
  static constexpr TopologyTypes code = ePentatope;
  static constexpr int NNode = 5;
  static constexpr std::array<EdgeNodes, 10> edges = {
    {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}};
  typedef Tet FaceTopology;
  static constexpr std::array<std::array<int, 4>, 5> faces = {
    {{1, 2, 4, 3}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 2, 4}, {0, 1, 3, 2}}};
  // The triangles of a pentatope carry (p-1)(p-2)/2 DOFs each; none are handled here.
  static int nArea(int p) { return (p - 1)*(p - 2)/2; }
  static int nInterior(int p) { return (p - 1)*(p - 2)*(p - 3)*(p - 4)/24; }
};

} // namespace CG
} // namespace VARN

#endif // VARN_FIELD_FIELD_CG_TOPOLOGYTABLES_H
