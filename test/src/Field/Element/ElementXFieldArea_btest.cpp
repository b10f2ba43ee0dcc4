// Area-element geometry in the plane and in space: coordinates, Jacobians, determinants
// and area elements, unit normals and second derivatives of the map, at every kind of
// point, for identity, affine, curved and degenerate elements.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ElementXFieldAreaTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef DLA::MatrixS<2, 2, Real> Mat22;
typedef DLA::MatrixS<3, 2, Real> Mat32;

// An affine map A (s, t) + b of the plane.
struct Affine
{
  const char* name;
  Real a00, a01, a10, a11, b0, b1;

  Vec2 operator()(const Vec2& s) const { return {a00*s[0] + a01*s[1] + b0, a10*s[0] + a11*s[1] + b1}; }
  Real det() const { return a00*a11 - a01*a10; }
};

const Affine affineCases[] = {
  {"identity", 1, 0, 0, 1, 0, 0},
  {"vertices 1 and 2 exchanged", 0, 1, 1, 0, 0, 0},
  {"scaled by 3", 3, 0, 0, 3, 0, 0},
  {"sheared and moved", 2, 1, 0.5, 1.5, -4, 7},
  {"rotated", std::cos(0.7), -std::sin(0.7), std::sin(0.7), std::cos(0.7), 1, 2},
  {"mirrored", -1.5, 0.25, 0, 2, 3, 0},
};

// A rotation of space (about the axis (1, 2, 2)/3 by 1.1 radians).
Vec3 rotate(const Vec3& v)
{
  const Real c = std::cos(1.1), s = std::sin(1.1);
  const Vec3 a = {1.0/3, 2.0/3, 2.0/3};
  const Vec3 axv = DLA::cross(a, v);
  const Real adv = DLA::dot(a, v);
  Vec3 r;
  for (int d = 0; d < 3; d++) r[d] = v[d]*c + axv[d]*s + a[d]*adv*(1 - c);
  return r;
}

template<int M, class T>
void expectNear(const DLA::VectorS<M, T>& a, const DLA::VectorS<M, T>& b, Real tol, const std::string& where)
{
  for (int d = 0; d < M; d++) EXPECT_NEAR(a[d], b[d], tol) << where << " component " << d;
}

template<int M>
void expectNear(const DLA::MatrixS<M, 2, Real>& a, const DLA::MatrixS<M, 2, Real>& b, Real tol, const std::string& where)
{
  for (int i = 0; i < M; i++)
    for (int j = 0; j < 2; j++) EXPECT_NEAR(a(i, j), b(i, j), tol) << where << " entry " << i << "," << j;
}

// Coordinates, Jacobian and determinant of an affine planar element everywhere, and of the
// same element placed in space by a rotation: the area element is |det A| times the
// reference area, the normal is the rotated +z or -z by the sign of det A.
template<class Topology>
void checkAffine(int order)
{
  for (const Affine& A : affineCases)
  {
    const std::string where = std::string(A.name) + " order " + std::to_string(order);
    const auto plane = lagrangeElement<PhysD2, Topology>(order, A);
    const auto space = lagrangeElement<PhysD3, Topology>(order, [&](const Vec2& s)
      { const Vec2 x = A(s); return rotate(Vec3{x[0], x[1], 0}); });
    const Mat22 JA = {{A.a00, A.a01}, {A.a10, A.a11}};
    Mat32 JR;
    const Vec3 c0 = rotate(Vec3{A.a00, A.a10, 0}), c1 = rotate(Vec3{A.a01, A.a11, 0});
    for (int d = 0; d < 3; d++) { JR(d, 0) = c0[d]; JR(d, 1) = c1[d]; }
    const Vec3 n = rotate(Vec3{0, 0, A.det() > 0 ? 1.0 : -1.0});
    const Real det = A.det()*AreaFacts<Topology>::area;

    std::vector<QuadraturePoint<TopoD2>> points = rulePoints<Topology>();
    for (const Vec2& s : interiorPoints())
    {
      QuadraturePoint<TopoD2> free;
      free.ref = s;
      points.push_back(free);
    }
    for (const auto& point : points)
    {
      Vec2 X;
      plane.coordinates(point, X);
      expectNear(X, A(point.ref), 1e-13, where);
      Mat22 J;
      plane.jacobian(point, J);
      expectNear(J, JA, 1e-13, where);
      EXPECT_NEAR(plane.jacobianDeterminant(point), det, 1e-13) << where;

      Vec3 Y, N;
      space.coordinates(point, Y);
      const Vec2 x = A(point.ref);
      expectNear(Y, rotate(Vec3{x[0], x[1], 0}), 1e-13, where);
      Mat32 K;
      space.jacobian(point, K);
      expectNear(K, JR, 1e-13, where);
      EXPECT_NEAR(space.jacobianDeterminant(point), std::fabs(det), 1e-13) << where;
      space.unitNormal(point, N);
      expectNear(N, n, 1e-14, where);
    }
    // Without a point: at the centroid, where a straight triangle's value is its area.
    Mat22 J;
    plane.jacobian(J);
    expectNear(J, JA, 1e-13, where);
    EXPECT_NEAR(plane.jacobianDeterminant(), det, 1e-13) << where;
    EXPECT_NEAR(space.areaJacobian(), std::fabs(det), 1e-13) << where;
  }
}

// A curved map of each form, inside the span of the order-3 triangle and the order-2
// quadrilateral bases.
Vec2 bend(const Vec2& s) { return {s[0] + 0.3*s[0]*s[0]*s[1] - 0.1*s[1], 0.2*s[0] + s[1] - 0.25*s[0]*s[1]*s[1]}; }
Vec3 warp(const Vec2& s) { return {s[0] - 0.2*s[1]*s[1]*s[0], 0.5*s[0] + s[1], 0.4*s[0]*s[1] - 0.3*s[0]*s[0]*s[1]}; }

template<class Topology>
int curvedOrder() { return std::is_same<Topology, Triangle>::value ? 3 : 2; }

// Rule points read from the cache, the same points given as free points, as sRef and as
// (s, t), agree; the free point and the coordinates give the very same numbers.
template<class Topology>
void checkPointKinds()
{
  const auto plane = lagrangeElement<PhysD2, Topology>(curvedOrder<Topology>(), bend);
  const auto space = lagrangeElement<PhysD3, Topology>(curvedOrder<Topology>(), warp);
  for (QuadraturePoint<TopoD2> point : rulePoints<Topology>())
  {
    const Vec2 s = point.ref;
    Vec2 X0, X1, X2, X3;
    Mat22 J0, J1, J2, J3;
    plane.coordinates(point, X0);
    plane.jacobian(point, J0);
    const Real d0 = plane.jacobianDeterminant(point);
    EXPECT_EQ(plane.areaJacobian(point), d0);
    Vec3 Y0, Y1, N0, N1;
    space.coordinates(point, Y0);
    space.unitNormal(point, N0);
    const Real a0 = space.jacobianDeterminant(point);

    point.kind = 1;
    plane.coordinates(point, X1);
    plane.jacobian(point, J1);
    const Real d1 = plane.jacobianDeterminant(point);
    plane.coordinates(s, X2);
    plane.coordinates(s[0], s[1], X3);
    plane.jacobian(s, J2);
    plane.jacobian(s[0], s[1], J3);
    space.coordinates(point, Y1);
    space.unitNormal(point, N1);
    const Real a1 = space.jacobianDeterminant(point);

    expectNear(X0, X1, 1e-14, "cached against free");
    expectNear(J0, J1, 1e-13, "cached against free");
    EXPECT_NEAR(d0, d1, 1e-13);
    expectNear(Y0, Y1, 1e-14, "cached against free");
    expectNear(N0, N1, 1e-13, "cached against free");
    EXPECT_NEAR(a0, a1, 1e-13);
    for (int d = 0; d < 2; d++)
    {
      EXPECT_EQ(X1[d], X2[d]);
      EXPECT_EQ(X1[d], X3[d]);
      EXPECT_EQ(J1(d, 0), J2(d, 0));
      EXPECT_EQ(J1(d, 1), J3(d, 1));
    }
    EXPECT_EQ(d1, plane.jacobianDeterminant(s[0], s[1]));
    EXPECT_EQ(d1, plane.areaJacobian(s));
    EXPECT_EQ(a1, space.areaJacobian(s));
    Vec3 N2;
    space.unitNormal(s, N2);
    for (int d = 0; d < 3; d++) EXPECT_EQ(N1[d], N2[d]);
  }

  // Edge points seen reversed are read at the matching forward point: the results are
  // those at the point's own cell coordinates.
  for (int orientation : {1, -1})
    for (const auto& point : edgePoints<Topology>(orientation))
    {
      Vec2 X, Xs;
      plane.coordinates(point, X);
      plane.coordinates(point.ref, Xs);
      expectNear(X, Xs, 1e-14, "edge point");
      Vec3 Y, Ys, N, Ns;
      space.coordinates(point, Y);
      space.coordinates(point.ref, Ys);
      space.unitNormal(point, N);
      space.unitNormal(point.ref, Ns);
      expectNear(Y, Ys, 1e-14, "edge point");
      expectNear(N, Ns, 1e-13, "edge point");
    }
}

} // namespace

TEST(ElementXFieldArea, IdentityAndAffineElementsHaveConstantJacobians)
{
  for (int order : {1, 2, 3})
  {
    checkAffine<Triangle>(order);
    checkAffine<Quad>(order);
  }
  // The reference triangle with two vertices exchanged, and the unit square in space.
  auto tri = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return s; });
  std::swap(tri.DOF(1), tri.DOF(2));
  EXPECT_EQ(tri.jacobianDeterminant(0.2, 0.3), -0.5);
  const auto square = lagrangeElement<PhysD3, Quad>(1, [](const Vec2& s) { return Vec3{s[0], s[1], 0}; });
  Vec3 N;
  square.unitNormal(Vec2{0.7, 0.2}, N);
  EXPECT_EQ(N[0], 0.0);
  EXPECT_EQ(N[1], 0.0);
  EXPECT_EQ(N[2], 1.0);
  EXPECT_EQ(square.jacobianDeterminant(0.7, 0.2), 1.0);
}

TEST(ElementXFieldArea, RulePointsFreePointsEdgePointsAndCoordinatesAgree)
{
  checkPointKinds<Triangle>();
  checkPointKinds<Quad>();
}

TEST(ElementXFieldArea, DeterminantOfAGivenJacobianReadsNothingOfTheElement)
{
  const auto tri = lagrangeElement<PhysD2, Triangle>(1, bend);
  const auto quad = lagrangeElement<PhysD2, Quad>(2, bend);
  const Mat22 J = {{2, 1}, {0, 3}};
  EXPECT_EQ(tri.jacobianDeterminant(J), 3.0);
  EXPECT_EQ(quad.jacobianDeterminant(J), 6.0);

  const auto stri = lagrangeElement<PhysD3, Triangle>(1, warp);
  const auto squad = lagrangeElement<PhysD3, Quad>(2, warp);
  const Mat32 K = {{1, 0}, {0, 2}, {0, 0}};
  EXPECT_EQ(stri.jacobianDeterminant(K), 1.0);
  EXPECT_EQ(squad.jacobianDeterminant(K), 2.0);
  const Mat32 parallel = {{1, 3}, {0, 0}, {0, 0}};
  EXPECT_EQ(stri.jacobianDeterminant(parallel), 0.0);
  EXPECT_EQ(squad.jacobianDeterminant(parallel), 0.0);
}

TEST(ElementXFieldArea, SurfaceNormalsAreUnitAndOrthogonalToTheTangents)
{
  const auto tri = lagrangeElement<PhysD3, Triangle>(3, warp);
  const auto quad = lagrangeElement<PhysD3, Quad>(2, warp);
  for (const Vec2& s : interiorPoints())
  {
    Vec3 N;
    Mat32 J;
    tri.unitNormal(s, N);
    tri.jacobian(s, J);
    EXPECT_NEAR(norm(N), 1.0, 1e-15);
    EXPECT_NEAR(N[0]*J(0, 0) + N[1]*J(1, 0) + N[2]*J(2, 0), 0.0, 1e-15);
    EXPECT_NEAR(N[0]*J(0, 1) + N[1]*J(1, 1) + N[2]*J(2, 1), 0.0, 1e-15);
    quad.unitNormal(s, N);
    quad.jacobian(s, J);
    EXPECT_NEAR(norm(N), 1.0, 1e-15);
    EXPECT_NEAR(N[0]*J(0, 0) + N[1]*J(1, 0) + N[2]*J(2, 0), 0.0, 1e-15);
    EXPECT_NEAR(N[0]*J(0, 1) + N[1]*J(1, 1) + N[2]*J(2, 1), 0.0, 1e-15);
  }
}

TEST(ElementXFieldArea, DegenerateElementsGiveZeroAreaAndNaNNormals)
{
  // Nodes on one line.
  auto line = lagrangeElement<PhysD3, Triangle>(1, [](const Vec2&) { return Vec3{0, 0, 0}; });
  line.DOF(1) = {1, 1, 1};
  line.DOF(2) = {2, 2, 2};
  auto flat = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return Vec2{s[0] + s[1], 2*(s[0] + s[1])}; });
  // A quadrilateral whose corner (1, 1) is collapsed onto the corner (1, 0).
  auto collapsed = lagrangeElement<PhysD3, Quad>(1, [](const Vec2& s) { return Vec3{s[0], s[1]*(1 - s[0]), 0}; });
  for (const Vec2& s : interiorPoints())
  {
    EXPECT_EQ(line.jacobianDeterminant(s[0], s[1]), 0.0);
    EXPECT_EQ(flat.jacobianDeterminant(s[0], s[1]), 0.0);
    Vec3 N;
    line.unitNormal(s, N);
    for (int d = 0; d < 3; d++) EXPECT_TRUE(std::isnan(N[d])) << "component " << d;
  }
  Vec3 N;
  collapsed.unitNormal(Vec2{1, 1}, N);
  EXPECT_EQ(collapsed.jacobianDeterminant(1, 1), 0.0);
  for (int d = 0; d < 3; d++) EXPECT_TRUE(std::isnan(N[d])) << "component " << d;
  collapsed.unitNormal(Vec2{0.5, 0.5}, N);
  EXPECT_EQ(N[2], 1.0);
}

TEST(ElementXFieldArea, HessianOfTheMap)
{
  // Each case: a map of the reference element and its exact (s, t) second derivatives,
  // ss, st, tt of x, then of y, then of z.
  typedef std::array<Real, 9> Second;
  struct Case
  {
    const char* name;
    int order;
    std::function<Vec3(const Vec2&)> map;
    std::function<Second(const Vec2&)> hessian;
  };
  const Case triangles[] = {
    {"straight", 1, [](const Vec2& s) { return Vec3{2*s[0] + s[1], s[1] - 1, 3*s[0]}; },
     [](const Vec2&) { return Second{}; }},
    {"quadratic", 2, [](const Vec2& s) { return Vec3{s[0] + 0.3*s[0]*s[0], s[1] - 0.2*s[0]*s[1], 0.5*s[1]*s[1]}; },
     [](const Vec2&) { return Second{0.6, 0, 0, 0, -0.2, 0, 0, 0, 1}; }},
  };
  const Case quads[] = {
    {"bilinear", 1, [](const Vec2& s) { return Vec3{s[0] + 0.5*s[0]*s[1], s[1], -s[0]*s[1]}; },
     [](const Vec2&) { return Second{0, 0.5, 0, 0, 0, 0, 0, -1, 0}; }},
    {"parallelogram", 1, [](const Vec2& s) { return Vec3{s[0] + 0.5*s[1], s[1], 2*s[0]}; },
     [](const Vec2&) { return Second{}; }},
    {"biquadratic", 2, [](const Vec2& s) { return Vec3{s[0]*s[0]*s[1], s[1] + s[1]*s[1], s[0]}; },
     [](const Vec2& s) { return Second{2*s[1], 2*s[0], 0, 0, 0, 2, 0, 0, 0}; }},
  };
  auto check = [](const auto& plane, const auto& space, const Case& c)
  {
    for (const Vec2& s : interiorPoints())
    {
      typename std::decay<decltype(plane)>::type::TensorSymHessian H2;
      typename std::decay<decltype(space)>::type::TensorSymHessian H3;
      plane.hessian(s, H2);
      space.hessian(s[0], s[1], H3);
      const Second H = c.hessian(s);
      for (int e = 0; e < 3; e++)
      {
        for (int d = 0; d < 2; d++)
          EXPECT_NEAR(H2[d].data()[e], H[3*d + e], 1e-13) << c.name << " plane coordinate " << d << " entry " << e;
        for (int d = 0; d < 3; d++)
          EXPECT_NEAR(H3[d].data()[e], H[3*d + e], 1e-13) << c.name << " space coordinate " << d << " entry " << e;
      }
    }
  };
  auto planar = [](const Case& c) { return [&c](const Vec2& s) { const Vec3 X = c.map(s); return Vec2{X[0], X[1]}; }; };
  for (const Case& c : triangles)
    check(lagrangeElement<PhysD2, Triangle>(c.order, planar(c)), lagrangeElement<PhysD3, Triangle>(c.order, c.map), c);
  for (const Case& c : quads)
    check(lagrangeElement<PhysD2, Quad>(c.order, planar(c)), lagrangeElement<PhysD3, Quad>(c.order, c.map), c);
}
