// Tests of the curved coedge: its making through the curved factory, the interval rules of
// binding a surface curve (periodic against non-periodic curves) and unbinding; and, on
// coedges of faces, the links, the parameter maps between edge curve and surface curve,
// broken records, the release of the surface curves, the closest point and box, and the
// mid parameter under a projection. Its measurements on the face are tested in
// CurvedCoedge_Face_btest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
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
#include "rq_lite/curved/CurvedCoedgeTestScene.h"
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
using RQTest::SquareFace;
using RQTest::UVSegment;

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
    return UVSegment(plane, Vector2D(1, 0), Vector2D(0, 0));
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
        return UVSegment(plane, Vector2D(0, offset), Vector2D(1, offset));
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
    std::vector<std::string> expected;
    if (c.message)
      expected.push_back(c.message);
    EXPECT_EQ(log.Texts("error"), expected);
  }
}

// A curve UID that names nothing in the file is reported by the mapper and leaves the
// coedge read without a surface curve.
TEST(CurvedCoedge, UnmappedCurveLeavesTheCoedgeUnbound)
{
  varntest::ScratchFolder folder{"rq_curved_coedge"};
  std::string const path = folder.file("unmapped.xml");
  RQTest::Write_CraftedFile(path, true, [](RQ::DataStream& stream) {
    stream.WriteObjectHeader("CurvedCoedge", 1);
    for (int i = 0; i < 4; i++)
      stream.WriteUID(0);
    stream.WriteUInt8(1);
    stream.WriteUID(7);
    stream.WriteUInt8(1);
    stream.WriteObjectFooter();
  });
  RQTest::RecordingErrorHandler log;
  RQTest::FileStream in(path, true, false);
  ASSERT_NE(in.Get(), nullptr);
  RQTest::CurvedFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> read;
  EXPECT_EQ(reader.ReadDataStream(&read), Error::Unresolved_entitymap);
  std::vector<std::string> const expected = {
    "UIDMapper::Map_Entity:  Mapping UID 7 to NULL!\n",
    "NativeFileReader::ReadDataStream:  Entity mapping error occurred - aborting read!\n"};
  EXPECT_EQ(log.Texts("error"), expected);
  // The read stopped after mapping: the coedge is there, its curve reference empty.
  CurvedCoedge* const coedge = CurvedCoedge::Downcast(reader.UID_Inquire_Entity(1));
  ASSERT_NE(coedge, nullptr);
  unsigned char sense = 9;
  EXPECT_EQ(coedge->Inquire_SurfaceCurve(&sense), nullptr);
  EXPECT_EQ(sense, 1);
  Interval limits;
  EXPECT_EQ(coedge->Inquire_SurfaceCurveLimits(limits), Error::Missing_geometry);
  EXPECT_EQ(coedge->Delete(), Error::No_errors);
}
