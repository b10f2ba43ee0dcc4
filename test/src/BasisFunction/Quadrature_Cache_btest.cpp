// The quadrature caches of the six topologies, each built once: concurrent first use,
// table shapes and record counts for every served basis, records against direct
// evaluation at the cell and trace points, selection of a basis's tables, the
// orientation maps and their slots.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/Quadrature_Cache_impl.h"
#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Line.h"
#include "BasisFunction/TraceToCellRefCoord_Pentatope.h"
#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "BasisFunctionTestTools.h"
#include "Quadrature/QuadratureArea_Quad.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureSpacetime_Pentatope.h"
#include "Quadrature/QuadratureVolume_Hexahedron.h"
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

using namespace VARN;

namespace
{

// What a test needs to know of one topology: the rules, the trace maps, the served
// bases and the expected shapes. Points are produced in cell coordinates.
template<int D> using Points = std::vector<std::array<Real, D>>;

// An inclusive range of served orders. A range with highest below lowest, such as {1, 0}, stands
// for a family without tables, and checkCache then expects an empty vector.
struct Family { int lowest, highest; };

// The checkers below take a topology as their Case parameter and reach it only through these
// static members: cell and trace give the points expected at a rule index, and eval gives the
// reference values there.
struct LineCase
{
  typedef Line Topology;
  static constexpr int D = 1;
  static constexpr int nCellIdx = QuadratureLine::nOrderIdx;
  // Indexed by the value of BasisFunctionCategory, as checkCache casts the index to that enum. The
  // order in this list must therefore follow the enum, here and in the other cases.
  static constexpr Family families[4] = {{0, 7}, {1, 5}, {0, 4}, {1, 1}};
  // The highest hierarchical order. checkCache counts from order 1 up to it, and 0 means that the
  // topology has no hierarchical tables.
  static constexpr int hierarchical = 7;
  // The number of sign keys stored for each hierarchical order.
  static constexpr int nSigns = 1;
  // A node trace is a single point, so there is nothing to reorder and the orientation map is
  // expected to be empty.
  static constexpr int nSlots = 0;
  // The index i is the last-but-one index of a table, not a polynomial order; getOrderFromIndex
  // turns it into the order that selects the rule. The points keep the rule's own numbering,
  // because records are compared with them position by position.
  static Points<1> cell(int i)
  {
    QuadratureLine q(QuadratureLine::getOrderFromIndex(i));
    Points<1> x(q.nQuadrature());
    for (int n = 0; n < q.nQuadrature(); n++) x[n][0] = q.coordinate(n);
    return x;
  }
  static int nTraceIdx() { return 1; }
  static Points<1> trace(int f, int, int)
  {
    // The orientation and the rule index are ignored: each end of the line is one point, whichever
    // rule is asked for.
    Points<1> x(1);
    TraceToCellRefCoord<Node, TopoD1, Line>::eval(CanonicalTraceToCell(f, 0), x[0][0]);
    return x;
  }
  // The caller must have sized phi and each of the D vectors at d to nBasis(), since the basis
  // writes through raw pointers. The signs are dropped because the line calls take none.
  static void eval(const BasisFunctionLineBase* b, const std::array<int, 2>&, const Real* x,
                   std::vector<Real>& phi, std::vector<Real>* d)
  {
    b->evalBasis(x[0], phi.data(), b->nBasis());
    b->evalBasisDerivative(x[0], d[0].data(), b->nBasis());
  }
};

// Shared by the triangle and the quad, which differ in the cell rule and in the map from an edge
// coordinate to cell coordinates. The derived structs add the served orders and the sign and slot
// counts.
template<class TopologyT, class Rule, class EdgeMap, int NS>
struct AreaCase
{
  typedef TopologyT Topology;
  static constexpr int D = 2;
  static constexpr int nCellIdx = Rule::nOrderIdx;
  static Points<2> cell(int i)
  {
    Rule q(Rule::getOrderFromIndex(i));
    Points<2> x(q.nQuadrature());
    for (int n = 0; n < q.nQuadrature(); n++) q.coordinates(n, x[n][0], x[n][1]);
    return x;
  }
  static int nTraceIdx() { return QuadratureLine::nOrderIdx; }
  // Places the points of the line rule on edge f as seen with the given orientation. Orientation 1
  // reproduces the stored trace records; -1 gives the same points in another sequence, which
  // checkOrientations relies on.
  static Points<2> trace(int f, int orientation, int i)
  {
    QuadratureLine q(QuadratureLine::getOrderFromIndex(i));
    Points<2> x(q.nQuadrature());
    for (int n = 0; n < q.nQuadrature(); n++)
      EdgeMap::eval(CanonicalTraceToCell(f, orientation), q.coordinate(n), x[n][0], x[n][1]);
    return x;
  }
  // A template because the sign key differs by topology, for instance three signs on a triangle
  // and four on a quad.
  template<class Basis, class Signs>
  static void eval(const Basis* b, const Signs& signs, const Real* x, std::vector<Real>& phi, std::vector<Real>* d)
  {
    b->evalBasis(x[0], x[1], signs, phi.data(), b->nBasis());
    b->evalBasisDerivative(x[0], x[1], signs, d[0].data(), d[1].data(), b->nBasis());
  }
};

struct TriangleCase : AreaCase<Triangle, QuadratureArea<Triangle>, TraceToCellRefCoord<Line, TopoD2, Triangle>, 3>
{
  static constexpr Family families[4] = {{0, 7}, {1, 5}, {1, 4}, {1, 2}};
  static constexpr int hierarchical = 7;
  // One table per combination of the three edge signs, 2*2*2 = 8.
  static constexpr int nSigns = 8;
  static constexpr int nSlots = 1;
};

struct QuadCase : AreaCase<Quad, QuadratureArea<Quad>, TraceToCellRefCoord<Line, TopoD2, Quad>, 4>
{
  static constexpr Family families[4] = {{0, 4}, {1, 4}, {1, 1}, {1, 1}};
  static constexpr int hierarchical = 1;
  // Four edge signs give 2*2*2*2 = 16 combinations.
  static constexpr int nSigns = 16;
  static constexpr int nSlots = 1;
};

// The volume counterpart for tetrahedra and hexahedra: face points come from an area rule with two
// coordinates, and FaceMap carries them into the three cell coordinates.
template<class TopologyT, class Rule, class FaceRule, class FaceMap>
struct VolumeCase
{
  typedef TopologyT Topology;
  static constexpr int D = 3;
  static constexpr int nCellIdx = Rule::nOrderIdx;
  static Points<3> cell(int i)
  {
    Rule q(Rule::getOrderFromIndex(i));
    Points<3> x(q.nQuadrature());
    for (int n = 0; n < q.nQuadrature(); n++) q.coordinates(n, x[n][0], x[n][1], x[n][2]);
    return x;
  }
  static int nTraceIdx() { return FaceRule::nOrderIdx; }
  // As for the areas, f and the orientation choose the placement while i alone chooses the rule,
  // so the number of points does not depend on f or on the orientation.
  static Points<3> trace(int f, int orientation, int i)
  {
    FaceRule q(FaceRule::getOrderFromIndex(i));
    Points<3> x(q.nQuadrature());
    for (int n = 0; n < q.nQuadrature(); n++)
    {
      Real s, t;
      q.coordinates(n, s, t);
      FaceMap::eval(CanonicalTraceToCell(f, orientation), s, t, x[n][0], x[n][1], x[n][2]);
    }
    return x;
  }
  template<class Basis, class Signs>
  static void eval(const Basis* b, const Signs& signs, const Real* x, std::vector<Real>& phi, std::vector<Real>* d)
  {
    b->evalBasis(x[0], x[1], x[2], signs, phi.data(), b->nBasis());
    b->evalBasisDerivative(x[0], x[1], x[2], signs, d[0].data(), d[1].data(), d[2].data(), b->nBasis());
  }
};

struct TetCase : VolumeCase<Tet, QuadratureVolume<Tet>, QuadratureArea<Triangle>, TraceToCellRefCoord<Triangle, TopoD3, Tet>>
{
  static constexpr Family families[4] = {{0, 4}, {1, 4}, {1, 4}, {0, 0}};
  static constexpr int hierarchical = 2;
  // Only the all-plus key is stored, unlike the areas, where every sign combination has its own
  // table.
  static constexpr int nSigns = 1;
  // Slots 0 to 2 hold orientations -1 to -3 of a triangular face.
  static constexpr int nSlots = 3;
};

struct HexCase : VolumeCase<Hex, QuadratureVolume<Hex>, QuadratureArea<Quad>, TraceToCellRefCoord<Quad, TopoD3, Hex>>
{
  static constexpr Family families[4] = {{0, 3}, {1, 4}, {1, 4}, {0, 0}};
  static constexpr int hierarchical = 1;
  static constexpr int nSigns = 1;
  // Slots 0 to 3 hold orientations -1 to -4 of a quadrilateral face.
  static constexpr int nSlots = 4;
};

// The one case with four coordinates. Its traces are tetrahedra, so the trace points come from the
// tetrahedron's volume rule.
struct PentatopeCase
{
  typedef Pentatope Topology;
  static constexpr int D = 4;
  static constexpr int nCellIdx = QuadratureSpacetime<Pentatope>::nOrderIdx;
  // Only category 1 has tables, at orders 1 to 4; the other three ranges are empty.
  static constexpr Family families[4] = {{1, 0}, {1, 4}, {1, 0}, {1, 0}};
  static constexpr int hierarchical = 0;
  // Not compared with anything here, because with hierarchical = 0 the loop over hierarchical
  // orders does not run.
  static constexpr int nSigns = 0;
  static constexpr int nSlots = 12;
  static Points<4> cell(int i)
  {
    QuadratureSpacetime<Pentatope> q(QuadratureSpacetime<Pentatope>::getOrderFromIndex(i));
    Points<4> x(q.nQuadrature());
    for (int n = 0; n < q.nQuadrature(); n++) q.coordinates(n, x[n][0], x[n][1], x[n][2], x[n][3]);
    return x;
  }
  static int nTraceIdx() { return QuadratureVolume<Tet>::nOrderIdx; }
  static Points<4> trace(int f, int orientation, int i)
  {
    QuadratureVolume<Tet> q(QuadratureVolume<Tet>::getOrderFromIndex(i));
    Points<4> x(q.nQuadrature());
    for (int n = 0; n < q.nQuadrature(); n++)
    {
      Real s, t, u;
      q.coordinates(n, s, t, u);
      TraceToCellRefCoord<Tet, TopoD4, Pentatope>::eval(CanonicalTraceToCell(f, orientation), s, t, u,
                                                        x[n][0], x[n][1], x[n][2], x[n][3]);
    }
    return x;
  }
  static void eval(const BasisFunctionSpacetimeBase<Pentatope>* b, const Int5& signs, const Real* x,
                   std::vector<Real>& phi, std::vector<Real>* d)
  {
    b->evalBasis(x[0], x[1], x[2], x[3], signs, phi.data(), b->nBasis());
    b->evalBasisDerivative(x[0], x[1], x[2], x[3], signs, d[0].data(), d[1].data(), d[2].data(), d[3].data(),
                           b->nBasis());
  }
};

// Before C++17 a static constexpr array that is indexed at run time needs a definition outside its
// class, or linking can fail. From C++17 on these lines are redundant but allowed.
constexpr Family LineCase::families[4];
constexpr Family TriangleCase::families[4];
constexpr Family QuadCase::families[4];
constexpr Family TetCase::families[4];
constexpr Family HexCase::families[4];
constexpr Family PentatopeCase::families[4];

template<class Case>
const QuadratureCache<typename Case::Topology>& cacheOf() { return QuadratureCache<typename Case::Topology>::cache(); }

// The record equals the basis evaluated directly at x, value for value, and carries x
// and the count.
template<class Case, class Basis, class Signs>
void expectRecord(const BasisPointDerivative<Case::D>& record, const Basis* basis, const Signs& signs,
                  const Real* x, Real tol, const char* where)
{
  // The count is taken from the basis and not from the record, so a record of the wrong length is
  // caught by the size checks before it is indexed.
  const int n = basis->nBasis();
  std::vector<Real> phi(n);
  std::vector<Real> d[Case::D];
  // The sizes must be set before Case::eval, which writes through data() and does not grow the
  // vectors.
  for (auto& v : d) v.resize(n);
  Case::eval(basis, signs, x, phi, d);
  // A failed ASSERT leaves only this function; the caller goes on to the next point.
  ASSERT_EQ(static_cast<int>(record.phi.size()), n) << where;
  EXPECT_EQ(record.size(), n) << where;
  for (int k = 0; k < Case::D; k++)
    EXPECT_NEAR(record.ref[k], x[k], tol) << where << " coordinate " << k;
  for (int i = 0; i < n; i++)
  {
    // The allowance is absolute for values up to 1 in size and relative above that: with tol =
    // 1e-9 a value of 50 may differ by 5e-8. With tol = 0 the two values must be equal.
    EXPECT_NEAR(record.phi[i], phi[i], tol*std::max(1.0, std::fabs(phi[i]))) << where << " function " << i;
    for (int k = 0; k < Case::D; k++)
    {
      ASSERT_EQ(static_cast<int>(record.dphi[k].size()), n) << where;
      EXPECT_NEAR(record.dphi[k][i], d[k][i], tol*std::max(1.0, std::fabs(d[k][i]))) << where << " function " << i;
    }
  }
}

// Every table of one basis: its shape, its record count and every record against
// direct evaluation; returns the number of records.
template<class Case, class Table, class TraceTable, class Basis, class Signs>
long checkTables(const Table& cell, const TraceTable& trace, const Basis* basis, const Signs& signs)
{
  // This function returns a value, so it cannot use the ASSERT macros, which need a void function.
  // The size checks are EXPECTs that let the code run on, and the loops bound their own indices
  // where needed.
  long records = 0;
  // A table is indexed [0][rule][point]; the first index has the single value 0.
  EXPECT_EQ(cell.size(), 1u);
  EXPECT_EQ(static_cast<int>(cell[0].size()), Case::nCellIdx);
  for (int i = 0; i < Case::nCellIdx; i++)
  {
    const Points<Case::D> x = Case::cell(i);
    EXPECT_EQ(cell[0][i].size(), x.size());
    // The second bound keeps the index valid when the size check above has failed. The tolerance
    // of 0 asks for the same bits of arithmetic as a direct evaluation, up to the sign of zero.
    for (std::size_t n = 0; n < x.size() && n < cell[0][i].size(); n++)
      expectRecord<Case>(cell[0][i][n], basis, signs, x[n].data(), 0.0, "cell");
    records += static_cast<long>(cell[0][i].size());
  }
  // The int(...) makes a temporary, so the macro does not bind a reference to the class constant
  // itself.
  EXPECT_EQ(static_cast<int>(trace.size()), int(Case::Topology::NTrace));
  for (int f = 0; f < static_cast<int>(trace.size()); f++)
  {
    EXPECT_EQ(trace[f].size(), 1u);
    EXPECT_EQ(static_cast<int>(trace[f][0].size()), Case::nTraceIdx());
    for (int i = 0; i < Case::nTraceIdx(); i++)
    {
      // Tables are stored for orientation 1 only. The other orientations read the same records
      // through orientationMap, which checkOrientations covers.
      const Points<Case::D> x = Case::trace(f, 1, i);
      EXPECT_EQ(trace[f][0][i].size(), x.size());
      for (std::size_t n = 0; n < x.size() && n < trace[f][0][i].size(); n++)
        expectRecord<Case>(trace[f][0][i][n], basis, signs, x[n].data(), 0.0, "trace");
      records += static_cast<long>(trace[f][0][i].size());
    }
  }
  return records;
}

// Points of every cell rule plus, per trace, the points of every trace rule.
template<class Case>
long recordsPerBasis()
{
  // Counted from the rules and not from the cache, so that it is an independent expectation. Trace
  // 0 stands for all traces, as each uses the same rules.
  long n = 0;
  for (int i = 0; i < Case::nCellIdx; i++) n += static_cast<long>(Case::cell(i).size());
  for (int i = 0; i < Case::nTraceIdx(); i++) n += int(Case::Topology::NTrace)*static_cast<long>(Case::trace(0, 1, i).size());
  return n;
}

// Checks one whole cache: first the shape of each family, then each table against direct
// evaluation, then the same for the hierarchical tables with every stored sign key. The argument
// pins the record count per basis, so a change in the rules themselves is noticed too.
template<class Case>
void checkCache(long expectedPerBasis)
{
  typedef QuadratureCache<typename Case::Topology> Cache;
  typedef typename Cache::BasisBase Base;
  const Cache& cache = cacheOf<Case>();
  EXPECT_EQ(&Cache::cache(), &cache);

  const long perBasis = recordsPerBasis<Case>();
  EXPECT_EQ(perBasis, expectedPerBasis);

  // These sizes are ASSERTs because the loops below index by them.
  ASSERT_EQ(cache.cellBasis.size(), 4u);
  ASSERT_EQ(cache.traceBasis.size(), 4u);
  // The all-plus key, passed for the families whose tables do not depend on signs.
  typename Cache::SignKey plus;
  plus.fill(1);
  for (int c = 0; c < 4; c++)
  {
    const Family& family = Case::families[c];
    // The vectors are indexed by the order itself, so {1, 4} needs 5 entries with entry 0 left
    // empty, while the empty range {1, 0} needs none.
    const std::size_t size = family.highest < family.lowest ? 0 : family.highest + 1;
    ASSERT_EQ(cache.cellBasis[c].size(), size) << "family " << c;
    ASSERT_EQ(cache.traceBasis[c].size(), size) << "family " << c;
    // The bound on size matters for empty families: with {1, 0}, p = 0 is below lowest, but there
    // is no entry 0 to read.
    for (int p = 0; p < family.lowest && p < static_cast<int>(size); p++)
      EXPECT_TRUE(cache.cellBasis[c][p].empty() && cache.traceBasis[c][p].empty()) << "family " << c << " order " << p;
    for (int p = family.lowest; p <= family.highest; p++)
    {
      const Base* basis = Base::getBasisFunction(p, static_cast<BasisFunctionCategory>(c));
      // Addresses are compared, not contents: the lookup must hand out the stored table itself,
      // and two tables with equal values must not be confused.
      EXPECT_EQ(&cache.cellTable(basis, plus), &cache.cellBasis[c][p]);
      EXPECT_EQ(&cache.traceTable(basis, plus), &cache.traceBasis[c][p]);
      EXPECT_EQ(checkTables<Case>(cache.cellBasis[c][p], cache.traceBasis[c][p], basis, plus), perBasis)
        << "family " << c << " order " << p;
    }
  }

  // Entry 0 exists but is unused, so a highest order of 7 gives 8 entries.
  ASSERT_EQ(cache.cellBasisHierarchical.size(), static_cast<std::size_t>(Case::hierarchical == 0 ? 0 : Case::hierarchical + 1));
  ASSERT_EQ(cache.traceBasisHierarchical.size(), cache.cellBasisHierarchical.size());
  for (int p = 1; p <= Case::hierarchical; p++)
  {
    const Base* basis = Base::getBasisFunction(p, BasisFunctionCategory_Hierarchical);
    ASSERT_EQ(static_cast<int>(cache.cellBasisHierarchical[p].size()), Case::nSigns);
    ASSERT_EQ(static_cast<int>(cache.traceBasisHierarchical[p].size()), Case::nSigns);
    // The cell map and the trace map must have the same sign keys; at() throws if the trace map
    // lacks one that the cell map has.
    for (const auto& entry : cache.cellBasisHierarchical[p])
    {
      EXPECT_EQ(&cache.cellTable(basis, entry.first), &entry.second);
      EXPECT_EQ(&cache.traceTable(basis, entry.first), &cache.traceBasisHierarchical[p].at(entry.first));
      // The direct evaluation uses the key's own signs, so a table filed under the wrong key fails
      // here.
      EXPECT_EQ(checkTables<Case>(entry.second, cache.traceBasisHierarchical[p].at(entry.first), basis, entry.first),
                perBasis) << "hierarchical order " << p;
    }
  }

  EXPECT_EQ(static_cast<int>(cache.orientationMap.size()), Case::nSlots);
}

// Each map is a permutation, and the basis at a trace point placed with orientation o,
// on every trace, is the +1 record of the mapped point.
template<class Case, class SlotOf>
void checkOrientations(const int* orientations, int nOrientations, SlotOf slotOf, int category, int order)
{
  // For each orientation o, point n is placed on the trace with o and compared with record map[n]
  // of the stored table. Since expectRecord also compares coordinates, a wrong map fails even
  // where symmetry gives equal basis values.
  typedef QuadratureCache<typename Case::Topology> Cache;
  typedef typename Cache::BasisBase Base;
  const Cache& cache = cacheOf<Case>();
  const Base* basis = Base::getBasisFunction(order, static_cast<BasisFunctionCategory>(category));
  typename Cache::SignKey plus;
  plus.fill(1);
  const typename Cache::TraceBasisTable& table = cache.traceTable(basis, plus);

  for (int k = 0; k < nOrientations; k++)
  {
    const int o = orientations[k];
    const int slot = slotOf(o);
    // Checked before indexing; this is also where a slot function's out-of-range answer, such as
    // 99 from edgeSlot, stops the test.
    ASSERT_LT(slot, static_cast<int>(cache.orientationMap.size()));
    ASSERT_EQ(cache.orientationMap[slot].size(), 1u);
    ASSERT_EQ(static_cast<int>(cache.orientationMap[slot][0].size()), Case::nTraceIdx());
    for (int i = 0; i < Case::nTraceIdx(); i++)
    {
      const std::vector<int>& map = cache.orientationMap[slot][0][i];
      // Sorted, a permutation of n entries reads 0, 1, ..., n-1. A map {0, 2, 2} fails at position
      // 1, where 2 stands instead of 1. An empty map passes this loop and is caught by the size
      // comparison below.
      std::vector<int> sorted(map);
      std::sort(sorted.begin(), sorted.end());
      for (int n = 0; n < static_cast<int>(sorted.size()); n++)
        ASSERT_EQ(sorted[n], n) << "orientation " << o << " order index " << i << " is no permutation";
      for (int f = 0; f < int(Case::Topology::NTrace); f++)
      {
        // The map depends on the orientation and the rule but not on f, so one map has to serve
        // every trace of the cell.
        const Points<Case::D> x = Case::trace(f, o, i);
        ASSERT_EQ(x.size(), map.size());
        for (std::size_t n = 0; n < x.size(); n++)
          expectRecord<Case>(table[f][0][i][map[n]], basis, plus, x[n].data(), 1e-9, "oriented trace");
      }
    }
  }
}

// Edges have one reordered orientation, -1 in slot 0. The value 99 lies beyond any slot count used
// here, so another orientation fails the range check.
int edgeSlot(int o) { return o == -1 ? 0 : 99; }

} // namespace

// First in this file, so that the caches are built here: concurrent first calls get one
// object per topology.
TEST(QuadratureCache, ConcurrentFirstUseBuildsEachCacheOnce)
{
  const int nThreads = 4;
  // Plain addresses, since the six caches are of different types. The outer vector has its full
  // size before any thread starts, and each thread writes only its own row, so no lock is needed.
  std::vector<std::array<const void*, 6>> seen(nThreads);
  std::vector<std::thread> threads;
  // k is captured by value because the loop goes on changing it while the threads run.
  for (int k = 0; k < nThreads; k++)
    threads.emplace_back([k, &seen]()
    {
      // Each thread walks the topologies in a different order.
      std::vector<std::function<void()>> steps = {
        [&] { seen[k][0] = &QuadratureCache<Line>::cache(); },
        [&] { seen[k][1] = &QuadratureCache<Triangle>::cache(); },
        [&] { seen[k][2] = &QuadratureCache<Quad>::cache(); },
        [&] { seen[k][3] = &QuadratureCache<Tet>::cache(); },
        [&] { seen[k][4] = &QuadratureCache<Hex>::cache(); },
        [&] { seen[k][5] = &QuadratureCache<Pentatope>::cache(); },
      };
      // Thread 0 visits 0, 1, ..., 5 and thread 1 visits 1, 2, ..., 5, 0, so first calls to
      // different caches can overlap as well as calls to the same one.
      for (int j = 0; j < 6; j++)
        steps[(j + k) % 6]();
    });
  // All threads must be joined before the rows are compared; the join also makes their writes
  // visible here.
  for (std::thread& t : threads)
    t.join();
  for (int k = 1; k < nThreads; k++)
    EXPECT_EQ(seen[k], seen[0]);
}

TEST(QuadratureCache, OrientationSlots)
{
  // Orientation -1 goes to slot 0 and -4 to slot 3.
  for (int o = -1; o >= -4; o--)
    EXPECT_EQ(QuadCacheVolumeTraceOrientIdx(o), -o - 1);
  // -5 is the first value past the accepted range; 1 is the stored placement itself and has no
  // slot.
  for (int o : {1, 0, -5, 3})
    EXPECT_VARN_TEXT(QuadCacheVolumeTraceOrientIdx(o), DeveloperException,
                     "Developer Error!!!\ninvalid orientation = " + std::to_string(o));
  // The same rule with twelve slots: -12 goes to slot 11.
  for (int o = -1; o >= -12; o--)
    EXPECT_EQ(QuadCacheSpacetimeTraceOrientIdx(o), -o - 1);
  for (int o : {1, 0, -13, 12})
    EXPECT_VARN_TEXT(QuadCacheSpacetimeTraceOrientIdx(o), DeveloperException,
                     "Developer Error!!!\ninvalid orientation = " + std::to_string(o));
}

// Each cache reads the orientation slots of its own faces only: an orientation that the
// slot function accepts but the cache holds no map for (-4 on a tetrahedron, whose
// triangle faces have -1 to -3) is refused like one the function refuses.
TEST(QuadratureCache, OrientationsEachCacheHolds)
{
  // Each reader returns the length of the map at rule index 1, so a successful read is checked by
  // that rule's point count.
  typedef std::function<std::size_t(int)> Read;
  const Read tet = [](int o) { return QuadratureCache<Tet>::cache().orientationMap[QuadCacheVolumeTraceOrientIdx(o)][0][1].size(); };
  const Read hex = [](int o) { return QuadratureCache<Hex>::cache().orientationMap[QuadCacheVolumeTraceOrientIdx(o)][0][1].size(); };
  const Read pentatope = [](int o)
  { return QuadratureCache<Pentatope>::cache().orientationMap[QuadCacheSpacetimeTraceOrientIdx(o)][0][1].size(); };
  // The edge map has the one slot of orientation -1.
  const Read triangle = [](int o) { return QuadratureCache<Triangle>::cache().orientationMap[-o - 1][0][1].size(); };
  // points is the expected map length; 0 marks an orientation that has to be refused.
  struct Case { const char* cache; const Read* read; int orientation; std::size_t points; };
  const Case cases[] = {
    {"Tet", &tet, -1, 3}, {"Tet", &tet, -3, 3}, {"Tet", &tet, 0, 0}, {"Tet", &tet, 2, 0}, {"Tet", &tet, -4, 0},
    {"Tet", &tet, -5, 0}, {"Hex", &hex, -4, 4}, {"Hex", &hex, -5, 0}, {"Hex", &hex, 2, 0},
    {"Pentatope", &pentatope, -12, 4}, {"Pentatope", &pentatope, -13, 0}, {"Triangle", &triangle, -1, 2},
    {"Triangle", &triangle, -2, 0},
  };
  // For the tetrahedron, -4 gives slot 3 while the cache holds slots 0 to 2. The refusal must
  // still name the orientation, -4, and not the slot.
  for (const Case& c : cases)
  {
    if (c.points > 0)
      EXPECT_EQ((*c.read)(c.orientation), c.points) << c.cache << " orientation " << c.orientation;
    else
      EXPECT_VARN_TEXT((*c.read)(c.orientation), DeveloperException,
                       "Developer Error!!!\ninvalid orientation = " + std::to_string(c.orientation));
  }
}

TEST(QuadratureCache, MatchingTolerances)
{
  using namespace QuadratureCacheBuild;
  // A tenth of the closest spacing of the 20-point Gauss-Legendre rule.
  const Real edge = matchTolerance<QuadratureLine, 1>(
    [](const QuadratureLine& q, int n, Real* x) { x[0] = q.coordinate(n); });
  // The closest spacing itself is about 0.01458, ten times this value.
  EXPECT_NEAR(edge, 0.0014578335953590483, 1e-17);
  const Real hexFace = matchTolerance<QuadratureArea<Quad>, 2>(
    [](const QuadratureArea<Quad>& q, int n, Real* x) { q.coordinates(n, x[0], x[1]); });
  // The same number as for the line rule, although the distance is now taken between points with
  // two coordinates.
  EXPECT_NEAR(hexFace, 0.0014578335953590483, 1e-17);
  // A tenth of the closest spacing of the order-30 triangle rule, whose coordinates are
  // decimals of 14 places.
  const Real tetFace = matchTolerance<QuadratureArea<Triangle>, 2>(
    [](const QuadratureArea<Triangle>& q, int n, Real* x) { q.coordinates(n, x[0], x[1]); });
  EXPECT_NEAR(tetFace, 0.0010507841886163885, 1e-15);
}

TEST(QuadratureCache, Line)
{
  // 98 points over all line rules plus one record for each of the two end nodes.
  checkCache<LineCase>(100);
  const QuadratureCache<Line>& cache = QuadratureCache<Line>::cache();
  // Trace 0 is the node at s = 1, trace 1 the node at s = 0.
  const BasisFunctionLineBase* p1 = BasisFunctionLineBase::getBasisFunction(1, BasisFunctionCategory_Lagrange);
  // Category 1 at order 1, the table of p1. The indices that follow are trace, 0, rule and point.
  const auto& nodes = cache.traceBasis[1][1];
  EXPECT_EQ(nodes[0][0][0][0].phi, (std::vector<Real>{0, 1}));
  EXPECT_EQ(nodes[1][0][0][0].phi, (std::vector<Real>{1, 0}));
  // The signs differ from the all-plus key, yet the same table is returned: Lagrange tables are
  // chosen by the basis alone.
  EXPECT_EQ(&cache.cellTable(p1, {{-1, 1}}), &cache.cellBasis[1][1]);
  // The only hierarchical entry serves every element.
  const BasisFunctionLineBase* h3 = BasisFunctionLineBase::getBasisFunction(3, BasisFunctionCategory_Hierarchical);
  EXPECT_EQ(&cache.cellTable(h3, {{-1, 1}}), &cache.cellBasisHierarchical[3].begin()->second);
  // One order-0 Legendre value per record.
  EXPECT_EQ(cache.cellBasis[0][0][0][12].size(), 20u);
  EXPECT_EQ(cache.cellBasis[0][0][0][12][5].phi.size(), 1u);
}

TEST(QuadratureCache, Triangle)
{
  // 383 cell points plus 3 edges with 98 line-rule points each.
  checkCache<TriangleCase>(677);
  const int minusOne[] = {-1};
  checkOrientations<TriangleCase>(minusOne, 1, edgeSlot, BasisFunctionCategory_Lagrange, 3);
  // Reversing an edge reverses the Gauss-Legendre points.
  const QuadratureCache<Triangle>& cache = QuadratureCache<Triangle>::cache();
  for (int i = 0; i < QuadratureLine::nOrderIdx; i++)
  {
    // For a rule of three points the expected map is {2, 1, 0}; a single point maps to itself.
    const std::vector<int>& map = cache.orientationMap[0][0][i];
    for (int j = 0; j < static_cast<int>(map.size()); j++)
      EXPECT_EQ(map[j], static_cast<int>(map.size()) - 1 - j);
  }
  const BasisFunctionAreaBase<Triangle>* h4 =
    BasisFunctionAreaBase<Triangle>::getBasisFunction(4, BasisFunctionCategory_Hierarchical);
  // A sign of 2 matches no stored key, so the lookup has to throw instead of falling back to
  // another table.
  EXPECT_THROW(cache.cellTable(h4, {{1, 2, 1}}), std::out_of_range);
}

TEST(QuadratureCache, Quad)
{
  // 1050 cell points plus 4 edges with 98 each.
  checkCache<QuadCase>(1442);
  const int minusOne[] = {-1};
  checkOrientations<QuadCase>(minusOne, 1, edgeSlot, BasisFunctionCategory_Lagrange, 2);
  const QuadratureCache<Quad>& cache = QuadratureCache<Quad>::cache();
  const BasisFunctionAreaBase<Quad>* h1 = BasisFunctionAreaBase<Quad>::getBasisFunction(1, BasisFunctionCategory_Hierarchical);
  // A mixed key has to select exactly its own entry among the 16.
  EXPECT_EQ(&cache.traceTable(h1, {{1, -1, -1, 1}}), &cache.traceBasisHierarchical[1].at({{1, -1, -1, 1}}));
}

TEST(QuadratureCache, Tetrahedron)
{
  // 930 cell points plus 4 faces with the triangle's 383 each.
  checkCache<TetCase>(2462);
  const int orientations[] = {-1, -2, -3};
  checkOrientations<TetCase>(orientations, 3, QuadCacheVolumeTraceOrientIdx, BasisFunctionCategory_Lagrange, 3);
  // Hierarchical elements read the all-plus tables whatever their face signs.
  const QuadratureCache<Tet>& cache = QuadratureCache<Tet>::cache();
  const BasisFunctionVolumeBase<Tet>* h2 = BasisFunctionVolumeBase<Tet>::getBasisFunction(2, BasisFunctionCategory_Hierarchical);
  EXPECT_EQ(&cache.cellTable(h2, {{-1, 1, -1, 1}}), &cache.cellBasisHierarchical[2].at({{1, 1, 1, 1}}));
}

TEST(QuadratureCache, Hexahedron)
{
  // 14084 cell points plus 6 faces with the quad's 1050 each.
  checkCache<HexCase>(20384);
  const int orientations[] = {-1, -2, -3, -4};
  checkOrientations<HexCase>(orientations, 4, QuadCacheVolumeTraceOrientIdx, BasisFunctionCategory_Legendre, 2);

  const QuadratureCache<Hex>& cache = QuadratureCache<Hex>::cache();
  // The Bernstein classes report order 0; their tables are found by the basis itself.
  const Int6 plus = {{1, 1, 1, 1, 1, 1}};
  // Entry 0 is empty, so a lookup that used the reported order would return an empty table for
  // every one of these bases.
  EXPECT_TRUE(cache.cellBasis[BasisFunctionCategory_Bernstein][0].empty());
  for (int p = 1; p <= 4; p++)
  {
    const BasisFunctionVolumeBase<Hex>* b = BasisFunctionVolumeBase<Hex>::getBasisFunction(p, BasisFunctionCategory_Bernstein);
    EXPECT_EQ(&cache.cellTable(b, plus), &cache.cellBasis[BasisFunctionCategory_Bernstein][p]);
  }

  // Orientation -1 swaps the face coordinates.
  for (int i = 0; i < QuadratureArea<Quad>::nOrderIdx; i++)
  {
    QuadratureArea<Quad> q(QuadratureArea<Quad>::getOrderFromIndex(i));
    // Slot 0 belongs to orientation -1.
    const std::vector<int>& map = cache.orientationMap[0][0][i];
    for (int n = 0; n < q.nQuadrature(); n++)
    {
      Real s, t, sm, tm;
      q.coordinates(n, s, t);
      q.coordinates(map[n], sm, tm);
      EXPECT_NEAR(sm, t, 1e-15);
      EXPECT_NEAR(tm, s, 1e-15);
    }
  }
}

TEST(QuadratureCache, Pentatope)
{
  // 2618 cell points plus 5 traces with the tetrahedron's 930 each.
  checkCache<PentatopeCase>(7268);
  const int orientations[] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12};
  checkOrientations<PentatopeCase>(orientations, 12, QuadCacheSpacetimeTraceOrientIdx, BasisFunctionCategory_Lagrange, 2);

  const QuadratureCache<Pentatope>& cache = QuadratureCache<Pentatope>::cache();
  EXPECT_TRUE(cache.cellBasisHierarchical.empty());
  EXPECT_TRUE(cache.traceBasisHierarchical.empty());
  // A basis the factory does not serve has no tables.
  const BasisFunctionSpacetime<Pentatope, Lagrange, 5> order5;
  const Int5 plus = {{1, 1, 1, 1, 1}};
  // order5 is constructed directly and lies above the highest tabulated order, 4, so the lookup
  // must refuse it.
  EXPECT_VARN_TEXT(cache.cellTable(&order5, plus), DeveloperException,
                   "Developer Error!!!\nthe quadrature cache holds no tables for this basis");
}

TEST(QuadratureCache, RecordsAreValues)
{
  // Each array gets distinct values, dphi[k] being filled with k + 0.5, so that a copy that mixes
  // up the directions is noticed.
  BasisPointDerivative<4> a;
  a.phi = {1, 2, 3};
  for (int k = 0; k < 4; k++) a.dphi[k].assign(3, k + 0.5);

  BasisPointDerivative<4> b;
  b.phi.assign(10, 9.0);
  // Taken before the assignment. b has room for 10 values and receives 3, so the vector need not
  // allocate and the address should stay the same.
  const double* storage = b.phi.data();
  b = a;
  EXPECT_EQ(b.phi, a.phi);
  EXPECT_EQ(b.phi.data(), storage); // the target's storage is reused
  for (int k = 0; k < 4; k++) EXPECT_EQ(b.dphi[k], a.dphi[k]);

  // Moving must carry over phi and every derivative array and leave the source's vectors empty,
  // which is read from b below.
  BasisPointDerivative<4> c(std::move(b));
  EXPECT_EQ(c.phi, a.phi);
  EXPECT_EQ(c.dphi[3], a.dphi[3]);
  EXPECT_TRUE(b.phi.empty());
  EXPECT_TRUE(b.dphi[2].empty());

  // Resizing a vector of records copies them whole.
  std::vector<BasisPointDerivative<4>> records(2, a);
  // Three copies of c are appended, and c holds a's values after the move, so the last record is
  // compared with a.
  records.resize(5, c);
  EXPECT_EQ(records[4].dphi[1], a.dphi[1]);
}
