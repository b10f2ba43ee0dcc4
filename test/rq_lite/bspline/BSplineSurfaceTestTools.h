// Builders of small B-spline surfaces for the surface tests, owned through Owned<>, and
// comparisons of points and of two surfaces at sample parameters.
#ifndef TEST_RQ_LITE_BSPLINE_BSPLINESURFACETESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_BSPLINESURFACETESTTOOLS_H

#include <gtest/gtest.h>

#include <vector>

#include "BSplineTestTools.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

// A standard-form surface with these knots and control points (u fastest, stored form).
inline Owned<RQ::BSplineSurface> StandardSurface(int degreeU, int degreeV, std::vector<double> const& knotsU,
                                                 std::vector<double> const& knotsV,
                                                 std::vector<double> const& points, int numCoordinates,
                                                 bool rational)
{
  RQ::BSplineSurface* surface = nullptr;
  RQ::BSplineSurface::Create(&surface);
  MakeSurface(surface->bsplineData, degreeU, degreeV, knotsU, knotsV, points, numCoordinates, rational);
  return Owned<RQ::BSplineSurface>(surface);
}

// A Bezier-form surface with these breakpoints and control points (u fastest).
inline Owned<RQ::BSplineSurface> BezierSurface(int degreeU, int degreeV, std::vector<double> const& breaksU,
                                               std::vector<double> const& breaksV,
                                               std::vector<double> const& points, int numCoordinates,
                                               bool rational)
{
  RQ::BSplineSurface* surface = nullptr;
  EXPECT_EQ(RQ::BSplineSurface::Create_Bezier(&surface, static_cast<int>(breaksU.size()),
                                              static_cast<int>(breaksV.size()), degreeU, degreeV,
                                              static_cast<unsigned char>(numCoordinates), rational),
            RQ::Error::No_errors);
  RQ::BSpline& s = surface->bsplineData;
  for (std::size_t k = 0; k < breaksU.size(); ++k)
    s.knots[0][k] = breaksU[k];
  for (std::size_t k = 0; k < breaksV.size(); ++k)
    s.knots[1][k] = breaksV[k];
  EXPECT_EQ(points.size(), s.controlPoints.Size());
  for (std::size_t k = 0; k < points.size() && k < s.controlPoints.Size(); ++k)
    s.controlPoints[k] = points[k];
  return Owned<RQ::BSplineSurface>(surface);
}

// The bilinear patch over [0, 1] x [0, 1] with corners (0,0,0), (1,0,0), (0,1,0), (1,1,1):
// S(u, v) = (u, v, u v).
inline std::vector<double> BilinearCorners()
{
  return {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
}

inline void ExpectNear(RQ::Vector3D const& a, RQ::Vector3D const& b, double tolerance)
{
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(a[c], b[c], tolerance) << "component " << c;
}

// The two surfaces give the same points at a 5 x 5 grid over a's limits, b's parameter
// being `map` of a's.
template<class Map>
void ExpectSamePoints(RQ::BSplineSurface const& a, RQ::BSplineSurface const& b, Map map, double tolerance)
{
  RQ::IntervalVector2D limits;
  a.Inquire_Limits(limits);
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j)
    {
      RQ::Vector2D const uv(limits.U().Interpolate(i / 4.0), limits.V().Interpolate(j / 4.0));
      RQ::Vector3D P, Q;
      EXPECT_EQ(a.Evaluate(uv, P), RQ::Error::No_errors);
      EXPECT_EQ(b.Evaluate(map(uv), Q), RQ::Error::No_errors);
      SCOPED_TRACE(testing::Message() << "at (" << uv.U() << ", " << uv.V() << ")");
      ExpectNear(P, Q, tolerance);
    }
}

} // namespace RQTest

#endif
