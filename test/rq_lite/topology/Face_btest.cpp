// Tests of faces: the loop ring and its outer loop, the inquiries in both modes, the
// integrity check (missing loops and outer loop, vertices shared between loops, the sheet
// link), the kill, gluing and ungluing, the support scans and the records of loops and
// faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestScene.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQTest::TestEdge;
using RQTest::TestFace;
using RQTest::TestLoop;
using RQTest::TestScene;
using RQTest::TestVertex;

namespace
{

// Makes a loop from (edge, sense) pairs in running order: sense 0 runs the edge from start to end,
// 1 from end to start, so each use must begin at the vertex where the one before ended. The
// optional list receives the new coedges. A failed creation is reported, but the loop is returned
// all the same.
TestLoop* Build(TestScene& scene, RQ::Face* face, bool outer, std::vector<std::pair<TestEdge*, unsigned char>> const& uses,
                RQ::EntityList<RQ::Coedge>* created = nullptr)
{
  // The two lists run in parallel: entry i of the senses belongs to entry i of the edges.
  RQ::EntityList<RQ::Edge> edges;
  RQ::Array<unsigned char> senses;
  for (auto const& use : uses)
  {
    edges.Append(use.first);
    senses.Append(use.second);
  }
  TestLoop* const loop = scene.EmptyLoop();
  EXPECT_EQ(loop->Test_Create(face, outer, &edges, &senses, nullptr, created, nullptr, nullptr), Error::No_errors);
  return loop;
}

// Makes a loop that consists of one vertex and has no coedges.
TestLoop* Singular(TestScene& scene, RQ::Face* face, RQ::Vertex* vertex)
{
  TestLoop* const loop = scene.EmptyLoop();
  EXPECT_EQ(loop->Test_CreateSingular(face, vertex), Error::No_errors);
  return loop;
}

RQ::Loop::TopolType TypeOf(RQ::Loop const* loop)
{
  // Preset to Singular, so an inquiry that wrote nothing would fail the checks for Outer and
  // Inner.
  RQ::Loop::TopolType type = RQ::Loop::TopolType_Singular;
  loop->Inquire_TopologicalType(&type);
  return type;
}

// Copies a list into a std::vector, so that EXPECT_EQ compares content and order in one step. The
// element type stays that of the list, which is why the expected vectors name RQ::Loop* and not
// TestLoop*.
template<class T>
std::vector<T*> Items(RQ::EntityList<T> const& list)
{
  std::vector<T*> items;
  for (int i = 0; i < list.Size(); i++)
    items.push_back(list[i]);
  return items;
}

// Gives the loops in ring order, starting from the face's first loop.
std::vector<RQ::Loop*> Loops(RQ::Face const* face)
{
  RQ::EntityList<RQ::Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  return Items(loops);
}

// Counts the coedges on an edge; the null list asks for the number alone.
int Uses(RQ::Edge const* edge)
{
  int count = 0;
  edge->Inquire_Coedges(nullptr, &count);
  return count;
}

// A triangle v0 -> v1 -> v2 -> v0 of wire edges.
struct Triangle
{
  TestVertex* v[3];
  TestEdge* e[3];
  explicit Triangle(TestScene& scene)
  {
    for (TestVertex*& vertex : v)
      vertex = scene.Vertex();
    // This needs all three vertices to exist: (i + 1) % 3 closes the ring, so e[2] runs from v[2]
    // back to v[0].
    for (int i = 0; i < 3; i++)
      e[i] = scene.Edge(v[i], v[(i + 1) % 3]);
  }
};

} // namespace

TEST(Face, WithoutLoopsAnswersNothingAndChecksOnlyTheSheet)
{
  for (bool ownSheet : {true, false})
  {
    SCOPED_TRACE(ownSheet ? "own sheet" : "other sheet");
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    TestFace* const face = scene.Face(sheet);
    TestVertex* const stale = scene.Vertex();
    // Three of the lists start with one unrelated entity, to show whether a call touches them.
    RQ::EntityList<RQ::Vertex> vertices(stale);
    RQ::EntityList<RQ::Edge> edges(scene.Edge(stale, scene.Vertex()));
    RQ::EntityList<RQ::Coedge> coedges;
    RQ::EntityList<RQ::Loop> loops(scene.EmptyLoop());
    // Starting at -1 tells a count that was set to 0 from one that was never written.
    int counts[4] = {-1, -1, -1, -1};
    face->Inquire_Vertices(&vertices, &counts[0]);
    face->Inquire_Edges(&edges, &counts[1]);
    face->Inquire_Coedges(&coedges, &counts[2]);
    face->Inquire_Loops(&loops, &counts[3]);
    for (int n : counts)
      EXPECT_EQ(n, 0);
    // With a count asked for, the lists keep their old entries: one vertex, one edge and one loop
    // make 3. The coedge list began empty and is left out of the sum.
    EXPECT_EQ(vertices.Size() + edges.Size() + loops.Size(), 3);
    // Without a count the same calls empty the lists, so a caller must not expect the two forms to
    // treat old content alike.
    face->Inquire_Vertices(&vertices, nullptr);
    face->Inquire_Edges(&edges, nullptr);
    face->Inquire_Loops(&loops, nullptr);
    EXPECT_EQ(vertices.Size() + edges.Size() + loops.Size(), 0);

    RQTest::RecordingErrorHandler log;
    // In the second case scene.Sheet() makes another sheet, to which the face does not belong. The
    // missing loops give a warning in both cases, but only the wrong sheet makes the check fail.
    EXPECT_EQ(face->Test_Check(ownSheet ? sheet : scene.Sheet()), ownSheet ? Error::No_errors : Error::Invalid_topology);
    EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"fl_p_ NULL!\n"});
    EXPECT_EQ(log.Texts("error"), ownSheet ? std::vector<std::string>{} : std::vector<std::string>{"fst_p_ invalid!\n"});
  }
}

TEST(Face, ANewOuterLoopDemotesTheOldOneAndRemovingTheFirstLeavesNone)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  Triangle t(scene);
  Triangle hole(scene);
  TestLoop* const first = Build(scene, face, true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}});
  // The hole is run backwards, v0, v2, v1, v0, through its edges in reverse order with sense 1. It
  // is also created as outer, so it has to move to the front of the ring and turn the first loop
  // into an inner one.
  TestLoop* const second = Build(scene, face, true, {{hole.e[2], 1}, {hole.e[1], 1}, {hole.e[0], 1}});
  EXPECT_EQ(Loops(face), (std::vector<RQ::Loop*>{second, first}));
  EXPECT_EQ(TypeOf(second), RQ::Loop::TopolType_Outer);
  EXPECT_EQ(TypeOf(first), RQ::Loop::TopolType_Inner);
  EXPECT_FALSE(face->Test_NoOuterLoop());

  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(face->Test_Check(face->Inquire_Sheet()), Error::No_errors);
  EXPECT_TRUE(log.Texts("warning").empty());

  // Removing the outer loop does not promote the one that remains: it becomes first in the ring
  // but stays Inner, and the face reports that it has no outer loop.
  second->Test_RemoveFromFace();
  EXPECT_EQ(second->Inquire_Face(), nullptr);
  EXPECT_EQ(Loops(face), std::vector<RQ::Loop*>{first});
  EXPECT_TRUE(face->Test_NoOuterLoop());
  EXPECT_EQ(TypeOf(first), RQ::Loop::TopolType_Inner);
  EXPECT_EQ(face->Test_Check(face->Inquire_Sheet()), Error::No_errors);
  // A missing outer loop is only a warning, and the check still returns No_errors. The log covers
  // both checks, so the single text also shows that the earlier one was silent.
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"No outer loop defined for face!\n"});

  // Taken in again as the outer loop, it is first and outer once more.
  EXPECT_EQ(face->Op_Transfer_Loop(second, true), Error::No_errors);
  EXPECT_EQ(Loops(face), (std::vector<RQ::Loop*>{second, first}));
  EXPECT_FALSE(face->Test_NoOuterLoop());
}

TEST(Face, AVertexSharedBetweenLoopsIsAnErrorForEveryFurtherLoop)
{
  struct Case
  {
    char const* name;
    bool onOuter;
    int errors;
  };
  Case const cases[] = {
    {"on the outer loop and two inner loops", true, 2},
    {"on the second and third loop only", false, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    TestFace* const face = scene.Face(scene.Sheet());
    Triangle t(scene);
    Build(scene, face, true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}});
    // The shared vertex is either a corner of the triangle, and so already used by the outer loop,
    // or a new one that only the two singular loops use.
    TestVertex* const shared = c.onOuter ? t.v[0] : scene.Vertex();
    // The error text prints the point, so it gets coordinates that can be told apart.
    shared->point = RQ::Vector3D(1.5, -2.0, 0.25);
    TestLoop* const inner[2] = {Singular(scene, face, shared), Singular(scene, face, shared)};

    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(face->Test_Check(face->Inquire_Sheet()), Error::Invalid_topology);
    std::vector<std::string> found;
    // Other errors may be logged as well; only the texts about shared vertices are compared.
    for (std::string const& text : log.Texts("error"))
      if (text.find("shares Vertex") != std::string::npos)
        found.push_back(text);
    std::vector<std::string> expected;
    // The first loop to use the vertex is not reported, each later one is. With errors = 2 the
    // index starts at 0 and both inner loops are expected, as the outer loop came first; with
    // errors = 1 it starts at 1 and only inner[1] is.
    for (int i = 2 - c.errors; i < 2; i++)
      expected.push_back(RQ::CharString::Sprintf("Loop %p shares Vertex %p %s with another Loop in Face %p!\n",
                                                 static_cast<void const*>(inner[i]), static_cast<void const*>(shared),
                                                 shared->point.ToCharString().ConstData(),
                                                 static_cast<void const*>(face))
                           .ConstData());
    EXPECT_EQ(found, expected);
  }
}

TEST(Face, InquiriesSkipSingularLoopsForCoedgesAndNameEachEntityOnce)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  Triangle t(scene);
  // A slit: the loop runs out along `slit` to a vertex inside the face and back.
  TestVertex* const tip = scene.Vertex();
  TestEdge* const slit = scene.Edge(t.v[0], tip);
  RQ::EntityList<RQ::Coedge> created;
  // The loop runs v0, tip, v0, v1, v2, v0: five coedges on four edges, with v0 passed twice.
  Build(scene, face, true, {{slit, 0}, {slit, 1}, {t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}}, &created);
  TestVertex* const island = scene.Vertex();
  Singular(scene, face, island);

  RQ::EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  // The face gives the five coedges in the order of their creation, and the singular loop adds
  // none.
  EXPECT_EQ(Items(coedges), Items(created));
  RQ::EntityList<RQ::Edge> edges;
  face->Inquire_Edges(&edges, nullptr);
  // The slit has two coedges but is listed once, at the place of its first use.
  EXPECT_EQ(Items(edges), (std::vector<RQ::Edge*>{slit, t.e[0], t.e[1], t.e[2]}));
  RQ::EntityList<RQ::Vertex> vertices;
  face->Inquire_Vertices(&vertices, nullptr);
  // The order is that of first use round the outer loop, followed by the vertex of the singular
  // loop.
  EXPECT_EQ(Items(vertices), (std::vector<RQ::Vertex*>{t.v[0], tip, t.v[1], t.v[2], island}));
  int count = 0;
  face->Inquire_Vertices(&vertices, &count);
  // The two fives count different things: here four distinct corners plus the island, below the
  // five coedges of the outer loop.
  EXPECT_EQ(count, 5);
  face->Inquire_Coedges(nullptr, &count);
  EXPECT_EQ(count, 5);
}

TEST(Face, KillingTheFaceKillsItsLoopsAndLeavesTheSheet)
{
  TestScene scene;
  RQ::Sheet* const sheet = scene.Sheet();
  TestFace* const face = scene.Face(sheet);
  TestFace* const kept = scene.Face(sheet);
  Triangle t(scene);
  TestLoop* const loop = Build(scene, face, true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}});
  TestVertex* const island = scene.Vertex();
  TestLoop* const singular = Singular(scene, face, island);
  // Makes the detaching of the face report an error. The kill must pass that error on and still
  // finish its work, as the checks after it show.
  face->detachStatus = Error::Invalid_entity;

  EXPECT_EQ(face->Op_Kill(), Error::Invalid_entity);
  // The kill has already removed these three, so the scene must drop them from its own
  // bookkeeping.
  for (RQ::Entity const* gone : std::vector<RQ::Entity const*>{face, loop, singular})
    scene.Forget(gone);
  EXPECT_EQ(sheet->Inquire_FirstFace(), kept);
  // A face that is alone in its sheet is its own next: the ring closes on itself.
  EXPECT_EQ(kept->Inquire_NextInSheet(), kept);
  // Edges and vertices outlive the face. With their last use gone they are wires again, as they
  // were before the loops were built.
  for (TestEdge* e : t.e)
    EXPECT_TRUE(e->Test_Wire());
  EXPECT_TRUE(island->Test_Wire());
}

TEST(Face, GlueMergesAFaceBoundedByTheSameEdgesRunTheOtherWay)
{
  struct Case
  {
    char const* name;
    bool secondLoop;
    int otherStart;
    Error result;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"matching", false, 0, Error::No_errors, {}},
    {"not matching", false, 1, Error::Invalid_topology, {"Loops do not match in Face::Op_Glue!!\n"}},
    {"two loops", true, 0, Error::Invalid_topology, {"Faces must have 1 loop each in Face::Op_Glue!!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    TestFace* const face = scene.Face(sheet);
    TestFace* const other = scene.Face(sheet);
    Triangle t(scene);
    RQ::EntityList<RQ::Coedge> mine;
    RQ::EntityList<RQ::Coedge> theirs;
    Build(scene, face, true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}}, &mine);
    // The other face uses the same three edges backwards: v0, v2, v1, v0.
    TestLoop* const otherLoop = Build(scene, other, true, {{t.e[2], 1}, {t.e[1], 1}, {t.e[0], 1}}, &theirs);
    // In the last case both faces get an extra singular loop, so their loop counts are equal and
    // the refusal must come from the count not being 1.
    TestLoop* const extra = c.secondLoop ? Singular(scene, other, scene.Vertex()) : nullptr;
    if (c.secondLoop)
      Singular(scene, face, scene.Vertex());

    RQTest::RecordingErrorHandler log;
    // The two coedges say where the loops are to be matched. mine[0] and theirs[0] both leave v0,
    // which fits; theirs[1] leaves v2, so the loops do not match from there.
    EXPECT_EQ(face->Op_Glue(other, mine[0], theirs[c.otherStart]), c.result);
    EXPECT_EQ(log.Texts("error"), c.errors);
    bool const glued = c.result == Error::No_errors;
    // Gluing takes place only in the case without extra loops, so extra is null here.
    if (glued)
      for (RQ::Entity const* gone : std::vector<RQ::Entity const*>{other, otherLoop, extra})
        scene.Forget(gone);
    // After gluing, the face is alone in the sheet and its own next; a refused call must leave the
    // other face in the ring.
    EXPECT_EQ(sheet->Inquire_FirstFace()->Inquire_NextInSheet(), glued ? static_cast<RQ::Face*>(face) : other);
    // Each edge had one use from either face. Gluing removes the other face's loop and leaves one
    // use; a refusal leaves both.
    for (TestEdge* e : t.e)
      EXPECT_EQ(Uses(e), glued ? 1 : 2);
  }
}

TEST(Face, UnglueGivesTheListedFacesTheirOwnEdgesAndVertices)
{
  struct Case
  {
    char const* name;
    std::vector<int> listed;
    int newEdges;
    int newVertices;
    int usesOfShared; // of e[1] afterwards
    int edgesAtV1;
    int newSheets;
  };
  // Two triangles of one sheet sharing the edge e[1] (v1 -> v2): v0 v1 v2 and v2 v1 far.
  Case const cases[] = {
    {"no face", {}, 0, 0, 2, 3, 0},
    {"both faces", {0, 1}, 0, 0, 2, 3, 0},
    // The first face takes a copy of e[1] and of its two ends, and with them leaves the
    // sheet, which it no longer touches, for a sheet of its own.
    {"one face", {0}, 1, 2, 1, 2, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    TestFace* const faces[2] = {scene.Face(sheet), scene.Face(sheet)};
    Triangle t(scene);
    TestVertex* const far = scene.Vertex();
    TestEdge* const a = scene.Edge(t.v[1], far);
    TestEdge* const b = scene.Edge(far, t.v[2]);
    Build(scene, faces[0], true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}});
    Build(scene, faces[1], true, {{t.e[1], 1}, {a, 0}, {b, 0}});

    RQ::EntityList<RQ::Face> listed;
    for (int i : c.listed)
      listed.Append(faces[i]);
    // Each result list starts with an old entry, so an expected size of 0 also shows that the call
    // empties the list.
    RQ::EntityList<RQ::Edge> newEdges(a);
    RQ::EntityList<RQ::Vertex> newVertices(far);
    RQ::EntityList<RQ::Sheet> newSheets(sheet);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(RQ::Face::Op_Unglue(&listed, &newEdges, &newVertices, &newSheets), Error::No_errors);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{});
    EXPECT_EQ(newEdges.Size(), c.newEdges);
    EXPECT_EQ(newVertices.Size(), c.newVertices);
    // This one is an ASSERT because newSheets[0] is read below.
    ASSERT_EQ(newSheets.Size(), c.newSheets);
    if (c.newSheets)
    {
      // The unglue made this sheet, not the scene, so it has to be handed over to the scene.
      scene.Adopt(newSheets[0]);
      EXPECT_EQ(faces[0]->Inquire_Sheet(), newSheets[0]);
      EXPECT_EQ(faces[1]->Inquire_Sheet(), sheet);
    }
    EXPECT_EQ(Uses(t.e[1]), c.usesOfShared);
    int edgesAtV1 = 0;
    t.v[1]->Inquire_OrientedEdges(nullptr, nullptr, &edgesAtV1);
    EXPECT_EQ(edgesAtV1, c.edgesAtV1);
    if (c.newEdges)
    {
      // The listed face now shares nothing with the other one.
      RQ::EntityList<RQ::Vertex> mine;
      // Every vertex of the first face, the unshared v0 included, must now have that face as its
      // only user.
      faces[0]->Inquire_Vertices(&mine, nullptr);
      for (int i = 0; i < mine.Size(); i++)
      {
        RQ::EntityList<RQ::Face> users;
        mine[i]->Inquire_Faces(&users, nullptr);
        EXPECT_EQ(users.Size(), 1);
      }
      // The new vertices come in the order of the edge's ends: the copy of e[1] starts at the
      // first of them.
      EXPECT_EQ(newEdges[0]->Inquire_StartVertex(), newVertices[0]);
    }
  }
}

TEST(Face, SupportScansOfLoopsAndFacesFollowTheRings)
{
  using Scanner = RQ::EntitySupportScanner;
  TestScene scene;
  RQ::Sheet* const sheet = scene.Sheet();
  TestFace* const face = scene.Face(sheet);
  Triangle t(scene);
  RQ::EntityList<RQ::Coedge> created;
  TestLoop* const outer = Build(scene, face, true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}}, &created);
  TestLoop* const singular = Singular(scene, face, scene.Vertex());
  // Parents are what an entity is built on and children are what uses it: a loop stands on its
  // coedges, or on the one item in its slot if it is singular, and its child is the face; the face
  // stands on its loops and its child is the sheet.
  struct Case
  {
    char const* what;
    RQ::Entity const* entity;
    Scanner::RelationType type;
    std::vector<RQ::Entity*> expected;
  };
  Case const cases[] = {
    {"loop parents", outer, Scanner::Relation_Parents, {created[0], created[1], created[2]}},
    {"singular loop parents", singular, Scanner::Relation_Parents, {singular->Test_Slot()}},
    {"loop children", outer, Scanner::Relation_Child, {face}},
    {"face parents", face, Scanner::Relation_Parents, {outer, singular}},
    {"face children", face, Scanner::Relation_Child, {sheet}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::EntityList<RQ::Entity> support;
    EXPECT_EQ(Scanner::Entity_Inquire_ImmediateSupportEntities(c.entity, c.type, support), Error::No_errors);
    EXPECT_EQ(Items(support), c.expected);
  }
}

// The records hold the forward links: a face's sheet, next face and first loop, a loop's
// face, next loop and first coedge (or wire). A face read back counts its first loop as
// outer, whatever it was.
TEST(Face, RecordsOfLoopsAndFacesReadBack)
{
  varntest::ScratchFolder const folder("rq_topology_face");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    TestScene scene;
    RQTest::TestSheet* const sheet = scene.Sheet();
    TestFace* const face = scene.Face(sheet);
    TestFace* const next = scene.Face(sheet);
    Triangle t(scene);
    RQ::EntityList<RQ::Coedge> created;
    TestLoop* const first = Build(scene, face, true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}}, &created);
    TestVertex* const point = scene.Vertex();
    TestLoop* const second = Singular(scene, face, point);
    // Taking the first loop out and putting it back as an inner one leaves the singular loop first
    // and the face without an outer loop. That is the state in which reading back makes a visible
    // difference.
    first->Test_RemoveFromFace();
    ASSERT_EQ(face->Op_Transfer_Loop(first, false), Error::No_errors);
    ASSERT_TRUE(face->Test_NoOuterLoop());
    ASSERT_EQ(Loops(face), (std::vector<RQ::Loop*>{second, first}));
    ASSERT_NE(scene.model->Test_TemporaryString(), nullptr);

    // The checks below use positions in this list: 7 is the first coedge, 10 the slot of the
    // singular loop, 11 and 12 the loops, 13 and 14 the faces, 15 the sheet. An entity inserted
    // before them shifts these numbers.
    std::vector<RQ::Entity*> const order{t.v[0], t.v[1], t.v[2], point, t.e[0], t.e[1], t.e[2],
                                         created[0], created[1], created[2], second->Test_Slot(),
                                         first, second, face, next, sheet,
                                         // The edges bound the sheet: the temporary string holds them.
                                         scene.model->Test_TemporaryString()};
    // The model carries the entities into the file through this list, which is emptied again once
    // the file is written.
    for (RQ::Entity* entity : order)
      scene.model->testSupport.Append(entity);
    RQ::EntityList<RQ::Entity> written;
    written.Append(scene.model);
    std::string const path = folder.file(ascii ? "faces.xml" : "faces.bin");
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), Error::No_errors);
    scene.model->testSupport.Clear();

    RQTest::RecordingErrorHandler log;
    RQTest::FileStream in(path, ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    ASSERT_EQ(result.Size(), 1);
    auto* const rModel = static_cast<RQTest::TestModel*>(RQ::Model::Downcast(result[0]));
    ASSERT_NE(rModel, nullptr);
    ASSERT_EQ(rModel->testSupport.Size(), static_cast<int>(order.size()));
    std::vector<RQ::Entity*> read;
    for (int i = 0; i < rModel->testSupport.Size(); i++)
    {
      ASSERT_NE(rModel->testSupport[i], nullptr) << i;
      // Comparing the class of each entry with the one written guards the static casts below,
      // which rely on the order being kept.
      EXPECT_EQ(rModel->testSupport[i]->Inquire_ClassID(), order[i]->Inquire_ClassID()) << i;
      read.push_back(rModel->testSupport[i]);
    }
    rModel->testSupport.Clear();
    auto* const rFirst = static_cast<TestLoop*>(read[11]);
    auto* const rSecond = static_cast<TestLoop*>(read[12]);
    auto* const rFace = static_cast<TestFace*>(read[13]);
    auto* const rNext = static_cast<TestFace*>(read[14]);
    RQ::Entity* const rSheet = read[15];

    EXPECT_EQ(rFace->Inquire_Sheet(), rSheet);
    EXPECT_EQ(rFace->Inquire_NextInSheet(), rNext);
    // The two faces still form a closed ring, although each record holds only the link to the next
    // face.
    EXPECT_EQ(rNext->Inquire_NextInSheet(), rFace);
    EXPECT_EQ(rFace->Inquire_FirstLoop(), rSecond);
    // The written face had no outer loop; the one read back has, because its first loop counts as
    // outer.
    EXPECT_FALSE(rFace->Test_NoOuterLoop());
    // Links to the previous face or loop are not in the records, so they are null after reading
    // even though the forward rings are closed.
    EXPECT_EQ(rFace->Test_PrevInSheet(), nullptr);
    EXPECT_EQ(rNext->Inquire_FirstLoop(), nullptr);
    EXPECT_EQ(rSecond->Inquire_Face(), rFace);
    EXPECT_EQ(rSecond->Inquire_NextInFace(), rFirst);
    EXPECT_EQ(rSecond->Test_Slot(), read[10]);
    EXPECT_TRUE(rSecond->Inquire_Singular());
    EXPECT_EQ(rFirst->Inquire_NextInFace(), rSecond);
    EXPECT_EQ(rFirst->Test_Slot(), read[7]);
    EXPECT_EQ(rFirst->Test_PrevInFace(), nullptr);

    rModel->Test_Forget();
    // The model is added at the end, so it is deleted after the entities it brought in.
    read.push_back(rModel);
    for (RQ::Entity* entity : read)
      entity->Delete();
  }
}

TEST(Face, ReversingReversesEveryLoop)
{
  TestScene scene;
  TestFace* const face = scene.Face(scene.Sheet());
  Triangle t(scene);
  Triangle hole(scene);
  TestLoop* const outer = Build(scene, face, true, {{t.e[0], 0}, {t.e[1], 0}, {t.e[2], 0}});
  // The inner loop starts with sense 1 throughout and the outer one with 0, so the reversal is
  // seen in both directions.
  TestLoop* const inner = Build(scene, face, false, {{hole.e[2], 1}, {hole.e[1], 1}, {hole.e[0], 1}});
  TestLoop* const singular = Singular(scene, face, scene.Vertex());
  // Lists the senses in coedge order. Within each loop they are all equal, so the comparison shows
  // the flip but not whether the coedges changed places.
  auto senses = [](RQ::Loop const* loop) {
    std::vector<int> out;
    RQ::EntityList<RQ::Coedge> coedges;
    loop->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      out.push_back(coedges[i]->Inquire_Orientation());
    return out;
  };
  EXPECT_EQ(face->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(senses(outer), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(senses(inner), (std::vector<int>{0, 0, 0}));
  // A singular loop has no coedges to turn round; it must simply stay singular and keep its place
  // in the ring.
  EXPECT_TRUE(singular->Inquire_Singular());
  EXPECT_EQ(Loops(face), (std::vector<RQ::Loop*>{outer, inner, singular}));
  // The reversed face must still pass the full check, so flipping the senses has to leave the
  // loops connected.
  EXPECT_EQ(face->Test_Check(face->Inquire_Sheet()), Error::No_errors);
}
