// The canonical trace DOF maps of Lagrange elements, checked against the reference nodes
// of the Lagrange bases: every listed DOF lies on the trace, every node of the trace is
// listed once, the trace's vertices come first in canonical order, then the nodes of
// each trace edge running along that edge, then the face nodes ascending. A few entries
// are also pinned literally, and each refused trace index and order gives its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "BasisFunction/LagrangeDOFMap.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;

namespace
{

typedef std::vector<double> Point;

template<int D>
std::vector<Point> points(void (*get)(int, std::vector<DLA::VectorS<D, Real>>&), int order)
{
  std::vector<DLA::VectorS<D, Real>> nodes;
  get(order, nodes);
  std::vector<Point> result(nodes.size(), Point(D));
  for (std::size_t i = 0; i < nodes.size(); i++)
    for (int d = 0; d < D; d++)
      result[i][d] = nodes[i][d];
  return result;
}

// One topology: its canonical traces, whether it is a simplex, and how the edges of a
// trace run (from, to) in the trace's own vertex positions; no edges for pentatope faces,
// whose edge nodes are listed in ascending order instead.
struct TopologyCase
{
  const char* name;
  int nVertex;
  bool simplex;
  std::vector<std::vector<int>> traceVertices;
  std::vector<std::pair<int, int>> traceEdges;
  std::vector<int> orders;
  std::function<std::vector<Point>(int)> nodes;
  std::function<std::vector<int>(int, int)> map;
};

const std::vector<std::pair<int, int>> segment = {};
const std::vector<std::pair<int, int>> triangleEdges = {{1, 2}, {2, 0}, {0, 1}};
const std::vector<std::pair<int, int>> quadEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

const TopologyCase topologies[] = {
  {"Line", 2, true, {{1}, {0}}, segment, {1, 2, 3, 4, 5},
   [](int p) { return points<1>(getLagrangeNodes_Line, p); }, LagrangeDOFMap<Line>::getCanonicalTraceMap},
  {"Triangle", 3, true, {{1, 2}, {2, 0}, {0, 1}}, {{0, 1}}, {1, 2, 3, 4, 5},
   [](int p) { return points<2>(getLagrangeNodes_Triangle, p); }, LagrangeDOFMap<Triangle>::getCanonicalTraceMap},
  {"Quad", 4, false, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {{0, 1}}, {1, 2, 3, 4},
   [](int p) { return points<2>(getLagrangeNodes_Quad, p); }, LagrangeDOFMap<Quad>::getCanonicalTraceMap},
  {"Tet", 4, true, {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}}, triangleEdges, {1, 2, 3, 4},
   [](int p) { return points<3>(getLagrangeNodes_Tet, p); }, LagrangeDOFMap<Tet>::getCanonicalTraceMap},
  {"Hex", 8, false, {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 4, 7, 3}, {4, 5, 6, 7}},
   quadEdges, {1, 2, 3, 4},
   [](int p) { return points<3>(getLagrangeNodes_Hex, p); }, LagrangeDOFMap<Hex>::getCanonicalTraceMap},
  {"Pentatope", 5, true, {{1, 2, 4, 3}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 2, 4}, {0, 1, 3, 2}}, segment, {1, 2},
   [](int p) { return points<4>(getLagrangeNodes_Pentatope, p); }, LagrangeDOFMap<Pentatope>::getCanonicalTraceMap},
};

// Solves A y = b in place (partial pivoting); A is n x n.
std::vector<double> solve(std::vector<std::vector<double>> A, std::vector<double> b)
{
  const int n = (int)b.size();
  for (int c = 0; c < n; c++)
  {
    int pivot = c;
    for (int r = c + 1; r < n; r++)
      if (std::fabs(A[r][c]) > std::fabs(A[pivot][c]))
        pivot = r;
    std::swap(A[c], A[pivot]);
    std::swap(b[c], b[pivot]);
    for (int r = c + 1; r < n; r++)
    {
      const double f = A[r][c]/A[c][c];
      for (int k = c; k < n; k++)
        A[r][k] -= f*A[c][k];
      b[r] -= f*b[c];
    }
  }
  std::vector<double> y(n);
  for (int r = n - 1; r >= 0; r--)
  {
    double s = b[r];
    for (int k = r + 1; k < n; k++)
      s -= A[r][k]*y[k];
    y[r] = s/A[r][r];
  }
  return y;
}

// Whether x lies on the sub-entity spanned by the vertices `sub` of the element whose
// vertices are nodes[0 .. nVertex-1]: for a simplex, x's barycentric coordinates of the
// other vertices vanish; for a tensor element, x shares every coordinate that all
// vertices of `sub` share.
bool onEntity(const TopologyCase& topo, const std::vector<Point>& nodes, const std::vector<int>& sub, const Point& x)
{
  const double tol = 1e-12;
  const int dim = (int)x.size();
  if (topo.simplex)
  {
    std::vector<std::vector<double>> A(dim, std::vector<double>(dim));
    std::vector<double> b(dim);
    for (int r = 0; r < dim; r++)
    {
      for (int c = 0; c < dim; c++)
        A[r][c] = nodes[c + 1][r] - nodes[0][r];
      b[r] = x[r] - nodes[0][r];
    }
    const std::vector<double> y = solve(A, b);
    std::vector<double> lambda(dim + 1, 1.0);
    for (int c = 0; c < dim; c++)
    {
      lambda[c + 1] = y[c];
      lambda[0] -= y[c];
    }
    for (int v = 0; v < topo.nVertex; v++)
      if (std::find(sub.begin(), sub.end(), v) == sub.end() && std::fabs(lambda[v]) > tol)
        return false;
    return true;
  }
  for (int d = 0; d < dim; d++)
  {
    bool shared = true;
    for (int v : sub)
      shared = shared && std::fabs(nodes[v][d] - nodes[sub[0]][d]) < tol;
    if (shared && std::fabs(x[d] - nodes[sub[0]][d]) > tol)
      return false;
  }
  return true;
}

double distance(const Point& a, const Point& b)
{
  double s = 0;
  for (std::size_t d = 0; d < a.size(); d++)
    s += (a[d] - b[d])*(a[d] - b[d]);
  return std::sqrt(s);
}

} // namespace

TEST(LagrangeDOFMap, TraceDOFsLieOnTheTraceInCanonicalOrder)
{
  for (const TopologyCase& topo : topologies)
    for (int order : topo.orders)
    {
      const std::vector<Point> nodes = topo.nodes(order);
      for (int trace = 0; trace < (int)topo.traceVertices.size(); trace++)
      {
        SCOPED_TRACE(std::string(topo.name) + " order " + std::to_string(order) + " trace " + std::to_string(trace));
        const std::vector<int>& vertices = topo.traceVertices[trace];
        const std::vector<int> map = topo.map(order, trace);

        // Every node of the trace is listed exactly once, and only those.
        int onTrace = 0;
        for (const Point& x : nodes)
          onTrace += onEntity(topo, nodes, vertices, x);
        EXPECT_EQ((int)map.size(), onTrace);
        EXPECT_EQ(std::set<int>(map.begin(), map.end()).size(), map.size());
        for (int dof : map)
        {
          ASSERT_TRUE(dof >= 0 && dof < (int)nodes.size()) << dof;
          EXPECT_TRUE(onEntity(topo, nodes, vertices, nodes[dof])) << "DOF " << dof;
        }

        // Vertices first, in canonical order.
        ASSERT_GE(map.size(), vertices.size());
        EXPECT_EQ(std::vector<int>(map.begin(), map.begin() + vertices.size()), vertices);

        // Then the nodes of each trace edge, running from the edge's first vertex.
        std::size_t next = vertices.size();
        for (const std::pair<int, int>& edge : vertices.size() > 1 ? topo.traceEdges : segment)
        {
          const std::vector<int> ends = {vertices[edge.first], vertices[edge.second]};
          double last = 0;
          for (int k = 0; k < order - 1; k++, next++)
          {
            ASSERT_LT(next, map.size());
            EXPECT_TRUE(onEntity(topo, nodes, ends, nodes[map[next]])) << "edge node " << map[next];
            const double d = distance(nodes[map[next]], nodes[ends[0]]);
            EXPECT_GT(d, last) << "edge node " << map[next];
            last = d;
          }
        }

        // The rest (face nodes; the pentatope's edge nodes) ascending.
        EXPECT_TRUE(std::is_sorted(map.begin() + next, map.end()));
      }
    }
}

TEST(LagrangeDOFMap, EntriesPinned)
{
  struct Case { std::function<std::vector<int>(int, int)> map; int order, trace; std::vector<int> dofs; };
  const Case cases[] = {
    {LagrangeDOFMap<Line>::getCanonicalTraceMap, 7, 0, {1}},
    {LagrangeDOFMap<Line>::getCanonicalTraceMap, 0, 1, {0}},
    {LagrangeDOFMap<Triangle>::getCanonicalTraceMap, 1, 1, {2, 0}},
    {LagrangeDOFMap<Triangle>::getCanonicalTraceMap, 3, 1, {2, 0, 5, 6}},
    {LagrangeDOFMap<Quad>::getCanonicalTraceMap, 20, 3, [] {
       std::vector<int> m = {3, 0};
       for (int k = 0; k < 19; k++) m.push_back(4 + 3*19 + k);
       return m; }()},
    {LagrangeDOFMap<Tet>::getCanonicalTraceMap, 2, 1, {0, 3, 2, 4, 7, 8}},
    {LagrangeDOFMap<Tet>::getCanonicalTraceMap, 4, 3, {0, 2, 1, 12, 11, 10, 21, 20, 19, 15, 14, 13, 31, 32, 33}},
    {LagrangeDOFMap<Hex>::getCanonicalTraceMap, 2, 3, {3, 7, 6, 2, 18, 19, 15, 9, 23}},
    {LagrangeDOFMap<Hex>::getCanonicalTraceMap, 4, 1,
     {0, 1, 5, 4, 19, 18, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28, 53, 54, 55, 56, 57, 58, 59, 60, 61}},
    {LagrangeDOFMap<Pentatope>::getCanonicalTraceMap, 1, 2, {0, 1, 4, 3}},
    {LagrangeDOFMap<Pentatope>::getCanonicalTraceMap, 2, 4, {0, 1, 3, 2, 5, 6, 8, 9, 11, 13}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.map(c.order, c.trace), c.dofs) << "order " << c.order << " trace " << c.trace;
}

TEST(LagrangeDOFMap, RefusedTracesAndOrders)
{
  const std::string assertion = "Developer Error!!!\nAssertion \"";
  EXPECT_VARN_TEXT(LagrangeDOFMap<Line>::getCanonicalTraceMap(1, 2), DeveloperException,
                   "Developer Error!!!\nUnknown node = 2");
  EXPECT_VARN_TEXT(LagrangeDOFMap<Triangle>::getCanonicalTraceMap(2, 3), AssertionException,
                   assertion + "iedge >= 0 && iedge < Triangle::NEdge\" failed.\niedge = 3");
  EXPECT_VARN_TEXT(LagrangeDOFMap<Quad>::getCanonicalTraceMap(2, -1), AssertionException,
                   assertion + "iedge >= 0 && iedge < Quad::NEdge\" failed.\niedge = -1");
  EXPECT_VARN_TEXT(LagrangeDOFMap<Triangle>::getCanonicalTraceMap(0, 0), DeveloperException,
                   "Developer Error!!!\nUnknown order = 0");
  // The trace index is checked before the order.
  EXPECT_VARN_TEXT(LagrangeDOFMap<Tet>::getCanonicalTraceMap(5, 4), AssertionException,
                   assertion + "iface >= 0 && iface < Tet::NFace\" failed.\niface = 4");
  EXPECT_VARN_TEXT(LagrangeDOFMap<Tet>::getCanonicalTraceMap(5, 0), DeveloperException,
                   "Developer Error!!!\nUnknown order = 5");
  EXPECT_VARN_TEXT(LagrangeDOFMap<Hex>::getCanonicalTraceMap(1, 6), AssertionException,
                   assertion + "iface >= 0 && iface < Hex::NFace\" failed.\niface = 6");
  EXPECT_VARN_TEXT(LagrangeDOFMap<Hex>::getCanonicalTraceMap(0, 5), DeveloperException,
                   "Developer Error!!!\nUnknown order = 0");
  EXPECT_VARN_TEXT(LagrangeDOFMap<Pentatope>::getCanonicalTraceMap(1, 5), AssertionException,
                   assertion + "iface >= 0 && iface < Pentatope::NFace\" failed.\niface = 5");

  struct Note { int order; std::string out, text; };
  const Note notes[] = {
    {3, "error: the dof ordering below needs to be ordered consistently with the ordering of the Lagrange dof "
        "for tetrahedra", "implement"},
    {4, "error: the dof ordering below needs to be ordered consistently with the ordering of the Lagrange dof "
        "for tetrahedra", "implement"},
    {5, "use the function dumpTraceDOFs in BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange to determine "
        "the trace dof for p = 5\n", "Unsupported order = 5"},
  };
  for (const Note& n : notes)
  {
    testing::internal::CaptureStdout();
    EXPECT_VARN_TEXT(LagrangeDOFMap<Pentatope>::getCanonicalTraceMap(n.order, 0), DeveloperException,
                     "Developer Error!!!\n" + n.text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), n.out);
  }
}
