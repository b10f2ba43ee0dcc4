// Helpers of the B-spline surface editing tests: common knot vectors, surfaces built from
// their knots and control points, shape comparison by evaluation on a grid of parameters, and an
// attribute that tallies the change and split events of the surface it is put on.
#ifndef TEST_RQ_LITE_BSPLINE_BSPLINESURFACEEDITTESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_BSPLINESURFACEEDITTESTTOOLS_H

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQTest
{

// Knot vectors of the edited surfaces: one cubic piece on [0, 1], two cubic pieces split
// at 0.5, and two quadratic pieces on [0, 2].
inline std::vector<double> const Cubic01 = {0, 0, 0, 0, 1, 1, 1, 1};
inline std::vector<double> const CubicHalf = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
inline std::vector<double> const Quadratic02 = {0, 0, 0, 1, 2, 2, 2};

// How far an edited surface may move from its source at the sample parameters.
constexpr double ShapeTolerance = 1e-12;

// A surface owned by the test: deleted at the end of the scope unless released.
struct SurfaceHolder
{
  RQ::BSplineSurface* surface = nullptr;
  SurfaceHolder() = default;
  explicit SurfaceHolder(RQ::BSplineSurface* s) : surface(s) {}
  SurfaceHolder(SurfaceHolder const&) = delete;
  SurfaceHolder& operator=(SurfaceHolder const&) = delete;
  SurfaceHolder(SurfaceHolder&& other) noexcept : surface(other.surface) { other.surface = nullptr; }
  ~SurfaceHolder()
  {
    if (surface)
      surface->Delete();
  }
  RQ::BSplineSurface* operator->() const { return surface; }
  RQ::BSpline& data() const { return surface->bsplineData; }
};

// The point (i, j) of a made surface, as numCoordinates stored values.
using PointFunction = std::function<std::vector<double>(int i, int j)>;

// A surface of the given form; knots (breakpoints in Bezier form) per direction and the
// points from the function.
inline RQ::BSplineSurface* MakeBSplineSurface(int degreeU, int degreeV, std::vector<double> const& knotsU,
                                              std::vector<double> const& knotsV, PointFunction const& point,
                                              int numCoordinates, bool rational, bool bezierForm = false)
{
  int const ku = static_cast<int>(knotsU.size()), kv = static_cast<int>(knotsV.size());
  int const nu = bezierForm ? degreeU * (ku - 1) + 1 : ku - degreeU - 1;
  int const nv = bezierForm ? degreeV * (kv - 1) + 1 : kv - degreeV - 1;
  RQ::BSplineSurface* surface = nullptr;
  RQ::BSplineSurface::Create(&surface, nu, nv, degreeU, degreeV, bezierForm, rational,
                             static_cast<unsigned char>(numCoordinates));
  RQ::BSpline& s = surface->bsplineData;
  for (int k = 0; k < ku; ++k)
    s.knots[0][k] = knotsU[k];
  for (int k = 0; k < kv; ++k)
    s.knots[1][k] = knotsV[k];
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
    {
      std::vector<double> const values = point(i, j);
      for (int c = 0; c < numCoordinates; ++c)
        s.controlPoints[i * s.cpStride[0] + j * s.cpStride[1] + c] = values[c];
    }
  return surface;
}

// A curved, non-symmetric point grid: (i, j, z) with z varying in both directions; with
// weights (stored homogeneously) when rational.
inline PointFunction WavyPoints(bool rational)
{
  return [rational](int i, int j) {
    double const x = i, y = 0.5 * j + 0.1 * i, z = 0.3 * (i - 1.5) * (i - 1.5) + 0.2 * i * j - 0.1 * j * j;
    if (!rational)
      return std::vector<double>{x, y, z};
    double const w = 1.0 + 0.25 * ((i + 2 * j) % 3);
    return std::vector<double>{w * x, w * y, w * z, w};
  };
}

inline RQ::Vector3D Point(RQ::BSplineSurface const* surface, double u, double v)
{
  RQ::Vector3D p(0.0, 0.0, 0.0);
  EXPECT_EQ(surface->Evaluate(RQ::Vector2D(u, v), p), RQ::Error::No_errors);
  return p;
}

// The largest distance between a(u, v) and b(map(u, v)) over a grid of n x n parameters
// of the box.
inline double MaxDistance(RQ::BSplineSurface const* a, RQ::BSplineSurface const* b, RQ::IntervalVector2D const& box,
                          std::function<RQ::Vector2D(RQ::Vector2D const&)> const& map = nullptr, int n = 7)
{
  double largest = 0.0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
    {
      RQ::Vector2D const uv(box.U().Interpolate(i / (n - 1.0)), box.V().Interpolate(j / (n - 1.0)));
      RQ::Vector2D const other = map ? map(uv) : uv;
      largest = std::fmax(largest, Point(a, uv.U(), uv.V()).Distance(Point(b, other.U(), other.V())));
    }
  return largest;
}

inline RQ::IntervalVector2D Limits(RQ::BSplineSurface const* surface)
{
  RQ::IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  return limits;
}

inline std::vector<double> Knots(RQ::BSpline const& spline, short dir)
{
  std::vector<double> out;
  for (int k = 0; k < spline.numKnots[dir]; ++k)
    out.push_back(spline.knots[dir][k]);
  return out;
}

// Change and split events seen by an EventTally's attribute.
struct EventCounts
{
  int changes = 0;
  int splits = 0;
};

// An attribute that counts the events of its surface into an EventCounts; it deletes
// itself with the surface.
class EventTally : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(EventTally)

public:
  static RQ::AttributeRegistry* Registry();
  // Puts a tally on the surface; the counts outlive it.
  static void Watch(RQ::BSplineSurface* surface, EventCounts* counts)
  {
    EventTally* tally = new (Registry()) EventTally(Registry(), surface); // deletes itself with the surface
    tally->counts_ = counts;
  }

  EventTally(RQ::AttributeRegistry* registry, RQ::Entity* entity) : UnsharedAttribute(registry, entity) {}

protected:
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const*) override
  {
    ++counts_->changes;
    return RQ::Error::No_errors;
  }
  RQ::Error Handle_SplitEvent(RQ::SplitEvent const*) override
  {
    ++counts_->splits;
    return RQ::Error::No_errors;
  }

private:
  EventCounts* counts_ = nullptr;
};

} // namespace RQTest

#endif
