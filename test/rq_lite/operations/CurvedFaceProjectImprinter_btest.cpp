// Tests of the projected imprint of curves on curved faces: the split of a planar square by
// a projected line, the edge mapper and the new geometry handed out, the reuse of
// projections on one Surface entity, the finish of the model, and the errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CurvedParameterFaceScene.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/CurvedFaceProjectImprinter.h"
#include "rq/operations/CurvedModelProjectImprinter.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Projection.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::CurvedParameterFaceScene;

namespace
{

RQ::Plane* Make_Plane()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  return plane;
}

std::vector<Vector2D> Square(double u0, double v0)
{
  return {{u0, v0}, {u0 + 1.0, v0}, {u0 + 1.0, v0 + 1.0}, {u0, v0 + 1.0}};
}

int Face_Count(RQ::CurvedModel const* model)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  return faces.Size();
}

// A model whose sheet holds the unit square face on the plane z = 0 and, when asked, a
// second square face [2,3] x [0,1] beside it (not touching it), on the same plane or on a
// plane of its own that coincides with it. Curves and the handed-out mapper are deleted
// before the model.
struct SquareFaces
{
  RQ::Plane* plane = Make_Plane();
  CurvedParameterFaceScene scene{plane};
  CurvedFace* first = nullptr;
  CurvedFace* second = nullptr;
  EntityList<RQ::Curve> curves;
  std::unique_ptr<EntityMapper> mapper;
  EntityList<RQ::Geometry> newGeometry;

  enum Second
  {
    None,
    SameSurface,
    CoincidentSurface
  };

  explicit SquareFaces(Second kind = None)
  {
    OperationsServices::Install();
    first = scene.face;
    scene.Add_Loop(Square(0.0, 0.0), true);
    if (kind != None)
    {
      RQ::Surface* const surface = kind == SameSurface ? plane : Make_Plane();
      EXPECT_EQ(CurvedFace::Op_Create(scene.sheet, surface, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      &second, nullptr),
                Error::No_errors);
      // The scene draws its loops on its `face`.
      scene.face = second;
      scene.Add_Loop(Square(2.0, 0.0), true);
      scene.face = first;
    }
  }
  ~SquareFaces()
  {
    mapper.reset();
    for (int i = 0; i < curves.Size(); i++)
      curves[i]->Delete();
  }
  SquareFaces(SquareFaces const&) = delete;
  SquareFaces& operator=(SquareFaces const&) = delete;

  // A line from start to end above the plane, listed as a curve to project.
  RQ::Line* Add_Line(Vector3D const& start, Vector3D const& end)
  {
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(start, end, 0.0, &line), Error::No_errors);
    curves.Append(line);
    return line;
  }

  EntityList<CurvedFace> Faces() const
  {
    EntityList<CurvedFace> faces;
    faces.Append(first);
    if (second)
      faces.Append(second);
    return faces;
  }

  // Projects the curves onto the faces with the given projection.
  Error Imprint(RQ::Projection const& projection, bool finish)
  {
    EntityList<CurvedFace> faces = Faces();
    EntityMapper* out = nullptr;
    Error const result =
      CurvedFace::Faces_ProjectImprint_Curves(&faces, &curves, &projection, 1e-6, finish, &out, &newGeometry);
    mapper.reset(out);
    return result;
  }

  EntityList<CurvedEdge> Mapped_Edges() const
  {
    EntityList<CurvedEdge> edges;
    if (mapper)
      mapper->Inquire_Entities(true, &edges);
    return edges;
  }
};

RQ::Projection Downwards()
{
  RQ::Projection projection;
  projection.kind = RQ::Projection::Kind_Direction;
  projection.direction = Vector3D(0.0, 0.0, -1.0);
  return projection;
}

RQ::Projection Along_Normals()
{
  RQ::Projection projection;
  projection.kind = RQ::Projection::Kind_Normal;
  return projection;
}

bool Has_Text(RQTest::RecordingErrorHandler const& log, std::string const& text)
{
  for (std::string const& logged : log.Texts("error"))
    if (logged == text)
      return true;
  return false;
}

TEST(CurvedFaceProjectImprinter, EmptyFaceListAnswersZeroAndNoMapper)
{
  SquareFaces scene;
  RQ::Line* const line = scene.Add_Line(Vector3D(0.5, -1.0, 1.0), Vector3D(0.5, 2.0, 1.0));
  EntityList<CurvedFace> faces;
  EntityList<RQ::Geometry> geometry;
  geometry.Append(line);
  EntityMapper* out = reinterpret_cast<EntityMapper*>(&faces);
  RQ::Projection const projection = Downwards();
  EXPECT_EQ(CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves(faces, scene.curves, &projection, 1e-6, true,
                                                                    &out, geometry),
            Error::No_errors);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_EQ(Face_Count(scene.scene.model), 1);
}

// A line crossing the square, projected along (0,0,-1) or along the plane's normals, with
// and without the finish: one new edge splits the face.
struct SplitCase
{
  char const* name;
  RQ::Projection (*projection)();
  bool finish;
};

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(SplitCase const& c, std::ostream* out)
{
  *out << c.name;
}

class CurvedFaceProjectImprinterSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(CurvedFaceProjectImprinterSplit, LineAcrossSquareSplitsItAndIsMapped)
{
  SquareFaces scene;
  RQ::Line* const line = scene.Add_Line(Vector3D(0.5, -1.0, 1.0), Vector3D(0.5, 2.0, 1.0));
  ASSERT_EQ(scene.Imprint(GetParam().projection(), GetParam().finish), Error::No_errors);

  EXPECT_EQ(Face_Count(scene.scene.model), 2);
  ASSERT_NE(scene.mapper, nullptr);
  EntityList<CurvedEdge> const edges = scene.Mapped_Edges();
  ASSERT_EQ(edges.Size(), 1);
  EXPECT_EQ(scene.mapper->Map_UID(RQ::UIDMapper::Entity_UID(edges[0])), RQ::UIDMapper::Entity_UID(line));
  // The new edge lies between the two faces, and its coedges use the curve handed out.
  EntityList<RQ::Face> edgeFaces;
  edges[0]->Inquire_Faces(&edgeFaces, nullptr);
  EXPECT_EQ(edgeFaces.Size(), 2);
  ASSERT_EQ(scene.newGeometry.Size(), 1);
  RQ::PSpaceCurve* const projected = RQ::PSpaceCurve::Downcast(scene.newGeometry[0]);
  ASSERT_NE(projected, nullptr);
  EXPECT_TRUE(projected->Inquire_OnSurface(scene.plane));
  RQ::CurvedCoedge const* const coedge = RQ::CurvedCoedge::Downcast(edges[0]->Inquire_FirstCoedge());
  ASSERT_NE(coedge, nullptr);
  EXPECT_EQ(coedge->Inquire_SurfaceCurve(nullptr), projected);
}

INSTANTIATE_TEST_SUITE_P(Projections, CurvedFaceProjectImprinterSplit,
                         testing::Values(SplitCase{"Direction", &Downwards, false},
                                         SplitCase{"DirectionFinished", &Downwards, true},
                                         SplitCase{"Normals", &Along_Normals, false}),
                         [](testing::TestParamInfo<SplitCase> const& info) { return info.param.name; });

TEST(CurvedFaceProjectImprinter, ProjectionThatMissesTheFaceMakesNothing)
{
  SquareFaces scene;
  scene.Add_Line(Vector3D(5.0, -1.0, 1.0), Vector3D(5.0, 2.0, 1.0));
  EXPECT_EQ(scene.Imprint(Downwards(), false), Error::No_errors);
  EXPECT_EQ(Face_Count(scene.scene.model), 1);
  ASSERT_NE(scene.mapper, nullptr);
  EXPECT_EQ(scene.Mapped_Edges().Size(), 0);
  EXPECT_EQ(scene.newGeometry.Size(), 0);
}

// A line across both squares: faces on one Surface entity share one projection; faces on
// coincident but distinct planes get one each. Either way each face is split.
struct SharedSurfaceCase
{
  char const* name;
  SquareFaces::Second second;
  int projections;
};

void PrintTo(SharedSurfaceCase const& c, std::ostream* out)
{
  *out << c.name;
}

class CurvedFaceProjectImprinterSurfaces : public testing::TestWithParam<SharedSurfaceCase>
{
};

TEST_P(CurvedFaceProjectImprinterSurfaces, ProjectionsAreMadeOncePerSurfaceEntity)
{
  SquareFaces scene(GetParam().second);
  RQ::Line* const line = scene.Add_Line(Vector3D(-1.0, 0.5, 1.0), Vector3D(4.0, 0.5, 1.0));
  ASSERT_EQ(scene.Imprint(Downwards(), false), Error::No_errors);

  EXPECT_EQ(Face_Count(scene.scene.model), 4);
  EntityList<CurvedEdge> const edges = scene.Mapped_Edges();
  ASSERT_EQ(edges.Size(), 2);
  for (int i = 0; i < edges.Size(); i++)
    EXPECT_EQ(scene.mapper->Map_UID(RQ::UIDMapper::Entity_UID(edges[i])), RQ::UIDMapper::Entity_UID(line));
  ASSERT_EQ(scene.newGeometry.Size(), GetParam().projections);
  // Every edge's coedge runs on one of the listed curves.
  for (int i = 0; i < edges.Size(); i++)
  {
    RQ::CurvedCoedge const* const coedge = RQ::CurvedCoedge::Downcast(edges[i]->Inquire_FirstCoedge());
    ASSERT_NE(coedge, nullptr);
    RQ::Geometry* const used = coedge->Inquire_SurfaceCurve(nullptr);
    EXPECT_GE(scene.newGeometry.IndexOf(used), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, CurvedFaceProjectImprinterSurfaces,
                         testing::Values(SharedSurfaceCase{"OneSurfaceEntity", SquareFaces::SameSurface, 1},
                                         SharedSurfaceCase{"CoincidentPlanes", SquareFaces::CoincidentSurface, 2}),
                         [](testing::TestParamInfo<SharedSurfaceCase> const& info) { return info.param.name; });

TEST(CurvedFaceProjectImprinter, UnknownProjectionKindIsRefusedAndTheModelNotFinished)
{
  RQTest::RecordingErrorHandler log;
  // Two faces apart: a finish would split the model.
  SquareFaces scene(SquareFaces::SameSurface);
  scene.Add_Line(Vector3D(-1.0, 0.5, 1.0), Vector3D(4.0, 0.5, 1.0));
  RQ::Projection projection = Downwards();
  projection.kind = 2;
  EXPECT_EQ(scene.Imprint(projection, true), Error::Invalid_specification);
  EXPECT_TRUE(Has_Text(log, "INTERNAL ERROR:  CurvedFaceProjectImprinter::Face_ProjectImprint_Curve:  Unexpected "
                            "projection type\n"));
  EXPECT_NE(scene.mapper, nullptr);
  EXPECT_EQ(scene.newGeometry.Size(), 0);
  EXPECT_EQ(Face_Count(scene.scene.model), 2);
}

TEST(CurvedFaceProjectImprinter, FinishThatSplitsTheModelIsAnErrorAndDeletesTheSplitOffModel)
{
  RQTest::RecordingErrorHandler log;
  SquareFaces scene(SquareFaces::SameSurface);
  RQ::EntityReference<CurvedFace> const first(scene.first);
  RQ::EntityReference<CurvedFace> const second(scene.second);
  scene.Add_Line(Vector3D(0.5, -1.0, 1.0), Vector3D(0.5, 2.0, 1.0));
  EXPECT_EQ(scene.Imprint(Downwards(), true), Error::Invalid_topology);
  EXPECT_TRUE(Has_Text(log, "INTERNAL ERROR:  CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves:  Unexpected "
                            "topology after regularization!\n"));
  // One of the two pieces stayed in the model, the other went with the split-off model.
  EXPECT_NE(first.Get() == nullptr, second.Get() == nullptr);
  int const kept = Face_Count(scene.scene.model);
  EXPECT_EQ(kept, first.Get() ? 2 : 1);
  ASSERT_NE(scene.mapper, nullptr);
  EXPECT_EQ(scene.Mapped_Edges().Size(), first.Get() ? 1 : 0);
  EXPECT_EQ(scene.newGeometry.Size(), first.Get() ? 1 : 0);
}

// The model imprint takes every face of the model and asks for the finish: a line across
// both squares of a model whose faces do not touch imprints both, and the finish then
// splits the model.
TEST(CurvedModelProjectImprinter, ImprintsEveryFaceAndFinishesTheModel)
{
  RQTest::RecordingErrorHandler log;
  SquareFaces scene(SquareFaces::SameSurface);
  RQ::EntityReference<CurvedFace> const first(scene.first);
  RQ::EntityReference<CurvedFace> const second(scene.second);
  scene.Add_Line(Vector3D(-1.0, 0.5, 1.0), Vector3D(4.0, 0.5, 1.0));
  RQ::Projection const projection = Downwards();
  EntityMapper* out = nullptr;
  EXPECT_EQ(CurvedModelProjectImprinter::Model_ProjectImprint_Curves(scene.scene.model, &scene.curves, &projection,
                                                                     1e-6, &out, &scene.newGeometry),
            Error::Invalid_topology);
  scene.mapper.reset(out);
  EXPECT_TRUE(Has_Text(log, "INTERNAL ERROR:  CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves:  Unexpected "
                            "topology after regularization!\n"));
  // Each square was split; the piece left in the model keeps its two faces and its edge.
  EXPECT_NE(first.Get() == nullptr, second.Get() == nullptr);
  EXPECT_EQ(Face_Count(scene.scene.model), 2);
  ASSERT_NE(scene.mapper, nullptr);
  EXPECT_EQ(scene.Mapped_Edges().Size(), 1);
  EXPECT_EQ(scene.newGeometry.Size(), 1);
}

TEST(CurvedFaceProjectImprinter, CachedEntityOfAnotherClassIsReportedAndTheCurveProjected)
{
  RQTest::RecordingErrorHandler log;
  SquareFaces scene;
  RQ::Line* const line = scene.Add_Line(Vector3D(0.5, -1.0, 1.0), Vector3D(0.5, 2.0, 1.0));
  RQ::Line* const stray = scene.Add_Line(Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 1.0));
  CurvedFaceProjectImprinter::State state(1e-6);
  state.curveCache->Add_Mapping(line, stray, false);
  CurvedFaceProjectImprinter::ProjectImprintResults results;
  RQ::Projection const projection = Downwards();
  EXPECT_EQ(CurvedFaceProjectImprinter::Face_ProjectImprint_Curve(state, scene.first, line, &projection, &results),
            Error::No_errors);
  std::string const expected = std::string(RQ::CharString::Sprintf(
                                             "EntityMapper::Map_Entity:  Unexpected mapped Entity %p (%s) - "
                                             "expecting %s!\n",
                                             static_cast<void*>(stray), stray->Inquire_Description(),
                                             RQ::PSpaceCurve::Static_ClassID().Inquire_Description())
                                             .ConstData());
  EXPECT_TRUE(Has_Text(log, expected));
  EXPECT_EQ(results.newFaces.Size(), 1);
  ASSERT_EQ(results.newGeometry.Size(), 1);
  EXPECT_NE(RQ::PSpaceCurve::Downcast(results.newGeometry[0]), nullptr);
}

} // namespace
