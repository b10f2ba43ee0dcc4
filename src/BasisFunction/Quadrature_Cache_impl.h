// The parts shared by the quadrature caches: the layout a topology gives (its rule points
// and the evaluation of its bases), the setting up of the tables, the build of one
// basis's rule table, the lookup of a basis's tables, the matching tolerance and the two
// ways of building an orientation map. Included by the unit of each topology's cache.
#ifndef VARN_BASISFUNCTION_QUADRATURE_CACHE_IMPL_H
#define VARN_BASISFUNCTION_QUADRATURE_CACHE_IMPL_H

#include "BasisFunction/Quadrature_Cache.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <mutex>

#include "tools/VARNException.h"

namespace VARN
{

// What a topology's unit gives its cache. The cell points and trace points are in cell
// coordinates; build(slot, orderidx, map) is the orientation map of slot (orientation
// -slot - 1) for the trace rule of that order index. Called from any thread; the
// implementations keep no state but what they compute once under their own guard.
template<class Topology>
class QuadratureCacheLayout : public QuadratureCacheSource<int>
{
public:
  typedef QuadratureCache<Topology> Cache;
  static const int D = Cache::D;
  typedef std::vector<std::array<Real, D>> Points;

  virtual ~QuadratureCacheLayout() = default;

  virtual int nCellRules() const = 0;
  virtual int nTraceRules() const = 0;
  virtual void cellPoints(int orderidx, Points& x) const = 0;
  virtual void tracePoints(int trace, int orderidx, Points& x) const = 0;
  // Fills the record's arrays, which are sized to the basis's nBasis().
  virtual void evaluate(const typename Cache::BasisBase* basis, const typename Cache::SignKey& signs, const Real* x,
                        typename Cache::Record& record) const = 0;
};

template<class Topology>
class QuadratureCache<Topology>::BasisSource final : public QuadratureCacheSource<Record>
{
public:
  BasisSource(const QuadratureCacheLayout<Topology>& layout, const BasisBase* basis, const SignKey& signs)
    : layout_(layout), basis_(basis), signs_(signs) {}

  void build(int part, int orderidx, std::vector<Record>& records) const override
  {
    typename QuadratureCacheLayout<Topology>::Points x;
    if (part < 0)
      layout_.cellPoints(orderidx, x);
    else
      layout_.tracePoints(part, orderidx, x);
    const int nBasis = basis_->nBasis();
    records.resize(x.size());
    for (std::size_t n = 0; n < x.size(); n++)
    {
      Record& record = records[n];
      record.phi.resize(nBasis);
      for (int k = 0; k < D; k++)
        record.dphi[k].resize(nBasis);
      record.ref = x[n];
      layout_.evaluate(basis_, signs_, x[n].data(), record);
    }
  }

private:
  const QuadratureCacheLayout<Topology>& layout_;
  const BasisBase* basis_;
  SignKey signs_;
};

template<class Topology>
const QuadratureCache<Topology>&
QuadratureCache<Topology>::cache()
{
  static const QuadratureCache instance;
  return instance;
}

template<class Topology>
QuadratureCache<Topology>::~QuadratureCache() = default;

template<class Topology>
void
QuadratureCache<Topology>::setUp(std::unique_ptr<const QuadratureCacheLayout<Topology>> layout,
                                 const FamilyRange (&families)[4], int highestHierarchical,
                                 const std::vector<SignKey>& signs, int nOrientation)
{
  layout_ = std::move(layout);
  const int nCell = layout_->nCellRules();
  const int nTrace = layout_->nTraceRules();
  const auto source = [this](const BasisBase* basis, const SignKey& key)
  {
    sources_.emplace_back(new BasisSource(*layout_, basis, key));
    return sources_.back().get();
  };

  // The other families read no signs.
  SignKey plus;
  plus.fill(1);

  cellBasis.resize(4);
  traceBasis.resize(4);
  for (int c = 0; c < 4; c++)
  {
    const FamilyRange& range = families[c];
    if (range.highest < range.lowest)
      continue;
    cellBasis[c].resize(range.highest + 1);
    traceBasis[c].resize(range.highest + 1);
    for (int p = range.lowest; p <= range.highest; p++)
    {
      const BasisBase* basis = BasisBase::getBasisFunction(p, static_cast<BasisFunctionCategory>(c));
      const BasisSource* s = source(basis, plus);
      cellBasis[c][p] = CellBasisTable(s, -1, nCell);
      traceBasis[c][p] = TraceBasisTable(s, Topology::NTrace, nTrace);
      bases_.push_back(Tabulated{basis, c, p});
    }
  }

  cellBasisHierarchical.resize(highestHierarchical + 1);
  traceBasisHierarchical.resize(highestHierarchical + 1);
  for (int p = 1; p <= highestHierarchical; p++)
  {
    const BasisBase* basis = BasisBase::getBasisFunction(p, BasisFunctionCategory_Hierarchical);
    for (const SignKey& key : signs)
    {
      const BasisSource* s = source(basis, key);
      cellBasisHierarchical[p].emplace(key, CellBasisTable(s, -1, nCell));
      traceBasisHierarchical[p].emplace(key, TraceBasisTable(s, Topology::NTrace, nTrace));
    }
    bases_.push_back(Tabulated{basis, BasisFunctionCategory_Hierarchical, p});
  }

  orientationMap = OrientationTable(layout_.get(), nOrientation, nTrace);
}

template<class Topology>
const typename QuadratureCache<Topology>::Tabulated&
QuadratureCache<Topology>::find(const BasisBase* basis) const
{
  for (const Tabulated& entry : bases_)
    if (entry.basis == basis)
      return entry;
  VARN_DEVELOPER_EXCEPTION("the quadrature cache holds no tables for this basis");
}

namespace QuadratureCacheBuild
{

// The table of a found basis: by family and order, or for a hierarchical basis by order
// and sign combination (the only one, where a single combination is kept).
template<class Entry, class Table, class SignKey>
const Table& tableOf(const Entry& entry, const std::vector<std::vector<Table>>& byFamily,
                     const std::vector<std::map<SignKey, Table>>& hierarchical, const SignKey& signs)
{
  if (entry.category != BasisFunctionCategory_Hierarchical)
    return byFamily[entry.category][entry.order];
  const std::map<SignKey, Table>& bySigns = hierarchical[entry.order];
  return bySigns.size() == 1 ? bySigns.begin()->second : bySigns.at(signs);
}

} // namespace QuadratureCacheBuild

template<class Topology>
const typename QuadratureCache<Topology>::CellBasisTable&
QuadratureCache<Topology>::cellTable(const BasisBase* basis, const SignKey& signs) const
{
  return QuadratureCacheBuild::tableOf(find(basis), cellBasis, cellBasisHierarchical, signs);
}

template<class Topology>
const typename QuadratureCache<Topology>::TraceBasisTable&
QuadratureCache<Topology>::traceTable(const BasisBase* basis, const SignKey& signs) const
{
  return QuadratureCacheBuild::tableOf(find(basis), traceBasis, traceBasisHierarchical, signs);
}

namespace QuadratureCacheBuild
{

template<int D> using Point = std::array<Real, D>;

// The points of the rule with order index i of Rule, read in the rule's own coordinates
// by coords(rule, n, x) and placed by place(x, y) at y.
template<class Rule, int TD, int D, class Coords, class Place>
void rulePoints(int i, Coords coords, Place place, std::vector<Point<D>>& points)
{
  const Rule rule(Rule::getOrderFromIndex(i));
  points.resize(rule.nQuadrature());
  for (int n = 0; n < rule.nQuadrature(); n++)
  {
    Real x[TD];
    coords(rule, n, x);
    place(x, points[n].data());
  }
}

// A tenth of the smallest distance between two points of the rule of the highest order
// index, in the rule's own coordinates.
template<class Rule, int TD, class Coords>
Real matchTolerance(Coords coords)
{
  const Rule rule(Rule::getOrderFromIndex(Rule::nOrderIdx - 1));
  const int n = rule.nQuadrature();
  std::vector<Point<TD>> x(n);
  for (int i = 0; i < n; i++)
    coords(rule, i, x[i].data());
  Real smallest = std::numeric_limits<Real>::max();
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
    {
      if (i == j)
        continue;
      Real d2 = 0;
      for (int k = 0; k < TD; k++)
        d2 += (x[i][k] - x[j][k])*(x[i][k] - x[j][k]);
      smallest = std::min(smallest, std::sqrt(d2));
    }
  return smallest/10;
}

// The matching tolerance of a rule class, computed on first use.
template<class Rule, int TD, class Coords>
class LazyTolerance
{
public:
  explicit LazyTolerance(Coords coords) : coords_(coords) {}
  Real operator()() const
  {
    std::call_once(once_, [this]() { tol_ = matchTolerance<Rule, TD>(coords_); });
    return tol_;
  }

private:
  Coords coords_;
  mutable std::once_flag once_;
  mutable Real tol_ = 0;
};

// The orientation map of one rule by first match: the point R placed with the orientation
// matches point L placed canonically when every cell coordinate differs by less than tol.
// place(x, orientation, y) puts the trace point x on trace 0 of the cell.
template<class Rule, int TD, int D, class Coords, class Place>
void firstMatchMap(int i, Coords coords, Place place, int orientation, Real tol, std::vector<int>& map)
{
  const Rule rule(Rule::getOrderFromIndex(i));
  const int nQuad = rule.nQuadrature();
  map.assign(nQuad, -1);
  for (int L = 0; L < nQuad; L++)
  {
    Real x[TD];
    Real xL[D];
    coords(rule, L, x);
    place(x, +1, xL);
    int R = 0;
    for (; R < nQuad; R++)
    {
      Real xR[D];
      coords(rule, R, x);
      place(x, orientation, xR);
      bool match = true;
      for (int k = 0; k < D; k++)
        match = match && std::fabs(xR[k] - xL[k]) < tol;
      if (!match)
        continue;
      if (map[R] != -1)
      {
        std::cout << "Trying to set orientation map twice! iqaudL = " << L << ", iqaudR = " << R << std::endl;
        VARN_ASSERT(false);
      }
      map[R] = L;
      break;
    }
    if (R == nQuad)
    {
      std::cout << "Failed to fiend orientation quadrature. iqaudL = " << L << ", iqaudR = " << nQuad << std::endl;
      VARN_ASSERT(false);
    }
  }
}

// The orientation map of one rule by nearest point: each L takes the R whose placement
// lies nearest (the first on ties), which must lie within tol. An entry that would be set
// twice, or one left unset, raises DeveloperException rather than leave a map that is no
// permutation.
template<class Rule, int TD, int D, class Coords, class Place>
void nearestMatchMap(int i, Coords coords, Place place, int orientation, Real tol, std::vector<int>& map)
{
  const Rule rule(Rule::getOrderFromIndex(i));
  const int nQuad = rule.nQuadrature();
  std::vector<Point<D>> placed(nQuad);
  for (int R = 0; R < nQuad; R++)
  {
    Real x[TD];
    coords(rule, R, x);
    place(x, orientation, placed[R].data());
  }
  map.assign(nQuad, -1);
  for (int L = 0; L < nQuad; L++)
  {
    Real x[TD];
    Real xL[D];
    coords(rule, L, x);
    place(x, +1, xL);
    int nearest = -1;
    Real best = std::numeric_limits<Real>::max();
    for (int R = 0; R < nQuad; R++)
    {
      Real d2 = 0;
      for (int k = 0; k < D; k++)
        d2 += (placed[R][k] - xL[k])*(placed[R][k] - xL[k]);
      const Real d = std::sqrt(d2);
      if (d < best)
      {
        best = d;
        nearest = R;
      }
    }
    if (best > tol)
      VARN_DEVELOPER_EXCEPTION("did not find matching quadrature point for iquadL = %d!\n", L);
    if (map[nearest] != -1)
      VARN_DEVELOPER_EXCEPTION("quadrature point iquadR = %d matched twice\n", nearest);
    map[nearest] = L;
  }
}

} // namespace QuadratureCacheBuild

} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_IMPL_H
