// Tetrahedron rules: order index, copy of the compiled-in point tables, debug output.
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

#include "Quadrature/QuadratureVolume_Tetrahedron_Rules.h"

namespace VARN
{

namespace
{

using namespace QuadratureTetRules;

const int Orders[QuadratureVolume<Tet>::nOrderIdx] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

const double (*const Points[QuadratureVolume<Tet>::nOrderIdx])[4] = {
  TetRule01, TetRule02, TetRule03, TetRule05, TetRule06, TetRule07, TetRule08,
  TetRule09, TetRule10, TetRule11, TetRule12, TetRule13, TetRule14,
};

} // namespace

int QuadratureVolume<Tet>::getOrderIndex(const int order) { return orderIndexIn(Orders, nOrderIdx, order); }

int QuadratureVolume<Tet>::getOrderFromIndex(const int orderidx) { return orderFromIndexIn(Orders, nOrderIdx, orderidx); }

QuadratureVolume<Tet>::QuadratureVolume(const int order) : QuadratureRule<TopoD3>(getOrderIndex(order))
{
  const double (*points)[4] = Points[orderidx_];
  order_ = Orders[orderidx_];
  allocate(TetRulePoints[orderidx_]);

  for (int n = 0; n < nQuad_; n++)
  {
    weight_[n] = points[n][0];
    for (int d = 0; d < D; d++) coord_[d][n] = points[n][d + 1];
  }
}

void QuadratureVolume<Tet>::dump(const int indentSize, std::ostream& out) const
{
  dumpNamed("QuadratureVolume<Tet>", indentSize, out);
}

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Tet>& quadrature)
{
  quadrature.print("QuadratureVolume<Tet>", out);
  return out;
}

} // namespace VARN
