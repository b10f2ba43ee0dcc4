// The parameterization check: sound surfaces pass silently; parallel partials along box
// edges are recorded (at most 10) or end the check at once without a list; boxes of zero
// width walk fewer edges; pole edges are moved in by 1 percent and not walked; problems
// between edge samples are found by bisection; the walk evaluates, decides and logs as the
// plain walk kept here does, on random boxes of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TestSurfaces.h"
#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/curves/Surface.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Shape;
using RQTest::TestPatch;

namespace
{

IntervalVector2D const Unit(0, 1, 0, 1);

// The walk as first written: every angle from IncludedAngle, every length from Magnitude.
namespace Plain
{

struct Sample
{
  Vector2D uv;
  Vector3D S, Su, Sv, N;
};

Error Local(RQ::Surface const* surface, Sample& p, RQ::Array<RQ::EntityError>* errors)
{
  Error code = surface->Evaluate_Normal(p.uv, p.S, p.Su, p.Sv, p.N);
  if (code != Error::No_errors)
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "Surface::Check_Parameterization:  %s - %s - %s!!\n", surface->Inquire_Description(),
        code.ToCharString().ConstData(), p.uv.ToCharString().ConstData()));
  }
  else
  {
    double const angle = p.Su.IncludedAngle(p.Sv);
    if (angle > 1.0 && angle < 179.0)
      return Error::No_errors;
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "Surface::Check_Parameterization:  %s has %s!!\n     :  uv = %s\n"
        "     :  dSdU = %s (mag = %g)\n     :  dSdV = %s (mag = %g)\n"
        "     :  included angle = %g degs\n     :  N = %s\n",
        surface->Inquire_Description(), "partial derivatives that are not linearly independent",
        p.uv.ToCharString().ConstData(), p.Su.ToCharString().ConstData(), p.Su.Magnitude(),
        p.Sv.ToCharString().ConstData(), p.Sv.Magnitude(), angle, p.N.ToCharString().ConstData()));
    code = Error::Nonregular_surface;
  }
  if (!errors)
    return code;
  RQ::EntityError record(code, const_cast<RQ::Surface*>(surface), code.ToCharString());
  record.coord = p.S;
  errors->Append(record);
  return errors->Size() < 10 ? Error(Error::No_errors) : code;
}

Error Bisect(RQ::Surface const* surface, Sample const& a, Sample const& b, RQ::Array<RQ::EntityError>* errors,
             int depth)
{
  if (a.S.Distance(b.S) <= RQ::Tolerance::DivideByZero_)
    return Error::No_errors;
  if (a.Su.IncludedAngle(b.Su) + a.Sv.IncludedAngle(b.Sv) <= 1.0)
    return Error::No_errors;
  if (depth >= 60)
    return Error::No_errors;
  Sample mid;
  mid.uv = Vector2D::Combine(a.uv, 0.5, b.uv, 0.5);
  Error code = Local(surface, mid, errors);
  if (code != Error::No_errors)
    return code;
  code = Bisect(surface, a, mid, errors, depth + 1);
  if (code != Error::No_errors)
    return code;
  return Bisect(surface, mid, b, errors, depth + 1);
}

Error Segment(RQ::Surface const* surface, Vector2D const& a, Vector2D const& b, RQ::Array<RQ::EntityError>* errors)
{
  Sample previous;
  previous.uv = a;
  Error code = Local(surface, previous, errors);
  if (code != Error::No_errors)
    return code;
  for (int i = 1; i <= 4; ++i)
  {
    Sample next;
    next.uv = Vector2D::Combine(a, 1.0 - i * 0.25, b, i * 0.25);
    code = Local(surface, next, errors);
    if (code != Error::No_errors)
      return code;
    code = Bisect(surface, previous, next, errors, 0);
    if (code != Error::No_errors)
      return code;
    previous = next;
  }
  return Error::No_errors;
}

Error Check(RQ::Surface const* surface, IntervalVector2D const* box, RQ::Array<RQ::EntityError>* errors)
{
  if (errors)
    errors->Clear();
  IntervalVector2D L = IntervalVector2D::Invalid();
  surface->Inquire_Limits(L);
  IntervalVector2D R = box ? *box : L;
  bool pole0 = false, pole1 = false;
  unsigned char dir = 0;
  if (surface->Inquire_Poles(&pole0, &pole1, &dir))
  {
    RQ::Interval const& l = L[dir];
    if (pole0 && R[dir].Min() == l.Min())
      R[dir].Min() = 0.99 * l.Min() + 0.01 * l.Max();
    if (pole1 && R[dir].Max() == l.Max())
      R[dir].Max() = (1.0 - 0.99) * l.Min() + 0.99 * l.Max();
  }
  double const u0 = R.U().Min(), u1 = R.U().Max(), v0 = R.V().Min(), v1 = R.V().Max();
  bool const wideU = R.U().Width() > 0.0, wideV = R.V().Width() > 0.0;
  struct Edge
  {
    bool walk;
    Vector2D a, b;
  };
  Edge const edges[] = {
      {wideU && !(pole0 && dir == 1), Vector2D(u0, v0), Vector2D(u1, v0)},
      {wideU && wideV && !(pole1 && dir == 1), Vector2D(u0, v1), Vector2D(u1, v1)},
      {wideV && !(pole0 && dir == 0), Vector2D(u0, v0), Vector2D(u0, v1)},
      {wideV && wideU && !(pole1 && dir == 0), Vector2D(u1, v0), Vector2D(u1, v1)},
  };
  for (Edge const& edge : edges)
  {
    if (!edge.walk)
      continue;
    Error const code = Segment(surface, edge.a, edge.b, errors);
    if (code != Error::No_errors)
      return code;
  }
  if (errors && errors->Size() > 0)
    return (*errors)[0].error;
  return Error::No_errors;
}

} // namespace Plain

// What one check did: its code, its records, the points it evaluated and its messages.
struct Outcome
{
  Error code = Error::No_errors;
  std::vector<Error> recorded;
  std::vector<Vector3D> coords;
  std::vector<Vector2D> evaluated;
  std::vector<std::string> logged;
};

template<class Check>
Outcome Run_Check(TestPatch* patch, bool withList, Check check)
{
  Outcome outcome;
  patch->partialsAt.clear();
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  outcome.code = check(withList ? &errors : nullptr);
  for (int i = 0; i < errors.Size(); ++i)
  {
    outcome.recorded.push_back(errors[i].error);
    outcome.coords.push_back(errors[i].coord);
  }
  outcome.evaluated = patch->partialsAt;
  for (auto const& m : handler.Messages())
    outcome.logged.push_back(m.severity + ": " + m.text);
  return outcome;
}

void Expect_Same(Outcome const& got, Outcome const& expected)
{
  EXPECT_EQ(got.code, expected.code);
  EXPECT_EQ(got.recorded, expected.recorded);
  ASSERT_EQ(got.coords.size(), expected.coords.size());
  for (size_t i = 0; i < got.coords.size(); ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(got.coords[i][k], expected.coords[i][k]) << i;
  ASSERT_EQ(got.evaluated.size(), expected.evaluated.size());
  for (size_t i = 0; i < got.evaluated.size(); ++i)
    ASSERT_TRUE(got.evaluated[i].U() == expected.evaluated[i].U() && got.evaluated[i].V() == expected.evaluated[i].V())
        << i;
  EXPECT_EQ(got.logged, expected.logged);
}

} // namespace

TEST(SurfaceParameterization, SoundSurfacePassesSilently)
{
  auto flat = TestPatch::Make(Shape::Flat, Unit);
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError(Error::General_unknown, nullptr)); // emptied first
  EXPECT_EQ(flat->Check_Parameterization(nullptr, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(flat->Check_Parameterization(nullptr, nullptr), Error::No_errors);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(SurfaceParameterization, ParallelPartialsAlongEdges)
{
  // Su and Sv are parallel all along v = 0 and v = 1: five samples on each of those edges.
  auto ridges = TestPatch::Make(Shape::Ridges, Unit);
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(ridges->Check_Parameterization(nullptr, &errors), Error::Nonregular_surface);
  ASSERT_EQ(errors.Size(), 10);
  for (int i = 0; i < errors.Size(); ++i)
  {
    SCOPED_TRACE(i);
    RQ::EntityError const& e = errors[i];
    EXPECT_EQ(e.error, Error::Nonregular_surface);
    EXPECT_EQ(e.entity, ridges.get());
    EXPECT_EQ(e.relatedEntities.Size(), 0);
    EXPECT_STREQ(e.message.ConstData(),
                 "Surface has partial derivatives that are not linearly independent");
    // The location is the point S of the sample: u + v with v = 0 on the first edge and
    // v = 1 on the second.
    double const v = i < 5 ? 0.0 : 1.0;
    EXPECT_NEAR(e.coord.X(), (i % 5) * 0.25 + v, 1e-15);
    EXPECT_NEAR(e.coord.Y(), v, 1e-15);
  }
  // Each problem is logged twice: by the normal and by the check.
  std::vector<std::string> const logged = handler.Texts("error");
  ASSERT_EQ(logged.size(), 20u);
  EXPECT_EQ(logged[1].rfind("Surface::Check_Parameterization:  Test Patch - Surface has partial "
                            "derivatives that are not linearly independent - ",
                            0),
            0u)
      << logged[1];

  // Without a list the first sample ends the check.
  ridges->partialsAt.clear();
  EXPECT_EQ(ridges->Check_Parameterization(nullptr, nullptr), Error::Nonregular_surface);
  ASSERT_FALSE(ridges->partialsAt.empty());
  EXPECT_EQ(ridges->partialsAt.size(), 1u);
}

TEST(SurfaceParameterization, ZeroWidthBoxes)
{
  auto ridges = TestPatch::Make(Shape::Ridges, Unit);
  RQTest::RecordingErrorHandler handler;
  auto timesAt = [&](Vector2D const& p) {
    return std::count_if(ridges->partialsAt.begin(), ridges->partialsAt.end(),
                         [&](Vector2D const& q) { return q.U() == p.U() && q.V() == p.V(); });
  };

  // No u width: only u = ulo along v is walked (the edge at uhi is the same line and is
  // not walked again); its ends lie on the two bad edges.
  RQ::Array<RQ::EntityError> errors;
  IntervalVector2D const noU(0.5, 0.5, 0, 1);
  EXPECT_EQ(ridges->Check_Parameterization(&noU, &errors), Error::Nonregular_surface);
  ASSERT_GE(errors.Size(), 2);
  EXPECT_EQ(errors[0].coord.X(), 0.5);
  EXPECT_EQ(errors[0].coord.Y(), 0.0);
  bool endRecorded = false;
  for (int i = 0; i < errors.Size(); ++i)
    endRecorded = endRecorded || (errors[i].coord.X() == 1.5 && errors[i].coord.Y() == 1.0);
  EXPECT_TRUE(endRecorded);
  EXPECT_EQ(timesAt(Vector2D(0.5, 0.0)), 1);
  for (Vector2D const& uv : ridges->partialsAt)
    EXPECT_EQ(uv.U(), 0.5);

  // No v width: only v = vlo along u, five samples, no bisection (the partials do not turn).
  ridges->partialsAt.clear();
  IntervalVector2D const noV(0, 1, 0, 0);
  EXPECT_EQ(ridges->Check_Parameterization(&noV, &errors), Error::Nonregular_surface);
  ASSERT_EQ(errors.Size(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(errors[i].coord.X(), i * 0.25);
  EXPECT_EQ(ridges->partialsAt.size(), 5u);

  // A point: nothing is walked.
  ridges->partialsAt.clear();
  IntervalVector2D const point(0.5, 0.5, 0, 0);
  EXPECT_EQ(ridges->Check_Parameterization(&point, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_TRUE(ridges->partialsAt.empty());
}

TEST(SurfaceParameterization, PoleEdgesAreMovedInAndNotWalked)
{
  // The cone's edge u = 0 is a pole: the check starts 1 percent into the limits and does
  // not walk u = 0, so nothing singular is seen.
  double const twoPi = 6.283185307179586;
  auto cone = TestPatch::Make(Shape::Cone, IntervalVector2D(0, 1, 0, twoPi));
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(cone->Check_Parameterization(nullptr, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  double lowest = 1e300;
  for (Vector2D const& uv : cone->partialsAt)
    lowest = std::min(lowest, uv.U());
  EXPECT_EQ(lowest, 0.01);
  // A box that stops short of the pole is taken as it is.
  cone->partialsAt.clear();
  IntervalVector2D const inside(0.5, 1, 0, twoPi);
  EXPECT_EQ(cone->Check_Parameterization(&inside, &errors), Error::No_errors);
  lowest = 1e300;
  for (Vector2D const& uv : cone->partialsAt)
    lowest = std::min(lowest, uv.U());
  EXPECT_EQ(lowest, 0.5);
  // Reaching the pole with a box of its own: without the margin the pole line would be a
  // Singular_surface problem.
  IntervalVector2D const reaching(0, 0.5, 0, twoPi);
  EXPECT_EQ(cone->Check_Parameterization(&reaching, &errors), Error::No_errors);
}

TEST(SurfaceParameterization, BisectionFindsProblemsBetweenSamples)
{
  // On v = 0 the partials are parallel only at u = 3/8, between the samples 1/4 and 1/2
  // whose partials turn by 53 degrees.
  auto kinked = TestPatch::Make(Shape::Kinked, Unit);
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(kinked->Check_Parameterization(nullptr, &errors), Error::Nonregular_surface);
  ASSERT_GE(errors.Size(), 1);
  EXPECT_EQ(errors[0].coord.X(), 0.375);
  EXPECT_EQ(errors[0].coord.Y(), 0.0);
  bool sawMiddle = false;
  for (Vector2D const& uv : kinked->partialsAt)
    sawMiddle = sawMiddle || (uv.U() == 0.375 && uv.V() == 0.0);
  EXPECT_TRUE(sawMiddle);
  // Without a list, the bisected point is the answer.
  EXPECT_EQ(kinked->Check_Parameterization(nullptr, nullptr), Error::Nonregular_surface);
}

TEST(SurfaceParameterization, WalksAsThePlainWalkOnRandomBoxes)
{
  // Cylinders turn their Su by exactly the width in u (degrees): quarters of 4 x 2^k
  // degrees meet the 1 degree of the bisection at every level, and random widths fall on
  // both sides. Shears near 1 and 179 degrees meet the independence test on both sides.
  struct Case
  {
    Shape shape;
    IntervalVector2D limits;
    double scale;
  };
  double const twoPi = 6.283185307179586;
  std::vector<Case> cases = {
      {Shape::Flat, Unit, 1.0},
      {Shape::Cone, IntervalVector2D(0, 1, 0, twoPi), 1.0},
      {Shape::Sphere, IntervalVector2D(0, twoPi, -1.5707963267948966, 1.5707963267948966), 1.0},
      {Shape::Cylinder, IntervalVector2D(0, 360, 0, 1), 2.5},
      {Shape::Cylinder, IntervalVector2D(0, 360, 0, 1), 1e-9},
      {Shape::Squares, Unit, 1.0},
      {Shape::Folded, Unit, 1.0},
      {Shape::FoldedTube, IntervalVector2D(0, 1, 0, 360), 0.5},
      {Shape::Pinched, Unit, 1.0},
      {Shape::Ridges, Unit, 1.0},
      {Shape::Kinked, Unit, 1.0},
  };
  for (double angle : {0.5, 0.9999999, 1.0, 1.0000001, 1.0002, 1.0004, 1.1, 45.0, 178.9, 178.9997, 178.9999, 179.0,
                       179.0000001, 179.5})
    cases.push_back({Shape::Sheared, Unit, angle});

  std::mt19937 random(1606);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (Case const& c : cases)
  {
    auto patch = TestPatch::Make(c.shape, c.limits, c.scale);
    for (int trial = 0; trial < 40; ++trial)
    {
      // The whole limits first, then random boxes inside them.
      IntervalVector2D box = c.limits;
      if (trial > 0)
      {
        double const wu = c.limits.U().Width(), wv = c.limits.V().Width();
        double const ulo = c.limits.U().Min() + 0.5 * wu * unit(random);
        double const vlo = c.limits.V().Min() + 0.5 * wv * unit(random);
        double du = 0.5 * wu * unit(random), dv = 0.5 * wv * unit(random);
        if (c.shape == Shape::Cylinder || c.shape == Shape::FoldedTube)
        {
          // The deepest turning is the width over 4 x 2^k: exactly 1, off by rounding,
          // about the bounds the turning test decides by (0.999 to 1.0003) or anywhere.
          double width = 4.0 * std::ldexp(1.0, trial % 7);
          if (trial % 4 == 1)
            width *= 1.0 + 1e-12 * (unit(random) - 0.5);
          else if (trial % 4 == 2)
            width *= 0.9985 + 0.002 * unit(random);
          else if (trial % 4 == 3)
            width *= 0.5 + unit(random);
          (c.shape == Shape::Cylinder ? du : dv) = width;
        }
        box = IntervalVector2D(ulo, ulo + du, vlo, trial % 5 == 0 ? vlo : vlo + dv);
      }
      for (bool withList : {true, false})
      {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.shape) << " scale " << c.scale << " trial " << trial
                                        << (withList ? " list" : " no list"));
        IntervalVector2D const* const asked = trial == 0 ? nullptr : &box;
        Outcome const expected =
            Run_Check(patch.get(), withList, [&](RQ::Array<RQ::EntityError>* e) { return Plain::Check(patch.get(), asked, e); });
        Outcome const got = Run_Check(patch.get(), withList, [&](RQ::Array<RQ::EntityError>* e) {
          return patch->Check_Parameterization(asked, e);
        });
        Expect_Same(got, expected);
        if (c.shape == Shape::Cylinder && c.scale > 1.0 && trial == 0)
        {
          EXPECT_GT(got.evaluated.size(), 1000u); // the bisection ran deep
        }
      }
    }
  }
}
