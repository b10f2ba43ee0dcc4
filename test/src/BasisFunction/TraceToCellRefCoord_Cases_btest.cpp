// Named cases of the trace finders and maps, and the texts of their failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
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

// These aliases name a trace topology and the cell it bounds, the trace one dimension lower than
// the cell. Node lists are plain vectors of global node numbers, so a case can use arbitrary
// numbers such as 7 and 9 and cannot pass by confusing a node number with a local index.
typedef std::vector<int> Ints;
typedef TraceToCellRefCoord<Node, TopoD1, Line> NodeInLine;
typedef TraceToCellRefCoord<Line, TopoD2, Triangle> LineInTriangle;
typedef TraceToCellRefCoord<Line, TopoD2, Quad> LineInQuad;
typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> TriangleInTet;
typedef TraceToCellRefCoord<Quad, TopoD3, Hex> QuadInHex;
typedef TraceToCellRefCoord<Tet, TopoD4, Pentatope> TetInPentatope;

// One successful lookup. The call is stored unevaluated, so it runs inside the loop of checkFound,
// where its label is already in scope.
struct FoundCase
{
  const char* what;
  // The lambdas capture the node lists of the test by reference. A case must therefore run before
  // the test body returns, which holds because the list is consumed within the checkFound call.
  std::function<CanonicalTraceToCell()> find;
  // Expected results: the local number of the trace in the cell, and the signed code of how the
  // given node order relates to the canonical order of that trace.
  int trace, orientation;
};

void checkFound(const std::vector<FoundCase>& cases)
{
  // Both checks are EXPECT, not ASSERT, so a wrong case does not hide the ones after it.
  for (const FoundCase& c : cases)
  {
    // All cases fail on the same source lines below, so the label is what tells them apart in the
    // test output.
    SCOPED_TRACE(c.what);
    const CanonicalTraceToCell r = c.find();
    EXPECT_EQ(r.trace, c.trace);
    EXPECT_EQ(r.orientation, c.orientation);
  }
}

// One call that must throw. The return type is void, so a lambda may call a finder as a plain
// statement and drop its result.
struct FailureCase
{
  const char* what;
  std::function<void()> run;
  // Held as a string, not a character pointer, because the assertion texts are built at run time
  // and a pointer into such a temporary would dangle.
  std::string text;
};

// E appears in no parameter, so it cannot be deduced and each call names it. One list covers one
// exception type, which is why the failure tests keep separate lists for AssertionException and
// DeveloperException.
template<class E>
void checkFailures(const std::vector<FailureCase>& cases)
{
  for (const FailureCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    TraceTest::expectText<E>(c.run, c.text);
  }
}

// The argument is the asserted condition as source text. Renaming a variable in one of those
// conditions changes the message, so the matching string in the cases has to change with it.
std::string assertion(const char* condition) { return TraceTest::assertionText(condition); }

} // namespace

//----------------------------------------------------------------------------//
TEST(TraceToCellCases, NodeInLine)
{
  const Ints line = { 7, 9 };
  const int n7 = 7, n9 = 9, n5 = 5;
  // The expected trace is the index of the first line node that differs from the given node, in
  // effect the opposite node. For 7 in { 7, 9 } that is index 1, for 9 it is index 0. Node 5
  // differs from both, so it also yields 0: a foreign node gives an ordinary result here, not an
  // exception.
  checkFound({
    { "7 is the first node", [&] { return NodeInLine::getCanonicalTrace(&n7, 1, line.data(), 2); }, 1, 0 },
    { "9 is the second node", [&] { return NodeInLine::getCanonicalTrace(&n9, 1, line.data(), 2); }, 0, 0 },
    { "dispatch, first node", [&] { return CellToTrace<Node, TopoD1>::getCanonicalTrace(eLine, {7}, line); }, 1, 0 },
    { "dispatch, second node", [&] { return CellToTrace<Node, TopoD1>::getCanonicalTrace(eLine, {9}, line); }, 0, 0 },
    { "dispatch, neither node", [&] { return CellToTrace<Node, TopoD1>::getCanonicalTrace(eLine, {5}, line); }, 0, 0 },
    { "neither node", [&] { return NodeInLine::getCanonicalTrace(&n5, 1, line.data(), 2); }, 0, 0 },
  });

  // Starts at -1, which is no node number of the line, so the check for 9 proves that the call
  // wrote the output.
  int canonical = -1;
  // The left variant reports orientation 1, where the plain lookup of the same node reports 0.
  const CanonicalTraceToCell l = NodeInLine::getCanonicalTraceLeft(&n9, 1, line.data(), 2, &canonical, 1);
  EXPECT_EQ(l.trace, 0);
  EXPECT_EQ(l.orientation, 1);
  EXPECT_EQ(canonical, 9);
}

TEST(TraceToCellCases, NodeInLineFailures)
{
  // In { 7, 7 } no line node differs from node 7, so there is no opposite node to number the trace
  // by, and the finder's index is still -1 when it is asserted.
  const Ints line = { 7, 9 }, same = { 7, 7 }, three = { 7, 9, 11 };
  const int n7 = 7;
  const Ints two = { 7, 9 };
  // Sentinels, shared by the failing left calls below. The first entry must still be -1 after all
  // of them, so none may store a node before its assertion fires.
  int out[2] = { -1, -1 };
  checkFailures<AssertionException>({
    { "both line nodes are the node", [&] { NodeInLine::getCanonicalTrace(&n7, 1, same.data(), 2); }, assertion("canonicalPoint != -1") },
    { "left, both line nodes are the node", [&] { NodeInLine::getCanonicalTraceLeft(&n7, 1, same.data(), 2, out, 1); }, assertion("canonicalPoint != -1") },
    { "two trace nodes", [&] { NodeInLine::getCanonicalTrace(two.data(), 2, line.data(), 2); }, assertion("nNodeNodes == 1") },
    { "three line nodes", [&] { NodeInLine::getCanonicalTrace(&n7, 1, three.data(), 3); }, assertion("nLineNodes == 2") },
    { "left, three line nodes", [&] { NodeInLine::getCanonicalTraceLeft(&n7, 1, three.data(), 3, out, 1); }, assertion("nLineNodes == 2") },
    { "left, output of two", [&] { NodeInLine::getCanonicalTraceLeft(&n7, 1, line.data(), 2, out, 2); }, assertion("ncanonicalNode == 1") },
    { "dispatch, two trace nodes", [&] { CellToTrace<Node, TopoD1>::getCanonicalTrace(eLine, two, line); }, assertion("trace.size() == 1") },
  });
  EXPECT_EQ(out[0], -1);

  // The number in the dispatch text is the integer value of the cell topology enumerator, so
  // renumbering that enumeration changes these strings.
  checkFailures<DeveloperException>({
    { "trace 2", [] { Real s; NodeInLine::eval(CanonicalTraceToCell(2, 0), s); }, "Unexpected canonicalNode.trace = 2" },
    { "dispatch, triangle cell", [&] { CellToTrace<Node, TopoD1>::getCanonicalTrace(eTriangle, {7}, line); },
      "Incorrect TraceTopology = Node and cell TopologyType = 2 for TopoD1" },
  });

  // the point keeps its record members but no coordinate
  QuadraturePoint<TopoD0> qp;
  // Distinct values for n and orderidx make a swap of the two visible after the copy.
  qp.kind = 0; qp.n = 2; qp.orderidx = 5;
  QuadratureCellTracePoint<TopoD1> cp;
  // A marker value: the failing map must leave it alone.
  cp.ref[0] = 0.25;
  // Trace 2 does not exist on a line. The checks below fix the order of work: the record members
  // and the trace are stored first, then the coordinate map throws, so a caller that catches the
  // exception holds a partly updated point.
  EXPECT_THROW(NodeInLine::eval(CanonicalTraceToCell(2, 1), qp, cp), DeveloperException);
  EXPECT_EQ(cp.kind, 0);
  EXPECT_EQ(cp.n, 2);
  EXPECT_EQ(cp.orderidx, 5);
  EXPECT_EQ(cp.canonicalTrace.trace, 2);
  EXPECT_EQ(cp.ref[0], 0.25);
}

//----------------------------------------------------------------------------//
TEST(TraceToCellCases, LineInTriangle)
{
  const Ints tri = { 10, 20, 30 };
  // Triangle edges are numbered by the opposite node and run cyclically: edge 0 is (b, c), edge 1
  // is (c, a), edge 2 is (a, b). That is why (a, c) is edge 1 with orientation -1, although its
  // nodes ascend.
  checkFound({
    { "(a, b)", [&] { return LineInTriangle::getCanonicalTrace({10, 20}, tri); }, 2, 1 },
    { "(b, a)", [&] { return LineInTriangle::getCanonicalTrace({20, 10}, tri); }, 2, -1 },
    { "(b, c)", [&] { return LineInTriangle::getCanonicalTrace({20, 30}, tri); }, 0, 1 },
    { "(a, c)", [&] { return LineInTriangle::getCanonicalTrace({10, 30}, tri); }, 1, -1 },
  });

  int nodes[2];
  // The left element defines the canonical order. The same nodes that gave -1 above now give 1,
  // and the output holds them in edge order, 30 before 10.
  const CanonicalTraceToCell l = LineInTriangle::getCanonicalTraceLeft({10, 30}, tri.data(), 3, nodes, 2);
  EXPECT_EQ(l.trace, 1);
  EXPECT_EQ(l.orientation, 1);
  EXPECT_EQ(nodes[0], 30);
  EXPECT_EQ(nodes[1], 10);

  Real s, t;
  // Edge 0 runs from b = (1, 0) to c = (0, 1). Orientation -1 replaces 0.25 by 1 - 0.25 = 0.75,
  // and the point at 0.75 along the edge is (0.25, 0.75).
  LineInTriangle::eval(CanonicalTraceToCell(0, -1), 0.25, s, t);
  EXPECT_DOUBLE_EQ(s, 0.25);
  EXPECT_DOUBLE_EQ(t, 0.75);
  // orientation 0 behaves as +1
  LineInTriangle::eval(CanonicalTraceToCell(2, 0), 0.25, s, t);
  EXPECT_EQ(s, 0.25);
  EXPECT_EQ(t, 0);
}

TEST(TraceToCellCases, LineInTriangleFailures)
{
  const Ints tri = { 10, 20, 30 };

  // a line with a foreign node: edge 1 is tried, the diagnostic is printed first
  testing::internal::CaptureStdout();
  // Node 20 at index 1 is the first triangle node absent from (10, 99), which selects edge 1 with
  // nodes (30, 10). Neither direction of it matches, so the lookup fails on the orientation.
  TraceTest::expectText<DeveloperException>([&] { LineInTriangle::getCanonicalTrace({10, 99}, tri); },
                                            "Cannot find Line Triangle canonical orientation");
  // Fetching the captured text also ends the capture, so later output goes to the console again.
  // The comparison is exact, including the spacing and the newline.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "edge = (10,99), tri = (10,20,30)\n");

  // Apart from the wrong sizes, { 10, 20, 10 } has the right length but no node off the edge (10,
  // 20), so no opposite node exists and the edge index stays -1.
  const Ints edge = { 10, 20 }, edge3 = { 10, 20, 30 }, tri4 = { 10, 20, 30, 40 }, repeated = { 10, 20, 10 };
  int out[2] = { -1, -1 };
  checkFailures<AssertionException>({
    { "three edge nodes", [&] { LineInTriangle::getCanonicalTrace(edge3, tri); }, assertion("nEdgeNodes == 2") },
    { "four triangle nodes", [&] { LineInTriangle::getCanonicalTrace(edge, tri4); }, assertion("nTriNodes == 3") },
    { "left, three edge nodes", [&] { LineInTriangle::getCanonicalTraceLeft(edge3, tri.data(), 3, out, 2); }, assertion("nEdgeNodes == 2") },
    { "left, four triangle nodes", [&] { LineInTriangle::getCanonicalTraceLeft(edge, tri4.data(), 4, out, 2); }, assertion("nTriNodes == 3") },
    { "left, output of one", [&] { LineInTriangle::getCanonicalTraceLeft(edge, tri.data(), 3, out, 1); }, assertion("ncanonicalLine == 2") },
    { "every triangle node on the edge", [&] { LineInTriangle::getCanonicalTraceLeft(edge, repeated.data(), 3, out, 2); }, assertion("canonicalEdge != -1") },
  });
  EXPECT_EQ(out[0], -1);

  checkFailures<DeveloperException>({
    { "edge 3", [] { Real s, t; LineInTriangle::eval(CanonicalTraceToCell(3, 1), 0.5, s, t); }, "Unexpected canonicalEdge.trace = 3" },
    { "dispatch, tetrahedron cell", [&] { CellToTrace<Line, TopoD2>::getCanonicalTrace(eTet, edge, tri); },
      "Incorrect TraceTopology = Line and cell TopologyType = 4 for TopoD2" },
  });
}

//----------------------------------------------------------------------------//
TEST(TraceToCellCases, LineInQuad)
{
  const Ints quad = { 5, 6, 7, 8 };
  // A quad edge leaves out two nodes, so it is numbered by its starting node instead: edge i runs
  // from node i to the next one, and edge 3 closes the loop from q3 to q0. Hence (q0, q3) is edge
  // 3 reversed.
  checkFound({
    { "(q1, q0)", [&] { return LineInQuad::getCanonicalTrace({6, 5}, quad); }, 0, -1 },
    { "(q0, q3)", [&] { return LineInQuad::getCanonicalTrace({5, 8}, quad); }, 3, -1 },
    { "(q2, q3)", [&] { return LineInQuad::getCanonicalTrace({7, 8}, quad); }, 2, 1 },
    { "dispatch (q2, q1)", [&] { return CellToTrace<Line, TopoD2>::getCanonicalTrace(eQuad, {7, 6}, quad); }, 1, -1 },
  });

  Real s, t;
  // Edge 2 runs from q2 = (1, 1) to q3 = (0, 1), against the s axis, so 0.25 along it lands at s =
  // 0.75.
  LineInQuad::eval(CanonicalTraceToCell(2, 1), 0.25, s, t);
  EXPECT_EQ(s, 0.75);
  EXPECT_EQ(t, 1);
  // Orientation 0 acts as +1 here as well. Edge 3 goes from q3 = (0, 1) down to q0 = (0, 0), so
  // 0.25 along it is t = 0.75.
  LineInQuad::eval(CanonicalTraceToCell(3, 0), 0.25, s, t);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 0.75);
}

TEST(TraceToCellCases, LineInQuadFailures)
{
  const Ints quad = { 5, 6, 7, 8 };
  // The two lookup failures come from different stages. The diagonal (5, 7) matches no edge and
  // gets the full edge list. In { 5, 5, 7, 8 } both nodes of edge 0 occur in the line (5, 6), so
  // the edge is accepted, and only then neither direction equals (5, 6).
  checkFailures<DeveloperException>({
    { "diagonal", [&] { LineInQuad::getCanonicalTrace({5, 7}, quad); },
      "Line nodes do not make up an edge of the quad.\n"
      "Line nodes = { 5, 7 } \n"
      "Quad nodes = { 5, 6, 7, 8 } \n"
      "Valid edges are:\n"
      "edge[0] = { 5, 6 }\n"
      "edge[1] = { 6, 7 }\n"
      "edge[2] = { 7, 8 }\n"
      "edge[3] = { 8, 5 }\n" },
    { "an edge of repeated nodes", [&] { LineInQuad::getCanonicalTrace({5, 6}, {5, 5, 7, 8}); },
      "Cannot find Line Quad canonical orientation" },
    { "edge 4", [] { Real s, t; LineInQuad::eval(CanonicalTraceToCell(4, 1), 0.5, s, t); }, "Unexpected canonicalEdge.trace = 4" },
  });

  // The edge (5, 6) is a real edge of the quad, so in the cases that use it only the wrong count
  // can be the cause of the failure.
  const Ints edge = { 5, 6 }, edge1 = { 5 }, quad3 = { 5, 6, 7 };
  int out[2] = { -1, -1 };
  checkFailures<AssertionException>({
    { "one edge node", [&] { LineInQuad::getCanonicalTrace(edge1, quad); }, assertion("nEdgeNodes == 2") },
    { "three quad nodes", [&] { LineInQuad::getCanonicalTrace(edge, quad3); }, assertion("nQuadNodes == 4") },
    { "left, three quad nodes", [&] { LineInQuad::getCanonicalTraceLeft(edge, quad3.data(), 3, out, 2); }, assertion("nQuadNodes == 4") },
    { "left, output of three", [&] { LineInQuad::getCanonicalTraceLeft(edge, quad.data(), 4, out, 3); }, assertion("ncanonicalLine == 2") },
  });
  EXPECT_EQ(out[0], -1);
}

//----------------------------------------------------------------------------//
TEST(TraceToCellCases, TriangleInTet)
{
  const Ints tet = { 11, 12, 13, 14 };  // (a, b, c, d)
  // Face 0 has the canonical order (b, c, d). Orientation +k starts at the k-th canonical node and
  // goes forward, -k starts at the same node and goes backward: +2 is (c, d, b), -2 is (c, b, d).
  // Face 1 is (a, d, c), so the ascending order (a, c, d) is its -1.
  checkFound({
    { "(b, c, d)", [&] { return TriangleInTet::getCanonicalTrace({12, 13, 14}, tet); }, 0, 1 },
    { "(c, d, b)", [&] { return TriangleInTet::getCanonicalTrace({13, 14, 12}, tet); }, 0, 2 },
    { "(d, b, c)", [&] { return TriangleInTet::getCanonicalTrace({14, 12, 13}, tet); }, 0, 3 },
    { "(b, d, c)", [&] { return TriangleInTet::getCanonicalTrace({12, 14, 13}, tet); }, 0, -1 },
    { "(c, b, d)", [&] { return TriangleInTet::getCanonicalTrace({13, 12, 14}, tet); }, 0, -2 },
    { "(d, c, b)", [&] { return TriangleInTet::getCanonicalTrace({14, 13, 12}, tet); }, 0, -3 },
    { "(a, c, d)", [&] { return TriangleInTet::getCanonicalTrace({11, 13, 14}, tet); }, 1, -1 },
  });

  int nodes[3];
  // For the left element the face order becomes the reference, so the orientation is 1 and the
  // output is (a, d, c), not the order passed in.
  const CanonicalTraceToCell l = TriangleInTet::getCanonicalTraceLeft({11, 13, 14}, tet, nodes, 3);
  EXPECT_EQ(l.trace, 1);
  EXPECT_EQ(l.orientation, 1);
  EXPECT_EQ(Ints(nodes, nodes + 3), (Ints{11, 14, 13}));

  // Orientation -2 of face 1, canonically (a, d, c), means trace nodes (d, a, c). The results use
  // the tet's own numbering of its six edges, so 3, 0, 4 need not be in sequence.
  EXPECT_EQ(TriangleInTet::getCellEdge(CanonicalTraceToCell(1, -2), 0), 3);
  EXPECT_EQ(TriangleInTet::getCellEdge(CanonicalTraceToCell(1, -2), 1), 0);
  EXPECT_EQ(TriangleInTet::getCellEdge(CanonicalTraceToCell(1, -2), 2), 4);

  Real s, t, u;
  // Orientation 2 on face 0 means trace nodes (c, d, b). Their weights are 1 - 0.2 - 0.3 = 0.5,
  // 0.2 and 0.3. The cell coordinates s, t, u are the weights of b, c, d, which gives (0.3, 0.5,
  // 0.2).
  TriangleInTet::eval(CanonicalTraceToCell(0, 2), 0.2, 0.3, s, t, u);
  EXPECT_DOUBLE_EQ(s, 0.3);
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_DOUBLE_EQ(u, 0.2);

  {
    // The orientation query compares two node lists directly, without a cell. The first node, 3,
    // stands third in the canonical list and the rest follows forward, hence 3.
    const Ints nodes = {3, 1, 2}, canonical = {1, 2, 3};
    EXPECT_EQ((CanonicalOrientation<Triangle, TopoD3>::get(nodes, canonical)), 3);
  }
  {
    // Same first node as above, but the list runs backward, which flips only the sign.
    const Ints nodes = {3, 2, 1}, canonical = {1, 2, 3};
    EXPECT_EQ((CanonicalOrientation<Triangle, TopoD3>::get(nodes, canonical)), -3);
  }
}

TEST(TraceToCellCases, TriangleInTetFailures)
{
  const Ints tet = { 11, 12, 13, 14 };
  // The foreign-node text shows how far the lookup got: node 13 at index 2 is the first tet node
  // absent from (11, 12, 99), so face 2 is chosen and its nodes are reported. Orientation 0 is an
  // error for a triangle, unlike for a line. The case with face 7 and orientation -4 is wrong in
  // both, and its text shows that the orientation is examined first.
  checkFailures<DeveloperException>({
    { "a foreign node", [&] { TriangleInTet::getCanonicalTrace({11, 12, 99}, tet); },
      "Cannot find Triangle Tet canonical orientation.\n"
      "Triangle nodes = { 11, 12, 99 } \n"
      "Canonical Trace = 2\n"
      "Canonical Trace nodes = { 11, 12, 14 } \n"
      "Tet nodes = { 11, 12, 13, 14 } \n" },
    { "orientation query", [] { CanonicalOrientation<Triangle, TopoD3>::get({1, 2, 4}, {1, 2, 3}); },
      "Cannot find Triangle canonical orientation.\n"
      "Triangle nodes = { 1, 2, 4 } \n"
      "Canonical Triangle nodes = { 1, 2, 3 } \n" },
    { "orientation 0", [] { Real s, t, u; TriangleInTet::eval(CanonicalTraceToCell(0, 0), 0.2, 0.3, s, t, u); }, "Unknown orientation = 0" },
    { "orientation 4", [] { Real s, t, u; TriangleInTet::eval(CanonicalTraceToCell(0, 4), 0.2, 0.3, s, t, u); }, "Unknown orientation = 4" },
    { "orientation before face", [] { Real s, t, u; TriangleInTet::eval(CanonicalTraceToCell(7, -4), 0.2, 0.3, s, t, u); }, "Unknown orientation = -4" },
    { "face 4", [] { Real s, t, u; TriangleInTet::eval(CanonicalTraceToCell(4, 1), 0.2, 0.3, s, t, u); }, "Unexpected canonicalFace.trace = 4" },
    { "cell edge, orientation 4", [] { TriangleInTet::getCellEdge(CanonicalTraceToCell(0, 4), 0); },
      "Cannot find Tet edge for given Triangle orientation.\n" },
    { "dispatch, hexahedron cell", [&] { CellToTrace<Triangle, TopoD3>::getCanonicalTrace(eHex, {11, 12, 13}, tet); },
      "Incorrect TraceTopology = Triangle and cell TopologyType = 5 for TopoD3" },
  });

  // In { 11, 12, 13, 11 } every tet node lies on the face (11, 12, 13), so no opposite node exists
  // to number the face by.
  const Ints tri = { 11, 12, 13 }, tri2 = { 11, 12 }, tet5 = { 11, 12, 13, 14, 15 }, repeated = { 11, 12, 13, 11 };
  int out[3] = { -1, -1, -1 };
  // For getCellEdge, a local edge or a face out of range is an assertion, while an unknown
  // orientation is in the DeveloperException list above. Moving a check from one kind to the other
  // breaks the exception type expected here.
  checkFailures<AssertionException>({
    { "two triangle nodes", [&] { TriangleInTet::getCanonicalTrace(tri2, tet); }, assertion("nTriNodes == 3") },
    { "five tet nodes", [&] { TriangleInTet::getCanonicalTrace(tri, tet5); }, assertion("nTetNodes == 4") },
    { "left, two triangle nodes", [&] { TriangleInTet::getCanonicalTraceLeft(tri2, tet, out, 3); }, assertion("nTriNodes == 3") },
    { "left, output of two", [&] { TriangleInTet::getCanonicalTraceLeft(tri, tet, out, 2); }, assertion("ncanonicalTri == 3") },
    { "every tet node on the face", [&] { TriangleInTet::getCanonicalTraceLeft(tri, repeated, out, 3); }, assertion("canonicalFace != -1") },
    { "query, two nodes", [&] { CanonicalOrientation<Triangle, TopoD3>::get(tri2, tri); }, assertion("nTriNodes == 3") },
    { "query, two canonical nodes", [&] { CanonicalOrientation<Triangle, TopoD3>::get(tri, tri2); }, assertion("nCanonicalTriNodes == 3") },
    { "cell edge 3", [] { TriangleInTet::getCellEdge(CanonicalTraceToCell(0, 1), 3); }, assertion("edge >= 0 && edge < 3") },
    { "cell edge -1", [] { TriangleInTet::getCellEdge(CanonicalTraceToCell(0, -1), -1); }, assertion("edge >= 0 && edge < 3") },
    { "cell edge of face 4", [] { TriangleInTet::getCellEdge(CanonicalTraceToCell(4, 1), 0); },
      assertion("canonicalFace.trace >= 0 && canonicalFace.trace < 4") },
  });
  EXPECT_EQ(out[0], -1);

  // a failed map keeps the record members and leaves the coordinates
  QuadraturePoint<TopoD2> qp;
  qp.kind = 0; qp.n = 6; qp.orderidx = 3;
  qp.ref[0] = 0.2; qp.ref[1] = 0.3;
  QuadratureCellTracePoint<TopoD3> cp;
  // Assigns the marker to every component, so the loop at the end can detect a partial write to
  // any of the three.
  cp.ref = 0.5;
  // Face 9 is invalid but orientation 1 is valid, so it is the face that stops the map, after the
  // record members and the canonical trace have been copied.
  EXPECT_THROW(TriangleInTet::eval(CanonicalTraceToCell(9, 1), qp, cp), DeveloperException);
  EXPECT_EQ(cp.kind, 0);
  EXPECT_EQ(cp.n, 6);
  EXPECT_EQ(cp.orderidx, 3);
  EXPECT_EQ(cp.canonicalTrace.trace, 9);
  EXPECT_EQ(cp.canonicalTrace.orientation, 1);
  for (int d = 0; d < 3; d++) EXPECT_EQ(cp.ref[d], 0.5);
}

//----------------------------------------------------------------------------//
TEST(TraceToCellCases, QuadInHex)
{
  const Ints hex = { 20, 21, 22, 23, 24, 25, 26, 27 };
  // Face 0 is (h0, h3, h2, h1), so the ascending order starts at the same node but runs backward:
  // -1. Face 5 is (h4, h5, h6, h7), and a list that starts at h6 and goes forward is +3.
  checkFound({
    { "(h0, h1, h2, h3)", [&] { return QuadInHex::getCanonicalTrace({20, 21, 22, 23}, hex); }, 0, -1 },
    { "(h4, h5, h6, h7)", [&] { return QuadInHex::getCanonicalTrace({24, 25, 26, 27}, hex); }, 5, 1 },
    { "(h6, h7, h4, h5)", [&] { return QuadInHex::getCanonicalTrace({26, 27, 24, 25}, hex); }, 5, 3 },
  });

  Real s, t, u;
  // Face 2 is (h1, h2, h6, h5), and orientation -3 starts at its third node and runs backward:
  // (h6, h2, h1, h5). From h6 = (1, 1, 1), 0.2 toward h2 lowers u to 0.8 and 0.3 toward h5 lowers
  // t to 0.7.
  QuadInHex::eval(CanonicalTraceToCell(2, -3), 0.2, 0.3, s, t, u);
  // Exact comparison suits s, which is constant on this face. The other two go through
  // subtractions and are compared with a rounding tolerance.
  EXPECT_EQ(s, 1);
  EXPECT_DOUBLE_EQ(t, 0.7);
  EXPECT_DOUBLE_EQ(u, 0.8);

  {
    // Starts at the fourth canonical node and wraps around forward, hence 4.
    const Ints nodes = {4, 1, 2, 3}, canonical = {1, 2, 3, 4};
    EXPECT_EQ((CanonicalOrientation<Quad, TopoD3>::get(nodes, canonical)), 4);
  }
  {
    const Ints nodes = {4, 3, 2, 1}, canonical = {1, 2, 3, 4};
    EXPECT_EQ((CanonicalOrientation<Quad, TopoD3>::get(nodes, canonical)), -4);
  }
}

TEST(TraceToCellCases, QuadInHexFailures)
{
  const Ints hex = { 20, 21, 22, 23, 24, 25, 26, 27 };
  // Faces are matched by their set of nodes, whatever the order. { 20, 21, 22, 24 } is no such
  // set. { 20, 22, 23, 21 } is the set of face 0, but it puts the opposite corners 20 and 22 next
  // to each other, which none of the 8 rotations and reversals does, so it fails one stage later.
  // Four nodes have 24 orders, and 16 of them end this way.
  checkFailures<DeveloperException>({
    { "no face", [&] { QuadInHex::getCanonicalTrace({20, 21, 22, 24}, hex); },
      "Quad nodes do not make up a face of the hexahedron.\n"
      "Quad nodes = { 20, 21, 22, 24 } \n"
      "Hex nodes = { 20, 21, 22, 23, 24, 25, 26, 27 } \n"
      "Valid faces are:\n"
      "face[0] = { 20, 23, 22, 21 }\n"
      "face[1] = { 20, 21, 25, 24 }\n"
      "face[2] = { 21, 22, 26, 25 }\n"
      "face[3] = { 23, 27, 26, 22 }\n"
      "face[4] = { 20, 24, 27, 23 }\n"
      "face[5] = { 24, 25, 26, 27 }\n" },
    { "nodes of a face in a crossed order", [&] { QuadInHex::getCanonicalTrace({20, 22, 23, 21}, hex); },
      "Cannot find Quad Hex canonical orientation.\n"
      "Quad nodes = { 20, 22, 23, 21 } \n"
      "Canonical Trace = 0\n"
      "Canonical Trace nodes = { 20, 23, 22, 21 } \n"
      "Hex nodes = { 20, 21, 22, 23, 24, 25, 26, 27 } \n" },
    { "orientation query", [] { CanonicalOrientation<Quad, TopoD3>::get({1, 3, 2, 4}, {1, 2, 3, 4}); },
      "Cannot find Quad Hex canonical orientation.\n"
      "Quad nodes = { 1, 3, 2, 4 } \n"
      "Canonical Quad nodes = { 1, 2, 3, 4 } \n" },
    { "orientation 5", [] { Real s, t, u; QuadInHex::eval(CanonicalTraceToCell(0, 5), 0.2, 0.3, s, t, u); }, "Unknown orientation = 5" },
    { "orientation 0", [] { Real s, t, u; QuadInHex::eval(CanonicalTraceToCell(0, 0), 0.2, 0.3, s, t, u); }, "Unknown orientation = 0" },
    { "face 6", [] { Real s, t, u; QuadInHex::eval(CanonicalTraceToCell(6, -4), 0.2, 0.3, s, t, u); }, "Unexpected canonicalFace.trace = 6" },
    { "dispatch, tetrahedron cell", [&] { CellToTrace<Quad, TopoD3>::getCanonicalTrace(eTet, {20, 21, 22, 23}, hex); },
      "Incorrect TraceTopology = Quad and cell TopologyType = 4 for TopoD3" },
  });

  // { 20, 21, 25, 24 } is face 1 in canonical order, so with it only the counts are wrong.
  const Ints quad = { 20, 21, 25, 24 }, quad3 = { 20, 21, 25 }, hex7 = { 20, 21, 22, 23, 24, 25, 26 };
  int out[4] = { -1, -1, -1, -1 };
  checkFailures<AssertionException>({
    { "three quad nodes", [&] { QuadInHex::getCanonicalTrace(quad3, hex); }, assertion("nQuadNodes == 4") },
    { "seven hex nodes", [&] { QuadInHex::getCanonicalTrace(quad, hex7); }, assertion("nHexNodes == 8") },
    { "left, seven hex nodes", [&] { QuadInHex::getCanonicalTraceLeft(quad, hex7, out, 4); }, assertion("nHexNodes == 8") },
    { "left, output of three", [&] { QuadInHex::getCanonicalTraceLeft(quad, hex, out, 3); }, assertion("nCanonicalQuad == 4") },
    { "query, three nodes", [&] { CanonicalOrientation<Quad, TopoD3>::get(quad3, quad); }, assertion("nQuadNodes == 4") },
    { "query, three canonical nodes", [&] { CanonicalOrientation<Quad, TopoD3>::get(quad, quad3); }, assertion("nCanonicalQuadNodes == 4") },
  });
  EXPECT_EQ(out[0], -1);
}

//----------------------------------------------------------------------------//
TEST(TraceToCellCases, TetInPentatope)
{
  const Ints pent = { 30, 31, 32, 33, 34 };
  // Face 0 is (p1, p2, p4, p3), not ascending, so the ascending list is -1: it exchanges the last
  // two canonical nodes. Face 1 is (p0, p2, p3, p4), where the ascending list is already +1.
  checkFound({
    { "(p1, p2, p4, p3)", [&] { return TetInPentatope::getCanonicalTrace({31, 32, 34, 33}, pent); }, 0, 1 },
    { "(p1, p2, p3, p4)", [&] { return TetInPentatope::getCanonicalTrace({31, 32, 33, 34}, pent); }, 0, -1 },
    { "(p2, p4, p1, p3)", [&] { return TetInPentatope::getCanonicalTrace({32, 34, 31, 33}, pent); }, 0, 5 },
    { "(p0, p2, p3, p4)", [&] { return CellToTrace<Tet, TopoD4>::getCanonicalTrace(ePentatope, {30, 32, 33, 34}, pent); }, 1, 1 },
  });

  {
    // The same arrangement as the (p2, p4, p1, p3) case, asked without a cell: the first three
    // canonical nodes rotated by one, the last one in place.
    const Ints nodes = {2, 4, 1, 3}, canonical = {1, 2, 4, 3};
    EXPECT_EQ((CanonicalOrientation<Tet, TopoD4>::get(nodes, canonical)), 5);
  }
}

TEST(TraceToCellCases, MapTetTraceCoordsToCanonical)
{
  // (s', t', u') for +k and -k, with w = 1 - s - t - u
  enum { S, T, U, W };
  // Each row lists which trace coordinate becomes s', t' and u'. In every row -k is +k with the
  // last two entries exchanged. Choosing three of the four values in order gives 4 * 3 * 2 = 24
  // triples, and the 12 rows with two signs contain each of them once.
  const int table[12][2][3] = {
    { {S, T, U}, {S, U, T} }, { {T, U, S}, {T, S, U} }, { {U, S, T}, {U, T, S} },
    { {W, U, T}, {W, T, U} }, { {T, W, U}, {T, U, W} }, { {U, T, W}, {U, W, T} },
    { {W, S, U}, {W, U, S} }, { {S, U, W}, {S, W, U} }, { {U, W, S}, {U, S, W} },
    { {W, T, S}, {W, S, T} }, { {S, W, T}, {S, T, W} }, { {T, S, W}, {T, W, S} } };
  const Real s = 0.1, t = 0.2, u = 0.3;
  // The four values are about 0.1, 0.2, 0.3 and 0.4, all different, so any mixed-up coordinate
  // shows. The comparisons below are exact, so the fourth value depends on this order of
  // subtraction; another order can round differently.
  const Real value[4] = { s, t, u, ((1 - s) - t) - u };

  for (int k = 1; k <= 12; k++)
    for (int sign = 0; sign < 2; sign++)
    {
      const int o = sign == 0 ? k : -k;
      Real sc, tc, uc;
      mapTetTraceCoordsToCanonical(s, t, u, o, sc, tc, uc);
      EXPECT_EQ(sc, value[table[k - 1][sign][0]]) << "orientation " << o;
      EXPECT_EQ(tc, value[table[k - 1][sign][1]]) << "orientation " << o;
      EXPECT_EQ(uc, value[table[k - 1][sign][2]]) << "orientation " << o;

      // the four trace vertices go to the four canonical vertices, each once
      const Real vertex[4][3] = { {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1} };
      bool hit[4] = { false, false, false, false };
      for (const auto& x : vertex)
      {
        mapTetTraceCoordsToCanonical(x[0], x[1], x[2], o, sc, tc, uc);
        int c = -1;
        // The canonical vertex is the one whose weight is 1. Testing for equality is reliable here
        // because sums and differences of 0 and 1 are exact.
        for (int i = 0; i < 4; i++)
          if ((i == 0 ? 1 - sc - tc - uc : i == 1 ? sc : i == 2 ? tc : uc) == 1) c = i;
        // ASSERT, because going on with c = -1 would index hit out of bounds.
        ASSERT_GE(c, 0) << "orientation " << o;
        // Four vertices landing on four different targets make the map a permutation; a coordinate
        // used twice would hit one vertex twice or none at all.
        EXPECT_FALSE(hit[c]) << "orientation " << o;
        hit[c] = true;
      }
    }

  Real sc, tc, uc;
  // A literal check apart from the table: orientation 2 takes (s', t', u') = (t, u, s), so (1, 0,
  // 0) becomes (0, 0, 1).
  mapTetTraceCoordsToCanonical(1, 0, 0, 2, sc, tc, uc);
  EXPECT_EQ(sc, 0); EXPECT_EQ(tc, 0); EXPECT_EQ(uc, 1);

  // Zero and the first value past each end of the valid ranges 1 to 12 and -12 to -1.
  for (const int o : { 0, 13, -13 })
  {
    // 7 lies outside the reference element, so finding it unchanged shows that the map throws
    // before it writes any output.
    sc = tc = uc = 7;
    TraceTest::expectText<DeveloperException>([&] { mapTetTraceCoordsToCanonical(s, t, u, o, sc, tc, uc); },
                                              "Unexpected orientation " + std::to_string(o));
    EXPECT_EQ(sc, 7); EXPECT_EQ(tc, 7); EXPECT_EQ(uc, 7);
  }
}

TEST(TraceToCellCases, TetInPentatopeFailures)
{
  const Ints pent = { 30, 31, 32, 33, 34 };
  // With (30, 31, 32, 99) node 33 at index 3 is the first one absent, so face 3 is reported. Face
  // 5 appears twice: with orientation 0 the text names the orientation, with the valid -12 it
  // names the face, which fixes the order of the two checks.
  checkFailures<DeveloperException>({
    { "a foreign node", [&] { TetInPentatope::getCanonicalTrace({30, 31, 32, 99}, pent); },
      "Cannot find Pentatope Tet canonical orientation.\n"
      "Tet nodes = { 30, 31, 32, 99 } \n"
      "Canonical Trace = 3\n"
      "Canonical Trace nodes = { 30, 31, 32, 34 } \n"
      "Pentatope nodes = { 30, 31, 32, 33, 34 } \n" },
    { "orientation query", [] { CanonicalOrientation<Tet, TopoD4>::get({1, 2, 3, 3}, {1, 2, 3, 4}); },
      "Cannot find Tet canonical orientation.\n"
      "Tet nodes = { 1, 2, 3, 3 } \n"
      "Canonical Tet nodes = { 1, 2, 3, 4 } \n" },
    { "orientation 13", [] { Real s, t, u, v; TetInPentatope::eval(CanonicalTraceToCell(0, 13), 0.1, 0.2, 0.3, s, t, u, v); },
      "Unexpected orientation 13" },
    { "orientation before face", [] { Real s, t, u, v; TetInPentatope::eval(CanonicalTraceToCell(5, 0), 0.1, 0.2, 0.3, s, t, u, v); },
      "Unexpected orientation 0" },
    { "face 5", [] { Real s, t, u, v; TetInPentatope::eval(CanonicalTraceToCell(5, -12), 0.1, 0.2, 0.3, s, t, u, v); },
      "Unexpected canonicalFace.trace = 5" },
    { "cell edge", [] { TetInPentatope::getCellEdge(CanonicalTraceToCell(0, 1), 0); }, "implement" },
    { "dispatch, tetrahedron cell", [&] { CellToTrace<Tet, TopoD4>::getCanonicalTrace(eTet, {30, 31, 32, 33}, pent); },
      "Incorrect TraceTopology = Tet and cell TopologyType = 4 for TopoD4" },
  });

  // The repeated list has five entries as required, but its last is 30 again, so every node lies
  // on the tet and the face index stays -1.
  const Ints tet = { 30, 31, 32, 33 }, tet3 = { 30, 31, 32 }, pent4 = { 30, 31, 32, 33 }, repeated = { 30, 31, 32, 33, 30 };
  int out[4] = { -1, -1, -1, -1 };
  checkFailures<AssertionException>({
    { "three tet nodes", [&] { TetInPentatope::getCanonicalTrace(tet3, pent); }, assertion("nTetNodes == 4") },
    { "four pentatope nodes", [&] { TetInPentatope::getCanonicalTrace(tet, pent4); }, assertion("nPentatopeNodes == 5") },
    { "left, four pentatope nodes", [&] { TetInPentatope::getCanonicalTraceLeft(tet, pent4, out, 4); }, assertion("nPentatopeNodes == 5") },
    { "left, output of five", [&] { TetInPentatope::getCanonicalTraceLeft(tet, pent, out, 5); }, assertion("ncanonicalTet == 4") },
    { "every pentatope node on the face", [&] { TetInPentatope::getCanonicalTraceLeft(tet, repeated, out, 4); }, assertion("canonicalFace != -1") },
    { "query, three nodes", [&] { CanonicalOrientation<Tet, TopoD4>::get(tet3, tet); }, assertion("nTetNodes == 4") },
    { "query, three canonical nodes", [&] { CanonicalOrientation<Tet, TopoD4>::get(tet, tet3); }, assertion("nCanonicalTetNodes == 4") },
  });
  EXPECT_EQ(out[0], -1);
}
