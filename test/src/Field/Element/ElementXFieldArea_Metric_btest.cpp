// Second-order operations of area elements: the implied metric, the Hessians of the
// reference coordinates and the physical Hessians of basis functions on planar elements,
// and their refusal on surface elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ElementXFieldAreaTestTools.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef DLA::MatrixSymS<2, Real> Sym2;
// One type for a plain function such as identity and for lambdas that capture, such as the one
// holding h in the first test, so callers of checkMetric name only the topology.
typedef std::function<Vec2(const Vec2&)> Map;

Vec2 identity(const Vec2& s) { return s; }

// Only (1, 0) is read off the diagonal, since a symmetric matrix has one value for both places.
// The tolerance is absolute, also for entries expected to be zero.
void expectSym(const Sym2& m, Real xx, Real yx, Real yy, Real tol, const std::string& where)
{
  EXPECT_NEAR(m(0, 0), xx, tol) << where << " (x,x)";
  EXPECT_NEAR(m(1, 0), yx, tol) << where << " (y,x)";
  EXPECT_NEAR(m(1, 1), yy, tol) << where << " (y,y)";
}

// An affine element and its metric at every point and without one; every edge has length
// one in it.
template<class Topology>
void checkMetric(const char* name, Map map, Real xx, Real yx, Real yy)
{
  // Order 1 reproduces an affine map exactly, so the Jacobian is constant and one expected matrix
  // holds at each point.
  const auto elem = lagrangeElement<PhysD2, Topology>(1, map);
  Sym2 M;
  for (const Vec2& s : interiorPoints())
  {
    elem.impliedMetric(s, M);
    expectSym(M, xx, yx, yy, 1e-14, name);
    elem.impliedMetric(s[0], s[1], M);
    expectSym(M, xx, yx, yy, 1e-14, name);
  }
  elem.impliedMetric(M);
  expectSym(M, xx, yx, yy, 1e-14, name);
  // The index wraps, so a triangle's last edge runs from vertex 2 to vertex 0. At order 1 the DOFs
  // are the vertices, numbered around the boundary; a quadrilateral's diagonal would not have
  // length one.
  for (int v = 0; v < Topology::NNode; v++)
  {
    const Vec2 a = elem.DOF(v), b = elem.DOF((v + 1) % Topology::NNode);
    const Vec2 e = {b[0] - a[0], b[1] - a[1]};
    // The squared length e^T M e, with the off-diagonal entry counted twice. For the sheared
    // parallelogram the edge (1, 1) gives 0.25 - 2*0.25 + 1.25 = 1.
    EXPECT_NEAR(M(0, 0)*e[0]*e[0] + 2*M(1, 0)*e[0]*e[1] + M(1, 1)*e[1]*e[1], 1.0, 1e-14) << name << " edge " << v;
  }
}

// The metric of a map onto a curved element at no point equals that at the centroid.
template<class Topology>
void checkMetricAtCentroid(const Vec2& centroid)
{
  // The Jacobian [[1, 0.6 t], [-0.4 s, 1]] changes from point to point, so this map can tell the
  // centroid from another point, which the affine cases cannot.
  const auto elem = lagrangeElement<PhysD2, Topology>(2, [](const Vec2& s) { return Vec2{s[0] + 0.3*s[1]*s[1], s[1] - 0.2*s[0]*s[0]}; });
  Sym2 M0, M1;
  elem.impliedMetric(M0);
  elem.impliedMetric(centroid, M1);
  for (int e = 0; e < 3; e++) EXPECT_EQ(M0.data()[e], M1.data()[e]);
}

} // namespace

TEST(ElementXFieldAreaMetric, ImpliedMetricOfIdealReferenceAndScaledElements)
{
  // The height of an equilateral triangle of side one: the map sends the reference vertices to (0,
  // 0), (1, 0) and (0.5, h).
  const Real h = std::sqrt(3.0)/2;
  checkMetric<Quad>("unit square", identity, 1, 0, 1);
  checkMetric<Triangle>("equilateral triangle", [h](const Vec2& s) { return Vec2{s[0] + 0.5*s[1], h*s[1]}; }, 1, 0, 1);
  // The off-diagonal 0.5 gives the hypotenuse (-1, 1) length one as well: 1 - 2*0.5 + 1 = 1.
  checkMetric<Triangle>("reference triangle", identity, 1, 0.5, 1);
  // Doubling the lengths divides the metric by four, so 1 and 0.5 become 0.25 and 0.125. The shift
  // by 1 in the next case changes nothing, as only the Jacobian enters.
  checkMetric<Triangle>("reference triangle scaled by 2", [](const Vec2& s) { return Vec2{2*s[0], 2*s[1]}; }, 0.25, 0.125, 0.25);
  checkMetric<Quad>("unit square scaled by 2", [](const Vec2& s) { return Vec2{2*s[0] + 1, 2*s[1]}; }, 0.25, 0, 0.25);
  // A sheared parallelogram (0,0), (2,0), (3,1), (1,1): ((J)(J)^T)^-1 for J = [[2, 1], [0, 1]].
  checkMetric<Quad>("sheared parallelogram", [](const Vec2& s) { return Vec2{2*s[0] + s[1], s[1]}; }, 0.25, -0.25, 1.25);
  checkMetricAtCentroid<Quad>(Vec2{0.5, 0.5});
  checkMetricAtCentroid<Triangle>(Vec2{1.0/3, 1.0/3});
}

TEST(ElementXFieldAreaMetric, ReferenceCoordinateHessiansAreThoseOfTheInverseMap)
{
  // x = s + s t, y = t: s = x/(1 + y), t = y.
  const auto quad = lagrangeElement<PhysD2, Quad>(1, [](const Vec2& s) { return Vec2{s[0] + s[0]*s[1], s[1]}; });
  for (const Vec2& s : interiorPoints())
  {
    const Real x = s[0] + s[0]*s[1], y = s[1];
    Sym2 Hs, Ht;
    quad.evalReferenceCoordinateHessian(s, Hs, Ht);
    // Derivatives of x/(1 + y). At (s, t) = (0.2, 0.3), x = 0.26 and y = 0.3, so the mixed entry
    // is -1/1.69 and the (y,y) entry is 0.52/2.197.
    expectSym(Hs, 0, -1/((1 + y)*(1 + y)), 2*x/((1 + y)*(1 + y)*(1 + y)), 1e-14, "s");
    expectSym(Ht, 0, 0, 0, 1e-14, "t");
  }
  Sym2 Hs, Ht;
  // At the origin x = y = 0 and the Jacobian is the identity, so the results are whole numbers and
  // can be compared exactly.
  quad.evalReferenceCoordinateHessian(0, 0, Hs, Ht);
  EXPECT_EQ(Hs(0, 0), 0.0);
  EXPECT_EQ(Hs(1, 0), -1.0);
  EXPECT_EQ(Hs(1, 1), 0.0);

  // Affine elements, and every kind of point giving the Hessians at its coordinates.
  const auto tri = lagrangeElement<PhysD2, Triangle>(2, [](const Vec2& s) { return Vec2{2*s[0] - s[1] + 1, 0.5*s[0] + 3*s[1]}; });
  for (QuadraturePoint<TopoD2> point : rulePoints<Triangle>())
  {
    tri.evalReferenceCoordinateHessian(point, Hs, Ht);
    expectSym(Hs, 0, 0, 0, 1e-13, "affine s");
    expectSym(Ht, 0, 0, 0, 1e-13, "affine t");
    Sym2 Gs, Gt;
    // These points come from triangle rules but go to the quadrilateral, so the exact match needs
    // the Hessians to follow the point's coordinates, not its place in a rule.
    quad.evalReferenceCoordinateHessian(point, Hs, Ht);
    quad.evalReferenceCoordinateHessian(point.ref[0], point.ref[1], Gs, Gt);
    for (int e = 0; e < 3; e++)
    {
      EXPECT_EQ(Hs.data()[e], Gs.data()[e]);
      EXPECT_EQ(Ht.data()[e], Gt.data()[e]);
    }
  }
}

namespace
{

// g(x, y), quadratic, with the constant Hessian (1, -0.4, 0.5).
Real g(const Vec2& x) { return 0.3 + 1.2*x[0] - 0.7*x[1] + 0.5*x[0]*x[0] - 0.4*x[0]*x[1] + 0.25*x[1]*x[1]; }
// Quadratic, so g of it has degree 4 and lies in the order-4 spaces used below. Its Jacobian
// determinant is at least 0.78 on the unit square, the least value being at (1, 1), so the inverse
// map exists at every tested point.
Vec2 curve(const Vec2& s) { return {s[0] + 0.2*s[1]*s[1] - 0.1*s[0]*s[1], 0.15*s[0]*s[0] + s[1] + 0.1*s[0]}; }

// Taking Hessians is linear, so the field's Hessian is the sum of the functions' Hessians weighted
// by u. The coefficients must follow the order of fld's functions, and u must hold at least
// fld.nDOF() of them.
template<class Elem, class Point, class Basis>
Sym2 sumHessian(const Elem& elem, const Point& point, const Basis& fld, const std::vector<Real>& u)
{
  std::vector<Sym2> hess(fld.nDOF());
  elem.evalBasisHessian(point, fld, hess.data(), fld.nDOF());
  Sym2 sum = 0;
  for (int k = 0; k < fld.nDOF(); k++)
    for (int e = 0; e < 3; e++) sum.data()[e] += u[k]*hess[k].data()[e];
  return sum;
}

// On a curved order-2 element the order-4 field of g has the Hessian of g everywhere: the
// curvature of the map is accounted for. A free point and its coordinates agree exactly.
template<class Topology>
void checkPolynomialHessians()
{
  const auto elem = lagrangeElement<PhysD2, Topology>(2, curve);
  const ElementBasis<TopoD2, Topology> fld(lagrange<Topology>(4));
  std::vector<Vec2> nodes;
  AreaFacts<Topology>::nodes(4, nodes);
  std::vector<Real> u;
  // A Lagrange coefficient is the field's value at its node, so u has to be filled in node order.
  for (const Vec2& node : nodes) u.push_back(g(curve(node)));
  // Taken by value, because the kind is changed below to send the same coordinates through the
  // free-point evaluation.
  for (QuadraturePoint<TopoD2> point : rulePoints<Topology>())
  {
    expectSym(sumHessian(elem, point, fld, u), 1, -0.4, 0.5, 1e-10, "rule point");
    point.kind = 1;
    const Sym2 free = sumHessian(elem, point, fld, u), coords = sumHessian(elem, point.ref, fld, u);
    expectSym(free, 1, -0.4, 0.5, 1e-10, "free point");
    for (int e = 0; e < 3; e++) EXPECT_EQ(free.data()[e], coords.data()[e]);
  }
}

} // namespace

TEST(ElementXFieldAreaMetric, BasisHessiansIncludeTheCurvatureOfTheMap)
{
  checkPolynomialHessians<Triangle>();
  checkPolynomialHessians<Quad>();

  // A linear field on an affine triangle has none; the bilinear functions on the unit
  // square have only the mixed entry, +1 or -1.
  const auto tri = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return Vec2{2*s[0] + s[1], 3*s[1]}; });
  const auto square = lagrangeElement<PhysD2, Quad>(1, identity);
  Sym2 hess[4];
  tri.evalBasisHessian(Vec2{0.2, 0.3}, tri, hess, 3);
  for (int k = 0; k < 3; k++) expectSym(hess[k], 0, 0, 0, 1e-15, "linear function " + std::to_string(k));
  // The signs of s t in (1-s)(1-t), s(1-t), s t and (1-s)t, the functions of the corners taken
  // around the square.
  const Real mixed[4] = {1, -1, 1, -1};
  for (const auto& point : rulePoints<Quad>())
  {
    square.evalBasisHessian(point, square, hess, 4);
    for (int k = 0; k < 4; k++) expectSym(hess[k], 0, mixed[k], 0, 1e-15, "bilinear function " + std::to_string(k));
  }
}

TEST(ElementXFieldAreaMetric, DegenerateElementsGiveNonFiniteResultsWithoutError)
{
  // The vertices land on (0, 0), (1, 2) and (1, 2), so the Jacobian [[1, 1], [2, 2]] has
  // determinant exactly 0 and dividing by it gives infinities or NaN.
  const auto flat = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return Vec2{s[0] + s[1], 2*(s[0] + s[1])}; });
  Sym2 M, Hs, Ht, hess[3];
  flat.impliedMetric(0.2, 0.3, M);
  flat.evalReferenceCoordinateHessian(0.2, 0.3, Hs, Ht);
  flat.evalBasisHessian(Vec2{0.2, 0.3}, flat, hess, 3);
  EXPECT_FALSE(std::isfinite(M(0, 0)));
  // Fails only if all three entries are finite; which of them turn infinite or NaN is left open.
  EXPECT_FALSE(std::isfinite(Hs(0, 0)) && std::isfinite(Hs(1, 0)) && std::isfinite(Hs(1, 1)));
  EXPECT_FALSE(std::isfinite(hess[1](0, 0)));
}

TEST(ElementXFieldAreaMetric, RefusalsWriteNothing)
{
  const auto elem = lagrangeElement<PhysD2, Quad>(2, curve);
  const ElementBasis<TopoD2, Quad> fld(lagrange<Quad>(1));
  // Order 1 has four functions on a quadrilateral, so the counts 5 and 3 below are one too many
  // and one too few, and five entries keep even the larger count inside the array.
  Sym2 hess[5];
  for (Sym2& h : hess) h = 3;
  EXPECT_VARN_TEXT(elem.evalBasisHessian(Vec2{0.5, 0.5}, fld, hess, 5), AssertionException,
                   "Developer Error!!!\nAssertion \"nphi == nBasis\" failed ");
  EXPECT_VARN_TEXT(elem.evalBasisHessian(rulePoints<Quad>()[0], fld, hess, 3), AssertionException,
                   "Developer Error!!!\nAssertion \"nphi == nBasis\" failed ");
  for (const Sym2& h : hess)
    for (int e = 0; e < 3; e++) EXPECT_EQ(h.data()[e], 3.0);

  // Surfaces refuse every second-order operation, with one text per operation naming the
  // template parameter.
  const auto tri = lagrangeElement<PhysD3, Triangle>(1, [](const Vec2& s) { return Vec3{s[0], s[1], 0}; });
  const auto quad = lagrangeElement<PhysD3, Quad>(1, [](const Vec2& s) { return Vec3{s[0], s[1], 0}; });
  const std::string prefix = "Developer Error!!!\nElementXField<PhysD3, TopoD2, Topology>::";
  const std::string metric = prefix + "impliedMetric - Not implemented yet.";
  const std::string coordinate = prefix + "evalReferenceCoordinateHessian - Not implemented yet.";
  const std::string basis = prefix + "evalBasisHessian - Not implemented yet.";
  // Four Hessians are enough for the three functions of the triangle and the four of the
  // quadrilateral. The value 2 marks entries that nothing has written to.
  DLA::MatrixSymS<3, Real> M = 2, Hs = 2, Ht = 2, H3[4];
  for (auto& h : H3) h = 2;
  const Vec2 s = {0.25, 0.25};
  const QuadraturePoint<TopoD2> point = rulePoints<Triangle>()[0];
  // Each element also serves as its own field with a matching count, so a count check cannot raise
  // its own error in place of the expected refusal.
  auto refused = [&](const auto& e, const auto& f)
  {
    EXPECT_VARN_TEXT(e.impliedMetric(0.25, 0.25, M), DeveloperException, metric);
    EXPECT_VARN_TEXT(e.impliedMetric(s, M), DeveloperException, metric);
    EXPECT_VARN_TEXT(e.impliedMetric(M), DeveloperException, metric);
    EXPECT_VARN_TEXT(e.evalReferenceCoordinateHessian(0.25, 0.25, Hs, Ht), DeveloperException, coordinate);
    EXPECT_VARN_TEXT(e.evalReferenceCoordinateHessian(point, Hs, Ht), DeveloperException, coordinate);
    EXPECT_VARN_TEXT(e.evalReferenceCoordinateHessian(s, Hs, Ht), DeveloperException, coordinate);
    EXPECT_VARN_TEXT(e.evalBasisHessian(point, f, H3, f.nDOF()), DeveloperException, basis);
    EXPECT_VARN_TEXT(e.evalBasisHessian(s, f, H3, f.nDOF()), DeveloperException, basis);
  };
  refused(tri, tri);
  refused(quad, quad);
  // Checked once after both topologies, since all the calls share these outputs; a symmetric 3 by
  // 3 matrix stores six entries.
  for (int e = 0; e < 6; e++)
  {
    EXPECT_EQ(M.data()[e], 2.0);
    EXPECT_EQ(Hs.data()[e], 2.0);
    EXPECT_EQ(Ht.data()[e], 2.0);
    for (const auto& h : H3) EXPECT_EQ(h.data()[e], 2.0);
  }
}
