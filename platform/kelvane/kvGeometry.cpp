// Kelvane geometry: curve, parameter-space curve and surface records, their data
// layouts (KV_getGeometry, KV_makeGeometry), ranges, conversion to B-splines,
// curves on surfaces and point fitting.
#include "kvInternal.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <GeomLib.hxx>
#include <GeomProjLib.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Adaptor3d_CurveOnSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>

namespace kvl
{

namespace
{

// Axes from a point, an x direction and a y direction: KV_DEGEN when the two directions
// do not span a plane.
gp_Ax2 frame(const double* r, int& status)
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

gp_Ax22d frame2d(const double* r, int& status)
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

template <class K>
int typeOf(const Handle(typename K::Curve)& c)
{
  if (c->IsKind(STANDARD_TYPE(K::Line))) return KV_LINE;
  if (c->IsKind(STANDARD_TYPE(K::Circle))) return KV_CIRCLE;
  if (c->IsKind(STANDARD_TYPE(K::Ellipse))) return KV_ELLIPSE;
  if (c->IsKind(STANDARD_TYPE(K::Parabola))) return KV_PARABOLA;
  if (c->IsKind(STANDARD_TYPE(K::Hyperbola))) return KV_HYPERBOLA;
  if (c->IsKind(STANDARD_TYPE(K::Trimmed))) return KV_TRIMMED;
  if (c->IsKind(STANDARD_TYPE(K::Bezier))) return KV_BEZIER;
  if (c->IsKind(STANDARD_TYPE(K::BSpline))) return KV_BSPLINE;
  if (c->IsKind(STANDARD_TYPE(K::Offset))) return KV_OFFSET;
  return 0;
}

}  // namespace

int curveType(const Handle(Geom_Curve)& c) { return typeOf<Curves3d>(c); }

int pcurveType(const Handle(Geom2d_Curve)& c) { return typeOf<Curves2d>(c); }

int surfaceType(const Handle(Geom_Surface)& s)
{
  if (s->IsKind(STANDARD_TYPE(Geom_Plane))) return KV_PLANE;
  if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return KV_SPHERICAL;
  if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return KV_CONICAL;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return KV_REVOLUTION;
  if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return KV_TOROIDAL;
  if (s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface))) return KV_TRIMMED;
  if (s->IsKind(STANDARD_TYPE(Geom_BezierSurface))) return KV_BEZIER;
  if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) return KV_BSPLINE;
  if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return KV_OFFSET;
  if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return KV_CYLINDRICAL;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return KV_EXTRUSION;
  return 0;
}

Handle(Geom_Curve) untrimmed(const Handle(Geom_Curve)& c)
{
  Handle(Geom_Curve) out = c;
  while (out->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) out = Handle(Geom_TrimmedCurve)::DownCast(out)->BasisCurve();
  return out;
}

Handle(Geom2d_Curve) untrimmed(const Handle(Geom2d_Curve)& c)
{
  Handle(Geom2d_Curve) out = c;
  while (out->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
    out = Handle(Geom2d_TrimmedCurve)::DownCast(out)->BasisCurve();
  return out;
}

Handle(Geom_Surface) untrimmed(const Handle(Geom_Surface)& s)
{
  Handle(Geom_Surface) out = s;
  while (out->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    out = Handle(Geom_RectangularTrimmedSurface)::DownCast(out)->BasisSurface();
  return out;
}

bool boundedRange(const Handle(Geom_Curve)& c)
{
  return bounded(c->FirstParameter()) && bounded(c->LastParameter());
}

bool boundedRange(const Handle(Geom_Surface)& s)
{
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  return bounded(u0) && bounded(u1) && bounded(v0) && bounded(v1);
}

Geometry* makeCurveObject(Context* ctx, const Handle(Geom_Curve)& c)
{
  Geometry* g = new Geometry;
  g->curve = c;
  adopt(ctx, g, KV_CURVE, curveType(c));
  return g;
}

Geometry* makePCurveObject(Context* ctx, const Handle(Geom2d_Curve)& c)
{
  Geometry* g = new Geometry;
  g->pcurve = c;
  adopt(ctx, g, KV_PCURVE, pcurveType(c));
  return g;
}

Geometry* makeSurfaceObject(Context* ctx, const Handle(Geom_Surface)& s)
{
  Geometry* g = new Geometry;
  g->surface = s;
  adopt(ctx, g, KV_SURFACE, surfaceType(s));
  return g;
}

}  // namespace kvl

using namespace kvl;

namespace
{

// Reference geometry of trimmed, offset, revolved and extruded geometry.
Object* referenceOf(Geometry* g)
{
  if (g->refBuilt) return g->ref;
  g->refBuilt = true;
  Context* ctx = g->ctx;
  Geometry* r = nullptr;
  if (!g->curve.IsNull())
  {
    if (auto t = Handle(Geom_TrimmedCurve)::DownCast(g->curve)) r = makeCurveObject(ctx, t->BasisCurve());
    if (auto o = Handle(Geom_OffsetCurve)::DownCast(g->curve)) r = makeCurveObject(ctx, o->BasisCurve());
  }
  else if (!g->pcurve.IsNull())
  {
    if (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(g->pcurve)) r = makePCurveObject(ctx, t->BasisCurve());
    if (auto o = Handle(Geom2d_OffsetCurve)::DownCast(g->pcurve)) r = makePCurveObject(ctx, o->BasisCurve());
  }
  else
  {
    const Handle(Geom_Surface)& s = g->surface;
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) r = makeSurfaceObject(ctx, t->BasisSurface());
    if (auto o = Handle(Geom_OffsetSurface)::DownCast(s)) r = makeSurfaceObject(ctx, o->BasisSurface());
    if (auto v = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) r = makeCurveObject(ctx, v->BasisCurve());
    if (auto e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) r = makeCurveObject(ctx, e->BasisCurve());
  }
  g->ref = r;
  hold(r);
  return r;
}

struct Data
{
  std::vector<int> ints;
  std::vector<double> reals;
  void p(const gp_Pnt& x) { reals.insert(reals.end(), {x.X(), x.Y(), x.Z()}); }
  void p(const gp_Pnt2d& x) { reals.insert(reals.end(), {x.X(), x.Y()}); }
  void d(const gp_Dir& x) { reals.insert(reals.end(), {x.X(), x.Y(), x.Z()}); }
  void d(const gp_Dir2d& x) { reals.insert(reals.end(), {x.X(), x.Y()}); }
  void r(double x) { reals.push_back(x); }
};

// The axes of a conic: its centre (or vertex), x axis and y axis.
template <class Conic>
void conicAxes(const Conic& c, Data& out)
{
  out.p(c->Location());
  out.d(c->XAxis().Direction());
  out.d(c->YAxis().Direction());
}

template <class K>
void curveData(const Handle(typename K::Curve)& c, Data& out)
{
  using BSpline = typename K::BSpline;
  if (auto l = Handle(typename K::Line)::DownCast(c)) { out.p(l->Position().Location()); out.d(l->Position().Direction()); }
  else if (auto ci = Handle(typename K::Circle)::DownCast(c)) { conicAxes(ci, out); out.r(ci->Radius()); }
  else if (auto e = Handle(typename K::Ellipse)::DownCast(c)) { conicAxes(e, out); out.r(e->MajorRadius()); out.r(e->MinorRadius()); }
  else if (auto pa = Handle(typename K::Parabola)::DownCast(c)) { conicAxes(pa, out); out.r(pa->Focal()); }
  else if (auto h = Handle(typename K::Hyperbola)::DownCast(c)) { conicAxes(h, out); out.r(h->MajorRadius()); out.r(h->MinorRadius()); }
  else if (auto t = Handle(typename K::Trimmed)::DownCast(c)) { out.r(t->FirstParameter()); out.r(t->LastParameter()); }
  else if (auto o = Handle(typename K::Offset)::DownCast(c))
  {
    if constexpr (K::dim == 3) out.d(o->Direction());
    out.r(o->Offset());
  }
  else if (auto bz = Handle(typename K::Bezier)::DownCast(c))
  {
    bool rational = bz->IsRational();
    out.ints = {rational ? KV_RATIONAL : 0, bz->Degree(), bz->NbPoles()};
    for (int i = 1; i <= bz->NbPoles(); i++) out.p(bz->Pole(i));
    if (rational)
      for (int i = 1; i <= bz->NbPoles(); i++) out.r(bz->Weight(i));
  }
  else if (auto b0 = Handle(BSpline)::DownCast(c))
  {
    Handle(BSpline) b = b0;
    int flags = 0;
    if (b->IsPeriodic())
    {
      b = Handle(BSpline)::DownCast(b0->Copy());
      b->SetNotPeriodic();
      flags |= KV_PERIODIC;
    }
    if (b->IsRational()) flags |= KV_RATIONAL;
    TColStd_Array1OfReal knots(1, b->NbPoles() + b->Degree() + 1);
    b->KnotSequence(knots);
    out.ints = {flags, b->Degree(), b->NbPoles(), knots.Length()};
    for (int i = 1; i <= knots.Length(); i++) out.r(knots(i));
    for (int i = 1; i <= b->NbPoles(); i++) out.p(b->Pole(i));
    if (b->IsRational())
      for (int i = 1; i <= b->NbPoles(); i++) out.r(b->Weight(i));
  }
}

void axes(const gp_Ax3& a, Data& out)
{
  out.p(a.Location());
  out.d(a.XDirection());
  out.d(a.YDirection());
}

void surfaceData(const Handle(Geom_Surface)& s, Data& out)
{
  if (auto pl = Handle(Geom_Plane)::DownCast(s)) axes(pl->Position(), out);
  else if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s)) { axes(sp->Position(), out); out.r(sp->Radius()); }
  else if (auto co = Handle(Geom_ConicalSurface)::DownCast(s))
  { axes(co->Position(), out); out.r(co->SemiAngle()); out.r(co->RefRadius()); }
  else if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(s)) { axes(cy->Position(), out); out.r(cy->Radius()); }
  else if (auto to = Handle(Geom_ToroidalSurface)::DownCast(s))
  { axes(to->Position(), out); out.r(to->MajorRadius()); out.r(to->MinorRadius()); }
  else if (auto rv = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) { out.p(rv->Axis().Location()); out.d(rv->Axis().Direction()); }
  else if (auto ex = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) { out.d(ex->Direction()); }
  else if (auto tr = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
  {
    double u0, u1, v0, v1;
    tr->Bounds(u0, u1, v0, v1);
    out.reals = {u0, u1, v0, v1};
  }
  else if (auto of = Handle(Geom_OffsetSurface)::DownCast(s)) { out.r(of->Offset()); }
  else if (auto bz = Handle(Geom_BezierSurface)::DownCast(s))
  {
    bool rational = bz->IsURational() || bz->IsVRational();
    int nu = bz->NbUPoles(), nv = bz->NbVPoles();
    out.ints = {rational ? KV_RATIONAL : 0, bz->UDegree(), nu, bz->VDegree(), nv};
    for (int j = 1; j <= nv; j++)
      for (int i = 1; i <= nu; i++) out.p(bz->Pole(i, j));
    if (rational)
      for (int j = 1; j <= nv; j++)
        for (int i = 1; i <= nu; i++) out.r(bz->Weight(i, j));
  }
  else if (auto b0 = Handle(Geom_BSplineSurface)::DownCast(s))
  {
    Handle(Geom_BSplineSurface) b = b0;
    int flags = 0;
    if (b->IsUPeriodic() || b->IsVPeriodic())
    {
      b = Handle(Geom_BSplineSurface)::DownCast(b0->Copy());
      if (b->IsUPeriodic()) { b->SetUNotPeriodic(); flags |= KV_UPERIODIC; }
      if (b->IsVPeriodic()) { b->SetVNotPeriodic(); flags |= KV_VPERIODIC; }
    }
    bool rational = b->IsURational() || b->IsVRational();
    if (rational) flags |= KV_RATIONAL;
    int nu = b->NbUPoles(), nv = b->NbVPoles();
    TColStd_Array1OfReal uk(1, nu + b->UDegree() + 1), vk(1, nv + b->VDegree() + 1);
    b->UKnotSequence(uk);
    b->VKnotSequence(vk);
    out.ints = {flags, b->UDegree(), nu, uk.Length(), b->VDegree(), nv, vk.Length()};
    for (int i = 1; i <= uk.Length(); i++) out.r(uk(i));
    for (int i = 1; i <= vk.Length(); i++) out.r(vk(i));
    for (int j = 1; j <= nv; j++)
      for (int i = 1; i <= nu; i++) out.p(b->Pole(i, j));
    if (rational)
      for (int j = 1; j <= nv; j++)
        for (int i = 1; i <= nu; i++) out.r(b->Weight(i, j));
  }
}

// Distinct knots and multiplicities of a full knot sequence.
void splitKnots(const double* flat, int n, TColStd_Array1OfReal*& knots, TColStd_Array1OfInteger*& mults)
{
  std::vector<double> k;
  std::vector<int> m;
  for (int i = 0; i < n; i++)
  {
    if (!k.empty() && flat[i] == k.back())
      m.back()++;
    else
    {
      k.push_back(flat[i]);
      m.push_back(1);
    }
  }
  knots = new TColStd_Array1OfReal(1, static_cast<int>(k.size()));
  mults = new TColStd_Array1OfInteger(1, static_cast<int>(m.size()));
  for (size_t i = 0; i < k.size(); i++)
  {
    (*knots)(static_cast<int>(i) + 1) = k[i];
    (*mults)(static_cast<int>(i) + 1) = m[i];
  }
}

bool increasing(const double* v, int n)
{
  for (int i = 1; i < n; i++)
    if (!(v[i] >= v[i - 1])) return false;
  return n > 1 && v[n - 1] > v[0];
}

template <class K>
int makeCurve(int mtype, Object* ref, const int* ivec, const double* r, Handle(typename K::Curve)& out)
{
  using Bezier = typename K::Bezier;
  using BSpline = typename K::BSpline;
  constexpr int dim = K::dim;
  int status = KV_SUCCESS;
  if (r == nullptr) return KV_NODATA;
  switch (mtype)
  {
  case KV_LINE:
  {
    typename K::Vec d = K::vector(r + dim);
    if (d.Magnitude() < 1.e-300) return KV_DEGEN;
    out = new typename K::Line(K::point(r), typename K::Dir(d));
    return KV_SUCCESS;
  }
  case KV_CIRCLE:
  case KV_ELLIPSE:
  case KV_PARABOLA:
  case KV_HYPERBOLA:
  {
    auto ax = K::axes(r, status);
    if (status != KV_SUCCESS) return status;
    const double* radii = r + 3 * dim;  // after the centre and the two axes
    if (!(radii[0] > 0)) return KV_RANGERR;
    if (mtype == KV_CIRCLE) out = new typename K::Circle(ax, radii[0]);
    if (mtype == KV_PARABOLA) out = new typename K::Parabola(ax, radii[0]);
    if (mtype == KV_ELLIPSE || mtype == KV_HYPERBOLA)
    {
      if (!(radii[1] > 0) || (mtype == KV_ELLIPSE && radii[1] > radii[0])) return KV_RANGERR;
      if (mtype == KV_ELLIPSE)
        out = new typename K::Ellipse(ax, radii[0], radii[1]);
      else
        out = new typename K::Hyperbola(ax, radii[0], radii[1]);
    }
    return KV_SUCCESS;
  }
  case KV_TRIMMED:
  case KV_OFFSET:
  {
    if (ref == nullptr || ref->oclass() != K::oclass) return KV_NOTGEOM;
    const Handle(typename K::Curve)& basis = K::of(static_cast<Geometry*>(ref));
    if (mtype == KV_TRIMMED)
    {
      if (!(r[0] < r[1])) return KV_RANGERR;
      out = new typename K::Trimmed(basis, r[0], r[1]);
    }
    else if constexpr (dim == 3)
    {
      gp_Vec d(r[0], r[1], r[2]);
      if (d.Magnitude() < 1.e-300) return KV_DEGEN;
      out = new typename K::Offset(basis, r[3], gp_Dir(d));
    }
    else
      out = new typename K::Offset(basis, r[0]);
    return KV_SUCCESS;
  }
  case KV_BEZIER:
  case KV_BSPLINE:
  {
    if (ivec == nullptr) return KV_NODATA;
    bool rational = (ivec[0] & KV_RATIONAL) != 0;
    int deg = ivec[1], n = ivec[2];
    if (deg < 1 || deg > BSpline::MaxDegree() || n < deg + 1) return KV_RANGERR;
    int nk = (mtype == KV_BSPLINE) ? ivec[3] : 0;
    if (mtype == KV_BSPLINE && nk != n + deg + 1) return KV_RANGERR;
    if (mtype == KV_BEZIER && n != deg + 1) return KV_RANGERR;
    const double* pts = r + nk;
    typename K::Poles poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; i++)
    {
      poles(i + 1) = K::point(pts + dim * i);
      weights(i + 1) = rational ? pts[dim * n + i] : 1.0;
      if (!(weights(i + 1) > 0)) return KV_GEOMERR;
    }
    if (mtype == KV_BEZIER)
    {
      out = rational ? new Bezier(poles, weights) : new Bezier(poles);
      return KV_SUCCESS;
    }
    if (!increasing(r, nk)) return KV_RANGERR;
    TColStd_Array1OfReal* knots;
    TColStd_Array1OfInteger* mults;
    splitKnots(r, nk, knots, mults);
    std::unique_ptr<TColStd_Array1OfReal> k(knots);
    std::unique_ptr<TColStd_Array1OfInteger> m(mults);
    if (rational)
      out = new BSpline(poles, weights, *k, *m, deg);
    else
      out = new BSpline(poles, *k, *m, deg);
    return KV_SUCCESS;
  }
  default:
    return KV_GEOMERR;
  }
}

int makeSurface(int mtype, Object* ref, const int* ivec, const double* r, Handle(Geom_Surface)& out)
{
  int status = KV_SUCCESS;
  if (r == nullptr) return KV_NODATA;
  switch (mtype)
  {
  case KV_PLANE:
  case KV_SPHERICAL:
  case KV_CONICAL:
  case KV_TOROIDAL:
  case KV_CYLINDRICAL:
  {
    gp_Ax3 ax(frame(r, status));
    if (status != KV_SUCCESS) return status;
    if (mtype == KV_PLANE) out = new Geom_Plane(ax);
    if (mtype == KV_SPHERICAL || mtype == KV_CYLINDRICAL)
    {
      if (!(r[9] > 0)) return KV_RANGERR;
      if (mtype == KV_SPHERICAL)
        out = new Geom_SphericalSurface(ax, r[9]);
      else
        out = new Geom_CylindricalSurface(ax, r[9]);
    }
    if (mtype == KV_CONICAL)
    {
      if (!(std::fabs(r[9]) > 1.e-12 && std::fabs(r[9]) < M_PI / 2) || r[10] < 0) return KV_RANGERR;
      out = new Geom_ConicalSurface(ax, r[9], r[10]);
    }
    if (mtype == KV_TOROIDAL)
    {
      if (!(r[10] > 0) || !(r[9] > 0)) return KV_RANGERR;
      out = new Geom_ToroidalSurface(ax, r[9], r[10]);
    }
    return KV_SUCCESS;
  }
  case KV_REVOLUTION:
  case KV_EXTRUSION:
  {
    if (ref == nullptr || ref->oclass() != KV_CURVE) return KV_NOTGEOM;
    const Handle(Geom_Curve)& basis = static_cast<Geometry*>(ref)->curve;
    if (mtype == KV_REVOLUTION)
    {
      gp_Vec d(r[3], r[4], r[5]);
      if (d.Magnitude() < 1.e-300) return KV_DEGEN;
      out = new Geom_SurfaceOfRevolution(basis, gp_Ax1(gp_Pnt(r[0], r[1], r[2]), gp_Dir(d)));
    }
    else
    {
      gp_Vec d(r[0], r[1], r[2]);
      if (d.Magnitude() < 1.e-300) return KV_DEGEN;
      out = new Geom_SurfaceOfLinearExtrusion(basis, gp_Dir(d));
    }
    return KV_SUCCESS;
  }
  case KV_TRIMMED:
  case KV_OFFSET:
  {
    if (ref == nullptr || ref->oclass() != KV_SURFACE) return KV_NOTGEOM;
    const Handle(Geom_Surface)& basis = static_cast<Geometry*>(ref)->surface;
    if (mtype == KV_TRIMMED)
    {
      if (!(r[0] < r[1]) || !(r[2] < r[3])) return KV_RANGERR;
      out = new Geom_RectangularTrimmedSurface(basis, r[0], r[1], r[2], r[3]);
    }
    else
      out = new Geom_OffsetSurface(basis, r[0]);
    return KV_SUCCESS;
  }
  case KV_BEZIER:
  case KV_BSPLINE:
  {
    if (ivec == nullptr) return KV_NODATA;
    bool rational = (ivec[0] & KV_RATIONAL) != 0;
    bool spline = (mtype == KV_BSPLINE);
    int ud = ivec[1], nu = ivec[2];
    int ku = spline ? ivec[3] : 0;
    int vd = spline ? ivec[4] : ivec[3], nv = spline ? ivec[5] : ivec[4];
    int kv = spline ? ivec[6] : 0;
    int maxDeg = Geom_BSplineSurface::MaxDegree();
    if (ud < 1 || vd < 1 || ud > maxDeg || vd > maxDeg || nu < ud + 1 || nv < vd + 1) return KV_RANGERR;
    if (spline && (ku != nu + ud + 1 || kv != nv + vd + 1)) return KV_RANGERR;
    if (!spline && (nu != ud + 1 || nv != vd + 1)) return KV_RANGERR;
    const double* pts = r + ku + kv;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int j = 0; j < nv; j++)
      for (int i = 0; i < nu; i++)
      {
        int p = j * nu + i;
        poles(i + 1, j + 1) = gp_Pnt(pts[3 * p], pts[3 * p + 1], pts[3 * p + 2]);
        weights(i + 1, j + 1) = rational ? pts[3 * nu * nv + p] : 1.0;
        if (!(weights(i + 1, j + 1) > 0)) return KV_GEOMERR;
      }
    if (!spline)
    {
      out = rational ? new Geom_BezierSurface(poles, weights) : new Geom_BezierSurface(poles);
      return KV_SUCCESS;
    }
    if (!increasing(r, ku) || !increasing(r + ku, kv)) return KV_RANGERR;
    TColStd_Array1OfReal *uk, *vk;
    TColStd_Array1OfInteger *um, *vm;
    splitKnots(r, ku, uk, um);
    splitKnots(r + ku, kv, vk, vm);
    std::unique_ptr<TColStd_Array1OfReal> a(uk), b(vk);
    std::unique_ptr<TColStd_Array1OfInteger> c(um), d(vm);
    if (rational)
      out = new Geom_BSplineSurface(poles, weights, *a, *b, *c, *d, ud, vd);
    else
      out = new Geom_BSplineSurface(poles, *a, *b, *c, *d, ud, vd);
    return KV_SUCCESS;
  }
  default:
    return KV_GEOMERR;
  }
}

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

Handle(Geom_BSplineSurface) surfaceToBSpline(const Handle(Geom_Surface)& s, double u0, double u1, double v0,
                                             double v1)
{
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

}  // namespace

extern "C" int KV_getGeometry(kvo geom, int* oclass, int* mtype, kvo* refGeom, int** ivec, double** rvec)
{
  if (refGeom) *refGeom = nullptr;
  if (ivec) *ivec = nullptr;
  if (rvec) *rvec = nullptr;
  int status;
  Object* obj = lookup(geom, status);
  if (obj == nullptr) return status;
  if (obj->oclass() != KV_PCURVE && obj->oclass() != KV_CURVE && obj->oclass() != KV_SURFACE) return KV_NOTGEOM;
  KV_GUARD_BEGIN
  Geometry* g = static_cast<Geometry*>(obj);
  Data data;
  if (!g->curve.IsNull())
    curveData<Curves3d>(g->curve, data);
  else if (!g->pcurve.IsNull())
    curveData<Curves2d>(g->pcurve, data);
  else
    surfaceData(g->surface, data);
  if (oclass) *oclass = g->oclass();
  if (mtype) *mtype = g->mtype();
  if (refGeom)
  {
    Object* r = referenceOf(g);
    *refGeom = r ? r->hdr : nullptr;
  }
  if (ivec && !data.ints.empty())
  {
    *ivec = static_cast<int*>(KV_alloc(data.ints.size() * sizeof(int)));
    if (*ivec == nullptr) return KV_MALLOC;
    std::memcpy(*ivec, data.ints.data(), data.ints.size() * sizeof(int));
  }
  if (rvec && !data.reals.empty())
  {
    *rvec = static_cast<double*>(KV_alloc(data.reals.size() * sizeof(double)));
    if (*rvec == nullptr)
    {
      if (ivec)
      {
        KV_free(*ivec);
        *ivec = nullptr;
      }
      return KV_MALLOC;
    }
    std::memcpy(*rvec, data.reals.data(), data.reals.size() * sizeof(double));
  }
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

extern "C" int KV_makeGeometry(kvo context, int oclass, int mtype, kvo refGeom, const int* ivec,
                               const double* rvec, kvo* geom)
{
  if (geom == nullptr) return KV_NODATA;
  *geom = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  Object* ref = nullptr;
  if (refGeom != nullptr)
  {
    ref = lookup(refGeom, status);
    if (ref == nullptr) return status;
    if (ref->ctx != ctx) return KV_MIXCNX;
  }
  KV_GUARD_BEGIN
  Geometry* g = nullptr;
  if (oclass == KV_CURVE)
  {
    Handle(Geom_Curve) c;
    if ((status = makeCurve<Curves3d>(mtype, ref, ivec, rvec, c)) != KV_SUCCESS) return status;
    g = makeCurveObject(ctx, c);
  }
  else if (oclass == KV_PCURVE)
  {
    Handle(Geom2d_Curve) c;
    if ((status = makeCurve<Curves2d>(mtype, ref, ivec, rvec, c)) != KV_SUCCESS) return status;
    g = makePCurveObject(ctx, c);
  }
  else if (oclass == KV_SURFACE)
  {
    Handle(Geom_Surface) s;
    if ((status = makeSurface(mtype, ref, ivec, rvec, s)) != KV_SUCCESS) return status;
    g = makeSurfaceObject(ctx, s);
  }
  else
    return KV_NOTGEOM;
  bool usesRef = (mtype == KV_TRIMMED || mtype == KV_OFFSET || (oclass == KV_SURFACE && (mtype == KV_REVOLUTION || mtype == KV_EXTRUSION)));
  if (usesRef)
  {
    g->ref = ref;
    g->refBuilt = true;
    hold(ref);
  }
  *geom = giveToUser(g);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

extern "C" int KV_getRange(kvo object, double* range, int* periodic)
{
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (range == nullptr) return KV_NODATA;
  KV_GUARD_BEGIN
  int per = 0;
  switch (obj->oclass())
  {
  case KV_CURVE:
  case KV_PCURVE:
  {
    Geometry* g = static_cast<Geometry*>(obj);
    if (!g->curve.IsNull())
    {
      range[0] = g->curve->FirstParameter();
      range[1] = g->curve->LastParameter();
      per = g->curve->IsPeriodic() ? 1 : 0;
    }
    else
    {
      range[0] = g->pcurve->FirstParameter();
      range[1] = g->pcurve->LastParameter();
      per = g->pcurve->IsPeriodic() ? 1 : 0;
    }
    break;
  }
  case KV_SURFACE:
  {
    const Handle(Geom_Surface)& s = static_cast<Geometry*>(obj)->surface;
    s->Bounds(range[0], range[1], range[2], range[3]);
    per = (s->IsUPeriodic() ? 1 : 0) | (s->IsVPeriodic() ? 2 : 0);
    break;
  }
  case KV_EDGE:
  {
    Topo* t = static_cast<Topo*>(obj);
    build(t);
    range[0] = t->limits[0];
    range[1] = t->limits[1];
    if (t->geom != nullptr && t->mtype() == KV_ONENODE && static_cast<Geometry*>(t->geom)->curve->IsPeriodic())
      per = 1;
    break;
  }
  case KV_FACE:
  {
    Topo* t = static_cast<Topo*>(obj);
    build(t);
    for (int i = 0; i < 4; i++) range[i] = t->limits[i];
    if (t->geom != nullptr)
    {
      const Handle(Geom_Surface)& s = static_cast<Geometry*>(t->geom)->surface;
      if (s->IsUPeriodic() && t->limits[1] - t->limits[0] >= s->UPeriod() - 1.e-9) per |= 1;
      if (s->IsVPeriodic() && t->limits[3] - t->limits[2] >= s->VPeriod() - 1.e-9) per |= 2;
    }
    break;
  }
  default:
    return KV_NOTGEOM;
  }
  if (periodic) *periodic = per;
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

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
    Handle(Geom_BSplineCurve) b =
        curveToBSpline(static_cast<Geometry*>(t->geom)->curve, t->limits[0], t->limits[1]);
    if (b.IsNull()) return KV_GEOMERR;
    made = makeCurveObject(ctx, b);
    break;
  }
  case KV_CURVE:
  {
    const Handle(Geom_Curve)& c = static_cast<Geometry*>(obj)->curve;
    if (!boundedRange(c)) return KV_RANGERR;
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
    Handle(Geom_BSplineSurface) b = surfaceToBSpline(static_cast<Geometry*>(t->geom)->surface, t->limits[0],
                                                     t->limits[1], t->limits[2], t->limits[3]);
    if (b.IsNull()) return KV_GEOMERR;
    made = makeSurfaceObject(ctx, b);
    break;
  }
  case KV_SURFACE:
  {
    const Handle(Geom_Surface)& s = static_cast<Geometry*>(obj)->surface;
    if (!boundedRange(s)) return KV_RANGERR;
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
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
  KV_GUARD_BEGIN
  Handle(Geom_Surface) s;
  if (so->oclass() == KV_SURFACE)
    s = static_cast<Geometry*>(so)->surface;
  else if (so->oclass() == KV_FACE)
  {
    Topo* f = static_cast<Topo*>(so);
    build(f);
    if (f->geom == nullptr) return KV_NOTGEOM;
    s = static_cast<Geometry*>(f->geom)->surface;
  }
  else
    return KV_NOTGEOM;
  double tolerance = tol > 1.e-7 ? tol : 1.e-7;
  Context* ctx = so->ctx;
  if (co->oclass() == KV_PCURVE)
  {
    const Handle(Geom2d_Curve)& pc = static_cast<Geometry*>(co)->pcurve;
    Handle(Geom_Curve) c3;
    if (auto pl = Handle(Geom_Plane)::DownCast(s))
      c3 = GeomAPI::To3d(pc, pl->Pln());
    else
    {
      double f = pc->FirstParameter(), l = pc->LastParameter();
      if (!bounded(f) || !bounded(l)) return KV_RANGERR;
      Handle(Adaptor3d_CurveOnSurface) cos = new Adaptor3d_CurveOnSurface(
          new Geom2dAdaptor_Curve(pc), new GeomAdaptor_Surface(s));
      double maxDev = 0, avgDev = 0;
      GeomLib::BuildCurve3d(tolerance, *cos, f, l, c3, maxDev, avgDev, GeomAbs_C1);
    }
    if (c3.IsNull()) return KV_GEOMERR;
    *other = giveToUser(makeCurveObject(ctx, c3));
    return KV_SUCCESS;
  }
  Handle(Geom_Curve) c;
  double f, l;
  if (co->oclass() == KV_CURVE)
  {
    c = static_cast<Geometry*>(co)->curve;
    f = c->FirstParameter();
    l = c->LastParameter();
  }
  else if (co->oclass() == KV_EDGE)
  {
    Topo* e = static_cast<Topo*>(co);
    build(e);
    if (e->geom == nullptr) return KV_DEGEN;
    c = static_cast<Geometry*>(e->geom)->curve;
    f = e->limits[0];
    l = e->limits[1];
  }
  else
    return KV_NOTGEOM;
  Handle(Geom2d_Curve) pc;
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
  if (pc.IsNull()) return KV_GEOMERR;
  *other = giveToUser(makePCurveObject(ctx, untrimmed(pc)));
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
  if (mdeg < 0 || mdeg > 1 || tol < 0) return KV_RANGERR;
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
