// Surface: the defaults of the surface interface written in terms of the evaluators:
// poles, closure, periodicity, discontinuities, normals at singular points, curvature,
// path lengths, average lengths, extension and the B-spline copy; the isoparameter curves
// and the surface curves that rest on the surface.
#include "rq/curves/Surface.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/Curve.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Instance.h"
#include "rq/curves/BSplineSurfaceServices.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/KeepAlive.h"

namespace RQ
{

// Supplies what a surface can work out from its evaluators alone: poles, closure, periodicity,
// normals, curvature, average lengths and extension by length. The shape tests sample a few points
// at the bounds and middles of the parameter limits, so their answers hold for those samples.
// B-spline forms and isoparameter curves come from service tables that are looked up at each call
// and may be absent. Constructing a surface registers the conversion that instances use for it.
RQ_DEFINE_CLASSID(Surface, Geometry)

namespace
{

// The instances' conversion of a surface for a placement that is not a similarity: 0
// with no copy for an entity that is not a surface or that is a B-spline surface (it
// takes any transform as it is). On a failure no copy is handed on: one made before its
// copy event failed is deleted here, as the instance leaves the entry alone.
Error Convert_Surface(Entity const* entity, Entity** copy)
{
  *copy = nullptr;
  Surface const* const surface = Surface::Downcast(entity);
  if (!surface)
    return Error::No_errors;
  BSplineSurfaceServices const* services = BSplineSurfaceServices::Inquire();
  if (services && services->BSplineSurface_ClassID && surface->Is_InClassID(services->BSplineSurface_ClassID()))
    return Error::No_errors;
  BSplineSurface* bspline = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  Error const error = surface->Create_BSplineCopy(nullptr, 0.0, &bspline, &approximate, &deviation);
  services = BSplineSurfaceServices::Inquire();
  Entity* const made = bspline && services && services->AsSurface ? services->AsSurface(bspline) : nullptr;
  if (error != Error::No_errors)
  {
    if (made)
      made->Delete();
    return error;
  }
  *copy = made;
  return Error::No_errors;
}

// Registers Convert_Surface on the first call; an instance can only meet a surface that
// was made, so no surface reaches one before the conversion is known.
void Register_Conversion()
{
  // A static local is initialised once, so repeated calls cost only a check; the comma expression
  // turns the call into the value true.
  static bool const registered = (Instance::Register_BSplineConversion(&Convert_Surface), true);
  (void)registered;
}

bool Coincide(Vector3D const& a, Vector3D const& b)
{
  return a.Is_Equal(b, Tolerance::SamePoint_);
}

Vector3D At(Surface const& surface, double u, double v)
{
  Vector3D p(0.0, 0.0, 0.0);
  surface.Evaluate(Vector2D(u, v), p);
  return p;
}

// Whether the edge from a to b (its middle at m) is one point.
bool Collapsed(Surface const& surface, Vector3D const& a, Vector3D const& b, double mu, double mv)
{
  // Equal ends are not enough, as a closed edge such as a circle has them too; the middle must
  // fall on the same point.
  if (!Coincide(a, b))
    return false;
  Vector3D const m = At(surface, mu, mv);
  return Coincide(m, a) && Coincide(m, b);
}

// The parameter point with `dir` at `d` and the other parameter at `o`.
Vector2D Place(unsigned char dir, double d, double o)
{
  return dir == Surface::iU ? Vector2D(d, o) : Vector2D(o, d);
}

char const* Problem_Text(Error code)
{
  switch (code.ToValue())
  {
  case Error::Nonlocalsing_surface: return "non-localized singularity in one parameter";
  case Error::Bisingular_surface: return "singularity in both parameters";
  default: return "partial derivatives that are not linearly independent";
  }
}

} // namespace

Surface* Surface::Copy(bool share) const
{
  return static_cast<Surface*>(Entity::Copy(share));
}

int Surface::Inquire_ParameterDimension() const
{
  return 2;
}

Error Surface::Inquire_ParameterBox(IntervalVector2D& box) const
{
  return Inquire_Limits(box);
}

Error Surface::Evaluate_Partial_AtSingularity(Vector2D const& uv, unsigned char dir,
                                              Vector3D& partial) const
{
  double const t = Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  Vector3D S, Su, Sv;
  Error const code = Evaluate_Partials(uv, S, Su, Sv);
  partial = dir == Surface::iU ? Su : Sv;
  if (partial.SquaredMagnitude() > t)
    return code;
  int const k = dir == Surface::iU ? Surface::iV : Surface::iU;
  // Kept as a copy, because the loop below evaluates into Su and Sv again.
  Vector3D const other = dir == Surface::iU ? Sv : Su;
  double const length = other.Magnitude();
  // With both partials zero there is no measure for how far a parameter step moves.
  if (length == 0.0)
    return Error::Nonlocalsing_surface;
  IntervalVector2D limits = IntervalVector2D::Invalid();
  Inquire_Limits(limits);
  Interval const range = limits[k];
  // Dividing by the length of the other partial turns a small distance in space into a parameter
  // step, capped at half the range.
  double step = std::min(Tolerance::DivideByZero_ / length, 0.5 * range.Width());
  if (Tolerance::AbsPrecision >= step)
    return Error::Nonlocalsing_surface;
  // Walks towards the farther bound, so the first step stays inside the range.
  if (uv[k] > range.Midpoint())
    step = -step;
  Vector2D p = uv;
  p[k] += step;
  while (p[k] >= range.Min() && p[k] <= range.Max())
  {
    Evaluate_Partials(p, S, Su, Sv);
    partial = dir == Surface::iU ? Su : Sv;
    if (partial.SquaredMagnitude() > t)
      return Error::Singular_surface;
    p[k] += step;
    // Doubling after each move puts the samples at 1, 2, 4, 8 first steps from uv, so even a wide
    // range is crossed in few evaluations.
    step *= 2.0;
  }
  return Error::Nonlocalsing_surface;
}

// Takes the normal as the cross product of the partials, after replacing vanishing ones by those
// found nearby. The caller receives the replaced partials too. The code tells how far the normal
// can be used: Singular_surface still comes with a unit normal, whereas parallel partials yield a
// zero vector.
Error Surface::Evaluate_Normal(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                               Vector3D& N) const
{
  double const t = Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
  Error code = Evaluate_Partials(uv, S, Su, Sv);
  bool const singularU = Su.SquaredMagnitude() <= t;
  bool const singularV = Sv.SquaredMagnitude() <= t;
  Error s0, s1;
  if (singularU)
    s0 = Evaluate_Partial_AtSingularity(uv, Surface::iU, Su);
  if (singularV)
    s1 = Evaluate_Partial_AtSingularity(uv, Surface::iV, Sv);
  if (singularU && singularV && s0 != Error::No_errors && s1 != Error::No_errors)
    code = Error::Bisingular_surface;
  else
  {
    // A singular code replaces the evaluator's; when both directions have one, that of v is kept.
    for (Error const s : {s0, s1})
      if (s == Error::Singular_surface || s == Error::Nonlocalsing_surface)
        code = s;
  }
  N = Su.CrossProduct(Sv);
  if (N.Magnitude() <= t)
  {
    N = Vector3D(0.0, 0.0, 0.0);
    // A code that already names a more specific singularity is left in place.
    if (code == Error::No_errors || code == Error::Singular_surface)
      code = Error::Nonregular_surface;
  }
  else
  {
    // Taken before N is normalised. Divided by the squared lengths of both partials it is the
    // squared sine of the angle between them, so the test below depends on direction and not on
    // scale.
    double const area = N.SquaredMagnitude();
    N.Normalize();
    if (code == Error::No_errors &&
        area / (Su.SquaredMagnitude() * Sv.SquaredMagnitude()) <= 0.0003045864936883866)
      code = Error::Nonregular_surface;
  }
  // Singular_surface is not logged, since a usable normal was found there.
  if (code == Error::Nonlocalsing_surface || code == Error::Bisingular_surface ||
      code == Error::Nonregular_surface)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "Surface::Evaluate_Normal:  %s has %s!!\n     :  uv = %s\n     :  S = %s\n"
        "     :  dSdU = %s (mag = %g)\n     :  dSdV = %s (mag = %g)\n"
        "     :  included angle = %g degs\n     :  N = %s\n",
        Inquire_Description(), Problem_Text(code), uv.ToCharString().ConstData(),
        S.ToCharString().ConstData(), Su.ToCharString().ConstData(), Su.Magnitude(),
        Sv.ToCharString().ConstData(), Sv.Magnitude(), Su.IncludedAngle(Sv),
        N.ToCharString().ConstData()));
  }
  return code;
}

Error Surface::Evaluate_Curvature(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                  Vector3D& Suu, Vector3D& Suv, Vector3D& Svv, Vector3D& d1,
                                  Vector3D& d2, double* H, double* K, double* kmin,
                                  double* kmax) const
{
  Error const code = Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv);
  if (code != Error::No_errors)
    return code;
  // The results go to locals first, so the caller may pass null for each value it does not want.
  double h = 0.0, k = 0.0, lo = 0.0, hi = 0.0;
  DifferentialGeometry::SurfCurvatureFromPartials(Su, Sv, Suu, Suv, Svv, d1, d2, &h, &k, &lo, &hi);
  if (H)
    *H = h;
  if (K)
    *K = k;
  if (kmin)
    *kmin = lo;
  if (kmax)
    *kmax = hi;
  return Error::No_errors;
}

// Tests whether boundary edges shrink to a point. Here pole0 stands for the edge at the lower
// bound, pole1 for the one at the upper bound, and dir for the parameter held fixed on them: 0 for
// u, 1 for v.
bool Surface::Inquire_Poles(bool* pole0, bool* pole1, unsigned char* dir) const
{
  *pole0 = *pole1 = false;
  *dir = 0;
  IntervalVector2D L;
  if (Inquire_Limits(L) != Error::No_errors)
    return false;
  double const u0 = L.U().Min(), u1 = L.U().Max(), v0 = L.V().Min(), v1 = L.V().Max();
  // Each corner is shared by two edges, so the four are evaluated once up front.
  Vector3D const P00 = At(*this, u0, v0), P10 = At(*this, u1, v0);
  Vector3D const P11 = At(*this, u1, v1), P01 = At(*this, u0, v1);
  double const um = (u0 + u1) * 0.5, vm = (v0 + v1) * 0.5;
  if (Collapsed(*this, P00, P01, u0, vm))
    *pole0 = true;
  if (Collapsed(*this, P10, P11, u1, vm))
    *pole1 = true;
  // Poles in u settle the answer; the edges in v are then not examined.
  if (*pole0 || *pole1)
    return true;
  if (Collapsed(*this, P00, P10, um, v0))
    *pole0 = true;
  if (Collapsed(*this, P01, P11, um, v1))
    *pole1 = true;
  if (*pole0 || *pole1)
    *dir = 1;
  return *pole0 || *pole1;
}

// Compares the two opposite edges at the start, middle and end of the other parameter. A single
// pair of points that differ makes the surface open.
bool Surface::Inquire_Closed(unsigned char dir) const
{
  IntervalVector2D L;
  if (Inquire_Limits(L) != Error::No_errors)
    return false;
  Interval const d = L[dir];
  Interval const o = L[dir == Surface::iU ? Surface::iV : Surface::iU];
  for (int i = 1; i <= 3; ++i)
  {
    double const w = o.Interpolate((i - 1) * 0.5);
    Vector3D A(0.0, 0.0, 0.0), B(0.0, 0.0, 0.0);
    Evaluate(Place(dir, d.Min(), w), A);
    Evaluate(Place(dir, d.Max(), w), B);
    if (!Coincide(A, B))
      return false;
    // A direction that shrinks to a point also has equal ends, so the point halfway round must
    // differ. Only the middle sample is asked, because the outer ones may be poles, as on a
    // sphere.
    if (i == 2)
    {
      Vector3D M(0.0, 0.0, 0.0);
      Evaluate(Place(dir, d.Midpoint(), w), M);
      if (Coincide(M, A))
        return false;
    }
  }
  return true;
}

// Demands more than closure, but on one line only, midway across the other parameter: the ends
// must meet and their partials must agree in direction and length.
bool Surface::Inquire_Periodic(unsigned char dir, Interval* period) const
{
  // A caller that ignores a false result is left with an invalid interval, not an old one.
  if (period)
    *period = Interval::Invalid();
  IntervalVector2D L;
  if (Inquire_Limits(L) != Error::No_errors)
    return false;
  Interval const d = L[dir];
  double const w = L[dir == Surface::iU ? Surface::iV : Surface::iU].Midpoint();
  Vector3D A, Au, Av, B, Bu, Bv;
  Evaluate_Partials(Place(dir, d.Min(), w), A, Au, Av);
  Evaluate_Partials(Place(dir, d.Max(), w), B, Bu, Bv);
  Vector3D const& pa = dir == Surface::iU ? Au : Av;
  Vector3D const& pb = dir == Surface::iU ? Bu : Bv;
  if (!Coincide(A, B) || pa.IncludedAngle(pb) > 0.1)
    return false;
  double const la = pa.Magnitude(), lb = pb.Magnitude();
  // Partials this short have no dependable direction, and the ratio below divides by the smaller
  // one.
  if (la <= Tolerance::SamePoint_ || lb <= Tolerance::SamePoint_)
    return false;
  // Lengths may differ by a thousandth: 2.000 against 2.001 gives 0.0005 and passes, 2.000 against
  // 2.010 gives 0.005 and does not.
  if (std::max(la, lb) / std::min(la, lb) - 1.0 > 0.001)
    return false;
  if (period)
    *period = d;
  return true;
}

// Reports only the two bounds of the range; inner breaks are not searched for.
void Surface::Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                                      Array<int>* orders) const
{
  IntervalVector2D L = IntervalVector2D::Invalid();
  Inquire_Limits(L);
  parameters.Clear();
  parameters.Append(L[dir].Min());
  parameters.Append(L[dir].Max());
  if (!orders)
    return;
  // -1 stands for an open direction, 0 for one that closes without matching partials and 1 for a
  // periodic one. Both bounds share the value, as they are the two sides of one seam.
  int code = -1;
  if (Inquire_Closed(dir))
    code = Inquire_Periodic(dir, nullptr) ? 1 : 0;
  orders->Clear();
  orders->Append(code);
  orders->Append(code);
}

double Surface::Inquire_Tolerance() const
{
  return 0.0;
}

// Adds three chords between points at 0, 1/3, 2/3 and 1 of the straight parameter path. One chord
// would give 0 for a full turn; on a unit circle the three give about 5.2 against a true 6.28.
Error Surface::Compute_DistanceBetweenParameters(Vector2D const& a, Vector2D const& b,
                                                 double* length) const
{
  *length = 0.0;
  Vector3D previous(0.0, 0.0, 0.0);
  for (int i = 0; i <= 3; ++i)
  {
    double const f = i / 3.0;
    Vector2D const p = Vector2D::Combine(a, 1.0 - f, b, f);
    Vector3D point(0.0, 0.0, 0.0);
    Error const error = Evaluate(p, point);
    if (error != Error::No_errors)
      return error;
    if (i > 0)
      *length += previous.Distance(point);
    previous = point;
  }
  return Error::No_errors;
}

// Averages the lengths of two isoparameter curves per direction, taken at a quarter and three
// quarters of the other parameter.
Error Surface::Compute_AverageLength(IntervalVector2D const* box, double tolerance,
                                     double* lengthU, double* lengthV) const
{
  *lengthU = *lengthV = 0.0;
  IntervalVector2D R = IntervalVector2D::Invalid();
  if (box)
    R = *box;
  else
    Inquire_Limits(R);
  Error result;
  // An isoparameter curve binds the surface it lies on, and deleting the curve would delete
  // a surface that nothing else binds. This binding keeps the surface for the loop and lets
  // it go without deleting it.
  KeepAlive const keep(this);
  // dir is the held parameter; the curves run along the other one.
  for (unsigned char held : {Surface::iV, Surface::iU})
  {
    Interval const along = R[held == Surface::iV ? Surface::iU : Surface::iV];
    // Holding v lets the curve run along u, so its length counts towards lengthU.
    double* const mean = held == Surface::iV ? lengthU : lengthV;
    for (double f : {0.25, 0.75})
    {
      Curve* curve = nullptr;
      Error const made = Create_AverageLengthCurve(held, R[held].Interpolate(f), along, &curve);
      if (made != Error::No_errors)
      {
        // A curve can be handed back together with an error and must still be deleted.
        if (curve)
          curve->Delete();
        return made;
      }
      double length = 0.0;
      Error const measured = curve->Compute_Length(&along, tolerance, &length);
      // A failed measurement does not end the loop: the other curves are still measured and the
      // last error is returned.
      if (measured != Error::No_errors)
        result = measured;
      *mean += 0.5 * length;
      curve->Delete();
    }
  }
  return result;
}

Error Surface::Create_AverageLengthCurve(unsigned char held, double value, Interval const& along,
                                         Curve** curve) const
{
  *curve = nullptr;
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  if (services && services->IsoparameterCurve_Create)
  {
    IsoparameterCurve* made = nullptr;
    SurfaceCurve* asSurfaceCurve = nullptr;
    Error const error =
      services->IsoparameterCurve_Create(this, held, value, &along, &made, &asSurfaceCurve);
    *curve = asSurfaceCurve;
    return error;
  }
  // Without the surface layer there are no isoparameter curves; the surface's own curve
  // of the line is the one such a curve would stand for.
  double deviation = 0.0;
  // The surface's own curve also runs over the given range, so the caller measures it in the same
  // way and deletes it afterwards.
  return Internal_Create_CurveFromIsoparameter(value, held, &along, 0.0, curve, &deviation);
}

Error Surface::Create_IsoparameterCurve(unsigned char dir, double value, Interval const* range,
                                        IsoparameterCurve** result) const
{
  *result = nullptr;
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  if (!services || !services->IsoparameterCurve_Create)
    return CurveProjectionServices::Report_Missing("Surface::Create_IsoparameterCurve");
  // The null stands for the second output, the same curve seen as a surface curve, which is not
  // wanted here.
  return services->IsoparameterCurve_Create(this, dir, value, range, result, nullptr);
}

void Surface::Inquire_SurfaceCurves(EntityList<SurfaceCurve>* curves) const
{
  EntityList<Entity> referencing;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(
    this, EntitySupportScanner::Relation_Child, SurfaceCurve::Static_ClassID(), referencing);
  *curves = referencing.Downcast_Const<SurfaceCurve>();
}

Error Surface::Extend(IntervalVector2D const&, bool, bool* clipped)
{
  if (clipped)
    *clipped = false;
  // The default does not grow a surface; the other extending methods of this class end in an
  // Extend call with limits.
  return Error::Invalid_entity;
}

// Neither the point nor the box is consulted: the surface is grown by the model size at all four
// sides.
Error Surface::Extend(Vector3D const*, IntervalVector3D const*, bool option, bool* clipped)
{
  if (clipped)
    *clipped = false;
  return Extend_By_Length(Tolerance::ModelSize_, Tolerance::ModelSize_, option, clipped);
}

// Converts lengths in space to parameter amounts by means of the average lengths and widens the
// limits at both ends.
Error Surface::Extend_By_Length(double lengthU, double lengthV, bool option, bool* clipped)
{
  if (clipped)
    *clipped = false;
  double averageU = 0.0, averageV = 0.0;
  Error const error = Compute_AverageLength(nullptr, Tolerance::LargeSamePoint_, &averageU, &averageV);
  if (error != Error::No_errors)
    return error;
  // The average lengths are divisors below, so a surface that is almost without extent in a
  // direction is refused.
  if (averageU <= Tolerance::LargeSamePoint_ || averageV <= Tolerance::LargeSamePoint_)
    return Error::Singular_surface;
  IntervalVector2D limits;
  Inquire_Limits(limits);
  // With a parameter width of 10 and an average length of 5, a length of 2 becomes 2 / 5 * 10 = 4,
  // and limits 0 to 10 become -4 to 14.
  double const grow[2] = {lengthU / averageU * limits.U().Width(),
                          lengthV / averageV * limits.V().Width()};
  for (int d = 0; d < 2; ++d)
    limits[d] = Interval(limits[d].Min() - grow[d], limits[d].Max() + grow[d]);
  return Extend(limits, option, clipped);
}

Surface::Surface()
{
  Register_Conversion();
}

Surface::Surface(Surface const& other) : Geometry(other)
{
  // Copies register as well, so the conversion is known whichever constructor runs first.
  Register_Conversion();
}

Error Surface::Create_BSplineCopy(IntervalVector2D const* limits, double tolerance,
                                  BSplineSurface** result, bool* approximate,
                                  double* deviation) const
{
  Error const error = Create_BSpline(limits, tolerance, result, approximate, deviation);
  if (error != Error::No_errors)
    return error;
  BSplineSurfaceServices const* services = BSplineSurfaceServices::Inquire();
  if (!services || !services->AsSurface)
    return BSplineSurfaceServices::Report_Missing("Surface::Create_BSplineCopy");
  // If the broadcast fails, the error comes back while the result still holds the new surface; the
  // caller has to delete it, as Convert_Surface does.
  return CopyEvent(const_cast<Surface*>(this), services->AsSurface(*result), true).Broadcast();
}

Error Surface::Create_BSplineApproximation(IntervalVector2D const* limits, double tolerance, int degreeU,
                                          int degreeV, BSplineSurface** result) const
{
  *result = nullptr;
  // Nulling the result first means a missing service leaves the caller no stale pointer.
  BSplineSurfaceServices const* services = BSplineSurfaceServices::Inquire();
  if (!services || !services->Create_BSplineApproximation)
    return BSplineSurfaceServices::Report_Missing("Surface::Create_BSplineApproximation");
  return services->Create_BSplineApproximation(this, limits, tolerance, degreeU, degreeV, result);
}

} // namespace RQ
