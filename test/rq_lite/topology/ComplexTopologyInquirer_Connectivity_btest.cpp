// Tests of the connectivity and separation inquiries: faces bounded by edges (across a
// non-manifold edge too), the edges and vertices separating listed faces or string edges,
// neighbour regions and shells, the topology connected to a vertex directly and through
// regions, the shell check's connectivity test, and the walks refusing to run without a
// free marker bit. Lists whose order depends on addresses are compared as sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "rq/object/EntitySetMarker.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/FaceMeshTestScene.h"
#include "rq_lite/topology/InquirerTestLists.h"
#include "rq_lite/topology/SolidTestScene.h"

using RQ::ComplexTopologyInquirer;
using RQ::Error;
using RQTest::AllMarkersHeld;
using RQTest::Set;
using RQTest::Vector;
using RQTest::TestScene;

namespace
{

// Collects the edges in a set, so an edge shared by two of the faces counts once. The list is made
// anew for each face, so nothing carries over from the one before.
std::set<RQ::Edge*> EdgesOf(std::vector<RQ::Face*> const& faces)
{
  std::set<RQ::Edge*> edges;
  for (RQ::Face* face : faces)
  {
    RQ::EntityList<RQ::Edge> of;
    face->Inquire_Edges(&of, nullptr);
    for (int i = 0; i < of.Size(); i++)
      edges.insert(of[i]);
  }
  return edges;
}

// Gives the end vertices of the edges, with a corner shared by several edges counted once.
std::set<RQ::Vertex*> VerticesOf(std::set<RQ::Edge*> const& edges)
{
  std::set<RQ::Vertex*> vertices;
  for (RQ::Edge* edge : edges)
  {
    vertices.insert(edge->Inquire_StartVertex());
    vertices.insert(edge->Inquire_EndVertex());
  }
  return vertices;
}

} // namespace

// Quads q0, q1, q2 on the edge 0-1 (three coedges), and q3 beyond q2 on the edge 4-5.
TEST(ConnectivityInquiries, EdgeBoundedFacesCrossANonManifoldEdge)
{
  TestScene scene;
  RQ::Sheet* const sheet = scene.Sheet();
  // Besides the shared edge 0-1, q3 touches q1 along 4-5 and q2 along 6-7. The four quads thus
  // form a closed chain, and cutting q3 off takes both of those edges.
  RQTest::FaceMesh const mesh =
    RQTest::Build_FaceMesh(scene, sheet, 8, {{0, 1, 3, 2}, {1, 0, 4, 5}, {0, 1, 6, 7}, {5, 4, 7, 6}});
  int around = 0;
  mesh.Edge(0, 1)->Inquire_Coedges(nullptr, &around);
  ASSERT_EQ(around, 3);
  struct Case
  {
    char const* name;
    int start;
    std::vector<std::pair<int, int>> bounding;
    std::vector<int> expected;
  };
  // The walk spreads from the start face over any edge that is not listed. With only 6-7 listed,
  // q3 still reaches q1 over 4-5, and from there q0 and q2 over 0-1. With 4-5 and 6-7 listed, a
  // walk from q0 gets q1 and q2 but stops before q3.
  Case const cases[] = {
    {"no bounding edges", 0, {}, {0, 1, 2, 3}},
    {"the non-manifold edge bounds", 0, {{0, 1}}, {0}},
    {"across the non-manifold edge to all its faces", 0, {{4, 5}, {6, 7}}, {0, 1, 2}},
    {"from q3, through q1 and the non-manifold edge", 3, {{6, 7}}, {0, 1, 2, 3}},
    {"every edge of q3 listed", 3, {{5, 4}, {4, 7}, {7, 6}, {6, 5}}, {3}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::EntityList<RQ::Edge> bounding;
    for (auto const& [a, b] : c.bounding)
      bounding.Append(mesh.Edge(a, b));
    RQ::EntityList<RQ::Face> faces;
    ASSERT_EQ(mesh.faces[c.start]->Inquire_EdgeBoundedFaces(&bounding, &faces), Error::No_errors);
    std::set<RQ::Face*> expected;
    for (int i : c.expected)
      expected.insert(mesh.faces[i]);
    EXPECT_EQ(Set(faces), expected);
    // The order of the other faces is left open, but the start face has to come first.
    EXPECT_EQ(faces[0], mesh.faces[c.start]);
  }
}

// The open box (cube without its top) in one sheet: faces 0 bottom, 1 y = 0, 2 y = 1,
// 3 x = 0, 4 x = 1; the rim edges have one coedge each.
TEST(ConnectivityInquiries, FaceSeparatingEdgesAndVertices)
{
  RQTest::SolidScene scene;
  RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  std::vector<RQ::Vector3D> points;
  // The corners are numbered 0 to 3 around the bottom and 4 to 7 above them, so corner i + 4 lies
  // over corner i.
  for (int k : {0, 1})
    for (auto const& xy : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
      points.emplace_back(xy.first, xy.second, k);
  RQTest::Polyhedron const box =
    scene.Build({sheet}, points, {{0, 3, 2, 1}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}});
  // Returns the given edges without those of the rim, that is, without the ones used by a single
  // coedge. The set is passed by value, so the caller's own is unchanged.
  auto rim = [&](std::set<RQ::Edge*> edges) {
    // The loop header has no step because erase already returns the next position; stepping again
    // would skip an edge.
    for (auto it = edges.begin(); it != edges.end();)
    {
      int count = 0;
      (*it)->Inquire_Coedges(nullptr, &count);
      it = count == 1 ? edges.erase(it) : std::next(it);
    }
    return edges;
  };
  struct Case
  {
    char const* name;
    std::vector<int> listed;
  };
  // For the sides 1 and 4, the edge 1-5 between them is used by listed faces only and drops out,
  // and so do their rim edges. What stays is 0-1, 0-4, 1-2 and 2-6, with the corners 0, 1, 2, 4
  // and 6. With every face listed there is nothing left to separate from.
  Case const cases[] = {
    {"the bottom", {0}},
    {"one side: not its rim edge", {1}},
    {"two neighbouring sides", {1, 4}},
    {"every face", {0, 1, 2, 3, 4}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::EntityList<RQ::Face> listed;
    std::vector<RQ::Face*> in, out;
    for (std::size_t i = 0; i < box.faces.size(); i++)
    {
      bool const is = std::find(c.listed.begin(), c.listed.end(), static_cast<int>(i)) != c.listed.end();
      (is ? in : out).push_back(box.faces[i]);
      if (is)
        listed.Append(box.faces[i]);
    }
    // Separating: the listed faces' edges that an unlisted face also uses.
    std::set<RQ::Edge*> expected;
    // The expected edges are worked out here from the faces' own edge lists, so they do not depend
    // on the inquiry under test.
    std::set<RQ::Edge*> const outside = EdgesOf(out);
    for (RQ::Edge* edge : rim(EdgesOf(in)))
      if (outside.count(edge))
        expected.insert(edge);
    RQ::EntityList<RQ::Edge> edges;
    RQ::EntityList<RQ::Vertex> vertices;
    ASSERT_EQ(ComplexTopologyInquirer::Sheet_Inquire_FaceSeparatingEdgesAndVertices(sheet, &listed, &edges, &vertices),
              Error::No_errors);
    EXPECT_EQ(Set(edges), expected);
    EXPECT_EQ(Set(vertices), VerticesOf(expected));
  }
}

// One string v0 -e0- v1 -e1- v2 -e2- v3.
TEST(ConnectivityInquiries, EdgeSeparatingVerticesOfAString)
{
  struct Case
  {
    char const* name;
    std::vector<int> listed;
    std::vector<int> expected;
  };
  // A vertex separates when a listed and an unlisted edge of the string meet there. Listing e0
  // gives v1 but not v0, which is an end of the string. Listing e0 and e1 gives v2 only, as v1
  // lies between two listed edges.
  Case const cases[] = {
    {"an inner edge", {1}, {1, 2}},
    {"an end edge", {0}, {1}},
    {"two edges", {0, 1}, {2}},
    {"every edge", {0, 1, 2}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each case builds its own scene, so no topology is left over from the case before.
    TestScene scene;
    RQ::String* const string = scene.String();
    RQ::String* const other = scene.String();
    std::vector<RQTest::TestVertex*> v;
    for (int i = 0; i < 4; i++)
      v.push_back(scene.Vertex());
    std::vector<RQTest::TestEdge*> e{scene.Edge(v[0], v[1], string), scene.Edge(v[1], v[2], string),
                                     scene.Edge(v[2], v[3], string)};
    // An edge of another string at v0 never separates.
    scene.Edge(v[0], scene.Vertex(), other);
    RQ::EntityList<RQ::Edge> listed;
    for (int i : c.listed)
      listed.Append(e[i]);
    RQ::EntityList<RQ::Vertex> vertices;
    ASSERT_EQ(ComplexTopologyInquirer::String_Inquire_EdgeSeparatingVertices(string, &listed, &vertices),
              Error::No_errors);
    std::set<RQ::Vertex*> expected;
    for (int i : c.expected)
      expected.insert(v[i]);
    EXPECT_EQ(Set(vertices), expected);
  }
}

// Regions R0 (infinite, the outside shell), R1 (the inside shell), R2 and R3 in a row:
// faceless sheets between R0 and R1, R1 and R2 (two of them), R2 and R3, and one sheet with
// both sides in R1.
TEST(ConnectivityInquiries, NeighbourRegionsAndShells)
{
  RQTest::SolidScene scene;
  RQ::Region* const r0 = scene.outside->Inquire_Region();
  RQ::Region* const r1 = scene.region;
  RQTest::TestRegion* const r2 = scene.Region();
  RQTest::TestRegion* const r3 = scene.Region();
  RQTest::TestShell* const s2 = scene.Shell(r2);
  RQTest::TestShell* const s3 = scene.Shell(r3);
  scene.Sheet(scene.outside, scene.inside);
  scene.Sheet(scene.inside, s2);
  // The second sheet between these two shells has its sides swapped, so the neighbour must be
  // found from either side of a sheet.
  scene.Sheet(s2, scene.inside);
  scene.Sheet(s3, s2);
  // A sheet with the same shell on both sides must not make a region its own neighbour, so R1 is
  // not expected in the result below.
  scene.Sheet(scene.inside, scene.inside);

  RQ::EntityList<RQ::Region> regions;
  ASSERT_EQ(ComplexTopologyInquirer::Region_Inquire_NeighborRegions(r1, &regions), Error::No_errors);
  EXPECT_EQ(Set(regions), (std::set<RQ::Region*>{r0, r2}));
  // The list still holds R0 and R2 from the call before, and the exact comparison with R2 alone
  // shows that the inquiry replaces the contents.
  ASSERT_EQ(ComplexTopologyInquirer::Region_Inquire_NeighborRegions(r3, &regions), Error::No_errors);
  EXPECT_EQ(Vector(regions), std::vector<RQ::Region*>{r2});
  RQ::EntityList<RQ::Shell> shells;
  ASSERT_EQ(ComplexTopologyInquirer::Shell_Inquire_NeighborShells(s2, &shells), Error::No_errors);
  EXPECT_EQ(Set(shells), (std::set<RQ::Shell*>{scene.inside, s3}));

  struct Case
  {
    char const* name;
    std::vector<RQ::Region*> given;
    std::vector<std::set<RQ::Region*>> layers; // breadth-first layers after the given
  };
  // Each layer holds the regions one sheet further from the given ones. From R1 the first step
  // reaches R0 and R2 and the second R3. From R3 and R1 together a single step is enough for the
  // remaining two.
  Case const cases[] = {
    {"from the infinite region", {r0}, {{r1}, {r2}, {r3}}},
    {"from the far end", {r3}, {{r2}, {r1}, {r0}}},
    {"from the middle", {r1}, {{r0, r2}, {r3}}},
    {"two given, kept first", {r3, r1}, {{r2, r0}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::EntityList<RQ::Region> list;
    for (RQ::Region* r : c.given)
      list.Append(r);
    // The list is both input and output: the given regions are the starting points, and the walk
    // appends what it finds behind them.
    ASSERT_EQ(ComplexTopologyInquirer::Regions_Inquire_NeighborRegions_Recursive(list), Error::No_errors);
    std::vector<RQ::Region*> const got = Vector(list);
    // Four different regions in a list of four means that none was added twice, even though two
    // sheets join R1 and R2.
    EXPECT_EQ(Set(list).size(), 4u);
    // This has to stop the test on failure, because the iterator sums below rely on four entries.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(std::vector<RQ::Region*>(got.begin(), got.begin() + c.given.size()), c.given);
    // Marks where the next layer begins. For the case starting at R1 it is 1 for the layer of R0
    // and R2, then 3 for R3. The order inside a layer is not checked.
    std::size_t at = c.given.size();
    for (std::set<RQ::Region*> const& layer : c.layers)
    {
      EXPECT_EQ(std::set<RQ::Region*>(got.begin() + at, got.begin() + at + layer.size()), layer);
      at += layer.size();
    }
  }
}

// Cube A between the outside shell and the inside region R1; cube B between the outside
// shell and R2; a string of two edges hangs off a corner of A.
TEST(ConnectivityInquiries, TopologyConnectedToAVertex)
{
  RQTest::SolidScene scene;
  RQ::Sheet* const a = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cubeA = scene.Cube({a}, 1.0);
  RQTest::TestRegion* const r2 = scene.Region();
  RQTest::TestShell* const s2 = scene.Shell(r2);
  RQ::Sheet* const b = scene.Sheet(scene.outside, s2);
  RQTest::Polyhedron const cubeB = scene.Cube({b}, 1.0);
  RQ::String* const string = scene.topology.String();
  RQTest::TestVertex* const w1 = scene.topology.Vertex();
  RQTest::TestVertex* const w2 = scene.topology.Vertex();
  // The string starts at a corner of cube A, and this shared vertex is the only link between the
  // two.
  scene.topology.Edge(cubeA.vertices[6], w1, string);
  scene.topology.Edge(w1, w2, string);
  RQTest::TestVertex* const alone = scene.topology.Vertex();

  // The set for cube A includes the two string vertices; the larger set adds cube B's corners. The
  // lone vertex is in neither, so reaching it would fail the comparisons.
  std::set<RQ::Vertex*> verticesA = Set<RQ::Vertex>(cubeA.vertices);
  verticesA.insert(w1);
  verticesA.insert(w2);
  std::set<RQ::Vertex*> all = verticesA;
  for (RQ::Vertex* v : cubeB.vertices)
    all.insert(v);

  RQ::EntityList<RQ::Sheet> sheets;
  RQ::EntityList<RQ::String> strings;
  RQ::EntityList<RQ::Vertex> vertices;
  // Starting once on the cube and once at the far end of the string shows that the walk crosses
  // from sheet to string and back the other way, with the same result.
  for (RQ::Vertex* from : {static_cast<RQ::Vertex*>(cubeA.vertices[0]), static_cast<RQ::Vertex*>(w2)})
  {
    ASSERT_EQ(ComplexTopologyInquirer::Vertex_Inquire_ConnectedTopology(from, sheets, strings, vertices),
              Error::No_errors);
    EXPECT_EQ(Set(sheets), std::set<RQ::Sheet*>{a});
    EXPECT_EQ(Set(strings), std::set<RQ::String*>{string});
    EXPECT_EQ(Set(vertices), verticesA);
    EXPECT_EQ(vertices[0], from);
  }
  // The lists are still full from the loop above, so the empty results also show that they are
  // cleared. A vertex without edges gives just itself.
  ASSERT_EQ(ComplexTopologyInquirer::Vertex_Inquire_ConnectedTopology(alone, sheets, strings, vertices),
            Error::No_errors);
  EXPECT_EQ(sheets.Size(), 0);
  EXPECT_EQ(strings.Size(), 0);
  EXPECT_EQ(Vector(vertices), std::vector<RQ::Vertex*>{alone});

  // Through the regions the outside shell reaches cube B as well.
  RQ::EntityList<RQ::Region> regions;
  // The two cubes share no vertex, but both have the outside shell on one side. Going through its
  // region therefore leads from A to B, and on to the region inside B.
  ASSERT_EQ(ComplexTopologyInquirer::Vertex_Inquire_RegionConnectedTopology(cubeA.vertices[0], regions, sheets,
                                                                            strings, vertices),
            Error::No_errors);
  EXPECT_EQ(Set(regions), (std::set<RQ::Region*>{scene.outside->Inquire_Region(), scene.region, r2}));
  EXPECT_EQ(Set(sheets), (std::set<RQ::Sheet*>{a, b}));
  EXPECT_EQ(Set(strings), std::set<RQ::String*>{string});
  EXPECT_EQ(Set(vertices), all);
}

// The shell check's connectivity test over solid shells with a cached sign.
TEST(ConnectivityInquiries, ShellCheckFollowsTheConnectedOrientedFaces)
{
  // Each case builds its topology in a new scene and returns the shell to check, together with the
  // result and the exact messages expected.
  struct Case
  {
    char const* name;
    std::function<RQ::Shell*(RQTest::SolidScene&)> build;
    Error expected;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"one closed cube", [](RQTest::SolidScene& s) {
       s.Cube({s.Sheet(s.outside, s.inside)}, 1.0);
       return s.outside;
     },
     Error::No_errors, {}},
    {"the sign unknown", [](RQTest::SolidScene& s) {
       s.Cube({s.Sheet(s.outside, s.inside)}, 1.0);
       return s.inside;
     },
     Error::Invalid_topology, {"Shell has SIGN_UNKNOWN!\n"}},
    {"two cubes in one sheet", [](RQTest::SolidScene& s) {
       // Both cubes go into the same sheet, so its faces fall into two groups that share no edge,
       // and the fault is reported for the sheet.
       RQ::Sheet* const sheet = s.Sheet(s.outside, s.inside);
       s.Cube({sheet}, 1.0);
       s.Cube({sheet}, 1.0);
       return s.outside;
     },
     Error::Invalid_specification, {"Sheet contains multiple islands of Faces!\n"}},
    {"two cubes in two sheets of one shell", [](RQTest::SolidScene& s) {
       // Here each sheet is connected in itself, but the outside shell holds two of them with no
       // string to join them, so the fault is reported for the shell.
       s.Cube({s.Sheet(s.outside, s.inside)}, 1.0);
       s.Cube({s.Sheet(s.outside, s.Shell(s.Region()))}, 1.0);
       return s.outside;
     },
     Error::Invalid_specification,
     {"Test Shell with 2 Sheets has 0 Strings!!\n", "Shell does not span the full range of connected oriented Sheets!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::SolidScene scene;
    RQ::Shell* const shell = c.build(scene);
    // Asking for the sign makes the shell store it, which the check needs. The inside shell is
    // left out on purpose of the case that expects the unknown sign.
    if (shell == scene.outside)
    {
      RQ::Shell::Sign sign = RQ::Shell::SIGN_UNKNOWN;
      shell->Inquire_Sign(&sign);
    }
    // The log starts after the sign inquiry, so it records only what the check reports.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(static_cast<RQTest::TestShell*>(shell)->Test_Check(shell->Inquire_Region()), c.expected);
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
}

TEST(ConnectivityInquiries, WalksRefuseToRunWithoutAFreeMarker)
{
  RQTest::SolidScene scene;
  RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  // The lists are filled beforehand so that one that was cleared can be told from one that was
  // never touched.
  RQ::EntityList<RQ::Region> regions(scene.region);
  RQ::EntityList<RQ::Face> faces(cube.faces[1]);
  RQ::EntityList<RQ::Sheet> sheets(sheet);
  RQ::EntityList<RQ::String> strings;
  RQ::EntityList<RQ::Vertex> vertices(cube.vertices[1]);
  RQTest::RecordingErrorHandler log;
  Error recursive, bounded, connected;
  {
    // The marker bits are held only within this block. The results are stored and compared after
    // it, once the bits are free again.
    AllMarkersHeld const held;
    recursive = ComplexTopologyInquirer::Regions_Inquire_NeighborRegions_Recursive(regions);
    bounded = ComplexTopologyInquirer::Face_Inquire_EdgeBoundedFaces(cube.faces[0], nullptr, &faces);
    connected = ComplexTopologyInquirer::Vertex_Inquire_ConnectedTopology(cube.vertices[0], sheets, strings, vertices);
  }
  EXPECT_EQ(recursive, Error::General_unknown);
  // The refusals leave different lists behind. This one carries the caller's input and keeps it,
  // while the face, sheet and vertex lists are pure output and come back empty.
  EXPECT_EQ(Vector(regions), std::vector<RQ::Region*>{scene.region});
  EXPECT_EQ(bounded, Error::General_unknown);
  EXPECT_EQ(faces.Size(), 0);
  EXPECT_EQ(connected, Error::General_unknown);
  EXPECT_EQ(sheets.Size() + vertices.Size(), 0);
  std::vector<std::string> const errors = log.Texts("error");
  // The first message is read next, so an empty log has to end the test here.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("No EntitySet markers available"), std::string::npos);
  // With the bits back the walk runs.
  ASSERT_EQ(ComplexTopologyInquirer::Regions_Inquire_NeighborRegions_Recursive(regions), Error::No_errors);
  // The two regions are the given one and the one outside the cube, which shows that the refused
  // call left the list fit for use.
  EXPECT_EQ(regions.Size(), 2);
}
