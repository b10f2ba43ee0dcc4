// BezierSurfaceIntersectBezierSurface: the split decisions of hunting. For every interval
// the hunt asks whether its two points may become a segment and, if not, where to split
// it. The answers rest on the points' joinability flags in the interval, on bend angles
// between the chord of two points and their tangents (in 3-D and in each operand's
// parameter plane) and on 3-D estimates of the gaps between points along a parameter
// direction. Determine2PtSplitRange also chooses the split direction of a traced segment.
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Surface.h"

#include "SurfSurfIsectPoleCap.h"
#include "SurfSurfIsectSecondSide.h"
#include "SurfSurfIsectSplit.h"

using RQ::Interval;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// The share of a box's width from a side within which a split through a doubly joinable
// point cuts a sliver off (SplitCutsSliverOffFarPoints).
constexpr double SliverSplitShare = 1e-3;

// The room, in same-point tolerances, that a stalled box's split needs in the other
// direction to turn that way (DetermineMultiPtSplitVar).
constexpr double StalledTurnRoom = 10.0;

// The least distance, in same-point tolerances, between two crossings of a pole cap's side
// along the direction of a split between them (SplitBetweenPoleCapCrossings).
constexpr double SeparatedCapCrossings = 4.0;

// Cosine thresholds of the bend tests.
constexpr double CompatibleBendCosine = 0.707;    // about 45 degrees
constexpr double TracingBendCosine2D = 0.8660254; // cos 30 degrees

double Clamp1(double c)
{
  return std::max(-1.0, std::min(1.0, c));
}

// The relative size of a in b (0 when b is empty or has no width).
double Ratio(double a, double b)
{
  return b > 0.0 ? a / b : 0.0;
}

// Samples a side of the grid that looks for closed loops inside a box.
constexpr int LoopSamples = 8;
// A box is split for a loop down to this fraction of its grid cell in each direction.
constexpr double SmallestLoopCell = 1.0 / 64.0;
// A box with a sample nearer a general sheet (surface 2) than the samples' spacing is split
// for a loop down to this fraction of its cell.
constexpr double SheetNearestCell = 1.0 / 2.0;

// The second operand's side sampled on a grid of nu x nv spans of surface 1's points in a
// box, with the points and the largest 3-D distance between neighbouring samples.
struct SideGrid
{
  int nu = 0;
  int nv = 0;
  std::vector<double> values;
  std::vector<Vector3D> points;
  double spacing = 0.0;
  double At(int i, int j) const { return values[static_cast<std::size_t>(i * (nv + 1) + j)]; }
  static RQ::Vector2D Parameters(RQ::IntervalVector2D const& box, int i, int j, int nu, int nv)
  {
    return RQ::Vector2D(box.U().Interpolate(static_cast<double>(i) / nu), box.V().Interpolate(static_cast<double>(j) / nv));
  }
};

// False when a point cannot be evaluated.
bool Sample_Side(SurfSurfIsectGeometry const* geometry, SecondSide const& side, RQ::IntervalVector2D const& box, int nu,
                 int nv, SideGrid* grid)
{
  grid->nu = nu;
  grid->nv = nv;
  grid->values.assign(static_cast<std::size_t>((nu + 1) * (nv + 1)), 0.0);
  grid->points.assign(grid->values.size(), Vector3D());
  grid->spacing = 0.0;
  std::vector<Vector3D> row(static_cast<std::size_t>(nu + 1));
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i)
    {
      Vector3D P;
      if (geometry->first.surface->Evaluate(SideGrid::Parameters(box, i, j, nu, nv), P) != RQ::Error::No_errors)
        return false;
      grid->points[static_cast<std::size_t>(i * (nv + 1) + j)] = P;
      std::size_t const k = static_cast<std::size_t>(i);
      if (i > 0)
        grid->spacing = std::max(grid->spacing, P.Distance(row[k - 1]));
      if (j > 0)
        grid->spacing = std::max(grid->spacing, P.Distance(row[k]));
      row[k] = P;
    }
  if (!side.sheet)
  {
    for (std::size_t k = 0; k < grid->points.size(); ++k)
      grid->values[k] = side(grid->points[k]);
    return true;
  }
  // A general sheet finds once for each line of the grid the samples its feet can start
  // from, along the lines that are shorter in 3-D (a box that is a sliver has lines of
  // nearly one point).
  auto const index = [nv](int i, int j) { return static_cast<std::size_t>(i * (nv + 1) + j); };
  auto const length = [&](bool alongU, int line) {
    int const n = alongU ? nu : nv;
    Vector3D const& first = grid->points[alongU ? index(0, line) : index(line, 0)];
    double farthest = 0.0;
    for (int k = 1; k <= n; ++k)
      farthest = std::max(farthest, grid->points[alongU ? index(k, line) : index(line, k)].Distance(first));
    return farthest;
  };
  double rows = 0.0, columns = 0.0;
  for (int j = 0; j <= nv; ++j)
    rows = std::max(rows, length(true, j));
  for (int i = 0; i <= nu; ++i)
    columns = std::max(columns, length(false, i));
  bool const alongU = rows <= columns;
  int const lines = alongU ? nv : nu, n = alongU ? nu : nv;
  for (int line = 0; line <= lines; ++line)
  {
    RQ::IntervalVector3D extent(grid->points[alongU ? index(0, line) : index(line, 0)]);
    for (int k = 1; k <= n; ++k)
      extent.Unite(grid->points[alongU ? index(k, line) : index(line, k)]);
    Vector3D const centre = Vector3D::Combine(extent.Min(), 0.5, extent.Max(), 0.5);
    double radius = 0.0;
    for (int k = 0; k <= n; ++k)
      radius = std::max(radius, grid->points[alongU ? index(k, line) : index(line, k)].Distance(centre));
    side.sheet->Focus(centre, radius);
    for (int k = 0; k <= n; ++k)
    {
      std::size_t const at = alongU ? index(k, line) : index(line, k);
      grid->values[at] = side(grid->points[at]);
    }
  }
  return true;
}

// Whether a point of the first sphere where the second sphere's signed distance is
// stationary lies within `reach` (and the same-point tolerance) of a sample of the grid.
// Over the first sphere the distance from the second centre grows with the angle from the
// line of centres, so it has no minimum or maximum but the two points of that line; a
// closed loop inside a box bounds a region of one side about one, and the box holds it.
// True for concentric spheres, whose distance is the same everywhere.
bool SphereExtremum_Near(SurfSurfIsectGeometry const* geometry, SurfSurfIsectSphere const& second,
                         SideGrid const& grid, double reach)
{
  SurfSurfIsectSphere const& first = geometry->firstSphere;
  Vector3D const joint = Vector3D::Combine(second.centre, 1.0, first.centre, -1.0);
  double const d = joint.Magnitude();
  if (!(d > 0.0))
    return true;
  double const within = reach + geometry->samePointTolerance;
  for (double const s : {1.0, -1.0})
  {
    Vector3D const extremum = Vector3D::Combine(first.centre, 1.0, joint, s * first.radius / d);
    for (Vector3D const& P : grid.points)
      if (P.Distance(extremum) <= within)
        return true;
  }
  return false;
}

// Whether the values hold one below -same and one above same; `nearest` gets the least
// magnitude among them.
bool Changes_Sign(std::vector<double> const& values, double same, double* nearest)
{
  bool below = false, above = false;
  *nearest = RQ::Tolerance::Infinity;
  for (double const g : values)
  {
    below = below || g < -same;
    above = above || g > same;
    *nearest = std::min(*nearest, std::fabs(g));
  }
  return below && above;
}

// Whether a sample nearer a general sheet than the grid's spacing has its foot on a crease
// of the sheet: the distance over surface 1 has a kink there, a ridge or a trough whose
// extremum no Newton step reaches, and a loop about it is met only by splitting on.
bool NearSample_FacesCrease(SecondSide const& side, SideGrid const& grid)
{
  if (!side.sheet->Creased())
    return false;
  for (std::size_t k = 0; k < grid.values.size(); ++k)
    if (std::fabs(grid.values[k]) < grid.spacing && side.sheet->FootOnCrease(grid.points[k]))
      return true;
  return false;
}

// Whether the side of the second operand changes over a grid of surface 1's points inside
// the box, beyond the same-point tolerance on both sides: a box whose sides no curve
// crosses then holds a closed loop. With a signed distance (the sphere, cylinder, cone,
// torus or a general sheet) the box also counts while a sample lies nearer the operand
// than the grid's spacing in 3-D: the distance changes no faster than the point, so a loop
// smaller than the spacing can lie between. Between two spheres it counts so only where
// the box can hold one of the distance's two extrema (SphereExtremum_Near): two nearly
// coincident spheres lie nearer each other than the spacing everywhere, and every box was
// split down to the smallest loop cell. With a general sheet it counts so only while the
// box is more than SheetNearestCell of its cell (`cells`, the box's share of its cell in
// the direction it would be split), or where such a sample's foot lies on a crease of the
// sheet (NearSample_FacesCrease).
bool Holds_ClosedLoop(SurfSurfIsectGeometry const* geometry, SecondSide const& side, RQ::IntervalVector2D const& box,
                      double cells)
{
  SideGrid grid;
  if (!Sample_Side(geometry, side, box, LoopSamples, LoopSamples, &grid))
    return false;
  double nearest = 0.0;
  if (Changes_Sign(grid.values, geometry->samePointTolerance, &nearest))
    return true;
  if (!(side.Distance() && nearest < grid.spacing))
    return false;
  // A sheet's distance counts so down to half a cell only: two sheets lying within the
  // spacing of each other over a stretch (faces of solids on one another) would have every
  // box of it split down to the smallest loop cell (a boolean campaign ran 2.7 times as
  // long at an eighth).
  if (side.sheet && !(cells > SheetNearestCell) && !NearSample_FacesCrease(side, grid))
    return false;
  return !(side.sphere && geometry->firstSphere.known) ||
         SphereExtremum_Near(geometry, *side.sphere, grid, grid.spacing);
}

// Whether a box of surface 1 can hold a closed loop with an extruded surface 2. The loop
// bounds a region of surface 1 over which the distance from surface 2 has an extremum,
// where surface 1's normal is surface 2's, and every normal of an extrusion lies across its
// axis. Sampled on the loop grid: the normal's part along the axis changes sign beyond the
// same-point tolerance, or comes nearer zero than it changes between neighbouring samples;
// and the samples seen along the axis, widened by the grid's spacing, reach surface 2's
// control points seen so (an extrusion lies within their hull).
bool Holds_ExtrudedLoop(SurfSurfIsectGeometry const* geometry, RQ::IntervalVector2D const& box)
{
  int const n = LoopSamples;
  std::vector<double> along(static_cast<std::size_t>((n + 1) * (n + 1)), 0.0);
  std::vector<Vector3D> points(along.size());
  RQ::IntervalVector2D seen = RQ::IntervalVector2D::Invalid();
  double spacing = 0.0, change = 0.0;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
    {
      Vector3D S, Su, Sv;
      if (geometry->first.surface->Evaluate_Partials(SideGrid::Parameters(box, i, j, n, n), S, Su, Sv) !=
          RQ::Error::No_errors)
        return true;
      Vector3D N = Su.CrossProduct(Sv);
      double const m = N.Magnitude();
      if (!(m > 0.0))
        return true;
      N *= 1.0 / m;
      std::size_t const k = static_cast<std::size_t>(i * (n + 1) + j);
      along[k] = N.DotProduct(geometry->secondAxis);
      points[k] = S;
      RQ::Vector2D const across(S.DotProduct(geometry->secondAcrossU), S.DotProduct(geometry->secondAcrossV));
      if (i == 0 && j == 0)
        seen = RQ::IntervalVector2D(across);
      else
        seen.Unite(across);
      for (std::size_t const q : {i > 0 ? k - static_cast<std::size_t>(n + 1) : k, j > 0 ? k - 1 : k})
      {
        spacing = std::max(spacing, S.Distance(points[q]));
        change = std::max(change, std::fabs(along[k] - along[q]));
      }
    }
  double const reach = spacing + geometry->samePointTolerance;
  RQ::IntervalVector2D const& other = geometry->secondAcross;
  if (seen.U().Min() - reach > other.U().Max() || seen.U().Max() + reach < other.U().Min() ||
      seen.V().Min() - reach > other.V().Max() || seen.V().Max() + reach < other.V().Min())
    return false;
  double nearest = 0.0;
  return Changes_Sign(along, geometry->samePointTolerance, &nearest) || nearest <= change;
}

// The most iterations of the search for a stationary point of the side, and the most
// samples it starts from in one box.
constexpr int StationaryIterations = 12;
constexpr int StationaryStarts = 4;

// The gradient and Hessian over surface 1's (u, v) of a function of the point whose 3-D
// gradient is g and whose 3-D Hessian is c I + ca a a^T + cw w w^T (a and w unit vectors).
struct SideDerivatives
{
  double fu = 0.0, fv = 0.0, huu = 0.0, huv = 0.0, hvv = 0.0;
};

SideDerivatives Compose_SideDerivatives(Vector3D const& g, double c, double ca, Vector3D const& a, double cw,
                                        Vector3D const& w, Vector3D const& Su, Vector3D const& Sv,
                                        Vector3D const& Suu, Vector3D const& Suv, Vector3D const& Svv)
{
  double const au = a.DotProduct(Su), av = a.DotProduct(Sv);
  double const wu = w.DotProduct(Su), wv = w.DotProduct(Sv);
  SideDerivatives d;
  d.fu = g.DotProduct(Su);
  d.fv = g.DotProduct(Sv);
  d.huu = c * Su.DotProduct(Su) + ca * au * au + cw * wu * wu + g.DotProduct(Suu);
  d.huv = c * Su.DotProduct(Sv) + ca * au * av + cw * wu * wv + g.DotProduct(Suv);
  d.hvv = c * Sv.DotProduct(Sv) + ca * av * av + cw * wv * wv + g.DotProduct(Svv);
  return d;
}

// The derivatives over (u, v) of a function of the cylinder's, cone's or torus's point S
// that is stationary where its signed distance is: half the squared distance from the
// cylinder's axis, the cone's distance itself (the nappe's side is linear across the
// meridian), half the squared distance from the torus's core circle. Each has the same
// minima and maxima over the surface as the distance where the distance's own function
// is smooth. False on the axis (no radial direction), where the cone's and torus's are
// not.
bool Find_RevolvedSideDerivatives(SurfSurfIsectRevolved const& revolved, Vector3D const& S, Vector3D const& Su,
                                  Vector3D const& Sv, Vector3D const& Suu, Vector3D const& Suv, Vector3D const& Svv,
                                  SideDerivatives* derivatives)
{
  Vector3D const& a = revolved.axis;
  Vector3D const d = Vector3D::Combine(S, 1.0, revolved.origin, -1.0);
  double const z = d.DotProduct(a);
  Vector3D const radial = Vector3D::Combine(d, 1.0, a, -z);
  double const rho = radial.Magnitude();
  if (revolved.kind == SurfSurfIsectRevolved::Cylinder)
  {
    // Gradient: the radial vector; Hessian: I - a a^T.
    *derivatives = Compose_SideDerivatives(radial, 1.0, -1.0, a, 0.0, a, Su, Sv, Suu, Suv, Svv);
    return true;
  }
  if (!(rho > RQ::Tolerance::Convergence * std::max(1.0, revolved.radius)) || !std::isfinite(rho))
    return false;
  Vector3D w = radial;
  w *= 1.0 / rho;
  if (revolved.kind == SurfSurfIsectRevolved::Cone)
  {
    // Gradient: cos w - sin a; Hessian: cos (I - a a^T - w w^T) / rho.
    double const c = std::cos(revolved.second) / rho;
    Vector3D const g = Vector3D::Combine(w, std::cos(revolved.second), a, -std::sin(revolved.second));
    *derivatives = Compose_SideDerivatives(g, c, -c, a, -c, w, Su, Sv, Suu, Suv, Svv);
    return true;
  }
  // Gradient: d - R w; Hessian: I - (R / rho) (I - a a^T - w w^T).
  double const k = revolved.radius / rho;
  Vector3D const g = Vector3D::Combine(d, 1.0, w, -revolved.radius);
  *derivatives = Compose_SideDerivatives(g, 1.0 - k, k, a, k, w, Su, Sv, Suu, Suv, Svv);
  return true;
}

// The gradient and Hessian over surface 1's (u, v) at uv of a function of the point that is
// stationary where the second operand's side is: for the plane the side's value n.S, for
// the sphere half its squared distance from the centre, for the cylinder, cone and torus
// the functions of Find_RevolvedSideDerivatives, for a general sheet its signed distance.
// Each grows with the side. False where the point or the function's derivatives cannot be
// had.
bool Evaluate_SideDerivatives(SurfSurfIsectGeometry const* geometry, SecondSide const& side, RQ::Vector2D const& uv,
                              SideDerivatives* d)
{
  Vector3D S, Su, Sv, Suu, Suv, Svv;
  if (geometry->first.surface->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv) != RQ::Error::No_errors)
    return false;
  if (side.plane)
  {
    Vector3D const& n = side.form.normal;
    d->fu = n.DotProduct(Su), d->fv = n.DotProduct(Sv);
    d->huu = n.DotProduct(Suu), d->huv = n.DotProduct(Suv), d->hvv = n.DotProduct(Svv);
    return true;
  }
  if (side.revolved)
    return Find_RevolvedSideDerivatives(*side.revolved, S, Su, Sv, Suu, Suv, Svv, d);
  if (side.sheet)
    return side.sheet->Derivatives(S, Su, Sv, Suu, Suv, Svv, &d->fu, &d->fv, &d->huu, &d->huv, &d->hvv);
  Vector3D const r = Vector3D::Combine(S, 1.0, side.sphere->centre, -1.0);
  d->fu = r.DotProduct(Su), d->fv = r.DotProduct(Sv);
  d->huu = Su.DotProduct(Su) + r.DotProduct(Suu);
  d->huv = Su.DotProduct(Sv) + r.DotProduct(Suv);
  d->hvv = Sv.DotProduct(Sv) + r.DotProduct(Svv);
  return true;
}

// Newton's iteration from uv to a point of surface 1 where the second operand's side is
// stationary (the surface's normal along the side's gradient), on the functions of
// Evaluate_SideDerivatives. True when it settles inside the box at a minimum or a maximum
// (a positive determinant of the Hessian), with uv there.
bool Find_SideExtremum(SurfSurfIsectGeometry const* geometry, SecondSide const& side, RQ::IntervalVector2D const& box,
                       RQ::Vector2D& uv)
{
  for (int iteration = 0; iteration < StationaryIterations; ++iteration)
  {
    SideDerivatives d;
    if (!Evaluate_SideDerivatives(geometry, side, uv, &d))
      return false;
    double const det = d.huu * d.hvv - d.huv * d.huv;
    if (!(det > 0.0) || !std::isfinite(det))
      return false;
    double const du = -(d.hvv * d.fu - d.huv * d.fv) / det;
    double const dv = -(d.huu * d.fv - d.huv * d.fu) / det;
    uv[0] += du;
    uv[1] += dv;
    if (!box.U().ContainsValue(uv[0]) || !box.V().ContainsValue(uv[1]))
      return false;
    if (std::fabs(du) <= 1e-12 * box.U().Width() && std::fabs(dv) <= 1e-12 * box.V().Width())
      return true;
  }
  return false;
}

// The extremum of the second operand's side that Find_SideExtremum reaches from the point
// `start` of the box, and the side's value there; false where the iteration or the
// evaluation fails.
bool Refine_PointToExtremum(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                            RQ::IntervalVector2D const& box, RQ::Vector2D const& start, RQ::Vector2D* uv, double* at)
{
  *uv = start;
  if (!Find_SideExtremum(geometry, side, box, *uv))
    return false;
  Vector3D P;
  if (geometry->first.surface->Evaluate(*uv, P) != RQ::Error::No_errors)
    return false;
  *at = side(P);
  return true;
}

// The extremum of the second operand's side that Find_SideExtremum reaches from sample
// (i, j) of the box's nu x nv grid, and the side's value there; false where the iteration
// or the evaluation fails.
bool Refine_SampleToExtremum(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                             RQ::IntervalVector2D const& box, int i, int j, int nu, int nv, RQ::Vector2D* uv,
                             double* at)
{
  return Refine_PointToExtremum(geometry, side, box, SideGrid::Parameters(box, i, j, nu, nv), uv, at);
}

// Whether no corner of the grid cell (ci, cj) lies beyond the same-point tolerance on the
// positive side of the second operand (or the negative one): a corner within the tolerance
// lies on the curve, on neither side, and a loop may pass through it.
bool CellCorners_AvoidSide(SideGrid const& grid, int ci, int cj, bool positive, double same)
{
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
    {
      double const g = grid.At(ci + a, cj + b);
      if (positive ? g > same : g < -same)
        return false;
    }
  return true;
}

// The side of a grid sample: its own sign, or for a sample within the same-point tolerance
// of the second operand the sign of its neighbour farthest from it. Such a sample can lie
// at the bottom of a hollow (or the top of a bump) that dips only a few tolerances through
// the operand: its own sign then tells nothing, and the region about it is the one its
// neighbours lie in.
bool SampleSide_IsPositive(SideGrid const& grid, int i, int j, double same)
{
  double const g = grid.At(i, j);
  if (std::fabs(g) > same)
    return g > 0.0;
  double farthest = g;
  for (int a = std::max(0, i - 1); a <= std::min(grid.nu, i + 1); ++a)
    for (int b = std::max(0, j - 1); b <= std::min(grid.nv, j + 1); ++b)
      if (std::fabs(grid.At(a, b)) > std::fabs(farthest))
        farthest = grid.At(a, b);
  return farthest > 0.0;
}

// The grid cell (ci, cj) that holds uv of the box (a point on the upper sides in the last
// one); negative below the box.
std::pair<int, int> CellOf(RQ::IntervalVector2D const& box, SideGrid const& grid, RQ::Vector2D const& uv)
{
  int const ci = std::min(grid.nu - 1, static_cast<int>(std::floor((uv[0] - box.U().Min()) / box.U().Width() * grid.nu)));
  int const cj = std::min(grid.nv - 1, static_cast<int>(std::floor((uv[1] - box.V().Min()) / box.V().Width() * grid.nv)));
  return {ci, cj};
}

// Whether the extremum uv, where the side is `at`, that Newton's iteration reached from
// sample (i, j) lies beyond the same-point tolerance on the other side from the sample,
// and, with `unsampled`, in a grid cell no corner of which lies beyond the tolerance on
// its side (see Find_ExtremumAcross).
bool Extremum_LiesAcross(SurfSurfIsectGeometry const* geometry, RQ::IntervalVector2D const& box, SideGrid const& grid,
                         bool unsampled, int i, int j, RQ::Vector2D const& uv, double at)
{
  double const same = geometry->samePointTolerance;
  bool const positive = SampleSide_IsPositive(grid, i, j, same);
  if (!(positive ? at < -same : at > same))
    return false;
  if (!unsampled)
    return true;
  std::pair<int, int> const cell = CellOf(box, grid, uv);
  return cell.first >= 0 && cell.second >= 0 && CellCorners_AvoidSide(grid, cell.first, cell.second, !positive, same);
}

// The extremum across from sample (i, j) that Newton's iteration reaches from the centre of
// one of the grid cells the sample is a corner of. Over a surface whose second derivatives
// jump across a knot line (a spline continuous only in its first derivatives) the side's
// Hessian at a sample on one side of the line can be indefinite while the extremum of a
// small bump lies just across it: the iteration then stops at its first step from the
// sample, and the cell holding the bump starts it where the Hessian is the bump's own.
bool Find_ExtremumFromCellsAbout(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                                 RQ::IntervalVector2D const& box, SideGrid const& grid, bool unsampled, int i, int j,
                                 RQ::Vector2D* extremum)
{
  int const nu = grid.nu, nv = grid.nv;
  for (int a : {-1, 1})
    for (int b : {-1, 1})
    {
      int const ci = 2 * i + a, cj = 2 * j + b;
      if (ci < 0 || cj < 0 || ci > 2 * nu || cj > 2 * nv)
        continue;
      RQ::Vector2D uv;
      double at = 0.0;
      if (Refine_PointToExtremum(geometry, side, box, SideGrid::Parameters(box, ci, cj, 2 * nu, 2 * nv), &uv, &at) &&
          Extremum_LiesAcross(geometry, box, grid, unsampled, i, j, uv, at))
      {
        *extremum = uv;
        return true;
      }
    }
  return false;
}

// The samples that lie nearer the operand than the grid's spacing in 3-D and are local
// minima of the side's magnitude, nearest first, each with its magnitude. With
// `besideSides`, the samples inside the grid that are such minima among their neighbours
// inside it but not among all of them, a sample on a side of the box being nearer: a
// branch passing just outside the box makes the samples on that side the nearest, and a
// loop inside beside it then lies about samples that the first set does not hold.
std::vector<std::pair<double, std::pair<int, int>>> NearestSamples(SideGrid const& grid, bool besideSides)
{
  int const nu = grid.nu, nv = grid.nv;
  int const first = besideSides ? 1 : 0;
  std::vector<std::pair<double, std::pair<int, int>>> starts;
  for (int i = first; i <= nu - first; ++i)
    for (int j = first; j <= nv - first; ++j)
    {
      double const m = std::fabs(grid.At(i, j));
      if (!(m < grid.spacing))
        continue;
      bool least = true, sideNearer = false;
      for (int a = std::max(0, i - 1); a <= std::min(nu, i + 1) && least; ++a)
        for (int b = std::max(0, j - 1); b <= std::min(nv, j + 1) && least; ++b)
          if (besideSides && (a == 0 || b == 0 || a == nu || b == nv))
            sideNearer = sideNearer || std::fabs(grid.At(a, b)) < m;
          else
            least = std::fabs(grid.At(a, b)) >= m;
      if (least && (!besideSides || sideNearer))
        starts.push_back({m, {i, j}});
    }
  std::sort(starts.begin(), starts.end());
  return starts;
}

// Whether sample (i, j) inside the grid, beyond the same-point tolerance of the operand,
// is a strict maximum of the side among its eight neighbours below the operand, or a strict
// minimum above it: the top of a bump reaching towards the operand, which can break through
// it between the samples.
bool Sample_TopsBump(SideGrid const& grid, int i, int j, double same)
{
  if (i == 0 || j == 0 || i == grid.nu || j == grid.nv)
    return false;
  double const g = grid.At(i, j);
  if (!(std::fabs(g) > same))
    return false;
  for (int a = i - 1; a <= i + 1; ++a)
    for (int b = j - 1; b <= j + 1; ++b)
      if ((a != i || b != j) && !(g < 0.0 ? grid.At(a, b) < g : grid.At(a, b) > g))
        return false;
  return true;
}

// Whether surface 1 has inside the box a minimum or maximum of the second operand's side
// beyond the same-point tolerance on the other side from the sample it is sought from: a
// region of the other side lies about it, bounded by a closed loop, when the box's sides
// all lie on the sample's side (a box that no curve enters) or when, with `unsampled`,
// no corner of the grid cell holding the extremum lies beyond the tolerance on its side
// (a region that no sample holds, not the far side of a branch through the box). The
// samples it is sought from are the local minima of the side's magnitude that lie nearer
// the operand than the grid's spacing in 3-D (a loop between samples lies nearer them
// than that: the side changes no faster than the point), nearest first; where none of
// them reaches such an extremum, the centres of the grid cells about them are tried, and
// then the farther such samples that top a bump towards the operand (Sample_TopsBump):
// samples beside the box's sides and beside a branch can be nearer, and a loop 0.03
// across about a bump 1.6e-3 through a wavy sheet, next to the fifth nearest sample of a
// box half the first surface wide, was lost with status 0. The extremum's parameters are
// handed back.
bool Find_ExtremumAcross(SurfSurfIsectGeometry const* geometry, SecondSide const& side, RQ::IntervalVector2D const& box,
                         SideGrid const& grid, bool unsampled, RQ::Vector2D* extremum)
{
  std::vector<std::pair<double, std::pair<int, int>>> const starts = NearestSamples(grid, false);
  std::size_t const tried = std::min(starts.size(), static_cast<std::size_t>(StationaryStarts));
  for (std::size_t k = 0; k < tried; ++k)
  {
    int const i = starts[k].second.first, j = starts[k].second.second;
    RQ::Vector2D uv;
    double at = 0.0;
    if (Refine_SampleToExtremum(geometry, side, box, i, j, grid.nu, grid.nv, &uv, &at) &&
        Extremum_LiesAcross(geometry, box, grid, unsampled, i, j, uv, at))
    {
      *extremum = uv;
      return true;
    }
  }
  // Only where no sample reaches one: from the cells about the same samples.
  for (std::size_t k = 0; k < tried; ++k)
    if (Find_ExtremumFromCellsAbout(geometry, side, box, grid, unsampled, starts[k].second.first,
                                    starts[k].second.second, extremum))
      return true;
  // Then from the farther samples that top a bump reaching towards the operand.
  for (std::size_t k = tried; k < starts.size(); ++k)
  {
    int const i = starts[k].second.first, j = starts[k].second.second;
    RQ::Vector2D uv;
    double at = 0.0;
    if (Sample_TopsBump(grid, i, j, geometry->samePointTolerance) &&
        Refine_SampleToExtremum(geometry, side, box, i, j, grid.nu, grid.nv, &uv, &at) &&
        Extremum_LiesAcross(geometry, box, grid, unsampled, i, j, uv, at))
    {
      *extremum = uv;
      return true;
    }
  }
  return false;
}

// The most steps of a descent across from a sample, and the most samples it starts from in
// one box (Find_ExtremumByDescent).
constexpr int DescentSteps = 24;
constexpr int DescentStarts = 16;

// A descent from sample (i, j) into the other side of the second operand beside it: down the
// side from a sample on its positive side, up from one on its negative side, by Newton's
// steps on the functions of Evaluate_SideDerivatives held within a trust region measured in
// 3-D through the partials at the sample. A Hessian that does not curve the right way is
// shifted until it does and the step fits the region; the region shrinks where the side
// does not fall, or falls faster than the point moves (every side changes no faster than
// the point: it jumps where the foot on a general sheet does). It ends where Newton's own
// step vanishes, at a minimum (or a maximum) of the side, whose parameters and value are
// handed back. False where it cannot settle, and where it reaches the other side in a grid
// cell with a corner there: the far side of a branch, which the samples hold.
bool Descend_AcrossFromSample(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                              RQ::IntervalVector2D const& box, SideGrid const& grid, int i, int j, RQ::Vector2D* uv,
                              double* at)
{
  double const same = geometry->samePointTolerance;
  bool const positive = SampleSide_IsPositive(grid, i, j, same);
  double const sign = positive ? 1.0 : -1.0;
  RQ::Vector2D x = SideGrid::Parameters(box, i, j, grid.nu, grid.nv);
  Vector3D P = grid.points[static_cast<std::size_t>(i * (grid.nv + 1) + j)];
  Vector3D S, Su, Sv;
  if (geometry->first.surface->Evaluate_Partials(x, S, Su, Sv) != RQ::Error::No_errors)
    return false;
  double const lu = Su.Magnitude(), lv = Sv.Magnitude();
  if (!(lu > 0.0 && lv > 0.0) || !(grid.spacing > 0.0))
    return false;
  double value = sign * grid.At(i, j);
  double radius = grid.spacing;
  double const settled = 1e-9 * grid.spacing;
  SideDerivatives d;
  bool known = false;
  for (int step = 0; step < DescentSteps && radius > settled; ++step)
  {
    if (!known && !Evaluate_SideDerivatives(geometry, side, x, &d))
      return false;
    known = true;
    // Sign times the function, over (u lu, v lv).
    double const gu = sign * d.fu / lu, gv = sign * d.fv / lv;
    double const a = sign * d.huu / (lu * lu), b = sign * d.huv / (lu * lv), c = sign * d.hvv / (lv * lv);
    double const slope = std::hypot(gu, gv);
    if (!std::isfinite(slope) || !std::isfinite(a + b + c))
      return false;
    auto const stepFor = [&](double shift, double* pu, double* pv) {
      double const A = a + shift, C = c + shift, det = A * C - b * b;
      *pu = -(C * gu - b * gv) / det;
      *pv = -(A * gv - b * gu) / det;
    };
    double const least = 0.5 * (a + c) - std::hypot(0.5 * (a - c), b);
    double pu = 0.0, pv = 0.0;
    if (least > 0.0)
    {
      stepFor(0.0, &pu, &pv);
      if (std::hypot(pu, pv) <= settled)
      {
        if (!(value < -same))
          return false;
        *uv = x;
        *at = sign * value;
        return true;
      }
    }
    if (!(least > 0.0) || !(std::hypot(pu, pv) <= radius))
    {
      // The least shift whose step fits the region: every one from lo + slope / radius up.
      double lo = std::max(0.0, -least), hi = lo + slope / radius;
      stepFor(hi, &pu, &pv);
      for (int k = 0; k < 12; ++k)
      {
        double const mid = 0.5 * (lo + hi);
        double qu = 0.0, qv = 0.0;
        stepFor(mid, &qu, &qv);
        if (std::hypot(qu, qv) <= radius)
          hi = mid, pu = qu, pv = qv;
        else
          lo = mid;
      }
    }
    double const length = std::hypot(pu, pv);
    RQ::Vector2D const next(x[0] + pu / lu, x[1] + pv / lv);
    Vector3D Q;
    double nextValue = value;
    bool const taken = box.U().ContainsValue(next[0]) && box.V().ContainsValue(next[1]) &&
                       geometry->first.surface->Evaluate(next, Q) == RQ::Error::No_errors &&
                       (nextValue = sign * side(Q)) < value && value - nextValue <= Q.Distance(P) + same;
    if (!taken)
    {
      radius = 0.25 * std::min(radius, length);
      continue;
    }
    x = next;
    P = Q;
    value = nextValue;
    known = false;
    if (value < -same)
    {
      std::pair<int, int> const cell = CellOf(box, grid, x);
      if (!CellCorners_AvoidSide(grid, cell.first, cell.second, !positive, same))
        return false;
    }
  }
  return false;
}

// A region of the other side that no sample holds, found by descending into it
// (Descend_AcrossFromSample) from the samples nearest the operand or, with `besideSides`,
// from the samples inside that are nearest but for the box's sides (NearestSamples),
// nearest first: beside a loop smaller or thinner than the samples' spacing, Newton's
// iteration alone can stop where the Hessian is indefinite or leap out of the box while
// the side falls steadily into the loop. The minimum's (or maximum's) parameters are
// handed back.
bool Find_ExtremumByDescent(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                            RQ::IntervalVector2D const& box, SideGrid const& grid, bool besideSides,
                            RQ::Vector2D* extremum)
{
  std::vector<std::pair<double, std::pair<int, int>>> const starts = NearestSamples(grid, besideSides);
  std::size_t const tried = std::min(starts.size(), static_cast<std::size_t>(DescentStarts));
  for (std::size_t k = 0; k < tried; ++k)
  {
    int const i = starts[k].second.first, j = starts[k].second.second;
    RQ::Vector2D uv;
    double at = 0.0;
    if (Descend_AcrossFromSample(geometry, side, box, grid, i, j, &uv, &at) &&
        Extremum_LiesAcross(geometry, box, grid, true, i, j, uv, at))
    {
      *extremum = uv;
      return true;
    }
  }
  return false;
}

// Samples a grid cell's side, or a box's side, of the grid that looks for a region cut
// off inside a box, and the most samples along one side of a larger box.
constexpr int EnclosedSamples = 16;
constexpr int MostEnclosedSamples = 64;

// The samples along one direction of a box whose width is `cells` grid cells: at least
// EnclosedSamples, and as many per cell in a box larger than a cell (at most
// MostEnclosedSamples). A box of several cells holds a loop as small as a cell's, and the
// curve joining its two points may pass a loop closer than the box's width over
// EnclosedSamples: the samples between them then hold the loop's sign on both sides and
// join its inside to the box's sides.
int EnclosedSamplesAlong(double cells)
{
  double const wanted = std::ceil(EnclosedSamples * std::max(1.0, cells));
  return static_cast<int>(std::min<double>(wanted, MostEnclosedSamples));
}

// The most that the samples' spacing along one direction of a box in 3-D may exceed the
// spacing along the other before more samples are taken along the first.
constexpr double MaxEnclosedSpacingRatio = 4.0;

// The samples along each direction of a box that looks for a loop beside the curve through
// it: EnclosedSamplesAlong the box's cells each way, and where the spacing in 3-D along the
// box's longer direction is more than MaxEnclosedSpacingRatio times the spacing across, as
// many more as make it no wider than across (at most MostEnclosedSamples), the lengths
// measured along the box's middle lines. A sliver of a box 11 times longer one way in 3-D
// than the other, sampled 16 by 16, held a loop 0.016 across beside the curve, 0.006 from
// it: no sample fell in the band between them, the loop's inside joined the far side of the
// curve through its samples, and the loop was lost with status 0.
void EnclosedSamplesOfBox(SurfSurfIsectGeometry const* geometry, RQ::IntervalVector2D const& box, double qu,
                          double qv, int* nu, int* nv)
{
  *nu = EnclosedSamplesAlong(qu);
  *nv = EnclosedSamplesAlong(qv);
  RQ::Surface const* const surface = geometry->first.surface;
  double const um = box.U().Midpoint(), vm = box.V().Midpoint();
  Vector3D u0, u1, v0, v1;
  if (surface->Evaluate(Vector2D(box.U().Min(), vm), u0) != RQ::Error::No_errors ||
      surface->Evaluate(Vector2D(box.U().Max(), vm), u1) != RQ::Error::No_errors ||
      surface->Evaluate(Vector2D(um, box.V().Min()), v0) != RQ::Error::No_errors ||
      surface->Evaluate(Vector2D(um, box.V().Max()), v1) != RQ::Error::No_errors)
    return;
  double const lu = u0.Distance(u1), lv = v0.Distance(v1);
  auto const more = [](int along, int across, double longer, double shorter) {
    if (!(shorter > 0.0) || !(longer * across > MaxEnclosedSpacingRatio * shorter * along))
      return along;
    return static_cast<int>(std::min<double>(std::ceil(across * longer / shorter), MostEnclosedSamples));
  };
  int const u = more(*nu, *nv, lu, lv), v = more(*nv, *nu, lv, lu);
  *nu = u;
  *nv = v;
}

// Whether a sample of the side's sign on the grid is joined to none of the box's sides
// through samples of its own sign (samples within the same-point tolerance of the second
// operand join nothing).
bool Encloses_Region(SideGrid const& grid, double same)
{
  int const nu = grid.nu, nv = grid.nv;
  auto const at = [nv](int i, int j) { return static_cast<std::size_t>(i * (nv + 1) + j); };
  std::vector<signed char> sign(grid.values.size());
  for (std::size_t k = 0; k < sign.size(); ++k)
    sign[k] = static_cast<signed char>(grid.values[k] > same ? 1 : (grid.values[k] < -same ? -1 : 0));
  std::vector<bool> reached(sign.size(), false);
  std::vector<std::pair<int, int>> stack;
  stack.reserve(sign.size());
  for (int i = 0; i <= nu; ++i)
    for (int j = 0; j <= nv; ++j)
      if ((i == 0 || j == 0 || i == nu || j == nv) && sign[at(i, j)] != 0)
      {
        reached[at(i, j)] = true;
        stack.emplace_back(i, j);
      }
  while (!stack.empty())
  {
    auto const [i, j] = stack.back();
    stack.pop_back();
    int const next[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
    for (auto const& k : next)
    {
      if (k[0] < 0 || k[1] < 0 || k[0] > nu || k[1] > nv || reached[at(k[0], k[1])] ||
          sign[at(k[0], k[1])] != sign[at(i, j)])
        continue;
      reached[at(k[0], k[1])] = true;
      stack.emplace_back(k[0], k[1]);
    }
  }
  for (int i = 1; i < nu; ++i)
    for (int j = 1; j < nv; ++j)
      if (sign[at(i, j)] != 0 && !reached[at(i, j)])
        return true;
  return false;
}

// Whether a sample inside the grid is a strict minimum or maximum of the side among its
// eight neighbours, beyond the same-point tolerance on its own side (a hollow below the
// second operand, or a bump above it), that Newton's iteration carries to an extremum of
// the side inside the box, on the same side and off the box's sides. The region about
// such an extremum may be cut off from the box's sides by a band of the other side
// narrower than the samples' spacing, through which neighbouring samples of its own side
// join it to a branch passing by: a split through it then meets the loop, if there is
// one, twice. With `wanted` +1 or -1 only samples on that side count (0: either side).
// The extremum's parameters are handed back.
bool Find_SampledExtremum(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                          RQ::IntervalVector2D const& box, SideGrid const& grid, int wanted, RQ::Vector2D* extremum)
{
  double const same = geometry->samePointTolerance;
  int const nu = grid.nu, nv = grid.nv;
  for (int i = 1; i < nu; ++i)
    for (int j = 1; j < nv; ++j)
    {
      double const g = grid.At(i, j);
      bool const positive = g > same;
      if (!positive && !(g < -same))
        continue;
      if (wanted != 0 && positive != (wanted > 0))
        continue;
      bool strict = true;
      for (int a = i - 1; a <= i + 1 && strict; ++a)
        for (int b = j - 1; b <= j + 1 && strict; ++b)
          if (a != i || b != j)
            strict = positive ? grid.At(a, b) < g : grid.At(a, b) > g;
      if (!strict)
        continue;
      RQ::Vector2D uv;
      double at = 0.0;
      if (!Refine_SampleToExtremum(geometry, side, box, i, j, nu, nv, &uv, &at))
        continue;
      if (!(positive ? at > same : at < -same))
        continue;
      *extremum = uv;
      return true;
    }
  return false;
}

// The side of the second operand that the samples on the grid's sides lie on: +1 or -1
// when some of them lie beyond the same-point tolerance on it and none beyond it on the
// other side, else 0.
int GridSides_Side(SideGrid const& grid, double same)
{
  bool below = false, above = false;
  for (int i = 0; i <= grid.nu; ++i)
    for (int j = 0; j <= grid.nv; ++j)
    {
      if (i != 0 && j != 0 && i != grid.nu && j != grid.nv)
        continue;
      below = below || grid.At(i, j) < -same;
      above = above || grid.At(i, j) > same;
    }
  return below == above ? 0 : (above ? 1 : -1);
}

// The extremum of a loop in a box that no curve enters, sought from inside the loop:
// whether a sample inside the grid lies beyond the same-point tolerance on the other side
// from the samples on the box's sides, a strict minimum or maximum of the side that
// Newton's iteration carries to an extremum on its own side inside the box (see
// Find_SampledExtremum). The region about it is cut off from the box's sides, so a loop
// bounds it. Find_ExtremumAcross starts from the samples nearest the operand, and where a
// loop is wider than the samples' spacing these can all lie just inside it, on the
// extremum's own side: it then finds nothing across from them, and a box split down to
// the smallest loop cell with no split line through the loop lost it whole. The
// extremum's parameters are handed back.
bool Find_ExtremumInsideLoop(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                             RQ::IntervalVector2D const& box, SideGrid const& grid, RQ::Vector2D* extremum)
{
  int const outside = GridSides_Side(grid, geometry->samePointTolerance);
  return outside != 0 && Find_SampledExtremum(geometry, side, box, grid, -outside, extremum);
}

// Where surface 1 crosses the axis of a torus with no hole, surface 2 (the tube reaches the
// axis): the torus's signed distance has a ridge there, not a stationary point, and no
// Newton step to an extremum settles on it. Beside a horn torus's centre the tube lies
// h^2 / (2 R) from the axis at height h, so that a surface 1 crossing the axis there, on the
// far side from the tube, cuts it in a loop about the crossing, h^2 / R across or more: a
// torus first crossing the axis of a horn torus at 2.6 degrees 8.6e-3 from its centre, where
// the tube lies 3.2e-5 from it, cut the tube in a loop 6e-5 by 1.4e-3 that no split line
// crossed, and the loop was lost with status 0. The crossing is sought by Gauss-Newton steps
// on the distance from the axis from the sample nearest it; true where it lies in the box, on
// the far side from the tube by more than the same-point tolerance and across from a sample,
// with uv there.
bool Find_TorusAxisCrossing(SurfSurfIsectGeometry const* geometry, SecondSide const& side,
                            RQ::IntervalVector2D const& box, SideGrid const& grid, RQ::Vector2D* uv)
{
  SurfSurfIsectRevolved const* torus = side.revolved;
  if (!torus || torus->kind != SurfSurfIsectRevolved::Torus || torus->radius > torus->second)
    return false;
  Vector3D const& a = torus->axis;
  auto const across = [&](Vector3D const& v) { return Vector3D::Combine(v, 1.0, a, -v.DotProduct(a)); };
  auto const offAxis = [&](Vector3D const& P) { return across(Vector3D::Combine(P, 1.0, torus->origin, -1.0)); };
  std::size_t nearest = 0;
  for (std::size_t k = 1; k < grid.points.size(); ++k)
    if (offAxis(grid.points[k]).Magnitude() < offAxis(grid.points[nearest]).Magnitude())
      nearest = k;
  int const i = static_cast<int>(nearest) / (grid.nv + 1), j = static_cast<int>(nearest) % (grid.nv + 1);
  *uv = SideGrid::Parameters(box, i, j, grid.nu, grid.nv);
  double const same = geometry->samePointTolerance;
  for (int iteration = 0; iteration < StationaryIterations; ++iteration)
  {
    Vector3D S, Su, Sv;
    if (geometry->first.surface->Evaluate_Partials(*uv, S, Su, Sv) != RQ::Error::No_errors)
      return false;
    Vector3D const r = offAxis(S), ju = across(Su), jv = across(Sv);
    double const uu = ju.DotProduct(ju), uvv = ju.DotProduct(jv), vv = jv.DotProduct(jv);
    double const det = uu * vv - uvv * uvv;
    if (!(det > 0.0) || !std::isfinite(det))
      return false;
    double const gu = ju.DotProduct(r), gv = jv.DotProduct(r);
    double const du = -(vv * gu - uvv * gv) / det;
    double const dv = -(uu * gv - uvv * gu) / det;
    (*uv)[0] += du;
    (*uv)[1] += dv;
    if (!box.U().ContainsValue((*uv)[0]) || !box.V().ContainsValue((*uv)[1]))
      return false;
    if (std::fabs(du) > 1e-12 * box.U().Width() || std::fabs(dv) > 1e-12 * box.V().Width())
      continue;
    Vector3D P;
    if (geometry->first.surface->Evaluate(*uv, P) != RQ::Error::No_errors || offAxis(P).Magnitude() > same)
      return false;
    double const value = side(P);
    if (!(std::fabs(value) > same))
      return false;
    return std::any_of(grid.values.begin(), grid.values.end(),
                       [value](double g) { return (g < 0.0) != (value < 0.0); });
  }
  return false;
}

// The split through a point (a loop's extremum) across the direction in which the box is
// larger for its cell, or the other one, where the point leaves room on both sides.
bool Split_ThroughPoint(SurfSurfIsectInterval const* interval, RQ::Vector2D const& point, double* parameter,
                        unsigned char* direction)
{
  double const qu = Ratio(interval->box1.U().Width(), interval->cell.U());
  double const qv = Ratio(interval->box1.V().Width(), interval->cell.V());
  unsigned char const first = qu > qv ? 0 : 1;
  for (unsigned char dir : {first, static_cast<unsigned char>(1 - first)})
  {
    if (Splittable_At(interval->box1[dir], point[dir]))
    {
      *direction = dir;
      *parameter = point[dir];
      return true;
    }
  }
  return false;
}

} // namespace

bool BezierSurfaceIntersectBezierSurface::IntervalEnclosesLoop(SurfSurfIsectInterval const* interval,
                                                               double* parameter, unsigned char* direction) const
{
  double const qu = Ratio(interval->box1.U().Width(), interval->cell.U());
  double const qv = Ratio(interval->box1.V().Width(), interval->cell.V());
  *direction = qu > qv ? 0 : 1;
  *parameter = interval->box1[*direction].Midpoint();
  SecondSide side;
  SideGrid grid;
  if (!((*direction == 0 ? qu : qv) > SmallestLoopCell))
    return false;
  // With an extruded surface 2 (no side), a loop beside the curve needs a point of its own
  // where surface 1's normal stands across the axis, as for a box that no curve enters.
  if (!Inquire_SecondSide(geometry_, &side))
    return geometry_->secondExtruded && Holds_ExtrudedLoop(geometry_, interval->box1);
  int nu = 0, nv = 0;
  EnclosedSamplesOfBox(geometry_, interval->box1, qu, qv, &nu, &nv);
  if (!Sample_Side(geometry_, side, interval->box1, nu, nv, &grid))
    return false;
  if (Encloses_Region(grid, geometry_->samePointTolerance))
    return true;
  // A loop about a crease of a general sheet, whose extremum no Newton step reaches: the
  // box is halved down to the smallest loop cell.
  if (side.sheet && NearSample_FacesCrease(side, grid))
    return true;
  // A loop smaller than the samples' spacing, about an extremum that no sample holds.
  RQ::Vector2D extremum;
  if (Find_ExtremumAcross(geometry_, side, interval->box1, grid, true, &extremum) &&
      Split_ThroughPoint(interval, extremum, parameter, direction))
    return true;
  // A loop that the samples hold, joined to the branch through a narrow band.
  if (Find_SampledExtremum(geometry_, side, interval->box1, grid, 0, &extremum) &&
      Split_ThroughPoint(interval, extremum, parameter, direction))
    return true;
  // A loop beside the samples that Newton's iteration from them does not reach.
  if (Find_ExtremumByDescent(geometry_, side, interval->box1, grid, false, &extremum) &&
      Split_ThroughPoint(interval, extremum, parameter, direction))
    return true;
  // A loop about a crossing of the axis of a torus with no hole.
  return Find_TorusAxisCrossing(geometry_, side, interval->box1, grid, &extremum) &&
         Split_ThroughPoint(interval, extremum, parameter, direction);
}

bool BezierSurfaceIntersectBezierSurface::SeamCopiesOnOneSide(SurfSurfIsectInterval const* interval, int i, int j,
                                                              unsigned char direction) const
{
  Interval const& range = interval->box1[direction];
  SurfSurfIsectPtOnCurve scratch[2];
  double const a = PointSeenFromBox(interval->points[i].point, interval->box1, &scratch[0]).end1.end.s[direction];
  double const b = PointSeenFromBox(interval->points[j].point, interval->box1, &scratch[1]).end1.end.s[direction];
  double const near = RQ::Tolerance::Convergence;
  return (a >= range.Max() - near && b >= range.Max() - near) || (a <= range.Min() + near && b <= range.Min() + near);
}

bool BezierSurfaceIntersectBezierSurface::DetermineHuntingSplitParm(SurfSurfIsectInterval const* interval,
                                                                    double* parameter, unsigned char* direction,
                                                                    bool* settling) const
{
  if (settling)
    *settling = false;
  int entry = -1;
  if (FindDoublyJoinablePoint(interval, &entry))
  {
    Determine1DoublyJoinablePtSplitVar(interval->points[entry].point, interval->box1, direction, parameter);
    if (!SplitCutsSliverOffFarPoints(interval, *direction, *parameter))
    {
      if (settling)
        *settling = true;
      return true;
    }
  }
  int i = -1, j = -1;
  if (FindSeamPair(interval, false, &i, &j) &&
      !SeamPair(&points_[interval->points[i].point], &points_[interval->points[j].point], true))
  {
    // Through the first of the pair, or through the second where the first lies on a side
    // of the box across the split (a split line made through it before) and the second
    // does not: the two copies of a point on surface 2's seam can lie apart on surface 1
    // by the solvers' accuracy, one of them on the line and the other just inside. Where
    // both lie on one side of the box across the split, or beyond it (filed in the box by
    // their distance in space), no split through either parts them, and the box is split
    // as any box of its points: a circle leaving a ball's pole cap within 5 degrees of the
    // seam, the ball second, put both copies of its seam crossing on a side of a box beside
    // the cap, the split was refused ("Invalid hunting V split parameter") and the box
    // dropped with its points (2080 with a quarter of the circle lost, or 2079). A box that
    // holds only the two copies, one on each of its sides across the split, holds nothing
    // to part or trace: it is dropped, and each copy is traced in the box beyond its side,
    // where it is filed too. Beside a horn torus's centre, surface 1 first, a strip of boxes
    // along the circles about the axis lies within the same-point distance of the crossing,
    // and the copies lay there on a box's two sides 0.1 apart along it: the split was
    // refused and the answer was 2079.
    Determine1DoublyJoinablePtSplitVar(interval->points[i].point, interval->box1, direction, parameter);
    if (!Splittable_At(interval->box1[*direction], *parameter))
    {
      unsigned char otherDirection = 0;
      double other = 0.0;
      Determine1DoublyJoinablePtSplitVar(interval->points[j].point, interval->box1, &otherDirection, &other);
      if (Splittable_At(interval->box1[otherDirection], other))
        *direction = otherDirection, *parameter = other;
    }
    if (Splittable_At(interval->box1[*direction], *parameter))
      return true;
    if (!SeamCopiesOnOneSide(interval, i, j, *direction) && interval->points.Size() == 2)
      return false;
  }
  int const count = interval->points.Size();
  if (count >= 2)
  {
    bool separating = false;
    DetermineMultiPtSplitVar(interval, direction, parameter, &separating);
    // No split parts two pairs: one between a pole cap's entry and exit does, or, once the
    // splits stall, one beside the nearest pair that no stretch of curve joins.
    if (!separating && !SplitBetweenPoleCapCrossings(interval, direction, parameter))
      SplitBesideNearestIncompatiblePair(interval, direction, parameter);
    return true;
  }
  if (count == 1)
    return Determine1SinglyJoinablePtSplitVar(interval, direction, parameter);
  return IntervalNeedsSplittingGeometrically(interval, parameter, direction);
}

bool BezierSurfaceIntersectBezierSurface::SplitCutsSliverOffFarPoints(SurfSurfIsectInterval const* interval,
                                                                     unsigned char direction, double parameter) const
{
  Interval const& box = interval->box1[direction];
  double const width = box.Width();
  if (!(std::min(parameter - box.Min(), box.Max() - parameter) < SliverSplitShare * width))
    return false;
  for (SurfSurfIsectPtInInterval const& e : interval->points)
    if (std::fabs(points_[e.point].end1.end.s[direction] - parameter) > 0.25 * width)
      return true;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::IntervalNeedsSplittingGeometrically(SurfSurfIsectInterval const* interval,
                                                                              double* parameter,
                                                                              unsigned char* direction) const
{
  double const qu = Ratio(interval->box1.U().Width(), interval->cell.U());
  double const qv = Ratio(interval->box1.V().Width(), interval->cell.V());
  *direction = qu > qv ? 0 : 1;
  *parameter = interval->box1[*direction].Midpoint();
  if ((*direction == 0 ? qu : qv) > 1.1)
    return true;
  // A box of grid size that no curve enters can still hold a closed loop of the plane or
  // the sphere: split through it until the loop crosses a split line.
  SecondSide side;
  if (interval->points.IsEmpty() && (*direction == 0 ? qu : qv) > SmallestLoopCell &&
      Inquire_SecondSide(geometry_, &side) && Holds_ClosedLoop(geometry_, side, interval->box1, *direction == 0 ? qu : qv))
    return true;
  // Nor has an extruded surface 2 a side: such a box is split where surface 1's normal can
  // stand across the extrusion's axis.
  if (interval->points.IsEmpty() && (*direction == 0 ? qu : qv) > SmallestLoopCell && geometry_->secondExtruded &&
      Holds_ExtrudedLoop(geometry_, interval->box1))
    return true;
  return IntervalHoldsLoopAboutExtremum(interval, parameter, direction);
}

bool BezierSurfaceIntersectBezierSurface::IntervalHoldsLoopAboutExtremum(SurfSurfIsectInterval const* interval,
                                                                         double* parameter,
                                                                         unsigned char* direction) const
{
  SecondSide side;
  SideGrid grid;
  RQ::Vector2D extremum;
  if (!(interval->points.IsEmpty() && Inquire_SecondSide(geometry_, &side) &&
        Sample_Side(geometry_, side, interval->box1, LoopSamples, LoopSamples, &grid)))
    return false;
  if (Find_ExtremumAcross(geometry_, side, interval->box1, grid, false, &extremum) &&
      Split_ThroughPoint(interval, extremum, parameter, direction))
    return true;
  // A loop that holds samples of its own, all those nearest the operand among them.
  if (Find_ExtremumInsideLoop(geometry_, side, interval->box1, grid, &extremum) &&
      Split_ThroughPoint(interval, extremum, parameter, direction))
    return true;
  // A loop beside the samples that Newton's iteration from them does not reach, or beside a
  // branch that passes just outside the box, whose samples on the box's sides are then the
  // nearest the operand.
  if ((Find_ExtremumByDescent(geometry_, side, interval->box1, grid, false, &extremum) ||
       Find_ExtremumByDescent(geometry_, side, interval->box1, grid, true, &extremum)) &&
      Split_ThroughPoint(interval, extremum, parameter, direction))
    return true;
  // A loop about a crossing of the axis of a torus with no hole.
  return Find_TorusAxisCrossing(geometry_, side, interval->box1, grid, &extremum) &&
         Split_ThroughPoint(interval, extremum, parameter, direction);
}

bool BezierSurfaceIntersectBezierSurface::Determine1SinglyJoinablePtSplitVar(SurfSurfIsectInterval const* interval,
                                                                             unsigned char* direction,
                                                                             double* parameter) const
{
  RQ::IntervalVector2D const& limits = geometry_->first.limits;
  double const ru = Ratio(interval->box1.U().Width(), limits.U().Width());
  double const rv = Ratio(interval->box1.V().Width(), limits.V().Width());
  *direction = ru > rv ? 0 : 1;
  Interval const& range = interval->box1[*direction];
  double const p = points_[interval->points[0].point].end1.end.s[*direction];
  // Halfway between the point and the farther end of the range.
  *parameter = p <= range.Midpoint() ? (p + range.Max()) / 2.0 : (p + range.Min()) / 2.0;
  // A point filed in the box by its distance in space can lie beyond the box's side in
  // parameters, where the box is a few tolerances wide in 3-D that way (a strip beside a
  // pole along the direction that closes up there). Halfway from it can then fall on that
  // side or past it, where no split is made: the box is halved instead.
  if (!Splittable_At(range, *parameter))
    *parameter = range.Midpoint();
  return (*direction == 0 ? ru : rv) > 0.001;
}

void BezierSurfaceIntersectBezierSurface::Determine1DoublyJoinablePtSplitVar(int point, RQ::IntervalVector2D const& box1,
                                                                             unsigned char* direction,
                                                                             double* parameter) const
{
  SurfSurfIsectPtOnCurve scratch;
  SurfSurfIsectPtOnCurveEnd const& end = PointSeenFromBox(point, box1, &scratch).end1;
  Vector2D scaled = end.parameterDirection;
  Vector3D const partials[2] = {end.su, end.sv};
  SurfVectScaleByPartials(scaled, partials);
  // The split line runs across the curve, through the point.
  *direction = std::fabs(scaled.U()) > std::fabs(scaled.V()) ? 0 : 1;
  *parameter = end.end.s[*direction];
}

void BezierSurfaceIntersectBezierSurface::DetermineMultiPtSplitVar(SurfSurfIsectInterval const* interval,
                                                                   unsigned char* direction, double* parameter,
                                                                   bool* separating) const
{
  double size[2] = {0.0, 0.0};
  bool separates[2] = {false, false};
  Interval const range[2] = {DetermineSplitRange(interval, 0, &size[0], &separates[0]),
                             DetermineSplitRange(interval, 1, &size[1], &separates[1])};
  unsigned char dir = size[0] > size[1] ? 0 : 1;
  unsigned char const other = 1 - dir;
  // A stalled box turns the split the other way when that direction has room: in its
  // widest gap with a joinable pair on both sides, or, where that gap is no wider than the
  // tolerance and parts nothing, in its widest gap of all. Beside a horn torus's centre, the
  // torus first, a chain of points within the tolerance of the axis lay on every u line of
  // a box, 3e-6 apart along v: each u split stalled and cut a sliver off the box, and the
  // only joinable gap along v lay inside the chain, down to the depth limit, where the box
  // was dropped with the curves that dipped into it from its far side.
  // A box made by a settling split does not turn: that split ran through a point of its
  // parent only to settle the curve's way there, and its stall tells nothing of splits that
  // way. Beside a horn torus's centre, a cylinder first, each u split of a box about two
  // hairpins met their arms running within 5 degrees of the line, the settling v splits
  // through those crossings stalled, and the split turned to u again, down to the depth
  // limit; the v split between the hairpins, which parts them, was never made.
  Interval turned = range[other];
  if (interval->stalled && !interval->settlingSplit && dir == interval->lastSplitDirection)
  {
    double room = size[other];
    if (!(room > StalledTurnRoom * geometry_->samePointTolerance))
    {
      turned = WidestGap(interval, other, &room);
      separates[other] = false;
    }
    if (room > StalledTurnRoom * geometry_->samePointTolerance)
      dir = other;
  }
  double const middle = (dir == other ? turned : range[dir]).Midpoint();
  Interval const& box = interval->box1[dir];
  double const quarter = 0.25 * box.Width();
  double const t = std::max(box.Min() + quarter, std::min(box.Max() - quarter, middle));
  *direction = dir;
  // Kept a quarter of the box from its sides, the split may fall beside a point.
  *parameter = t != middle ? SplitThroughNearPoint(interval, dir, t) : t;
  *separating = separates[dir];
}

bool BezierSurfaceIntersectBezierSurface::SplitBetweenPoleCapCrossings(SurfSurfIsectInterval const* interval,
                                                                      unsigned char* direction,
                                                                      double* parameter) const
{
  RQ::Array<SurfSurfIsectPtInInterval> const& entries = interval->points;
  double nearest = 0.0;
  bool found = false;
  // Only a box about one cap: at most the two crossings and the curve's points beyond
  // them, no crossing of another cap's side.
  int caps = 0;
  for (SurfSurfIsectPtInInterval const& e : entries)
    caps |= PoleCapSideOf(geometry_, points_[e.point].end2);
  if (entries.Size() > 4 || caps == 3)
    return false;
  for (SurfSurfIsectPtInInterval const& entering : entries)
  {
    int const cap = entering.canEnd && !entering.canStart ? PoleCapSideOf(geometry_, points_[entering.point].end2) : 0;
    if (cap == 0)
      continue;
    for (SurfSurfIsectPtInInterval const& leaving : entries)
    {
      if (!leaving.canStart || leaving.canEnd || PoleCapSideOf(geometry_, points_[leaving.point].end2) != cap)
        continue;
      double const d = points_[entering.point].point.Distance(points_[leaving.point].point);
      if (found && d >= nearest)
        continue;
      double size[2] = {0.0, 0.0};
      Interval const between[2] = {Determine2PtSplitRange(entering.point, leaving.point, 0, &size[0]),
                                   Determine2PtSplitRange(entering.point, leaving.point, 1, &size[1])};
      unsigned char const dir = size[0] > size[1] ? 0 : 1;
      double const t = between[dir].Midpoint();
      Interval const& range = interval->box1[dir];
      // Each point lies beyond twice the tolerance from the split line, so that neither
      // part is given both (a point is filed in a part as far as the tolerance reaches),
      // and the line a quarter of the box from its sides at least, as other splits are,
      // unless both crossings lie within a quarter of the box from one side: every other
      // split then falls beyond them and can only cut the box's far part off.
      double const quarter = 0.25 * range.Width();
      double const a = points_[entering.point].end1.end.s[dir], b = points_[leaving.point].end1.end.s[dir];
      bool const besideSide =
        std::max(a, b) < range.Min() + quarter || std::min(a, b) > range.Max() - quarter;
      bool const inside = besideSide ? t >= range.Min() + RQ::Tolerance::Convergence &&
                                         t <= range.Max() - RQ::Tolerance::Convergence
                                     : t >= range.Min() + quarter && t <= range.Max() - quarter;
      if (!(size[dir] > SeparatedCapCrossings * geometry_->samePointTolerance) || !inside)
        continue;
      nearest = d;
      found = true;
      *direction = dir;
      *parameter = t;
    }
  }
  return found;
}

bool BezierSurfaceIntersectBezierSurface::SplitBesideNearestIncompatiblePair(SurfSurfIsectInterval const* interval,
                                                                            unsigned char* direction,
                                                                            double* parameter) const
{
  int i = -1, j = -1;
  if (!interval->stalled || interval->points.Size() < 4 || !FindIncompatiblePair(interval, &i, &j))
    return false;
  SurfSurfIsectPtOnCurve const& p = points_[interval->points[i].point];
  SurfSurfIsectPtOnCurve const& q = points_[interval->points[j].point];
  unsigned char const dir = ParameterSpan(p, q, 0) < ParameterSpan(p, q, 1) ? 0 : 1;
  if (!(ParameterSpan(p, q, dir) > StubSegmentLength * geometry_->samePointTolerance))
    return false;
  double const a = p.end1.end.s[dir], b = q.end1.end.s[dir];
  double const low = std::min(a, b), high = std::max(a, b);
  Interval const& range = interval->box1[dir];
  // The band lies along the side nearer the pair.
  bool const lowerSide = low - range.Min() <= range.Max() - high;
  double const t = lowerSide ? high + (high - low) : low - (high - low);
  if (!Splittable_At(range, t))
    return false;
  for (int k = 0; k < interval->points.Size(); ++k)
  {
    double const s = points_[interval->points[k].point].end1.end.s[dir];
    if (k != i && k != j && (lowerSide ? s <= t : s >= t))
      return false;
  }
  *direction = dir;
  *parameter = t;
  return true;
}

double BezierSurfaceIntersectBezierSurface::SplitThroughNearPoint(SurfSurfIsectInterval const* interval,
                                                                  unsigned char direction, double parameter) const
{
  Interval const& box = interval->box1[direction];
  double const near = 4.0 * geometry_->samePointTolerance;
  // A split made through a point stays on it: moved onto another, it would leave that one
  // off the line.
  for (SurfSurfIsectPtInInterval const& entry : interval->points)
    if (points_[entry.point].end1.end.s[direction] == parameter)
      return parameter;
  for (SurfSurfIsectPtInInterval const& entry : interval->points)
  {
    SurfSurfIsectPtOnCurveEnd const& end = points_[entry.point].end1;
    double const s = end.end.s[direction];
    if (!(s > box.Min() + RQ::Tolerance::Convergence && s < box.Max() - RQ::Tolerance::Convergence))
      continue;
    double const speed = (direction == 0 ? end.su : end.sv).Magnitude();
    if (std::fabs(s - parameter) * speed <= near)
      return s;
  }
  return parameter;
}

Interval BezierSurfaceIntersectBezierSurface::DetermineSplitRange(SurfSurfIsectInterval const* interval,
                                                                  unsigned char direction, double* size,
                                                                  bool* separating) const
{
  SortPtsInInterval(interval, direction);
  RQ::Array<SurfSurfIsectPtInInterval> const& entries = interval->points;
  int const count = entries.Size();
  Interval best = Interval::Invalid();
  double bestSize = 0.0;
  *separating = false;
  // The widest gap with a compatible pair on both sides of it.
  if (count > 3)
    for (int i = 1; i <= count - 3; ++i)
    {
      if (!PtsInIntervalContainsCompatiblePair(interval, 0, i) ||
          !PtsInIntervalContainsCompatiblePair(interval, i + 1, count - 1))
        continue;
      double gap = 0.0;
      Interval const range = Determine2PtSplitRange(entries[i].point, entries[i + 1].point, direction, &gap);
      if (gap > bestSize)
      {
        bestSize = gap;
        best = range;
        *separating = true;
      }
    }
  // Else the widest gap of all.
  if (bestSize == 0.0 && count >= 2)
  {
    *separating = false;
    best = WidestGap(interval, direction, &bestSize);
  }
  *size = bestSize;
  return best;
}

Interval BezierSurfaceIntersectBezierSurface::WidestGap(SurfSurfIsectInterval const* interval, unsigned char direction,
                                                        double* size) const
{
  SortPtsInInterval(interval, direction);
  RQ::Array<SurfSurfIsectPtInInterval> const& entries = interval->points;
  Interval best = Interval::Invalid();
  *size = 0.0;
  for (int i = 0; i + 1 < entries.Size(); ++i)
  {
    double gap = 0.0;
    Interval const range = Determine2PtSplitRange(entries[i].point, entries[i + 1].point, direction, &gap);
    if (gap > *size || !best.Valid())
    {
      *size = gap;
      best = range;
    }
  }
  return best;
}

Interval BezierSurfaceIntersectBezierSurface::Determine2PtSplitRange(int point1, int point2, unsigned char direction,
                                                                     double* size) const
{
  SurfSurfIsectPtOnCurveEnd const& a = points_[point1].end1;
  SurfSurfIsectPtOnCurveEnd const& b = points_[point2].end1;
  double const pa = a.end.s[direction];
  double const pb = b.end.s[direction];
  *size = ParameterSpan(points_[point1], points_[point2], direction);
  return Interval(std::min(pa, pb), std::max(pa, pb));
}

double BezierSurfaceIntersectBezierSurface::ParameterSpan(SurfSurfIsectPtOnCurve const& p,
                                                          SurfSurfIsectPtOnCurve const& q, unsigned char direction)
{
  SurfSurfIsectPtOnCurveEnd const& a = p.end1;
  SurfSurfIsectPtOnCurveEnd const& b = q.end1;
  double const speedA = (direction == 0 ? a.su : a.sv).Magnitude();
  double const speedB = (direction == 0 ? b.su : b.sv).Magnitude();
  return std::fabs(b.end.s[direction] - a.end.s[direction]) * (speedA + speedB) / 2.0;
}

double BezierSurfaceIntersectBezierSurface::ParameterSpan(SurfSurfIsectPtOnCurve const& p,
                                                          SurfSurfIsectPtOnCurve const& q)
{
  return std::max(ParameterSpan(p, q, 0), ParameterSpan(p, q, 1));
}

bool BezierSurfaceIntersectBezierSurface::FindDoublyJoinablePoint(SurfSurfIsectInterval const* interval,
                                                                  int* entry) const
{
  *entry = -1;
  RQ::Array<SurfSurfIsectPtInInterval> const& entries = interval->points;
  int const count = entries.Size();
  if (count == 0)
    return false;
  Vector2D mean(0.0, 0.0);
  for (SurfSurfIsectPtInInterval const& e : entries)
  {
    double const* s = points_[e.point].end1.end.s;
    mean += Vector2D(s[0], s[1]);
  }
  mean /= count;
  double nearest = 0.0;
  for (int i = 0; i < count; ++i)
  {
    if (!entries[i].canStart || !entries[i].canEnd)
      continue;
    double const* s = points_[entries[i].point].end1.end.s;
    double const d = Vector2D(s[0], s[1]).Distance(mean);
    if (*entry < 0 || d < nearest)
    {
      *entry = i;
      nearest = d;
    }
  }
  return *entry >= 0;
}

bool BezierSurfaceIntersectBezierSurface::FindSeamPair(SurfSurfIsectInterval const* interval, bool onSurface1,
                                                       int* entry1, int* entry2) const
{
  RQ::Array<SurfSurfIsectPtInInterval> const& entries = interval->points;
  for (int i = 0; i < entries.Size(); ++i)
    for (int j = i + 1; j < entries.Size(); ++j)
      if (SeamPair(&points_[entries[i].point], &points_[entries[j].point], onSurface1))
      {
        *entry1 = i;
        *entry2 = j;
        return true;
      }
  *entry1 = *entry2 = -1;
  return false;
}

void BezierSurfaceIntersectBezierSurface::SortPtsInInterval(SurfSurfIsectInterval const* interval,
                                                            unsigned char direction) const
{
  sortDirection_ = direction;
  RQ::Array<SurfSurfIsectPtOnCurve> const& points = points_;
  std::sort(interval->points.begin(), interval->points.end(),
            [&points, direction](SurfSurfIsectPtInInterval const& a, SurfSurfIsectPtInInterval const& b) {
              double const pa = points[a.point].end1.end.s[direction];
              double const pb = points[b.point].end1.end.s[direction];
              if (pa != pb)
                return pa < pb;
              return a.point < b.point;
            });
}

bool BezierSurfaceIntersectBezierSurface::IncompatiblePair(SurfSurfIsectInterval const* interval, int entry1,
                                                           int entry2) const
{
  SurfSurfIsectPtInInterval const& a = interval->points[entry1];
  SurfSurfIsectPtInInterval const& b = interval->points[entry2];
  bool const forward = a.canStart && b.canEnd;
  bool const backward = b.canStart && a.canEnd;
  if (!forward && !backward)
    return true;
  SurfSurfIsectPtOnCurve scratchA, scratchB;
  SurfSurfIsectPtOnCurve const& p = PointSeenFromBox(a.point, interval->box1, &scratchA);
  SurfSurfIsectPtOnCurve const& q = PointSeenFromBox(b.point, interval->box1, &scratchB);
  if (forward && ComputeMaxBendAngle(p, q) < CompatibleBendCosine)
    return true;
  if (backward && ComputeMaxBendAngle(q, p) < CompatibleBendCosine)
    return true;
  return false;
}

bool BezierSurfaceIntersectBezierSurface::PtsInIntervalContainsCompatiblePair(SurfSurfIsectInterval const* interval,
                                                                              int first, int last) const
{
  for (int i = first; i <= last; ++i)
    for (int k = i + 1; k <= last; ++k)
      if (!IncompatiblePair(interval, i, k))
        return true;
  return false;
}

double BezierSurfaceIntersectBezierSurface::ComputeMaxBendAngle(int point1, int point2) const
{
  return ComputeMaxBendAngle(points_[point1], points_[point2]);
}

double BezierSurfaceIntersectBezierSurface::ComputeMaxBendAngle(SurfSurfIsectPtOnCurve const& p,
                                                                SurfSurfIsectPtOnCurve const& q) const
{
  Vector3D d = q.point;
  d -= p.point;
  double const length = d.Magnitude();
  // Without a chord no bend can be vouched for.
  if (!(length > 0.0))
    return -1.0;
  d /= length;
  return std::min(Clamp1(d.DotProduct(p.tangent)), Clamp1(d.DotProduct(q.tangent)));
}

double BezierSurfaceIntersectBezierSurface::ComputeMaxBendAngle2D(int point1, int point2, bool onSurface2) const
{
  return ComputeMaxBendAngle2D(points_[point1], points_[point2], onSurface2);
}

double BezierSurfaceIntersectBezierSurface::ComputeMaxBendAngle2D(SurfSurfIsectPtOnCurve const& point1,
                                                                  SurfSurfIsectPtOnCurve const& point2,
                                                                  bool onSurface2) const
{
  SurfSurfIsectPtOnCurveEnd const& p = onSurface2 ? point1.end2 : point1.end1;
  SurfSurfIsectPtOnCurveEnd const& q = onSurface2 ? point2.end2 : point2.end1;
  Vector2D d(q.end.s[0] - p.end.s[0], q.end.s[1] - p.end.s[1]);
  double const length = d.Magnitude();
  if (!(length > 0.0))
    return -1.0;
  d /= length;
  double cosine = 1.0;
  for (SurfSurfIsectPtOnCurveEnd const* end : {&p, &q})
  {
    Vector2D scaled = d;
    Vector3D const partials[2] = {end->su, end->sv};
    SurfVectScaleByPartials(scaled, partials);
    cosine = std::min(cosine, Clamp1(scaled.DotProduct(end->scaledDirection)));
  }
  return cosine;
}

bool BezierSurfaceIntersectBezierSurface::GeometricCandidateIntervalForTracing(int point1, int point2) const
{
  SurfSurfIsectPtOnCurve const* p = &points_[point1];
  SurfSurfIsectPtOnCurve const* q = &points_[point2];
  double const tolerance = geometry_->samePointTolerance;
  if (p->point.Distance(q->point) < NearPairTolerances * tolerance && !SeamPair(p, q, true) && !SeamPair(p, q, false))
    return true;
  if (ComputeMaxBendAngle(*p, *q) <= TracingBendCosine3D)
    return false;
  if (ComputeMaxBendAngle2D(*p, *q, false) <= TracingBendCosine2D)
    return false;
  return !geometry_->twoSurfaces || ComputeMaxBendAngle2D(*p, *q, true) > TracingBendCosine2D;
}

bool BezierSurfaceIntersectBezierSurface::GeometricCandidateIntervalForTracing(
  int point1, int point2, RQ::IntervalVector2D const& box1) const
{
  SurfSurfIsectPtOnCurve const* p = &points_[point1];
  SurfSurfIsectPtOnCurve const* q = &points_[point2];
  double const tolerance = geometry_->samePointTolerance;
  SurfSurfIsectPtOnCurve scratchP, scratchQ;
  SurfSurfIsectPtOnCurve const& seenP = PointSeenFromBox(point1, box1, &scratchP);
  SurfSurfIsectPtOnCurve const& seenQ = PointSeenFromBox(point2, box1, &scratchQ);
  // Points that near in space are a candidate, but not where they lie far apart along
  // surface 1's parameters (by the partials at the two), on either side of its seam: the
  // curve between them in the box can run round it (an upright cylinder first whose seam
  // line was a horn torus's axis had each of its two loops through the torus's centre
  // bounded so in a box of half the cylinder, and lost whole).
  if (p->point.Distance(q->point) < NearPairTolerances * tolerance && !SeamPair(p, q, true) && !SeamPair(p, q, false) &&
      ParameterSpan(seenP, seenQ) < StubSegmentLength * tolerance)
    return true;
  if (ComputeMaxBendAngle(seenP, seenQ) <= TracingBendCosine3D)
    return false;
  if (ComputeMaxBendAngle2D(seenP, seenQ, false) <= TracingBendCosine2D)
    return false;
  return !geometry_->twoSurfaces || ComputeMaxBendAngle2D(seenP, seenQ, true) > TracingBendCosine2D;
}
