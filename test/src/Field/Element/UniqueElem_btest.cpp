// Tests of the element keys: construction, equality and their order in maps.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Field/Element/UniqueElem.h"

using namespace VARN;

TEST(UniqueElem, EdgeKeyIsIndependentOfNodeOrder)
{
  // Two plain node numbers make an edge key; the other constructors take the topology explicitly.
  const UniqueElem a(7, 3), b(3, 7);
  EXPECT_EQ(a.topo, eLine);
  EXPECT_EQ(a.sortedNodes, (std::vector<int>{3, 7}));
  EXPECT_TRUE(a == b);
  // Neither key being less is what makes a std::map treat them as one, so the order has to agree
  // with ==.
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
}

TEST(UniqueElem, EdgeWithEqualNodesRaises)
{
  bool caught = false;
  try { UniqueElem(5, 5); }
  catch (const AssertionException& e)
  {
    caught = true;
    const std::string text = "Developer Error!!!\nAssertion \"node0 != node1\" failed ";
    ASSERT_GE(e.message().size(), text.size());
    // Only the end of the message is compared, so text in front of it does not matter.
    EXPECT_EQ(e.message().substr(e.message().size() - text.size()), text);
  }
  EXPECT_TRUE(caught);
}

TEST(UniqueElem, TriangleAndListKeysSortTheirNodes)
{
  const UniqueElem a(eTriangle, std::array<int, 3>{{4, 9, 2}});
  const UniqueElem b(eTriangle, std::array<int, 3>{{9, 2, 4}});
  EXPECT_EQ(a.topo, eTriangle);
  EXPECT_EQ(a.sortedNodes, (std::vector<int>{2, 4, 9}));
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == UniqueElem(eTriangle, std::vector<int>{2, 9, 4}));

  // repeats are kept, an empty list is allowed
  EXPECT_EQ(UniqueElem(eTriangle, std::vector<int>{5, 5, 2}).sortedNodes, (std::vector<int>{2, 5, 5}));
  EXPECT_TRUE(UniqueElem(eQuad, std::vector<int>{}).sortedNodes.empty());
  // The repeated node counts: lists of different length are different keys.
  EXPECT_FALSE(UniqueElem(eTriangle, std::vector<int>{1, 2}) == UniqueElem(eTriangle, std::vector<int>{1, 2, 2}));
}

TEST(UniqueElem, DefaultKey)
{
  const UniqueElem a, b;
  EXPECT_EQ(a.topo, eNode);
  EXPECT_TRUE(a.sortedNodes.empty());
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  // Same topology, so the lists decide, and an empty list comes before a non-empty one. Against
  // the edge below, the topology alone decides.
  EXPECT_TRUE(a < UniqueElem(eNode, std::vector<int>{0}));
  EXPECT_TRUE(a < UniqueElem(3, 4));
  EXPECT_FALSE(UniqueElem(3, 4) < a);
}

TEST(UniqueElem, StrictOrder)
{
  // (smaller, larger) pairs: topology first, then the node lists lexicographically
  struct Case { UniqueElem lo, hi; };
  // Several pairs have larger node numbers on the smaller side, such as triangle 7, 8, 9 against
  // quad 1, 2, 3, 4, so comparing nodes before topology would fail.
  const Case cases[] = {
    { UniqueElem(eTriangle, std::vector<int>{7, 8, 9}), UniqueElem(eQuad, std::vector<int>{1, 2, 3, 4}) },
    { UniqueElem(eTriangle, std::vector<int>{1, 2, 3}), UniqueElem(eTriangle, std::vector<int>{1, 2, 4}) },
    { UniqueElem(eTriangle, std::vector<int>{1, 2, 4}), UniqueElem(eTriangle, std::vector<int>{1, 3, 5}) },
    { UniqueElem(eTriangle, std::vector<int>{1, 2}),    UniqueElem(eTriangle, std::vector<int>{1, 2, 5}) },
    { UniqueElem(eTriangle, std::vector<int>{}),        UniqueElem(eTriangle, std::vector<int>{0}) },
    { UniqueElem(9, 8),                                 UniqueElem(eTriangle, std::vector<int>{1, 2, 3}) },
    { UniqueElem(eTet, std::vector<int>{9, 9, 9, 9}),   UniqueElem(eHex, std::vector<int>{0}) },
  };
  for (const Case& c : cases)
  {
    EXPECT_TRUE(c.lo < c.hi);
    EXPECT_FALSE(c.hi < c.lo);
    EXPECT_FALSE(c.lo == c.hi);
  }
}

TEST(UniqueElem, MapKeys)
{
  std::map<UniqueElem, std::string> map;
  map[UniqueElem(eTriangle, std::vector<int>{3, 1, 2})] = "triangle";
  // Three nodes for a quad are accepted: the key does not tie the length of the list to the
  // topology.
  map[UniqueElem(eQuad, std::vector<int>{1, 2, 3})] = "quad";
  map[UniqueElem(2, 1)] = "edge";
  // Sorts to 1, 2, 3 and so overwrites the first entry; four assignments leave three keys.
  map[UniqueElem(eTriangle, std::array<int, 3>{{2, 3, 1}})] = "triangle again";

  // same nodes with different topologies are different keys
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at(UniqueElem(eTriangle, std::vector<int>{1, 2, 3})), "triangle again");
  EXPECT_EQ(map.at(UniqueElem(eQuad, std::vector<int>{3, 2, 1})), "quad");
  EXPECT_EQ(map.at(UniqueElem(1, 2)), "edge");
  // The edge comes first although it was inserted third, because eLine orders before eTriangle and
  // eQuad.
  EXPECT_EQ(map.begin()->second, "edge");
}

TEST(UniqueElem, CopiesAreDeep)
{
  UniqueElem a(eTriangle, std::vector<int>{3, 2, 1});
  UniqueElem b(a);
  UniqueElem c;
  c = a;
  // Writes past the constructor's sorting, so a is no longer a valid key; only the copies are
  // looked at from here on.
  a.sortedNodes[0] = 100;
  EXPECT_EQ(b.sortedNodes, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.sortedNodes, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.topo, eTriangle);

  // Self-assignment through a reference must leave the nodes intact, not clear them before
  // copying.
  const UniqueElem& self = c;
  c = self;
  EXPECT_EQ(c.sortedNodes, (std::vector<int>{1, 2, 3}));
}
