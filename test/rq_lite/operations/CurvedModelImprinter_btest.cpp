// Tests of model imprinting: two overlapping cubes imprinted mutually, models of planar
// faces that fall apart or vanish when finished, tools left alone without a mutual
// imprint, and the regular form of the edge-to-topology mapper around slit edges.
#include "rq/operations/CurvedModelImprinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurvedImprintScene.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Geometry.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedFaceImprinter.h"
#include "rq/curves/Line.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Topology.h"
#include "rq/topology/Face.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Geometry;
using RQ::Vector3D;
using RQTest::CubeModel;
using RQTest::PlaneFaceModel;
using RQTest::Rectangle;

namespace
{

int Face_Count(CurvedModel const* model)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  return faces.Size();
}

char const* const Unexpected =
  "INTERNAL ERROR:  CurvedModelImprinter::Model_Imprint_Models:  Unexpected topology after regularization!\n";

bool Holds(EntityList<CurvedFace> const& faces, CurvedFace const* face)
{
  for (int i = 0; i < faces.Size(); i++)
    if (faces[i] == face)
      return true;
  return false;
}

// What an entity of the mapper is, seen from the test: a face or edge of the target or
// of the tool.
enum class Kind
{
  None,
  TargetFace,
  TargetEdge,
  ToolFace,
  ToolEdge
};

Kind Kind_Of(Entity const* entity, CurvedModel const* target)
{
  if (RQ::Face const* const face = RQ::Face::Downcast(entity))
    return face->Inquire_Model() == target ? Kind::TargetFace : Kind::ToolFace;
  if (RQ::Edge const* const edge = RQ::Edge::Downcast(entity))
    return edge->Inquire_Model() == target ? Kind::TargetEdge : Kind::ToolEdge;
  return Kind::None;
}

// The single target of each source of one kind (None when a source has no target; a
// source with several targets fails the test).
std::vector<Kind> Targets_Of(EntityMapper const* mapper, Kind sourceKind, CurvedModel const* target)
{
  EntityList<Entity> sources;
  mapper->Inquire_Entities(true, &sources);
  std::vector<Kind> kinds;
  for (int i = 0; i < sources.Size(); i++)
  {
    if (Kind_Of(sources[i], target) != sourceKind)
      continue;
    EntityList<Entity> const targets = RQTest::Targets(mapper, sources[i]);
    EXPECT_LE(targets.Size(), 1);
    kinds.push_back(targets.Size() == 0 ? Kind::None : Kind_Of(targets[0], target));
  }
  return kinds;
}

// The number of tool edges that are targets of some source.
int Paired_ToolEdges(EntityMapper const* mapper, CurvedModel const* target)
{
  EntityList<Entity> targets;
  mapper->Inquire_Entities(false, &targets);
  int count = 0;
  for (int i = 0; i < targets.Size(); i++)
    if (Kind_Of(targets[i], target) == Kind::ToolEdge && RQTest::Sources(mapper, targets[i]).Size() > 0)
      count++;
  return count;
}

} // namespace

TEST(CurvedModelImprinter, OverlappingCubesImprintedMutually)
{
  // [0, 1]^3 and [0.5, 1.5]^3: three faces of each are cut by an L of two edges that
  // closes off the quarter inside the other cube.
  CubeModel a(Vector3D(0.0, 0.0, 0.0));
  CubeModel b(Vector3D(0.5, 0.5, 0.5));
  EntityList<CurvedModel> const tools(b.model);
  EntityMapper* mapper = nullptr;
  EntityList<Geometry> geometry;
  EXPECT_EQ(CurvedModelImprinter::Model_Imprint_Models(a.model, &tools, 1e-6, true, &mapper, &geometry),
            Error::No_errors);
  ASSERT_NE(mapper, nullptr);
  EXPECT_EQ(Face_Count(a.model), 9);
  EXPECT_EQ(Face_Count(b.model), 9);
  for (CurvedModel const* model : {a.model, b.model})
  {
    EXPECT_EQ(model->Check_Integrity(1, nullptr), Error::No_errors);
    EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    EXPECT_EQ(regions.Size(), 2);
  }
  EntityList<CurvedEdge> sources;
  mapper->Inquire_Entities(true, &sources);
  EXPECT_EQ(sources.Size(), 6);
  for (int i = 0; i < sources.Size(); i++)
  {
    EntityList<Entity> const targets = RQTest::Targets(mapper, sources[i]);
    ASSERT_EQ(targets.Size(), 1);
    EXPECT_NE(CurvedEdge::Downcast(targets[0]), nullptr);
  }
  EntityList<CurvedFace> faceSources;
  mapper->Inquire_Entities(true, &faceSources);
  for (int i = 0; i < faceSources.Size(); i++)
    EXPECT_EQ(RQTest::Targets(mapper, faceSources[i]).Size(), 0);
  EXPECT_GE(geometry.Size(), 1);
  for (int i = 0; i < geometry.Size(); i++)
    EXPECT_TRUE(geometry[i]->Inquire_Bound());
  delete mapper;
}


// ---- Finishing -------------------------------------------------------------------------

TEST(CurvedModelImprinter, TargetThatFallsApartGivesInvalidTopology)
{
  // The target holds two faces that share nothing, A1 crossed by the tool and A2 beside
  // it: finishing splits one of them off. That model is deleted; the target stays with
  // the other.
  PlaneFaceModel a;
  RQ::Plane* const plane = RQTest::Plane_Z0();
  RQ::EntityReference<CurvedFace> const a1(a.Add_Face(plane, Rectangle(-1.0, -1.0, 1.0, 1.0)));
  RQ::EntityReference<CurvedFace> const a2(a.Add_Face(plane, Rectangle(3.0, -1.0, 5.0, 1.0)));
  PlaneFaceModel b;
  b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-1.0, -1.0, 1.0, 1.0));
  EntityList<CurvedModel> const tools(b.model);
  RQTest::RecordingErrorHandler log;
  EntityMapper* mapper = nullptr;
  EntityList<Geometry> geometry;
  EXPECT_EQ(CurvedModelImprinter::Model_Imprint_Models(a.model, &tools, 1e-6, false, &mapper, &geometry),
            Error::Invalid_topology);
  EXPECT_NE(mapper, nullptr);
  delete mapper;
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], Unexpected);

  ASSERT_TRUE(a.Alive());
  EntityList<CurvedFace> const left = a.Faces();
  ASSERT_TRUE(a1.Get() || a2.Get());
  EXPECT_FALSE(a1.Get() && a2.Get());
  if (a1.Get())
  {
    // The imprinted face stayed, in its two pieces.
    EXPECT_EQ(left.Size(), 2);
    EXPECT_TRUE(Holds(left, a1.Get()));
  }
  else
  {
    EXPECT_EQ(left.Size(), 1);
    EXPECT_TRUE(Holds(left, a2.Get()));
  }
  for (int i = 0; i < geometry.Size(); i++)
    EXPECT_TRUE(geometry[i]->Inquire_Bound());
}

TEST(CurvedModelImprinter, TargetThatVanishesGivesInvalidTopology)
{
  // An empty target is deleted by its finish.
  PlaneFaceModel a;
  PlaneFaceModel b;
  b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-1.0, -1.0, 1.0, 1.0));
  EntityList<CurvedModel> const tools(b.model);
  RQTest::RecordingErrorHandler log;
  EntityMapper* mapper = nullptr;
  EntityList<Geometry> geometry;
  EXPECT_EQ(CurvedModelImprinter::Model_Imprint_Models(a.model, &tools, 1e-6, true, &mapper, &geometry),
            Error::Invalid_topology);
  EXPECT_FALSE(a.Alive());
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{Unexpected});
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_NE(mapper, nullptr);
  delete mapper;
  EXPECT_EQ(Face_Count(b.model), 1);
}

TEST(CurvedModelImprinter, ToolsAreImprintedAndFinishedOnlyWhenMutual)
{
  // Each tool holds two faces that share nothing, so that finishing it would split it: B
  // with B1 across the target and B2 beside it, C far away. Without a mutual imprint
  // neither is cut nor finished; with one, B is cut and its finish falls apart, and that
  // ends the loop: C is not finished.
  for (bool mutual : {false, true})
  {
    SCOPED_TRACE(mutual ? "mutual" : "one way");
    PlaneFaceModel a;
    a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
    PlaneFaceModel b;
    RQ::Plane* const wall = RQTest::Plane_X(0.0);
    RQ::EntityReference<CurvedFace> const b1(b.Add_Face(wall, Rectangle(-1.0, -1.0, 1.0, 1.0)));
    RQ::EntityReference<CurvedFace> const b2(b.Add_Face(wall, Rectangle(3.0, -1.0, 5.0, 1.0)));
    PlaneFaceModel c;
    RQ::Plane* const far = RQTest::Plane_X(20.0);
    c.Add_Face(far, Rectangle(-1.0, -1.0, 1.0, 1.0));
    c.Add_Face(far, Rectangle(3.0, -1.0, 5.0, 1.0));

    EntityList<CurvedModel> tools(b.model);
    tools.Append(c.model);
    RQTest::RecordingErrorHandler log;
    EntityMapper* mapper = nullptr;
    EntityList<Geometry> geometry;
    EXPECT_EQ(CurvedModelImprinter::Model_Imprint_Models(a.model, &tools, 1e-6, mutual, &mapper, &geometry),
              mutual ? Error::Invalid_topology : Error::No_errors);
    delete mapper;
    EXPECT_EQ(Face_Count(a.model), 2);
    ASSERT_TRUE(b.Alive());
    EntityList<CurvedFace> const left = b.Faces();
    if (!mutual)
    {
      EXPECT_TRUE(log.Texts("error").empty());
      EXPECT_EQ(left.Size(), 2);
      EXPECT_TRUE(Holds(left, b1.Get()));
      EXPECT_TRUE(Holds(left, b2.Get()));
    }
    else
    {
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{Unexpected});
      EXPECT_FALSE(b1.Get() && b2.Get());
    }
    ASSERT_TRUE(c.Alive());
    EXPECT_EQ(Face_Count(c.model), 2);
  }
}

// ---- The mapper around slit edges ------------------------------------------------------

namespace
{

// The target A = [-1, 1]^2 on z = 0 and the tool B upright on x = 0 over y in
// [-half, half], z in [-1, 1]. half 1: the cut runs from edge to edge of both faces and
// splits both. half 0.5: the cut ends inside A (a slit edge of A) and splits B. half 2:
// the cut splits A and ends inside B (a slit edge of B).
struct SlitCase
{
  char const* name;
  double half;
  bool mutual;
  // After the face imprint and the regularisation of the mapper:
  std::vector<Kind> edgeTargets; // the targets of the target's new edges
  std::vector<Kind> faceTargets; // the targets of the target's faces
  int pairedToolEdges;
  // After the model imprint, which also finishes the models (their slit edges go):
  std::vector<Kind> finishedEdgeTargets;
  std::vector<Kind> finishedFaceTargets;
  int finishedGeometry; // curves left (none when the finish removed the only edge on it)
};

std::vector<SlitCase> const SlitCases = {
  {"cut across both, mutual", 1.0, true, {Kind::ToolEdge}, {}, 1, {Kind::ToolEdge}, {}, 1},
  {"cut across both, one way", 1.0, false, {Kind::ToolFace}, {}, 0, {Kind::ToolFace}, {}, 1},
  {"slit in the target, mutual", 0.5, true, {Kind::ToolEdge}, {Kind::ToolEdge}, 1, {}, {Kind::ToolEdge}, 1},
  {"slit in the target, one way", 0.5, false, {Kind::ToolFace}, {Kind::None}, 0, {}, {Kind::None}, 0},
  {"slit in the tool, mutual", 2.0, true, {Kind::ToolFace}, {}, 0, {Kind::ToolFace}, {}, 1},
  {"slit in the tool, one way", 2.0, false, {Kind::ToolFace}, {}, 0, {Kind::ToolFace}, {}, 1},
};

} // namespace

TEST(CurvedModelImprinter, RegularizedMapperPairsSlitEdgesFaces)
{
  for (SlitCase const& c : SlitCases)
  {
    SCOPED_TRACE(c.name);
    PlaneFaceModel a;
    CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
    PlaneFaceModel b;
    CurvedFace* const faceB = b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-c.half, -1.0, c.half, 1.0));
    EntityMapper* mapper = nullptr;
    EntityList<Geometry> geometry;
    ASSERT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(EntityList<CurvedFace>(faceA), EntityList<CurvedFace>(faceB),
                                                       1e-6, c.mutual, &mapper, geometry),
              Error::No_errors);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(CurvedModelImprinter::EdgeToTopologyMapper_Regularize(mapper), Error::No_errors);
    EXPECT_EQ(Targets_Of(mapper, Kind::TargetEdge, a.model), c.edgeTargets);
    EXPECT_EQ(Targets_Of(mapper, Kind::TargetFace, a.model), c.faceTargets);
    EXPECT_EQ(Paired_ToolEdges(mapper, a.model), c.pairedToolEdges);
    delete mapper;
  }
}

TEST(CurvedModelImprinter, ImprintedModelsKeepTheRegularPairs)
{
  for (SlitCase const& c : SlitCases)
  {
    SCOPED_TRACE(c.name);
    PlaneFaceModel a;
    a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
    PlaneFaceModel b;
    b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-c.half, -1.0, c.half, 1.0));
    EntityList<CurvedModel> const tools(b.model);
    EntityMapper* mapper = nullptr;
    EntityList<Geometry> geometry;
    ASSERT_EQ(CurvedModelImprinter::Model_Imprint_Models(a.model, &tools, 1e-6, c.mutual, &mapper, &geometry),
              Error::No_errors);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(Targets_Of(mapper, Kind::TargetEdge, a.model), c.finishedEdgeTargets);
    EXPECT_EQ(Targets_Of(mapper, Kind::TargetFace, a.model), c.finishedFaceTargets);
    // The surviving geometry is what the remaining edges use.
    EXPECT_EQ(geometry.Size(), c.finishedGeometry);
    for (int i = 0; i < geometry.Size(); i++)
      EXPECT_TRUE(geometry[i]->Inquire_Bound());
    delete mapper;
  }
}

TEST(CurvedModelImprinter, MappedEntitiesThatAreNotTopologyAreLoggedAndSkipped)
{
  // The slit edge of the target, paired by hand with a line besides its tool edge.
  PlaneFaceModel a;
  CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
  PlaneFaceModel b;
  CurvedFace* const faceB = b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-0.5, -1.0, 0.5, 1.0));
  EntityMapper* built = nullptr;
  EntityList<Geometry> geometry;
  ASSERT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(EntityList<CurvedFace>(faceA), EntityList<CurvedFace>(faceB),
                                                     1e-6, false, &built, geometry),
            Error::No_errors);
  ASSERT_NE(built, nullptr);
  EntityList<CurvedEdge> edges;
  built->Inquire_Entities(true, &edges);
  ASSERT_EQ(edges.Size(), 1);
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0), 0.0, &line), Error::No_errors);
  ASSERT_TRUE(built->Add_Mapping(edges[0], line, false));

  struct Case
  {
    bool sources;
    char const* prefix;
  };
  for (Case const& c : {Case{true, "EntityMapper::Map_Entity:  Unexpected mapped Entity "},
                        Case{false, "EntityMapper::ReverseMap_Entity:  Unexpected mapped Entity "}})
  {
    SCOPED_TRACE(c.prefix);
    // For the target side, the line is the slit edge's source.
    EntityMapper mapper(true, false);
    if (c.sources)
      mapper.Add_Mapping(edges[0], line, false);
    else
      mapper.Add_Mapping(line, edges[0], false);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(CurvedModelImprinter::EdgeToTopologyMapper_Regularize_Partial(&mapper, c.sources), Error::No_errors);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(c.prefix, 0), 0u) << errors[0];
    std::string const tail =
      std::string("(") + line->Inquire_Description() + ") - expecting " +
      RQ::Topology::Static_ClassID().Inquire_Description() + "!\n";
    ASSERT_GE(errors[0].size(), tail.size());
    EXPECT_EQ(errors[0].substr(errors[0].size() - tail.size()), tail);
    // The face took no pair with the line.
    EXPECT_EQ(RQTest::Targets(&mapper, faceA).Size(), 0);
    EXPECT_EQ(RQTest::Sources(&mapper, faceA).Size(), 0);
  }
  delete built;
  EXPECT_EQ(line->Delete(), Error::No_errors);
}
