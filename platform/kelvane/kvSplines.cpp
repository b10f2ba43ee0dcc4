// Kelvane B-splines: conversion of curves, surfaces, edges and faces to B-splines, and
// B-spline curves and surfaces fitted through points.
#include "kvInternal.h"

#include <vector>

#include <BSplCLib.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>

using namespace kvl;

namespace
{

// Linear change of a spline's parameter to [a, b].
void reparametrize(const Handle(Geom_BSplineCurve)& c, double a, double b)
{
  TColStd_Array1OfReal k(1, c->NbKnots());
  c->Knots(k);
  BSplCLib::Reparametrize(a, b, k);
  c->SetKnots(k);
}

void reparametrize(const Handle(Geom_BSplineSurface)& s, double u0, double u1, double v0, double v1)
{
  TColStd_Array1OfReal uk(1, s->NbUKnots()), vk(1, s->NbVKnots());
  s->UKnots(uk);
  s->VKnots(vk);
  BSplCLib::Reparametrize(u0, u1, uk);
  BSplCLib::Reparametrize(v0, v1, vk);
  s->SetUKnots(uk);
  s->SetVKnots(vk);
}

// A range the conversion can work on: finite bounds, the first below the second (a NaN
// fails both; the conversion of such a range recursed without end).
bool rangeBounded(double first, double last)
{
  return bounded(first) && bounded(last) && first < last;
}

Handle(Geom_BSplineCurve) curveToBSpline(const Handle(Geom_Curve)& c, double t0, double t1)
{
  Handle(Geom_Curve) piece = new Geom_TrimmedCurve(c, t0, t1);
  Handle(Geom_BSplineCurve) b;
  try
  {
    b = GeomConvert::CurveToBSplineCurve(piece);
  }
  catch (const Standard_Failure&)
  {
    b.Nullify();
  }
  if (b.IsNull())
  {
    GeomConvert_ApproxCurve approx(piece, 1.e-7, GeomAbs_C2, 100, 12);
    if (!approx.HasResult()) return b;
    b = approx.Curve();
  }
  reparametrize(b, t0, t1);
  return b;
}

// The spline of a surface over [u0, u1] x [v0, v1]. A range wider than a period of a
// periodic surface (a face that winds more than once round it, a thread on a cylinder)
// gets the spline of one period from the range's start in that direction: the trimmed
// surface would cut such a range to less than a period, and its spline, stretched over the
// whole range, would miss part of the face.
Handle(Geom_BSplineSurface) surfaceToBSpline(const Handle(Geom_Surface)& s, double u0, double u1, double v0,
                                             double v1)
{
  if (s->IsUPeriodic() && u1 - u0 > s->UPeriod()) u1 = u0 + s->UPeriod();
  if (s->IsVPeriodic() && v1 - v0 > s->VPeriod()) v1 = v0 + s->VPeriod();
  Handle(Geom_Surface) piece = new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1);
  Handle(Geom_BSplineSurface) b;
  try
  {
    b = GeomConvert::SurfaceToBSplineSurface(piece);
  }
  catch (const Standard_Failure&)
  {
    b.Nullify();
  }
  if (b.IsNull())
  {
    GeomConvert_ApproxSurface approx(piece, 1.e-6, GeomAbs_C1, GeomAbs_C1, 12, 12, 100, 0);
    if (!approx.HasResult()) return b;
    b = approx.Surface();
  }
  reparametrize(b, u0, u1, v0, v1);
  return b;
}

}  // namespace

extern "C" int KV_convertToBSpline(kvo object, kvo* bspline)
{
  if (bspline == nullptr) return KV_NODATA;
  *bspline = nullptr;
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  KV_GUARD_BEGIN
  Context* ctx = obj->ctx;
  Geometry* made = nullptr;
  switch (obj->oclass())
  {
  case KV_EDGE:
  {
    Topo* t = static_cast<Topo*>(obj);
    build(t);
    if (t->geom == nullptr) return KV_DEGEN;
    if (!rangeBounded(t->limits[0], t->limits[1])) return KV_RANGERR;
    Handle(Geom_BSplineCurve) b =
        curveToBSpline(static_cast<Geometry*>(t->geom)->curve, t->limits[0], t->limits[1]);
    if (b.IsNull()) return KV_GEOMERR;
    made = makeCurveObject(ctx, b);
    break;
  }
  case KV_CURVE:
  {
    const Handle(Geom_Curve)& c = static_cast<Geometry*>(obj)->curve;
    if (!rangeBounded(c->FirstParameter(), c->LastParameter())) return KV_RANGERR;
    Handle(Geom_BSplineCurve) b = curveToBSpline(c, c->FirstParameter(), c->LastParameter());
    if (b.IsNull()) return KV_GEOMERR;
    made = makeCurveObject(ctx, b);
    break;
  }
  case KV_FACE:
  {
    Topo* t = static_cast<Topo*>(obj);
    build(t);
    if (t->geom == nullptr) return KV_NOTGEOM;
    if (!rangeBounded(t->limits[0], t->limits[1]) || !rangeBounded(t->limits[2], t->limits[3])) return KV_RANGERR;
    Handle(Geom_BSplineSurface) b = surfaceToBSpline(static_cast<Geometry*>(t->geom)->surface, t->limits[0],
                                                     t->limits[1], t->limits[2], t->limits[3]);
    if (b.IsNull()) return KV_GEOMERR;
    made = makeSurfaceObject(ctx, b);
    break;
  }
  case KV_SURFACE:
  {
    const Handle(Geom_Surface)& s = static_cast<Geometry*>(obj)->surface;
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    if (!rangeBounded(u0, u1) || !rangeBounded(v0, v1)) return KV_RANGERR;
    Handle(Geom_BSplineSurface) b = surfaceToBSpline(s, u0, u1, v0, v1);
    if (b.IsNull()) return KV_GEOMERR;
    made = makeSurfaceObject(ctx, b);
    break;
  }
  default:
    return KV_NOTGEOM;
  }
  *bspline = giveToUser(made);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

// ---- fitting ------------------------------------------------------------------------

namespace
{

// Chord-length parameters from 0 to 1; false when two consecutive points coincide.
bool chordParameters(const std::vector<gp_Pnt>& pts, std::vector<double>& t)
{
  t.assign(pts.size(), 0.0);
  for (size_t i = 1; i < pts.size(); i++)
  {
    double d = pts[i].Distance(pts[i - 1]);
    if (d <= 0) return false;
    t[i] = t[i - 1] + d;
  }
  for (size_t i = 1; i < pts.size(); i++) t[i] /= t.back();
  t.back() = 1.0;
  return true;
}

// Derivative at the first point of the parabola through three points.
gp_Vec endSlope(const gp_Pnt& p0, const gp_Pnt& p1, const gp_Pnt& p2, double t0, double t1, double t2)
{
  double h1 = t1 - t0, h2 = t2 - t0;
  gp_Vec d1(p0, p1), d2(p0, p2);
  // q(t) = p0 + a (t - t0) + b (t - t0)^2 through p1 and p2: a is the slope at t0.
  return (d1 * (h2 * h2) - d2 * (h1 * h1)) / (h1 * h2 * (h2 - h1));
}

int fitCurve(Context* ctx, int mdeg, double tol, int n, bool closed, const double* data, kvo* out)
{
  std::vector<gp_Pnt> pts;
  for (int i = 0; i < n; i++) pts.emplace_back(data[3 * i], data[3 * i + 1], data[3 * i + 2]);
  if (closed && pts.front().Distance(pts.back()) > 0) pts.push_back(pts.front());
  std::vector<double> t;
  if (!chordParameters(pts, t)) return KV_DEGEN;
  int m = static_cast<int>(pts.size());
  Handle(Geom_BSplineCurve) curve;
  if (tol > 0)
  {
    TColgp_Array1OfPnt P(1, m);
    TColStd_Array1OfReal T(1, m);
    for (int i = 0; i < m; i++)
    {
      P(i + 1) = pts[i];
      T(i + 1) = t[i];
    }
    GeomAPI_PointsToBSpline fit(P, T, 3, 8, GeomAbs_C2, tol);
    if (!fit.IsDone()) return KV_CONSTERR;
    curve = fit.Curve();
  }
  else
  {
    Handle(TColgp_HArray1OfPnt) P = new TColgp_HArray1OfPnt(1, m);
    Handle(TColStd_HArray1OfReal) T = new TColStd_HArray1OfReal(1, m);
    for (int i = 0; i < m; i++)
    {
      P->SetValue(i + 1, pts[i]);
      T->SetValue(i + 1, t[i]);
    }
    GeomAPI_Interpolate interp(P, T, Standard_False, 1.e-12);
    if (closed && m > 3)
    {
      gp_Vec slope = (gp_Vec(pts[m - 2], pts[0]) / (1.0 - t[m - 2]) + gp_Vec(pts[0], pts[1]) / t[1]) * 0.5;
      interp.Load(slope, slope, Standard_False);
    }
    else if (mdeg == 1 && m >= 3)
    {
      gp_Vec s0 = endSlope(pts[0], pts[1], pts[2], t[0], t[1], t[2]);
      gp_Vec s1 = -endSlope(pts[m - 1], pts[m - 2], pts[m - 3], -t[m - 1], -t[m - 2], -t[m - 3]);
      interp.Load(s0, s1, Standard_False);
    }
    interp.Perform();
    if (!interp.IsDone()) return KV_CONSTERR;
    curve = interp.Curve();
  }
  *out = giveToUser(makeCurveObject(ctx, curve));
  return KV_SUCCESS;
}

int fitSurface(Context* ctx, double tol, int nu, int nv, const double* data, kvo* out)
{
  TColgp_Array2OfPnt P(1, nu, 1, nv);
  for (int j = 0; j < nv; j++)
    for (int i = 0; i < nu; i++)
    {
      const double* x = data + 3 * (j * nu + i);
      P(i + 1, j + 1) = gp_Pnt(x[0], x[1], x[2]);
    }
  GeomAPI_PointsToBSplineSurface fit;
  if (tol > 0)
    fit.Init(P, 3, 8, GeomAbs_C2, tol);
  else
    fit.Interpolate(P, Approx_ChordLength);
  if (!fit.IsDone()) return KV_CONSTERR;
  Handle(Geom_BSplineSurface) s = fit.Surface();
  reparametrize(s, 0.0, 1.0, 0.0, 1.0);
  *out = giveToUser(makeSurfaceObject(ctx, s));
  return KV_SUCCESS;
}

}  // namespace

extern "C" int KV_approximate(kvo context, int mdeg, double tol, const int* sizes, const double* data,
                              kvo* bspline)
{
  if (bspline == nullptr) return KV_NODATA;
  *bspline = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  if (sizes == nullptr || data == nullptr) return KV_NODATA;
  if (mdeg < 0 || mdeg > 1 || !(tol >= 0) || !std::isfinite(tol)) return KV_RANGERR;
  if (sizes[0] < 0 || sizes[1] < 0) return KV_RANGERR;
  const size_t npts = static_cast<size_t>(sizes[0]) * (sizes[1] <= 1 ? 1 : static_cast<size_t>(sizes[1]));
  if (!allFinite(data, 3 * npts)) return KV_RANGERR;
  KV_GUARD_BEGIN
  if (sizes[1] <= 1)
  {
    if (sizes[0] < 2) return KV_DEGEN;
    return fitCurve(ctx, mdeg, tol, sizes[0], sizes[1] == 1, data, bspline);
  }
  if (sizes[0] < 2) return KV_DEGEN;
  return fitSurface(ctx, tol, sizes[0], sizes[1], data, bspline);
  KV_GUARD_END(KV_CONSTERR)
}
