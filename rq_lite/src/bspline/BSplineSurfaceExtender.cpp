// BSplineSurfaceExtender: the extension of a B-spline surface side by side, the building
// and joining of one extension piece, its checks against the surface (sampled
// self-intersection through a projection tree of the surface layer, parameterization of
// the piece) and the bisection that finds the longest acceptable extension of a side.
#include "rq/bspline/BSplineSurfaceExtender.h"

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineExtender.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/ErrorLogger.h"

using RQ::BSpline;
using RQ::BSplineSurface;
using RQ::CharString;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The letter of a direction in messages.
char const* Letter(unsigned char dir)
{
  return dir == 0 ? "U" : "V";
}

CharString Text(Interval const& interval)
{
  return interval.ToCharString(CharString::Format_Default, 0);
}

CharString Text(IntervalVector2D const& box)
{
  return box.ToCharString(CharString::Format_Default, 0);
}

bool Same(IntervalVector2D const& a, IntervalVector2D const& b)
{
  return a[0] == b[0] && a[1] == b[1];
}

// The part of the sample grid of the self-intersection test: (1 - k/9) lo + (k/9) hi.
double GridValue(Interval const& range, int k)
{
  double const t = k / 9.0;
  return (1.0 - t) * range.Min() + t * range.Max();
}

// The parameter pair clamped into the box; true when it moved.
bool Clamp(IntervalVector2D const& box, double* s)
{
  bool moved = false;
  for (int c = 0; c < 2; ++c)
  {
    double const clamped = s[c] < box[c].Min() ? box[c].Min() : (s[c] > box[c].Max() ? box[c].Max() : s[c]);
    if (clamped != s[c])
    {
      s[c] = clamped;
      moved = true;
    }
  }
  return moved;
}

// The empty extension piece of one side (the surface in Bezier form): one Bezier piece
// along dir with the knots k0 < k1 and degree 1 (linear) or the surface's degree, and the
// surface's pieces and knots across it. The caller binds it.
Error Create_Piece(BSplineSurface const* surface, short dir, double k0, double k1, bool linear,
                   BSplineSurface** piece)
{
  BSpline const& spline = surface->bsplineData;
  short const across = static_cast<short>(1 - dir);
  int breakpoints[2];
  breakpoints[dir] = 2;
  breakpoints[across] = spline.numKnots[across];
  int degrees[2] = {spline.degree[0], spline.degree[1]};
  if (linear)
    degrees[dir] = 1;
  Error error = BSplineSurface::Create_Bezier(piece, breakpoints[0], breakpoints[1], degrees[0], degrees[1],
                                              spline.numCoordinates, spline.rational);
  if (error != Error::No_errors)
    return error;
  BSpline& ext = (*piece)->bsplineData;
  error = ext.Assign_Knot(0, dir, k0);
  if (error == Error::No_errors)
    error = ext.Assign_Knot(1, dir, k1);
  for (int i = 0; i < spline.numKnots[across] && error == Error::No_errors; ++i)
    error = ext.Assign_Knot(i, across, spline.Inquire_Knot(i, across));
  return error;
}

// One side of the surface extended by one piece to newLimit: linearly (a degree-1 piece
// along the strips' end tangents, raised to the surface's degree before the join) or by
// exact continuation of the end pieces. `operation` names the caller in the wrong-side
// message.
Error Extend_Side(BSplineSurface* surface, unsigned char dir, bool atStart, double newLimit, bool linear,
                  char const* operation)
{
  IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  Interval const range = limits[dir];
  double const k0 = atStart ? newLimit : range.Max();
  double const k1 = atStart ? range.Min() : newLimit;
  if (k1 < k0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineSurfaceExtender::%s:  New limit of %s (%lf) not on correct side of existing interval %s\n", operation,
      surface->Inquire_Description(), newLimit, Text(range).ConstData()));
    return Error::Parameter_outofrange;
  }

  Error error = surface->Use_BezierBasis();
  if (error != Error::No_errors)
    return error;
  short const along = dir;
  BSplineSurface* made = nullptr;
  error = Create_Piece(surface, along, k0, k1, linear, &made);
  RQ::BindingEntityReference<BSplineSurface> const hold(made);
  if (error != Error::No_errors)
    return error;

  BSpline const& spline = surface->bsplineData;
  BSpline& ext = made->bsplineData;
  error = linear ? BSplineExtender::BSpline_Compute_Extension(&spline, along, atStart, &ext)
                 : BSplineExtender::BSpline_Compute_Extrapolation(&spline, along, atStart, &ext);
  if (error == Error::No_errors)
    error = BSplineSurfaceExtender::Check_ExtensionGeometry(surface, made, dir, atStart);
  if (error == Error::No_errors && linear)
    error = made->Elevate_Degree(spline.degree[along], along);
  if (error != Error::No_errors)
    return error;

  // The join: the piece follows the surface at the end; at the start the surface follows
  // the piece and then takes over the joined data.
  if (!atStart)
    return surface->Join(made, along);
  error = made->Join(surface, along);
  if (error != Error::No_errors)
    return error;
  *surface = *made;
  return RQ::ChangeEvent(surface).Broadcast();
}

// The sides in the order they are extended: (direction, atStart).
struct Side
{
  unsigned char dir;
  bool atStart;
};
constexpr Side Sides[4] = {{0, true}, {0, false}, {1, true}, {1, false}};

} // namespace

Error BSplineSurfaceExtender::Extend(BSplineSurface* surface, IntervalVector2D const& box, bool exact, bool* partial)
{
  bool const mode = exact || surface->bsplineData.rational;
  double const c = Tolerance::Convergence;
  if (partial)
    *partial = false;

  IntervalVector2D current;
  surface->Inquire_Limits(current);
  if (!(current[0].Min() >= box[0].Min() && box[0].Max() >= current[0].Max() && current[1].Min() >= box[1].Min() &&
        box[1].Max() >= current[1].Max()))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "BSplineSurfaceExtender::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n",
      surface->Inquire_Description(), Text(current).ConstData(), Text(box).ConstData()));
    return Error::Parameter_outofrange;
  }

  bool poleAtMin = false, poleAtMax = false;
  unsigned char poleDir = 0;
  surface->Inquire_Poles(&poleAtMin, &poleAtMax, &poleDir);
  bool const closed[2] = {surface->Inquire_Closed(0), surface->Inquire_Closed(1)};

  for (Side const& side : Sides)
  {
    unsigned char const dir = side.dir;
    bool const needed =
      side.atStart ? box[dir].Min() < current[dir].Min() - c : box[dir].Max() > current[dir].Max() + c;
    if (!needed)
      continue;
    bool const atPole = (side.atStart ? poleAtMin : poleAtMax) && poleDir == dir;
    if (atPole || closed[dir])
    {
      // Never extended: skipped under a partial flag, refused otherwise.
      if (partial)
      {
        *partial = true;
        continue;
      }
      char const* const description = surface->Inquire_Description();
      if (atPole)
        ErrorLogger::LogError(
          CharString::Sprintf("BSplineSurfaceExtender::Extend:\n\tRejecting %s extension due to pole at %s=%s!\n",
                              description, Letter(dir), side.atStart ? "min" : "max"));
      else
        ErrorLogger::LogError(
          CharString::Sprintf("BSplineSurfaceExtender::Extend:\n\tRejecting %s extension due to closure in %s!\n",
                              description, Letter(dir)));
      return Error::Unextendable_surface;
    }
    double const newLimit = side.atStart ? box[dir].Min() : box[dir].Max();
    Error result = Extend_Single(surface, dir, side.atStart, newLimit, mode);
    if (result == Error::No_errors)
      continue;
    if (!partial || (result != Error::Unextendable_surface && result != Error::Invalid_weight))
      return result;
    result = Extend_Single_Partially(surface, dir, side.atStart, newLimit, mode);
    if (result != Error::No_errors)
      return result;
    *partial = true;
  }
  return Error::No_errors;
}

Error BSplineSurfaceExtender::Extend(BSplineSurface* surface, Vector3D const* point, IntervalVector3D const* box,
                                     bool exact, bool* partial)
{
  if (partial)
    *partial = false;
  // Every box extension below accepts partial results.
  bool shortened = false;
  for (Side const& side : Sides)
  {
    IntervalVector2D target;
    surface->Inquire_Limits(target);
    IntervalVector2D const current = target;
    double* limit = side.atStart ? &target[side.dir].Min() : &target[side.dir].Max();
    Error result = BSplineExtender::BSpline_Predict_Extension(&surface->bsplineData, box, point, side.dir,
                                                              side.atStart, limit);
    if (result != Error::No_errors)
      return result;
    if (Same(target, current))
      continue;
    result = Extend(surface, target, exact, &shortened);
    if (result != Error::No_errors)
      return result;
    if (shortened && partial)
      *partial = true;
  }
  return Error::No_errors;
}

Error BSplineSurfaceExtender::Extend_Single(BSplineSurface* surface, unsigned char dir, bool atStart,
                                            double newLimit, bool exact)
{
  if (exact)
    return Extrapolate_Single(surface, dir, atStart, newLimit);
  return Extend_Side(surface, dir, atStart, newLimit, true, "Extend_Single");
}

Error BSplineSurfaceExtender::Extrapolate_Single(BSplineSurface* surface, unsigned char dir, bool atStart,
                                                 double newLimit)
{
  return Extend_Side(surface, dir, atStart, newLimit, false, "Extrapolate_Single");
}

Error BSplineSurfaceExtender::Extend_Single_Partially(BSplineSurface* surface, unsigned char dir, bool atStart,
                                                      double newLimit, bool exact)
{
  IntervalVector2D limits;
  surface->Inquire_Limits(limits);
  double const start = atStart ? limits[dir].Min() : limits[dir].Max();
  double good = start, bad = newLimit;
  for (int step = 0; step < 40; ++step)
  {
    double const mid = 0.5 * (good + bad);
    // Each trial runs on a copy, which its reference deletes after the trial.
    BSplineSurface* const copy = BSplineSurface::Downcast(EntityCopier::Copy(surface, false, false));
    if (!copy)
      return Error::Insufficient_memory;
    RQ::BindingEntityReference<BSplineSurface> const trial(copy);
    Error const result = Extend_Single(copy, dir, atStart, mid, exact);
    if (result == Error::No_errors)
      good = mid;
    else if (result == Error::Unextendable_surface || result == Error::Invalid_weight)
      bad = mid;
    else
      return result;
  }
  if (good == start)
    return Error::No_errors;
  return Extend_Single(surface, dir, atStart, good, exact);
}

Error BSplineSurfaceExtender::Check_ExtensionGeometry(BSplineSurface const* surface, BSplineSurface const* piece,
                                                      unsigned char dir, bool atStart)
{
  Error const error = Check_ExtensionIntersection(surface, piece, dir, atStart);
  if (error != Error::No_errors)
    return error;
  if (piece->Check_Parameterization(nullptr, nullptr) != Error::No_errors)
    return Error::Unextendable_surface;
  return Error::No_errors;
}

Error BSplineSurfaceExtender::Check_ExtensionIntersection(BSplineSurface const* surface, BSplineSurface const* piece,
                                                          unsigned char dir, bool atStart)
{
  RQ::CurveProjectionServices const* const services = RQ::CurveProjectionServices::Inquire();
  if (!services || !services->Surface_Compute_TreeMinimumDistances)
    return RQ::CurveProjectionServices::Report_Missing("BSplineSurfaceExtender::Check_ExtensionIntersection");

  IntervalVector2D S, Q;
  surface->Inquire_Limits(S);
  piece->Inquire_Limits(Q);

  // The 10 x 10 samples of the piece, u inner.
  RQ::Array<Vector2D> parameters;
  RQ::Array<Vector3D> points;
  for (int i = 0; i <= 9; ++i)
    for (int j = 0; j <= 9; ++j)
    {
      Vector2D const uv(GridValue(Q[0], j), GridValue(Q[1], i));
      Vector3D P;
      Error const error = piece->Evaluate(uv, P);
      if (error != Error::No_errors)
        return error;
      parameters.Append(uv);
      points.Append(P);
    }
  RQ::Array<RQ::IsectProjPoint> nearest;
  Error error = services->Surface_Compute_TreeMinimumDistances(surface, points, &nearest);
  if (error != Error::No_errors)
    return error;

  int const across = 1 - dir;
  for (int k = 0; k < nearest.Size(); ++k)
  {
    RQ::IsectProjPoint x = nearest[k];
    x.end2.entity = piece;
    x.end2.s[0] = parameters[k][0];
    x.end2.s[1] = parameters[k][1];
    x.end2.P = points[k];

    // The surface point at the sample's parameter across dir, kept inside the limits.
    x.end1.s[across] = parameters[k][across];
    Clamp(S, x.end1.s);
    error = surface->Evaluate(Vector2D(x.end1.s[0], x.end1.s[1]), x.end1.P);
    if (error != Error::No_errors)
      return error;
    if (Clamp(Q, x.end2.s))
    {
      error = piece->Evaluate(Vector2D(x.end2.s[0], x.end2.s[1]), x.end2.P);
      if (error != Error::No_errors)
        return error;
    }
    x.Compute_Distance();

    // The surface's two boundary points across dir at the sample's parameter.
    Vector3D B[2];
    for (int b = 0; b < 2; ++b)
    {
      double s[2] = {x.end2.s[0], x.end2.s[1]};
      s[dir] = S[dir][b];
      error = surface->Evaluate(Vector2D(s[0], s[1]), B[b]);
      if (error != Error::No_errors)
        return error;
    }
    double const d0 = B[0].Distance(x.end2.P), d1 = B[1].Distance(x.end2.P);
    Vector3D const& J = atStart ? B[0] : B[1];
    if (J.Distance(x.end1.P) > Tolerance::LargeSamePoint_ && x.distance < d0 && x.distance < d1)
      return Error::Unextendable_surface;
  }
  return Error::No_errors;
}
