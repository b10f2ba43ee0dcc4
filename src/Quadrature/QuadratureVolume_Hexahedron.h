// Tensor-product Gauss-Legendre rules on the reference cube [0, 1]^3.
#ifndef VARN_QUADRATURE_QUADRATUREVOLUME_HEXAHEDRON_H
#define VARN_QUADRATURE_QUADRATUREVOLUME_HEXAHEDRON_H

#include <iostream>

#include "Quadrature/QuadraturePoint.h"
#include "Quadrature/QuadratureVolume.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<>
class QuadratureVolume<Hex>
{
public:
  static const int nOrderIdx = 13;

  explicit QuadratureVolume(const int order);
  ~QuadratureVolume();
  QuadratureVolume(const QuadratureVolume&) = delete;
  QuadratureVolume& operator=(const QuadratureVolume&) = delete;

  static int getOrderIndex(const int order);
  static int getOrderFromIndex(const int orderidx);

  int order() const { return order_; }
  int nQuadrature() const { return nQuad_; }

  void weight(const int n, Real& w) const;
  void coordinates(const int n, Real* stu) const;
  void coordinates(const int n, Real& s, Real& t, Real& u) const;

  QuadraturePoint<TopoD3> quadraturePoint(const int n) const;

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

private:
  int order_;
  int orderidx_;
  int nQuad_;
  Real* weight_;
  Real* xcoord_;
  Real* ycoord_;
  Real* zcoord_;
};

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Hex>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREVOLUME_HEXAHEDRON_H
