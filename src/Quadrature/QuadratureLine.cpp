// Gauss-Legendre rules on [0, 1]: order index, construction from the compiled-in tables and
// debug output.
#include "Quadrature/QuadratureLine.h"

#include <string>

#include "Quadrature/QuadratureLine_Rules.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

const int Orders[QuadratureLine::nOrderIdx] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 39};

} // namespace

int QuadratureLine::getOrderIndex(const int order) { return orderIndexIn(Orders, nOrderIdx, order); }

int QuadratureLine::getOrderFromIndex(const int orderidx) { return orderFromIndexIn(Orders, nOrderIdx, orderidx); }

QuadratureLine::QuadratureLine(const int order) : QuadratureRule<TopoD1>(getOrderIndex(order))
{
  order_ = getOrderFromIndex(orderidx_);
  allocate((order_ + 1) / 2);

  const double* x = QuadratureLineRules::Abscissae[orderidx_];
  const double* w = QuadratureLineRules::Weights[orderidx_];
  for (int n = 0; n < nQuad_; n++)
  {
    coord_[0][n] = (x[n] + 1) * 0.5;
    weight_[n] = w[n] * 0.5;
  }
}

void QuadratureLine::dump(const int indentSize, std::ostream& out) const
{
  out << std::string(indentSize, ' ') << "order = " << order_ << "  total points = " << nQuad_ << std::endl;
  dumpArrays(indentSize, out);
}

std::ostream& operator<<(std::ostream& out, const QuadratureLine& quadrature)
{
  out << "QuadratureLine  order = " << quadrature.order() << " nquad = " << quadrature.nQuadrature() << ": ";
  for (int n = 0; n < quadrature.nQuadrature(); n++)
    out << "(" << quadrature.weight(n) << ", " << quadrature.coordinate(n) << ") ";
  return out;
}

} // namespace VARN
