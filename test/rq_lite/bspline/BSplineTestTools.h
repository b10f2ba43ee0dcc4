// Builders of small B-splines for the B-spline folder's tests: knots and control points
// written straight into the data, with no owner; and a control point read back.
#ifndef TEST_RQ_LITE_BSPLINE_BSPLINETESTTOOLS_H
#define TEST_RQ_LITE_BSPLINE_BSPLINETESTTOOLS_H

#include <vector>

#include "rq/bspline/BSpline.h"

namespace RQTest
{

// A curve of the given form with these knots and control points (numCoordinates values
// per point, in stored form).
inline void MakeCurve(RQ::BSpline& curve, int degree, std::vector<double> const& knots,
                      std::vector<double> const& points, int numCoordinates, bool rational,
                      bool bezierForm)
{
  int const n = static_cast<int>(points.size()) / numCoordinates;
  curve.Resize(n, 1, static_cast<int>(knots.size()), 0, degree, 0,
               static_cast<std::uint8_t>(numCoordinates), rational, bezierForm);
  for (std::size_t k = 0; k < knots.size(); ++k)
    curve.knots[0][k] = knots[k];
  for (std::size_t k = 0; k < points.size(); ++k)
    curve.controlPoints[k] = points[k];
}

// A standard-form surface; the control points are given u fastest.
inline void MakeSurface(RQ::BSpline& surface, int degreeU, int degreeV, std::vector<double> const& knotsU,
                        std::vector<double> const& knotsV, std::vector<double> const& points,
                        int numCoordinates, bool rational)
{
  int const nu = static_cast<int>(knotsU.size()) - degreeU - 1;
  int const nv = static_cast<int>(knotsV.size()) - degreeV - 1;
  surface.Resize(nu, nv, static_cast<int>(knotsU.size()), static_cast<int>(knotsV.size()), degreeU,
                 degreeV, static_cast<std::uint8_t>(numCoordinates), rational, false);
  for (std::size_t k = 0; k < knotsU.size(); ++k)
    surface.knots[0][k] = knotsU[k];
  for (std::size_t k = 0; k < knotsV.size(); ++k)
    surface.knots[1][k] = knotsV[k];
  for (std::size_t k = 0; k < points.size(); ++k)
    surface.controlPoints[k] = points[k];
}

// The numCoordinates stored values of control point (i, j).
inline std::vector<double> ControlPoint(RQ::BSpline const& spline, int i, int j)
{
  std::vector<double> values(spline.numCoordinates);
  spline.Inquire_ControlPoint(i, j, values.data());
  return values;
}

} // namespace RQTest

#endif
