// The value of the free parameter at which a surface leaves its pole along a given 3-D
// direction: a scan of four pole tangents for the bracket, then interpolation in the angles.
#include "SurfaceAlignedPartialAtPole.h"

#include <utility>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

double const degreesPerRadian = 57.29577951308232;
int const MaxPasses = 100;

// The pole tangents of one pole of one surface; the latest evaluation error is kept.
class PoleTangents
{
public:
  PoleTangents(Surface const* surface, std::uint8_t k, double poleValue, bool atLow)
    : surface_(surface), k_(k), poleValue_(poleValue), atLow_(atLow)
  {
  }
  // The unit k-partial at (k: pole value, o: x), pointing from the pole into the surface.
  Vector3D At(double x)
  {
    Vector2D uv;
    uv[k_] = poleValue_;
    uv[1 - k_] = x;
    Vector3D S, Su, Sv;
    Error const error = surface_->Evaluate_Partials(uv, S, Su, Sv);
    if (error != Error::No_errors)
      error_ = error;
    Vector3D T = k_ == 0 ? Su : Sv;
    if (!atLow_)
      T *= -1.0;
    T.Normalize();
    return T;
  }
  Error Inquire_Error() const { return error_; }

private:
  Surface const* surface_;
  std::uint8_t k_;
  double poleValue_;
  bool atLow_;
  Error error_ = Error::No_errors;
};

double Angle(Vector3D const& a, Vector3D const& b)
{
  return a.Normalized_IncludedAngle(b);
}

} // namespace

Error Surface_Compute_AlignedPartialAtPole(Surface const* surface, bool atLow, std::uint8_t k,
                                           Vector3D const& D, double* w)
{
  IntervalVector2D limits;
  Error const limitsError = surface->Inquire_Limits(limits);
  Interval const range = limits[1 - k];
  double const lo = range.Min(), hi = range.Max();
  *w = 0.5 * (lo + hi);
  if (limitsError != Error::No_errors)
    return limitsError;
  double const A = Tolerance::SameAngle_Radians * degreesPerRadian;
  PoleTangents tangent(surface, k, atLow ? limits[k].Min() : limits[k].Max(), atLow);

  double x[4];
  Vector3D T[4];
  for (int i = 0; i < 4; i++)
  {
    x[i] = (1.0 - i / 3.0) * lo + (i / 3.0) * hi;
    T[i] = tangent.At(x[i]);
  }
  Vector3D d = D;
  d.Normalize();

  double best = Tolerance::Infinity;
  double a = lo, b = hi;
  Vector3D Ta, Tb;
  for (int i = 0; i < 3; i++)
  {
    double const sum = Angle(d, T[i]) + Angle(d, T[i + 1]);
    if (sum < best)
    {
      a = x[i];
      b = x[i + 1];
      Ta = T[i];
      Tb = T[i + 1];
      best = sum;
      if (sum <= A)
      {
        ErrorLogger::LogError(
            CharString("Surface_Compute_AlignedPartialAtPole:  Non-localized singularity in one parameter!\n"));
        return Error::Nonlocalsing_surface;
      }
    }
  }

  bool converged = false;
  for (int pass = 0; pass < MaxPasses && !converged; pass++)
  {
    double const g = Angle(Ta, Tb);
    double alpha = Angle(d, Ta), beta = Angle(d, Tb);
    if (alpha > g && alpha > beta)
      beta = -beta; // D lies beyond Tb
    else if (beta > g && alpha < beta)
      alpha = -alpha; // D lies beyond Ta
    double const f = alpha + beta == 0.0 ? 0.5 : alpha / (alpha + beta);
    double const xNew = range.ClampValue((1.0 - f) * a + f * b);
    *w = xNew;
    Vector3D const TNew = tangent.At(xNew);
    if (alpha < beta)
    {
      b = xNew;
      Tb = TNew;
    }
    else
    {
      a = xNew;
      Ta = TNew;
    }
    if (b < a)
    {
      std::swap(a, b);
      std::swap(Ta, Tb);
    }
    converged = Angle(Ta, Tb) <= A;
  }
  *w = 0.5 * (a + b);
  if (!converged)
  {
    ErrorLogger::LogError(CharString("Surface_Compute_AlignedPartialAtPole:  Unable to converge!\n"));
    return Error::Not_converging;
  }
  return tangent.Inquire_Error();
}

} // namespace RQ
