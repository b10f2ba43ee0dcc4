// The element basis: its state after construction, copy, assignment and a change of
// basis; the selection of tables by hierarchical edge signs; the refusals of cached
// evaluation (count mismatch, trace orientations without a map) and of hierarchical
// volume and space-time bases above order 2.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ElementTestCases.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementLine.h"
#include "Field/Element/ElementSpacetime.h"
#include "Field/Element/ElementVolume.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Checks ElementBasis against two references: the QuadratureCache singleton for the tables it
// should hold, and the basis functions themselves for the values it should return. Each check
// template takes a Case, which supplies the topology, sign type, sample points and direct
// evaluation, and the tests at the end run it over several topologies. Tables are compared by
// address, so a test shows which table was selected rather than that two tables hold equal
// numbers. The two fake bases serve only the test of refused orders.
template<class Case>
using ElementBasisOf = ElementBasis<typename Case::TopoDim, typename Case::Topology>;

// A cached point of the first cell rule and of the first trace rule on trace 0.
template<class Case>
QuadratureCellTracePoint<typename Case::TopoDim> traceRulePoint(int orientation)
{
  // The arguments are trace 0, the orientation and rule index 0. The first point is taken without
  // a check, so the list must not be empty.
  return Case::tracePoints(0, orientation, 0)[0];
}

// Walks every entry of cachedBases but ignores its signs: a new element basis has to start from
// the all-plus tables, whichever combination the entry stands for.
template<class Case>
void checkNewElementBasis()
{
  typedef typename Case::Topology Topology;
  for (const CachedBasis<Case>& entry : cachedBases<Case>())
  {
    // Two objects on one basis, so that the last two checks can show that they share tables
    // instead of each building its own.
    const ElementBasisOf<Case> a(entry.basis), b(entry.basis);
    EXPECT_EQ(a.basis(), entry.basis);
    // The rank stays -1 until setRank is called.
    EXPECT_EQ(a.rank(), -1);
    EXPECT_EQ(a.order(), entry.basis->order());
    EXPECT_EQ(a.nDOF(), entry.basis->nBasis());
    typename Case::Signs plus;
    plus.fill(1);
    // The branch not taken is discarded at instantiation, so a topology needs only the accessor of
    // its own dimension. With D == 1 no sign is checked.
    if constexpr (Case::D == 2)
    {
      EXPECT_EQ(a.edgeSign(), plus);
    }
    else if constexpr (Case::D >= 3)
    {
      EXPECT_EQ(a.faceSign(), plus);
    }
    const QuadratureCache<Topology>& cache = QuadratureCache<Topology>::cache();
    // The addresses are compared, so equal contents in a second table would not pass.
    EXPECT_EQ(&a.cellCache(), &cache.cellTable(entry.basis, plus));
    EXPECT_EQ(&a.traceCache(), &cache.traceTable(entry.basis, plus));
    EXPECT_EQ(&a.cellCache(), &b.cellCache());
    EXPECT_EQ(&a.traceCache(), &b.traceCache());
  }
}

// Cached evaluation with one entry too few raises and leaves the output as it was.
template<class Case>
void checkCountMismatch()
{
  // back() needs at least one cached basis; one basis per topology is enough here.
  const typename Case::Basis* basis = cachedBases<Case>().back().basis;
  const ElementBasisOf<Case> eb(basis);
  const int n = eb.nDOF();
  // 7.5 is a marker: any entry written before the exception shows up in the final comparison.
  std::vector<Real> phi(n, 7.5);
  // The text quotes the asserted condition word for word, so renaming nphi or cache in that
  // assertion means changing this string too.
  const std::string text = "Developer Error!!!\nAssertion \"nphi == static_cast<int>(cache.phi.size())\" failed ";
  // Only the count is short. The buffer still holds n entries, so evaluation that went ahead would
  // not run past its end.
  EXPECT_VARN_TEXT(eb.evalBasis(cellPoints<Case>(0)[0], phi.data(), n - 1), AssertionException, text);
  // The line takes orientation 0 for its trace points, the other topologies +1.
  EXPECT_VARN_TEXT(eb.evalBasis(traceRulePoint<Case>(Case::D == 1 ? 0 : 1), phi.data(), n - 1),
                   AssertionException, text);
  EXPECT_EQ(phi, std::vector<Real>(n, 7.5));
}

// A cached trace point whose orientation has no map raises "invalid orientation = %d"
// and writes nothing; as a free point, any orientation is evaluated at its coordinates.
template<class Case>
void checkOrientationRefusals(std::initializer_list<int> refused)
{
  const typename Case::Basis* basis = cachedBases<Case>().back().basis;
  const ElementBasisOf<Case> eb(basis);
  const int n = eb.nDOF();
  for (int o : refused)
  {
    // Starts from a valid +1 point and changes only the orientation, so nothing else about the
    // point can cause the refusal.
    QuadratureCellTracePoint<typename Case::TopoDim> point = traceRulePoint<Case>(1);
    point.canonicalTrace.orientation = o;
    std::vector<Real> phi(n, 7.5);
    EXPECT_VARN_TEXT(eb.evalBasis(point, phi.data(), n), DeveloperException,
                     "Developer Error!!!\ninvalid orientation = " + std::to_string(o));
    EXPECT_EQ(phi, std::vector<Real>(n, 7.5)) << "orientation " << o;
  }
  QuadratureCellTracePoint<typename Case::TopoDim> point = traceRulePoint<Case>(1);
  // Kind 1 makes it a free point, evaluated from its coordinates without the tables, so the
  // orientation set next must have no effect.
  point.kind = 1;
  point.canonicalTrace.orientation = 7;
  std::vector<Real> phi(n), direct(n);
  typename Case::Signs plus;
  plus.fill(1);
  eb.evalBasis(point, phi.data(), n);
  // Plus signs match the state of the new eb. Both sides evaluate the same functions at the same
  // coordinates, hence the exact comparison.
  Case::direct(basis, plus, point, direct.data(), n);
  EXPECT_EQ(phi, direct);
}

// A basis of the hierarchical family that no cache holds, of any order.
template<class Topology>
class FakeVolumeBasis : public BasisFunctionVolumeBase<Topology>
{
public:
  // The base class depends on Topology, so its IntNface is not found by plain name lookup and has
  // to be named again here.
  typedef typename BasisFunctionVolumeBase<Topology>::IntNface IntNface;
  explicit FakeVolumeBasis(int order) : order_(order) {}
  int order() const override { return order_; }
  int nBasis() const override { return 1; }
  // This category together with order() is what the order assertion looks at; the remaining
  // overrides only make the class concrete.
  BasisFunctionCategory category() const override { return BasisFunctionCategory_Hierarchical; }
  int nBasisNode() const override { return 0; }
  int nBasisEdge() const override { return 0; }
  int nBasisFace() const override { return 0; }
  // The single function is counted as a cell function, so the counts add up to nBasis(): 0 + 0 + 0
  // + 1 = 1.
  int nBasisCell() const override { return 1; }
  void evalBasis(const Real&, const Real&, const Real&, const IntNface&, Real* phi, int) const override { phi[0] = 1; }
  void evalBasisDerivative(const Real&, const Real&, const Real&, const IntNface&,
                           Real*, Real*, Real*, int) const override {}
  void evalBasisHessianDerivative(const Real&, const Real&, const Real&, const IntNface&,
                                  Real*, Real*, Real*, Real*, Real*, Real*, int) const override {}
private:
  int order_;
};

// Space-time counterpart of FakeVolumeBasis, with a fourth coordinate and an additional count for
// areas. Its single function is again a cell function.
class FakeSpacetimeBasis : public BasisFunctionSpacetimeBase<Pentatope>
{
public:
  explicit FakeSpacetimeBasis(int order) : order_(order) {}
  int order() const override { return order_; }
  int nBasis() const override { return 1; }
  BasisFunctionCategory category() const override { return BasisFunctionCategory_Hierarchical; }
  int nBasisNode() const override { return 0; }
  int nBasisEdge() const override { return 0; }
  int nBasisArea() const override { return 0; }
  int nBasisFace() const override { return 0; }
  int nBasisCell() const override { return 1; }
  void evalBasis(const Real&, const Real&, const Real&, const Real&, const Int5&, Real* phi, int) const override
  { phi[0] = 1; }
  void evalBasisDerivative(const Real&, const Real&, const Real&, const Real&, const Int5&,
                           Real*, Real*, Real*, Real*, int) const override {}
  void evalBasisHessianDerivative(const Real&, const Real&, const Real&, const Real&, const Int5&,
                                  Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*, Real*) const override {}
  void coordinates(std::vector<double>&, std::vector<double>&, std::vector<double>&,
                   std::vector<double>&) const override {}
private:
  int order_;
};

} // namespace

TEST(ElementBasis, NewElementBasisHasRankMinusOneSignsPlusAndTheTablesOfItsBasis)
{
  checkNewElementBasis<ElementCase<Line>>();
  checkNewElementBasis<ElementCase<Triangle>>();
  checkNewElementBasis<ElementCase<Quad>>();
  checkNewElementBasis<ElementCase<Tet>>();
  checkNewElementBasis<ElementCase<Hex>>();
  checkNewElementBasis<ElementCase<Pentatope>>();
}

TEST(ElementBasis, CachedCountMismatchRaisesAndWritesNothing)
{
  checkCountMismatch<ElementCase<Line>>();
  checkCountMismatch<ElementCase<Triangle>>();
  checkCountMismatch<ElementCase<Quad>>();
  checkCountMismatch<ElementCase<Tet>>();
  checkCountMismatch<ElementCase<Hex>>();
  checkCountMismatch<ElementCase<Pentatope>>();
}

TEST(ElementBasis, TraceOrientationsWithoutMapRaise)
{
  // The line is left out: its trace points carry orientation 0, which is refused for every
  // topology listed here.
  checkOrientationRefusals<ElementCase<Triangle>>({0, 2, -2});
  checkOrientationRefusals<ElementCase<Quad>>({0, 2, -2});
  // The tetrahedron keeps maps for -1 to -3 only.
  checkOrientationRefusals<ElementCase<Tet>>({0, 2, 3, 4, -4, -5});
  // Unlike the tetrahedron's list, this one does not contain -4; the first negative value refused
  // here is -5.
  checkOrientationRefusals<ElementCase<Hex>>({0, 2, 3, 4, -5});
  checkOrientationRefusals<ElementCase<Pentatope>>({0, 2, -13});
}

TEST(ElementBasis, HierarchicalEdgeSignsReselectTables)
{
  typedef BasisFunctionAreaBase<Triangle> Basis;
  const QuadratureCache<Triangle>& cache = QuadratureCache<Triangle>::cache();
  const Int3 plus = {{1, 1, 1}}, flipped = {{1, -1, 1}};
  // The point must not be one where the functions of the flipped edge vanish, or the later check
  // that the values changed would fail.
  const QuadraturePoint<TopoD2> point = cellPoints<ElementCase<Triangle>>(3)[1];

  const Basis* h3 = Basis::getBasisFunction(3, BasisFunctionCategory_Hierarchical);
  ElementBasis<TopoD2, Triangle> eb(h3);
  // A cubic triangle basis has (3+1)(3+2)/2 = 10 functions.
  std::vector<Real> before(10), after(10), direct(10);
  eb.evalBasis(point, before.data(), 10);
  eb.setEdgeSign(flipped);
  EXPECT_EQ(eb.edgeSign(), flipped);
  EXPECT_EQ(&eb.cellCache(), &cache.cellTable(h3, flipped));
  EXPECT_EQ(&eb.traceCache(), &cache.traceTable(h3, flipped));
  eb.evalBasis(point, after.data(), 10);
  // The reference is evaluated with the flipped signs, so a match shows that the tables were built
  // for these signs, not merely swapped.
  h3->evalBasis(point.ref[0], point.ref[1], flipped, direct.data(), 10);
  EXPECT_EQ(after, direct);
  EXPECT_NE(after, before);

  // A sign combination without tables: the signs are stored, the tables stay.
  const Int3 invalid = {{1, 0, 1}};
  // The zero is neither +1 nor -1, so the lookup finds nothing and throws. The signs are stored
  // before that lookup, which is why the next checks see the new signs beside the previous tables.
  EXPECT_THROW(eb.setEdgeSign(invalid), std::out_of_range);
  EXPECT_EQ(eb.edgeSign(), invalid);
  EXPECT_EQ(&eb.cellCache(), &cache.cellTable(h3, flipped));
  EXPECT_EQ(&eb.traceCache(), &cache.traceTable(h3, flipped));

  // Other families keep their tables whatever the signs.
  const Basis* p3 = Basis::getBasisFunction(3, BasisFunctionCategory_Lagrange);
  ElementBasis<TopoD2, Triangle> lagrange(p3);
  lagrange.setEdgeSign(flipped);
  EXPECT_EQ(lagrange.edgeSign(), flipped);
  // The lookup uses plus although edgeSign() now returns flipped: for Lagrange the signs are kept
  // but do not choose a table.
  EXPECT_EQ(&lagrange.cellCache(), &cache.cellTable(p3, plus));

  // Repeats the selection on four edges and at order 1, as it depends on the family and not on a
  // high order.
  const BasisFunctionAreaBase<Quad>* q1 = BasisFunctionAreaBase<Quad>::getBasisFunction(1, BasisFunctionCategory_Hierarchical);
  ElementBasis<TopoD2, Quad> quad(q1);
  const Int4 quadSigns = {{1, -1, -1, 1}};
  quad.setEdgeSign(quadSigns);
  EXPECT_EQ(&quad.cellCache(), &QuadratureCache<Quad>::cache().cellTable(q1, quadSigns));
  EXPECT_EQ(&quad.traceCache(), &QuadratureCache<Quad>::cache().traceTable(q1, quadSigns));
}

TEST(ElementBasis, VolumeHierarchicalTablesIgnoreFaceSigns)
{
  const BasisFunctionVolumeBase<Tet>* h2 = BasisFunctionVolumeBase<Tet>::getBasisFunction(2, BasisFunctionCategory_Hierarchical);
  ElementBasis<TopoD3, Tet> eb(h2);
  // The addresses are taken before the signs change, so the comparison below detects any
  // reselection.
  const auto* cell = &eb.cellCache();
  const auto* trace = &eb.traceCache();
  const Int4 signs = {{-1, 1, -1, 1}};
  eb.setFaceSign(signs);
  EXPECT_EQ(eb.faceSign(), signs);
  EXPECT_EQ(&eb.cellCache(), cell);
  EXPECT_EQ(&eb.traceCache(), trace);
}

TEST(ElementBasis, HierarchicalVolumeAndSpacetimeBasesAboveOrderTwoAreRefused)
{
  // Order 3 is the lowest order refused. No cache holds the fakes, so the assertion has to come
  // before any table lookup for this text to appear.
  const std::string text = "Developer Error!!!\nAssertion \"basis_->order() <= 2\" failed ";
  const FakeVolumeBasis<Tet> tet(3);
  const FakeVolumeBasis<Hex> hex(3);
  const FakeSpacetimeBasis pentatope(3);
  // Names without commas are needed because the preprocessor would split ElementBasis<TopoD3, Tet>
  // into two macro arguments.
  typedef ElementBasis<TopoD3, Tet> TetBasis;
  typedef ElementBasis<TopoD3, Hex> HexBasis;
  typedef ElementBasis<TopoD4, Pentatope> PentatopeBasis;
  // Braces matter: as a statement, TetBasis(&tet); would declare a reference named tet instead of
  // constructing an object.
  EXPECT_VARN_TEXT(TetBasis{&tet}, AssertionException, text);
  EXPECT_VARN_TEXT(HexBasis{&hex}, AssertionException, text);
  EXPECT_VARN_TEXT(PentatopeBasis{&pentatope}, AssertionException, text);
}

TEST(ElementBasis, CopyKeepsStateAndOutlivesItsSource)
{
  const BasisFunctionVolumeBase<Hex>* p2 = BasisFunctionVolumeBase<Hex>::getBasisFunction(2, BasisFunctionCategory_Lagrange);
  // Held by pointer so that the source can be destroyed before the copy is used.
  auto source = std::make_unique<ElementBasis<TopoD3, Hex>>(p2);
  const Int6 signs = {{1, -1, 1, -1, 1, -1}};
  source->setRank(3);
  source->setFaceSign(signs);
  const ElementBasis<TopoD3, Hex> copy(*source);
  // Must be read before reset(), since the source is gone afterwards. The tables belong to the
  // cache, so their addresses stay valid.
  const auto* cell = &source->cellCache();
  const auto* trace = &source->traceCache();
  source.reset();

  EXPECT_EQ(copy.basis(), p2);
  EXPECT_EQ(copy.rank(), 3);
  EXPECT_EQ(copy.faceSign(), signs);
  EXPECT_EQ(&copy.cellCache(), cell);
  EXPECT_EQ(&copy.traceCache(), trace);
  const QuadraturePoint<TopoD3> point = cellPoints<ElementCase<Hex>>(2)[1];
  // The quadratic hexahedron basis has 3*3*3 = 27 functions.
  std::vector<Real> phi(27), direct(27);
  copy.evalBasis(point, phi.data(), 27);
  p2->evalBasis(point.ref[0], point.ref[1], point.ref[2], signs, direct.data(), 27);
  EXPECT_EQ(phi, direct);
}

TEST(ElementBasis, LineAssignmentTakesTheSourceTables)
{
  typedef ElementCase<Line> Case;
  const BasisFunctionLineBase* p1 = BasisFunctionLineBase::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  const BasisFunctionLineBase* p3 = BasisFunctionLineBase::getBasisFunction(3, BasisFunctionCategory_Lagrange);
  // The target starts with 2 functions and the source has 4. Had assignment kept the old tables,
  // evaluating with a count of 4 would fail the count check.
  ElementBasis<TopoD1, Line> target(p1);
  const ElementBasis<TopoD1, Line> source(p3);
  target = source;
  EXPECT_EQ(target.basis(), p3);
  EXPECT_EQ(target.nDOF(), 4);
  EXPECT_EQ(target.order(), 3);
  std::vector<Real> phi(4), direct(4);
  const QuadraturePoint<TopoD1> point = cellPoints<Case>(4)[2];
  target.evalBasis(point, phi.data(), 4);
  p3->evalBasis(point.ref[0], direct.data(), 4);
  EXPECT_EQ(phi, direct);
  // Trace 0 is the end at s = 1.
  target.evalBasis(Case::tracePoints(0, 0, 0)[0], phi.data(), 4);
  // Only function 1, which belongs to the node s = 1, is nonzero there; function 0 belongs to the
  // other end and the last two to interior nodes.
  EXPECT_EQ(phi, (std::vector<Real>{0, 1, 0, 0}));
}

TEST(ElementBasis, SetBasisReplacesBasisAndTablesAndKeepsRankAndSigns)
{
  typedef BasisFunctionAreaBase<Triangle> Basis;
  const Basis* p1 = Basis::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  const Basis* h3 = Basis::getBasisFunction(3, BasisFunctionCategory_Hierarchical);
  const Int3 signs = {{-1, 1, -1}};
  ElementBasis<TopoD2, Triangle> eb(p1);
  eb.setRank(2);
  // Set while the basis is still Lagrange, where signs select nothing. setBasis then has to use
  // these stored signs to find the tables of h3.
  eb.setEdgeSign(signs);
  eb.setBasis(h3);
  EXPECT_EQ(eb.basis(), h3);
  EXPECT_EQ(eb.nDOF(), 10);
  EXPECT_EQ(eb.order(), 3);
  EXPECT_EQ(eb.rank(), 2);
  EXPECT_EQ(eb.edgeSign(), signs);
  EXPECT_EQ(&eb.cellCache(), &QuadratureCache<Triangle>::cache().cellTable(h3, signs));

  // Free points evaluate through the new basis with the kept signs.
  QuadraturePoint<TopoD2> point = cellPoints<ElementCase<Triangle>>(5)[2];
  // A free point bypasses the tables, so this checks the basis pointer and signs separately from
  // the table address above.
  point.kind = 1;
  std::vector<Real> phi(10), direct(10);
  eb.evalBasis(point, phi.data(), 10);
  h3->evalBasis(point.ref[0], point.ref[1], signs, direct.data(), 10);
  EXPECT_EQ(phi, direct);
}
