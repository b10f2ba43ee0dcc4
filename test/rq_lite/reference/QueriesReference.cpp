// The reference check of the geometry queries (see QueriesReference.h): the generators of
// each family, the references (OpenCASCADE, closed forms, dense sampling refined by Newton
// steps) and the comparison.
#include "QueriesReference.h"

#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/object/Instance.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/Revolution.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"

namespace RQTest
{
namespace QueriesReference
{
namespace
{

using RQ::Curve;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;

constexpr double Degree = M_PI / 180.0;

// ---------------------------------------------------------------------------------------
// Small tools

Vector3D Add(Vector3D a, Vector3D const& b, double k = 1.0)
{
  return Vector3D::Combine(a, 1.0, b, k);
}
Vector3D Sub(Vector3D const& a, Vector3D const& b)
{
  return Vector3D::Combine(a, 1.0, b, -1.0);
}
Vector3D Scaled(Vector3D a, double k)
{
  a *= k;
  return a;
}

class Rng
{
public:
  explicit Rng(std::uint64_t seed) : g_(seed) {}
  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(g_); }
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
  bool P(double p) { return U(0.0, 1.0) < p; }
  Vector3D Dir()
  {
    for (;;)
    {
      Vector3D v(U(-1, 1), U(-1, 1), U(-1, 1));
      double const m = v.Magnitude();
      if (m > 0.1 && m <= 1.0)
        return Scaled(v, 1.0 / m);
    }
  }
  Vector3D Box(double h) { return Vector3D(U(-h, h), U(-h, h), U(-h, h)); }
  // A size of the case: mostly 1, sometimes tiny or huge.
  double Size()
  {
    double const r = U(0, 1);
    return r < 0.7 ? U(0.5, 2.0) : r < 0.85 ? U(0.005, 0.02) : U(200.0, 800.0);
  }

private:
  std::mt19937_64 g_;
};

// The case's input, written as it is generated, with full precision.
class Input
{
public:
  Input() { text_ << std::setprecision(17); }
  template<class T>
  Input& operator<<(T const& value)
  {
    text_ << value;
    return *this;
  }
  Input& operator<<(Vector3D const& p)
  {
    text_ << "(" << p.X() << ", " << p.Y() << ", " << p.Z() << ")";
    return *this;
  }
  std::string Text() const { return text_.str(); }

private:
  std::ostringstream text_;
};

// Entities of one case, held by binding references and let go in the reverse order.
class Scene
{
public:
  Scene() = default;
  Scene(Scene const&) = delete;
  Scene& operator=(Scene const&) = delete;
  ~Scene()
  {
    while (!holds_.empty())
      holds_.pop_back();
  }
  template<class T>
  T* Hold(T* entity)
  {
    if (entity)
      holds_.push_back(std::make_unique<RQ::BindingEntityReference<RQ::Entity>>(entity));
    return entity;
  }

private:
  std::vector<std::unique_ptr<RQ::BindingEntityReference<RQ::Entity>>> holds_;
};

RQ::Frame RandomFrame(Rng& rng, Vector3D const& origin, Input& in)
{
  Vector3D z = rng.Dir();
  Vector3D x = rng.Dir();
  // Axis-aligned frames now and then, for points on axes and poles in exact coordinates.
  if (rng.P(0.3))
  {
    z = Vector3D(0, 0, 1);
    x = Vector3D(1, 0, 0);
  }
  bool ok = false;
  RQ::Frame frame(origin, z, x, &ok);
  if (!ok)
    frame = RQ::Frame(origin, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  in << " frame{o" << frame.Origin() << " z" << frame.ZAxis() << " x" << frame.XAxis() << "}";
  return frame;
}

// ---------------------------------------------------------------------------------------
// B-spline data made here, given both to the library and to OpenCASCADE.

struct SplineSurfaceData
{
  int degU = 3, degV = 3;
  bool bezier = false;
  int nu = 0, nv = 0;
  std::vector<double> knotsU, knotsV;  // standard: the full vectors; Bezier: the breakpoints
  std::vector<Vector3D> points;        // u fastest
};

struct SplineCurveData
{
  int degree = 3;
  bool bezier = false;
  std::vector<double> knots;  // standard: the full vector; Bezier: the breakpoints
  std::vector<Vector3D> points;
};

std::vector<double> ClampedKnots(Rng& rng, int degree, int numPoints)
{
  std::vector<double> knots;
  for (int k = 0; k <= degree; ++k)
    knots.push_back(0.0);
  int const interior = numPoints - degree - 1;
  std::vector<double> inner;
  for (int k = 0; k < interior; ++k)
    inner.push_back((k + rng.U(0.6, 1.4)) / (interior + 1));
  std::sort(inner.begin(), inner.end());
  for (double t : inner)
    knots.push_back(t);
  for (int k = 0; k <= degree; ++k)
    knots.push_back(1.0);
  return knots;
}

std::vector<double> Breaks(int pieces)
{
  std::vector<double> breaks;
  for (int k = 0; k <= pieces; ++k)
    breaks.push_back(static_cast<double>(k) / pieces);
  return breaks;
}

// The degrees (2 or 3), knots and control point counts of a random B-spline sheet (up to
// 8 x 8 points) or Bezier sheet (1 to 3 pieces each way); no points yet.
SplineSurfaceData RandomSheetLayout(Rng& rng, bool bezier)
{
  SplineSurfaceData d;
  d.bezier = bezier;
  d.degU = rng.I(2, 3);
  d.degV = rng.I(2, 3);
  if (bezier)
  {
    int const pu = rng.I(1, 3), pv = rng.I(1, 3);
    d.knotsU = Breaks(pu);
    d.knotsV = Breaks(pv);
    d.nu = d.degU * pu + 1;
    d.nv = d.degV * pv + 1;
  }
  else
  {
    d.nu = rng.I(d.degU + 1, 8);
    d.nv = rng.I(d.degV + 1, 8);
    d.knotsU = ClampedKnots(rng, d.degU, d.nu);
    d.knotsV = ClampedKnots(rng, d.degV, d.nv);
  }
  return d;
}

// A wavy sheet over [0, L]^2 in the frame: heights random of amplitude `wave` L.
SplineSurfaceData WavySheet(Rng& rng, bool bezier, double L, double wave)
{
  SplineSurfaceData d = RandomSheetLayout(rng, bezier);
  for (int j = 0; j < d.nv; ++j)
    for (int i = 0; i < d.nu; ++i)
      d.points.emplace_back(L * (i / (d.nu - 1.0) + rng.U(-0.05, 0.05)),
                            L * (j / (d.nv - 1.0) + rng.U(-0.05, 0.05)), L * wave * rng.U(-1.0, 1.0));
  return d;
}

void WriteSpline(Input& in, SplineSurfaceData const& d)
{
  in << (d.bezier ? " bezier" : " bspline") << " deg " << d.degU << "x" << d.degV << " n " << d.nu << "x"
     << d.nv << " knotsU{";
  for (double k : d.knotsU)
    in << k << " ";
  in << "} knotsV{";
  for (double k : d.knotsV)
    in << k << " ";
  in << "} points{";
  for (Vector3D const& p : d.points)
    in << p << " ";
  in << "}";
}

void WriteSpline(Input& in, SplineCurveData const& d)
{
  in << (d.bezier ? " bezier curve" : " bspline curve") << " deg " << d.degree << " knots{";
  for (double k : d.knots)
    in << k << " ";
  in << "} points{";
  for (Vector3D const& p : d.points)
    in << p << " ";
  in << "}";
}

RQ::BSplineSurface* MakeSurface(SplineSurfaceData const& d)
{
  RQ::BSplineSurface* s = nullptr;
  if (d.bezier)
  {
    if (RQ::BSplineSurface::Create_Bezier(&s, static_cast<int>(d.knotsU.size()), static_cast<int>(d.knotsV.size()),
                                          d.degU, d.degV, 3, false) != Error::No_errors)
      return nullptr;
  }
  else
  {
    RQ::BSplineSurface::Create(&s);
    s->bsplineData.Resize(d.nu, d.nv, static_cast<int>(d.knotsU.size()), static_cast<int>(d.knotsV.size()), d.degU,
                          d.degV, 3, false, false);
  }
  RQ::BSpline& b = s->bsplineData;
  for (std::size_t k = 0; k < d.knotsU.size(); ++k)
    b.knots[0][k] = d.knotsU[k];
  for (std::size_t k = 0; k < d.knotsV.size(); ++k)
    b.knots[1][k] = d.knotsV[k];
  for (std::size_t k = 0; k < d.points.size(); ++k)
    for (int c = 0; c < 3; ++c)
      b.controlPoints[3 * k + c] = d.points[k][c];
  return s;
}

RQ::BSplineCurve* MakeCurve(SplineCurveData const& d)
{
  int const n = static_cast<int>(d.points.size());
  RQ::BSplineCurve* c = nullptr;
  if (RQ::BSplineCurve::Create(&c, n, d.degree, d.bezier, false, false, 3) != Error::No_errors || !c)
    return nullptr;
  for (int k = 0; k < static_cast<int>(d.knots.size()); ++k)
    c->bsplineData.Assign_Knot(k, 0, d.knots[k]);
  for (int i = 0; i < n; ++i)
  {
    double const xyz[3] = {d.points[i].X(), d.points[i].Y(), d.points[i].Z()};
    c->bsplineData.Assign_ControlPoint(i, 0, xyz);
  }
  return c;
}

// Knots with multiplicities for OpenCASCADE from a full vector or from breakpoints.
void OcctKnots(std::vector<double> const& knots, bool bezier, int degree, std::vector<double>* unique,
               std::vector<int>* mults)
{
  unique->clear();
  mults->clear();
  if (bezier)
  {
    for (std::size_t k = 0; k < knots.size(); ++k)
    {
      unique->push_back(knots[k]);
      mults->push_back(k == 0 || k + 1 == knots.size() ? degree + 1 : degree);
    }
    return;
  }
  for (double k : knots)
  {
    if (!unique->empty() && k == unique->back())
      ++mults->back();
    else
    {
      unique->push_back(k);
      mults->push_back(1);
    }
  }
}

Handle(Geom_BSplineSurface) OcctSurface(SplineSurfaceData const& d)
{
  std::vector<double> uk, vk;
  std::vector<int> um, vm;
  OcctKnots(d.knotsU, d.bezier, d.degU, &uk, &um);
  OcctKnots(d.knotsV, d.bezier, d.degV, &vk, &vm);
  TColgp_Array2OfPnt poles(1, d.nu, 1, d.nv);
  for (int j = 0; j < d.nv; ++j)
    for (int i = 0; i < d.nu; ++i)
    {
      Vector3D const& p = d.points[static_cast<std::size_t>(j * d.nu + i)];
      poles.SetValue(i + 1, j + 1, gp_Pnt(p.X(), p.Y(), p.Z()));
    }
  TColStd_Array1OfReal uK(1, static_cast<int>(uk.size())), vK(1, static_cast<int>(vk.size()));
  TColStd_Array1OfInteger uM(1, static_cast<int>(um.size())), vM(1, static_cast<int>(vm.size()));
  for (std::size_t k = 0; k < uk.size(); ++k)
    uK.SetValue(static_cast<int>(k) + 1, uk[k]), uM.SetValue(static_cast<int>(k) + 1, um[k]);
  for (std::size_t k = 0; k < vk.size(); ++k)
    vK.SetValue(static_cast<int>(k) + 1, vk[k]), vM.SetValue(static_cast<int>(k) + 1, vm[k]);
  return new Geom_BSplineSurface(poles, uK, vK, uM, vM, d.degU, d.degV);
}

Handle(Geom_BSplineCurve) OcctCurve(SplineCurveData const& d)
{
  std::vector<double> uk;
  std::vector<int> um;
  OcctKnots(d.knots, d.bezier, d.degree, &uk, &um);
  TColgp_Array1OfPnt poles(1, static_cast<int>(d.points.size()));
  for (std::size_t i = 0; i < d.points.size(); ++i)
    poles.SetValue(static_cast<int>(i) + 1, gp_Pnt(d.points[i].X(), d.points[i].Y(), d.points[i].Z()));
  TColStd_Array1OfReal K(1, static_cast<int>(uk.size()));
  TColStd_Array1OfInteger M(1, static_cast<int>(um.size()));
  for (std::size_t k = 0; k < uk.size(); ++k)
    K.SetValue(static_cast<int>(k) + 1, uk[k]), M.SetValue(static_cast<int>(k) + 1, um[k]);
  return new Geom_BSplineCurve(poles, K, M, d.degree);
}

Vector3D FromGp(gp_Pnt const& p)
{
  return Vector3D(p.X(), p.Y(), p.Z());
}

// A random B-spline or Bezier curve of `size` through the box about the centre.
SplineCurveData RandomCurveData(Rng& rng, bool bezier, Vector3D const& centre, double size, bool planar)
{
  SplineCurveData d;
  d.bezier = bezier;
  d.degree = rng.I(2, 4);
  int n = 0;
  if (bezier)
  {
    int const pieces = rng.I(1, 3);
    d.knots = Breaks(pieces);
    n = d.degree * pieces + 1;
  }
  else
  {
    n = rng.I(d.degree + 1, 9);
    d.knots = ClampedKnots(rng, d.degree, n);
  }
  for (int i = 0; i < n; ++i)
  {
    Vector3D p = Add(centre, rng.Box(size));
    if (planar)
      p = Vector3D(p.X(), p.Y(), centre.Z());
    d.points.push_back(p);
  }
  return d;
}

// ---------------------------------------------------------------------------------------
// Dense sampling with Newton refinement.

// The point and partials of a surface at (u, v): S, Su, Sv, Suu, Suv, Svv; false on error.
using SurfaceMap = std::function<bool(double u, double v, Vector3D* d)>;

SurfaceMap MapOf(Surface const* surface)
{
  return [surface](double u, double v, Vector3D* d) {
    return surface->Evaluate_2ndPartials(Vector2D(u, v), d[0], d[1], d[2], d[3], d[4], d[5]) == Error::No_errors;
  };
}

// The surface placed by an affine transform.
SurfaceMap Mapped(SurfaceMap map, RQ::TransformMatrix const& t)
{
  return [map, t](double u, double v, Vector3D* d) {
    if (!map(u, v, d))
      return false;
    t.Transform_Point3D(d[0]);
    for (int k = 1; k < 6; ++k)
      t.Transform_Vector3D(d[k]);
    return true;
  };
}

struct Nearest
{
  double distance = 1e300;
  Vector2D at;
};

// Projected Newton descent of half the squared distance from (u, v) within the box.
void RefineSurface(SurfaceMap const& map, IntervalVector2D const& box, Vector3D const& q, Vector2D start, Nearest* best)
{
  double u = start.U(), v = start.V();
  Vector3D d[6];
  if (!map(u, v, d))
    return;
  auto value = [&](double uu, double vv, double* f) {
    Vector3D e[6];
    if (!map(uu, vv, e))
      return false;
    *f = e[0].SquaredDistance(q);
    return true;
  };
  double f = d[0].SquaredDistance(q);
  double const wu = box.U().Width(), wv = box.V().Width();
  for (int it = 0; it < 60; ++it)
  {
    if (!map(u, v, d))
      break;
    Vector3D const r = Sub(d[0], q);
    double const gu = d[1].DotProduct(r), gv = d[2].DotProduct(r);
    double h11 = d[1].DotProduct(d[1]) + d[3].DotProduct(r);
    double h12 = d[1].DotProduct(d[2]) + d[4].DotProduct(r);
    double h22 = d[2].DotProduct(d[2]) + d[5].DotProduct(r);
    // Coordinates held at a side that the gradient pushes beyond.
    bool const fixU = (u <= box.U().Min() && gu > 0) || (u >= box.U().Max() && gu < 0);
    bool const fixV = (v <= box.V().Min() && gv > 0) || (v >= box.V().Max() && gv < 0);
    double su = 0.0, sv = 0.0;
    if (fixU && fixV)
      break;
    double const det = h11 * h22 - h12 * h12;
    if (fixU)
      sv = h22 > 0 ? -gv / h22 : -gv / (d[2].DotProduct(d[2]) + 1e-300);
    else if (fixV)
      su = h11 > 0 ? -gu / h11 : -gu / (d[1].DotProduct(d[1]) + 1e-300);
    else if (det > 0 && h11 > 0)
    {
      su = -(h22 * gu - h12 * gv) / det;
      sv = -(h11 * gv - h12 * gu) / det;
    }
    else
    {
      // Gauss-Newton, which always descends.
      h11 = d[1].DotProduct(d[1]);
      h12 = d[1].DotProduct(d[2]);
      h22 = d[2].DotProduct(d[2]);
      double const dg = h11 * h22 - h12 * h12;
      if (!(dg > 0))
        break;
      su = -(h22 * gu - h12 * gv) / dg;
      sv = -(h11 * gv - h12 * gu) / dg;
    }
    // Steps limited to a tenth of the box, then halved until the distance falls.
    double const lim = std::max(std::fabs(su) / (0.1 * wu), std::fabs(sv) / (0.1 * wv));
    if (lim > 1.0)
      su /= lim, sv /= lim;
    bool moved = false;
    for (int h = 0; h < 30; ++h)
    {
      double const nu = box.U().ClampValue(u + su), nv = box.V().ClampValue(v + sv);
      double fn = 0.0;
      if (value(nu, nv, &fn) && fn < f)
      {
        moved = std::fabs(nu - u) > 1e-15 * (wu + std::fabs(u)) || std::fabs(nv - v) > 1e-15 * (wv + std::fabs(v));
        u = nu, v = nv, f = fn;
        break;
      }
      su *= 0.5, sv *= 0.5;
    }
    if (!moved)
      break;
  }
  double const dist = std::sqrt(f);
  if (dist < best->distance)
  {
    best->distance = dist;
    best->at = Vector2D(u, v);
  }
}

// The nearest point of the surface over the box: an n x n grid, its local minima refined.
// With `neighbours` the refinement also starts from the eight grid points about each
// minimum: on a surface with a crease the nearest point can lie just past the crease,
// where the steps from the minimum's grid point stop.
Nearest SampledSurfaceDistance(SurfaceMap const& map, IntervalVector2D const& box, Vector3D const& q, int n,
                               bool neighbours = false)
{
  std::vector<double> f(static_cast<std::size_t>((n + 1) * (n + 1)), 1e300);
  auto at = [&](int i, int j) -> double& { return f[static_cast<std::size_t>(j * (n + 1) + i)]; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
    {
      Vector3D d[6];
      if (map(box.U().Interpolate(static_cast<double>(i) / n), box.V().Interpolate(static_cast<double>(j) / n), d))
        at(i, j) = d[0].SquaredDistance(q);
    }
  std::vector<std::pair<double, std::pair<int, int>>> minima;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
    {
      bool low = true;
      for (int dj = -1; dj <= 1 && low; ++dj)
        for (int di = -1; di <= 1 && low; ++di)
        {
          int const a = i + di, b = j + dj;
          if ((di || dj) && a >= 0 && a <= n && b >= 0 && b <= n && at(a, b) < at(i, j))
            low = false;
        }
      if (low)
        minima.push_back({at(i, j), {i, j}});
    }
  std::sort(minima.begin(), minima.end());
  Nearest best;
  for (std::size_t k = 0; k < minima.size() && k < 10; ++k)
  {
    int const i = minima[k].second.first, j = minima[k].second.second;
    int const reach = neighbours ? 1 : 0;
    for (int dj = -reach; dj <= reach; ++dj)
      for (int di = -reach; di <= reach; ++di)
      {
        int const a = i + di, b = j + dj;
        if (a < 0 || a > n || b < 0 || b > n)
          continue;
        RefineSurface(map, box, q,
                      Vector2D(box.U().Interpolate(static_cast<double>(a) / n), box.V().Interpolate(static_cast<double>(b) / n)),
                      &best);
      }
  }
  return best;
}

// The point, first and second derivative of a curve; false on error.
using CurveMap = std::function<bool(double t, Vector3D* d)>;

CurveMap MapOf(Curve const* curve)
{
  return [curve](double t, Vector3D* d) { return curve->Evaluate_2ndDerivative(t, d[0], d[1], d[2]) == Error::No_errors; };
}

struct CurveNearest
{
  double distance = 1e300;
  double at = 0.0;
};

// Newton steps on the squared distance of q from the curve, from t (at squared distance
// ft) and within `within`, each step at most `reach` long and halved until it gains; the
// point reached is kept in `best` when it is nearer.
void RefineCurveDistance(CurveMap const& map, Interval const& within, double reach, Vector3D const& q, double t,
                         double ft, CurveNearest* best)
{
  for (int it = 0; it < 50; ++it)
  {
    Vector3D d[3];
    if (!map(t, d))
      break;
    Vector3D const r = Sub(d[0], q);
    double const g = d[1].DotProduct(r);
    double h = d[1].DotProduct(d[1]) + d[2].DotProduct(r);
    if (!(h > 0))
      h = d[1].DotProduct(d[1]);
    if (!(h > 0))
      break;
    double step = std::max(-reach, std::min(reach, -g / h));
    bool moved = false;
    for (int hh = 0; hh < 30; ++hh)
    {
      double const tn = within.ClampValue(t + step);
      Vector3D e[3];
      if (map(tn, e) && e[0].SquaredDistance(q) < ft)
      {
        moved = std::fabs(tn - t) > 1e-15 * (within.Width() + std::fabs(t));
        t = tn, ft = e[0].SquaredDistance(q);
        break;
      }
      step *= 0.5;
    }
    if (!moved)
      break;
  }
  if (std::sqrt(ft) < best->distance)
    best->distance = std::sqrt(ft), best->at = t;
}

// The samples of a curve over a range: n + 1 even ones, each point's squared distance from
// q (1e300 where the curve gives none), the point and the derivative.
struct CurveSamples
{
  int n = 0;
  std::vector<double> f;
  std::vector<Vector3D> point, slope;
};

// Whether the curve over span i of the samples (of parameter width h) may come nearer to q
// than `within`, judged by a lower estimate of its distance: the chord's distance less the
// sag of the cubic that meets the span's ends with their derivatives (at most 4/27 h times
// the sum of the derivatives' differences from the chord's slope). Where it may, the
// estimate and the span's fraction at the nearest point of its chord.
bool SpanMayBeat(CurveSamples const& s, std::size_t i, double h, Vector3D const& q, double within,
                 std::pair<double, double>* estimate)
{
  Vector3D const e = Sub(s.point[i + 1], s.point[i]), w = Sub(q, s.point[i]);
  double const ee = e.DotProduct(e);
  double const f = ee > 0 ? std::max(0.0, std::min(1.0, w.DotProduct(e) / ee)) : 0.5;
  double const chord2 = Add(s.point[i], e, f).SquaredDistance(q);
  Vector3D const a = Add(s.slope[i], e, -1.0 / h), b = Add(s.slope[i + 1], e, -1.0 / h);
  double const k = 4.0 / 27.0 * h;
  // (within + sag)^2 is at most 2 (within^2 + sag^2), and sag^2 at most 2 k^2 (a^2 + b^2):
  // most spans are ruled out here without a root.
  if (chord2 >= 2.0 * (within * within + 2.0 * k * k * (a.DotProduct(a) + b.DotProduct(b))))
    return false;
  estimate->first = std::sqrt(chord2) - k * (a.Magnitude() + b.Magnitude());
  estimate->second = f;
  return estimate->first < within;
}

// Refines, within itself and from its chord's nearest point, each span between samples
// whose lower estimate beats `best` by more than a ten-thousandth of it, the nearest
// estimate first. Past a corner the curve can pass close by between two samples that both
// lie far off, the samples' distances only rising along that side, so that no minimum of
// the samples is near. (The margin keeps out the spans of a point about as far from a
// stretch of the curve as from its nearest point, such as a circle's centre, whose chords
// all lie a little nearer than the curve.)
void RefineBetweenSamples(CurveMap const& map, Interval const& range, Vector3D const& q, CurveSamples const& s,
                          CurveNearest* best)
{
  double const h = range.Width() / s.n;
  if (!(h > 0) || !(best->distance < 1e300))
    return;
  double const margin = 1.0 - 1e-4;
  std::vector<std::pair<double, std::pair<int, double>>> spans;
  for (int i = 0; i < s.n; ++i)
  {
    std::size_t const k = static_cast<std::size_t>(i);
    std::pair<double, double> b;
    if (s.f[k] < 1e300 && s.f[k + 1] < 1e300 && SpanMayBeat(s, k, h, q, margin * best->distance, &b))
      spans.push_back({b.first, {i, b.second}});
  }
  std::sort(spans.begin(), spans.end());
  for (auto const& span : spans)
  {
    if (!(span.first < margin * best->distance))
      break;
    Interval const within(range.Interpolate(static_cast<double>(span.second.first) / s.n),
                          range.Interpolate(static_cast<double>(span.second.first + 1) / s.n));
    double const t = within.Interpolate(span.second.second);
    Vector3D d[3];
    if (map(t, d))
      RefineCurveDistance(map, within, 0.1 * range.Width(), q, t, d[0].SquaredDistance(q), best);
  }
}

// The nearest point of the curve over the range: n + 1 samples, each local minimum refined
// by Newton steps. With `neighbours` the refinement also starts from the samples on either
// side of each minimum: on a curve with a corner the nearest point can lie just past the
// corner, where the steps from the minimum's sample stop. Then the spans between samples
// that may hold a nearer point are refined too.
CurveNearest SampledCurveDistance(CurveMap const& map, Interval const& range, Vector3D const& q, int n,
                                  bool neighbours = false)
{
  CurveSamples s;
  s.n = n;
  s.f.assign(static_cast<std::size_t>(n + 1), 1e300);
  s.point.resize(s.f.size());
  s.slope.resize(s.f.size());
  for (int i = 0; i <= n; ++i)
  {
    std::size_t const k = static_cast<std::size_t>(i);
    Vector3D d[3];
    if (map(range.Interpolate(static_cast<double>(i) / n), d))
      s.f[k] = d[0].SquaredDistance(q), s.point[k] = d[0], s.slope[k] = d[1];
  }
  CurveNearest best;
  auto const refine = [&](int i) {
    RefineCurveDistance(map, range, 0.1 * range.Width(), q, range.Interpolate(static_cast<double>(i) / n),
                        s.f[static_cast<std::size_t>(i)], &best);
  };
  for (int i = 0; i <= n; ++i)
  {
    std::size_t const k = static_cast<std::size_t>(i);
    if ((i > 0 && s.f[k - 1] < s.f[k]) || (i < n && s.f[k + 1] < s.f[k]))
      continue;
    refine(i);
    if (neighbours && i > 0)
      refine(i - 1);
    if (neighbours && i < n)
      refine(i + 1);
  }
  RefineBetweenSamples(map, range, q, s, &best);
  return best;
}

// ---------------------------------------------------------------------------------------
// The outcome of one case.

struct Outcome
{
  bool skipped = false;
  bool failed = false;
  double excess = 0.0;  // relative to the case's size
  std::string why;
  std::string skippedWhy;  // why the case is not judged, where a family says
  void Skip(std::string const& reason)
  {
    skipped = true;
    skippedWhy = reason;
  }
  void Fail(std::string const& reason, double relativeExcess)
  {
    if (!failed)
      why = reason;
    else
      why += "; " + reason;
    failed = true;
    excess = std::max(excess, relativeExcess);
  }
  // A second query of the case merged into its outcome: the second's failure fails the
  // case (even one skipped by its own query), its skip skips a case that passed.
  void Merge(Outcome const& again)
  {
    if (again.failed)
    {
      skipped = false;
      Fail(again.why, again.excess);
    }
    else if (again.skipped && !failed && !skipped)
      Skip(again.skippedWhy);
  }
};

std::string Num(double x)
{
  std::ostringstream o;
  o << std::setprecision(6) << x;
  return o.str();
}

// The tolerance of a distance answer for a case of this size: the library's same-point
// tolerance, scaled down with cases smaller than a unit and up, as 1e-8 of the size, with
// cases larger than a hundred.
double DistanceTolerance(double size)
{
  return std::max(RQ::Tolerance::SamePoint_ * std::min(1.0, size), 1e-8 * size);
}

// Judges a nearest-point answer against the reference distance; `onEntity` is the distance
// of the answer's point from the entity at its parameters (negative when not checked).
void JudgeNearest(Error error, IsectProjPoint const& r, Vector3D const& q, double reference, double onEntity,
                  double size, Outcome* out)
{
  double const tol = DistanceTolerance(size);
  if (error != Error::No_errors || !r.Valid())
  {
    out->Fail("error " + std::to_string(static_cast<int>(error.ToValue())) + (r.Valid() ? "" : ", no answer") +
                  " (reference " + Num(reference) + ")",
              1.0);
    return;
  }
  double const measured = r.end1.P.Distance(q);
  if (std::fabs(measured - r.distance) > tol)
    out->Fail("distance " + Num(r.distance) + " but the point is " + Num(measured) + " away",
              std::fabs(measured - r.distance) / size);
  if (onEntity > tol)
    out->Fail("the answer's point is " + Num(onEntity) + " off its entity", onEntity / size);
  if (measured > reference + tol)
    out->Fail("distance " + Num(measured) + " against the reference " + Num(reference), (measured - reference) / size);
}

// ---------------------------------------------------------------------------------------
// Surfaces of every kind, with what the references need.

struct SurfaceCase
{
  Surface* surface = nullptr;
  IntervalVector2D box;
  double size = 1.0;
  Vector3D centre;
  RQ::Frame frame;     // the axis frame of a rotational kind
  int kind = 0;        // index into SurfaceKinds
  double radius = 0.0, radius2 = 0.0;
  Handle(Geom_BSplineSurface) occt;  // for the spline kinds
  // The lines of constant u or v along the inner breaks of a Bezier sheet (its pieces join
  // there with a kink), where the curve projection's reference seeks feet too: each line,
  // and the surface parameter that runs along it (0 u, 1 v).
  struct Crease
  {
    Handle(Geom_Curve) line;
    int along = 0;
  };
  std::vector<Crease> creases;
  SplineSurfaceData spline;
  int grid = 64;
};

char const* const SurfaceKinds[] = {"plane",     "cylinder",  "cone",    "sphere", "torus",
                                    "revolution", "extrusion", "bspline", "bezier"};
constexpr int NumSurfaceKinds = 9;

// The radii of a torus with no hole of about `size`: the tube radius at least the major
// radius, now and then equal to it (the tube touches the axis at the centre) or the major
// radius very small (nearly a sphere).
void DrawNoHoleRadii(Rng& rng, double size, double* major, double* tube)
{
  *tube = size * rng.U(0.5, 1.0);
  double const p = rng.U(0, 1);
  *major = *tube * (p < 0.1 ? 1.0 : p < 0.2 ? rng.U(1e-3, 0.05) : rng.U(0.05, 1.0));
}

// A surface of the kind, random, of about `size`, with its box of limits; with `noHole` a
// torus is one with no hole.
bool MakeSurfaceCase(Rng& rng, Scene& scene, int kind, double size, Input& in, SurfaceCase* c, bool noHole = false)
{
  c->kind = kind;
  c->size = size;
  c->centre = rng.Box(2.0 * size);
  in << SurfaceKinds[kind];
  RQ::Frame const frame = RandomFrame(rng, c->centre, in);
  c->frame = frame;
  switch (kind)
  {
  case 0:
  {
    RQ::Plane* plane = nullptr;
    if (RQ::Plane::Create(frame, &plane) != Error::No_errors)
      return false;
    c->surface = scene.Hold(plane);
    break;
  }
  case 1:
  {
    RQ::Cylinder* cyl = nullptr;
    c->radius = size * rng.U(0.3, 1.0);
    double const h = size * rng.U(0.5, 2.0);
    in << " r " << c->radius << " v[" << -h << ", " << h << "]";
    if (RQ::Cylinder::Create(frame, c->radius, &cyl) != Error::No_errors)
      return false;
    scene.Hold(cyl);
    if (cyl->Relimit(IntervalVector2D(Interval(0.0, 360.0), Interval(-h, h))) != Error::No_errors)
      return false;
    c->surface = cyl;
    break;
  }
  case 2:
  {
    RQ::Cone* cone = nullptr;
    c->radius = size * rng.U(0.3, 1.0);
    double const angle = rng.U(10.0, 60.0);
    c->radius2 = angle;
    double const apex = -c->radius / std::tan(angle * Degree);
    double const lo = rng.P(0.3) ? apex : apex * rng.U(0.2, 0.9), hi = size * rng.U(0.3, 1.5);
    in << " r " << c->radius << " angle " << angle << " v[" << lo << ", " << hi << "]";
    if (RQ::Cone::Create(frame, c->radius, angle, &cone) != Error::No_errors)
      return false;
    scene.Hold(cone);
    if (cone->Relimit(IntervalVector2D(Interval(0.0, 360.0), Interval(lo, hi))) != Error::No_errors)
      return false;
    c->surface = cone;
    break;
  }
  case 3:
  {
    RQ::Sphere* sphere = nullptr;
    c->radius = size * rng.U(0.3, 1.0);
    in << " r " << c->radius;
    if (RQ::Sphere::Create(frame, c->radius, &sphere) != Error::No_errors)
      return false;
    c->surface = scene.Hold(sphere);
    break;
  }
  case 4:
  {
    RQ::Torus* torus = nullptr;
    if (noHole)
      DrawNoHoleRadii(rng, size, &c->radius, &c->radius2);
    else
    {
      c->radius = size * rng.U(0.5, 1.0);
      c->radius2 = c->radius * rng.U(0.1, 0.6);
    }
    in << " R " << c->radius << " r " << c->radius2;
    if (RQ::Torus::Create(frame, c->radius, c->radius2, &torus) != Error::No_errors)
      return false;
    c->surface = scene.Hold(torus);
    break;
  }
  case 5:
  case 6:
  {
    // A profile B-spline off the axis (revolution: in the xz plane of the frame at x > 0;
    // extrusion: in the xy plane), revolved about or swept along the frame's z axis.
    SplineCurveData profile;
    profile.degree = rng.I(2, 3);
    int const n = rng.I(profile.degree + 1, 6);
    profile.knots = ClampedKnots(rng, profile.degree, n);
    for (int i = 0; i < n; ++i)
    {
      double const a = size * rng.U(0.2, 1.0), b = size * (2.0 * i / (n - 1.0) - 1.0 + rng.U(-0.1, 0.1));
      Vector3D const local = kind == 5 ? Vector3D(a, 0.0, b) : Vector3D(b, a * rng.U(-1.0, 1.0), 0.0);
      Vector3D p = frame.Origin();
      p = Add(p, frame.XAxis(), local.X());
      p = Add(p, frame.YAxis(), local.Y());
      p = Add(p, frame.ZAxis(), local.Z());
      profile.points.push_back(p);
    }
    WriteSpline(in, profile);
    RQ::BSplineCurve* curve = scene.Hold(MakeCurve(profile));
    if (!curve)
      return false;
    if (kind == 5)
    {
      RQ::Revolution* rev = nullptr;
      if (RQ::Revolution::Create(curve, frame.Origin(), frame.ZAxis(), &rev) != Error::No_errors)
        return false;
      c->surface = scene.Hold(rev);
    }
    else
    {
      double const h = size * rng.U(0.5, 2.0);
      in << " sweep " << h;
      RQ::Extrusion* ext = nullptr;
      if (RQ::Extrusion::Create(curve, Scaled(frame.ZAxis(), h), &ext) != Error::No_errors)
        return false;
      c->surface = scene.Hold(ext);
    }
    break;
  }
  default:
  {
    c->spline = WavySheet(rng, kind == 8, 2.0 * size, rng.U(0.05, 0.4));
    for (Vector3D& p : c->spline.points)
      p = Add(p, c->centre);
    WriteSpline(in, c->spline);
    c->surface = scene.Hold(MakeSurface(c->spline));
    if (!c->surface)
      return false;
    c->occt = OcctSurface(c->spline);
    int const pieces = static_cast<int>(std::max(c->spline.knotsU.size(), c->spline.knotsV.size()));
    c->grid = std::max(64, 12 * pieces);
    break;
  }
  }
  return c->surface->Inquire_Limits(c->box) == Error::No_errors;
}

// A torus with no hole (its tube radius at least the major radius) is the outer part of its
// spindle: the arc of the tube circle about (R, 0) in each meridian half-plane, ending at
// two poles on the axis, PoleHeight from the centre.
bool HasNoHole(SurfaceCase const& c)
{
  return c.kind == 4 && !(c.radius2 < c.radius);
}

// A torus with no hole whose radii are equal: its tube touches the axis at the centre.
bool IsHorn(SurfaceCase const& c)
{
  return HasNoHole(c) && c.radius2 == c.radius;
}

// The signed distance of p from a horn torus's surface.
double HornDistance(SurfaceCase const& c, Vector3D const& p)
{
  Vector3D const d = Sub(p, c.frame.Origin());
  double const z = d.DotProduct(c.frame.ZAxis());
  double const rho = std::sqrt(std::max(0.0, d.SquaredMagnitude() - z * z));
  return std::hypot(rho - c.radius, z) - c.radius2;
}

double PoleHeight(SurfaceCase const& c)
{
  return std::sqrt(std::max(0.0, c.radius2 * c.radius2 - c.radius * c.radius));
}

// Whether the tube circle's nearest point to (rho, z) of a meridian half-plane lies across
// the axis, off a torus with no hole, whose nearest point is then a pole.
bool NearestIsAPole(SurfaceCase const& c, double rho, double z)
{
  double const h = std::hypot(rho - c.radius, z);
  return HasNoHole(c) && h > 0.0 && c.radius + (rho - c.radius) * c.radius2 / h < 0.0;
}

// The reference nearest distance of a surface case: closed forms where they hold over the
// whole surface, dense sampling everywhere, OpenCASCADE's projection on the spline kinds;
// the smallest of those that apply.
double ReferenceSurfaceDistance(SurfaceCase const& c, Vector3D const& q)
{
  Vector3D const o = c.frame.Origin();
  Vector3D const r = Sub(q, o);
  switch (c.kind)
  {
  case 0:
    return std::fabs(r.DotProduct(c.frame.ZAxis()));
  case 3:
    return std::fabs(r.Magnitude() - c.radius);
  case 4:
  {
    // The distance from the axis from the radial part itself: |r|^2 - z^2 cancels near
    // the axis.
    double const z = r.DotProduct(c.frame.ZAxis());
    double const rho = Sub(r, Scaled(c.frame.ZAxis(), z)).Magnitude();
    if (NearestIsAPole(c, rho, z))
      return std::min(std::hypot(rho, z - PoleHeight(c)), std::hypot(rho, z + PoleHeight(c)));
    return std::fabs(std::hypot(rho - c.radius, z) - c.radius2);
  }
  default:
    break;
  }
  double best = SampledSurfaceDistance(MapOf(c.surface), c.box, q, c.grid).distance;
  if (!c.occt.IsNull())
  {
    try
    {
      GeomAPI_ProjectPointOnSurf projector(gp_Pnt(q.X(), q.Y(), q.Z()), c.occt);
      if (projector.NbPoints() > 0)
        best = std::min(best, projector.LowerDistance());
    }
    catch (Standard_Failure const&)
    {
    }
  }
  return best;
}

// A query point for a surface case: near, on, on an axis or pole, at a seam, far.
Vector3D SurfaceQuery(Rng& rng, SurfaceCase const& c, Input& in)
{
  IntervalVector2D const& b = c.box;
  double const s = c.size;
  auto on = [&](double u, double v) {
    Vector3D p;
    c.surface->Evaluate(Vector2D(u, v), p);
    return p;
  };
  bool const bounded = b.U().Width() < 1e6 && b.V().Width() < 1e6;
  double const u = bounded ? b.U().Interpolate(rng.U(0, 1)) : c.centre.X() + rng.U(-s, s);
  double const v = bounded ? b.V().Interpolate(rng.U(0, 1)) : rng.U(-s, s);
  Vector3D q;
  int const mode = rng.I(0, 5);
  switch (mode)
  {
  case 0:
    q = on(u, v);
    in << " query on the surface at (" << u << ", " << v << ")";
    break;
  case 1:
  {
    Vector3D S, Su, Sv, N;
    c.surface->Evaluate_Normal(Vector2D(u, v), S, Su, Sv, N);
    double const h = s * (rng.P(0.5) ? rng.U(-1e-4, 1e-4) : rng.U(-0.5, 0.5));
    q = Add(S, N, h);
    in << " query off (" << u << ", " << v << ") by " << h;
    break;
  }
  case 2:
  {
    // On the axis of the rotational kinds (a pole of the sphere among them), elsewhere on
    // the frame's z axis.
    double const t = rng.P(0.3) && c.kind == 3 ? (rng.P(0.5) ? c.radius : -c.radius) : s * rng.U(-1.5, 1.5);
    q = Add(c.frame.Origin(), c.frame.ZAxis(), t);
    break;
  }
  case 3:
    // At the seam (u at its low limit) and off it.
    q = Add(on(b.U().Min(), v), rng.Box(rng.P(0.5) ? 1e-6 * s : 0.3 * s));
    break;
  default:
    q = Add(c.centre, rng.Box(3.0 * s));
    break;
  }
  in << " q " << q;
  return q;
}

// The distance of a surface answer's point from the surface at its parameters.
double OffSurface(Surface const* surface, IsectProjPoint const& r)
{
  if (r.end1.ValidSDimension() != 2)
    return -1.0;
  Vector3D p;
  if (surface->Evaluate(Vector2D(r.end1.s[0], r.end1.s[1]), p) != Error::No_errors)
    return 1e300;
  return p.Distance(r.end1.P);
}

// The families that draw tori ask a tenth of their cases again with a torus with no hole
// in the torus's place (drawn after the case's own draws, which it leaves as they were),
// merged into the case's outcome. `on` runs one query of the family, with `noHole` on the
// torus kind and one with no hole.
using NoHoleCaseFunction = Outcome (*)(Rng&, Input&, bool noHole);

Outcome WithNoHoleTorus(Rng& rng, Input& in, NoHoleCaseFunction on)
{
  Outcome out = on(rng, in, false);
  if (rng.P(0.1))
  {
    in << "; asked again with a torus with no hole: ";
    out.Merge(on(rng, in, true));
  }
  return out;
}

Outcome SurfaceClosestOn(Rng& rng, Input& in, bool noHole)
{
  Outcome out;
  Scene scene;
  SurfaceCase c;
  double const size = rng.Size();
  int const kind = noHole ? 4 : rng.I(0, NumSurfaceKinds - 1);
  if (!MakeSurfaceCase(rng, scene, kind, size, in, &c, noHole))
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  Vector3D const q = SurfaceQuery(rng, c, in);
  IsectProjPoint r;
  Error const error = c.surface->Compute_CoordMinimumDistance(q, nullptr, nullptr, &r);
  JudgeNearest(error, r, q, ReferenceSurfaceDistance(c, q), OffSurface(c.surface, r), std::max(size, q.Magnitude() * 1e-2), &out);
  return out;
}

Outcome SurfaceClosestCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, SurfaceClosestOn);
}

// ---------------------------------------------------------------------------------------
// Curves

struct CurveCase
{
  Curve* curve = nullptr;
  Interval range;
  int kind = 0;
  double size = 1.0;
  Handle(Geom_BSplineCurve) occt;
  Vector3D centre;
  RQ::Frame frame;
};

char const* const CurveKinds[] = {"line", "circle", "ellipse", "bspline curve", "bezier curve"};

// A curve of the kind about a random point within `size` of the origin, or of `about`
// where given.
bool MakeCurveCase(Rng& rng, Scene& scene, int kind, double size, bool planar, Input& in, CurveCase* c,
                   Vector3D const* about = nullptr)
{
  c->kind = kind;
  c->size = size;
  c->centre = rng.Box(size);
  if (about)
    c->centre = Add(*about, c->centre, 1.0);
  if (planar)
    c->centre = Vector3D(c->centre.X(), c->centre.Y(), 0.0);
  in << " " << CurveKinds[kind];
  bool ok = false;
  RQ::Frame frame(c->centre, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  if (!planar)
    frame = RandomFrame(rng, c->centre, in);
  else
  {
    double const a = rng.U(0.0, 2.0 * M_PI);
    frame = RQ::Frame(c->centre, Vector3D(0, 0, 1), Vector3D(std::cos(a), std::sin(a), 0.0), &ok);
    in << " frame{o" << frame.Origin() << " x" << frame.XAxis() << "}";
  }
  c->frame = frame;
  switch (kind)
  {
  case 0:
  {
    Vector3D a = Add(c->centre, rng.Box(size)), b = Add(c->centre, rng.Box(size));
    if (planar)
      a = Vector3D(a.X(), a.Y(), 0.0), b = Vector3D(b.X(), b.Y(), 0.0);
    in << " from " << a << " to " << b;
    RQ::Line* line = nullptr;
    if (RQ::Line::Create(a, Sub(b, a), Interval(0.0, 1.0), &line) != Error::No_errors)
      return false;
    c->curve = scene.Hold(line);
    break;
  }
  case 1:
  {
    double const r = size * rng.U(0.3, 1.0);
    in << " r " << r;
    RQ::Circle* circle = nullptr;
    if (RQ::Circle::Create(frame, r, &circle) != Error::No_errors)
      return false;
    c->curve = scene.Hold(circle);
    break;
  }
  case 2:
  {
    double const a = size * rng.U(0.3, 1.0), b = a * rng.U(0.1, 0.95);
    in << " a " << a << " b " << b;
    RQ::Ellipse* ellipse = nullptr;
    if (RQ::Ellipse::Create(frame, a, b, &ellipse) != Error::No_errors)
      return false;
    c->curve = scene.Hold(ellipse);
    break;
  }
  default:
  {
    SplineCurveData d = RandomCurveData(rng, kind == 4, c->centre, size, planar);
    WriteSpline(in, d);
    c->curve = scene.Hold(MakeCurve(d));
    if (!c->curve)
      return false;
    c->occt = OcctCurve(d);
    break;
  }
  }
  return c->curve->Inquire_Limits(c->range) == Error::No_errors;
}

double ReferenceCurveDistance(CurveCase const& c, Vector3D const& q)
{
  double best = SampledCurveDistance(MapOf(c.curve), c.range, q, 2000).distance;
  if (!c.occt.IsNull())
  {
    try
    {
      GeomAPI_ProjectPointOnCurve projector(gp_Pnt(q.X(), q.Y(), q.Z()), c.occt);
      if (projector.NbPoints() > 0)
        best = std::min(best, projector.LowerDistance());
    }
    catch (Standard_Failure const&)
    {
    }
  }
  return best;
}

Outcome CurveClosestCase(Rng& rng, Input& in)
{
  Outcome out;
  Scene scene;
  CurveCase c;
  double const size = rng.Size();
  if (!MakeCurveCase(rng, scene, rng.I(0, 4), size, false, in, &c))
  {
    out.Fail("the curve could not be made", 1.0);
    return out;
  }
  Vector3D q;
  int const mode = rng.I(0, 3);
  double const t = c.range.Interpolate(rng.U(0, 1));
  Vector3D p;
  c.curve->Evaluate(t, p);
  if (mode == 0)
    q = p, in << " query on the curve at " << t;
  else if (mode == 1)
    q = Add(p, rng.Box(size * (rng.P(0.5) ? 1e-4 : 0.3)));
  else if (mode == 2)
    q = Add(c.frame.Origin(), c.frame.ZAxis(), size * rng.U(-1.0, 1.0) * (rng.P(0.3) ? 0.0 : 1.0));
  else
    q = Add(c.centre, rng.Box(3.0 * size));
  in << " q " << q;
  IsectProjPoint r;
  Error const error = c.curve->Compute_CoordMinimumDistance(q, nullptr, nullptr, &r);
  double off = -1.0;
  if (r.Valid() && r.end1.ValidSDimension() >= 1)
  {
    Vector3D at;
    off = c.curve->Evaluate(r.end1.s[0], at) == Error::No_errors ? at.Distance(r.end1.P) : 1e300;
  }
  JudgeNearest(error, r, q, ReferenceCurveDistance(c, q), off, size, &out);
  return out;
}

// ---------------------------------------------------------------------------------------
// Instances

char const* const PlacementKinds[] = {"translation", "rotation", "uniform scale", "non-uniform scale", "shear"};

RQ::TransformMatrix RandomPlacement(Rng& rng, int kind, double size, Input& in)
{
  Vector3D const shift = rng.Box(size);
  RQ::TransformMatrix m = RQ::TransformMatrix::Translation(shift);
  in << " placement " << PlacementKinds[kind] << " shift " << shift;
  Vector3D const origin(0, 0, 0);
  switch (kind)
  {
  case 0:
    break;
  case 1:
  {
    Vector3D const axis = rng.Dir();
    double const angle = rng.U(-180.0, 180.0);
    in << " angle " << angle << " about " << axis;
    m.Concatenate(RQ::TransformMatrix::Rotation(angle, axis, origin));
    break;
  }
  case 2:
  {
    double const s = rng.U(0.2, 5.0);
    in << " scale " << s;
    m.Concatenate(RQ::TransformMatrix::Scale(s, origin));
    break;
  }
  case 3:
  {
    // One or two stretches along random or coordinate directions.
    int const n = rng.I(1, 2);
    for (int k = 0; k < n; ++k)
    {
      Vector3D const dir = rng.P(0.5) ? rng.Dir() : Vector3D(k == 0 ? 1 : 0, k == 1 ? 1 : 0, 0);
      double const s = rng.P(0.5) ? rng.U(0.3, 0.9) : rng.U(1.2, 4.0);
      in << " stretch " << s << " along " << dir;
      m.Concatenate(RQ::TransformMatrix::NonUniformScale(s, dir, origin));
    }
    break;
  }
  default:
  {
    // x += k y, then a rotation.
    double const k = rng.U(-1.5, 1.5);
    RQ::TransformMatrix shear = RQ::TransformMatrix::Identity();
    shear[4] = k;
    Vector3D const axis = rng.Dir();
    double const angle = rng.U(-180.0, 180.0);
    in << " shear " << k << " then angle " << angle << " about " << axis;
    m.Concatenate(RQ::TransformMatrix::Rotation(angle, axis, origin));
    m.Concatenate(shear);
    break;
  }
  }
  return m;
}

Outcome InstanceClosestOn(Rng& rng, Input& in, bool noHole)
{
  Outcome out;
  Scene scene;
  SurfaceCase c;
  double const size = rng.Size();
  // Sphere, torus, cylinder, cone and the spline kinds as members.
  int const kinds[] = {1, 2, 3, 3, 4, 7, 8};
  int const kind = noHole ? 4 : kinds[rng.I(0, 6)];
  if (!MakeSurfaceCase(rng, scene, kind, size, in, &c, noHole))
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  RQ::TransformMatrix const placement = RandomPlacement(rng, rng.I(0, 4), size, in);
  RQ::EntityList<RQ::Entity> members;
  members.Append(c.surface);
  RQ::Instance* instance = nullptr;
  if (RQ::Instance::Create(members, &instance) != Error::No_errors)
  {
    out.Fail("the instance could not be made", 1.0);
    return out;
  }
  scene.Hold(instance);
  if (instance->Apply_Transform(placement) != Error::No_errors)
  {
    out.Fail("the instance could not be placed", 1.0);
    return out;
  }
  // The query: about the placed surface, often near or on it.
  Vector3D local;
  int const mode = rng.I(0, 3);
  double const u = c.box.U().Interpolate(rng.U(0, 1)), v = c.box.V().Interpolate(rng.U(0, 1));
  c.surface->Evaluate(Vector2D(u, v), local);
  if (mode == 0)
    in << " query at the image of (" << u << ", " << v << ")";
  else if (mode == 1)
    local = Add(local, rng.Box(0.2 * size));
  else if (mode == 2)
    local = Add(c.frame.Origin(), rng.Box(0.5 * size));  // inside or about the centre
  else
    local = Add(c.centre, rng.Box(3.0 * size));
  Vector3D q = local;
  placement.Transform_Point3D(q);
  in << " q " << q;

  ProjectionBSPTree tree(false, false);
  if (TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, instance) != Error::No_errors ||
      tree.Build_BSPTree(0, 0) != Error::No_errors)
  {
    out.Fail("the tree could not be built", 1.0);
    return out;
  }
  IsectProjPoint r;
  Error const error = tree.Compute_CoordMinimumDistance(q, nullptr, nullptr, &r);
  // The reference: dense sampling of the placed surface, refined in the parent frame.
  SurfaceMap const placed = Mapped(MapOf(c.surface), placement);
  double const reference = SampledSurfaceDistance(placed, c.box, q, std::max(c.grid, 96)).distance;
  double off = -1.0;
  if (r.Valid() && r.end1.ValidSDimension() == 2)
  {
    Vector3D d[6];
    off = placed(r.end1.s[0], r.end1.s[1], d) ? d[0].Distance(r.end1.P) : 1e300;
  }
  double scale = 1.0;
  for (int k = 0; k < 3; ++k)
  {
    Vector3D e(k == 0, k == 1, k == 2);
    placement.Transform_Vector3D(e);
    scale = std::max(scale, e.Magnitude());
  }
  JudgeNearest(error, r, q, reference, off, size * scale, &out);
  return out;
}

// ---------------------------------------------------------------------------------------
// Ranges of a curve

// A random part of the curve's range to ask with: anywhere, from or to a crossing's
// parameter exactly (the crossing at an end of the range), or a narrow range about one.
Interval RandomSubRange(Rng& rng, Interval const& whole, std::vector<double> const& crossings, Input& in)
{
  int const mode = crossings.empty() ? 0 : rng.I(0, 2);
  Interval sub = whole;
  if (mode == 0)
  {
    double const x = rng.U(whole.Min(), whole.Max()), y = rng.U(whole.Min(), whole.Max());
    sub = Interval(std::min(x, y), std::max(x, y));
  }
  else
  {
    double const t = crossings[static_cast<std::size_t>(rng.I(0, static_cast<int>(crossings.size()) - 1))];
    if (mode == 1)
      sub = rng.P(0.5) ? Interval(t, rng.U(t, whole.Max())) : Interval(rng.U(whole.Min(), t), t);
    else
    {
      double const half = whole.Width() * std::pow(10.0, rng.U(-6.0, -2.0));
      sub = Interval(std::max(whole.Min(), t - half), std::min(whole.Max(), t + half));
    }
  }
  in << " range [" << sub.Min() << ", " << sub.Max() << "]";
  return sub;
}

// Whether an answer at parameter t and point p of the curve lies beyond the range: t
// outside it and p farther than `slack` from the curve's points at both ends.
bool BeyondRange(Curve const* curve, Interval const& range, double t, Vector3D const& p, double slack)
{
  if (range.ContainsValue(t))
    return false;
  for (double e : {range.Min(), range.Max()})
  {
    Vector3D q;
    if (curve->Evaluate(e, q) != Error::No_errors || q.Distance(p) <= slack)
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Curve/curve crossings, in the plane z = 0.

struct Crossing
{
  double s = 0.0, t = 0.0;
  Vector3D p;
};

// Newton's steps on A(s) - B(t) = 0 in x and y from (s, t): true when they settle (steps
// below 1e-15 of the range, or after four steps a residual below 1e-13 of the size) on a
// crossing within both curves' ranges (the ends closed, a point on a closed curve's seam
// taken at the start), with the sine of the angle between the curves there.
bool RefineCrossing(CurveCase const& a, CurveCase const& b, double* sp, double* tp, double* sine)
{
  double s = *sp, t = *tp;
  bool converged = false;
  for (int it = 0; it < 40; ++it)
  {
    Vector3D A[3], B[3];
    if (a.curve->Evaluate_2ndDerivative(s, A[0], A[1], A[2]) != Error::No_errors ||
        b.curve->Evaluate_2ndDerivative(t, B[0], B[1], B[2]) != Error::No_errors)
      break;
    double const fx = A[0].X() - B[0].X(), fy = A[0].Y() - B[0].Y();
    double const det = -A[1].X() * B[1].Y() + A[1].Y() * B[1].X();
    if (!(std::fabs(det) > 0))
      break;
    double const ds = (-fx * B[1].Y() + fy * B[1].X()) / det;
    double const dt = (A[1].X() * fy - A[1].Y() * fx) / det;
    s -= ds, t -= dt;
    if (std::fabs(ds) < 1e-15 * (a.range.Width() + std::fabs(s)) && std::fabs(dt) < 1e-15 * (b.range.Width() + std::fabs(t)))
    {
      converged = true;
      break;
    }
    // The rounding of the points' coordinates (some 1e-16 of the size each) can keep the
    // residual above 1e-15 of the size, and the steps from settling below their bound.
    if (std::fabs(fx) + std::fabs(fy) < 1e-13 * a.size && it > 3)
    {
      converged = true;
      break;
    }
  }
  double const slack = 1e-12;
  if (!converged || s < a.range.Min() - slack * a.range.Width() || s > a.range.Max() + slack * a.range.Width() ||
      t < b.range.Min() - slack * b.range.Width() || t > b.range.Max() + slack * b.range.Width())
    return false;
  Vector3D A, Ad, B, Bd;
  a.curve->Evaluate_Derivative(s, A, Ad);
  b.curve->Evaluate_Derivative(t, B, Bd);
  *sine = std::fabs(Ad.X() * Bd.Y() - Ad.Y() * Bd.X()) / (Ad.Magnitude() * Bd.Magnitude());
  *sp = s, *tp = t;
  return true;
}

// Crossings of two planar curves: their dense polylines crossed, then Newton steps on both
// parameters (RefineCrossing). `skip` is set where a crossing is nearly tangent.
std::vector<Crossing> ReferenceCrossings(CurveCase const& a, CurveCase const& b, bool* skip)
{
  int const n = 1500;
  std::vector<Vector3D> pa(n + 1), pb(n + 1);
  for (int i = 0; i <= n; ++i)
  {
    a.curve->Evaluate(a.range.Interpolate(static_cast<double>(i) / n), pa[static_cast<std::size_t>(i)]);
    b.curve->Evaluate(b.range.Interpolate(static_cast<double>(i) / n), pb[static_cast<std::size_t>(i)]);
  }
  std::vector<std::pair<int, int>> hits;
  std::function<void(int, int, int, int)> recurse = [&](int a0, int a1, int b0, int b1) {
    double ax0 = 1e300, ax1 = -1e300, ay0 = 1e300, ay1 = -1e300, bx0 = 1e300, bx1 = -1e300, by0 = 1e300, by1 = -1e300;
    for (int i = a0; i <= a1; ++i)
    {
      Vector3D const& p = pa[static_cast<std::size_t>(i)];
      ax0 = std::min(ax0, p.X()), ax1 = std::max(ax1, p.X()), ay0 = std::min(ay0, p.Y()), ay1 = std::max(ay1, p.Y());
    }
    for (int i = b0; i <= b1; ++i)
    {
      Vector3D const& p = pb[static_cast<std::size_t>(i)];
      bx0 = std::min(bx0, p.X()), bx1 = std::max(bx1, p.X()), by0 = std::min(by0, p.Y()), by1 = std::max(by1, p.Y());
    }
    if (ax1 < bx0 || bx1 < ax0 || ay1 < by0 || by1 < ay0)
      return;
    if (a1 - a0 == 1 && b1 - b0 == 1)
    {
      hits.push_back({a0, b0});
      return;
    }
    if (a1 - a0 >= b1 - b0)
    {
      int const m = (a0 + a1) / 2;
      recurse(a0, m, b0, b1);
      recurse(m, a1, b0, b1);
    }
    else
    {
      int const m = (b0 + b1) / 2;
      recurse(a0, a1, b0, m);
      recurse(a0, a1, m, b1);
    }
  };
  recurse(0, n, 0, n);
  std::vector<Crossing> found;
  for (auto const& h : hits)
  {
    // Newton on A(s) - B(t) = 0 in x and y from the segments' middles.
    double s = a.range.Interpolate((h.first + 0.5) / n), t = b.range.Interpolate((h.second + 0.5) / n);
    double sine = 0.0;
    if (!RefineCrossing(a, b, &s, &t, &sine))
      continue;
    if (sine < 0.05)
      *skip = true;
    Vector3D A;
    a.curve->Evaluate(s, A);
    bool known = false;
    for (Crossing const& k : found)
      if (k.p.Distance(A) < 1e-9 * a.size)
        known = true;
    if (!known)
      found.push_back({s, t, A});
  }
  // Crossings at an end of a range are ambiguous for the sampling (a closed curve's seam
  // is not): an end within the polyline's reach of the other curve is skipped.
  return found;
}

// The library's crossings of the two curves over their ranges (null: their limits),
// judged against the reference crossings of the whole curves: those within both ranges
// must be found, those beyond one but at its end (within `slack`) may be, and no answer
// may lie beyond either range.
void JudgeCurveCurve(CurveCase const& a, CurveCase const& b, std::vector<Crossing> const& reference,
                     Interval const* rangeA, Interval const* rangeB, Outcome& out)
{
  double const size = a.size;
  std::string over;
  if (rangeA)
    over += "first over [" + Num(rangeA->Min()) + ", " + Num(rangeA->Max()) + "]: ";
  if (rangeB)
    over += "second over [" + Num(rangeB->Min()) + ", " + Num(rangeB->Max()) + "]: ";
  double const tol = 1e-6 * size;
  double const slack = std::max(tol, RQ::Tolerance::SamePoint_);
  std::vector<Crossing> expected, optional;
  for (Crossing const& x : reference)
  {
    bool const inA = !rangeA || rangeA->ContainsValue(x.s), inB = !rangeB || rangeB->ContainsValue(x.t);
    if (inA && inB)
      expected.push_back(x);
    else if ((inA || !BeyondRange(a.curve, *rangeA, x.s, x.p, slack)) &&
             (inB || !BeyondRange(b.curve, *rangeB, x.t, x.p, slack)))
      optional.push_back(x);
  }
  RQ::Array<IsectProjPoint> points;
  Error const error = a.curve->Intersect_Curve(b.curve, rangeA, rangeB, &points);
  if (error != Error::No_errors)
    out.Fail(over + "error " + std::to_string(static_cast<int>(error.ToValue())), 1.0);
  std::vector<bool> used(static_cast<std::size_t>(points.Size()), false);
  std::vector<double> nearest(expected.size(), 1e300);
  for (std::size_t k = 0; k < expected.size(); ++k)
  {
    int match = -1;
    for (int i = 0; i < points.Size(); ++i)
    {
      double const d = points[i].end1.P.Distance(expected[k].p);
      if (d < nearest[k])
        nearest[k] = d, match = i;
    }
    if (match >= 0 && nearest[k] <= tol)
      used[static_cast<std::size_t>(match)] = true;
  }
  for (Crossing const& x : optional)
    for (int i = 0; i < points.Size(); ++i)
      if (points[i].end1.P.Distance(x.p) <= tol)
        used[static_cast<std::size_t>(i)] = true;
  // Crossings closer together than the library's same-point distance are one point to it
  // (it keeps one of them): one of them found is enough.
  for (std::size_t k = 0; k < expected.size(); ++k)
  {
    if (nearest[k] <= tol)
      continue;
    bool merged = false;
    for (std::size_t j = 0; j < expected.size(); ++j)
      if (j != k && nearest[j] <= tol && expected[j].p.Distance(expected[k].p) < RQ::Tolerance::SamePoint_)
        merged = true;
    if (!merged)
      out.Fail(over + "lost the crossing at " + Num(expected[k].p.X()) + ", " + Num(expected[k].p.Y()) +
                 " (nearest answer " + Num(nearest[k]) + ")",
               std::min(1.0, nearest[k] / size));
  }
  for (int i = 0; i < points.Size(); ++i)
  {
    if (used[static_cast<std::size_t>(i)])
      continue;
    IsectProjPoint const& p = points[i];
    if ((rangeA && BeyondRange(a.curve, *rangeA, p.end1.s[0], p.end1.P, slack)) ||
        (rangeB && BeyondRange(b.curve, *rangeB, p.end2.s[0], p.end2.P, slack)))
    {
      out.Fail(over + "a crossing beyond the ranges at " + Num(p.end1.s[0]) + ", " + Num(p.end2.s[0]), 1.0);
      continue;
    }
    // A crossing that the polylines passed by (a curve crossing the other between two of
    // its samples and back): Newton's steps from the answer settle on it, within the
    // tolerance of the answer.
    double s = p.end1.s[0], t = p.end2.s[0], sine = 0.0;
    Vector3D settled;
    if (RefineCrossing(a, b, &s, &t, &sine) && a.curve->Evaluate(s, settled) == Error::No_errors &&
        settled.Distance(p.end1.P) <= tol)
      continue;
    double const gap = p.end1.P.Distance(p.end2.P);
    out.Fail(over + "extra crossing at " + Num(p.end1.P.X()) + ", " + Num(p.end1.P.Y()) + " (its ends " + Num(gap) +
               " apart)",
             std::min(1.0, std::max(gap, tol) / size));
  }
}

Outcome CurveCurveCase(Rng& rng, Input& in)
{
  Outcome out;
  Scene scene;
  double const size = rng.Size();
  CurveCase a, b;
  in << "first";
  bool const made = MakeCurveCase(rng, scene, rng.I(0, 4), size, true, in, &a);
  in << " second";
  if (!made || !MakeCurveCase(rng, scene, rng.I(0, 4), size, true, in, &b))
  {
    out.Fail("the curves could not be made", 1.0);
    return out;
  }
  bool skip = false;
  std::vector<Crossing> const expected = ReferenceCrossings(a, b, &skip);
  // An open curve's end near the other curve makes a crossing at a range end ambiguous.
  for (CurveCase const* c : {&a, &b})
  {
    CurveCase const* other = c == &a ? &b : &a;
    bool const closed = c->kind == 1 || c->kind == 2;
    if (closed)
      continue;
    for (double e : {c->range.Min(), c->range.Max()})
    {
      Vector3D p;
      c->curve->Evaluate(e, p);
      if (SampledCurveDistance(MapOf(other->curve), other->range, p, 400).distance < 1e-4 * size)
        skip = true;
    }
  }
  if (skip)
  {
    out.skipped = true;
    return out;
  }
  JudgeCurveCurve(a, b, expected, nullptr, nullptr, out);
  // A share of the cases asks again with a part of the range of one curve or of both.
  if (rng.P(0.3))
  {
    int const which = rng.I(0, 2);
    Interval subA = a.range, subB = b.range;
    std::vector<double> onA, onB;
    for (Crossing const& x : expected)
      onA.push_back(x.s), onB.push_back(x.t);
    if (which != 1)
    {
      in << " first";
      subA = RandomSubRange(rng, a.range, onA, in);
    }
    if (which != 0)
    {
      in << " second";
      subB = RandomSubRange(rng, b.range, onB, in);
    }
    JudgeCurveCurve(a, b, expected, which != 1 ? &subA : nullptr, which != 0 ? &subB : nullptr, out);
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Curve/surface crossings: the surface's implicit form along the curve (plane, cylinder,
// cone, sphere, torus), OpenCASCADE's intersection for a line and a spline surface.

// The implicit value of the analytic kinds at p (zero on the surface, without its limits)
// and whether p lies within the axial limits of a bounded kind.
double Implicit(SurfaceCase const& c, Vector3D const& p, bool* inside)
{
  Vector3D const r = Sub(p, c.frame.Origin());
  double const z = r.DotProduct(c.frame.ZAxis());
  // The distance from the axis from the radial part itself: |r|^2 - z^2 cancels near the
  // axis (next to a cone's apex at size 1000 by about 1e-5).
  double const rho2 = Sub(r, Scaled(c.frame.ZAxis(), z)).SquaredMagnitude();
  *inside = true;
  switch (c.kind)
  {
  case 0:
    return z;
  case 1:
    *inside = c.box.V().ContainsValue(z);
    return (rho2 - c.radius * c.radius) / c.size;
  case 2:
  {
    double const t = std::tan(c.radius2 * Degree);
    *inside = c.box.V().ContainsValue(z);
    return std::sqrt(rho2) - (c.radius + z * t);
  }
  case 3:
    return (r.SquaredMagnitude() - c.radius * c.radius) / c.size;
  default:
  {
    double const R = c.radius, a = c.radius2;
    // The quartic's zero set holds the whole spindle of a torus with no hole, its inner
    // part too, and its sign does not change where a line along the axis passes a pole:
    // there the distance from the tube circle about (R, 0) is the form.
    if (HasNoHole(c))
      return std::hypot(std::sqrt(rho2) - R, z) - a;
    double const k = r.SquaredMagnitude() + R * R - a * a;
    return (k * k - 4.0 * R * R * rho2) / (c.size * c.size * c.size);
  }
  }
}

// Whether a crossing of the line from a to b at p that OpenCASCADE's intersection did not
// report lies on the spline surface: the surface's nearest point to p lies within tol of
// it, inside the patch, and the line's points a hundred tolerances before and after p lie
// on either side of the surface. `ambiguous` is set where that cannot be judged: a foot on
// the patch's border or a line nearly tangent to the surface there.
bool MissedSplineCrossing(SurfaceCase const& c, Vector3D const& a, Vector3D const& b, Vector3D const& p, double tol,
                          bool* ambiguous)
{
  *ambiguous = false;
  Vector3D const d = Sub(b, a);
  double const length = d.Magnitude();
  if (length <= 0)
    return false;
  Vector3D const L = Vector3D(d.X() / length, d.Y() / length, d.Z() / length);
  // The foot of q on the surface, its parameters and the signed distance along the normal.
  auto side = [&](Vector3D const& q, double* distance, double* sine) {
    GeomAPI_ProjectPointOnSurf projector(gp_Pnt(q.X(), q.Y(), q.Z()), c.occt);
    if (projector.NbPoints() == 0)
      return std::optional<double>();
    double u = 0, v = 0;
    projector.LowerDistanceParameters(u, v);
    if (std::fabs(u) < 1e-6 || std::fabs(u - 1) < 1e-6 || std::fabs(v) < 1e-6 || std::fabs(v - 1) < 1e-6)
      return std::optional<double>();
    gp_Pnt S;
    gp_Vec Su, Sv;
    c.occt->D1(u, v, S, Su, Sv);
    gp_Vec const N = Su.Crossed(Sv);
    if (N.Magnitude() <= 0)
      return std::optional<double>();
    *distance = projector.LowerDistance();
    *sine = std::fabs(N.Dot(gp_Vec(L.X(), L.Y(), L.Z()))) / N.Magnitude();
    return std::optional<double>(gp_Vec(S, gp_Pnt(q.X(), q.Y(), q.Z())).Dot(N) / N.Magnitude());
  };
  try
  {
    double distance = 0, sine = 0, dummy = 0, ignored = 0;
    if (!side(p, &distance, &sine))
    {
      *ambiguous = true;
      return false;
    }
    if (distance > tol)
      return false;
    if (sine < 0.05)
    {
      *ambiguous = true;
      return false;
    }
    double const h = 100.0 * tol;
    std::optional<double> const before = side(Add(p, L, -h), &dummy, &ignored);
    std::optional<double> const after = side(Add(p, L, h), &dummy, &ignored);
    if (!before || !after)
    {
      *ambiguous = true;
      return false;
    }
    return (*before < 0) != (*after < 0);
  }
  catch (Standard_Failure const&)
  {
    *ambiguous = true;
    return false;
  }
}

// A reference crossing of a curve: its point and the curve's parameter there.
struct CurveCrossing
{
  Vector3D p;
  double t = 0.0;
};

// The parameter of a crossing of the line from a to b (over [0, 1]) with the spline
// surface, from OpenCASCADE's surface parameters and its length w along the line, brought
// to the surface by Newton steps on (u, v, t) (a range's end placed at it must lie at the
// crossing well within the library's same-point distance).
double PolishedLineParameter(SurfaceCase const& c, Vector3D const& a, Vector3D const& b, double u, double v, double w)
{
  Vector3D const d = Sub(b, a);
  double t = w / d.Magnitude();
  for (int step = 0; step < 8; ++step)
  {
    gp_Pnt S;
    gp_Vec Su, Sv;
    c.occt->D1(u, v, S, Su, Sv);
    Vector3D const L = Add(a, d, t);
    // Su du + Sv dv - d dt = L - S, by Cramer's rule.
    Vector3D const f(L.X() - S.X(), L.Y() - S.Y(), L.Z() - S.Z());
    Vector3D const su(Su.X(), Su.Y(), Su.Z()), sv(Sv.X(), Sv.Y(), Sv.Z()), back = Scaled(d, -1.0);
    double const det = su.DotProduct(sv.CrossProduct(back));
    if (!(std::fabs(det) > 0.0))
      break;
    double const du = f.DotProduct(sv.CrossProduct(back)) / det;
    double const dv = su.DotProduct(f.CrossProduct(back)) / det;
    double const dt = su.DotProduct(sv.CrossProduct(f)) / det;
    u = std::clamp(u + du, 0.0, 1.0), v = std::clamp(v + dv, 0.0, 1.0), t += dt;
    if (std::fabs(dt) < 1e-16)
      break;
  }
  return t;
}

// Whether the reference crossing `k`, which no answer matched, may stand as one point with
// another reference crossing that one did (`nearest`: each crossing's distance to its
// match). The library takes two crossings within its same-point distance of each other,
// with the curve halfway between them within that distance of the later one, for one point
// and keeps one of them: a line that dips into a sliver of a small surface's outside and
// back crosses it twice less than that apart.
bool MergedWithFoundCrossing(Curve* curve, std::vector<CurveCrossing> const& expected,
                             std::vector<double> const& nearest, std::size_t k, double tol)
{
  double const same = RQ::Tolerance::SamePoint_;
  for (std::size_t j = 0; j < expected.size(); ++j)
  {
    if (j == k || !(nearest[j] <= tol) || expected[j].p.Distance(expected[k].p) > same)
      continue;
    CurveCrossing const& later = expected[j].t > expected[k].t ? expected[j] : expected[k];
    Vector3D halfway;
    if (curve->Evaluate(0.5 * (expected[j].t + expected[k].t), halfway) == Error::No_errors &&
        halfway.Distance(later.p) <= same)
      return true;
  }
  return false;
}

// The library's crossings of the curve over `range` (null: its limits) with the surface,
// judged against the reference crossings of the whole curve: those in the range must be
// found (of two that the library takes for one point, either), those beyond it but at an
// end (within `slack`) may be, and no answer may lie beyond the range. An extra answer on
// a spline surface is judged by its sides; where that is ambiguous the whole curve's case
// is skipped (a range's case just leaves it).
void JudgeCurveSurface(SurfaceCase const& c, Curve* curve, bool spline, Vector3D const& a, Vector3D const& b,
                       std::vector<CurveCrossing> const& reference, Interval const* range, double tol, Outcome& out)
{
  std::string const over =
    range ? "over [" + Num(range->Min()) + ", " + Num(range->Max()) + "]: " : std::string();
  double const slack = std::max(tol, RQ::Tolerance::SamePoint_);
  std::vector<CurveCrossing> expected;
  std::vector<Vector3D> optional;
  // The tube of a torus with no hole whose radii are equal touches the axis at the centre,
  // where the implicit form has no gradient and the reference's crossings there are its
  // rounding: a curve through the centre may be said to meet the surface there, once. The
  // surface is tangent to the axis there, so a curve at a small angle to the axis stays
  // within tol of it along a stretch about the centre (of about tol over the angle), and
  // the touch may lie anywhere along that stretch. About the centre the tube also lies
  // within tol of the axis, along heights up to about sqrt(2 R tol): a curve that passes
  // the axis there within tol comes within tol of the surface without crossing it (a curve
  // at 4.7 degrees to the axis, 1.5e-7 from the centre at tol 1.3e-8, passes the axis
  // 3.9e-10 off it 1.9e-6 above the centre, 2e-10 inside the tube), and a point there on
  // the surface within tol is that touch.
  Vector3D const centre = c.frame.Origin();
  bool const horn = IsHorn(c);
  Interval limits;
  CurveNearest nearCentre;
  if (horn && curve->Inquire_Limits(limits) == Error::No_errors)
    nearCentre = SampledCurveDistance(MapOf(curve), range ? *range : limits, centre, 400, true);
  bool const touch = nearCentre.distance <= tol;
  auto nearAxis = [&](Vector3D const& p) {
    Vector3D const d = Sub(p, centre);
    double const z = d.DotProduct(c.frame.ZAxis());
    return std::sqrt(std::max(0.0, d.SquaredMagnitude() - z * z)) <= tol && std::fabs(HornDistance(c, p)) <= tol;
  };
  auto atCentre = [&](Vector3D const& p, double t) {
    if (!horn)
      return false;
    if (p.Distance(centre) <= tol || nearAxis(p))
      return true;
    if (!touch)
      return false;
    for (int k = 1; k <= 32; ++k)
    {
      Vector3D q;
      if (curve->Evaluate(nearCentre.at + (t - nearCentre.at) * k / 32.0, q) != Error::No_errors ||
          !(std::fabs(HornDistance(c, q)) <= tol))
        return false;
    }
    return true;
  };
  for (CurveCrossing const& x : reference)
    if (atCentre(x.p, x.t))
      continue;
    else if (!range || range->ContainsValue(x.t))
      expected.push_back(x);
    else if (!BeyondRange(curve, *range, x.t, x.p, slack))
      optional.push_back(x.p);
  RQ::Array<IsectProjPoint> points;
  Error const error = c.surface->Intersect_Curve(curve, nullptr, range, &points);
  if (error != Error::No_errors)
    out.Fail(over + "error " + std::to_string(static_cast<int>(error.ToValue())), 1.0);
  std::vector<bool> used(static_cast<std::size_t>(points.Size()), false);
  std::vector<double> nearest(expected.size(), 1e300);
  for (std::size_t k = 0; k < expected.size(); ++k)
  {
    int match = -1;
    for (int i = 0; i < points.Size(); ++i)
    {
      double const d = points[i].end2.P.Distance(expected[k].p);
      if (d < nearest[k] && !used[static_cast<std::size_t>(i)])
        nearest[k] = d, match = i;
    }
    if (match >= 0 && nearest[k] <= tol)
      used[static_cast<std::size_t>(match)] = true;
  }
  for (std::size_t k = 0; k < expected.size(); ++k)
    if (nearest[k] > tol && !MergedWithFoundCrossing(curve, expected, nearest, k, tol))
    {
      Vector3D const& x = expected[k].p;
      out.Fail(over + "lost the crossing at " + Num(x.X()) + ", " + Num(x.Y()) + ", " + Num(x.Z()) +
                 " (nearest answer " + Num(nearest[k]) + ")",
               std::min(1.0, nearest[k] / c.size));
    }
  for (int i = 0; i < points.Size() && horn; ++i)
    if (!used[static_cast<std::size_t>(i)] && atCentre(points[i].end2.P, points[i].end2.s[0]))
    {
      used[static_cast<std::size_t>(i)] = true;
      break;
    }
  for (Vector3D const& x : optional)
    for (int i = 0; i < points.Size(); ++i)
      if (!used[static_cast<std::size_t>(i)] && points[i].end2.P.Distance(x) <= tol)
      {
        used[static_cast<std::size_t>(i)] = true;
        break;
      }
  for (int i = 0; i < points.Size(); ++i)
    if (!used[static_cast<std::size_t>(i)])
    {
      Vector3D const& p = points[i].end2.P;
      if (range && BeyondRange(curve, *range, points[i].end2.s[0], p, slack))
      {
        out.Fail(over + "a crossing beyond the range at t = " + Num(points[i].end2.s[0]), 1.0);
        continue;
      }
      // OpenCASCADE's intersection misses a crossing now and then (about a patch's
      // border): a crossing it did not report is judged by the surface's nearest point and
      // the line's side of the surface on either side of it.
      if (spline)
      {
        bool ambiguous = false;
        if (MissedSplineCrossing(c, a, b, p, tol, &ambiguous))
          continue;
        // An earlier fault stands; else the case is skipped as the reference's own
        // ambiguous crossings are.
        if (ambiguous && !out.failed)
        {
          if (!range)
            out.skipped = true;
          return;
        }
      }
      out.Fail(over + "extra crossing at " + Num(p.X()) + ", " + Num(p.Y()) + ", " + Num(p.Z()), 1.0);
    }
}

// The crossings of a curve with an analytic case (its implicit form along the curve, at
// even samples, every knot and the parameters `extra`); whether they are ambiguous (a
// crossing near a bounded kind's rim or nearly tangent, or a curve end on the surface).
// With apexIsPoint a cone's lower limit at its apex is a point and no rim.
bool AnalyticCrossings(SurfaceCase const& c, Curve* curve, Interval const& range, std::vector<double> const& joints,
                       std::vector<double> const& extra, std::vector<CurveCrossing>& expected, bool apexIsPoint = false)
{
  int const kind = c.kind;
  double const size = c.size;
  bool skip = false;
  // Even samples and every knot: a curve that dips through the surface and back about a
  // kink crosses it twice within one even step.
  int const n = 4000;
  std::vector<double> samples;
  for (int i = 1; i <= n; ++i)
    samples.push_back(range.Interpolate(static_cast<double>(i) / n));
  for (double k : joints)
    if (k > range.Min() && k < range.Max())
      samples.push_back(k);
  for (double e : extra)
    if (e > range.Min() && e < range.Max())
      samples.push_back(e);
  std::sort(samples.begin(), samples.end());
  samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
  auto value = [&](double t, bool* inside, Vector3D* p) {
    curve->Evaluate(t, *p);
    return Implicit(c, *p, inside);
  };
  // The crossing in [lo, hi], across which the implicit form changes sign (flo at lo).
  auto crossing = [&](double lo, double hi, double flo) {
    for (int it = 0; it < 200 && hi - lo > 1e-16 * (1 + std::fabs(hi)); ++it)
    {
      double const m = 0.5 * (lo + hi);
      bool im = false;
      Vector3D pm;
      double const fm = value(m, &im, &pm);
      if ((fm < 0) == (flo < 0))
        lo = m, flo = fm;
      else
        hi = m;
    }
    Vector3D p;
    bool inside = false;
    value(0.5 * (lo + hi), &inside, &p);
    // The crossing's angle: the implicit gradient by differences against the tangent.
    Vector3D P, T;
    curve->Evaluate_Derivative(0.5 * (lo + hi), P, T);
    double const h = 1e-6 * size;
    Vector3D grad;
    for (int k = 0; k < 3; ++k)
    {
      Vector3D e(k == 0 ? h : 0, k == 1 ? h : 0, k == 2 ? h : 0);
      bool dummy = false;
      grad[k] = (Implicit(c, Add(p, e), &dummy) - Implicit(c, Sub(p, e), &dummy)) / (2 * h);
    }
    double const sine = std::fabs(grad.DotProduct(T)) / (grad.Magnitude() * T.Magnitude() + 1e-300);
    // Near a bounded kind's rim, or nearly tangent, or on a cone's apex: ambiguous.
    bool nearRim = false;
    if (kind == 1 || kind == 2)
    {
      double const z = Sub(p, c.frame.Origin()).DotProduct(c.frame.ZAxis());
      nearRim = (std::fabs(z - c.box.V().Min()) < 1e-5 * size && !apexIsPoint) ||
                std::fabs(z - c.box.V().Max()) < 1e-5 * size;
    }
    if (sine < 0.05 || !std::isfinite(sine) || nearRim)
      skip = true;
    bool known = false;
    for (CurveCrossing const& k : expected)
      known = known || k.p.Distance(p) < 1e-9 * size;
    // A crossing at the apex lies on the limit within rounding.
    if (apexIsPoint && kind == 2 &&
        std::fabs(Sub(p, c.frame.Origin()).DotProduct(c.frame.ZAxis()) - c.box.V().Min()) < 1e-9 * size)
      inside = true;
    if (inside && !known)
      expected.push_back({p, 0.5 * (lo + hi)});
  };
  std::vector<double> ts{range.Min()}, fs;
  ts.insert(ts.end(), samples.begin(), samples.end());
  for (double const t : ts)
  {
    Vector3D p;
    bool inside = false;
    fs.push_back(value(t, &inside, &p));
  }
  for (std::size_t i = 1; i < ts.size(); ++i)
  {
    if ((fs[i - 1] < 0) != (fs[i] < 0))
      crossing(ts[i - 1], ts[i], fs[i - 1]);
    // A curve that dips through the surface and back within one step (nearly tangent)
    // leaves the samples about the dip on one side: where a sample lies nearer the surface
    // than both neighbours, the implicit form's extreme between them is sought, and a
    // change of sign there gives the two crossings.
    if (i + 1 < ts.size() && (fs[i - 1] < 0) == (fs[i] < 0) && (fs[i] < 0) == (fs[i + 1] < 0) &&
        std::fabs(fs[i]) < std::fabs(fs[i - 1]) && std::fabs(fs[i]) <= std::fabs(fs[i + 1]))
    {
      double const side = fs[i] < 0 ? -1.0 : 1.0;
      auto toward = [&](double t) {
        Vector3D p;
        bool inside = false;
        return side * value(t, &inside, &p);
      };
      // Golden-section search for the least of side * f over [ts[i - 1], ts[i + 1]].
      double const g = 0.5 * (std::sqrt(5.0) - 1.0);
      double lo = ts[i - 1], hi = ts[i + 1];
      double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
      double f1 = toward(x1), f2 = toward(x2);
      for (int it = 0; it < 120 && hi - lo > 1e-16 * (1 + std::fabs(hi)); ++it)
        if (f1 < f2)
          hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = toward(x1);
        else
          lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = toward(x2);
      double const tm = f1 < f2 ? x1 : x2;
      if (std::min(f1, f2) < 0)
      {
        crossing(ts[i - 1], tm, fs[i - 1]);
        crossing(tm, ts[i + 1], -fs[i + 1]);
      }
    }
  }
  // A curve end on the surface is ambiguous.
  for (double e : {range.Min(), range.Max()})
  {
    Vector3D p;
    bool inside = false;
    double const f = value(e, &inside, &p);
    if (std::fabs(f) < 1e-6)
      skip = true;
  }
  return skip;
}

// The point where an analytic case's parameterisation collapses and through or next to
// which its near-point curves pass, and the axis there: a sphere's pole, a cone's apex
// where its limits reach it, a pole of a torus with no hole (not the horn torus's centre,
// which the surface only touches); false for the other kinds.
bool SingularPointOf(SurfaceCase const& c, bool north, Vector3D* point)
{
  Vector3D const o = c.frame.Origin(), Z = c.frame.ZAxis();
  if (c.kind == 3)
  {
    *point = Add(o, Z, north ? c.radius : -c.radius);
    return true;
  }
  if (HasNoHole(c))
  {
    *point = Add(o, Z, north ? PoleHeight(c) : -PoleHeight(c));
    return c.radius2 > c.radius;
  }
  if (c.kind != 2)
    return false;
  double const apex = -c.radius / std::tan(c.radius2 * Degree);
  if (!(std::fabs(c.box.V().Min() - apex) <= 1e-12 * c.size))
    return false;
  *point = Add(o, Z, apex);
  return true;
}

// A curve through or next to the case's singular point (shifted across the curve by 0 to
// 1e-4): a line, or a cubic Bezier or B-spline curve through the point at its middle with
// the line's direction there, crossing a sphere at its pole at more than about 6 degrees,
// heading into the opening of a cone or of a pole of a torus with no hole, and at 0.1 to 5
// degrees from the axis through the centre of a horn torus (which the surface touches
// there and crosses twice more, 2 R sin(beta) from it); judged against the implicit form
// with samples refined about the point. A query whose crossings are ambiguous is not
// judged.
void NearSingularPointQuery(Rng& rng, Input& in, Scene& scene, SurfaceCase const& c, Vector3D const& point,
                            Outcome& out)
{
  Vector3D const Z = c.frame.ZAxis();
  double const size = c.size;
  Vector3D d;
  if (c.kind == 3)
    do
      d = rng.Dir();
    while (std::fabs(d.DotProduct(Z)) < 0.1);
  else
  {
    // Within 0.8 of the semi-angle from the axis, either way along it: the cone's, or at a
    // pole of a torus with no hole that of the cone of its tube's tangents there, which
    // opens away from the centre (the surface rises from the pole to its top).
    Vector3D e = rng.Dir();
    e = Add(e, Z, -e.DotProduct(Z));
    e.Normalize();
    bool const horn = IsHorn(c);
    double const semi = c.kind == 2 ? c.radius2 : std::atan2(PoleHeight(c), c.radius) / Degree;
    double const beta = (horn ? rng.U(0.1, 5.0) : rng.U(0.0, 0.8 * semi)) * Degree;
    d = Add(Scaled(Z, std::cos(beta)), e, std::sin(beta));
    if (rng.P(0.5))
      d = Scaled(d, -1.0);
  }
  double const shifts[] = {0.0, 1e-9, 1e-7, 1e-6, 1e-4};
  double const off = shifts[rng.I(0, 4)] * rng.U(0.5, 2.0);
  Vector3D across = rng.Dir();
  across = Add(across, d, -across.DotProduct(d));
  across.Normalize();
  Vector3D const q = Add(point, across, off);
  in << " near point " << point << " off " << off;
  Curve* curve = nullptr;
  Interval range(0.0, 1.0);
  double middle = 0.0;
  std::vector<double> joints;
  Vector3D a, b;
  if (rng.P(0.5))
  {
    double const before = size * rng.U(0.3, 2.0), after = size * rng.U(0.3, 2.0);
    a = Add(q, d, -before), b = Add(q, d, after);
    in << " line from " << a << " to " << b;
    RQ::Line* line = nullptr;
    if (RQ::Line::Create(a, Sub(b, a), range, &line) != Error::No_errors)
    {
      out.Fail("near point: the line could not be made", 1.0);
      return;
    }
    curve = scene.Hold(line);
    middle = before / (before + after);
  }
  else
  {
    // C(1/2) = (c0 + 3 c1 + 3 c2 + c3) / 8 = q and C'(1/2) = 3/4 (c3 + c2 - c1 - c0) = 3 L d:
    // c0 and c1 drawn, c2 and c3 solved for.
    double const L = size * rng.U(0.5, 1.5);
    SplineCurveData data;
    data.bezier = rng.P(0.5);
    data.knots = data.bezier ? std::vector<double>{0.0, 1.0} : std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1};
    Vector3D const c0 = Add(Add(q, d, -1.5 * L), rng.Box(0.3 * L));
    Vector3D const c1 = Add(Add(q, d, -0.5 * L), rng.Box(0.3 * L));
    Vector3D const sum = Add(Add(Scaled(q, 8.0), c0, -1.0), c1, -3.0);           // 3 c2 + c3
    Vector3D const difference = Add(Add(Scaled(d, 4.0 * L), c1, 1.0), c0, 1.0);  // c2 + c3
    Vector3D const c2 = Scaled(Sub(sum, difference), 0.5);
    Vector3D const c3 = Sub(difference, c2);
    data.points = {c0, c1, c2, c3};
    WriteSpline(in, data);
    curve = scene.Hold(MakeCurve(data));
    if (!curve || curve->Inquire_Limits(range) != Error::No_errors)
    {
      out.Fail("near point: the curve could not be made", 1.0);
      return;
    }
    middle = range.Interpolate(0.5);
  }
  // Samples refined about the point: two crossings next to it can lie within one even step.
  std::vector<double> extra;
  for (double step = 1e-12; step < 1e-2; step *= 1.25)
    for (double sign : {-1.0, 1.0})
      extra.push_back(middle + sign * step * range.Width());
  extra.push_back(middle);
  std::vector<CurveCrossing> found;
  if (AnalyticCrossings(c, curve, range, joints, extra, found, true))
    return;
  // Sign changes closer together than the tolerance are one crossing (the implicit form's
  // rounding next to a cone's axis changes its sign more than once at the apex).
  double const tol = 1e-6 * std::max(size, 1e-3);
  std::vector<CurveCrossing> expected;
  for (CurveCrossing const& x : found)
    if (expected.empty() || expected.back().p.Distance(x.p) > tol)
      expected.push_back(x);
  Outcome near;
  JudgeCurveSurface(c, curve, false, a, b, expected, nullptr, tol, near);
  if (near.failed)
    out.Fail("near point: " + near.why, near.excess);
}

Outcome CurveSurfaceOn(Rng& rng, Input& in, bool noHole)
{
  Outcome out;
  Scene scene;
  double const size = rng.Size();
  int const kinds[] = {0, 1, 2, 3, 3, 4, 7, 8};
  int const kind = noHole ? 4 : kinds[rng.I(0, 7)];
  SurfaceCase c;
  if (!MakeSurfaceCase(rng, scene, kind, size, in, &c, noHole))
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  bool const spline = kind >= 7;
  // The curve: a line through the case (through a pole, along or across the axis, through
  // the seam now and then), or a B-spline curve for the analytic kinds.
  Curve* curve = nullptr;
  Interval range(0.0, 1.0);
  std::vector<double> joints;  // a spline curve's knots: its kinks lie there
  Vector3D a, b;
  int const mode = spline ? rng.I(0, 1) : rng.I(0, 4);
  if (mode <= 3)
  {
    Vector3D const o = c.frame.Origin(), Z = c.frame.ZAxis();
    if (mode == 0 || spline)
      a = Add(c.centre, rng.Box(2.0 * size)), b = Add(c.centre, rng.Box(2.0 * size));
    else if (mode == 1 && kind == 3)
    {
      // Through a pole, to a point about the sphere.
      a = Add(o, Z, rng.P(0.5) ? c.radius : -c.radius);
      b = Add(o, rng.Box(c.radius));
      Vector3D const d = Sub(a, b);
      b = Add(a, d, -1.5);
      a = Add(a, d, 0.5 + rng.U(0.0, 1.0));
      std::swap(a, b);
    }
    else if (mode == 2)
    {
      // Along the axis, offset a little or not at all.
      Vector3D const off = rng.P(0.5) ? Vector3D(0, 0, 0) : rng.Box(0.3 * size);
      a = Add(Add(o, off), Z, -3.0 * size), b = Add(Add(o, off), Z, 3.0 * size);
    }
    else
    {
      // Through the seam half-plane u = 0 of the frame.
      Vector3D const X = c.frame.XAxis();
      Vector3D const p = Add(Add(o, X, size * rng.U(0.1, 2.0)), Z, size * rng.U(-1.0, 1.0));
      Vector3D const d = rng.Dir();
      a = Add(p, d, -3.0 * size), b = Add(p, d, 3.0 * size);
    }
    in << " line from " << a << " to " << b;
    RQ::Line* line = nullptr;
    if (RQ::Line::Create(a, Sub(b, a), range, &line) != Error::No_errors)
    {
      out.Fail("the line could not be made", 1.0);
      return out;
    }
    curve = scene.Hold(line);
  }
  else
  {
    SplineCurveData d = RandomCurveData(rng, rng.P(0.5), c.centre, 2.0 * size, false);
    WriteSpline(in, d);
    curve = scene.Hold(MakeCurve(d));
    if (!curve || curve->Inquire_Limits(range) != Error::No_errors)
    {
      out.Fail("the curve could not be made", 1.0);
      return out;
    }
    joints = d.knots;
  }

  // The reference crossings.
  std::vector<CurveCrossing> expected;
  bool skip = false;
  if (spline)
  {
    try
    {
      Handle(Geom_Line) line = new Geom_Line(gp_Lin(gp_Pnt(a.X(), a.Y(), a.Z()), gp_Dir(b.X() - a.X(), b.Y() - a.Y(), b.Z() - a.Z())));
      GeomAPI_IntCS inter(line, c.occt);
      if (!inter.IsDone())
        skip = true;
      else
      {
        double const length = a.Distance(b);
        for (int i = 1; i <= inter.NbPoints(); ++i)
        {
          double u = 0, v = 0, w = 0;
          inter.Parameters(i, u, v, w);
          if (w < -1e-9 * length || w > length * (1 + 1e-9))
            continue;
          Vector3D const p = FromGp(inter.Point(i));
          gp_Pnt S;
          gp_Vec Su, Sv;
          c.occt->D1(u, v, S, Su, Sv);
          gp_Vec const N = Su.Crossed(Sv);
          gp_Dir const L(b.X() - a.X(), b.Y() - a.Y(), b.Z() - a.Z());
          if (N.Magnitude() <= 0 || std::fabs(N.Dot(gp_Vec(L))) / N.Magnitude() < 0.05)
            skip = true;
          // Crossings on the patch's border are ambiguous.
          if (std::fabs(u) < 1e-6 || std::fabs(u - 1) < 1e-6 || std::fabs(v) < 1e-6 || std::fabs(v - 1) < 1e-6)
            skip = true;
          bool known = false;
          for (CurveCrossing const& k : expected)
            known = known || k.p.Distance(p) < 1e-9 * size;
          if (!known)
            expected.push_back({p, PolishedLineParameter(c, a, b, u, v, w)});
        }
      }
    }
    catch (Standard_Failure const&)
    {
      skip = true;
    }
  }
  else
  {
    skip = AnalyticCrossings(c, curve, range, joints, {}, expected);
  }
  if (skip)
  {
    out.skipped = true;
    return out;
  }
  double const tol = 1e-6 * std::max(size, 1e-3);
  JudgeCurveSurface(c, curve, spline, a, b, expected, nullptr, tol, out);
  if (out.skipped)
    return out;
  // A share of the cases asks again with a part of the curve's range.
  if (rng.P(0.3))
  {
    std::vector<double> parameters;
    for (CurveCrossing const& x : expected)
      parameters.push_back(x.t);
    Interval const sub = RandomSubRange(rng, range, parameters, in);
    JudgeCurveSurface(c, curve, spline, a, b, expected, &sub, tol, out);
  }
  // Half the sphere, apex cone and no-hole torus cases ask again with a curve through or
  // next to a pole or the apex (drawn after the case's own draws, which it leaves as they
  // were).
  Vector3D point;
  if ((kind == 2 || kind == 3 || HasNoHole(c)) && rng.P(0.5) && SingularPointOf(c, rng.P(0.5), &point))
    NearSingularPointQuery(rng, in, scene, c, point, out);
  // A horn torus's cases ask again with a curve through or next to its centre (after all
  // of the case's draws above).
  if (IsHorn(c))
    NearSingularPointQuery(rng, in, scene, c, c.frame.Origin(), out);
  return out;
}

// ---------------------------------------------------------------------------------------
// Surface/surface intersection: the zero set of a plane's or a sphere's implicit form over
// the first surface's parameter grid; each reference point must lie near a curve of the
// answer, and each curve of the answer on both surfaces.

// The second surface of an intersection: a plane, a sphere, or (with `analytic`) any of
// the rotational kinds of a case, each by its signed distance.
// A B-spline or Bezier sheet that is the graph of a function over a square of side L in a
// frame: its control points stand over the Greville abscissae of its knots (times L), so
// that its point at (u, v) lies over (L u, L v) and its height is h(L u, L v). The library
// sees a general sheet; the reference has its implicit form z - h(x, y), with h evaluated
// by OpenCASCADE.
struct GraphSheet
{
  Vector3D o, e1, e2, e3;  // the frame: origin, the square's sides, the heights' direction
  double L = 1.0;
  Handle(Geom_BSplineSurface) occt;
  // The first-order signed distance (z - h) / |grad(z - h)|, h clamped to the square.
  double Value(Vector3D const& p) const
  {
    Vector3D const d = Sub(p, o);
    double const u = std::max(0.0, std::min(1.0, d.DotProduct(e1) / L));
    double const v = std::max(0.0, std::min(1.0, d.DotProduct(e2) / L));
    gp_Pnt P;
    gp_Vec du, dv;
    occt->D1(u, v, P, du, dv);
    Vector3D const S(P.X(), P.Y(), P.Z());
    double const h = Sub(S, o).DotProduct(e3);
    double const hx = Vector3D(du.X(), du.Y(), du.Z()).DotProduct(e3) / L;
    double const hy = Vector3D(dv.X(), dv.Y(), dv.Z()).DotProduct(e3) / L;
    return (d.DotProduct(e3) - h) / std::sqrt(1.0 + hx * hx + hy * hy);
  }
  // How far p lies beyond the square, across the heights' direction (0 over it).
  double Outside(Vector3D const& p) const
  {
    Vector3D const d = Sub(p, o);
    double const x = d.DotProduct(e1), y = d.DotProduct(e2);
    return std::max({0.0, -x, x - L, -y, y - L});
  }
  // How far p lies inside the square, across the heights' direction (negative outside).
  double Inside(Vector3D const& p) const
  {
    Vector3D const d = Sub(p, o);
    double const x = d.DotProduct(e1), y = d.DotProduct(e2);
    return std::min({x, L - x, y, L - y});
  }
};

struct SecondSurface
{
  bool sphere = false;
  Vector3D o, n;  // plane: a point and the unit normal; sphere: the centre
  double r = 0.0;
  SurfaceCase const* analytic = nullptr;
  GraphSheet const* graph = nullptr;
  double Value(Vector3D const& p) const
  {
    if (graph)
      return graph->Value(p);
    if (analytic)
      return AnalyticDistance(*analytic, p);
    Vector3D const d = Sub(p, o);
    return sphere ? d.Magnitude() - r : d.DotProduct(n);
  }
  Vector3D Gradient(Vector3D const& p) const
  {
    if (analytic || graph)
    {
      double const h = 1e-6 * (graph ? graph->L : analytic->size);
      Vector3D g(0, 0, 0);
      for (int axis = 0; axis < 3; ++axis)
      {
        Vector3D a = p, b = p;
        a[axis] += h;
        b[axis] -= h;
        g[axis] = (Value(a) - Value(b)) / (2.0 * h);
      }
      double const m = g.Magnitude();
      return m > 0 ? Scaled(g, 1.0 / m) : g;
    }
    if (!sphere)
      return n;
    Vector3D d = Sub(p, o);
    double const m = d.Magnitude();
    return m > 0 ? Scaled(d, 1.0 / m) : n;
  }
  // How far p lies beyond the axial limits of a bounded kind along its axis (0 within).
  double Outside(Vector3D const& p) const
  {
    if (graph)
      return graph->Outside(p);
    if (!analytic || (analytic->kind != 1 && analytic->kind != 2))
      return 0.0;
    double const z = Sub(p, analytic->frame.Origin()).DotProduct(analytic->frame.ZAxis());
    Interval const& v = analytic->box.V();
    return std::max({0.0, v.Min() - z, z - v.Max()});
  }
  // How far p lies inside the limits of a bounded kind (negative beyond them), along the
  // axis of a bounded analytic kind; unbounded kinds have none.
  double Inside(Vector3D const& p) const
  {
    if (graph)
      return graph->Inside(p);
    if (!analytic || (analytic->kind != 1 && analytic->kind != 2))
      return RQ::Tolerance::Infinity;
    double const z = Sub(p, analytic->frame.Origin()).DotProduct(analytic->frame.ZAxis());
    Interval const& v = analytic->box.V();
    return std::min(z - v.Min(), v.Max() - z);
  }
  // The signed distance of p from a cylinder, a cone (its nappe of the limits), a sphere or
  // a torus of a case, without the axial limits.
  static double AnalyticDistance(SurfaceCase const& c, Vector3D const& p)
  {
    Vector3D const d = Sub(p, c.frame.Origin());
    double const z = d.DotProduct(c.frame.ZAxis());
    double const rho = std::sqrt(std::max(0.0, d.SquaredMagnitude() - z * z));
    switch (c.kind)
    {
    case 1:
      return rho - c.radius;
    case 2:
    {
      double const a = c.radius2 * Degree;
      return (rho - (c.radius + z * std::tan(a))) * std::cos(a);
    }
    case 3:
      return d.Magnitude() - c.radius;
    default:
      return std::hypot(rho - c.radius, z) - c.radius2;
    }
  }
};

// Deletes the entities of an answer's list when the judging of it ends.
template <class T>
struct DeletesEntities
{
  RQ::EntityList<T>& list;
  ~DeletesEntities()
  {
    for (int i = 0; i < list.Size(); ++i)
      list[i]->Delete();
  }
};

// The distance of p from a curve over its limits, from 401 samples refined at their minima
// and between them.
double DistanceToCurve(Curve const* curve, Vector3D const& p)
{
  Interval range;
  if (curve->Inquire_Limits(range) != Error::No_errors)
    return 1e300;
  // The curves have corners where a surface has creases.
  return SampledCurveDistance(MapOf(curve), range, p, 400, true).distance;
}

// The points of a reference curve that no curve of an answer comes near: how many of how
// many, the first and the farthest, reported as one failure.
struct LostPoints
{
  std::size_t lost = 0, checked = 0;
  double farthest = 0.0;
  Vector3D first;
  IntervalVector3D box;  // the lost points' box

  void Count(Vector3D const& p, double nearest, double cover)
  {
    ++checked;
    if (nearest <= cover)
      return;
    if (lost == 0)
      first = p;
    ++lost;
    farthest = std::max(farthest, nearest);
    if (lost == 1)
      box = IntervalVector3D(p);
    else
      box.Unite(p);
  }

  // The lost points all lie within the same-point distance of one another: a loop that
  // small is one point to the library, below what its curves resolve, and a point where
  // two surfaces meet is no curve of their intersection (a touch is answered with none).
  bool LostWithinSamePoint() const
  {
    return box.Max().Distance(box.Min()) <= RQ::Tolerance::SamePoint_;
  }

  // Fails the case where points were lost, but for a loop below the same-point distance,
  // whatever the answer's status.
  void Report(std::string const& prefix, std::string const& what, int curves, Error error, double size,
              Outcome& out) const
  {
    if (lost == 0 || LostWithinSamePoint())
      return;
    out.Fail(prefix + std::to_string(lost) + " of " + std::to_string(checked) + " " + what +
               " lie off every curve (first at " + Num(first.X()) + ", " + Num(first.Y()) + ", " + Num(first.Z()) +
               ", up to " + Num(std::min(farthest, 1e300)) + "; " + std::to_string(curves) + " curves, status " +
               std::to_string(static_cast<int>(error.ToValue())) + ")",
             std::min(1.0, farthest / size));
  }
};

// Whether p lies beside the axis of a horn torus `horn` near its centre where the true curve
// is as ill-conditioned as at a tangency. Within `gauge` of the axis (at heights below the
// major radius R): the tube itself lies within that distance of the axis there (along
// heights up to about sqrt(2 R gauge) from the centre), and a surface through p passes the
// axis within the tolerance and meets the tube, at the tolerance, anywhere along that
// stretch. And on the tube's inner half within R / 4 of the centre, where the tube's circle
// about the axis, drawn in by `gauge`, no longer reaches the partner, `partnerAt` (its
// signed distance at a point, NaN where it is not known) at the axis point of p's height: a
// partner crossing the axis where the tube lies a few tolerances from it cuts the tube in a
// loop round the axis a few tolerances across, which the tube drawn in by the tolerance no
// longer meets, so that an answer within the tolerance may hold the loop or not, whatever
// the sine of the surfaces' crossing (a cone crossing the axis at 45 degrees 4.1e-3 from the
// centre, the tube 1e-5 from the axis there and the tolerance 1e-5, was answered without
// its loop 2.6e-5 across).
template <class PartnerAt>
bool BesideHornAxis(SurfaceCase const& horn, Vector3D const& p, double gauge, PartnerAt const& partnerAt)
{
  if (!IsHorn(horn))
    return false;
  Vector3D const d = Sub(p, horn.frame.Origin());
  double const z = d.DotProduct(horn.frame.ZAxis());
  double const rho = Sub(d, Scaled(horn.frame.ZAxis(), z)).Magnitude();
  if (rho <= gauge && std::fabs(z) < horn.radius)
    return true;
  return std::fabs(z) < 0.25 * horn.radius && rho < horn.radius &&
         rho <= gauge + std::fabs(partnerAt(Add(horn.frame.Origin(), horn.frame.ZAxis(), z)));
}

// Why a surface/surface case whose every crossing of the grid was left out is skipped:
// crossings without a normal (a pole, an apex), or the surfaces crossing nearly tangent,
// by the largest sine of their normals there.
std::string SurfaceSurfaceSkipReason(bool withoutNormal, double largestSine, bool alongHornAxis = false)
{
  if (alongHornAxis && largestSine == 0.0)
    return withoutNormal ? "every crossing without a normal or along a horn torus's axis"
                         : "every crossing along a horn torus's axis";
  if (withoutNormal && largestSine == 0.0)
    return "every crossing without a normal";
  std::string const sine = largestSine < 0.01   ? "below 0.01"
                           : largestSine < 0.03 ? "0.01 to 0.03"
                           : largestSine < 0.05 ? "0.03 to 0.05"
                                                : "0.05 to 0.1";
  return std::string("every crossing nearly tangent, largest sine ") + sine +
         (withoutNormal ? ", some without a normal" : "");
}

// Whether the zero set of `second` crosses the side of the box from the corner at (u, v)
// along the parameter dir, within `near` of the corner point C: on the stretch of the side
// from the corner to its first cell of the grid, bisected.
bool CrossesSideNearCorner(SurfaceCase const& c, SecondSurface const& second, Vector2D const& corner, int dir,
                           double cell, Vector3D const& C, double near)
{
  Vector2D far = corner;
  far[dir] += corner[dir] == c.box[dir].Min() ? cell : -cell;
  Vector3D P;
  c.surface->Evaluate(far, P);
  double const g0 = second.Value(C), g1 = second.Value(P);
  if (g0 == 0.0)
    return true;
  if ((g0 < 0) == (g1 < 0))
    return false;
  double lo = 0, hi = 1;
  for (int it = 0; it < 60; ++it)
  {
    double const m = 0.5 * (lo + hi);
    Vector2D uv = corner;
    uv[dir] += m * (far[dir] - corner[dir]);
    c.surface->Evaluate(uv, P);
    if ((second.Value(P) < 0) == (g0 < 0))
      lo = m;
    else
      hi = m;
  }
  return P.Distance(C) <= near;
}

// Whether the reference point S lies within the same-point distance of a corner of the
// box whose two sides the zero set both crosses within that distance of it (neither side
// a seam, where the curve would go on across): the stretch of curve inside the box there
// is no longer than about twice that distance, and its ends, the crossings of the two
// sides, are one point to the library, which answers no curve for it. Such a point is left
// out of the reference.
bool OnAStretchThroughACorner(SurfaceCase const& c, SecondSurface const& second, Vector3D const& S, int n)
{
  double const near = RQ::Tolerance::SamePoint_;
  IntervalVector2D const& box = c.box;
  for (double u : {box.U().Min(), box.U().Max()})
    for (double v : {box.V().Min(), box.V().Max()})
    {
      Vector2D const corner(u, v);
      Vector3D C;
      c.surface->Evaluate(corner, C);
      if (C.Distance(S) > near)
        continue;
      bool through = true;
      for (int dir = 0; dir < 2 && through; ++dir)
      {
        // The opposite side in dir at the same point: a seam when it is the same 3-D point.
        Vector2D opposite = corner;
        opposite[dir] = corner[dir] == box[dir].Min() ? box[dir].Max() : box[dir].Min();
        Vector3D O;
        c.surface->Evaluate(opposite, O);
        through = O.Distance(C) > near && CrossesSideNearCorner(c, second, corner, dir, box[dir].Width() / n, C, near);
      }
      if (through)
        return true;
    }
  return false;
}

// How far the zero set of `second` runs from the reference point at uv, along the
// direction `sense` of its tangent, before it leaves the box or the second surface's
// limits: followed in steps of a sixteenth of `reach`, each brought back onto the zero set,
// and given up at `reach`.
double StretchInsideLimits(SurfaceCase const& c, SecondSurface const& second, Vector2D uv, double sense, double reach)
{
  int const steps = 16;
  double const h = reach / steps;
  Vector3D previous(0, 0, 0);
  for (int k = 1; k <= steps; ++k)
  {
    Vector3D S, Su, Sv;
    if (c.surface->Evaluate_Partials(uv, S, Su, Sv) != Error::No_errors)
      return reach;
    Vector3D T;
    T = Su.CrossProduct(Sv).CrossProduct(second.Gradient(S));
    double const m = T.Magnitude();
    if (!(m > 0))
      return reach;
    T = Scaled(T, (k == 1 ? sense : (T.DotProduct(previous) < 0 ? -1.0 : 1.0)) * h / m);
    previous = T;
    // The step in parameters whose image is nearest T, by the normal equations.
    double const a = Su.DotProduct(Su), b = Su.DotProduct(Sv), d = Sv.DotProduct(Sv);
    double const tu = T.DotProduct(Su), tv = T.DotProduct(Sv), det = a * d - b * b;
    if (!(det > 0))
      return reach;
    uv[0] += (d * tu - b * tv) / det;
    uv[1] += (a * tv - b * tu) / det;
    Vector3D P;
    for (int it = 0; it < 4; ++it)
    {
      if (!c.box.U().ContainsValue(uv[0]) || !c.box.V().ContainsValue(uv[1]))
        return k * h;
      if (c.surface->Evaluate_Partials(uv, P, Su, Sv) != Error::No_errors)
        return reach;
      Vector3D const G = second.Gradient(P);
      double const gu = G.DotProduct(Su), gv = G.DotProduct(Sv), g2 = gu * gu + gv * gv;
      if (!(g2 > 0))
        return reach;
      double const value = second.Value(P);
      uv[0] -= value * gu / g2;
      uv[1] -= value * gv / g2;
    }
    if (!c.box.U().ContainsValue(uv[0]) || !c.box.V().ContainsValue(uv[1]))
      return k * h;
    c.surface->Evaluate(uv, P);
    if (second.Outside(P) > 0.0)
      return k * h;
  }
  return reach;
}

// Whether the stretch of the zero set through the reference point at uv that lies inside
// both the box and the second surface's limits is no longer than the same-point distance:
// where the curve clips a corner that a side of the box and a limit of the second surface
// make, its two ends are one point to the library, which answers no curve for it. Such a
// point is left out of the reference.
bool OnAStretchThroughALimit(SurfaceCase const& c, SecondSurface const& second, Vector2D const& uv, Vector3D const& S)
{
  double const near = RQ::Tolerance::SamePoint_;
  if (second.Inside(S) > near)
    return false;
  double const ahead = StretchInsideLimits(c, second, uv, 1.0, 2.0 * near);
  return ahead <= near && ahead + StretchInsideLimits(c, second, uv, -1.0, 2.0 * near) <= near;
}

// Judges the intersection of the case's surface with the other one (the plane or the
// sphere `second`) against the zero set of second's implicit form over the surface's grid.
// With `closed` each end of a curve must meet an end of a curve or lie on a side of the
// surface's box: a branch does not end inside the surface. With `otherFirst` the other
// surface is the first operand of the intersection.
void JudgeSurfaceSurface(SurfaceCase const& c, SecondSurface const& second, Surface* other, double size, bool closed,
                         Outcome* result, bool otherFirst = false)
{
  Outcome& out = *result;
  // The reference zero set on a grid of the first surface.
  int const n = 160;
  IntervalVector2D const& box = c.box;
  std::vector<double> g(static_cast<std::size_t>((n + 1) * (n + 1)));
  auto G = [&](int i, int j) -> double& { return g[static_cast<std::size_t>(j * (n + 1) + i)]; };
  auto uvAt = [&](double i, double j) { return Vector2D(box.U().Interpolate(i / n), box.V().Interpolate(j / n)); };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
    {
      Vector3D p;
      c.surface->Evaluate(uvAt(i, j), p);
      G(i, j) = second.Value(p);
    }
  // Points where a normal is missing (a pole, an apex), where the surfaces cross at less
  // than MinSine, or along a horn torus's axis beside its centre are left out: there the
  // true curve is ill-conditioned and may lie farther from a curve within the tolerance of
  // both surfaces. The rest are judged; a case with such points is skipped only when none
  // is left.
  double const MinSine = 0.1;
  double const asked = std::max(1e-5, 1e-5 * size);
  double const minimum = std::max(asked, 10.0 * RQ::Tolerance::SamePoint_);
  // The tolerance the curves are held to.
  double const gauge = minimum;
  bool tangency = false;
  bool alongHornAxis = false;
  std::vector<Vector3D> reference;
  double minSine = 1.0;
  // Of the points left out, whether some lack a normal, and the largest sine of the others.
  bool withoutNormal = false;
  double largestLeftOut = 0.0;
  // One point per crossed grid edge, on every third row and column, refined onto both.
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      for (int dir = 0; dir < 2; ++dir)
      {
        int const i1 = i + (dir == 0), j1 = j + (dir == 1);
        if (i1 > n || j1 > n || (dir == 0 ? j % 3 : i % 3) != 0)
          continue;
        double const g0 = G(i, j), g1 = G(i1, j1);
        if ((g0 < 0) == (g1 < 0))
          continue;
        double lo = 0, hi = 1, glo = g0;
        Vector2D uv;
        for (int it = 0; it < 60; ++it)
        {
          double const m = 0.5 * (lo + hi);
          uv = uvAt(i + (dir == 0 ? m : 0), j + (dir == 1 ? m : 0));
          Vector3D p;
          c.surface->Evaluate(uv, p);
          double const gm = second.Value(p);
          if ((gm < 0) == (glo < 0))
            lo = m, glo = gm;
          else
            hi = m;
        }
        Vector3D S, Su, Sv, N;
        if (c.surface->Evaluate_Normal(uv, S, Su, Sv, N) != Error::No_errors && N.Magnitude() == 0)
        {
          tangency = true;
          withoutNormal = true;
          continue;
        }
        // Points beyond the second surface's limits are on no curve.
        if (second.Outside(S) > 0.0)
          continue;
        if (BesideHornAxis(c, S, gauge, [&](Vector3D const& q) { return second.Value(q); }) ||
            (second.analytic && BesideHornAxis(*second.analytic, S, gauge, [&](Vector3D const& q) {
               return c.kind >= 1 && c.kind <= 4 ? SecondSurface::AnalyticDistance(c, q) : std::nan("");
             })))
        {
          tangency = true;
          alongHornAxis = true;
          continue;
        }
        Vector3D const N2 = second.Gradient(S);
        Vector3D cross;
        cross = N.CrossProduct(N2);
        double const sine = cross.Magnitude();
        if (sine < MinSine)
        {
          tangency = true;
          largestLeftOut = std::max(largestLeftOut, sine);
          continue;
        }
        if (OnAStretchThroughACorner(c, second, S, n) || OnAStretchThroughALimit(c, second, uv, S))
          continue;
        minSine = std::min(minSine, sine);
        // Points on a border of a non-periodic parameter are where curves end: left out.
        reference.push_back(S);
      }
  // With every crossing left out the reference cannot tell a lost branch, but each curve
  // answered with status 0 must still lie on both surfaces: such a case is judged by its
  // curves, and skipped when the answer is an error code.
  bool const onlyTangent = tangency && reference.empty();
  RQ::EntityList<RQ::IntersectionCurve> curves;
  Error const error = otherFirst ? other->Intersect_Surface(c.surface, nullptr, nullptr, asked, &curves)
                                 : c.surface->Intersect_Surface(other, nullptr, nullptr, asked, &curves);
  DeletesEntities<RQ::IntersectionCurve> const deleter{curves};
  if (onlyTangent && error != Error::No_errors)
  {
    out.Skip(SurfaceSurfaceSkipReason(withoutNormal, largestLeftOut, alongHornAxis) + ", answered an error code");
    return;
  }
  // 2080 says that the answer may be incomplete: judged by what it holds. Any other code
  // (2079 only where the tolerance asked is below the minimum) is a failure.
  if (error != Error::No_errors && error != Error::Incomplete_intersection &&
      !(error == Error::Inaccurate_intersection && asked < minimum))
    out.Fail("error " + std::to_string(static_cast<int>(error.ToValue())), 1.0);
  // Each curve of the answer on both surfaces, and each of its parameter-space curves
  // mapping onto its surface at the curve's point.
  for (int k = 0; k < curves.Size(); ++k)
  {
    RQ::IntersectionCurve const* curve = curves[k];
    Interval range;
    curve->Inquire_Limits(range);
    double worst = 0.0, offPartner = 0.0;
    for (int i = 0; i <= 40; ++i)
    {
      double const t = range.Interpolate(i / 40.0);
      Vector3D p, s1, s2;
      Vector2D uv, uv2;
      curve->Evaluate(t, p);
      curve->Evaluate_SurfaceParameter(c.surface, t, uv);
      c.surface->Evaluate(uv, s1);
      worst = std::max({worst, p.Distance(s1), std::fabs(second.Value(p)), second.Outside(p)});
      bool const mapped = curve->Evaluate_SurfaceParameter(other, t, uv2) == Error::No_errors &&
                          other->Evaluate(uv2, s2) == Error::No_errors;
      offPartner = std::max(offPartner, mapped ? p.Distance(s2) : 1e300);
    }
    if (worst > 1.01 * gauge)
      out.Fail("curve " + std::to_string(k) + " lies " + Num(worst) + " off its surfaces (tolerance " + Num(gauge) + ")",
               worst / size);
    if (offPartner > 1.01 * gauge)
      out.Fail("the parameter-space curve of curve " + std::to_string(k) + " on the second surface maps " +
                 (offPartner < 1e300 ? Num(offPartner) : std::string("nowhere")) + " off it (tolerance " +
                 Num(gauge) + ")",
               std::min(1.0, offPartner / size));
  }
  // Each reference point near a curve of the answer: the curves are within the tolerance
  // of both surfaces, so of the true intersection within about tolerance / sine.
  double const cover = 4.0 * gauge / minSine + 1e-9 * size;
  if (closed && !onlyTangent)
  {
    // The ends of the curves, each with its parameters on the surface.
    std::vector<Vector3D> ends;
    std::vector<Vector2D> at;
    for (int k = 0; k < curves.Size(); ++k)
    {
      Interval range;
      curves[k]->Inquire_Limits(range);
      for (double t : {range.Min(), range.Max()})
      {
        Vector3D p;
        Vector2D uv;
        curves[k]->Evaluate(t, p);
        curves[k]->Evaluate_SurfaceParameter(c.surface, t, uv);
        ends.push_back(p);
        at.push_back(uv);
      }
    }
    for (std::size_t e = 0; e < ends.size(); ++e)
    {
      bool met = false;
      for (std::size_t f = 0; f < ends.size() && !met; ++f)
        met = f != e && ends[f].Distance(ends[e]) <= cover;
      // A side of the box in parameters, or the surface's point there within the cover.
      bool side = false;
      for (int dir = 0; dir < 2 && !side; ++dir)
        for (double bound : {box[dir].Min(), box[dir].Max()})
        {
          Vector2D uv = at[e];
          uv[dir] = bound;
          Vector3D p;
          c.surface->Evaluate(uv, p);
          side = side || p.Distance(ends[e]) <= cover;
        }
      if (!met && !side)
      {
        out.Fail("a curve ends inside the surface at " + Num(ends[e].X()) + ", " + Num(ends[e].Y()) + ", " +
                   Num(ends[e].Z()),
                 1.0);
        break;
      }
    }
  }
  LostPoints tally;
  for (Vector3D const& p : reference)
  {
    double nearest = 1e300;
    for (int k = 0; k < curves.Size() && nearest > cover; ++k)
      nearest = std::min(nearest, DistanceToCurve(curves[k], p));
    tally.Count(p, nearest, cover);
  }
  tally.Report("", "reference points", curves.Size(), error, size, out);
}

// The first surface of an intersection case: any kind but the plane, the spline sheets
// twice as often as the others; with `noHole` a torus with no hole.
bool MakeIntersectedSurface(Rng& rng, Scene& scene, double size, Input& in, SurfaceCase* c, bool noHole = false)
{
  if (noHole)
    return MakeSurfaceCase(rng, scene, 4, size, in, c, true);
  int const kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 7, 8};
  return MakeSurfaceCase(rng, scene, kinds[rng.I(0, 9)], size, in, c);
}

Outcome SurfaceSurfaceOn(Rng& rng, Input& in, bool noHole)
{
  Outcome out;
  Scene scene;
  double const size = rng.Size();
  SurfaceCase c;
  if (!MakeIntersectedSurface(rng, scene, size, in, &c, noHole))
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  SecondSurface second;
  Surface* other = nullptr;
  second.sphere = rng.P(0.3);
  // Through the case: a point on the first surface, or about the top of a wavy sheet so
  // that closed loops appear.
  Vector3D through;
  c.surface->Evaluate(Vector2D(c.box.U().Interpolate(rng.U(0.2, 0.8)), c.box.V().Interpolate(rng.U(0.2, 0.8))), through);
  if (second.sphere)
  {
    second.r = size * rng.U(0.3, 1.5);
    second.o = Add(through, rng.Dir(), second.r * rng.U(0.2, 1.0));
    in << " and sphere centre " << second.o << " r " << second.r;
    RQ::Sphere* sphere = nullptr;
    bool ok = false;
    RQ::Frame const f(second.o, rng.Dir(), &ok);
    if (RQ::Sphere::Create(f, second.r, &sphere) != Error::No_errors)
    {
      out.Fail("the sphere could not be made", 1.0);
      return out;
    }
    other = scene.Hold(sphere);
  }
  else
  {
    second.n = c.kind >= 7 && rng.P(0.6) ? Add(Vector3D(0, 0, 1), rng.Box(0.2)) : rng.Dir();
    second.n = Scaled(second.n, 1.0 / second.n.Magnitude());
    second.o = through;
    in << " and plane through " << second.o << " normal " << second.n;
    RQ::Plane* plane = nullptr;
    Vector3D x = Vector3D::Combine(Vector3D(1, 0, 0), 1.0, second.n, -second.n.X());
    if (x.Magnitude() < 0.1)
      x = Vector3D::Combine(Vector3D(0, 1, 0), 1.0, second.n, -second.n.Y());
    if (RQ::Plane::Create(second.o, second.n, x, &plane) != Error::No_errors)
    {
      out.Fail("the plane could not be made", 1.0);
      return out;
    }
    other = scene.Hold(plane);
  }

  JudgeSurfaceSurface(c, second, other, size, false, &out);
  return out;
}

// A cylinder, a cone, a sphere or a torus of about the size given placed so that it passes
// through the point `through` (off its limits' ends), with its axis at random; with
// `noHole` a torus is one with no hole.
bool MakeAnalyticThrough(Rng& rng, Scene& scene, int kind, double size, Vector3D const& through, Input& in,
                         SurfaceCase* c, bool noHole = false)
{
  c->kind = kind;
  c->size = size;
  Vector3D z = rng.P(0.3) ? Vector3D(0, 0, 1) : rng.Dir();
  z = Scaled(z, 1.0 / z.Magnitude());
  // A radial direction at right angles to the axis.
  Vector3D e = rng.Dir();
  e = Vector3D::Combine(e, 1.0, z, -e.DotProduct(z));
  if (e.Magnitude() < 1e-3)
    e = std::fabs(z.X()) < 0.9 ? Vector3D::Combine(Vector3D(1, 0, 0), 1.0, z, -z.X())
                               : Vector3D::Combine(Vector3D(0, 1, 0), 1.0, z, -z.Y());
  e = Scaled(e, 1.0 / e.Magnitude());
  Vector3D origin;
  double lo = 0.0, hi = 0.0;
  switch (kind)
  {
  case 1:
  {
    c->radius = size * rng.U(0.3, 1.0);
    hi = size * rng.U(0.5, 2.0);
    lo = -hi;
    double const z0 = rng.U(0.8 * lo, 0.8 * hi);
    origin = Add(Add(through, e, -c->radius), z, -z0);
    break;
  }
  case 2:
  {
    c->radius = size * rng.U(0.3, 1.0);
    c->radius2 = rng.U(10.0, 60.0);
    double const t = std::tan(c->radius2 * Degree);
    double const apex = -c->radius / t;
    lo = rng.P(0.3) ? apex : apex * rng.U(0.2, 0.9);
    hi = size * rng.U(0.3, 1.5);
    double const z0 = rng.U(lo + 0.1 * (hi - lo), hi - 0.1 * (hi - lo));
    origin = Add(Add(through, e, -(c->radius + z0 * t)), z, -z0);
    break;
  }
  case 3:
    c->radius = size * rng.U(0.3, 1.0);
    origin = Add(through, e, -c->radius);
    break;
  default:
  {
    // The point's angle about the tube, on the outer part of a torus with no hole.
    double phi = 0.0;
    if (noHole)
    {
      DrawNoHoleRadii(rng, size, &c->radius, &c->radius2);
      double const pole = std::acos(-c->radius / c->radius2);
      phi = rng.U(-0.9 * pole, 0.9 * pole);
    }
    else
    {
      c->radius = size * rng.U(0.5, 1.0);
      c->radius2 = c->radius * rng.U(0.1, 0.6);
      phi = rng.U(0.0, 2.0 * M_PI);
    }
    origin = Add(Add(through, e, -(c->radius + c->radius2 * std::cos(phi))), z, -c->radius2 * std::sin(phi));
    break;
  }
  }
  c->centre = origin;
  bool ok = false;
  RQ::Frame frame(origin, z, e, &ok);
  if (!ok)
    return false;
  c->frame = frame;
  in << SurfaceKinds[kind] << " frame{o" << frame.Origin() << " z" << frame.ZAxis() << " x" << frame.XAxis() << "}";
  switch (kind)
  {
  case 1:
  {
    in << " r " << c->radius << " v[" << lo << ", " << hi << "]";
    RQ::Cylinder* cyl = nullptr;
    if (RQ::Cylinder::Create(frame, c->radius, &cyl) != Error::No_errors)
      return false;
    scene.Hold(cyl);
    c->box = IntervalVector2D(Interval(0.0, 360.0), Interval(lo, hi));
    if (cyl->Relimit(c->box) != Error::No_errors)
      return false;
    c->surface = cyl;
    return true;
  }
  case 2:
  {
    in << " r " << c->radius << " angle " << c->radius2 << " v[" << lo << ", " << hi << "]";
    RQ::Cone* cone = nullptr;
    if (RQ::Cone::Create(frame, c->radius, c->radius2, &cone) != Error::No_errors)
      return false;
    scene.Hold(cone);
    c->box = IntervalVector2D(Interval(0.0, 360.0), Interval(lo, hi));
    if (cone->Relimit(c->box) != Error::No_errors)
      return false;
    c->surface = cone;
    return true;
  }
  case 3:
  {
    in << " r " << c->radius;
    RQ::Sphere* sphere = nullptr;
    if (RQ::Sphere::Create(frame, c->radius, &sphere) != Error::No_errors)
      return false;
    c->surface = scene.Hold(sphere);
    return true;
  }
  default:
  {
    in << " R " << c->radius << " r " << c->radius2;
    RQ::Torus* torus = nullptr;
    if (RQ::Torus::Create(frame, c->radius, c->radius2, &torus) != Error::No_errors)
      return false;
    c->surface = scene.Hold(torus);
    return true;
  }
  }
}

// ---------------------------------------------------------------------------------------
// A second query of the pair families: an upright cylinder and a sphere whose pole axis is
// parallel to the cylinder's, near outer or inner tangency, the sphere turned so that its
// seam meridian passes through (or just beside) a point of the loop at the equator, where
// the loop runs upright along the meridian and touches the seam from one side.

struct SeamTouchPair
{
  Vector3D axis;     // a point of the cylinder's axis, the middle of its height
  double R = 0.0;    // the cylinder's radius
  double H = 0.0;    // its half height
  Vector3D centre;   // the sphere's centre
  double r = 0.0;    // its radius
  Vector3D seam;     // the sphere's seam direction, horizontal
  Vector3D touch;    // the point where the two would touch at tangency
  double delta = 0;  // how far from tangency, towards crossing
  double gauge = 0;  // the tolerance the curves are held to
};

// Draws a pair of about `size`: the radii (R / r from 0.3 to 3), which tangency, the
// distance from it in tolerances (log-uniform from 2 to a tenth of the smaller radius, at
// most a million), and the seam through one of the loop's two equator points, or turned from a
// tenth of a tolerance to a hundred beside it.
SeamTouchPair DrawSeamTouchPair(Rng& rng, double size, double asked, Input& in)
{
  SeamTouchPair p;
  p.gauge = std::max(asked, 10.0 * RQ::Tolerance::SamePoint_);
  p.R = size * rng.U(0.3, 1.0);
  double const ratio = std::exp(rng.U(std::log(0.3), std::log(3.0)));
  p.r = p.R / ratio;
  // Inner tangency of nearly equal radii touches along most of the equator, not at a point.
  bool const outer = rng.P(0.5) || std::fabs(std::log(ratio)) < std::log(1.25);
  // Kept within a tenth of the smaller radius (tiny pairs have a tolerance of 1e-5 at least).
  double const most = std::max(3.0, std::min(1e6, 0.1 * std::min(p.R, p.r) / p.gauge));
  p.delta = std::exp(rng.U(std::log(2.0), std::log(most))) * p.gauge;
  double const d = outer ? p.R + p.r - p.delta : std::fabs(p.R - p.r) + p.delta;
  p.axis = rng.Box(size);
  double const theta = rng.U(0.0, 2.0 * M_PI);
  Vector3D const u(std::cos(theta), std::sin(theta), 0.0), across(-u.Y(), u.X(), 0.0);
  p.H = std::max(p.R, p.r) * rng.U(0.4, 2.5);
  p.centre = Add(Add(p.axis, u, d), Vector3D(0, 0, 1), p.H * rng.U(-0.6, 0.6));
  // The two touch on the cylinder's side towards the sphere's centre, but for a larger
  // sphere about it (inner tangency), which touches the cylinder's far side.
  p.touch = Add(Vector3D(p.axis.X(), p.axis.Y(), p.centre.Z()), u, p.r > p.R && !outer ? -p.R : p.R);
  // An equator point of the loop: where the circles of the cylinder and of the equator cross.
  double const a = (p.R * p.R - p.r * p.r + d * d) / (2.0 * d);
  double const h = std::sqrt(std::max(0.0, p.R * p.R - a * a));
  Vector3D const equator = Add(Add(Vector3D(p.axis.X(), p.axis.Y(), p.centre.Z()), u, a), across, rng.P(0.5) ? h : -h);
  double turn = 0.0;
  if (rng.P(0.5))
    turn = (rng.P(0.5) ? 1.0 : -1.0) * p.gauge / p.r * std::pow(10.0, rng.U(-1.0, 2.0));
  Vector3D const s = Scaled(Sub(equator, p.centre), 1.0 / p.r);
  double const c = std::cos(turn), t = std::sin(turn);
  p.seam = Vector3D(c * s.X() - t * s.Y(), t * s.X() + c * s.Y(), 0.0);
  p.seam = Scaled(p.seam, 1.0 / p.seam.Magnitude());
  in << "; seam touch: cylinder axis " << p.axis << " r " << p.R << " v[" << -p.H << ", " << p.H
     << "], sphere centre " << p.centre << " r " << p.r << " seam " << p.seam << " (" << (outer ? "outer" : "inner")
     << " tangency, " << p.delta / p.gauge << " tolerances across, seam turned " << turn << ")";
  return p;
}

// The points of the loop in closed form: over the arc of the cylinder's circle inside the
// sphere's equator, the sphere's two heights, denser towards the arc's ends where the loop
// runs upright; those beyond the cylinder's height left out.
std::vector<Vector3D> SeamTouchLoop(SeamTouchPair const& p, int n)
{
  Vector3D const toCentre(p.centre.X() - p.axis.X(), p.centre.Y() - p.axis.Y(), 0.0);
  double const d = toCentre.Magnitude();
  double const theta = std::atan2(toCentre.Y(), toCentre.X());
  double const alpha =
    std::acos(std::max(-1.0, std::min(1.0, (p.R * p.R + d * d - p.r * p.r) / (2.0 * p.R * d))));
  std::vector<Vector3D> loop;
  for (int k = 0; k <= n; ++k)
  {
    double const phi = theta - alpha * std::cos(M_PI * k / n);
    double const x = p.axis.X() + p.R * std::cos(phi) - p.centre.X();
    double const y = p.axis.Y() + p.R * std::sin(phi) - p.centre.Y();
    double inside = p.r * p.r - x * x - y * y;
    if (k == 0 || k == n)
      inside = std::max(0.0, inside);
    if (inside < 0.0)
      continue;
    for (double side : {-1.0, 1.0})
    {
      Vector3D const q(p.centre.X() + x, p.centre.Y() + y, p.centre.Z() + side * std::sqrt(inside));
      if (std::fabs(q.Z() - p.axis.Z()) <= p.H)
        loop.push_back(q);
    }
  }
  return loop;
}

// The distance from q to the polyline of a curve's samples (an upper bound, to within the
// chords' sag, of its distance from the curve).
double DistanceToPolyline(std::vector<Vector3D> const& line, Vector3D const& q)
{
  double best = 1e300;
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
  {
    Vector3D const e = Sub(line[i + 1], line[i]), w = Sub(q, line[i]);
    double const ee = e.DotProduct(e);
    double const s = ee > 0 ? std::max(0.0, std::min(1.0, w.DotProduct(e) / ee)) : 0.0;
    best = std::min(best, Add(line[i], e, s).SquaredDistance(q));
  }
  return std::sqrt(best);
}

// Refines the polyline of a curve's n + 1 even samples over `range` where a chord leaves
// the curve: a span whose middle point lies farther than `within` from its chord's middle
// is halved (to a depth of 30, and while the line holds fewer than 200,000 points). The
// curves of a loop near tangency are parameterised unevenly, their even samples some
// hundred tolerances apart where the loop turns.
void RefineWhereChordsLeave(Curve const* curve, Interval const& range, int n, double within,
                            std::vector<Vector3D>* line)
{
  std::vector<Vector3D> refined{line->front()};
  auto halve = [&](auto&& self, double t0, Vector3D const& a, double t1, Vector3D const& b, int depth) -> void {
    double const tm = 0.5 * (t0 + t1);
    Vector3D m;
    curve->Evaluate(tm, m);
    if (depth < 30 && refined.size() < 200000 && m.Distance(Scaled(Add(a, b), 0.5)) > within)
    {
      self(self, t0, a, tm, m, depth + 1);
      self(self, tm, m, t1, b, depth + 1);
      return;
    }
    refined.push_back(m);
    refined.push_back(b);
  };
  for (int i = 0; i < n; ++i)
    halve(halve, range.Interpolate(static_cast<double>(i) / n), (*line)[static_cast<std::size_t>(i)],
          range.Interpolate(static_cast<double>(i + 1) / n), (*line)[static_cast<std::size_t>(i + 1)], 0);
  *line = std::move(refined);
}

// Checks each curve of an answer against two surfaces given in closed form by `off` (the
// larger of a point's distances from them): its points and its parameter-space curves on
// both within e, at every thirtieth of its 1,501 even samples; fails the case where one
// lies beyond. The samples of each curve, refined where its chords leave it by a quarter of
// e, for the reference points' distances from the curves.
template<class Off>
std::vector<std::vector<Vector3D>> CurvesOnBothSurfaces(RQ::EntityList<RQ::IntersectionCurve> const& curves,
                                                        Surface const* first, Surface const* second, Off const& off,
                                                        double e, double gauge, double size, std::string const& prefix,
                                                        Outcome& out)
{
  std::vector<std::vector<Vector3D>> lines;
  for (int k = 0; k < curves.Size(); ++k)
  {
    RQ::IntersectionCurve const* curve = curves[k];
    Interval range;
    curve->Inquire_Limits(range);
    double worst = 0.0;
    std::vector<Vector3D> line;
    for (int i = 0; i <= 1500; ++i)
    {
      double const t = range.Interpolate(i / 1500.0);
      Vector3D q;
      curve->Evaluate(t, q);
      line.push_back(q);
      if (i % 30 != 0)
        continue;
      worst = std::max(worst, off(q));
      for (Surface const* s : {first, second})
      {
        Vector2D uv;
        Vector3D on;
        bool const mapped =
          curve->Evaluate_SurfaceParameter(s, t, uv) == Error::No_errors && s->Evaluate(uv, on) == Error::No_errors;
        worst = std::max(worst, mapped ? q.Distance(on) : 1e300);
      }
    }
    RefineWhereChordsLeave(curve, range, 1500, 0.25 * e, &line);
    if (worst > e)
      out.Fail(prefix + "curve " + std::to_string(k) + " or its parameter-space curves lie " +
                 (worst < 1e300 ? Num(worst) : std::string("nowhere")) + " off the surfaces (tolerance " + Num(gauge) +
                 ")",
               std::min(1.0, worst / size));
    lines.push_back(std::move(line));
  }
  return lines;
}

// The points of a closed-form curve that no curve of an answer comes within cover(q) of:
// measured from the curves' refined samples first, then, where those leave a point
// uncovered, from the curves themselves.
template<class Cover>
LostPoints CountLostPoints(std::vector<Vector3D> const& points, Cover const& cover,
                           std::vector<std::vector<Vector3D>> const& lines,
                           RQ::EntityList<RQ::IntersectionCurve> const& curves)
{
  LostPoints tally;
  for (Vector3D const& q : points)
  {
    double const within = cover(q);
    double nearest = 1e300;
    for (std::size_t k = 0; k < lines.size() && nearest > within; ++k)
      nearest = std::min(nearest, DistanceToPolyline(lines[k], q));
    for (int k = 0; k < curves.Size() && nearest > within; ++k)
      nearest = std::min(nearest, DistanceToCurve(curves[k], q));
    tally.Count(q, nearest, within);
  }
  return tally;
}

// Intersects the pair in the order given and judges the answer: no error but 2080 (2079
// only with a tolerance below the minimum); each curve within the tolerance of both
// surfaces and of the cylinder's height, with its parameter-space curves; and each point of
// the loop in closed form near a curve. Near tangency the points within the tolerance of
// both surfaces form a band about the loop: along the ray from the touch point T through a
// loop point q the gap grows as the square of the distance from T (to leading order), so a
// curve in the band crosses that ray within |q - T| (1 - sqrt(1 - 2e/delta)) of q, e the
// tolerance. Within 2e of tangency the band holds T and no one curve is determined: the
// query is skipped. Away from T, where the band is a strip about the loop of width about
// 4e / sine (sine that of the normals' angle at q), the curve passes within half that.
void JudgeSeamTouchPair(SeamTouchPair const& p, bool sphereFirst, double asked, Outcome& out)
{
  double const e = 1.01 * p.gauge;
  if (p.delta <= 2.0 * e)
  {
    out.Skip("seam touch: within two tolerances of tangency");
    return;
  }
  Scene scene;
  bool ok = false;
  RQ::Frame const ball(p.centre, Vector3D(0, 0, 1), p.seam, &ok);
  RQ::Frame const upright(p.axis, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  RQ::Sphere* sphere = nullptr;
  RQ::Cylinder* cylinder = nullptr;
  if (RQ::Sphere::Create(ball, p.r, &sphere) != Error::No_errors ||
      RQ::Cylinder::Create(upright, p.R, &cylinder) != Error::No_errors)
  {
    scene.Hold(sphere);
    scene.Hold(cylinder);
    out.Fail("the pair could not be made", 1.0);
    return;
  }
  scene.Hold(sphere);
  scene.Hold(cylinder);
  if (cylinder->Relimit(IntervalVector2D(Interval(0.0, 360.0), Interval(-p.H, p.H))) != Error::No_errors)
  {
    out.Fail("the cylinder could not be limited", 1.0);
    return;
  }
  double const size = std::max(p.R, p.r);
  RQ::EntityList<RQ::IntersectionCurve> curves;
  Error const error = sphereFirst ? sphere->Intersect_Surface(cylinder, nullptr, nullptr, asked, &curves)
                                  : cylinder->Intersect_Surface(sphere, nullptr, nullptr, asked, &curves);
  DeletesEntities<RQ::IntersectionCurve> const deleter{curves};
  if (error != Error::No_errors && error != Error::Incomplete_intersection &&
      !(error == Error::Inaccurate_intersection && asked < p.gauge))
    out.Fail("error " + std::to_string(static_cast<int>(error.ToValue())), 1.0);
  auto const off = [&](Vector3D const& q) {
    double const rho = std::hypot(q.X() - p.axis.X(), q.Y() - p.axis.Y());
    return std::max({std::fabs(rho - p.R), std::fabs(q.Distance(p.centre) - p.r), std::fabs(q.Z() - p.axis.Z()) - p.H});
  };
  std::vector<std::vector<Vector3D>> const lines =
    CurvesOnBothSurfaces(curves, sphere, cylinder, off, e, p.gauge, size, "seam touch: ", out);
  double const spread = 1.5 * (1.0 - std::sqrt(1.0 - 2.0 * e / p.delta));
  auto const cover = [&](Vector3D const& q) {
    Vector3D const toBall = Scaled(Sub(q, p.centre), 1.0 / p.r);
    Vector3D const toAxis(q.X() - p.axis.X(), q.Y() - p.axis.Y(), 0.0);
    double const sine = toBall.CrossProduct(Scaled(toAxis, 1.0 / toAxis.Magnitude())).Magnitude();
    return 3.0 * e + std::min(spread * q.Distance(p.touch), sine > 0 ? 4.0 * e / sine : 1e300);
  };
  CountLostPoints(SeamTouchLoop(p, 500), cover, lines, curves)
    .Report("seam touch: ", "points of the loop", curves.Size(), error, size, out);
}

// The seam-touch query of a pair case, cylinder first or sphere first, merged into the
// case's outcome.
void SeamTouchQuery(Rng& rng, Input& in, bool sphereFirst, Outcome& out)
{
  double const size = rng.Size();
  double const asked = std::max(1e-5, 1e-5 * size);
  SeamTouchPair const p = DrawSeamTouchPair(rng, size, asked, in);
  if (sphereFirst)
    in << " (sphere first)";
  Outcome seam;
  JudgeSeamTouchPair(p, sphereFirst, asked, seam);
  out.Merge(seam);
}

// ---------------------------------------------------------------------------------------
// A third query of the pair families: two spheres whose circle passes a pole of one of
// them (the ball) close by, or through it, where the ball's parameter round the pole turns
// fast along the circle.

struct PolePassPair
{
  Vector3D ball;      // the ball's centre
  double r = 0.0;     // its radius
  Vector3D pole;      // its pole axis (unit), the frame's z
  Vector3D seam;      // its seam direction (unit, across the axis), the frame's x
  Vector3D other;     // the other sphere's centre
  double rOther = 0;  // its radius
  Vector3D axis;      // the circle's axis (unit), from the ball's centre towards the circle
  double height = 0;  // the circle's plane from the ball's centre along the axis
  double rho = 0.0;   // the circle's radius
  Vector3D towards;   // the unit direction in the circle's plane towards the pole's side
  double gauge = 0;   // the tolerance the curves are held to
};

// The ball of a pole pass of about `size` (its radius 0.3 to 1 times that, its centre and
// its pole axis) and the tolerance the curves are held to; a unit direction across the
// axis is handed back.
Vector3D DrawPolePassBall(Rng& rng, double size, double asked, PolePassPair& p)
{
  p.gauge = std::max(asked, 10.0 * RQ::Tolerance::SamePoint_);
  p.r = size * rng.U(0.3, 1.0);
  p.ball = rng.Box(size);
  p.pole = rng.Dir();
  Vector3D const any = std::fabs(p.pole.X()) < 0.9 ? Vector3D(1, 0, 0) : Vector3D(0, 1, 0);
  Vector3D const w = p.pole.CrossProduct(any);
  return Scaled(w, 1.0 / w.Magnitude());
}

// The circle of angular radius beta on the ball whose axis leans alpha from the pole,
// towards a direction across it at random (from w, across the pole).
void PlacePolePassCircle(Rng& rng, Vector3D const& w, double beta, double alpha, PolePassPair& p)
{
  double const turn = rng.U(0.0, 2.0 * M_PI);
  Vector3D const across = Add(Scaled(w, std::cos(turn)), p.pole.CrossProduct(w), std::sin(turn));
  p.axis = Add(Scaled(p.pole, std::cos(alpha)), across, std::sin(alpha));
  p.height = p.r * std::cos(beta);
  p.rho = p.r * std::sin(beta);
  // In the circle's plane, the pole's side: the pole less its part along the axis.
  Vector3D const t = Sub(p.pole, Scaled(p.axis, p.pole.DotProduct(p.axis)));
  p.towards = Scaled(t, 1.0 / t.Magnitude());
}

// The other sphere about the circle's axis, 1.05 to 3 times the circle's radius, on
// either side of its plane.
void PlacePolePassPartner(Rng& rng, PolePassPair& p)
{
  p.rOther = p.rho * rng.U(1.05, 3.0);
  double const along = std::sqrt(p.rOther * p.rOther - p.rho * p.rho) * (rng.P(0.5) ? 1.0 : -1.0);
  p.other = Add(p.ball, p.axis, p.height + along);
}

// Draws a pair of about `size`: the circle's angular radius on the ball (0.1 to 1.5
// radians), its nearest approach to the pole (a tenth of the pole's distance: 0 in a tenth
// of the cases, else log-uniform from a tenth of a tolerance to a twentieth of the radius,
// the pole inside or outside the circle), and the other sphere about the circle's axis,
// 1.05 to 3 times the circle's radius, on either side of its plane.
PolePassPair DrawPolePassPair(Rng& rng, double size, double asked, Input& in)
{
  PolePassPair p;
  Vector3D const w = DrawPolePassBall(rng, size, asked, p);
  double const spin = rng.U(0.0, 2.0 * M_PI);
  p.seam = Add(Scaled(w, std::cos(spin)), p.pole.CrossProduct(w), std::sin(spin));
  double const beta = rng.U(0.1, 1.5);
  double const most = std::max(2.0 * p.gauge, 0.05 * p.r);
  double const gap = rng.P(0.1) ? 0.0 : std::exp(rng.U(std::log(0.1 * p.gauge), std::log(most)));
  double const gamma = gap / p.r;
  double const alpha = rng.P(0.5) ? beta + gamma : beta - gamma;
  PlacePolePassCircle(rng, w, beta, alpha, p);
  PlacePolePassPartner(rng, p);
  in << "; pole pass: ball centre " << p.ball << " r " << p.r << " pole " << p.pole << " seam " << p.seam
     << ", sphere centre " << p.other << " r " << p.rOther << " (the circle " << gap << " from the pole, "
     << (alpha > beta ? "outside" : "round") << " it)";
  return p;
}

// The circle in closed form: n even points, and n more within ten times the pole's
// distance (or a hundredth of the circle) of its point nearest the pole.
std::vector<Vector3D> PolePassCircle(PolePassPair const& p, int n)
{
  Vector3D const centre = Add(p.ball, p.axis, p.height);
  Vector3D const side = p.axis.CrossProduct(p.towards);
  Vector3D const nearest = Add(p.ball, p.pole, p.r);
  double const reach = std::min(M_PI, std::max(0.01 * M_PI, 10.0 * nearest.Distance(Add(centre, p.towards, p.rho)) / p.rho));
  std::vector<Vector3D> circle;
  for (int k = 0; k < 2 * n; ++k)
  {
    double const theta = k < n ? 2.0 * M_PI * k / n : reach * (2.0 * (k - n) / (n - 1.0) - 1.0);
    circle.push_back(Add(Add(centre, p.towards, p.rho * std::cos(theta)), side, p.rho * std::sin(theta)));
  }
  return circle;
}

// Intersects the pair, the ball second (whose poles the intersection treats as surface 2's)
// or first, and judges the answer: no error but 2080 (2079 only with a tolerance below the
// minimum); each curve within the tolerance of both spheres, with its parameter-space
// curves; each point of the circle near a curve (3e, and 4e over the sine of the spheres'
// crossing angle, which is the strip of points within e of both).
void JudgePolePassPair(PolePassPair const& p, bool ballFirst, double asked, Outcome& out)
{
  double const e = 1.01 * p.gauge;
  Scene scene;
  bool ok = false;
  RQ::Frame const frame(p.ball, p.pole, p.seam, &ok);
  bool upright = false;
  RQ::Frame const otherFrame(p.other, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &upright);
  RQ::Sphere* ball = nullptr;
  RQ::Sphere* other = nullptr;
  if (!ok || !upright || RQ::Sphere::Create(frame, p.r, &ball) != Error::No_errors ||
      RQ::Sphere::Create(otherFrame, p.rOther, &other) != Error::No_errors)
  {
    scene.Hold(ball);
    scene.Hold(other);
    out.Fail("the pair could not be made", 1.0);
    return;
  }
  scene.Hold(ball);
  scene.Hold(other);
  double const size = std::max(p.r, p.rOther);
  RQ::EntityList<RQ::IntersectionCurve> curves;
  Error const error = ballFirst ? ball->Intersect_Surface(other, nullptr, nullptr, asked, &curves)
                                : other->Intersect_Surface(ball, nullptr, nullptr, asked, &curves);
  DeletesEntities<RQ::IntersectionCurve> const deleter{curves};
  if (error != Error::No_errors && error != Error::Incomplete_intersection &&
      !(error == Error::Inaccurate_intersection && asked < p.gauge))
    out.Fail("pole pass: error " + std::to_string(static_cast<int>(error.ToValue())), 1.0);
  auto const off = [&](Vector3D const& q) {
    return std::max(std::fabs(q.Distance(p.ball) - p.r), std::fabs(q.Distance(p.other) - p.rOther));
  };
  std::vector<std::vector<Vector3D>> const lines =
    CurvesOnBothSurfaces(curves, ball, other, off, e, p.gauge, size, "pole pass: ", out);
  auto const cover = [&](Vector3D const& q) {
    Vector3D const a = Scaled(Sub(q, p.ball), 1.0 / p.r), b = Scaled(Sub(q, p.other), 1.0 / p.rOther);
    double const sine = a.CrossProduct(b).Magnitude();
    return 3.0 * e + (sine > 0 ? 4.0 * e / sine : 1e300);
  };
  CountLostPoints(PolePassCircle(p, 500), cover, lines, curves)
    .Report("pole pass: ", "points of the circle", curves.Size(), error, size, out);
}

// The pole-pass query of a pair case, merged into the case's outcome: the ball second in
// the family's own order, first in the swapped one.
void PolePassQuery(Rng& rng, Input& in, bool ballFirst, Outcome& out)
{
  double const size = rng.Size();
  double const asked = std::max(1e-5, 1e-5 * size);
  PolePassPair const p = DrawPolePassPair(rng, size, asked, in);
  if (ballFirst)
    in << " (ball first)";
  Outcome pass;
  JudgePolePassPair(p, ballFirst, asked, pass);
  out.Merge(pass);
}

// Two spheres whose circle crosses the ball's seam meridian at the cap that the
// intersection cuts round its pole (half the tolerance across) or beside it. The circle
// dips into the cap or passes it by a thousandth of its radius to the radius, with the
// pole outside it or round it; the seam lies where the circle crosses the cap's side, or
// where it passes nearest beyond the cap, moved along the circle by up to 0.3 tolerances
// either way. The ball first or second, at random.
Outcome PoleSeamPairCase(Rng& rng, Input& in)
{
  Outcome out;
  double const size = rng.Size();
  double const asked = std::max(1e-5, 1e-5 * size);
  PolePassPair p;
  Vector3D const w = DrawPolePassBall(rng, size, asked, p);
  double const cap = 0.5 * asked;
  // The pole's distance from the side, inside the cap or beyond it: log-uniform from a
  // thousandth of the cap's radius to the radius.
  double const gap = cap * (1.0 + (rng.P(0.5) ? 1.0 : -1.0) * std::pow(10.0, rng.U(-3.0, 0.0)));
  bool const outside = rng.P(0.5);
  double const beta = rng.U(0.1, 1.5);
  double const gamma = 2.0 * std::asin(0.5 * gap / p.r);
  double const alpha = outside ? beta + gamma : beta - gamma;
  PlacePolePassCircle(rng, w, beta, alpha, p);
  // The seam through the circle's point `run` along it from its point nearest the pole.
  double const shift = asked * rng.U(-0.3, 0.3);
  double const run = (std::sqrt(std::max(0.0, cap * cap - gap * gap)) + shift) * (rng.P(0.5) ? 1.0 : -1.0);
  double const theta = run / p.rho;
  Vector3D const centre = Add(p.ball, p.axis, p.height);
  Vector3D const side = p.axis.CrossProduct(p.towards);
  Vector3D const at = Sub(Add(Add(centre, p.towards, p.rho * std::cos(theta)), side, p.rho * std::sin(theta)), p.ball);
  Vector3D const flat = Sub(at, Scaled(p.pole, at.DotProduct(p.pole)));
  p.seam = flat.Magnitude() > 0.0 ? Scaled(flat, 1.0 / flat.Magnitude()) : w;
  PlacePolePassPartner(rng, p);
  bool const ballFirst = rng.P(0.5);
  in << "; pole seam pair: ball centre " << p.ball << " r " << p.r << " pole " << p.pole << " seam " << p.seam
     << ", sphere centre " << p.other << " r " << p.rOther << " (the circle " << gap << " from the pole, "
     << (outside ? "outside" : "round") << " it, the seam " << run << " along it from its nearest point)"
     << (ballFirst ? " (ball first)" : " (ball second)");
  JudgePolePassPair(p, ballFirst, asked, out);
  return out;
}

// ---------------------------------------------------------------------------------------
// A fourth query of the pair families, on a horn torus: a partner through a point beside
// the centre, 1e-6 to 0.3 times the major radius from it in any direction. About the
// centre the tube lies h^2 / (2 R) from the axis at height h, so a partner that passes the
// centre at a distance d across the axis cuts it there in a loop round the axis about
// d^2 / R across (from far below the same-point distance to a tenth of the torus), and
// one that holds the axis cuts it along the tube circles through the centre.
void HornCentrePassQuery(Rng& rng, Input& in, Scene& scene, SurfaceCase const& c, double size, bool partnerFirst,
                         Outcome& out)
{
  Vector3D const through = Add(c.frame.Origin(), rng.Dir(), c.radius * std::pow(10.0, rng.U(-6.0, -0.5)));
  SurfaceCase partner;
  if (!MakeAnalyticThrough(rng, scene, rng.I(1, 4), size * rng.U(0.4, 1.2), through, in, &partner))
  {
    out.Fail("the second surface could not be made", 1.0);
    return;
  }
  if (partnerFirst)
    in << " (intersected partner first)";
  SecondSurface second;
  second.analytic = &partner;
  Outcome pass;
  JudgeSurfaceSurface(c, second, partner.surface, size, false, &pass, partnerFirst);
  out.Merge(pass);
}

// A surface of any kind against a cylinder, a cone, a sphere or a torus through one of its
// points: judged against the zero set of the second's signed distance within its limits.
// With `partnerFirst` the cylinder, cone, sphere or torus is the intersection's first
// operand (the same cases the other way round).
Outcome SurfacePairOrdered(Rng& rng, Input& in, bool partnerFirst, bool noHole)
{
  Outcome out;
  Scene scene;
  double const size = rng.Size();
  SurfaceCase c;
  if (!MakeIntersectedSurface(rng, scene, size, in, &c, noHole))
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  Vector3D through;
  c.surface->Evaluate(Vector2D(c.box.U().Interpolate(rng.U(0.2, 0.8)), c.box.V().Interpolate(rng.U(0.2, 0.8))), through);
  SurfaceCase partner;
  in << " and ";
  if (!MakeAnalyticThrough(rng, scene, rng.I(1, 4), size * rng.U(0.4, 1.2), through, in, &partner, noHole))
  {
    out.Fail("the second surface could not be made", 1.0);
    return out;
  }
  SecondSurface second;
  second.analytic = &partner;
  if (partnerFirst)
    in << " (intersected partner first)";
  JudgeSurfaceSurface(c, second, partner.surface, size, false, &out, partnerFirst);
  // A quarter of the cases ask again with a cylinder and a sphere whose loop touches the
  // sphere's seam near tangency, in the family's order (drawn after the case's own draws,
  // which it leaves as they were); not the cases with a torus with no hole.
  if (!noHole && rng.P(0.25))
    SeamTouchQuery(rng, in, partnerFirst, out);
  // A tenth ask again with two spheres whose circle passes a pole of one close by (drawn
  // after the others, which it leaves as they were).
  if (!noHole && rng.P(0.1))
    PolePassQuery(rng, in, partnerFirst, out);
  // Half the horn tori ask again with a partner beside the centre (drawn last).
  if (IsHorn(c) && rng.P(0.5))
  {
    in << "; asked again with a partner beside the horn torus's centre: ";
    HornCentrePassQuery(rng, in, scene, c, size, partnerFirst, out);
  }
  return out;
}

// A family of the pair families' fourth query alone: a horn torus of about `size` and a
// partner through a point beside its centre, intersected in either order (drawn).
Outcome HornCentrePairCase(Rng& rng, Input& in)
{
  Outcome out;
  Scene scene;
  SurfaceCase c;
  c.kind = 4;
  c.size = rng.Size();
  c.centre = rng.Box(2.0 * c.size);
  in << SurfaceKinds[4];
  c.frame = RandomFrame(rng, c.centre, in);
  c.radius = c.radius2 = c.size * rng.U(0.5, 1.0);
  in << " R " << c.radius << " r " << c.radius2 << " and ";
  RQ::Torus* torus = nullptr;
  if (RQ::Torus::Create(c.frame, c.radius, c.radius2, &torus) != Error::No_errors ||
      !(c.surface = scene.Hold(torus)) || c.surface->Inquire_Limits(c.box) != Error::No_errors)
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  HornCentrePassQuery(rng, in, scene, c, c.size, rng.P(0.5), out);
  return out;
}

// A case of a family drawn in one order (`first`: the second surface is the intersection's
// first operand), asked again with a torus with no hole a tenth of the time.
template <Outcome (*Ordered)(Rng&, Input&, bool, bool), bool first>
Outcome InOrder(Rng& rng, Input& in, bool noHole)
{
  return Ordered(rng, in, first, noHole);
}

template <Outcome (*Ordered)(Rng&, Input&, bool, bool), bool first>
Outcome OrderedCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, InOrder<Ordered, first>);
}

// The Greville abscissae of a sheet's knots in one direction (a Bezier sheet's breakpoints
// each of multiplicity the degree): the parameters over which control points stand when
// the sheet's coordinate along that direction is its parameter.
std::vector<double> GrevilleAbscissae(std::vector<double> const& knots, bool bezier, int degree, int count)
{
  std::vector<double> full;
  if (bezier)
  {
    for (int k = 0; k <= degree; ++k)
      full.push_back(knots.front());
    for (std::size_t b = 1; b + 1 < knots.size(); ++b)
      for (int k = 0; k < degree; ++k)
        full.push_back(knots[b]);
    for (int k = 0; k <= degree; ++k)
      full.push_back(knots.back());
  }
  else
    full = knots;
  std::vector<double> abscissae;
  for (int i = 0; i < count; ++i)
  {
    double sum = 0.0;
    for (int k = 1; k <= degree; ++k)
      sum += full[static_cast<std::size_t>(i + k)];
    abscissae.push_back(sum / degree);
  }
  return abscissae;
}

// Every intersected surface kind against a B-spline or Bezier sheet, the graph of a wavy
// function (GraphSheet) over a square about a point of the surface, its heights most often
// along the surface's normal there, so that the two cross in branches and closed loops:
// judged against the zero set of the sheet's implicit form. With `sheetFirst` the sheet is
// the intersection's first operand.
Outcome SheetPairOrdered(Rng& rng, Input& in, bool sheetFirst, bool noHole)
{
  Outcome out;
  Scene scene;
  double const size = rng.Size();
  SurfaceCase c;
  if (!MakeIntersectedSurface(rng, scene, size, in, &c, noHole))
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  Vector2D const uv(c.box.U().Interpolate(rng.U(0.2, 0.8)), c.box.V().Interpolate(rng.U(0.2, 0.8)));
  Vector3D through, Su, Sv, N;
  if (c.surface->Evaluate_Normal(uv, through, Su, Sv, N) != Error::No_errors || N.Magnitude() == 0.0 || rng.P(0.3))
    N = rng.Dir();
  GraphSheet graph;
  graph.e3 = Add(Scaled(N, 1.0 / N.Magnitude()), rng.Box(0.15));
  graph.e3 = Scaled(graph.e3, 1.0 / graph.e3.Magnitude());
  Vector3D x = rng.Dir();
  x = Vector3D::Combine(x, 1.0, graph.e3, -x.DotProduct(graph.e3));
  if (x.Magnitude() < 0.1)
    x = Vector3D::Combine(Vector3D(1, 0, 0), 1.0, graph.e3, -graph.e3.X());
  if (x.Magnitude() < 0.1)
    x = Vector3D::Combine(Vector3D(0, 1, 0), 1.0, graph.e3, -graph.e3.Y());
  graph.e1 = Scaled(x, 1.0 / x.Magnitude());
  graph.e2 = graph.e3.CrossProduct(graph.e1);
  graph.L = size * rng.U(0.5, 2.0);
  double const wave = graph.L * rng.U(0.02, 0.25);
  graph.o = Add(Add(through, Add(graph.e1, graph.e2), -0.5 * graph.L), graph.e3, wave * rng.U(-0.5, 0.5));

  SplineSurfaceData d = RandomSheetLayout(rng, rng.P(0.5));
  std::vector<double> const gu = GrevilleAbscissae(d.knotsU, d.bezier, d.degU, d.nu);
  std::vector<double> const gv = GrevilleAbscissae(d.knotsV, d.bezier, d.degV, d.nv);
  for (int j = 0; j < d.nv; ++j)
    for (int i = 0; i < d.nu; ++i)
    {
      Vector3D p = Add(graph.o, graph.e1, graph.L * gu[static_cast<std::size_t>(i)]);
      p = Add(p, graph.e2, graph.L * gv[static_cast<std::size_t>(j)]);
      d.points.push_back(Add(p, graph.e3, wave * rng.U(-1.0, 1.0)));
    }
  in << " and graph sheet over " << graph.L << " from " << graph.o << " along " << graph.e1 << " " << graph.e2;
  WriteSpline(in, d);
  Surface* const sheet = scene.Hold(MakeSurface(d));
  if (!sheet)
  {
    out.Fail("the sheet could not be made", 1.0);
    return out;
  }
  graph.occt = OcctSurface(d);
  SecondSurface second;
  second.graph = &graph;
  if (sheetFirst)
    in << " (intersected sheet first)";
  JudgeSurfaceSurface(c, second, sheet, size, false, &out, sheetFirst);
  return out;
}

// Closed loops: a small sphere about a point of a sphere, a B-spline or a Bezier sheet, its
// centre off the surface along the normal there so that it cuts a loop round the point; or
// a plane cutting a cap off a sphere. Judged as above, and no curve may end inside the
// surface.
Outcome SurfaceLoopCase(Rng& rng, Input& in)
{
  Outcome out;
  Scene scene;
  double const size = rng.Size();
  int const kinds[] = {3, 7, 8};
  int const kind = kinds[rng.I(0, 2)];
  SurfaceCase c;
  if (!MakeSurfaceCase(rng, scene, kind, size, in, &c))
  {
    out.Fail("the surface could not be made", 1.0);
    return out;
  }
  Vector2D const uv(c.box.U().Interpolate(rng.U(0.3, 0.7)), c.box.V().Interpolate(rng.U(0.3, 0.7)));
  Vector3D S, Su, Sv, N;
  if (c.surface->Evaluate_Normal(uv, S, Su, Sv, N) != Error::No_errors || N.Magnitude() == 0.0)
  {
    out.Fail("the surface has no normal at the loop's point", 1.0);
    return out;
  }
  N = Scaled(N, 1.0 / N.Magnitude());
  SecondSurface second;
  Surface* other = nullptr;
  if (kind == 3 && rng.P(0.5))
  {
    // A cap of height h, its rim a circle of radius sqrt(h (2 R - h)).
    Vector3D const radial = Sub(S, c.frame.Origin());
    second.n = Scaled(radial, 1.0 / radial.Magnitude());
    second.o = Add(S, second.n, -c.radius * rng.U(0.02, 0.3));
    in << " and plane through " << second.o << " normal " << second.n;
    Vector3D x = Vector3D::Combine(Vector3D(1, 0, 0), 1.0, second.n, -second.n.X());
    if (x.Magnitude() < 0.1)
      x = Vector3D::Combine(Vector3D(0, 1, 0), 1.0, second.n, -second.n.Y());
    RQ::Plane* plane = nullptr;
    if (RQ::Plane::Create(second.o, second.n, x, &plane) != Error::No_errors)
    {
      out.Fail("the plane could not be made", 1.0);
      return out;
    }
    other = scene.Hold(plane);
  }
  else
  {
    // The centre at d < r from the point along the normal, on either side: a loop of
    // radius about sqrt(r^2 - d^2) round it.
    second.sphere = true;
    second.r = (kind == 3 ? c.radius : size) * rng.U(0.1, 0.3);
    second.o = Add(S, N, second.r * rng.U(0.3, 0.9) * (rng.P(0.5) ? 1.0 : -1.0));
    in << " and sphere centre " << second.o << " r " << second.r;
    bool ok = false;
    RQ::Frame const f(second.o, rng.Dir(), &ok);
    RQ::Sphere* sphere = nullptr;
    if (RQ::Sphere::Create(f, second.r, &sphere) != Error::No_errors)
    {
      out.Fail("the sphere could not be made", 1.0);
      return out;
    }
    other = scene.Hold(sphere);
  }
  JudgeSurfaceSurface(c, second, other, size, true, &out);
  return out;
}

// ---------------------------------------------------------------------------------------
// Curve projection: a B-spline curve close to a surface projected along the surface's
// normals; the answer's point at each parameter compared with the foot of the curve's
// point there (closed forms for the plane, cylinder, sphere and torus, OpenCASCADE's
// projection for the spline kinds, with the nearest points on a Bezier sheet's creases).

// The point and partials of an OpenCASCADE surface, as MapOf gives them.
SurfaceMap OcctMapOf(Handle(Geom_BSplineSurface) const& surface)
{
  return [surface](double u, double v, Vector3D* d) {
    try
    {
      gp_Pnt P;
      gp_Vec du, dv, duu, dvv, duv;
      surface->D2(u, v, P, du, dv, duu, dvv, duv);
      d[0] = FromGp(P);
      d[1] = Vector3D(du.X(), du.Y(), du.Z());
      d[2] = Vector3D(dv.X(), dv.Y(), dv.Z());
      d[3] = Vector3D(duu.X(), duu.Y(), duu.Z());
      d[4] = Vector3D(duv.X(), duv.Y(), duv.Z());
      d[5] = Vector3D(dvv.X(), dvv.Y(), dvv.Z());
      return true;
    }
    catch (Standard_Failure const&)
    {
      return false;
    }
  };
}

// The point and derivatives of an OpenCASCADE curve, as MapOf gives them.
CurveMap OcctCurveMapOf(Handle(Geom_Curve) const& curve)
{
  return [curve](double t, Vector3D* d) {
    try
    {
      gp_Pnt P;
      gp_Vec d1, d2;
      curve->D2(t, P, d1, d2);
      d[0] = FromGp(P);
      d[1] = Vector3D(d1.X(), d1.Y(), d1.Z());
      d[2] = Vector3D(d2.X(), d2.Y(), d2.Z());
      return true;
    }
    catch (Standard_Failure const&)
    {
      return false;
    }
  };
}

// The foot of q on the surface of the case (its nearest point), false where the
// reference has none. `thorough` adds, on the spline kinds, dense sampling of the
// OpenCASCADE surface with its local minima refined, on a Bezier sheet piece by piece
// (OpenCASCADE's projection settles in one dip of a wavy sheet while another is nearer,
// or misses a nearest point just past a crease).
bool ReferenceFoot(SurfaceCase const& c, Vector3D const& q, Vector3D* foot, bool thorough = false)
{
  Vector3D const o = c.frame.Origin(), Z = c.frame.ZAxis();
  Vector3D const r = Sub(q, o);
  double const z = r.DotProduct(Z);
  Vector3D const radial = Sub(r, Scaled(Z, z));
  double const rho = radial.Magnitude();
  switch (c.kind)
  {
  case 0:
    *foot = Sub(q, Scaled(Z, z));
    return true;
  case 1:
  {
    // The bounded cylinder: the axial coordinate held within its limits.
    if (!(rho > 0))
      return false;
    double const v = std::max(c.box.V().Min(), std::min(c.box.V().Max(), z));
    *foot = Add(Add(o, Z, v), radial, c.radius / rho);
    return true;
  }
  case 3:
  {
    double const m = r.Magnitude();
    if (!(m > 0))
      return false;
    *foot = Add(o, r, c.radius / m);
    return true;
  }
  case 4:
  {
    if (NearestIsAPole(c, rho, z))
    {
      *foot = Add(o, Z, z < 0.0 ? -PoleHeight(c) : PoleHeight(c));
      return z != 0.0;
    }
    if (!(rho > 0))
      return false;
    Vector3D const centre = Add(o, radial, c.radius / rho);
    Vector3D const d = Sub(q, centre);
    double const m = d.Magnitude();
    if (!(m > 0))
      return false;
    *foot = Add(centre, d, c.radius2 / m);
    return true;
  }
  default:
    break;
  }
  if (c.occt.IsNull())
    return false;
  // OpenCASCADE's projection gives the points where the distance is stationary: on a
  // crease of a Bezier sheet (a ridge), where the nearest point often lies, there is none,
  // so the nearest points on the creases' lines are candidates too (below).
  try
  {
    gp_Pnt const p(q.X(), q.Y(), q.Z());
    double best = RQ::Tolerance::Infinity;
    std::optional<Vector2D> bestAt;  // the (u, v) of the best foot, where known
    GeomAPI_ProjectPointOnSurf projector(p, c.occt);
    if (projector.NbPoints() > 0)
    {
      *foot = FromGp(projector.NearestPoint());
      best = projector.LowerDistance();
      double u = 0.0, v = 0.0;
      projector.LowerDistanceParameters(u, v);
      bestAt = Vector2D(u, v);
    }
    if (thorough)
    {
      // A Bezier sheet piece by piece (the refinement stops at a crease, and the nearest
      // point can lie just past one), any other sheet whole. A piece's box keeps off its
      // creases by 1e-7 of its width: on a crease the partials are the other piece's, and a
      // refinement started there steps the wrong way (the nearest points on the creases
      // are candidates of their own).
      std::vector<IntervalVector2D> boxes;
      if (c.creases.empty())
        boxes.push_back(c.box);
      else
      {
        auto inside = [](std::vector<double> const& knots, std::size_t i) {
          double const w = 1e-7 * (knots[i + 1] - knots[i]);
          return Interval(i == 0 ? knots[i] : knots[i] + w, i + 2 == knots.size() ? knots[i + 1] : knots[i + 1] - w);
        };
        for (std::size_t i = 0; i + 1 < c.spline.knotsU.size(); ++i)
          for (std::size_t j = 0; j + 1 < c.spline.knotsV.size(); ++j)
            boxes.push_back(IntervalVector2D(inside(c.spline.knotsU, i), inside(c.spline.knotsV, j)));
      }
      int const grid = c.creases.empty() ? c.grid : 24;
      for (IntervalVector2D const& box : boxes)
      {
        Nearest const sampled = SampledSurfaceDistance(OcctMapOf(c.occt), box, q, grid, true);
        if (sampled.distance < best)
        {
          *foot = FromGp(c.occt->Value(sampled.at.U(), sampled.at.V()));
          best = sampled.distance;
          bestAt = sampled.at;
        }
      }
    }
    // Each crease's line is searched by Newton's steps along it from OpenCASCADE's nearest
    // point on it and from the best foot's parameter along it: OpenCASCADE's extremum on
    // the line can miss the nearest point of a line with kinks, and its projection onto the
    // surface, next to a crease, stops within about 1e-9 of the distance, which where the
    // distance along the crease is that flat leaves its point far off (a line 0.18 above the
    // crease of a Bezier sheet of degree 2 by 3 had its feet 1.5e-5 either side of the
    // nearest point on the crease, 4e-10 and 9e-10 farther, taken for a jump of 2.1
    // tolerances that no curve holds).
    for (SurfaceCase::Crease const& crease : c.creases)
    {
      Interval const line(crease.line->FirstParameter(), crease.line->LastParameter());
      std::vector<double> starts;
      GeomAPI_ProjectPointOnCurve onCrease(p, crease.line);
      if (onCrease.NbPoints() > 0)
        starts.push_back(onCrease.LowerDistanceParameter());
      if (bestAt)
        starts.push_back(line.ClampValue((*bestAt)[crease.along]));
      for (double start : starts)
      {
        CurveNearest polished;
        RefineCurveDistance(OcctCurveMapOf(crease.line), line, 0.1 * line.Width(), q, start,
                            FromGp(crease.line->Value(start)).SquaredDistance(q), &polished);
        if (polished.distance < best)
        {
          *foot = FromGp(crease.line->Value(polished.at));
          best = polished.distance;
        }
      }
    }
    return best < RQ::Tolerance::Infinity;
  }
  catch (Standard_Failure const&)
  {
    return false;
  }
}

// The reference foot of q at the middle of a bracket whose ends' feet are `flo` and `fhi`:
// ReferenceFoot's, and with `thorough` on the spline kinds also the points that the descent
// reaches from the parameters of either end's foot (RefineSurface), the nearest of them.
// About a jump of the nearest point both sides' minima are there, equally near at the
// jump, and both OpenCASCADE's projection and the sampled search may stay in the farther
// one's dip past it: followed from the bracket's ends, the halving finds the nearer side
// (a circle 75.75 off a B-spline sheet, its feet running 14 times its own speed towards a
// jump of 5.9, kept the farther dip's feet 0.03 degrees of the circle past the jump, 5e-4
// farther than the nearer dip's, and the halving found no jump of a tolerance there).
bool BracketFoot(SurfaceCase const& c, Vector3D const& q, Vector3D const& flo, Vector3D const& fhi, Vector3D* foot,
                 bool thorough)
{
  if (!ReferenceFoot(c, q, foot, thorough))
    return false;
  if (!thorough || c.occt.IsNull())
    return true;
  Nearest best;
  best.distance = q.Distance(*foot);
  try
  {
    for (Vector3D const* end : {&flo, &fhi})
    {
      GeomAPI_ProjectPointOnSurf own(gp_Pnt(end->X(), end->Y(), end->Z()), c.occt);
      if (own.NbPoints() == 0)
        continue;
      double u = 0.0, v = 0.0;
      own.LowerDistanceParameters(u, v);
      RefineSurface(OcctMapOf(c.occt), c.box, q, Vector2D(u, v), &best);
    }
    if (best.distance < q.Distance(*foot))
      *foot = FromGp(c.occt->Value(best.at.U(), best.at.V()));
  }
  catch (Standard_Failure const&)
  {
  }
  return true;
}

// Whether the reference feet jump somewhere in the curve's range so that no one curve on
// the surface holds the tolerance across the jump, sought in every gap of the samples (t,
// with their feet) by halving: a half whose middle foot lies more than a quarter of a
// tolerance from the mean of its ends' feet is halved again (a smooth motion's deviation
// falls by four at each halving, a jump's stays at half its size wherever in the half it
// lies, less what the smooth motion takes off it in the first halvings), every gap at
// least to its sixteenths; a jump is a bracket of 1e-12 of the range across
// which the ends' feet stay more than a tolerance apart, and it holds no one curve where
// no point of the surface lies within the tolerance of both feet (JudgedJump). `found`
// gets the first such jump, or else the first jump found. A foot the reference does not
// give, or a search that runs past its bound, ends the search.
struct FeetJump
{
  double lo = 0.0, hi = 0.0;  // a bracket of 1e-12 of the range or less
  Vector3D flo, fhi;          // the feet at its ends, more than a tolerance apart
  // The least distance within which one point of the surface lies of both feet (at least
  // half their distance), and whether no one curve on the surface holds the tolerance
  // across the bracket (that distance beyond the tolerance).
  double nearestToBoth = 0.0;
  bool noCurve = false;
};

// The least, over the points P of the reference surface, of the larger of |P - a| and
// |P - b| for two points a and b of it: a grid over the parameter box of the two (widened
// by half its size each way), zoomed four times about its best point eight times. Half
// of |a - b| (the least over all points of space) where the reference has no parameters.
double NearestToBoth(SurfaceCase const& c, Vector3D const& a, Vector3D const& b)
{
  double const chord = 0.5 * a.Distance(b);
  if (c.occt.IsNull())
    return chord;
  try
  {
    GeomAPI_ProjectPointOnSurf pa(gp_Pnt(a.X(), a.Y(), a.Z()), c.occt);
    GeomAPI_ProjectPointOnSurf pb(gp_Pnt(b.X(), b.Y(), b.Z()), c.occt);
    if (pa.NbPoints() == 0 || pb.NbPoints() == 0)
      return chord;
    double ua, va, ub, vb;
    pa.LowerDistanceParameters(ua, va);
    pb.LowerDistanceParameters(ub, vb);
    double u0, u1, v0, v1;
    c.occt->Bounds(u0, u1, v0, v1);
    double const du = std::max(std::fabs(ub - ua), 1e-9 * (u1 - u0));
    double const dv = std::max(std::fabs(vb - va), 1e-9 * (v1 - v0));
    double cu = 0.5 * (ua + ub), cv = 0.5 * (va + vb), hu = du, hv = dv;
    double best = RQ::Tolerance::Infinity;
    int const n = 32;
    for (int zoom = 0; zoom < 8; ++zoom)
    {
      double bu = cu, bv = cv;
      for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
        {
          double const u = std::max(u0, std::min(u1, cu - hu + 2.0 * hu * i / n));
          double const v = std::max(v0, std::min(v1, cv - hv + 2.0 * hv * j / n));
          Vector3D const P = FromGp(c.occt->Value(u, v));
          double const g = std::max(P.Distance(a), P.Distance(b));
          if (g < best)
            best = g, bu = u, bv = v;
        }
      cu = bu, cv = bv, hu *= 0.25, hv *= 0.25;
    }
    return std::max(best, chord);
  }
  catch (Standard_Failure const&)
  {
    return chord;
  }
}

// A bracket of the feet more than a tolerance apart, judged against the tolerance with
// the answers' own allowance of 1e-9 of the case's size.
FeetJump JudgedJump(SurfaceCase const& c, double lo, double hi, Vector3D const& flo, Vector3D const& fhi, double tol)
{
  FeetJump j{lo, hi, flo, fhi};
  double const allowed = tol + 1e-9 * c.size;
  j.nearestToBoth = flo.Distance(fhi) > 2.0 * allowed ? 0.5 * flo.Distance(fhi) : NearestToBoth(c, flo, fhi);
  j.noCurve = j.nearestToBoth > allowed;
  return j;
}

bool FeetJumpBetweenSamples(SurfaceCase const& c, RQ::Curve const* curve, Interval const& range,
                            std::vector<double> const& t, std::vector<Vector3D> const& feet, double tol,
                            bool thorough, FeetJump* found)
{
  struct Half
  {
    double lo, hi;
    Vector3D flo, fhi;
    int depth;
  };
  std::vector<Half> open;
  for (std::size_t k = 0; k + 1 < t.size(); ++k)
    open.push_back({t[k], t[k + 1], feet[k], feet[k + 1], 0});
  double const narrowest = 1e-12 * range.Width();
  int evaluations = 0;
  bool any = false;
  while (!open.empty())
  {
    Half const h = open.back();
    open.pop_back();
    if (h.hi - h.lo < narrowest)
    {
      if (h.flo.Distance(h.fhi) > tol)
      {
        FeetJump const j = JudgedJump(c, h.lo, h.hi, h.flo, h.fhi, tol);
        if (j.noCurve || !any)
          *found = j;
        any = true;
        if (j.noCurve)
          return true;
      }
      continue;
    }
    if (++evaluations > 20000)
      return false;
    double const middle = 0.5 * (h.lo + h.hi);
    Vector3D q, f;
    if (curve->Evaluate(middle, q) != Error::No_errors || !BracketFoot(c, q, h.flo, h.fhi, &f, thorough))
      return false;
    double const bulge = Sub(f, Scaled(Add(h.flo, h.fhi), 0.5)).Magnitude();
    if (h.depth < 4 || bulge > 0.25 * tol)
    {
      open.push_back({h.lo, middle, h.flo, f, h.depth + 1});
      open.push_back({middle, h.hi, f, h.fhi, h.depth + 1});
    }
  }
  return false;
}

// The curve of a projection case: a cubic B-spline whose control points lie over a path of
// the parameter box (within its middle 80 %, the plane's within [-size, size]), each off
// the surface along its normal by up to a fifth of the smallest radius of curvature (a
// fiftieth of the size on a sheet), so that every point of the curve has one foot. False
// where the surface cannot be evaluated.
bool DrawProjectedCurve(Rng& rng, SurfaceCase const& c, double size, SplineCurveData* d)
{
  int const kind = c.kind;
  double reach = 0.5 * size;
  if (kind == 1 || kind == 3)
    reach = 0.2 * c.radius;
  else if (kind == 4)
    reach = 0.2 * c.radius2;
  else if (kind >= 7)
    reach = 0.02 * size;
  auto uvAt = [&](double a, double b) {
    if (kind == 0)
      return Vector2D(size * (2.0 * a - 1.0), size * (2.0 * b - 1.0));
    return Vector2D(c.box.U().Interpolate(0.1 + 0.8 * a), c.box.V().Interpolate(0.1 + 0.8 * b));
  };
  double const a0 = rng.U(0, 1), b0 = rng.U(0, 1), a1 = rng.U(0, 1), b1 = rng.U(0, 1);
  double const bend = rng.U(-0.3, 0.3);
  d->degree = 3;
  int const n = rng.I(4, 8);
  d->knots = ClampedKnots(rng, d->degree, n);
  for (int i = 0; i < n; ++i)
  {
    double const s = static_cast<double>(i) / (n - 1);
    double const a = std::max(0.0, std::min(1.0, a0 + (a1 - a0) * s + bend * s * (1.0 - s)));
    double const b = std::max(0.0, std::min(1.0, b0 + (b1 - b0) * s - bend * s * (1.0 - s)));
    Vector3D S, Su, Sv, N;
    if (c.surface->Evaluate_Normal(uvAt(a, b), S, Su, Sv, N) != Error::No_errors)
      return false;
    d->points.push_back(Add(S, N, reach * rng.U(-1.0, 1.0)));
  }
  return true;
}

// The surface of a projection case: a plane, a cylinder, a sphere, a torus, a B-spline or a
// Bezier sheet of a random size (a torus with no hole where asked); false, the failure
// recorded in `out`, where it cannot be made.
bool DrawProjectionSurface(Rng& rng, Scene& scene, Input& in, bool noHole, SurfaceCase* c, double* size, Outcome* out)
{
  *size = rng.Size();
  int const kinds[] = {0, 1, 3, 4, 7, 8};
  int const kind = noHole ? 4 : kinds[rng.I(0, 5)];
  if (MakeSurfaceCase(rng, scene, kind, *size, in, c, noHole))
    return true;
  out->Fail("the surface could not be made", 1.0);
  return false;
}

// The tolerance of a projection case: 1e-3 to 1e-5 of the size, never below 1e-5.
double DrawProjectionTolerance(Rng& rng, double size)
{
  return std::max(1e-5, size * std::pow(10.0, -rng.I(3, 5)));
}

// The surface of a projection case drawn (DrawProjectionSurface), then `then(scene, c, size,
// out)` run with it; the outcome.
template<class Then>
Outcome OnProjectionSurface(Rng& rng, Input& in, bool noHole, Then const& then)
{
  Outcome out;
  Scene scene;
  SurfaceCase c;
  double size = 0.0;
  if (DrawProjectionSurface(rng, scene, in, noHole, &c, &size, &out))
    then(scene, c, size, out);
  return out;
}

// The curve of a projection case (DrawProjectedCurve), written to the input and held by the
// scene, with its range and the tolerance asked; null, the failure recorded in `out`, where
// it cannot be made.
RQ::BSplineCurve const* DrawProjectionCurve(Rng& rng, Scene& scene, SurfaceCase const& c, double size, Input& in,
                                            Interval* range, double* tol, Outcome* out)
{
  SplineCurveData d;
  if (!DrawProjectedCurve(rng, c, size, &d))
  {
    out->Fail("the surface could not be evaluated", 1.0);
    return nullptr;
  }
  WriteSpline(in, d);
  RQ::BSplineCurve* curve = scene.Hold(MakeCurve(d));
  if (!curve || curve->Inquire_Limits(*range) != Error::No_errors)
  {
    out->Fail("the curve could not be made", 1.0);
    return nullptr;
  }
  *tol = DrawProjectionTolerance(rng, size);
  return curve;
}

// The creases of a Bezier sheet case (its knot lines), which the reference feet may not
// cross.
void Add_Creases(SurfaceCase& c)
{
  if (c.kind != 8)
    return;
  for (std::size_t k = 1; k + 1 < c.spline.knotsU.size(); ++k)
    c.creases.push_back({c.occt->UIso(c.spline.knotsU[k]), 1});
  for (std::size_t k = 1; k + 1 < c.spline.knotsV.size(); ++k)
    c.creases.push_back({c.occt->VIso(c.spline.knotsV[k]), 0});
}

// The normal projection of the curve (over its range) onto the surface of the case at the
// tolerance, judged against the reference feet.
Outcome JudgeNormalProjection(SurfaceCase const& c, Curve const* curve, Interval const& range, double tol,
                              double size, Input& in)
{
  in << " tolerance " << tol;

  RQ::EntityList<RQ::PSpaceCurve> projected;
  Error const error = c.surface->NormalProject_Curve(curve, tol, &projected);
  DeletesEntities<RQ::PSpaceCurve> const deleter{projected};

  // The answer judged against the reference feet at 161 parameters (a fit bulging beyond
  // the tolerance over a fiftieth of the range showed at 41 only by its tail). A case whose
  // reference fails anywhere is skipped. Where the nearest point jumps (over a valley between two
  // pieces of a sheet the two sides' feet are equally near at one point of the curve) by
  // so much that no point of the surface lies within the tolerance of both sides, no one
  // curve on the surface holds it: an error is then the right answer (the case is not
  // judged, and counted for that reason). An answer with status 0 is judged at the ends of
  // any jump found too, where it misses one side's feet when no one curve holds. A jump is
  // sought between two samples where the feet's second difference at either exceeds a
  // tolerance and three times the curve points' (a smooth motion of the foot has a small
  // one): bisected towards the faster half, the feet still lie more than a tolerance apart
  // across an interval of 1e-12 of the range. That quick search misses jumps smaller than
  // the curve's bend between samples, so an answer that fails is sought for a jump once
  // more, in every gap (FeetJumpBetweenSamples). A case that fails or is skipped so is
  // judged again with the thorough reference feet (OpenCASCADE's projection settles in one
  // dip of a wavy sheet while another is nearer, which shows as a false jump).
  int const samples = 160;
  auto sampleAt = [&](int i) { return range.Interpolate(static_cast<double>(i) / samples); };
  std::string const kindName = SurfaceKinds[c.kind];
  std::optional<FeetJump> judgedJump;  // the jump of the last judgement, if any
  auto judge = [&](bool thorough) {
    Outcome verdict;
    std::vector<Vector3D> feet(samples + 1), points(samples + 1);
    for (int i = 0; i <= samples; ++i)
    {
      curve->Evaluate(sampleAt(i), points[static_cast<std::size_t>(i)]);
      if (!ReferenceFoot(c, points[static_cast<std::size_t>(i)], &feet[static_cast<std::size_t>(i)], thorough))
      {
        verdict.Skip("no reference foot, " + kindName);
        return verdict;
      }
    }
    auto bent = [&](int i) {
      if (i <= 0 || i >= samples)
        return false;
      std::size_t const k = static_cast<std::size_t>(i);
      Vector3D const df = Add(Sub(feet[k + 1], Scaled(feet[k], 2.0)), feet[k - 1]);
      Vector3D const dq = Add(Sub(points[k + 1], Scaled(points[k], 2.0)), points[k - 1]);
      return df.Magnitude() > tol + 3.0 * dq.Magnitude();
    };
    std::optional<FeetJump> jump;
    for (int i = 0; i < samples && !jump; ++i)
    {
      std::size_t const k = static_cast<std::size_t>(i);
      if (!bent(i) && !bent(i + 1))
        continue;
      double lo = sampleAt(i), hi = sampleAt(i + 1);
      Vector3D qlo = points[k], qhi = points[k + 1], flo = feet[k], fhi = feet[k + 1];
      bool ok = true;
      for (int it = 0; it < 40 && ok && flo.Distance(fhi) > tol; ++it)
      {
        double const middle = 0.5 * (lo + hi);
        Vector3D q, f;
        curve->Evaluate(middle, q);
        ok = BracketFoot(c, q, flo, fhi, &f, thorough);
        double const left = f.Distance(flo) / (q.Distance(qlo) + 1e-300);
        double const right = fhi.Distance(f) / (qhi.Distance(q) + 1e-300);
        if (left >= right)
          hi = middle, qhi = q, fhi = f;
        else
          lo = middle, qlo = q, flo = f;
      }
      if (!ok)
      {
        verdict.Skip("no reference foot, " + kindName);
        return verdict;
      }
      if (flo.Distance(fhi) > tol)
        jump = JudgedJump(c, lo, hi, flo, fhi, tol);
    }
    // Whether a jump that holds no one curve is found (in the quick search or in every gap).
    bool sought = false;
    auto noCurve = [&] {
      if (jump && jump->noCurve)
        return true;
      if (!sought)
      {
        sought = true;
        std::vector<double> at(samples + 1);
        for (int i = 0; i <= samples; ++i)
          at[static_cast<std::size_t>(i)] = sampleAt(i);
        FeetJump found;
        FeetJumpBetweenSamples(c, curve, range, at, feet, tol, thorough, &found);
        if (found.hi > found.lo && (!jump || found.noCurve))
          jump = found;
      }
      return jump && jump->noCurve;
    };
    if (error != Error::No_errors || projected.Size() != 1)
    {
      if (noCurve())
      {
        judgedJump = jump;
        double const by = jump->flo.Distance(jump->fhi) / tol;
        verdict.Skip(std::string("the nearest point jumps by ") + (by > 2.0 ? "more than 2" : "1 to 2") +
                 " tolerances, no one curve holds, " + (error != Error::No_errors ? "refused, " : "several curves, ") +
                 kindName);
        return verdict;
      }
      std::string const near =
        jump ? " (the nearest point jumps by " + Num(jump->flo.Distance(jump->fhi)) + " at " + Num(jump->lo) +
                 ", a point of the surface lies within " + Num(jump->nearestToBoth) + " of both sides)"
             : std::string();
      if (error != Error::No_errors)
        verdict.Fail("error " + std::to_string(static_cast<int>(error.ToValue())) + " with " +
                     std::to_string(projected.Size()) + " curves" + near,
                 1.0);
      else
        verdict.Fail(std::to_string(projected.Size()) + " curves for one" + near, 1.0);
      return verdict;
    }
    RQ::PSpaceCurve const* answer = projected[0];
    Interval limits;
    if (answer->Inquire_Limits(limits) != Error::No_errors ||
        std::fabs(limits.Min() - range.Min()) > 1e-9 * range.Width() ||
        std::fabs(limits.Max() - range.Max()) > 1e-9 * range.Width())
    {
      verdict.Fail("the projection's range [" + Num(limits.Min()) + ", " + Num(limits.Max()) + "] is not the curve's [" +
                   Num(range.Min()) + ", " + Num(range.Max()) + "]",
               1.0);
      return verdict;
    }
    double worst = 0.0, at = 0.0;
    // The answer at t measured from the foot, or from the nearer of two feet (`other`).
    auto judgeAt = [&](double t, Vector3D const& foot, Vector3D const* other = nullptr) {
      Vector3D P;
      if (answer->Evaluate(t, P) != Error::No_errors)
        return false;
      double const off = other ? std::min(P.Distance(foot), P.Distance(*other)) : P.Distance(foot);
      if (off > worst)
        worst = off, at = t;
      return true;
    };
    for (int i = 0; i <= samples; ++i)
    {
      double const t = sampleAt(i);
      if (!judgeAt(t, feet[static_cast<std::size_t>(i)]))
      {
        verdict.Fail("the projection could not be evaluated at " + Num(t), 1.0);
        return verdict;
      }
    }
    // At the ends of a jump, 1e-12 of the range apart, both sides' feet are nearest points:
    // where one curve holds, the answer may lie within the tolerance of either there; where
    // none holds, each end is measured from its own side's foot, which an answer with
    // status 0 cannot meet at both.
    bool const eitherFoot = jump && !noCurve();
    if (jump && (!judgeAt(jump->lo, jump->flo, eitherFoot ? &jump->fhi : nullptr) ||
                 !judgeAt(jump->hi, jump->fhi, eitherFoot ? &jump->flo : nullptr)))
    {
      verdict.Fail("the projection could not be evaluated at " + Num(jump->lo), 1.0);
      return verdict;
    }
    if (worst > tol + 1e-9 * size)
      verdict.Fail("the projection lies " + Num(worst) + " from the foot at " + Num(at) + " (tolerance " + Num(tol) + ")" +
                   (noCurve() ? ", with status 0 where the nearest point jumps by " +
                                    Num(jump->flo.Distance(jump->fhi)) + " at " + Num(jump->lo) +
                                    " and no one curve holds"
                              : std::string()),
               worst / size);
    return verdict;
  };
  Outcome judged = judge(false);
  if (c.occt.IsNull())
    return judged;
  if (judged.failed || (judged.skipped && !judgedJump))
    return judge(true);
  if (judgedJump)
  {
    // A refusal over a jump: the jump confirmed with the sampled feet at its ends (no
    // curve holds between them), or the case judged again with them throughout.
    FeetJump const j = *judgedJump;
    Vector3D qlo, qhi, flo, fhi;
    curve->Evaluate(j.lo, qlo);
    curve->Evaluate(j.hi, qhi);
    if (!ReferenceFoot(c, qlo, &flo, true) || !ReferenceFoot(c, qhi, &fhi, true) ||
        !(flo.Distance(fhi) > tol && JudgedJump(c, j.lo, j.hi, flo, fhi, tol).noCurve))
      return judge(true);
  }
  return judged;
}

Outcome CurveProjectionOn(Rng& rng, Input& in, bool noHole)
{
  return OnProjectionSurface(rng, in, noHole, [&](Scene& scene, SurfaceCase& c, double size, Outcome& out) {
    Add_Creases(c);
    Interval range;
    double tol = 0.0;
    RQ::BSplineCurve const* const curve = DrawProjectionCurve(rng, scene, c, size, in, &range, &tol, &out);
    if (curve)
      out = JudgeNormalProjection(c, curve, range, tol, size, in);
  });
}

// ---------------------------------------------------------------------------------------
// Vector projection: the curve of the curve projection family swept along a direction and
// met with the surface. The reference is the crossings with the surface of the sweep's
// lines through samples of the curve (closed forms on the plane, cylinder, sphere and
// torus, OpenCASCADE's line crossings on the spline kinds); each reference crossing must
// lie near a curve of the answer, and each curve of the answer on the surface and on the
// sweep.

// A crossing of a line with the surface: the point, the sine of the angle between the line
// and the surface there, its distance from the surface's border (none on a sphere or a
// torus), and whether it is left out as nearly tangent.
struct LineCrossing
{
  Vector3D at;
  double sine = 0.0;
  double toBorder = 1e300;
  bool leftOut = false;
  bool throughAnEnd = false;  // on the line through an end of the curve: the sweep's edge
};

// The plane, cylinder, sphere or torus of a case by its signed distance.
SecondSurface ImplicitOf(SurfaceCase const& c)
{
  SecondSurface implicit;
  if (c.kind == 0)
  {
    implicit.o = c.frame.Origin();
    implicit.n = c.frame.ZAxis();
  }
  else
    implicit.analytic = &c;
  return implicit;
}

// The crossings of the line p + s d (d a unit vector) with the plane, cylinder, sphere or
// torus of a case: the plane's in closed form (within its limits), the others where the
// signed distance changes sign over 4000 steps along the stretch of the line within the
// surface's bounding sphere, bisected (a cylinder's beyond its limits left off).
std::vector<LineCrossing> ImplicitLineCrossings(SurfaceCase const& c, Vector3D const& p, Vector3D const& d)
{
  SecondSurface const implicit = ImplicitOf(c);
  std::vector<LineCrossing> found;
  Vector3D const o = c.frame.Origin();
  auto const within = [](Interval const& range, double x) { return std::min(x - range.Min(), range.Max() - x); };
  auto add = [&](Vector3D const& at) {
    if (implicit.Outside(at) > 0.0)
      return;
    LineCrossing x;
    x.at = at;
    x.sine = std::fabs(implicit.Gradient(at).DotProduct(d));
    Vector3D const r = Sub(at, o);
    if (c.kind == 0)
      x.toBorder =
        std::min(within(c.box.U(), r.DotProduct(c.frame.XAxis())), within(c.box.V(), r.DotProduct(c.frame.YAxis())));
    else if (c.kind == 1)
      x.toBorder = within(c.box.V(), r.DotProduct(c.frame.ZAxis()));
    found.push_back(x);
  };
  if (c.kind == 0)
  {
    double const dn = d.DotProduct(c.frame.ZAxis());
    if (dn == 0.0)
      return found;
    Vector3D const at = Add(p, d, -implicit.Value(p) / dn);
    Vector3D const r = Sub(at, o);
    if (c.box.U().ContainsValue(r.DotProduct(c.frame.XAxis())) && c.box.V().ContainsValue(r.DotProduct(c.frame.YAxis())))
      add(at);
    return found;
  }
  double const reach =
    c.kind == 3   ? c.radius
    : c.kind == 4 ? c.radius + c.radius2
                  : std::hypot(c.radius, std::max(std::fabs(c.box.V().Min()), std::fabs(c.box.V().Max())));
  double const bound = 1.01 * reach;
  double const s0 = Sub(o, p).DotProduct(d);
  double const off = Add(p, d, s0).Distance(o);
  if (!(off < bound))
    return found;
  double const half = std::sqrt(bound * bound - off * off);
  int const steps = 4000;
  auto at = [&](double s) { return Add(p, d, s); };
  double prevS = s0 - half, prevF = implicit.Value(at(prevS));
  for (int k = 1; k <= steps; ++k)
  {
    double const s = s0 - half + 2.0 * half * k / steps;
    double const f = implicit.Value(at(s));
    if ((prevF < 0) != (f < 0))
    {
      double lo = prevS, hi = s;
      for (int it = 0; it < 100 && hi - lo > 0.0; ++it)
      {
        double const m = 0.5 * (lo + hi);
        if (m <= lo || m >= hi)
          break;
        if ((implicit.Value(at(m)) < 0) == (prevF < 0))
          lo = m;
        else
          hi = m;
      }
      add(at(0.5 * (lo + hi)));
    }
    prevS = s, prevF = f;
  }
  return found;
}

// The crossings of the line p + s d with a spline sheet of a case by OpenCASCADE, each
// with the sheet's normal there; false where it gives none.
bool OcctLineCrossings(SurfaceCase const& c, Vector3D const& p, Vector3D const& d, std::vector<LineCrossing>* found)
{
  try
  {
    Handle(Geom_Line) line = new Geom_Line(gp_Lin(gp_Pnt(p.X(), p.Y(), p.Z()), gp_Dir(d.X(), d.Y(), d.Z())));
    GeomAPI_IntCS inter(line, c.occt);
    if (!inter.IsDone())
      return false;
    for (int i = 1; i <= inter.NbPoints(); ++i)
    {
      double u = 0, v = 0, w = 0;
      inter.Parameters(i, u, v, w);
      gp_Pnt S;
      gp_Vec Su, Sv;
      c.occt->D1(u, v, S, Su, Sv);
      gp_Vec const N = Su.Crossed(Sv);
      LineCrossing x;
      x.at = FromGp(inter.Point(i));
      x.sine = N.Magnitude() > 0 ? std::fabs(N.Dot(gp_Vec(d.X(), d.Y(), d.Z()))) / N.Magnitude() : 0.0;
      double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      c.occt->Bounds(u0, u1, v0, v1);
      x.toBorder = std::min(std::min(u - u0, u1 - u) * Su.Magnitude(), std::min(v - v0, v1 - v) * Sv.Magnitude());
      found->push_back(x);
    }
    return true;
  }
  catch (Standard_Failure const&)
  {
    return false;
  }
}

// The crossings of the line p + s d with the surface of a case, sorted along the line, one
// of each group within 1e-9 of the size of one another (OpenCASCADE finds a point on a
// crease of a Bezier sheet once in each piece). Those where the line is within about two
// tolerances of tangency to the surface are marked left out: a crossing without a normal,
// and two neighbours between which the line dips less than two tolerances into the
// surface (the signed distance at their middle on the closed forms; on a sheet a quarter of
// their distance times their mean sine, as on a parabola, or the distance of their middle
// from the sheet where that is less than twenty tolerances). False where the reference
// gives none.
bool LineCrossings(SurfaceCase const& c, Vector3D const& p, Vector3D const& d, double tol,
                   std::vector<LineCrossing>* crossings)
{
  crossings->clear();
  bool const sheet = !c.occt.IsNull();
  std::vector<LineCrossing> found;
  if (sheet)
  {
    if (!OcctLineCrossings(c, p, d, &found))
      return false;
  }
  else
    found = ImplicitLineCrossings(c, p, d);
  auto along = [&](LineCrossing const& x) { return Sub(x.at, p).DotProduct(d); };
  std::sort(found.begin(), found.end(),
            [&](LineCrossing const& a, LineCrossing const& b) { return along(a) < along(b); });
  for (LineCrossing const& x : found)
    if (crossings->empty() || crossings->back().at.Distance(x.at) > 1e-9 * c.size)
      crossings->push_back(x);
  SecondSurface const implicit = ImplicitOf(c);
  for (std::size_t k = 0; k < crossings->size(); ++k)
  {
    LineCrossing& x = (*crossings)[k];
    if (!(x.sine > 0.0))
      x.leftOut = true;
    if (k + 1 == crossings->size())
      continue;
    LineCrossing& y = (*crossings)[k + 1];
    Vector3D const middle = Scaled(Add(x.at, y.at), 0.5);
    double dip = 0.0;
    if (!sheet)
      dip = std::fabs(implicit.Value(middle));
    else
    {
      dip = 0.25 * x.at.Distance(y.at) * 0.5 * (x.sine + y.sine);
      if (dip < 20.0 * tol)
      {
        try
        {
          GeomAPI_ProjectPointOnSurf projector(gp_Pnt(middle.X(), middle.Y(), middle.Z()), c.occt);
          if (projector.NbPoints() > 0)
            dip = std::min(dip, projector.LowerDistance());
        }
        catch (Standard_Failure const&)
        {
        }
      }
    }
    if (dip < 2.0 * tol)
      x.leftOut = y.leftOut = true;
  }
  return true;
}

// The points and derivatives of a curve as the library gives them on a parameter-space
// curve: exactly on its surface, with no second derivative (whose cached 3-D curve is a
// fit; the refinement steps as Gauss-Newton without it).
CurveMap PointsOf(Curve const* curve)
{
  return [curve](double t, Vector3D* d) {
    d[2] = Vector3D(0, 0, 0);
    return curve->Evaluate_Derivative(t, d[0], d[1]) == Error::No_errors;
  };
}

// A curve's map over a range with the curve's breaks inside it, each marked where it is a
// corner (a break of continuity order 0), for NearestWithBreaks.
struct MapWithBreaks
{
  CurveMap map;
  Interval range;
  std::vector<std::pair<double, bool>> breaks;
  MapWithBreaks(CurveMap m, Curve const* curve, Interval const& r) : map(std::move(m)), range(r)
  {
    RQ::Array<double> at;
    RQ::Array<int> orders;
    curve->Inquire_Discontinuities(at, &orders);
    for (int i = 1; i + 1 < at.Size(); ++i)
      if (range.ContainsValue(at[i]))
        breaks.emplace_back(at[i], orders[i] == 0);
  }
};

// SampledCurveDistance of the map over its range, its breaks taken as points too, and the
// hundredth of the range on either side of each corner sampled 200 times: a corner of a
// Bezier curve's pieces is where the nearest point can lie, or just past it where the next
// piece sets off slowly and turns sharply (0.0002 of the range past it, a valley between
// the samples), and Newton steps from the samples beside it stop short of it by up to a
// sample's spacing.
double NearestWithBreaks(MapWithBreaks const& m, Vector3D const& q, int n)
{
  double nearest = SampledCurveDistance(m.map, m.range, q, n, true).distance;
  double const reach = 0.01 * m.range.Width();
  for (auto const& [t, corner] : m.breaks)
  {
    Vector3D e[3];
    if (!m.map(t, e))
      continue;
    nearest = std::min(nearest, e[0].Distance(q));
    Interval const around(std::max(m.range.Min(), t - reach), std::min(m.range.Max(), t + reach));
    if (corner && around.Width() > 0.0)
      nearest = std::min(nearest, SampledCurveDistance(m.map, around, q, 200, true).distance);
  }
  return nearest;
}

// The part of v at right angles to the unit direction d.
Vector3D Across(Vector3D const& v, Vector3D const& d)
{
  return Add(v, d, -v.DotProduct(d));
}

// The curve seen along the unit direction d (its points and derivatives less their parts
// along d): the distance of a point so seen from it is the distance from the sweep.
CurveMap SeenAlong(Curve const* curve, Vector3D const& d)
{
  return [curve, d](double t, Vector3D* e) {
    if (curve->Evaluate_2ndDerivative(t, e[0], e[1], e[2]) != Error::No_errors)
      return false;
    for (int k = 0; k < 3; ++k)
      e[k] = Across(e[k], d);
    return true;
  };
}

char const* const DirectionKinds[] = {"at random", "along the axis", "along a parameter", "nearly tangent",
                                      "nearly along the chord"};

// The direction of a vector projection case, unit: uniform on the sphere mostly, else along
// the frame's z axis (the plane's normal, the axis of the rotational kinds), along a
// parameter direction of the surface at a random point (tangent to it there), nearly
// tangent to the surface at a random point (for a plane on either side of the angle where
// the projection changes method) or nearly along the curve's chord.
Vector3D DrawDirection(Rng& rng, SurfaceCase const& c, Curve const* curve, Interval const& range, int* mode)
{
  double const r = rng.U(0, 1);
  *mode = r < 0.6 ? 0 : r < 0.7 ? 1 : r < 0.8 ? 2 : r < 0.9 ? 3 : 4;
  Vector3D d = rng.Dir();
  auto tilted = [&](Vector3D const& along, Vector3D const& normal, double angle) {
    return Add(Scaled(along, std::cos(angle)), normal, std::sin(angle));
  };
  auto unit = [](Vector3D v) { return Scaled(v, 1.0 / v.Magnitude()); };
  Vector2D const uv(c.box.U().Interpolate(rng.U(0.1, 0.9)), c.box.V().Interpolate(rng.U(0.1, 0.9)));
  Vector3D S, Su, Sv, N;
  bool const normal = c.surface->Evaluate_Normal(c.kind == 0 ? Vector2D(0, 0) : uv, S, Su, Sv, N) == Error::No_errors &&
                      Su.Magnitude() > 0 && Sv.Magnitude() > 0 && N.Magnitude() > 0;
  switch (*mode)
  {
  case 1:
    d = c.frame.ZAxis();
    break;
  case 2:
    if (normal)
      d = unit(rng.P(0.5) ? Su : Sv);
    break;
  case 3:
    if (normal)
    {
      Vector3D const n = unit(N);
      Vector3D const t = unit(Across(rng.Dir(), n));
      d = tilted(t, n, std::pow(10.0, rng.U(-4.5, -1.0)) * (rng.P(0.5) ? 1.0 : -1.0));
    }
    break;
  case 4:
  {
    Vector3D a, b;
    curve->Evaluate(range.Min(), a);
    curve->Evaluate(range.Max(), b);
    if (a.Distance(b) > 0)
    {
      Vector3D const chord = unit(Sub(b, a));
      Vector3D const side = unit(Across(rng.Dir(), chord));
      d = tilted(chord, side, std::pow(10.0, rng.U(-6.0, -2.0)));
    }
    break;
  }
  default:
    break;
  }
  if (!(d.Magnitude() > 0.5))
    d = rng.Dir();
  return unit(rng.P(0.5) ? d : Scaled(d, -1.0));
}

// Whether the curve's tangent runs parallel to the direction over a stretch (a sixteenth
// of the range or more, within 1e-3 radians at every one of 321 samples): the sweep is
// degenerate there. `nearest` gets the least angle between the tangent and the line of
// the direction at the samples, in degrees (the sweep's partials are that far from
// parallel), for the reasons given.
bool RunsAlong(Curve const* curve, Interval const& range, Vector3D const& d, double* nearest)
{
  int const n = 320, stretch = n / 16;
  int run = 0;
  bool along = false;
  *nearest = 90.0;
  for (int i = 0; i <= n; ++i)
  {
    Vector3D P, T;
    curve->Evaluate_Derivative(range.Interpolate(static_cast<double>(i) / n), P, T);
    double const m = T.Magnitude();
    double const sine = m > 0.0 ? std::min(1.0, Across(T, d).Magnitude() / m) : 0.0;
    *nearest = std::min(*nearest, std::asin(sine) / Degree);
    run = sine < 1e-3 ? run + 1 : 0;
    along = along || run > stretch;
  }
  return along;
}

// Whether the curve seen along the direction (its points moved across it onto a plane)
// spans no more than the same-point tolerance at 321 samples: its sweep is then no surface
// within the tolerance, and the projection answers 2067 for it.
bool SeenAsPoint(Curve const* curve, Interval const& range, Vector3D const& d)
{
  int const n = 320;
  RQ::IntervalVector3D box;
  for (int i = 0; i <= n; ++i)
  {
    Vector3D P;
    curve->Evaluate(range.Interpolate(static_cast<double>(i) / n), P);
    Vector3D const seen = Across(P, d);
    if (i == 0)
      box = RQ::IntervalVector3D(seen);
    else
      box.Unite(seen);
  }
  return box.Max().Distance(box.Min()) <= RQ::Tolerance::SamePoint_;
}

// The vector projection of the curve (over its range) onto the surface of the case along a
// drawn direction, at the tolerance, judged against the reference crossings.
void JudgeVectorProjection(Rng& rng, SurfaceCase const& c, Curve const* curve, Interval const& range, double tol,
                           double size, Input& in, Outcome& out)
{
  int mode = 0;
  Vector3D const d = DrawDirection(rng, c, curve, range, &mode);
  // The direction is given at a length of its own now and then: only its sense counts.
  double const length = rng.P(0.3) ? std::pow(10.0, rng.U(-2.0, 2.0)) : 1.0;
  Vector3D const asked = Scaled(d, length);
  in << " tolerance " << tol << " direction " << asked << " (" << DirectionKinds[mode] << ")";
  std::string const kindName = SurfaceKinds[c.kind];
  double tangentAngle = 90.0;
  if (RunsAlong(curve, range, d, &tangentAngle))
  {
    out.Skip("the curve runs along the direction, " + kindName);
    return;
  }
  if (SeenAsPoint(curve, range, d))
  {
    out.Skip("the curve seen along the direction is one point, " + kindName);
    return;
  }

  // The reference crossings of the lines through 81 points of the curve.
  int const samples = 80;
  std::vector<LineCrossing> reference;
  int leftOut = 0;
  for (int i = 0; i <= samples; ++i)
  {
    Vector3D p;
    curve->Evaluate(range.Interpolate(static_cast<double>(i) / samples), p);
    std::vector<LineCrossing> crossings;
    if (!LineCrossings(c, p, d, tol, &crossings))
    {
      out.Skip("no reference crossings, " + kindName);
      return;
    }
    for (LineCrossing& x : crossings)
    {
      x.throughAnEnd = i == 0 || i == samples;
      if (x.leftOut)
        ++leftOut;
      else
        reference.push_back(x);
    }
  }

  RQ::EntityList<RQ::PSpaceCurve> projected;
  Error const error = c.surface->VectorProject_Curve(curve, asked, tol, &projected);
  DeletesEntities<RQ::PSpaceCurve> const deleter{projected};
  int const status = static_cast<int>(error.ToValue());
  // Every crossing left out: the reference cannot tell a lost branch; an answer with an
  // error code is then not judged, one with status 0 by its curves.
  if (reference.empty() && leftOut > 0 && error != Error::No_errors)
  {
    out.Skip("every crossing nearly tangent, answered an error code, " + kindName);
    return;
  }
  // Below twice the intersector's minimum the curves are traced at that minimum and come
  // back with 2079; 2080 says the answer may be incomplete and is judged by what it holds.
  // Any other code is a failure.
  double const minimum = 10.0 * RQ::Tolerance::SamePoint_;
  bool const belowMinimum = 0.5 * tol < minimum;
  if (error != Error::No_errors && error != Error::Incomplete_intersection &&
      !(error == Error::Inaccurate_intersection && belowMinimum))
    out.Fail("error " + std::to_string(status) + " with " + std::to_string(projected.Size()) + " curves (" +
               kindName + ", direction " + DirectionKinds[mode] + ", the curve's tangent within " +
               Num(tangentAngle) + " degrees of it)",
             1.0);
  // The projection traces at half the tolerance asked: a curve of the answer lies on the
  // surface within the traced tolerance of the intersection curve's point, and that point
  // within it of the sweep. Below twice the minimum it traces at the minimum and says so
  // (2079, or 2080 where the answer may be incomplete as well): its curves then lie within
  // twice the minimum of the sweep.
  bool const tracedAtMinimum = belowMinimum && error != Error::No_errors;
  double const gauge = 1.01 * (tracedAtMinimum ? 2.0 * minimum : std::max(tol, minimum)) + 1e-9 * size;
  SecondSurface const implicit = ImplicitOf(c);
  // Each curve of the answer, at 41 points, on the surface (the closed form's distance, or
  // OpenCASCADE's sheet at the curve's parameters) and on the sweep (the distance from the
  // nearest of its lines, the nearest point of the curve seen along the direction).
  MapWithBreaks const seen(SeenAlong(curve, d), curve, range);
  std::vector<MapWithBreaks> answers;  // the curves of the answer that have limits
  for (int k = 0; k < projected.Size(); ++k)
  {
    RQ::PSpaceCurve const* answer = projected[k];
    Interval limits;
    if (answer->Inquire_Limits(limits) != Error::No_errors)
    {
      out.Fail("curve " + std::to_string(k) + " has no limits", 1.0);
      continue;
    }
    answers.emplace_back(PointsOf(answer), answer, limits);
    double offSurface = 0.0, offSweep = 0.0;
    Vector3D worstSurface(0, 0, 0), worstSweep(0, 0, 0);
    for (int i = 0; i <= 40; ++i)
    {
      double const t = limits.Interpolate(i / 40.0);
      Vector3D P(0, 0, 0);
      double onSurface = 1e300;
      if (answer->Evaluate(t, P) == Error::No_errors)
      {
        if (c.occt.IsNull())
          onSurface = std::fabs(implicit.Value(P)) + implicit.Outside(P);
        else
        {
          Vector2D uv;
          if (answer->Evaluate_SurfaceParameter(c.surface, t, uv) == Error::No_errors)
          {
            try
            {
              onSurface = FromGp(c.occt->Value(uv.U(), uv.V())).Distance(P);
            }
            catch (Standard_Failure const&)
            {
            }
          }
        }
      }
      if (onSurface > offSurface)
        offSurface = onSurface, worstSurface = P;
      double const onSweep =
        onSurface < 1e300 ? NearestWithBreaks(seen, Across(P, d), 1000) : 1e300;
      if (onSweep > offSweep)
        offSweep = onSweep, worstSweep = P;
    }
    if (offSurface > gauge)
      out.Fail("curve " + std::to_string(k) + " lies " + Num(offSurface) + " off the surface at " +
                 Num(worstSurface.X()) + ", " + Num(worstSurface.Y()) + ", " + Num(worstSurface.Z()) +
                 " (tolerance " + Num(tol) + ", status " + std::to_string(status) + ")",
               std::min(1.0, offSurface / size));
    if (offSweep > gauge)
      out.Fail("curve " + std::to_string(k) + " lies " + Num(offSweep) + " off the sweep at " + Num(worstSweep.X()) +
                 ", " + Num(worstSweep.Y()) + ", " + Num(worstSweep.Z()) + " (tolerance " + Num(tol) + ", status " +
                 std::to_string(status) + ", direction " + DirectionKinds[mode] + ")",
               std::min(1.0, offSweep / size));
  }
  // Each reference crossing near a curve of the answer: the curves are within the
  // tolerance of the surface and of the sweep, which meet at no smaller an angle than the
  // line and the surface, so of the true intersection within about tolerance / sine.
  LostPoints tally;
  for (LineCrossing const& x : reference)
  {
    double const cover = 4.0 * gauge / x.sine + 1e-9 * size;
    // On the sweep's edge and nearer the surface's border than that: a corner where the
    // branch through it may run from the one to the other over less than the tolerance
    // (a crossing 4e-8 inside a Bezier sheet's edge, on a line through the curve's end).
    if (x.throughAnEnd && x.toBorder < cover)
      continue;
    double nearest = 1e300;
    for (std::size_t k = 0; k < answers.size() && nearest > cover; ++k)
      nearest = std::min(nearest, NearestWithBreaks(answers[k], x.at, 400));
    tally.Count(x.at, nearest, cover);
  }
  tally.Report("", "reference crossings (" + kindName + ", direction " + DirectionKinds[mode] + ")",
               projected.Size(), error, size, out);
}

Outcome VectorProjectionOn(Rng& rng, Input& in, bool noHole)
{
  return OnProjectionSurface(rng, in, noHole, [&](Scene& scene, SurfaceCase& c, double size, Outcome& out) {
    Interval range;
    double tol = 0.0;
    RQ::BSplineCurve const* const curve = DrawProjectionCurve(rng, scene, c, size, in, &range, &tol, &out);
    if (curve)
      JudgeVectorProjection(rng, c, curve, range, tol, size, in, out);
  });
}

// A line, a circle, an ellipse or a Bezier curve (degree 2 to 4) of the size about a point
// of the surface of the case (the plane's within [-size, size] of its origin) moved off it
// along its normal by up to `off`, with a tolerance drawn as for the B-spline curves;
// false, the failure recorded in `out`, where it cannot be made.
bool DrawOtherProjectionCurve(Rng& rng, Scene& scene, SurfaceCase const& c, double size, double curveSize,
                              double off, Input& in, CurveCase* curve, double* tol, Outcome* out)
{
  Vector2D const uv = c.kind == 0 ? Vector2D(size * rng.U(-1.0, 1.0), size * rng.U(-1.0, 1.0))
                                  : Vector2D(c.box.U().Interpolate(rng.U(0.1, 0.9)),
                                             c.box.V().Interpolate(rng.U(0.1, 0.9)));
  Vector3D S, Su, Sv, N;
  if (c.surface->Evaluate_Normal(uv, S, Su, Sv, N) != Error::No_errors || !(N.Magnitude() > 0.0))
  {
    out->Fail("the surface could not be evaluated", 1.0);
    return false;
  }
  Vector3D const about = Add(S, Scaled(N, 1.0 / N.Magnitude()), off * rng.U(-1.0, 1.0));
  int const kinds[] = {0, 1, 2, 4};
  if (!MakeCurveCase(rng, scene, kinds[rng.I(0, 3)], curveSize, false, in, curve, &about))
  {
    out->Fail("the curve could not be made", 1.0);
    return false;
  }
  *tol = DrawProjectionTolerance(rng, size);
  return true;
}

// The same with a line, a circle, an ellipse or a Bezier curve half the surface's size,
// off it by up to the size: a closed curve, a straight one and a rational one are swept as
// the cubic B-splines are.
Outcome OtherCurveVectorProjectionOn(Rng& rng, Input& in, bool noHole)
{
  return OnProjectionSurface(rng, in, noHole, [&](Scene& scene, SurfaceCase& c, double size, Outcome& out) {
    CurveCase curve;
    double tol = 0.0;
    if (DrawOtherProjectionCurve(rng, scene, c, size, 0.5 * size, size, in, &curve, &tol, &out))
      JudgeVectorProjection(rng, c, curve.curve, curve.range, tol, size, in, out);
  });
}

// The normal projection of a line, a circle, an ellipse or a Bezier curve a tenth of the
// surface's size, within a twentieth of it from the surface.
Outcome OtherCurveProjectionOn(Rng& rng, Input& in, bool noHole)
{
  return OnProjectionSurface(rng, in, noHole, [&](Scene& scene, SurfaceCase& c, double size, Outcome& out) {
    Add_Creases(c);
    CurveCase curve;
    double tol = 0.0;
    if (!DrawOtherProjectionCurve(rng, scene, c, size, 0.1 * size, 0.05 * size, in, &curve, &tol, &out))
      return;
    // A cylinder's limits bound it along its axis, and a sheet's on every side: a curve
    // whose feet leave them (on a sheet, whose nearest point lies on its border) has no
    // projection on it (2051), as it should.
    for (int i = 0; i <= 160 && (c.kind == 1 || !c.occt.IsNull()); ++i)
    {
      Vector3D P;
      curve.curve->Evaluate(curve.range.Interpolate(i / 160.0), P);
      bool leaves = false;
      if (c.kind == 1)
        leaves = !c.box.V().ContainsValue(Sub(P, c.frame.Origin()).DotProduct(c.frame.ZAxis()));
      else
      {
        try
        {
          GeomAPI_ProjectPointOnSurf nearest(gp_Pnt(P.X(), P.Y(), P.Z()), c.occt);
          double u = 0, v = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
          if (nearest.NbPoints() > 0)
          {
            nearest.LowerDistanceParameters(u, v);
            c.occt->Bounds(u0, u1, v0, v1);
            double const edge = 1e-9;
            leaves = u - u0 < edge || u1 - u < edge || v - v0 < edge || v1 - v < edge;
          }
        }
        catch (Standard_Failure const&)
        {
        }
      }
      if (leaves)
      {
        out.Skip("the curve's feet leave the surface's limits");
        return;
      }
    }
    out = JudgeNormalProjection(c, curve.curve, curve.range, tol, size, in);
  });
}

Outcome InstanceClosestCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, InstanceClosestOn);
}

Outcome CurveSurfaceCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, CurveSurfaceOn);
}

Outcome SurfaceSurfaceCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, SurfaceSurfaceOn);
}

Outcome CurveProjectionCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, CurveProjectionOn);
}

Outcome VectorProjectionCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, VectorProjectionOn);
}

Outcome OtherCurveVectorProjectionCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, OtherCurveVectorProjectionOn);
}

Outcome OtherCurveProjectionCase(Rng& rng, Input& in)
{
  return WithNoHoleTorus(rng, in, OtherCurveProjectionOn);
}

using CaseFunction = Outcome (*)(Rng&, Input&);

struct Family
{
  char const* name;
  CaseFunction run;
};

Family const FamilyTable[] = {
  {"curve_closest", CurveClosestCase},     {"surface_closest", SurfaceClosestCase},
  {"instance_closest", InstanceClosestCase}, {"curve_curve", CurveCurveCase},
  {"curve_surface", CurveSurfaceCase},     {"surface_surface", SurfaceSurfaceCase},
  {"surface_loops", SurfaceLoopCase},      {"curve_projection", CurveProjectionCase},
  {"surface_pairs", OrderedCase<SurfacePairOrdered, false>},
  {"surface_pairs_swapped", OrderedCase<SurfacePairOrdered, true>},
  {"pole_seam_pairs", PoleSeamPairCase},
  {"horn_centre_pairs", HornCentrePairCase},
  {"curve_vector_projection", VectorProjectionCase},
  {"other_vector_projection", OtherCurveVectorProjectionCase},
  {"other_projection", OtherCurveProjectionCase},
  {"sheet_pairs", OrderedCase<SheetPairOrdered, false>},
  {"sheet_pairs_swapped", OrderedCase<SheetPairOrdered, true>},
};

} // namespace

std::vector<std::string> const& Families()
{
  static std::vector<std::string> const names = [] {
    std::vector<std::string> list;
    for (Family const& f : FamilyTable)
      list.push_back(f.name);
    return list;
  }();
  return names;
}

FamilyResult Run(std::string const& family, varn_test::CampaignOptions const& options, std::ostream* log)
{
  Family const* found = nullptr;
  for (Family const& f : FamilyTable)
    if (family == f.name)
      found = &f;
  if (!found)
    throw std::invalid_argument("unknown query family \"" + family + "\"");
  RQ::BSplineServices::Install();
  FamilyResult result;
  result.family = family;
  for (std::size_t index = options.first; index < options.first + options.count; ++index)
  {
    Rng rng(varn_test::CaseSeed(options.seed, index));
    Input in;
    Outcome const outcome = found->run(rng, in);
    ++result.cases;
    if (outcome.skipped)
    {
      ++result.skipped;
      if (!outcome.skippedWhy.empty())
        ++result.skippedBy[outcome.skippedWhy];
      continue;
    }
    if (!outcome.failed)
      continue;
    ++result.failures;
    result.failed.push_back(index);
    result.worst = std::max(result.worst, outcome.excess);
    std::ostringstream report;
    report << family << " --seed " << options.seed << " --first " << index << " --count 1: " << outcome.why
           << "\n  input: " << in.Text() << "\n";
    if (log)
      *log << report.str() << std::flush;
    if (result.reports.size() < 20)
      result.reports.push_back(report.str());
  }
  return result;
}

} // namespace QueriesReference
} // namespace RQTest
