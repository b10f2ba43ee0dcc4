// Geometry elements of full dimension (tetrahedra, hexahedra, pentatopes): reference and
// regular cells, curved cells against the quadratic map they reproduce at cached and free
// points, basis and reference-coordinate gradients and Hessians, the refusals, bounding
// boxes and Tecplot dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "ElementTestCases.h"
#include "Field/Element/ElementXFieldSpacetime.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "src/BasisFunction/BasisFunctionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// What the tests need of each topology: the element, its Lagrange nodes, the reference
// volume and the off-diagonal of the reference cell's implied metric.
template<class Topology> struct VolumeCase;

// The three specializations supply the same names, so the checks below can be written once for any
// topology. A right simplex with unit legs has volume 1/D!, which gives 1/6 here and 1/24 for the
// pentatope, while the unit cube has volume 1.
template<>
struct VolumeCase<Tet>
{
  typedef ElementXField<PhysD3, TopoD3, Tet> Elem;
  static constexpr Real refVolume = 1.0/6.0;
  // With ones on the diagonal, an edge between two axis vertices has squared length 1 + 1 - 2*0.5
  // = 1, the same as an edge along an axis. The reference tetrahedron therefore has unit edges
  // everywhere in its own implied metric.
  static constexpr Real metricOffDiagonal = 0.5;
  static void nodes(int order, std::vector<DLA::VectorS<3, Real>>& x) { getLagrangeNodes_Tet(order, x); }
};

template<>
struct VolumeCase<Hex>
{
  typedef ElementXField<PhysD3, TopoD3, Hex> Elem;
  static constexpr Real refVolume = 1.0;
  // The edges of the reference cube already are orthogonal unit vectors, so its implied metric is
  // the plain identity and no coupling between the axes is expected.
  static constexpr Real metricOffDiagonal = 0.0;
  static void nodes(int order, std::vector<DLA::VectorS<3, Real>>& x) { getLagrangeNodes_Hex(order, x); }
};

template<>
struct VolumeCase<Pentatope>
{
  typedef ElementXField<PhysD4, TopoD4, Pentatope> Elem;
  static constexpr Real refVolume = 1.0/24.0;
  static constexpr Real metricOffDiagonal = 0.5;
  static void nodes(int order, std::vector<DLA::VectorS<4, Real>>& x) { getLagrangeNodes_Pentatope(order, x); }
};

// F(xi) = c + A xi + xi^T H_m xi / 2 per component m: the map a quadratic Lagrange cell
// reproduces exactly.
template<int D>
struct QuadraticMap
{
  typedef DLA::VectorS<D, Real> Vector;
  // The first index is always the physical component m and the later ones are reference
  // coordinates. Each H[m] must be symmetric, because jacobian() relies on it.
  Real c[D], A[D][D], H[D][D][D];

  // A well-conditioned map: near the identity, entries from a fixed sequence; curved
  // unless scaled to zero.
  explicit QuadraticMap(Real curvature)
  {
    // The counter advances before the sine is taken, so the first value is sin(1.7 + 0.3) =
    // sin(2.0). The curvature only scales values that are drawn in any case, so maps with
    // different curvature share the same c and A.
    int k = 0;
    auto next = [&k]() { k++; return std::sin(1.7*k + 0.3); };
    for (int m = 0; m < D; m++)
    {
      // In row m of A the diagonal entry is at least 1.2 - 0.2 = 1.0, and the other entries add up
      // to at most 0.2*(D - 1), which is 0.6 for D = 4. The linear part is thus strictly
      // diagonally dominant and invertible.
      c[m] = next();
      for (int i = 0; i < D; i++)
        A[m][i] = (m == i ? 1.2 : 0.0) + 0.2*next();
      // Only the lower triangle is drawn, and each value is stored on both sides of the diagonal
      // to keep H[m] symmetric.
      for (int i = 0; i < D; i++)
        for (int j = 0; j <= i; j++)
          H[m][i][j] = H[m][j][i] = curvature*next();
    }
  }

  // The double sum visits (i, j) and (j, i) separately, so with the factor 0.5 a mixed term
  // contributes H[m][i][j]*xi[i]*xi[j] once and a diagonal term contributes half its entry times
  // the square.
  Vector operator()(const Vector& xi) const
  {
    Vector X;
    for (int m = 0; m < D; m++)
    {
      X[m] = c[m];
      for (int i = 0; i < D; i++)
      {
        X[m] += A[m][i]*xi[i];
        for (int j = 0; j < D; j++)
          X[m] += 0.5*H[m][i][j]*xi[i]*xi[j];
      }
    }
    return X;
  }

  // The exact derivative dX_m/dxi_i. The factor 0.5 of the quadratic term disappears because both
  // positions of xi[i] contribute equally, which holds only while H[m] is symmetric. It serves as
  // a reference that does not depend on the element code.
  Real jacobian(const Vector& xi, int m, int i) const
  {
    Real J = A[m][i];
    for (int j = 0; j < D; j++)
      J += H[m][i][j]*xi[j];
    return J;
  }
};

// The Lagrange cell of the order whose nodes sit at F of the reference nodes.
template<class Topology, class Map>
typename VolumeCase<Topology>::Elem lagrangeCell(int order, const Map& F)
{
  typedef typename VolumeCase<Topology>::Elem Elem;
  Elem elem(Elem::BasisType::getBasisFunction(order, BasisFunctionCategory_Lagrange));
  std::vector<DLA::VectorS<Elem::D, Real>> nodes;
  VolumeCase<Topology>::nodes(order, nodes);
  // This relies on the node list and the DOFs having the same numbering and on the list being at
  // least nDOF() long; neither is checked here. A different numbering would give a tangled cell,
  // not an error.
  for (int n = 0; n < elem.nDOF(); n++)
    elem.DOF(n) = F(nodes[n]);
  return elem;
}

template<class Topology>
typename VolumeCase<Topology>::Elem referenceCell()
{
  // The nodes of order 1 are the vertices, so the cell maps each reference point to itself and its
  // Jacobian is the identity everywhere.
  return lagrangeCell<Topology>(1, [](const DLA::VectorS<Topology::TopoDim::D, Real>& xi) { return xi; });
}

template<class Topology>
QuadraturePoint<typename Topology::TopoDim> freePoint(const DLA::VectorS<Topology::TopoDim::D, Real>& ref)
{
  QuadraturePoint<typename Topology::TopoDim> point;
  point.ref = ref;
  return point;
}

// The sampled points of a few cell rules of every size.
template<class Topology>
std::vector<QuadraturePoint<typename Topology::TopoDim>> someCellPoints()
{
  typedef ElementCase<Topology> Case;
  std::vector<QuadraturePoint<typename Topology::TopoDim>> points;
  // These are positions in the list of rules, not polynomial orders, so the largest valid one is
  // nOrderIdx - 1. If two of them coincided, the same points would merely be checked twice.
  for (int i : {0, 1, Case::CellRule::nOrderIdx/2, Case::CellRule::nOrderIdx - 1})
    for (const auto& point : cellPoints<Case>(i))
      points.push_back(point);
  return points;
}

// Checks a cell whose map is the identity, so every expected value is known without computation.
// The loop compares the forms on rule points and on plain coordinates with those values; the part
// after it compares the remaining overloads with one another, exactly.
template<class Topology>
void checkReferenceCell()
{
  typedef VolumeCase<Topology> Case;
  typedef typename Case::Elem Elem;
  const int D = Elem::D;
  const Elem elem = referenceCell<Topology>();

  for (const auto& point : someCellPoints<Topology>())
  {
    typename Elem::VectorX X, Xfree;
    elem.coordinates(point, X);
    elem.coordinates(point.ref, Xfree);
    typename Elem::JacobianType J;
    elem.jacobian(point, J);
    for (int i = 0; i < D; i++)
    {
      EXPECT_NEAR(X[i], point.ref[i], 1e-15);
      EXPECT_NEAR(Xfree[i], point.ref[i], 1e-15);
      for (int j = 0; j < D; j++)
        EXPECT_NEAR(J(i, j), i == j ? 1 : 0, 1e-14);
    }
    // The determinant form includes the reference volume as a factor: with J equal to the identity
    // it returns 1/6 for the tetrahedron, not 1. That is why it can be compared directly with
    // volume().
    EXPECT_NEAR(elem.jacobianDeterminant(point), Case::refVolume, 1e-15);
    EXPECT_NEAR(elem.volume(point), Case::refVolume, 1e-15);
    EXPECT_NEAR(elem.volume(point.ref), Case::refVolume, 1e-15);
    typename Elem::TensorSymX M;
    elem.impliedMetric(point.ref, M);
    for (int i = 0; i < D; i++)
      for (int j = 0; j < D; j++)
        EXPECT_NEAR(M(i, j), i == j ? 1 : Case::metricOffDiagonal, 1e-13) << i << ", " << j;
  }
  EXPECT_NEAR(elem.jacobianDeterminant(), Case::refVolume, 1e-15);
  EXPECT_NEAR(elem.volume(), Case::refVolume, 1e-15);

  // The forms on separate coordinates and at the centroid are the vector forms.
  const typename Elem::RefCoordType c = Topology::refCentroid;
  // The values 0.1, 0.12, 0.14 and 0.16 add up to 0.52, so the point lies inside the simplices as
  // well as the cube. They all differ, so swapped arguments in the form on separate coordinates
  // would show up in X.
  DLA::VectorS<D, Real> xi;
  for (int i = 0; i < D; i++)
    xi[i] = 0.1 + 0.02*i;
  typename Elem::VectorX X, Xs;
  typename Elem::JacobianType J, Js, Jc, Jcentroid;
  typename Elem::TensorSymX M, Ms, Mc, M0;
  elem.coordinates(xi, X);
  elem.jacobian(xi, J);
  elem.jacobian(Jc);
  elem.jacobian(c, Jcentroid);
  elem.impliedMetric(xi, M);
  elem.impliedMetric(M0);
  elem.impliedMetric(c, Mc);
  Real det;
  // The forms on separate coordinates take as many arguments as the cell has dimensions. The
  // branch has to be chosen at compile time, since the call with the wrong number of arguments
  // must not be instantiated.
  if constexpr (D == 3)
  {
    elem.coordinates(xi[0], xi[1], xi[2], Xs);
    elem.jacobian(xi[0], xi[1], xi[2], Js);
    elem.impliedMetric(xi[0], xi[1], xi[2], Ms);
    det = elem.jacobianDeterminant(xi[0], xi[1], xi[2]);
  }
  else
  {
    elem.coordinates(xi[0], xi[1], xi[2], xi[3], Xs);
    elem.jacobian(xi[0], xi[1], xi[2], xi[3], Js);
    elem.impliedMetric(xi[0], xi[1], xi[2], xi[3], Ms);
    det = elem.jacobianDeterminant(xi[0], xi[1], xi[2], xi[3]);
  }
  // From here on the comparisons are exact, not within a tolerance: the overloads have to produce
  // identical numbers. The second line also fixes that volume() without a point is the determinant
  // form of the Jacobian at the centroid.
  EXPECT_EQ(det, elem.jacobianDeterminant(J));
  EXPECT_EQ(elem.volume(), elem.jacobianDeterminant(Jcentroid));
  for (int i = 0; i < D; i++)
  {
    EXPECT_EQ(Xs[i], X[i]);
    for (int j = 0; j < D; j++)
    {
      EXPECT_EQ(Js(i, j), J(i, j));
      EXPECT_EQ(Jc(i, j), Jcentroid(i, j));
      EXPECT_EQ(Ms(i, j), M(i, j));
      EXPECT_EQ(M0(i, j), Mc(i, j));
    }
  }
}

// A cell whose vertices are given, in a linear Lagrange basis.
template<class Topology, int D>
typename VolumeCase<Topology>::Elem linearCell(const std::vector<DLA::VectorS<D, Real>>& vertices)
{
  typedef typename VolumeCase<Topology>::Elem Elem;
  Elem elem(Elem::BasisType::getBasisFunction(1, BasisFunctionCategory_Lagrange));
  // The list needs one entry for each DOF, in the vertex order of the topology; its length is not
  // checked. Callers that pass a braced list have to name D, because it cannot be deduced from
  // such a list.
  for (int n = 0; n < elem.nDOF(); n++)
    elem.DOF(n) = vertices[n];
  return elem;
}

// The regular simplex with unit edges in every vertex order: identity metric, and the
// volume sqrt(D + 1)/(D! 2^(D/2)) with the sign of the order's parity.
template<class Topology, int D>
void checkRegularSimplex(const std::vector<DLA::VectorS<D, Real>>& regular, Real volume)
{
  // The loop ends when next_permutation wraps round to the sorted order, so it visits all (D + 1)!
  // orders only because it starts from the sorted one: 24 for the tetrahedron and 120 for the
  // pentatope.
  std::vector<int> order(D + 1);
  for (int k = 0; k <= D; k++)
    order[k] = k;
  do
  {
    std::vector<DLA::VectorS<D, Real>> vertices;
    // The parity of the number of inversions is the parity of the permutation. The order 1, 0, 2,
    // 3 has one inversion, so the cell is mirrored and its determinant must be -volume; 1, 2, 0, 3
    // has two and keeps the sign.
    int inversions = 0;
    for (int a = 0; a <= D; a++)
    {
      vertices.push_back(regular[order[a]]);
      for (int b = a + 1; b <= D; b++)
        inversions += order[a] > order[b];
    }
    const auto elem = linearCell<Topology>(vertices);
    // Renumbering the vertices leaves all edge lengths at 1, so the metric stays the identity even
    // for mirrored cells. Only the determinant carries the orientation.
    typename VolumeCase<Topology>::Elem::TensorSymX M;
    elem.impliedMetric(M);
    for (int i = 0; i < D; i++)
      for (int j = 0; j < D; j++)
        EXPECT_NEAR(M(i, j), i == j ? 1 : 0, 1e-14);
    EXPECT_NEAR(elem.jacobianDeterminant(), inversions % 2 == 0 ? volume : -volume, 1e-15);
  } while (std::next_permutation(order.begin(), order.end()));
}

// At the points of cell rules and of every face rule seen through every orientation with
// a map, a curved quadratic cell gives the map's coordinates and Jacobian, read from the
// caches, and the same derivatives as at the free point.
template<class Topology>
void checkCurvedCellAtRulePoints()
{
  typedef typename VolumeCase<Topology>::Elem Elem;
  typedef ElementCase<Topology> Case;
  const int D = Elem::D;
  const QuadraticMap<D> F(0.3);
  const Elem elem = lagrangeCell<Topology>(2, F);

  // The lambda is generic because it receives both cell points and face points, which are
  // different types that share ref and kind.
  auto check = [&](const auto& point, const std::string& where)
  {
    // A copy with kind 1 is a free point: it is evaluated at its coordinate ref instead of being
    // looked up by rule and point number. Everything else stays equal, so a difference between the
    // two results points to the cached tables or their indexing.
    auto free = point;
    free.kind = 1;
    typename Elem::VectorX X, Xfree;
    elem.coordinates(point, X);
    elem.coordinates(free, Xfree);
    const typename Elem::VectorX XF = F(point.ref);
    for (int m = 0; m < D; m++)
    {
      EXPECT_NEAR(X[m], XF[m], 1e-13) << where;
      EXPECT_NEAR(Xfree[m], XF[m], 1e-13) << where;
    }
    // The pentatope refuses the gradient operations, so for it only the coordinates are compared
    // here. The branch also keeps the calls with three gradient outputs from being compiled for D
    // = 4.
    if constexpr (D == 3)
    {
      std::vector<typename Elem::VectorX> grad(elem.nDOF()), gradFree(elem.nDOF());
      elem.evalBasisGradient(point, elem, grad.data(), elem.nDOF());
      elem.evalBasisGradient(free, elem, gradFree.data(), elem.nDOF());
      for (int k = 0; k < elem.nDOF(); k++)
        for (int a = 0; a < D; a++)
          EXPECT_NEAR(grad[k][a], gradFree[k][a], 1e-11) << where << " function " << k;
      typename Elem::VectorX g[3], gFree[3];
      elem.evalReferenceCoordinateGradient(point, g[0], g[1], g[2]);
      elem.evalReferenceCoordinateGradient(free, gFree[0], gFree[1], gFree[2]);
      // The rows of J^-1 against the map's Jacobian.
      for (int k = 0; k < D; k++)
        for (int i = 0; i < D; i++)
        {
          // This is the entry (k, i) of J^-1 J, the sum over a of dxi_k/dx_a times dx_a/dxi_i.
          // Taking J from the map and not from the element means an error shared by the element's
          // Jacobian and its inverse cannot cancel out.
          Real GJ = 0;
          for (int a = 0; a < D; a++)
            GJ += g[k][a]*F.jacobian(point.ref, a, i);
          EXPECT_NEAR(GJ, k == i ? 1 : 0, 1e-12) << where;
          EXPECT_NEAR(g[k][i], gFree[k][i], 1e-12) << where;
        }
    }
  };

  for (const auto& point : someCellPoints<Topology>())
  {
    check(point, "cell point " + std::to_string(point.n));
    typename Elem::JacobianType J;
    elem.jacobian(point, J);
    for (int m = 0; m < D; m++)
      for (int i = 0; i < D; i++)
        EXPECT_NEAR(J(m, i), F.jacobian(point.ref, m, i), 1e-12);
    // The determinant is taken at the rule point and the volume at its plain coordinate, so the
    // two must agree although they are reached through different overloads.
    EXPECT_NEAR(elem.jacobianDeterminant(point), elem.volume(point.ref), 1e-14);
  }

  // Orientation 1 is added to the reversed ones so that faces are also seen unreversed. Each face
  // is combined with each of these orientations and with the first and the last trace rule.
  std::vector<int> orientations = Case::reversed();
  orientations.push_back(1);
  for (int f = 0; f < Topology::NTrace; f++)
    for (int o : orientations)
      for (int i : {0, Case::nTraceRules() - 1})
        for (const auto& point : Case::tracePoints(f, o, i))
          check(point, "face " + std::to_string(f) + " orientation " + std::to_string(o));
}

// The zone headers of a dump, in order.
std::vector<std::string> zoneHeaders(const std::string& dump, int& nLines)
{
  std::vector<std::string> headers;
  std::istringstream in(dump);
  std::string line;
  // The count is reset here, so callers may pass an uninitialized variable. It covers every line
  // of the dump, including the empty one at its start.
  nLines = 0;
  while (std::getline(in, line))
  {
    nLines++;
    if (line.compare(0, 4, "ZONE") == 0)
      headers.push_back(line);
  }
  return headers;
}

} // namespace

// A cached face point with an orientation that has no map is refused by every form that
// reads it; a free one with any orientation is evaluated.
TEST(ElementXFieldVolume, CachedFacePointsWithoutAMapAreRefused)
{
  const auto elem = lagrangeCell<Hex>(2, QuadraticMap<3>(0.3));
  // The point is taken as a valid one of face 1 with orientation 1, and only then is its
  // orientation changed. Rule, point and face stay valid, so the orientation is the only possible
  // reason for the refusal.
  auto point = ElementCase<Hex>::tracePoints(1, 1, 2)[1];
  point.canonicalTrace.orientation = 2;
  const std::string text = "Developer Error!!!\ninvalid orientation = 2";
  DLA::VectorS<3, Real> X, g[3];
  std::vector<DLA::VectorS<3, Real>> grad(elem.nDOF());
  EXPECT_VARN_TEXT(elem.coordinates(point, X), DeveloperException, text);
  EXPECT_VARN_TEXT(elem.evalBasisGradient(point, elem, grad.data(), elem.nDOF()), DeveloperException, text);
  EXPECT_VARN_TEXT(elem.evalReferenceCoordinateGradient(point, g[0], g[1], g[2]), DeveloperException, text);
  // As a free point it is evaluated from ref, so the orientation plays no part; 7 would be refused
  // just as 2 was if it were read.
  point.kind = 1;
  point.canonicalTrace.orientation = 7;
  elem.evalBasisGradient(point, elem, grad.data(), elem.nDOF());
  elem.coordinates(point, X);

  // A tetrahedron has no fourth reversed face orientation; a pentatope has twelve.
  const auto tet = lagrangeCell<Tet>(2, QuadraticMap<3>(0.3));
  auto tetPoint = ElementCase<Tet>::tracePoints(0, 1, 0)[0];
  // The reversed orientations of a triangular face are -1 to -3, so -4 is the first value beyond
  // the range.
  tetPoint.canonicalTrace.orientation = -4;
  EXPECT_VARN_TEXT(tet.coordinates(tetPoint, X), DeveloperException, "Developer Error!!!\ninvalid orientation = -4");

  const auto pentatope = lagrangeCell<Pentatope>(2, QuadraticMap<4>(0.3));
  auto face = ElementCase<Pentatope>::tracePoints(2, -12, 0)[0];
  DLA::VectorS<4, Real> X4;
  // The last reversed orientation, -12, must still be accepted. The loop that follows then tries
  // the nearest values outside the valid set, 2 above 1 and -13 below -12.
  pentatope.coordinates(face, X4);
  for (int o : {2, -13})
  {
    face.canonicalTrace.orientation = o;
    EXPECT_VARN_TEXT(pentatope.coordinates(face, X4), DeveloperException,
                     "Developer Error!!!\ninvalid orientation = " + std::to_string(o));
  }
}

TEST(ElementXFieldVolume, ReferenceCellsGiveTheirVolumeAndMetric)
{
  checkReferenceCell<Tet>();
  checkReferenceCell<Hex>();
  checkReferenceCell<Pentatope>();
}

TEST(ElementXFieldVolume, RegularSimplicesHaveTheIdentityMetricInEveryVertexOrder)
{
  // Each new vertex lies above the centroid of the simplex before it. The triangle's centroid is
  // (0.5, r3/6), at squared distance 1/3 from its vertices, so a unit edge needs a height of
  // sqrt(1 - 1/3) = sqrt(2/3).
  const Real r3 = std::sqrt(3.0);
  checkRegularSimplex<Tet, 3>({{0, 0, 0}, {1, 0, 0}, {0.5, r3/2, 0}, {0.5, r3/6, std::sqrt(2.0/3.0)}},
                              1/(6*std::sqrt(2.0)));
  // The fifth vertex lies above the tetrahedron's centroid, a quarter of the way up: sqrt(2/3)/4 =
  // sqrt(6)/12. That centroid has squared distance 3/8 from each vertex, which leaves sqrt(5/8)
  // for the fourth coordinate.
  checkRegularSimplex<Pentatope, 4>({{0, 0, 0, 0}, {1, 0, 0, 0}, {0.5, r3/2, 0, 0}, {0.5, r3/6, std::sqrt(2.0/3.0), 0},
                                     {0.5, r3/6, std::sqrt(6.0)/12, std::sqrt(5.0/8.0)}},
                                    std::sqrt(5.0)/96);
}

TEST(ElementXFieldVolume, CurvedCellsAgreeAtCachedAndFreePoints)
{
  checkCurvedCellAtRulePoints<Tet>();
  checkCurvedCellAtRulePoints<Hex>();
  checkCurvedCellAtRulePoints<Pentatope>();
}

// On the reference tetrahedron the gradients of s, t and u are the unit vectors and the
// physical gradients of the basis functions are their reference gradients; a linear
// geometry has no second derivatives.
TEST(ElementXFieldVolume, ReferenceTetrahedronGradients)
{
  typedef ElementXField<PhysD3, TopoD3, Tet> Elem;
  const Elem elem = referenceCell<Tet>();
  // Row k holds the derivatives of the linear functions 1 - s - t - u, s, t and u along reference
  // coordinate k. Each row adds up to zero because the functions add up to one.
  const Real dphi[3][4] = {{-1, 1, 0, 0}, {-1, 0, 1, 0}, {-1, 0, 0, 1}};
  const auto points = someCellPoints<Tet>();
  // One face point is enough for the whole loop: the geometry is affine, so its gradients are the
  // same at every point.
  const QuadratureCellTracePoint<TopoD3> facePoint = ElementCase<Tet>::tracePoints(3, -2, 1)[0];
  for (const auto& point : points)
  {
    // One row for each form of the call: rule point, coordinate vector, separate coordinates,
    // derivative lists and cached face point. All five must return the same unit vectors.
    Elem::VectorX g[5][3];
    elem.evalReferenceCoordinateGradient(point, g[0][0], g[0][1], g[0][2]);
    elem.evalReferenceCoordinateGradient(point.ref, g[1][0], g[1][1], g[1][2]);
    elem.evalReferenceCoordinateGradient(point.ref[0], point.ref[1], point.ref[2], g[2][0], g[2][1], g[2][2]);
    elem.evalReferenceCoordinateGradient(dphi[0], dphi[1], dphi[2], g[3][0], g[3][1], g[3][2]);
    elem.evalReferenceCoordinateGradient(facePoint, g[4][0], g[4][1], g[4][2]);
    for (const auto& form : g)
      for (int k = 0; k < 3; k++)
        for (int a = 0; a < 3; a++)
          EXPECT_NEAR(form[k][a], k == a ? 1 : 0, 1e-15);

    Elem::VectorX grad[4];
    elem.evalBasisGradient(point, elem, grad, 4);
    // The indices are swapped on purpose: the result is ordered by function and then component,
    // the table by coordinate and then function.
    for (int n = 0; n < 4; n++)
      for (int a = 0; a < 3; a++)
        EXPECT_NEAR(grad[n][a], dphi[a][n], 1e-14);

    Elem::TensorSymHessian H;
    Elem::TensorSymX S[3], hess[4];
    elem.hessian(point.ref, H);
    elem.evalReferenceCoordinateHessian(point, S[0], S[1], S[2]);
    elem.evalBasisHessian(point, elem, hess, 4);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
      {
        // Exact zeros are expected, with no tolerance: second derivatives of linear functions must
        // vanish entirely and not merely cancel to round-off.
        for (int m = 0; m < 3; m++)
        {
          EXPECT_EQ(H[m](i, j), 0);
          EXPECT_EQ(S[m](i, j), 0);
        }
        for (int n = 0; n < 4; n++)
          EXPECT_EQ(hess[n](i, j), 0);
      }
  }
}

// The gradient of a linear field on an affine tetrahedron is its constant gradient, in
// linear and quadratic field bases alike.
TEST(ElementXFieldVolume, GradientOfALinearFieldIsConstant)
{
  // Without curvature the map is affine, so a field that is linear in X is also linear in the
  // reference coordinates. This lets even the order-1 field basis represent it exactly.
  const QuadraticMap<3> F(0.0);
  const auto elem = lagrangeCell<Tet>(1, F);
  const DLA::VectorS<3, Real> c = {0.7, -1.3, 2.1};
  for (int order : {1, 2})
  {
    Element<Real, TopoD3, Tet> qfld(BasisFunctionVolumeBase<Tet>::getBasisFunction(order, BasisFunctionCategory_Lagrange));
    std::vector<DLA::VectorS<3, Real>> nodes;
    getLagrangeNodes_Tet(order, nodes);
    // For a Lagrange basis the DOFs are the values at the nodes, so sampling the field at the
    // mapped nodes is enough. The constant 0.4 must drop out of the gradient.
    for (int n = 0; n < qfld.nDOF(); n++)
      qfld.DOF(n) = 0.4 + DLA::dot(c, F(nodes[n]));
    for (const auto& point : someCellPoints<Tet>())
    {
      DLA::VectorS<3, Real> gradq;
      elem.evalGradient(point.ref, qfld, gradq);
      for (int a = 0; a < 3; a++)
        EXPECT_NEAR(gradq[a], c[a], 1e-13) << "order " << order;
    }
  }
}

// On a curved tetrahedron the second derivatives of the map are those of the quadratic
// it reproduces, and the Hessians of the reference coordinates and of the basis functions
// are the physical derivatives of the corresponding gradients.
TEST(ElementXFieldVolume, CurvedTetrahedronHessiansDifferentiateTheGradients)
{
  typedef ElementXField<PhysD3, TopoD3, Tet> Elem;
  const QuadraticMap<3> F(0.3);
  const Elem elem = lagrangeCell<Tet>(2, F);
  // The field basis is cubic and has 20 functions, while the quadratic geometry has 10. Using the
  // geometry's basis where the field's is needed, or the reverse, could therefore not go
  // unnoticed.
  const ElementBasis<TopoD3, Tet> fld(BasisFunctionVolumeBase<Tet>::getBasisFunction(3, BasisFunctionCategory_Lagrange));
  const int nphi = fld.nDOF();
  // The truncation error of the central differences scales with h^2 = 1e-8 and round-off with
  // about 1e-16/h = 1e-12, so the tolerances of 1e-7 and 1e-6 below are set by the step and not by
  // the Hessians.
  const Real h = 1e-4;

  for (const auto& point : cellPoints<ElementCase<Tet>>(3))
  {
    const DLA::VectorS<3, Real> xi = point.ref;
    Elem::TensorSymHessian H;
    elem.hessian(xi, H);
    for (int m = 0; m < 3; m++)
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          EXPECT_NEAR(H[m](i, j), F.H[m][i][j], 1e-12);

    Elem::TensorSymX S[3], Sq[3];
    elem.evalReferenceCoordinateHessian(xi, S[0], S[1], S[2]);
    elem.evalReferenceCoordinateHessian(point, Sq[0], Sq[1], Sq[2]);
    std::vector<Elem::TensorSymX> hess(nphi), hessq(nphi);
    elem.evalBasisHessian(xi, fld, hess.data(), nphi);
    elem.evalBasisHessian(point, fld, hessq.data(), nphi);

    // d/dx_b of a gradient = sum over i of (d xi_i/dx_b) d/dxi_i.
    Elem::VectorX G[3];
    elem.evalReferenceCoordinateGradient(xi, G[0], G[1], G[2]);
    Elem::VectorX dG[3][3];       // [i][k]: d/dxi_i of grad xi_k
    std::vector<Elem::VectorX> dgrad[3];   // [i][n]: d/dxi_i of grad phi_n
    // The steps are taken in reference space because that is where the gradients are evaluated.
    // The chain rule then turns them into physical derivatives, so the inverse map of the curved
    // cell is never needed.
    for (int i = 0; i < 3; i++)
    {
      DLA::VectorS<3, Real> plus = xi, minus = xi;
      plus[i] += h;
      minus[i] -= h;
      Elem::VectorX Gp[3], Gm[3];
      elem.evalReferenceCoordinateGradient(plus, Gp[0], Gp[1], Gp[2]);
      elem.evalReferenceCoordinateGradient(minus, Gm[0], Gm[1], Gm[2]);
      std::vector<Elem::VectorX> gp(nphi), gm(nphi);
      elem.evalBasisGradient(plus, fld, gp.data(), nphi);
      elem.evalBasisGradient(minus, fld, gm.data(), nphi);
      for (int k = 0; k < 3; k++)
        dG[i][k] = (Gp[k] - Gm[k])*(0.5/h);
      dgrad[i].resize(nphi);
      for (int n = 0; n < nphi; n++)
        dgrad[i][n] = (gp[n] - gm[n])*(0.5/h);
    }
    // Here a is the component of the gradient being differentiated and b the physical direction of
    // the differentiation; the weights G[i][b] are dxi_i/dx_b at the unshifted point.
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++)
      {
        for (int k = 0; k < 3; k++)
        {
          Real expected = 0;
          for (int i = 0; i < 3; i++)
            expected += G[i][b]*dG[i][k][a];
          EXPECT_NEAR(S[k](a, b), expected, 1e-7);
          // The two forms of the reference-coordinate Hessian must agree exactly, whereas those of
          // the basis Hessian further down may differ by round-off.
          EXPECT_EQ(Sq[k](a, b), S[k](a, b));
        }
        for (int n = 0; n < nphi; n++)
        {
          Real expected = 0;
          for (int i = 0; i < 3; i++)
            expected += G[i][b]*dgrad[i][n][a];
          // The tolerance has an absolute and a relative part, so that entries near zero and large
          // entries are both judged sensibly.
          EXPECT_NEAR(hess[n](a, b), expected, 1e-6*(1 + std::fabs(expected))) << "function " << n;
          EXPECT_NEAR(hessq[n](a, b), hess[n](a, b), 1e-10);
        }
      }
  }
}

// A count that differs from the field basis's is refused before anything is written; a
// basis without second derivatives refuses every Hessian.
TEST(ElementXFieldVolume, Refusals)
{
  typedef ElementXField<PhysD3, TopoD3, Tet> Elem;
  const Elem elem = lagrangeCell<Tet>(2, QuadraticMap<3>(0.3));
  const QuadraturePoint<TopoD3> point = cellPoints<ElementCase<Tet>>(2)[0];
  const auto facePoint = ElementCase<Tet>::tracePoints(1, -1, 1)[0];
  const std::string text = "Developer Error!!!\nAssertion \"nphi == nBasis\" failed ";
  // The count is one too small, 9 instead of 10, and the arrays really have that length. The value
  // 7.0 marks them, so even a partial write before the refusal would be seen at the end.
  const int n = elem.nDOF() - 1;
  std::vector<Elem::VectorX> grad(n, Elem::VectorX(7.0));
  std::vector<Elem::TensorSymX> hess(n, Elem::TensorSymX(7.0));
  EXPECT_VARN_TEXT(elem.evalBasisGradient(point, elem, grad.data(), n), AssertionException, text);
  EXPECT_VARN_TEXT(elem.evalBasisGradient(facePoint, elem, grad.data(), n), AssertionException, text);
  EXPECT_VARN_TEXT(elem.evalBasisGradient(point.ref, elem, grad.data(), n), AssertionException, text);
  EXPECT_VARN_TEXT(elem.evalBasisHessian(point, elem, hess.data(), n), AssertionException, text);
  EXPECT_VARN_TEXT(elem.evalBasisHessian(point.ref, elem, hess.data(), n), AssertionException, text);
  for (int k = 0; k < n; k++)
    for (int a = 0; a < 3; a++)
    {
      EXPECT_EQ(grad[k][a], 7.0);
      EXPECT_EQ(hess[k](a, a), 7.0);
    }

  typedef ElementXField<PhysD3, TopoD3, Hex> HexElem;
  const HexElem hex = referenceCell<Hex>();
  const std::string hexText = "Developer Error!!!\nHessian Not implemented for Hex Yet";
  HexElem::TensorSymHessian H;
  // The linear hexahedron has 8 functions, so the count passed below is right and the refusal can
  // only come from the Hessian itself.
  HexElem::TensorSymX S[3], hexHess[8];
  EXPECT_VARN_TEXT(hex.hessian(Hex::refCentroid, H), DeveloperException, hexText);
  EXPECT_VARN_TEXT(hex.evalReferenceCoordinateHessian(0.5, 0.5, 0.5, S[0], S[1], S[2]), DeveloperException, hexText);
  EXPECT_VARN_TEXT(hex.evalBasisHessian(Hex::refCentroid, hex, hexHess, 8), DeveloperException, hexText);

}

// A pentatope refuses every operation that inverts its Jacobian, and its dump.
TEST(ElementXFieldVolume, PentatopeRefusesWhatItDoesNotImplement)
{
  typedef ElementXField<PhysD4, TopoD4, Pentatope> PentElem;
  const PentElem pent = referenceCell<Pentatope>();
  const std::string implement = "Developer Error!!!\nimplement";
  const QuadraturePoint<TopoD4> pentPoint = cellPoints<ElementCase<Pentatope>>(1)[0];
  const auto pentFace = ElementCase<Pentatope>::tracePoints(0, 1, 0)[0];
  // The derivative lists are all zero, which is enough because the refusal must come whatever the
  // values are. The count 5 used below matches the linear pentatope, so no count check can answer
  // first.
  const Real d[4][5] = {};
  PentElem::VectorX v[5];
  PentElem::TensorSymX t[5];
  PentElem::TensorSymHessian pentH;
  EXPECT_VARN_TEXT(pent.evalBasisGradient(pentPoint, pent, v, 5), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalBasisGradient(pentFace, pent, v, 5), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalBasisGradient(pentPoint.ref, pent, v, 5), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalBasisHessian(pentPoint, pent, t, 5), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalBasisHessian(pentPoint.ref, pent, t, 5), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateGradient(d[0], d[1], d[2], d[3], v[0], v[1], v[2], v[3]),
                   DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateGradient(pentPoint, v[0], v[1], v[2], v[3]), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateGradient(pentFace, v[0], v[1], v[2], v[3]), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateGradient(pentPoint.ref, v[0], v[1], v[2], v[3]), DeveloperException,
                   implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateGradient(0.2, 0.2, 0.2, 0.2, v[0], v[1], v[2], v[3]), DeveloperException,
                   implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateHessian(pentPoint, t[0], t[1], t[2], t[3]), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateHessian(pentPoint.ref, t[0], t[1], t[2], t[3]), DeveloperException,
                   implement);
  EXPECT_VARN_TEXT(pent.evalReferenceCoordinateHessian(0.2, 0.2, 0.2, 0.2, t[0], t[1], t[2], t[3]), DeveloperException,
                   implement);
  EXPECT_VARN_TEXT(pent.hessian(pentPoint.ref, pentH), DeveloperException, implement);
  EXPECT_VARN_TEXT(pent.hessian(0.2, 0.2, 0.2, 0.2, pentH), DeveloperException, implement);

  std::ostringstream out;
  EXPECT_VARN_TEXT(pent.dumpTecplot(out), DeveloperException,
                   "Developer Error!!!\ni don't think tecplot will understand...\n");
  // The refusal must come before the first character is written, so the stream holds no partial
  // header.
  EXPECT_EQ(out.str(), "");
}

// The box of a linear cell is the box of its vertices; above order 1 it grows to the
// face samples, which include every edge midpoint; a basis without vertex DOFs is
// bounded by its evaluated vertices; a curved pentatope is refused.
TEST(ElementXFieldVolume, BoundingBoxes)
{
  auto expectBox = [](const auto& box, const auto& low, const auto& high, const std::string& which)
  {
    // The length of the expected corner sets the number of components compared, which lets one
    // lambda serve boxes in three and four dimensions.
    for (int d = 0; d < static_cast<int>(low.size()); d++)
    {
      EXPECT_NEAR(box.low()[d], low[d], 1e-15) << which;
      EXPECT_NEAR(box.high()[d], high[d], 1e-15) << which;
    }
  };
  typedef std::vector<Real> Corner;
  const auto tet = linearCell<Tet, 3>({{1, 2, 3}, {2, 2, 3}, {1, 4, 3}, {1, 2, 0.5}});
  expectBox(tet.boundingBox(), Corner{1, 2, 0.5}, Corner{2, 4, 3}, "linear tetrahedron");

  // An edge midpoint moved below the vertices: the face samples reach it exactly, and no
  // sample goes further.
  auto identity = [](const auto& xi) { return xi; };
  auto nodeAt = [](const std::vector<DLA::VectorS<3, Real>>& nodes, const DLA::VectorS<3, Real>& x)
  {
    // Exact comparison works because the wanted coordinates are 0 and 0.5, which binary numbers
    // represent exactly. A missing node gives -1, which the assertions after each call catch
    // before it is used as an index.
    for (int n = 0; n < static_cast<int>(nodes.size()); n++)
      if (nodes[n][0] == x[0] && nodes[n][1] == x[1] && nodes[n][2] == x[2])
        return n;
    return -1;
  };
  std::vector<DLA::VectorS<3, Real>> nodes;
  getLagrangeNodes_Tet(2, nodes);
  auto tet2 = lagrangeCell<Tet>(2, identity);
  const int tetEdge = nodeAt(nodes, {0.5, 0.5, 0});
  // The node must come after the four vertices. A fatal assertion is needed, since the index is
  // used to write a DOF on the next line.
  ASSERT_GE(tetEdge, 4);
  // The function of this node is 4 s t, so the third coordinate becomes u - 0.25*4 s t. Its
  // minimum on the cell is -0.25, reached only at s = t = 0.5 and u = 0, so a sampling that missed
  // the midpoint would give a smaller box.
  tet2.DOF(tetEdge) = {0.5, 0.5, -0.25};
  expectBox(tet2.boundingBox(), Corner{0, 0, -0.25}, Corner{1, 1, 1}, "quadratic tetrahedron");

  getLagrangeNodes_Hex(2, nodes);
  auto hex2 = lagrangeCell<Hex>(2, identity);
  const int hexEdge = nodeAt(nodes, {0, 0.5, 0});
  ASSERT_GE(hexEdge, 8);
  // The node's function is 1 at the node and nowhere larger, so the third coordinate reaches
  // exactly -1 there and goes no lower.
  hex2.DOF(hexEdge) = {0, 0.5, -1};
  expectBox(hex2.boundingBox(), Corner{0, 0, -1}, Corner{1, 1, 1}, "quadratic hexahedron");
  expectBox(lagrangeCell<Hex>(1, identity).boundingBox(), Corner{0, 0, 0}, Corner{1, 1, 1}, "linear hexahedron");

  // A modal basis: the coefficients are no positions.
  typedef ElementXField<PhysD3, TopoD3, Tet> Elem;
  // Up to order 1 no face samples are added, so the evaluated vertices alone must give the box. At
  // order 0 the element is constant, all vertices coincide and the box shrinks to a point.
  for (int order : {0, 1})
  {
    Elem modal(BasisFunctionVolumeBase<Tet>::getBasisFunction(order, BasisFunctionCategory_Legendre));
    for (int n = 0; n < modal.nDOF(); n++)
      modal.DOF(n) = {0.3*n + 1, -0.2*n, 0.1*n*n};
    BoundingBox<PhysD3> expected;
    for (const auto& vertex : ElementXFieldVolumeTopology<Tet>::vertices)
    {
      Elem::VectorX X;
      modal.coordinates(vertex, X);
      expected.setBound(X);
    }
    const BoundingBox<PhysD3> box = modal.boundingBox();
    for (int d = 0; d < 3; d++)
    {
      EXPECT_EQ(box.low()[d], expected.low()[d]) << "Legendre order " << order;
      EXPECT_EQ(box.high()[d], expected.high()[d]) << "Legendre order " << order;
    }
  }

  const auto pent = linearCell<Pentatope, 4>({{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 3, 0, 1}, {0, 0, -1, 1}, {0, 0, 0, 5}});
  expectBox(pent.boundingBox(), Corner{0, 0, -1, 1}, Corner{2, 3, 0, 5}, "linear pentatope");
  const auto pent2 = lagrangeCell<Pentatope>(2, QuadraticMap<4>(0.1));
  EXPECT_VARN_TEXT(pent2.boundingBox(), DeveloperException, "Developer Error!!!\nimplement");
}

TEST(ElementXFieldVolume, TecplotDumps)
{
  // The coordinates are exactly representable in binary, so their 16 printed decimals are fixed
  // and the dump can be compared as text. The connectivity in the last line counts nodes from 1.
  const auto tet = linearCell<Tet, 3>({{0, 0, 0}, {0.125, 0, 0}, {0, -2, 0}, {0, 0, 0.5}});
  std::ostringstream out;
  tet.dumpTecplot(out);
  EXPECT_EQ(out.str(),
            "\n"
            "VARIABLES = \"X\", \"Y\", \"Z\"\n"
            "ZONE N=4 E=1 F=FEPOINT ET=TETRAHEDRON\n"
            "0.0000000000000000e+00 0.0000000000000000e+00 0.0000000000000000e+00 \n"
            "1.2500000000000000e-01 0.0000000000000000e+00 0.0000000000000000e+00 \n"
            "0.0000000000000000e+00 -2.0000000000000000e+00 0.0000000000000000e+00 \n"
            "0.0000000000000000e+00 0.0000000000000000e+00 5.0000000000000000e-01 \n"
            "1 2 3 4 \n");
  // The stream keeps the scientific format after the dump, so whatever the caller prints to it
  // next is written that way too.
  EXPECT_EQ(out.flags() & std::ios::floatfield, std::ios::scientific);

  struct Case { std::string name; std::vector<std::string> headers; };
  auto dumpOf = [](const auto& elem)
  {
    std::ostringstream s;
    elem.dumpTecplot(s);
    return s.str();
  };
  const QuadraticMap<3> F(0.2);
  // The entries of this list, of expected and of lineCounts belong together by position, so a case
  // has to be added to all three.
  const std::vector<std::pair<std::string, std::string>> dumps = {
    {"Hex 1", dumpOf(lagrangeCell<Hex>(1, F))},
    {"Hex 2", dumpOf(lagrangeCell<Hex>(2, F))},
    {"Tet 2", dumpOf(lagrangeCell<Tet>(2, F))},
    {"Tet 3", dumpOf(lagrangeCell<Tet>(3, F))}};
  // Above order 1 there are three zones: the vertices, a coarse subdivision and one with 16
  // intervals per edge. The last has 17^3 = 4913 points for the hexahedron and 17*18*19/6 = 969
  // for the tetrahedron, with 16^3 = 4096 cells each. At order 3 the coarse zone has 5*6*7/6 = 35
  // points and 4^3 = 64 cells, so four intervals per edge and not three.
  const std::vector<std::vector<std::string>> expected = {
    {"ZONE N=8 E=1 F=FEPOINT ET=BRICK"},
    {"ZONE N=8 E=1 F=FEPOINT ET=BRICK", "ZONE N=27 E=8 F=FEPOINT ET=BRICK", "ZONE N=4913 E=4096 F=FEPOINT ET=BRICK"},
    {"ZONE N=4 E=1 F=FEPOINT ET=TETRAHEDRON", "ZONE N=10 E=8 F=FEPOINT ET=TETRAHEDRON",
     "ZONE N=969 E=4096 F=FEPOINT ET=TETRAHEDRON"},
    {"ZONE N=4 E=1 F=FEPOINT ET=TETRAHEDRON", "ZONE N=35 E=64 F=FEPOINT ET=TETRAHEDRON",
     "ZONE N=969 E=4096 F=FEPOINT ET=TETRAHEDRON"}};
  // The leading 2 stands for the empty line and the VARIABLES line, written once per dump. Each
  // zone adds its header, one line per point and one per cell, so the linear hexahedron gives 2 +
  // 1 + 8 + 1 = 12.
  const std::vector<int> lineCounts = {2 + 1 + 8 + 1, 2 + (1 + 8 + 1) + (1 + 27 + 8) + (1 + 4913 + 4096),
                                       2 + (1 + 4 + 1) + (1 + 10 + 8) + (1 + 969 + 4096),
                                       2 + (1 + 4 + 1) + (1 + 35 + 64) + (1 + 969 + 4096)};
  for (std::size_t k = 0; k < dumps.size(); k++)
  {
    int nLines;
    EXPECT_EQ(zoneHeaders(dumps[k].second, nLines), expected[k]) << dumps[k].first;
    EXPECT_EQ(nLines, lineCounts[k]) << dumps[k].first;
  }
}
