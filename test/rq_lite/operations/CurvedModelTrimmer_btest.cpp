// Tests of the model trimmer: one coedge against a tool face (in, on, out, coincident faces
// of both orientations) and against a tool edge, the face lists of a column cut by hand at
// its middle and mapped to a tool plane, the trims that keep one side, an untouched shell,
// a slit region, the trim that removes everything, a missing partner, the separation of
// listed faces (on their own, together, a void) and the faces moved out of their sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityMapper.h"
#include "rq/operations/CurvedModelTrimmer.h"
#include "rq/operations/OperationsServices.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/curved/CurvedCubeSolid.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurvedTrimScenes.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::SetClassification;
using RQ::Vector3D;
using RQTest::ColumnBox;
using RQTest::ColumnFaces;
using RQTest::ColumnScene;
using RQTest::FaceSet;
using RQTest::Model_FaceSet;
using RQTest::ModelKeeper;
using RQTest::ToolFace;

namespace
{

// The unit column [0,1]^2 x [0,2], cut at z = 1.
ColumnBox const UnitColumn{0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 2.0, false};

// The coedge of the face on the edge.
CurvedCoedge* Coedge_OfFace(CurvedEdge const* edge, CurvedFace const* face)
{
  CurvedCoedge* const first = CurvedCoedge::Downcast(edge->Inquire_FirstCoedge());
  CurvedCoedge* c = first;
  do
  {
    if (c->Inquire_Face() == face)
      return c;
    c = c->Inquire_NextAroundEdge();
  } while (c && c != first);
  return nullptr;
}

// A many-valued mapper pairing each listed edge with the tool topology, as an imprint that
// is not mutual leaves it.
std::unique_ptr<EntityMapper> Mapper_ToTopology(std::vector<CurvedEdge*> const& edges, RQ::Topology const* tool)
{
  auto mapper = std::make_unique<EntityMapper>(true, false);
  for (CurvedEdge* edge : edges)
    EXPECT_TRUE(mapper->Add_Mapping(edge, tool, false));
  return mapper;
}

bool Ends_With(std::string const& text, std::string const& tail)
{
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int Model_FaceCount(CurvedModel const* model)
{
  return static_cast<int>(Model_FaceSet(model).size());
}

// ---- One coedge against a tool face ----

struct FaceCase
{
  char const* name;
  Vector3D origin;
  Vector3D normal;
  unsigned char sense;
  SetClassification lower; // the coedge of the lower side face on the cut
  SetClassification upper; // the coedge of the upper side face
};

// The cut edge of the y = 0 side (outward normal -y) between the lower and the upper face.
FaceCase const FaceCases[] = {
  {"PlaneUp", Vector3D(0, 0, 1), Vector3D(0, 0, 1), 0, RQ::SetClassification_In, RQ::SetClassification_Out},
  {"PlaneDown", Vector3D(0, 0, 1), Vector3D(0, 0, -1), 0, RQ::SetClassification_Out, RQ::SetClassification_In},
  {"PlaneUpReversedFace", Vector3D(0, 0, 1), Vector3D(0, 0, 1), 1, RQ::SetClassification_Out,
   RQ::SetClassification_In},
  {"CoincidentSameOrientation", Vector3D(0, 0, 0), Vector3D(0, -1, 0), 0, RQ::SetClassification_On,
   RQ::SetClassification_On},
  {"CoincidentOppositeOrientation", Vector3D(0, 0, 0), Vector3D(0, 1, 0), 0, RQ::SetClassification_On,
   RQ::SetClassification_On},
  // A tool plane far off the edge: its normal at the projected point decides.
  {"PlaneUpFarBelow", Vector3D(5, 7, -3), Vector3D(0, 0, 1), 0, RQ::SetClassification_In,
   RQ::SetClassification_Out},
};

class CoedgeAgainstFace : public testing::TestWithParam<FaceCase>
{
};

TEST_P(CoedgeAgainstFace, ClassifiesBothCoedgesOfTheCut)
{
  FaceCase const& c = GetParam();
  ModelKeeper keeper;
  ColumnScene scene({UnitColumn});
  ColumnFaces const& column = scene.columns[0];
  CurvedFace* const tool = ToolFace(keeper, c.origin, c.normal, c.sense);
  CurvedEdge* const cut = column.ring[0];
  CurvedCoedge* const lower = Coedge_OfFace(cut, column.lower[1]);
  CurvedCoedge* const upper = Coedge_OfFace(cut, column.upper[1]);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(CurvedModelTrimmer::CurvedTopology_Classify_Coedge(tool, lower), c.lower);
  EXPECT_EQ(CurvedModelTrimmer::CurvedTopology_Classify_Coedge(tool, upper), c.upper);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoedgeAgainstFace, testing::ValuesIn(FaceCases),
                         [](testing::TestParamInfo<FaceCase> const& info) { return std::string(info.param.name); });

// Other topology than a face or an edge is reported and counts as inside.
TEST(CurvedModelTrimmer, CoedgeAgainstOtherTopologyIsReportedAndInside)
{
  ColumnScene scene({UnitColumn});
  ColumnFaces const& column = scene.columns[0];
  CurvedCoedge* const coedge = Coedge_OfFace(column.ring[0], column.upper[1]);
  RQ::Vertex* const vertex = column.ring[0]->Inquire_StartVertex();
  RQTest::RecordingErrorHandler handler;
  EXPECT_EQ(CurvedModelTrimmer::CurvedTopology_Classify_Coedge(vertex, coedge), RQ::SetClassification_In);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::string("INTERNAL ERROR:  CurvedModelTrimmer::CurvedTopology_Classify_Coedge:  "
                                   "Unexpected Topology (") +
                         vertex->Inquire_Description() + ")!\n");
}

// ---- One coedge against a tool edge ----

struct EdgeCase
{
  char const* name;
  Vector3D direction; // where the model's face leaves the edge
  SetClassification expected;
};

// The tool is the unit cube; its edge along x at y = z = 0 has the cube's material towards
// +y and +z.
EdgeCase const EdgeCases[] = {
  {"IntoTheCube", Vector3D(0, 1, 1), RQ::SetClassification_In},
  {"AwayFromTheCube", Vector3D(0, -1, -1), RQ::SetClassification_Out},
  {"BelowTheCube", Vector3D(0, 1, -1), RQ::SetClassification_Out},
  {"BesideTheCube", Vector3D(0, -1, 1), RQ::SetClassification_Out},
  {"OnTheBottomFace", Vector3D(0, 1, 0), RQ::SetClassification_On},
};

class CoedgeAgainstEdge : public testing::TestWithParam<EdgeCase>
{
};

TEST_P(CoedgeAgainstEdge, PlacesTheFaceInTheToolEdgesRing)
{
  EdgeCase const& c = GetParam();
  RQTest::CurvedCubeSolid cube;
  CurvedEdge* const toolEdge = cube.Edge(0, 1);
  Vector3D d = c.direction;
  d *= 1.0 / d.Magnitude();
  Vector3D const a(0, 0, 0), b(1, 0, 0);
  Vector3D bd = b, ad = a;
  bd += d;
  ad += d;
  for (bool forward : {true, false})
  {
    SCOPED_TRACE(forward ? "edge along +x" : "edge along -x");
    RQTest::CurvedPlanarFaceScene one({a, b, bd, ad});
    // The same face, its edge made from either end.
    if (!forward)
      one.Edge(1, 0);
    CurvedFace* const face = one.Face({0, 1, 2, 3});
    ASSERT_NE(face, nullptr);
    CurvedCoedge* const coedge = Coedge_OfFace(one.Edge(0, 1), face);
    ASSERT_NE(coedge, nullptr);
    RQTest::RecordingErrorHandler quiet;
    EXPECT_EQ(CurvedModelTrimmer::CurvedTopology_Classify_Coedge(toolEdge, coedge), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CoedgeAgainstEdge, testing::ValuesIn(EdgeCases),
                         [](testing::TestParamInfo<EdgeCase> const& info) { return std::string(info.param.name); });

// ---- Face lists of the hand-cut column ----

class ClassifiedColumn : public testing::Test
{
protected:
  ClassifiedColumn() : scene({UnitColumn}), column(scene.columns[0])
  {
    scene.Finish();
    model = scene.Take_Model(keeper);
    // The tool plane at the cut, its normal up: the tool lies below the cut.
    tool = ToolFace(keeper, Vector3D(0, 0, 1), Vector3D(0, 0, 1), 0, &toolModel);
    mapper = Mapper_ToTopology(column.ring, tool);
  }

  ModelKeeper keeper;
  ColumnScene scene;
  ColumnFaces column;
  CurvedModel* model = nullptr;
  CurvedModel* toolModel = nullptr;
  CurvedFace* tool = nullptr;
  std::unique_ptr<EntityMapper> mapper;
};

TEST_F(ClassifiedColumn, LowerHalfInsideUpperHalfOutside)
{
  EntityList<CurvedFace> outside, inside, unreached;
  ASSERT_EQ(CurvedModelTrimmer::Model_Classify_Faces(model, mapper.get(), true, &outside, &inside, &unreached),
            Error::No_errors);
  EXPECT_EQ(FaceSet(inside), FaceSet(column.lower));
  EXPECT_EQ(FaceSet(outside), FaceSet(column.upper));
  EXPECT_EQ(unreached.Size(), 0);
}

// The tool's side of a mapper that holds no tool edges: every tool face is unreached and a
// trimmed tool is listed unchanged.
TEST_F(ClassifiedColumn, ToolWithoutMappedEdgesIsUnreachedAndListedUnchanged)
{
  EntityList<CurvedFace> outside, inside, unreached;
  ASSERT_EQ(CurvedModelTrimmer::Model_Classify_Faces(toolModel, mapper.get(), false, &outside, &inside, &unreached),
            Error::No_errors);
  EXPECT_EQ(outside.Size(), 0);
  EXPECT_EQ(inside.Size(), 0);
  ASSERT_EQ(unreached.Size(), 1);
  EXPECT_EQ(unreached[0], tool);

  EntityList<CurvedModel> kept, toolKept;
  ASSERT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, toolModel, mapper.get(), false, false, true, true, false,
                                                      &kept, &toolKept),
            Error::No_errors);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(kept[0], model);
  ASSERT_EQ(toolKept.Size(), 1);
  EXPECT_EQ(toolKept[0], toolModel);
  EXPECT_EQ(Model_FaceCount(model), 10);
}

struct TrimCase
{
  char const* name;
  bool keepInside;
};

class TrimmedColumn : public ClassifiedColumn, public testing::WithParamInterface<TrimCase>
{
};

// Trimming keeps exactly the faces of the chosen side, in one model, and deletes the
// others.
TEST_P(TrimmedColumn, KeepsOneSide)
{
  bool const keepInside = GetParam().keepInside;
  std::set<CurvedFace*> const expected = FaceSet(keepInside ? column.lower : column.upper);
  EntityList<CurvedModel> kept, toolKept;
  ASSERT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, toolModel, mapper.get(), true, keepInside, false, false,
                                                      false, &kept, &toolKept),
            Error::No_errors);
  keeper.Keep(kept);
  EXPECT_EQ(toolKept.Size(), 0);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(Model_FaceSet(kept[0]), expected);
  EXPECT_EQ(kept[0]->Check_Integrity(0, nullptr), Error::No_errors);
  // The tool did not take part.
  EXPECT_EQ(Model_FaceCount(toolModel), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimmedColumn, testing::Values(TrimCase{"KeepInside", true}, TrimCase{"KeepOutside", false}),
                         [](testing::TestParamInfo<TrimCase> const& info) { return std::string(info.param.name); });

// Without trimming the model is listed unchanged, and a tool that takes part without being
// classified too.
TEST_F(ClassifiedColumn, UntrimmedModelsAreListedUnchanged)
{
  EntityList<CurvedModel> kept, toolKept;
  toolKept.Append(model); // cleared on entry
  ASSERT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, toolModel, mapper.get(), false, true, true, false, false,
                                                      &kept, &toolKept),
            Error::No_errors);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(kept[0], model);
  ASSERT_EQ(toolKept.Size(), 1);
  EXPECT_EQ(toolKept[0], toolModel);
  EXPECT_EQ(Model_FaceCount(model), 10);
}

// An edge whose partner is missing, or is no topology: 3074 with the message, nothing
// trimmed, both models listed unchanged.
TEST_F(ClassifiedColumn, MissingPartnerListsBothModelsUnchanged)
{
  for (bool noTopology : {false, true})
  {
    SCOPED_TRACE(noTopology ? "partner is a curve" : "partner removed");
    RQ::Line* line = nullptr;
    ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(1, 0, 0), 0.0, &line), Error::No_errors);
    CurvedEdge* const edge = column.ring[2];
    if (noTopology)
    {
      ASSERT_TRUE(mapper->Add_Mapping(edge, line, false));
    }
    ASSERT_TRUE(mapper->Remove_Mapping(edge, tool));

    RQTest::RecordingErrorHandler handler;
    EntityList<CurvedModel> kept, toolKept;
    EXPECT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, toolModel, mapper.get(), true, false, true, false, false,
                                                        &kept, &toolKept),
              Error::Invalid_topology);
    ASSERT_EQ(kept.Size(), 1);
    EXPECT_EQ(kept[0], model);
    ASSERT_EQ(toolKept.Size(), 1);
    EXPECT_EQ(toolKept[0], toolModel);
    EXPECT_EQ(Model_FaceCount(model), 10);

    // The texts callers read, around the addresses they name.
    std::vector<std::string> const errors = handler.Texts("error");
    ASSERT_EQ(errors.size(), noTopology ? 2u : 1u);
    if (noTopology)
    {
      EXPECT_EQ(errors[0].rfind("EntityMapper::Map_Entity:  Unexpected mapped Entity ", 0), 0u) << errors[0];
      std::string const tail = std::string(" (") + line->Inquire_Description() + ") - expecting " +
                               RQ::Topology::Static_ClassID().Inquire_Description() + "!\n";
      EXPECT_TRUE(Ends_With(errors[0], tail)) << errors[0];
    }
    std::string const& last = errors.back();
    EXPECT_EQ(last.rfind("INTERNAL ERROR:  CurvedModelTrimmer::Model_Classify_Faces:  Cannot find curved Topology "
                         "paired with CurvedEdge ",
                         0),
              0u)
      << last;
    EXPECT_TRUE(Ends_With(last, "!\n")) << last;
    // Back to the pair of the fixture.
    if (noTopology)
    {
      EXPECT_TRUE(mapper->Remove_Mapping(edge, line));
    }
    ASSERT_TRUE(mapper->Add_Mapping(edge, tool, false));
    EXPECT_EQ(line->Delete(), Error::No_errors);
  }
}

} // namespace
