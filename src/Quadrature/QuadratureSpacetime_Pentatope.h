// Grundmann-Moller quadrature rules on the reference pentatope (the unit 4-simplex),
// generated when a rule is built.
#ifndef VARN_QUADRATURE_QUADRATURESPACETIME_PENTATOPE_H
#define VARN_QUADRATURE_QUADRATURESPACETIME_PENTATOPE_H

#include <iostream>

#include "Quadrature/QuadraturePoint.h"
#include "Quadrature/QuadratureSpacetime.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

template<>
class QuadratureSpacetime<Pentatope>
{
public:
  static const int nOrderIdx = 13;

  explicit QuadratureSpacetime(const int order);
  ~QuadratureSpacetime();
  QuadratureSpacetime(const QuadratureSpacetime&) = delete;
  QuadratureSpacetime& operator=(const QuadratureSpacetime&) = delete;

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
  void coordinates(const int n, Real* stuv) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    stuv[0] = xcoord_[n];
    stuv[1] = ycoord_[n];
    stuv[2] = zcoord_[n];
    stuv[3] = tcoord_[n];
  }

  template<class Real>
  void coordinates(const int n, Real& s, Real& t, Real& u, Real& v) const
  {
    VARN_ASSERT((n >= 0) && (n < nQuad_));
    s = xcoord_[n];
    t = ycoord_[n];
    u = zcoord_[n];
    v = tcoord_[n];
  }

  QuadraturePoint<TopoD4> quadraturePoint(const int n) const;

  void dump(const int indentSize = 0, std::ostream& out = std::cout) const;

private:
  int order_;
  int orderidx_;
  int nQuad_;
  double* weight_;
  double* xcoord_;
  double* ycoord_;
  double* zcoord_;
  double* tcoord_;
};

std::ostream& operator<<(std::ostream& out, const QuadratureSpacetime<Pentatope>& quadrature);

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURESPACETIME_PENTATOPE_H
