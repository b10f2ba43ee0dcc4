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
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySetMarker.h"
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

void PrintTo(FaceCase const& c, std::ostream* out)
{
  *out << c.name;
}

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

void PrintTo(EdgeCase const& c, std::ostream* out)
{
  *out << c.name;
}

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

// Mapped edges of another model (the other tools of an imprint with several) take no
// part in this model's classification.
TEST_F(ClassifiedColumn, EdgesOfOtherModelsAreLeftOut)
{
  ColumnScene other({{5.0, 6.0, 0.0, 1.0, 0.0, 1.0, 2.0, false}});
  for (CurvedEdge* edge : other.columns[0].ring)
    ASSERT_TRUE(mapper->Add_Mapping(edge, tool, false));
  EntityList<CurvedFace> outside, inside, unreached;
  ASSERT_EQ(CurvedModelTrimmer::Model_Classify_Faces(model, mapper.get(), true, &outside, &inside, &unreached),
            Error::No_errors);
  EXPECT_EQ(FaceSet(inside), FaceSet(column.lower));
  EXPECT_EQ(FaceSet(outside), FaceSet(column.upper));
  EXPECT_EQ(unreached.Size(), 0);
  for (CurvedEdge* edge : other.columns[0].ring)
    EXPECT_EQ(mapper->Remove_Entity(edge), 1);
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

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(TrimCase const& c, std::ostream* out)
{
  *out << c.name;
}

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

// With every face-set marker taken, the flood fill cannot run: General_unknown after the
// pool's message, and both models listed unchanged.
TEST_F(ClassifiedColumn, NoFreeMarkerListsBothModelsUnchanged)
{
  RQTest::RecordingErrorHandler handler;
  std::vector<std::unique_ptr<RQ::EntitySet<RQ::Entity>>> taken;
  while (taken.size() <= static_cast<size_t>(RQ::EntitySetMarker::MAX_MARKERS))
  {
    taken.push_back(std::make_unique<RQ::EntitySet<RQ::Entity>>());
    if (taken.back()->Inquire_Marker() == 0)
      break;
  }
  ASSERT_EQ(taken.back()->Inquire_Marker(), 0u);

  EntityList<CurvedModel> kept, toolKept;
  EXPECT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, toolModel, mapper.get(), true, false, true, true, false,
                                                      &kept, &toolKept),
            Error::General_unknown);
  taken.clear();
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(kept[0], model);
  ASSERT_EQ(toolKept.Size(), 1);
  EXPECT_EQ(toolKept[0], toolModel);
  EXPECT_EQ(Model_FaceCount(model), 10);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet markers available (63 used)!\n");
}

// ---- Regions that the cut leaves untouched or does not close ----

// The mapped cut of a column: its ring paired with a tool plane at the middle level whose
// normal points up.
std::unique_ptr<EntityMapper> Mapper_ForRing(ModelKeeper& keeper, ColumnFaces const& column, double z)
{
  return Mapper_ToTopology(column.ring, ToolFace(keeper, Vector3D(0, 0, z), Vector3D(0, 0, 1), 0));
}

std::set<CurvedFace*> Models_FaceSet(EntityList<CurvedModel> const& models)
{
  std::set<CurvedFace*> all;
  for (int i = 0; i < models.Size(); i++)
    all = RQTest::Union(all, Model_FaceSet(models[i]));
  return all;
}

// A solid with a void: the void's shell meets no imprinted edge, is unreached and is kept
// whichever side of the cut is removed.
TEST(CurvedModelTrimmer, UntouchedShellIsUnreachedAndKept)
{
  for (bool keepInside : {true, false})
  {
    SCOPED_TRACE(keepInside ? "keep inside" : "keep outside");
    ModelKeeper keeper;
    ColumnScene scene({{0.0, 3.0, 0.0, 3.0, 0.0, 3.0, 6.0, false}, {1.0, 2.0, 1.0, 2.0, 4.0, 4.5, 5.0, true}});
    scene.Finish();
    CurvedModel* const model = scene.Take_Model(keeper);
    ColumnFaces const& outer = scene.columns[0];
    std::vector<CurvedFace*> const voidFaces = scene.columns[1].All();
    std::unique_ptr<EntityMapper> const mapper = Mapper_ForRing(keeper, outer, 3.0);

    EntityList<CurvedFace> outside, inside, unreached;
    ASSERT_EQ(CurvedModelTrimmer::Model_Classify_Faces(model, mapper.get(), true, &outside, &inside, &unreached),
              Error::No_errors);
    EXPECT_EQ(FaceSet(inside), FaceSet(outer.lower));
    EXPECT_EQ(FaceSet(outside), FaceSet(outer.upper));
    EXPECT_EQ(FaceSet(unreached), FaceSet(voidFaces));

    EntityList<CurvedModel> kept;
    ASSERT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, nullptr, mapper.get(), true, keepInside, false, false,
                                                        false, &kept, nullptr),
              Error::No_errors);
    keeper.Keep(kept);
    EXPECT_EQ(Models_FaceSet(kept), RQTest::Union(FaceSet(keepInside ? outer.lower : outer.upper), FaceSet(voidFaces)));
  }
}

// A slit in the top face paired with a vertical tool plane through it: its two coedges
// disagree, so the upper region is reached from both sides, lands in the unreached list and
// stays, while the lower half is removed.
TEST(CurvedModelTrimmer, SlitRegionIsUnreachedAndStays)
{
  ModelKeeper keeper;
  ColumnScene scene({UnitColumn}, true);
  ColumnFaces const& column = scene.columns[0];
  CurvedEdge* const slit = scene.Edge(8, 12);
  // Both uses of the slit lie in the top face's one loop, running out and back.
  RQ::EntityList<RQ::Coedge> uses;
  slit->Inquire_Coedges(&uses, nullptr);
  ASSERT_EQ(uses.Size(), 2);
  EXPECT_EQ(uses[0]->Inquire_Loop(), uses[1]->Inquire_Loop());
  EXPECT_NE(uses[0]->Inquire_Orientation(), uses[1]->Inquire_Orientation());
  CurvedModel* const model = scene.Take_Model(keeper);
  std::unique_ptr<EntityMapper> const mapper = Mapper_ForRing(keeper, column, 1.0);
  CurvedFace* const across = ToolFace(keeper, Vector3D(0, 0, 2), Vector3D(-1, 1, 0), 0);
  ASSERT_TRUE(mapper->Add_Mapping(slit, across, false));

  EntityList<CurvedFace> outside, inside, unreached;
  ASSERT_EQ(CurvedModelTrimmer::Model_Classify_Faces(model, mapper.get(), true, &outside, &inside, &unreached),
            Error::No_errors);
  EXPECT_EQ(FaceSet(inside), FaceSet(column.lower));
  EXPECT_EQ(outside.Size(), 0);
  EXPECT_EQ(FaceSet(unreached), FaceSet(column.upper));

  EntityList<CurvedModel> kept;
  ASSERT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, nullptr, mapper.get(), true, false, false, false, false,
                                                      &kept, nullptr),
            Error::No_errors);
  keeper.Keep(kept);
  ASSERT_EQ(kept.Size(), 1);
  EXPECT_EQ(Model_FaceSet(kept[0]), FaceSet(column.upper));
}

// A single upright face whose bottom edge lies on a tool plane below it: all of it is
// outside. Keeping the inside removes everything and deletes the model; keeping the
// outside removes nothing and lists it unchanged.
TEST(CurvedModelTrimmer, TrimRemovingEverythingDeletesTheModel)
{
  for (bool keepInside : {true, false})
  {
    SCOPED_TRACE(keepInside ? "keep inside" : "keep outside");
    ModelKeeper keeper;
    RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 1), Vector3D(1, 0, 1), Vector3D(1, 0, 2), Vector3D(0, 0, 2)});
    CurvedFace* const face = scene.Face({0, 1, 2, 3});
    ASSERT_NE(face, nullptr);
    CurvedEdge* const bottom = scene.Edge(0, 1);
    CurvedModel* const model = RQTest::Take_Model(scene, keeper);
    RQ::EntityReference<CurvedModel> const watched(model);
    std::unique_ptr<EntityMapper> const mapper =
      Mapper_ToTopology({bottom}, ToolFace(keeper, Vector3D(0, 0, 1), Vector3D(0, 0, 1), 0));

    EntityList<CurvedModel> kept;
    ASSERT_EQ(CurvedModelTrimmer::Model_ClassifyAndTrim(model, nullptr, mapper.get(), true, keepInside, false, false,
                                                        false, &kept, nullptr),
              Error::No_errors);
    if (keepInside)
    {
      EXPECT_EQ(watched.Get(), nullptr);
      EXPECT_EQ(kept.Size(), 0);
    }
    else
    {
      ASSERT_EQ(kept.Size(), 1);
      EXPECT_EQ(kept[0], model);
      EXPECT_EQ(Model_FaceSet(model), std::set<CurvedFace*>{face});
    }
  }
}

// ---- Separation of listed faces ----

struct SeparateCase
{
  char const* name;
  bool separately;
  int listedModels;
  bool throughModel; // through CurvedModel::Op_Separate_ListedFaces
};

void PrintTo(SeparateCase const& c, std::ostream* out)
{
  *out << c.name;
}

class SeparatedColumn : public testing::TestWithParam<SeparateCase>
{
};

// Two lower side faces that share an edge: on their own each becomes a model; together
// they stay one model. The rest of the column is one model.
TEST_P(SeparatedColumn, ListedFacesBecomeModels)
{
  SeparateCase const& c = GetParam();
  ModelKeeper keeper;
  ColumnScene scene({UnitColumn});
  scene.Finish();
  CurvedModel* const model = scene.Take_Model(keeper);
  ColumnFaces const& column = scene.columns[0];
  EntityList<CurvedFace> faces;
  faces.Append(column.lower[1]);
  faces.Append(column.lower[2]);

  EntityList<CurvedModel> rest, listed;
  Error const status = c.throughModel ? model->Op_Separate_ListedFaces(&faces, c.separately, &rest, &listed)
                                      : CurvedModelTrimmer::Model_Separate_ListedFaces(model, &faces, c.separately,
                                                                                        &rest, &listed);
  ASSERT_EQ(status, Error::No_errors);
  keeper.Keep(rest);
  keeper.Keep(listed);
  ASSERT_EQ(listed.Size(), c.listedModels);
  EXPECT_EQ(Models_FaceSet(listed), FaceSet(faces));
  for (int i = 0; i < listed.Size(); i++)
    EXPECT_EQ(Model_FaceCount(listed[i]), 2 / c.listedModels);
  ASSERT_EQ(rest.Size(), 1);
  std::set<CurvedFace*> others = FaceSet(column.All());
  others.erase(column.lower[1]);
  others.erase(column.lower[2]);
  EXPECT_EQ(Model_FaceSet(rest[0]), others);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeparatedColumn,
                         testing::Values(SeparateCase{"Together", false, 1, false},
                                         SeparateCase{"Separately", true, 2, false},
                                         SeparateCase{"TogetherThroughModel", false, 1, true},
                                         SeparateCase{"SeparatelyThroughModel", true, 2, true}),
                         [](testing::TestParamInfo<SeparateCase> const& info) { return std::string(info.param.name); });

// A solid with a void whose void faces are listed: the void's shell becomes a model of its
// own in the listed list, the outer shell stays in the rest.
TEST(CurvedModelTrimmer, SeparateListedVoidShell)
{
  ModelKeeper keeper;
  ColumnScene scene({{0.0, 3.0, 0.0, 3.0, 0.0, 1.5, 3.0, false}, {1.0, 2.0, 1.0, 2.0, 1.0, 1.5, 2.0, true}});
  scene.Finish();
  CurvedModel* const model = scene.Take_Model(keeper);
  // The solid's region is bounded by the outer shell and the void's shell.
  EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  int withVoid = 0;
  EntityList<RQ::Shell> shells;
  for (int r = 1; r < regions.Size(); r++)
  {
    regions[r]->Inquire_Shells(&shells, nullptr);
    withVoid += shells.Size() == 2 ? 1 : 0;
  }
  ASSERT_EQ(withVoid, 1);

  std::vector<CurvedFace*> const voidFaces = scene.columns[1].All();
  EntityList<CurvedFace> faces;
  for (CurvedFace* face : voidFaces)
    faces.Append(face);
  EntityList<CurvedModel> rest, listed;
  ASSERT_EQ(CurvedModelTrimmer::Model_Separate_ListedFaces(model, &faces, false, &rest, &listed), Error::No_errors);
  keeper.Keep(rest);
  keeper.Keep(listed);
  ASSERT_EQ(listed.Size(), 1);
  EXPECT_EQ(Model_FaceSet(listed[0]), FaceSet(voidFaces));
  ASSERT_EQ(rest.Size(), 1);
  EXPECT_EQ(Model_FaceSet(rest[0]), FaceSet(scene.columns[0].All()));
}

// ---- Faces out of their sheets ----

// Three rows of three unit squares, each row one sheet whose inner edges are plain sheet
// edges. Listed: the first two squares of row 0, the last of row 1, the first and the last
// of row 2, in mixed order. Each sheet is separated once with all its listed faces, so the
// two touching squares of row 0 stay together.
TEST(CurvedModelTrimmer, FacesSeparateFromThreeSheets)
{
  std::vector<Vector3D> points;
  for (int r = 0; r < 3; r++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 4; i++)
        points.push_back(Vector3D(i, 2 * r + j, 0));
  RQTest::CurvedPlanarFaceScene scene(points);
  CurvedFace* squares[3][3] = {};
  RQ::CurvedSheet* rows[3] = {};
  for (int r = 0; r < 3; r++)
  {
    ASSERT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &rows[r], nullptr), Error::No_errors);
    for (int k = 0; k < 3; k++)
    {
      int const p = 8 * r + k;
      squares[r][k] = scene.Face(rows[r], {p, p + 1, p + 5, p + 4});
      ASSERT_NE(squares[r][k], nullptr);
    }
    EntityList<RQ::Edge> inner;
    inner.Append(scene.Edge(8 * r + 1, 8 * r + 5));
    inner.Append(scene.Edge(8 * r + 2, 8 * r + 6));
    ASSERT_EQ(rows[r]->Op_Transfer_Edges(inner), Error::No_errors);
  }
  auto sheetOf = [](CurvedFace const* face) { return face->Inquire_Sheet(); };

  EntityList<CurvedFace> listed;
  for (CurvedFace* face : {squares[2][2], squares[0][0], squares[1][2], squares[2][0], squares[0][1]})
    listed.Append(face);
  EntityList<RQ::CurvedSheet> made;
  ASSERT_EQ(CurvedModelTrimmer::Faces_Separate_FromSheets(&listed, &made), Error::No_errors);

  EXPECT_EQ(made.Size(), 4);
  EXPECT_EQ(sheetOf(squares[0][0]), sheetOf(squares[0][1]));
  EXPECT_NE(sheetOf(squares[0][0]), sheetOf(squares[0][2]));
  EXPECT_EQ(sheetOf(squares[1][0]), sheetOf(squares[1][1]));
  EXPECT_NE(sheetOf(squares[1][1]), sheetOf(squares[1][2]));
  EXPECT_NE(sheetOf(squares[2][0]), sheetOf(squares[2][1]));
  EXPECT_NE(sheetOf(squares[2][1]), sheetOf(squares[2][2]));
  EXPECT_NE(sheetOf(squares[2][0]), sheetOf(squares[2][2]));
  // Every new sheet holds faces of the scene, and no row shares a sheet with another.
  std::set<RQ::Sheet*> sheets;
  for (auto& row : squares)
    for (CurvedFace* face : row)
      sheets.insert(sheetOf(face));
  EXPECT_EQ(sheets.size(), 7u);
  for (int i = 0; i < made.Size(); i++)
    EXPECT_EQ(sheets.count(made[i]), 1u);
}

} // namespace
