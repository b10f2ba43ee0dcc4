// Triangle rules: order index, expansion of the orbit tables into points, accessors and
// debug output.
#include "Quadrature/QuadratureArea_Triangle.h"

#include <string>

#include "Quadrature/QuadratureArea_Triangle_Rules.h"
#include "Quadrature/QuadratureOutput.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

using namespace QuadratureTriangleRules;

// Point order of an orbit as (s, t) pairs of value indices: two equal A = 0, B = 1;
// general P = 0, Q = 1, R = 2.
const int TwoEqualAB_BA_AA[3][2] = {{0, 1}, {1, 0}, {0, 0}};
const int TwoEqualAA_AB_BA[3][2] = {{0, 0}, {0, 1}, {1, 0}};
const int TwoEqualBA_AA_AB[3][2] = {{1, 0}, {0, 0}, {0, 1}};

const int GeneralOrder3[6][2] = {{1, 2}, {2, 0}, {0, 1}, {1, 0}, {2, 1}, {0, 2}};
const int GeneralOrder8[6][2] = {{1, 2}, {2, 1}, {1, 0}, {0, 1}, {2, 0}, {0, 2}};
const int GeneralOrder10[6][2] = {{1, 2}, {2, 1}, {0, 2}, {2, 0}, {0, 1}, {1, 0}};
const int GeneralOrder30[6][2] = {{1, 2}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 0}};

struct TriangleRule
{
  int order;
  const TriangleOrbit* orbits;
  int nOrbit; // -1: the generated table's own count
  const int (*twoEqual)[2];
  const int (*general)[2];
};

const TriangleRule Rules[QuadratureArea<Triangle>::nOrderIdx] = {
  {1, Order1, 1, nullptr, nullptr},
  {2, Order2, 1, TwoEqualAB_BA_AA, nullptr},
  {3, Order3, 1, nullptr, GeneralOrder3},
  {4, Order4, 2, TwoEqualAA_AB_BA, nullptr},
  {5, Order5, 3, TwoEqualAA_AB_BA, nullptr},
  {8, Order8, 5, TwoEqualAA_AB_BA, GeneralOrder8},
  {10, Order10, 7, TwoEqualAB_BA_AA, GeneralOrder10},
  {11, Order11, 8, TwoEqualAB_BA_AA, GeneralOrder10},
  {12, Order12, 8, TwoEqualAB_BA_AA, GeneralOrder10},
  {13, Order13, 9, TwoEqualAB_BA_AA, GeneralOrder10},
  {14, Order14, 12, TwoEqualAB_BA_AA, GeneralOrder10},
  {30, Order30, -1, TwoEqualBA_AA_AB, GeneralOrder30},
};

} // namespace

int QuadratureArea<Triangle>::getOrderIndex(const int order)
{
  if (order < 0) return 11;
  if (order <= 1) return 0;
  if (order <= 5) return order - 1;
  if (order <= 8) return 5;
  if (order <= 10) return 6;
  if (order <= 14) return order - 4;
  if (order <= 30) return 11;
  VARN_DEVELOPER_EXCEPTION("Quadrature order=%d is not available", order);
}

int QuadratureArea<Triangle>::getOrderFromIndex(const int orderidx)
{
  if (orderidx < 0 || orderidx >= nOrderIdx)
    VARN_DEVELOPER_EXCEPTION("Please add orderidx=%d mapping", orderidx);
  return Rules[orderidx].order;
}

QuadratureArea<Triangle>::QuadratureArea(const int order)
  : order_(0), orderidx_(getOrderIndex(order)), nQuad_(0), weight_(nullptr), xcoord_(nullptr), ycoord_(nullptr)
{
  const TriangleRule& rule = Rules[orderidx_];
  const int nOrbit = rule.nOrbit < 0 ? nOrder30 : rule.nOrbit;
  order_ = rule.order;
  for (int o = 0; o < nOrbit; o++)
    nQuad_ += rule.orbits[o].kind == Centroid ? 1 : rule.orbits[o].kind == TwoEqual ? 3 : 6;

  weight_ = new Real[nQuad_];
  xcoord_ = new Real[nQuad_];
  ycoord_ = new Real[nQuad_];

  int k = 0;
  for (int o = 0; o < nOrbit; o++)
  {
    const TriangleOrbit& orbit = rule.orbits[o];
    const double values[3] = {orbit.v0, orbit.v1, orbit.v2};
    int nPoint = 1;
    const int (*pattern)[2] = nullptr;
    if (orbit.kind == TwoEqual) { nPoint = 3; pattern = rule.twoEqual; }
    if (orbit.kind == General) { nPoint = 6; pattern = rule.general; }
    for (int p = 0; p < nPoint; p++, k++)
    {
      weight_[k] = orbit.weight;
      xcoord_[k] = pattern == nullptr ? orbit.v0 : values[pattern[p][0]];
      ycoord_[k] = pattern == nullptr ? orbit.v0 : values[pattern[p][1]];
    }
  }
}

QuadratureArea<Triangle>::~QuadratureArea()
{
  delete[] weight_;
  delete[] xcoord_;
  delete[] ycoord_;
}

void QuadratureArea<Triangle>::weight(const int n, Real& w) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  w = weight_[n];
}

void QuadratureArea<Triangle>::coordinates(const int n, Real* st) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  st[0] = xcoord_[n];
  st[1] = ycoord_[n];
}

void QuadratureArea<Triangle>::coordinates(const int n, Real& s, Real& t) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  s = xcoord_[n];
  t = ycoord_[n];
}

DLA::VectorS<2, Real> QuadratureArea<Triangle>::coordinates(const int n) const
{
  VARN_ASSERT((n >= 0) && (n < nQuad_));
  DLA::VectorS<2, Real> st;
  st[0] = xcoord_[n];
  st[1] = ycoord_[n];
  return st;
}

QuadraturePoint<TopoD2> QuadratureArea<Triangle>::quadraturePoint(const int n) const
{
  QuadraturePoint<TopoD2> point;
  point.kind = 0;
  point.n = n;
  point.orderidx = orderidx_;
  point.ref[0] = xcoord_[n];
  point.ref[1] = ycoord_[n];
  return point;
}

void QuadratureArea<Triangle>::dump(const int indentSize, std::ostream& out) const
{
  const std::string indent(indentSize, ' ');
  out << indent << "QuadratureArea<Triangle>: total points = " << nQuad_ << std::endl;
  QuadratureOutput::dumpArray(out, indent, "  weights = ", weight_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  xcoords = ", xcoord_, nQuad_);
  QuadratureOutput::dumpArray(out, indent, "  ycoords = ", ycoord_, nQuad_);
}

std::ostream& operator<<(std::ostream& out, const QuadratureArea<Triangle>& quadrature)
{
  out << "QuadratureArea<Triangle> " << quadrature.nQuadrature() << ": ";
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
