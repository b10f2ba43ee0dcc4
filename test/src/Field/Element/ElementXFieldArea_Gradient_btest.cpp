// Physical gradients on area elements: basis gradients and the gradients of the reference
// coordinates, in the plane (inverse Jacobian) and on surfaces in space (pseudo-inverse
// through the surface metric), at every kind of point; degenerate elements and count
// checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ElementXFieldAreaTestTools.h"
#include "LinearAlgebra/DenseLinAlg/InverseLU.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Quadratic maps, reproduced by the order-2 geometry bases.
Vec2 bend(const Vec2& s) { return {s[0] + 0.2*s[1]*s[1] - 0.1*s[0]*s[1], 0.15*s[0]*s[0] + s[1] + 0.1*s[0]}; }
Vec3 warp(const Vec2& s) { return {s[0] - 0.1*s[1]*s[1], 0.3*s[0] + s[1], 0.4*s[0]*s[1] - 0.2*s[0]*s[0]}; }

// Quadratic functions of the physical coordinates and their gradients. On an order-2
// element they are of degree 4 in (s, t), which the order-4 Lagrange bases reproduce.
Real g2(const Vec2& x) { return 0.3 + 1.2*x[0] - 0.7*x[1] + 0.5*x[0]*x[0] - 0.4*x[0]*x[1] + 0.25*x[1]*x[1]; }
Vec2 grad2(const Vec2& x) { return {1.2 + x[0] - 0.4*x[1], -0.7 - 0.4*x[0] + 0.5*x[1]}; }
Real g3(const Vec3& x) { return 0.2 + 0.9*x[0] - 0.3*x[1] + 1.1*x[2] + 0.3*x[0]*x[0] - 0.2*x[1]*x[2] + 0.4*x[2]*x[2]; }
Vec3 grad3(const Vec3& x) { return {0.9 + 0.6*x[0], -0.3 - 0.2*x[2], 1.1 - 0.2*x[1] + 0.8*x[2]}; }

// The order-4 Lagrange coefficients of g composed with the map.
template<class Topology, class G, class Map>
std::vector<Real> coefficients(G g, Map map)
{
  std::vector<Vec2> nodes;
  AreaFacts<Topology>::nodes(4, nodes);
  std::vector<Real> u;
  for (const Vec2& node : nodes)
    u.push_back(g(map(node)));
  return u;
}

// sum of u_k grad(phi_k) at the point.
template<class Elem, class Point, class Basis>
typename Elem::VectorX sumGradient(const Elem& elem, const Point& point, const Basis& fld, const std::vector<Real>& u)
{
  std::vector<typename Elem::VectorX> grad(fld.nDOF());
  elem.evalBasisGradient(point, fld, grad.data(), fld.nDOF());
  typename Elem::VectorX sum = 0;
  for (int k = 0; k < fld.nDOF(); k++)
    for (int d = 0; d < Elem::D; d++) sum[d] += u[k]*grad[k][d];
  return sum;
}

// On an order-2 element, the gradient of the order-4 field of g is the gradient of g in
// the plane and its tangential part P grad(g) = grad(g) - (n.grad(g)) n on a surface, at
// free points, rule points and edge points seen either way.
template<class Topology>
void checkPolynomialGradients()
{
  const auto plane = lagrangeElement<PhysD2, Topology>(2, bend);
  const auto space = lagrangeElement<PhysD3, Topology>(2, warp);
  const ElementBasis<TopoD2, Topology> fld(lagrange<Topology>(4));
  const std::vector<Real> u2 = coefficients<Topology>(g2, bend);
  const std::vector<Real> u3 = coefficients<Topology>(g3, warp);

  auto check = [&](const auto& point, const Vec2& s, const std::string& where)
  {
    const Vec2 G2 = sumGradient(plane, point, fld, u2), e2 = grad2(bend(s));
    for (int d = 0; d < 2; d++) EXPECT_NEAR(G2[d], e2[d], 1e-12) << where << " plane component " << d;
    const Vec3 G3 = sumGradient(space, point, fld, u3), e = grad3(warp(s));
    Vec3 n;
    space.unitNormal(s, n);
    const Real en = DLA::dot(e, n);
    for (int d = 0; d < 3; d++) EXPECT_NEAR(G3[d], e[d] - en*n[d], 1e-12) << where << " surface component " << d;
    EXPECT_NEAR(DLA::dot(G3, n), 0.0, 1e-13) << where;
  };
  for (const Vec2& s : interiorPoints())
    check(s, s, "free point");
  for (const auto& point : rulePoints<Topology>())
    check(point, point.ref, "rule point " + std::to_string(point.n));
  for (int orientation : {1, -1})
    for (const auto& point : edgePoints<Topology>(orientation))
      check(point, point.ref, "edge point, orientation " + std::to_string(orientation));
}

// An affine map A (s, t) + b and the rows of A^-1.
struct Affine
{
  const char* name;
  Real a00, a01, a10, a11;
  Vec2 operator()(const Vec2& s) const { return {a00*s[0] + a01*s[1] + 0.5, a10*s[0] + a11*s[1] - 2}; }
  Vec2 row(int i) const
  {
    const Real det = a00*a11 - a01*a10;
    return i == 0 ? Vec2{a11/det, -a01/det} : Vec2{-a10/det, a00/det};
  }
};

const Affine affineCases[] = {
  {"identity", 1, 0, 0, 1},
  {"sheared", 2, 1, 0.5, 1.5},
  {"scaled by 4", 4, 0, 0, 4},
  {"mirrored", -1.5, 0.25, 0, 2},
};

// grad(s) . X_s = 1, grad(s) . X_t = 0, grad(t) . X_s = 0, grad(t) . X_t = 1.
template<class Elem>
void expectDual(const Elem& elem, const Vec2& s, const std::string& where)
{
  typename Elem::VectorX sg, tg;
  typename Elem::JacobianType J;
  elem.evalReferenceCoordinateGradient(s, sg, tg);
  elem.jacobian(s, J);
  Real d[2][2] = {{0, 0}, {0, 0}};
  for (int i = 0; i < Elem::D; i++)
  {
    d[0][0] += sg[i]*J(i, 0);
    d[0][1] += sg[i]*J(i, 1);
    d[1][0] += tg[i]*J(i, 0);
    d[1][1] += tg[i]*J(i, 1);
  }
  EXPECT_NEAR(d[0][0], 1.0, 1e-14) << where;
  EXPECT_NEAR(d[0][1], 0.0, 1e-14) << where;
  EXPECT_NEAR(d[1][0], 0.0, 1e-14) << where;
  EXPECT_NEAR(d[1][1], 1.0, 1e-14) << where;
}

template<class Topology>
void checkReferenceCoordinateGradients()
{
  for (const Affine& A : affineCases)
  {
    const auto plane = lagrangeElement<PhysD2, Topology>(1, A);
    // In space: the affine map in the plane z = 0, then rotated 90 degrees about x.
    const auto space = lagrangeElement<PhysD3, Topology>(2, [&](const Vec2& s) { const Vec2 x = A(s); return Vec3{x[0], 0, x[1]}; });
    for (const Vec2& s : interiorPoints())
    {
      Vec2 sg, tg;
      plane.evalReferenceCoordinateGradient(s[0], s[1], sg, tg);
      Vec3 sg3, tg3;
      space.evalReferenceCoordinateGradient(s, sg3, tg3);
      const Vec2 r0 = A.row(0), r1 = A.row(1);
      for (int d = 0; d < 2; d++)
      {
        EXPECT_NEAR(sg[d], r0[d], 1e-14) << A.name;
        EXPECT_NEAR(tg[d], r1[d], 1e-14) << A.name;
        EXPECT_NEAR(sg3[2*d], r0[d], 1e-14) << A.name;
        EXPECT_NEAR(tg3[2*d], r1[d], 1e-14) << A.name;
      }
      EXPECT_EQ(sg3[1], 0.0);
      EXPECT_EQ(tg3[1], 0.0);
    }
  }
  const auto plane = lagrangeElement<PhysD2, Topology>(2, bend);
  const auto space = lagrangeElement<PhysD3, Topology>(2, warp);
  for (const Vec2& s : interiorPoints())
  {
    expectDual(plane, s, "plane");
    expectDual(space, s, "space");
    // With the element as the field: the coordinates' own gradients, and no gradient of
    // the sum of the functions, which is one.
    Vec2 grad[9];
    plane.evalBasisGradient(s, plane, grad, plane.nDOF());
    Vec2 gx = 0, gy = 0, sum = 0;
    for (int k = 0; k < plane.nDOF(); k++)
      for (int d = 0; d < 2; d++)
      {
        gx[d] += plane.DOF(k)[0]*grad[k][d];
        gy[d] += plane.DOF(k)[1]*grad[k][d];
        sum[d] += grad[k][d];
      }
    EXPECT_NEAR(gx[0], 1.0, 1e-14);
    EXPECT_NEAR(gx[1], 0.0, 1e-14);
    EXPECT_NEAR(gy[0], 0.0, 1e-14);
    EXPECT_NEAR(gy[1], 1.0, 1e-14);
    EXPECT_NEAR(sum[0], 0.0, 1e-13);
    EXPECT_NEAR(sum[1], 0.0, 1e-13);
  }
}

} // namespace

TEST(ElementXFieldAreaGradient, GradientsOfFieldsReproduceThePhysicalAndTangentialGradients)
{
  checkPolynomialGradients<Triangle>();
  checkPolynomialGradients<Quad>();
}

TEST(ElementXFieldAreaGradient, ReferenceCoordinateGradientsInvertTheJacobian)
{
  checkReferenceCoordinateGradients<Triangle>();
  checkReferenceCoordinateGradients<Quad>();
}

// On the identity element the gradient of a field function is its reference derivative
// pair, evaluated with the field's own edge signs (from its tables at rule points, by the
// basis at free points).
TEST(ElementXFieldAreaGradient, FieldBasesAreReadWithTheirOwnSigns)
{
  const auto plane = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return s; });
  const auto space = lagrangeElement<PhysD3, Triangle>(1, [](const Vec2& s) { return Vec3{s[0], s[1], 0}; });
  ElementBasis<TopoD2, Triangle> fld(BasisFunctionAreaBase<Triangle>::getBasisFunction(3, BasisFunctionCategory_Hierarchical));
  const Int3 signs = {{1, -1, -1}};
  fld.setEdgeSign(signs);
  const int n = fld.nDOF();
  std::vector<Real> phis(n), phit(n);
  std::vector<Vec2> g2(n);
  std::vector<Vec3> g3(n);
  std::vector<QuadraturePoint<TopoD2>> points = rulePoints<Triangle>();
  for (const Vec2& s : interiorPoints())
  {
    QuadraturePoint<TopoD2> free;
    free.ref = s;
    points.push_back(free);
  }
  for (const auto& point : points)
  {
    fld.basis()->evalBasisDerivative(point.ref[0], point.ref[1], signs, phis.data(), phit.data(), n);
    plane.evalBasisGradient(point, fld, g2.data(), n);
    space.evalBasisGradient(point, fld, g3.data(), n);
    for (int k = 0; k < n; k++)
    {
      EXPECT_NEAR(g2[k][0], phis[k], 1e-13) << "function " << k;
      EXPECT_NEAR(g2[k][1], phit[k], 1e-13) << "function " << k;
      EXPECT_NEAR(g3[k][0], phis[k], 1e-13) << "function " << k;
      EXPECT_NEAR(g3[k][1], phit[k], 1e-13) << "function " << k;
      EXPECT_EQ(g3[k][2], 0.0);
    }
  }
}

TEST(ElementXFieldAreaGradient, FreePointsCoordinatesAndGivenDerivativesAgree)
{
  const auto plane = lagrangeElement<PhysD2, Quad>(2, bend);
  const auto space = lagrangeElement<PhysD3, Triangle>(2, warp);
  const ElementBasis<TopoD2, Quad> fldQ(lagrange<Quad>(3));
  const ElementBasis<TopoD2, Triangle> fldT(lagrange<Triangle>(3));
  std::vector<Vec2> a(fldQ.nDOF()), b(fldQ.nDOF());
  std::vector<Vec3> c(fldT.nDOF()), d(fldT.nDOF());
  for (QuadraturePoint<TopoD2> point : rulePoints<Quad>())
  {
    point.kind = 1;
    plane.evalBasisGradient(point, fldQ, a.data(), fldQ.nDOF());
    plane.evalBasisGradient(point.ref, fldQ, b.data(), fldQ.nDOF());
    for (int k = 0; k < fldQ.nDOF(); k++)
      for (int i = 0; i < 2; i++) EXPECT_EQ(a[k][i], b[k][i]);
    Vec2 s1, t1, s2, t2;
    plane.evalReferenceCoordinateGradient(point, s1, t1);
    plane.evalReferenceCoordinateGradient(point.ref, s2, t2);
    for (int i = 0; i < 2; i++) { EXPECT_EQ(s1[i], s2[i]); EXPECT_EQ(t1[i], t2[i]); }
  }
  for (QuadraturePoint<TopoD2> point : rulePoints<Triangle>())
  {
    point.kind = 1;
    space.evalBasisGradient(point, fldT, c.data(), fldT.nDOF());
    space.evalBasisGradient(point.ref, fldT, d.data(), fldT.nDOF());
    for (int k = 0; k < fldT.nDOF(); k++)
      for (int i = 0; i < 3; i++) EXPECT_EQ(c[k][i], d[k][i]);
  }

  // Given derivatives: the geometry is evaluated at the coordinates they carry. A cache
  // record carries its rule point's coordinates; derivatives of the element's own basis
  // give the gradients of the element's functions.
  const auto& record = plane.cellCache()[0][3][2];
  const QuadratureArea<Quad> rule(QuadratureArea<Quad>::getOrderFromIndex(3));
  EXPECT_EQ(record.ref[0], rule.quadraturePoint(2).ref[0]);
  EXPECT_EQ(record.ref[1], rule.quadraturePoint(2).ref[1]);
  EXPECT_EQ(record.size(), plane.nDOF());
  std::vector<Vec2> e(plane.nDOF()), f(plane.nDOF());
  plane.evalBasisGradient(record, e.data(), plane.nDOF());
  BasisPointDerivative<2> given;
  given.ref = {0.3, 0.8};
  given.dphi[0].resize(plane.nDOF());
  given.dphi[1].resize(plane.nDOF());
  plane.basis()->evalBasisDerivative(0.3, 0.8, plane.edgeSign(), given.dphi[0].data(), given.dphi[1].data(), plane.nDOF());
  plane.evalBasisGradient(given, e.data(), plane.nDOF());
  plane.evalBasisGradient(Vec2{0.3, 0.8}, plane, f.data(), plane.nDOF());
  for (int k = 0; k < plane.nDOF(); k++)
    for (int i = 0; i < 2; i++) EXPECT_EQ(e[k][i], f[k][i]);

  std::vector<Vec3> g(space.nDOF()), h(space.nDOF());
  const auto& srecord = space.cellCache()[0][4][1];
  space.evalBasisGradient(srecord, g.data(), space.nDOF());
  space.evalBasisGradient(Vec2{srecord.ref[0], srecord.ref[1]}, space, h.data(), space.nDOF());
  for (int k = 0; k < space.nDOF(); k++)
    for (int i = 0; i < 3; i++) EXPECT_NEAR(g[k][i], h[k][i], 1e-13);
}

TEST(ElementXFieldAreaGradient, DegenerateElements)
{
  // A planar triangle with its vertices on one line: infinite or NaN gradients, no error.
  auto flat = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return Vec2{s[0] + s[1], 2*(s[0] + s[1])}; });
  Vec2 sg, tg, grad[3];
  flat.evalReferenceCoordinateGradient(Vec2{0.2, 0.3}, sg, tg);
  flat.evalBasisGradient(Vec2{0.2, 0.3}, flat, grad, 3);
  for (int i = 0; i < 2; i++)
  {
    EXPECT_FALSE(std::isfinite(sg[i]));
    EXPECT_FALSE(std::isfinite(tg[i]));
    EXPECT_FALSE(std::isfinite(grad[1][i]));
  }

  // Surfaces: nodes on one line, and a quadrilateral with two coincident adjacent vertices
  // at a point of the edge between them. Nothing is written.
  auto line = lagrangeElement<PhysD3, Triangle>(1, [](const Vec2&) { return Vec3{0, 0, 0}; });
  line.DOF(1) = {1, 1, 1};
  line.DOF(2) = {2, 2, 2};
  auto pinched = lagrangeElement<PhysD3, Quad>(1, [](const Vec2& s) { return Vec3{s[0], s[1], s[0]*s[1]}; });
  pinched.DOF(2) = pinched.DOF(1);
  const ElementBasis<TopoD2, Triangle> fldT(lagrange<Triangle>(2));
  const ElementBasis<TopoD2, Quad> fldQ(lagrange<Quad>(2));
  auto expectSingular = [](auto call)
  {
    try
    {
      call();
      ADD_FAILURE() << "no exception";
    }
    catch (const DLA::SingularMatrixException& e)
    {
      EXPECT_EQ(e.message(), "Singular Matrix");
    }
  };
  Vec3 s3 = 7, t3 = 7, g3[9];
  for (Vec3& g : g3) g = 7;
  expectSingular([&] { line.evalReferenceCoordinateGradient(0.2, 0.3, s3, t3); });
  expectSingular([&] { line.evalBasisGradient(Vec2{0.2, 0.3}, fldT, g3, fldT.nDOF()); });
  expectSingular([&] { pinched.evalReferenceCoordinateGradient(Vec2{1, 0.5}, s3, t3); });
  expectSingular([&] { pinched.evalBasisGradient(Vec2{1, 0.5}, fldQ, g3, fldQ.nDOF()); });
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(s3[i], 7.0);
    EXPECT_EQ(t3[i], 7.0);
    for (const Vec3& g : g3) EXPECT_EQ(g[i], 7.0);
  }
}

TEST(ElementXFieldAreaGradient, CountMismatchesAreRefusedBeforeAnythingIsWritten)
{
  const auto plane = lagrangeElement<PhysD2, Triangle>(2, bend);
  const auto space = lagrangeElement<PhysD3, Quad>(1, warp);
  const ElementBasis<TopoD2, Triangle> fldT(lagrange<Triangle>(3));
  const ElementBasis<TopoD2, Quad> fldQ(lagrange<Quad>(2));
  Vec2 g2[11];
  Vec3 g3[10];
  for (Vec2& g : g2) g = 5;
  for (Vec3& g : g3) g = 5;
  const std::string nBasis = "Developer Error!!!\nAssertion \"nphi == nBasis\" failed ";
  const QuadraturePoint<TopoD2> point = rulePoints<Triangle>()[1];
  const QuadratureCellTracePoint<TopoD2> edge = edgePoints<Triangle>(-1)[2];
  EXPECT_VARN_TEXT(plane.evalBasisGradient(point, fldT, g2, 11), AssertionException, nBasis);
  EXPECT_VARN_TEXT(plane.evalBasisGradient(edge, fldT, g2, 9), AssertionException, nBasis);
  EXPECT_VARN_TEXT(plane.evalBasisGradient(Vec2{0.1, 0.1}, fldT, g2, 6), AssertionException, nBasis);
  EXPECT_VARN_TEXT(space.evalBasisGradient(Vec2{0.1, 0.1}, fldQ, g3, 10), AssertionException, nBasis);
  EXPECT_VARN_TEXT(space.evalBasisGradient(edgePoints<Quad>(1)[0], fldQ, g3, 8), AssertionException, nBasis);
  const auto& record = plane.cellCache()[0][2][0];
  EXPECT_VARN_TEXT(plane.evalBasisGradient(record, g2, 5), AssertionException,
                   "Developer Error!!!\nAssertion \"nphi == dphi.size()\" failed ");
  for (int i = 0; i < 2; i++)
    for (const Vec2& g : g2) EXPECT_EQ(g[i], 5.0);
  for (int i = 0; i < 3; i++)
    for (const Vec3& g : g3) EXPECT_EQ(g[i], 5.0);
}
