// IntersectionCurve: the accuracy measure (the model curve against each surface along its
// parameter-space curve, and the chords between its samples) and the integrity check, on
// the fixture of IntersectionCurveTestTools.h.
#include "rq/surfaces/IntersectionCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/Plane.h"
#include "IntersectionCurveTestTools.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Curve;
using RQ::Error;
using RQ::IntersectionCurve;
using RQ::Interval;
using RQ::Plane;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::IntersectionCurves::IntersectionCurveTest;
using RQTest::IntersectionCurves::kAbscissae;
using RQTest::IntersectionCurves::kKnots;
using RQTest::IntersectionCurves::NewModel;
using RQTest::IntersectionCurves::NewPlane;
using RQTest::IntersectionCurves::NewPSpace;
using RQTest::IntersectionCurves::NewPSpaceSegment;

// --- Accuracy and integrity -----------------------------------------------------------------

TEST_F(IntersectionCurveTest, AccuracySamplesTheKnotsOfABSplineAndTheLimitsOfAnyOtherCurve)
{
  // The line runs from x = 0 to x = 2 over [0, 1] and is no B-spline, so it has no knots to
  // sample. The two limits give one span and a single chord of length 2.
  RQ::Line* line = nullptr;
  ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(2, 0, 0), Interval(0, 1), &line), Error::No_errors);
  // Evenly spaced control points 0, 1, 2, 3 make x = 3t, so the single span gives one chord of
  // length 3. The last argument marks the curve as already in Bezier form, which is why the knot
  // list has just its two breakpoints.
  BSplineCurve* const bezier = RQTest::NewCurve(3, {0, 1}, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 3, false, true);
  // The parameter-space length has to equal the model's x length. Both planes use u = x, so at t =
  // 1 a segment of length 2 lands on x = 2 and the deviation from each plane is zero.
  auto segment = [](double length) { return NewPSpaceSegment(Vector2D(0, 0), Vector2D(length, 0), Interval(0, 1)); };
  struct Case
  {
    char const* name;
    Owned<IntersectionCurve> curve;
    int spans;
    Interval chords;
  };
  Case cases[] = {
    {"line: its two limits", Make(segment(2), segment(2), line, 1e-6), 1, Interval(2, 2)},
    {"single-span B-spline: two samples", Make(segment(3), segment(3), bezier, 1e-6), 1, Interval(3, 3)},
    {"two spans: three samples", MakeLine(), 2, Interval(0.5, 0.5)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.curve, nullptr);
    // The deviations start at -1, a value no distance can have, so an output that the call leaves
    // unwritten fails the comparisons with zero below.
    double deviation1 = -1, deviation2 = -1, average = 0;
    int spans = 0;
    Interval chords = Interval::Invalid();
    ASSERT_EQ(c.curve->Compute_Accuracy(&deviation1, &deviation2, &spans, chords, &average), Error::No_errors);
    EXPECT_EQ(spans, c.spans);
    EXPECT_NEAR(chords.Min(), c.chords.Min(), 1e-15);
    EXPECT_NEAR(chords.Max(), c.chords.Max(), 1e-15);
    // Within each case the chords are equally long, so the average equals the minimum. MakeLine
    // samples x = 0, 0.5 and 1, which gives two chords of 0.5.
    EXPECT_NEAR(average, c.chords.Min(), 1e-15);
    EXPECT_NEAR(deviation1, 0.0, 1e-15);
    EXPECT_NEAR(deviation2, 0.0, 1e-15);
  }
  // Without its representations nothing is measured.
  cases[0].curve->Flush_CachedCurves();
  // These outputs start out non-zero, and the interval valid, so the checks below show that a
  // failing call resets them instead of leaving the old values behind.
  double deviation1 = 1, deviation2 = 1, average = 1;
  int spans = 1;
  Interval chords(0, 1);
  EXPECT_EQ(cases[0].curve->Compute_Accuracy(&deviation1, &deviation2, &spans, chords, &average),
            Error::Invalid_entity);
  EXPECT_EQ(deviation1 + deviation2 + average, 0.0);
  EXPECT_EQ(spans, 0);
  EXPECT_EQ(chords, Interval::Invalid());
}

// Each block breaks one thing and leaves what is tested earlier intact, so the message shows how
// far the check got: the surfaces, then the model curve, then the dimension of the parameter-space
// curves.
TEST_F(IntersectionCurveTest, TheIntegrityCheckReportsTheFirstStructuralFault)
{
  // This entry goes into the error list before the check runs. A size of 0 afterwards therefore
  // proves that the check emptied the list, not just that it added nothing.
  RQ::EntityError const placeholder;
  {
    // No second surface: the first test fails before any other, and the list is emptied.
    Plane* const third = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
    RQ::BindingEntityReference<Surface> hold(third);
    IntersectionCurve* raw = nullptr;
    // Create accepts a null second surface and keeps its slot, so the surface list still has two
    // entries. It is Check_Integrity that reports the gap.
    ASSERT_EQ(IntersectionCurve::Create(third, nullptr, NewPSpace(), NewPSpace(), NewModel(), 1e-6, &raw),
              Error::No_errors);
    Owned<IntersectionCurve> curve(raw);
    RQ::EntityList<Surface> surfaces;
    curve->Inquire_Surfaces(&surfaces);
    ASSERT_EQ(surfaces.Size(), 2);
    EXPECT_EQ(surfaces[1], nullptr);
    // The empty reference matches a null surface, which cannot be evaluated.
    EXPECT_TRUE(curve->Inquire_OnSurface(nullptr));
    Vector3D point, tangent, normal;
    EXPECT_EQ(curve->Evaluate_Normal(nullptr, 0.5, point, tangent, normal), Error::Invalid_entity);
    RQ::Array<RQ::EntityError> errors;
    errors.Append(placeholder);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, &errors), Error::Invalid_entity);
    EXPECT_EQ(errors.Size(), 0);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  "
                                                               "Missing support Surface!\n"});
  }
  struct Case
  {
    char const* name;
    // Coordinates per control point. The first is x and the rest are zero, so with three the shape
    // is still the line u = t and only the dimension is wrong.
    int coordinates;
    bool rational;
    Error error;
  };
  std::vector<Case> const cases = {
    {"3 coordinates without weights", 3, false, Error::Pspace_bspline_not_2d},
    {"2 coordinates", 2, false, Error::No_errors},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<double> points;
    for (double x : kAbscissae)
      for (int k = 0; k < c.coordinates; ++k)
        points.push_back(k == 0 ? x : 0.0);
    // The final argument sets the parameter-space flag. With it on and the limits equal, creation
    // succeeds even for three coordinates, which leaves the dimension for the integrity check to
    // find.
    BSplineCurve* const odd = RQTest::NewCurve(3, kKnots, points, c.coordinates, c.rational, false, true);
    auto curve = Make(NewPSpace(), odd, NewModel(), 1e-6);
    ASSERT_NE(curve, nullptr);
    RQ::Array<RQ::EntityError> errors;
    errors.Append(placeholder);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, &errors), c.error);
    EXPECT_EQ(errors.Size(), 0);
    if (c.error != Error::No_errors)
    {
      EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  "
                                                                 "Parameter space B-Spline curve is not 2-D!\n"});
    }
  }
  {
    // Flushing drops the representation curves but not the surfaces, so the missing model curve is
    // the first fault met. The null list shows that the caller need not collect errors.
    auto curve = MakeLine();
    ASSERT_NE(curve, nullptr);
    curve->Flush_CachedCurves();
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Invalid_entity);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  "
                                                               "Missing cached model space Curve!\n"});
  }
}

TEST_F(IntersectionCurveTest, ADeviationOfTwiceTheTotalTolerancePassesAndMoreFails)
{
  // The second surface is the plane z = d parallel to the first: along the line x = t,
  // y = 0 the curve is exactly d from it.
  double const d = std::ldexp(1.0, -10);
  // With d = 2^-10 = 0.0009765625, both d and d / 2 are exact in binary. That allows the deviation
  // to be compared with EXPECT_EQ and puts the threshold on an exact value.
  Plane* const lifted = NewPlane(Vector3D(0, 0, d), Vector3D(0, 0, 1));
  RQ::BindingEntityReference<Surface> hold(lifted);
  struct Case
  {
    double tolerance;
    Error error;
  };
  // Both surface tolerances are zero, so the total is the curve's own tolerance. At d / 2 twice
  // the total equals d and passes; one bit lower, twice the total falls just below d and the check
  // fails.
  std::vector<Case> const cases = {{d / 2, Error::No_errors},
                                   {std::nextafter(d / 2, 0.0), Error::Inaccurate_intersection}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tolerance);
    RQ::Line* line = nullptr;
    ASSERT_EQ(RQ::Line::Create(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(0, 1), &line), Error::No_errors);
    auto segment = []() { return NewPSpaceSegment(Vector2D(0, 0), Vector2D(1, 0), Interval(0, 1)); };
    auto curve = Make(segment(), segment(), line, c.tolerance, Error::No_errors, lifted);
    ASSERT_NE(curve, nullptr);
    double deviation1 = -1, deviation2 = -1, average = 0;
    int spans = 0;
    Interval chords = Interval::Invalid();
    ASSERT_EQ(curve->Compute_Accuracy(&deviation1, &deviation2, &spans, chords, &average), Error::No_errors);
    EXPECT_EQ(deviation1, 0.0);
    EXPECT_EQ(deviation2, d);
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(curve->Check_Integrity(0, nullptr), c.error);
    if (c.error == Error::No_errors)
    {
      EXPECT_TRUE(handler.Texts("error").empty());
      continue;
    }
    // The expected text is formatted from the same values. Eight decimals cannot show the one-bit
    // difference: the tolerance prints as 0.00048828 in either case, and d as 0.00097656.
    RQ::CharString const table = RQ::CharString::Sprintf(
        "\tIntersection Tolerance\t\t= %.8f\n\tSurface #1 Tolerance\t\t= %.8f\n\tSurface #2 Tolerance\t\t= %.8f\n"
        "\tTotal Tolerance\t\t\t= %.8f\n\tDeviation from Surface #1\t= %.8f\n\tDeviation from Surface #2\t= %.8f\n",
        c.tolerance, 0.0, 0.0, c.tolerance, 0.0, d);
    EXPECT_EQ(handler.Texts("error"),
              (std::vector<std::string>{
                "INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Computed accuracy out of tolerance\n",
                table.ConstData()}));
  }
}

} // namespace
