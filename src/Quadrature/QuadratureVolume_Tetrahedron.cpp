// Tetrahedron rules: order index, copy of the compiled-in point tables, debug output.
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

#include <string>

#include "Quadrature/QuadratureOutput.h"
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

QuadratureVolume<Tet>::QuadratureVolume(const int order)
  : order_(0), orderidx_(getOrderIndex(order)), nQuad_(0),
    weight_(nullptr), xcoord_(nullptr), ycoord_(nullptr), zcoord_(nullptr)
{
  const TetRule& rule = Rules[orderidx_];
  order_ = rule.order;
  nQuad_ = TetRulePoints[orderidx_];

  weight_ = new double[nQuad_];
  xcoord_ = new double[nQuad_];
  ycoord_ = new double[nQuad_];
  zcoord_ = new double[nQuad_];

  for (int n = 0; n < nQuad_; n++)
  {
    weight_[n] = rule.points[n][0];
    xcoord_[n] = rule.points[n][1];
    ycoord_[n] = rule.points[n][2];
    zcoord_[n] = rule.points[n][3];
  }
}

QuadratureVolume<Tet>::~QuadratureVolume()
{
  delete[] weight_;
  delete[] xcoord_;
  delete[] ycoord_;
  delete[] zcoord_;
}

QuadraturePoint<TopoD3> QuadratureVolume<Tet>::quadraturePoint(const int n) const
{
  QuadraturePoint<TopoD3> point;
  point.kind = 0;
  point.n = n;
  point.orderidx = orderidx_;
  point.ref[0] = xcoord_[n];
  point.ref[1] = ycoord_[n];
  point.ref[2] = zcoord_[n];
  return point;
}

void QuadratureVolume<Tet>::dump(const int indentSize, std::ostream& out) const
{
  const std::string indent(indentSize, ' ');
  out << indent << "QuadratureVolume<Tet>: total points = " << nQuad_ << std::endl;
  QuadratureOutput::dumpArray(out, indent, "  weights = ", weight_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  xcoords = ", xcoord_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  ycoords = ", ycoord_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  zcoords = ", zcoord_, nQuad_);
}

std::ostream& operator<<(std::ostream& out, const QuadratureVolume<Tet>& quadrature)
{
  out << "QuadratureVolume<Tet> " << quadrature.nQuadrature() << ": ";
  for (int n = 0; n < quadrature.nQuadrature(); n++)
  {
    double w, s, t, u;
    quadrature.weight(n, w);
    quadrature.coordinates(n, s, t, u);
    out << "(" << w << ", " << s << ", " << t << ", " << u << ") ";
  }
  return out;
}

} // namespace VARN
