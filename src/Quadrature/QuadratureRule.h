// What the rule classes of every reference element share: the order and its lookup in
// the rule class's list of orders, the points' weights and coordinates (owned by the rule,
// one vector per coordinate), their records and their text output; then the coordinate
// accessors of each dimension.
#ifndef VARN_QUADRATURE_QUADRATURERULE_H
#define VARN_QUADRATURE_QUADRATURERULE_H

#include <array>
#include <ostream>
#include <vector>

#include "Quadrature/QuadraturePoint.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class TopoDim>
class QuadratureRulePoints
{
public:
  static const int D = TopoDim::D;

  QuadratureRulePoints(const QuadratureRulePoints&) = delete;
  QuadratureRulePoints& operator=(const QuadratureRulePoints&) = delete;

  int order() const { return order_; }
  int nQuadrature() const { return nQuad_; }

  template<class T>
  void weight(const int n, T& w) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    w = weight_[n];
  }

  QuadraturePoint<TopoDim> quadraturePoint(const int n) const;

protected:
  explicit QuadratureRulePoints(const int orderidx);
  ~QuadratureRulePoints() = default;

  // Position in the ascending list of a rule class's orders of the first rule exact to
  // the given order, the last for a negative order; past the last raises
  // DeveloperException "Quadrature order=%d is not available".
  static int orderIndexIn(const int* orders, const int nOrder, const int order);
  // The order at a position of that list; outside it raises DeveloperException
  // "Please add orderidx=%d mapping".
  static int orderFromIndexIn(const int* orders, const int nOrder, const int orderidx);

  template<class T>
  void coordinates(const int n, T* x) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    for (int d = 0; d < D; d++) x[d] = coord_[d][n];
  }

  // Sets nQuad_ and sizes the weights and coordinates to that many points.
  void allocate(const int nQuad);

  // The tensor product of the line rule of the given order (s varies fastest; each
  // weight is multiplied up from its s factor).
  void setTensorProduct(const int order);

  // "<name>: total points = N", then the weights and each coordinate, a line each.
  void dumpNamed(const char* name, const int indentSize, std::ostream& out) const;
  void dumpArrays(const int indentSize, std::ostream& out) const;

  // "<name> N: " and "(w, s, t, ...) " for each point.
  void print(const char* name, std::ostream& out) const;

  int order_;
  int orderidx_;
  int nQuad_;
  std::vector<Real> weight_;
  std::array<std::vector<Real>, D> coord_; // coord_[d][n]: coordinate d of point n
};

extern template class QuadratureRulePoints<TopoD1>;
extern template class QuadratureRulePoints<TopoD2>;
extern template class QuadratureRulePoints<TopoD3>;
extern template class QuadratureRulePoints<TopoD4>;

template<class TopoDim>
class QuadratureRule;

template<>
class QuadratureRule<TopoD1> : public QuadratureRulePoints<TopoD1>
{
public:
  void coordinate(const int n, Real& s) const { coordinates(n, &s); }
  Real coordinate(const int n) const
  {
    Real s;
    coordinates(n, &s);
    return s;
  }
  const Real* coordinateArray() const { return coord_[0].data(); }

protected:
  using QuadratureRulePoints<TopoD1>::QuadratureRulePoints;
};

template<>
class QuadratureRule<TopoD2> : public QuadratureRulePoints<TopoD2>
{
public:
  using QuadratureRulePoints<TopoD2>::coordinates;
  template<class T>
  void coordinates(const int n, T& s, T& t) const
  {
    T st[2];
    coordinates(n, st);
    s = st[0];
    t = st[1];
  }
  DLA::VectorS<2, Real> coordinates(const int n) const
  {
    DLA::VectorS<2, Real> st;
    coordinates(n, &st[0]);
    return st;
  }

protected:
  using QuadratureRulePoints<TopoD2>::QuadratureRulePoints;
};

template<>
class QuadratureRule<TopoD3> : public QuadratureRulePoints<TopoD3>
{
public:
  using QuadratureRulePoints<TopoD3>::coordinates;
  template<class T>
  void coordinates(const int n, T& s, T& t, T& u) const
  {
    T stu[3];
    coordinates(n, stu);
    s = stu[0];
    t = stu[1];
    u = stu[2];
  }

protected:
  using QuadratureRulePoints<TopoD3>::QuadratureRulePoints;
};

template<>
class QuadratureRule<TopoD4> : public QuadratureRulePoints<TopoD4>
{
public:
  using QuadratureRulePoints<TopoD4>::coordinates;
  template<class T>
  void coordinates(const int n, T& s, T& t, T& u, T& v) const
  {
    T stuv[4];
    coordinates(n, stuv);
    s = stuv[0];
    t = stuv[1];
    u = stuv[2];
    v = stuv[3];
  }

protected:
  using QuadratureRulePoints<TopoD4>::QuadratureRulePoints;
};

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURERULE_H
