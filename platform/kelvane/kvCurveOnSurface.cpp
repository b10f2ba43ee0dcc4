// Kelvane curves on surfaces: the parameter-space curve of a 3-D curve or edge on a
// surface or face, followed across the seams of periodic surfaces, and the 3-D curve of a
// parameter-space curve.
#include "kvInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <Adaptor3d_CurveOnSurface.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib.hxx>
#include <GeomProjLib.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

using namespace kvl;

namespace
{

// Parameters of [f, l] at which a curve is sampled: each knot span of a B-spline (the
// whole range of any other curve, in 16 spans) divided into 'per' equal steps.
std::vector<double> sampleParameters(const Handle(Geom_Curve)& c, double f, double l, int per)
{
  std::vector<double> breaks{f};
  if (auto b = Handle(Geom_BSplineCurve)::DownCast(c))
  {
    double eps = 1.e-12 * std::max(1.0, l - f);
    for (int i = 1; i <= b->NbKnots(); i++)
      if (b->Knot(i) > breaks.back() + eps && b->Knot(i) < l - eps) breaks.push_back(b->Knot(i));
  }
  else
    for (int i = 1; i < 16; i++) breaks.push_back(f + (l - f) * i / 16.0);
  breaks.push_back(l);
  std::vector<double> t;
  for (size_t k = 0; k + 1 < breaks.size(); k++)
    for (int j = 0; j < per; j++) t.push_back(breaks[k] + (breaks[k + 1] - breaks[k]) * j / per);
  t.push_back(l);
  return t;
}

// Parameters of the surface point closest to p, moved by whole periods of a periodic
// surface to lie nearest to 'near'.
bool projectNear(const Handle(Geom_Surface)& s, const gp_Pnt& p, const gp_Pnt2d* near, gp_Pnt2d& uv)
{
  GeomAPI_ProjectPointOnSurf proj(p, s);
  if (!proj.IsDone() || proj.NbPoints() < 1) return false;
  double u, v;
  proj.LowerDistanceParameters(u, v);
  if (near != nullptr)
  {
    if (s->IsUPeriodic()) u += s->UPeriod() * std::round((near->X() - u) / s->UPeriod());
    if (s->IsVPeriodic()) v += s->VPeriod() * std::round((near->Y() - v) / s->VPeriod());
  }
  uv.SetCoord(u, v);
  return true;
}

// The parameter-space curve of c over [f, l] on s, built point by point for curves that
// ProjLib does not follow closely enough (a closed curve across the seam of a periodic
// surface, which it covers only in part; sharp turns of a section): every
// sample of the curve is projected on the surface, its periodic parameters carried on
// from the previous sample so that the curve runs continuously through the seam (u may
// pass the period), and the samples are interpolated at the curve's own parameters.  The
// sampling is refined until the curve between the samples keeps within tol.
Handle(Geom2d_Curve) sampledPCurve(const Handle(Geom_Curve)& c, double f, double l, const Handle(Geom_Surface)& s,
                                   double tol)
{
  Handle(Geom2d_Curve) best;
  double bestDev = 0;
  const bool closed = c->Value(f).Distance(c->Value(l)) <= tol;
  for (int per = 4; per <= 64; per *= 2)
  {
    std::vector<double> t = sampleParameters(c, f, l, per);
    const int n = static_cast<int>(t.size());
    Handle(TColgp_HArray1OfPnt2d) pts = new TColgp_HArray1OfPnt2d(1, n);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n);
    gp_Pnt2d prev;
    for (int i = 0; i < n; i++)
    {
      gp_Pnt2d uv;
      if (!projectNear(s, c->Value(t[i]), i > 0 ? &prev : nullptr, uv)) return best;
      pts->SetValue(i + 1, uv);
      params->SetValue(i + 1, t[i]);
      prev = uv;
    }
    if (closed)
    {
      // A closed curve returns to its start, up to whole periods.
      gp_Pnt2d a = pts->Value(1), z = pts->Value(n);
      double u = a.X(), v = a.Y();
      if (s->IsUPeriodic()) u += s->UPeriod() * std::round((z.X() - a.X()) / s->UPeriod());
      if (s->IsVPeriodic()) v += s->VPeriod() * std::round((z.Y() - a.Y()) / s->VPeriod());
      if (z.Distance(gp_Pnt2d(u, v)) < 1.e-6 * (1 + z.Distance(gp_Pnt2d(0, 0)))) pts->SetValue(n, gp_Pnt2d(u, v));
    }
    Geom2dAPI_Interpolate interp(pts, params, Standard_False, 1.e-12);
    interp.Perform();
    if (!interp.IsDone()) return best;
    Handle(Geom2d_Curve) pc = Handle(Geom2d_Curve)(interp.Curve());
    // the deviation half way between the samples
    double dev = 0;
    for (int i = 0; i + 1 < n; i++)
    {
      double tm = 0.5 * (t[i] + t[i + 1]);
      gp_Pnt2d at = pc->Value(tm), uv;
      if (!projectNear(s, c->Value(tm), &at, uv)) return best;
      double d = s->Value(at.X(), at.Y()).Distance(s->Value(uv.X(), uv.Y()));
      if (!(d <= dev)) dev = d;
    }
    if (best.IsNull() || dev < bestDev)
    {
      best = pc;
      bestDev = dev;
    }
    if (bestDev <= tol) break;
  }
  return best;
}

// Largest distance, at the samples of [f, l], between the surface's image of the
// parameter-space curve and the surface point closest to the curve; infinite where the
// parameter-space curve does not cover [f, l].
double pcurveDeviation(const Handle(Geom_Curve)& c, double f, double l, const Handle(Geom2d_Curve)& pc,
                       const Handle(Geom_Surface)& s)
{
  double eps = 1.e-9 * std::max(1.0, l - f);
  if (pc->FirstParameter() > f + eps || pc->LastParameter() < l - eps) return HUGE_VAL;
  double dev = 0;
  for (double x : sampleParameters(c, f, l, 8))
  {
    gp_Pnt2d at = pc->Value(x), uv;
    if (!projectNear(s, c->Value(x), &at, uv)) return HUGE_VAL;
    double d = s->Value(at.X(), at.Y()).Distance(s->Value(uv.X(), uv.Y()));
    if (!(d <= dev)) dev = d;
  }
  return dev;
}


// The surface of a surface or of a face; KV_NOTGEOM for other objects and faces without one.
int surfaceOf(Object* obj, Handle(Geom_Surface)& s)
{
  if (obj->oclass() == KV_SURFACE)
    s = static_cast<Geometry*>(obj)->surface;
  else if (obj->oclass() == KV_FACE)
  {
    Topo* f = static_cast<Topo*>(obj);
    build(f);
    if (f->geom == nullptr) return KV_NOTGEOM;
    s = static_cast<Geometry*>(f->geom)->surface;
  }
  else
    return KV_NOTGEOM;
  return KV_SUCCESS;
}

// The curve of a curve or an edge and its range; KV_DEGEN for an edge without one,
// KV_NOTGEOM for other objects.
int curveOf(Object* obj, Handle(Geom_Curve)& c, double& f, double& l)
{
  if (obj->oclass() == KV_CURVE)
  {
    c = static_cast<Geometry*>(obj)->curve;
    f = c->FirstParameter();
    l = c->LastParameter();
  }
  else if (obj->oclass() == KV_EDGE)
  {
    Topo* e = static_cast<Topo*>(obj);
    build(e);
    if (e->geom == nullptr) return KV_DEGEN;
    c = static_cast<Geometry*>(e->geom)->curve;
    f = e->limits[0];
    l = e->limits[1];
  }
  else
    return KV_NOTGEOM;
  return KV_SUCCESS;
}

// The 3-D curve that a parameter-space curve draws on the surface.
int curveOfPCurve(const Handle(Geom2d_Curve)& pc, const Handle(Geom_Surface)& s, double tolerance,
                  Handle(Geom_Curve)& c3)
{
  if (auto pl = Handle(Geom_Plane)::DownCast(s))
    c3 = GeomAPI::To3d(pc, pl->Pln());
  else
  {
    double f = pc->FirstParameter(), l = pc->LastParameter();
    if (!bounded(f) || !bounded(l)) return KV_RANGERR;
    Handle(Adaptor3d_CurveOnSurface) cos =
        new Adaptor3d_CurveOnSurface(new Geom2dAdaptor_Curve(pc), new GeomAdaptor_Surface(s));
    double maxDev = 0, avgDev = 0;
    GeomLib::BuildCurve3d(tolerance, *cos, f, l, c3, maxDev, avgDev, GeomAbs_C1);
  }
  return c3.IsNull() ? KV_GEOMERR : KV_SUCCESS;
}

// The parameter-space curve of c over [f, l] on the surface.
int pcurveOfCurve(const Handle(Geom_Curve)& c, double f, double l, const Handle(Geom_Surface)& s, double tolerance,
                  Handle(Geom2d_Curve)& pc)
{
  if (auto pl = Handle(Geom_Plane)::DownCast(s))
    pc = GeomAPI::To2d(c, pl->Pln());
  else
  {
    if (!bounded(f) || !bounded(l)) return KV_RANGERR;
    double reached = tolerance;  // ProjLib reports the tolerance it reached through it
    pc = GeomProjLib::Curve2d(c, f, l, s, reached);
    // The projection must follow the curve over its whole range (across the seam of a
    // periodic surface it can come back covering only part of it) and closely.
    if (pc.IsNull() || !(pcurveDeviation(c, f, l, pc, s) <= 10 * tolerance))
      pc = sampledPCurve(c, f, l, s, tolerance);
  }
  return pc.IsNull() ? KV_GEOMERR : KV_SUCCESS;
}

}  // namespace

extern "C" int KV_otherCurve(kvo surface, kvo curve, double tol, kvo* other)
{
  if (other == nullptr) return KV_NODATA;
  *other = nullptr;
  int status;
  Object* so = lookup(surface, status);
  if (so == nullptr) return status;
  Object* co = lookup(curve, status);
  if (co == nullptr) return status;
  if (so->ctx != co->ctx) return KV_MIXCNX;
  if (!std::isfinite(tol)) return KV_RANGERR;
  KV_GUARD_BEGIN
  Handle(Geom_Surface) s;
  if ((status = surfaceOf(so, s)) != KV_SUCCESS) return status;
  double tolerance = tol > 1.e-7 ? tol : 1.e-7;
  Context* ctx = so->ctx;
  if (co->oclass() == KV_PCURVE)
  {
    Handle(Geom_Curve) c3;
    if ((status = curveOfPCurve(static_cast<Geometry*>(co)->pcurve, s, tolerance, c3)) != KV_SUCCESS) return status;
    *other = giveToUser(makeCurveObject(ctx, c3));
    return KV_SUCCESS;
  }
  Handle(Geom_Curve) c;
  double f, l;
  if ((status = curveOf(co, c, f, l)) != KV_SUCCESS) return status;
  Handle(Geom2d_Curve) pc;
  if ((status = pcurveOfCurve(c, f, l, s, tolerance, pc)) != KV_SUCCESS) return status;
  *other = giveToUser(makePCurveObject(ctx, untrimmed(pc)));
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}
