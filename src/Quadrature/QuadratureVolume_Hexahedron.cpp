// Tensor-product rules of the cube, built from the line rule of the same order (s varies
// fastest, u slowest).
#include "Quadrature/QuadratureVolume_Hexahedron.h"

#include "Quadrature/QuadratureLine.h"
#include "tools/VARNException.h"

namespace VARN
{

int QuadratureVolume<Hex>::getOrderIndex(const int order) { return QuadratureLine::getOrderIndex(order); }

int QuadratureVolume<Hex>::getOrderFromIndex(const int orderidx) { return QuadratureLine::getOrderFromIndex(orderidx); }

QuadratureVolume<Hex>::QuadratureVolume(const int order) : QuadratureRule<TopoD3>(QuadratureLine::getOrderIndex(order))
{
  VARN_ASSERT(nOrderIdx == QuadratureLine::nOrderIdx);
  setTensorProduct(order);
}

void QuadratureVolume<Hex>::dump(const int indentSize, std::ostream& out) const
{
  dumpNamed("QuadratureVolume<Hex>", indentSize, out);
}

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Hex>& quadrature)
{
  quadrature.print("QuadratureVolume<Hex>", out);
  return out;
}

} // namespace VARN
