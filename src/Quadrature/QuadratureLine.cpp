// Gauss-Legendre rules on [0, 1]: order index, construction from the compiled-in tables,
// accessors and debug output.
#include "Quadrature/QuadratureLine.h"

#include <string>

#include "Quadrature/QuadratureLine_Rules.h"
#include "tools/VARNException.h"

namespace VARN
{

int QuadratureLine::getOrderIndex(const int order)
{
  if (order < 0) return 12;
  if (order <= 23) return order / 2;
  if (order <= 39) return 12;
  VARN_DEVELOPER_EXCEPTION("Quadrature order=%d is not available", order);
}

int QuadratureLine::getOrderFromIndex(const int orderidx)
{
  if (orderidx >= 0 && orderidx <= 11) return 2 * orderidx + 1;
  if (orderidx == 12) return 39;
  VARN_DEVELOPER_EXCEPTION("Please add orderidx=%d mapping", orderidx);
}

QuadratureLine::QuadratureLine(const int order)
  : order_(0), orderidx_(getOrderIndex(order)), nQuad_(0), weight_(nullptr), xcoord_(nullptr)
{
  order_ = getOrderFromIndex(orderidx_);
  nQuad_ = (order_ + 1) / 2;

  weight_ = new Real[nQuad_];
  xcoord_ = new Real[nQuad_];

  const double* x = QuadratureLineRules::Abscissae[orderidx_];
  const double* w = QuadratureLineRules::Weights[orderidx_];
  for (int n = 0; n < nQuad_; n++)
  {
    xcoord_[n] = (x[n] + 1) * 0.5;
    weight_[n] = w[n] * 0.5;
  }
}

QuadratureLine::~QuadratureLine()
{
  delete[] weight_;
  delete[] xcoord_;
}

void QuadratureLine::weight(const int n, Real& w) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  w = weight_[n];
}

Real QuadratureLine::weight(const int n) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  return weight_[n];
}

void QuadratureLine::coordinate(const int n, Real& s) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  s = xcoord_[n];
}

Real QuadratureLine::coordinate(const int n) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  return xcoord_[n];
}

QuadraturePoint<TopoD1> QuadratureLine::quadraturePoint(const int n) const
{
  QuadraturePoint<TopoD1> point;
  point.kind = 0;
  point.n = n;
  point.orderidx = orderidx_;
  point.ref[0] = xcoord_[n];
  return point;
}

void QuadratureLine::dump(const int indentSize, std::ostream& out) const
{
  const std::string indent(indentSize, ' ');
  out << indent << "order = " << order_ << "  total points = " << nQuad_ << std::endl;
  if (weight_ != nullptr)
  {
    out << indent << "  weights = ";
    for (int n = 0; n < nQuad_; n++) out << weight_[n] << " ";
    out << std::endl;
  }
  if (xcoord_ != nullptr)
  {
    out << indent << "  coords = ";
    for (int n = 0; n < nQuad_; n++) out << xcoord_[n] << " ";
    out << std::endl;
  }
}

std::ostream& operator<<(std::ostream& out, const QuadratureLine& quadrature)
{
  out << "QuadratureLine  order = " << quadrature.order() << " nquad = " << quadrature.nQuadrature() << ": ";
  for (int n = 0; n < quadrature.nQuadrature(); n++)
    out << "(" << quadrature.weight(n) << ", " << quadrature.coordinate(n) << ") ";
  return out;
}

} // namespace VARN
