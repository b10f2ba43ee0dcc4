// For every trace-in-cell pairing and every node permutation of every canonical trace:
// the finders name the canonical trace and an orientation that reproduces the trace's
// node order, the dispatcher and the orientation query agree, and the coordinate maps
// send each trace node onto its cell node.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "BasisFunction/CellToTrace.h"
#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Line.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "TraceToCellTestTools.h"

using namespace VARN;

namespace
{

typedef std::vector<int> Ints;
typedef std::vector<double> Coords;

// Reference nodes of the trace and cell shapes.
const std::vector<Coords> lineNodes = { {0}, {1} };
const std::vector<Coords> triangleNodes = { {0, 0}, {1, 0}, {0, 1} };
const std::vector<Coords> quadNodes = { {0, 0}, {1, 0}, {1, 1}, {0, 1} };
const std::vector<Coords> tetNodes = { {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1} };
const std::vector<Coords> hexNodes = { {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1} };
const std::vector<Coords> pentatopeNodes = { {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1} };

struct Pairing
{
  TopologyTypes cellTopo;
  int nTrace;                                    // canonical traces of the cell
  std::vector<Coords> traceRef, cellRef;         // reference nodes
  std::function<Ints(int)> canonicalNodes;       // local cell nodes of canonical trace k
  std::function<Ints(int)> permutation;          // p of an orientation; empty if none
  int nOrientation;                              // orientations that exist
  std::function<CanonicalTraceToCell(const Ints&, const Ints&)> find;
  std::function<CanonicalTraceToCell(const Ints&, const Ints&, Ints&)> findLeft;
  std::function<CanonicalTraceToCell(const Ints&, const Ints&)> dispatch;
  std::function<int(const Ints&, const Ints&)> orientationOf;   // null where there is none
  std::function<Coords(const CanonicalTraceToCell&, const Coords&)> eval;
  // local cell node on which the map puts trace node j; where empty, the canonical node p[j]
  std::function<int(int k, int o, int j)> mappedNode;
};

template<int NRow, int N>
std::function<Ints(int)> permutationOf(const int (&pos)[NRow][N], const int (&neg)[NRow][N])
{
  return [&pos, &neg](const int o) -> Ints {
    if (o >= 1 && o <= NRow) return Ints(pos[o - 1], pos[o - 1] + N);
    if (o <= -1 && o >= -NRow) return Ints(neg[-o - 1], neg[-o - 1] + N);
    return Ints();
  };
}

template<int NRow, int N>
std::function<Ints(int)> rowsOf(const int (&table)[NRow][N])
{
  return [&table](const int k) { return Ints(table[k], table[k] + N); };
}

// The members of a pairing that come from its finders and its table of canonical traces.
template<class TraceTopology, class TopoDim, class CellTopology>
Pairing pairingOf(const TopologyTypes cellTopo, const int nTrace,
                  const std::vector<Coords>& traceRef, const std::vector<Coords>& cellRef)
{
  typedef TraceToCellRefCoord<TraceTopology, TopoDim, CellTopology> Map;
  Pairing P;
  P.cellTopo = cellTopo;
  P.nTrace = nTrace;
  P.traceRef = traceRef;
  P.cellRef = cellRef;
  P.canonicalNodes = rowsOf(Map::TraceNodes);
  P.find = [](const Ints& t, const Ints& c) { return Map::getCanonicalTrace(t, c); };
  P.dispatch = [cellTopo](const Ints& t, const Ints& c) {
    return CellToTrace<TraceTopology, TopoDim>::getCanonicalTrace(cellTopo, t, c);
  };
  return P;
}

// Edges: one direction each way, the left finder given the cell as a pointer.
template<class CellTopology>
Pairing edgePairing(const TopologyTypes cellTopo, const int nTrace, const std::vector<Coords>& cellRef)
{
  typedef TraceToCellRefCoord<Line, TopoD2, CellTopology> Map;
  Pairing P = pairingOf<Line, TopoD2, CellTopology>(cellTopo, nTrace, lineNodes, cellRef);
  P.permutation = [](int o) { return o == 1 ? Ints{0, 1} : o == -1 ? Ints(Map::OrientNeg[0], Map::OrientNeg[0] + 2) : Ints(); };
  P.nOrientation = 1;
  P.findLeft = [](const Ints& t, const Ints& c, Ints& out) {
    out.assign(2, -1);
    return Map::getCanonicalTraceLeft(t, c.data(), (int)c.size(), out.data(), 2);
  };
  return P;
}

// Faces: the orientation tables and the orientation query.
template<class TraceTopology, class TopoDim, class CellTopology>
Pairing facePairing(const TopologyTypes cellTopo, const int nTrace, const std::vector<Coords>& traceRef,
                    const std::vector<Coords>& cellRef, const int nOrientation)
{
  typedef TraceToCellRefCoord<TraceTopology, TopoDim, CellTopology> Map;
  Pairing P = pairingOf<TraceTopology, TopoDim, CellTopology>(cellTopo, nTrace, traceRef, cellRef);
  P.permutation = permutationOf(Map::OrientPos, Map::OrientNeg);
  P.nOrientation = nOrientation;
  const int nNode = (int)traceRef.size();
  P.findLeft = [nNode](const Ints& t, const Ints& c, Ints& out) {
    out.assign(nNode, -1);
    return Map::getCanonicalTraceLeft(t, c, out.data(), nNode);
  };
  P.orientationOf = [](const Ints& t, const Ints& c) { return CanonicalOrientation<TraceTopology, TopoDim>::get(t, c); };
  return P;
}

void checkPairing(const Pairing& P)
{
  const int nCell = (int)P.cellRef.size();
  const int nNode = (int)P.traceRef.size();

  // cell node numbers unrelated to their local indices
  Ints cell(nCell);
  for (int i = 0; i < nCell; i++) cell[i] = 90 - 11 * i;

  for (int k = 0; k < P.nTrace; k++)
  {
    const Ints local = P.canonicalNodes(k);
    Ints canonical(nNode);
    for (int j = 0; j < nNode; j++) canonical[j] = cell[local[j]];

    Ints perm(nNode);
    std::iota(perm.begin(), perm.end(), 0);
    std::vector<int> found;
    do
    {
      Ints trace(nNode);
      for (int j = 0; j < nNode; j++) trace[j] = canonical[perm[j]];
      SCOPED_TRACE(testing::Message() << "cell " << P.cellTopo << " trace " << k << " permutation "
                                      << testing::PrintToString(perm));

      // the left finder names the face and writes its canonical nodes
      Ints left;
      const CanonicalTraceToCell l = P.findLeft(trace, cell, left);
      EXPECT_EQ(l.trace, k);
      EXPECT_EQ(l.orientation, 1);
      EXPECT_EQ(left, canonical);

      // a permutation that is no orientation of the shape (quadrilateral faces only)
      bool isOrientation = false;
      for (int o = -P.nOrientation; o <= P.nOrientation; o++)
        if (P.permutation(o) == perm) isOrientation = true;
      if (!isOrientation)
      {
        EXPECT_THROW(P.find(trace, cell), DeveloperException);
        continue;
      }

      const CanonicalTraceToCell c = P.find(trace, cell);
      EXPECT_EQ(c.trace, k);
      const Ints p = P.permutation(c.orientation);
      ASSERT_EQ((int)p.size(), nNode) << "orientation " << c.orientation;
      for (int j = 0; j < nNode; j++)
        EXPECT_EQ(trace[j], cell[local[p[j]]]) << "node " << j << " orientation " << c.orientation;
      found.push_back(c.orientation);

      const CanonicalTraceToCell d = P.dispatch(trace, cell);
      EXPECT_EQ(d.trace, c.trace);
      EXPECT_EQ(d.orientation, c.orientation);
      if (P.orientationOf) {
        EXPECT_EQ(P.orientationOf(trace, canonical), c.orientation);
      }

      for (int j = 0; j < nNode; j++)
      {
        const Coords x = P.eval(c, P.traceRef[j]);
        const Coords& expected = P.cellRef[P.mappedNode ? P.mappedNode(k, c.orientation, j) : local[p[j]]];
        ASSERT_EQ(x.size(), expected.size());
        for (std::size_t d = 0; d < x.size(); d++)
          EXPECT_NEAR(x[d], expected[d], 1e-15) << "trace node " << j << " coordinate " << d;
      }
    }
    while (std::next_permutation(perm.begin(), perm.end()));

    // each orientation is found exactly once
    std::sort(found.begin(), found.end());
    EXPECT_EQ((int)found.size(), 2 * P.nOrientation);
    EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end());
  }
}

// The plain, vector and quadrature-point overloads of one map give the same numbers.
template<int D> struct TopoDOf;
template<> struct TopoDOf<1> { typedef TopoD1 type; };
template<> struct TopoDOf<2> { typedef TopoD2 type; };
template<> struct TopoDOf<3> { typedef TopoD3 type; };
template<> struct TopoDOf<4> { typedef TopoD4 type; };

template<class Map, int DT, int DC>
Coords evalAll(const CanonicalTraceToCell& c, const Coords& xTrace)
{
  QuadraturePoint<typename TopoDOf<DT>::type> qp;
  qp.kind = 0; qp.n = 3; qp.orderidx = 2;
  for (int d = 0; d < DT; d++) qp.ref[d] = xTrace[d];
  QuadratureCellTracePoint<typename TopoDOf<DC>::type> cp;
  Map::eval(c, qp, cp);
  EXPECT_EQ(cp.kind, 0);
  EXPECT_EQ(cp.n, 3);
  EXPECT_EQ(cp.orderidx, 2);
  EXPECT_EQ(cp.canonicalTrace.trace, c.trace);
  EXPECT_EQ(cp.canonicalTrace.orientation, c.orientation);

  DLA::VectorS<DC, Real> v;
  Map::eval(c, qp.ref, v);
  Coords x(DC);
  for (int d = 0; d < DC; d++)
  {
    x[d] = cp.ref[d];
    EXPECT_EQ(v[d], cp.ref[d]);
  }
  return x;
}

// The map's overload of separate coordinates.
template<class Map, int DT, int DC> struct PlainEval;
template<class Map> struct PlainEval<Map, 1, 2>
{
  static Coords at(const CanonicalTraceToCell& c, const Coords& x)
  {
    Real s, t;
    Map::eval(c, x[0], s, t);
    return Coords{s, t};
  }
};
template<class Map> struct PlainEval<Map, 2, 3>
{
  static Coords at(const CanonicalTraceToCell& c, const Coords& x)
  {
    Real s, t, u;
    Map::eval(c, x[0], x[1], s, t, u);
    return Coords{s, t, u};
  }
};
template<class Map> struct PlainEval<Map, 3, 4>
{
  static Coords at(const CanonicalTraceToCell& c, const Coords& x)
  {
    Real s, t, u, v;
    Map::eval(c, x[0], x[1], x[2], s, t, u, v);
    return Coords{s, t, u, v};
  }
};

// The map at x, every overload giving the same numbers.
template<class Map, int DT, int DC>
Coords evalChecked(const CanonicalTraceToCell& c, const Coords& x)
{
  const Coords plain = PlainEval<Map, DT, DC>::at(c, x);
  const Coords all = evalAll<Map, DT, DC>(c, x);
  EXPECT_EQ(all, plain);
  return all;
}

} // namespace

TEST(TraceToCellRefCoord, LineInTriangleAllPermutations)
{
  typedef TraceToCellRefCoord<Line, TopoD2, Triangle> Map;
  Pairing P = edgePairing<Triangle>(eTriangle, 3, triangleNodes);
  P.eval = evalChecked<Map, 1, 2>;
  checkPairing(P);
}

TEST(TraceToCellRefCoord, LineInQuadAllPermutations)
{
  typedef TraceToCellRefCoord<Line, TopoD2, Quad> Map;
  Pairing P = edgePairing<Quad>(eQuad, 4, quadNodes);
  P.eval = evalChecked<Map, 1, 2>;
  checkPairing(P);
}

TEST(TraceToCellRefCoord, TriangleInTetAllPermutations)
{
  typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> Map;
  Pairing P = facePairing<Triangle, TopoD3, Tet>(eTet, 4, triangleNodes, tetNodes, 3);
  P.eval = evalChecked<Map, 2, 3>;
  checkPairing(P);
}

TEST(TraceToCellRefCoord, QuadInHexAllPermutations)
{
  typedef TraceToCellRefCoord<Quad, TopoD3, Hex> Map;
  Pairing P = facePairing<Quad, TopoD3, Hex>(eHex, 6, quadNodes, hexNodes, 4);
  P.eval = evalChecked<Map, 2, 3>;
  checkPairing(P);
}

TEST(TraceToCellRefCoord, TetInPentatopeAllPermutations)
{
  typedef TraceToCellRefCoord<Tet, TopoD4, Pentatope> Map;
  Pairing P = facePairing<Tet, TopoD4, Pentatope>(ePentatope, 5, tetNodes, pentatopeNodes, 12);
  P.eval = evalChecked<Map, 3, 4>;
  // The pentatope map converts with the permutation p itself: trace node j lands on
  // E[q(j)], E being the face's canonical nodes with the last two exchanged and q the
  // inverse of p.
  P.mappedNode = [&P](int k, int o, int j) {
    const Ints p = P.permutation(o);
    int q = -1;
    for (int c = 0; c < 4; c++)
      if (p[c] == j) q = c;
    const int E[4] = { Map::TraceNodes[k][0], Map::TraceNodes[k][1], Map::TraceNodes[k][3], Map::TraceNodes[k][2] };
    return E[q];
  };
  checkPairing(P);
}

TEST(TraceToCellRefCoord, GetCellEdgeNamesTheTetEdgeUnderEachFaceEdge)
{
  typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> Map;
  // the tetrahedron's own edges by their end nodes
  const int tetEdge[6][2] = { {2, 3}, {3, 1}, {1, 2}, {2, 0}, {0, 3}, {0, 1} };
  for (int f = 0; f < 4; f++)
    for (int o = -3; o <= 3; o++)
    {
      if (o == 0) continue;
      const int* p = o > 0 ? Map::OrientPos[o - 1] : Map::OrientNeg[-o - 1];
      for (int i = 0; i < 3; i++)
      {
        // face edge i joins the element's face nodes i + 1 and i + 2 (mod 3)
        const int a = Map::TraceNodes[f][p[(i + 1) % 3]];
        const int b = Map::TraceNodes[f][p[(i + 2) % 3]];
        const int e = Map::getCellEdge(CanonicalTraceToCell(f, o), i);
        ASSERT_GE(e, 0);
        ASSERT_LT(e, 6);
        EXPECT_EQ(std::min(a, b), std::min(tetEdge[e][0], tetEdge[e][1])) << "face " << f << " orientation " << o << " edge " << i;
        EXPECT_EQ(std::max(a, b), std::max(tetEdge[e][0], tetEdge[e][1])) << "face " << f << " orientation " << o << " edge " << i;
      }
    }
}

TEST(TraceToCellRefCoord, NodeInLine)
{
  typedef TraceToCellRefCoord<Node, TopoD1, Line> Map;
  const Ints line = { 7, 9 };
  for (int k = 0; k < 2; k++)
  {
    const int node = line[Map::TraceNodes[k][0]];
    const CanonicalTraceToCell c = Map::getCanonicalTrace(&node, 1, line.data(), 2);
    EXPECT_EQ(c.trace, k);
    EXPECT_EQ(c.orientation, 0);
    const CanonicalTraceToCell d = CellToTrace<Node, TopoD1>::getCanonicalTrace(eLine, Ints{node}, line);
    EXPECT_EQ(d.trace, k);
    EXPECT_EQ(d.orientation, 0);

    int canonical = -1;
    const CanonicalTraceToCell l = Map::getCanonicalTraceLeft(&node, 1, line.data(), 2, &canonical, 1);
    EXPECT_EQ(l.trace, k);
    EXPECT_EQ(l.orientation, 1);
    EXPECT_EQ(canonical, node);

    // the map puts the trace onto its line node, whatever the orientation
    for (int o = -1; o <= 1; o++)
    {
      Real s = -1;
      Map::eval(CanonicalTraceToCell(k, o), s);
      EXPECT_EQ(s, lineNodes[Map::TraceNodes[k][0]][0]);

      DLA::VectorS<1, Real> x = 0.5, y = -1;
      Map::eval(CanonicalTraceToCell(k, o), x, y);
      EXPECT_EQ(y[0], s);

      QuadraturePoint<TopoD0> qp;
      qp.kind = 0; qp.n = 4; qp.orderidx = 1;
      QuadratureCellTracePoint<TopoD1> cp;
      Map::eval(CanonicalTraceToCell(k, o), qp, cp);
      EXPECT_EQ(cp.kind, 0);
      EXPECT_EQ(cp.n, 4);
      EXPECT_EQ(cp.orderidx, 1);
      EXPECT_EQ(cp.canonicalTrace.trace, k);
      EXPECT_EQ(cp.canonicalTrace.orientation, o);
      EXPECT_EQ(cp.ref[0], s);
    }
  }
}
