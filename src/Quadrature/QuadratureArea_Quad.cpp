// Tensor-product rules of the square, built from the line rule of the same order (s
// varies fastest).
#include "Quadrature/QuadratureArea_Quad.h"

#include <string>

#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureOutput.h"
#include "tools/VARNException.h"

namespace VARN
{

int QuadratureArea<Quad>::getOrderIndex(const int order) { return QuadratureLine::getOrderIndex(order); }

int QuadratureArea<Quad>::getOrderFromIndex(const int orderidx) { return QuadratureLine::getOrderFromIndex(orderidx); }

QuadratureArea<Quad>::QuadratureArea(const int order)
  : order_(0), orderidx_(QuadratureLine::getOrderIndex(order)), nQuad_(0),
    weight_(nullptr), xcoord_(nullptr), ycoord_(nullptr)
{
  VARN_ASSERT(nOrderIdx == QuadratureLine::nOrderIdx);

  QuadratureLine line(order);
  order_ = line.order();
  const int m = line.nQuadrature();
  nQuad_ = m * m;

  weight_ = new Real[nQuad_];
  xcoord_ = new Real[nQuad_];
  ycoord_ = new Real[nQuad_];

  for (int i = 0; i < m; i++)
    for (int j = 0; j < m; j++)
    {
      const int k = i * m + j;
      weight_[k] = line.weight(j) * line.weight(i);
      xcoord_[k] = line.coordinate(j);
      ycoord_[k] = line.coordinate(i);
    }
}

QuadratureArea<Quad>::~QuadratureArea()
{
  delete[] weight_;
  delete[] xcoord_;
  delete[] ycoord_;
}

void QuadratureArea<Quad>::weight(const int n, Real& w) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  w = weight_[n];
}

Real QuadratureArea<Quad>::weight(const int n) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  return weight_[n];
}

void QuadratureArea<Quad>::coordinates(const int n, Real* st) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  st[0] = xcoord_[n];
  st[1] = ycoord_[n];
}

void QuadratureArea<Quad>::coordinates(const int n, Real& s, Real& t) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  s = xcoord_[n];
  t = ycoord_[n];
}

DLA::VectorS<2, Real> QuadratureArea<Quad>::coordinates(const int n) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  DLA::VectorS<2, Real> st;
  st[0] = xcoord_[n];
  st[1] = ycoord_[n];
  return st;
}

QuadraturePoint<TopoD2> QuadratureArea<Quad>::quadraturePoint(const int n) const
{
  QuadraturePoint<TopoD2> point;
  point.kind = 0;
  point.n = n;
  point.orderidx = orderidx_;
  point.ref[0] = xcoord_[n];
  point.ref[1] = ycoord_[n];
  return point;
}

void QuadratureArea<Quad>::dump(const int indentSize, std::ostream& out) const
{
  const std::string indent(indentSize, ' ');
  out << indent << "QuadratureArea<Quad>: total points = " << nQuad_ << std::endl;
  QuadratureOutput::dumpArray(out, indent, "  weights = ", weight_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  xcoords = ", xcoord_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  ycoords = ", ycoord_, nQuad_);
}

std::ostream& operator<<(std::ostream& out, const QuadratureArea<Quad>& quadrature)
{
  out << "QuadratureArea<Quad> " << quadrature.nQuadrature() << ": ";
  for (int n = 0; n < quadrature.nQuadrature(); n++)
  {
    Real w, s, t;
    quadrature.weight(n, w);
    quadrature.coordinates(n, s, t);
    out << "(" << w << ", " << s << ", " << t << ") ";
  }
  return out;
}

} // namespace VARN
