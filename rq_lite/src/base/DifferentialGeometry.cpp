// Rational derivatives, Bezier end conversions, curve-on-surface chain rules, curve and
// surface curvature and the point-on-surface projection step.
#include "rq/base/DifferentialGeometry.h"

#include <cmath>

#include "GeometryTools.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"

namespace RQ
{

using GeometryTools::AddScaled;
using GeometryTools::Sub;

namespace
{

// Gives the weighted coordinates without dividing by W; the quotient rules below need these
// numerators.
Vector3D Xyz(Vector4D const& p)
{
  return Vector3D(p.XW(), p.YW(), p.ZW());
}

bool Rational(double w)
{
  return w > Tolerance::MinRationalWeight;
}

// h/n, negated at the finish.
double EndStep(int n, double h, bool atStart)
{
  // The signed parameter distance that one control point stands for: n = 3 and h = 0.6 give 0.2 at
  // the start and -0.2 at the finish.
  double const s = h / n;
  return atStart ? s : -s;
}

} // namespace

// Quotient rule for C = P/W: first is W*P' - W'*P, second is W*P'' - W''*P, and C'' = (W*second -
// 2*W'*first) / W^3. For t/(1+t) at t = 0, first is 1, second is 0 and the result is -2.
void DifferentialGeometry::Rat2ndDeriv3D(Vector4D const& P, Vector4D const& P1, Vector4D const& P2, Vector3D& D)
{
  double const W = P.W();
  Vector3D const first = Vector3D::Combine(Xyz(P1), W, Xyz(P), -P1.W());
  Vector3D const second = Vector3D::Combine(Xyz(P2), W, Xyz(P), -P2.W());
  // At a weight not above the minimum the division is skipped, and D stays the undivided
  // numerator.
  D = Vector3D::Combine(second, W, first, -2.0 * P1.W());
  if (Rational(W))
    D /= W * W * W;
}

void DifferentialGeometry::RatMixedPart3D(Vector4D const& P, Vector4D const& Pu, Vector4D const& Pv,
                                          Vector4D const& Puv, Vector3D& D)
{
  double const W = P.W();
  Vector3D const X = Xyz(P);
  // Builds W*Puv - Wuv*P - Wu*Pv - Wv*Pu; the next combination multiplies it by W and adds
  // 2*Wu*Wv*P, which completes the numerator over W^3.
  Vector3D inner = Vector3D::Combine(Xyz(Puv), W, X, -Puv.W());
  inner -= Vector3D::Combine(Xyz(Pv), Pu.W(), Xyz(Pu), Pv.W());
  D = Vector3D::Combine(inner, W, X, 2.0 * Pu.W() * Pv.W());
  if (Rational(W))
    D /= W * W * W;
}

// Finds the control point next to an end from the end point, its derivative and the weight
// derivative. With n = 3, h = 1, w0 = 1 and wd = 3 the new weight is 2 and the point moves by D/6.
// The new weight must not be zero, since it divides.
void DifferentialGeometry::PointAndDeriv3DToBez4D(Vector3D const& C, Vector3D const& D, double w0, double wd, int n,
                                                  double h, bool atStart, Vector4D& next)
{
  double const s = EndStep(n, h, atStart);
  double const w1 = w0 + s * wd;
  next = Vector4D(AddScaled(C, (w0 / w1) * s, D), w1);
}

void DifferentialGeometry::Deriv3DToBez4D(Vector4D const& P0, Vector3D const& D, double w1, int n, double h,
                                          bool atStart, Vector4D& next)
{
  double const s = EndStep(n, h, atStart);
  next = Vector4D(AddScaled(P0.CreateVector3D(), (P0.W() / w1) * s, D), w1);
}

// Inverse of Deriv3DToBez4D: D = (n/h) * (w1/w0) * (P1 - P0) in projected points. At the finish P1
// lies before P0 on the curve, so the sign is turned.
void DifferentialGeometry::Bez4DToDeriv3D(Vector4D const& P0, Vector4D const& P1, int n, double h, bool atStart,
                                          Vector3D& D)
{
  D = Sub(P1.CreateVector3D(), P0.CreateVector3D());
  D *= (n / h) * (P1.W() / P0.W());
  if (!atStart)
    D *= -1.0;
}

void DifferentialGeometry::Deriv4DToBez4D(Vector4D const& D4, int n, double h, Vector4D const& P0, Vector4D& next)
{
  // In homogeneous space the curve is polynomial, so no weight ratio appears. The sign of h alone
  // decides on which side of P0 the point falls.
  next = Vector4D::Combine(P0, 1.0, D4, h / n);
}

void DifferentialGeometry::Bez4DToDeriv4D(Vector4D const& P0, Vector4D const& P1, int n, double h, Vector4D& D4)
{
  D4 = Vector4D::Combine(P1, n / h, P0, -n / h);
}

// Limits a weight derivative so that the linear weight w0 + wd * (t - t0) does not drop below the
// minimum at ta or tb. When t0 lies between them and w0 is at least the minimum, at most one end
// can fail, and neither division is by zero.
double DifferentialGeometry::BoundedRatWDeriv1D(double wd, double w0, double ta, double t0, double tb)
{
  double const minimum = Tolerance::MinRationalWeight;
  if (w0 + wd * (ta - t0) < minimum)
    return (minimum - w0) / (ta - t0);
  if (w0 + wd * (tb - t0) < minimum)
    return (minimum - w0) / (tb - t0);
  return wd;
}

void DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(Vector2D const& uv, Vector3D const& Su, Vector3D const& Sv,
                                                       Vector3D& D)
{
  D = Vector3D::Combine(Su, uv.U(), Sv, uv.V());
}

void DifferentialGeometry::CurveOnSurf3DDerivTo2DDeriv(Vector3D const& D, Vector3D const& Su, Vector3D const& Sv,
                                                       Vector3D const& N, Vector2D& uv)
{
  bool singular = false;
  TransformMatrix const to = TransformMatrix::ToGeneralFrame(GeneralFrame(Vector3D(0.0), Su, Sv, N), &singular);
  // The frame has its origin at zero, so D transforms as a plain vector. Its coordinates along Su
  // and Sv are the parameter derivatives; the part along N is dropped.
  Vector3D p = D;
  to.Transform_Point3D(p);
  uv = Vector2D(p.X(), p.Y());
}

void DifferentialGeometry::SurfVectInPlane(Vector3D const& Su, Vector3D const& Sv, Vector3D const& c, bool sense,
                                           Vector3D& T, double* length, Vector2D& direction,
                                           bool* tangentDegenerate, bool* directionDegenerate)
{
  double const eps = Tolerance::DivideByZero_;
  *tangentDegenerate = false;
  *directionDegenerate = false;
  // These coefficients make a*Su + b*Sv perpendicular to c, because the two products cancel. With
  // Su = x, Sv = y and c = y they are (-1, 0), so T is -x, or +x when sense is false.
  double const a = -c.DotProduct(Sv), b = c.DotProduct(Su);
  double r = std::sqrt(a * a + b * b);
  if (!sense)
    r = -r;
  if (std::fabs(r) > eps)
    direction = Vector2D(a / r, b / r);
  else
  {
    // Su and Sv are both almost perpendicular to c here, so the surface is tangent to the plane
    // and no direction stands out. T then becomes zero and both flags are set.
    direction = Vector2D(0.0, 0.0);
    *directionDegenerate = true;
  }
  // length is taken before T is normalised, so it tells how far the surface point moves per unit
  // step along direction.
  T = Vector3D::Combine(Su, direction.U(), Sv, direction.V());
  *length = T.Magnitude();
  if (*length > eps)
    T /= *length;
  else
  {
    T = 0.0;
    *length = 0.0;
    *tangentDegenerate = true;
  }
}

// Curvature is |C1 x C2| / |C1|^3: a circle of radius 2 with C1 = (0,2,0) and C2 = (-2,0,0) gives
// 4/8 = 0.5.
double DifferentialGeometry::CurveCurvatureFromDerivs(Vector3D const& C1, Vector3D const& C2, Vector3D& T,
                                                      Vector3D& N, Vector3D& B, bool* straight)
{
  double const eps = Tolerance::DivideByZero_;
  *straight = false;
  double const speed = C1.Magnitude();
  // With no speed there is no tangent: the frame is zero, the curvature is Infinity and straight
  // stays false.
  if (speed <= eps * eps)
  {
    T = N = B = 0.0;
    return Tolerance::Infinity;
  }
  T = C1;
  T /= speed;
  // Removes from C2 its part along the tangent; what is left points towards the centre of
  // curvature.
  N = AddScaled(C2, -C1.DotProduct(C2) / (speed * speed), C1);
  if (N.Magnitude() > eps * eps)
    N.Normalize();
  else
  {
    *straight = true;
    // A straight curve has no normal of its own, so one is made from an axis that cannot be
    // parallel to T: x when |T.X()| is below 0.5, otherwise y.
    Vector3D const e = std::fabs(T.X()) < 0.5 ? Vector3D(1.0, 0.0, 0.0) : Vector3D(0.0, 1.0, 0.0);
    N = e.CrossProduct(T);
    N.Normalize();
  }
  B = T.CrossProduct(N);
  return C1.CrossProduct(C2).Magnitude() / (speed * speed * speed);
}

// Fills both matrices even when it returns false; N is then the unnormalised cross product, and II
// is scaled by its small length.
bool DifferentialGeometry::FundMatricesFromPartials(Vector3D const& Su, Vector3D const& Sv, Vector3D const& Suu,
                                                    Vector3D const& Suv, Vector3D const& Svv, Vector3D& N,
                                                    double* area, double I[2][2], double II[2][2])
{
  N = Su.CrossProduct(Sv);
  *area = N.Magnitude();
  bool const ok = *area > Tolerance::DivideByZero_;
  if (ok)
    N /= *area;
  I[0][0] = Su.DotProduct(Su);
  I[0][1] = I[1][0] = Su.DotProduct(Sv);
  I[1][1] = Sv.DotProduct(Sv);
  II[0][0] = N.DotProduct(Suu);
  II[0][1] = II[1][0] = N.DotProduct(Suv);
  II[1][1] = N.DotProduct(Svv);
  return ok;
}

void DifferentialGeometry::SurfCurvatureFromPartials(Vector3D const& Su, Vector3D const& Sv, Vector3D const& Suu,
                                                     Vector3D const& Suv, Vector3D const& Svv, Vector3D& direction,
                                                     Vector3D& N, double* H, double* K, double* kmin, double* kmax)
{
  double const eps = Tolerance::DivideByZero_;
  double area = 0.0, I[2][2], II[2][2];
  if (!FundMatricesFromPartials(Su, Sv, Suu, Suv, Svv, N, &area, I, II))
  {
    *H = *K = *kmin = *kmax = 0.0;
    // With degenerate partials all four curvatures are zero and direction receives the raw N.
    direction = N;
    return;
  }
  double const E = I[0][0], F = I[0][1], G = I[1][1];
  double const L = II[0][0], M = II[0][1], Nn = II[1][1];
  // Equals the squared length of Su x Sv, which the successful call above has shown to be above
  // zero.
  double const g = E * G - F * F;
  *H = (G * L - 2.0 * F * M + E * Nn) / (2.0 * g);
  *K = (L * Nn - M * M) / g;
  // H*H - K cannot be negative in exact arithmetic; the clamp keeps rounding at points of equal
  // curvature from giving NaN.
  double const s = std::sqrt(std::fmax(*H * *H - *K, 0.0));
  *kmin = *H - s;
  *kmax = *H + s;

  double t = (G * L - M * F) / g - (*H - s), u = E * M - L * F;
  double const size = std::sqrt(t * t + u * u);
  // Both terms vanish where the two curvatures are equal; Su then serves as the direction.
  if (size < eps)
    t = 1.0, u = 0.0;
  else
    t /= size, u /= size;
  direction = Vector3D::Combine(Su, t, Sv, u);
  direction.Normalize();
  double const c = E * t * t + 2.0 * F * t * u + G * u * u;
  double const kn = std::fabs(c) > eps ? (L * t * t + 2.0 * M * t * u + Nn * u * u) / c : Tolerance::Infinity;
  // Normal curvatures of two perpendicular directions add up to 2H, so the quarter turn about N
  // gives a direction whose curvature is below H.
  if (kn > *H)
    direction = N.CrossProduct(direction);
}

namespace
{

// Newton's method on |Q(a, b)|^2 for the quadratic model of the surface from the step
// (a, b); false when a solve fails or 20 iterations do not converge.
bool RefineOnQuadraticModel(Vector3D const& d, Vector3D const& Su, Vector3D const& Sv, Vector3D const& Suu,
                            Vector3D const& Suv, Vector3D const& Svv, Vector2D& ab)
{
  for (int iteration = 0; iteration < 20; iteration++)
  {
    double const a = ab.U(), b = ab.V();
    // Q is the vector from the target point to the second-order Taylor model of the surface at (a,
    // b).
    Vector3D Q = d;
    Q += Vector3D::Combine(Su, a, Sv, b);
    Q += Vector3D::Combine(Suu, 0.5 * a * a, Svv, 0.5 * b * b);
    Q = AddScaled(Q, a * b, Suv);
    Vector3D const Qa = Vector3D::Combine(Suu, a, Suv, b) += Su;
    Vector3D const Qb = Vector3D::Combine(Suv, a, Svv, b) += Sv;
    double const offDiagonal = 2.0 * (Suv.DotProduct(Q) + Qa.DotProduct(Qb));
    // Second derivatives of |Q|^2; rhs is the negated gradient, so the solution is the Newton
    // correction to (a, b).
    double const m[2][2] = {{2.0 * (Suu.DotProduct(Q) + Qa.DotProduct(Qa)), offDiagonal},
                            {offDiagonal, 2.0 * (Svv.DotProduct(Q) + Qb.DotProduct(Qb))}};
    double const rhs[2] = {-2.0 * Qa.DotProduct(Q), -2.0 * Qb.DotProduct(Q)};
    double delta[2];
    if (!LinearSystem::Solve_2x2(m, rhs, delta))
      return false;
    ab += Vector2D(delta[0], delta[1]);
    if (std::fabs(delta[0]) < Tolerance::Convergence && std::fabs(delta[1]) < Tolerance::Convergence)
      return true;
  }
  return false;
}

} // namespace

bool DifferentialGeometry::PtSurfProjUpdate(Vector3D const& P, Vector3D const& S, Vector3D const& Su,
                                            Vector3D const& Sv, Vector3D const* Suu, Vector3D const* Suv,
                                            Vector3D const* Svv, Vector2D& step, Vector2D* step2)
{
  // Solves the least squares problem |d + a*Su + b*Sv| on the tangent plane. With S at the origin,
  // P = (4,3,5), Su = (2,0,0) and Sv = (0,1,0), the step is (2,3).
  Vector3D const d = Sub(S, P);
  double const m[2][2] = {{Su.DotProduct(Su), Su.DotProduct(Sv)}, {Su.DotProduct(Sv), Sv.DotProduct(Sv)}};
  double const rhs[2] = {-Su.DotProduct(d), -Sv.DotProduct(d)};
  double x[2];
  if (!LinearSystem::Solve_2x2(m, rhs, x))
  {
    // Parallel or zero partials give no unique step, so both outputs are set to zero before false
    // is returned.
    step = Vector2D(0.0, 0.0);
    if (step2)
      *step2 = step;
    return false;
  }
  step = Vector2D(x[0], x[1]);
  if (step2)
  {
    *step2 = step;
    // The null tests must come first, as the call dereferences all three. A failed refinement may
    // have changed step2 already, so it is set back to the first-order step.
    if (!Suu || !Suv || !Svv || !RefineOnQuadraticModel(d, Su, Sv, *Suu, *Suv, *Svv, *step2))
      *step2 = step;
  }
  return true;
}

bool DifferentialGeometry::PtSurfProjNewtonStep(Vector3D const& P, Vector3D const& S, Vector3D const& Su,
                                                Vector3D const& Sv, Vector3D const& Suu, Vector3D const& Suv,
                                                Vector3D const& Svv, Vector2D& step)
{
  Vector3D const d = Sub(S, P);
  // Second derivatives of half the squared distance, including the surface's own bending, which
  // PtSurfProjUpdate leaves out of its first step.
  double const h00 = Su.DotProduct(Su) + Suu.DotProduct(d), h11 = Sv.DotProduct(Sv) + Svv.DotProduct(d);
  double const h01 = Su.DotProduct(Sv) + Suv.DotProduct(d);
  double const det = h00 * h11 - h01 * h01;
  // Accepts only a positive definite matrix, where the step leads downhill. On a unit sphere with
  // P 1.5 inside along the normal, h00 is 1 - 1.5 = -0.5, so the result is false and step is
  // untouched. The negated tests reject NaN too.
  if (!(h00 > 0.0) || !(det > 1e-12 * std::fabs(h00 * h11)))
    return false;
  double const g0 = Su.DotProduct(d), g1 = Sv.DotProduct(d);
  step = Vector2D(-(h11 * g0 - h01 * g1) / det, -(h00 * g1 - h01 * g0) / det);
  return true;
}

} // namespace RQ
