// Points of quadrature rules as they travel into element evaluation: a point of a cell or
// trace rule (or a free point), and a trace-rule point carried into a cell.
#ifndef VARN_QUADRATURE_QUADRATUREPOINT_H
#define VARN_QUADRATURE_QUADRATUREPOINT_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "tools/Real.h"
#include "Quadrature/CanonicalTraceToCell.h"
#include "Topology/Dimension.h"

namespace VARN
{

// kind 0: point n of the rule with order index orderidx (the caches hold its basis
// values); kind 1: a free point evaluated from its coordinates.
template<class TopoDim>
struct QuadraturePoint
{
  static const int D = TopoDim::D;

  QuadraturePoint() : kind(1), n(-1), orderidx(-1)
  {
    for (int d = 0; d < D; d++) ref[d] = -1.0;
  }

  int kind;
  int n;
  int orderidx;
  DLA::VectorS<D, Real> ref;
};

// The single point of a node trace has no coordinates.
template<>
struct QuadraturePoint<TopoD0>
{
  static const int D = 0;

  QuadraturePoint() : kind(1), n(-1), orderidx(-1) {}

  int kind;
  int n;
  int orderidx;
};

// A trace-rule point in the reference coordinates of a cell of dimension TopoDim; n and
// orderidx name the trace rule.
template<class TopoDim>
struct QuadratureCellTracePoint
{
  static const int D = TopoDim::D;

  QuadratureCellTracePoint() : kind(1), n(-1), orderidx(-1)
  {
    for (int d = 0; d < D; d++) ref[d] = -1.0;
  }

  int kind;
  int n;
  int orderidx;
  DLA::VectorS<D, Real> ref;
  CanonicalTraceToCell canonicalTrace;
};

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREPOINT_H
