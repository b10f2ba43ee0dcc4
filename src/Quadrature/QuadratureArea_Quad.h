// Tensor-product Gauss-Legendre rules on the reference square [0, 1]^2.
#ifndef VARN_QUADRATURE_QUADRATUREAREA_QUAD_H
#define VARN_QUADRATURE_QUADRATUREAREA_QUAD_H

#include <iostream>

#include "Quadrature/QuadratureArea.h"
#include "Quadrature/QuadraturePoint.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class QuadratureArea<Quad>
{
public:
  static const int nOrderIdx = 13;

  explicit QuadratureArea(const int order);
  ~QuadratureArea();
  QuadratureArea(const QuadratureArea&) = delete;
  QuadratureArea& operator=(const QuadratureArea&) = delete;

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  int order() const { return order_; }
  int nQuadrature() const { return nQuad_; }

  void weight(const int n, Real& w) const;
  Real weight(const int n) const;
  void coordinates(const int n, Real* st) const;
  void coordinates(const int n, Real& s, Real& t) const;
  DLA::VectorS<2, Real> coordinates(const int n) const;

  QuadraturePoint<TopoD2> quadraturePoint(const int n) const;

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

private:
  int order_;
  int orderidx_;
  int nQuad_;
  Real* weight_;
  Real* xcoord_;
  Real* ycoord_;
};

std::ostream& operator<<(std::ostream& out, const QuadratureArea<Quad>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREAREA_QUAD_H
