// Tetrahedron rules: order index, copy of the compiled-in point tables, debug output.
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

#include "Quadrature/QuadratureVolume_Tetrahedron_Rules.h"

namespace VARN
{

namespace
{

using namespace QuadratureTetRules;

struct TetRule
{
  int order;
  const double (*points)[4];
};

const TetRule Rules[QuadratureVolume<Tet>::nOrderIdx] = {
  {1, TetRule01},  {2, TetRule02},  {3, TetRule03},   {5, TetRule05},   {6, TetRule06},   {7, TetRule07},  {8, TetRule08},
  {9, TetRule09},  {10, TetRule10}, {11, TetRule11},  {12, TetRule12},  {13, TetRule13},  {14, TetRule14},
};

} // namespace

int QuadratureVolume<Tet>::getOrderIndex(const int order)
{
  if (order < 0) return 12;
  if (order <= 1) return 0;
  if (order <= 3) return order - 1;
  if (order <= 5) return 3;
  if (order <= 14) return order - 2;
  VARN_DEVELOPER_EXCEPTION("Quadrature order=%d is not available", order);
}

int QuadratureVolume<Tet>::getOrderFromIndex(const int orderidx)
{
  if (orderidx < 0 || orderidx >= nOrderIdx)
    VARN_DEVELOPER_EXCEPTION("Please add orderidx=%d mapping", orderidx);
  return Rules[orderidx].order;
}

QuadratureVolume<Tet>::QuadratureVolume(const int order) : QuadratureRule<TopoD3>(getOrderIndex(order))
{
  const TetRule& rule = Rules[orderidx_];
  order_ = rule.order;
  allocate(TetRulePoints[orderidx_]);

  for (int n = 0; n < nQuad_; n++)
  {
    weight_[n] = rule.points[n][0];
    for (int d = 0; d < D; d++) coord_[d][n] = rule.points[n][d + 1];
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
