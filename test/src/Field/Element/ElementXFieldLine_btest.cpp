// Line geometry elements in one to four dimensions: the identities of straight elements
// in every dimension and basis with node DOFs, the curved line x = s + s^2, plane normals
// and tangent gradients, cached against free points and the two ends, degenerate
// elements, bounding boxes (also of bases without node DOFs), dumps, copies, the
// derivative-number forms and the count checks.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "ElementTestCases.h"
#include "Field/Element/ElementXFieldLine.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

template<class PhysDim>
using LineElem = ElementXField<PhysDim, TopoD1, Line>;

template<int D>
using Vec = DLA::VectorS<D, Real>;

typedef BasisFunctionLineBase LineBasis;

template<int D>
void expectVector(const Vec<D>& v, const Vec<D>& expected, Real tol, const std::string& what)
{
  for (int d = 0; d < D; d++)
    EXPECT_NEAR(v[d], expected[d], tol) << what << " component " << d;
}

template<int D>
void expectNaN(const Vec<D>& v, const std::string& what)
{
  for (int d = 0; d < D; d++)
    EXPECT_TRUE(std::isnan(v[d])) << what << " component " << d;
}

QuadraturePoint<TopoD1> freePoint(Real s)
{
  QuadraturePoint<TopoD1> point;
  point.ref[0] = s;
  return point;
}

// The point of the end of trace f: s = 1 for trace 0, s = 0 for trace 1.
QuadratureCellTracePoint<TopoD1> endPoint(int f)
{
  return ElementCase<Line>::tracePoints(f, 0, 0)[0];
}

// A few rule points of small, middle and the largest line rules.
std::vector<QuadraturePoint<TopoD1>> someRulePoints()
{
  std::vector<QuadraturePoint<TopoD1>> points;
  for (int i : {0, 2, QuadratureLine::nOrderIdx - 1})
    for (const auto& point : cellPoints<ElementCase<Line>>(i))
      points.push_back(point);
  return points;
}

template<class PhysDim>
LineElem<PhysDim> lineOf(const LineBasis* basis, const std::vector<Vec<PhysDim::D>>& dofs)
{
  LineElem<PhysDim> elem(basis);
  for (int n = 0; n < elem.nDOF(); n++)
    elem.DOF(n) = dofs[n];
  return elem;
}

// The second-order operations of a straight element of length L: zero Hessians and
// M = 1/L^2 on the line, refusals elsewhere.
template<class PhysDim>
void checkStraightSecondOrder(const LineElem<PhysDim>& elem, Real L, const std::string& which)
{
  const int D = PhysDim::D;
  typedef LineElem<PhysDim> Elem;
  typename Elem::TensorSymX M, hess[2];
  if constexpr (D == 1)
  {
    typename Elem::TensorSymX sXX;
    elem.evalReferenceCoordinateHessian(0.3, sXX);
    EXPECT_EQ(sXX(0, 0), 0) << which;
    elem.impliedMetric(0.3, M);
    EXPECT_NEAR(M(0, 0), 1/(L*L), 1e-14) << which;
    elem.impliedMetric(Vec<1>(0.7), M);
    EXPECT_NEAR(M(0, 0), 1/(L*L), 1e-14) << which;
    elem.impliedMetric(M);
    EXPECT_NEAR(M(0, 0), 1/(L*L), 1e-14) << which;
    elem.evalBasisHessian(Vec<1>(0.3), elem, hess, 2);
    EXPECT_EQ(hess[0](0, 0), 0) << which;
    EXPECT_EQ(hess[1](0, 0), 0) << which;
  }
  else
  {
    const std::string metric = "Developer Error!!!\nElementXFieldLineBase<PhysD" + std::to_string(D) +
                               ">::impliedMetric - Not implemented yet.";
    EXPECT_VARN_TEXT(elem.impliedMetric(0.3, M), DeveloperException, metric);
    EXPECT_VARN_TEXT(elem.impliedMetric(Vec<1>(0.3), M), DeveloperException, metric);
    EXPECT_VARN_TEXT(elem.impliedMetric(M), DeveloperException, metric);
    EXPECT_VARN_TEXT(elem.evalReferenceCoordinateHessian(0.3, M), DeveloperException,
                     "Developer Error!!!\nNot yet implemented for manifolds.");
    // The dimension is checked before the count.
    const std::string basisHessian = "Developer Error!!!\nAssertion \"PhysDim::D == 1\" failed ";
    EXPECT_VARN_TEXT(elem.evalBasisHessian(Vec<1>(0.3), elem, hess, 2), AssertionException, basisHessian);
    EXPECT_VARN_TEXT(elem.evalBasisHessian(freePoint(0.3), elem, hess, 1), AssertionException, basisHessian);
  }
}

// Every form of every first-derivative operation on a straight element from A to B:
// X = A + s (B - A), X_s = B - A, |X_s| = L, unit tangent (B - A)/L, ds/dX = (B - A)/L^2,
// basis gradients dphi/ds (B - A)/L^2, no second derivative; then the second-order
// operations (checkStraightSecondOrder).
template<class PhysDim>
void checkStraight(const LineBasis* basis, const Vec<PhysDim::D>& A, const Vec<PhysDim::D>& B)
{
  const int D = PhysDim::D;
  typedef LineElem<PhysDim> Elem;
  typedef typename Elem::VectorX VectorX;
  const Elem elem = lineOf<PhysDim>(basis, {A, B});
  const std::string which = "PhysD" + std::to_string(D) + " basis order " + std::to_string(basis->order()) +
                            " family " + std::to_string(static_cast<int>(basis->category()));
  const VectorX AB = B - A;
  const Real L = std::sqrt(DLA::dot(AB, AB));
  const VectorX t = AB*(1/L), sX = AB*(1/(L*L)), minusSX = AB*(-1/(L*L));

  auto checkAt = [&](const auto& point, Real s, const std::string& where)
  {
    const std::string at = which + " at " + where;
    VectorX X, Xs, unit, grad, gradphi[2];
    elem.coordinates(point, X);
    expectVector<D>(X, A + AB*s, 1e-14, at + " coordinates");
    elem.unitTangent(point, unit);
    expectVector<D>(unit, t, 1e-15, at + " unit tangent");
    elem.tangent(point, Xs);
    expectVector<D>(Xs, AB, 1e-14, at + " tangent");
    elem.evalReferenceCoordinateGradient(point, grad);
    expectVector<D>(grad, sX, 1e-15, at + " reference-coordinate gradient");
    elem.evalBasisGradient(point, elem, gradphi, 2);
    expectVector<D>(gradphi[0], minusSX, 1e-15, at + " gradient 0");
    expectVector<D>(gradphi[1], sX, 1e-15, at + " gradient 1");
  };
  for (Real s : {0.0, 0.3, 1.0})
  {
    checkAt(s, s, "s = " + std::to_string(s));
    checkAt(Vec<1>(s), s, "sRef = " + std::to_string(s));
    checkAt(freePoint(s), s, "free point " + std::to_string(s));
    EXPECT_NEAR(elem.jacobianDeterminant(s), L, 1e-14) << which;
    EXPECT_NEAR(elem.volume(s), L, 1e-14) << which;
    EXPECT_NEAR(elem.volume(Vec<1>(s)), L, 1e-14) << which;
    typename Elem::JacobianType J;
    elem.jacobian(s, J);
    VectorX Xss;
    elem.hessian(s, Xss);
    for (int d = 0; d < D; d++)
    {
      EXPECT_NEAR(J(d, 0), AB[d], 1e-14) << which;
      EXPECT_EQ(Xss[d], 0) << which;
    }
    const VectorX X = elem.coordinates(s);
    const VectorX Xv = elem.coordinates(Vec<1>(s));
    expectVector<D>(X, Xv, 0, which + " by-value forms");
  }
  for (const auto& point : someRulePoints())
  {
    checkAt(point, point.ref[0], "rule point");
    EXPECT_NEAR(elem.jacobianDeterminant(point), L, 1e-14) << which;
    EXPECT_NEAR(elem.volume(point), L, 1e-14) << which;
  }
  checkAt(endPoint(0), 1.0, "trace 0");
  checkAt(endPoint(1), 0.0, "trace 1");
  EXPECT_NEAR(elem.jacobianDeterminant(), L, 1e-14) << which;
  EXPECT_NEAR(elem.volume(), L, 1e-14) << which;
  const Real dphi[2] = {-1, 1};
  EXPECT_NEAR(elem.jacobianDeterminant(dphi), L, 1e-14) << which;

  checkStraightSecondOrder<PhysDim>(elem, L, which);
}

} // namespace

TEST(ElementXFieldLine, StraightElementIdentitiesInEveryDimension)
{
  for (const LineBasis* basis : {LineBasis::LagrangeP1, LineBasis::HierarchicalP1, LineBasis::BernsteinP1})
  {
    // x falls with s: a negative unit tangent and reference-coordinate gradient, positive lengths.
    checkStraight<PhysD1>(basis, Vec<1>(3.0), Vec<1>(1.0));
    checkStraight<PhysD2>(basis, {1, -2}, {4, 2});
    checkStraight<PhysD3>(basis, {0.5, 1, -1}, {-1.5, 2, 1});
    checkStraight<PhysD4>(basis, {0, 0, 0, 1}, {1, 2, 2, 5});
  }
}

// x(s) = s + s^2 as a quadratic Lagrange line, and its mirror -x: at s = 0.5, x_s = +-2,
// x_ss = +-2, ds/dx = +-0.5, d2s/dx2 = -0.25, M = 0.25; the Bernstein functions (1 - s)^2,
// 2 s (1 - s), s^2 have d2phi/dx2 = phi_ss/4 - phi_s/4: 0.75, -1 and 0.25.
TEST(ElementXFieldLine, CurvedLineDerivativesMetricAndHessians)
{
  typedef LineElem<PhysD1> Elem;
  const ElementBasis<TopoD1, Line> bernstein(LineBasis::BernsteinP2);
  for (Real sign : {1.0, -1.0})
  {
    const Elem elem = lineOf<PhysD1>(LineBasis::LagrangeP2, {Vec<1>(0.0), Vec<1>(2*sign), Vec<1>(0.75*sign)});
    Elem::VectorX Xs, Xss, sX;
    Elem::TensorSymX sXX, M;
    Elem::JacobianType J;
    for (int form = 0; form < 2; form++)
    {
      if (form == 0)
      {
        elem.tangent(0.5, Xs);
        elem.evalReferenceCoordinateGradient(0.5, sX);
        elem.impliedMetric(0.5, M);
        elem.jacobian(0.5, J);
      }
      else
      {
        elem.tangent(Line::refCentroid, Xs);
        elem.evalReferenceCoordinateGradient(Line::refCentroid, sX);
        elem.impliedMetric(M);
        elem.jacobian(J);
      }
      EXPECT_NEAR(Xs[0], 2*sign, 1e-14);
      EXPECT_NEAR(J(0, 0), 2*sign, 1e-14);
      EXPECT_NEAR(sX[0], 0.5*sign, 1e-15);
      EXPECT_NEAR(M(0, 0), 0.25, 1e-15);
    }
    elem.hessian(0.5, Xss);
    EXPECT_NEAR(Xss[0], 2*sign, 1e-13);
    elem.evalReferenceCoordinateHessian(0.5, sXX);
    EXPECT_NEAR(sXX(0, 0), -0.25, 1e-14);

    // The quadrature-point form evaluates at the point's coordinate, whatever its kind.
    QuadraturePoint<TopoD1> rulePoint = cellPoints<ElementCase<Line>>(3)[1];
    rulePoint.ref[0] = 0.5;
    Elem::TensorSymX hess[3], hessq[3];
    elem.evalBasisHessian(Vec<1>(0.5), bernstein, hess, 3);
    elem.evalBasisHessian(rulePoint, bernstein, hessq, 3);
    const Real expected[3] = {0.75, -1, 0.25};
    for (int i = 0; i < 3; i++)
    {
      EXPECT_NEAR(hess[i](0, 0), expected[i], 1e-14) << "function " << i;
      EXPECT_EQ(hessq[i](0, 0), hess[i](0, 0)) << "function " << i;
    }
  }
}

// Unit normals of plane lines point to the right of the direction of travel; unit
// tangent gradients are the tangent's derivatives along x and y.
TEST(ElementXFieldLine, PlaneNormalsAndTangentGradients)
{
  typedef LineElem<PhysD2> Elem;
  struct Row { Vec<2> A, B, tangent, normal; };
  const Row rows[] = {{{0, 0}, {1, 0}, {1, 0}, {0, -1}},
                      {{1, 0}, {0, 0}, {-1, 0}, {0, 1}},
                      {{0, 0}, {3, 4}, {0.6, 0.8}, {0.8, -0.6}}};
  for (const Row& row : rows)
  {
    const Elem elem = lineOf<PhysD2>(LineBasis::LagrangeP1, {row.A, row.B});
    Elem::VectorX t, N, dtdx, dtdy;
    elem.unitTangent(0.4, t);
    expectVector<2>(t, row.tangent, 1e-15, "unit tangent");
    Real nx, ny;
    elem.unitNormal(0.4, nx, ny);
    expectVector<2>({nx, ny}, row.normal, 1e-15, "unit normal");
    elem.unitNormal(cellPoints<ElementCase<Line>>(1)[0], N);
    expectVector<2>(N, row.normal, 1e-15, "unit normal at a rule point");
    const Real dphi[2] = {-1, 1};
    elem.unitNormal(dphi, nx, ny);
    expectVector<2>({nx, ny}, row.normal, 1e-15, "unit normal from derivatives");
    elem.unitTangentGradient(0.4, dtdx, dtdy);
    expectVector<2>(dtdx, {0, 0}, 0, "straight dt/dx");
    expectVector<2>(dtdy, {0, 0}, 0, "straight dt/dy");
  }

  // Quadratic lines through (0, 0) with X_s = (1, 0), X_ss = (0, 3), and X_s = (0, 2),
  // X_ss = (3, 0) at s = 0.
  const Elem bent = lineOf<PhysD2>(LineBasis::LagrangeP2, {{0, 0}, {1, 1.5}, {0.5, 0.375}});
  Elem::VectorX dtdx, dtdy;
  bent.unitTangentGradient(0.0, dtdx, dtdy);
  expectVector<2>(dtdx, {0, 3}, 1e-13, "dt/dx of the first");
  expectVector<2>(dtdy, {0, 0}, 1e-13, "dt/dy of the first");
  const Elem bent2 = lineOf<PhysD2>(LineBasis::LagrangeP2, {{0, 0}, {1.5, 2}, {0.375, 1}});
  bent2.unitTangentGradient(0.0, dtdx, dtdy);
  expectVector<2>(dtdx, {0, 0}, 1e-13, "dt/dx of the second");
  expectVector<2>(dtdy, {0.75, 0}, 1e-13, "dt/dy of the second");

  // Anywhere on a cubic: dt/dx_a = (dt/ds) (ds/dx_a).
  const Elem cubic = lineOf<PhysD2>(LineBasis::LagrangeP3, {{0, 0}, {2, 1}, {0.5, 0.6}, {1.4, 0.4}});
  const Real s = 0.37, h = 1e-5;
  Elem::VectorX tp, tm, sX;
  cubic.unitTangent(s + h, tp);
  cubic.unitTangent(s - h, tm);
  cubic.evalReferenceCoordinateGradient(s, sX);
  cubic.unitTangentGradient(s, dtdx, dtdy);
  for (int c = 0; c < 2; c++)
  {
    const Real dtds = (tp[c] - tm[c])/(2*h);
    EXPECT_NEAR(dtdx[c], dtds*sX[0], 1e-8);
    EXPECT_NEAR(dtdy[c], dtds*sX[1], 1e-8);
  }
}

// Rule points are read from the caches at their rule point, whatever coordinate they
// carry, and agree with the free point there; the ends are s = 1 (trace 0) and s = 0
// (trace 1); a cache record's derivatives give the quadrature-point results.
TEST(ElementXFieldLine, CachedPointsAgreeWithFreePoints)
{
  typedef LineElem<PhysD3> Elem;
  const Elem elem = lineOf<PhysD3>(LineBasis::LagrangeP3, {{0, 0, 0}, {2, 1, -1}, {0.5, 0.6, 0.1}, {1.4, 0.4, -0.8}});
  const ElementBasis<TopoD1, Line> fld(LineBasis::LegendreP2);
  auto expectSame = [&](const auto& point, const auto& free, const std::string& where)
  {
    Elem::VectorX a, b;
    elem.coordinates(point, a);
    elem.coordinates(free, b);
    expectVector<3>(a, b, 1e-14, where + " coordinates");
    elem.unitTangent(point, a);
    elem.unitTangent(free, b);
    expectVector<3>(a, b, 1e-14, where + " unit tangent");
    elem.tangent(point, a);
    elem.tangent(free, b);
    expectVector<3>(a, b, 1e-13, where + " tangent");
    elem.evalReferenceCoordinateGradient(point, a);
    elem.evalReferenceCoordinateGradient(free, b);
    expectVector<3>(a, b, 1e-13, where + " reference-coordinate gradient");
    Elem::VectorX ga[3], gb[3];
    elem.evalBasisGradient(point, fld, ga, 3);
    elem.evalBasisGradient(free, fld, gb, 3);
    for (int i = 0; i < 3; i++)
      expectVector<3>(ga[i], gb[i], 1e-12, where + " gradient " + std::to_string(i));
  };
  for (auto point : someRulePoints())
  {
    const Real s = point.ref[0];
    expectSame(point, freePoint(s), "rule point");
    EXPECT_NEAR(elem.jacobianDeterminant(point), elem.jacobianDeterminant(s), 1e-13);
    EXPECT_NEAR(elem.volume(point), elem.volume(s), 1e-13);

    const auto& record = getQuadCacheCellPoint<Line>(elem.cellCache(), point);
    EXPECT_EQ(elem.jacobianDeterminant(record.dphi[0].data()), elem.jacobianDeterminant(point));
    Elem::VectorX fromSet[4], fromPoint[4];
    elem.evalBasisGradient(record, fromSet, 4);
    elem.evalBasisGradient(point, elem, fromPoint, 4);
    for (int i = 0; i < 4; i++)
      expectVector<3>(fromSet[i], fromPoint[i], 0, "gradient from the record");

    point.ref[0] = 0.999;
    expectSame(point, freePoint(s), "rule point carrying another coordinate");
  }
  expectSame(endPoint(0), 1.0, "trace 0");
  expectSame(endPoint(1), 0.0, "trace 1");
  auto freeEnd = endPoint(0);
  freeEnd.kind = 1;
  freeEnd.ref[0] = 0.25;
  expectSame(freeEnd, 0.25, "free trace point");
}

// Coincident nodes: NaN directions and gradients, zero lengths, nothing raised.
TEST(ElementXFieldLine, DegenerateElement)
{
  typedef LineElem<PhysD2> Elem;
  const Elem elem = lineOf<PhysD2>(LineBasis::LagrangeP1, {{1, 1}, {1, 1}});
  Elem::VectorX t, N, sX, dtdx, dtdy, grad[2];
  elem.unitTangent(0.5, t);
  expectNaN<2>(t, "unit tangent");
  elem.unitNormal(cellPoints<ElementCase<Line>>(0)[0], N);
  expectNaN<2>(N, "unit normal");
  elem.evalReferenceCoordinateGradient(0.5, sX);
  expectNaN<2>(sX, "reference-coordinate gradient");
  elem.evalBasisGradient(0.5, elem, grad, 2);
  expectNaN<2>(grad[0], "gradient");
  elem.unitTangentGradient(0.5, dtdx, dtdy);
  expectNaN<2>(dtdx, "dt/dx");
  EXPECT_EQ(elem.jacobianDeterminant(0.5), 0);
  EXPECT_EQ(elem.volume(), 0);
}

// The box holds the two ends and, above order 1, the points of the rule of order
// 2 order + 1 and nothing else; ends of bases without node DOFs are evaluated.
TEST(ElementXFieldLine, BoundingBoxes)
{
  typedef LineElem<PhysD2> Elem;
  auto expectBox = [](const BoundingBox<PhysD2>& box, const Vec<2>& low, const Vec<2>& high, const std::string& which)
  {
    expectVector<2>(box.low(), low, 1e-15, which + " low");
    expectVector<2>(box.high(), high, 1e-15, which + " high");
  };
  expectBox(lineOf<PhysD2>(LineBasis::LagrangeP1, {{1, 5}, {-2, 3}}).boundingBox(), {-2, 3}, {1, 5}, "linear");
  expectBox(lineOf<PhysD2>(LineBasis::LagrangeP2, {{1, 5}, {1, 5}, {1, 5}}).boundingBox(), {1, 5}, {1, 5}, "a point");

  // X(s) = A (1 - s)(1 - 2 s) + B s (2 s - 1) + C 4 s (1 - s) at the ends and the three
  // Gauss points; a cubic's top between the samples lies above the box.
  const Vec<2> A = {0, 0}, B = {1, 0}, C = {0.2, 1};
  const Elem quadratic = lineOf<PhysD2>(LineBasis::LagrangeP2, {A, B, C});
  BoundingBox<PhysD2> expected;
  const Real r = std::sqrt(0.6)/2;
  for (Real s : {0.0, 1.0, 0.5 - r, 0.5, 0.5 + r})
    expected.setBound(A*((1 - s)*(1 - 2*s)) + B*(s*(2*s - 1)) + C*(4*s*(1 - s)));
  const BoundingBox<PhysD2> box = quadratic.boundingBox();
  expectBox(box, expected.low(), expected.high(), "quadratic");

  const Elem cubic = lineOf<PhysD2>(LineBasis::LagrangeP3, {{0, 0}, {1, 0}, {0.3, 1.2}, {0.6, -0.2}});
  Real top = -1;
  for (int k = 0; k <= 1000; k++)
    top = std::max(top, cubic.coordinates(k/1000.0)[1]);
  EXPECT_GT(top, cubic.boundingBox().high()[1] + 1e-3);

  // Modal coefficients are no positions: the ends come from evaluation.
  for (const LineBasis* basis : {LineBasis::BernsteinP0, LineBasis::LegendreP0, LineBasis::LegendreP1,
                                 LineBasis::LegendreP3})
  {
    Elem elem(basis);
    for (int n = 0; n < elem.nDOF(); n++)
      elem.DOF(n) = {1.0 + n, 2.0 - 3*n*n};
    BoundingBox<PhysD2> ends;
    ends.setBound(elem.coordinates(0.0));
    ends.setBound(elem.coordinates(1.0));
    if (basis->order() > 1)
    {
      const QuadratureLine rule(2*basis->order() + 1);
      for (int n = 0; n < rule.nQuadrature(); n++)
        ends.setBound(elem.coordinates(rule.coordinate(n)));
    }
    const std::string which = "order " + std::to_string(basis->order()) + " family " +
                              std::to_string(static_cast<int>(basis->category()));
    expectBox(elem.boundingBox(), ends.low(), ends.high(), which);
  }
}

TEST(ElementXFieldLine, TecplotDumps)
{
  std::ostringstream out;
  lineOf<PhysD2>(LineBasis::LagrangeP1, {{0, 0}, {1, 2}}).dumpTecplot(out);
  EXPECT_EQ(out.str(),
            "\n"
            "VARIABLES = \"X\" \"Y\" \n"
            "ZONE N=2 E=1 F=FEPOINT ET=LINESEG\n"
            "0.0000000000000000e+00 0.0000000000000000e+00 \n"
            "1.0000000000000000e+00 2.0000000000000000e+00 \n"
            "1 2 \n");
  EXPECT_EQ(out.flags() & std::ios::floatfield, std::ios::scientific);

  std::ostringstream out1, out4;
  lineOf<PhysD1>(LineBasis::LagrangeP1, {Vec<1>(0.125), Vec<1>(-3.0)}).dumpTecplot(out1);
  EXPECT_EQ(out1.str(),
            "\nVARIABLES = \"X\" \nZONE N=2 E=1 F=FEPOINT ET=LINESEG\n"
            "1.2500000000000000e-01 \n-3.0000000000000000e+00 \n1 2 \n");
  lineOf<PhysD4>(LineBasis::LagrangeP1, {{0, 0, 0, 0}, {1, 1, 1, 1}}).dumpTecplot(out4);
  const std::string variables4 = "\nVARIABLES = \"X\" \"Y\" \"Z\" \"T\" \nZONE N=2 E=1";
  EXPECT_EQ(out4.str().substr(0, variables4.size()), variables4);

  // Every order but 1 is written on 16 segments, an order-0 element as a point.
  for (const LineBasis* basis : {LineBasis::LagrangeP2, LineBasis::LegendreP0})
  {
    std::ostringstream s;
    LineElem<PhysD1> elem(basis);
    for (int n = 0; n < elem.nDOF(); n++)
      elem.DOF(n) = 0.5;
    elem.dumpTecplot(s);
    std::vector<std::string> lines;
    std::istringstream in(s.str());
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u + 17 + 16);
    EXPECT_EQ(lines[2], "ZONE N=17 E=16 F=FEPOINT ET=LINESEG");
    for (int k = 0; k < 17; k++)
      EXPECT_EQ(lines[3 + k], "5.0000000000000000e-01 ");
    for (int k = 0; k < 16; k++)
      EXPECT_EQ(lines[20 + k], std::to_string(k + 1) + " " + std::to_string(k + 2) + " ");
  }
}

// Copies own their DOFs; an assignment takes the source's basis and tables; the
// constructor from an order and a family takes the factory's basis or its refusal.
TEST(ElementXFieldLine, CopiesAssignmentAndConstruction)
{
  typedef LineElem<PhysD2> Elem;
  Elem a = lineOf<PhysD2>(LineBasis::LagrangeP1, {{0, 0}, {1, 2}});
  Elem copy(a);
  copy.DOF(1) = {5, 5};
  EXPECT_EQ(a.DOF(1)[0], 1);
  EXPECT_EQ(copy.DOF(1)[0], 5);

  const Elem cubic = lineOf<PhysD2>(LineBasis::LagrangeP3, {{0, 0}, {2, 1}, {0.5, 0.6}, {1.4, 0.4}});
  a = cubic;
  EXPECT_EQ(a.nDOF(), 4);
  EXPECT_EQ(a.basis(), LineBasis::LagrangeP3);
  EXPECT_EQ(&a.cellCache(), &cubic.cellCache());
  EXPECT_EQ(&a.traceCache(), &cubic.traceCache());
  for (const auto& point : cellPoints<ElementCase<Line>>(4))
    expectVector<2>(a.coordinates(point.ref), [&] { Elem::VectorX X; a.coordinates(point, X); return X; }(), 1e-14,
                    "assigned element");
  Elem::VectorX X;
  a.coordinates(endPoint(0), X);
  expectVector<2>(X, {2, 1}, 1e-14, "assigned element at trace 0");
  a = a;
  EXPECT_EQ(a.nDOF(), 4);
  expectVector<2>(a.DOF(3), {1.4, 0.4}, 0, "self-assigned element");

  const Elem made(3, BasisFunctionCategory_Hierarchical);
  EXPECT_EQ(made.basis(), LineBasis::HierarchicalP3);
  EXPECT_EQ(made.order(), 3);
  EXPECT_EQ(made.nDOF(), 4);
  EXPECT_VARN_TEXT(Elem(9, BasisFunctionCategory_Lagrange), DeveloperException,
                   "Developer Error!!!\nError in BasisFunctionLine::getBasisFunction: unexpected Lagrange order = 9\n");
}

// With all derivatives of the coordinate zero the derivative-number forms give the plain
// values; with a seed, derivative k is seed k times the s-derivative of the plain result.
TEST(ElementXFieldLine, DerivativeNumberForms)
{
  typedef LineElem<PhysD2> Elem;
  typedef SurrealS<6> S;
  const Elem elem = lineOf<PhysD2>(LineBasis::LagrangeP3, {{0, 0}, {2, 1}, {0.5, 0.6}, {1.4, 0.4}});
  const ElementBasis<TopoD1, Line> fld(LineBasis::HierarchicalP4);
  const int nphi = fld.nDOF();
  const Real s0 = 0.41, h = 1e-5;
  const Real seeds[6] = {0, 1, -2, 0.5, 0, 3};

  std::vector<Elem::VectorX> plus(nphi), minus(nphi), plain(nphi);
  elem.evalBasisGradient(s0 + h, fld, plus.data(), nphi);
  elem.evalBasisGradient(s0 - h, fld, minus.data(), nphi);
  elem.evalBasisGradient(s0, fld, plain.data(), nphi);
  Elem::VectorX sXp, sXm, sX;
  elem.evalReferenceCoordinateGradient(s0 + h, sXp);
  elem.evalReferenceCoordinateGradient(s0 - h, sXm);
  elem.evalReferenceCoordinateGradient(s0, sX);

  for (bool seeded : {false, true})
  {
    S s = s0;
    for (int k = 0; k < 6; k++)
      s.deriv(k) = seeded ? seeds[k] : 0;
    std::vector<DLA::VectorS<2, S>> grad(nphi);
    elem.evalBasisGradient(s, fld, grad.data(), nphi);

    // The list of the element's own derivatives at s with their derivatives.
    Real dpsi[4], d2psi[4];
    LineBasis::LagrangeP3->evalBasisDerivative(s0, dpsi, 4);
    LineBasis::LagrangeP3->evalBasisHessianDerivative(s0, d2psi, 4);
    S list[4];
    for (int n = 0; n < 4; n++)
    {
      list[n] = dpsi[n];
      for (int k = 0; k < 6; k++)
        list[n].deriv(k) = d2psi[n]*s.deriv(k);
    }
    DLA::VectorS<2, S> sXs;
    elem.evalReferenceCoordinateGradient(list, sXs);

    for (int d = 0; d < 2; d++)
    {
      EXPECT_NEAR(sXs[d].value(), sX[d], 1e-15);
      for (int k = 0; k < 6; k++)
      {
        const Real expected = seeded ? seeds[k]*(sXp[d] - sXm[d])/(2*h) : 0;
        if (seeded)
          EXPECT_NEAR(sXs[d].deriv(k), expected, 1e-7);
        else
          EXPECT_EQ(sXs[d].deriv(k), 0);
      }
      for (int i = 0; i < nphi; i++)
      {
        EXPECT_NEAR(grad[i][d].value(), plain[i][d], 1e-14) << "function " << i;
        for (int k = 0; k < 6; k++)
        {
          if (seeded)
            EXPECT_NEAR(grad[i][d].deriv(k), seeds[k]*(plus[i][d] - minus[i][d])/(2*h), 1e-6) << "function " << i;
          else
            EXPECT_EQ(grad[i][d].deriv(k), 0) << "function " << i;
        }
      }
    }
  }
}

// A count other than the field basis's, or than the set's, is refused and nothing is
// written.
TEST(ElementXFieldLine, CountChecks)
{
  typedef LineElem<PhysD3> Elem;
  const Elem elem = lineOf<PhysD3>(LineBasis::LagrangeP1, {{0, 0, 0}, {1, 2, 3}});
  Elem::VectorX grad[3] = {7.0, 7.0, 7.0};
  const std::string text = "Developer Error!!!\nAssertion \"nphi == nBasis\" failed ";
  EXPECT_VARN_TEXT(elem.evalBasisGradient(0.5, elem, grad, 3), AssertionException, text);
  EXPECT_VARN_TEXT(elem.evalBasisGradient(Vec<1>(0.5), elem, grad, 1), AssertionException, text);
  EXPECT_VARN_TEXT(elem.evalBasisGradient(freePoint(0.5), elem, grad, 3), AssertionException, text);
  EXPECT_VARN_TEXT(elem.evalBasisGradient(endPoint(1), elem, grad, 3), AssertionException, text);
  const auto& record = getQuadCacheCellPoint<Line>(elem.cellCache(), cellPoints<ElementCase<Line>>(1)[0]);
  EXPECT_VARN_TEXT(elem.evalBasisGradient(record, grad, 3), AssertionException,
                   "Developer Error!!!\nAssertion \"nphi == dphi.size()\" failed ");
  for (const auto& g : grad)
    expectVector<3>(g, Elem::VectorX(7.0), 0, "untouched output");

  const LineElem<PhysD2> plane = lineOf<PhysD2>(LineBasis::LagrangeP1, {{0, 0}, {1, 2}});
  DLA::VectorS<2, SurrealS<6>> sgrad[3];
  EXPECT_VARN_TEXT(plane.evalBasisGradient(SurrealS<6>(0.5), plane, sgrad, 3), AssertionException, text);

  const LineElem<PhysD1> line = lineOf<PhysD1>(LineBasis::LagrangeP1, {Vec<1>(0.0), Vec<1>(2.0)});
  LineElem<PhysD1>::TensorSymX hess[3] = {7.0, 7.0, 7.0};
  EXPECT_VARN_TEXT(line.evalBasisHessian(Vec<1>(0.5), line, hess, 3), AssertionException, text);
  EXPECT_VARN_TEXT(line.evalBasisHessian(freePoint(0.5), line, hess, 1), AssertionException, text);
  EXPECT_EQ(hess[0](0, 0), 7.0);
}
