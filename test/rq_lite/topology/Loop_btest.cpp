// Tests of loops: creation from edges (wire edges giving up their wires, the radial place
// on edges already in use with and without the unlocated flag, the shell-merge flag),
// singular loops, the Euler operators that start from a loop, reversal, the kill and the
// integrity check.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rq/topology/TopologyCheckRecord.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/SolidTestScene.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::Error;
using RQTest::TestEdge;
using RQTest::TestFace;
using RQTest::TestLoop;
using RQTest::TestScene;
using RQTest::TestVertex;

namespace
{

// The coedge ring of a loop from its first coedge, checking the back links.
std::vector<RQ::Coedge*> Ring(RQ::Loop const* loop)
{
  RQ::EntityList<RQ::Coedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  std::vector<RQ::Coedge*> ring;
  for (int i = 0; i < coedges.Size(); i++)
  {
    EXPECT_EQ(coedges[i]->Inquire_Loop(), loop);
    EXPECT_EQ(coedges[i]->Inquire_NextInLoop()->Inquire_PrevInLoop(), coedges[i]);
    ring.push_back(coedges[i]);
  }
  return ring;
}

std::vector<RQ::Vertex*> Starts(RQ::Loop const* loop)
{
  std::vector<RQ::Vertex*> starts;
  for (RQ::Coedge* c : Ring(loop))
    starts.push_back(c->Inquire_StartVertex());
  return starts;
}

std::vector<int> Senses(RQ::Loop const* loop)
{
  std::vector<int> senses;
  for (RQ::Coedge* c : Ring(loop))
    senses.push_back(c->Inquire_Orientation());
  return senses;
}

std::vector<RQ::Coedge*> Radial(RQ::Edge const* edge)
{
  RQ::EntityList<RQ::Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  return std::vector<RQ::Coedge*>(coedges.Data(), coedges.Data() + coedges.Size());
}

RQ::Loop::TopolType TypeOf(RQ::Loop const* loop)
{
  RQ::Loop::TopolType type = RQ::Loop::TopolType_Singular;
  EXPECT_EQ(loop->Inquire_TopologicalType(&type), Error::No_errors);
  return type;
}

struct Uses
{
  RQ::EntityList<RQ::Edge> edges;
  RQ::Array<unsigned char> senses;
  Uses(std::vector<std::pair<TestEdge*, unsigned char>> const& uses)
  {
    for (auto const& use : uses)
    {
      edges.Append(use.first);
      senses.Append(use.second);
    }
  }
};

// A loop of `face` made by Loop::Op_Create over the uses, with no radial places and no
// shell merge.
TestLoop* Build(TestScene& scene, RQ::Face* face, bool outer, Uses const& uses,
                RQ::EntityList<RQ::Coedge>* created = nullptr)
{
  TestLoop* const loop = scene.EmptyLoop();
  bool merge = false;
  EXPECT_EQ(loop->Test_Create(face, outer, &uses.edges, &uses.senses, nullptr, created, &merge, nullptr),
            Error::No_errors);
  return loop;
}

// A triangle of wire edges v0 -> v1 -> v2 -> v0 (the last edge runs v0 -> v2).
struct Triangle
{
  TestVertex* v[3];
  TestEdge* e[3];
  explicit Triangle(TestScene& scene)
  {
    for (TestVertex*& vertex : v)
      vertex = scene.Vertex();
    e[0] = scene.Edge(v[0], v[1]);
    e[1] = scene.Edge(v[1], v[2]);
    e[2] = scene.Edge(v[0], v[2]);
  }
  Uses Forward() const { return Uses({{e[0], 0}, {e[1], 0}, {e[2], 1}}); }
};

} // namespace

TEST(Loop, CreatedOverWireEdgesTakesTheirWiresAndRunsInOrder)
{
  TestScene scene;
  Triangle t(scene);
  TestFace* const face = scene.Face(scene.Sheet());
  RQ::EntityList<RQ::Coedge> created;
  TestLoop* const loop = Build(scene, face, true, t.Forward(), &created);

  ASSERT_EQ(created.Size(), 3);
  EXPECT_EQ(Ring(loop), (std::vector<RQ::Coedge*>{created[0], created[1], created[2]}));
  EXPECT_EQ(Starts(loop), (std::vector<RQ::Vertex*>{t.v[0], t.v[1], t.v[2]}));
  EXPECT_EQ(Senses(loop), (std::vector<int>{0, 0, 1}));
  for (int i = 0; i < 3; i++)
  {
    EXPECT_FALSE(t.e[i]->Test_Wire());
    EXPECT_EQ(Radial(t.e[i]), std::vector<RQ::Coedge*>{created[i]});
    // A lamina edge bounds its sheet: the model's temporary string holds it.
    EXPECT_EQ(t.e[i]->Inquire_String(), scene.model->Test_TemporaryString());
  }
  EXPECT_EQ(scene.model->Test_FirstWireEdge(), nullptr);
  EXPECT_EQ(face->Inquire_FirstLoop(), loop);
  EXPECT_EQ(loop->Inquire_Face(), face);
  EXPECT_EQ(TypeOf(loop), RQ::Loop::TopolType_Outer);
  EXPECT_EQ(loop->Inquire_FirstVertex(), t.v[0]);
  EXPECT_EQ(loop->Test_Check(face), Error::No_errors);
}

// Two edges a, b between v0 and v1, each already used twice (manifold); a third loop over
// them needs a radial place for each.
TEST(Loop, ARadialPlaceOnEdgesInUseIsTakenOrReported)
{
  struct Case
  {
    char const* name;
    bool giveFlag;
    bool givePlaces;
    Error result;
    bool flag;
    bool mergeAfter;
    int made;
    std::vector<std::string> errors;
  };
  std::string const text = "Loop::Op_Create:  Location of Coedge around non-manifold Edge not specified!\n";
  Case const cases[] = {
    {"places given", false, true, Error::No_errors, false, true, 2, {}},
    {"flag given", true, false, Error::No_errors, true, false, 2, {}},
    {"neither", false, false, Error::Invalid_radialorder, false, false, 1, {text}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    TestVertex* const v0 = scene.Vertex();
    TestVertex* const v1 = scene.Vertex();
    TestEdge* const a = scene.Edge(v0, v1);
    TestEdge* const b = scene.Edge(v1, v0);
    Build(scene, scene.Face(scene.Sheet()), true, Uses({{a, 0}, {b, 0}}));
    Build(scene, scene.Face(scene.Sheet()), true, Uses({{b, 1}, {a, 1}}));
    std::vector<RQ::Coedge*> const aBefore = Radial(a);
    std::vector<RQ::Coedge*> const bBefore = Radial(b);
    ASSERT_EQ(aBefore.size(), 2u);

    RQTest::RecordingErrorHandler log;
    Uses const uses({{a, 0}, {b, 0}});
    RQ::EntityList<RQ::Coedge> places;
    places.Append(aBefore[1]);
    places.Append(bBefore[1]);
    RQ::EntityList<RQ::Coedge> created;
    bool merge = true;
    bool flag = false;
    TestLoop* const loop = scene.EmptyLoop();
    EXPECT_EQ(loop->Test_Create(scene.Face(scene.Sheet()), true, &uses.edges, &uses.senses,
                                c.givePlaces ? &places : nullptr, &created, &merge, c.giveFlag ? &flag : nullptr),
              c.result);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(merge, c.mergeAfter);
    ASSERT_EQ(created.Size(), c.made);
    // Each new coedge sits right after its place (the edge's first coedge when none was
    // given), and an edge not reached keeps its two coedges.
    std::vector<RQ::Coedge*> const aAfter = Radial(a);
    ASSERT_EQ(aAfter.size(), 3u);
    EXPECT_EQ(aAfter[c.givePlaces ? 2 : 1], created[0]);
    EXPECT_EQ(Radial(b).size(), c.made == 2 ? 3u : 2u);
  }
}

// merge_shells stays true only when it came in true and a shell of the sheet has no known
// sign; the shells around the loop are then merged.
TEST(Loop, ShellMergeIsKeptOnlyForAnUnsignedShell)
{
  struct Case
  {
    char const* name;
    bool in;
    RQ::Shell::Sign front;
    RQ::Shell::Sign back;
    bool out;
  };
  Case const cases[] = {
    {"not asked", false, RQ::Shell::SIGN_UNKNOWN, RQ::Shell::SIGN_UNKNOWN, false},
    {"both signed", true, RQ::Shell::SIGN_POSITIVE, RQ::Shell::SIGN_NEGATIVE, false},
    {"front unsigned", true, RQ::Shell::SIGN_UNKNOWN, RQ::Shell::SIGN_NEGATIVE, true},
    {"back unsigned", true, RQ::Shell::SIGN_OPEN, RQ::Shell::SIGN_UNKNOWN, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    Triangle t(scene);
    RQ::Sheet* const sheet = scene.Sheet(scene.Shell(c.front), scene.Shell(c.back));
    TestFace* const face = scene.Face(sheet);
    Uses const uses = t.Forward();
    bool merge = c.in;
    EXPECT_EQ(scene.EmptyLoop()->Test_Create(face, true, &uses.edges, &uses.senses, nullptr, nullptr, &merge, nullptr),
              Error::No_errors);
    EXPECT_EQ(merge, c.out);
    // A merge joins the shells across the loop's (lamina) edges: the sheet's two sides.
    EXPECT_EQ(sheet->Inquire_Shell(true) == sheet->Inquire_Shell(false), c.out);
  }
}

TEST(Loop, SingularLoopsAtAWireVertexAndAtAVertexWithAnEdge)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  Triangle t(scene);
  Build(scene, face, true, t.Forward());
  TestVertex* const loose = scene.Vertex();
  ASSERT_TRUE(loose->Test_Wire());

  TestLoop* const atLoose = scene.EmptyLoop();
  EXPECT_EQ(atLoose->Test_CreateSingular(face, loose), Error::No_errors);
  EXPECT_TRUE(atLoose->Inquire_Singular());
  EXPECT_FALSE(loose->Test_Wire());
  EXPECT_EQ(loose->Test_OwnerClass(), RQ::Sheet::Static_ClassID());
  EXPECT_EQ(atLoose->Inquire_FirstVertex(), loose);
  EXPECT_EQ(TypeOf(atLoose), RQ::Loop::TopolType_Singular);
  EXPECT_EQ(Ring(atLoose), std::vector<RQ::Coedge*>{});
  EXPECT_EQ(atLoose->Test_Check(face), Error::No_errors);

  // A vertex with a (wire) edge becomes an independent boundary.
  TestVertex* const end = scene.Vertex();
  scene.Edge(end, scene.Vertex());
  ASSERT_EQ(end->Test_OwnerClass(), RQ::Model::Static_ClassID());
  TestLoop* const atCorner = scene.EmptyLoop();
  EXPECT_EQ(atCorner->Test_CreateSingular(face, end), Error::No_errors);
  EXPECT_EQ(end->Test_OwnerClass(), RQ::Vertex::Static_ClassID());
  EXPECT_FALSE(end->Test_Wire());
  RQ::EntityList<RQ::Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  ASSERT_EQ(loops.Size(), 3);
  EXPECT_EQ(TypeOf(loops[0]), RQ::Loop::TopolType_Outer);
  EXPECT_EQ(loops[1], atLoose);
  EXPECT_EQ(loops[2], atCorner);

  // Killing the singular loop hands the bare vertex back to the model as a wire vertex.
  EXPECT_EQ(atLoose->Op_Kill(), Error::No_errors);
  scene.Forget(atLoose);
  EXPECT_TRUE(loose->Test_Wire());
  EXPECT_EQ(loose->Inquire_Model(), scene.model);
  face->Inquire_Loops(&loops, nullptr);
  EXPECT_EQ(loops.Size(), 2);
}

TEST(Loop, MakeEdgeAndVertexOnASingularLoopGoesOutAndBack)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  TestVertex* const v = scene.Vertex();
  TestLoop* const loop = scene.EmptyLoop();
  ASSERT_EQ(loop->Test_CreateSingular(face, v), Error::No_errors);

  RQ::Edge* edge = nullptr;
  RQ::Vertex* made = nullptr;
  EXPECT_EQ(loop->Euler_Make_EdgeAndVertex(nullptr, &edge, &made), Error::No_errors);
  ASSERT_NE(edge, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(loop->Inquire_Singular());
  EXPECT_EQ(v->Test_SingularLoopHead(), nullptr);
  EXPECT_EQ(edge->Inquire_StartVertex(), made);
  EXPECT_EQ(edge->Inquire_EndVertex(), v);
  std::vector<RQ::Coedge*> const ring = Ring(loop);
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0]->Inquire_Edge(), edge);
  EXPECT_EQ(ring[1]->Inquire_Edge(), edge);
  EXPECT_EQ(Starts(loop), (std::vector<RQ::Vertex*>{made, v}));
  EXPECT_EQ(Radial(edge).size(), 2u);
  EXPECT_EQ(static_cast<TestVertex*>(made)->Test_OwnerClass(), RQ::Sheet::Static_ClassID());
  EXPECT_EQ(edge->Inquire_String(), nullptr);
  EXPECT_EQ(edge->Inquire_OwningTopology(), face->Inquire_Sheet());
}

TEST(Loop, MakeEdgeAndVertexOnACoedgeGoesInBeforeIt)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  Triangle t(scene);
  RQ::EntityList<RQ::Coedge> created;
  TestLoop* const loop = Build(scene, face, true, t.Forward(), &created);
  RQ::Edge* edge = nullptr;
  RQ::Vertex* made = nullptr;
  EXPECT_EQ(loop->Euler_Make_EdgeAndVertex(created[1], &edge, &made), Error::No_errors);
  EXPECT_EQ(Starts(loop), (std::vector<RQ::Vertex*>{t.v[0], t.v[1], made, t.v[1], t.v[2]}));
  EXPECT_EQ(Ring(loop)[3], created[1]);
  EXPECT_EQ(loop->Test_Check(face), Error::No_errors);
}

TEST(Loop, MakeEdgeAndFaceSplitsTheFace)
{
  struct Case
  {
    char const* name;
    int from;
    int to;
    std::vector<int> keptStarts;
    std::vector<int> newStarts;
    bool closed;
  };
  // A square v0 v1 v2 v3 split from the start of coedge `from` to the start of coedge
  // `to`; the loops' start vertices are listed from their first coedges.
  Case const cases[] = {
    {"diagonal", 0, 2, {2, 3, 0}, {2, 0, 1}, false},
    {"same coedge", 1, 1, {0, 1, 1, 2, 3}, {1}, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    TestFace* const face = scene.Face(sheet);
    TestVertex* const v[4] = {scene.Vertex(), scene.Vertex(), scene.Vertex(), scene.Vertex()};
    TestEdge* const e[4] = {scene.Edge(v[0], v[1]), scene.Edge(v[1], v[2]), scene.Edge(v[2], v[3]),
                            scene.Edge(v[3], v[0])};
    RQ::EntityList<RQ::Coedge> created;
    TestLoop* const loop = Build(scene, face, true, Uses({{e[0], 0}, {e[1], 0}, {e[2], 0}, {e[3], 0}}), &created);

    RQ::Edge* edge = nullptr;
    RQ::Face* made = nullptr;
    EXPECT_EQ(loop->Euler_Make_EdgeAndFace(created[c.from], created[c.to], &edge, &made), Error::No_errors);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(made->Inquire_Sheet(), sheet);
    EXPECT_EQ(face->Inquire_NextInSheet(), made);
    EXPECT_EQ(edge->Inquire_StartVertex(), v[c.from]);
    EXPECT_EQ(edge->Inquire_EndVertex(), v[c.to]);
    RQ::Edge::VertexType vertexType = RQ::Edge::VertexType_Open;
    edge->Inquire_VertexType(&vertexType);
    EXPECT_EQ(vertexType == RQ::Edge::VertexType_Closed, c.closed);

    auto starts = [&](std::vector<int> const& indices) {
      std::vector<RQ::Vertex*> out;
      for (int i : indices)
        out.push_back(v[i]);
      return out;
    };
    EXPECT_EQ(Starts(loop), starts(c.keptStarts));
    RQ::Loop* const newLoop = made->Inquire_FirstLoop();
    ASSERT_NE(newLoop, nullptr);
    EXPECT_EQ(TypeOf(newLoop), RQ::Loop::TopolType_Outer);
    EXPECT_EQ(Starts(newLoop), starts(c.newStarts));
    // The new edge is used once from each side: along it here, against it in the new face.
    std::vector<RQ::Coedge*> const radial = Radial(edge);
    ASSERT_EQ(radial.size(), 2u);
    EXPECT_EQ(radial[0]->Inquire_Loop(), newLoop);
    EXPECT_EQ(radial[0]->Inquire_Orientation(), 1);
    EXPECT_EQ(radial[1]->Inquire_Loop(), loop);
    EXPECT_EQ(radial[1]->Inquire_Orientation(), 0);
    EXPECT_EQ(edge->Inquire_OwningTopology(), sheet);
    EXPECT_EQ(loop->Test_Check(face), Error::No_errors);
    EXPECT_EQ(newLoop->Inquire_Face(), made);
  }
}

TEST(Loop, KillAndMakeEdgeJoinsTheOtherLoopIn)
{
  struct Case
  {
    char const* name;
    bool intoOuter;
  };
  for (Case const c : {Case{"inner into outer", true}, Case{"outer into inner", false}})
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    TestFace* const face = scene.Face(scene.Sheet());
    Triangle t(scene);
    RQ::EntityList<RQ::Coedge> created;
    TestLoop* const outer = Build(scene, face, true, t.Forward(), &created);
    TestVertex* const island = scene.Vertex();
    TestLoop* const inner = scene.EmptyLoop();
    ASSERT_EQ(inner->Test_CreateSingular(face, island), Error::No_errors);

    RQ::Edge* edge = nullptr;
    TestLoop* const kept = c.intoOuter ? outer : inner;
    TestLoop* const gone = c.intoOuter ? inner : outer;
    Error const status = c.intoOuter ? outer->Euler_Kill_AndMakeEdge(created[0], inner, nullptr, &edge)
                                     : inner->Euler_Kill_AndMakeEdge(nullptr, outer, created[0], &edge);
    EXPECT_EQ(status, Error::No_errors);
    scene.Forget(gone);
    ASSERT_NE(edge, nullptr);
    RQ::EntityList<RQ::Loop> loops;
    face->Inquire_Loops(&loops, nullptr);
    ASSERT_EQ(loops.Size(), 1);
    EXPECT_EQ(loops[0], kept);
    EXPECT_EQ(TypeOf(kept), RQ::Loop::TopolType_Outer);
    EXPECT_FALSE(kept->Inquire_Singular());
    EXPECT_EQ(island->Test_SingularLoopHead(), nullptr);
    std::vector<RQ::Vertex*> const starts = Starts(kept);
    ASSERT_EQ(starts.size(), 5u);
    // Out to the island and back, then once round the triangle, in some rotation.
    std::vector<RQ::Vertex*> rotated = starts;
    while (rotated[0] != t.v[0] || rotated[1] != island)
      std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
    EXPECT_EQ(rotated, (std::vector<RQ::Vertex*>{t.v[0], island, t.v[0], t.v[1], t.v[2]}));
    EXPECT_EQ(edge->Inquire_OwningTopology(), face->Inquire_Sheet());
    EXPECT_EQ(kept->Test_Check(face), Error::No_errors);
  }
}

TEST(Loop, ReversingRunsTheOtherWayAndTwiceRestores)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  Triangle t(scene);
  RQ::EntityList<RQ::Coedge> created;
  TestLoop* const loop = Build(scene, face, true, t.Forward(), &created);
  std::vector<RQ::Coedge*> const ring = Ring(loop);
  std::vector<int> const senses = Senses(loop);

  EXPECT_EQ(loop->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(Ring(loop), (std::vector<RQ::Coedge*>{created[0], created[2], created[1]}));
  EXPECT_EQ(Senses(loop), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(Starts(loop), (std::vector<RQ::Vertex*>{t.v[1], t.v[0], t.v[2]}));
  EXPECT_EQ(loop->Test_Check(face), Error::No_errors);

  EXPECT_EQ(loop->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(Ring(loop), ring);
  EXPECT_EQ(Senses(loop), senses);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(t.e[i]->Inquire_FirstCoedge(), created[i]);

  // A singular loop does not change.
  TestLoop* const singular = scene.EmptyLoop();
  ASSERT_EQ(singular->Test_CreateSingular(face, scene.Vertex()), Error::No_errors);
  RQ::Topology* const wire = singular->Test_Slot();
  EXPECT_EQ(singular->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(singular->Test_Slot(), wire);
}

TEST(Loop, KillingTheLoopGivesItsEdgesBackAsWireEdges)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  Triangle t(scene);
  TestLoop* const loop = Build(scene, face, true, t.Forward());
  EXPECT_EQ(loop->Op_Kill(), Error::No_errors);
  scene.Forget(loop);
  EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
  for (TestEdge* e : t.e)
  {
    EXPECT_TRUE(e->Test_Wire());
    EXPECT_EQ(e->Inquire_Model(), scene.model);
  }
}

TEST(Loop, IntegrityChecksTheFaceOnlyForLoopsWithCoedgesOrNone)
{
  struct Case
  {
    char const* name;
    bool singular;
    bool otherFace;
    Error result;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"singular, other face", true, true, Error::No_errors, {}, {}},
    {"empty, own face", false, false, Error::No_errors, {"lc_p_ NULL!\n"}, {}},
    {"empty, other face", false, true, Error::Invalid_topology, {"lc_p_ NULL!\n"}, {"lf_p_ invalid!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    TestFace* const face = scene.Face(scene.Sheet());
    TestFace* const other = scene.Face(scene.Sheet());
    TestLoop* const loop = scene.EmptyLoop();
    if (c.singular)
    {
      ASSERT_EQ(loop->Test_CreateSingular(face, scene.Vertex()), Error::No_errors);
    }
    else
      face->Test_AddLoop(loop, true);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(loop->Test_Check(c.otherFace ? other : face), c.result);
    EXPECT_EQ(log.Texts("warning"), c.warnings);
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
}

namespace
{

// Every message of the log, with its severity, in order.
std::vector<std::pair<std::string, std::string>> Flatten(RQTest::RecordingErrorHandler const& log)
{
  std::vector<std::pair<std::string, std::string>> all;
  for (RQTest::RecordingErrorHandler::Message const& m : log.Messages())
    all.emplace_back(m.severity, m.text);
  return all;
}

} // namespace

// A loop's check checks each vertex and edge once: the coedges that meet at a vertex share
// its check while it passes silently. Each case checks the first loop of a fan whose rim
// is one string (so its rim vertices ask their string edges for the bending angle) with
// the thread's record on and off: both give the same result and the same messages in the
// same order, and the record answers only the repeats of silent checks.
TEST(Loop, IntegrityChecksEachSharedVertexOnceWithTheSameResultAndMessages)
{
  struct Case
  {
    char const* name;
    bool curved;
    double bending;      // the angle each rim edge answers
    Error bendingStatus; // and the status
    bool otherFace;
    Error result;
    int answered;     // checks answered from the record
    int bendingCalls; // angles asked with the record on (4 with it off)
  };
  Error const ok = Error::No_errors;
  Case const cases[] = {
    {"straight", true, 0.0, ok, false, ok, 3, 2},
    {"straight, other face", true, 0.0, ok, true, Error::Invalid_topology, 3, 2},
    {"bent", true, 6.0, ok, false, ok, 0, 4},
    {"mesh bent below its limit", false, 6.0, ok, false, ok, 3, 2},
    {"angle fails", true, 0.0, Error::Invalid_entity, false, Error::Invalid_entity, 1, 4},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::pair<std::string, std::string>>> runs;
    std::vector<int> calls;
    for (bool enabled : {false, true})
    {
      SCOPED_TRACE(enabled ? "record on" : "record off");
      TestScene scene;
      RQTest::TestSheet* const sheet = scene.Sheet();
      RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
      RQTest::Fan const fan(scene, sheets, scene.String());
      TestFace* const other = scene.Face(scene.Sheet());
      fan.hub->curved = c.curved;
      for (int i = 0; i < 3; i++)
      {
        ASSERT_EQ(fan.rim[i]->Test_OwnerClass(), RQ::String::Static_ClassID());
        fan.rim[i]->curved = c.curved;
        fan.rimEdges[i]->bendingAngle = c.bending;
        fan.rimEdges[i]->bendingStatus = c.bendingStatus;
      }
      RQ::TopologyCheckRecord::Assign_Enabled(enabled);
      std::uint64_t const before = RQ::TopologyCheckRecord::Inquire_Answered();
      RQTest::RecordingErrorHandler log;
      Error const result = fan.loops[0]->Test_Check(c.otherFace ? other : fan.faces[0]);
      std::uint64_t const answered = RQ::TopologyCheckRecord::Inquire_Answered() - before;
      RQ::TopologyCheckRecord::Assign_Enabled(true);
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(static_cast<int>(answered), enabled ? c.answered : 0);
      runs.push_back(Flatten(log));
      calls.push_back(fan.rimEdges[0]->bendingCalls + fan.rimEdges[1]->bendingCalls +
                      fan.rimEdges[2]->bendingCalls);
    }
    EXPECT_EQ(runs[1], runs[0]);
    // Both rim vertices of the loop are checked by the two coedges that meet there.
    EXPECT_EQ(calls[0], 4);
    EXPECT_EQ(calls[1], c.bendingCalls);
  }
}

// The record lasts one loop check: a change between two checks is seen by the second,
// and outside a loop's check a vertex checked twice is checked twice.
TEST(Loop, IntegrityRecordEndsWithTheLoopCheck)
{
  TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets, scene.String());
  for (TestVertex* v : fan.rim)
    v->curved = true;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(fan.loops[0]->Test_Check(fan.faces[0]), Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
  for (TestEdge* e : fan.rimEdges)
    e->bendingStatus = Error::Invalid_entity;
  EXPECT_EQ(fan.loops[0]->Test_Check(fan.faces[0]), Error::Invalid_entity);
  for (TestEdge* e : fan.rimEdges)
  {
    e->bendingStatus = Error::No_errors;
    e->bendingAngle = 6.0;
  }
  EXPECT_EQ(fan.loops[0]->Test_Check(fan.faces[0]), Error::No_errors);
  EXPECT_EQ(log.Texts("info").size(), 4u);
  log.Forget();
  for (TestEdge* e : fan.rimEdges)
  {
    e->bendingAngle = 0.0;
    e->bendingCalls = 0;
  }
  EXPECT_EQ(fan.rim[0]->Test_Check(false), Error::No_errors);
  EXPECT_EQ(fan.rim[0]->Test_Check(false), Error::No_errors);
  EXPECT_EQ(fan.rimEdges[0]->bendingCalls + fan.rimEdges[1]->bendingCalls + fan.rimEdges[2]->bendingCalls, 2);
  EXPECT_TRUE(log.Messages().empty());
}

namespace
{

struct Solid
{
  char const* name;
  int vertices;
  int edges;
  int faces;
  RQTest::Polyhedron (RQTest::SolidScene::*build)(std::vector<RQ::Sheet*> const&, double);
};

Solid const solids[] = {
  {"tetrahedron", 4, 6, 4, &RQTest::SolidScene::Tetrahedron},
  {"cube", 8, 12, 6, &RQTest::SolidScene::Cube},
};

} // namespace

// Every face made by Loop::Op_Create over the edges of its polygon: an edge is used first
// along itself by the face that made it, then against itself by its neighbour, right
// after the first use; the surface is closed and every vertex and edge lies inside the
// sheet.
TEST(Loop, ClosedSurfacesComeOutWithOppositeUsesOnEveryEdge)
{
  for (Solid const& solid : solids)
  {
    SCOPED_TRACE(solid.name);
    RQTest::SolidScene scene;
    RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
    RQTest::Polyhedron const p = (scene.*solid.build)({sheet}, 1.0);
    ASSERT_EQ(static_cast<int>(p.vertices.size()), solid.vertices);
    ASSERT_EQ(static_cast<int>(p.edges.size()), solid.edges);
    ASSERT_EQ(static_cast<int>(p.faces.size()), solid.faces);
    for (TestEdge* e : p.edges)
    {
      std::vector<RQ::Coedge*> const radial = Radial(e);
      ASSERT_EQ(radial.size(), 2u);
      EXPECT_EQ(radial[0]->Inquire_Orientation(), 0);
      EXPECT_EQ(radial[1]->Inquire_Orientation(), 1);
      EXPECT_NE(radial[0]->Inquire_Face(), radial[1]->Inquire_Face());
      RQ::Edge::TopolType type = RQ::Edge::TopolType_Wire;
      EXPECT_EQ(e->Inquire_TopologicalType(&type), Error::No_errors);
      EXPECT_EQ(type, RQ::Edge::TopolType_Manifold);
      EXPECT_EQ(e->Inquire_String(), nullptr);
      EXPECT_EQ(e->Inquire_OwningTopology(), sheet);
    }
    for (TestVertex* v : p.vertices)
    {
      RQ::Vertex::TopolType type = RQ::Vertex::TopolType_Wire;
      EXPECT_EQ(v->Inquire_TopologicalType(&type), Error::No_errors);
      EXPECT_EQ(type, RQ::Vertex::TopolType_Manifold);
      EXPECT_EQ(v->Test_OwnerClass(), RQ::Sheet::Static_ClassID());
    }
    for (std::size_t f = 0; f < p.faces.size(); f++)
    {
      EXPECT_EQ(TypeOf(p.loops[f]), RQ::Loop::TopolType_Outer);
      EXPECT_EQ(p.loops[f]->Test_Check(p.faces[f]), Error::No_errors);
      EXPECT_EQ(p.faces[f]->Test_Check(sheet), Error::No_errors);
    }
    EXPECT_EQ(scene.model->Test_FirstWireEdge(), nullptr);
    EXPECT_EQ(scene.model->Test_FirstWireVertex(), nullptr);
    EXPECT_EQ(scene.model->Test_TemporaryString(), nullptr);
  }
}

// A further face over the edges of an existing face: each edge is manifold already.
TEST(Loop, AFaceOnTheEdgesOfAClosedSurfaceNeedsItsRadialPlaces)
{
  std::string const text = "Loop::Op_Create:  Location of Coedge around non-manifold Edge not specified!\n";
  for (Solid const& solid : solids)
    for (bool flag : {true, false})
    {
      SCOPED_TRACE(testing::Message() << solid.name << (flag ? ", flag given" : ", no flag"));
      RQTest::SolidScene scene;
      RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
      RQTest::Polyhedron const p = (scene.*solid.build)({sheet}, 1.0);
      RQ::EntityList<RQ::Edge> edges;
      RQ::Array<unsigned char> senses;
      std::vector<RQ::Coedge*> const bottom = Ring(p.loops[0]);
      for (RQ::Coedge* c : bottom)
      {
        edges.Append(c->Inquire_Edge());
        senses.Append(c->Inquire_Orientation());
      }
      RQ::Sheet* const other = scene.Sheet(scene.outside, scene.outside);
      TestFace* const face = scene.topology.Face(other);
      TestLoop* const loop = scene.topology.EmptyLoop();
      RQ::EntityList<RQ::Coedge> created;
      bool merge = true;
      bool unlocated = false;
      RQTest::RecordingErrorHandler log;
      Error const status =
        loop->Test_Create(face, true, &edges, &senses, nullptr, &created, &merge, flag ? &unlocated : nullptr);
      EXPECT_EQ(status, flag ? Error::No_errors : Error::Invalid_radialorder);
      EXPECT_EQ(log.Texts("error"), flag ? std::vector<std::string>{} : std::vector<std::string>{text});
      EXPECT_EQ(unlocated, flag);
      EXPECT_FALSE(merge);
      // Without the flag the first coedge is attached (after the edge's first use) and
      // nothing else.
      ASSERT_EQ(created.Size(), flag ? static_cast<int>(bottom.size()) : 1);
      for (int i = 0; i < edges.Size(); i++)
      {
        std::vector<RQ::Coedge*> const radial = Radial(edges[i]);
        ASSERT_EQ(radial.size(), i < created.Size() ? 3u : 2u);
        if (i < created.Size())
        {
          EXPECT_EQ(radial[1], created[i]);
        }
      }
    }
}

TEST(Loop, SingularLoopsOnAClosedSurface)
{
  for (Solid const& solid : solids)
  {
    SCOPED_TRACE(solid.name);
    RQTest::SolidScene scene;
    RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
    RQTest::Polyhedron const p = (scene.*solid.build)({sheet}, 1.0);
    TestFace* const face = p.faces[1];

    // A wire vertex becomes a point of the face, owned by its sheet.
    TestVertex* const point = scene.topology.Vertex();
    TestLoop* const atPoint = scene.topology.EmptyLoop();
    EXPECT_EQ(atPoint->Test_CreateSingular(face, point), Error::No_errors);
    EXPECT_FALSE(point->Test_Wire());
    EXPECT_EQ(scene.model->Test_FirstWireVertex(), nullptr);
    EXPECT_EQ(point->Test_OwnerClass(), RQ::Sheet::Static_ClassID());
    EXPECT_EQ(point->Inquire_Model(), scene.model);
    RQ::Vertex::TopolType type = RQ::Vertex::TopolType_Wire;
    EXPECT_EQ(point->Inquire_TopologicalType(&type), Error::No_errors);
    EXPECT_EQ(type, RQ::Vertex::TopolType_Manifold);

    // A corner with edges becomes an independent boundary.
    TestVertex* const corner = p.vertices[0];
    TestLoop* const atCorner = scene.topology.EmptyLoop();
    EXPECT_EQ(atCorner->Test_CreateSingular(face, corner), Error::No_errors);
    EXPECT_EQ(corner->Test_OwnerClass(), RQ::Vertex::Static_ClassID());
    EXPECT_EQ(corner->Inquire_TopologicalType(&type), Error::No_errors);
    EXPECT_EQ(type, RQ::Vertex::TopolType_NonManifold);

    RQ::EntityList<RQ::Loop> loops;
    face->Inquire_Loops(&loops, nullptr);
    ASSERT_EQ(loops.Size(), 3);
    EXPECT_EQ(loops[0], p.loops[1]);
    EXPECT_EQ(TypeOf(loops[1]), RQ::Loop::TopolType_Singular);
    EXPECT_EQ(TypeOf(loops[2]), RQ::Loop::TopolType_Singular);
  }
}
