// Kelvane geometry construction: curves, parameter-space curves and surfaces from the
// data layouts of KV_makeGeometry, one maker for each family of types.
#include "kvCurveKinds.h"

#include <memory>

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
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

using namespace kvl;

namespace
{

// Distinct knots and multiplicities of a full knot sequence.
struct Knots
{
  // Two arrays of equal length, indexed from 1 as the spline constructors want them. They are held
  // by pointer because their size is known only after the sequence has been scanned.
  std::unique_ptr<TColStd_Array1OfReal> knots;
  std::unique_ptr<TColStd_Array1OfInteger> mults;
};

// Turns 0, 0, 0, 0, 1, 2, 2, 2, 2 into knots 0, 1, 2 with multiplicities 4, 1, 4. Only neighbours
// are compared, so the sequence must be sorted; the callers run increasing() first. Equality is
// exact, so knots that differ by a rounding error stay separate.
Knots splitKnots(const double* flat, int n)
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
  Knots out;
  out.knots.reset(new TColStd_Array1OfReal(1, static_cast<int>(k.size())));
  out.mults.reset(new TColStd_Array1OfInteger(1, static_cast<int>(m.size())));
  for (size_t i = 0; i < k.size(); i++)
  {
    (*out.knots)(static_cast<int>(i) + 1) = k[i];
    (*out.mults)(static_cast<int>(i) + 1) = m[i];
  }
  return out;
}

// Allows repeated values but wants the last above the first: 0, 0, 1, 1 passes, while 1, 1, 1, 1
// spans nothing and fails.
bool increasing(const double* v, int n)
{
  for (int i = 1; i < n; i++)
    if (!(v[i] >= v[i - 1])) return false;
  return n > 1 && v[n - 1] > v[0];
}

// ---- curves (K: Curves3d or Curves2d) ------------------------------------------------

template <class K>
int makeLine(const double* r, Handle(typename K::Curve)& out)
{
  // Values are tested for being finite before any is used. The array carries no length, so rvec
  // must hold as many numbers as its type needs.
  if (!allFinite(r, 2 * K::dim)) return KV_RANGERR;
  typename K::Vec d = K::vector(r + K::dim);
  // A direction of no length cannot be normalised, and the direction class would raise an
  // exception for it. Only the length matters here, since the vector need not be a unit one.
  if (d.Magnitude() < 1.e-300) return KV_DEGEN;
  out = new typename K::Line(K::point(r), typename K::Dir(d));
  return KV_SUCCESS;
}

// Circles, ellipses, parabolas and hyperbolas: axes, then one or two radii.
template <class K>
int makeConic(int mtype, const double* r, Handle(typename K::Curve)& out)
{
  // Sets how many numbers are read: a 3D ellipse has 9 + 2 = 11, a 2D circle 6 + 1 = 7.
  const int nradii = (mtype == KV_ELLIPSE || mtype == KV_HYPERBOLA) ? 2 : 1;
  if (!allFinite(r, 3 * K::dim + nradii)) return KV_RANGERR;
  int status = KV_SUCCESS;
  // The axes are usable only if status is still KV_SUCCESS, so it is tested before anything is
  // built on them.
  auto ax = K::axes(r, status);
  if (status != KV_SUCCESS) return status;
  const double* radii = r + 3 * K::dim;  // after the centre and the two axes
  // Common to all four types; for a parabola this number is the focal length.
  if (!(radii[0] > 0)) return KV_RANGERR;
  if (mtype == KV_CIRCLE) out = new typename K::Circle(ax, radii[0]);
  if (mtype == KV_PARABOLA) out = new typename K::Parabola(ax, radii[0]);
  if (mtype == KV_ELLIPSE || mtype == KV_HYPERBOLA)
  {
    // An ellipse needs its major radius first, and equal radii are allowed. A hyperbola has no
    // such order: radii 2 and 3 are refused for an ellipse and accepted for a hyperbola.
    if (!(radii[1] > 0) || (mtype == KV_ELLIPSE && radii[1] > radii[0])) return KV_RANGERR;
    if (mtype == KV_ELLIPSE)
      out = new typename K::Ellipse(ax, radii[0], radii[1]);
    else
      out = new typename K::Hyperbola(ax, radii[0], radii[1]);
  }
  return KV_SUCCESS;
}

// Trimmed and offset curves on a reference curve of the same kind.
template <class K>
int makeCurveOnCurve(int mtype, Object* ref, const double* r, Handle(typename K::Curve)& out)
{
  // The class test makes the cast valid and keeps the dimensions apart: a 3D curve cannot rest on
  // a parameter-space curve.
  if (ref == nullptr || ref->oclass() != K::oclass) return KV_NOTGEOM;
  const Handle(typename K::Curve)& basis = K::of(static_cast<Geometry*>(ref));
  // Two limits for a trim; for an offset, direction and distance in 3D (4 numbers) or the distance
  // alone in 2D.
  if (!allFinite(r, mtype == KV_TRIMMED ? 2 : (K::dim == 3 ? 4 : 1))) return KV_RANGERR;
  if (mtype == KV_TRIMMED)
  {
    // Strict, so an empty range and a reversed one such as 3 to 1 are both refused, on periodic
    // curves too.
    if (!(r[0] < r[1])) return KV_RANGERR;
    out = new typename K::Trimmed(basis, r[0], r[1]);
  }
  else if constexpr (K::dim == 3)
  {
    gp_Vec d(r[0], r[1], r[2]);
    if (d.Magnitude() < 1.e-300) return KV_DEGEN;
    // The layout has the direction before the distance, the constructor takes them the other way
    // round.
    out = new typename K::Offset(basis, r[3], gp_Dir(d));
  }
  else
    out = new typename K::Offset(basis, r[0]);
  return KV_SUCCESS;
}

// Bezier and B-spline curves: ints (flags, degree, count[, knot count]), then knots,
// points and weights.
template <class K>
int makeSplineCurve(int mtype, const int* ivec, const double* r, Handle(typename K::Curve)& out)
{
  using Bezier = typename K::Bezier;
  using BSpline = typename K::BSpline;
  constexpr int dim = K::dim;
  // Tested here and not in makeCurve, because the other types do not read ivec and may pass null.
  if (ivec == nullptr) return KV_NODATA;
  bool rational = (ivec[0] & KV_RATIONAL) != 0;
  int deg = ivec[1], n = ivec[2];
  // These limits come before any array is sized from the counts. A degree needs at least degree +
  // 1 poles.
  if (deg < 1 || deg > BSpline::MaxDegree() || n < deg + 1) return KV_RANGERR;
  // The fourth int is read for B-splines only, so a Bezier caller may pass just three.
  int nk = (mtype == KV_BSPLINE) ? ivec[3] : 0;
  if (mtype == KV_BSPLINE && nk != n + deg + 1) return KV_RANGERR;
  if (mtype == KV_BEZIER && n != deg + 1) return KV_RANGERR;
  // Each pole takes dim numbers, plus one when rational. The count is widened before the
  // multiplication so that a large n does not overflow an int.
  if (!allFinite(r, static_cast<size_t>(nk) + static_cast<size_t>(n) * (dim + (rational ? 1 : 0))))
    return KV_RANGERR;
  // nk is 0 for a Bezier curve, whose points therefore start at r itself.
  const double* pts = r + nk;
  typename K::Poles poles(1, n);
  TColStd_Array1OfReal weights(1, n);
  for (int i = 0; i < n; i++)
  {
    poles(i + 1) = K::point(pts + dim * i);
    // The weights follow all the points, not each one: for 4 poles in 3D they are pts[12] to
    // pts[15]. Non-rational curves get 1, which passes the test below.
    weights(i + 1) = rational ? pts[dim * n + i] : 1.0;
    if (!(weights(i + 1) > 0)) return KV_GEOMERR;
  }
  if (mtype == KV_BEZIER)
  {
    out = rational ? new Bezier(poles, weights) : new Bezier(poles);
    return KV_SUCCESS;
  }
  // Must precede splitKnots, which merges equal neighbours only and relies on sorted input.
  if (!increasing(r, nk)) return KV_RANGERR;
  Knots k = splitKnots(r, nk);
  Handle(BSpline) b = rational ? new BSpline(poles, weights, *k.knots, *k.mults, deg)
                               : new BSpline(poles, *k.knots, *k.mults, deg);
  // A periodic spline comes in its non-periodic form, which must be closed and keep more
  // than degree poles once its last one (the first again) is dropped.
  if (ivec[0] & KV_PERIODIC)
  {
    // For a cubic, 4 poles are refused, as 3 would be left; 5 closed ones pass.
    if (!b->IsClosed() || n <= deg + 1) return KV_GEOMERR;
    b->SetPeriodic();
  }
  // Assigned only after every test, so out is not set when the function fails.
  out = b;
  return KV_SUCCESS;
}

// Checks the one input that all types need and passes the rest to the maker for the family. Each
// maker tests ref or ivec itself if it uses it.
template <class K>
int makeCurve(int mtype, Object* ref, const int* ivec, const double* r, Handle(typename K::Curve)& out)
{
  if (r == nullptr) return KV_NODATA;
  switch (mtype)
  {
  case KV_LINE:
    return makeLine<K>(r, out);
  case KV_CIRCLE:
  case KV_ELLIPSE:
  case KV_PARABOLA:
  case KV_HYPERBOLA:
    return makeConic<K>(mtype, r, out);
  case KV_TRIMMED:
  case KV_OFFSET:
    return makeCurveOnCurve<K>(mtype, ref, r, out);
  case KV_BEZIER:
  case KV_BSPLINE:
    return makeSplineCurve<K>(mtype, ivec, r, out);
  default:
    return KV_GEOMERR;
  }
}

// ---- surfaces ------------------------------------------------------------------------

// Planes, spheres, cones, tori and cylinders: axes, then their sizes.
int makeElementarySurface(int mtype, const double* r, Handle(Geom_Surface)& out)
{
  // Axes alone for a plane; one radius more for spheres and cylinders; two sizes more for cones
  // and tori.
  const int n = mtype == KV_PLANE ? 9 : (mtype == KV_SPHERICAL || mtype == KV_CYLINDRICAL) ? 10 : 11;
  if (!allFinite(r, n)) return KV_RANGERR;
  int status = KV_SUCCESS;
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
    // The semi-angle is in radians and may be negative, for a cone that narrows along its axis.
    // Zero would be a cylinder and pi / 2 a plane, so both are refused; 1.6 is already too large.
    // A reference radius of 0 is allowed and puts the apex at the origin of the axes.
    if (!(std::fabs(r[9]) > 1.e-12 && std::fabs(r[9]) < M_PI / 2) || r[10] < 0) return KV_RANGERR;
    out = new Geom_ConicalSurface(ax, r[9], r[10]);
  }
  if (mtype == KV_TOROIDAL)
  {
    // Both radii must be positive, but their order is free: major 1 with minor 2 is accepted.
    if (!(r[10] > 0) || !(r[9] > 0)) return KV_RANGERR;
    out = new Geom_ToroidalSurface(ax, r[9], r[10]);
  }
  return KV_SUCCESS;
}

// Surfaces of revolution and of extrusion of a reference curve.
int makeSweptSurface(int mtype, Object* ref, const double* r, Handle(Geom_Surface)& out)
{
  // Only a 3D curve can be swept; a parameter-space curve or a surface is refused before the cast.
  if (ref == nullptr || ref->oclass() != KV_CURVE) return KV_NOTGEOM;
  const Handle(Geom_Curve)& basis = static_cast<Geometry*>(ref)->curve;
  // A revolution has a point and a direction for its axis, an extrusion just a direction.
  if (!allFinite(r, mtype == KV_REVOLUTION ? 6 : 3)) return KV_RANGERR;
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

// Trimmed and offset surfaces on a reference surface.
int makeSurfaceOnSurface(int mtype, Object* ref, const double* r, Handle(Geom_Surface)& out)
{
  if (ref == nullptr || ref->oclass() != KV_SURFACE) return KV_NOTGEOM;
  const Handle(Geom_Surface)& basis = static_cast<Geometry*>(ref)->surface;
  // Four limits for a trim, or one offset distance.
  if (!allFinite(r, mtype == KV_TRIMMED ? 4 : 1)) return KV_RANGERR;
  if (mtype == KV_TRIMMED)
  {
    // Both ranges must be strictly ascending, in the order u0, u1, v0, v1 that surfaceData writes.
    if (!(r[0] < r[1]) || !(r[2] < r[3])) return KV_RANGERR;
    out = new Geom_RectangularTrimmedSurface(basis, r[0], r[1], r[2], r[3]);
  }
  else
    out = new Geom_OffsetSurface(basis, r[0]);
  return KV_SUCCESS;
}

// The nu x nv points (u fastest) and, when rational, the weights that follow them; false
// where a weight is not positive.
bool readPoles(const double* pts, int nu, int nv, bool rational, TColgp_Array2OfPnt& poles,
               TColStd_Array2OfReal& weights)
{
  // With nu = 4 and nv = 5, the point i = 1, j = 2 has p = 9: its coordinates are pts[27] to
  // pts[29] and its weight is pts[60 + 9].
  for (int j = 0; j < nv; j++)
    for (int i = 0; i < nu; i++)
    {
      int p = j * nu + i;
      poles(i + 1, j + 1) = gp_Pnt(pts[3 * p], pts[3 * p + 1], pts[3 * p + 2]);
      weights(i + 1, j + 1) = rational ? pts[3 * nu * nv + p] : 1.0;
      if (!(weights(i + 1, j + 1) > 0)) return false;
    }
  return true;
}

// Bezier and B-spline surfaces: ints (flags, u degree, nu[, ku], v degree, nv[, kv]), then
// knots, points and weights.
int makeSplineSurface(int mtype, const int* ivec, const double* r, Handle(Geom_Surface)& out)
{
  if (ivec == nullptr) return KV_NODATA;
  bool rational = (ivec[0] & KV_RATIONAL) != 0;
  bool spline = (mtype == KV_BSPLINE);
  int ud = ivec[1], nu = ivec[2];
  int ku = spline ? ivec[3] : 0;
  // The knot counts stand between the two directions, so the v entries move up by one for a
  // B-spline: it has seven ints, a Bezier surface five.
  int vd = spline ? ivec[4] : ivec[3], nv = spline ? ivec[5] : ivec[4];
  int kv = spline ? ivec[6] : 0;
  int maxDeg = Geom_BSplineSurface::MaxDegree();
  if (ud < 1 || vd < 1 || ud > maxDeg || vd > maxDeg || nu < ud + 1 || nv < vd + 1) return KV_RANGERR;
  // Both knot counts must agree with degree and poles, because the offsets of the v knots and of
  // the points are computed from them.
  if (spline && (ku != nu + ud + 1 || kv != nv + vd + 1)) return KV_RANGERR;
  if (!spline && (nu != ud + 1 || nv != vd + 1)) return KV_RANGERR;
  const size_t npoles = static_cast<size_t>(nu) * static_cast<size_t>(nv);
  // Four numbers a pole when rational, three otherwise, after the u and v knots.
  if (!allFinite(r, static_cast<size_t>(ku) + static_cast<size_t>(kv) + npoles * (rational ? 4 : 3))) return KV_RANGERR;
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal weights(1, nu, 1, nv);
  if (!readPoles(r + ku + kv, nu, nv, rational, poles, weights)) return KV_GEOMERR;
  if (!spline)
  {
    out = rational ? new Geom_BezierSurface(poles, weights) : new Geom_BezierSurface(poles);
    return KV_SUCCESS;
  }
  // The v knots start right after the ku knots of u. Both sequences must be sorted before they are
  // split.
  if (!increasing(r, ku) || !increasing(r + ku, kv)) return KV_RANGERR;
  Knots u = splitKnots(r, ku), v = splitKnots(r + ku, kv);
  Handle(Geom_BSplineSurface) b =
      rational ? new Geom_BSplineSurface(poles, weights, *u.knots, *v.knots, *u.mults, *v.mults, ud, vd)
               : new Geom_BSplineSurface(poles, *u.knots, *v.knots, *u.mults, *v.mults, ud, vd);
  // A direction flagged periodic comes in its non-periodic form, which must be closed and
  // keep more than degree poles once its last row (the first again) is dropped.
  if (ivec[0] & KV_UPERIODIC)
  {
    // Tests the pole count as given, since SetUPeriodic changes the surface's own. The v test
    // below likewise uses nv.
    if (!b->IsUClosed() || nu <= ud + 1) return KV_GEOMERR;
    b->SetUPeriodic();
  }
  if (ivec[0] & KV_VPERIODIC)
  {
    if (!b->IsVClosed() || nv <= vd + 1) return KV_GEOMERR;
    b->SetVPeriodic();
  }
  out = b;
  return KV_SUCCESS;
}

// Surface counterpart of makeCurve, with the same split of checks between dispatcher and makers.
int makeSurface(int mtype, Object* ref, const int* ivec, const double* r, Handle(Geom_Surface)& out)
{
  if (r == nullptr) return KV_NODATA;
  switch (mtype)
  {
  case KV_PLANE:
  case KV_SPHERICAL:
  case KV_CONICAL:
  case KV_TOROIDAL:
  case KV_CYLINDRICAL:
    return makeElementarySurface(mtype, r, out);
  case KV_REVOLUTION:
  case KV_EXTRUSION:
    return makeSweptSurface(mtype, ref, r, out);
  case KV_TRIMMED:
  case KV_OFFSET:
    return makeSurfaceOnSurface(mtype, ref, r, out);
  case KV_BEZIER:
  case KV_BSPLINE:
    return makeSplineSurface(mtype, ivec, r, out);
  default:
    return KV_GEOMERR;
  }
}

}  // namespace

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
    // Done for every type, so an invalid reference fails the call even where the type has no use
    // for one.
    ref = lookup(refGeom, status);
    if (ref == nullptr) return status;
    // A record and its reference must belong to the same context.
    if (ref->ctx != ctx) return KV_MIXCNX;
  }
  KV_GUARD_BEGIN
  Geometry* g = nullptr;
  if (oclass == KV_CURVE)
  {
    Handle(Geom_Curve) c;
    // A failed maker ends the call before a record exists, and *geom is still null.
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
  // These types cannot be made without ref, as their makers refuse null. For the others a valid
  // ref is accepted and ignored.
  bool usesRef = (mtype == KV_TRIMMED || mtype == KV_OFFSET || (oclass == KV_SURFACE && (mtype == KV_REVOLUTION || mtype == KV_EXTRUSION)));
  if (usesRef)
  {
    // Stores the caller's own object and marks it as built, so that referenceOf returns this same
    // handle later instead of wrapping the basis in a new record. The hold pairs with the stored
    // pointer, as in referenceOf.
    g->ref = ref;
    g->refBuilt = true;
    hold(ref);
  }
  *geom = giveToUser(g);
  return KV_SUCCESS;
  KV_GUARD_END(KV_GEOMERR)
}
