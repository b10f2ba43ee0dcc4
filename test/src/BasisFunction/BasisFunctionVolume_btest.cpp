// The tetrahedron and hexahedron bases: one parametrised suite over every volume class
// (identity of the three ways in, the count table and the dump, the length checks,
// derivatives against finite differences, independence of the face signs, and the
// family's defining property).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "BasisFunctionTestTools.h"

using namespace VARN;

namespace
{

// What a class does when asked for second derivatives. Exact computes them; RaisesAfterCheck first
// asserts the length and then raises, so a wrong length gives the assertion; RaisesAlways raises
// the same error whatever the length is.
enum Hessian { Exact, RaisesAfterCheck, RaisesAlways };

// One row of expectations for one basis class. The tests take everything they compare against from
// here, so adding a class means adding a row, not a test.
struct VolumeClass
{
  const char* name;
  // Selects which of the two getters is set; the other is null and must not be called.
  bool hex;
  const BasisFunctionVolumeBase<Tet>* (*tetGetter)();
  const BasisFunctionVolumeBase<Hex>* (*hexGetter)();
  const void* pointer;        // the static basis pointer, read after load
  BasisFunctionCategory category;
  // The order used to ask the factory, which can differ from the order the object reports. The
  // hexahedron Bernstein classes are requested with 1 to 4 but all report order 0 and a single
  // function.
  int factoryOrder;
  // The four entity counts must add up to nBasis; tetrahedron Lagrange order 4 has 4 + 18 + 12 + 1
  // = 35.
  int order, nBasis, nNode, nEdge, nFace, nCell;
  // The conditions are compared as text in the assertion message, so their spacing matters: some
  // classes spell it "nphi==10" and others "nphi == 10".
  const char* valuesCondition;
  const char* firstCondition;
  // Null for the RaisesAlways rows, which have no length assertion to match.
  const char* secondCondition;
  Hessian hessian;
  // The message raised in place of second derivatives, null for the Exact rows.
  const char* hessianText;
};

// Wraps singleton() in a plain function whose address fits the table's getter field, so no basis
// is fetched until a test calls it.
template<class Category, int Order>
const BasisFunctionVolumeBase<Tet>* tet() { return BasisFunctionVolume<Tet, Category, Order>::singleton(); }
template<class Category, int Order>
const BasisFunctionVolumeBase<Hex>* hex() { return BasisFunctionVolume<Hex, Category, Order>::singleton(); }

typedef BasisFunctionVolumeBase<Tet> T;
typedef BasisFunctionVolumeBase<Hex> X;
const BasisFunctionCategory H = BasisFunctionCategory_Hierarchical;
const BasisFunctionCategory L = BasisFunctionCategory_Legendre;
const BasisFunctionCategory G = BasisFunctionCategory_Lagrange;
const BasisFunctionCategory Z = BasisFunctionCategory_Bernstein;
const BasisFunctionCategory R = BasisFunctionCategory_RBS;

const char* const hexHessian = "Hessian Not implemented for Hex Yet";

// The pointers are read through their addresses, so the table can be built before load.
const VolumeClass volumeClasses[] = {
  {"TetHierarchicalP1", false, tet<Hierarchical, 1>, nullptr, &T::HierarchicalP1, H, 1, 1, 4, 4, 0, 0, 0, "nphi == 4", "nphi == 4", "nphi == 4", Exact, nullptr},
  {"TetHierarchicalP2", false, tet<Hierarchical, 2>, nullptr, &T::HierarchicalP2, H, 2, 2, 10, 4, 6, 0, 0, "nphi == 10", "nphi == 10", "nphi == 10", Exact, nullptr},
  {"TetLegendreP0", false, tet<Legendre, 0>, nullptr, &T::LegendreP0, L, 0, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi == 1", Exact, nullptr},
  {"TetLegendreP1", false, tet<Legendre, 1>, nullptr, &T::LegendreP1, L, 1, 1, 4, 0, 0, 0, 4, "nphi == 4", "nphi == 4", "nphi == 4", RaisesAfterCheck, "BasisFunctionVolume<Tet,Legendre,1> - Hessians not implemented yet."},
  {"TetLegendreP2", false, tet<Legendre, 2>, nullptr, &T::LegendreP2, L, 2, 2, 10, 0, 0, 0, 10, "nphi == 10", "nphi == 10", "nphi == 10", RaisesAfterCheck, "BasisFunctionVolume<Tet,Legendre,2> - Hessians not implemented yet."},
  {"TetLegendreP3", false, tet<Legendre, 3>, nullptr, &T::LegendreP3, L, 3, 3, 20, 0, 0, 0, 20, "nphi == 20", "nphi == 20", "nphi == 20", RaisesAfterCheck, "BasisFunctionVolume<Tet,Legendre,3> - Hessians not implemented yet."},
  {"TetLegendreP4", false, tet<Legendre, 4>, nullptr, &T::LegendreP4, L, 4, 4, 35, 0, 0, 0, 35, "nphi == 35", "nphi == 35", "nphi == 35", RaisesAfterCheck, "BasisFunctionVolume<Tet,Legendre,4> - Hessians not implemented yet."},
  {"TetLagrangeP1", false, tet<Lagrange, 1>, nullptr, &T::LagrangeP1, G, 1, 1, 4, 4, 0, 0, 0, "nphi == 4", "nphi == 4", "nphi == 4", Exact, nullptr},
  {"TetLagrangeP2", false, tet<Lagrange, 2>, nullptr, &T::LagrangeP2, G, 2, 2, 10, 4, 6, 0, 0, "nphi==10", "nphi==10", "nphi==10", Exact, nullptr},
  {"TetLagrangeP3", false, tet<Lagrange, 3>, nullptr, &T::LagrangeP3, G, 3, 3, 20, 4, 12, 4, 0, "nphi==20", "nphi==20", "nphi==20", Exact, nullptr},
  {"TetLagrangeP4", false, tet<Lagrange, 4>, nullptr, &T::LagrangeP4, G, 4, 4, 35, 4, 18, 12, 1, "nphi==35", "nphi==35", "nphi==35", Exact, nullptr},
  {"TetBernsteinP1", false, tet<Bernstein, 1>, nullptr, &T::BernsteinP1, Z, 1, 1, 4, 4, 0, 0, 0, "nphi == 4", "nphi == 4", "nphi == 4", Exact, nullptr},
  {"TetBernsteinP2", false, tet<Bernstein, 2>, nullptr, &T::BernsteinP2, Z, 2, 2, 10, 4, 6, 0, 0, "nphi == 10", "nphi == 10", "nphi == 10", Exact, nullptr},
  {"TetBernsteinP3", false, tet<Bernstein, 3>, nullptr, &T::BernsteinP3, Z, 3, 3, 20, 4, 12, 4, 0, "nphi == 20", "nphi == 20", "nphi == 20", Exact, nullptr},
  {"TetBernsteinP4", false, tet<Bernstein, 4>, nullptr, &T::BernsteinP4, Z, 4, 4, 35, 4, 18, 12, 1, "nphi == 35", "nphi == 35", "nphi == 35", Exact, nullptr},
  {"TetRBSP0", false, tet<RBS, 0>, nullptr, &T::RBSP0, R, 0, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi == 1", Exact, nullptr},

  {"HexHierarchicalP1", true, nullptr, hex<Hierarchical, 1>, &X::HierarchicalP1, H, 1, 1, 8, 8, 0, 0, 0, "nphi == 8", "nphi == 8", nullptr, RaisesAlways, hexHessian},
  {"HexLegendreP0", true, nullptr, hex<Legendre, 0>, &X::LegendreP0, L, 0, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi==1", Exact, nullptr},
  {"HexLegendreP1", true, nullptr, hex<Legendre, 1>, &X::LegendreP1, L, 1, 1, 8, 0, 0, 0, 8, "nphi == 8", "nphi == 8", "nphi == 8", Exact, nullptr},
  {"HexLegendreP2", true, nullptr, hex<Legendre, 2>, &X::LegendreP2, L, 2, 2, 27, 0, 0, 0, 27, "nphi == 27", "nphi == 27", "nphi == 27", Exact, nullptr},
  {"HexLegendreP3", true, nullptr, hex<Legendre, 3>, &X::LegendreP3, L, 3, 3, 64, 0, 0, 0, 64, "nphi == 64", "nphi == 64", "nphi == 64", Exact, nullptr},
  {"HexLagrangeP1", true, nullptr, hex<Lagrange, 1>, &X::LagrangeP1, G, 1, 1, 8, 8, 0, 0, 0, "nphi == 8", "nphi == 8", nullptr, RaisesAlways, hexHessian},
  {"HexLagrangeP2", true, nullptr, hex<Lagrange, 2>, &X::LagrangeP2, G, 2, 2, 27, 8, 12, 6, 1, "nphi == 27", "nphi == 27", nullptr, RaisesAlways, hexHessian},
  {"HexLagrangeP3", true, nullptr, hex<Lagrange, 3>, &X::LagrangeP3, G, 3, 3, 64, 8, 24, 24, 8, "nphi == 64", "nphi == 64", nullptr, RaisesAlways, hexHessian},
  {"HexLagrangeP4", true, nullptr, hex<Lagrange, 4>, &X::LagrangeP4, G, 4, 4, 125, 8, 36, 54, 27, "nphi == 125", "nphi == 125", nullptr, RaisesAlways, hexHessian},
  {"HexBernsteinP1", true, nullptr, hex<Bernstein, 1>, &X::BernsteinP1, Z, 1, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi==1", Exact, nullptr},
  {"HexBernsteinP2", true, nullptr, hex<Bernstein, 2>, &X::BernsteinP2, Z, 2, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi==1", Exact, nullptr},
  {"HexBernsteinP3", true, nullptr, hex<Bernstein, 3>, &X::BernsteinP3, Z, 3, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi==1", Exact, nullptr},
  {"HexBernsteinP4", true, nullptr, hex<Bernstein, 4>, &X::BernsteinP4, Z, 4, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi==1", Exact, nullptr},
  {"HexRBSP0", true, nullptr, hex<RBS, 0>, &X::RBSP0, R, 0, 0, 1, 0, 0, 0, 1, "nphi == 1", "nphi == 1", "nphi==1", Exact, nullptr},
};

// Uniform access to a tetrahedron or hexahedron basis. Sign pattern 0 gives every face +1,
// pattern 1 alternates -1 and +1.
struct Volume
{
  // Exactly one of the two pointers is set, and each method branches on tet. The objects are
  // singletons and are not owned or deleted here.
  const BasisFunctionVolumeBase<Tet>* tet;
  const BasisFunctionVolumeBase<Hex>* hex;

  explicit Volume(const VolumeClass& c)
    : tet(c.hex ? nullptr : c.tetGetter()), hex(c.hex ? c.hexGetter() : nullptr) {}
  // Wraps bases that were already looked up; the caller passes null for the topology that is not
  // meant. FamilyPropertyHolds uses it to reach the next Legendre order.
  Volume(const BasisFunctionVolumeBase<Tet>* t, const BasisFunctionVolumeBase<Hex>* x) : tet(t), hex(x) {}

  // Both casts are needed because the two pointer types are unrelated, and the conditional
  // operator needs one common type.
  const BasisFunctionBase* base() const
  { return tet ? static_cast<const BasisFunctionBase*>(tet) : static_cast<const BasisFunctionBase*>(hex); }
  int nBasis() const { return base()->nBasis(); }

  static Int4 tetSigns(int pattern) { return pattern ? Int4{{-1, 1, -1, 1}} : Int4{{1, 1, 1, 1}}; }
  static Int6 hexSigns(int pattern) { return pattern ? Int6{{-1, 1, -1, 1, -1, 1}} : Int6{{1, 1, 1, 1, 1, 1}}; }

  // The length is handed through unchanged instead of being taken from nBasis(), so a test can
  // pass a wrong one on purpose.
  void values(Real s, Real t, Real u, Real* phi, int n, int pattern = 0) const
  {
    if (tet) tet->evalBasis(s, t, u, tetSigns(pattern), phi, n);
    else hex->evalBasis(s, t, u, hexSigns(pattern), phi, n);
  }
  // The array parameter is really a pointer to pointers, so callers may pass their six-entry
  // array; only the first three are read.
  void first(Real s, Real t, Real u, Real* d[3], int n, int pattern = 0) const
  {
    if (tet) tet->evalBasisDerivative(s, t, u, tetSigns(pattern), d[0], d[1], d[2], n);
    else hex->evalBasisDerivative(s, t, u, hexSigns(pattern), d[0], d[1], d[2], n);
  }
  // The six arrays follow the order ss, st, tt, su, tu, uu, which the pair table in the finite
  // difference test relies on.
  void second(Real s, Real t, Real u, Real* d[6], int n, int pattern = 0) const
  {
    if (tet) tet->evalBasisHessianDerivative(s, t, u, tetSigns(pattern), d[0], d[1], d[2], d[3], d[4], d[5], n);
    else hex->evalBasisHessianDerivative(s, t, u, hexSigns(pattern), d[0], d[1], d[2], d[3], d[4], d[5], n);
  }

  // All outputs at one point, one vector per array: the values, or three first or six
  // second derivative arrays.
  std::vector<std::vector<Real>> eval(int level, Real s, Real t, Real u, int pattern = 0) const
  {
    // Here the length is always the right one, so eval raises only for a basis without second
    // derivatives at level 2. Callers limit the level to avoid that.
    const int n = nBasis();
    std::vector<std::vector<Real>> out(level == 0 ? 1 : level == 1 ? 3 : 6, std::vector<Real>(n));
    Real* d[6];
    // Only as many pointers are set as there are output arrays. The rest stay unset, which is
    // harmless because level 0 uses one and level 1 uses three.
    for (std::size_t k = 0; k < out.size(); k++) d[k] = out[k].data();
    if (level == 0) values(s, t, u, d[0], n, pattern);
    else if (level == 1) first(s, t, u, d, n, pattern);
    else second(s, t, u, d, n, pattern);
    return out;
  }
};

// Points inside, on the boundary of and outside both reference elements.
const Real points[][3] = {
  {0.2, 0.3, 0.1}, {0.05, 0.6, 0.25}, {0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.3, -0.4, 0.7}};

using VARNTest::gaussRule;

// A rule on the reference element whose weights sum to 1: tensor Gauss on the cube, and
// on the tetrahedron the collapsed map s = a, t = (1 - a) b, u = (1 - a)(1 - b) c with
// its Jacobian (1 - a)^2 (1 - b) folded into the weights.
void elementRule(bool hex, int n, std::vector<std::array<Real, 3>>& x, std::vector<Real>& w)
{
  // The one-dimensional rule has its points in [0, 1] and is used once per direction, giving n*n*n
  // points. The output vectors are cleared first, so their earlier content does not matter.
  std::vector<Real> g, gw;
  gaussRule(n, g, gw);
  x.clear();
  w.clear();
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      for (int k = 0; k < n; k++)
      {
        if (hex)
        {
          x.push_back({{g[i], g[j], g[k]}});
          w.push_back(gw[i]*gw[j]*gw[k]);
        }
        else
        {
          const Real a = g[i], b = g[j], c = g[k];
          x.push_back({{a, (1 - a)*b, (1 - a)*(1 - b)*c}});
          // The factor 6 undoes the tetrahedron's volume of 1/6: the integral of (1 - a)^2 is 1/3
          // and that of (1 - b) is 1/2, so 6 * 1/3 * 1/2 = 1. Integrals therefore come out as
          // means over the element.
          w.push_back(6*gw[i]*gw[j]*gw[k]*(1 - a)*(1 - a)*(1 - b));
        }
      }
}

Real maxAbs(const std::vector<std::vector<Real>>& v)
{
  // Starting from 1 keeps a tolerance scaled by the result from shrinking below its absolute size.
  // Values up to 0.3 give 1, whereas a largest entry of -250 gives 250.
  Real m = 1;
  for (const std::vector<Real>& a : v)
    for (Real x : a)
      m = std::max(m, std::fabs(x));
  return m;
}

class VolumeBasis : public testing::TestWithParam<VolumeClass>
{
};

// GoogleTest appends this to the test name, so each name in the table must be unique and consist
// of letters, digits and underscores.
std::string className(const testing::TestParamInfo<VolumeClass>& info) { return info.param.name; }

} // namespace

TEST_P(VolumeBasis, FactoryGetterAndPointerAgreeAndCountsHold)
{
  const VolumeClass& c = GetParam();
  const Volume v(c);
  const void* fromGetter = c.hex ? static_cast<const void*>(v.hex) : static_cast<const void*>(v.tet);
  // A null basis has to stop the test here, because the checks that follow call its methods.
  ASSERT_NE(fromGetter, nullptr);
  if (c.hex)
  {
    // Addresses are compared, not contents: factory, getter and static pointer must lead to one
    // and the same object. Calling the getter again also shows that it does not build a new object
    // each time.
    EXPECT_EQ(X::getBasisFunction(c.factoryOrder, c.category), v.hex);
    EXPECT_EQ(X::getBasisFunction(c.factoryOrder, c.category), c.hexGetter());
    // The table stores the address of the static pointer as untyped memory, so it is cast back to
    // a pointer to a pointer and read only now, when the static has its value.
    EXPECT_EQ(*static_cast<const X* const*>(c.pointer), v.hex);
  }
  else
  {
    EXPECT_EQ(T::getBasisFunction(c.factoryOrder, c.category), v.tet);
    EXPECT_EQ(T::getBasisFunction(c.factoryOrder, c.category), c.tetGetter());
    EXPECT_EQ(*static_cast<const T* const*>(c.pointer), v.tet);
  }

  const BasisFunctionBase* b = v.base();
  EXPECT_EQ(b->order(), c.order);
  EXPECT_EQ(b->nBasis(), c.nBasis);
  EXPECT_EQ(b->category(), c.category);
  // The count methods are called on the topology's own type, in the order node, edge, face, cell.
  const int counts[4] = {v.tet ? v.tet->nBasisNode() : v.hex->nBasisNode(),
                         v.tet ? v.tet->nBasisEdge() : v.hex->nBasisEdge(),
                         v.tet ? v.tet->nBasisFace() : v.hex->nBasisFace(),
                         v.tet ? v.tet->nBasisCell() : v.hex->nBasisCell()};
  EXPECT_EQ(counts[0], c.nNode);
  EXPECT_EQ(counts[1], c.nEdge);
  EXPECT_EQ(counts[2], c.nFace);
  EXPECT_EQ(counts[3], c.nCell);
  EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[3], c.nBasis);

  // The dump line: no face count, no category.
  for (int indent : {0, 3})
  {
    std::ostringstream out;
    if (v.tet) v.tet->dump(indent, out);
    else v.hex->dump(indent, out);
    // With indent 3 the line starts with three spaces; with 0 it starts directly at the class
    // text. The "<...>" is literal and the same for both topologies.
    EXPECT_EQ(out.str(), std::string(indent, ' ') + "BasisFunctionVolume<...>: order = " + std::to_string(c.order)
              + "  nBasis = " + std::to_string(c.nBasis) + "  nBasisNode = " + std::to_string(c.nNode)
              + "  nBasisEdge = " + std::to_string(c.nEdge) + "  nBasisCell = " + std::to_string(c.nCell) + "\n");
  }
}

TEST_P(VolumeBasis, WrongLengthRaisesAndWritesNothing)
{
  const VolumeClass& c = GetParam();
  const Volume v(c);
  const int n = c.nBasis;
  // Rebuilds the start of the assertion message around the condition as the table spells it.
  auto assertion = [](const char* condition)
  { return std::string("Developer Error!!!\nAssertion \"") + condition + "\" failed "; };

  // One too few and one too many are tried; for the constant classes these are 0 and 2.
  for (int nphi : {n - 1, n + 1})
  {
    // The arrays are longer than either length, so even a call that wrongly went ahead would stay
    // inside its memory and be seen as a changed 42.0.
    std::vector<std::vector<Real>> out(6, std::vector<Real>(n + 2, 42.0));
    Real* d[6];
    for (int k = 0; k < 6; k++) d[k] = out[k].data();
    EXPECT_VARN_TEXT(v.values(0.2, 0.3, 0.1, d[0], nphi), AssertionException, assertion(c.valuesCondition));
    EXPECT_VARN_TEXT(v.first(0.2, 0.3, 0.1, d, nphi), AssertionException, assertion(c.firstCondition));
    // The RaisesAlways classes reject the call before looking at the length, so the wrong length
    // yields their fixed message and not an assertion.
    if (c.hessian == RaisesAlways)
      EXPECT_VARN_TEXT(v.second(0.2, 0.3, 0.1, d, nphi), DeveloperException,
                       std::string("Developer Error!!!\n") + c.hessianText);
    else
      EXPECT_VARN_TEXT(v.second(0.2, 0.3, 0.1, d, nphi), AssertionException, assertion(c.secondCondition));
    for (const std::vector<Real>& a : out)
      for (Real x : a)
        EXPECT_EQ(x, 42.0);
  }
}

TEST_P(VolumeBasis, CorrectCallWritesExactlyNBasisEntries)
{
  const VolumeClass& c = GetParam();
  const Volume v(c);
  const int n = c.nBasis;
  const Real mark = -12345.0;
  // The one extra entry per array lies just past the promised range and must keep the mark, which
  // exposes a write beyond nBasis.
  std::vector<std::vector<Real>> out(6, std::vector<Real>(n + 1, mark));
  Real* d[6];
  for (int k = 0; k < 6; k++) d[k] = out[k].data();

  // The point is chosen off the vertices, edges and faces of both elements. Zero would also be a
  // valid result; an entry counts as written once it differs from the mark.
  v.values(0.21, 0.32, 0.13, d[0], n);
  for (int i = 0; i < n; i++) EXPECT_NE(out[0][i], mark) << i;
  EXPECT_EQ(out[0][n], mark);

  v.first(0.21, 0.32, 0.13, d, n);
  for (int k = 0; k < 3; k++)
  {
    for (int i = 0; i < n; i++) EXPECT_NE(out[k][i], mark) << k << ", " << i;
    EXPECT_EQ(out[k][n], mark);
  }

  // The copy is taken after the first derivatives, so it holds their results and the untouched
  // marks. A class that raises for second derivatives must leave all of that as it was.
  std::vector<std::vector<Real>> before = out;
  if (c.hessian == Exact)
  {
    v.second(0.21, 0.32, 0.13, d, n);
    for (int k = 0; k < 6; k++)
    {
      for (int i = 0; i < n; i++) EXPECT_NE(out[k][i], mark) << k << ", " << i;
      EXPECT_EQ(out[k][n], mark);
    }
  }
  else
  {
    EXPECT_VARN_TEXT(v.second(0.21, 0.32, 0.13, d, n), DeveloperException,
                     std::string("Developer Error!!!\n") + c.hessianText);
    EXPECT_EQ(out, before);
  }
}

TEST_P(VolumeBasis, DerivativesAgreeWithFiniteDifferences)
{
  const VolumeClass& c = GetParam();
  const Volume v(c);
  const int n = c.nBasis;
  const Real h = 1e-3;
  // Second derivatives are checked only where they exist, since eval at level 2 would raise for
  // the other classes.
  const int maxLevel = c.hessian == Exact ? 2 : 1;
  // Second-derivative array of each pair (a, b), b <= a, in array order.
  const int pair[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};

  for (const Real* p : points)
    for (int level = 1; level <= maxLevel; level++)
    {
      // Level 1 is tested against differences of the values, and level 2 against differences of
      // the first derivatives, so an error is pinned to the level where it arises.
      const std::vector<std::vector<Real>> exact = v.eval(level, p[0], p[1], p[2]);
      const Real scale = maxAbs(exact);
      for (int dir = 0; dir < 3; dir++)
      {
        std::vector<std::vector<Real>> f[4];
        // Points on or outside the boundary are stepped as well, so the bases are evaluated as
        // plain polynomials beyond the element; from the origin the first step goes to -0.002.
        const Real steps[4] = {-2*h, -h, h, 2*h};
        for (int k = 0; k < 4; k++)
        {
          Real q[3] = {p[0], p[1], p[2]};
          q[dir] += steps[k];
          f[k] = v.eval(level - 1, q[0], q[1], q[2]);
        }
        // Lower-level array a, differentiated along dir, gives the derivative array of the
        // pair (a, dir) at this level.
        for (std::size_t a = 0; a < f[0].size(); a++)
        {
          // At level 1 the only lower array is the values, so the target is the direction itself.
          // At level 2, the u derivative (a = 2) moved along s gives array 3, and so does the s
          // derivative moved along u, so each mixed derivative is checked twice.
          const int target = level == 1 ? dir : pair[a][dir];
          for (int i = 0; i < n; i++)
          {
            // Fourth-order central difference. For f = x the numerator is -2h + 8h + 8h - 2h =
            // 12h, giving 1. The formula is exact up to degree 4 in the moved coordinate, the
            // highest in the table, so the tolerance only has to absorb rounding.
            const Real fd = (f[0][a][i] - 8*f[1][a][i] + 8*f[2][a][i] - f[3][a][i])/(12*h);
            EXPECT_NEAR(exact[target][i], fd, 1e-7*scale)
              << "point (" << p[0] << ", " << p[1] << ", " << p[2] << ") level " << level
              << " array " << target << " function " << i;
          }
        }
      }
    }
}

TEST_P(VolumeBasis, FaceSignsChangeNothing)
{
  const VolumeClass& c = GetParam();
  const Volume v(c);
  // As in the finite difference test, level 2 is left out where it would raise.
  const int maxLevel = c.hessian == Exact ? 2 : 1;
  for (const Real* p : points)
    for (int level = 0; level <= maxLevel; level++)
      EXPECT_EQ(v.eval(level, p[0], p[1], p[2], 0), v.eval(level, p[0], p[1], p[2], 1)) << level;
}

TEST_P(VolumeBasis, FamilyPropertyHolds)
{
  const VolumeClass& c = GetParam();
  const Volume v(c);
  const int n = c.nBasis;

  // Vertices of the reference element.
  std::vector<std::array<Real, 3>> vertices;
  // The order must match the numbering of the vertex functions. On the hexahedron it runs around
  // the face u = 0 and then around u = 1, so vertex 2 is (1, 1, 0) and not (0, 1, 0).
  if (c.hex)
    vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}, {{0, 0, 1}}, {{1, 0, 1}}, {{1, 1, 1}}, {{0, 1, 1}}};
  else
    vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}};

  // Checks a partition of unity and its consequence, that each first derivative sums to zero. This
  // holds for the polynomials everywhere, so the points outside the element are included.
  auto sumsToOne = [&]()
  {
    for (const Real* p : points)
    {
      const std::vector<Real> phi = v.eval(0, p[0], p[1], p[2])[0];
      Real sum = 0;
      for (Real x : phi) sum += x;
      EXPECT_NEAR(sum, 1.0, 1e-12);
      for (const std::vector<Real>& d : v.eval(1, p[0], p[1], p[2]))
      {
        Real dsum = 0;
        for (Real x : d) dsum += x;
        EXPECT_NEAR(dsum, 0.0, 1e-11);
      }
    }
  };

  // Function j is 1 at vertex j and every function is 0 at the other vertices.
  auto oneAtOwnVertex = [&]()
  {
    // The inner loop runs over every function, not just the vertex ones, so for order 2 the edge
    // functions 4 to 9 must also vanish at all vertices.
    for (std::size_t j = 0; j < vertices.size(); j++)
    {
      const std::vector<Real> phi = v.eval(0, vertices[j][0], vertices[j][1], vertices[j][2])[0];
      for (int i = 0; i < n; i++)
        EXPECT_NEAR(phi[i], (std::size_t)i == j ? 1.0 : 0.0, 1e-15) << "vertex " << j << " function " << i;
    }
  };

  // This has to come before the switch. The constant hexahedron Bernstein classes are 1 at every
  // vertex and would fail the vertex check, and the RBS classes have no case and would land in the
  // default.
  if (c.nBasis == 1)
  {
    // The constant classes.
    for (const Real* p : points)
    {
      EXPECT_EQ(v.eval(0, p[0], p[1], p[2])[0][0], 1.0);
      for (const std::vector<Real>& d : v.eval(1, p[0], p[1], p[2]))
        EXPECT_EQ(d[0], 0.0);
      if (c.hessian == Exact)
      {
        for (const std::vector<Real>& d : v.eval(2, p[0], p[1], p[2]))
          EXPECT_EQ(d[0], 0.0);
      }
    }
    return;
  }

  switch (c.category)
  {
  case BasisFunctionCategory_Lagrange:
  {
    std::vector<double> s, t, u;
    if (c.hex) getLagrangeNodes_Hex(c.order, s, t, u);
    else getLagrangeNodes_Tet(c.order, s, t, u);
    // The node count must match before the loop, which indexes the node vectors up to n.
    ASSERT_EQ((int)s.size(), n);
    for (int j = 0; j < n; j++)
    {
      // At node j the values must form row j of the identity matrix, which is what makes a
      // coefficient equal to the function's value at its node.
      const std::vector<Real> phi = v.eval(0, s[j], t[j], u[j])[0];
      for (int i = 0; i < n; i++)
        EXPECT_NEAR(phi[i], i == j ? 1.0 : 0.0, 1e-12) << "node " << j << " function " << i;
    }
    sumsToOne();
    break;
  }
  case BasisFunctionCategory_Hierarchical:
  {
    oneAtOwnVertex();
    // The vertex functions alone sum to 1 (the edge modes are added on top).
    for (const Real* p : points)
    {
      const std::vector<Real> phi = v.eval(0, p[0], p[1], p[2])[0];
      Real sum = 0;
      // The sum stops at nNode; for tetrahedron order 2 that is functions 0 to 3 of 10.
      for (int i = 0; i < c.nNode; i++) sum += phi[i];
      EXPECT_NEAR(sum, 1.0, 1e-13);
    }
    break;
  }
  case BasisFunctionCategory_Bernstein:
  {
    // Non-negative inside, 1 at the own vertex for the vertex functions, sum 1 everywhere.
    oneAtOwnVertex();
    for (const Real* p : points)
    {
      // Only tetrahedra get this far, the hexahedron Bernstein classes having returned as
      // constants, so s + t + u <= 1 is the right test for inside. It skips (0.5, 0.5, 0.5), whose
      // sum is 1.5, and the point with a negative coordinate.
      if (p[0] < 0 || p[1] < 0 || p[2] < 0 || p[0] + p[1] + p[2] > 1) continue;
      const std::vector<Real> phi = v.eval(0, p[0], p[1], p[2])[0];
      for (Real x : phi)
        EXPECT_GE(x, 0.0);
    }
    sumsToOne();
    break;
  }
  case BasisFunctionCategory_Legendre:
  {
    // Orthonormal in the mean over the element: the rule is exact to degree 11 on the cube
    // and, after the collapse, on the tetrahedron for products of degree 8.
    std::vector<std::array<Real, 3>> x;
    std::vector<Real> w;
    // Six points per direction suffice for the largest case: a product of two order 4 functions
    // has degree 8, the Jacobian adds 2 in the first direction, and 10 is within the rule's 11.
    elementRule(c.hex, 6, x, w);
    std::vector<Real> mass(n*n, 0.0);
    for (std::size_t q = 0; q < x.size(); q++)
    {
      const std::vector<Real> phi = v.eval(0, x[q][0], x[q][1], x[q][2])[0];
      for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
          mass[i*n + j] += w[q]*phi[i]*phi[j];
    }
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        EXPECT_NEAR(mass[i*n + j], i == j ? 1.0 : 0.0, 1e-12) << i << ", " << j;

    // Each order is the leading part of the next one.
    const bool hasNext = c.order < (c.hex ? 3 : 4);
    if (hasNext)
    {
      const Volume nv(c.hex ? nullptr : T::getBasisFunction(c.order + 1, L),
                      c.hex ? X::getBasisFunction(c.order + 1, L) : nullptr);
      for (const Real* p : points)
        for (int level = 0; level <= 1; level++)
        {
          const std::vector<std::vector<Real>> lo = v.eval(level, p[0], p[1], p[2]);
          const std::vector<std::vector<Real>> hi = nv.eval(level, p[0], p[1], p[2]);
          // The higher order has more functions, so only the first n are compared. This nesting is
          // what lets a Legendre projection copy or cut coefficients without recomputing them.
          for (std::size_t a = 0; a < lo.size(); a++)
            for (int i = 0; i < n; i++)
              EXPECT_NEAR(lo[a][i], hi[a][i], 1e-12*maxAbs(lo)) << level << ", " << a << ", " << i;
        }
    }
    break;
  }
  default:
    // A class whose family has no case fails here instead of passing with nothing checked.
    FAIL() << "no property for this class";
  }
}

// Runs each test of the suite once per row of the table, with names ending in the row's name, such
// as TetLagrangeP2.
INSTANTIATE_TEST_SUITE_P(AllVolumeClasses, VolumeBasis, testing::ValuesIn(volumeClasses), className);
