// Fully symmetric quadrature rules on the reference tetrahedron with vertices at the
// origin and the three unit points.
#ifndef VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_H
#define VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_H

#include <iostream>

#include "Quadrature/QuadraturePoint.h"
#include "Quadrature/QuadratureVolume.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

template<>
class QuadratureVolume<Tet>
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

  template<class Real>
  void weight(const int n, Real& w) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    w = weight_[n];
  }

  template<class Real>
  void coordinates(const int n, Real& s, Real& t, Real& u) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    s = xcoord_[n];
    t = ycoord_[n];
    u = zcoord_[n];
  }

  template<class Real>
  void coordinates(const int n, Real* stu) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    stu[0] = xcoord_[n];
    stu[1] = ycoord_[n];
    stu[2] = zcoord_[n];
  }

  QuadraturePoint<TopoD3> quadraturePoint(const int n) const;

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

private:
  int order_;
  int orderidx_;
  int nQuad_;
  double* weight_;
  double* xcoord_;
  double* ycoord_;
  double* zcoord_;
};

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Tet>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_H
