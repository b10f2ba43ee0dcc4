// What the rule classes of every reference element share: the order, its index, the
// points' weights and coordinates, their records and their text output.
#ifndef VARN_QUADRATURE_QUADRATURERULE_H
#define VARN_QUADRATURE_QUADRATURERULE_H

#include <ostream>

#include "Quadrature/QuadraturePoint.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class TopoDim>
class QuadratureRule
{
public:
  static const int D = TopoDim::D;

  QuadratureRule(const QuadratureRule&) = delete;
  QuadratureRule& operator=(const QuadratureRule&) = delete;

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
  explicit QuadratureRule(const int orderidx);
  ~QuadratureRule();

  template<class T>
  void coordinates(const int n, T* x) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    for (int d = 0; d < D; d++) x[d] = coord_[d][n];
  }

  // Sets nQuad_ and allocates the weights and coordinates of that many points.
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
  Real* weight_;
  Real* coord_[D];
};

// Position in an ascending list of rule orders of the first rule exact to the given
// order; the last for a negative order, -1 past the last.
int quadratureOrderIndex(const int* orders, const int nOrder, const int order);

extern template class QuadratureRule<TopoD1>;
extern template class QuadratureRule<TopoD2>;
extern template class QuadratureRule<TopoD3>;
extern template class QuadratureRule<TopoD4>;

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURERULE_H
