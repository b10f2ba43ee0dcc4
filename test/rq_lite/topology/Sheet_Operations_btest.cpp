// Tests of the sheet operations on a cube in one sheet: split and merge round trips with
// the strings they make and kill, separation at listed edges with and without keeping the
// strings, and regularisation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/topology/Face.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/CubeTestModel.h"
#include "rq_lite/topology/EventCounter.h"

using RQ::Error;

namespace
{

// Adds a count of the model's strings to the cube fixture, which lets a test compare the number
// before and after a sheet operation.
struct CubeModel : RQTest::CubeTestModel
{
  int Strings() const
  {
    // A null list asks for the count alone; the zero start covers an inquiry that would write
    // nothing.
    int count = 0;
    scene.model->Inquire_Strings(nullptr, &count);
    return count;
  }
};

int FaceCount(RQ::Sheet const* sheet)
{
  int count = 0;
  sheet->Inquire_Faces(nullptr, &count);
  return count;
}

// Hooks the probe's change callback, replacing one set earlier. The callback keeps the pointer, so
// the counter must be alive whenever a change event reaches the probe.
int ChangeCount(RQTest::ProbeAttribute* probe, int* counter)
{
  probe->onChange = [counter](RQ::ChangeEvent const*) { ++*counter; };
  return 0;
}

} // namespace

TEST(SheetOperations, SplitAndMergeRoundTripMakesAndKillsTheStrings)
{
  CubeModel m;
  // Bottom and top: two parts of the new sheet, each ringed by a string of four edges.
  RQ::EntityList<RQ::Face> moved;
  moved.Append(m.cube.faces[0]);
  moved.Append(m.cube.faces[1]);
  RQ::Sheet* made = nullptr;
  ASSERT_EQ(m.sheet->Op_Split(&moved, &made), Error::No_errors);
  ASSERT_NE(made, nullptr);
  // The six faces divide into the two that were listed and four that stay.
  EXPECT_EQ(FaceCount(made), 2);
  EXPECT_EQ(FaceCount(m.sheet), 4);
  EXPECT_EQ(made->Inquire_Shell(true), m.scene.outside);
  EXPECT_EQ(made->Inquire_Shell(false), m.scene.inside);
  // Bottom and top share no edge, so their borders form two separate rings and get one string
  // each, although both faces went into the same new sheet.
  EXPECT_EQ(m.Strings(), 2);
  for (int e : {0, 1, 2, 3})
  {
    SCOPED_TRACE(e);
    RQ::EntityList<RQ::Edge> bottom;
    m.cube.faces[0]->Inquire_Edges(&bottom, nullptr);
    EXPECT_NE(bottom[e]->Inquire_String(), nullptr);
  }
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);

  bool mergeable = false;
  RQ::EntityList<RQ::Edge> connecting;
  ASSERT_EQ(m.sheet->Op_Inquire_Mergeable(made, &mergeable, &connecting), Error::No_errors);
  EXPECT_TRUE(mergeable);
  // Both rings connect the two sheets: 4 bottom edges and 4 top edges.
  EXPECT_EQ(connecting.Size(), 8);

  // After the merge the ring edges lie between faces of one sheet again, so both strings have to
  // be gone and all six faces back in the sheet that was called.
  ASSERT_EQ(m.sheet->Op_Merge(made, nullptr), Error::No_errors);
  EXPECT_EQ(FaceCount(m.sheet), 6);
  EXPECT_EQ(m.Strings(), 0);
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);

  // Splitting off every face moves them all and deletes this sheet.
  RQ::EntityList<RQ::Face> all;
  m.sheet->Inquire_Faces(&all, nullptr);
  RQ::Sheet* whole = nullptr;
  // From here on the checks go through the new sheet, since the old one no longer exists. No edge
  // ends up between two sheets, so this split makes no string.
  ASSERT_EQ(m.sheet->Op_Split(&all, &whole), Error::No_errors);
  EXPECT_EQ(FaceCount(whole), 6);
  EXPECT_EQ(m.Strings(), 0);
  EXPECT_EQ(m.cube.faces[0]->Inquire_Sheet(), whole);
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
}

TEST(SheetOperations, SeparateAtListedEdgesKeepsOrUndoesAStringThatCutsNothing)
{
  struct Case
  {
    char const* name;
    std::vector<int> bottomEdges; // of the bottom face's edges
    bool keep;
    int newSheets;
    int strings;
    int changes;
  };
  // Four edges around the bottom cut it from the other five faces, so one new sheet appears and
  // the string stays as the border. A single edge leaves the sheet in one piece: its string
  // survives only with keep set, and undoing it announces no change.
  Case const cases[] = {
    // The one event is the split's.
    {"ring cuts the bottom off", {0, 1, 2, 3}, false, 1, 1, 1},
    {"slit undone", {0}, false, 0, 0, 0},
    {"slit kept", {0}, true, 0, 1, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CubeModel m;
    int changes = 0;
    // The probe sits on the original sheet, so the count covers what is announced there and not
    // events of a sheet the separation makes.
    ChangeCount(RQTest::ProbeAttribute::Create(m.sheet), &changes);
    RQ::EntityList<RQ::Edge> bottom;
    m.cube.faces[0]->Inquire_Edges(&bottom, nullptr);
    RQ::EntityList<RQ::Edge> listed;
    for (int i : c.bottomEdges)
      listed.Append(bottom[i]);
    RQ::EntityList<RQ::Sheet> made;
    ASSERT_EQ(m.sheet->Op_Separate_AtListedEdges(&listed, c.keep, &made), Error::No_errors);
    EXPECT_EQ(made.Size(), c.newSheets);
    EXPECT_EQ(m.Strings(), c.strings);
    EXPECT_EQ(changes, c.changes);
    if (c.newSheets)
    {
      // The sum is compared because the test leaves open which sheet keeps the bottom; 1 + 5 and 5
      // + 1 both pass.
      EXPECT_EQ(FaceCount(made[0]) + FaceCount(m.sheet), 6);
    }
  }
}

// A shared edge is not enough for a merge: the hinge joins two cube faces and the fin, so joining
// the sheets there would leave an edge with three faces inside one sheet.
TEST(SheetOperations, SheetsMeetingOnlyAtAThreeUseEdgeAreNotMergeable)
{
  CubeModel m;
  // A fin in a sheet of its own on the cube's first edge: that edge has three uses.
  RQ::Edge* const hinge = m.cube.edges[0];
  // The fin stands in the outside region, so the same shell lies on both of its sides.
  RQTest::TestSheet* const finSheet = m.scene.Sheet(m.scene.outside, m.scene.outside);
  RQTest::TestVertex* const tip = new RQTest::TestVertex();
  ASSERT_EQ(tip->Test_Create(m.scene.model), Error::No_errors);
  RQTest::TestEdge* const up = new RQTest::TestEdge();
  RQTest::TestEdge* const down = new RQTest::TestEdge();
  // This edge leaves the hinge's end for the tip and the next returns from the tip to the hinge's
  // start. Hinge, up and down thus close a triangle head to tail, which is why they can share one
  // sense value below.
  ASSERT_EQ(up->Test_Create(nullptr, hinge->Inquire_EndVertex(), tip), Error::No_errors);
  ASSERT_EQ(down->Test_Create(nullptr, tip, hinge->Inquire_StartVertex()), Error::No_errors);
  RQTest::TestFace* const fin = new RQTest::TestFace();
  ASSERT_EQ(fin->Test_Create(finSheet), Error::No_errors);
  RQ::EntityList<RQ::Edge> edges;
  RQ::Array<unsigned char> senses;
  // The casts give the braced list a single element type; without them the loop would not compile.
  for (RQ::Edge* e : {hinge, static_cast<RQ::Edge*>(up), static_cast<RQ::Edge*>(down)})
  {
    edges.Append(e);
    senses.Append(0);
  }
  RQTest::TestLoop* const loop = new RQTest::TestLoop();
  bool unlocated = false;
  ASSERT_EQ(loop->Test_Create(fin, true, &edges, &senses, nullptr, nullptr, nullptr, &unlocated), Error::No_errors);
  int uses = 0;
  hinge->Inquire_Coedges(nullptr, &uses);
  // Two uses come from the cube faces beside the edge and one from the fin. The rest of the test
  // means nothing without this count.
  ASSERT_EQ(uses, 3);
  // Answer and list both start out wrong, true and holding the hinge, so the inquiry has to write
  // the one and empty the other to pass.
  bool mergeable = true;
  RQ::EntityList<RQ::Edge> connecting(hinge);
  ASSERT_EQ(m.sheet->Op_Inquire_Mergeable(finSheet, &mergeable, &connecting), Error::No_errors);
  EXPECT_FALSE(mergeable);
  EXPECT_EQ(connecting.Size(), 0);
}

// Two cubes in one sheet: the outside shell's separation first separates the sheet into
// its two pieces, then gives each piece a shell of its own.
TEST(SheetOperations, ShellSeparationSeparatesASheetOfTwoPiecesFirst)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const first = scene.Cube({sheet}, 1.0);
  // A tetrahedron with x from 5 to 6 shares nothing with the cube at the origin. It brings the
  // sheet to 6 + 4 = 10 faces in two unconnected pieces.
  RQTest::Polyhedron const second = scene.Build({sheet}, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 0, 1}},
                                                {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
  scene.Release();
  ASSERT_EQ(FaceCount(sheet), 10);
  RQ::EntityList<RQ::Shell> made;
  ASSERT_EQ(scene.outside->Op_Separate(&made, nullptr, 0), Error::No_errors);
  ASSERT_EQ(made.Size(), 1);
  // The old sheet keeps one piece, a new sheet holds the other, each held by its own
  // shell on the front.
  RQ::Sheet* const other = second.faces[0]->Inquire_Sheet() == sheet ? first.faces[0]->Inquire_Sheet()
                                                                       : second.faces[0]->Inquire_Sheet();
  ASSERT_NE(other, sheet);
  EXPECT_EQ(FaceCount(sheet) + FaceCount(other), 10);
  EXPECT_NE(sheet->Inquire_Shell(true), other->Inquire_Shell(true));
  for (RQ::Shell* shell : {static_cast<RQ::Shell*>(scene.outside), made[0]})
  {
    int sheets = 0;
    shell->Inquire_Sheets(nullptr, &sheets);
    EXPECT_EQ(sheets, 1);
  }
  scene.model->Delete();
}

TEST(SheetOperations, MaximizingEdgesMergesASplitEdgeBackAndNonLinearFacesAreRefused)
{
  {
    CubeModel m;
    RQ::Edge* made = nullptr;
    RQ::Vertex* middle = nullptr;
    // One more edge and one more vertex: 13 edges and 9 vertices until the maximizing joins the
    // two halves again.
    ASSERT_EQ(m.cube.edges[3]->Euler_Split(true, &made, &middle), Error::No_errors);
    int edges = 0;
    m.sheet->Inquire_Edges(nullptr, &edges);
    ASSERT_EQ(edges, 13);
    ASSERT_EQ(m.sheet->Maximize_Edges(), Error::No_errors);
    m.sheet->Inquire_Edges(nullptr, &edges);
    EXPECT_EQ(edges, 12);
    int vertices = 0;
    m.sheet->Inquire_Vertices(nullptr, &vertices);
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
  }
  struct Case
  {
    char const* name;
    // The member pointer lets one loop run the same refusal through both methods, each with its
    // own message.
    Error (RQ::Sheet::*maximize)();
    char const* text;
  };
  for (Case const& c : {Case{"edges", &RQ::Sheet::Maximize_Edges, "Sheet::Maximize_Edges:  cannot process non-linear mesh!\n"},
                        Case{"faces", &RQ::Sheet::Maximize_Faces, "Sheet::Maximize_Faces:  cannot process non-linear mesh!\n"}})
  {
    SCOPED_TRACE(c.name);
    CubeModel m;
    m.sheet->linearFaces = false;
    // Installed after the model is built, so the recorded errors are those of the refused call.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ((m.sheet->*c.maximize)(), Error::Nonlinear_mesh);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.text});
    // A refusal must leave the sheet whole, with its six faces.
    EXPECT_EQ(FaceCount(m.sheet), 6);
  }
}

TEST(SheetOperations, TransferEdgesHandsStringEdgesBackToTheSheet)
{
  struct Case
  {
    char const* name;
    std::vector<int> slit;        // bottom edges given a string that cuts nothing
    std::vector<int> transferred; // bottom edges handed back
    int strings;                  // left afterwards
  };
  Case const cases[] = {
    {"the whole string", {0}, {0}, 0},
    // The string gives up one edge and keeps the other in a string of its own.
    {"part of a string", {0, 1}, {0}, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CubeModel m;
    RQ::EntityList<RQ::Edge> bottom;
    m.cube.faces[0]->Inquire_Edges(&bottom, nullptr);
    RQ::EntityList<RQ::Edge> slit;
    for (int i : c.slit)
      slit.Append(bottom[i]);
    RQ::EntityList<RQ::Sheet> made;
    // With keep set the string stays although it cuts nothing, which gives the transfer an edge in
    // a string while the cube is still one sheet.
    ASSERT_EQ(m.sheet->Op_Separate_AtListedEdges(&slit, true, &made), Error::No_errors);
    ASSERT_EQ(made.Size(), 0);
    ASSERT_EQ(m.Strings(), 1);
    ASSERT_EQ(m.scene.model->Test_Check(), Error::No_errors);
    // The counter starts after the separation, whose own change event would otherwise be counted
    // with the transfer's.
    RQTest::EventCounter events(m.sheet);
    RQ::EntityList<RQ::Edge> handed;
    for (int i : c.transferred)
      handed.Append(bottom[i]);
    ASSERT_EQ(m.sheet->Op_Transfer_Edges(handed), Error::No_errors);
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(m.Strings(), c.strings);
    for (int i = 0; i < handed.Size(); i++)
      EXPECT_EQ(handed[i]->Inquire_String(), nullptr);
    EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
  }
}

TEST(SheetOperations, TransferEdgesOfAStringlessEdgeIsRefused)
{
  CubeModel m;
  RQTest::EventCounter events(m.sheet);
  RQ::EntityList<RQ::Edge> edges(m.cube.edges[0]);
  // The edge lies in no string, so there is nothing to hand back. The refusal must come before any
  // event is sent or string made.
  EXPECT_EQ(m.sheet->Op_Transfer_Edges(edges), Error::Invalid_entity);
  EXPECT_EQ(events.changes, 0);
  EXPECT_EQ(m.Strings(), 0);
}

TEST(SheetOperations, SplitTransferAndMergeAnnounceThemselvesOnce)
{
  CubeModel m;
  RQTest::EventCounter events(m.sheet);
  RQ::EntityList<RQ::Face> moved(m.cube.faces[0]);
  RQ::Sheet* made = nullptr;
  ASSERT_EQ(m.sheet->Op_Split(&moved, &made), Error::No_errors);
  EXPECT_EQ(events.splits, 1);
  EXPECT_EQ(events.changes, 0);
  EXPECT_EQ(events.merges, 0);
  ASSERT_EQ(m.Strings(), 1);

  // Handing the ring back to the faces announces the sheet changed, nothing more.
  RQ::EntityList<RQ::Edge> ring;
  m.cube.faces[0]->Inquire_Edges(&ring, nullptr);
  // A fresh counter for each step starts at zero, so the split's event does not show up in the
  // transfer's numbers.
  RQTest::EventCounter transferred(m.sheet);
  ASSERT_EQ(m.sheet->Op_Transfer_Edges(ring), Error::No_errors);
  EXPECT_EQ(transferred.changes, 1);
  EXPECT_EQ(transferred.splits + transferred.merges, 0);
  EXPECT_EQ(m.Strings(), 0);

  RQTest::EventCounter merged(m.sheet);
  // The ring's string is already gone here, so this also shows that two sheets can merge across
  // edges that lie in no string.
  ASSERT_EQ(m.sheet->Op_Merge(made, nullptr), Error::No_errors);
  EXPECT_EQ(merged.merges, 1);
  EXPECT_EQ(merged.changes + merged.splits, 0);
  EXPECT_EQ(FaceCount(m.sheet), 6);
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
}

TEST(SheetOperations, MaximizingEdgesAlsoMaximizesTheSheetsStrings)
{
  CubeModel m;
  RQ::EntityList<RQ::Face> moved(m.cube.faces[0]);
  RQ::Sheet* made = nullptr;
  ASSERT_EQ(m.sheet->Op_Split(&moved, &made), Error::No_errors);
  RQ::EntityList<RQ::Edge> ring;
  m.cube.faces[0]->Inquire_Edges(&ring, nullptr);
  // The pointer is taken before the edge is split and used until the end, so the same string has
  // to survive both the split and the maximizing.
  RQ::String* const string = ring[0]->Inquire_String();
  ASSERT_NE(string, nullptr);
  // A vertex inside the ring string, which no sheet owns.
  RQ::Edge* part = nullptr;
  RQ::Vertex* middle = nullptr;
  ASSERT_EQ(ring[0]->Euler_Split(true, &part, &middle), Error::No_errors);
  // Confirms the premise: the new vertex belongs to the string. A pass over the vertices the sheet
  // itself owns would miss it, and the string would keep its 5 edges.
  ASSERT_EQ(static_cast<RQTest::TestVertex*>(middle)->Test_OwnerClass(), RQ::String::Static_ClassID());
  int edges = 0;
  string->Inquire_Edges(nullptr, &edges);
  ASSERT_EQ(edges, 5);
  ASSERT_EQ(m.sheet->Maximize_Edges(), Error::No_errors);
  string->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(edges, 4);
  m.sheet->Inquire_Edges(nullptr, &edges);
  // The sheet has five faces left, yet still touches all 12 edges: 8 between its own faces and the
  // 4 of the ring.
  EXPECT_EQ(edges, 12);
  EXPECT_EQ(m.scene.model->Test_Check(), Error::No_errors);
}
