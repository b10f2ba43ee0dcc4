// The reference check of the mass properties (see MeasuresCampaign.h): seeded solids and
// sheets on the analytic surfaces and on B-spline and Bezier surfaces, each measured at
// one level (model, region, shell, sheet or face) for one request kind and compared with
// its closed form or with dense Gauss-Legendre quadrature of its exact parametrisation
// (OpenCASCADE evaluates the B-spline and Bezier surfaces).
#include "MeasuresCampaign.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iomanip>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"

namespace MeasuresCampaign
{

// A random rotation (a uniform unit quaternion), row by row.
void Random_Rotation(Random& random, double r[3][3])
{
  std::normal_distribution<double> normal;
  double q[4];
  double n = 0.0;
  do
  {
    for (double& c : q)
      c = normal(random);
    n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  } while (n < 1e-3);
  double const w = q[0] / n, x = q[1] / n, y = q[2] / n, z = q[3] / n;
  double const m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                          {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                          {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      r[i][j] = m[i][j];
}

namespace
{

using RQ::MassProperties;
using RQ::Vector3D;
double const kDegree = M_PI / 180.0;

// The nodes and weights of n-point Gauss-Legendre on [-1, 1] (Newton on P_n).
struct GaussRule
{
  std::vector<double> x, w;
  explicit GaussRule(int n)
  {
    for (int i = 0; i < n; i++)
    {
      double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), dp = 0.0;
      for (int step = 0; step < 100; step++)
      {
        double p0 = 1.0, p1 = z;
        for (int k = 2; k <= n; k++)
        {
          double const p2 = ((2.0 * k - 1.0) * z * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (z * p1 - p0) / (z * z - 1.0);
        double const dz = p1 / dp;
        z -= dz;
        if (std::fabs(dz) < 1e-17)
          break;
      }
      x.push_back(z);
      w.push_back(2.0 / ((1.0 - z * z) * dp * dp));
    }
  }
};

GaussRule const& Rule()
{
  static GaussRule const rule(12);
  return rule;
}

// The integrals of 1, x and x x^T (x taken from an anchor) of a body.
// Summed in extended precision: a reference sums millions of terms.
struct Moments
{
  Vector3D anchor{0.0, 0.0, 0.0};
  long double mass = 0.0;
  long double first[3] = {0.0, 0.0, 0.0};
  long double second[3][3] = {};

  void Add(double weight, Vector3D const& x)
  {
    mass += weight;
    for (int i = 0; i < 3; i++)
    {
      first[i] += weight * x[i];
      for (int j = 0; j < 3; j++)
        second[i][j] += weight * x[i] * x[j];
    }
  }
  void Add(Moments const& other)
  {
    mass += other.mass;
    for (int i = 0; i < 3; i++)
    {
      first[i] += other.first[i];
      for (int j = 0; j < 3; j++)
        second[i][j] += other.second[i][j];
    }
  }
  MassProperties Record(double density) const
  {
    MassProperties r;
    r.mass = static_cast<double>(density * mass);
    long double const c[3] = {first[0] / mass, first[1] / mass, first[2] / mass};
    r.centroid = Vector3D(static_cast<double>(anchor[0] + c[0]), static_cast<double>(anchor[1] + c[1]),
                          static_cast<double>(anchor[2] + c[2]));
    auto central = [&](int i, int j) { return static_cast<double>(density * (second[i][j] - mass * c[i] * c[j])); };
    r.Ixx = central(1, 1) + central(2, 2);
    r.Iyy = central(2, 2) + central(0, 0);
    r.Izz = central(0, 0) + central(1, 1);
    r.Ixy = central(0, 1);
    r.Iyz = central(1, 2);
    r.Izx = central(2, 0);
    return r;
  }
};

// The measures of a solid torus with no hole (tube radius r at least the major radius R)
// per unit density: its meridian region is the tube's disc about (R, 0) where rho >= 0. At
// height z = r sin(phi) the region spans rho from max(0, R - r cos(phi)) to R + r cos(phi),
// whose integrals of rho, rho^3 and rho z^2 are closed; over phi they are trigonometric
// polynomials on each side of the poles' heights (where the lower end leaves the axis),
// which Gauss rules on eight pieces each integrate to rounding. The surface's area is
// closed: 4 pi r (R theta + r sin(theta)), theta = acos(-R / r) the poles' angle on the tube.
struct NoHoleTorusMeasures
{
  double volume = 0.0, area = 0.0;
  double axial = 0.0, across = 0.0;  // the integrals of rho^2 and of rho^2 / 2 + z^2
};

NoHoleTorusMeasures Measure_NoHoleTorus(double R, double r)
{
  double const pole = std::asin(std::sqrt(std::max(0.0, r * r - R * R)) / r);
  double const half = 0.5 * M_PI;
  long double volume = 0.0, axial = 0.0, across = 0.0;
  GaussRule const& rule = Rule();
  double const ends[4] = {-half, -pole, pole, half};
  for (int piece = 0; piece < 3; piece++)
  {
    bool const toAxis = piece == 1;  // between the poles' heights the region reaches the axis
    for (int k = 0; k < 8; k++)
    {
      double const a = ends[piece] + (ends[piece + 1] - ends[piece]) * k / 8.0;
      double const b = ends[piece] + (ends[piece + 1] - ends[piece]) * (k + 1) / 8.0;
      for (std::size_t i = 0; i < rule.x.size(); i++)
      {
        double const phi = 0.5 * (a + b) + 0.5 * (b - a) * rule.x[i];
        double const weight = 0.5 * (b - a) * rule.w[i] * r * std::cos(phi);
        double const z = r * std::sin(phi), w = r * std::cos(phi);
        double const hi = R + w, lo = toAxis ? 0.0 : R - w;
        double const squares = hi * hi - lo * lo, fourths = hi * hi * hi * hi - lo * lo * lo * lo;
        volume += weight * squares / 2.0;
        axial += weight * fourths / 4.0;
        across += weight * (fourths / 8.0 + z * z * squares / 2.0);
      }
    }
  }
  NoHoleTorusMeasures m;
  m.volume = static_cast<double>(2.0L * M_PI * volume);
  m.axial = static_cast<double>(2.0L * M_PI * axial);
  m.across = static_cast<double>(2.0L * M_PI * across);
  double const theta = std::acos(std::max(-1.0, -R / r));
  m.area = 4.0 * M_PI * r * (R * theta + r * std::sin(theta));
  return m;
}

// A parametrised surface patch: the point and both partials at (u, v).
using Patch = std::function<void(double u, double v, Vector3D* p, Vector3D* su, Vector3D* sv)>;

Vector3D Cross(Vector3D const& a, Vector3D const& b)
{
  return Vector3D(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

Vector3D Minus(Vector3D const& a, Vector3D const& b)
{
  return Vector3D(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

double Dot(Vector3D const& a, Vector3D const& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The sheet (area mode, moments about `anchor`) or the fan of cones from `anchor` (volume
// mode: the cone over dA has volume (P - R).n dA / 3, its first moment 3/4 (P - R) and its
// second 3/5 (P - R)(P - R)^T of that) of a patch over the breaks in u and v, by
// Gauss-Legendre on every cell. `area` receives the area.
Moments Integrate_Patch(Patch const& patch, std::vector<double> const& us, std::vector<double> const& vs,
                        bool volumeMode, Vector3D const& anchor, double* area)
{
  Moments m;
  m.anchor = anchor;
  long double sum = 0.0;
  GaussRule const& rule = Rule();
  for (std::size_t i = 1; i < us.size(); i++)
    for (std::size_t j = 1; j < vs.size(); j++)
    {
      double const hu = 0.5 * (us[i] - us[i - 1]), hv = 0.5 * (vs[j] - vs[j - 1]);
      double const cu = 0.5 * (us[i] + us[i - 1]), cv = 0.5 * (vs[j] + vs[j - 1]);
      for (std::size_t a = 0; a < rule.x.size(); a++)
        for (std::size_t b = 0; b < rule.x.size(); b++)
        {
          Vector3D p, su, sv;
          patch(cu + hu * rule.x[a], cv + hv * rule.x[b], &p, &su, &sv);
          double const w = rule.w[a] * rule.w[b] * hu * hv;
          Vector3D const n = Cross(su, sv);
          Vector3D const d = Minus(p, anchor);
          sum += w * n.Magnitude();
          if (!volumeMode)
          {
            m.Add(w * n.Magnitude(), d);
            continue;
          }
          double const dv = w * Dot(d, n) / 3.0;
          m.mass += dv;
          for (int k = 0; k < 3; k++)
          {
            m.first[k] += dv * 0.75 * d[k];
            for (int l = 0; l < 3; l++)
              m.second[k][l] += dv * 0.6 * d[k] * d[l];
          }
        }
    }
  *area = static_cast<double>(sum);
  return m;
}

// The patch over a (u, v) cell against its four quarters, quartered where they differ by
// more than the limits (a nearly degenerate normal, an apex or a pole is closed in on).
void Adaptive_Cell(Patch const& patch, double u0, double u1, double v0, double v1, bool volumeMode,
                   Vector3D const& anchor, Moments const& whole, double wholeArea, double areaLimit,
                   double massLimit, double noise, int depth, Moments* total, long double* area)
{
  double const um = 0.5 * (u0 + u1), vm = 0.5 * (v0 + v1);
  double const cells[4][4] = {{u0, um, v0, vm}, {um, u1, v0, vm}, {u0, um, vm, v1}, {um, u1, vm, v1}};
  Moments parts[4];
  double partAreas[4];
  Moments sum;
  sum.anchor = anchor;
  double sumArea = 0.0;
  for (int q = 0; q < 4; q++)
  {
    parts[q] = Integrate_Patch(patch, {cells[q][0], cells[q][1]}, {cells[q][2], cells[q][3]}, volumeMode, anchor,
                               &partAreas[q]);
    sum.Add(parts[q]);
    sumArea += partAreas[q];
  }
  // The limits shrink with the cells, down to the rounding of the cell's own sums
  // (`noise` of them: the coordinates' rounding far from the origin).
  double const massScale = std::fabs(static_cast<double>(sum.mass)) + std::fabs(static_cast<double>(whole.mass));
  if (depth >= 8 || (std::fabs(sumArea - wholeArea) <= std::max(areaLimit, noise * sumArea) &&
                     std::fabs(static_cast<double>(sum.mass - whole.mass)) <= std::max(massLimit, noise * massScale)))
  {
    total->Add(sum);
    *area += sumArea;
    return;
  }
  for (int q = 0; q < 4; q++)
    Adaptive_Cell(patch, cells[q][0], cells[q][1], cells[q][2], cells[q][3], volumeMode, anchor, parts[q],
                  partAreas[q], 0.25 * areaLimit, 0.25 * massLimit, noise, depth + 1, total, area);
}

std::vector<double> Breaks(double low, double high, int pieces)
{
  std::vector<double> b;
  for (int i = 0; i <= pieces; i++)
    b.push_back(low + (high - low) * i / pieces);
  return b;
}

// A random rotation as a frame at `origin`: its first and third columns are the axes X
// and Z.
RQ::Frame Random_Frame(Random& random, Vector3D const& origin)
{
  double r[3][3];
  Random_Rotation(random, r);
  Vector3D const X(r[0][0], r[1][0], r[2][0]);
  Vector3D const Z(r[0][2], r[1][2], r[2][2]);
  bool ok = false;
  return RQ::Frame(origin, Z, X, &ok);
}

Vector3D Local(RQ::Frame const& f, double x, double y, double z)
{
  Vector3D const& o = f.Origin();
  Vector3D const &X = f.XAxis(), &Y = f.YAxis(), &Z = f.ZAxis();
  return Vector3D(o[0] + x * X[0] + y * Y[0] + z * Z[0], o[1] + x * X[1] + y * Y[1] + z * Z[1],
                  o[2] + x * X[2] + y * Y[2] + z * Z[2]);
}

Vector3D Direction(RQ::Frame const& f, double x, double y, double z)
{
  Vector3D const &X = f.XAxis(), &Y = f.YAxis(), &Z = f.ZAxis();
  return Vector3D(x * X[0] + y * Y[0] + z * Z[0], x * X[1] + y * Y[1] + z * Z[1], x * X[2] + y * Y[2] + z * Z[2]);
}

// The closed form of a solid of revolution about the frame's Z through its origin: the
// central moments about the axis and across it, rotated into the world's axes.
MassProperties Revolution_Record(RQ::Frame const& f, double mass, double axial, double across)
{
  MassProperties r;
  r.mass = mass;
  r.centroid = f.Origin();
  double const d[3] = {across, across, axial};
  Vector3D const axes[3] = {f.XAxis(), f.YAxis(), f.ZAxis()};
  double t[3][3] = {};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        t[i][j] += axes[k][i] * d[k] * axes[k][j];
  r.Ixx = t[0][0];
  r.Iyy = t[1][1];
  r.Izz = t[2][2];
  r.Ixy = -t[0][1];
  r.Iyz = -t[1][2];
  r.Izx = -t[2][0];
  return r;
}

// B-spline and Bezier surfaces made alike in RQ and OpenCASCADE.
struct SplineData
{
  int degU = 3, degV = 3, nu = 0, nv = 0;
  bool bezier = false;
  std::vector<double> knotsU, knotsV; // B-spline: full vectors; Bezier: breakpoints
  std::vector<Vector3D> points;       // u fastest
};

std::vector<double> Clamped(Random& random, int degree, int count)
{
  std::vector<double> knots(degree + 1, 0.0);
  int const interior = count - degree - 1;
  std::vector<double> inner;
  for (int k = 0; k < interior; k++)
    inner.push_back((k + Uniform(random, 0.6, 1.4)) / (interior + 1));
  std::sort(inner.begin(), inner.end());
  knots.insert(knots.end(), inner.begin(), inner.end());
  knots.insert(knots.end(), degree + 1, 1.0);
  return knots;
}

SplineData Random_Spline(Random& random, RQ::Frame const& frame, double size)
{
  SplineData d;
  d.bezier = random() % 2 == 0;
  d.degU = 1 + static_cast<int>(random() % 3);
  d.degV = 1 + static_cast<int>(random() % 3);
  if (d.bezier)
  {
    int const pu = 1 + static_cast<int>(random() % 2), pv = 1 + static_cast<int>(random() % 2);
    d.knotsU = Breaks(0.0, 1.0, pu);
    d.knotsV = Breaks(0.0, 1.0, pv);
    d.nu = d.degU * pu + 1;
    d.nv = d.degV * pv + 1;
  }
  else
  {
    d.nu = d.degU + 1 + static_cast<int>(random() % 4);
    d.nv = d.degV + 1 + static_cast<int>(random() % 4);
    d.knotsU = Clamped(random, d.degU, d.nu);
    d.knotsV = Clamped(random, d.degV, d.nv);
  }
  double const wave = random() % 4 == 0 ? 0.0 : Uniform(random, 0.0, 0.3); // flat sheets too
  for (int j = 0; j < d.nv; j++)
    for (int i = 0; i < d.nu; i++)
      d.points.push_back(Local(frame, size * (i / (d.nu - 1.0) + Uniform(random, -0.03, 0.03) * (d.degU > 1)),
                               size * (j / (d.nv - 1.0) + Uniform(random, -0.03, 0.03) * (d.degV > 1)),
                               size * wave * Uniform(random, -1.0, 1.0)));
  return d;
}

RQ::BSplineSurface* Make_Spline(SplineData const& d)
{
  RQ::BSplineSurface* s = nullptr;
  if (d.bezier)
  {
    if (RQ::BSplineSurface::Create_Bezier(&s, static_cast<int>(d.knotsU.size()), static_cast<int>(d.knotsV.size()),
                                          d.degU, d.degV, 3, false) != RQ::Error::No_errors)
      return nullptr;
  }
  else
  {
    RQ::BSplineSurface::Create(&s);
    s->bsplineData.Resize(d.nu, d.nv, static_cast<int>(d.knotsU.size()), static_cast<int>(d.knotsV.size()), d.degU,
                          d.degV, 3, false, false);
  }
  RQ::BSpline& b = s->bsplineData;
  for (std::size_t k = 0; k < d.knotsU.size(); k++)
    b.knots[0][k] = d.knotsU[k];
  for (std::size_t k = 0; k < d.knotsV.size(); k++)
    b.knots[1][k] = d.knotsV[k];
  for (std::size_t k = 0; k < d.points.size(); k++)
    for (int c = 0; c < 3; c++)
      b.controlPoints[3 * k + c] = d.points[k][c];
  return s;
}

void Occt_Knots(std::vector<double> const& knots, bool bezier, int degree, std::vector<double>* unique,
                std::vector<int>* mults)
{
  for (std::size_t k = 0; k < knots.size(); k++)
  {
    if (bezier)
    {
      unique->push_back(knots[k]);
      mults->push_back(k == 0 || k + 1 == knots.size() ? degree + 1 : degree);
    }
    else if (!unique->empty() && knots[k] == unique->back())
      mults->back()++;
    else
    {
      unique->push_back(knots[k]);
      mults->push_back(1);
    }
  }
}

Handle(Geom_BSplineSurface) Occt_Spline(SplineData const& d, std::vector<double>* breaksU, std::vector<double>* breaksV)
{
  std::vector<int> um, vm;
  Occt_Knots(d.knotsU, d.bezier, d.degU, breaksU, &um);
  Occt_Knots(d.knotsV, d.bezier, d.degV, breaksV, &vm);
  TColgp_Array2OfPnt poles(1, d.nu, 1, d.nv);
  for (int j = 0; j < d.nv; j++)
    for (int i = 0; i < d.nu; i++)
    {
      Vector3D const& p = d.points[static_cast<std::size_t>(j * d.nu + i)];
      poles.SetValue(i + 1, j + 1, gp_Pnt(p[0], p[1], p[2]));
    }
  TColStd_Array1OfReal uK(1, static_cast<int>(breaksU->size())), vK(1, static_cast<int>(breaksV->size()));
  TColStd_Array1OfInteger uM(1, static_cast<int>(um.size())), vM(1, static_cast<int>(vm.size()));
  for (std::size_t k = 0; k < breaksU->size(); k++)
  {
    uK.SetValue(static_cast<int>(k) + 1, (*breaksU)[k]);
    uM.SetValue(static_cast<int>(k) + 1, um[k]);
  }
  for (std::size_t k = 0; k < breaksV->size(); k++)
  {
    vK.SetValue(static_cast<int>(k) + 1, (*breaksV)[k]);
    vM.SetValue(static_cast<int>(k) + 1, vm[k]);
  }
  return new Geom_BSplineSurface(poles, uK, vK, uM, vM, d.degU, d.degV);
}

// Each knot span cut into `pieces` cells.
std::vector<double> Refined(std::vector<double> const& breaks, int pieces)
{
  std::vector<double> out = {breaks.front()};
  for (std::size_t i = 1; i < breaks.size(); i++)
    for (int k = 1; k <= pieces; k++)
      out.push_back(breaks[i - 1] + (breaks[i] - breaks[i - 1]) * k / pieces);
  return out;
}

std::string Text(Vector3D const& p)
{
  std::ostringstream t;
  t << std::setprecision(17) << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  return t.str();
}

std::string Text(RQ::Frame const& f)
{
  return "frame origin " + Text(f.Origin()) + " z " + Text(f.ZAxis()) + " x " + Text(f.XAxis());
}

// What one case measures and what it is compared with.
struct MassCase
{
  std::string input;
  RQ::CurvedModel* model = nullptr;
  RQ::CurvedFace* face = nullptr;
  bool solid = false;
  MassProperties want;    // volume, area, and the record of the requested mode
  double reach = 0.0;     // the body's reach from the point its moments are taken about
  double size = 0.0;      // the body's own size
};

// The model of one face on the surface over its whole range into the case. A model that
// cannot be made is deleted with its face and the surface (its full loop failed, or its
// finish deleted it) or left with neither (its sheet or face failed): the surface is
// watched and deleted here only where it outlived a model that was not made.
bool Make_FaceModel(RQ::Surface* surface, MassCase* c)
{
  RQ::EntityReference<RQ::Surface> const watch(surface);
  if (RQ::CurvedModel::Create_FromSurface(surface, true, &c->model, &c->face) == RQ::Error::No_errors && c->model)
    return true;
  if (!c->model && watch.Get())
    watch.Get()->Delete();
  c->model = nullptr;
  return false;
}

// The patch of an elementary surface over a (u, v) box in degrees (v a length on the
// cylinder and the cone); the surface is made on the frame and relimited to the box. With
// `noHole` (or `horn`) the torus has no hole (its tube touches the axis at the centre),
// over the same draws.
bool Make_Elementary(Random& random, int kind, RQ::Frame const& f, double size, MassCase* c, Patch* patch,
                     std::vector<double>* us, std::vector<double>* vs, bool noHole = false, bool horn = false)
{
  double const u0 = Uniform(random, -360.0, 360.0), du = random() % 5 == 0 ? 360.0 : Uniform(random, 5.0, 360.0);
  std::ostringstream in;
  in << std::setprecision(17);
  RQ::Surface* surface = nullptr;
  double v0 = 0.0, dv = 0.0;
  RQ::IntervalVector2D box;
  switch (kind)
  {
  case 0: // cylinder
  {
    double const r = size;
    v0 = Uniform(random, -2.0, 2.0) * size;
    dv = Uniform(random, 0.05, 3.0) * size;
    RQ::Cylinder* s = nullptr;
    RQ::Cylinder::Create(f, r, &s);
    box = RQ::IntervalVector2D(u0, u0 + du, v0, v0 + dv);
    if (s->Relimit(box) != RQ::Error::No_errors)
    {
      s->Delete();
      return false;
    }
    surface = s;
    *patch = [f, r](double u, double v, Vector3D* p, Vector3D* su, Vector3D* sv) {
      double const a = u * kDegree;
      *p = Local(f, r * std::cos(a), r * std::sin(a), v);
      *su = Direction(f, -r * kDegree * std::sin(a), r * kDegree * std::cos(a), 0.0);
      *sv = Direction(f, 0.0, 0.0, 1.0);
    };
    in << "cylinder radius " << r;
    break;
  }
  case 1: // cone (the apex inside the range sometimes)
  {
    double const r = size, angle = Uniform(random, 5.0, 80.0), t = std::tan(angle * kDegree);
    double const apex = -r / t;
    v0 = random() % 3 == 0 ? apex : apex + Uniform(random, 0.0, 1.0) * (-apex);
    dv = Uniform(random, 0.1, 2.0) * size;
    RQ::Cone* s = nullptr;
    if (RQ::Cone::Create(f, r, angle, &s) != RQ::Error::No_errors)
      return false;
    box = RQ::IntervalVector2D(u0, u0 + du, v0, v0 + dv);
    if (s->Relimit(box) != RQ::Error::No_errors)
    {
      s->Delete();
      return false;
    }
    surface = s;
    *patch = [f, r, t](double u, double v, Vector3D* p, Vector3D* su, Vector3D* sv) {
      double const a = u * kDegree, rho = r + v * t;
      *p = Local(f, rho * std::cos(a), rho * std::sin(a), v);
      *su = Direction(f, -rho * kDegree * std::sin(a), rho * kDegree * std::cos(a), 0.0);
      *sv = Direction(f, t * std::cos(a), t * std::sin(a), 1.0);
    };
    in << "cone radius " << r << " semi-angle " << angle;
    break;
  }
  case 2: // sphere (a pole inside the range sometimes)
  {
    double const r = size;
    v0 = random() % 3 == 0 ? -90.0 : Uniform(random, -90.0, 80.0);
    dv = random() % 3 == 0 ? 90.0 - v0 : Uniform(random, 2.0, 90.0 - v0);
    RQ::Sphere* s = nullptr;
    RQ::Sphere::Create(f, r, &s);
    box = RQ::IntervalVector2D(u0, u0 + du, v0, std::min(90.0, v0 + dv));
    if (s->Relimit(box) != RQ::Error::No_errors)
    {
      s->Delete();
      return false;
    }
    surface = s;
    *patch = [f, r](double u, double v, Vector3D* p, Vector3D* su, Vector3D* sv) {
      double const a = u * kDegree, b = v * kDegree;
      *p = Local(f, r * std::cos(b) * std::cos(a), r * std::cos(b) * std::sin(a), r * std::sin(b));
      *su = Direction(f, -r * kDegree * std::cos(b) * std::sin(a), r * kDegree * std::cos(b) * std::cos(a), 0.0);
      *sv = Direction(f, -r * kDegree * std::sin(b) * std::cos(a), -r * kDegree * std::sin(b) * std::sin(a),
                      r * kDegree * std::cos(b));
    };
    in << "sphere radius " << r;
    break;
  }
  default: // ring torus, or one with no hole
  {
    double const ratio = Uniform(random, 0.1, 0.9), major = size;
    double const minor = !noHole ? size * ratio : horn ? size : size / ratio;
    v0 = Uniform(random, -360.0, 360.0);
    dv = random() % 5 == 0 ? 360.0 : Uniform(random, 5.0, 360.0);
    RQ::Torus* s = nullptr;
    RQ::Torus::Create(f, major, minor, &s);
    RQ::IntervalVector2D natural;
    if (noHole && s->Inquire_Limits(natural) == RQ::Error::No_errors)
    {
      // The same draws within the outer part's range [-theta, theta]: dv / 360 of its width,
      // placed by where v0 fell in [-360, 360]; the whole of it exactly.
      RQ::Interval const outer = natural.V();
      double const width = dv == 360.0 ? outer.Width() : outer.Width() * dv / 360.0;
      v0 = dv == 360.0 ? outer.Min() : outer.Min() + (outer.Width() - width) * (v0 + 360.0) / 720.0;
      dv = width;
    }
    box = RQ::IntervalVector2D(u0, u0 + du, v0, v0 + dv);
    if (s->Relimit(box) != RQ::Error::No_errors)
    {
      s->Delete();
      return false;
    }
    surface = s;
    *patch = [f, major, minor](double u, double v, Vector3D* p, Vector3D* su, Vector3D* sv) {
      double const a = u * kDegree, b = v * kDegree, rho = major + minor * std::cos(b);
      *p = Local(f, rho * std::cos(a), rho * std::sin(a), minor * std::sin(b));
      *su = Direction(f, -rho * kDegree * std::sin(a), rho * kDegree * std::cos(a), 0.0);
      *sv = Direction(f, -minor * kDegree * std::sin(b) * std::cos(a), -minor * kDegree * std::sin(b) * std::sin(a),
                      minor * kDegree * std::cos(b));
    };
    in << (noHole ? "torus with no hole radii " : "torus radii ") << major << " " << minor;
    break;
  }
  }
  in << " " << Text(f) << " box [" << box.U().Min() << ", " << box.U().Max() << "] x [" << box.V().Min() << ", "
     << box.V().Max() << "]";
  c->input = in.str();
  *us = Breaks(box.U().Min(), box.U().Max(), 1);
  *vs = Breaks(box.V().Min(), box.V().Max(), 1);
  return Make_FaceModel(surface, c);
}

} // namespace

// The allowance of each value of a record in relative mode: t of the measure bound S of the
// body (its area, times its reach L / 3 for a volume), of S L for the first moment and of
// S L^2 for the second, with the rounding of coordinates `far` from the origin.
// The centroid and the central inertia come from the integrals about the anchor (the
// reference point, or a point of the sheet) divided by the mass: with the centroid `offset`
// from the anchor their errors grow by it where the mass is small against its bound.
MassAllowance Mass_Allowed(double t, double density, double bound, double reach, double far, double mass, double offset)
{
  double const rounding = 1e-13 * (1.0 + far / reach);
  MassAllowance a;
  a.measure = (t + rounding) * bound;
  a.centroid =
    3.0 * (t + rounding) * bound * (reach + offset) / std::max(std::fabs(mass / density), 1e-300) + 1e-15 * far;
  a.inertia = 3.0 * (t + rounding) * density * bound * (reach + offset) * (reach + offset);
  return a;
}

MassCaseJudge::MassCaseJudge()
{
  fault_ << std::setprecision(17);
}

void MassCaseJudge::Check(char const* name, double value, double exact, double allowed)
{
  double const ratio = std::fabs(value - exact) / allowed;
  if (!(ratio <= worst_))
    worst_ = std::isfinite(ratio) ? std::max(worst_, ratio) : HUGE_VAL;
  if (!(ratio <= 1.0) && fault_.tellp() == 0)
    fault_ << name << " " << value << " against " << exact << " (" << ratio << " times the allowance)";
}

void MassCaseJudge::Check_Moments(MassProperties const& got, MassProperties const& want, MassAllowance const& a,
                                  double density)
{
  Check("mass", got.mass, want.mass, density * a.measure);
  static char const* const axes[] = {"centroid x", "centroid y", "centroid z"};
  for (int k = 0; k < 3; k++)
    Check(axes[k], got.centroid[k], want.centroid[k], a.centroid);
  Check("Ixx", got.Ixx, want.Ixx, a.inertia);
  Check("Iyy", got.Iyy, want.Iyy, a.inertia);
  Check("Izz", got.Izz, want.Izz, a.inertia);
  Check("Ixy", got.Ixy, want.Ixy, a.inertia);
  Check("Iyz", got.Iyz, want.Iyz, a.inertia);
  Check("Izx", got.Izx, want.Izx, a.inertia);
}

void MassCaseJudge::Count(RQ::Error code, char const* label, std::uint64_t seed, std::size_t index,
                          std::string const& input, Outcome* outcome, std::ostream& out)
{
  if (code != RQ::Error::No_errors)
  {
    outcome->refused++;
    if (worst_ <= 1.0)
      outcome->refusedWithin++;
    return;
  }
  outcome->worst = std::max(outcome->worst, worst_);
  if (fault_.tellp() != 0)
  {
    outcome->failures++;
    outcome->failed.push_back(index);
    out << label << " seed " << seed << " case " << index << ": " << input << ": " << fault_.str()
        << " with status 0\n";
  }
}

Outcome MassPropertiesFamily(varn_test::CampaignOptions const& options, std::ostream& out)
{
  OperationsServices::Install();
  Outcome outcome;
  outcome.family = "mass properties";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    Random random(varn_test::CaseSeed(options.seed, index));
    int const kind = static_cast<int>(index % 8);
    // Tiny to huge bodies, near the origin or far from it.
    double const size = LogUniform(random, -2.0, 2.5);
    double const far = random() % 4 == 0 ? LogUniform(random, 1.0, 4.0) * size : Uniform(random, 0.0, 3.0) * size;
    Vector3D const origin = Direction(Random_Frame(random, Vector3D(0, 0, 0)), far, 0.0, 0.0);
    RQ::Frame const frame = Random_Frame(random, origin);
    double const t = LogUniform(random, -12.0, -4.0);
    bool const relative = random() % 4 != 0;
    double const density = random() % 2 ? 1.0 : LogUniform(random, -1.0, 1.0);
    int const request = static_cast<int>(random() % 3); // 0 area, 1 volume, 2 the full set
    MassCase c;
    c.size = size;
    MassProperties want;
    double area = 0.0, volume = 0.0;
    bool volumeMode = false;
    double bound = 0.0;
    Vector3D reference(0.0, 0.0, 0.0);
    int level = 0; // 0 model, 1 region, 2 shell, 3 sheet, 4 face
    std::ostringstream in;
    in << std::setprecision(17);
    if (kind < 2) // solid spheres and tori: model, region, shell, or the sheet about a point
    {
      RQ::Surface* surface = nullptr;
      double mass = 0.0, axial = 0.0, across = 0.0;
      double extent = size;  // the body's half-width about its centre, within a factor 2
      if (kind == 0)
      {
        RQ::Sphere* s = nullptr;
        RQ::Sphere::Create(frame, size, &s);
        surface = s;
        volume = 4.0 / 3.0 * M_PI * size * size * size;
        area = 4.0 * M_PI * size * size;
        mass = density * volume;
        axial = across = 0.4 * mass * size * size;
        in << "solid sphere radius " << size;
      }
      else
      {
        // Every fifth solid torus has no hole, its major radius the same fraction of the
        // tube's (every tenth a horn torus, the tube touching the axis at the centre).
        double const ratio = Uniform(random, 0.05, 0.95);
        std::size_t const torusCase = index / 8;
        bool const noHole = torusCase % 5 == 4;
        double const major = size, minor = !noHole ? size * ratio : torusCase % 10 == 9 ? size : size / ratio;
        RQ::Torus* s = nullptr;
        RQ::Torus::Create(frame, major, minor, &s);
        surface = s;
        if (noHole)
        {
          NoHoleTorusMeasures const m = Measure_NoHoleTorus(major, minor);
          volume = m.volume;
          area = m.area;
          mass = density * volume;
          axial = density * m.axial;
          across = density * m.across;
          extent = minor;
          in << "solid torus with no hole radii " << major << " " << minor;
        }
        else
        {
          volume = 2.0 * M_PI * M_PI * major * minor * minor;
          area = 4.0 * M_PI * M_PI * major * minor;
          mass = density * volume;
          axial = mass * (major * major + 0.75 * minor * minor);
          across = mass * (0.5 * major * major + 0.625 * minor * minor);
          in << "solid torus radii " << major << " " << minor;
        }
      }
      in << " " << Text(frame);
      want = Revolution_Record(frame, mass, axial, across);
      if (!Make_FaceModel(surface, &c))
      {
        outcome.cases++;
        outcome.failures++;
        outcome.failed.push_back(index);
        out << "mass properties seed " << options.seed << " case " << index << ": " << in.str()
            << ": the model could not be made\n";
        continue;
      }
      c.solid = true;
      volumeMode = true;
      level = static_cast<int>(random() % 4);
      c.reach = 2.0 * extent;
      if (level == 3)
      {
        // About a point near the body or far from it.
        double const away =
          random() % 3 == 0 ? LogUniform(random, 1.0, 4.0) * extent : Uniform(random, 0.0, 2.0) * extent;
        reference = Direction(Random_Frame(random, Vector3D(0, 0, 0)), away, 0.0, 0.0);
        reference = Vector3D(reference[0] + origin[0], reference[1] + origin[1], reference[2] + origin[2]);
        c.reach = away + 2.0 * extent;
        in << " about " << Text(reference);
      }
      bound = area * c.reach / 3.0;
    }
    else // sheets: a patch of an elementary surface, or a B-spline or Bezier surface
    {
      Patch patch;
      std::vector<double> us, vs;
      if (kind < 6)
      {
        // Every fifth torus sheet has no hole (every tenth a horn torus).
        bool const noHole = kind == 5 && (index / 8) % 5 == 4, horn = noHole && (index / 8) % 10 == 9;
        if (!Make_Elementary(random, kind - 2, frame, size, &c, &patch, &us, &vs, noHole, horn))
        {
          // Ranges the surfaces refuse are not the family's inputs; other failures are.
          if (c.input.empty() || !c.model)
          {
            outcome.cases++;
            outcome.failures++;
            outcome.failed.push_back(index);
            out << "mass properties seed " << options.seed << " case " << index << ": " << c.input
                << ": the model could not be made\n";
          }
          continue;
        }
        in << c.input;
      }
      else
      {
        SplineData const d = Random_Spline(random, frame, size);
        RQ::BSplineSurface* const s = Make_Spline(d);
        std::vector<double> bu, bv;
        Handle(Geom_BSplineSurface) const occt = Occt_Spline(d, &bu, &bv);
        us = bu;
        vs = bv;
        patch = [occt](double u, double v, Vector3D* p, Vector3D* su, Vector3D* sv) {
          gp_Pnt q;
          gp_Vec du, dv;
          occt->D1(u, v, q, du, dv);
          *p = Vector3D(q.X(), q.Y(), q.Z());
          *su = Vector3D(du.X(), du.Y(), du.Z());
          *sv = Vector3D(dv.X(), dv.Y(), dv.Z());
        };
        in << (d.bezier ? "bezier" : "bspline") << " degrees " << d.degU << " " << d.degV << " knots u {";
        for (double k : d.knotsU)
          in << k << " ";
        in << "} v {";
        for (double k : d.knotsV)
          in << k << " ";
        in << "} points {";
        for (Vector3D const& p : d.points)
          in << Text(p) << " ";
        in << "}";
        // A parametrisation that folds over (its normal vanishing along a curve) has no
        // one area: such surfaces are not inputs of the family.
        double sine = 1.0;
        for (double u : Breaks(0.0, 1.0, 48))
          for (double v : Breaks(0.0, 1.0, 48))
          {
            Vector3D p, su, sv;
            patch(u, v, &p, &su, &sv);
            sine = std::min(sine, Cross(su, sv).Magnitude() / (su.Magnitude() * sv.Magnitude()));
          }
        if (sine < 0.02)
        {
          if (s)
            s->Delete();
          continue;
        }
        if (!s || !Make_FaceModel(s, &c))
        {
          outcome.cases++;
          outcome.failures++;
          outcome.failed.push_back(index);
          out << "mass properties seed " << options.seed << " case " << index << ": " << in.str()
              << ": the model could not be made\n";
          continue;
        }
      }
      // The face alone, the sheet (in either mode, about a point) or the model.
      level = random() % 3 == 0 ? 0 : random() % 2 ? 3 : 4;
      // A patch over a whole torus or sphere closes on itself: the model is then a solid,
      // and the sheet or the face is measured.
      int regions = 0;
      c.model->Inquire_Regions(nullptr, &regions);
      if (level == 0 && regions > 1)
        level = 3;
      volumeMode = level == 3 && random() % 2 == 0;
      Vector3D p0, su, sv;
      patch(0.5 * (us.front() + us.back()), 0.5 * (vs.front() + vs.back()), &p0, &su, &sv);
      if (volumeMode)
      {
        double const away = random() % 3 == 0 ? LogUniform(random, 1.0, 4.0) * size : Uniform(random, 0.0, 2.0) * size;
        Vector3D const r = Direction(Random_Frame(random, Vector3D(0, 0, 0)), away, 0.0, 0.0);
        reference = Vector3D(p0[0] + r[0], p0[1] + r[1], p0[2] + r[2]);
        in << " about " << Text(reference);
      }
      else
        reference = p0;
      // Each cell of the breaks, cut in pieces, quartered adaptively to 1e-15 of the
      // area and of the measure's scale.
      std::vector<double> const cu = Refined(us, kind < 6 ? 8 : 2), cv = Refined(vs, kind < 6 ? 8 : 2);
      double roughArea = 0.0;
      Moments const rough = Integrate_Patch(patch, cu, cv, volumeMode, reference, &roughArea);
      double const cellsCount = static_cast<double>((cu.size() - 1) * (cv.size() - 1));
      double const areaLimit = 1e-15 * roughArea / cellsCount;
      double const massLimit = 1e-15 * (std::fabs(static_cast<double>(rough.mass)) + roughArea * size) / cellsCount;
      Moments m;
      m.anchor = reference;
      long double sumArea = 0.0;
      for (std::size_t i = 1; i < cu.size(); i++)
        for (std::size_t j = 1; j < cv.size(); j++)
        {
          double cellArea = 0.0;
          Moments const cell =
            Integrate_Patch(patch, {cu[i - 1], cu[i]}, {cv[j - 1], cv[j]}, volumeMode, reference, &cellArea);
          Adaptive_Cell(patch, cu[i - 1], cu[i], cv[j - 1], cv[j], volumeMode, reference, cell, cellArea, areaLimit,
                        massLimit, 1e-15 * (1.0 + far / size), 0, &m, &sumArea);
        }
      area = static_cast<double>(sumArea);
      want = m.Record(density);
      volume = volumeMode ? static_cast<double>(m.mass) : 0.0;
      double reach = 0.0;
      for (double u : Breaks(us.front(), us.back(), 16))
        for (double v : Breaks(vs.front(), vs.back(), 16))
        {
          Vector3D p;
          patch(u, v, &p, &su, &sv);
          reach = std::max(reach, Minus(p, reference).Magnitude());
        }
      c.reach = std::max(reach, 1e-300);
      bound = volumeMode ? area * c.reach / 3.0 : area;
    }
    // The request.
    int what = request == 0 ? MassProperties::Area : request == 1 ? MassProperties::Volume
                                                                   : MassProperties::Area | MassProperties::Mass;
    if (request == 2 && volumeMode)
      what |= MassProperties::Volume;
    if (request == 1 && !volumeMode)
      what = MassProperties::Area; // a sheet in area mode has no volume
    if (!relative && (what & MassProperties::Mass))
      what &= ~MassProperties::Mass; // an absolute tolerance is checked on the measures alone
    double const measure = what & MassProperties::Volume ? std::fabs(volume) : area;
    double const tolerance = relative ? t : t * (what & MassProperties::Volume ? bound : area);
    MassProperties got;
    RQ::Error code;
    static char const* const levels[] = {"model", "region", "shell", "sheet", "face"};
    if (level == 0)
      code = c.model->Compute_MassProperties(density, what, tolerance, relative, &got);
    else if (level == 1 || level == 2)
    {
      RQ::EntityList<RQ::Region> regions;
      c.model->Inquire_Regions(&regions, nullptr);
      RQ::Region const* region = regions.Size() > 1 ? regions[1] : nullptr;
      RQ::EntityList<RQ::Shell> shells;
      if (region)
        region->Inquire_Shells(&shells, nullptr);
      if (!region || (level == 2 && shells.Size() != 1))
        code = RQ::Error::Invalid_entity;
      else if (level == 1)
        code = region->Compute_MassProperties(density, what, tolerance, relative, &got);
      else
        code = shells[0]->Compute_MassProperties(density, what, tolerance, relative, &got);
    }
    else if (level == 3)
    {
      RQ::EntityList<RQ::Sheet> sheets;
      c.model->Inquire_Sheets(&sheets, nullptr);
      code = sheets.Size() == 1 ? sheets[0]->Compute_MassProperties(density, what, tolerance, relative, &got,
                                                                     !volumeMode, volumeMode ? &reference : nullptr, 0)
                                : RQ::Error::Invalid_entity;
    }
    else
      code = c.face->Compute_MassProperties(density, what, tolerance, relative, &got);
    c.model->Delete();
    outcome.cases++;
    in << " at the " << levels[level] << (volumeMode ? " in volume mode" : "") << " what " << what << " density "
       << density << " tolerance " << tolerance << (relative ? " relative" : " absolute");
    // The comparisons.
    MassCaseJudge judge;
    double const allowedMeasure = relative ? (t + 1e-13 * (1.0 + far / c.reach)) * (volumeMode ? bound : area)
                                           : tolerance + 1e-13 * (1.0 + far / c.reach) * bound;
    if (what & MassProperties::Volume)
      judge.Check("volume", got.volume, volume, allowedMeasure);
    // The rounding of coordinates far from the origin is allowed at either kind of tolerance:
    // a sheet some 4,000 sizes from the origin is measured only to about 1e-13 times that.
    if (what & MassProperties::Area)
      judge.Check("area", got.area, area, (relative ? t * area : tolerance) + 1e-13 * (1.0 + far / size) * area);
    if (what & MassProperties::Mass)
    {
      // A shell takes its moments about the centre of its box.
      Vector3D const anchor = c.solid && level < 3 ? frame.Origin() : reference;
      MassAllowance const a = Mass_Allowed(t, density, volumeMode ? bound : area, c.reach, far, want.mass,
                                  Minus(want.centroid, anchor).Magnitude());
      judge.Check_Moments(got, want, a, density);
    }
    (void)measure;
    judge.Count(code, "mass properties", options.seed, index, in.str(), &outcome, out);
  }
  return outcome;
}

} // namespace MeasuresCampaign
