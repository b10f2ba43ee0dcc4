// Triangle rules: order index, expansion of the orbit tables into points and debug
// output.
#include "Quadrature/QuadratureArea_Triangle.h"

#include "Quadrature/QuadratureArea_Triangle_Rules.h"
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

const int Orders[QuadratureArea<Triangle>::nOrderIdx] = {1, 2, 3, 4, 5, 8, 10, 11, 12, 13, 14, 30};

struct TriangleRule
{
  const TriangleOrbit* orbits;
  int nOrbit; // -1: the generated table's own count
  const int (*twoEqual)[2];
  const int (*general)[2];
};

const TriangleRule Rules[QuadratureArea<Triangle>::nOrderIdx] = {
  {Order1, 1, nullptr, nullptr},
  {Order2, 1, TwoEqualAB_BA_AA, nullptr},
  {Order3, 1, nullptr, GeneralOrder3},
  {Order4, 2, TwoEqualAA_AB_BA, nullptr},
  {Order5, 3, TwoEqualAA_AB_BA, nullptr},
  {Order8, 5, TwoEqualAA_AB_BA, GeneralOrder8},
  {Order10, 7, TwoEqualAB_BA_AA, GeneralOrder10},
  {Order11, 8, TwoEqualAB_BA_AA, GeneralOrder10},
  {Order12, 8, TwoEqualAB_BA_AA, GeneralOrder10},
  {Order13, 9, TwoEqualAB_BA_AA, GeneralOrder10},
  {Order14, 12, TwoEqualAB_BA_AA, GeneralOrder10},
  {Order30, -1, TwoEqualBA_AA_AB, GeneralOrder30},
};

} // namespace

int QuadratureArea<Triangle>::getOrderIndex(const int order) { return orderIndexIn(Orders, nOrderIdx, order); }

int QuadratureArea<Triangle>::getOrderFromIndex(const int orderidx) { return orderFromIndexIn(Orders, nOrderIdx, orderidx); }

QuadratureArea<Triangle>::QuadratureArea(const int order)
  : QuadratureRule<TopoD2>(getOrderIndex(order))
{
  const TriangleRule& rule = Rules[orderidx_];
  const int nOrbit = rule.nOrbit < 0 ? nOrder30 : rule.nOrbit;
  order_ = Orders[orderidx_];
  int nPoints = 0;
  for (int o = 0; o < nOrbit; o++)
    nPoints += rule.orbits[o].kind == Centroid ? 1 : rule.orbits[o].kind == TwoEqual ? 3 : 6;
  allocate(nPoints);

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
      coord_[0][k] = pattern == nullptr ? orbit.v0 : values[pattern[p][0]];
      coord_[1][k] = pattern == nullptr ? orbit.v0 : values[pattern[p][1]];
    }
  }
}

void QuadratureArea<Triangle>::dump(const int indentSize, std::ostream& out) const
{
  dumpNamed("QuadratureArea<Triangle>", indentSize, out);
}

std::ostream& operator<<(std::ostream& out, const QuadratureArea<Triangle>& quadrature)
{
  quadrature.print("QuadratureArea<Triangle>", out);
  return out;
}

} // namespace VARN
