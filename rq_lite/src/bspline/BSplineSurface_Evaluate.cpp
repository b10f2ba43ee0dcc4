// BSplineSurface: evaluation of points and partials, the piece search and the wrap of
// periodic parameters, and the nearest-point query.
#include <cfloat>
#include <cmath>

#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplinePatch.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/SurfaceProjectPoint.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"

namespace RQ
{

namespace
{

// Where an evaluation at uv goes on: the piece that holds uv (its polynomial continued
// beyond a non-periodic limit), the pair wrapped into the limits of its periodic
// directions, nowhere for a surface without pieces, or nowhere for a pair that is not
// finite (a NaN is in no piece and wraps into none: Parameter_outofrange, 2051).
enum class Located
{
  Piece,
  Wrapped,
  Missing,
  NotFinite
};

// The index of the piece that holds uv, as BSplineSurface::Compute_KnotInterval gives it;
// -1 without pieces. A piece of the first row in v (j = 0, as every piece of a surface of
// one row) needs no count of the pieces in u.
int KnotInterval(BSpline const& spline, Vector2D const& uv)
{
  int const i = spline.Compute_KnotInterval(uv.U(), 0);
  if (i < 0)
    return -1;
  int const j = spline.Compute_KnotInterval(uv.V(), 1);
  return j == 0 ? i : i + j * spline.Inquire_NumIntervals(0);
}

// Whether both ends of a range are finite (as isfinite tells) and in order: a NaN end fails
// every comparison, a minimum of -inf the first, a maximum of +inf the second, and a
// minimum of +inf or a maximum of -inf the third.
bool Finite_Ordered(Interval const& range)
{
  return range.Min() >= -DBL_MAX && range.Max() <= DBL_MAX && range.Min() <= range.Max();
}

Located Locate(BSplineSurface const& surface, Vector2D const& uv, BSplineInterval const*& piece,
               Vector2D& wrapped)
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Located::NotFinite;
  BSpline const& spline = surface.bsplineData;
  int const index = KnotInterval(spline, uv);
  if (index < 0)
    return Located::Missing;
  piece = spline.Inquire_Interval(index);
  // The spline's own limits, as Inquire_Limits gives them, read without the virtual call.
  IntervalVector2D limits;
  spline.BSpline_Inquire_Limits(limits.Data());
  if (!Finite_Ordered(limits.U()) || !Finite_Ordered(limits.V()))
    return Located::Missing;
  bool const outU = !limits.U().ContainsValue(uv.U());
  bool const outV = !limits.V().ContainsValue(uv.V());
  if (!outU && !outV)
    return Located::Piece;
  bool const periodicU = surface.Inquire_Periodic(Surface::iU, nullptr);
  bool const periodicV = surface.Inquire_Periodic(Surface::iV, nullptr);
  if (!(periodicU && outU) && !(periodicV && outV))
    return Located::Piece;
  PeriodicGeometry::Compute_WrappedPeriodicSurfaceParameter(limits, periodicU, periodicV, uv, wrapped);
  // A period too short to move the pair leaves it on its piece rather than wrapping forever.
  return wrapped.U() == uv.U() && wrapped.V() == uv.V() ? Located::Piece : Located::Wrapped;
}

} // namespace

int BSplineSurface::Compute_KnotInterval(Vector2D const& uv) const
{
  return KnotInterval(bsplineData, uv);
}

Error BSplineSurface::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  BSplineInterval const* piece = nullptr;
  Vector2D wrapped;
  switch (Locate(*this, uv, piece, wrapped))
  {
  case Located::Wrapped:
    return Evaluate(wrapped, S);
  case Located::Missing:
    S = Vector3D(0.0, 0.0, 0.0);
    return Error::Invalid_entity;
  case Located::NotFinite:
    S = Vector3D(0.0, 0.0, 0.0);
    return Error::Parameter_outofrange;
  case Located::Piece:
    break;
  }
  BSplinePatch::Evaluate(piece, uv, &S, nullptr, nullptr, nullptr, nullptr, nullptr);
  return Error::No_errors;
}

Error BSplineSurface::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  BSplineInterval const* piece = nullptr;
  Vector2D wrapped;
  switch (Locate(*this, uv, piece, wrapped))
  {
  case Located::Wrapped:
    return Evaluate_Partials(wrapped, S, Su, Sv);
  case Located::Missing:
    S = Su = Sv = Vector3D(0.0, 0.0, 0.0);
    return Error::Invalid_entity;
  case Located::NotFinite:
    S = Su = Sv = Vector3D(0.0, 0.0, 0.0);
    return Error::Parameter_outofrange;
  case Located::Piece:
    break;
  }
  BSplinePatch::Evaluate(piece, uv, &S, &Su, &Sv, nullptr, nullptr, nullptr);
  return Error::No_errors;
}

Error BSplineSurface::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                           Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const
{
  BSplineInterval const* piece = nullptr;
  Vector2D wrapped;
  switch (Locate(*this, uv, piece, wrapped))
  {
  case Located::Wrapped:
    return Evaluate_2ndPartials(wrapped, S, Su, Sv, Suu, Suv, Svv);
  case Located::Missing:
    S = Su = Sv = Suu = Suv = Svv = Vector3D(0.0, 0.0, 0.0);
    return Error::Invalid_entity;
  case Located::NotFinite:
    S = Su = Sv = Suu = Suv = Svv = Vector3D(0.0, 0.0, 0.0);
    return Error::Parameter_outofrange;
  case Located::Piece:
    break;
  }
  BSplinePatch::Evaluate(piece, uv, &S, &Su, &Sv, &Suu, &Suv, &Svv);
  return Error::No_errors;
}

Error BSplineSurface::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                                   IsectProjPoint* result) const
{
  // The pieces stand for the grid: no cell counts.
  return SurfaceProjectPoint::Compute_CoordMinimumDistance(this, point, window, 0, 0, stop, result);
}

} // namespace RQ
