// The B-spline layer's service tables: curve defaults that answered "not installed" reach
// the layer once it is installed, and the curve entries of both tables act on B-spline
// curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveEditTestTools.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/BSplineSurfaceServices.h"

using namespace RQ;
using RQTest::CurvePtr;
using RQTest::ExpectSamples;
using RQTest::MakeBSplineCurve;
using RQTest::RecordingErrorHandler;
using RQTest::Samples;

namespace
{

CurvePtr Cubic()
{
  return MakeBSplineCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 5, 1, 2, 5, 2, -1, 5, 3, 2, 5, 4, 0, 5});
}

} // namespace

TEST(BSplineServices, CurveDefaultsReachTheLayerOnceInstalled)
{
  CurvePtr curve = Cubic();
  BSplineCurveServices::Install(nullptr);
  BSplineSurfaceServices::Install(nullptr);
  {
    RecordingErrorHandler log;
    BSplineCurve* copy = nullptr;
    bool reparameterized = true;
    double deviation = -1.0;
    EXPECT_EQ(curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation),
              Error::Missing_callback);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"Curve::Create_BSplineCopy:  B-spline services are not installed!\n"});
  }

  BSplineServices::Install();
  RecordingErrorHandler log;
  BSplineCurve* copy = nullptr;
  bool reparameterized = true;
  double deviation = -1.0;
  EXPECT_EQ(curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation), Error::No_errors);
  ASSERT_NE(copy, nullptr);
  CurvePtr owned(copy);
  EXPECT_NE(copy, curve.get());
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  ExpectSamples(copy, 0, 1, Samples(curve.get(), 0, 1), "B-spline copy");
  // A B-spline curve takes any placement as it is: no other form.
  Entity* form = curve.get();
  EXPECT_EQ(curve->Create_NonSimilarityForm(&form), Error::No_errors);
  EXPECT_EQ(form, nullptr);
  EXPECT_TRUE(log.Texts("error").empty());

  BSplineCurveServices const* curves = BSplineCurveServices::Inquire();
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->AsCurve(curve.get()), static_cast<Curve*>(curve.get()));
  EXPECT_EQ(curves->BSplineCurve_ClassID(), BSplineCurve::Static_ClassID());
  BSplineCurve const* cached = nullptr;
  EXPECT_EQ(curves->Inquire_CachedBSpline(curve.get(), 0.0, false, &cached, &reparameterized, &deviation),
            Error::No_errors);
  EXPECT_EQ(cached, curve.get());
  Interval limits(0.25, 0.5);
  EXPECT_EQ(curves->Filter_Limits(curve.get(), curve.get(), false, 0.0, &limits), Error::No_errors);
  EXPECT_EQ(limits, Interval(0.25, 0.5));
  Array<IsectProjPoint> points;
  EXPECT_EQ(curves->Filter_IsectProjPoints(curve.get(), curve.get(), false, 0.0, &points), Error::No_errors);
}

TEST(BSplineServices, SurfaceTableCurveEntries)
{
  BSplineServices::Install();
  BSplineSurfaceServices const* s = BSplineSurfaceServices::Inquire();
  ASSERT_NE(s, nullptr);
  CurvePtr curve = Cubic();
  EXPECT_EQ(s->Curve_NumControlPoints(curve.get()), 5);
  EXPECT_FALSE(s->Curve_Rational(curve.get()));

  BSplineCurve* copy = s->Curve_Copy(curve.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, curve.get());
  double point[3] = {0, 0, 0};
  s->Curve_Inquire_ControlPoint(copy, 1, point);
  EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 2, 5}));
  double const moved[3] = {1, 3, 5};
  s->Curve_Assign_ControlPoint(copy, 1, moved);
  s->Curve_Inquire_ControlPoint(copy, 1, point);
  EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 3, 5}));
  s->Curve_Inquire_ControlPoint(curve.get(), 1, point);
  EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 2, 5}));

  // The plane z = 5: x and y stay, z goes.
  EXPECT_EQ(s->Curve_Make_ParameterSpaceBSpline(copy), Error::No_errors);
  EXPECT_TRUE(copy->parameterSpace);
  EXPECT_EQ(copy->bsplineData.numCoordinates, 2);
  s->Curve_Delete(copy);
}
