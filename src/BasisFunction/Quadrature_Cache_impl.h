// The construction steps shared by the quadrature caches: point sets of rule classes,
// tabulation of one basis over them, the lookup of a basis's tables, the matching
// tolerance and the two ways of building orientation maps. Included by the unit of each
// topology's cache.
#ifndef VARN_BASISFUNCTION_QUADRATURE_CACHE_IMPL_H
#define VARN_BASISFUNCTION_QUADRATURE_CACHE_IMPL_H

#include "BasisFunction/Quadrature_Cache.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "tools/VARNException.h"

namespace VARN
{

template<class Topology>
const QuadratureCache<Topology>&
QuadratureCache<Topology>::cache()
{
  static const QuadratureCache instance;
  return instance;
}

template<class Topology>
void
QuadratureCache<Topology>::tabulated(const BasisBase* basis, int category, int order)
{
  bases_.push_back(Tabulated{basis, category, order});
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
// Points of every rule of a rule class: [orderidx][n].
template<int D> using PointSet = std::vector<std::vector<Point<D>>>;

// The points of every rule of Rule, read in the rule's own coordinates by
// coords(rule, n, x) and placed by place(x, y) at y.
template<class Rule, int TD, int D, class Coords, class Place>
PointSet<D> rulePoints(Coords coords, Place place)
{
  PointSet<D> set(Rule::nOrderIdx);
  for (int i = 0; i < Rule::nOrderIdx; i++)
  {
    const Rule rule(Rule::getOrderFromIndex(i));
    set[i].resize(rule.nQuadrature());
    for (int n = 0; n < rule.nQuadrature(); n++)
    {
      Real x[TD];
      coords(rule, n, x);
      place(x, set[i][n].data());
    }
  }
  return set;
}

// Evaluates a basis at every point of a set into a cell table; eval(x, record) fills
// the record's arrays, which are sized to nBasis first.
template<int D, class Table, class Eval>
void tabulate(const PointSet<D>& points, int nBasis, Eval eval, Table& table)
{
  table.resize(1);
  table[0].resize(points.size());
  for (std::size_t i = 0; i < points.size(); i++)
  {
    table[0][i].resize(points[i].size());
    for (std::size_t n = 0; n < points[i].size(); n++)
    {
      BasisPointDerivative<D>& record = table[0][i][n];
      record.phi.resize(nBasis);
      for (int k = 0; k < D; k++)
        record.dphi[k].resize(nBasis);
      eval(points[i][n].data(), record);
    }
  }
}

// The cell and trace tables of one basis.
template<int D, class Cache, class Eval>
void tabulateBasis(const PointSet<D>& cell, const std::vector<PointSet<D>>& traces, int nBasis, Eval eval,
                   typename Cache::CellBasisTable& cellTable, typename Cache::TraceBasisTable& traceTable)
{
  tabulate<D>(cell, nBasis, eval, cellTable);
  traceTable.resize(traces.size());
  for (std::size_t f = 0; f < traces.size(); f++)
    tabulate<D>(traces[f], nBasis, eval, traceTable[f]);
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

// One orientation slot by first match: the point R placed with the orientation matches
// point L placed canonically when every cell coordinate differs by less than tol.
// place(x, orientation, y) puts the trace point x on trace 0 of the cell.
template<class Rule, int TD, int D, class Coords, class Place>
std::vector<std::vector<std::vector<int>>> firstMatchSlot(Coords coords, Place place, int orientation, Real tol)
{
  std::vector<std::vector<std::vector<int>>> slot(1);
  slot[0].resize(Rule::nOrderIdx);
  for (int i = 0; i < Rule::nOrderIdx; i++)
  {
    const Rule rule(Rule::getOrderFromIndex(i));
    const int nQuad = rule.nQuadrature();
    std::vector<int>& map = slot[0][i];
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
  return slot;
}

// One orientation slot by nearest point: each L takes the R whose placement lies
// nearest (the first on ties), which must lie within tol. An entry that would be set
// twice, or one left unset, raises DeveloperException rather than leave a map that is no
// permutation.
template<class Rule, int TD, int D, class Coords, class Place>
std::vector<std::vector<std::vector<int>>> nearestMatchSlot(Coords coords, Place place, int orientation, Real tol)
{
  std::vector<std::vector<std::vector<int>>> slot(1);
  slot[0].resize(Rule::nOrderIdx);
  for (int i = 0; i < Rule::nOrderIdx; i++)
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
    std::vector<int>& map = slot[0][i];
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
  return slot;
}

} // namespace QuadratureCacheBuild

template<class Topology>
template<class Eval>
void
QuadratureCache<Topology>::build(const FamilyRange (&families)[4], int highestHierarchical,
                                 const std::vector<SignKey>& signs,
                                 const PointSet& cell, const std::vector<PointSet>& traces, Eval eval)
{
  using namespace QuadratureCacheBuild;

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
      tabulateBasis<D, QuadratureCache>(cell, traces, basis->nBasis(),
        [&](const Real* x, Record& record) { eval(basis, plus, x, record); },
        cellBasis[c][p], traceBasis[c][p]);
      tabulated(basis, c, p);
    }
  }

  cellBasisHierarchical.resize(highestHierarchical + 1);
  traceBasisHierarchical.resize(highestHierarchical + 1);
  for (int p = 1; p <= highestHierarchical; p++)
  {
    const BasisBase* basis = BasisBase::getBasisFunction(p, BasisFunctionCategory_Hierarchical);
    for (const SignKey& key : signs)
    {
      tabulateBasis<D, QuadratureCache>(cell, traces, basis->nBasis(),
        [&](const Real* x, Record& record) { eval(basis, key, x, record); },
        cellBasisHierarchical[p][key], traceBasisHierarchical[p][key]);
    }
    tabulated(basis, BasisFunctionCategory_Hierarchical, p);
  }
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_IMPL_H
