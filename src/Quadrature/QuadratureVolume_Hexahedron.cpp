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

  QuadratureLine line(order);
  order_ = line.order();
  const int m = line.nQuadrature();
  allocate(m * m * m);

  for (int i = 0; i < m; i++)
    for (int j = 0; j < m; j++)
      for (int l = 0; l < m; l++)
      {
        const int k = (i * m + j) * m + l;
        weight_[k] = (line.weight(l) * line.weight(j)) * line.weight(i);
        coord_[0][k] = line.coordinate(l);
        coord_[1][k] = line.coordinate(j);
        coord_[2][k] = line.coordinate(i);
      }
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
