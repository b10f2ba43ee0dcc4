// Kelvane geometry records: curve, parameter-space curve and surface records, their type
// codes, reference geometry, ranges and the data layouts handed out (KV_getGeometry).
#include "kvCurveKinds.h"

#include <cstring>

#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfReal.hxx>

namespace kvl
{

namespace
{

// Tells the kind of a curve by its dynamic class. K names the classes, so 3D and parameter-space
// curves share one table of codes. A trimmed circle answers KV_TRIMMED and not KV_CIRCLE, because
// the trim is its own class; untrimmed() gets to the curve beneath. A class outside the list gives
// 0.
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

// Same scheme as typeOf, for surfaces. KV_TRIMMED, KV_BEZIER, KV_BSPLINE and KV_OFFSET are shared
// with curves, so a type code has a meaning only next to the object's class.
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

// Peels trims until another kind of curve appears, so the result is never a trimmed curve. A trim
// beneath an offset stays, since the loop stops at the offset. An untrimmed input comes back as
// the same handle, so changing the result in place would change the input too.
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

// Same loop for surfaces: it stops at the first surface that is not a rectangular trim.
Handle(Geom_Surface) untrimmed(const Handle(Geom_Surface)& s)
{
  Handle(Geom_Surface) out = s;
  while (out->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    out = Handle(Geom_RectangularTrimmedSurface)::DownCast(out)->BasisSurface();
  return out;
}

// True only when both ends are bounded, so a line, whose parameters run to infinity both ways,
// gives false.
bool boundedRange(const Handle(Geom_Curve)& c)
{
  return bounded(c->FirstParameter()) && bounded(c->LastParameter());
}

// One unbounded side is enough for false: a cylinder runs from 0 to 2 pi in u but has no limits in
// v.
bool boundedRange(const Handle(Geom_Surface)& s)
{
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  return bounded(u0) && bounded(u1) && bounded(v0) && bounded(v1);
}

// Wraps the curve in a new record. Only the curve handle is set, and the code below tells the
// three kinds of record apart by which handle is not null. The type code is derived from the
// geometry itself, so the two cannot disagree.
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
  // The flag, and not a non-null ref, marks the work as done, because null is a valid answer: a
  // circle has no reference. Later calls return the same record instead of making another one.
  if (g->refBuilt) return g->ref;
  g->refBuilt = true;
  Context* ctx = g->ctx;
  Geometry* r = nullptr;
  if (!g->curve.IsNull())
  {
    // DownCast gives null for any other class, so at most one of these tests makes a record.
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
    // The reference of a swept surface is a curve, so its record has another class than g.
    if (auto v = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) r = makeCurveObject(ctx, v->BasisCurve());
    if (auto e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) r = makeCurveObject(ctx, e->BasisCurve());
  }
  g->ref = r;
  // The record holds its reference just as KV_makeGeometry does for one given by the caller.
  hold(r);
  return r;
}

// Collects the two arrays of a layout. The order of the appends is the order the caller sees, so
// moving a call changes the layout. Points and directions append three numbers in 3D and two in
// 2D, which lets curveData serve both kinds of curve.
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
  // Nine numbers in 3D and six in 2D, which is why makeConic looks for the radii at 3 * K::dim.
  out.p(c->Location());
  out.d(c->XAxis().Direction());
  out.d(c->YAxis().Direction());
}

// Writes the layout that makeCurve reads, so both must change together. A trimmed or offset curve
// writes only its own values; its basis is handed out as the reference geometry. Only the spline
// kinds fill ints.
template <class K>
void curveData(const Handle(typename K::Curve)& c, Data& out)
{
  using BSpline = typename K::BSpline;
  // The direction is a unit vector, so the length given to makeLine is not kept: a direction of
  // (0, 0, 5) comes back as (0, 0, 1).
  if (auto l = Handle(typename K::Line)::DownCast(c)) { out.p(l->Position().Location()); out.d(l->Position().Direction()); }
  else if (auto ci = Handle(typename K::Circle)::DownCast(c)) { conicAxes(ci, out); out.r(ci->Radius()); }
  else if (auto e = Handle(typename K::Ellipse)::DownCast(c)) { conicAxes(e, out); out.r(e->MajorRadius()); out.r(e->MinorRadius()); }
  else if (auto pa = Handle(typename K::Parabola)::DownCast(c)) { conicAxes(pa, out); out.r(pa->Focal()); }
  else if (auto h = Handle(typename K::Hyperbola)::DownCast(c)) { conicAxes(h, out); out.r(h->MajorRadius()); out.r(h->MinorRadius()); }
  else if (auto t = Handle(typename K::Trimmed)::DownCast(c)) { out.r(t->FirstParameter()); out.r(t->LastParameter()); }
  else if (auto o = Handle(typename K::Offset)::DownCast(c))
  {
    // A 3D offset needs a direction to fix its side, while a 2D offset has only the distance. The
    // test must be made at compile time, because the 2D class has no Direction().
    if constexpr (K::dim == 3) out.d(o->Direction());
    out.r(o->Offset());
  }
  else if (auto bz = Handle(typename K::Bezier)::DownCast(c))
  {
    bool rational = bz->IsRational();
    // Three ints and no knot count, unlike the B-spline layout.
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
      // SetNotPeriodic changes the curve in place, so it works on a copy and the record's own
      // curve stays periodic.
      b = Handle(BSpline)::DownCast(b0->Copy());
      b->SetNotPeriodic();
      // The data is now in non-periodic form; only this flag lets makeSplineCurve restore the
      // periodic curve.
      flags |= KV_PERIODIC;
    }
    if (b->IsRational()) flags |= KV_RATIONAL;
    // This length holds for the non-periodic form only, so the unwrapping has to come first. A
    // cubic with 7 poles has 7 + 3 + 1 = 11 knots.
    TColStd_Array1OfReal knots(1, b->NbPoles() + b->Degree() + 1);
    // Gives each knot as often as its multiplicity: knots 0 and 1 of multiplicity 4 become 0, 0,
    // 0, 0, 1, 1, 1, 1.
    b->KnotSequence(knots);
    out.ints = {flags, b->Degree(), b->NbPoles(), knots.Length()};
    for (int i = 1; i <= knots.Length(); i++) out.r(knots(i));
    for (int i = 1; i <= b->NbPoles(); i++) out.p(b->Pole(i));
    if (b->IsRational())
      for (int i = 1; i <= b->NbPoles(); i++) out.r(b->Weight(i));
  }
}

// Nine numbers. The y direction is written out because a gp_Ax3 may be left-handed, which the x
// direction alone would not show.
void axes(const gp_Ax3& a, Data& out)
{
  out.p(a.Location());
  out.d(a.XDirection());
  out.d(a.YDirection());
}

// Counterpart of makeSurface. Sizes follow the nine numbers of the axes, so they stand at index 9
// and 10, in the order makeElementarySurface reads: semi-angle then radius for a cone, major then
// minor radius for a torus.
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
    // One rational direction is enough for the weights of the whole net to be written.
    bool rational = bz->IsURational() || bz->IsVRational();
    int nu = bz->NbUPoles(), nv = bz->NbVPoles();
    out.ints = {rational ? KV_RATIONAL : 0, bz->UDegree(), nu, bz->VDegree(), nv};
    // u runs fastest: with nu = 4, pole (2, 3) has the zero-based index 2 * 4 + 1 = 9. readPoles
    // counts the same way.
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
      // The copy keeps the record's surface periodic, as for curves.
      b = Handle(Geom_BSplineSurface)::DownCast(b0->Copy());
      // Each direction is unwrapped and flagged on its own, since a surface may be periodic in
      // just one of them.
      if (b->IsUPeriodic()) { b->SetUNotPeriodic(); flags |= KV_UPERIODIC; }
      if (b->IsVPeriodic()) { b->SetVNotPeriodic(); flags |= KV_VPERIODIC; }
    }
    bool rational = b->IsURational() || b->IsVRational();
    if (rational) flags |= KV_RATIONAL;
    // Counts are read after the unwrapping, which changes them; the knot arrays below are sized
    // from them.
    int nu = b->NbUPoles(), nv = b->NbVPoles();
    TColStd_Array1OfReal uk(1, nu + b->UDegree() + 1), vk(1, nv + b->VDegree() + 1);
    b->UKnotSequence(uk);
    b->VKnotSequence(vk);
    // For a non-rational, non-periodic bicubic net of 4 x 5 poles this is 0, 3, 4, 8, 3, 5, 9.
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

// Copies data for the caller into an array allocated with KV_alloc (left null when the
// data is empty); false when the allocation fails.
template <class T>
bool handOut(const std::vector<T>& data, T** out)
{
  // Empty data counts as success and leaves *out untouched, so the caller must have set it to null
  // beforehand. A plane, for example, has no ints.
  if (data.empty()) return true;
  *out = static_cast<T*>(KV_alloc(data.size() * sizeof(T)));
  if (*out == nullptr) return false;
  std::memcpy(*out, data.data(), data.size() * sizeof(T));
  return true;
}

}  // namespace

// Collects the whole layout first, then fills just the outputs asked for; any of the pointers may
// be null. The caller owns the returned arrays, which come from KV_alloc.
extern "C" int KV_getGeometry(kvo geom, int* oclass, int* mtype, kvo* refGeom, int** ivec, double** rvec)
{
  // Cleared before the handle is looked up, so these three are null on an early error too. oclass
  // and mtype are not written in that case.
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
    // May create the reference record on the first request, so it is done only when the caller
    // wants it.
    Object* r = referenceOf(g);
    *refGeom = r ? r->hdr : nullptr;
  }
  if (ivec && !handOut(data.ints, ivec)) return KV_MALLOC;
  if (rvec && !handOut(data.reals, rvec))
  {
    // The ints were already handed out. They are freed and reset so that a failed call leaves the
    // caller no array to release.
    if (ivec)
    {
      KV_free(*ivec);
      *ivec = nullptr;
    }
    return KV_MALLOC;
  }
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}

// Writes two numbers for a curve or an edge and four (u0, u1, v0, v1) for a surface or a face, so
// range needs room for the class asked about.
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
    // Bit 1 stands for u and bit 2 for v: a plane gives 0, a cylinder 1 and a torus 3.
    per = (s->IsUPeriodic() ? 1 : 0) | (s->IsVPeriodic() ? 2 : 0);
    break;
  }
  case KV_EDGE:
  {
    Topo* t = static_cast<Topo*>(obj);
    build(t);
    range[0] = t->limits[0];
    range[1] = t->limits[1];
    // A periodic curve is not enough: an arc between two nodes lies on a periodic circle but does
    // not close. The null test must come first, as the geometry is read after it.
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
      // A face counts as periodic only where it spans the full period: half a cylinder, 0 to pi of
      // 2 pi, leaves the bit clear. The tolerance absorbs rounding in the limits. IsUPeriodic has
      // to come first, because UPeriod raises an exception on a surface that is not periodic in u.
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
