// Element values: construction and copies, evaluation at coordinates, rule points and
// cell-trace points, from given basis values and gradients, with derivative numbers, and
// the text dump; the node element.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "ElementTestCases.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementLine.h"
#include "Field/Element/ElementNode.h"
#include "Field/Element/ElementSpacetime.h"
#include "Field/Element/ElementVolume.h"
#include "Surreal/SurrealS.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

template<class T, class Case>
using ElementOf = Element<T, typename Case::TopoDim, typename Case::Topology>;

// Every Lagrange element of the topology with DOF k = k + 1, evaluated at the
// coordinates of each of its nodes (a free point), gives that node's DOF.
template<class Case, class Nodes>
void checkLagrangeNodes(Nodes nodesOf)
{
  typedef typename Case::Basis Basis;
  // families[1] supplies the range of Lagrange orders, both ends included.
  for (int p = Case::families[1].lowest; p <= Case::families[1].highest; p++)
  {
    ElementOf<double, Case> elem(Basis::getBasisFunction(p, BasisFunctionCategory_Lagrange));
    for (int k = 0; k < elem.nDOF(); k++)
      elem.DOF(k) = k + 1;
    std::vector<DLA::VectorS<Case::D, Real>> nodes;
    nodesOf(p, nodes);
    // The loop below indexes nodes by DOF number, so a differing count has to end the check here
    // and not merely be reported.
    ASSERT_EQ(static_cast<int>(nodes.size()), elem.nDOF()) << "order " << p;
    for (int n = 0; n < elem.nDOF(); n++)
    {
      // Only the reference position is set; the point names no rule, so the basis is evaluated at
      // that position.
      QuadraturePoint<typename Case::TopoDim> point;
      point.ref = nodes[n];
      // No node's DOF is negative, so a call that left q alone would fail.
      double q = -1;
      elem.eval(point, q);
      // The tolerance grows with the expected value: node 9 must give 10 to within 1e-10.
      EXPECT_NEAR(q, n + 1, 1e-11*(n + 1)) << "order " << p << " node " << n;
    }
  }
}

// An order-1 Lagrange element whose DOFs are the reference positions of its nodes maps
// every point onto itself.
template<class Case>
ElementOf<DLA::VectorS<Case::D, Real>, Case> identityElement()
{
  // This works because the linear basis reproduces linear functions, the coordinates among them.
  // Any error in a cached table or a renumbering then appears directly as a wrong position.
  ElementOf<DLA::VectorS<Case::D, Real>, Case> elem(Case::Basis::getBasisFunction(1, BasisFunctionCategory_Lagrange));
  std::vector<DLA::VectorS<Case::D, Real>> nodes;
  // Every topology other than Tet takes the hexahedron's nodes, so another one would need its own
  // branch.
  if constexpr (std::is_same<typename Case::Topology, Tet>::value)
    getLagrangeNodes_Tet(1, nodes);
  else
    getLagrangeNodes_Hex(1, nodes);
  for (int k = 0; k < elem.nDOF(); k++)
    elem.DOF(k) = nodes[k];
  return elem;
}

// Rule points read from the cache give the point itself; so do the points of every
// face rule seen through every orientation with a map, read at the renumbered point.
template<class Case>
void checkIdentityAtCachedPoints()
{
  const auto elem = identityElement<Case>();
  DLA::VectorS<3, Real> X;
  // Each cell rule is visited, and its points carry both the rule's number and their own position
  // in ref, which serves as the expected value.
  for (int i = 0; i < Case::CellRule::nOrderIdx; i++)
    for (const auto& point : cellPoints<Case>(i))
    {
      elem.eval(point, X);
      for (int d = 0; d < 3; d++)
        EXPECT_NEAR(X[d], point.ref[d], 1e-14) << "cell rule " << i << " point " << point.n;
    }
  // The list starts with the orientations the case calls reversed; orientation 1 is added so that
  // it goes through the same loop.
  std::vector<int> orientations = Case::reversed();
  orientations.push_back(1);
  for (int f = 0; f < Case::Topology::NTrace; f++)
    for (int o : orientations)
      for (int i = 0; i < Case::nTraceRules(); i++)
      {
        // The order-30 triangle rule (the last) is symmetric to 1.1e-14 only: its values
        // are decimals of 14 places.
        const bool decimals = std::is_same<typename Case::Topology, Tet>::value && i == Case::nTraceRules() - 1;
        // The wider tolerance follows the last tetrahedron face rule by its index, so a rule added
        // behind it would take the allowance over. The hexahedron keeps 1e-14 throughout.
        const double tol = decimals ? 1.2e-14 : 1e-14;
        for (const auto& point : Case::tracePoints(f, o, i))
        {
          // The point's ref is given in cell coordinates, already seen through face f and
          // orientation o, so the element must return just that position from its tables.
          elem.eval(point, X);
          for (int d = 0; d < 3; d++)
            EXPECT_NEAR(X[d], point.ref[d], tol) << "face " << f << " orientation " << o << " rule " << i;
        }
      }
}

// The expected text for the basis part comes from the basis itself. The dump test therefore checks
// the element's own lines and the indent it passes on, not the wording of the basis.
template<class Basis>
std::string basisDump(const Basis* basis, int indent)
{
  std::ostringstream out;
  basis->dump(indent, out);
  return out.str();
}

} // namespace

TEST(Element, LagrangeElementAtNodeNGivesDOFN)
{
  // Each lambda gives its node function the common form (order, vector) that checkLagrangeNodes
  // calls; the vector's dimension must match the D of the case.
  checkLagrangeNodes<ElementCase<Line>>([](int p, std::vector<DLA::VectorS<1, Real>>& x) { getLagrangeNodes_Line(p, x); });
  checkLagrangeNodes<ElementCase<Triangle>>([](int p, std::vector<DLA::VectorS<2, Real>>& x) { getLagrangeNodes_Triangle(p, x); });
  checkLagrangeNodes<ElementCase<Quad>>([](int p, std::vector<DLA::VectorS<2, Real>>& x) { getLagrangeNodes_Quad(p, x); });
  checkLagrangeNodes<ElementCase<Tet>>([](int p, std::vector<DLA::VectorS<3, Real>>& x) { getLagrangeNodes_Tet(p, x); });
  checkLagrangeNodes<ElementCase<Hex>>([](int p, std::vector<DLA::VectorS<3, Real>>& x) { getLagrangeNodes_Hex(p, x); });
  checkLagrangeNodes<ElementCase<Pentatope>>([](int p, std::vector<DLA::VectorS<4, Real>>& x) { getLagrangeNodes_Pentatope(p, x); });
}

TEST(Element, CachedPointsAreReadAtTheirRenumberedPoints)
{
  checkIdentityAtCachedPoints<ElementCase<Tet>>();
  checkIdentityAtCachedPoints<ElementCase<Hex>>();

  // A cached point with orientation 2 is refused; a free one is evaluated wherever.
  const auto elem = identityElement<ElementCase<Hex>>();
  // Face 1, orientation 1, rule index 2, second point. It is held by value, so its fields can be
  // changed below.
  QuadratureCellTracePoint<TopoD3> point = ElementCase<Hex>::tracePoints(1, 1, 2)[1];
  // The refusal must come from reading the tables, since everything else about the point is still
  // valid.
  point.canonicalTrace.orientation = 2;
  DLA::VectorS<3, Real> X = 5;
  EXPECT_VARN_TEXT(elem.eval(point, X), DeveloperException, "Developer Error!!!\ninvalid orientation = 2");
  // Kind 1 makes the point a free one: the element now evaluates at ref and does not look at the
  // orientation, so even 7 is accepted.
  point.kind = 1;
  point.canonicalTrace.orientation = 7;
  // The three coordinates differ, so a mix-up of directions would be seen.
  point.ref = {0.25, 0.5, 0.125};
  elem.eval(point, X);
  EXPECT_NEAR(X[0], 0.25, 1e-15);
  EXPECT_NEAR(X[1], 0.5, 1e-15);
  EXPECT_NEAR(X[2], 0.125, 1e-15);
}

TEST(Element, RulePointsFreePointsAndCoordinatesAgree)
{
  // A curved quadratic hexahedron: the nodes of the reference cube, moved.
  const BasisFunctionVolumeBase<Hex>* p2 = BasisFunctionVolumeBase<Hex>::getBasisFunction(2, BasisFunctionCategory_Lagrange);
  // Three ways to the same value are compared: the cached tables, the three coordinates, and a
  // free point at the same position.
  Element<DLA::VectorS<3, Real>, TopoD3, Hex> elem(p2);
  std::vector<DLA::VectorS<3, Real>> nodes;
  getLagrangeNodes_Hex(2, nodes);
  // A node at (1, 1, 1) moves to (1.1, 1, 0.8). The added terms are quadratic at most, so the
  // order 2 basis represents the mapping, and the three components depend on the coordinates in
  // different ways.
  for (int k = 0; k < elem.nDOF(); k++)
    elem.DOF(k) = {nodes[k][0] + 0.1*nodes[k][1]*nodes[k][1], nodes[k][1], nodes[k][2] - 0.2*nodes[k][0]*nodes[k][1]};
  // Every third rule is taken, starting with the first.
  for (int i = 0; i < QuadratureVolume<Hex>::nOrderIdx; i += 3)
    for (QuadraturePoint<TopoD3> point : cellPoints<ElementCase<Hex>>(i))
    {
      DLA::VectorS<3, Real> cached, coords, free;
      elem.eval(point, cached);
      elem.eval(point.ref[0], point.ref[1], point.ref[2], coords);
      // The loop holds its own copy of the point, so switching it to a free one leaves the rule's
      // points alone. The switch has to follow the cached evaluation above.
      point.kind = 1;
      elem.eval(point, free);
      for (int d = 0; d < 3; d++)
      {
        EXPECT_NEAR(cached[d], coords[d], 1e-14);
        // A free point and its coordinates must take the same computation, hence exact equality;
        // the cached value may differ by rounding.
        EXPECT_EQ(free[d], coords[d]);
      }
    }
}

TEST(Element, EvalFromBasisSumsFromZeroInDOFOrderAndChecksTheCount)
{
  const BasisFunctionAreaBase<Triangle>* p1 = BasisFunctionAreaBase<Triangle>::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  Element<double, TopoD2, Triangle> tri(p1);
  // In DOF order the sum runs 0 + 1 = 1, then 1 + 1e16, which rounds to 1e16 because doubles are 2
  // apart there, then minus 1e16 gives 0. Adding the two large values first would give 1.
  tri.DOF(0) = 1;
  tri.DOF(1) = 1e16;
  tri.DOF(2) = -1e16;
  // Four entries, so that the array also covers the call with a count of 4 below.
  const Real ones[4] = {1, 1, 1, 1};
  // In DOF order the 1 is lost in 1e16; summed otherwise it would survive.
  double q = 42;
  // q starts at 42, so the result 0 also shows that the sum does not begin from what the output
  // held.
  tri.evalFromBasis(ones, 3, q);
  EXPECT_EQ(q, 0.0);
  for (int nphi : {2, 4})
  {
    // The count is checked before the output is touched: after a refusal q must still be 42.
    q = 42;
    EXPECT_VARN_TEXT(tri.evalFromBasis(ones, nphi, q), AssertionException,
                     "Developer Error!!!\nAssertion \"nphi == nDOF_\" failed.\nnphi = " + std::to_string(nphi) +
                     ", nDOF_ = 3");
    EXPECT_EQ(q, 42.0);
  }

  // Block values add through the static-vector sum, which refuses a result that is one
  // of the terms.
  Element<DLA::VectorS<2, DLA::VectorS<3, Real>>, TopoD2, Triangle> blocks(p1);
  // The same three-component vector goes into both blocks of DOF k: (0, 1, -1), (1, 1, -1) and (2,
  // 1, -1).
  for (int k = 0; k < 3; k++)
    blocks.DOF(k) = DLA::VectorS<3, Real>{Real(k), 1, -1};
  DLA::VectorS<2, DLA::VectorS<3, Real>> Q;
  const Real phi3[3] = {0.5, 0.25, 0.25};
  blocks.evalFromBasis(phi3, 3, Q);
  // The first component is 0*0.5 + 1*0.25 + 2*0.25 = 0.75. The others are constant over the DOFs
  // and the weights add up to 1, so they come out as 1 and -1.
  EXPECT_EQ(Q[0][0], 0.75);
  EXPECT_EQ(Q[1][1], 1.0);
  EXPECT_EQ(Q[1][2], -1.0);
  // The output is one of the DOFs being summed, so writing it would alter a term still needed.
  // This call comes last because blocks is not used again afterwards.
  EXPECT_VARN_TEXT(blocks.evalFromBasis(phi3, 3, blocks.DOF(1)), AssertionException,
                   "Developer Error!!!\nAssertion \"ID() != res.ID()\" failed ");

  const BasisFunctionVolumeBase<Tet>* t1 = BasisFunctionVolumeBase<Tet>::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  Element<double, TopoD3, Tet> tet(t1);
  for (int k = 0; k < 4; k++)
    tet.DOF(k) = k + 1;
  // The weights are powers of two, so the sum 1*0.5 + 2*0.25 + 3*0.125 + 4*0.125 = 1.875 is exact
  // and can be compared with EXPECT_EQ.
  const Real phi[4] = {0.5, 0.25, 0.125, 0.125};
  q = 42;
  tet.evalFromBasis(phi, 4, q);
  EXPECT_EQ(q, 0.5 + 0.5 + 0.375 + 0.5);
  // These are the gradients of the linear tetrahedron basis, so each component of the result is a
  // difference from DOF 0: 2 - 1 = 1, 3 - 1 = 2 and 4 - 1 = 3.
  const DLA::VectorS<3, Real> dphi[4] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  DLA::VectorS<3, double> gradq = 42;
  // The element type of the array selects the overload: plain numbers give a value, vectors give a
  // gradient.
  tet.evalFromBasis(dphi, 4, gradq);
  EXPECT_EQ(gradq[0], 1.0);
  EXPECT_EQ(gradq[1], 2.0);
  EXPECT_EQ(gradq[2], 3.0);
  // One too few and one too many. Both arrays hold four entries, so a count of 5 must be refused
  // before anything is read.
  for (int nphi : {3, 5})
  {
    // Both outputs are reset for each count, so the checks below show that neither refused call
    // wrote anything.
    q = 42;
    gradq = 42;
    const std::string text = "Developer Error!!!\nAssertion \"nphi == nDOF_\" failed.\nnphi = " + std::to_string(nphi) +
                             ", nDOF_ = 4";
    EXPECT_VARN_TEXT(tet.evalFromBasis(phi, nphi, q), AssertionException, text);
    EXPECT_VARN_TEXT(tet.evalFromBasis(dphi, nphi, gradq), AssertionException, text);
    EXPECT_EQ(q, 42.0);
    EXPECT_EQ(gradq[0], 42.0);
  }
}

TEST(Element, DerivativeNumberValuesSumTheirDerivativesAlike)
{
  const BasisFunctionVolumeBase<Hex>* p1 = BasisFunctionVolumeBase<Hex>::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  Element<SurrealS<1>, TopoD3, Hex> elem(p1);
  for (int k = 0; k < 8; k++)
  {
    // The value is assigned first and the derivative afterwards, so the assignment of a plain
    // number cannot undo it. DOF 2 holds value 3 with derivative 30.
    elem.DOF(k) = k + 1.0;
    elem.DOF(k).deriv(0) = 10.0*(k + 1);
  }
  // The starting 99 must not enter the sum.
  SurrealS<1> q = 99;
  elem.eval(0.25, 0.5, 0.75, q);
  std::vector<Real> phi(8);
  // All six face signs are +1, as in a new hexahedron element, so the direct basis calls below see
  // the same signs as elem.
  const Int6 plus = {{1, 1, 1, 1, 1, 1}};
  // The reference sums are built from the basis directly. At these coordinates the linear basis
  // values are multiples of 1/32, so products and sums are exact and the grouping of the factors
  // does not matter to EXPECT_EQ.
  p1->evalBasis(0.25, 0.5, 0.75, plus, phi.data(), 8);
  Real value = 0, deriv = 0;
  for (int k = 0; k < 8; k++)
  {
    value += phi[k]*(k + 1);
    deriv += phi[k]*10.0*(k + 1);
  }
  EXPECT_EQ(q.value(), value);
  EXPECT_EQ(q.deriv(0), deriv);

  std::vector<Real> phis(8), phit(8), phiu(8);
  // The basis returns one array per direction, while evalFromBasis wants one gradient vector per
  // DOF, so the three arrays are regrouped below.
  p1->evalBasisDerivative(0.25, 0.5, 0.75, plus, phis.data(), phit.data(), phiu.data(), 8);
  std::vector<DLA::VectorS<3, Real>> dphi(8);
  for (int k = 0; k < 8; k++)
    dphi[k] = {phis[k], phit[k], phiu[k]};
  DLA::VectorS<3, SurrealS<1>> gradq = 99;
  // Each direction of the result carries a value and a derivative, both of which must be summed
  // with the same weights.
  elem.evalFromBasis(dphi.data(), 8, gradq);
  for (int d = 0; d < 3; d++)
  {
    Real dValue = 0, dDeriv = 0;
    for (int k = 0; k < 8; k++)
    {
      dValue += dphi[k][d]*(k + 1);
      dDeriv += dphi[k][d]*10.0*(k + 1);
    }
    EXPECT_EQ(gradq[d].value(), dValue) << "direction " << d;
    EXPECT_EQ(gradq[d].deriv(0), dDeriv) << "direction " << d;
  }
}

TEST(Element, NewElementsAndIndependentCopies)
{
  const BasisFunctionAreaBase<Quad>* q2 = BasisFunctionAreaBase<Quad>::getBasisFunction(2, BasisFunctionCategory_Lagrange);
  const Element<DLA::VectorS<3, Real>, TopoD2, Quad> quad(q2);
  // Order 2 on a quad has 3*3 = 9 nodes.
  EXPECT_EQ(quad.nDOF(), 9);
  EXPECT_EQ(quad.rank(), -1);
  EXPECT_EQ(quad.edgeSign(), (Int4{{1, 1, 1, 1}}));
  // The basis is taken from its static pointer here instead of through the factory function.
  const Element<DLA::VectorS<4, Real>, TopoD4, Pentatope> pentatope(BasisFunctionSpacetimeBase<Pentatope>::LagrangeP2);
  // A complete quadratic in four variables has 1 + 4 + 10 = 15 terms.
  EXPECT_EQ(pentatope.nDOF(), 15);
  EXPECT_EQ(pentatope.faceSign(), (Int5{{1, 1, 1, 1, 1}}));

  const BasisFunctionVolumeBase<Tet>* t2 = BasisFunctionVolumeBase<Tet>::getBasisFunction(2, BasisFunctionCategory_Lagrange);
  Element<DLA::VectorS<3, Real>, TopoD3, Tet> source(t2);
  EXPECT_EQ(source.faceSign(), (Int4{{1, 1, 1, 1}}));
  for (int k = 0; k < 10; k++)
    source.DOF(k) = {Real(k), 2.0*k, -1.0*k};
  // The signs are not limited to 1 and -1; -2 must be stored and copied as it is.
  source.setFaceSign({{1, -1, 1, -2}});
  Element<DLA::VectorS<3, Real>, TopoD3, Tet> copy(source);
  // The copy takes over the signs and does not fall back to the +1 of a new element.
  EXPECT_EQ(copy.faceSign(), source.faceSign());
  for (int k = 0; k < 10; k++)
    EXPECT_EQ(copy.DOF(k)[1], 2.0*k);
  // Now the copy changes, and the source must keep DOF 3 = (3, 6, -3) and its signs.
  copy.DOF(3) = {7, 7, 7};
  copy.setFaceSign({{1, 1, 1, 1}});
  EXPECT_EQ(source.DOF(3)[0], 3.0);
  EXPECT_EQ(source.faceSign(), (Int4{{1, -1, 1, -2}}));
}

TEST(Element, NodeElementHoldsOneUnsetValue)
{
  const Element<DLA::VectorS<2, Real>, TopoD0, Node> node(BasisFunctionNodeBase::singleton());
  EXPECT_EQ(node.order(), 0);
  EXPECT_EQ(node.nDOF(), 1);
  EXPECT_EQ(node.rank(), -1);
  // Both components hold the largest finite double, which is compared exactly, since nothing has
  // been computed with it.
  EXPECT_EQ(node.DOF(0)[0], 1.7976931348623157e308);
  EXPECT_EQ(node.DOF(0)[1], 1.7976931348623157e308);
  EXPECT_EQ(node.normalSignL(), 0);
  EXPECT_EQ(node.normalSignR(), 0);
  // There is a single node basis object, and the element points to it.
  EXPECT_EQ(node.basis(), BasisFunctionNodeBase::singleton());
}

// In all four dumps the DOF_ and basis_ lines are indented by twice the indent given, and the
// basis dumps itself at that indent plus 2. Indents of 2, 1 and 0 thus give 4, 2 and 0 for those
// lines, and 4, 3 and 2 for the basis.
TEST(Element, Dumps)
{
  const BasisFunctionLineBase* l1 = BasisFunctionLineBase::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  Element<DLA::VectorS<2, Real>, TopoD1, Line> line(l1);
  line.DOF(0) = {0, 0};
  line.DOF(1) = {1, 0.5};
  std::ostringstream lineOut;
  line.dump(2, lineOut);
  // A line element prints no signs. Each DOF is written in parentheses and followed by a blank,
  // the last one too, so the blank before the line break belongs to the text.
  EXPECT_EQ(lineOut.str(), "  Element<T, TopoD1, Line>:  order_ = 1  nDOF_ = 2\n"
                           "    DOF_ = (0, 0) (1, 0.5) \n"
                           "    basis_:\n" + basisDump(l1, 4));

  const BasisFunctionAreaBase<Triangle>* t1 = BasisFunctionAreaBase<Triangle>::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  Element<DLA::VectorS<2, Real>, TopoD2, Triangle> tri(t1);
  tri.DOF(0) = {0, 0};
  tri.DOF(1) = {1, 0};
  tri.DOF(2) = {0, 1};
  // One sign differs from the initial +1, so the dump has to print the stored signs.
  tri.setEdgeSign({{1, -1, 1}});
  std::ostringstream triOut;
  tri.dump(1, triOut);
  EXPECT_EQ(triOut.str(), " Element<T, TopoD2, Topology>:  order_ = 1  nDOF_ = 3  edgeSign_ = 1 -1 1\n"
                          "  DOF_ = (0, 0) (1, 0) (0, 1) \n"
                          "  basis_:\n" + basisDump(t1, 3));

  const BasisFunctionVolumeBase<Hex>* h1 = BasisFunctionVolumeBase<Hex>::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  Element<DLA::VectorS<3, Real>, TopoD3, Hex> hex(h1);
  std::vector<DLA::VectorS<3, Real>> nodes;
  getLagrangeNodes_Hex(1, nodes);
  for (int k = 0; k < 8; k++)
    hex.DOF(k) = nodes[k];
  std::ostringstream hexOut, hexDOFs;
  hex.dump(1, hexOut);
  // Volume DOFs are written without parentheses and end in "; ". The expected text uses a stream
  // with default formatting as well, so numbers look the same on both sides.
  for (const auto& x : nodes)
    hexDOFs << x[0] << ", " << x[1] << ", " << x[2] << "; ";
  EXPECT_EQ(hexOut.str(), " Element<T, TopoD3, Topology>:  order_ = 1  nDOF_ = 8  faceSign_ = 1 1 1 1 1 1\n"
                          "  DOF_ = " + hexDOFs.str() + "\n"
                          "  basis_:\n" + basisDump(h1, 3));

  const BasisFunctionSpacetimeBase<Pentatope>* s1 = BasisFunctionSpacetimeBase<Pentatope>::LagrangeP1;
  Element<DLA::VectorS<4, Real>, TopoD4, Pentatope> pentatope(s1);
  for (int k = 0; k < 5; k++)
    pentatope.DOF(k) = {Real(k), 0, 0, 1};
  std::ostringstream pentatopeOut;
  pentatope.dump(0, pentatopeOut);
  // Space-time elements use the volume form for DOFs, here with four components: DOF 2 reads "2,
  // 0, 0, 1; ". With indent 0 the element's own lines start at the margin.
  EXPECT_EQ(pentatopeOut.str(), "Element<T, TopoD4, Topology>:  order_ = 1  nDOF_ = 5  faceSign_ = 1 1 1 1 1\n"
                                "DOF_ = 0, 0, 0, 1; 1, 0, 0, 1; 2, 0, 0, 1; 3, 0, 0, 1; 4, 0, 0, 1; \n"
                                "basis_:\n" + basisDump(s1, 2));
}
