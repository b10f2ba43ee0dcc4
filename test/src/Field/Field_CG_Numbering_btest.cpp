// The continuous-Galerkin numbering: the interior DOF counts, the DOF records (key order,
// shared entries, canonical face nodes, refusals), the face-DOF orientation table and its
// refusal of short lists, and the cell constructor's numbering of tetrahedra and a
// hexahedron as their element maps show it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CGTestTools.h"
#include "Field/FieldAssociativity.h"
#include "Field/Field_CG_CellConstructor_Trace_impl.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// A grid of n nodes whose native node numbers are given.
struct NativeGrid : public XField<PhysD3, TopoD3>
{
  explicit NativeGrid(const std::vector<int>& natives)
  {
    resizeDOF(static_cast<int>(natives.size()));
    for (std::size_t k = 0; k < natives.size(); k++)
      local2nativeDOFmap_[k] = natives[k];
  }
};

typedef FieldAssociativity<FieldGroupVolumeTraits<Tet, double>> TetGroup;
typedef FieldAssociativity<FieldGroupVolumeTraits<Hex, double>> HexGroup;

} // namespace

TEST(FieldCGTopology, InteriorDOFCountsAndTheirRefusal)
{
  struct Case { TopologyTypes topology; int order; int count; };
  for (const Case& c : std::vector<Case>{{eLine, 3, 2}, {eTriangle, 2, 0}, {eTriangle, 4, 3}, {eQuad, 3, 4},
                                         {eTet, 3, 0}, {eTet, 4, 1}, {eHex, 3, 8}})
    EXPECT_EQ(Topology_DOF_CG(c.topology, c.order), c.count) << c.topology << " " << c.order;
  EXPECT_VARN_TEXT(Topology_DOF_CG(eNode, 1), DeveloperException, developerError("Unknown topology : 0"));
  EXPECT_VARN_TEXT(Topology_DOF_CG(ePentatope, 2), DeveloperException, developerError("Unknown topology : 6"));
}

// A node record remembers where each grid node's entry is: a copy counts on its own
// entries, a moved record goes on counting on its own.
TEST(FieldCGTopology, CopiedAndMovedNodeRecordsCountOnTheirOwnEntries)
{
  const NativeGrid grid({7, 3, 5, 9});
  Field_CG_NodeDOF nodes(grid);
  nodes.insert_node(0, 0);
  Field_CG_NodeDOF copy(nodes);
  copy.insert_node(0, 0);
  copy.insert_node(1, 1);
  EXPECT_EQ(nodes.getNode(0).rankCount, (std::map<int, int>{{0, 1}}));
  EXPECT_EQ(copy.getNode(0).rankCount, (std::map<int, int>{{0, 2}}));
  EXPECT_EQ(nodes.nEntries(), 1);
  EXPECT_EQ(copy.nEntries(), 2);

  Field_CG_NodeDOF moved(std::move(copy));
  moved.insert_node(0, 3);
  EXPECT_EQ(moved.getNode(0).rankCount, (std::map<int, int>{{0, 2}, {3, 1}}));
  nodes = moved;
  nodes.insert_node(1, 1);
  EXPECT_EQ(nodes.getNode(1).rankCount, (std::map<int, int>{{1, 2}}));
  EXPECT_EQ(moved.getNode(1).rankCount, (std::map<int, int>{{1, 1}}));
}

// Insertions counted at once add up as one by one: on a new entry, on an entry of another
// grid node with the same native node, and on a rank the entry has not met.
TEST(FieldCGTopology, NodeInsertionsCountedAtOnce)
{
  const NativeGrid grid({7, 3, 7});
  Field_CG_NodeDOF once(grid), oneByOne(grid);
  once.insert_node(0, 0, 3);
  once.insert_node(2, 0, 2);
  once.insert_node(2, 4, 1);
  for (int k = 0; k < 3; k++)
    oneByOne.insert_node(0, 0);
  for (int k = 0; k < 2; k++)
    oneByOne.insert_node(2, 0);
  oneByOne.insert_node(2, 4);
  for (const Field_CG_NodeDOF* record : {&once, &oneByOne})
  {
    EXPECT_EQ(record->nEntries(), 1);
    EXPECT_EQ(record->getNode(2).node, 0);
    EXPECT_EQ(record->getNode(2).rankCount, (std::map<int, int>{{0, 5}, {4, 1}}));
  }
}

// Grid nodes 0, 1, 2, 3 are native nodes 7, 3, 5, 9.
TEST(FieldCGTopology, RecordsNumberInKeyOrderAndShareRepeatedEntities)
{
  const NativeGrid grid({7, 3, 5, 9});

  Field_CG_NodeDOF nodes(grid);
  nodes.insert_node(0, 0);
  nodes.insert_node(1, 2);
  nodes.insert_node(2, 0);
  nodes.insert_node(0, 1);
  int iDOF = 10;
  nodes.numberNativeDOFs(iDOF);
  EXPECT_EQ(iDOF, 13);
  EXPECT_EQ(nodes.nDOF(), 3);
  EXPECT_EQ(nodes.getNode(1).DOF, 10); // native 3
  EXPECT_EQ(nodes.getNode(2).DOF, 11); // native 5
  EXPECT_EQ(nodes.getNode(0).DOF, 12); // native 7
  EXPECT_EQ(nodes.getNode(0).node, 0);
  EXPECT_EQ(nodes.getNode(0).rankCount, (std::map<int, int>{{0, 1}, {1, 1}}));
  EXPECT_EQ(nodes.getNode(0).status, Possessed);
  iDOF = 0;
  nodes.numberLocalDOFs(Possessed, iDOF);
  EXPECT_EQ(nodes.getLocalDOF(2), 1);
  int local = -1, native = -1;
  nodes.getDOFs(0, local, native);
  EXPECT_EQ(local, 2);
  EXPECT_EQ(native, 12);
  // Every grid node's pair is its own, not that of the grid node of its native number.
  for (int node = 0; node < 3; node++)
  {
    nodes.getDOFs(node, local, native);
    EXPECT_EQ(local, nodes.getLocalDOF(node)) << node;
    EXPECT_EQ(native, nodes.getNativeDOF(node)) << node;
  }
  EXPECT_THROW(nodes.getDOFs(3, local, native), std::out_of_range);
  EXPECT_THROW(nodes.getNode(3), std::out_of_range);
  // Numbered natively only, or locally for another status: no local DOF to give.
  for (int status : {-1, static_cast<int>(Ghost)})
  {
    Field_CG_NodeDOF unnumbered(grid);
    unnumbered.insert_node(1, 0);
    iDOF = 0;
    unnumbered.numberNativeDOFs(iDOF);
    if (status >= 0)
      unnumbered.numberLocalDOFs(status, iDOF);
    local = native = -7;
    EXPECT_THROW(unnumbered.getDOFs(1, local, native), std::out_of_range) << status;
    EXPECT_EQ(local, -7) << status;
    EXPECT_EQ(native, -7) << status;
  }

  Field_CG_EdgeDOF edges(grid, 3);
  edges.insert_edge(0, 2, 4);
  edges.insert_edge(2, 0, 4);
  edges.insert_edge(1, 3, 1);
  EXPECT_EQ(edges.getEdge(2, 0).rankCount, (std::map<int, int>{{4, 2}}));
  EXPECT_EQ(edges.getEdge(2, 0).minNode, 5);
  EXPECT_VARN_TEXT(edges.insert_edge(1, 1, 0), AssertionException, assertionText("node0 != node1"));
  iDOF = 0;
  edges.numberNativeDOFs(iDOF);
  EXPECT_EQ(edges.nDOF(), 4);
  EXPECT_EQ(edges.getEdge(3, 1).DOFs, (std::vector<int>{0, 1})); // natives (3, 9) before (5, 7)
  EXPECT_EQ(edges.getEdge(0, 2).DOFs, (std::vector<int>{2, 3}));
  EXPECT_THROW(edges.getLocalDOFs(0, 2), std::out_of_range); // not numbered locally yet
  iDOF = 0;
  edges.numberLocalDOFs(Ghost, iDOF);
  EXPECT_EQ(iDOF, 0);
  edges.numberLocalDOFs(Possessed, iDOF);
  EXPECT_EQ(edges.getLocalDOFs(2, 0), (std::vector<int>{2, 3}));

  // A quadrilateral seen from two cells in opposite orientations is one entry; its
  // canonical list starts at native 3 and goes on to its smaller neighbour 7.
  Field_CG_FaceDOF faces(grid, 2);
  faces.insert_face(eQuad, {0, 1, 3, 2}, 3);
  faces.insert_face(eQuad, {1, 0, 2, 3}, 1);
  faces.insert_face(eTriangle, {3, 0, 1}, 0);
  EXPECT_EQ(faces.nEntries(), 2);
  EXPECT_EQ(faces.getFace(eQuad, {2, 3, 1, 0}).nodes, (std::vector<int>{3, 7, 5, 9}));
  EXPECT_EQ(faces.getFace(eQuad, {2, 3, 1, 0}).rank, 1);
  EXPECT_EQ(faces.getFace(eTriangle, {0, 1, 3}).nodes, (std::vector<int>{3, 7, 9}));
  iDOF = 5;
  faces.numberNativeDOFs(iDOF);
  EXPECT_EQ(iDOF, 6); // a triangle has no interior DOF at order 2
  EXPECT_EQ(faces.getFace(eTriangle, {1, 3, 0}).DOFs, (std::vector<int>{}));
  iDOF = 0;
  faces.numberLocalDOFs(Possessed, iDOF);
  EXPECT_EQ(faces.getLocalDOFs(eTriangle, {0, 1, 3}), (std::vector<int>{}));

  Field_CG_AreaDOF areas(grid, 3);
  EXPECT_VARN_TEXT(areas.insert_area(eTriangle, {0, 1, 2}, 0), DeveloperException,
                   developerError("check implementation"));
  iDOF = 4;
  areas.numberNativeDOFs(iDOF);
  EXPECT_EQ(iDOF, 4);
  EXPECT_EQ(areas.nDOF(), 0);
}

// The permutation of a face's interior DOFs d0, d1, ... for an element that sees the face
// with orientation k; both lists always move together.
TEST(FieldCGTopology, FaceDOFOrientationTable)
{
  struct Case { const char* face; int order; BasisFunctionCategory category; int k; std::vector<int> result; };
  const std::vector<Case> cases = {
    {"Triangle", 4, BasisFunctionCategory_Lagrange, 1, {0, 1, 2}},
    {"Triangle", 4, BasisFunctionCategory_Lagrange, 2, {1, 2, 0}},
    {"Triangle", 4, BasisFunctionCategory_Lagrange, 3, {2, 0, 1}},
    {"Triangle", 4, BasisFunctionCategory_Lagrange, -1, {0, 2, 1}},
    {"Triangle", 4, BasisFunctionCategory_Lagrange, -2, {1, 0, 2}},
    {"Triangle", 4, BasisFunctionCategory_Lagrange, -3, {2, 1, 0}},
    {"Triangle", 7, BasisFunctionCategory_Hierarchical, -3, {0, 1, 2}},
    {"Quad", 3, BasisFunctionCategory_Lagrange, 2, {1, 2, 3, 0}},
    {"Quad", 3, BasisFunctionCategory_Lagrange, 4, {3, 0, 1, 2}},
    {"Quad", 3, BasisFunctionCategory_Lagrange, -1, {0, 3, 2, 1}},
    {"Quad", 3, BasisFunctionCategory_Lagrange, -2, {1, 0, 3, 2}},
    {"Quad", 3, BasisFunctionCategory_Lagrange, -3, {2, 1, 0, 3}},
    {"Quad", 3, BasisFunctionCategory_Lagrange, -4, {3, 2, 1, 0}},
    {"Quad", 4, BasisFunctionCategory_Lagrange, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"Quad", 4, BasisFunctionCategory_Lagrange, 3, {2, 3, 0, 1, 6, 7, 4, 5, 8}},
    {"Quad", 4, BasisFunctionCategory_Lagrange, 4, {3, 0, 1, 2, 7, 4, 5, 6, 8}},
    {"Quad", 4, BasisFunctionCategory_Lagrange, -1, {0, 3, 2, 1, 7, 6, 5, 4, 8}},
    {"Quad", 4, BasisFunctionCategory_Lagrange, -2, {1, 0, 3, 2, 4, 7, 6, 5, 8}},
    {"Quad", 4, BasisFunctionCategory_Lagrange, -3, {2, 1, 0, 3, 5, 4, 7, 6, 8}},
    {"Quad", 4, BasisFunctionCategory_Lagrange, -4, {3, 2, 1, 0, 6, 5, 4, 7, 8}},
    {"Quad", 6, BasisFunctionCategory_Legendre, 2, {0, 1, 2, 3}},
    {"Tet", 3, BasisFunctionCategory_Lagrange, -5, {0}},
  };
  for (const Case& c : cases)
  {
    std::vector<int> local(c.result.size()), native(c.result.size());
    for (std::size_t i = 0; i < local.size(); i++)
    {
      local[i] = static_cast<int>(i);
      native[i] = 100 + static_cast<int>(i);
    }
    const std::string face = c.face;
    if (face == "Triangle")
      orentFaceDOFs<Triangle>(c.order, c.category, c.k, local, native);
    else if (face == "Quad")
      orentFaceDOFs<Quad>(c.order, c.category, c.k, local, native);
    else
      orentFaceDOFs<Tet>(c.order, c.category, c.k, local, native);
    EXPECT_EQ(local, c.result) << face << " order " << c.order << " k " << c.k;
    for (std::size_t i = 0; i < local.size(); i++)
      EXPECT_EQ(native[i], 100 + local[i]);
  }

  std::vector<int> local = {0, 1, 2}, native = {3, 4, 5};
  EXPECT_VARN_TEXT(orentFaceDOFs<Triangle>(5, BasisFunctionCategory_Lagrange, 2, local, native), DeveloperException,
                   developerError("Face map not correct for Triangle Lagrange P > 4, order = 5"));
  EXPECT_VARN_TEXT(orentFaceDOFs<Quad>(5, BasisFunctionCategory_Lagrange, 2, local, native), DeveloperException,
                   developerError("Face map not correct for Quad Lagrange P > 4, order = 5"));
  EXPECT_VARN_TEXT(orentFaceDOFs<Tet>(4, BasisFunctionCategory_Lagrange, 1, local, native), DeveloperException,
                   developerError("implement"));
  EXPECT_VARN_TEXT(orentFaceDOFs<Tet>(5, BasisFunctionCategory_Lagrange, 1, local, native), DeveloperException,
                   developerError("Face map not correct for Triangle Lagrange P > 4, order = 5"));
  EXPECT_EQ(local, (std::vector<int>{0, 1, 2}));
}

// The permuted orders read every interior DOF of the face: a local or native list one
// entry short of the face's count is refused before either list moves.
TEST(FieldCGTopology, FaceDOFListsOneEntryShortAreRefused)
{
  struct Case { const char* face; int order; int nLocal; int nNative; int n; };
  const std::vector<Case> cases = {
    {"Triangle", 4, 2, 3, 3}, {"Triangle", 4, 3, 2, 3}, {"Quad", 3, 3, 4, 4},
    {"Quad", 3, 4, 3, 4},     {"Quad", 4, 8, 9, 9},     {"Quad", 4, 9, 8, 9},
  };
  const std::string condition = "(int)a.size() == n && (int)b.size() == n";
  for (const Case& c : cases)
  {
    std::vector<int> local(c.nLocal), native(c.nNative);
    for (int i = 0; i < c.nLocal; i++)
      local[i] = i;
    for (int i = 0; i < c.nNative; i++)
      native[i] = 100 + i;
    const std::vector<int> local0 = local, native0 = native;
    const std::string detail = "localDOFs.size() = " + std::to_string(c.nLocal) + ", nativeDOFs.size() = " +
                               std::to_string(c.nNative) + ", n = " + std::to_string(c.n);
    const std::string face = c.face;
    SCOPED_TRACE(face + " order " + std::to_string(c.order) + ", " + detail);
    if (face == "Triangle")
      EXPECT_VARN_TEXT(orentFaceDOFs<Triangle>(c.order, BasisFunctionCategory_Lagrange, -2, local, native),
                       AssertionException, assertionText(condition, detail));
    else
      EXPECT_VARN_TEXT(orentFaceDOFs<Quad>(c.order, BasisFunctionCategory_Lagrange, -2, local, native),
                       AssertionException, assertionText(condition, detail));
    EXPECT_EQ(local, local0);
    EXPECT_EQ(native, native0);
  }
}

// One tetrahedron with native nodes 0 to 3. Order 2: the edges (0,1), (0,2), (0,3),
// (1,2), (1,3), (2,3) get 0 to 5 and the element lists them in its edge order
// (2,3), (3,1), (1,2), (2,0), (0,3), (0,1); the nodes get 6 to 9.
TEST(FieldCGCellConstructor, OneTetrahedronOfOrderTwoAndThree)
{
  const auto grid = oneTet();
  {
    const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(*grid, 2, BasisFunctionCategory_Lagrange, {{0}});
    EXPECT_EQ(cg.nElem(), 1);
    ASSERT_EQ(cg.nDOF(), 10);
    EXPECT_EQ(cg.nDOFpossessed(), 10);
    EXPECT_EQ(cg.nDOFghost(), 0);
    std::vector<int> map(10, -1);
    const auto cells = cg.createCellGroup<TetGroup>(0, map.data());
    EXPECT_EQ(edgeDOFs(*cells, 0), (std::vector<int>{5, 4, 3, 1, 2, 0}));
    EXPECT_EQ(nodeDOFs(*cells, 0), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(faceDOFs(*cells, 0), (std::vector<int>{}));
    EXPECT_EQ(cellDOFs(*cells, 0), (std::vector<int>{}));
    EXPECT_EQ(cells->DOF(), nullptr);
    EXPECT_EQ(cells->nDOF(), 0);
    for (int k = 0; k < 10; k++)
      EXPECT_EQ(map[k], k);
  }
  // Order 3: faces {0,1,2}, {0,1,3}, {0,2,3}, {1,2,3} get 0 to 3; edge (0,1) 4 and 5 up
  // to edge (2,3) 14 and 15; the edges (3,1) and (2,0) run against their stored order.
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(*grid, 3, BasisFunctionCategory_Lagrange, {{0}});
  ASSERT_EQ(cg.nDOF(), 20);
  std::vector<int> map(20, -1);
  const auto cells = cg.createCellGroup<TetGroup>(0, map.data());
  EXPECT_EQ(faceDOFs(*cells, 0), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(edgeDOFs(*cells, 0), (std::vector<int>{14, 15, 13, 12, 10, 11, 7, 6, 8, 9, 4, 5}));
  EXPECT_EQ(nodeDOFs(*cells, 0), (std::vector<int>{16, 17, 18, 19}));
  EXPECT_EQ(cells->associativity(0).rank(), grid->getCellGroup<Tet>(0).associativity(0).rank());
  EXPECT_EQ(cells->associativity(0).faceSign(), grid->getCellGroup<Tet>(0).associativity(0).faceSign());
  for (int k = 0; k < 20; k++)
    EXPECT_EQ(map[k], k);

  // Hierarchical edges are taken as stored.
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> hier(*grid, 2, BasisFunctionCategory_Hierarchical, {{0}});
  std::vector<int> hmap(10, -1);
  EXPECT_EQ(edgeDOFs(*hier.createCellGroup<TetGroup>(0, hmap.data()), 0), (std::vector<int>{5, 4, 3, 1, 2, 0}));
}

// Two tetrahedra sharing a face: one macro group shares the face's three nodes and three
// edges (5 nodes, 9 edges); two macro groups number them twice.
TEST(FieldCGCellConstructor, MacroGroupsShareNothing)
{
  const auto grid = tetPair(0, 1);
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> one(*grid, 2, BasisFunctionCategory_Lagrange, {{0, 1}});
  EXPECT_EQ(one.nElem(), 2);
  EXPECT_EQ(one.nDOF(), 14);
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> two(*grid, 2, BasisFunctionCategory_Lagrange, {{0}, {1}});
  EXPECT_EQ(two.nDOF(), 20);
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> first(*grid, 1, BasisFunctionCategory_Lagrange, {{0}});
  EXPECT_EQ(first.nDOF(), 4);
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> none(*grid, 3, BasisFunctionCategory_Lagrange, {});
  EXPECT_EQ(none.nDOF(), 0);
  EXPECT_EQ(none.nElem(), 0);

  // In one macro group the shared face's nodes carry the same DOFs in both elements; in
  // two, none of them does.
  for (const std::vector<std::vector<int>>& sets : {std::vector<std::vector<int>>{{0, 1}}, {{0}, {1}}})
  {
    const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(*grid, 1, BasisFunctionCategory_Lagrange, sets);
    std::vector<int> map(cg.nDOF());
    const auto left = cg.createCellGroup<TetGroup>(0, map.data());
    const auto right = cg.createCellGroup<TetGroup>(1, map.data());
    const std::vector<int> a = nodeDOFs(*left, 0), b = nodeDOFs(*right, 0);
    // Grid nodes 1, 2, 3 are local nodes 1, 2, 3 of the first and 3, 2, 1 of the second.
    const bool shared = sets.size() == 1;
    for (int k = 1; k < 4; k++)
      EXPECT_EQ(a[k] == b[4 - k], shared) << k;
  }
  EXPECT_VARN_TEXT(two.createCellGroup<TetGroup>(2, nullptr), DeveloperException,
                   developerError("Count not find cell group!!"));
}

// One hexahedron of order 2: its cell DOF comes first, then 6 faces, 12 edges, 8 nodes.
TEST(FieldCGCellConstructor, OneHexahedronOfOrderTwo)
{
  const auto grid = oneHex();
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(*grid, 2, BasisFunctionCategory_Lagrange, {{0}});
  ASSERT_EQ(cg.nDOF(), 27);
  std::vector<int> map(27, -1);
  const auto cells = cg.createCellGroup<HexGroup>(0, map.data());
  EXPECT_EQ(cellDOFs(*cells, 0), (std::vector<int>{0}));
  // Faces and edges in key order of their native nodes, listed in the element's order.
  EXPECT_EQ(faceDOFs(*cells, 0), (std::vector<int>{1, 2, 4, 5, 3, 6}));
  EXPECT_EQ(edgeDOFs(*cells, 0), (std::vector<int>{8, 12, 10, 7, 11, 15, 9, 13, 17, 16, 14, 18}));
  EXPECT_EQ(nodeDOFs(*cells, 0), (std::vector<int>{19, 20, 21, 22, 23, 24, 25, 26}));
  for (int k = 0; k < 27; k++)
    EXPECT_EQ(map[k], k);
}

TEST(FieldCGCellConstructor, RefusalsOfTheNumbering)
{
  const auto grid = oneTet();
  EXPECT_VARN_TEXT((Field_CG_CellConstructorBase<PhysD3, TopoD3>(*grid, 2, BasisFunctionCategory_Lagrange, {{1}})),
                   AssertionException,
                   assertionText("group >= 0 && group < cellGroups_.size()", "cellGroups_.size() = 1, group = 1"));
}

// One pentatope: order 2 numbers its ten edges and five nodes; order 3 would need its
// triangles' DOFs and is refused. Its boundary groups are rebuilt at order 2.
TEST(FieldCGCellConstructor, APentatopeOfOrderTwoOnly)
{
  typedef XField<PhysD4, TopoD4> SpacetimeGrid;
  const auto grid = lagrangeGrid<PhysD4, TopoD4>(
    {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, {{0, ePentatope, 1, {0, 1, 2, 3, 4}}},
    {{0, eTet, 1, {1, 2, 4, 3}}, {0, eTet, 1, {0, 2, 3, 4}}, {0, eTet, 1, {0, 1, 4, 3}}, {0, eTet, 1, {0, 1, 2, 4}},
     {0, eTet, 1, {0, 1, 3, 2}}});
  const Field_CG_CellConstructorBase<PhysD4, TopoD4> cg(*grid, 2, BasisFunctionCategory_Lagrange, {{0}});
  ASSERT_EQ(cg.nDOF(), 10 + 5);
  std::vector<int> map(cg.nDOF());
  const auto cells = cg.createCellGroup<SpacetimeGrid::FieldCellGroupType<Pentatope>>(0, map.data());
  EXPECT_EQ(edgeDOFs(*cells, 0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(nodeDOFs(*cells, 0), (std::vector<int>{10, 11, 12, 13, 14}));
  const auto traces = cg.buildBoundaryTraceConnectivity<Tet>(0);
  EXPECT_EQ(traces->nElem(), 5);
  EXPECT_EQ(traces->associativity(0).nEdge(), 6);

  EXPECT_VARN_TEXT((Field_CG_CellConstructorBase<PhysD4, TopoD4>(*grid, 3, BasisFunctionCategory_Lagrange, {{0}})),
                   DeveloperException, developerError("check implementation"));
}
