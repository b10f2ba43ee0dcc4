// Tests of the orientation inquiries: spreading a face's orientation over closed, open and
// one-sided arrangements, the stopping rules, the reversed faces of a sheet and sheets of a
// model, the oriented and volume-enclosing sheets, the sheets against their regions, the
// chains of string edges, and the walks refusing to run without a free marker bit. Lists
// whose order depends on addresses are compared as sets.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rq/object/EntitySetMarker.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/FaceMeshTestScene.h"
#include "rq_lite/topology/InquirerTestLists.h"
#include "rq_lite/topology/SolidTestScene.h"

using RQ::ComplexTopologyInquirer;
using RQ::Error;
using RQTest::AllMarkersHeld;
using RQTest::TestScene;

namespace
{

// Pairs each entity with its sense, so one face listed with both senses gives two different
// entries, (f, 0) and (f, 1). As a multiset it also keeps repeats, so a pair listed twice does not
// compare equal to a pair listed once.
template<class T>
using Oriented = std::multiset<std::pair<T*, int>>;

template<class T>
Oriented<T> OrientedSet(RQ::EntityList<T> const& list, RQ::Array<unsigned char> const& senses)
{
  // The sizes are compared without stopping the test, because the fatal form of the check needs a
  // function that returns void. The loop below is bounded by the entity list, with senses read at
  // the same index.
  EXPECT_EQ(list.Size(), senses.Size());
  Oriented<T> set;
  for (int i = 0; i < list.Size(); i++)
    set.insert({list[i], senses[i]});
  return set;
}

// Keeps repeats on purpose: an inquiry that named an entity twice would give a bag of two, which
// differs from an expected bag holding it once.
template<class T>
std::multiset<T*> Bag(RQ::EntityList<T> const& list)
{
  std::multiset<T*> bag;
  for (int i = 0; i < list.Size(); i++)
    bag.insert(list[i]);
  return bag;
}

// The full text, compared exactly, with its two spaces and the closing line break. It names the
// walk over one sheet's faces, and the same text is expected when the sheet or the model inquiry
// is the one called.
char const* const kMobius =
  "ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces:  Mobius topology detected!\n";

// The band of four quads b_i b_{i+1} t_{i+1} t_i (b = 0..3, t = 4..7); the closing quad runs
// through column 0 swapped when `twisted`, so that it meets the first quad with the same
// direction on their common edge.
std::vector<std::vector<int>> Band(bool twisted)
{
  std::vector<std::vector<int>> quads{{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}};
  // The first quad runs 4 -> 0 along column 0. The plain closing quad {3, 0, 4, 7} runs 0 -> 4
  // there, which is consistent, while the twisted {3, 4, 0, 7} runs 4 -> 0 as well. Both run 7 ->
  // 3 against the third quad's 3 -> 7, so the conflict sits on the one edge between vertices 0 and
  // 4.
  quads.push_back(twisted ? std::vector<int>{3, 4, 0, 7} : std::vector<int>{3, 0, 4, 7});
  return quads;
}

} // namespace

// Both cases start at the bottom face with sense 0. On the closed cube the walk stays on one side
// and lists 6 pairs; on the open box it passes over the rim to the other side, so the 5 faces come
// back with both senses, 10 pairs in all.
TEST(OrientationInquiries, ConnectedOrientedFacesOfClosedAndOpenSheets)
{
  struct Case
  {
    char const* name;
    bool closed;
  };
  for (Case const c : {Case{"closed cube", true}, Case{"open box", false}})
  {
    SCOPED_TRACE(c.name);
    RQTest::SolidScene scene;
    RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
    // The corners 0 to 3 lie at height 0 and 4 to 7 above them. Index 1 is the top {4, 5, 6, 7},
    // which the open case erases; the bottom stays at index 0 and so remains the start face in
    // both cases.
    std::vector<std::vector<int>> polygons{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    if (!c.closed)
      polygons.erase(polygons.begin() + 1);
    std::vector<RQ::Vector3D> points;
    for (int k : {0, 1})
      for (auto const& xy : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        points.emplace_back(xy.first, xy.second, k);
    RQTest::Polyhedron const solid = scene.Build({sheet}, points, polygons);
    RQ::EntityList<RQ::Face> faces;
    RQ::Array<unsigned char> senses;
    ASSERT_EQ(ComplexTopologyInquirer::Face_Inquire_ConnectedOrientedFaces(solid.faces[0], 0, &faces, &senses),
              Error::No_errors);
    // The position of the start face is fixed, with the sense that was passed in. The other
    // entries are compared without regard to order.
    EXPECT_EQ(faces[0], solid.faces[0]);
    EXPECT_EQ(senses[0], 0);
    Oriented<RQ::Face> expected;
    for (RQ::Face* face : solid.faces)
    {
      expected.insert({face, 0});
      if (!c.closed)
        expected.insert({face, 1});
    }
    EXPECT_EQ(OrientedSet(faces, senses), expected);

    // Their oriented sheets: the closed sheet once, the open one with both senses (sense 0
    // first).
    RQ::EntityList<RQ::Sheet> sheets;
    RQ::Array<unsigned char> sheetSenses;
    ASSERT_EQ(ComplexTopologyInquirer::OrientedFaces_Inquire_OrientedSheets(&faces, &senses, &sheets, &sheetSenses),
              Error::No_errors);
    ASSERT_EQ(sheets.Size(), c.closed ? 1 : 2);
    for (int i = 0; i < sheets.Size(); i++)
    {
      EXPECT_EQ(sheets[i], sheet);
      // The index doubles as the expected sense: entry 0 must have sense 0, and entry 1, present
      // for the open box alone, sense 1.
      EXPECT_EQ(sheetSenses[i], i);
    }

    // The boundary cycles of the sheet region: none for the closed sheet, one for the rim.
    RQ::EntityList<RQ::Coedge> boundaries;
    ASSERT_EQ(ComplexTopologyInquirer::Face_Inquire_SheetBoundaries(solid.faces[0], &boundaries), Error::No_errors);
    // One coedge stands for a whole boundary cycle, so the rim of four edges adds one entry and
    // not four.
    ASSERT_EQ(boundaries.Size(), c.closed ? 0 : 1);
    if (!c.closed)
    {
      // Which rim coedge represents the cycle is left open, so the check is on a property they
      // share: the edge of a rim coedge has a single coedge, as the face that would have used it a
      // second time is gone.
      int coedges = 0;
      boundaries[0]->Inquire_Edge()->Inquire_Coedges(nullptr, &coedges);
      EXPECT_EQ(coedges, 1);
    }
  }
}

// Runs the same three orientation inquiries on a plain and on a twisted band. With the twist, a
// walk round the band comes back to the first quad with the opposite sense, so no consistent
// choice exists and each inquiry must return the error, report it once and leave its list empty.
TEST(OrientationInquiries, OneSidedBandGivesOneMobiusErrorEverywhere)
{
  for (bool const twisted : {false, true})
  {
    SCOPED_TRACE(twisted ? "twisted band" : "plain band");
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    RQTest::FaceMesh const band = RQTest::Build_FaceMesh(scene, sheet, 8, Band(twisted));
    Error const expected = twisted ? Error::Irreconcilable_orientations : Error::No_errors;
    std::vector<std::string> const errors = twisted ? std::vector<std::string>{kMobius} : std::vector<std::string>{};

    RQ::EntityList<RQ::Face> faces;
    RQ::Array<unsigned char> senses;
    {
      // Each block has its own handler, so the texts compared are those of one call. Comparing
      // with a list of one string also fails if the message is reported twice on its way up
      // through the sheet or model inquiry.
      RQTest::RecordingErrorHandler log;
      EXPECT_EQ(ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces(band.faces[0], false, false,
                                                                                         &faces, &senses),
                expected);
      EXPECT_EQ(log.Texts("error"), errors);
      // On failure the faces gathered before the conflict are not handed back: the lists are
      // empty, against 4 faces and 4 senses for the plain band.
      EXPECT_EQ(faces.Size(), twisted ? 0 : 4);
      EXPECT_EQ(senses.Size(), faces.Size());
    }
    RQ::EntityList<RQ::Face> out;
    {
      RQTest::RecordingErrorHandler log;
      EXPECT_EQ(ComplexTopologyInquirer::Sheet_Inquire_InconsistentlyOrientedFaces(sheet, &out), expected);
      EXPECT_EQ(log.Texts("error"), errors);
      EXPECT_EQ(out.Size(), 0);
    }
    {
      RQTest::RecordingErrorHandler log;
      RQ::EntityList<RQ::Sheet> sheets;
      EXPECT_EQ(ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets(scene.model, &sheets), expected);
      EXPECT_EQ(log.Texts("error"), errors);
      EXPECT_EQ(sheets.Size(), 0);
    }
    // The walk that follows every edge runs round both sides of the band: eight sides
    // either way.
    EXPECT_EQ(ComplexTopologyInquirer::Face_Inquire_ConnectedOrientedFaces(band.faces[0], 0, &faces, &senses),
              Error::No_errors);
    // Here a face with both senses is a legal result and no conflict, so the twisted band gives no
    // error: 4 quads times 2 senses. On the plain band the other side is reached over the rims, on
    // the twisted one also by going once round.
    EXPECT_EQ(faces.Size(), 8);
  }
}

// A strip of three quads q0 q1 q2 (vertices 0..7): q1 runs the other way round, so it meets
// both neighbours with the same direction on their common edges.
TEST(OrientationInquiries, SheetWalkStoppingRules)
{
  // The first two flags are passed to the walk, the last two change the mesh it runs on. The
  // expected pairs name a quad by its index in the strip.
  struct Case
  {
    char const* name;
    bool same_sense_only;
    bool stop_at_strings;
    bool string_between_q1_q2;
    bool third_face_on_q0_q1;
    std::vector<std::pair<int, int>> expected; // (quad, sense)
  };
  // q0 and q1 both run 1 -> 5, so q1 is entered with sense 1; q1 and q2 both run 6 -> 2, so q2 is
  // back at sense 0. The strip is a row, so stopping at q1 also loses q2. The third and fourth
  // rows differ in stop_at_strings alone: a string edge does not halt the walk unless that flag is
  // set.
  Case const cases[] = {
    {"free walk", false, false, false, false, {{0, 0}, {1, 1}, {2, 0}}},
    {"same sense only stops at the reversal", true, false, false, false, {{0, 0}}},
    {"crosses a string edge with two coedges", false, false, true, false, {{0, 0}, {1, 1}, {2, 0}}},
    {"stops at a string edge", false, true, true, false, {{0, 0}, {1, 1}}},
    {"never crosses three coedges", false, false, false, true, {{0, 0}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    std::map<std::pair<int, int>, RQ::String*> strings;
    // The key is the vertex pair of the edge that q1 and q2 share; it puts that one edge into a
    // string and leaves the others as they are.
    if (c.string_between_q1_q2)
      strings[{2, 6}] = scene.String();
    std::vector<std::vector<int>> quads{{0, 1, 5, 4}, {1, 5, 6, 2}, {2, 3, 7, 6}};
    // The triangle uses the edge between 1 and 5 a third time. With three coedges there is no
    // single face across the edge, so the walk ends at q0. Vertex 8 belongs to this triangle alone
    // and is the reason for building the mesh with 9 vertices.
    if (c.third_face_on_q0_q1)
      quads.push_back({1, 8, 5});
    RQTest::FaceMesh const strip = RQTest::Build_FaceMesh(scene, sheet, 9, quads, strings);
    RQ::EntityList<RQ::Face> faces;
    RQ::Array<unsigned char> senses;
    ASSERT_EQ(ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces(
                strip.faces[0], c.same_sense_only, c.stop_at_strings, &faces, &senses),
              Error::No_errors);
    Oriented<RQ::Face> expected;
    for (auto const& [quad, sense] : c.expected)
      expected.insert({strip.faces[quad], sense});
    EXPECT_EQ(OrientedSet(faces, senses), expected);
    // The set comparison above says nothing of order, so the start face's place at the front is
    // checked separately.
    EXPECT_EQ(faces[0], strip.faces[0]);
  }
}

// A strip of three quads q0 q1 q2 in one sheet (sheet-interior edges), one of them with
// its loop the other way round.
TEST(OrientationInquiries, ReversedFaceOfASheetIsFound)
{
  struct Case
  {
    char const* name;
    int reversed;              // -1: none
    std::vector<int> expected; // quads listed
  };
  // Faces are judged against the sheet's first face and not by majority. Reversing quad 1 or 2
  // lists just that quad, but reversing quad 0 makes the two untouched quads the ones that
  // disagree, hence {1, 2}.
  Case const cases[] = {
    {"consistent", -1, {}},
    {"the middle quad reversed", 1, {1}},
    {"the last quad reversed", 2, {2}},
    {"the first quad reversed", 0, {1, 2}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::Sheet* const sheet = scene.Sheet();
    std::vector<std::vector<int>> quads{{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}};
    // Reading the vertices backwards turns the loop round on the same edges: {1, 2, 6, 5} becomes
    // {5, 6, 2, 1}, which runs 1 -> 5 and so agrees in direction with quad 0 on their common edge.
    if (c.reversed >= 0)
      quads[c.reversed] = std::vector<int>(quads[c.reversed].rbegin(), quads[c.reversed].rend());
    RQTest::FaceMesh const strip = RQTest::Build_FaceMesh(scene, sheet, 8, quads);
    // The expectation {1, 2} for a reversed first quad holds only if quad 0 is the sheet's first
    // face, so the test stops here if the mesh is built in another order.
    ASSERT_EQ(sheet->Inquire_FirstFace(), strip.faces[0]);
    RQ::EntityList<RQ::Face> out;
    ASSERT_EQ(ComplexTopologyInquirer::Sheet_Inquire_InconsistentlyOrientedFaces(sheet, &out), Error::No_errors);
    std::multiset<RQ::Face*> expected;
    for (int i : c.expected)
      expected.insert(strip.faces[i]);
    EXPECT_EQ(Bag(out), expected);

    // The consumed-list form empties its input.
    RQ::EntityList<RQ::Face> input;
    sheet->Inquire_Faces(&input, nullptr);
    // `out` still holds the result of the sheet inquiry. Matching the same bag again shows that
    // the list is replaced, since appending would double the entries.
    ASSERT_EQ(ComplexTopologyInquirer::Faces_Inquire_InconsistentlyOrientedSheetFaces(&input, false, &out),
              Error::No_errors);
    EXPECT_EQ(input.Size(), 0);
    EXPECT_EQ(Bag(out), expected);
  }
}

// The cube with its bottom and top in sheet A and its sides in sheet B.
TEST(OrientationInquiries, ReversedSheetOfAModelIsFoundAndAMixedSheetRefused)
{
  // `change` disturbs a consistent cube before the inquiry runs. A `listed` of -1 means that the
  // list is not looked at, as for the refused case.
  struct Case
  {
    char const* name;
    std::function<void(RQTest::Polyhedron const&, RQ::Sheet*)> change;
    Error expected;
    int listed;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"consistent", [](RQTest::Polyhedron const&, RQ::Sheet*) {}, Error::No_errors, 0, {}},
    {"sheet B reversed",
     [](RQTest::Polyhedron const&, RQ::Sheet* b) { ASSERT_EQ(b->Op_Reverse_Orientation(), Error::No_errors); },
     Error::No_errors, 1, {}},
    {"one face of sheet B reversed",
     [](RQTest::Polyhedron const& cube, RQ::Sheet*) {
       // Face 3 is one of the four sides, so sheet B now disagrees with itself. No reversal of
       // whole sheets can mend that, and the inquiry answers with an error instead of a list.
       ASSERT_EQ(cube.faces[3]->Op_Reverse_Orientation(), Error::No_errors);
     },
     Error::Invalid_specification, -1,
     {"INTERNAL ERROR:  ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets:  Sheet has not been "
      "separated!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::SolidScene scene;
    RQ::Sheet* const a = scene.Sheet(scene.outside, scene.inside);
    RQ::Sheet* const b = scene.Sheet(scene.outside, scene.inside);
    // The sheets are given face by face: 0 and 1 (bottom and top) go to A, 2 to 5 (the sides) to
    // B. Every edge of the bottom and top thus joins the two sheets, which lets their orientations
    // be compared.
    RQTest::Polyhedron const cube = scene.Cube({a, a, b, b, b, b}, 1.0);
    c.change(cube, b);
    RQ::EntityList<RQ::Sheet> out;
    // Created after the change, so that it records the messages of the inquiries and not those of
    // the preparation.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets(scene.model, &out), c.expected);
    EXPECT_EQ(log.Texts("error"), c.errors);
    if (c.listed < 0)
      continue;
    ASSERT_EQ(out.Size(), c.listed);
    if (c.listed == 1)
    {
      // Whichever sheet is listed, reversing it makes the model consistent.
      EXPECT_TRUE(out[0] == a || out[0] == b);
      ASSERT_EQ(out[0]->Op_Reverse_Orientation(), Error::No_errors);
      EXPECT_EQ(ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets(scene.model, &out),
                Error::No_errors);
      EXPECT_EQ(out.Size(), 0);
    }
  }
}

// The skin separates the two shells, while the dangling sheet has the inside shell on both sides
// and so encloses nothing. Asked from either shell, the inquiry must answer with the skin alone,
// in the sense that belongs to that shell: 0 from outside, 1 from inside.
TEST(OrientationInquiries, DanglingSheetIsDroppedFromTheVolumeSheets)
{
  RQTest::SolidScene scene;
  RQ::Sheet* const skin = scene.Sheet(scene.outside, scene.inside);
  scene.Cube({skin}, 1.0);
  RQ::Sheet* const dangling = scene.Sheet(scene.inside, scene.inside);
  struct Case
  {
    RQ::Shell* shell;
    int sense;
  };
  for (Case const c : {Case{scene.inside, 1}, Case{scene.outside, 0}})
  {
    RQ::EntityList<RQ::Sheet> sheets;
    RQ::Array<unsigned char> senses;
    ASSERT_EQ(ComplexTopologyInquirer::Shell_Inquire_VolumeEnclosingOrientedSheets(c.shell, &sheets, &senses),
              Error::No_errors);
    ASSERT_EQ(sheets.Size(), 1);
    EXPECT_EQ(sheets[0], skin);
    EXPECT_EQ(senses[0], c.sense);
  }
  // Shows that the dangling sheet really is in the inside shell: the skin counts once and the
  // dangling sheet twice, once for each side. Its absence above is therefore the work of the
  // inquiry.
  int uses = 0;
  scene.inside->Inquire_OrientedSheets(nullptr, nullptr, &uses);
  EXPECT_EQ(uses, 3);
  (void)dangling;
}

// Faceless sheets between the infinite region's shell (R0) and a finite region's (R1).
TEST(OrientationInquiries, SheetsAgainstTheirRegions)
{
  RQTest::SolidScene scene;
  // The two sheets differ only in the order of their shells, so listing `away` and leaving out
  // `toward` depends on orientation alone.
  RQ::Sheet* const away = scene.Sheet(scene.inside, scene.outside);
  RQ::Sheet* const toward = scene.Sheet(scene.outside, scene.inside);
  RQ::EntityList<RQ::Sheet> out;
  ASSERT_EQ(ComplexTopologyInquirer::Model_Inquire_SheetsPointingAwayFromInfiniteRegion(scene.model, &out),
            Error::No_errors);
  EXPECT_EQ(Bag(out), std::multiset<RQ::Sheet*>{away});
  // Both regions border both sheets and must single out the same one, whichever side is asked. The
  // cast gives the two list elements one type, without which the loop's braced list would not
  // compile.
  for (RQ::Region* region : {static_cast<RQ::Region*>(scene.region), scene.outside->Inquire_Region()})
  {
    ASSERT_EQ(ComplexTopologyInquirer::Region_Inquire_InconsistentlyOrientedSheets(region, &out), Error::No_errors);
    EXPECT_EQ(Bag(out), std::multiset<RQ::Sheet*>{away});
  }
  (void)toward;
}

// Strings of edges without faces: v0 -e0-> v1 <-e1- v2 -e2-> v3 in one string, and
// further edges as each case needs.
TEST(OrientationInquiries, ChainsOfStringEdges)
{
  // `chain` is compared entry by entry and `inconsistent` as a bag. The flag same_sense_only goes
  // to the chain walk and not to the second inquiry, so it has no effect on `inconsistent`.
  struct Case
  {
    char const* name;
    bool same_sense_only;
    bool branch_at_v2;
    std::vector<std::pair<int, int>> chain; // (edge, sense) in order
    std::vector<int> inconsistent;
  };
  // From e0 with sense 0 the walk reaches v1, the end of e1, so e1 is run backwards with sense 1;
  // it leaves at v2, the start of e2, which gets sense 0. Since e2 agrees with e0, e1 is the one
  // edge listed as inconsistent in each case.
  Case const cases[] = {
    {"open chain", false, false, {{0, 0}, {1, 1}, {2, 0}}, {1}},
    {"same sense only", true, false, {{0, 0}}, {1}},
    {"a third edge ends at v2", false, true, {{0, 0}, {1, 1}}, {1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::String* const string = scene.String();
    std::vector<RQTest::TestVertex*> v;
    for (int i = 0; i < 5; i++)
      v.push_back(scene.Vertex());
    std::vector<RQTest::TestEdge*> e{scene.Edge(v[0], v[1], string), scene.Edge(v[2], v[1], string),
                                     scene.Edge(v[2], v[3], string)};
    // v[4] serves this edge alone. With it three edges end at v2, the continuation from e1 is no
    // longer unique, and the chain stops before e2.
    if (c.branch_at_v2)
      e.push_back(scene.Edge(v[4], v[2], string));
    RQ::EntityList<RQ::Edge> edges;
    RQ::Array<unsigned char> senses;
    ASSERT_EQ(ComplexTopologyInquirer::Edge_Inquire_SimplyConnectedOrientedStringEdges(e[0], c.same_sense_only, false,
                                                                                        edges, senses),
              Error::No_errors);
    ASSERT_EQ(edges.Size(), static_cast<int>(c.chain.size()));
    for (int i = 0; i < edges.Size(); i++)
    {
      EXPECT_EQ(edges[i], e[c.chain[i].first]);
      EXPECT_EQ(senses[i], c.chain[i].second);
    }
    // The same chain from its far end, reversed.
    if (!c.same_sense_only && !c.branch_at_v2)
    {
      // The start edge keeps sense 0 and its predecessors are put in front of it, so starting from
      // e2 again gives e0, e1, e2. The start edge is therefore not necessarily the first entry.
      ASSERT_EQ(ComplexTopologyInquirer::Edge_Inquire_SimplyConnectedOrientedStringEdges(e[2], false, false, edges,
                                                                                          senses),
                Error::No_errors);
      ASSERT_EQ(edges.Size(), 3);
      EXPECT_EQ(edges[0], e[0]);
      EXPECT_EQ(senses[0], 0);
      EXPECT_EQ(senses[1], 1);
      EXPECT_EQ(edges[2], e[2]);
    }
    // The list takes the three edges of the row; the branch edge is left out even where it exists.
    RQ::EntityList<RQ::Edge> input;
    for (int i = 0; i < 3; i++)
      input.Append(e[i]);
    RQ::EntityList<RQ::Edge> out;
    ASSERT_EQ(ComplexTopologyInquirer::Edges_Inquire_InconsistentlyOrientedStringEdges(&input, false, &out),
              Error::No_errors);
    EXPECT_EQ(input.Size(), 0);
    std::multiset<RQ::Edge*> expected;
    for (int i : c.inconsistent)
      expected.insert(e[i]);
    EXPECT_EQ(Bag(out), expected);
  }
}

TEST(OrientationInquiries, ClosedStringAndEdgesWithoutAString)
{
  TestScene scene;
  RQ::String* const loop = scene.String();
  RQTest::TestVertex* const v = scene.Vertex();
  RQTest::TestEdge* const closed = scene.Edge(v, v, loop);
  RQ::EntityList<RQ::Edge> edges;
  RQ::Array<unsigned char> senses;
  ASSERT_EQ(ComplexTopologyInquirer::Edge_Inquire_SimplyConnectedOrientedStringEdges(closed, false, false, edges,
                                                                                      senses),
            Error::No_errors);
  // The edge starts and ends at v, so its continuation is itself. The walk must notice this and
  // list it once instead of going round again.
  ASSERT_EQ(edges.Size(), 1);
  EXPECT_EQ(edges[0], closed);
  EXPECT_EQ(senses[0], 0);

  RQTest::TestEdge* const free = scene.Edge(scene.Vertex(), scene.Vertex());
  for (bool const next : {true, false})
  {
    RQTest::RecordingErrorHandler log;
    // 7 is no valid sense, so reading 0 afterwards proves that the sense is written even when the
    // call reports an error and returns null.
    unsigned char sense = 7;
    RQ::Edge* const found =
      next ? ComplexTopologyInquirer::OrientedEdge_Inquire_NextStringEdge(free, 0, &sense, false, false)
           : ComplexTopologyInquirer::OrientedEdge_Inquire_PrevStringEdge(free, 0, &sense, false, false);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(sense, 0);
    std::string const name = next ? "Next" : "Prev";
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"ComplexTopologyInquirer::OrientedEdge_Inquire_" + name +
                                       "StringEdge:  Edge does not belong to a String!\n"});
  }

  // Two edges meeting head to head at w: with same_sense_only the continuation is refused,
  // its sense written.
  RQ::String* const string = scene.String();
  RQTest::TestVertex* const w = scene.Vertex();
  RQTest::TestEdge* const in = scene.Edge(scene.Vertex(), w, string);
  RQTest::TestEdge* const against = scene.Edge(scene.Vertex(), w, string);
  unsigned char sense = 7;
  // `in` arrives at w, where `against` also ends, so going on would need sense 1. That is refused
  // under same_sense_only, yet the sense still tells why.
  EXPECT_EQ(ComplexTopologyInquirer::OrientedEdge_Inquire_NextStringEdge(in, 0, &sense, true, false), nullptr);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(ComplexTopologyInquirer::OrientedEdge_Inquire_NextStringEdge(in, 0, &sense, false, false), against);
  EXPECT_EQ(sense, 1);
  // The step back undoes the step forward: `against` with sense 1 starts at w, and its predecessor
  // is `in` with sense 0.
  EXPECT_EQ(ComplexTopologyInquirer::OrientedEdge_Inquire_PrevStringEdge(against, 1, &sense, false, false), in);
  EXPECT_EQ(sense, 0);
}

// Strings s1 = (e0, e1) and s2 = (e2) in a row; e2 runs against the row.
TEST(OrientationInquiries, ReversedStringOfAModelIsFoundAndAMixedStringRefused)
{
  for (bool const mixed : {false, true})
  {
    SCOPED_TRACE(mixed ? "mixed string" : "one string reversed");
    TestScene scene;
    RQ::String* const s1 = scene.String();
    // The geometry is the same in both cases; what changes is whether the edge against the row has
    // a string of its own or shares s1. In the first case reversing a whole string settles the
    // conflict, in the second it cannot.
    RQ::String* const s2 = mixed ? s1 : scene.String();
    std::vector<RQTest::TestVertex*> v;
    for (int i = 0; i < 4; i++)
      v.push_back(scene.Vertex());
    scene.Edge(v[0], v[1], s1);
    scene.Edge(v[1], v[2], s1);
    scene.Edge(v[3], v[2], s2);
    RQ::EntityList<RQ::String> out;
    RQTest::RecordingErrorHandler log;
    if (mixed)
    {
      EXPECT_EQ(ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedStrings(scene.model, &out),
                Error::Invalid_specification);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{"INTERNAL ERROR:  ComplexTopologyInquirer::"
                                         "Model_Inquire_InconsistentlyOrientedStrings:  String has not been separated!\n"});
      continue;
    }
    ASSERT_EQ(ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedStrings(scene.model, &out),
              Error::No_errors);
    ASSERT_EQ(out.Size(), 1);
    // Reversing either string would make the row consistent, so the test accepts either one but
    // requires exactly one.
    EXPECT_TRUE(out[0] == s1 || out[0] == s2);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{});
  }
}

TEST(OrientationInquiries, WalksRefuseToRunWithoutAFreeMarker)
{
  RQTest::SolidScene scene;
  RQ::Sheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  // Both lists start with an entry, so that finding them empty afterwards shows that a refused
  // walk clears its output.
  RQ::EntityList<RQ::Face> faces(cube.faces[1]);
  RQ::Array<unsigned char> senses;
  senses.Append(1);
  RQTest::RecordingErrorHandler log;
  Error connected, simple;
  {
    // The markers are held for this block only. The results are stored and checked after it, when
    // the markers are free again.
    AllMarkersHeld const held;
    connected = ComplexTopologyInquirer::Face_Inquire_ConnectedOrientedFaces(cube.faces[0], 0, &faces, &senses);
    simple = ComplexTopologyInquirer::Face_Inquire_SimplyConnectedOrientedSheetFaces(cube.faces[0], false, false,
                                                                                     &faces, &senses);
  }
  EXPECT_EQ(connected, Error::General_unknown);
  EXPECT_EQ(simple, Error::General_unknown);
  EXPECT_EQ(faces.Size(), 0);
  EXPECT_EQ(senses.Size(), 0);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_FALSE(errors.empty());
  // Looks for a part of the message, so the name of the reporting function may differ. The check
  // before it keeps errors[0] from being read in an empty list.
  EXPECT_NE(errors[0].find("No EntitySet markers available"), std::string::npos);
}
