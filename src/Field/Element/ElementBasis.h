// ElementBasis<TopoDim, Topology>: the basis part of every element. It names the basis
// of one element, its owning rank and its edge or face signs, owns scratch arrays for
// basis values and derivatives, and holds its two selections in the quadrature cache of
// its topology: the basis at the points of every cell rule and at the points of every
// trace rule placed on each canonical trace. This header declares the class template and
// holds what its four forms share (ElementBasisCommon and the table lookups); the forms
// are in ElementLine.h, ElementArea.h, ElementVolume.h and ElementSpacetime.h.
//
// Contract shared by the forms:
// - The basis is a process-wide immutable object and the selected tables belong to the
//   process-wide cache of the topology (QuadratureCache<Topology>::cache()); an element
//   basis points at both and never owns or frees them. The scratch arrays are owned.
// - Tables are found through the cache by the basis object itself (cellTable,
//   traceTable), after construction and whenever the basis, or for a hierarchical area
//   basis the edge signs, change; only a pointer to each table object is kept, and a
//   table is only ever read through operator[].
// - Evaluation is const but writes the scratch arrays when it evaluates the basis (free
//   points, kind 1), so one element basis serves one evaluation at a time. Points of a
//   rule (any other kind) are read from the tables: no basis call and no allocation.
// - A cached trace point carries the orientation of its trace as seen from the cell; the
//   orientations accepted are +1 and those the cache keeps a map for (areas -1, Tet -1 to
//   -3, Hex -1 to -4, Pentatope -1 to -12); any other raises DeveloperException
//   "invalid orientation = %d" before any table is read. Line traces are nodes and carry
//   no orientation.
// - Failures leave the caller's output arrays untouched.
#ifndef VARN_FIELD_ELEMENT_ELEMENTBASIS_H
#define VARN_FIELD_ELEMENT_ELEMENTBASIS_H

#include <type_traits>
#include <utility>
#include <vector>

#include "BasisFunction/BasisFunctionCategory.h"
#include "BasisFunction/Quadrature_Cache.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class TopoDim, class Topology> class ElementBasis;

// The geometry elements read the members of element bases passed to them.
template<class PhysDim, class TopoDim, class Topology> class ElementXField;
template<class PhysDim> class ElementXFieldLineBase;

// The cache of a topology as element bases read it: the table types its lookups return,
// the record of one basis at one point, and how a trace orientation picks its map.
template<class Topology>
struct ElementBasisTables
{
  typedef QuadratureCache<Topology> Cache;
  typedef typename Cache::BasisBase BasisBase;
  typedef typename Cache::SignKey SignKey;
  static const int D = Cache::D;

  typedef typename std::remove_cv<typename std::remove_reference<decltype(
    std::declval<const Cache&>().cellTable(nullptr, std::declval<const SignKey&>()))>::type>::type CellTable;
  typedef typename std::remove_cv<typename std::remove_reference<decltype(
    std::declval<const Cache&>().traceTable(nullptr, std::declval<const SignKey&>()))>::type>::type TraceTable;
  typedef BasisPointDerivative<D> Record;

  static SignKey allPlus()
  {
    SignKey plus;
    plus.fill(1);
    return plus;
  }

  // Selects the tables of a basis: the cell table is stored as soon as it is found, so a
  // failing trace lookup leaves only the trace selection as it was.
  static void select(const BasisBase* basis, const SignKey& signs,
                     const CellTable*& cellCache, const TraceTable*& traceCache)
  {
    const Cache& cache = Cache::cache();
    cellCache = &cache.cellTable(basis, signs);
    traceCache = &cache.traceTable(basis, signs);
  }
};

namespace ElementBasisDetail
{

// Map slot of a negative orientation. Faces of volumes and edges of areas share the
// slot numbering of -1 to -4 (an edge has the single slot of -1); pentatope faces have
// their own. Other values raise "invalid orientation = %d".
inline int orientationSlot(const Triangle*, int orientation) { return QuadCacheVolumeTraceOrientIdx(orientation); }
inline int orientationSlot(const Quad*, int orientation) { return QuadCacheVolumeTraceOrientIdx(orientation); }
inline int orientationSlot(const Tet*, int orientation) { return QuadCacheVolumeTraceOrientIdx(orientation); }
inline int orientationSlot(const Hex*, int orientation) { return QuadCacheVolumeTraceOrientIdx(orientation); }
inline int orientationSlot(const Pentatope*, int orientation) { return QuadCacheSpacetimeTraceOrientIdx(orientation); }

// The number of the point under the canonical orientation of its trace. Line traces
// are the two end nodes and need no renumbering.
template<class Topology, class Point>
int canonicalPointNumber(const Point& point)
{
  if constexpr (std::is_same<Topology, Line>::value)
    return point.n;
  else
  {
    const int orientation = point.canonicalTrace.orientation;
    if (orientation == 1)
      return point.n;
    const auto& maps = QuadratureCache<Topology>::cache().orientationMap;
    const int slot = orientationSlot(static_cast<const Topology*>(nullptr), orientation);
    // The slot numbering admits orientations that a topology's cache keeps no map for.
    if (slot >= static_cast<int>(maps.size()))
      VARN_DEVELOPER_EXCEPTION("invalid orientation = %d", orientation);
    return maps[slot][point.kind][point.orderidx][point.n];
  }
}

} // namespace ElementBasisDetail

// The record of a cell-rule point (kind other than 1) in a cell table.
template<class Topology>
inline const typename ElementBasisTables<Topology>::Record&
getQuadCacheCellPoint(const typename ElementBasisTables<Topology>::CellTable& table,
                      const QuadraturePoint<typename Topology::TopoDim>& point)
{
  return table[point.kind][point.orderidx][point.n];
}

// The record of a cell-trace point (kind other than 1) in a trace table: its canonical
// trace, then kind, order index and the number of the point under the canonical
// orientation of the trace.
template<class Topology>
inline const typename ElementBasisTables<Topology>::Record&
getQuadCacheTracePoint(const typename ElementBasisTables<Topology>::TraceTable& table,
                       const QuadratureCellTracePoint<typename Topology::TopoDim>& point)
{
  const int n = ElementBasisDetail::canonicalPointNumber<Topology>(point);
  return table[point.canonicalTrace.trace][point.kind][point.orderidx][n];
}

namespace ElementBasisDetail
{

// Copies the values of a cached record into the caller's array of nphi entries.
template<int D>
inline void copyValues(const BasisPointDerivative<D>& cache, Real* phi, int nphi)
{
  VARN_ASSERT(nphi == static_cast<int>(cache.phi.size()));
  for (int k = 0; k < nphi; k++)
    phi[k] = cache.phi[k];
}

// The face-signed forms (volumes and pentatopes) read one hierarchical table per order,
// for all signs +1, which holds only up to order 2: a hierarchical basis above it raises
// AssertionException "basis_->order() <= 2" (the parameter keeps the name of the member
// it is handed).
template<class Basis>
inline void checkFaceSignOrder(const Basis* basis_)
{
  if (basis_->category() == BasisFunctionCategory_Hierarchical)
    VARN_ASSERT(basis_->order() <= 2);
}

} // namespace ElementBasisDetail

// What the four forms share: basis, order, count and rank, the scratch array of basis
// values, the selected tables, and the basis values at a point. Derived is the form
// itself (ElementBasis<TopoDim, Topology>); it keeps its own signs and derivative scratch
// arrays, selects its tables, and evaluates free points (kind 1) in
// evalBasisFree(const DLA::VectorS<D, Real>&, Real*, int) with its signs.
template<class Derived, class Topology, class Basis>
class ElementBasisCommon
{
public:
  typedef Basis BasisType;
  typedef ElementBasisTables<Topology> Tables;
  typedef typename Tables::CellTable CellTable;
  typedef typename Tables::TraceTable TraceTable;
  typedef typename Topology::TopoDim TopoDim;

  const BasisType* basis() const { return basis_; }
  int order() const { return order_; }
  int nDOF() const { return nDOF_; }
  int rank() const { return rank_; }
  void setRank(int rank) { rank_ = rank; }

  const CellTable& cellCache() const { return *cellCache_; }
  const TraceTable& traceCache() const { return *traceCache_; }

  // The nphi basis values at the point: evaluated with the element's signs (a line has
  // none) for kind 1, read from the tables for the points of a rule (raising
  // "nphi == static_cast<int>(cache.phi.size())" when the count differs, and
  // "invalid orientation = %d" for a trace orientation without a map).
  void evalBasis(const QuadraturePoint<TopoDim>& point, Real* phi, int nphi) const
  {
    if (point.kind == 1)
      return static_cast<const Derived&>(*this).evalBasisFree(point.ref, phi, nphi);
    ElementBasisDetail::copyValues(getQuadCacheCellPoint<Topology>(*cellCache_, point), phi, nphi);
  }
  void evalBasis(const QuadratureCellTracePoint<TopoDim>& point, Real* phi, int nphi) const
  {
    if (point.kind == 1)
      return static_cast<const Derived&>(*this).evalBasisFree(point.ref, phi, nphi);
    ElementBasisDetail::copyValues(getQuadCacheTracePoint<Topology>(*traceCache_, point), phi, nphi);
  }

protected:
  // Rank -1, the basis's order and count, a value scratch array of nDOF() entries; the
  // form selects the tables.
  explicit ElementBasisCommon(const BasisType* basis)
    : rank_(-1), order_(basis->order()), nDOF_(basis->nBasis()), basis_(basis), phi_(nDOF_),
      cellCache_(nullptr), traceCache_(nullptr)
  {
  }
  ElementBasisCommon(const ElementBasisCommon&) = default;
  ElementBasisCommon& operator=(const ElementBasisCommon&) = default;
  ~ElementBasisCommon() = default;

  // The basis values at a point, for the element and geometry forms: evaluated into the
  // value scratch array for kind 1, read in place from the tables otherwise.
  const Real* pointValues(const QuadraturePoint<TopoDim>& point) const
  {
    if (point.kind == 1)
      return freeValues(point.ref);
    return getQuadCacheCellPoint<Topology>(*cellCache_, point).phi.data();
  }
  const Real* pointValues(const QuadratureCellTracePoint<TopoDim>& point) const
  {
    if (point.kind == 1)
      return freeValues(point.ref);
    return getQuadCacheTracePoint<Topology>(*traceCache_, point).phi.data();
  }
  const Real* freeValues(const DLA::VectorS<TopoDim::D, Real>& s) const
  {
    static_cast<const Derived&>(*this).evalBasisFree(s, phi_.data(), nDOF_);
    return phi_.data();
  }

  // Selects the tables of the current basis under the given signs.
  void selectTables(const typename Tables::SignKey& signs)
  {
    Tables::select(basis_, signs, cellCache_, traceCache_);
  }

  int rank_;
  int order_;
  int nDOF_;
  const BasisType* basis_;
  // Scratch of const evaluations: the basis values.
  mutable std::vector<Real> phi_;
  const CellTable* cellCache_;
  const TraceTable* traceCache_;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_ELEMENTBASIS_H
