// Tensor-product rules of the square, built from the line rule of the same order (s
// varies fastest).
#include "Quadrature/QuadratureArea_Quad.h"

#include "Quadrature/QuadratureLine.h"
#include "tools/VARNException.h"

namespace VARN
{

int QuadratureArea<Quad>::getOrderIndex(const int order) { return QuadratureLine::getOrderIndex(order); }

int QuadratureArea<Quad>::getOrderFromIndex(const int orderidx) { return QuadratureLine::getOrderFromIndex(orderidx); }

QuadratureArea<Quad>::QuadratureArea(const int order) : QuadratureRule<TopoD2>(QuadratureLine::getOrderIndex(order))
{
  VARN_ASSERT(nOrderIdx == QuadratureLine::nOrderIdx);
  setTensorProduct(order);
}

void QuadratureArea<Quad>::dump(const int indentSize, std::ostream& out) const
{
  dumpNamed("QuadratureArea<Quad>", indentSize, out);
}

std::ostream& operator<<(std::ostream& out, const QuadratureArea<Quad>& quadrature)
{
  quadrature.print("QuadratureArea<Quad>", out);
  return out;
}

} // namespace VARN
