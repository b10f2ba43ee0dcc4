// DifferentialGeometry: static functions that turn derivatives into geometry and back:
// derivatives of rational curves and surfaces from their homogeneous derivatives, the
// conversion between end derivatives and the Bezier control point next to an end, the
// chain rule of a curve on a surface, the tangent of a surface within a plane, the
// curvature and Frenet frame of a curve, the fundamental forms and principal curvatures of
// a surface, and one update step of the projection of a point onto a surface.
//
// Contract: no state; nothing is logged or thrown; reentrant. Model-space vectors are
// Vector3D, parameter-space vectors Vector2D, homogeneous values Vector4D (XW, YW, ZW, W).
// A weight at or below Tolerance::MinRationalWeight marks a non-rational value: its first
// three components are taken as they stand and the rational derivatives return their
// numerators alone. For a surface, Su, Sv are the first partials and Suu, Suv, Svv the
// second; E, F, G the first fundamental form and L, M, Nn the second. A Bezier end is the
// start when the end flag is true and the finish when false; n is the degree and h the
// width of the parameter interval. Degeneracies are reported through the flags and values
// stated at each function (eps = Tolerance::DivideByZero_, read at the time of the call).
#ifndef RQ_BASE_DIFFERENTIALGEOMETRY_H
#define RQ_BASE_DIFFERENTIALGEOMETRY_H

#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"

namespace RQ
{

class DifferentialGeometry
{
public:
  // (W X' - W' X) / W^2: the first derivative of the Cartesian curve. In line, so that the
  // evaluation kernels, which form it for every partial, keep their values in registers.
  [[gnu::always_inline]] static void RatDeriv3D(Vector4D const& P, Vector4D const& P1, Vector3D& D)
  {
    double const W = P.W();
    D = Vector3D::Combine(Vector3D(P1.XW(), P1.YW(), P1.ZW()), W, Vector3D(P.XW(), P.YW(), P.ZW()), -P1.W());
    if (W > Tolerance::MinRationalWeight)
      D /= W * W;
  }
  // ((W X'' - W'' X) W - 2 W' (W X' - W' X)) / W^3.
  static void Rat2ndDeriv3D(Vector4D const& P, Vector4D const& P1, Vector4D const& P2, Vector3D& D);
  // The mixed second partial of the Cartesian surface.
  static void RatMixedPart3D(Vector4D const& P, Vector4D const& Pu, Vector4D const& Pv, Vector4D const& Puv,
                             Vector3D& D);

  // The control point next to the end point C with end derivative D, end weight w0 and
  // weight derivative wd.
  static void PointAndDeriv3DToBez4D(Vector3D const& C, Vector3D const& D, double w0, double wd, int n, double h,
                                     bool atStart, Vector4D& next);
  // The control point of weight w1 next to the end control point P0 for the derivative D.
  static void Deriv3DToBez4D(Vector4D const& P0, Vector3D const& D, double w1, int n, double h, bool atStart,
                             Vector4D& next);
  // The derivative at the end from the end control point P0 and the next one P1.
  static void Bez4DToDeriv3D(Vector4D const& P0, Vector4D const& P1, int n, double h, bool atStart, Vector3D& D);
  // P0 + (h/n) D4, all four components.
  static void Deriv4DToBez4D(Vector4D const& D4, int n, double h, Vector4D const& P0, Vector4D& next);
  // (n/h)(P1 - P0), all four components.
  static void Bez4DToDeriv4D(Vector4D const& P0, Vector4D const& P1, int n, double h, Vector4D& D4);
  // The slope wd of the linear weight through (t0, w0), reduced so that the weight does
  // not fall below MinRationalWeight at ta (tested first) or tb.
  static double BoundedRatWDeriv1D(double wd, double w0, double ta, double t0, double tb);

  // Su u' + Sv v'.
  static void CurveOnSurf2DDerivTo3DDeriv(Vector2D const& uv, Vector3D const& Su, Vector3D const& Sv, Vector3D& D);
  // (u', v') of D in the basis (Su, Sv, N), the normal part dropped; a singular basis
  // gives (D.x, D.y).
  static void CurveOnSurf3DDerivTo2DDeriv(Vector3D const& D, Vector3D const& Su, Vector3D const& Sv,
                                          Vector3D const& N, Vector2D& uv);
  // The unit tangent T of the surface perpendicular to the plane normal c (the direction
  // of the section curve), its length before normalising, and the unit parameter
  // direction, reversed when sense is false. The flags are cleared, then set for a zero
  // tangent (T = 0, length 0) or a zero parameter direction ((0, 0)).
  static void SurfVectInPlane(Vector3D const& Su, Vector3D const& Sv, Vector3D const& c, bool sense, Vector3D& T,
                              double* length, Vector2D& direction, bool* tangentDegenerate,
                              bool* directionDegenerate);
  // The curvature |C' x C''| / |C'|^3 with the unit tangent, unit normal and binormal. A
  // straight curve sets the flag and gets some unit normal across T; C' = 0 gives
  // Tolerance::Infinity with the three vectors 0 and the flag clear.
  static double CurveCurvatureFromDerivs(Vector3D const& C1, Vector3D const& C2, Vector3D& T, Vector3D& N,
                                         Vector3D& B, bool* straight);
  // The unit normal, the area element |Su x Sv| and the two fundamental forms; false (N
  // left as the cross product) when the area element is at most eps.
  static bool FundMatricesFromPartials(Vector3D const& Su, Vector3D const& Sv, Vector3D const& Suu,
                                       Vector3D const& Suv, Vector3D const& Svv, Vector3D& N, double* area,
                                       double I[2][2], double II[2][2]);
  // Mean, Gaussian and principal curvatures with the unit normal and a unit tangent along
  // which the normal curvature is not above the mean. A degenerate point gives zero
  // curvatures with the direction and normal set to Su x Sv.
  static void SurfCurvatureFromPartials(Vector3D const& Su, Vector3D const& Sv, Vector3D const& Suu,
                                        Vector3D const& Suv, Vector3D const& Svv, Vector3D& direction, Vector3D& N,
                                        double* H, double* K, double* kmin, double* kmax);
  // One Gauss-Newton step of the parameters of the surface point nearest to P from the
  // surface point S; with step2 (and the second partials) also the step refined on the
  // quadratic model, or the first-order step when that does not converge in 20 Newton
  // iterations. False, with zero steps, when the first fundamental form is singular.
  static bool PtSurfProjUpdate(Vector3D const& P, Vector3D const& S, Vector3D const& Su, Vector3D const& Sv,
                               Vector3D const* Suu, Vector3D const* Suv, Vector3D const* Svv, Vector2D& step,
                               Vector2D* step2);
  // One Newton step of those parameters on |S - P|^2 / 2 itself, with its full Hessian
  // (the first fundamental form plus the second partials along S - P); false, with the
  // step unchanged, unless the Hessian is positive definite.
  static bool PtSurfProjNewtonStep(Vector3D const& P, Vector3D const& S, Vector3D const& Su, Vector3D const& Sv,
                                   Vector3D const& Suu, Vector3D const& Suv, Vector3D const& Svv, Vector2D& step);
};

} // namespace RQ

#endif
