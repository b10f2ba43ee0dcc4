// The OpenCASCADE classes of 3-D curves and of parameter-space curves, side by side, so
// that the units reading and writing curve data serve both kinds with one template; and
// the axes their data gives.
#ifndef KELVANE_KVCURVEKINDS_H
#define KELVANE_KVCURVEKINDS_H

#include "kvInternal.h"

#include <cmath>

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax22d.hxx>

namespace kvl
{

// Axes from a point, an x direction and a y direction: KV_DEGEN when the two directions
// do not span a plane.
inline gp_Ax2 frame(const double* r, int& status)
{
  gp_Vec x(r[3], r[4], r[5]), y(r[6], r[7], r[8]);
  gp_Vec n = x.Crossed(y);
  if (x.Magnitude() < 1.e-14 || n.Magnitude() < 1.e-14 * x.Magnitude() * y.Magnitude())
  {
    status = KV_DEGEN;
    return gp_Ax2();
  }
  return gp_Ax2(gp_Pnt(r[0], r[1], r[2]), gp_Dir(n), gp_Dir(x));
}

inline gp_Ax22d frame2d(const double* r, int& status)
{
  gp_Vec2d x(r[2], r[3]), y(r[4], r[5]);
  if (x.Magnitude() < 1.e-14 || y.Magnitude() < 1.e-14 || std::fabs(x.Crossed(y)) < 1.e-14)
  {
    status = KV_DEGEN;
    return gp_Ax22d();
  }
  return gp_Ax22d(gp_Pnt2d(r[0], r[1]), gp_Dir2d(x), gp_Dir2d(y));
}

// The OpenCASCADE classes of 3-D curves (KV_CURVE) and of parameter-space curves
// (KV_PCURVE): the two share their types and data layouts, in points of their dimension.
struct Curves3d
{
  using Curve = Geom_Curve;
  using Line = Geom_Line;
  using Circle = Geom_Circle;
  using Ellipse = Geom_Ellipse;
  using Parabola = Geom_Parabola;
  using Hyperbola = Geom_Hyperbola;
  using Trimmed = Geom_TrimmedCurve;
  using Offset = Geom_OffsetCurve;
  using Bezier = Geom_BezierCurve;
  using BSpline = Geom_BSplineCurve;
  using Poles = TColgp_Array1OfPnt;
  using Vec = gp_Vec;
  using Dir = gp_Dir;
  static constexpr int oclass = KV_CURVE;
  static constexpr int dim = 3;
  static gp_Pnt point(const double* x) { return gp_Pnt(x[0], x[1], x[2]); }
  static gp_Vec vector(const double* x) { return gp_Vec(x[0], x[1], x[2]); }
  static gp_Ax2 axes(const double* r, int& status) { return frame(r, status); }
  static const Handle(Geom_Curve)& of(const Geometry* g) { return g->curve; }
};

struct Curves2d
{
  using Curve = Geom2d_Curve;
  using Line = Geom2d_Line;
  using Circle = Geom2d_Circle;
  using Ellipse = Geom2d_Ellipse;
  using Parabola = Geom2d_Parabola;
  using Hyperbola = Geom2d_Hyperbola;
  using Trimmed = Geom2d_TrimmedCurve;
  using Offset = Geom2d_OffsetCurve;
  using Bezier = Geom2d_BezierCurve;
  using BSpline = Geom2d_BSplineCurve;
  using Poles = TColgp_Array1OfPnt2d;
  using Vec = gp_Vec2d;
  using Dir = gp_Dir2d;
  static constexpr int oclass = KV_PCURVE;
  static constexpr int dim = 2;
  static gp_Pnt2d point(const double* x) { return gp_Pnt2d(x[0], x[1]); }
  static gp_Vec2d vector(const double* x) { return gp_Vec2d(x[0], x[1]); }
  static gp_Ax22d axes(const double* r, int& status) { return frame2d(r, status); }
  static const Handle(Geom2d_Curve)& of(const Geometry* g) { return g->pcurve; }
};

}  // namespace kvl

#endif
