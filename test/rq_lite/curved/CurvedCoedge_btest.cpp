// Tests of the curved coedge: its making through the curved factory, the interval rules of
// binding a surface curve (periodic against non-periodic curves) and unbinding; and, on
// coedges of faces, the parameter maps between edge curve and surface curve, surface
// parameters and frames, bending angles, the cached (u,v) box, the integrity check, the
// record and the copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <cmath>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Projection.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"
#include "rq_lite/topology/EventCounter.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Interval;
using RQ::PSpaceCurve;
using RQ::SurfaceCurve;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// An unlinked coedge made as the loop operations make one.
CurvedCoedge* Make_Coedge()
{
  return CurvedCoedge::Downcast(RQ::CurvedTopologyFactory::Instance()->Construct_Coedge());
}

// The trimmed curves standing on a curve.
int TrimmedCurvesOf(RQ::Curve const* curve)
{
  RQ::EntityList<RQ::Entity> found;
  RQ::EntitySupportScanner::Entity_Inquire_ReferencingEntities(curve, RQ::EntitySupportScanner::Relation_Child,
                                                               RQ::TrimmedCurve::Static_ClassID(), found);
  return found.Size();
}

// A straight surface curve over [0, 1] on the plane z = 0, from (u, v) = (0, 0) to (2, 0).
// The fixture binds the curve (and through it the plane) until it goes.
struct PlaneCurve
{
  PlaneCurve()
  {
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
              Error::No_errors);
    EXPECT_EQ(PSpaceCurve::Create_Linear(plane, Vector2D(0.0, 0.0), Vector2D(2.0, 0.0), &curve), Error::No_errors);
    hold = curve;
  }
  PSpaceCurve* curve = nullptr;
  RQ::BindingEntityReference<PSpaceCurve> hold;
};

// A surface curve once round a cylinder of radius 1 at v = 0 (u over [0, 360], on the
// parameter [0, 1]): a closed smooth curve. Bound by the fixture.
struct CylinderCurve
{
  CylinderCurve()
  {
    RQ::BSplineServices::Install();
    RQ::Cylinder* cylinder = nullptr;
    EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &cylinder), Error::No_errors);
    RQ::BSplineCurve* const spline = RQTest::PSpaceSpline({Vector2D(0.0, 0.0), Vector2D(360.0, 0.0)}, 1);
    EXPECT_EQ(PSpaceCurve::Create(spline, cylinder, &curve), Error::No_errors);
    hold = curve;
  }
  PSpaceCurve* curve = nullptr;
  RQ::BindingEntityReference<PSpaceCurve> hold;
};

Interval Limits(CurvedCoedge const* coedge)
{
  Interval limits;
  EXPECT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::No_errors);
  return limits;
}


// A curved model with one sheet (no shells) on which a test lays out faces: each face on a
// surface, its outer loop made of oriented edges whose coedges get the given surface
// curves and senses. Everything goes with the model.
struct FaceScene
{
  RQTest::CurvedWireScene wire;
  RQ::CurvedSheet* sheet = nullptr;

  struct Use
  {
    CurvedEdge* edge;
    unsigned char orientation;
    SurfaceCurve* curve;
    unsigned char curveSense;
  };

  FaceScene()
  {
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(wire.model, &sheet, nullptr), Error::No_errors);
  }

  CurvedVertex* Vertex(Vector3D const& p) const { return wire.Vertex(p); }

  // A face on `surface` bounded by the uses in order; its coedges, in loop order, go to
  // `coedges` (may be null). `intervals` (may be null) gives each use's interval.
  CurvedFace* Face(RQ::Surface* surface, unsigned char sense, std::vector<Use> const& uses,
                   std::vector<CurvedCoedge*>* coedges = nullptr, RQ::Array<Interval> const* intervals = nullptr) const
  {
    CurvedFace* face = nullptr;
    EXPECT_EQ(CurvedFace::Op_Create(sheet, surface, sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                    nullptr),
              Error::No_errors);
    RQ::EntityList<CurvedEdge> edges;
    RQ::Array<unsigned char> orientations;
    RQ::EntityList<SurfaceCurve> curves;
    RQ::Array<unsigned char> senses;
    for (Use const& use : uses)
    {
      edges.Append(use.edge);
      orientations.Append(use.orientation);
      curves.Append(use.curve);
      senses.Append(use.curveSense);
    }
    RQ::CurvedLoop* loop = nullptr;
    RQ::EntityList<CurvedCoedge> created;
    EXPECT_EQ(RQ::CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, intervals, &senses, &loop,
                                        &created),
              Error::No_errors);
    if (coedges)
      for (int i = 0; i < created.Size(); i++)
        coedges->push_back(created[i]);
    return face;
  }
};

RQ::Plane* Plane_z0()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0.0, 0.0, 0.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), &plane),
            Error::No_errors);
  return plane;
}

// The straight parameter-space segment a -> b on the surface over [0, 1].
PSpaceCurve* Segment(RQ::Surface const* surface, Vector2D const& a, Vector2D const& b)
{
  PSpaceCurve* curve = nullptr;
  EXPECT_EQ(PSpaceCurve::Create_Linear(surface, a, b, &curve), Error::No_errors);
  return curve;
}

// The unit square A(0,0,0) B(1,0,0) C(1,1,0) D(0,1,0) as a face on the plane z = 0, run
// A B C D (counter-clockwise seen from +z), each coedge on the straight (u,v) segment of
// its edge unless `curveAB` replaces the first one. coedges[0] is AB.
struct SquareFace
{
  FaceScene scene;
  std::vector<CurvedVertex*> v;
  std::vector<CurvedEdge*> e;
  std::vector<CurvedCoedge*> coedges;
  RQ::Plane* plane = Plane_z0();
  CurvedFace* face = nullptr;

  explicit SquareFace(std::function<SurfaceCurve*(RQ::Plane*)> const& curveAB = nullptr,
                      unsigned char senseAB = 0)
  {
    std::vector<Vector2D> const uv = {Vector2D(0, 0), Vector2D(1, 0), Vector2D(1, 1), Vector2D(0, 1)};
    for (Vector2D const& p : uv)
      v.push_back(scene.Vertex(Vector3D(p.U(), p.V(), 0.0)));
    std::vector<FaceScene::Use> uses;
    for (int i = 0; i < 4; i++)
    {
      e.push_back(RQTest::CurvedWireScene::Segment(v[i], v[(i + 1) % 4]));
      SurfaceCurve* const curve = i == 0 && curveAB ? curveAB(plane) : Segment(plane, uv[i], uv[(i + 1) % 4]);
      uses.push_back({e[i], 0, curve, static_cast<unsigned char>(i == 0 ? senseAB : 0)});
    }
    face = scene.Face(plane, 0, uses, &coedges);
  }
};

RQ::Error Map_ToEdge(CurvedCoedge const* coedge, double t, double* u)
{
  return coedge->Compute_CurveParameter(t, u);
}

RQ::Error Map_ToSurfaceCurve(CurvedCoedge const* coedge, double t, double* u)
{
  return coedge->Compute_SurfaceCurveParameter(t, u);
}

} // namespace

TEST(CurvedCoedge, MadeByTheCurvedFactoryUnbound)
{
  CurvedCoedge* const coedge = Make_Coedge();
  ASSERT_NE(coedge, nullptr);
  EXPECT_STREQ(coedge->Inquire_ClassID().Inquire_Description(), "CurvedCoedge");
  EXPECT_TRUE(CurvedCoedge::Static_ClassID().Inquire_ParentClassID() == RQ::Coedge::Static_ClassID());
  EXPECT_TRUE(coedge->Is_InClassID(RQ::Coedge::Static_ClassID()));
  EXPECT_STREQ(coedge->Inquire_Description(), "Curved Coedge");
  EXPECT_TRUE(coedge->Is_CurvedTopology());
  EXPECT_FALSE(coedge->Is_MeshTopology());
  EXPECT_EQ(coedge->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  unsigned char sense = 9;
  EXPECT_EQ(coedge->Inquire_SurfaceCurve(&sense), nullptr);
  EXPECT_EQ(sense, 0);
  Interval limits;
  EXPECT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::Missing_geometry);
  RQ::IntervalVector3D box;
  EXPECT_EQ(coedge->Inquire_ExtentBox(box), Error::Missing_geometry);
  EXPECT_FALSE(box[0].Valid() || box[1].Valid() || box[2].Valid());
  EXPECT_EQ(coedge->Delete(), Error::No_errors);
}

TEST(CurvedCoedge, IntervalRulesOfBindingASurfaceCurve)
{
  struct Case
  {
    char const* name;
    bool periodic;
    bool withInterval;
    Interval interval;
    Error result;
    bool trimmed;
    Interval limits;
  };
  // Both curves run over [0, 1].
  std::vector<Case> const cases = {
    {"no interval", false, false, Interval(), Error::No_errors, false, Interval(0.0, 1.0)},
    {"the limits", false, true, Interval(0.0, 1.0), Error::No_errors, false, Interval(0.0, 1.0)},
    {"inside", false, true, Interval(0.25, 0.75), Error::No_errors, true, Interval(0.25, 0.75)},
    {"touching the low end", false, true, Interval(0.0, 0.5), Error::No_errors, true, Interval(0.0, 0.5)},
    {"below", false, true, Interval(-0.5, 0.5), Error::Parameter_outofrange, false, Interval()},
    {"above", false, true, Interval(0.5, 1.5), Error::Parameter_outofrange, false, Interval()},
    {"periodic, the limits", true, true, Interval(0.0, 1.0), Error::No_errors, false, Interval(0.0, 1.0)},
    {"periodic, inside", true, true, Interval(0.25, 0.75), Error::No_errors, true, Interval(0.25, 0.75)},
    {"periodic, across the seam", true, true, Interval(0.75, 1.25), Error::No_errors, true, Interval(0.75, 1.25)},
    {"periodic, below", true, true, Interval(-0.5, 0.5), Error::No_errors, true, Interval(-0.5, 0.5)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    PlaneCurve onPlane;
    CylinderCurve round;
    SurfaceCurve* const curve = c.periodic ? static_cast<SurfaceCurve*>(round.curve) : onPlane.curve;
    ASSERT_EQ(curve->Inquire_Periodic(nullptr), c.periodic);
    CurvedCoedge* const coedge = Make_Coedge();
    ASSERT_NE(coedge, nullptr);
    RQTest::EventCounter events(coedge);
    RQTest::RecordingErrorHandler log;
    Error const result = coedge->Attach_SurfaceCurve(curve, 1, c.withInterval ? &c.interval : nullptr);
    EXPECT_EQ(result, c.result);
    unsigned char sense = 9;
    if (c.result != Error::No_errors)
    {
      // Nothing changes: no curve, the sense kept, no event.
      EXPECT_EQ(coedge->Inquire_SurfaceCurve(&sense), nullptr);
      EXPECT_EQ(sense, 0);
      EXPECT_EQ(events.changes, 0);
      std::vector<std::string> const texts = log.Texts("error");
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0],
                std::string("CurvedCoedge::Attach_SurfaceCurve:  supplied interval outside primary interval!!\n"
                            "\tDesired = ") +
                  c.interval.ToCharString().ConstData() + "\n\tPrimary = " +
                  Interval(0.0, 1.0).ToCharString().ConstData() + "\n");
    }
    else
    {
      EXPECT_EQ(coedge->Inquire_SurfaceCurve(&sense), curve);
      EXPECT_EQ(sense, 1);
      EXPECT_EQ(Limits(coedge), c.limits);
      EXPECT_EQ(TrimmedCurvesOf(curve), c.trimmed ? 1 : 0);
      EXPECT_EQ(events.changes, 1);
      EXPECT_TRUE(log.Texts("error").empty());
      RQ::EntityList<CurvedCoedge> users;
      EXPECT_EQ(CurvedCoedge::SurfaceCurve_Inquire_Coedges(curve, &users), Error::No_errors);
      ASSERT_EQ(users.Size(), 1);
      EXPECT_EQ(users[0], coedge);
    }
    EXPECT_EQ(coedge->Delete(), Error::No_errors);
    // The coedge let the curve go: it can be deleted again, with any trimmed piece.
    EXPECT_EQ(TrimmedCurvesOf(curve), 0);
  }
}

TEST(CurvedCoedge, RebindingAndUnbinding)
{
  PlaneCurve onPlane;
  CurvedCoedge* const coedge = Make_Coedge();
  ASSERT_NE(coedge, nullptr);
  RQTest::EventCounter events(coedge);
  Interval const first(0.25, 0.75);
  ASSERT_EQ(coedge->Attach_SurfaceCurve(onPlane.curve, 1, &first), Error::No_errors);
  // Another piece replaces the first one, which nothing else holds.
  Interval const second(0.5, 1.0);
  ASSERT_EQ(coedge->Attach_SurfaceCurve(onPlane.curve, 0, &second), Error::No_errors);
  EXPECT_EQ(Limits(coedge), second);
  EXPECT_EQ(TrimmedCurvesOf(onPlane.curve), 1);
  EXPECT_EQ(events.changes, 2);
  // No curve: the reference empties, the sense is still stored and the event still sent.
  EXPECT_EQ(coedge->Attach_SurfaceCurve(nullptr, 1, nullptr), Error::No_errors);
  unsigned char sense = 9;
  EXPECT_EQ(coedge->Inquire_SurfaceCurve(&sense), nullptr);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(TrimmedCurvesOf(onPlane.curve), 0);
  EXPECT_EQ(events.changes, 3);
  // Unbinding an unbound coedge does nothing; a bound one resets the sense.
  EXPECT_EQ(coedge->Detach_SurfaceCurve(), Error::No_errors);
  EXPECT_EQ(events.changes, 3);
  ASSERT_EQ(coedge->Attach_SurfaceCurve(onPlane.curve, 1, nullptr), Error::No_errors);
  EXPECT_EQ(coedge->Detach_SurfaceCurve(), Error::No_errors);
  EXPECT_EQ(coedge->Inquire_SurfaceCurve(&sense), nullptr);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(events.changes, 5);
  // A bound curve cannot be deleted; once let go it can.
  ASSERT_EQ(coedge->Attach_SurfaceCurve(onPlane.curve, 1, nullptr), Error::No_errors);
  {
    RQTest::RecordingErrorHandler log;
    EXPECT_NE(onPlane.curve->Delete(), Error::No_errors);
  }
  EXPECT_EQ(coedge->Delete(), Error::No_errors);
}

TEST(CurvedCoedge, LinksOfACoedgeInItsLoop)
{
  SquareFace square;
  ASSERT_EQ(square.coedges.size(), 4u);
  CurvedCoedge* const ab = square.coedges[0];
  EXPECT_EQ(ab->Inquire_Edge(), square.e[0]);
  EXPECT_EQ(ab->Inquire_Face(), square.face);
  EXPECT_EQ(ab->Inquire_Loop(), square.face->Face::Inquire_FirstLoop());
  EXPECT_EQ(ab->Inquire_Sheet(), square.scene.sheet);
  EXPECT_EQ(ab->Inquire_Model(), square.scene.wire.model);
  EXPECT_EQ(ab->Inquire_StartVertex(), square.v[0]);
  EXPECT_EQ(ab->Inquire_EndVertex(), square.v[1]);
  EXPECT_EQ(ab->Inquire_NextInLoop(), square.coedges[1]);
  EXPECT_EQ(ab->Inquire_PrevInLoop(), square.coedges[3]);
  // A boundary edge of the face: the coedge is alone around its edge.
  EXPECT_EQ(ab->Inquire_NextAroundEdge(), ab);
  EXPECT_EQ(ab->Inquire_PrevAroundEdge(), ab);
}

// The same curve object for edge and coedge maps every parameter to itself, even where the
// coedge's interval would predict another value.
TEST(CurvedCoedge, IdenticalCurvesMapParametersUnchanged)
{
  SquareFace square;
  CurvedCoedge* const ab = square.coedges[0];
  SurfaceCurve* const curve = ab->Inquire_SurfaceCurve(nullptr);
  Interval const piece(0.2, 0.9);
  ASSERT_EQ(ab->Attach_SurfaceCurve(curve, 0, &piece), Error::No_errors);
  // The edge lets its line go (which the test then deletes) and takes the surface curve.
  RQ::BindingEntityReference<RQ::Curve> const line(square.e[0]->Inquire_Curve(nullptr));
  ASSERT_EQ(square.e[0]->Attach_Curve(curve, 0, nullptr), Error::No_errors);
  for (double t : {0.0, 0.3, 0.95})
  {
    double u = -1.0;
    EXPECT_EQ(ab->Compute_CurveParameter(t, &u), Error::No_errors);
    EXPECT_EQ(u, t);
    EXPECT_EQ(ab->Compute_SurfaceCurveParameter(t, &u), Error::No_errors);
    EXPECT_EQ(u, t);
  }
}

// Both maps, each way round: the linear prediction where it is on the other curve, the
// projection where the surface curve's speed differs from the edge curve's.
TEST(CurvedCoedge, ParameterMapsPredictAndProject)
{
  // The surface curve of AB from (0,0) to (1,0) at uneven speed: x(s) = 1.6 s - 0.6 s^2.
  auto const uneven = [](RQ::Plane* plane) -> SurfaceCurve* {
    RQ::BSplineCurve* const spline = RQTest::PSpaceSpline({Vector2D(0, 0), Vector2D(0.8, 0), Vector2D(1, 0)}, 2);
    PSpaceCurve* curve = nullptr;
    EXPECT_EQ(PSpaceCurve::Create(spline, plane, &curve), Error::No_errors);
    return curve;
  };
  auto const x = [](double s) { return 1.6 * s - 0.6 * s * s; };
  auto const backwards = [](RQ::Plane* plane) -> SurfaceCurve* {
    return Segment(plane, Vector2D(1, 0), Vector2D(0, 0));
  };
  struct Case
  {
    char const* name;
    std::function<SurfaceCurve*(RQ::Plane*)> curve;
    unsigned char sense;
    RQ::Error (*map)(CurvedCoedge const*, double, double*);
    double t;
    double expected;
  };
  std::vector<Case> const cases = {
    {"straight, to the edge", nullptr, 0, &Map_ToEdge, 0.25, 0.25},
    {"straight, to the surface curve", nullptr, 0, &Map_ToSurfaceCurve, 0.25, 0.25},
    {"reversed, to the edge", backwards, 1, &Map_ToEdge, 0.25, 0.75},
    {"reversed, to the surface curve", backwards, 1, &Map_ToSurfaceCurve, 0.75, 0.25},
    {"uneven, to the edge", uneven, 0, &Map_ToEdge, 0.5, x(0.5)},
    {"uneven, to the surface curve", uneven, 0, &Map_ToSurfaceCurve, x(0.3), 0.3},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SquareFace square(c.curve, c.sense);
    RQTest::RecordingErrorHandler log;
    double u = -1.0;
    EXPECT_EQ(c.map(square.coedges[0], c.t, &u), Error::No_errors);
    EXPECT_NEAR(u, c.expected, 1e-7);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_TRUE(log.Texts("warning").empty());
  }
}

// A source interval of length 1e-20 or less maps to the middle of the other interval.
TEST(CurvedCoedge, VanishingIntervalMapsToTheMiddle)
{
  {
    SCOPED_TRACE("coedge interval");
    SquareFace square;
    CurvedCoedge* const ab = square.coedges[0];
    // The point at the middle of AB, as a piece of the surface curve of no length.
    Interval const point(0.5, 0.5);
    ASSERT_EQ(ab->Attach_SurfaceCurve(ab->Inquire_SurfaceCurve(nullptr), 0, &point), Error::No_errors);
    double u = -1.0;
    EXPECT_EQ(ab->Compute_CurveParameter(0.5, &u), Error::No_errors);
    EXPECT_EQ(u, 0.5);
  }
  {
    SCOPED_TRACE("edge interval");
    SquareFace square;
    CurvedCoedge* const ab = square.coedges[0];
    Interval const point(0.5, 0.5 + 1e-21);
    RQ::Curve* const line = square.e[0]->Inquire_Curve(nullptr);
    ASSERT_EQ(square.e[0]->Attach_Curve(line, 0, &point), Error::No_errors);
    double s = -1.0;
    EXPECT_EQ(ab->Compute_SurfaceCurveParameter(0.5, &s), Error::No_errors);
    EXPECT_EQ(s, 0.5);
  }
}

// A surface curve that says it runs against the coedge while it runs with it: near the
// ends the projection jumps across the whole interval, is refused with information and the
// prediction is kept (then out of tolerance); in the middle the jump is small and taken.
TEST(CurvedCoedge, JumpBeyondNinetyFivePercentIsRefused)
{
  struct Case
  {
    char const* name;
    bool toEdge;
    double t;
    double expected;
    bool refused;
  };
  std::vector<Case> const cases = {
    {"to the edge, near the start", true, 0.01, 0.99, true},
    {"to the edge, inside", true, 0.2, 0.2, false},
    {"to the surface curve, at the end", false, 1.0, 0.0, true},
    {"to the surface curve, inside", false, 0.7, 0.7, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SquareFace square(nullptr, 1);
    CurvedCoedge* const ab = square.coedges[0];
    ASSERT_EQ(::CurvedTopologyTolerancer::Edge_Assign_Tolerance(square.e[0], 0.001, Error::No_errors),
              Error::No_errors);
    RQTest::RecordingErrorHandler log;
    double u = -1.0;
    Error const result = c.toEdge ? ab->Compute_CurveParameter(c.t, &u) : ab->Compute_SurfaceCurveParameter(c.t, &u);
    EXPECT_NEAR(u, c.expected, 1e-9);
    char const* const name = c.toEdge ? "Compute_CurveParameter" : "Compute_SurfaceCurveParameter";
    if (!c.refused)
    {
      EXPECT_EQ(result, Error::No_errors);
      EXPECT_TRUE(log.Texts("info").empty());
      continue;
    }
    EXPECT_EQ(result, Error::Edgetolerance_violation);
    std::vector<std::string> info;
    for (std::string const& text : log.Texts("info"))
      if (text.find("Skipping parameter") != std::string::npos)
        info.push_back(text);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0], RQ::CharString::Sprintf("CurvedCoedge::%s: Skipping parameter due to large mismatch - "
                                               "predicted parm = %12.8f, actual parm = %12.8f\n",
                                               name, c.expected, 1.0 - c.expected)
                         .ConstData());
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    std::string const head = RQ::CharString::Sprintf(
      "CurvedCoedge::%s:  Mapping out of CurvedEdge tolerance = %g (%5.2fx out of tol)\n", name, 0.001,
      std::fabs(1.0 - 2.0 * c.expected) / 0.001).ConstData();
    EXPECT_EQ(errors[0].substr(0, head.size()), head);
    if (c.toEdge)
      continue;
    // The surface-curve map reports the coedge's accuracy first and compares the distance
    // with the largest distance between the two curves, which coincide here.
    std::string const beyond = "\tMapping greater than dist from Curve to SurfaceCurve = ";
    EXPECT_EQ(errors[0].substr(head.size(), beyond.size()), beyond);
    int reports = 0;
    for (std::string const& text : log.Texts("info"))
      if (text.find("CurvedTopologyTolerancer::Coedge_Report_Accuracy:\n") != std::string::npos)
        ++reports;
    EXPECT_EQ(reports, 1);
  }
}

// A surface curve beside the edge: within the edge tolerance nothing is said, up to twice
// it a warning, beyond that an error with 3087; the parameter is the projected one.
TEST(CurvedCoedge, MappedDistanceAgainstTheEdgeTolerance)
{
  double const tolerance = 0.01;
  struct Case
  {
    double offset;
    Error result;
    char const* severity;
  };
  std::vector<Case> const cases = {
    {0.005, Error::No_errors, nullptr},
    {0.015, Error::No_errors, "warning"},
    {0.03, Error::Edgetolerance_violation, "error"},
  };
  for (bool toEdge : {true, false})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(testing::Message() << (toEdge ? "to the edge " : "to the surface curve ") << c.offset);
      double const offset = c.offset;
      SquareFace square([offset](RQ::Plane* plane) -> SurfaceCurve* {
        return Segment(plane, Vector2D(0, offset), Vector2D(1, offset));
      });
      CurvedCoedge* const ab = square.coedges[0];
      ASSERT_EQ(::CurvedTopologyTolerancer::Edge_Assign_Tolerance(square.e[0], tolerance, Error::No_errors),
                Error::No_errors);
      RQTest::RecordingErrorHandler log;
      double u = -1.0;
      Error const result = toEdge ? ab->Compute_CurveParameter(0.4, &u) : ab->Compute_SurfaceCurveParameter(0.4, &u);
      EXPECT_EQ(result, c.result);
      EXPECT_NEAR(u, 0.4, 1e-9);
      char const* const name = toEdge ? "Compute_CurveParameter" : "Compute_SurfaceCurveParameter";
      std::string const head = RQ::CharString::Sprintf(
        "CurvedCoedge::%s:  Mapping out of CurvedEdge tolerance = %g (%5.2fx out of tol)\n", name, tolerance,
        c.offset / tolerance).ConstData();
      for (char const* severity : {"warning", "error"})
      {
        std::vector<std::string> const texts = log.Texts(severity);
        if (!c.severity || std::string(severity) != c.severity)
        {
          EXPECT_TRUE(texts.empty()) << severity;
          continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].substr(0, head.size()), head);
        // The projection record closes the text.
        EXPECT_NE(texts[0].find("IsectProjPoint:\n"), std::string::npos);
      }
    }
}

// Two faces on the edge AB from (0,0,0) to (1,0,0): a plane square on y <= 0 and a
// patch on y >= 0 whose normal tilts along the edge, z = 4 x (1 - x) y, so that the angle
// between the faces is atan(4 x (1 - x)): 0 at both ends, 45 degrees at x = 1/2. The ten
// samples at x = i/9 make the range [0, atan(80/81)], the largest sample lying at 4/9 and
// 5/9.
TEST(CurvedCoedge, BendingAnglesSampleTenParameters)
{
  FaceScene scene;
  CurvedVertex* const a = scene.Vertex(Vector3D(0, 0, 0));
  CurvedVertex* const b = scene.Vertex(Vector3D(1, 0, 0));
  CurvedVertex* const c = scene.Vertex(Vector3D(1, 1, 0));
  CurvedVertex* const d = scene.Vertex(Vector3D(0, 1, 0));
  CurvedVertex* const e = scene.Vertex(Vector3D(1, -1, 0));
  CurvedVertex* const f = scene.Vertex(Vector3D(0, -1, 0));
  auto const segment = RQTest::CurvedWireScene::Segment;
  CurvedEdge* const ab = segment(a, b);
  RQ::BSplineSurface* const patch =
    RQTest::BezierSurface(2, 1, {0, 1}, {0, 1}, {0, 0, 0, 0.5, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, 1, 2, 1, 1, 0}, 3, false)
      .release();
  std::vector<CurvedCoedge*> above;
  scene.Face(patch, 0,
             {{ab, 0, Segment(patch, Vector2D(0, 0), Vector2D(1, 0)), 0},
              {segment(b, c), 0, Segment(patch, Vector2D(1, 0), Vector2D(1, 1)), 0},
              {segment(c, d), 0, Segment(patch, Vector2D(1, 1), Vector2D(0, 1)), 0},
              {segment(d, a), 0, Segment(patch, Vector2D(0, 1), Vector2D(0, 0)), 0}},
             &above);
  RQ::Plane* const plane = Plane_z0();
  std::vector<CurvedCoedge*> below;
  scene.Face(plane, 0,
             {{segment(f, e), 0, Segment(plane, Vector2D(0, -1), Vector2D(1, -1)), 0},
              {segment(e, b), 0, Segment(plane, Vector2D(1, -1), Vector2D(1, 0)), 0},
              {ab, 1, Segment(plane, Vector2D(1, 0), Vector2D(0, 0)), 0},
              {segment(a, f), 0, Segment(plane, Vector2D(0, 0), Vector2D(0, -1)), 0}},
             &below);
  ASSERT_EQ(below[2]->Inquire_NextAroundEdge(), above[0]);
  double const highest = std::atan(80.0 / 81.0) * 180.0 / M_PI;
  for (CurvedCoedge const* coedge : {above[0], below[2]})
  {
    Interval angles(-1.0, -1.0);
    EXPECT_EQ(coedge->Compute_BendingAngles(angles), Error::No_errors);
    EXPECT_NEAR(angles.Min(), 0.0, 1e-9);
    EXPECT_NEAR(angles.Max(), highest, 1e-9);
  }
  // A boundary coedge is its own neighbour around the edge: its face folds back onto
  // itself, 180 degrees everywhere.
  Interval angles;
  EXPECT_EQ(above[1]->Compute_BendingAngles(angles), Error::No_errors);
  EXPECT_NEAR(angles.Min(), 180.0, 1e-9);
  EXPECT_NEAR(angles.Max(), 180.0, 1e-9);
}

// The face's frame along the coedge: origin on the edge, first axis along the coedge, third
// axis the face normal (flipped for a reversed face).
TEST(CurvedCoedge, FrameFollowsTheCoedgeAndTheFaceSense)
{
  SquareFace square;
  RQ::Frame frame;
  // BC runs up the y axis at x = 1.
  EXPECT_EQ(square.coedges[1]->Compute_Frame(0.25, &frame), Error::No_errors);
  RQTest::ExpectNear(frame.Origin(), Vector3D(1.0, 0.25, 0.0), 1e-12);
  RQTest::ExpectNear(frame.XAxis(), Vector3D(0.0, 1.0, 0.0), 1e-12);
  RQTest::ExpectNear(frame.ZAxis(), Vector3D(0.0, 0.0, 1.0), 1e-12);
  RQTest::ExpectNear(frame.YAxis(), Vector3D(-1.0, 0.0, 0.0), 1e-12);
  ASSERT_EQ(square.face->Attach_Surface(square.plane, 1), Error::No_errors);
  EXPECT_EQ(square.coedges[1]->Compute_Frame(0.25, &frame), Error::No_errors);
  RQTest::ExpectNear(frame.ZAxis(), Vector3D(0.0, 0.0, -1.0), 1e-12);
  // The surface parameters of the coedge: at an edge parameter, and at its start.
  Vector2D uv;
  EXPECT_EQ(square.coedges[1]->Evaluate_SurfaceParameter(0.25, uv), Error::No_errors);
  EXPECT_NEAR(uv.U(), 1.0, 1e-12);
  EXPECT_NEAR(uv.V(), 0.25, 1e-12);
  Vector2D gap(9.0, 9.0);
  EXPECT_EQ(square.coedges[1]->Compute_StartSurfaceParameter(uv, &gap), Error::No_errors);
  EXPECT_NEAR(uv.U(), 1.0, 1e-12);
  EXPECT_NEAR(uv.V(), 0.0, 1e-12);
  EXPECT_NEAR(gap.U(), 0.0, 1e-12);
  EXPECT_NEAR(gap.V(), 0.0, 1e-12);
}

// The (u,v) box is computed once and kept until the coedge changes: attaching another piece
// or detaching the curve drops it and the next inquiry computes it anew.
TEST(CurvedCoedge, CachedBoxIsRefreshedAfterAttachOrDetach)
{
  SquareFace square;
  CurvedCoedge* const bc = square.coedges[1];
  RQ::AttributeRegistry const* const registry = RQ::CurvedCoedgeGeometryCache::Singleton_AttributeRegistry();
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
  RQ::IntervalVector2D box;
  ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
  EXPECT_EQ(box.U(), Interval(1.0, 1.0));
  EXPECT_EQ(box.V(), Interval(0.0, 1.0));
  auto const* const cache = static_cast<RQ::CurvedCoedgeGeometryCache const*>(bc->Inquire_FirstAttribute(registry));
  ASSERT_NE(cache, nullptr);
  EXPECT_STREQ(cache->Inquire_Description(), "CurvedCoedge Geometry Cache");
  // The second inquiry answers the cached box: a box planted in the cache comes back.
  const_cast<RQ::CurvedCoedgeGeometryCache*>(cache)->Assign_SurfaceLimits(
    RQ::IntervalVector2D(Interval(5.0, 6.0), Interval(7.0, 8.0)));
  ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
  EXPECT_EQ(box.U(), Interval(5.0, 6.0));

  Interval const piece(0.25, 0.5);
  ASSERT_EQ(bc->Attach_SurfaceCurve(bc->Inquire_SurfaceCurve(nullptr), 0, &piece), Error::No_errors);
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
  ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
  EXPECT_EQ(box.U(), Interval(1.0, 1.0));
  EXPECT_NEAR(box.V().Min(), 0.25, 1e-12);
  EXPECT_NEAR(box.V().Max(), 0.5, 1e-12);
  EXPECT_NE(bc->Inquire_FirstAttribute(registry), nullptr);

  // A piece of no length cannot be relimited: the box is the point at its low end.
  Interval const point(0.25, 0.25);
  ASSERT_EQ(bc->Attach_SurfaceCurve(bc->Inquire_SurfaceCurve(nullptr), 0, &point), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(bc->Compute_SurfaceLimits(box), Error::No_errors);
  EXPECT_EQ(box.U(), Interval(1.0, 1.0));
  EXPECT_NEAR(box.V().Min(), 0.25, 1e-12);
  EXPECT_NEAR(box.V().Max(), 0.25, 1e-12);

  ASSERT_EQ(bc->Detach_SurfaceCurve(), Error::No_errors);
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
  EXPECT_EQ(bc->Compute_SurfaceLimits(box), Error::Missing_geometry);
  EXPECT_FALSE(box.U().Valid() || box.V().Valid());
  EXPECT_EQ(bc->Inquire_FirstAttribute(registry), nullptr);
}

// A coedge whose surface curve misses both its vertices reports both ends and answers
// 3091 once; the gap to the previous coedge's end is reported as well.
TEST(CurvedCoedge, BothVerticesOffGives3091Once)
{
  {
    SCOPED_TRACE("on the vertices");
    SquareFace square;
    RQTest::RecordingErrorHandler log;
    for (CurvedCoedge const* coedge : square.coedges)
      EXPECT_EQ(coedge->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
  }
  double const offset = 0.01;
  SquareFace square([offset](RQ::Plane* plane) -> SurfaceCurve* {
    return Segment(plane, Vector2D(0, offset), Vector2D(1, offset));
  });
  for (CurvedVertex const* vertex : square.v)
    ASSERT_EQ(::CurvedTopologyTolerancer::Vertex_Assign_Tolerance(vertex, RQ::Tolerance::LargeSamePoint_,
                                                                  Error::No_errors),
              Error::No_errors);
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  EXPECT_EQ(square.coedges[0]->Check_Integrity(2, &errors), Error::Invalid_coedgegeometry);
  EXPECT_EQ(errors.Size(), 0);
  double const tau = RQ::Tolerance::LargeSamePoint_;
  auto const vertexText = [&](CurvedVertex const* vertex, Vector3D const& onCurve) {
    double maximum = 0.0;
    ::CurvedTopologyTolerancer::Vertex_Compute_MaximumTolerance(vertex, &maximum);
    return std::string(
      RQ::CharString::Sprintf(
        "Distance from CurvedCoedge SurfaceCurve to Vertex point = %10.6f\n      - Vertex Tolerance = %10.6f\n"
        "      - Maximum Vertex Tolerance = %10.6f\n      - SurfaceCurve Point    = %s\n      - Vertex Point   = %s\n",
        offset, tau, maximum, onCurve.ToCharString().ConstData(), vertex->Inquire_Point().ToCharString().ConstData())
        .ConstData());
  };
  std::vector<std::string> const expected = {
    vertexText(square.v[1], Vector3D(1.0, offset, 0.0)), vertexText(square.v[0], Vector3D(0.0, offset, 0.0)),
    RQ::CharString::Sprintf("Distance along Surface between SurfaceCurves too great = %10.6f\n"
                            "      - Vertex Tolerance (x4) = %10.6f\n      - Prev PS curve end = %s\n"
                            "      - PS curve end     = %s\n",
                            offset, 4.0 * tau, Vector2D(0.0, 0.0).ToCharString().ConstData(),
                            Vector2D(0.0, offset).ToCharString().ConstData())
      .ConstData()};
  std::vector<std::string> const texts = log.Texts("error");
  ASSERT_EQ(texts.size(), expected.size());
  for (size_t i = 0; i < texts.size(); i++)
    EXPECT_EQ(texts[i], expected[i]) << i;
}

// The findings before the distances: no surface curve, no face surface, a surface curve on
// another surface.
TEST(CurvedCoedge, IntegrityNeedsACurveOnTheFacesSurface)
{
  struct Case
  {
    char const* name;
    std::function<void(SquareFace&)> spoil;
    Error result;
    char const* message;
  };
  std::vector<Case> const cases = {
    {"no surface curve", [](SquareFace& s) { EXPECT_EQ(s.coedges[0]->Detach_SurfaceCurve(), Error::No_errors); },
     Error::Missing_geometry, "CurvedCoedge does not have support SurfaceCurve!!\n"},
    {"no face surface", [](SquareFace& s) { EXPECT_EQ(s.face->Detach_Surface(), Error::No_errors); },
     Error::Missing_geometry, "CurvedFace does not have support Surface!!\n"},
    {"another surface",
     [](SquareFace& s) {
       RQ::Plane* const other = Plane_z0();
       EXPECT_EQ(s.coedges[0]->Attach_SurfaceCurve(Segment(other, Vector2D(0, 0), Vector2D(1, 0)), 0, nullptr),
                 Error::No_errors);
     },
     Error::Surfacecurve_not_onsurf, "SurfaceCurve does not reference same Surface as CurvedFace!!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SquareFace square;
    c.spoil(square);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(square.coedges[0]->Check_Integrity(0, nullptr), c.result);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
  }
}

namespace
{

// What a coedge record carries: the senses, the surface curve's kind and the interval.
struct CoedgeRecord
{
  unsigned char sense;
  unsigned char curveSense;
  bool onPlane;
  Interval limits;
  bool operator==(CoedgeRecord const& o) const
  {
    return sense == o.sense && curveSense == o.curveSense && onPlane == o.onPlane && limits == o.limits;
  }
};

std::vector<CoedgeRecord> Records(RQ::CurvedModel const* model)
{
  std::vector<CoedgeRecord> records;
  RQ::EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int f = 0; f < faces.Size(); f++)
  {
    RQ::EntityList<RQ::Coedge> coedges;
    faces[f]->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
    {
      CurvedCoedge const* const coedge = CurvedCoedge::Downcast(coedges[i]);
      EXPECT_NE(coedge, nullptr);
      if (!coedge)
        continue;
      CoedgeRecord record{coedge->Inquire_Orientation(), 0, false, Interval()};
      SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&record.curveSense);
      record.onPlane = curve && curve->Inquire_OnSurface(CurvedFace::Downcast(faces[f])->Inquire_Surface(nullptr));
      EXPECT_EQ(coedge->Inquire_SurfaceCurveLimits(record.limits), Error::No_errors);
      records.push_back(record);
    }
  }
  return records;
}

// The square with one trimmed and reversed use of the first edge's surface curve.
void Trim_FirstUse(SquareFace& square)
{
  CurvedCoedge* const ab = square.coedges[0];
  Interval const piece(0.0, 1.0);
  ASSERT_EQ(ab->Attach_SurfaceCurve(Segment(square.plane, Vector2D(1, 0), Vector2D(-1, 0)), 1, &piece),
            Error::No_errors);
  Interval const half(0.0, 0.5);
  ASSERT_EQ(ab->Attach_SurfaceCurve(ab->Inquire_SurfaceCurve(nullptr), 1, &half), Error::No_errors);
}

} // namespace

// A face's coedges written with their model and read back, record for record, in both
// encodings: senses, surface curves on the face's surface and intervals (a trimmed use
// refers to its trimmed curve).
TEST(CurvedCoedge, RecordsReadBackWithTheirModel)
{
  varntest::ScratchFolder const folder("rq_curved_coedge");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    RQ::CurvedModel* read = nullptr;
    std::vector<CoedgeRecord> written;
    {
      SquareFace square;
      Trim_FirstUse(square);
      written = Records(square.scene.wire.model);
      // The file holds the model and the geometry its topology stands on: eleven entities.
      RQTest::Write_AndReadBack(square.scene.wire.model, folder.file(ascii ? "square.xml" : "square.bin"), ascii,
                                &read, 11);
    }
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].curveSense, 1);
    EXPECT_EQ(written[0].limits, Interval(0.0, 0.5));
    EXPECT_EQ(Records(read), written);
    RQ::EntityList<RQ::Face> faces;
    read->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 1);
    RQ::EntityList<RQ::Coedge> coedges;
    faces[0]->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      EXPECT_EQ(CurvedCoedge::Downcast(coedges[i])->Check_Integrity(0, nullptr), Error::No_errors) << i;
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

// A copy of the model has coedges of its own, on copies of the surface curves lying on the
// copied face's surface, with the same senses and intervals; the original can go first.
TEST(CurvedCoedge, CopiedModelKeepsTheSurfaceCurvesAndSenses)
{
  RQ::CurvedModel* copy = nullptr;
  std::vector<CoedgeRecord> original;
  std::vector<SurfaceCurve*> curves;
  {
    SquareFace square;
    Trim_FirstUse(square);
    original = Records(square.scene.wire.model);
    for (CurvedCoedge const* coedge : square.coedges)
      curves.push_back(coedge->Inquire_SurfaceCurve(nullptr));
    copy = RQ::CurvedModel::Downcast(square.scene.wire.model->Copy(false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Records(copy), original);
    RQ::EntityList<RQ::Face> faces;
    copy->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 1);
    RQ::EntityList<RQ::Coedge> coedges;
    faces[0]->Inquire_Coedges(&coedges, nullptr);
    ASSERT_EQ(coedges.Size(), 4);
    for (int i = 0; i < coedges.Size(); i++)
    {
      EXPECT_NE(coedges[i], square.coedges[i]);
      SurfaceCurve const* const curve = CurvedCoedge::Downcast(coedges[i])->Inquire_SurfaceCurve(nullptr);
      EXPECT_NE(curve, nullptr);
      EXPECT_NE(curve, curves[i]);
    }
  }
  EXPECT_EQ(Records(copy), original);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

// A record cut short, or with something else where the curve's UID belongs, hands out no
// coedge.
TEST(CurvedCoedge, BrokenRecordHandsOutNothing)
{
  for (bool withUID : {false, true})
  {
    SCOPED_TRACE(withUID ? "no surface-curve sense" : "text for the curve");
    varntest::ScratchFolder folder{"rq_curved_coedge"};
    std::string const path = folder.file("broken.xml");
    RQTest::Write_CraftedFile(path, true, [withUID](RQ::DataStream& stream) {
      stream.WriteObjectHeader("CurvedCoedge", 1);
      for (int i = 0; i < 4; i++)
        stream.WriteUID(0);
      stream.WriteUInt8(0);
      if (withUID)
        stream.WriteUID(0);
      else
        stream.WriteCString("not a UID");
      stream.WriteObjectFooter();
    });
    RQTest::RecordingErrorHandler log;
    RQTest::FileStream in(path, true, false);
    ASSERT_NE(in.Get(), nullptr);
    RQTest::CurvedFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> read;
    EXPECT_NE(reader.ReadDataStream(&read), Error::No_errors);
    EXPECT_EQ(read.Size(), 0);
    EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
  }
}

// Killing the loop releases each coedge's surface curve and tells the edges and vertices.
TEST(CurvedCoedge, KillingTheLoopReleasesTheSurfaceCurves)
{
  SquareFace square;
  std::vector<RQ::BindingEntityReference<SurfaceCurve>> held;
  for (CurvedCoedge const* coedge : square.coedges)
    held.emplace_back(coedge->Inquire_SurfaceCurve(nullptr));
  RQTest::EventCounter edge(square.e[0]);
  RQTest::EventCounter start(square.v[0]);
  RQTest::EventCounter end(square.v[1]);
  ASSERT_EQ(square.face->Face::Inquire_FirstLoop()->Op_Kill(), Error::No_errors);
  for (auto const& curve : held)
  {
    RQ::EntityList<CurvedCoedge> users;
    EXPECT_EQ(CurvedCoedge::SurfaceCurve_Inquire_Coedges(curve.Get(), &users), Error::No_errors);
    EXPECT_EQ(users.Size(), 0);
  }
  EXPECT_GE(edge.changes, 1);
  EXPECT_GE(start.changes, 1);
  EXPECT_GE(end.changes, 1);
}

// The closest point of the coedge's surface curve within the coedge's interval (and the
// window asked for), reported on the coedge; the box of the whole surface curve.
TEST(CurvedCoedge, ClosestPointAndExtentBox)
{
  SquareFace square;
  CurvedCoedge* const ab = square.coedges[0];
  Interval const piece(0.0, 0.5);
  ASSERT_EQ(ab->Attach_SurfaceCurve(ab->Inquire_SurfaceCurve(nullptr), 0, &piece), Error::No_errors);
  RQ::IsectProjPoint result;
  EXPECT_EQ(ab->Compute_CoordMinimumDistance(Vector3D(0.25, 1.0, 0.0), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, ab);
  EXPECT_NEAR(result.end1.s[0], 0.25, 1e-9);
  EXPECT_NEAR(result.distance, 1.0, 1e-9);
  // Beyond the interval the nearest point is its end.
  EXPECT_EQ(ab->Compute_CoordMinimumDistance(Vector3D(0.9, 0.0, 0.0), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_NEAR(result.end1.s[0], 0.5, 1e-9);
  RQ::IntervalVector3D box;
  EXPECT_EQ(ab->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_NEAR(box[0].Min(), 0.0, 1e-9);
  EXPECT_NEAR(box[0].Max(), 1.0, 1e-9);
  ASSERT_EQ(ab->Detach_SurfaceCurve(), Error::No_errors);
  bool flag = true;
  Interval const window(0.0, 1.0);
  EXPECT_EQ(ab->Compute_CoordMinimumDistance(Vector3D(0.25, 1.0, 0.0), &window, &flag, &result),
            Error::Missing_geometry);
  EXPECT_FALSE(flag);
  EXPECT_FALSE(result.Valid());
  EXPECT_EQ(ab->Inquire_ExtentBox(box), Error::Missing_geometry);
}

// The middle of the edge and the curve parameter a projection puts there: along the
// normals the same parameter; along a direction the crossing of the line through the
// edge's middle (farther than the tolerance: 2049 and the message); another kind 2089.
TEST(CurvedCoedge, MidParameterUnderAProjection)
{
  SquareFace square;
  CurvedCoedge* const ab = square.coedges[0];
  // Over AB at height 1, its parameter running from 0 at x = -1 to 4 at x = 3.
  RQ::Line* const over = RQTest::CurvedWireScene::Line(Vector3D(-1.0, 0.0, 1.0), Vector3D(3.0, 0.0, 1.0));
  RQ::BindingEntityReference<RQ::Line> const hold(over);
  RQ::Projection projection;
  struct Case
  {
    char const* name;
    int kind;
    Vector3D direction;
    Error result;
    double edgeParm;
    double curveParm;
    char const* message;
  };
  std::vector<Case> const cases = {
    {"along the normals", RQ::Projection::Kind_Normal, Vector3D(0, 0, 1), Error::No_errors, 0.5, 0.5, nullptr},
    {"straight up", RQ::Projection::Kind_Direction, Vector3D(0, 0, 1), Error::No_errors, 0.5, 1.5, nullptr},
    {"slanting", RQ::Projection::Kind_Direction, Vector3D(1, 0, 1), Error::No_errors, 0.5, 2.5, nullptr},
    {"missing the curve", RQ::Projection::Kind_Direction, Vector3D(0, 1, 1), Error::Geometry_unknown, 0.5, 1.5,
     "Curve_Compute_ProjectedParameter:  Cannot accurately compute projected parameter!\n"},
    {"unknown kind", 7, Vector3D(0, 0, 1), Error::Invalid_specification, 0.5, 0.0,
     "INTERNAL ERROR:  CurvedCoedge::Compute_MidProjectedParameter:  Unknown projection type!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    projection.kind = c.kind;
    projection.direction = c.direction;
    RQTest::RecordingErrorHandler log;
    double edgeParm = -1.0;
    double curveParm = -1.0;
    EXPECT_EQ(ab->Compute_MidProjectedParameter(over, &projection, 1e-6, &edgeParm, &curveParm), c.result);
    EXPECT_NEAR(edgeParm, c.edgeParm, 1e-9);
    EXPECT_NEAR(curveParm, c.curveParm, 1e-6);
    std::vector<std::string> const expected = c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(log.Texts("error"), expected);
  }
}

// One end off is enough for 3091, whichever end it is; only the start also opens a gap
// to the previous coedge.
TEST(CurvedCoedge, EitherEndOffGives3091)
{
  struct Case
  {
    char const* name;
    Vector2D start;
    Vector2D end;
    size_t messages;
  };
  std::vector<Case> const cases = {
    {"end off", Vector2D(0, 0), Vector2D(1, 0.01), 1},
    {"start off", Vector2D(0, 0.01), Vector2D(1, 0), 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SquareFace square([&c](RQ::Plane* plane) -> SurfaceCurve* { return Segment(plane, c.start, c.end); });
    for (CurvedVertex const* vertex : square.v)
      ASSERT_EQ(::CurvedTopologyTolerancer::Vertex_Assign_Tolerance(vertex, RQ::Tolerance::LargeSamePoint_,
                                                                    Error::No_errors),
                Error::No_errors);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(square.coedges[0]->Check_Integrity(0, nullptr), Error::Invalid_coedgegeometry);
    std::vector<std::string> const texts = log.Texts("error");
    ASSERT_EQ(texts.size(), c.messages);
    EXPECT_EQ(texts[0].rfind("Distance from CurvedCoedge SurfaceCurve to Vertex point =", 0), 0u);
  }
}
