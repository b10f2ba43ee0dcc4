// Tests of the curved coedge: its making through the curved factory, the interval rules of
// binding a surface curve (periodic against non-periodic curves) and unbinding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/PSpaceTestSplines.h"
#include "rq_lite/topology/EventCounter.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedCoedge;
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
  EXPECT_NE(onPlane.curve->Delete(), Error::No_errors);
  EXPECT_EQ(coedge->Delete(), Error::No_errors);
}
