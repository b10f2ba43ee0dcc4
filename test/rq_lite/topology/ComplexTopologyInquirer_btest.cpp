// Tests of the topology inquiries: unoriented types of edges and vertices, the connecting
// edge, the adjacent face, the walks along the sheet boundary and around vertices, the
// area-enclosing coedges, and the list conversions (bounding, connecting and slit cases,
// every list free of repeats). Lists whose order the inquiries leave open are compared as
// sets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq_lite/topology/InquirerTestLists.h"
#include "rq_lite/topology/SolidTestScene.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::ComplexTopologyInquirer;
using RQ::Error;
using RQTest::List;
using RQTest::Set;
using RQTest::TestEdge;
using RQTest::TestFace;
using RQTest::TestScene;
using RQTest::TestVertex;

namespace
{

// Returns the type by value, so that it can be used directly in a comparison; a failing call is
// reported here and the test goes on.
RQ::Edge::TopolType EdgeType(RQ::Edge const* edge)
{
  RQ::Edge::TopolType type = RQ::Edge::TopolType_NonManifold;
  EXPECT_EQ(ComplexTopologyInquirer::Edge_Inquire_UnorientedTopologicalType(edge, &type), Error::No_errors);
  return type;
}

// The vertex counterpart of the helper above. Its type starts as Wire, which the call is expected
// to overwrite.
RQ::Vertex::TopolType VertexType(RQ::Vertex const* vertex)
{
  RQ::Vertex::TopolType type = RQ::Vertex::TopolType_Wire;
  EXPECT_EQ(ComplexTopologyInquirer::Vertex_Inquire_UnorientedTopologicalType(vertex, &type), Error::No_errors);
  return type;
}

// The coedge of `loop` on `edge`.
RQ::Coedge* On(RQ::Loop const* loop, RQ::Edge const* edge)
{
  // Searches the loop in its own order and returns the first match. An edge that the loop uses
  // twice, such as a slit, thus yields the first of its two coedges. If nothing matches, the
  // failure is recorded and the caller carries on with null.
  RQ::EntityList<RQ::Coedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_Edge() == edge)
      return coedges[i];
  ADD_FAILURE() << "no coedge on the edge";
  return nullptr;
}

} // namespace

// The unoriented type goes by the number of uses: 0 wire, 1 lamina, 2 manifold, 3 non-manifold.
// The edge's own inquiry also looks at the senses, which shows in the row {0, 0}: manifold by
// count, non-manifold by sense.
TEST(ComplexTopologyInquirer, EdgeTypesCountUsesWhateverTheirSenses)
{
  struct Case
  {
    char const* name;
    // One entry for each use, holding the sense of the coedge. Every use gets its own sheet, face
    // and loop, so the faces have nothing in common but this edge.
    std::vector<unsigned char> uses;
    RQ::Edge::TopolType unoriented;
    RQ::Edge::TopolType oriented;
  };
  Case const cases[] = {
    {"wire edge", {}, RQ::Edge::TopolType_Wire, RQ::Edge::TopolType_Wire},
    {"one use", {0}, RQ::Edge::TopolType_Lamina, RQ::Edge::TopolType_Lamina},
    {"opposite uses", {0, 1}, RQ::Edge::TopolType_Manifold, RQ::Edge::TopolType_Manifold},
    {"same-sense uses", {0, 0}, RQ::Edge::TopolType_Manifold, RQ::Edge::TopolType_NonManifold},
    {"three uses", {0, 1, 0}, RQ::Edge::TopolType_NonManifold, RQ::Edge::TopolType_NonManifold},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    TestEdge* const edge = scene.Edge(scene.Vertex(), scene.Vertex());
    std::vector<RQ::Coedge*> coedges;
    for (unsigned char sense : c.uses)
      coedges.push_back(On(scene.Loop(scene.Face(scene.Sheet()), {{edge, sense}}), edge));
    EXPECT_EQ(EdgeType(edge), c.unoriented);
    RQ::Edge::TopolType oriented = RQ::Edge::TopolType_Wire;
    EXPECT_EQ(edge->Inquire_TopologicalType(&oriented), Error::No_errors);
    EXPECT_EQ(oriented, c.oriented);
    // The face across the edge, used so that the two run against each other there: the
    // partner when the face runs along the coedge, else the radial predecessor.
    for (std::size_t i = 0; i < coedges.size() && coedges.size() <= 2; i++)
    {
      // Placeholder
      RQ::Coedge* const c0 = coedges[i];
      for (bool along : {true, false})
      {
        // For uses {0, 1} and the coedge with sense 0, a face sense of 0 runs along the coedge.
        // The partner has sense 1, so the expected adjacent sense is 1 - 1 = 0: two consistent
        // faces keep the same sense. For uses {0, 0} it is 1 - 0 = 1, as one face must be turned
        // over.
        RQ::Coedge* const n = along ? c0->Inquire_NextAroundEdge() : c0->Inquire_PrevAroundEdge();
        unsigned char const sense = along ? c0->Inquire_Orientation() : 1 - c0->Inquire_Orientation();
        RQ::Face* adjacent = nullptr;
        // 9 is no valid sense, so a call that left the value alone would fail the comparison
        // below.
        unsigned char adjacentSense = 9;
        EXPECT_EQ(ComplexTopologyInquirer::OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(c0->Inquire_Face(), sense,
                                                                                          c0, &adjacent, &adjacentSense),
                  Error::No_errors);
        EXPECT_EQ(adjacent, n->Inquire_Face());
        EXPECT_EQ(adjacentSense, along ? 1 - n->Inquire_Orientation() : n->Inquire_Orientation());
      }
    }
    // On a lamina edge the adjacent oriented face is the same face, the other way.
    if (coedges.size() == 1)
    {
      // The single use has sense 0, so the inquiry comes back to the same coedge and gives 1 - 0 =
      // 1. This is the step that takes a walk over the rim to the other side of a sheet.
      RQ::Face* adjacent = nullptr;
      unsigned char adjacentSense = 9;
      ComplexTopologyInquirer::OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(coedges[0]->Inquire_Face(), 0,
                                                                               coedges[0], &adjacent, &adjacentSense);
      EXPECT_EQ(adjacent, coedges[0]->Inquire_Face());
      EXPECT_EQ(adjacentSense, 1);
    }
  }
}

// A vertex is manifold when one fan of faces, or one singular loop, accounts for everything at it,
// lamina when that fan is open, and non-manifold when something is left over.
TEST(ComplexTopologyInquirer, VertexTypesFollowTheFanOfFaces)
{
  enum class Build
  {
    Wire,
    OneSingularLoop,
    SingularLoopAndEdge,
    TwoSingularLoops,
    FanHub,
    FanRim,
    FanHubOneFaceReversed,
    FanHubWithALooseEdge,
  };
  struct Case
  {
    char const* name;
    Build build;
    RQ::Vertex::TopolType type;
  };
  // The reversed face leaves the hub manifold, since the type ignores orientation. The loose edge
  // belongs to no face, so turning through the fan does not meet it and the hub becomes
  // non-manifold.
  Case const cases[] = {
    {"wire vertex", Build::Wire, RQ::Vertex::TopolType_Wire},
    {"one singular loop", Build::OneSingularLoop, RQ::Vertex::TopolType_Manifold},
    {"singular loop and an edge", Build::SingularLoopAndEdge, RQ::Vertex::TopolType_NonManifold},
    {"two singular loops", Build::TwoSingularLoops, RQ::Vertex::TopolType_NonManifold},
    {"inside a closed fan", Build::FanHub, RQ::Vertex::TopolType_Manifold},
    {"on the rim of a fan", Build::FanRim, RQ::Vertex::TopolType_Lamina},
    {"inside a fan with one face reversed", Build::FanHubOneFaceReversed, RQ::Vertex::TopolType_Manifold},
    {"a fan and an edge the fan does not reach", Build::FanHubWithALooseEdge, RQ::Vertex::TopolType_NonManifold},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
    // The fan is built in every case, also where another vertex is examined, so the wire and
    // singular cases run beside unrelated topology in the same model.
    RQTest::Fan const fan(scene, sheets);
    // A vertex without edges or loops. The first four cases build on it, the fan cases replace it
    // with a vertex of the fan.
    TestVertex* vertex = scene.Vertex();
    TestFace* const face = scene.Face(sheet);
    // Adds a loop that consists of the vertex alone to the spare face. Calling it twice for one
    // vertex gives two separate uses, which is what the case of two singular loops needs.
    auto singular = [&](RQ::Vertex* v) { EXPECT_EQ(scene.EmptyLoop()->Test_CreateSingular(face, v), Error::No_errors); };
    switch (c.build)
    {
    case Build::Wire:
      break;
    case Build::OneSingularLoop:
      singular(vertex);
      break;
    case Build::SingularLoopAndEdge:
      scene.Edge(vertex, scene.Vertex());
      singular(vertex);
      break;
    case Build::TwoSingularLoops:
      singular(vertex);
      singular(vertex);
      break;
    case Build::FanHub:
      vertex = fan.hub;
      break;
    case Build::FanRim:
      vertex = fan.rim[1];
      break;
    case Build::FanHubOneFaceReversed:
      // Turns one of the three loops, so that its spokes are used with the same sense as by the
      // neighbouring faces.
      EXPECT_EQ(fan.loops[1]->Op_Reverse_Orientation(), Error::No_errors);
      vertex = fan.hub;
      break;
    case Build::FanHubWithALooseEdge:
      scene.Edge(fan.hub, scene.Vertex());
      vertex = fan.hub;
      break;
    }
    EXPECT_EQ(VertexType(vertex), c.type);
  }
}

// Covers both directions of the search, an excluded edge, and vertices that no edge joins. The
// output values must be written in each case, found or not.
TEST(ComplexTopologyInquirer, TheConnectingEdgeIsFoundFromEitherEnd)
{
  TestScene scene;
  TestVertex* const a = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestVertex* const c = scene.Vertex();
  // Two edges join the same pair of vertices, so an unrestricted search may return either one.
  // Excluding `ab` makes the answer unique.
  TestEdge* const ab = scene.Edge(a, b);
  TestEdge* const ab2 = scene.Edge(a, b);
  scene.Edge(b, c);
  struct Case
  {
    char const* name;
    RQ::Vertex* from;
    RQ::Vertex* to;
    RQ::Edge* excluded;
    bool found;
    // The acceptable answers. Where nothing is to be found the set holds a null pointer, so the
    // same membership check covers both outcomes.
    std::set<RQ::Edge*> edges;
    // 0 when the edge runs from `from` to `to`, 1 when it runs the other way; 0 is also expected
    // when there is no edge.
    unsigned char sense;
  };
  Case const cases[] = {
    {"from the start", a, b, nullptr, true, {ab, ab2}, 0},
    {"from the end", b, a, nullptr, true, {ab, ab2}, 1},
    {"the second of two", a, b, ab, true, {ab2}, 0},
    {"no edge between", a, c, nullptr, false, {nullptr}, 0},
    {"a wire vertex", a, scene.Vertex(), nullptr, false, {nullptr}, 0},
  };
  for (Case const& k : cases)
  {
    SCOPED_TRACE(k.name);
    // Starts from a real edge and an impossible sense, so a failed search that left them unchanged
    // would be noticed: `ab` is not in a set that holds null alone.
    RQ::Edge* edge = ab;
    unsigned char sense = 7;
    bool const found = ComplexTopologyInquirer::Vertex_Inquire_EdgeConnectingVertex(k.from, k.to, k.excluded, &edge,
                                                                                     &sense);
    EXPECT_EQ(found, k.found);
    EXPECT_EQ(k.edges.count(edge), 1u);
    EXPECT_EQ(sense, k.sense);
  }
  // The only joining edge excluded: nothing, a null edge and sense 0.
  RQ::Edge* edge = ab;
  unsigned char sense = 7;
  TestVertex* const d = scene.Vertex();
  // Unlike a and b, these two vertices have a single edge between them, so excluding it leaves
  // nothing to return.
  TestEdge* const cd = scene.Edge(c, d);
  EXPECT_FALSE(ComplexTopologyInquirer::Vertex_Inquire_EdgeConnectingVertex(d, c, cd, &edge, &sense));
  EXPECT_EQ(edge, nullptr);
  EXPECT_EQ(sense, 0);
}

// A fan whose rim edges lie in a string: the rim is the sheet boundary, the spokes are
// interior edges and the hub lies inside the sheet.
TEST(ComplexTopologyInquirer, WalksAlongTheSheetBoundaryAndAroundVertices)
{
  TestScene scene;
  RQ::Sheet* const sheet = scene.Sheet();
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQ::String* const string = scene.String();
  // Passing the string puts the rim edges into it. The spokes stay outside the string and are the
  // edges that the turns about a vertex can cross.
  RQTest::Fan const fan(scene, sheets, string);
  RQ::Coedge* rim[3];
  RQ::Coedge* spokeOut[3]; // the coedge of face i on spoke i, from the hub
  for (int i = 0; i < 3; i++)
  {
    rim[i] = On(fan.loops[i], fan.rimEdges[i]);
    spokeOut[i] = On(fan.loops[i], fan.spokes[i]);
  }
  // -1 is no possible count, so the first comparison shows that the walk writes it. Later calls
  // reuse the variable, and each must set it afresh.
  int count = -1;
  // Along the boundary: from face 0's rim edge on to face 1's (across spoke 1) and back
  // to face 2's (across spoke 0).
  EXPECT_EQ(ComplexTopologyInquirer::Coedge_Inquire_NextInSheetBoundary(rim[0], &count), rim[1]);
  // The count is the number of interior edges crossed on the way: moving from one rim edge to the
  // next passes one spoke.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ComplexTopologyInquirer::Coedge_Inquire_PrevInSheetBoundary(rim[0], &count), rim[2]);
  EXPECT_EQ(count, 1);
  // Turning about the hub never meets the boundary: a full turn answers null.
  EXPECT_EQ(ComplexTopologyInquirer::Coedge_Inquire_PrevInSheetBoundary(spokeOut[0], &count), nullptr);
  // The turn crosses each of the three spokes once and is then back at its start. Ending there
  // with null is what keeps the walk from circling the hub without end.
  EXPECT_EQ(count, 3);
  // The next-walk turns about the end of its coedge, so it is given the coedge that arrives at the
  // hub, the one before spokeOut[0] in its loop.
  EXPECT_EQ(ComplexTopologyInquirer::Coedge_Inquire_NextInSheetBoundary(spokeOut[0]->Inquire_PrevInLoop(), &count),
            nullptr);
  EXPECT_EQ(count, 3);
  for (bool previous : {true, false})
  {
    SCOPED_TRACE(previous ? "previous" : "next");
    // The two functions have the same signature, so one pointer can run the same checks in both
    // directions.
    auto around = previous ? &ComplexTopologyInquirer::Coedge_Inquire_PrevSheetBoundaryAroundVertex
                           : &ComplexTopologyInquirer::Coedge_Inquire_NextSheetBoundaryAroundVertex;
    EXPECT_EQ(around(spokeOut[1], &count), nullptr);
    EXPECT_EQ(count, 3);
    // A coedge that already lies on the boundary is its own answer, with no edge crossed.
    EXPECT_EQ(around(rim[2], &count), rim[2]);
    EXPECT_EQ(count, 0);
  }
  // At a rim vertex the turn from face 2's spoke coedge (out of rim vertex 0) crosses the
  // spoke to face 0's rim edge.
  RQ::Coedge* const fromRim = spokeOut[0]->Inquire_NextAroundEdge();
  EXPECT_EQ(ComplexTopologyInquirer::Coedge_Inquire_PrevSheetBoundaryAroundVertex(fromRim, &count), rim[0]);
  EXPECT_EQ(count, 1);

  // The interior fan: every coedge from the hub, once round.
  EXPECT_EQ(Set(ComplexTopologyInquirer::Coedge_Inquire_InteriorFan(spokeOut[0])),
            (std::set<RQ::Coedge*>{spokeOut[0], spokeOut[1], spokeOut[2]}));
  // From a rim vertex it stops at the boundary.
  EXPECT_EQ(Set(ComplexTopologyInquirer::Coedge_Inquire_InteriorFan(rim[1])),
            (std::set<RQ::Coedge*>{rim[1], On(fan.loops[0], fan.spokes[1])}));
}

// Three loops are tried: a triangle with a slit, a plain triangle and a singular loop. A slit is
// run out and back within one loop and encloses no area, so its two coedges cancel.
TEST(ComplexTopologyInquirer, AreaEnclosingCoedgesLeaveOutSlits)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  TestVertex* const v[3] = {scene.Vertex(), scene.Vertex(), scene.Vertex()};
  TestEdge* const e[3] = {scene.Edge(v[0], v[1]), scene.Edge(v[1], v[2]), scene.Edge(v[2], v[0])};
  TestVertex* const tip = scene.Vertex();
  TestEdge* const slit = scene.Edge(v[0], tip);
  // The loop goes from v[0] to the tip and back before it goes round the triangle, which gives 5
  // coedges, of which 3 are to remain.
  RQ::Loop* const slitted =
    scene.Loop(face, {{slit, 0}, {slit, 1}, {e[0], 0}, {e[1], 0}, {e[2], 0}});
  // Starts with a slit coedge, which must be absent from the answer; it would show up if the
  // inquiry appended to the list.
  RQ::EntityList<RQ::Coedge> area(On(slitted, slit));
  EXPECT_EQ(ComplexTopologyInquirer::Loop_Inquire_AreaEnclosingCoedges(slitted, &area), Error::No_errors);
  EXPECT_EQ(Set(area), (std::set<RQ::Coedge*>{On(slitted, e[0]), On(slitted, e[1]), On(slitted, e[2])}));

  // The second triangle has the same vertices but its own edges, face and sheet. Nothing in its
  // loop is used twice, so the answer must be the whole loop.
  TestEdge* const f[3] = {scene.Edge(v[0], v[1]), scene.Edge(v[1], v[2]), scene.Edge(v[2], v[0])};
  RQ::Loop* const plain = scene.Loop(scene.Face(scene.Sheet()), {{f[0], 0}, {f[1], 0}, {f[2], 0}});
  EXPECT_EQ(ComplexTopologyInquirer::Loop_Inquire_AreaEnclosingCoedges(plain, &area), Error::No_errors);
  RQ::EntityList<RQ::Coedge> whole;
  plain->Inquire_Coedges(&whole, nullptr);
  EXPECT_EQ(Set(area), Set(whole));

  RQTest::TestLoop* const singular = scene.EmptyLoop();
  // A loop with a vertex and no coedges gives an empty list without an error, and the three
  // entries from the call before must be gone.
  ASSERT_EQ(singular->Test_CreateSingular(face, scene.Vertex()), Error::No_errors);
  EXPECT_EQ(ComplexTopologyInquirer::Loop_Inquire_AreaEnclosingCoedges(singular, &area), Error::No_errors);
  EXPECT_EQ(area.Size(), 0);
}

// The cube in one sheet (no string edges): faces 0 bottom, 1 top, 2 y = 0, 3 y = 1,
// 4 x = 0, 5 x = 1; the faces 0, 2 and 4 meet at the corner 0.
TEST(ComplexTopologyInquirer, BoundingAndConnectingEntitiesOfFacesOfAClosedSheet)
{
  RQTest::SolidScene scene;
  RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  // Turns face numbers into the list that the inquiries take, so that each case can be written as
  // plain indices.
  auto faces = [&](std::vector<int> const& indices) {
    RQ::EntityList<RQ::Face> list;
    for (int i : indices)
      list.Append(cube.faces[i]);
    return list;
  };
  // Collects the edges in a set, so an edge shared by two of the given faces is held once. The
  // expected values are built from this and not from the list inquiries under test.
  auto edgesOf = [&](std::vector<int> const& indices) {
    std::set<RQ::Edge*> edges;
    for (int i : indices)
    {
      RQ::EntityList<RQ::Edge> of;
      cube.faces[i]->Inquire_Edges(&of, nullptr);
      for (int k = 0; k < of.Size(); k++)
        edges.insert(of[k]);
    }
    return edges;
  };
  auto shared = [&](int a, int b) {
    std::set<RQ::Edge*> common;
    for (RQ::Edge* e : edgesOf({a}))
      if (edgesOf({b}).count(e))
        common.insert(e);
    return common;
  };
  struct Case
  {
    char const* name;
    std::vector<int> faces;
  };
  // Worked numbers: all faces give 0 bounding and 12 connecting edges, one face 4 and 0, two faces
  // 6 and 1, three faces at a corner 6 and 3.
  for (Case const& c : {Case{"all faces", {0, 1, 2, 3, 4, 5}}, Case{"one face", {1}}, Case{"two faces", {0, 2}},
                        Case{"three faces at a corner", {0, 2, 4}}})
  {
    SCOPED_TRACE(c.name);
    RQ::EntityList<RQ::Face> const listed = faces(c.faces);
    // Expected: the interior edges used once are bounding, those used twice connecting.
    std::set<RQ::Edge*> bounding = edgesOf(c.faces);
    std::set<RQ::Edge*> connecting;
    for (std::size_t i = 0; i < c.faces.size(); i++)
      for (std::size_t j = i + 1; j < c.faces.size(); j++)
        for (RQ::Edge* e : shared(c.faces[i], c.faces[j]))
        {
          bounding.erase(e);
          connecting.insert(e);
        }
    // Starts with an edge in the list, which for the closed case must be gone, as the whole cube
    // has no bounding edge. The next call reuses the list and must replace its content too.
    RQ::EntityList<RQ::Edge> edges(cube.edges[0]);
    EXPECT_EQ(ComplexTopologyInquirer::Faces_Inquire_BoundingEdges(&listed, &edges), Error::No_errors);
    EXPECT_EQ(Set(edges), bounding);
    EXPECT_EQ(ComplexTopologyInquirer::Faces_Inquire_ConnectingSheetInteriorEdges(&listed, &edges), Error::No_errors);
    EXPECT_EQ(Set(edges), connecting);

    // Both ends of each bounding edge; the set removes the repeats where two such edges meet.
    std::set<RQ::Vertex*> boundingVertices;
    for (RQ::Edge* e : bounding)
      boundingVertices.insert({e->Inquire_StartVertex(), e->Inquire_EndVertex()});
    RQ::EntityList<RQ::Vertex> vertices;
    EXPECT_EQ(ComplexTopologyInquirer::Faces_Inquire_BoundingVertices(&listed, &vertices), Error::No_errors);
    EXPECT_EQ(Set(vertices), boundingVertices);
    // A vertex of the listed faces that lies on no bounding edge is inside. With two faces all 6
    // vertices are on the boundary and none remains; with all six faces all 8 remain.
    RQ::EntityList<RQ::Vertex> all;
    EXPECT_EQ(ComplexTopologyInquirer::Faces_Inquire_Vertices(&listed, &all), Error::No_errors);
    std::set<RQ::Vertex*> inside = Set(all);
    for (RQ::Vertex* v : boundingVertices)
      inside.erase(v);
    EXPECT_EQ(ComplexTopologyInquirer::Faces_Inquire_ConnectingSheetInteriorVertices(&listed, &vertices),
              Error::No_errors);
    EXPECT_EQ(Set(vertices), inside);
    // A fixed answer beside the computed one: of the 7 vertices of these three faces, 6 lie on the
    // boundary and corner 0 is left.
    if (c.faces.size() == 3)
    {
      EXPECT_EQ(inside, std::set<RQ::Vertex*>{cube.vertices[0]});
    }

    RQ::EntityList<RQ::Coedge> coedges;
    EXPECT_EQ(ComplexTopologyInquirer::Faces_Inquire_BoundingCoedges(&listed, &coedges), Error::No_errors);
    std::set<RQ::Edge*> ofCoedges;
    for (int i = 0; i < coedges.Size(); i++)
    {
      ofCoedges.insert(coedges[i]->Inquire_Edge());
      // A bounding edge also has a coedge on the unlisted face across it. The inquiry must return
      // the one on the listed side.
      EXPECT_TRUE(listed.Size() && Set(listed).count(coedges[i]->Inquire_Face()));
    }
    EXPECT_EQ(ofCoedges, bounding);
    // The set of edges above would hide repeats, so the size check makes sure that each bounding
    // edge has a single coedge in the list.
    EXPECT_EQ(coedges.Size(), static_cast<int>(bounding.size()));

    RQ::EntityList<RQ::Face> unlisted;
    EXPECT_EQ(ComplexTopologyInquirer::Sheet_Inquire_UnlistedFaces(sheet, listed, unlisted), Error::No_errors);
    // The size and the check that no listed face appears together show that the list is the rest
    // of the cube's 6 faces.
    EXPECT_EQ(unlisted.Size(), 6 - listed.Size());
    for (RQ::Face* f : Set(unlisted))
      EXPECT_EQ(Set(listed).count(f), 0u);
  }
}

// The slit has the same face on both sides. Used twice within the list, it counts as connecting
// even though one face is listed, and neither of its coedges bounds anything.
TEST(ComplexTopologyInquirer, ASlitIsConnectingAndNotBounding)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  TestVertex* const v[3] = {scene.Vertex(), scene.Vertex(), scene.Vertex()};
  TestEdge* const e[3] = {scene.Edge(v[0], v[1]), scene.Edge(v[1], v[2]), scene.Edge(v[2], v[0])};
  TestVertex* const tip = scene.Vertex();
  TestEdge* const slit = scene.Edge(v[0], tip);
  scene.Loop(face, {{slit, 0}, {slit, 1}, {e[0], 0}, {e[1], 0}, {e[2], 0}});
  RQ::EntityList<RQ::Face> const listed(face);
  RQ::EntityList<RQ::Edge> edges;
  ComplexTopologyInquirer::Faces_Inquire_BoundingEdges(&listed, &edges);
  EXPECT_EQ(Set(edges), (std::set<RQ::Edge*>{e[0], e[1], e[2]}));
  ComplexTopologyInquirer::Faces_Inquire_ConnectingSheetInteriorEdges(&listed, &edges);
  EXPECT_EQ(Set(edges), std::set<RQ::Edge*>{slit});
  // The plain conversion makes no distinction between the two kinds and returns the slit along
  // with the triangle's edges.
  ComplexTopologyInquirer::Faces_Inquire_Edges(&listed, &edges);
  EXPECT_EQ(Set(edges), (std::set<RQ::Edge*>{slit, e[0], e[1], e[2]}));
  RQ::EntityList<RQ::Coedge> coedges;
  ComplexTopologyInquirer::Faces_Inquire_BoundingCoedges(&listed, &coedges);
  // The loop has 5 coedges; the two on the slit are left out.
  EXPECT_EQ(coedges.Size(), 3);
}

// The conversions of the cube's lists: each entity once.
TEST(ComplexTopologyInquirer, ListConversionsNameEachEntityOnce)
{
  // One sheet covers the cube, so many faces, edges and vertices lead to the same few owners; this
  // is where repeats would arise if a conversion did not remove them.
  RQTest::SolidScene scene;
  RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  RQ::EntityList<RQ::Face> const faces = List<RQ::Face>(cube.faces);
  RQ::EntityList<RQ::Edge> const edges = List<RQ::Edge>(cube.edges);
  RQ::EntityList<RQ::Vertex> const vertices = List<RQ::Vertex>(cube.vertices);
  RQ::EntityList<RQ::Sheet> const sheets(sheet);

  RQ::EntityList<RQ::Sheet> outSheets;
  ComplexTopologyInquirer::Faces_Inquire_Sheets(&faces, &outSheets);
  EXPECT_EQ(Set(outSheets), std::set<RQ::Sheet*>{sheet});
  ComplexTopologyInquirer::Edges_Inquire_Sheets(&edges, &outSheets);
  EXPECT_EQ(Set(outSheets), std::set<RQ::Sheet*>{sheet});
  RQ::EntityList<RQ::Shell> shells;
  ComplexTopologyInquirer::Sheets_Inquire_Shells(&sheets, &shells);
  // The sheet has a different shell on each side, and both are expected. The shells lie in
  // different regions, so the region list below also has two entries.
  EXPECT_EQ(Set(shells), (std::set<RQ::Shell*>{scene.outside, scene.inside}));
  RQ::EntityList<RQ::Region> regions;
  ComplexTopologyInquirer::Sheets_Inquire_Regions(&sheets, &regions);
  EXPECT_EQ(Set(regions), (std::set<RQ::Region*>{scene.topology.region, scene.region}));
  RQ::EntityList<RQ::Vertex> outVertices;
  ComplexTopologyInquirer::Edges_Inquire_Vertices(&edges, &outVertices);
  EXPECT_EQ(Set(outVertices), Set<RQ::Vertex>(cube.vertices));
  ComplexTopologyInquirer::Faces_Inquire_Vertices(&faces, &outVertices);
  EXPECT_EQ(Set(outVertices), Set<RQ::Vertex>(cube.vertices));
  RQ::EntityList<RQ::Edge> outEdges;
  ComplexTopologyInquirer::Vertices_Inquire_Edges(&vertices, &outEdges);
  EXPECT_EQ(Set(outEdges), Set<RQ::Edge>(cube.edges));
  ComplexTopologyInquirer::Faces_Inquire_Edges(&faces, &outEdges);
  EXPECT_EQ(Set(outEdges), Set<RQ::Edge>(cube.edges));
  RQ::EntityList<RQ::String> strings;
  ComplexTopologyInquirer::Edges_Inquire_Strings(&edges, &strings);
  // No edge of this cube was put into a string, and edges without one add nothing, not even a null
  // entry.
  EXPECT_EQ(strings.Size(), 0);

  // The owning-class filters of the sheet.
  ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(sheet, RQ::Sheet::Static_ClassID(),
                                                                        &outVertices);
  EXPECT_EQ(Set(outVertices), Set<RQ::Vertex>(cube.vertices));
  // Takes the vertex away from the sheet and makes it its own owner. The check that all 8 vertices
  // are the sheet's has to come before this line.
  ASSERT_EQ(cube.vertices[3]->Assign_IndependentBoundary(false), Error::No_errors);
  ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(sheet, RQ::Vertex::Static_ClassID(),
                                                                        &outVertices);
  EXPECT_EQ(Set(outVertices), std::set<RQ::Vertex*>{cube.vertices[3]});
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(sheet, RQ::Sheet::Static_ClassID(), &outEdges);
  // The change of one vertex's owner does not spread to the edges that end there: all 12 are still
  // the sheet's.
  EXPECT_EQ(Set(outEdges), Set<RQ::Edge>(cube.edges));
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(sheet, RQ::String::Static_ClassID(), &outEdges);
  EXPECT_EQ(outEdges.Size(), 0);
}

// The outputs are filled beforehand wherever possible, so each check also shows that an inquiry
// with nothing to report clears its list.
TEST(ComplexTopologyInquirer, ConversionsOfEmptyListsAreEmpty)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  TestVertex* const point = scene.Vertex();
  ASSERT_EQ(scene.EmptyLoop()->Test_CreateSingular(face, point), Error::No_errors);
  RQ::EntityList<RQ::Face> const none;
  // A face whose one loop is singular has a vertex but no edges, so for the edge inquiries it must
  // act like an empty list.
  RQ::EntityList<RQ::Face> const onlySingular(face);
  TestEdge* const junkEdge = scene.Edge(scene.Vertex(), scene.Vertex());
  for (RQ::EntityList<RQ::Face> const* faces : {&none, &onlySingular})
  {
    RQ::EntityList<RQ::Edge> edges(junkEdge);
    ComplexTopologyInquirer::Faces_Inquire_Edges(faces, &edges);
    EXPECT_EQ(edges.Size(), 0);
    // Put in again because the call before emptied the list; without it the next check would start
    // from an empty list and prove less.
    edges.Append(junkEdge);
    ComplexTopologyInquirer::Faces_Inquire_BoundingEdges(faces, &edges);
    EXPECT_EQ(edges.Size(), 0);
    edges.Append(junkEdge);
    ComplexTopologyInquirer::Faces_Inquire_ConnectingSheetInteriorEdges(faces, &edges);
    EXPECT_EQ(edges.Size(), 0);
    RQ::EntityList<RQ::Coedge> coedges;
    ComplexTopologyInquirer::Faces_Inquire_BoundingCoedges(faces, &coedges);
    EXPECT_EQ(coedges.Size(), 0);
    // For the second list this is the vertex of the singular loop itself. It must still be
    // removed, as it lies on no bounding edge.
    RQ::EntityList<RQ::Vertex> vertices(point);
    ComplexTopologyInquirer::Faces_Inquire_BoundingVertices(faces, &vertices);
    EXPECT_EQ(vertices.Size(), 0);
  }
  RQ::EntityList<RQ::Vertex> vertices(point);
  RQ::EntityList<RQ::Edge> const noEdges;
  ComplexTopologyInquirer::Edges_Inquire_Vertices(&noEdges, &vertices);
  EXPECT_EQ(vertices.Size(), 0);
  // Holds a sheet that does exist in the model, to be cleared by the conversion of an empty face
  // list.
  RQ::EntityList<RQ::Sheet> sheets(face->Inquire_Sheet());
  ComplexTopologyInquirer::Faces_Inquire_Sheets(&none, &sheets);
  EXPECT_EQ(sheets.Size(), 0);
  RQ::EntityList<RQ::Shell> shells;
  RQ::EntityList<RQ::Sheet> const noSheets;
  ComplexTopologyInquirer::Sheets_Inquire_Shells(&noSheets, &shells);
  EXPECT_EQ(shells.Size(), 0);
}

TEST(ComplexTopologyInquirer, AModelIsEmptyWithoutShellsWireEdgesAndWireVertices)
{
  // Made without a TestScene, since a scene's model is already non-empty as the last check shows.
  // The test therefore has to clear it by its own call at the end.
  RQTest::TestModel* const model = new RQTest::TestModel();
  EXPECT_TRUE(ComplexTopologyInquirer::Model_Inquire_Empty(model));
  TestVertex* const vertex = new TestVertex();
  ASSERT_EQ(vertex->Test_Create(model), Error::No_errors);
  // One vertex without edges is enough to make the model non-empty.
  EXPECT_FALSE(ComplexTopologyInquirer::Model_Inquire_Empty(model));
  model->Test_DeleteAll();

  TestScene scene;
  EXPECT_FALSE(ComplexTopologyInquirer::Model_Inquire_Empty(scene.model));
}

// The two sheets share one string edge and have one string edge each of their own, so belonging to
// the same string is not enough to be listed.
TEST(ComplexTopologyInquirer, EdgesConnectingTwoSheetsAreTheirSharedStringEdges)
{
  TestScene scene;
  RQ::Sheet* const a = scene.Sheet();
  RQ::Sheet* const b = scene.Sheet();
  RQ::String* const string = scene.String();
  TestVertex* const v0 = scene.Vertex();
  TestVertex* const v1 = scene.Vertex();
  TestEdge* const shared = scene.Edge(v0, v1, string);
  TestEdge* const onlyA = scene.Edge(v1, v0, string);
  TestEdge* const onlyB = scene.Edge(v1, v0, string);
  // Each loop closes over two edges: sheet A runs `shared` from v0 to v1 and returns on `onlyA`,
  // while sheet B runs both of its edges backwards, v1 to v0 and back.
  scene.Loop(scene.Face(a), {{shared, 0}, {onlyA, 0}});
  scene.Loop(scene.Face(b), {{shared, 1}, {onlyB, 1}});
  RQ::EntityList<RQ::Edge> edges;
  EXPECT_EQ(ComplexTopologyInquirer::Sheet_Inquire_EdgesConnectingSheet(a, b, &edges), Error::No_errors);
  EXPECT_EQ(Set(edges), std::set<RQ::Edge*>{shared});
  EXPECT_EQ(ComplexTopologyInquirer::Sheet_Inquire_EdgesConnectingSheet(b, a, &edges), Error::No_errors);
  EXPECT_EQ(Set(edges), std::set<RQ::Edge*>{shared});
  // Asked about itself, a sheet is connected along all its string edges, so the edge it does not
  // share is listed as well.
  EXPECT_EQ(ComplexTopologyInquirer::Sheet_Inquire_EdgesConnectingSheet(a, a, &edges), Error::No_errors);
  EXPECT_EQ(Set(edges), (std::set<RQ::Edge*>{shared, onlyA}));
}

// ---- Strings, regions and models ----

TEST(ComplexTopologyInquirer, StringVerticesAndTheVerticesWhereStringsMeet)
{
  // s1: a -> v; s2: v -> b and c -> v (two ends at v); a, b, c and v independent; s3:
  // d -> m -> e with m the string's own.
  TestScene scene;
  RQTest::TestString* const s1 = scene.String();
  RQTest::TestString* const s2 = scene.String();
  RQTest::TestString* const s3 = scene.String();
  TestVertex* const a = scene.Vertex();
  TestVertex* const v = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestVertex* const c = scene.Vertex();
  scene.Edge(a, v, s1);
  scene.Edge(v, b, s2);
  scene.Edge(c, v, s2);
  TestVertex* const d = scene.Vertex();
  TestVertex* const m = scene.Vertex();
  TestVertex* const e = scene.Vertex();
  scene.Edge(d, m, s3);
  scene.Edge(m, e, s3);
  // Makes these vertices their own owners. m is left out and stays with string s3, which the owner
  // checks at the end rely on.
  for (TestVertex* end : {a, v, b, c, d, e})
    ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
  // Keeps repeats, because the number of times a vertex is named is part of what is checked here.
  auto set = [](RQ::EntityList<RQ::Vertex> const& list) {
    std::multiset<RQ::Vertex*> out;
    for (int i = 0; i < list.Size(); i++)
      out.insert(list[i]);
    return out;
  };
  RQ::EntityList<RQ::Vertex> found;
  EXPECT_EQ(ComplexTopologyInquirer::String_Inquire_VerticesConnectingString(s1, s2, &found), Error::No_errors);
  // v is named once for each end that the second string has there: s2 has two edges at v, hence
  // two entries. With the strings exchanged it is s1 that counts, with one end at v and one entry.
  EXPECT_EQ(set(found), (std::multiset<RQ::Vertex*>{v, v}));
  EXPECT_EQ(ComplexTopologyInquirer::String_Inquire_VerticesConnectingString(s2, s1, &found), Error::No_errors);
  EXPECT_EQ(set(found), (std::multiset<RQ::Vertex*>{v}));
  EXPECT_EQ(ComplexTopologyInquirer::String_Inquire_VerticesConnectingString(s1, s3, &found), Error::No_errors);
  EXPECT_EQ(found.Size(), 0);
  RQ::EntityList<RQ::String> strings;
  strings.Append(s1);
  strings.Append(s2);
  EXPECT_EQ(ComplexTopologyInquirer::Strings_Inquire_Vertices(&strings, &found), Error::No_errors);
  // Here v is used by three edges of two strings and still appears once, unlike in the connecting
  // inquiry.
  EXPECT_EQ(set(found), (std::multiset<RQ::Vertex*>{a, v, b, c}));
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(s3, RQ::String::Static_ClassID(), &found);
  // The two filters split the vertices of s3 between them: the middle vertex belongs to the
  // string, the two ends to themselves.
  EXPECT_EQ(set(found), (std::multiset<RQ::Vertex*>{m}));
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(s3, RQ::Vertex::Static_ClassID(), &found);
  EXPECT_EQ(set(found), (std::multiset<RQ::Vertex*>{d, e}));
}

// Asks the finite region and the model for entities by the class of their owner. The cube's
// entities belong to its sheet and are found from both; the bare vertex belongs to the model and
// is not found from the region.
TEST(ComplexTopologyInquirer, RegionAndModelEntitiesByOwner)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  scene.Cube({sheet}, 1.0);
  RQTest::TestVertex* const bare = scene.topology.Vertex();
  struct Case
  {
    char const* name;
    RQ::ClassID id;
    int regionVertices, regionEdges, modelVertices, modelEdges;
  };
  // The cube has 8 vertices and 12 edges. Nothing was given to the region itself, so its row is
  // zero throughout, and the single entry in the model's row is the bare vertex.
  Case const cases[] = {
    {"the sheet's", RQ::Sheet::Static_ClassID(), 8, 12, 8, 12},
    {"the region's", RQ::Region::Static_ClassID(), 0, 0, 0, 0},
    {"the model's", RQ::Model::Static_ClassID(), 0, 0, 1, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::EntityList<RQ::Vertex> vertices;
    RQ::EntityList<RQ::Edge> edges;
    ComplexTopologyInquirer::Region_Inquire_VerticesByOwningTopologyClassID(scene.region, c.id, &vertices);
    ComplexTopologyInquirer::Region_Inquire_EdgesByOwningTopologyClassID(scene.region, c.id, &edges);
    EXPECT_EQ(vertices.Size(), c.regionVertices);
    EXPECT_EQ(edges.Size(), c.regionEdges);
    // Uses the lists just filled for the region. In the first row the model must again give 8 and
    // 12, so the earlier entries have to be replaced and not added to.
    ComplexTopologyInquirer::Model_Inquire_VerticesByOwningTopologyClassID(scene.model, c.id, &vertices);
    ComplexTopologyInquirer::Model_Inquire_EdgesByOwningTopologyClassID(scene.model, c.id, &edges);
    EXPECT_EQ(vertices.Size(), c.modelVertices);
    EXPECT_EQ(edges.Size(), c.modelEdges);
    if (c.modelVertices == 1)
    {
      // The count alone would not tell which vertex was found, so the one entry is compared with
      // the bare vertex.
      EXPECT_EQ(vertices[0], bare);
    }
  }
}
