// Tests of the differential-geometry functions: rational derivatives, Bezier end
// conversions and their round trip, the bounded weight slope, curve-on-surface chain rules,
// curve curvature, surface curvature of spheres and planes, and the projection step.
#include "rq/base/DifferentialGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ModelSizeGuard.h"
#include "VectorTestTools.h"
#include "rq/base/Tolerance.h"

using RQ::DifferentialGeometry;
using RQ::Vector2D;
using RQ::Vector3D;
using RQ::Vector4D;
using RQTest::Near;

namespace
{

class DifferentialGeometryTest : public RQTest::ModelSizeGuard
{
};

TEST_F(DifferentialGeometryTest, RationalDerivatives)
{
  Vector3D D;
  DifferentialGeometry::RatDeriv3D(Vector4D(1, 2, 3, 1), Vector4D(4, 5, 6, 0), D);
  EXPECT_TRUE(Near(D, Vector3D(4, 5, 6), 0.0));
  // W = 0 (non-rational marker): the numerator W X' - W' X alone.
  DifferentialGeometry::RatDeriv3D(Vector4D(1, 2, 3, 0), Vector4D(4, 5, 6, 2), D);
  EXPECT_TRUE(Near(D, Vector3D(-2, -4, -6), 0.0));

  // The circle quadrant (1 - t^2, 2t, 0) / (1 + t^2) at t = 0.5 against its derivative.
  double const t = 0.5, w = 1 + t * t;
  Vector4D const P(1 - t * t, 2 * t, 0, w), P1(-2 * t, 2, 0, 2 * t), P2(-2, 0, 0, 2);
  DifferentialGeometry::RatDeriv3D(P, P1, D);
  Vector3D const exact1((-2 * t * w - (1 - t * t) * 2 * t) / (w * w), (2 * w - 2 * t * 2 * t) / (w * w), 0);
  EXPECT_TRUE(Near(D, exact1, 1e-15));
  // The second derivative by central differences of the first.
  double const h = 1e-5;
  Vector3D Dp, Dm, D2;
  DifferentialGeometry::RatDeriv3D(Vector4D(1 - (t + h) * (t + h), 2 * (t + h), 0, 1 + (t + h) * (t + h)),
                                   Vector4D(-2 * (t + h), 2, 0, 2 * (t + h)), Dp);
  DifferentialGeometry::RatDeriv3D(Vector4D(1 - (t - h) * (t - h), 2 * (t - h), 0, 1 + (t - h) * (t - h)),
                                   Vector4D(-2 * (t - h), 2, 0, 2 * (t - h)), Dm);
  DifferentialGeometry::Rat2ndDeriv3D(P, P1, P2, D2);
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(D2[k], (Dp[k] - Dm[k]) / (2 * h), 1e-8);

  // The mixed partial of the surface (u, v, u v) / (1 + u v) at (0.5, 0.5) against the
  // exact values.
  double const u = 0.5, v = 0.5, W = 1 + u * v;
  Vector3D Duv;
  DifferentialGeometry::RatMixedPart3D(Vector4D(u, v, u * v, W), Vector4D(1, 0, v, v), Vector4D(0, 1, u, u),
                                       Vector4D(0, 0, 1, 1), Duv);
  EXPECT_NEAR(Duv.Z(), (1 - u * v) / (W * W * W), 1e-15);
  EXPECT_NEAR(Duv.X(), -2 * u / (W * W * W), 1e-15); // d2/dudv of u / (1 + u v)
}

TEST_F(DifferentialGeometryTest, BezierEndConversionsRoundTrip)
{
  // The line from (0, 0, 0) to (1, 0, 0), degree 1, width 1.
  Vector4D const start(0, 0, 0, 1), finish(1, 0, 0, 1);
  Vector3D D;
  DifferentialGeometry::Bez4DToDeriv3D(start, finish, 1, 1.0, true, D);
  EXPECT_TRUE(Near(D, Vector3D(1, 0, 0), 0.0));
  DifferentialGeometry::Bez4DToDeriv3D(finish, start, 1, 1.0, false, D);
  EXPECT_TRUE(Near(D, Vector3D(1, 0, 0), 0.0));
  Vector4D next;
  DifferentialGeometry::PointAndDeriv3DToBez4D(Vector3D(1, 0, 0), D, 1.0, 0.0, 1, 1.0, false, next);
  EXPECT_TRUE(Near(next.CreateVector3D(), Vector3D(0, 0, 0), 0.0));

  // A rational cubic end: point and derivative to the next control point and back.
  Vector3D const C(1, 2, 3), Dr(0.5, -1, 2);
  for (bool atStart : {true, false})
  {
    DifferentialGeometry::PointAndDeriv3DToBez4D(C, Dr, 2.0, 0.7, 3, 0.5, atStart, next);
    Vector4D const P0(C, 2.0);
    Vector3D back;
    DifferentialGeometry::Bez4DToDeriv3D(P0, next, 3, 0.5, atStart, back);
    EXPECT_TRUE(Near(back, Dr, 1e-14)) << "at start " << atStart;
    Vector4D again;
    DifferentialGeometry::Deriv3DToBez4D(P0, Dr, next.W(), 3, 0.5, atStart, again);
    EXPECT_TRUE(Near(again.CreateVector3D(), next.CreateVector3D(), 1e-14));
    EXPECT_DOUBLE_EQ(again.W(), next.W());
  }

  Vector4D D4;
  DifferentialGeometry::Bez4DToDeriv4D(Vector4D(1, 1, 1, 1), Vector4D(2, 3, 4, 3), 2, 0.5, D4);
  EXPECT_DOUBLE_EQ(D4.W(), 8.0);
  DifferentialGeometry::Deriv4DToBez4D(D4, 2, 0.5, Vector4D(1, 1, 1, 1), next);
  EXPECT_DOUBLE_EQ(next.YW(), 3.0);
  EXPECT_DOUBLE_EQ(next.W(), 3.0);
}

TEST_F(DifferentialGeometryTest, BoundedWeightSlope)
{
  EXPECT_DOUBLE_EQ(DifferentialGeometry::BoundedRatWDeriv1D(-2.0, 1.0, 1.0, 0.0, -1.0), (1e-9 - 1.0) / 1.0);
  EXPECT_DOUBLE_EQ(DifferentialGeometry::BoundedRatWDeriv1D(2.0, 1.0, 1.0, 0.0, -1.0), (1e-9 - 1.0) / -1.0);
  EXPECT_DOUBLE_EQ(DifferentialGeometry::BoundedRatWDeriv1D(0.5, 1.0, 1.0, 0.0, -1.0), 0.5);
}

TEST_F(DifferentialGeometryTest, CurveOnSurfaceChainRule)
{
  Vector3D const Su(2, 0, 0), Sv(1, 1, 0), N(0, 0, 1);
  Vector3D D;
  DifferentialGeometry::CurveOnSurf2DDerivTo3DDeriv(Vector2D(0.5, 3), Su, Sv, D);
  EXPECT_TRUE(Near(D, Vector3D(4, 3, 0), 0.0));
  Vector2D uv;
  DifferentialGeometry::CurveOnSurf3DDerivTo2DDeriv(Vector3D(4, 3, 7), Su, Sv, N, uv);
  EXPECT_TRUE(Near(uv, Vector2D(0.5, 3), 1e-14));
  // A singular basis leaves D's first two coordinates.
  DifferentialGeometry::CurveOnSurf3DDerivTo2DDeriv(Vector3D(4, 3, 7), Su, Su, N, uv);
  EXPECT_TRUE(Near(uv, Vector2D(4, 3), 0.0));
}

TEST_F(DifferentialGeometryTest, SurfaceTangentInAPlane)
{
  Vector3D T;
  Vector2D dir;
  double length = 0.0;
  bool tangentDegenerate = true, directionDegenerate = true;
  // The plane z = 0 cut by the plane x = const: the tangent runs along y.
  DifferentialGeometry::SurfVectInPlane(Vector3D(2, 0, 0), Vector3D(0, 3, 0), Vector3D(1, 0, 0), true, T, &length,
                                        dir, &tangentDegenerate, &directionDegenerate);
  EXPECT_FALSE(tangentDegenerate);
  EXPECT_FALSE(directionDegenerate);
  EXPECT_TRUE(Near(T, Vector3D(0, 1, 0), 1e-15));
  EXPECT_TRUE(Near(dir, Vector2D(0, 1), 1e-15));
  EXPECT_DOUBLE_EQ(length, 3.0);
  DifferentialGeometry::SurfVectInPlane(Vector3D(2, 0, 0), Vector3D(0, 3, 0), Vector3D(1, 0, 0), false, T, &length,
                                        dir, &tangentDegenerate, &directionDegenerate);
  EXPECT_TRUE(Near(T, Vector3D(0, -1, 0), 1e-15));
  // A cutting plane parallel to the surface has no section direction.
  DifferentialGeometry::SurfVectInPlane(Vector3D(2, 0, 0), Vector3D(0, 3, 0), Vector3D(0, 0, 1), true, T, &length,
                                        dir, &tangentDegenerate, &directionDegenerate);
  EXPECT_TRUE(directionDegenerate);
  EXPECT_TRUE(tangentDegenerate);
  EXPECT_EQ(length, 0.0);
}

TEST_F(DifferentialGeometryTest, CurveCurvature)
{
  Vector3D T, N, B;
  bool straight = true;
  EXPECT_DOUBLE_EQ(DifferentialGeometry::CurveCurvatureFromDerivs(Vector3D(0, 2, 0), Vector3D(-2, 0, 0), T, N, B,
                                                                  &straight),
                   0.5);
  EXPECT_FALSE(straight);
  EXPECT_TRUE(Near(T, Vector3D(0, 1, 0), 0.0));
  EXPECT_TRUE(Near(N, Vector3D(-1, 0, 0), 0.0));
  EXPECT_TRUE(Near(B, Vector3D(0, 0, 1), 0.0));

  EXPECT_EQ(DifferentialGeometry::CurveCurvatureFromDerivs(Vector3D(3, 0, 0), Vector3D(6, 0, 0), T, N, B, &straight),
            0.0);
  EXPECT_TRUE(straight);
  EXPECT_NEAR(N.Magnitude(), 1.0, 1e-15);
  EXPECT_NEAR(N.DotProduct(T), 0.0, 1e-15);

  EXPECT_EQ(DifferentialGeometry::CurveCurvatureFromDerivs(Vector3D(0, 0, 0), Vector3D(1, 0, 0), T, N, B, &straight),
            1e11);
  EXPECT_FALSE(straight);
  EXPECT_TRUE(Near(T, Vector3D(0, 0, 0), 0.0));
}

TEST_F(DifferentialGeometryTest, SurfaceCurvatures)
{
  double const R = 2.0;
  // The sphere R (cos u cos v, sin u cos v, sin v) at u = v = 0.
  Vector3D const Su(0, R, 0), Sv(0, 0, R), Suu(-R, 0, 0), Suv(0, 0, 0), Svv(-R, 0, 0);
  Vector3D dir, N;
  double H, K, kmin, kmax;
  DifferentialGeometry::SurfCurvatureFromPartials(Su, Sv, Suu, Suv, Svv, dir, N, &H, &K, &kmin, &kmax);
  EXPECT_TRUE(Near(N, Vector3D(1, 0, 0), 0.0));
  EXPECT_NEAR(std::fabs(H), 1.0 / R, 1e-15);
  EXPECT_NEAR(K, 1.0 / (R * R), 1e-15);
  EXPECT_NEAR(kmin, kmax, 1e-15);
  EXPECT_NEAR(dir.Magnitude(), 1.0, 1e-15);
  EXPECT_NEAR(dir.DotProduct(N), 0.0, 1e-15);

  // The plane.
  Vector3D const zero(0, 0, 0);
  DifferentialGeometry::SurfCurvatureFromPartials(Vector3D(1, 0, 0), Vector3D(0, 1, 0), zero, zero, zero, dir, N, &H,
                                                  &K, &kmin, &kmax);
  EXPECT_EQ(H, 0.0);
  EXPECT_EQ(K, 0.0);
  EXPECT_EQ(kmin, 0.0);
  EXPECT_EQ(kmax, 0.0);

  // A cylinder of radius 2 about z: (2 cos u, 2 sin u, v) at u = 0; the output direction
  // is the straight one (normal curvature 0, below the mean).
  DifferentialGeometry::SurfCurvatureFromPartials(Vector3D(0, 2, 0), Vector3D(0, 0, 1), Vector3D(-2, 0, 0), zero,
                                                  zero, dir, N, &H, &K, &kmin, &kmax);
  EXPECT_NEAR(std::fabs(H), 0.25, 1e-15);
  EXPECT_NEAR(K, 0.0, 1e-15);
  EXPECT_NEAR(std::fabs(dir.Z()), H < 0 ? 0.0 : 1.0, 1e-12);

  // Parallel partials are refused.
  double area = 0.0, I[2][2], II[2][2];
  EXPECT_FALSE(DifferentialGeometry::FundMatricesFromPartials(Vector3D(1, 0, 0), Vector3D(2, 0, 0), zero, zero, zero,
                                                              N, &area, I, II));
  EXPECT_EQ(area, 0.0);
  DifferentialGeometry::SurfCurvatureFromPartials(Vector3D(1, 0, 0), Vector3D(2, 0, 0), Suu, Suv, Svv, dir, N, &H, &K,
                                                  &kmin, &kmax);
  EXPECT_EQ(H, 0.0);
  EXPECT_EQ(kmax, 0.0);
  ASSERT_TRUE(DifferentialGeometry::FundMatricesFromPartials(Su, Sv, Suu, Suv, Svv, N, &area, I, II));
  EXPECT_DOUBLE_EQ(area, R * R);
  EXPECT_DOUBLE_EQ(I[0][0], R * R);
  EXPECT_DOUBLE_EQ(II[1][1], -R);
}

TEST_F(DifferentialGeometryTest, ProjectionStep)
{
  Vector3D const zero(0, 0, 0);
  Vector2D step, step2;
  ASSERT_TRUE(DifferentialGeometry::PtSurfProjUpdate(Vector3D(0.3, 0.4, 5), zero, Vector3D(1, 0, 0), Vector3D(0, 1, 0),
                                                     &zero, &zero, &zero, step, &step2));
  EXPECT_TRUE(Near(step, Vector2D(0.3, 0.4), 1e-15));
  EXPECT_TRUE(Near(step2, Vector2D(0.3, 0.4), 1e-15));

  // On the parabola cylinder z = u^2 the second-order step lands nearer the foot.
  Vector3D const P(0.5, 0, 0.25 + 1e-3);
  Vector2D first;
  ASSERT_TRUE(DifferentialGeometry::PtSurfProjUpdate(P, zero, Vector3D(1, 0, 0), Vector3D(0, 1, 0), nullptr, nullptr,
                                                     nullptr, first, nullptr));
  Vector3D const Suu(0, 0, 2);
  ASSERT_TRUE(DifferentialGeometry::PtSurfProjUpdate(P, zero, Vector3D(1, 0, 0), Vector3D(0, 1, 0), &Suu, &zero,
                                                     &zero, step, &step2));
  EXPECT_TRUE(Near(step, first, 0.0));
  EXPECT_LT(std::fabs(step2.U() - 0.5), 0.01); // the foot is near u = 0.5
  EXPECT_NEAR(step2.V(), 0.0, 1e-15);

  step = Vector2D(7, 7);
  step2 = Vector2D(7, 7);
  EXPECT_FALSE(DifferentialGeometry::PtSurfProjUpdate(P, zero, Vector3D(1, 0, 0), Vector3D(2, 0, 0), &zero, &zero,
                                                      &zero, step, &step2));
  EXPECT_TRUE(Near(step, Vector2D(0, 0), 0.0));
  EXPECT_TRUE(Near(step2, Vector2D(0, 0), 0.0));
}

} // namespace
