// Gauss-Legendre quadrature rules on the reference line [0, 1].
#ifndef VARN_QUADRATURE_QUADRATURELINE_H
#define VARN_QUADRATURE_QUADRATURELINE_H

#include <iostream>

#include "Quadrature/QuadraturePoint.h"

namespace VARN
{

class QuadratureLine
{
public:
  static const int nOrderIdx = 13;

  explicit QuadratureLine(const int order);
  ~QuadratureLine();
  QuadratureLine(const QuadratureLine&) = delete;
  QuadratureLine& operator=(const QuadratureLine&) = delete;

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  int order() const { return order_; }
  int nQuadrature() const { return nQuad_; }

  void weight(const int n, Real& w) const;
  Real weight(const int n) const;
  void coordinate(const int n, Real& s) const;
  Real coordinate(const int n) const;
  const Real* coordinateArray() const { return xcoord_; }

  QuadraturePoint<TopoD1> quadraturePoint(const int n) const;

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

private:
  int order_;
  int orderidx_;
  int nQuad_;
  Real* weight_;
  Real* xcoord_;
};

std::ostream& operator<<(std::ostream& out, const QuadratureLine& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURELINE_H
