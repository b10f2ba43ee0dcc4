// Tests of the mesh model trimmer on small scenes with pairing maps built by hand: the one
// point test of a part no paired edge touches, faces reached from both sides, a point on
// the other model's boundary, the trimming of two boxes touching face to face by each
// Boolean's flags (and their assembly), and the checks of the map's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "MeshBoxTestModels.h"
#include "MeshTestChecks.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/mesh/MeshModelTrimmer.h"
#include "rq/base/SetClassification.h"
#include "rq/object/EntityMapper.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Error;
using RQ::MeshFace;
using RQ::MeshModel;
using RQ::Vector3D;
using RQTest::Add_Box;
using RQTest::ModelKeeper;

class MeshModelTrimmerTest : public ::testing::Test
{
protected:
  void SetUp() override { RQ::CMeshServices::Install(); }
};

struct Lists
{
  RQ::EntityList<MeshFace> outside, inside, on, unsure;
};

Error Classify(MeshModel const* model, MeshModel const* other, RQ::EntityMapper const& map, Lists& lists)
{
  return MeshModelTrimmer::Model_Classify_Faces(model, other, &map, true, &lists.outside, &lists.inside, &lists.on,
                                                &lists.unsure);
}

bool Contains(std::vector<std::string> const& texts, std::string const& text)
{
  for (std::string const& t : texts)
    if (t.find(text) != std::string::npos)
      return true;
  return false;
}

// A part of the target that no paired edge touches goes as a whole to the side of the
// centroid of its first face's first edge, (0, 0.5, 0) for the box [0, 1]^3, however much
// of the part lies on the other side.
TEST_F(MeshModelTrimmerTest, UntouchedPartIsClassifiedByOneCentroid)
{
  struct Case
  {
    char const* name;
    Vector3D lo, hi;
    int inside, outside;
  } const cases[] = {
    {"tool around the box", Vector3D(-1, -1, -1), Vector3D(2, 2, 2), 6, 0},
    {"tool over most of the box, not the centroid", Vector3D(0.2, -1, -1), Vector3D(2, 2, 2), 0, 6},
    {"tool over little of the box, the centroid in it", Vector3D(-1, 0.3, -1), Vector3D(0.1, 0.7, 0.1), 6, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ModelKeeper keeper;
    MeshModel* const target = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    MeshModel* const tool = keeper.Keep(RQTest::New_Box(c.lo, c.hi));
    RQ::EntityMapper map(false, false);
    Lists lists;
    ASSERT_EQ(Classify(target, tool, map, lists), Error::No_errors);
    EXPECT_EQ(lists.inside.Size(), c.inside);
    EXPECT_EQ(lists.outside.Size(), c.outside);
    EXPECT_TRUE(lists.on.IsEmpty());
    EXPECT_TRUE(lists.unsure.IsEmpty());
  }
}

// Each connected part has its own point test.
TEST_F(MeshModelTrimmerTest, EachUntouchedPartHasItsOwnPointTest)
{
  ModelKeeper keeper;
  MeshModel* const target = keeper.Keep(RQTest::New_MeshModel());
  RQTest::MeshBox const near = Add_Box(target, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  RQTest::MeshBox const far = Add_Box(target, Vector3D(5, 0, 0), Vector3D(6, 1, 1));
  MeshModel* const tool = keeper.Keep(RQTest::New_Box(Vector3D(-1, -1, -1), Vector3D(2, 2, 2)));
  RQ::EntityMapper map(false, false);
  Lists lists;
  ASSERT_EQ(Classify(target, tool, map, lists), Error::No_errors);
  ASSERT_EQ(lists.inside.Size(), 6);
  ASSERT_EQ(lists.outside.Size(), 6);
  for (int f = 0; f < 6; f++)
  {
    EXPECT_NE(lists.inside.IndexOf(near.faces[f]), -1);
    EXPECT_NE(lists.outside.IndexOf(far.faces[f]), -1);
  }
}

// A fan of four triangles whose spoke from the centre to corner 0 lies in the tool's open
// sheet: the faces on its two sides start inside and outside, and each side reaches every
// face around the fan, so all four are unsure; that is no failure, and trimming keeps them.
TEST_F(MeshModelTrimmerTest, FaceReachedFromBothSidesIsUnsureAndStays)
{
  ModelKeeper keeper;
  MeshModel* const target = keeper.Keep(RQTest::New_MeshModel());
  RQTest::MeshOpenSheet const fan = RQTest::Add_OpenSheet(
    target, {Vector3D(0.5, 0.5, 0), Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)},
    {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
  MeshModel* const tool = keeper.Keep(RQTest::New_MeshModel());
  RQTest::MeshOpenSheet const wall = RQTest::Add_OpenSheet(
    tool, {Vector3D(-1, -1, -1), Vector3D(2, 2, -1), Vector3D(2, 2, 1), Vector3D(-1, -1, 1)}, {{0, 1, 2, 3}});
  RQ::MeshEdge* const spoke = RQTest::EdgeBetween(fan.vertices[0], fan.vertices[1]);
  ASSERT_NE(spoke, nullptr);
  RQ::EntityMapper map(false, false);
  ASSERT_TRUE(map.Add_Mapping(spoke, wall.faces[0], false));

  Lists lists;
  ASSERT_EQ(Classify(target, tool, map, lists), Error::No_errors);
  EXPECT_EQ(lists.unsure.Size(), 4);
  EXPECT_TRUE(lists.inside.IsEmpty());
  EXPECT_TRUE(lists.outside.IsEmpty());

  RQ::EntityList<MeshModel> kept;
  ASSERT_EQ(MeshModelTrimmer::Model_ClassifyAndTrim(target, tool, &map, true, false, false, false, false, &kept,
                                                    nullptr),
            Error::No_errors);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(kept[0], target);
  EXPECT_EQ(RQTest::FaceCount(target), 4);
}

// The point test of the untouched box lands on the tool's face x = 0: every face of the
// part is unsure, the classification fails and trimming removes nothing.
TEST_F(MeshModelTrimmerTest, PointOnTheOtherModelFailsAndTrimsNothing)
{
  ModelKeeper keeper;
  MeshModel* const target = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
  MeshModel* const tool = keeper.Keep(RQTest::New_Box(Vector3D(-1, -1, -1), Vector3D(0, 2, 1)));
  RQ::EntityMapper map(false, false);
  RQTest::RecordingErrorHandler messages;
  Lists lists;
  EXPECT_EQ(Classify(target, tool, map, lists), Error::Invalid_topology);
  EXPECT_EQ(lists.unsure.Size(), 6);
  EXPECT_TRUE(Contains(messages.Texts("error"), "MeshModelTrimmer::Model_Classify_Faces:  MeshFace classified as "
                                                "SetClassification_On, but thought to be off!\n"));

  RQ::EntityList<MeshModel> targets, tools;
  EXPECT_EQ(MeshModelTrimmer::Model_ClassifyAndTrim(target, tool, &map, true, false, true, true, false, &targets,
                                                    &tools),
            Error::Invalid_topology);
  ASSERT_EQ(targets.Size(), 1);
  ASSERT_EQ(tools.Size(), 1);
  EXPECT_EQ(targets[0], target);
  EXPECT_EQ(tools[0], tool);
  EXPECT_EQ(RQTest::FaceCount(target), 6);
  EXPECT_EQ(RQTest::FaceCount(tool), 6);
}

// The boxes [0, 1]^3 and [1, 2] x [0, 1]^2 touch face to face at x = 1 with opposite
// orientations; the map pairs the two touching faces, their edges and their corners, as an
// imprint with the tool imprinted too would.
struct TouchingBoxes
{
  ModelKeeper keeper;
  MeshModel* target = nullptr;
  MeshModel* tool = nullptr;
  RQ::EntityMapper map{false, false};

  TouchingBoxes()
  {
    target = keeper.Keep(RQTest::New_MeshModel());
    tool = keeper.Keep(RQTest::New_MeshModel());
    RQTest::MeshBox const a = Add_Box(target, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
    RQTest::MeshBox const b = Add_Box(tool, Vector3D(1, 0, 0), Vector3D(2, 1, 1));
    // The corners at x = 1 of each box, in the order of the target's right face.
    int const targetCorners[4] = {1, 2, 6, 5};
    int const toolCorners[4] = {0, 3, 7, 4};
    for (int i = 0; i < 4; i++)
    {
      int const j = (i + 1) % 4;
      EXPECT_TRUE(map.Add_Mapping(a.vertices[targetCorners[i]], b.vertices[toolCorners[i]], false));
      EXPECT_TRUE(map.Add_Mapping(RQTest::EdgeBetween(a.vertices[targetCorners[i]], a.vertices[targetCorners[j]]),
                                  RQTest::EdgeBetween(b.vertices[toolCorners[i]], b.vertices[toolCorners[j]]),
                                  false));
    }
    EXPECT_TRUE(map.Add_Mapping(a.faces[5], b.faces[4], false));
  }
};

// Union drops the touching faces from both boxes (they face each other); intersection
// keeps nothing, so both boxes go; subtraction keeps the target's opposite coincident face
// and the tool keeps nothing.
TEST_F(MeshModelTrimmerTest, TouchingFacesByBooleanFlags)
{
  struct Case
  {
    char const* name;
    bool keepTargetInside, keepToolInside;
    int targetFaces, toolFaces; // -1: no model listed
  } const cases[] = {
    {"union", false, false, 5, 5},
    {"intersection", true, true, -1, -1},
    {"subtraction", false, true, 6, -1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TouchingBoxes scene;
    RQ::EntityList<MeshModel> targets, tools;
    ASSERT_EQ(MeshModelTrimmer::Model_ClassifyAndTrim(scene.target, scene.tool, &scene.map, true, c.keepTargetInside,
                                                      true, true, c.keepToolInside, &targets, &tools),
              Error::No_errors);
    scene.keeper.Keep(targets);
    scene.keeper.Keep(tools);
    ASSERT_EQ(targets.Size(), c.targetFaces < 0 ? 0 : 1);
    ASSERT_EQ(tools.Size(), c.toolFaces < 0 ? 0 : 1);
    if (c.targetFaces >= 0)
    {
      EXPECT_EQ(RQTest::FaceCount(targets[0]), c.targetFaces);
    }
    if (c.toolFaces >= 0)
    {
      EXPECT_EQ(RQTest::FaceCount(tools[0]), c.toolFaces);
    }
  }
}

// The union's kept parts assemble, glued along the paired edges, into one closed box of
// volume 2.
TEST_F(MeshModelTrimmerTest, UnionOfTouchingBoxesAssemblesIntoOneBox)
{
  TouchingBoxes scene;
  RQ::EntityList<MeshModel> targets, tools;
  ASSERT_EQ(MeshModelTrimmer::Model_ClassifyAndTrim(scene.target, scene.tool, &scene.map, true, false, true, true,
                                                    false, &targets, &tools),
            Error::No_errors);
  RQ::EntityList<MeshModel> pieces = targets;
  pieces += tools;
  RQ::EntityList<MeshModel> out;
  ASSERT_EQ(MeshModelTrimmer::Model_Assemble(pieces, &scene.map, out), Error::No_errors);
  ASSERT_EQ(out.Size(), 1);
  scene.keeper.Keep(out);
  EXPECT_EQ(RQTest::FaceCount(out[0]), 10);
  EXPECT_NEAR(RQTest::Volume(out[0]), 2.0, 1e-12);
  RQTest::Expect_Sound(out[0]);
}

// A box held as a cavity inside a bigger box's region: listing the cavity's faces (and not
// those of the region's outer shell) takes the inner shell out into a model of its own,
// which ends in the separated output.
TEST_F(MeshModelTrimmerTest, ListedInnerShellIsSeparated)
{
  ModelKeeper keeper;
  MeshModel* const model = keeper.Keep(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(4, 4, 4)));
  MeshModel* const inner = RQTest::New_MeshModel();
  RQTest::MeshBox const cavity = Add_Box(inner, Vector3D(1, 1, 1), Vector3D(2, 2, 2));
  ASSERT_EQ(model->Op_Add_Interior_Shell(RQTest::FiniteRegion(model), inner), Error::No_errors);
  RQ::EntityList<MeshFace> listed;
  for (MeshFace* face : cavity.faces)
    listed.Append(face);
  RQ::EntityList<MeshModel> remaining, separated;
  ASSERT_EQ(MeshModelTrimmer::Model_Separate_ListedFaces(model, &listed, false, &remaining, &separated),
            Error::No_errors);
  keeper.Keep(remaining);
  keeper.Keep(separated);
  ASSERT_EQ(remaining.Size(), 1);
  ASSERT_EQ(separated.Size(), 1);
  EXPECT_EQ(RQTest::FaceCount(remaining[0]), 6);
  EXPECT_EQ(RQTest::FaceCount(separated[0]), 6);
  EXPECT_EQ(cavity.faces[0]->Inquire_Model(), separated[0]);
  EXPECT_NEAR(RQTest::Volume(remaining[0]), 64.0, 1e-9);
}

// Listed faces of two sheets leave their sheets: each listed face here ends alone in a
// sheet, the unlisted faces of a sheet stay together, and each new sheet is reported.
TEST_F(MeshModelTrimmerTest, ListedFacesLeaveTheirSheets)
{
  ModelKeeper keeper;
  MeshModel* const model = keeper.Keep(RQTest::New_MeshModel());
  RQTest::MeshBox const a = Add_Box(model, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  RQTest::MeshBox const b = Add_Box(model, Vector3D(3, 0, 0), Vector3D(4, 1, 1));
  RQ::EntityList<MeshFace> listed;
  listed.Append(a.faces[1]);
  listed.Append(b.faces[0]);
  listed.Append(b.faces[1]);
  RQ::EntityList<RQ::MeshSheet> made;
  ASSERT_EQ(MeshModelTrimmer::Faces_Separate_FromSheets(&listed, &made), Error::No_errors);
  EXPECT_EQ(made.Size(), 3);
  int sheets = 0;
  model->Inquire_Sheets(nullptr, &sheets);
  EXPECT_EQ(sheets, 5);
  for (int i = 0; i < listed.Size(); i++)
  {
    int faces = 0;
    listed[i]->Inquire_Sheet()->Inquire_Faces(nullptr, &faces);
    EXPECT_EQ(faces, 1) << i;
  }
  for (int f = 2; f < 6; f++)
  {
    EXPECT_EQ(a.faces[f]->Inquire_Sheet(), a.faces[0]->Inquire_Sheet()) << f;
    EXPECT_EQ(b.faces[f]->Inquire_Sheet(), b.faces[2]->Inquire_Sheet()) << f;
  }
}

// The sheets made from listed faces of two sheets come in an order that the sheets give,
// not where they lie in memory: the same when other boxes were made and deleted around the
// two (so that the second box's sheet may take memory below the first's).
TEST_F(MeshModelTrimmerTest, ListedFacesLeaveTheirSheetsInAnOrderOfTheSheets)
{
  // Of each made sheet, which box its faces come from, with `gaps` boxes made before the
  // first box and deleted before the second.
  auto made_order = [](int gaps) {
    ModelKeeper keeper;
    MeshModel* const model = keeper.Keep(RQTest::New_MeshModel());
    std::vector<MeshModel*> spare;
    for (int k = 0; k < gaps; k++)
      spare.push_back(RQTest::New_Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1)));
    RQTest::MeshBox const a = Add_Box(model, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
    for (MeshModel* box : spare)
      box->Delete();
    RQTest::MeshBox const b = Add_Box(model, Vector3D(3, 0, 0), Vector3D(4, 1, 1));
    RQ::EntityList<MeshFace> listed;
    listed.Append(a.faces[1]);
    listed.Append(b.faces[1]);
    RQ::EntityList<RQ::MeshSheet> made;
    std::string order;
    if (MeshModelTrimmer::Faces_Separate_FromSheets(&listed, &made) != Error::No_errors)
      return std::string("failed");
    for (int i = 0; i < made.Size(); i++)
    {
      RQ::EntityList<RQ::Face> faces;
      made[i]->Inquire_Faces(&faces, nullptr);
      auto const of = [&faces](RQTest::MeshBox const& box) {
        return !faces.IsEmpty() && std::find(std::begin(box.faces), std::end(box.faces), faces[0]) != std::end(box.faces);
      };
      order += of(a) ? 'a' : of(b) ? 'b' : '?';
    }
    return order;
  };
  std::string const first = made_order(0);
  EXPECT_EQ(first.size(), 2u);
  for (int gaps = 1; gaps <= 4; gaps++)
    EXPECT_EQ(made_order(gaps), first) << gaps << " boxes made and deleted";
}

// Gluing an edge whose vertices are neither shared with nor paired to its partner's is
// refused and changes nothing.
TEST_F(MeshModelTrimmerTest, GluingEdgesWithUnpairedVerticesIsRefused)
{
  ModelKeeper keeper;
  MeshModel* const target = keeper.Keep(RQTest::New_MeshModel());
  MeshModel* const tool = keeper.Keep(RQTest::New_MeshModel());
  RQTest::MeshBox const a = Add_Box(target, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  RQTest::MeshBox const b = Add_Box(tool, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  RQ::MeshEdge* const edge = RQTest::EdgeBetween(a.vertices[0], a.vertices[1]);
  RQ::MeshEdge* const partner = RQTest::EdgeBetween(b.vertices[0], b.vertices[1]);
  RQ::EntityMapper map(false, false);
  ASSERT_TRUE(map.Add_Mapping(edge, partner, false));
  RQTest::RecordingErrorHandler messages;
  EXPECT_EQ(MeshModelTrimmer::Model_Glue_Edges(&map), Error::Invalid_topology);
  std::vector<std::string> const errors = messages.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("INTERNAL ERROR:  MeshModelTrimmer::Edge_Glue_Edge:  Mesh Edge ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(" have Vertices that were not paired!\n"), std::string::npos) << errors[0];
  EXPECT_EQ(RQTest::EdgeBetween(b.vertices[0], b.vertices[1]), partner);
  RQTest::Expect_Sound(target);
  RQTest::Expect_Sound(tool);
}

// A coedge paired with a topology that is neither a face nor an edge: logged, answered as
// inside with no side.
TEST_F(MeshModelTrimmerTest, CoedgePairedWithAVertexIsUnexpected)
{
  ModelKeeper keeper;
  MeshModel* const target = keeper.Keep(RQTest::New_MeshModel());
  RQTest::MeshBox const a = Add_Box(target, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  RQ::MeshCoedge* const coedge = RQ::MeshCoedge::Downcast(a.faces[0]->Inquire_FirstLoop()->Inquire_FirstCoedge());
  ASSERT_NE(coedge, nullptr);
  RQTest::RecordingErrorHandler messages;
  RQ::Topology* side = a.sheet;
  EXPECT_EQ(MeshModelTrimmer::MeshTopology_Classify_Coedge(a.vertices[3], coedge, &side), RQ::SetClassification_In);
  EXPECT_EQ(side, nullptr);
  EXPECT_EQ(messages.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR:  MeshModelTrimmer::MeshTopology_Classify_Coedge:  Unexpected Topology (Mesh Vertex)!\n"});
}

// Two target edges paired with one tool edge: allowed after trimming the target only while
// the tool is not imprinted; with imprintTool the check fails before the tool is touched.
TEST_F(MeshModelTrimmerTest, TwoTargetEdgesOnOneToolEdge)
{
  struct Case
  {
    bool imprintTool;
    Error result;
    int tools;
  } const cases[] = {{false, Error::No_errors, 0}, {true, Error::Invalid_topology, 0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.imprintTool ? "tool imprinted" : "target only");
    ModelKeeper keeper;
    MeshModel* const target = keeper.Keep(RQTest::New_MeshModel());
    MeshModel* const tool = keeper.Keep(RQTest::New_MeshModel());
    RQTest::MeshBox const a = Add_Box(target, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
    RQTest::MeshBox const b = Add_Box(tool, Vector3D(0, 0, 0), Vector3D(1, 1, 1));
    RQ::EntityMapper map(false, false);
    RQ::MeshEdge* const toolEdge = RQTest::EdgeBetween(b.vertices[0], b.vertices[1]);
    RQ::MeshEdge* const first = RQTest::EdgeBetween(a.vertices[0], a.vertices[1]);
    ASSERT_TRUE(map.Add_Mapping(first, toolEdge, false));
    ASSERT_TRUE(map.Add_Mapping(RQTest::EdgeBetween(a.vertices[1], a.vertices[2]), toolEdge, false));

    RQTest::RecordingErrorHandler messages;
    RQ::EntityList<MeshModel> targets, tools;
    EXPECT_EQ(MeshModelTrimmer::Model_ClassifyAndTrim(target, tool, &map, false, false, c.imprintTool, false, false,
                                                      &targets, &tools),
              c.result);
    ASSERT_EQ(targets.Size(), 1);
    EXPECT_EQ(tools.Size(), c.tools);
    std::vector<std::string> const errors = messages.Texts("error");
    if (c.imprintTool)
    {
      EXPECT_TRUE(Contains(errors, "EntityMapper_Check:  Found 2-to-1 mapping for "));
      EXPECT_TRUE(Contains(errors, "INTERNAL ERROR:  MeshModelTrimmer::Model_ClassifyAndTrim:  Invalid mappings "
                                   "after trimming target!\n"));
    }
    else
    {
      EXPECT_TRUE(errors.empty());
    }
  }
}

} // namespace
