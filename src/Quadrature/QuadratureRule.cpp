// Storage, point records and text output shared by the rule classes, for the line, area,
// volume and space-time elements.
#include "Quadrature/QuadratureRule.h"

#include <string>

#include "Quadrature/QuadratureLine.h"
#include "Quadrature/QuadratureOutput.h"

namespace VARN
{

// Holds the points behind the rules of each dimension. A derived constructor passes its order
// index here, then sets order_ and calls allocate before writing weights and coordinates, or has
// setTensorProduct do all three. Until then the rule has zero points. The point records and text
// output only read that storage.
template<class TopoDim>
QuadratureRulePoints<TopoDim>::QuadratureRulePoints(const int orderidx)
  : order_(0), orderidx_(orderidx), nQuad_(0)
{
}

template<class TopoDim>
int QuadratureRulePoints<TopoDim>::orderIndexIn(const int* orders, const int nOrder, const int order)
{
  if (order < 0) return nOrder - 1;
  // The first entry not below the request wins: in a list 1, 2, 3, 5 a request for 4 returns index
  // 3, the order-5 rule.
  for (int i = 0; i < nOrder; i++)
    if (order <= orders[i]) return i;
  VARN_DEVELOPER_EXCEPTION("Quadrature order=%d is not available", order);
}

template<class TopoDim>
int QuadratureRulePoints<TopoDim>::orderFromIndexIn(const int* orders, const int nOrder, const int orderidx)
{
  // A negative index is an error here, whereas a negative order in orderIndexIn selects the last
  // rule.
  if (orderidx < 0 || orderidx >= nOrder)
    VARN_DEVELOPER_EXCEPTION("Please add orderidx=%d mapping", orderidx);
  return orders[orderidx];
}

template<class TopoDim>
void QuadratureRulePoints<TopoDim>::allocate(const int nQuad)
{
  nQuad_ = nQuad;
  weight_.assign(nQuad_, 0.0);
  for (int d = 0; d < D; d++) coord_[d].assign(nQuad_, 0.0);
}

template<class TopoDim>
void QuadratureRulePoints<TopoDim>::setTensorProduct(const int order)
{
  const QuadratureLine line(order);
  order_ = line.order();
  const int m = line.nQuadrature();
  int nPoints = 1;
  for (int d = 0; d < D; d++) nPoints *= m;
  allocate(nPoints);

  for (int k = 0; k < nQuad_; k++)
  {
    // Reads k as a base-m number whose digit d picks the line point along coordinate d: with m = 3
    // and D = 2, k = 5 takes point 2 for s and point 1 for t.
    int rest = k;
    for (int d = 0; d < D; d++, rest /= m)
    {
      const int i = rest % m;
      // The s factor is assigned, not multiplied in, because allocate left the weight at 0.
      weight_[k] = d == 0 ? line.weight(i) : weight_[k] * line.weight(i);
      coord_[d][k] = line.coordinate(i);
    }
  }
}

template<class TopoDim>
QuadraturePoint<TopoDim> QuadratureRulePoints<TopoDim>::quadraturePoint(const int n) const
{
  QuadraturePoint<TopoDim> point;
  point.kind = 0;
  point.n = n;
  point.orderidx = orderidx_;
  for (int d = 0; d < D; d++) point.ref[d] = coord_[d][n];
  return point;
}

template<class TopoDim>
void QuadratureRulePoints<TopoDim>::dumpNamed(const char* name, const int indentSize, std::ostream& out) const
{
  out << std::string(indentSize, ' ') << name << ": total points = " << nQuad_ << std::endl;
  dumpArrays(indentSize, out);
}

template<class TopoDim>
void QuadratureRulePoints<TopoDim>::dumpArrays(const int indentSize, std::ostream& out) const
{
  static const char* const labels[4] = {"  xcoords = ", "  ycoords = ", "  zcoords = ", "  tcoords = "};
  const std::string indent(indentSize, ' ');
  QuadratureOutput::dumpArray(out, indent, "  weights = ", weight_.data(), nQuad_);
  for (int d = 0; d < D; d++)
    QuadratureOutput::dumpArray(out, indent, D == 1 ? "  coords = " : labels[d], coord_[d].data(), nQuad_);
}

template<class TopoDim>
void QuadratureRulePoints<TopoDim>::print(const char* name, std::ostream& out) const
{
  out << name << " " << nQuad_ << ": ";
  for (int n = 0; n < nQuad_; n++)
  {
    out << "(" << weight_[n];
    for (int d = 0; d < D; d++) out << ", " << coord_[d][n];
    out << ") ";
  }
}

// The header declares these instantiations extern, so the member definitions above reach other
// sources only through these lines; a further dimension needs an entry in both places.
template class QuadratureRulePoints<TopoD1>;
template class QuadratureRulePoints<TopoD2>;
template class QuadratureRulePoints<TopoD3>;
template class QuadratureRulePoints<TopoD4>;

} // namespace VARN
