// Replacing a curved model's geometry by B-splines: a model already all B-spline is left
// alone; line edges take the B-spline copy of their line (over the part between their
// vertices, or whole); a cylinder face ends on a B-spline surface with its edges repaired
// and its seams sound; an edge of another model on the same line keeps it; unsupported
// class identifiers and copies that cannot be made change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SurfaceRepairTestTools.h"
#include "rq/base/ClassID.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curved/PeriodicCurvedFaceWrapper.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Line.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq_lite/object/ObjectTestEntities.h"

using RQ::Curve;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;

namespace
{

constexpr double Close = 1e-6;

Vector3D At(Curve const* curve, double t)
{
  Vector3D point;
  EXPECT_EQ(curve->Evaluate(t, point), Error::No_errors);
  return point;
}

Interval LimitsOf(Curve const* curve)
{
  Interval limits;
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  return limits;
}

Interval EdgeLimits(CurvedEdge const* edge)
{
  Interval limits;
  EXPECT_EQ(edge->Inquire_CurveLimits(limits), Error::No_errors);
  return limits;
}

// The edge's curve runs from its start vertex to its end vertex.
void Expect_CurveMeetsVertices(CurvedEdge const* edge)
{
  unsigned char sense = 0;
  Curve const* const curve = edge->Inquire_Curve(&sense);
  ASSERT_NE(curve, nullptr);
  Interval const limits = EdgeLimits(edge);
  Vector3D const low = At(curve, limits.Min());
  Vector3D const high = At(curve, limits.Max());
  EXPECT_TRUE((sense == 0 ? low : high).Is_Equal(edge->Inquire_StartVertex()->Inquire_Point(), Close));
  EXPECT_TRUE((sense == 0 ? high : low).Is_Equal(edge->Inquire_EndVertex()->Inquire_Point(), Close));
}

// The entities of a list, for comparing lists.
template<class T>
std::vector<RQ::Entity*> Of(EntityList<T> const& list)
{
  return std::vector<RQ::Entity*>(list.begin(), list.end());
}

// A curved model built by hand: empty, or the face of a surface with its full-surface
// loop, and wire edges in one string. The geometry the test makes is held by binding
// references declared before the model, so it outlives the model and goes when nothing
// binds it any more, whatever the replacement did with it.
class Scene
{
public:
  explicit Scene(RQ::Surface* surface = nullptr)
  {
    if (!surface)
    {
      EXPECT_EQ(CurvedModel::Op_Create(&model), Error::No_errors);
      return;
    }
    Hold(surface);
    EXPECT_EQ(CurvedModel::Create_FromSurface(surface, true, &model, &face), Error::No_errors);
  }
  ~Scene()
  {
    if (model)
    {
      EXPECT_EQ(model->Delete(), Error::No_errors);
    }
  }
  Scene(Scene const&) = delete;
  Scene& operator=(Scene const&) = delete;

  RQ::Line* Line(Vector3D const& from, Vector3D const& to)
  {
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(from, to, 0.0, &line), Error::No_errors);
    Hold(line);
    return line;
  }

  // A wire edge in a string of its own between new vertices at the points, on the curve
  // with the sense, over the interval when one is given. The string's ends are
  // independent vertices, as in a finished model.
  CurvedEdge* Edge(Vector3D const& start, Vector3D const& end, Curve* curve, unsigned char sense,
                   Interval const* interval)
  {
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(model, &string), Error::No_errors);
    CurvedVertex* a = nullptr;
    CurvedVertex* b = nullptr;
    EXPECT_EQ(CurvedVertex::Op_Create(model, start, &a), Error::No_errors);
    EXPECT_EQ(CurvedVertex::Op_Create(model, end, &b), Error::No_errors);
    CurvedEdge* edge = nullptr;
    EXPECT_EQ(CurvedEdge::Op_Create(string, a, b, curve, sense, interval, &edge), Error::No_errors);
    EXPECT_EQ(a->Assign_IndependentBoundary(false), Error::No_errors);
    EXPECT_EQ(b->Assign_IndependentBoundary(false), Error::No_errors);
    return edge;
  }

  void Hold(RQ::Entity* geometry) { held_.Append(geometry); }

private:
  RQ::EntityReferenceListBase<RQ::BindingEntityReference<RQ::Entity>, RQ::Entity> held_;

public:
  CurvedModel* model = nullptr;
  CurvedFace* face = nullptr;
};

class CurvedModelReplaceGeometryTest : public RQTest::GeometryRepairTest
{
};

// The line from (0,0,0) to (3,0,0) and the part of it from x = 1 to x = 2.
struct LongLine
{
  RQ::Line* line;
  Interval middle;

  explicit LongLine(Scene& scene) : line(scene.Line(Vector3D(0, 0, 0), Vector3D(3, 0, 0)))
  {
    Interval const limits = LimitsOf(line);
    middle = Interval(limits.Interpolate(1.0 / 3.0), limits.Interpolate(2.0 / 3.0));
  }
};

} // namespace

namespace
{

// A B-spline surface over a rectangle of the plane z = 0.
RQ::BSplineSurface* PlanarSpline()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  RQ::IntervalVector2D const box(0.0, 1.0, 0.0, 2.0);
  RQ::BSplineSurface* surface = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  EXPECT_EQ(plane->Create_BSplineCopy(&box, 0.0, &surface, &approximate, &deviation), Error::No_errors);
  EXPECT_EQ(plane->Delete(), Error::No_errors);
  return surface;
}

} // namespace

TEST_F(CurvedModelReplaceGeometryTest, ModelAlreadyAllBSplineIsLeftAlone)
{
  // A face on a B-spline surface with its full loop (isoparameter curves on its edges and
  // coedges), and a wire edge on part of a B-spline curve.
  Scene scene(PlanarSpline());
  LongLine const long_(scene);
  RQ::BSplineCurve* spline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  ASSERT_EQ(long_.line->Create_BSplineCopy(nullptr, 0.0, &spline, &reparameterized, &deviation), Error::No_errors);
  scene.Hold(spline);
  Interval const part(LimitsOf(spline).Interpolate(0.25), LimitsOf(spline).Interpolate(0.75));
  scene.Edge(At(spline, part.Min()), At(spline, part.Max()), spline, 0, &part);

  EntityList<RQ::Surface> surfaces;
  EntityList<Curve> curves;
  EntityList<RQ::SurfaceCurve> surfaceCurves;
  scene.model->Inquire_Surfaces(&surfaces);
  scene.model->Inquire_Curves(&curves);
  scene.model->Inquire_SurfaceCurves(&surfaceCurves);
  ASSERT_EQ(surfaces.Size(), 1);
  ASSERT_GE(curves.Size(), 2);
  ASSERT_GE(surfaceCurves.Size(), 1);
  EntityList<RQ::Edge> edges;
  scene.model->Inquire_Edges(&edges, nullptr);
  std::vector<Interval> limits;
  for (RQ::Edge* edge : edges)
    limits.push_back(EdgeLimits(CurvedEdge::Downcast(edge)));

  EXPECT_EQ(scene.model->Replace_Geometry(RQ::BSplineSurface::Static_ClassID()), Error::No_errors);

  EntityList<RQ::Surface> surfacesAfter;
  EntityList<Curve> curvesAfter;
  EntityList<RQ::SurfaceCurve> surfaceCurvesAfter;
  scene.model->Inquire_Surfaces(&surfacesAfter);
  scene.model->Inquire_Curves(&curvesAfter);
  scene.model->Inquire_SurfaceCurves(&surfaceCurvesAfter);
  EXPECT_EQ(Of(surfacesAfter), Of(surfaces));
  EXPECT_EQ(Of(curvesAfter), Of(curves));
  EXPECT_EQ(Of(surfaceCurvesAfter), Of(surfaceCurves));
  EntityList<RQ::Edge> edgesAfter;
  scene.model->Inquire_Edges(&edgesAfter, nullptr);
  ASSERT_EQ(Of(edgesAfter), Of(edges));
  for (int i = 0; i < edges.Size(); i++)
  {
    EXPECT_EQ(EdgeLimits(CurvedEdge::Downcast(edgesAfter[i])).Min(), limits[i].Min());
    EXPECT_EQ(EdgeLimits(CurvedEdge::Downcast(edgesAfter[i])).Max(), limits[i].Max());
  }
}

TEST_F(CurvedModelReplaceGeometryTest, LineEdgeTakesTheCopyOfItsWholeLineOverThePartItUsed)
{
  struct Case
  {
    char const* name;
    double from, to;      // x of the start and end vertex
    unsigned char sense;  // of the edge on the line
    bool part;            // the edge uses the middle third only
  } const cases[] = {
    {"middle third, along the line", 1.0, 2.0, 0, true},
    {"middle third, against the line", 2.0, 1.0, 1, true},
    {"whole line", 0.0, 3.0, 0, false},
    {"whole line, against it", 3.0, 0.0, 1, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Scene scene;
    LongLine const long_(scene);
    CurvedEdge* const edge = scene.Edge(Vector3D(c.from, 0, 0), Vector3D(c.to, 0, 0), long_.line, c.sense,
                                        c.part ? &long_.middle : nullptr);

    ASSERT_EQ(scene.model->Replace_Geometry(RQ::BSplineSurface::Static_ClassID()), Error::No_errors);

    unsigned char sense = 9;
    Curve const* const curve = edge->Inquire_Curve(&sense);
    RQ::BSplineCurve const* const copy = RQ::BSplineCurve::Downcast(curve);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(sense, c.sense);
    // The copy is of the whole line.
    Interval const whole = LimitsOf(copy);
    EXPECT_TRUE(At(copy, whole.Min()).Is_Equal(Vector3D(0, 0, 0), Close));
    EXPECT_TRUE(At(copy, whole.Max()).Is_Equal(Vector3D(3, 0, 0), Close));
    Interval const used = EdgeLimits(edge);
    if (c.part)
    {
      EXPECT_NEAR(used.Min(), whole.Interpolate(1.0 / 3.0), Close);
      EXPECT_NEAR(used.Max(), whole.Interpolate(2.0 / 3.0), Close);
    }
    else
    {
      EXPECT_EQ(used.Min(), whole.Min());
      EXPECT_EQ(used.Max(), whole.Max());
    }
    Expect_CurveMeetsVertices(edge);
    EntityList<CurvedEdge> onLine;
    ASSERT_EQ(CurvedEdge::Curve_Inquire_Edges(long_.line, &onLine), Error::No_errors);
    EXPECT_EQ(onLine.Size(), 0);
  }
}

TEST_F(CurvedModelReplaceGeometryTest, EdgeOfAnotherModelOnTheSameLineKeepsIt)
{
  Scene scene;
  Scene other;
  LongLine const long_(scene);
  CurvedEdge* const own = scene.Edge(Vector3D(1, 0, 0), Vector3D(2, 0, 0), long_.line, 0, &long_.middle);
  CurvedEdge* const foreign = other.Edge(Vector3D(0, 0, 0), Vector3D(3, 0, 0), long_.line, 0, nullptr);

  ASSERT_EQ(scene.model->Replace_Geometry(RQ::BSplineSurface::Static_ClassID()), Error::No_errors);

  EXPECT_NE(RQ::BSplineCurve::Downcast(own->Inquire_Curve(nullptr)), nullptr);
  EXPECT_EQ(foreign->Inquire_Curve(nullptr), long_.line);
  Interval const used = EdgeLimits(foreign);
  EXPECT_EQ(used.Min(), LimitsOf(long_.line).Min());
  EXPECT_EQ(used.Max(), LimitsOf(long_.line).Max());
  EntityList<CurvedEdge> onLine;
  ASSERT_EQ(CurvedEdge::Curve_Inquire_Edges(long_.line, &onLine), Error::No_errors);
  EXPECT_EQ(Of(onLine), std::vector<RQ::Entity*>{foreign});
}

namespace
{

// The unit cylinder about z between z = 0 and z = 1.
RQ::Cylinder* ShortCylinder()
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
  RQ::IntervalVector2D limits;
  EXPECT_EQ(cylinder->Inquire_Limits(limits), Error::No_errors);
  EXPECT_EQ(cylinder->Relimit(RQ::IntervalVector2D(limits[0], Interval(0.0, 1.0))), Error::No_errors);
  return cylinder;
}

} // namespace

TEST_F(CurvedModelReplaceGeometryTest, CylinderFaceEndsOnABSplineSurfaceWithSoundEdgesAndSeams)
{
  RQ::Cylinder* const cylinder = ShortCylinder();
  Scene scene(cylinder);
  ASSERT_NE(scene.face, nullptr);
  unsigned char senseBefore = 9;
  ASSERT_EQ(scene.face->Inquire_Surface(&senseBefore), cylinder);
  // Finished, as the models that reach the replacement are.
  EntityList<CurvedModel> pieces;
  bool deleted = true;
  ASSERT_EQ(scene.model->Op_Finish(&pieces, &deleted), Error::No_errors);
  ASSERT_FALSE(deleted);
  ASSERT_EQ(pieces.Size(), 0);
  ASSERT_EQ(scene.model->Check_Integrity(0, nullptr), Error::No_errors);

  ASSERT_EQ(scene.model->Replace_Geometry(RQ::BSplineSurface::Static_ClassID()), Error::No_errors);

  unsigned char sense = 9;
  RQ::Surface const* const surface = scene.face->Inquire_Surface(&sense);
  ASSERT_NE(RQ::BSplineSurface::Downcast(surface), nullptr);
  EXPECT_EQ(sense, senseBefore);
  EntityList<CurvedFace> onCylinder;
  ASSERT_EQ(CurvedFace::Surface_Inquire_Faces(cylinder, &onCylinder), Error::No_errors);
  EXPECT_EQ(onCylinder.Size(), 0);
  // No coedge keeps a surface curve of the cylinder; the edge repairs gave each one on the
  // new surface.
  EntityList<RQ::Coedge> coedges;
  scene.model->Inquire_Coedges(&coedges, nullptr);
  ASSERT_GE(coedges.Size(), 3);
  for (RQ::Coedge* c : coedges)
  {
    RQ::SurfaceCurve const* const curve = CurvedCoedge::Downcast(c)->Inquire_SurfaceCurve(nullptr);
    ASSERT_NE(curve, nullptr);
    EntityList<RQ::Surface> surfaces;
    curve->Inquire_Surfaces(&surfaces);
    EXPECT_EQ(Of(surfaces), std::vector<RQ::Entity*>{const_cast<RQ::Surface*>(surface)});
  }
  EntityList<RQ::Edge> edges;
  scene.model->Inquire_Edges(&edges, nullptr);
  for (RQ::Edge* edge : edges)
    Expect_CurveMeetsVertices(CurvedEdge::Downcast(edge));
  EntityList<CurvedCoedge> crossings;
  ASSERT_EQ(PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(scene.face, &crossings, nullptr,
                                                                                  nullptr),
            Error::No_errors);
  EXPECT_EQ(crossings.Size(), 0);
  EXPECT_EQ(scene.model->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST_F(CurvedModelReplaceGeometryTest, UnsupportedClassIdentifierChangesNothing)
{
  struct Case
  {
    char const* name;
    RQ::ClassID id;
    char const* description;
  } const cases[] = {
    {"a curve class", RQ::BSplineCurve::Static_ClassID(), "BSplineCurve"},
    {"a topology class", CurvedModel::Static_ClassID(), "CurvedModel"},
    {"an empty identifier", RQ::ClassID(), "Undefined"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    messages.Forget();
    Scene scene(ShortCylinder());
    LongLine const long_(scene);
    CurvedEdge* const edge = scene.Edge(Vector3D(1, 0, 0), Vector3D(2, 0, 0), long_.line, 0, &long_.middle);
    RQ::Surface* const cylinder = scene.face->Inquire_Surface(nullptr);
    EntityList<RQ::SurfaceCurve> surfaceCurves;
    scene.model->Inquire_SurfaceCurves(&surfaceCurves);

    EXPECT_EQ(scene.model->Replace_Geometry(c.id), Error::Invalid_specification);

    EXPECT_EQ(messages.Texts("error"),
              std::vector<std::string>{std::string("INTERNAL ERROR:  CurvedModel::Replace_Geometry:  "
                                                   "Unsupported ClassID (") +
                                       c.description + ")!\n"});
    EXPECT_EQ(edge->Inquire_Curve(nullptr), long_.line);
    EXPECT_EQ(scene.face->Inquire_Surface(nullptr), cylinder);
    EntityList<RQ::SurfaceCurve> after;
    scene.model->Inquire_SurfaceCurves(&after);
    EXPECT_EQ(Of(after), Of(surfaceCurves));
  }
}

TEST_F(CurvedModelReplaceGeometryTest, CopyThatCannotBeMadeLeavesTheModelAndDeletesTheCopies)
{
  // Two line edges: the second line refuses the copy event of its B-spline copy, so that
  // copy fails after the first line's copy was made.
  Scene scene;
  LongLine const first(scene);
  RQ::Line* const second = scene.Line(Vector3D(0, 1, 0), Vector3D(3, 1, 0));
  CurvedEdge* const firstEdge = scene.Edge(Vector3D(1, 0, 0), Vector3D(2, 0, 0), first.line, 0, &first.middle);
  CurvedEdge* const secondEdge = scene.Edge(Vector3D(0, 1, 0), Vector3D(3, 1, 0), second, 0, nullptr);
  std::vector<std::unique_ptr<RQ::EntityReference<RQ::Entity>>> copies;
  for (RQ::Line* line : {first.line, second})
  {
    RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(line);
    if (line == second)
      probe->copyResult = Error::Invalid_entity;
    probe->onCopy = [&copies](RQ::CopyEvent const* event) {
      copies.push_back(std::make_unique<RQ::EntityReference<RQ::Entity>>(event->Inquire_NewEntity()));
    };
  }

  EXPECT_EQ(scene.model->Replace_Geometry(RQ::BSplineSurface::Static_ClassID()), Error::Invalid_entity);

  EXPECT_EQ(firstEdge->Inquire_Curve(nullptr), first.line);
  EXPECT_EQ(secondEdge->Inquire_Curve(nullptr), second);
  Interval const used = EdgeLimits(firstEdge);
  EXPECT_EQ(used.Min(), first.middle.Min());
  EXPECT_EQ(used.Max(), first.middle.Max());
  ASSERT_GE(copies.size(), 2u);
  for (auto const& copy : copies)
    EXPECT_EQ(copy->Get(), nullptr);
}

TEST_F(CurvedModelReplaceGeometryTest, FailedRebindingIsAnsweredAfterEveryReplacementWithoutRepairs)
{
  // A finished cylinder face and a wire edge whose change event is refused, so that
  // detaching its line fails.
  Scene scene(ShortCylinder());
  EntityList<CurvedModel> pieces;
  bool deleted = true;
  ASSERT_EQ(scene.model->Op_Finish(&pieces, &deleted), Error::No_errors);
  LongLine const long_(scene);
  CurvedEdge* const refusing = scene.Edge(Vector3D(1, 0, 0), Vector3D(2, 0, 0), long_.line, 0, &long_.middle);
  RQ::Line* const other = scene.Line(Vector3D(0, 1, 0), Vector3D(3, 1, 0));
  CurvedEdge* const accepting = scene.Edge(Vector3D(0, 1, 0), Vector3D(3, 1, 0), other, 0, nullptr);
  RQTest::ProbeAttribute::Create(refusing)->changeResult = Error::Invalid_entity;

  EXPECT_EQ(scene.model->Replace_Geometry(RQ::BSplineSurface::Static_ClassID()), Error::Invalid_entity);

  // The other replacements were still made ...
  EXPECT_NE(RQ::BSplineCurve::Downcast(accepting->Inquire_Curve(nullptr)), nullptr);
  EXPECT_NE(RQ::BSplineSurface::Downcast(scene.face->Inquire_Surface(nullptr)), nullptr);
  // ... but nothing was repaired: the coedges of the face got no surface curves back.
  EntityList<RQ::Coedge> coedges;
  scene.model->Inquire_Coedges(&coedges, nullptr);
  ASSERT_GE(coedges.Size(), 3);
  for (RQ::Coedge* c : coedges)
    EXPECT_EQ(CurvedCoedge::Downcast(c)->Inquire_SurfaceCurve(nullptr), nullptr);
  EXPECT_EQ(RQTest::Count(messages.Texts("info"), "-------- Finished repairing CurvedEdge"), 0);
}
