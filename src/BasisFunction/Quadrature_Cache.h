// Basis values and first derivatives tabulated at the points of every quadrature rule of
// a cell topology and of its trace topology placed on each canonical trace, for every
// basis that the topology's factory serves, together with the maps that carry trace
// points seen under a negative orientation onto the canonically oriented points.
//
// Tables are indexed [kind][orderidx][n] for cells and [trace][kind][orderidx][n] for
// traces; kind 0 is the only cached kind. Hierarchical bases take element signs and are
// tabulated per sign combination; the others by family code and order.
//
// Lifetime and threads: cache() creates a topology's cache on its first call, holding the
// table of every served basis but no records yet. Each (basis, rule) table, and each rule
// of an orientation map, is built when it is first indexed, [kind][orderidx], on whichever
// thread does so (concurrent first reads wait for the one build), and is kept for the life
// of the process: a basis that is never read costs no evaluation and no records. Later
// reads take no lock and allocate nothing; records and tables keep their addresses.
// Record counts and values do not depend on the order in which tables are first read.
//
// Errors: a basis without tables raises DeveloperException; a sign combination without
// tables std::out_of_range; an index outside a table level AssertionException; an
// orientation slot outside the map DeveloperException "invalid orientation = %d". A
// failure while a rule is built (an orientation map that finds no match) is raised by the
// read that builds it.
#ifndef VARN_BASISFUNCTION_QUADRATURE_CACHE_H
#define VARN_BASISFUNCTION_QUADRATURE_CACHE_H

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "BasisFunction/BasisFunctionBase.h"
#include "BasisFunction/Quadrature_Cache_Tables.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

class BasisFunctionLineBase;
template<class Topology> class BasisFunctionAreaBase;
template<class Topology> class BasisFunctionVolumeBase;
template<class Topology> class BasisFunctionSpacetimeBase;

// The basis at one point: the values, then one derivative vector per reference coordinate,
// then the reference coordinates of the point; size() is the number of functions whose
// derivatives it holds.
template<int D>
struct BasisPointDerivative
{
  int size() const { return static_cast<int>(dphi[0].size()); }

  std::vector<double> phi;
  std::vector<double> dphi[D];
  std::array<double, D> ref{};
};

// Dimension, basis base class and sign type of each cached topology.
template<class Topology> struct QuadratureCacheTraits;

template<> struct QuadratureCacheTraits<Line>
{ static const int D = 1; typedef BasisFunctionLineBase BasisBase; typedef std::array<int, 2> SignKey; };
template<> struct QuadratureCacheTraits<Triangle>
{ static const int D = 2; typedef BasisFunctionAreaBase<Triangle> BasisBase; typedef Int3 SignKey; };
template<> struct QuadratureCacheTraits<Quad>
{ static const int D = 2; typedef BasisFunctionAreaBase<Quad> BasisBase; typedef Int4 SignKey; };
template<> struct QuadratureCacheTraits<Tet>
{ static const int D = 3; typedef BasisFunctionVolumeBase<Tet> BasisBase; typedef Int4 SignKey; };
template<> struct QuadratureCacheTraits<Hex>
{ static const int D = 3; typedef BasisFunctionVolumeBase<Hex> BasisBase; typedef Int6 SignKey; };
template<> struct QuadratureCacheTraits<Pentatope>
{ static const int D = 4; typedef BasisFunctionSpacetimeBase<Pentatope> BasisBase; typedef Int5 SignKey; };

// The rule points of a topology and the evaluation of its bases at them; each topology's
// unit gives one (Quadrature_Cache_impl.h).
template<class Topology> class QuadratureCacheLayout;

template<class Topology>
class QuadratureCache
{
public:
  static const int D = QuadratureCacheTraits<Topology>::D;
  typedef typename QuadratureCacheTraits<Topology>::BasisBase BasisBase;
  typedef typename QuadratureCacheTraits<Topology>::SignKey SignKey;

  typedef BasisPointDerivative<D> Record;
  typedef QuadratureCacheTable<Record> CellBasisTable;       // [kind][orderidx][n]
  typedef QuadratureCacheTraceTable<Record> TraceBasisTable; // [trace][kind][orderidx][n]
  typedef QuadratureCacheOrientations OrientationTable;      // [slot][kind][orderidx][n]

  // The process-wide cache of this topology: created on the first call, on whichever
  // thread makes it (concurrent first calls wait for the one construction).
  static const QuadratureCache& cache();

  // Sets up the tables of every served basis; builds none of them.
  QuadratureCache();
  ~QuadratureCache();
  QuadratureCache(const QuadratureCache&) = delete;
  QuadratureCache& operator=(const QuadratureCache&) = delete;

  // Hierarchical tables by order, then by sign combination.
  std::vector<std::map<SignKey, CellBasisTable>> cellBasisHierarchical;
  std::vector<std::map<SignKey, TraceBasisTable>> traceBasisHierarchical;
  // Other families by family code (Legendre, Lagrange, Bernstein, RBS), then by order.
  std::vector<std::vector<CellBasisTable>> cellBasis;
  std::vector<std::vector<TraceBasisTable>> traceBasis;
  // Per negative-orientation slot: point index under that orientation to the index of the
  // coinciding point under orientation +1.
  OrientationTable orientationMap;

  // The tables of a basis this cache holds, found by the basis object itself rather than
  // by its reported order (the hexahedron Bernstein bases all report order 0). signs are
  // the element's edge signs; only hierarchical triangle and quadrilateral bases read them,
  // and a combination without tables raises std::out_of_range. A basis without tables
  // raises DeveloperException.
  const CellBasisTable& cellTable(const BasisBase* basis, const SignKey& signs) const;
  const TraceBasisTable& traceTable(const BasisBase* basis, const SignKey& signs) const;

private:
  // Orders served of a family; none when highest < lowest.
  struct FamilyRange { int lowest; int highest; };

  // Builds the tables of one basis with one sign combination: part -1 the cell table,
  // part f the table of trace f.
  class BasisSource;

  // Sets up the tables of the four families and of the hierarchical orders 1 to
  // highestHierarchical for each sign combination, and nOrientation orientation slots,
  // over the layout's rules.
  void setUp(std::unique_ptr<const QuadratureCacheLayout<Topology>> layout, const FamilyRange (&families)[4],
             int highestHierarchical, const std::vector<SignKey>& signs, int nOrientation);

  struct Tabulated
  {
    const BasisBase* basis;
    int category;
    int order;
  };
  const Tabulated& find(const BasisBase* basis) const;

  std::unique_ptr<const QuadratureCacheLayout<Topology>> layout_;
  std::vector<std::unique_ptr<const BasisSource>> sources_;
  std::vector<Tabulated> bases_;
};

// Slot of the orientation map of a negative face orientation: -1 to -4 for volume faces,
// -1 to -12 for pentatope faces; other values raise DeveloperException "invalid
// orientation = %d". A cache's orientationMap holds the slots of its own faces only (the
// tetrahedron's triangle faces -1 to -3), and reading any other slot raises the same.
int QuadCacheVolumeTraceOrientIdx(const int orientation);
int QuadCacheSpacetimeTraceOrientIdx(const int orientation);

template<> QuadratureCache<Line>::QuadratureCache();
template<> QuadratureCache<Triangle>::QuadratureCache();
template<> QuadratureCache<Quad>::QuadratureCache();
template<> QuadratureCache<Tet>::QuadratureCache();
template<> QuadratureCache<Hex>::QuadratureCache();
template<> QuadratureCache<Pentatope>::QuadratureCache();

extern template class QuadratureCache<Line>;
extern template class QuadratureCache<Triangle>;
extern template class QuadratureCache<Quad>;
extern template class QuadratureCache<Tet>;
extern template class QuadratureCache<Hex>;
extern template class QuadratureCache<Pentatope>;

} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_H
