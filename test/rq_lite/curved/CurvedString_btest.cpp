// Tests of the curved string: creation (empty, from edge lists, through the factory),
// bending angles at its vertices, curves and length, separation at sharp vertices,
// merging at smooth common vertices (and that no list handed back names a deleted
// string), the integrity check and the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"
#include "rq/topology/Sheet.h"
#include "rq_lite/curved/CurvedCubeWireFrame.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedEdge;
using RQ::CurvedString;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::CurvedWireScene;

namespace
{

// The points of an open chain of two unit edges from the origin along x, whose second
// edge turns by `degrees` in the xy plane.
std::vector<Vector3D> Bent(double degrees)
{
  // The bending at the middle point equals the argument: 0 puts the last point at (1, 0, 0), 90 at
  // (0, 1, 0), and 180 back on the first point at (-1, 0, 0), up to rounding.
  double const r = degrees * 3.14159265358979323846 / 180.0;
  return {Vector3D(-1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0), Vector3D(std::cos(r), std::sin(r), 0.0)};
}

// True when every entry names a string of the model.
bool AllAlive(RQ::CurvedModel const* model, EntityList<CurvedString> const& strings)
{
  // Looks the entries up by address in the model's own list, so a stale entry is found out by its
  // absence there. An empty list gives true, which is why the callers check the size as well.
  EntityList<RQ::String> living;
  model->Inquire_Strings(&living, nullptr);
  for (int i = 0; i < strings.Size(); i++)
    if (living.IndexOf(strings[i]) < 0)
      return false;
  return true;
}

int EdgeCount(CurvedString const* string)
{
  // Passes null for the list because just the number is wanted.
  int count = 0;
  string->Inquire_Edges(nullptr, &count);
  return count;
}

} // namespace

TEST(CurvedString, EmptyStringAndRunTimeType)
{
  CurvedWireScene scene;
  CurvedString* string = nullptr;
  ASSERT_EQ(CurvedString::Op_Create(scene.model, &string), Error::No_errors);
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(string->Inquire_Model(), scene.model);
  EXPECT_EQ(scene.StringCount(), 1);
  EXPECT_EQ(EdgeCount(string), 0);
  EXPECT_STREQ(string->Inquire_ClassID().Inquire_Description(), "CurvedString");
  EXPECT_STREQ(string->Inquire_Description(), "Curved String");
  EXPECT_TRUE(string->Is_CurvedTopology());
  EXPECT_EQ(CurvedString::Downcast(static_cast<RQ::Entity*>(string)), string);
  EXPECT_EQ(CurvedString::Downcast(static_cast<RQ::Entity*>(scene.model)), nullptr);
  EXPECT_EQ(string->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  // Starts at a value no length can have, so 0.0 afterwards was written by the call: an empty
  // string has a length and is not an error.
  double length = -1.0;
  EXPECT_EQ(string->Compute_Length(1e-6, &length), Error::No_errors);
  EXPECT_EQ(length, 0.0);
  // The export road then adds one edge to it.
  CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* b = scene.Vertex(Vector3D(0.0, 2.0, 0.0));
  // Giving the string as the first argument makes the edge inside it, so no later step has to
  // string the edge.
  CurvedEdge* edge = CurvedWireScene::Edge(string, a, b, CurvedWireScene::Line(a->Inquire_Point(), b->Inquire_Point()),
                                           0, nullptr);
  EXPECT_EQ(edge->Inquire_String(), string);
  EXPECT_EQ(EdgeCount(string), 1);
}

TEST(CurvedString, ChainFromEdgesOwnsItsInteriorVertices)
{
  CurvedWireScene scene;
  std::vector<CurvedVertex*> v;
  // Three edges of lengths 1, 1 and 3. The vertices come back in v in the order of the points,
  // which the comparisons by index below depend on.
  CurvedString* const string = scene.Chain(
    {Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0), Vector3D(1.0, 1.0, 3.0)}, false, &v);
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(scene.StringCount(), 1);
  EntityList<CurvedEdge> sorted;
  string->Inquire_SortedEdges(&sorted, nullptr);
  ASSERT_EQ(sorted.Size(), 3);
  EntityList<CurvedVertex> vertices;
  string->Inquire_SortedVertices(&vertices, nullptr);
  ASSERT_EQ(vertices.Size(), 4);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(vertices[i], v[i]) << i;
  // An open chain leaves its two end vertices independent, while the vertices between two of its
  // edges belong to the string. Separating and merging work by moving vertices between these two
  // states.
  EXPECT_TRUE(v[0]->Inquire_IndependentBoundary());
  EXPECT_EQ(v[1]->Inquire_OwningTopology(), string);
  EXPECT_EQ(v[2]->Inquire_OwningTopology(), string);
  EXPECT_TRUE(v[3]->Inquire_IndependentBoundary());
  CurvedEdge* ends[2] = {nullptr, nullptr};
  string->Inquire_EndEdges(ends);
  EXPECT_EQ(ends[0], sorted[0]);
  EXPECT_EQ(ends[1], sorted[2]);
  CurvedVertex* endVertices[2] = {nullptr, nullptr};
  string->Inquire_EndVertices(endVertices);
  EXPECT_EQ(endVertices[0], v[0]);
  EXPECT_EQ(endVertices[1], v[3]);
  // Each edge's length measured to a third of the tolerance; the lengths add up.
  double length = 0.0;
  EXPECT_EQ(string->Compute_Length(3e-6, &length), Error::No_errors);
  // 1 + 1 + 3 = 5. The edges are straight, so the result can be held to far less than the
  // tolerance asked for.
  EXPECT_NEAR(length, 5.0, 1e-9);
  EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST(CurvedString, EdgesThroughAVertexOfAnotherStringCutThatStringFirst)
{
  CurvedWireScene scene;
  std::vector<CurvedVertex*> v;
  CurvedString* const old = scene.Chain({Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Vector3D(2.0, 0.0, 0.0)},
                                        false, &v);
  ASSERT_EQ(v[1]->Inquire_OwningTopology(), old);
  CurvedVertex* const top = scene.Vertex(Vector3D(1.0, 1.0, 0.0));
  // The new edge starts at v[1], which is inside the old string. A vertex inside one string cannot
  // also end another, so the old chain is cut there and v[1] becomes independent.
  CurvedString* const made = scene.Strung({CurvedWireScene::Segment(v[1], top)});
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(v[1]->Inquire_IndependentBoundary());
  // The old chain gives two strings and the new edge a third. The old pointer stays valid and
  // keeps one of its two edges.
  EXPECT_EQ(scene.StringCount(), 3);
  EXPECT_EQ(EdgeCount(old), 1);
  EXPECT_EQ(EdgeCount(made), 1);
}

TEST(CurvedString, ListFormGivesOneStringPerChainTheFirstMadeLast)
{
  CurvedWireScene scene;
  CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
  CurvedVertex* c = scene.Vertex(Vector3D(5.0, 0.0, 0.0));
  CurvedVertex* d = scene.Vertex(Vector3D(6.0, 0.0, 0.0));
  // The two edges share no vertex, so they form two chains and cannot end up in one string.
  CurvedEdge* first = CurvedWireScene::Segment(a, b);
  CurvedEdge* second = CurvedWireScene::Segment(c, d);
  EntityList<CurvedEdge> edges;
  edges.Append(first);
  edges.Append(second);
  EntityList<CurvedString> strings;
  ASSERT_EQ(CurvedString::Op_Create(scene.model, edges, strings), Error::No_errors);
  ASSERT_EQ(strings.Size(), 2);
  EXPECT_EQ(scene.StringCount(), 2);
  // Results follow the order of the edge list: the chain holding the first edge is entry 0,
  // whatever order the strings were made in.
  EXPECT_EQ(first->Inquire_String(), strings[0]);
  EXPECT_EQ(second->Inquire_String(), strings[1]);
  // The factory's strings are curved strings too, made the same way.
  RQ::String* constructed = RQ::CurvedTopologyFactory::Instance()->Construct_String();
  EXPECT_NE(CurvedString::Downcast(constructed), nullptr);
  // Deleted at once, so it plays no part in the string count at the end of the test.
  constructed->Delete();
  CurvedVertex* e = scene.Vertex(Vector3D(9.0, 0.0, 0.0));
  CurvedVertex* f = scene.Vertex(Vector3D(9.0, 1.0, 0.0));
  EntityList<RQ::Edge> loose;
  loose.Append(CurvedWireScene::Segment(e, f));
  EntityList<RQ::String> made;
  ASSERT_EQ(RQ::Edges_Create_Strings(loose, made), Error::No_errors);
  ASSERT_EQ(made.Size(), 1);
  EXPECT_NE(CurvedString::Downcast(made[0]), nullptr);
  EXPECT_EQ(loose[0]->Inquire_String(), made[0]);
  // A model of another family (here none) is refused, nothing made.
  RQ::String* refused = made[0];
  EXPECT_EQ(RQ::CurvedTopologyFactory::Instance()->Create_String(nullptr, loose, &refused), Error::Invalid_specification);
  EXPECT_EQ(refused, nullptr);
  // Two strings from the list form and one from the loose edge; the refused call added none.
  EXPECT_EQ(scene.StringCount(), 3);
}

TEST(CurvedString, BendingAngleAtAVertexDecidesWhichCornersCount)
{
  // The turn goes into the geometry and the expected bending is compared with it in degrees:
  // straight on is 0 and folding back is 180, so bending is not the angle enclosed by the edges.
  struct Case
  {
    char const* name;
    double turn;
    double expected;
  };
  Case const cases[] = {{"straight", 0.0, 0.0}, {"right angle", 90.0, 90.0}, {"folded", 180.0, 180.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene scene;
    std::vector<CurvedVertex*> v;
    CurvedString* const string = scene.Chain(Bent(c.turn), false, &v);
    ASSERT_EQ(v[1]->Inquire_OwningTopology(), string);
    // A corner inside the string is counted when its bending lies in the window.
    ASSERT_EQ(v[1]->Assign_IndependentBoundary(false), Error::No_errors);
    EntityList<CurvedVertex> found;
    // The narrow window allows for rounding in the sine and cosine. At both ends of the range it
    // reaches slightly past the possible angles, to -0.000001 and 180.000001.
    EXPECT_EQ(string->Inquire_InteriorIndependentVerticesByAngle(Interval(c.expected - 1e-6, c.expected + 1e-6), found),
              Error::No_errors);
    ASSERT_EQ(found.Size(), 1);
    EXPECT_EQ(found[0], v[1]);
    // For the right angle this window is 91 to 92, so the vertex at 90 falls outside. The list
    // still holds that vertex from the first call, and size 0 shows that each call starts it
    // afresh.
    EXPECT_EQ(string->Inquire_InteriorIndependentVerticesByAngle(Interval(c.expected + 1.0, c.expected + 2.0), found),
              Error::No_errors);
    EXPECT_EQ(found.Size(), 0);
  }
}

TEST(CurvedString, SeparatesAtSharpVerticesOnly)
{
  // The chain bends by 90 in both cases. Above a limit of 30 it is cut into two strings, one of
  // them new; below a limit of 120 it stays whole.
  struct Case
  {
    double angle;
    int newStrings;
    bool separated;
  };
  Case const cases[] = {{30.0, 1, true}, {120.0, 0, false}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.angle);
    CurvedWireScene scene;
    std::vector<CurvedVertex*> v;
    CurvedString* const string = scene.Chain(Bent(90.0), false, &v);
    EntityList<CurvedString> made;
    // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails the
    // test.
    bool separated = !c.separated;
    EXPECT_EQ(string->Separate_AtSharpVertices(c.angle, &made, &separated), Error::No_errors);
    EXPECT_EQ(separated, c.separated);
    ASSERT_EQ(made.Size(), c.newStrings);
    EXPECT_EQ(scene.StringCount(), 1 + c.newStrings);
    EXPECT_EQ(v[1]->Inquire_IndependentBoundary(), c.separated);
    // The string that was asked stays alive and keeps a part of the chain: 2 - 1 = 1 edge after
    // the cut, 2 without one.
    EXPECT_EQ(EdgeCount(string), 2 - c.newStrings);
    EXPECT_TRUE(AllAlive(scene.model, made));
  }
}

TEST(CurvedString, ClosedChainCutOnceKeepsItsCutVertexIndependent)
{
  // A triangle with a 20 degree apex: bending 160 there, 100 at the two other corners.
  CurvedWireScene scene;
  // Half of the apex angle. The two far points lie at 10 degrees above and below the x axis, and
  // the equal sides leave 80 degrees at each far corner, which is a bending of 100.
  double const r = 10.0 * 3.14159265358979323846 / 180.0;
  std::vector<CurvedVertex*> v;
  CurvedString* const string = scene.Chain(
    {Vector3D(0.0, 0.0, 0.0), Vector3D(std::cos(r), std::sin(r), 0.0), Vector3D(std::cos(r), -std::sin(r), 0.0)},
    true, &v);
  for (CurvedVertex* vertex : v)
    ASSERT_EQ(vertex->Inquire_OwningTopology(), string);
  EntityList<CurvedString> made;
  bool separated = false;
  // The limit of 130 lies between the bendings 100 and 160, so the apex v[0] is the one vertex to
  // cut at.
  EXPECT_EQ(string->Separate_AtSharpVertices(130.0, &made, &separated), Error::No_errors);
  EXPECT_TRUE(separated);
  // One cut opens a loop but does not divide it. The flag therefore reports a change although no
  // string was made, and callers cannot take an empty list to mean that nothing happened.
  EXPECT_EQ(made.Size(), 0);
  EXPECT_EQ(scene.StringCount(), 1);
  EXPECT_EQ(EdgeCount(string), 3);
  EXPECT_TRUE(v[0]->Inquire_IndependentBoundary());
  EXPECT_EQ(v[1]->Inquire_OwningTopology(), string);
  EXPECT_EQ(v[2]->Inquire_OwningTopology(), string);
}

TEST(CurvedString, MergesStringsMeetingSmoothly)
{
  struct Case
  {
    char const* name;
    double turn;
    int merges;
  };
  // With the limit of 30 used below, a bending of 0 joins the two strings and one of 90 keeps them
  // apart.
  Case const cases[] = {{"straight", 0.0, 1}, {"right angle", 90.0, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene scene;
    std::vector<Vector3D> const p = Bent(c.turn);
    CurvedVertex* a = scene.Vertex(p[0]);
    CurvedVertex* b = scene.Vertex(p[1]);
    CurvedVertex* d = scene.Vertex(p[2]);
    EntityList<CurvedString> strings;
    // Each edge is strung by itself, so b is an end of both strings and stays independent, which
    // is the state that merging starts from.
    strings.Append(scene.Strung({CurvedWireScene::Segment(a, b)}));
    strings.Append(scene.Strung({CurvedWireScene::Segment(b, d)}));
    ASSERT_TRUE(b->Inquire_IndependentBoundary());
    int merges = -1;
    bool changed = false;
    EXPECT_EQ(CurvedString::Merge_AtCommonVertices(strings, 30.0, &merges, &changed), Error::No_errors);
    EXPECT_EQ(merges, c.merges);
    EXPECT_EQ(changed, c.merges > 0);
    EXPECT_EQ(scene.StringCount(), 2 - c.merges);
    // The list is in and out: after a merge it holds the one string left, with both edges, and
    // without a merge it still holds the two given strings.
    ASSERT_EQ(strings.Size(), 2 - c.merges);
    EXPECT_TRUE(AllAlive(scene.model, strings));
    EXPECT_EQ(EdgeCount(strings[0]), c.merges ? 2 : 1);
    EXPECT_EQ(b->Inquire_IndependentBoundary(), c.merges == 0);
  }
}

TEST(CurvedString, MergingKeepsSharpCommonVerticesAsCorners)
{
  // Two strings closing a loop: at b the second goes straight on from the first, at a it
  // folds back onto it.
  CurvedWireScene scene;
  CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
  CurvedVertex* c = scene.Vertex(Vector3D(2.0, 0.0, 0.0));
  EntityList<CurvedString> strings;
  strings.Append(scene.Strung({CurvedWireScene::Segment(a, b)}));
  // Runs from b out to c and back along the x axis to a, so its last edge arrives at a in the
  // direction opposite to the one in which the first string leaves.
  strings.Append(scene.Strung({CurvedWireScene::Segment(b, c), CurvedWireScene::Segment(c, a)}));
  int merges = 0;
  EXPECT_EQ(CurvedString::Merge_AtCommonVertices(strings, 30.0, &merges, nullptr), Error::No_errors);
  // The strings share both a and b, but the bending is 0 at b and 180 at a. Joining at b leaves
  // one string, so there is no second pair to join at a, which stays independent as the corner
  // where the loop closes.
  EXPECT_EQ(merges, 1);
  ASSERT_EQ(strings.Size(), 1);
  EXPECT_EQ(EdgeCount(strings[0]), 3);
  EXPECT_EQ(b->Inquire_OwningTopology(), strings[0]);
  EXPECT_TRUE(a->Inquire_IndependentBoundary());
}

TEST(CurvedString, MergingAChainLeavesNoDeletedStringInTheList)
{
  // Four collinear strings end to end, listed out of order and one of them twice.
  CurvedWireScene scene;
  std::vector<CurvedVertex*> v;
  for (int i = 0; i < 5; i++)
    v.push_back(scene.Vertex(Vector3D(i, 0.0, 0.0)));
  std::vector<CurvedString*> s;
  for (int i = 0; i < 4; i++)
    s.push_back(scene.Strung({CurvedWireScene::Segment(v[i], v[i + 1])}));
  EntityList<CurvedString> strings;
  // Neighbours in this list, such as strings 2 and 0, need not share a vertex, so merging cannot
  // rely on the list order. The repeated string 2 gives a second entry that would dangle if its
  // string were absorbed and just one entry were updated.
  for (int i : {2, 0, 3, 1, 2})
    strings.Append(s[i]);
  int merges = 0;
  bool changed = false;
  EXPECT_EQ(CurvedString::Merge_AtCommonVertices(strings, 5.0, &merges, &changed), Error::No_errors);
  // Joining four strings into one takes three merges; the duplicate entry must not be counted as
  // another.
  EXPECT_EQ(merges, 3);
  EXPECT_TRUE(changed);
  EXPECT_EQ(scene.StringCount(), 1);
  // Has to come before strings[0] is used below, because a deleted string must not be asked for
  // its edges.
  EXPECT_TRUE(AllAlive(scene.model, strings));
  // The size is not fixed at 1: what counts is that the entries left name the living string, not
  // how often they do so.
  ASSERT_GE(strings.Size(), 1);
  EXPECT_EQ(EdgeCount(strings[0]), 4);
  for (int i = 1; i < 4; i++)
    EXPECT_EQ(v[i]->Inquire_OwningTopology(), strings[0]) << i;
  // Merging what is left again changes nothing and keeps every entry alive.
  EXPECT_EQ(CurvedString::Merge_AtCommonVertices(strings, 5.0, &merges, &changed), Error::No_errors);
  EXPECT_EQ(merges, 0);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(AllAlive(scene.model, strings));
}

TEST(CurvedString, MergingFirstTurnsSmoothCornersBackIntoInteriorVertices)
{
  CurvedWireScene scene;
  std::vector<CurvedVertex*> v;
  CurvedString* const string = scene.Chain(Bent(4.0), false, &v);
  // Turns the middle vertex into a corner inside the string. Its bending of 4 lies below the limit
  // of 5 used for merging, so the corner is one that merging may remove.
  ASSERT_EQ(v[1]->Assign_IndependentBoundary(false), Error::No_errors);
  EntityList<CurvedString> strings;
  strings.Append(string);
  int merges = -1;
  bool changed = false;
  EXPECT_EQ(CurvedString::Merge_AtCommonVertices(strings, 5.0, &merges, &changed), Error::No_errors);
  // There is just one string, so nothing can be joined, yet the corner goes back to being an
  // interior vertex. The changed flag covers that step too and may be true with zero merges.
  EXPECT_EQ(merges, 0);
  EXPECT_TRUE(changed);
  EXPECT_EQ(v[1]->Inquire_OwningTopology(), string);
}

TEST(CurvedString, SharedCurveIsListedOnce)
{
  CurvedWireScene scene;
  CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* b = scene.Vertex(Vector3D(0.5, 0.0, 0.0));
  CurvedVertex* c = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
  CurvedVertex* d = scene.Vertex(Vector3D(1.0, 1.0, 0.0));
  // One line from a to c carries two edges: the first uses the range 0 to 0.5 and ends at b, the
  // second goes on from 0.5 to 1.
  RQ::Line* const line = CurvedWireScene::Line(a->Inquire_Point(), c->Inquire_Point());
  Interval const low(0.0, 0.5);
  Interval const high(0.5, 1.0);
  CurvedEdge* first = CurvedWireScene::Edge(nullptr, a, b, line, 0, &low);
  CurvedEdge* second = CurvedWireScene::Edge(nullptr, b, c, line, 0, &high);
  CurvedEdge* third = CurvedWireScene::Segment(c, d);
  CurvedString* const string = scene.Strung({first, second, third});
  EntityList<RQ::Curve> curves;
  // The line is already in the list before the call. The result must still have two entries, the
  // line once and the third edge's own curve, so neither the old entry nor the second edge adds a
  // repeat.
  curves.Append(line);
  EXPECT_EQ(string->Inquire_Curves(&curves), Error::No_errors);
  ASSERT_EQ(curves.Size(), 2);
  EXPECT_EQ(curves[0], line);
  EXPECT_EQ(curves[1], third->Inquire_Curve(nullptr));
}

TEST(CurvedString, IntegrityCheckOfEmptyAndBrokenStrings)
{
  CurvedWireScene scene;
  CurvedString* empty = nullptr;
  ASSERT_EQ(CurvedString::Op_Create(scene.model, &empty), Error::No_errors);
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  {
    // The inner block ends this recorder before the next check, so the warning count covers the
    // empty string alone.
    RQTest::RecordingErrorHandler log;
    // A string without edges is allowed: it draws a warning, while the return value and the error
    // list stay free of errors.
    EXPECT_EQ(empty->Check_Integrity(0, &errors), Error::No_errors);
    std::vector<std::string> const warnings = log.Texts("warning");
    ASSERT_EQ(warnings.size(), 1u);
    // A find from the back limited to position 0 tests for a prefix. The text between the prefix
    // and the ending is left open.
    EXPECT_EQ(warnings[0].rfind("Curved String ", 0), 0u);
    EXPECT_NE(warnings[0].find(" contains no Edges!\n"), std::string::npos);
  }
  EXPECT_EQ(errors.Size(), 0);
  // Two edges that run against each other: end meets end.
  CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
  CurvedVertex* c = scene.Vertex(Vector3D(2.0, 0.0, 0.0));
  // The edges run from a to b and from c to b. They share b, so they can be strung together, but
  // the end of the first is not the start of the second, which is what the check demands.
  CurvedString* const against = scene.Strung({CurvedWireScene::Segment(a, b), CurvedWireScene::Segment(c, b)});
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(against->Check_Integrity(0, nullptr), Error::Invalid_topology);
  std::vector<std::string> const logged = log.Texts("error");
  // Searches for the message among the logged errors, so other errors may stand beside it.
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "INTERNAL ERROR:  CurvedString::Check_Integrity:  Sequential Edges must have common Vertices!\n"),
            logged.end());
}

TEST(CurvedString, RecordsOfTheCubeWireFrameReadBack)
{
  // The export road: one empty string per side, the side's edge made in it.
  RQTest::CurvedCubeWireFrame const cube([](RQ::CurvedModel* model, int) {
    CurvedString* string = nullptr;
    EXPECT_EQ(CurvedString::Op_Create(model, &string), Error::No_errors);
    return string;
  });
  varntest::ScratchFolder const folder("rq_curved_string");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii);
    RQ::CurvedModel* read = nullptr;
    // The model, the twelve lines and the four trimmed curves of the z sides.
    RQTest::Write_AndReadBack(cube.model, folder.file(ascii ? "cube.xml" : "cube.bin"), ascii, &read, 17);
    ASSERT_NE(read, nullptr);
    EntityList<RQ::String> strings;
    read->Inquire_Strings(&strings, nullptr);
    ASSERT_EQ(strings.Size(), 12);
    for (int i = 0; i < strings.Size(); i++)
    {
      CurvedString const* const string = CurvedString::Downcast(strings[i]);
      ASSERT_NE(string, nullptr);
      EXPECT_STREQ(string->Inquire_Description(), "Curved String");
      EntityList<RQ::Edge> edges;
      string->Inquire_Edges(&edges, nullptr);
      ASSERT_EQ(edges.Size(), 1);
      EXPECT_EQ(edges[0]->Inquire_String(), string);
      EXPECT_NE(CurvedEdge::Downcast(edges[0]), nullptr);
      EntityList<RQ::Curve> curves;
      EXPECT_EQ(string->Inquire_Curves(&curves), Error::No_errors);
      // The z sides, whose curves are trimmed, also answer with one curve: the trimmed curve and
      // the line beneath it are not listed as two.
      EXPECT_EQ(curves.Size(), 1);
    }
    // The read model belongs to this pass of the loop; the cube itself is used again for the
    // second format.
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

TEST(CurvedString, CopyOfTheModelHasStringsOfItsOwn)
{
  CurvedWireScene scene;
  std::vector<CurvedVertex*> v;
  CurvedString* const string =
    scene.Chain({Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), Vector3D(1.0, 1.0, 0.0)}, false, &v);
  RQ::CurvedModel* const copy = RQ::CurvedModel::Downcast(scene.model->Copy(false));
  ASSERT_NE(copy, nullptr);
  EntityList<RQ::String> strings;
  copy->Inquire_Strings(&strings, nullptr);
  ASSERT_EQ(strings.Size(), 1);
  CurvedString const* const copied = CurvedString::Downcast(strings[0]);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, string);
  EXPECT_EQ(copied->Inquire_Model(), copy);
  EntityList<CurvedEdge> edges;
  copied->Inquire_SortedEdges(&edges, nullptr);
  ASSERT_EQ(edges.Size(), 2);
  // Checks that the links inside the copy lead to the copy. An edge still pointing at the source
  // string or model would be left dangling once either model is deleted.
  for (int i = 0; i < edges.Size(); i++)
  {
    EXPECT_EQ(edges[i]->Inquire_String(), copied);
    EXPECT_EQ(edges[i]->Inquire_Model(), copy);
  }
  // The end of the first sorted edge is the counterpart of v[1]: another vertex at the same place,
  // x = 1, owned by the copied string just as v[1] is owned by the original.
  CurvedVertex const* const joint = CurvedVertex::Downcast(edges[0]->Inquire_EndVertex());
  ASSERT_NE(joint, nullptr);
  EXPECT_NE(joint, v[1]);
  EXPECT_EQ(joint->Inquire_OwningTopology(), copied);
  EXPECT_EQ(joint->Inquire_Point().X(), 1.0);
  // The copy is deleted first and the scene still deletes its own model afterwards, so the two
  // must not share anything that either one deletes.
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

TEST(CurvedString, SeparationStoppedByAVertexOfThreeStringsStillCutsAtTheListedOnes)
{
  // The export road leaves every corner of the cube recorded as inside a string, though
  // three strings end there.
  RQTest::CurvedCubeWireFrame const cube([](RQ::CurvedModel* model, int) {
    CurvedString* string = nullptr;
    EXPECT_EQ(CurvedString::Op_Create(model, &string), Error::No_errors);
    return string;
  });
  int const start = RQTest::CurvedCubeWireFrame::Sides[0][0];
  int const end = RQTest::CurvedCubeWireFrame::Sides[0][1];
  // Dimension 1 stands for an owning string. Both ends of the side must start in this state, or
  // the independence checked further down would prove nothing.
  ASSERT_EQ(cube.corners[start]->Inquire_OwningTopologyDimension(), 1);
  ASSERT_EQ(cube.corners[end]->Inquire_OwningTopologyDimension(), 1);
  CurvedString* const side = CurvedString::Downcast(cube.edges[0]->Inquire_String());
  ASSERT_NE(side, nullptr);
  EntityList<CurvedString> made;
  bool separated = false;
  // An error does not mean that nothing was changed: the call fails, yet both ends of the side are
  // made independent and the flag reports it. Callers have to read the flag even after a failure.
  EXPECT_EQ(side->Separate_AtSharpVertices(30.0, &made, &separated), Error::Invalid_topology);
  EXPECT_TRUE(separated);
  // The side is a single edge, so freeing its two ends leaves no piece to split off.
  EXPECT_EQ(made.Size(), 0);
  EXPECT_TRUE(cube.corners[start]->Inquire_IndependentBoundary());
  EXPECT_TRUE(cube.corners[end]->Inquire_IndependentBoundary());
  // The other corners are not this string's and stay as they were.
  for (int i = 0; i < 8; i++)
  {
    if (i == start || i == end)
      continue;
    EXPECT_EQ(cube.corners[i]->Inquire_OwningTopologyDimension(), 1) << i;
  }
}
