// Tests of the edge operations: a property test of random Euler-operator sequences on a
// cube, the split's places and radial order, gluing (senses, the emptied string merged,
// refused vertices, wire edges), the unglue's sheet separation refused when it makes two
// sheets, reversal and the radial side of transforms.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rq/base/TransformMatrix.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Sheet.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"
#include "rq_lite/topology/CubeTestModel.h"

using RQ::Error;
using RQTest::EventCounter;

namespace
{

// The cube model with the lists of its sheet.
struct CubeModel : RQTest::CubeTestModel
{
  // Runs one of the sheet's list inquiries through a member pointer and copies the result into a
  // vector. The count argument is null because the list knows its own size. The vector is a
  // snapshot of plain pointers, so it must be read again after an operator that adds or kills
  // entities.
  template<class T>
  std::vector<T*> Of(void (RQ::Sheet::*inquire)(RQ::EntityList<T>*, int*) const) const
  {
    RQ::EntityList<T> list;
    (sheet->*inquire)(&list, nullptr);
    std::vector<T*> out;
    for (int i = 0; i < list.Size(); i++)
      out.push_back(list[i]);
    return out;
  }
  std::vector<RQ::Face*> Faces() const { return Of<RQ::Face>(&RQ::Sheet::Inquire_Faces); }
  std::vector<RQ::Edge*> Edges() const { return Of<RQ::Edge>(&RQ::Sheet::Inquire_Edges); }
  std::vector<RQ::Vertex*> Vertices() const { return Of<RQ::Vertex>(&RQ::Sheet::Inquire_Vertices); }
  std::vector<RQ::Loop*> Loops() const
  {
    std::vector<RQ::Loop*> out;
    // Loops are reached through the faces, so they come out grouped face by face, in the order of
    // Faces().
    for (RQ::Face* face : Faces())
    {
      RQ::EntityList<RQ::Loop> loops;
      face->Inquire_Loops(&loops, nullptr);
      for (int i = 0; i < loops.Size(); i++)
        out.push_back(loops[i]);
    }
    return out;
  }
  // V - E + F - (L - F): 2 for a closed surface of genus 0 in one shell.
  int EulerPoincare() const
  {
    // A fresh cube gives 8 - 12 + 6 - (6 - 6) = 2. Killing an edge and making a loop instead takes
    // one from E and adds one to L, and the sum stays 2. The sizes are cast to int first because
    // unsigned subtraction would wrap on a negative intermediate result.
    int const f = static_cast<int>(Faces().size());
    return static_cast<int>(Vertices().size()) - static_cast<int>(Edges().size()) + f -
           (static_cast<int>(Loops().size()) - f);
  }
};

// Gives the coedges in loop order. The spike test depends on that order, both to choose a coedge
// by index and to compare the whole loop before and after.
std::vector<RQ::Coedge*> CoedgesOf(RQ::Loop const* loop)
{
  RQ::EntityList<RQ::Coedge> list;
  loop->Inquire_Coedges(&list, nullptr);
  std::vector<RQ::Coedge*> out;
  for (int i = 0; i < list.Size(); i++)
    out.push_back(list[i]);
  return out;
}

// Gives the coedges around the edge, starting with its first coedge. Tests compare these vectors
// directly, so both the starting coedge and the direction around the edge count.
std::vector<RQ::Coedge*> RadialRing(RQ::Edge const* edge)
{
  RQ::EntityList<RQ::Coedge> list;
  edge->Inquire_Coedges(&list, nullptr);
  std::vector<RQ::Coedge*> out;
  for (int i = 0; i < list.Size(); i++)
    out.push_back(list[i]);
  return out;
}

// Sense 0 means that the loop runs along the edge from start to end, 1 that it runs from end to
// start. The result is index for index with the coedges passed in.
std::vector<int> Senses(std::vector<RQ::Coedge*> const& coedges)
{
  std::vector<int> out;
  for (RQ::Coedge* c : coedges)
    out.push_back(c->Inquire_Orientation());
  return out;
}

// Returns null for an empty vector, which callers take as "nothing to do". The early return is
// needed because size() - 1 would wrap to the largest size_t, and the bounds of the distribution
// are inclusive.
template<class T>
T* Pick(std::mt19937& random, std::vector<T*> const& from)
{
  if (from.empty())
    return nullptr;
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

} // namespace

// Each step draws one of eight operators and an entity it can act on, applies it, then checks the
// whole model and the Euler-Poincare sum. A failed ASSERT ends the test at once, so no operator
// runs on a model already found broken.
TEST(EdgeOperations, RandomEulerSequencesOnACubeKeepTheModelValid)
{
  // Fixed seeds make a failure repeatable with the same standard library. The distributions may
  // map the same generator output differently in another library, so the sequences can differ
  // between platforms.
  for (unsigned seed : {126u, 7u, 2024u})
  {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CubeModel m;
    std::mt19937 random(seed);
    // The untouched cube is checked first, so that a later failure can be put down to the operator
    // just applied.
    ASSERT_EQ(m.scene.model->Test_Check(), Error::No_errors);
    ASSERT_EQ(m.EulerPoincare(), 2);
    int applied = 0;
    int perKind[8] = {};
    for (int step = 0; step < 400; step++)
    {
      int const kind = std::uniform_int_distribution<int>(0, 7)(random);
      Error status = Error::No_errors;
      bool done = false;
      // Read afresh in every step, since the previous operator may have killed or added edges and
      // vertices.
      std::vector<RQ::Edge*> edges = m.Edges();
      std::vector<RQ::Vertex*> vertices = m.Vertices();
      // Narrows the edges to those that pass a test. Operators with preconditions then get only
      // suitable input, which is why any error status further down is a failure.
      auto keep = [](std::vector<RQ::Edge*> all, std::function<bool(RQ::Edge*)> const& test) {
        std::vector<RQ::Edge*> kept;
        for (RQ::Edge* e : all)
          if (test(e))
            kept.push_back(e);
        return kept;
      };
      if (kind == 0)
      {
        RQ::Edge* newEdge = nullptr;
        RQ::Vertex* newVertex = nullptr;
        // The comma keeps the call and the done flag in one statement under the if, so done stays
        // false when nothing could be picked.
        if (RQ::Edge* const e = Pick(random, edges))
          status = e->Euler_Split(random() % 2 == 0, &newEdge, &newVertex), done = true;
      }
      else if (kind == 1)
      {
        // Edge, face and loop each go down by one: from the fresh cube, 8 - 11 + 5 - (5 - 5) = 2.
        if (RQ::Edge* const e =
              Pick(random, keep(edges, [](RQ::Edge* e) { return e->Euler_Inquire_Kill_WithFace_Candidate(false); })))
          status = e->Euler_Kill_WithFace(e->Inquire_FirstCoedge()->Inquire_Face()), done = true;
      }
      else if (kind == 2)
      {
        RQ::Loop* made = nullptr;
        if (RQ::Edge* const e =
              Pick(random, keep(edges, [](RQ::Edge* e) { return e->Euler_Inquire_Kill_AndMakeLoop_Candidate(true); })))
          status = e->Euler_Kill_AndMakeLoop(random() % 2 == 0, &made), done = true;
      }
      else if (kind == 3)
      {
        // An edge that starts and ends at the same vertex has no two vertices to merge, so closed
        // edges are filtered out.
        if (RQ::Edge* const e = Pick(random, keep(edges, [](RQ::Edge* e) {
              return e->Inquire_StartVertex() != e->Inquire_EndVertex();
            })))
          status = e->Euler_Merge_Vertices(random() % 2 == 0 ? e->Inquire_StartVertex() : e->Inquire_EndVertex()),
          done = true;
      }
      else if (kind == 4)
      {
        std::vector<RQ::Vertex*> candidates;
        for (RQ::Vertex* v : vertices)
          if (v->Euler_Inquire_Merge_Edges_Candidate())
            candidates.push_back(v);
        if (RQ::Vertex* const v = Pick(random, candidates))
          status = v->Euler_Merge_Edges(v->Inquire_AnyEdge()), done = true;
      }
      else if (kind == 5 || kind == 6)
      {
        RQ::Loop* const loop = Pick(random, m.Loops());
        std::vector<RQ::Coedge*> const coedges = CoedgesOf(loop);
        // A singular loop gets null in place of a coedge. The two coedges are drawn independently
        // and may be the same one; b matters only to kind 6.
        RQ::Coedge* const a = loop->Inquire_Singular() ? nullptr : Pick(random, coedges);
        RQ::Coedge* const b = loop->Inquire_Singular() ? nullptr : Pick(random, coedges);
        RQ::Edge* newEdge = nullptr;
        if (kind == 5)
        {
          RQ::Vertex* newVertex = nullptr;
          status = loop->Euler_Make_EdgeAndVertex(a, &newEdge, &newVertex);
        }
        else
        {
          RQ::Face* newFace = nullptr;
          // Adds one edge, one face and one loop, so the sum changes by -1 + 1 - 0 = 0.
          status = loop->Euler_Make_EdgeAndFace(a, b, &newEdge, &newFace);
        }
        done = true;
      }
      else
      {
        std::vector<RQ::Vertex*> candidates;
        for (RQ::Vertex* v : vertices)
          if (v->Euler_Inquire_Kill_WithEdge_Candidate())
            candidates.push_back(v);
        if (RQ::Vertex* const v = Pick(random, candidates))
          status = v->Euler_Kill_WithEdge(), done = true;
      }
      // A step whose operator found no candidate counts for nothing, so applied can end below 400.
      if (!done)
        continue;
      applied++;
      perKind[kind]++;
      SCOPED_TRACE("step " + std::to_string(step) + " operator " + std::to_string(kind));
      ASSERT_EQ(status, Error::No_errors);
      ASSERT_EQ(m.scene.model->Test_Check(), Error::No_errors);
      ASSERT_EQ(m.EulerPoincare(), 2);
    }
    // Kinds 5 and 6 apply whenever drawn, about 100 times in 400 steps, and kind 0 adds about 50
    // while there are edges. Passing 200 therefore also needs the operators that depend on
    // candidates to find work regularly.
    EXPECT_GT(applied, 200);
    // Every operator had its turn.
    for (int kind = 0; kind < 8; kind++)
      EXPECT_GT(perKind[kind], 0) << kind;
  }
}

TEST(EdgeOperations, SplitKeepsDirectionLoopOrderAndRadialOrder)
{
  for (bool atStart : {true, false})
  {
    SCOPED_TRACE(atStart ? "at start" : "at end");
    CubeModel m;
    RQ::Edge* const edge = m.cube.edges[0];
    RQ::Vertex* const s = edge->Inquire_StartVertex();
    RQ::Vertex* const e = edge->Inquire_EndVertex();
    // Taken before the split, as the reference for the loops, senses and order of the new edge's
    // ring.
    std::vector<RQ::Coedge*> const before = RadialRing(edge);
    RQ::Edge* made = nullptr;
    RQ::Vertex* n = nullptr;
    ASSERT_EQ(edge->Euler_Split(atStart, &made, &n), Error::No_errors);
    // The existing edge keeps the half away from the split end. With atStart the new edge runs s
    // to n and the old one n to e; otherwise the old edge runs s to n and the new one n to e.
    RQ::Edge* const first = atStart ? made : edge;
    RQ::Edge* const second = atStart ? edge : made;
    EXPECT_EQ(first->Inquire_StartVertex(), s);
    EXPECT_EQ(first->Inquire_EndVertex(), n);
    EXPECT_EQ(second->Inquire_StartVertex(), n);
    EXPECT_EQ(second->Inquire_EndVertex(), e);
    // The new edge's ring follows the old ring: same loops, same senses, same order.
    std::vector<RQ::Coedge*> const ring = RadialRing(made);
    ASSERT_EQ(ring.size(), before.size());
    EXPECT_EQ(Senses(ring), Senses(before));
    for (std::size_t i = 0; i < ring.size(); i++)
    {
      EXPECT_EQ(ring[i]->Inquire_Loop(), before[i]->Inquire_Loop());
      // Along the loop the two parts follow each other in the order of travel.
      RQ::Coedge* const old = before[i];
      // A coedge of sense 0 travels from start to end, so a new part at the start comes first.
      // With sense 1 travel is backwards, and the new part comes first when it lies at the end.
      // For example, atStart with sense 1 gives false, so the old coedge must precede the new one.
      bool const newFirst = atStart == (old->Inquire_Orientation() == 0);
      EXPECT_EQ(newFirst ? ring[i]->Inquire_NextInLoop() : ring[i]->Inquire_PrevInLoop(), old);
    }
    EXPECT_EQ(n->Inquire_OwningTopology(), m.sheet);
    EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
  }
}

TEST(EdgeOperations, GlueMovesCoedgesWithTheirRelativeSense)
{
  struct Case
  {
    char const* name;
    bool reversed; // the other edge runs the other way
  };
  for (Case const& c : {Case{"same direction", false}, Case{"opposite direction", true}})
  {
    SCOPED_TRACE(c.name);
    CubeModel m;
    // Unglue one use of a cube edge onto a new edge, then glue it back.
    RQ::Edge* const edge = m.cube.edges[0];
    std::vector<RQ::Coedge*> const uses = RadialRing(edge);
    std::vector<int> const senses = Senses(uses);
    RQ::EntityList<RQ::Coedge> moved;
    // Only the second use moves; the first stays, so each side of the slit ends up with one
    // coedge.
    moved.Append(uses[1]);
    RQ::Edge* other = nullptr;
    RQ::Sheet* newSheet = nullptr;
    EventCounter unglued(edge);
    ASSERT_EQ(edge->Op_Unglue(&moved, &other, &newSheet), Error::No_errors);
    EXPECT_EQ(unglued.splits, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(RadialRing(other), std::vector<RQ::Coedge*>{uses[1]});
    EXPECT_EQ(RadialRing(edge), std::vector<RQ::Coedge*>{uses[0]});
    // The slit joins the spaces on the two sides of the sheet.
    EXPECT_EQ(m.sheet->Inquire_Shell(true), m.sheet->Inquire_Shell(false));
    if (c.reversed)
    {
      ASSERT_EQ(other->Op_Reverse_Orientation(), Error::No_errors);
      // Reversing the edge flips the sense of its coedge, so the loop still runs the same way
      // through space. The glue has to flip it back when it moves the coedge to an edge that runs
      // the other way, which the comparison with senses below confirms for both cases.
      EXPECT_EQ(uses[1]->Inquire_Orientation(), senses[1] ? 0 : 1);
    }
    // The two sides of the slit are strings of their own, ending at both vertices.
    RQ::String* const keptString = edge->Inquire_String();
    ASSERT_NE(keptString, nullptr);
    ASSERT_NE(other->Inquire_String(), nullptr);
    ASSERT_NE(other->Inquire_String(), keptString);
    // These counters are attached after the unglue and the reversal, so they count the events of
    // the glue alone.
    EventCounter kept(edge);
    EventCounter atStart(edge->Inquire_StartVertex());
    EventCounter stringKept(keptString);
    ASSERT_EQ(edge->Op_Glue(other, 0, true, nullptr), Error::No_errors);
    EXPECT_EQ(kept.merges, 1);
    EXPECT_EQ(kept.changes, 1);
    EXPECT_EQ(atStart.changes, 1);
    // The emptied string of the other side is merged into this edge's.
    EXPECT_EQ(stringKept.merges, 1);
    int strings = 0;
    // Counts over the whole model, so a string left behind empty by the glue would show up here as
    // a second one.
    m.scene.model->Inquire_Strings(nullptr, &strings);
    EXPECT_EQ(strings, 1);
    EXPECT_EQ(edge->Inquire_String(), keptString);
    EXPECT_EQ(RadialRing(edge), uses);
    EXPECT_EQ(Senses(RadialRing(edge)), senses);
    EXPECT_EQ(m.EulerPoincare(), 2);
  }
}

TEST(EdgeOperations, GlueOfEdgesBetweenOtherVerticesIsRefusedUnchanged)
{
  CubeModel m;
  RQTest::RecordingErrorHandler log;
  RQ::Edge* const a = m.cube.edges[0];
  RQ::Edge* const b = m.cube.edges[5];
  ASSERT_NE(a->Inquire_StartVertex(), b->Inquire_StartVertex());
  // Both rings are recorded before the call, since a refusal must leave the coedges of both edges
  // where they were.
  std::vector<RQ::Coedge*> const ringA = RadialRing(a);
  std::vector<RQ::Coedge*> const ringB = RadialRing(b);
  EXPECT_EQ(a->Op_Glue(b, 0, false, nullptr), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR - Edge::Op_Glue - Edges do not share vertices!\n"});
  EXPECT_EQ(RadialRing(a), ringA);
  EXPECT_EQ(RadialRing(b), ringB);
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
}

TEST(EdgeOperations, GlueWithAWireEdgeOnlyKillsIt)
{
  CubeModel m;
  RQ::Edge* const edge = m.cube.edges[0];
  std::vector<RQ::Coedge*> const ring = RadialRing(edge);
  RQTest::TestEdge* const wire = new RQTest::TestEdge();
  // The wire runs from the edge's end to its start, so the vertices match only crosswise. It has
  // no coedges to hand over, and the ring must come out unchanged.
  ASSERT_EQ(wire->Test_Create(nullptr, edge->Inquire_EndVertex(), edge->Inquire_StartVertex()), Error::No_errors);
  ASSERT_TRUE(wire->Test_Wire());
  ASSERT_EQ(edge->Op_Glue(wire, 0, false, nullptr), Error::No_errors);
  EXPECT_EQ(RadialRing(edge), ring);
  EXPECT_EQ(m.scene.model->Test_FirstWireEdge(), nullptr);
  EXPECT_EQ(m.Edges().size(), 12u);
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
}

TEST(EdgeOperations, ReverseTwiceRestoresAndMirrorsReverseARadialOrderOfThree)
{
  RQTest::TestScene scene;
  RQTest::TestVertex* const s = scene.Vertex();
  RQTest::TestVertex* const e = scene.Vertex();
  RQTest::TestEdge* const edge = scene.Edge(s, e);
  RQTest::TestEdge* const pair = scene.Edge(s, e);
  // Radial ring c0, c1, c2 (each added after the first).
  RQTest::TestCoedge* const c0 = scene.Coedge(edge, 0);
  // Each new coedge lands directly after the first one, so c2 is made before c1 to end up last.
  RQTest::TestCoedge* const c2 = scene.Coedge(edge, 1);
  RQTest::TestCoedge* const c1 = scene.Coedge(edge, 0);
  std::vector<RQ::Coedge*> const ring{c0, c1, c2};
  ASSERT_EQ(RadialRing(edge), ring);
  EventCounter changes(edge);
  ASSERT_EQ(edge->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(edge->Inquire_StartVertex(), e);
  EXPECT_EQ(edge->Inquire_EndVertex(), s);
  // Around an edge that points the other way, the same faces follow each other in the opposite
  // order. The first coedge keeps its place and the rest run backwards.
  EXPECT_EQ(RadialRing(edge), (std::vector<RQ::Coedge*>{c0, c2, c1}));
  // All senses flip with the edge: c0 from 0 to 1, c2 from 1 to 0, c1 from 0 to 1.
  EXPECT_EQ(Senses(RadialRing(edge)), (std::vector<int>{1, 0, 1}));
  ASSERT_EQ(edge->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(changes.changes, 2);
  EXPECT_EQ(edge->Inquire_StartVertex(), s);
  EXPECT_EQ(RadialRing(edge), ring);
  EXPECT_EQ(Senses(RadialRing(edge)), (std::vector<int>{0, 0, 1}));

  struct Case
  {
    char const* name;
    RQ::TransformMatrix matrix;
    bool reverses;
  };
  // A zero on the diagonal makes the determinant 0, neither positive nor negative. The expectation
  // below puts this case with the mirror.
  RQ::TransformMatrix flat = RQ::TransformMatrix::Identity();
  flat[10] = 0.0;
  for (Case const& c : {Case{"rotation", RQ::TransformMatrix::Rotation(30.0, {0, 0, 1}, {0, 0, 0}), false},
                        Case{"mirror", RQ::TransformMatrix::Reflection({1, 0, 0}, {0, 0, 0}), true},
                        Case{"degenerate", flat, true}})
  {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RadialRing(edge), ring);
    EXPECT_EQ(edge->Test_Transform(c.matrix), Error::No_errors);
    EXPECT_EQ(RadialRing(edge), c.reverses ? (std::vector<RQ::Coedge*>{c0, c2, c1}) : ring);
    if (c.reverses)
    {
      // Undoes the reversal, {c0, c2, c1} back to {c0, c1, c2}, because every case starts by
      // asserting the original ring.
      EXPECT_EQ(edge->Op_Reverse_RadialOrdering(), Error::No_errors);
    }
  }
  // Two coedges keep their order.
  RQTest::TestCoedge* const p0 = scene.Coedge(pair, 0);
  RQTest::TestCoedge* const p1 = scene.Coedge(pair, 1);
  // With the first coedge fixed, only one is left to reorder, so the reversal has no effect.
  EXPECT_EQ(pair->Op_Reverse_RadialOrdering(), Error::No_errors);
  EXPECT_EQ(RadialRing(pair), (std::vector<RQ::Coedge*>{p0, p1}));
}

TEST(EdgeOperations, RegularizingAFaceRemovesASpikeWithItsTip)
{
  CubeModel m;
  RQ::Loop* const loop = m.cube.loops[0];
  std::vector<RQ::Coedge*> const before = CoedgesOf(loop);
  RQ::Edge* spike = nullptr;
  RQ::Vertex* tip = nullptr;
  ASSERT_EQ(loop->Euler_Make_EdgeAndVertex(before[2], &spike, &tip), Error::No_errors);
  // The cube loop has four coedges, and the spike adds two, one out to the tip and one back.
  ASSERT_EQ(CoedgesOf(loop).size(), 6u);
  bool changed = false;
  ASSERT_EQ(m.cube.faces[0]->Op_Regularize(&changed), Error::No_errors);
  EXPECT_TRUE(changed);
  EXPECT_EQ(CoedgesOf(loop), before);
  RQ::EntityList<RQ::Loop> loops;
  m.cube.faces[0]->Inquire_Loops(&loops, nullptr);
  EXPECT_EQ(loops.Size(), 1);
  EXPECT_EQ(m.Vertices().size(), 8u);
  EXPECT_EQ(m.Edges().size(), 12u);
  // The tip must be gone altogether, not left in the model as a loose wire vertex.
  EXPECT_EQ(m.scene.model->Test_FirstWireVertex(), nullptr);
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
  // Nothing more to tidy.
  ASSERT_EQ(m.cube.faces[0]->Op_Regularize(&changed), Error::No_errors);
  // changed was still true from the first run, so the second call has to write false itself.
  EXPECT_FALSE(changed);
}

// Ungluing an edge between two faces of a sheet that already held a third, separate face:
// the separation after the unglue makes two new sheets, which the unglue does not expect.
TEST(EdgeOperations, UnglueThatSeparatesASheetIntoThreeIsRefused)
{
  RQTest::TestScene scene;
  RQ::Sheet* const sheet = scene.Sheet();
  RQTest::TestVertex* v[4];
  for (RQTest::TestVertex*& vertex : v)
    vertex = scene.Vertex();
  // Two triangles on the shared edge v1 -> v2, and a third triangle of its own.
  RQTest::TestEdge* const shared = scene.Edge(v[1], v[2]);
  RQTest::TestLoop* const first =
    scene.Loop(scene.Face(sheet), {{scene.Edge(v[0], v[1]), 0}, {shared, 0}, {scene.Edge(v[2], v[0]), 0}});
  scene.Loop(scene.Face(sheet), {{shared, 1}, {scene.Edge(v[1], v[3]), 1}, {scene.Edge(v[3], v[2]), 1}});
  RQTest::TestVertex* w[3];
  for (RQTest::TestVertex*& vertex : w)
    vertex = scene.Vertex();
  // Shares no edge or vertex with the two triangles, so the sheet is already in two pieces before
  // the unglue.
  RQ::Face* const apart = scene.Face(sheet);
  scene.Loop(apart, {{scene.Edge(w[0], w[1]), 0}, {scene.Edge(w[1], w[2]), 0}, {scene.Edge(w[2], w[0]), 0}});
  // Done once all loops are built, because a vertex's owner is computed from the topology that
  // uses it.
  for (RQTest::TestVertex* vertex : {v[0], v[1], v[2], v[3], w[0], w[1], w[2]})
    ASSERT_EQ(RQ::TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(vertex, true, false),
              Error::No_errors);

  RQ::EntityList<RQ::Coedge> moved;
  RQ::EntityList<RQ::Coedge> onFirst;
  first->Inquire_Coedges(&onFirst, nullptr);
  // The shared edge is second in the first triangle's loop, so index 1 is its use there. The other
  // triangle's use stays on the shared edge.
  moved.Append(onFirst[1]);
  RQ::Edge* made = nullptr;
  RQ::Sheet* newSheet = nullptr;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(shared->Op_Unglue(&moved, &made, &newSheet), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  Edge::Op_Unglue:  Created more than one new Sheet!\n"});
  // The refusal does not undo the work: the new edge is returned and the faces are already
  // separated, but no sheet is reported.
  EXPECT_EQ(newSheet, nullptr);
  EXPECT_NE(made, nullptr);
  // Each face ended in a sheet of its own; the scene takes the new ones apart.
  RQ::Sheet* const sheets[3] = {first->Inquire_Face()->Inquire_Sheet(),
                                shared->Inquire_FirstCoedge()->Inquire_Face()->Inquire_Sheet(), apart->Inquire_Sheet()};
  EXPECT_NE(sheets[0], sheets[1]);
  EXPECT_NE(sheets[0], sheets[2]);
  EXPECT_NE(sheets[1], sheets[2]);
  // The original sheet came from the scene and is skipped; only the sheets made by the separation
  // need adopting.
  for (RQ::Sheet* s : sheets)
    if (s != sheet)
      scene.Adopt(s);
}
