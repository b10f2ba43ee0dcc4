// Edges and loops on real kernel objects: straight, circular and fitted edges, their
// evaluation and clamped parameter moves, and loops with their edge senses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVLoop.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

// Checks edges and loops built on live kernel objects against values worked out by hand. Each test
// builds nodes, joins them or a fitted or circular curve into edges, and where needed pairs edges
// with senses to form loops. Comparing obj() handles tells a shared kernel object from one that is
// merely equal in shape, while expected failures are mostly matched on exception type and message
// text. The context wrapper is built on the base fixture's context, so it must be made after the
// base SetUp and released before the base TearDown.
class KVEdgeTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    // The macro returns from SetUp when the base fails fatally, so no wrapper is built on a
    // context that did not open.
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
  }
  void TearDown() override
  {
    // The fixture's members would otherwise live until its destructor, which runs after TearDown,
    // and the wrapper would outlast the base cleanup.
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }

  // Compares coordinate by coordinate and prints the index of one that differs. A tolerance of 0
  // asks for exact equality.
  template<int Dim>
  static void expectPoint(const DLA::VectorS<Dim, double>& X, const DLA::VectorS<Dim, double>& Y,
                          double tol)
  {
    for (int d = 0; d < Dim; ++d)
      EXPECT_NEAR(X[d], Y[d], tol) << d;
  }

  std::unique_ptr<KVContext> wrapped;
};

typedef KVApproximate<2> Fit;

TEST_F(KVEdgeTest, StraightEdgeFromTwoNodes)
{
  const KVNode<2> a(ctx(), {1, 2}), b(ctx(), {4, 6});
  const KVEdge<2> edge(a, b);
  EXPECT_TRUE(edge.isTwoNode());
  EXPECT_EQ(edge.nNode(), 2);
  // The range is where the nodes project onto the line (the kernel runs lines by length).
  EXPECT_NEAR(edge.getParamRange()[0], 0, 1e-12);
  // The nodes differ by (3, 4), so the length, and with it the upper end of the range, is 5.
  EXPECT_NEAR(edge.getParamRange()[1], 5, 1e-12);
  EXPECT_NEAR(edge.midRange(), 2.5, 1e-12);
  EXPECT_NEAR(edge.getArcLength(), 5, 1e-9);
  // Half way along: (1, 2) + 2.5 * (0.6, 0.8) = (2.5, 4).
  expectPoint<2>(edge(2.5), {2.5, 4}, 1e-12);
  const KVEdge<2>::JType J = edge.J(1);
  EXPECT_NEAR(J(0, 0), 0.6, 1e-12);
  EXPECT_NEAR(J(1, 0), 0.8, 1e-12);
  // The tangent has unit length here, so the pseudo-inverse is simply its transpose.
  const KVEdge<2>::JinvType Jinv = edge.Jinv(1);
  EXPECT_NEAR(Jinv(0, 0), 0.6, 1e-12);
  EXPECT_NEAR(Jinv(0, 1), 0.8, 1e-12);

  // A longer tangent: the pseudo-inverse is the tangent over its squared length.
  const KVApproximate<2> fit(ctx(), KVApproximate<2>::FreeEnds, 0,
                             std::vector<KVApproximate<2>::CartCoord>{{0, 0}, {3, 4}, {6, 8}}, false);
  const KVEdge<2> along(fit, KVEdge<2>::ParamRange{0, 1});
  const KVEdge<2>::JType Jf = along.J(0.5);
  const KVEdge<2>::JinvType Jfinv = along.Jinv(0.5);
  const double jj = Jf(0, 0) * Jf(0, 0) + Jf(1, 0) * Jf(1, 0);
  // Guards the two checks below: with a unit tangent they would also pass if the division by the
  // squared length were left out. The fit covers a length of 10 over a parameter range of 1.
  EXPECT_GT(jj, 1);
  EXPECT_NEAR(Jfinv(0, 0), Jf(0, 0) / jj, 1e-12);
  EXPECT_NEAR(Jfinv(0, 1), Jf(1, 0) / jj, 1e-12);

  const std::vector<KVNode<2>> nodes = edge.getNodes();
  ASSERT_EQ(nodes.size(), 2u);
  expectPoint<2>(nodes[0], {1, 2}, 0);
  expectPoint<2>(nodes[1], {4, 6}, 0);
  // The edge hands back the caller's own kernel node, not a new one at the same place.
  EXPECT_EQ(nodes[0].obj(), a.obj());

  // The same edge wrapped from the kernel.
  const KVEdge<2> wrappedEdge{KVObject(edge.obj())};
  EXPECT_TRUE(wrappedEdge.isTwoNode());
  EXPECT_NEAR(wrappedEdge.getParamRange()[1], 5, 1e-12);
  EXPECT_KV_RAISES(KVEdge<2>{a}, AssertionException,
                   "Developer Error!!!\nAssertion \"oclass == 21\" failed.\nClass should be EDGE: oclass = 20");
}

TEST_F(KVEdgeTest, TwoNodesAreRequired)
{
  const KVNode<2> a(ctx(), {0, 0}), b(ctx(), {1, 0}), c(ctx(), {2, 0});
  // One node too few, one too many, and none at all.
  for (const std::vector<KVNode<2>>& nodes : {std::vector<KVNode<2>>{a}, std::vector<KVNode<2>>{a, b, c},
                                              std::vector<KVNode<2>>{}})
    EXPECT_KV_RAISES(KVEdge<2>{nodes}, AssertionException, assertion("nodes.size() == 2"));
}

// A move along the edge by dX, from t = 2.5 on the edge from (1, 2) to (4, 6) (range 0 to
// 5, unit tangent (0.6, 0.8)), to first order and never past the range's ends.
TEST_F(KVEdgeTest, CartIncrement2ParamStaysInTheRange)
{
  const KVNode<2> a(ctx(), {1, 2}), b(ctx(), {4, 6});
  const KVEdge<2> edge(a, b);
  struct Case { double dx, dy, expected; };
  // The step is the dot product of dX with the unit tangent: (0.3, 0.4) gives 0.18 + 0.32 = 0.5,
  // hence 3.0. (4, -3) is perpendicular and gives no move, (30, 40) would reach 52.5 and is cut to
  // 5, and (1.5, 2) lands on the end exactly.
  const Case cases[] = {
    {0.3, 0.4, 3.0}, {-0.3, -0.4, 2.0}, {4, -3, 2.5}, {30, 40, 5}, {-30, -40, 0}, {1.5, 2, 5},
    {-1.5, -2, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(edge.CartIncrement2Param(2.5, {c.dx, c.dy}), c.expected, 1e-12) << c.dx << " " << c.dy;
}

TEST_F(KVEdgeTest, EdgesOnAnApproximation)
{
  // The last argument chooses a closed curve. The closed fit below does not repeat its first point
  // at the end of the list.
  const Fit open(ctx(), Fit::FreeEnds, 0, std::vector<Fit::CartCoord>{{0, 0}, {1, 1}, {2, 0}}, false);
  const Fit closed(ctx(), Fit::FreeEnds, 0,
                   std::vector<Fit::CartCoord>{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, true);

  // Closed, with a new node at the start, or with a given one.
  const KVEdge<2> loopEdge(closed);
  EXPECT_TRUE(loopEdge.isOneNode());
  EXPECT_EQ(loopEdge.nNode(), 1);
  EXPECT_EQ(loopEdge.getParamRange()[1], 1);
  std::vector<KVNode<2>> nodes = loopEdge.getNodes();
  ASSERT_EQ(nodes.size(), 1u);
  expectPoint<2>(nodes[0], closed(0.0), 1e-9);
  const KVNode<2> start(ctx(), closed(0.0));
  const KVEdge<2> onNode(closed, start);
  // Equal handles show that the given node is used; a new node at the same coordinates would fail
  // here.
  EXPECT_EQ(onNode.getNodes()[0].obj(), start.obj());

  // Between nodes on the curve: the range is found by projection.
  const KVNode<2> a(ctx(), {0, 0}), b(ctx(), {2, 0});
  const KVEdge<2> between(open, a, b);
  EXPECT_TRUE(between.isTwoNode());
  // The two nodes are the first and last fitted points, so projection must give back the curve's
  // full range, 0 to 1.
  EXPECT_NEAR(between.getParamRange()[0], 0, 1e-9);
  EXPECT_NEAR(between.getParamRange()[1], 1, 1e-9);
  const KVNode<2> off(ctx(), {1, 3});
  // The point (1, 3) lies far from the curve, and a node is accepted only within 1e-10 of its
  // projection.
  EXPECT_KV_RAISES(KVEdge<2>(open, a, off), AssertionException, assertion("sqrt(dist2) < 1e-10"));

  // Over a sub-range, with new end nodes or given ones.
  const KVEdge<2> part(open, KVEdge<2>::ParamRange{0.25, 0.75});
  nodes = part.getNodes();
  ASSERT_EQ(nodes.size(), 2u);
  expectPoint<2>(nodes[0], open(0.25), 1e-9);
  expectPoint<2>(nodes[1], open(0.75), 1e-9);
  // The edge keeps the curve's own parameter: 0.5 on the part is 0.5 on the whole fit, not a value
  // rescaled to the sub-range.
  expectPoint<2>(part(0.5), open(0.5), 1e-9);
  const KVNode<2> p(ctx(), open(0.25)), q(ctx(), open(0.75));
  const KVEdge<2> given(open, KVEdge<2>::ParamRange{0.25, 0.75}, p, q);
  EXPECT_EQ(given.getNodes()[1].obj(), q.obj());
  EXPECT_NEAR(given.getArcLength(), part.getArcLength(), 1e-9);

  // The start 0.5 is valid, so it is the end 1.5 that breaks the fit's parameter limits.
  EXPECT_KV_RAISES(KVEdge<2>(open, KVEdge<2>::ParamRange{0.5, 1.5}), AssertionException,
                   assertion("t >= 0 && t <= 1"));
}

TEST_F(KVEdgeTest, CircleEdgeNodes)
{
  // The 2-D node lies at the centre plus the radius along global x.
  const KVCircle<2> flat(ctx(), {1, 1}, 2);
  const KVEdge<2> ring(flat);
  EXPECT_TRUE(ring.isOneNode());
  const std::vector<KVNode<2>> nodes = ring.getNodes();
  ASSERT_EQ(nodes.size(), 1u);
  expectPoint<2>(nodes[0], {3, 1}, 1e-12);
  EXPECT_NEAR(ring.getArcLength(), 4 * M_PI, 1e-9);

  // The 3-D node lies along the circle's normalised x axis.
  const KVCircle<3> tilted(ctx(), {0, 0, 1}, {0, 2, 0}, {0, 0, 1}, 3);
  const KVEdge<3> ring3(tilted);
  // The x axis is given with length 2. Normalised, the node is (0, 0, 1) + 3 * (0, 1, 0) = (0, 3,
  // 1); used as given, it would be at y = 6.
  expectPoint<3>(ring3.getNodes()[0], {0, 3, 1}, 1e-12);
  EXPECT_NEAR(ring3.getArcLength(), 6 * M_PI, 1e-9);
}

TEST_F(KVEdgeTest, DegenerateEdgeReportsOneNode)
{
  const KVNode<3> tip(ctx(), {0, 0, 1});
  const double limits[2] = {0, 1};
  const kvo nodes[1] = {tip.obj()};
  kvo collapsed = nullptr;
  // Made by a direct kernel call, with no curve and a single node, and wrapped afterwards.
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_EDGE, KV_DEGENERATE, limits, 1, nodes,
                                        nullptr, &collapsed));
  const KVEdge<3> edge{KVObject(collapsed)};
  EXPECT_TRUE(edge.isDegenerate());
  // A node count of 1 does not imply isOneNode(): a collapsed edge has one node but is its own
  // kind, so code looking for closed edges must ask the predicate.
  EXPECT_FALSE(edge.isOneNode());
  EXPECT_EQ(edge.nNode(), 1);
  ASSERT_EQ(edge.getNodes().size(), 1u);
  EXPECT_EQ(edge.getNodes()[0][2], 1);
}

TEST_F(KVEdgeTest, EdgeWithoutKernelEdgeAndAssignment)
{
  KVEdge<2> none(ctx());
  // The count is 1 even with no kernel edge behind the object, so nNode() cannot tell whether an
  // edge exists. The three kind predicates are all false and the range is empty.
  EXPECT_EQ(none.nNode(), 1);
  EXPECT_FALSE(none.isOneNode());
  EXPECT_FALSE(none.isTwoNode());
  EXPECT_FALSE(none.isDegenerate());
  EXPECT_EQ(none.getParamRange()[0], 0);
  EXPECT_EQ(none.getParamRange()[1], 0);

  const KVNode<2> a(ctx(), {0, 0}), b(ctx(), {0, 3});
  const KVEdge<2> edge(a, b);
  // Assignment must bring over the parameter range as well as the handle; the range was 0 to 0
  // before.
  none = edge;
  EXPECT_TRUE(none.isTwoNode());
  EXPECT_EQ(none.obj(), edge.obj());
  EXPECT_NEAR(none.getParamRange()[1], 3, 1e-12);

  // The parentheses matter: they make the comma an operator that pairs the edge with a sense.
  // Without them it would only separate items in a list.
  const KVSense<KVEdge<2>> reversed = (edge, -1);
  EXPECT_EQ(reversed.sense, -1);
  EXPECT_EQ(reversed.obj(), edge.obj());
  EXPECT_TRUE(reversed.isTwoNode());
}

TEST_F(KVEdgeTest, LoopsListTheirEdgesWithSenses)
{
  const KVNode<2> a(ctx(), {0, 0}), b(ctx(), {1, 0}), c(ctx(), {0, 1});
  const KVEdge<2> ab(a, b), bc(b, c), ac(a, c);
  // The walk goes a to b, b to c, then back to a. Edge ac was built from a to c, so it needs sense
  // -1 to close the triangle.
  const KVLoop<2> triangle(ctx(), {(ab, 1), (bc, 1), (ac, -1)}, KV_CLOSED);
  const std::vector<KVEdge<2>> edges = triangle.getEdges();
  const std::vector<int> senses = triangle.getEdgeSenses();
  ASSERT_EQ(edges.size(), 3u);
  ASSERT_EQ(senses.size(), 3u);
  EXPECT_EQ(edges[0].obj(), ab.obj());
  EXPECT_EQ(edges[1].obj(), bc.obj());
  EXPECT_EQ(edges[2].obj(), ac.obj());
  EXPECT_EQ(senses, (std::vector<int>{1, 1, -1}));
  EXPECT_TRUE(edges[2].isTwoNode());

  const Fit closed(ctx(), Fit::FreeEnds, 0,
                   std::vector<Fit::CartCoord>{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, true);
  const KVEdge<2> round(closed);
  const KVLoop<2> single((round, -1), KV_CLOSED);
  // The sense comes back as stored, so a loop of one closed edge can run against its edge.
  EXPECT_EQ(single.getEdgeSenses(), std::vector<int>{-1});
  const KVLoop<2> wrappedLoop{KVObject(single.obj())};
  EXPECT_EQ(wrappedLoop.getEdges()[0].obj(), round.obj());
  // Loops are paired with a sense in the same way as edges, which is the form faces take them in.
  const KVSense<KVLoop<2>> outer = (single, 1);
  EXPECT_EQ(outer.sense, 1);

  EXPECT_KV_RAISES(KVLoop<2>{ab}, AssertionException, assertion("oclass == 22"));
  // Edges that do not meet: the kernel decides.
  EXPECT_KV_RAISES(KVLoop<2>(ctx(), {(ab, 1), (ac, 1)}, KV_CLOSED), KelvaneException,
                   "Kelvane Error\nKelvane: Not connected");
  // An empty edge list is refused too, with the same exception type; its message is not checked.
  EXPECT_THROW(KVLoop<2>(ctx(), {}, KV_CLOSED), KelvaneException);
}

// A kernel sense of magnitude 2 is reported with its sign turned; this kernel takes
// only +1 and -1 and refuses a 2.
TEST_F(KVEdgeTest, LoopSenseRule)
{
  // Only magnitude 2 is turned: 2 becomes -2 and -2 becomes 2. Other values, even 0 and 3, pass
  // through unchanged, so the result is not limited to +1 and -1.
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {-1, -1}, {2, -2}, {-2, 2}, {0, 0}, {3, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(loopEdgeSense(c.first), c.second) << c.first;

  const Fit closed(ctx(), Fit::FreeEnds, 0,
                   std::vector<Fit::CartCoord>{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, true);
  const KVEdge<2> round(closed);
  EXPECT_KV_RAISES(KVLoop<2>((round, 2), KV_CLOSED), KelvaneException,
                   "Kelvane Error\nKelvane: Topology error");
}

} // namespace
