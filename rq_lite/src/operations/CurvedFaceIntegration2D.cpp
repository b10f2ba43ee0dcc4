// CurvedFaceIntegration2D: adaptive (u,v) quadrature of a curved face's area, volume
// contribution and mass properties; the coedges of its loops are the boundary pieces.
#include "rq/operations/CurvedFaceIntegration2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/MassPropertiesSum.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"

using namespace RQ;

namespace
{

// One coedge as a boundary piece: its surface curve's (u,v) between two parameters,
// pinned to the loop's vertices at both ends.
class CurvedCoedgeIntegration2DBoundary : public Integration2DBoundary
{
public:
  SurfaceCurve const* curve = nullptr;
  Surface const* surface = nullptr;
  unsigned char sense = 0;
  double startParameter = 0.0;
  double endParameter = 0.0;
  Vector2D start{0.0, 0.0};
  Vector2D end{0.0, 0.0};

  void Evaluate(double t, Vector2D& uv) const override
  {
    if (t == startParameter)
      uv = start;
    else if (t == endParameter)
      uv = end;
    else if (curve->Evaluate_SurfaceParameter(surface, t, uv) != Error::No_errors)
      uv = Vector2D(0.5 * (start[0] + end[0]), 0.5 * (start[1] + end[1]));
  }
};

// A straight (u,v) segment from a to b over the parameters 0 to 1, pinned at both ends.
class StraightIntegration2DBoundary : public Integration2DBoundary
{
public:
  Vector2D a{0.0, 0.0};
  Vector2D b{0.0, 0.0};

  void Evaluate(double t, Vector2D& uv) const override
  {
    if (t == 0.0)
      uv = a;
    else if (t == 1.0)
      uv = b;
    else
      uv = Vector2D(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]));
  }
};

Vector3D Difference(Vector3D const& a, Vector3D const& b)
{
  Vector3D d = a;
  d -= b;
  return d;
}

// Whether the (u,v) gap between a coedge's end `a` and the next coedge's start `b` is
// bridged by a straight segment of its own rather than closed by pinning both curves to
// the midpoint. Where a curve meets a vertex on a surface's pole, its end lies anywhere
// along the pole's line in (u,v) (an intersection curve passing within the tolerance of a
// sphere's pole ends at some u, the seam at another): pinned, the two pieces jump by
// most of the face's width at their ends, and the quadrature never settles there. A
// gap below 1e-6 of the face's (u,v) box keeps the pinning; so does a gap whose
// straight segment leaves the two ends' points on the surface (a whole period across a
// seam), by more than the ends' distance plus LargeSamePoint_.
bool Junction_Bridged(Surface const* surface, IntervalVector2D const& box, Vector2D const& a, Vector2D const& b)
{
  double const du = b[0] - a[0], dv = b[1] - a[1];
  double const size = std::max(box.U().Width(), box.V().Width());
  if (!(std::sqrt(du * du + dv * dv) > 1e-6 * size))
    return false;
  Vector3D pa, pb;
  if (surface->Evaluate(a, pa) != Error::No_errors || surface->Evaluate(b, pb) != Error::No_errors)
    return false;
  double const reach = Difference(pa, pb).Magnitude() + Tolerance::LargeSamePoint_;
  int const samples = 8;
  for (int k = 1; k < samples; k++)
  {
    double const t = static_cast<double>(k) / samples;
    Vector3D p;
    if (surface->Evaluate(Vector2D(a[0] + t * du, a[1] + t * dv), p) != Error::No_errors)
      return false;
    if (std::min(Difference(p, pa).Magnitude(), Difference(p, pb).Magnitude()) > reach)
      return false;
  }
  return true;
}

CurvedFaceIntegration2DPoint const* Record(Integration2DPoint const* point)
{
  return reinterpret_cast<CurvedFaceIntegration2DPoint const*>(point);
}

} // namespace

CurvedFaceIntegration2D::CurvedFaceIntegration2D(IntervalVector2D const& box, CurvedFace const* face,
                                                 double density, int whatToCompute, bool areaMode,
                                                 Vector3D const* referencePoint, unsigned char reverse,
                                                 MassProperties* result)
  : Integration2D(box, static_cast<int>(sizeof(CurvedFaceIntegration2DPoint))),
    density_(density),
    whatToCompute_(whatToCompute),
    areaMode_(areaMode),
    referencePoint_(referencePoint),
    reverse_(reverse),
    result_(result)
{
  surface_ = face ? face->Inquire_Surface(&sense_) : nullptr;
  if (!surface_)
    ErrorLogger::LogError(CharString(
      "INTERNAL ERROR:  CurvedFaceIntegration2D::CurvedFaceIntegration2D:  CurvedFace does not have support Surface!\n"));
}

CurvedFaceIntegration2D::~CurvedFaceIntegration2D() = default;

Error CurvedFaceIntegration2D::Evaluate(Vector2D const& uv, Integration2DPoint* point)
{
  CurvedFaceIntegration2DPoint* const record = reinterpret_cast<CurvedFaceIntegration2DPoint*>(point);
  if (!surface_)
    return Error::No_errors;
  Vector3D su;
  Vector3D sv;
  if (surface_->Evaluate_Partials(uv, record->surfacePoint, su, sv) != Error::No_errors)
    return Error::No_errors;
  // Every request shapes its triangles by the (u,v) measure alone: they are integrated
  // again, to the tolerance, afterwards (Integrate_MassProperties), the area and the
  // volume alone as well (the rule of the shaping has a floor of its own).
  record->base.value = 1.0;
  return Error::No_errors;
}

Error CurvedFaceIntegration2D::AdditionalIntegration(Integration2DPoint* p1, Integration2DPoint* p2,
                                                     Integration2DPoint* p3, Integration2DPoint* p4,
                                                     Integration2DPoint* p5, Integration2DPoint* p6, bool boundary,
                                                     double)
{
  triangles_.push_back({Record(p1), Record(p2), Record(p3), Record(p4), Record(p5), Record(p6)});
  if (areaMode_ && boundary && (whatToCompute_ & MassProperties::Length) != 0)
    boundaryLength_ += Difference(Record(p1)->surfacePoint, Record(p4)->surfacePoint).Magnitude() +
                       Difference(Record(p4)->surfacePoint, Record(p2)->surfacePoint).Magnitude();
  return Error::No_errors;
}

namespace
{

// The integrals a mass-property request needs, per unit of (u,v) area at a point or
// summed over a piece: the measure of the mass (area or fan volume), the first moments
// and the second moments (xx, yy, zz, xy, yz, zx) about the fixed point, the area, and the
// bound S on the measure that scales the tolerance.
enum Component
{
  cMeasure = 0,
  cFirst = 1,
  cSecond = 4,
  cArea = 10,
  cBound = 11,
  cCount = 12
};
using Integrals = std::array<double, cCount>;

// The collapsed Gauss-Legendre rule of n x n points on the triangle (0,0), (1,0), (0,1):
// exact for polynomials of degree 2n - 2.
struct TriangleRule
{
  static constexpr int n = 6;
  std::array<Vector2D, n * n> points;
  std::array<double, n * n> weights;

  TriangleRule()
  {
    double x[n], w[n];
    for (int i = 0; i < n; i++)
    {
      // Newton's iteration from Chebyshev's guess for the i-th root of P_n on [-1, 1].
      double t = std::cos(M_PI * (i + 0.75) / (n + 0.5));
      double derivative = 1.0;
      for (int iteration = 0; iteration < 100; iteration++)
      {
        double p0 = 1.0, p1 = t;
        for (int k = 2; k <= n; k++)
        {
          double const p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        derivative = n * (t * p1 - p0) / (t * t - 1.0);
        double const step = p1 / derivative;
        t -= step;
        if (std::fabs(step) < 1e-16)
          break;
      }
      x[i] = 0.5 * (1.0 + t);
      w[i] = 1.0 / ((1.0 - t * t) * derivative * derivative);
    }
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
      {
        points[i * n + j] = Vector2D(x[i], x[j] * (1.0 - x[i]));
        weights[i * n + j] = w[i] * w[j] * (1.0 - x[i]);
      }
  }
};

TriangleRule const& Rule()
{
  static TriangleRule const rule;
  return rule;
}

// Integrates the mass properties of the accepted triangles of one face (see the header).
class MassIntegrator
{
public:
  MassIntegrator(Surface const* surface, bool areaMode, double areaSign, Vector3D const& anchor)
    : surface_(surface), areaMode_(areaMode), areaSign_(areaSign), anchor_(anchor)
  {
  }

  // The integrals over the part of the triangle `nodes` whose reference corners are z.
  // A triangle whose map is affine is cut along every crease line it crosses (below), and
  // each part is integrated alone: the integrands are smooth on either side.
  Integrals Piece(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes, Vector2D const* z) const
  {
    if (creases_[0].empty() && creases_[1].empty())
      return Rule_Piece(nodes, z);
    return Cut_Piece(nodes, z, Affine(nodes) ? 0 : Crease_Count());
  }

  // The parts of the part z on either side of the crease lines from the line-th on (dir
  // 0's first, then dir 1's), each integrated by the rule. A line is straight in the
  // reference plane where the map is affine: u - c is linear on z, and the part is cut at
  // its zeros on the sides into a triangle and a quadrilateral (two triangles).
  Integrals Cut_Piece(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes, Vector2D const* z,
                      int line) const
  {
    int const count = Crease_Count();
    for (; line < count; line++)
    {
      int const dir = line < static_cast<int>(creases_[0].size()) ? 0 : 1;
      double const value = dir == 0 ? creases_[0][line] : creases_[1][line - creases_[0].size()];
      double g[3];
      for (int i = 0; i < 3; i++)
      {
        Vector2D uv;
        Map(nodes, z[i][0], z[i][1], &uv);
        g[i] = uv[dir] - value;
      }
      // The corner alone on its side (a zero of g is on neither side).
      int alone = -1;
      for (int i = 0; i < 3 && alone < 0; i++)
      {
        int const j = (i + 1) % 3, k = (i + 2) % 3;
        if ((g[i] > 0.0 && g[j] < 0.0 && g[k] < 0.0) || (g[i] < 0.0 && g[j] > 0.0 && g[k] > 0.0))
          alone = i;
      }
      if (alone < 0)
      {
        // The line through a corner and across the opposite side: two triangles.
        for (int i = 0; i < 3; i++)
        {
          int const j = (i + 1) % 3, k = (i + 2) % 3;
          if (g[i] != 0.0 || !((g[j] < 0.0 && g[k] > 0.0) || (g[j] > 0.0 && g[k] < 0.0)))
            continue;
          double const t = g[j] / (g[j] - g[k]);
          Vector2D const p(z[j][0] + t * (z[k][0] - z[j][0]), z[j][1] + t * (z[k][1] - z[j][1]));
          Vector2D const first[3] = {z[i], z[j], p};
          Vector2D const second[3] = {z[i], p, z[k]};
          Integrals sum = Cut_Piece(nodes, first, line + 1);
          Integrals const more = Cut_Piece(nodes, second, line + 1);
          for (int c = 0; c < cCount; c++)
            sum[c] += more[c];
          return sum;
        }
        continue;
      }
      int const j = (alone + 1) % 3, k = (alone + 2) % 3;
      auto cut = [&](int a, int b) {
        double const t = g[a] / (g[a] - g[b]);
        return Vector2D(z[a][0] + t * (z[b][0] - z[a][0]), z[a][1] + t * (z[b][1] - z[a][1]));
      };
      Vector2D const p = cut(alone, j), q = cut(alone, k);
      Vector2D const tip[3] = {z[alone], p, q};
      Vector2D const first[3] = {p, z[j], z[k]};
      Vector2D const second[3] = {p, z[k], q};
      Integrals sum = Cut_Piece(nodes, tip, line + 1);
      for (Vector2D const* part : {first, second})
      {
        Integrals const more = Cut_Piece(nodes, part, line + 1);
        for (int c = 0; c < cCount; c++)
          sum[c] += more[c];
      }
      return sum;
    }
    return Rule_Piece(nodes, z);
  }

  int Crease_Count() const { return static_cast<int>(creases_[0].size() + creases_[1].size()); }

  // Whether the triangle's map is affine: its side nodes at the middles of its corners.
  static bool Affine(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes)
  {
    for (int i = 0; i < 3; i++)
    {
      Vector2D const& a = nodes[i]->base.parameters;
      Vector2D const& b = nodes[(i + 1) % 3]->base.parameters;
      Vector2D const& m = nodes[3 + i]->base.parameters;
      for (int c = 0; c < 2; c++)
      {
        double const size = std::fabs(a[c] - b[c]) + std::fabs(a[c]) + std::fabs(b[c]);
        if (std::fabs(m[c] - 0.5 * (a[c] + b[c])) > 1e-13 * size)
          return false;
      }
    }
    return true;
  }

  // The rule on the part z of the triangle.
  Integrals Rule_Piece(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes, Vector2D const* z) const
  {
    Integrals sum{};
    TriangleRule const& rule = Rule();
    Vector2D const e1(z[1][0] - z[0][0], z[1][1] - z[0][1]);
    Vector2D const e2(z[2][0] - z[0][0], z[2][1] - z[0][1]);
    double const scale = e1[0] * e2[1] - e1[1] * e2[0];
    for (size_t q = 0; q < rule.points.size(); q++)
    {
      double const xi = z[0][0] + rule.points[q][0] * e1[0] + rule.points[q][1] * e2[0];
      double const eta = z[0][1] + rule.points[q][0] * e1[1] + rule.points[q][1] * e2[1];
      Integrals const f = At(nodes, xi, eta);
      for (int k = 0; k < cCount; k++)
        sum[k] += rule.weights[q] * scale * f[k];
    }
    return sum;
  }

  // The quadratic map of the triangle: (u,v) at the reference point (xi, eta) and, when
  // asked, its partials along xi and eta.
  static void Map(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes, double xi, double eta,
                  Vector2D* uv, Vector2D* du = nullptr, Vector2D* dv = nullptr)
  {
    double const l[3] = {1.0 - xi - eta, xi, eta};
    double const dxi[3] = {-1.0, 1.0, 0.0};
    double const deta[3] = {-1.0, 0.0, 1.0};
    double N[6], Nx[6], Ne[6];
    for (int i = 0; i < 3; i++)
    {
      int const j = (i + 1) % 3;
      N[i] = l[i] * (2.0 * l[i] - 1.0);
      Nx[i] = (4.0 * l[i] - 1.0) * dxi[i];
      Ne[i] = (4.0 * l[i] - 1.0) * deta[i];
      N[3 + i] = 4.0 * l[i] * l[j];
      Nx[3 + i] = 4.0 * (dxi[i] * l[j] + l[i] * dxi[j]);
      Ne[3 + i] = 4.0 * (deta[i] * l[j] + l[i] * deta[j]);
    }
    *uv = Vector2D(0.0, 0.0);
    for (int i = 0; i < 6; i++)
      for (int c = 0; c < 2; c++)
      {
        (*uv)[c] += N[i] * nodes[i]->base.parameters[c];
        if (du)
          (*du)[c] += Nx[i] * nodes[i]->base.parameters[c];
        if (dv)
          (*dv)[c] += Ne[i] * nodes[i]->base.parameters[c];
      }
  }

  // Whether the (u,v) image of the part z of the triangle reaches across a crease line:
  // the image is a quadratic patch, inside the hull of its corners and of the control
  // points 2 m - (a + b) / 2 of its sides (m the image of a side's midpoint; an affine
  // map's is the side's middle). An affine triangle is cut along the line, but its
  // parts next to the line are slivers whose rule errors the four quarters can cancel
  // between them (a quarter 2.6e-7 off while the sum moved 4.5e-10).
  bool Straddles(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes, Vector2D const* z) const
  {
    if (creases_[0].empty() && creases_[1].empty())
      return false;
    Vector2D corner[3];
    for (int i = 0; i < 3; i++)
      Map(nodes, z[i][0], z[i][1], &corner[i]);
    double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i < 3; i++)
    {
      Vector2D const& a = corner[i];
      Vector2D const& b = corner[(i + 1) % 3];
      Vector2D m;
      Map(nodes, 0.5 * (z[i][0] + z[(i + 1) % 3][0]), 0.5 * (z[i][1] + z[(i + 1) % 3][1]), &m);
      for (int c = 0; c < 2; c++)
      {
        double const control = 2.0 * m[c] - 0.5 * (a[c] + b[c]);
        low[c] = std::min({low[c], a[c], control});
        high[c] = std::max({high[c], a[c], control});
      }
    }
    for (int c = 0; c < 2; c++)
      for (double line : creases_[c])
        if (low[c] < line && line < high[c])
          return true;
    return false;
  }

  // The interior lines u = const (dir 0) and v = const (dir 1) along which the surface is
  // at most twice continuously differentiable (the knots of a B-spline surface of order
  // up to 2 and every break of its Bezier form): a derivative of the integrands, which
  // take the first partials, jumps there. The rule follows such a line only slowly, and a
  // piece across it and its four parts can agree by chance.
  void Set_Creases(Surface const* surface)
  {
    for (unsigned char dir = 0; dir < 2; dir++)
    {
      Array<double> parameters;
      Array<int> orders;
      surface->Inquire_Discontinuities(dir, parameters, &orders);
      // The first and the last are the limits.
      for (int i = 1; i + 1 < parameters.Size() && i < orders.Size(); i++)
        if (orders[i] <= 2)
          creases_[dir].push_back(parameters[i]);
    }
  }

  // The integrands at the reference point (xi, eta) of the quadratic map, times the map's
  // signed Jacobian (the bound times its magnitude).
  Integrals At(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes, double xi, double eta) const
  {
    Vector2D uv(0.0, 0.0), du(0.0, 0.0), dv(0.0, 0.0);
    Map(nodes, xi, eta, &uv, &du, &dv);
    double const jacobian = du[0] * dv[1] - du[1] * dv[0];
    Integrals f{};
    Vector3D P, Su, Sv;
    if (surface_->Evaluate_Partials(uv, P, Su, Sv) != Error::No_errors)
      return f;
    Vector3D const n = Su.CrossProduct(Sv);
    Vector3D const d = Difference(P, anchor_);
    double const area = n.Magnitude();
    f[cArea] = area * areaSign_ * jacobian;
    double weight = f[cArea];
    double first = weight, second = weight;
    f[cBound] = area * std::fabs(jacobian) * (areaMode_ ? 1.0 : reach_ / 3.0);
    if (!areaMode_)
    {
      double const flux = d.DotProduct(n) * jacobian;
      weight = flux / 3.0;
      first = flux / 4.0;
      second = flux / 5.0;
    }
    f[cMeasure] = weight;
    for (int k = 0; k < 3; k++)
    {
      f[cFirst + k] = first * d[k];
      f[cSecond + k] = second * d[k] * d[k];
      f[cSecond + 3 + k] = second * d[k] * d[(k + 1) % 3];
    }
    return f;
  }

  // Adds the integrals over the part z of the triangle to the sum, split until they
  // converge; false when the split limit came first, the change of each integral at that
  // last split then added to `miss` (the estimate of the error the piece leaves).
  bool Refine(std::array<CurvedFaceIntegration2DPoint const*, 6> const& nodes, Vector2D const* z,
              Integrals const& whole, double share, int depth, Integrals& sum, Integrals& miss) const
  {
    Vector2D const m[3] = {Mid(z[0], z[1]), Mid(z[1], z[2]), Mid(z[2], z[0])};
    Vector2D const parts[4][3] = {{z[0], m[0], m[2]}, {m[0], z[1], m[1]}, {m[2], m[1], z[2]}, {m[1], m[2], m[0]}};
    Integrals pieces[4];
    Integrals split{};
    for (int p = 0; p < 4; p++)
    {
      pieces[p] = Piece(nodes, parts[p]);
      for (int k = 0; k < cCount; k++)
        split[k] += pieces[p][k];
    }
    // The orders of the components: measure and area 0, first moments 1, second 2.
    double const bound = std::max(share * std::max(whole[cBound], split[cBound]), floor_);
    bool converged = true;
    for (int k = 0; k < cBound && converged; k++)
      converged = std::fabs(split[k] - whole[k]) <= bound * Scale(k);
    if (converged && depth < maxDepth_ && Straddles(nodes, z))
    {
      // Across a crease the parts must also agree with their own parts before the piece
      // is taken, then with the finer sum.
      Integrals finer{}, change{};
      for (int p = 0; p < 4; p++)
      {
        Vector2D const& a = parts[p][0];
        Vector2D const& b = parts[p][1];
        Vector2D const& c = parts[p][2];
        Vector2D const n[3] = {Mid(a, b), Mid(b, c), Mid(c, a)};
        Vector2D const quarters[4][3] = {{a, n[0], n[2]}, {n[0], b, n[1]}, {n[2], n[1], c}, {n[1], n[2], n[0]}};
        Integrals own{};
        for (auto const& quarter : quarters)
        {
          Integrals const q = Piece(nodes, quarter);
          for (int k = 0; k < cCount; k++)
            own[k] += q[k];
        }
        for (int k = 0; k < cCount; k++)
        {
          finer[k] += own[k];
          change[k] += std::fabs(own[k] - pieces[p][k]);
        }
      }
      for (int k = 0; k < cBound && converged; k++)
        converged = change[k] <= bound * Scale(k);
      if (converged)
      {
        for (int k = 0; k < cCount; k++)
          sum[k] += finer[k];
        return true;
      }
    }
    else if (converged || depth >= maxDepth_)
    {
      for (int k = 0; k < cCount; k++)
      {
        sum[k] += split[k];
        if (!converged)
          miss[k] += std::fabs(split[k] - whole[k]);
      }
      return converged;
    }
    bool all = true;
    for (int p = 0; p < 4; p++)
      all = Refine(nodes, parts[p], pieces[p], share, depth + 1, sum, miss) && all;
    return all;
  }

  // The length power of component k over the measure's (measure 0, first moments 1,
  // second moments 2) as the reach's power; the area's is 0 in area mode, and in volume
  // mode, where the bound is the area's times reach / 3, that factor's inverse, unless
  // the area is asked with an absolute tolerance: shared by the bounds, that holds for the
  // area as it is (1).
  double Scale(int k) const
  {
    if (k == cArea)
      return areaMode_ || absoluteArea_ ? 1.0 : 3.0 / reach_;
    double const order = k >= cSecond && k < cArea ? 2.0 : (k >= cFirst && k < cSecond ? 1.0 : 0.0);
    return std::pow(reach_, order);
  }
  void Set_Reach(double reach) { reach_ = reach; }
  // The change below which a piece is taken as converged whatever its own size: rounding
  // on a piece of no area (a fan triangle along its apex) never settles.
  void Set_Floor(double floor) { floor_ = floor; }
  // Whether the area is asked with an absolute tolerance (see Scale).
  void Set_AbsoluteArea(bool absolute) { absoluteArea_ = absolute; }

private:
  static constexpr int maxDepth_ = 8;
  Surface const* surface_;
  bool areaMode_;
  double areaSign_;
  Vector3D anchor_;
  double reach_ = 1.0;
  double floor_ = 0.0;
  bool absoluteArea_ = false;
  std::vector<double> creases_[2];

  static Vector2D Mid(Vector2D const& a, Vector2D const& b) { return Vector2D(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])); }
};

} // namespace

// Volume mode sums the fan of tetrahedra from the reference point, about that point.
// Area mode sums about a point of the face, wherever the reference point lies: the
// moments about a distant point would lose the central inertia to cancellation.
Vector3D CurvedFaceIntegration2D::Anchor() const
{
  return !areaMode_ ? (referencePoint_ ? *referencePoint_ : Vector3D(0.0, 0.0, 0.0)) : triangles_[0][0]->surfacePoint;
}

double CurvedFaceIntegration2D::Reach(Vector3D const& anchor) const
{
  double reach = 0.0;
  for (auto const& nodes : triangles_)
    for (CurvedFaceIntegration2DPoint const* node : nodes)
      reach = std::max(reach, Difference(node->surfacePoint, anchor).Magnitude());
  return reach > 0.0 ? reach : 1.0;
}

double CurvedFaceIntegration2D::Triangles_Bound() const
{
  if (triangles_.empty() || !surface_)
    return 0.0;
  Vector3D const anchor = Anchor();
  MassIntegrator integrator(surface_, areaMode_, AreaSign(), anchor);
  integrator.Set_Reach(Reach(anchor));
  integrator.Set_Creases(surface_);
  Vector2D const corners[3] = {Vector2D(0.0, 0.0), Vector2D(1.0, 0.0), Vector2D(0.0, 1.0)};
  double bound = 0.0, area = 0.0;
  for (auto const& nodes : triangles_)
  {
    Integrals const whole = integrator.Piece(nodes, corners);
    bound += whole[cBound];
    area += std::fabs(whole[cArea]);
  }
  return std::max(bound, area);
}

Error CurvedFaceIntegration2D::Integrate_MassProperties(double tolerance, bool relativeTolerance)
{
  if (triangles_.empty() || !surface_)
    return Error::No_errors;
  Vector3D const anchor = Anchor();
  MassIntegrator integrator(surface_, areaMode_, AreaSign(), anchor);
  integrator.Set_Reach(Reach(anchor));
  integrator.Set_Creases(surface_);
  Vector2D const corners[3] = {Vector2D(0.0, 0.0), Vector2D(1.0, 0.0), Vector2D(0.0, 1.0)};
  std::vector<Integrals> wholes;
  wholes.reserve(triangles_.size());
  double total = 0.0;
  for (auto const& nodes : triangles_)
  {
    wholes.push_back(integrator.Piece(nodes, corners));
    total += wholes.back()[cBound];
  }
  double const floor = 1e-15;
  integrator.Set_Floor(floor * total);
  integrator.Set_AbsoluteArea(!relativeTolerance && (whatToCompute_ & MassProperties::Area) != 0);
  double const share =
    std::max(relativeTolerance ? tolerance : (total > 0.0 ? tolerance / total : tolerance), floor);
  Integrals sum{}, miss{};
  bool converged = true;
  for (size_t t = 0; t < triangles_.size(); t++)
    converged = integrator.Refine(triangles_[t], corners, wholes[t], share, 0, sum, miss) && converged;
  // Pieces still changing at the split limit (along a line where the surface's derivatives
  // jump, such as a knot of a B-spline surface, each piece keeps a share of the jump)
  // fail the face only when their changes together exceed the tolerance of the whole.
  if (!converged)
  {
    converged = true;
    for (int k = 0; k < cBound && converged; k++)
      converged = miss[k] <= std::max(share * total, floor * total) * integrator.Scale(k);
  }

  // The face's record: mass and moments about the anchor, divided once.
  MassPropertiesSum face(whatToCompute_, anchor);
  Vector3D const first(density_ * sum[cFirst], density_ * sum[cFirst + 1], density_ * sum[cFirst + 2]);
  double const S[3] = {density_ * sum[cSecond], density_ * sum[cSecond + 1], density_ * sum[cSecond + 2]};
  double const inertia[6] = {S[1] + S[2], S[2] + S[0], S[0] + S[1],
                             density_ * sum[cSecond + 3], density_ * sum[cSecond + 4], density_ * sum[cSecond + 5]};
  face.Add_AboutAnchor(density_ * sum[cMeasure], first, inertia);
  face.Add_Area(sum[cArea]);
  if (!areaMode_)
    face.Add_Volume(sum[cMeasure]);
  face.Add_Length(boundaryLength_);
  MassProperties const record = face.Result();
  result_->Add(&record, whatToCompute_);
  return converged ? Error::No_errors : Error::Not_converging;
}

Error CurvedFaceIntegration2D::ProcessFace(CurvedFace const* face, double density, int whatToCompute, bool areaMode,
                                           Vector3D const* referencePoint, unsigned char reverse, double tolerance,
                                           bool relativeTolerance, MassProperties* result)
{
  if (!face || !face->Inquire_Surface(nullptr))
    return Error::Missing_geometry;
  // The loops that bound an area: singular loops and loops without coedges are skipped. A
  // face with none contributes nothing (its box, taken from its first loop, may not exist).
  EntityList<Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  std::vector<EntityList<CurvedCoedge>> rings;
  for (int l = 0; l < loops.Size(); l++)
  {
    CurvedLoop const* const loop = static_cast<CurvedLoop const*>(loops[l]);
    if (loop->Inquire_Singular())
      continue;
    EntityList<CurvedCoedge> coedges;
    loop->Inquire_Coedges(&coedges, nullptr);
    if (coedges.Size() > 0)
      rings.push_back(coedges);
  }
  if (rings.empty())
    return Error::No_errors;
  IntervalVector2D box;
  Error error = face->Compute_SurfaceLimits(box);
  if (error != Error::No_errors)
    return error;
  CurvedFaceIntegration2D integrator(box, face, density, whatToCompute, areaMode, referencePoint, reverse, result);
  // The shaping stops at DivideByZero_ of (u,v) measure per triangle, or at 2.5e-9 of the
  // face's (u,v) box where that is less (the floor of a unit disc's box, 2 x 2): the
  // quadrature below refines the triangles' insides to the tolerance, but not their sides
  // along a curved coedge, so a floor that did not shrink with the face left a planar cap
  // of radius 0.03 some 5e-10 of its area off at 1e-12.
  integrator.Assign_Floor(std::min(Tolerance::DivideByZero_, 2.5e-9 * box.U().Width() * box.V().Width()));
  CurvedCoedgeIntegration2DBoundary boundary;
  boundary.surface = integrator.surface_;
  // Shapes the face's triangles for the (u,v) measure to the relative tolerance given;
  // Integrate's own codes are kept in `last`.
  Error last = Error::No_errors;
  int const coedgePieces = 4;
  auto shape = [&](double shapeTolerance) -> Error {
    for (EntityList<CurvedCoedge> const& coedges : rings)
    {
      // The (u,v) point where each coedge starts, the midpoint of its start and the end
      // of the one before; and the two ends themselves (`before` the one before's end,
      // `after` this one's start), which a bridged gap (see Junction_Bridged) lets both
      // curves keep.
      int const count = coedges.Size();
      std::vector<Vector2D> joints(count), before(count), after(count);
      std::vector<char> bridged(count, 0);
      for (int i = 0; i < count; i++)
      {
        Vector2D gap;
        error = coedges[i]->Compute_StartSurfaceParameter(joints[i], &gap);
        if (error != Error::No_errors)
          return error;
        before[i] = Vector2D(joints[i][0] - 0.5 * gap[0], joints[i][1] - 0.5 * gap[1]);
        after[i] = Vector2D(joints[i][0] + 0.5 * gap[0], joints[i][1] + 0.5 * gap[1]);
        bridged[i] = Junction_Bridged(integrator.surface_, box, before[i], after[i]) ? 1 : 0;
      }
      for (int i = 0; i < count; i++)
      {
        CurvedCoedge const* const coedge = coedges[i];
        unsigned char sense = 0;
        SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
        if (!curve)
          return Error::Missing_geometry;
        Interval limits;
        error = coedge->Inquire_SurfaceCurveLimits(limits);
        if (error != Error::No_errors)
          return error;
        bool const forward = (reverse == 0) == (sense == 0);
        double const range[2] = {forward ? limits.Min() : limits.Max(), forward ? limits.Max() : limits.Min()};
        int const next = i + 1 < count ? i + 1 : 0;
        Vector2D const s = bridged[i] ? after[i] : joints[i];
        Vector2D const e = bridged[next] ? before[next] : joints[next];
        boundary.curve = curve;
        boundary.sense = sense;
        boundary.startParameter = range[0];
        boundary.endParameter = range[1];
        boundary.start = reverse != 0 ? e : s;
        boundary.end = reverse != 0 ? s : e;
        // The coedge is integrated as four pieces of equal parameter ranges: the
        // quadrature takes a triangle whose estimate agrees with its four parts', and
        // over a whole coedge that bends both ways (a plane's section of a cylinder across
        // half its turn) the two can agree by chance, some 1e-3 of the face off. (With eight
        // pieces some B-spline sheets' areas at tight tolerances, 5e-9 and below, missed
        // by up to 3 times the allowance; four hold them.)
        for (int piece = 0; piece < coedgePieces; piece++)
        {
          double const step = (range[1] - range[0]) / coedgePieces;
          double const part[2] = {piece == 0 ? range[0] : range[0] + piece * step,
                                  piece + 1 == coedgePieces ? range[1] : range[0] + (piece + 1) * step};
          double integral = 0.0;
          Error const code = integrator.Integrate(boundary, part, shapeTolerance, true, &integral);
          if (code != Error::No_errors)
            last = code;
        }
        if (bridged[next])
        {
          // The bridge from this coedge's end to the next one's start (walked the other
          // way round when the loops are).
          StraightIntegration2DBoundary bridge;
          bridge.a = reverse != 0 ? after[next] : e;
          bridge.b = reverse != 0 ? e : after[next];
          double const whole[2] = {0.0, 1.0};
          double integral = 0.0;
          Error const code = integrator.Integrate(bridge, whole, shapeTolerance, true, &integral);
          if (code != Error::No_errors)
            last = code;
        }
      }
    }
    return Error::No_errors;
  };
  // Every request refines its triangles for the (u,v) measure to the square root of the
  // relative tolerance: the hexagons of the quadrature then follow a curved boundary to
  // that, and the quadratic maps of the triangles, whose error is about its square, to
  // the tolerance. An absolute tolerance stands for the relative one it is of the face's
  // measure bound (or of its area, when that is more: in volume mode the area is refined
  // to the tolerance of its own measure), which triangles shaped to 1e-2 give to about
  // 1e-4 (half of it is taken), kept between 1e-10 and 1e-4; the finer shaping refines
  // the same triangles, so the points of the first are evaluated once.
  double const coarse = 1e-2;
  double shapeTolerance = std::sqrt(relativeTolerance ? tolerance : 1e-10);
  if (!relativeTolerance)
  {
    error = shape(coarse);
    if (error != Error::No_errors)
      return error;
    double const bound = integrator.Triangles_Bound();
    double const relative = bound > 0.0 ? std::min(std::max(0.5 * tolerance / bound, 1e-10), 1e-4) : 1e-10;
    shapeTolerance = std::sqrt(relative);
    if (shapeTolerance < coarse)
    {
      integrator.triangles_.clear();
      integrator.boundaryLength_ = 0.0;
      last = Error::No_errors;
      error = shape(shapeTolerance);
      if (error != Error::No_errors)
        return error;
    }
  }
  else
  {
    error = shape(shapeTolerance);
    if (error != Error::No_errors)
      return error;
  }
  Error const code = integrator.Integrate_MassProperties(tolerance, relativeTolerance);
  if (code != Error::No_errors)
    last = code;
  return last;
}
