// Tetrahedron rules: order index, expansion of the orbit tables into points and debug
// output.
#include "Quadrature/QuadratureVolume_Tetrahedron.h"

#include <algorithm>
#include <array>

#include "Quadrature/QuadratureVolume_Tetrahedron_Rules.h"

namespace VARN
{

namespace
{

using namespace QuadratureTetRules;

// The members of an orbit in storage order, each as the indices of its (s, t, u) values
// among the orbit's values v0 to v3.
typedef std::array<int, 3> Member;

struct Members
{
  const Member* member;
  int n;
};

const Member S4Members[1] = {{{0, 0, 0}}};
// a = 0, b = 1; the order-2 rule lists its S31 members in the other direction.
const Member S31Members[4] = {{{0, 0, 1}}, {{0, 1, 0}}, {{1, 0, 0}}, {{0, 0, 0}}};
const Member S31MembersOrder2[4] = {{{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}, {{0, 0, 0}}};
const Member S22Members[6] = {{{0, 1, 1}}, {{1, 0, 1}}, {{1, 1, 0}}, {{0, 1, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
// a = 0, p = 1, q = 2
const Member S211Members[12] = {{{0, 1, 2}}, {{0, 2, 1}}, {{1, 0, 2}}, {{1, 2, 0}}, {{2, 0, 1}}, {{2, 1, 0}},
                                {{0, 0, 2}}, {{0, 2, 0}}, {{2, 0, 0}}, {{0, 0, 1}}, {{0, 1, 0}}, {{1, 0, 0}}};

// g0 to g3: the permutations of the four values in lexicographic order, each point
// taking the last three.
std::array<Member, 24> s1111Members()
{
  std::array<Member, 24> members;
  int perm[4] = {0, 1, 2, 3};
  int k = 0;
  do
    members[k++] = Member{{perm[1], perm[2], perm[3]}};
  while (std::next_permutation(perm, perm + 4));
  return members;
}

Members membersOf(const OrbitKind kind, const int order)
{
  static const std::array<Member, 24> S1111Members = s1111Members();
  switch (kind)
  {
  case S4: return {S4Members, 1};
  case S31: return {order == 2 ? S31MembersOrder2 : S31Members, 4};
  case S22: return {S22Members, 6};
  case S211: return {S211Members, 12};
  case S1111: return {S1111Members.data(), 24};
  }
  return {nullptr, 0};
}

const int Orders[QuadratureVolume<Tet>::nOrderIdx] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

} // namespace

int QuadratureVolume<Tet>::getOrderIndex(const int order) { return orderIndexIn(Orders, nOrderIdx, order); }

int QuadratureVolume<Tet>::getOrderFromIndex(const int orderidx) { return orderFromIndexIn(Orders, nOrderIdx, orderidx); }

QuadratureVolume<Tet>::QuadratureVolume(const int order) : QuadratureRule<TopoD3>(getOrderIndex(order))
{
  static_assert(nOrderIdx == QuadratureTetRules::nRule, "one orbit table per order index");
  const TetOrbit* orbits = Orbits[orderidx_];
  order_ = Orders[orderidx_];
  int nPoints = 0;
  for (int o = 0; o < nOrbit[orderidx_]; o++)
    nPoints += membersOf(orbits[o].kind, order_).n;
  allocate(nPoints);

  int k = 0;
  for (int o = 0; o < nOrbit[orderidx_]; o++)
  {
    const TetOrbit& orbit = orbits[o];
    const double values[4] = {orbit.v0, orbit.v1, orbit.v2, orbit.v3};
    const Members members = membersOf(orbit.kind, order_);
    for (int m = 0; m < members.n; m++, k++)
    {
      weight_[k] = orbit.weight;
      for (int d = 0; d < D; d++) coord_[d][k] = values[members.member[m][d]];
    }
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
