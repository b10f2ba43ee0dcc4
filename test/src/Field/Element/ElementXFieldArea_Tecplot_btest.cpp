// Bounding boxes of area elements (vertices, then edge rule points in the plane or the
// reference lattice in space for curved elements) and their Tecplot dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "ElementXFieldAreaTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

template<class PhysDim>
void expectBox(const BoundingBox<PhysDim>& box, const std::vector<Real>& low, const std::vector<Real>& high,
               const std::string& where)
{
  for (int d = 0; d < PhysDim::D; d++)
  {
    EXPECT_NEAR(box.low()[d], low[d], 1e-14) << where << " low " << d;
    EXPECT_NEAR(box.high()[d], high[d], 1e-14) << where << " high " << d;
  }
}

std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    all.push_back(line);
  return all;
}

} // namespace

TEST(ElementXFieldAreaTecplot, LinearElementsHaveTheBoxOfTheirVertices)
{
  // Vertices wherever the map puts them, including outside the reference element.
  const auto tri = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return Vec2{3*s[0] - s[1], -2*s[1] + 0.5}; });
  const auto quad = lagrangeElement<PhysD2, Quad>(1, [](const Vec2& s) { return Vec2{s[0] - 4*s[0]*s[1], s[1] + s[0]}; });
  const auto stri = lagrangeElement<PhysD3, Triangle>(1, [](const Vec2& s) { return Vec3{s[0], -s[1], 2*s[0] + s[1]}; });
  const auto squad = lagrangeElement<PhysD3, Quad>(1, [](const Vec2& s) { return Vec3{s[0]*s[1], 1 - s[1], 5*s[0]}; });
  expectBox(tri.boundingBox(), {-1, -1.5}, {3, 0.5}, "triangle");
  expectBox(quad.boundingBox(), {-3, 0}, {1, 2}, "quadrilateral");
  expectBox(stri.boundingBox(), {0, -1, 0}, {1, 0, 2}, "surface triangle");
  expectBox(squad.boundingBox(), {0, 0, 0}, {1, 1, 5}, "surface quadrilateral");

  // A geometry of fewer functions than vertices bounds the DOFs it has.
  XElem<PhysD3, Quad> constant(BasisFunctionAreaBase<Quad>::getBasisFunction(0, BasisFunctionCategory_Legendre));
  ASSERT_EQ(constant.nDOF(), 1);
  constant.DOF(0) = {2, -1, 0.5};
  expectBox(constant.boundingBox(), {2, -1, 0.5}, {2, -1, 0.5}, "constant");
}

TEST(ElementXFieldAreaTecplot, LegendreElementsHaveTheBoxOfTheirEvaluatedCorners)
{
  // Legendre DOFs are no positions: the corners of these elements lie far outside the box
  // of their DOFs, and the box is that of the corners (order 1: nothing bulges between).
  XElem<PhysD2, Triangle> tri(BasisFunctionAreaBase<Triangle>::getBasisFunction(1, BasisFunctionCategory_Legendre));
  XElem<PhysD3, Quad> quad(BasisFunctionAreaBase<Quad>::getBasisFunction(1, BasisFunctionCategory_Legendre));
  ASSERT_EQ(tri.nDOF(), 3);
  ASSERT_EQ(quad.nDOF(), 4);
  const Vec2 triDOFs[3] = {{1, 0.5}, {2, -1}, {3, 2}};
  const Vec3 quadDOFs[4] = {{1, 0, 2}, {2, 1, -1}, {3, -2, 0.5}, {-1, 0.5, 1}};
  for (int k = 0; k < 3; k++) tri.DOF(k) = triDOFs[k];
  for (int k = 0; k < 4; k++) quad.DOF(k) = quadDOFs[k];

  auto cornerBox = [](const auto& elem, const std::vector<Vec2>& corners) {
    typename std::decay<decltype(elem)>::type::VectorX X;
    elem.coordinates(corners[0][0], corners[0][1], X);
    std::vector<Real> low(X.M), high(X.M);
    for (int d = 0; d < X.M; d++) low[d] = high[d] = X[d];
    for (const Vec2& c : corners)
    {
      elem.coordinates(c[0], c[1], X);
      for (int d = 0; d < X.M; d++)
      {
        low[d] = std::min(low[d], X[d]);
        high[d] = std::max(high[d], X[d]);
      }
    }
    return std::make_pair(low, high);
  };
  const auto triBox = cornerBox(tri, {{0, 0}, {1, 0}, {0, 1}});
  const auto quadBox = cornerBox(quad, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // the corners reach well beyond the DOFs, which span x from 1 to 3 on the triangle
  EXPECT_LT(triBox.first[0], 0.5);
  EXPECT_GT(triBox.second[0], 3.5);
  expectBox(tri.boundingBox(), triBox.first, triBox.second, "Legendre triangle");
  expectBox(quad.boundingBox(), quadBox.first, quadBox.second, "Legendre quadrilateral");
}

TEST(ElementXFieldAreaTecplot, CurvedPlanarElementsAddTheirEdgeRulePoints)
{
  // A quadratic quadrilateral whose edge t = 0 bulges to y = 3s^2 - 3.5s, least at
  // s = 7/12 (about -1.0208); the three Gauss points of the order-5 rule see no less than
  // the -1 at s = 1/2. Its interior bulges to x = -0.75 at the centre, unseen.
  const auto quad = lagrangeElement<PhysD2, Quad>(2, [](const Vec2& s)
  {
    const Real bulge = 3*s[0]*s[0] - 3.5*s[0];
    return Vec2{s[0] - 20*s[0]*(1 - s[0])*s[1]*(1 - s[1]), s[1] + bulge*(1 - s[1])};
  });
  expectBox(quad.boundingBox(), {0, -1}, {1, 1}, "quadrilateral");

  // A quadratic triangle whose edge 0, from (1, 0) to (0, 1), bulges to x + y = 1 + 4st.
  const auto tri = lagrangeElement<PhysD2, Triangle>(2, [](const Vec2& s) { return Vec2{s[0] + 2*s[0]*s[1], s[1] + 2*s[0]*s[1]}; });
  const BoundingBox<PhysD2> box = tri.boundingBox();
  // On that edge x = s(3 - 2s), largest at s = 3/4; of the points of the order-5 rule,
  // s = 1/2 + sqrt(15)/10 gives the most.
  const Real s = 0.5 + std::sqrt(15.0)/10;
  expectBox(box, {0, 0}, {s*(3 - 2*s), s*(3 - 2*s)}, "triangle");
}

TEST(ElementXFieldAreaTecplot, CurvedSurfaceElementsAddTheReferenceLattice)
{
  // Heights whose extremes lie between the points of the lattice of step 1/8: the box
  // holds the lattice's extremes. s(0.3 - s) is largest at s = 0.15, on the lattice at 1/8.
  struct Case
  {
    const char* name;
    std::function<Vec3(const Vec2&)> map;
    std::vector<Real> low, high;
  };
  const Real top = 0.125*(0.3 - 0.125);
  const Case triangles[] = {
    {"bump in s", [](const Vec2& s) { return Vec3{s[0], s[1], s[0]*(0.3 - s[0])}; }, {0, 0, -0.7}, {1, 1, top}},
    {"bump in t", [](const Vec2& s) { return Vec3{s[0], s[1], s[1]*(0.3 - s[1])}; }, {0, 0, -0.7}, {1, 1, top}},
  };
  const Case quads[] = {
    {"bump in t", [](const Vec2& s) { return Vec3{s[0], s[1], s[1]*(0.3 - s[1])}; }, {0, 0, -0.7}, {1, 1, top}},
    {"interior dip", [](const Vec2& s) { return Vec3{s[0], s[1], -16*s[0]*(1 - s[0])*s[1]*(1 - s[1])}; }, {0, 0, -1}, {1, 1, 0}},
  };
  for (const Case& c : triangles)
    expectBox(lagrangeElement<PhysD3, Triangle>(2, c.map).boundingBox(), c.low, c.high, std::string("triangle ") + c.name);
  for (const Case& c : quads)
    expectBox(lagrangeElement<PhysD3, Quad>(2, c.map).boundingBox(), c.low, c.high, std::string("quadrilateral ") + c.name);
}

TEST(ElementXFieldAreaTecplot, DumpsOfLinearElements)
{
  const auto tri = lagrangeElement<PhysD2, Triangle>(1, [](const Vec2& s) { return Vec2{0.5*s[0], 2*s[1]}; });
  std::ostringstream a;
  tri.dumpTecplot(a);
  EXPECT_EQ(a.str(),
            "\n"
            "VARIABLES = \"X\" \"Y\" \n"
            "ZONE N=3 E=1 F=FEPOINT ET=TRIANGLE\n"
            "0.0000000000000000e+00 0.0000000000000000e+00 \n"
            "5.0000000000000000e-01 0.0000000000000000e+00 \n"
            "0.0000000000000000e+00 2.0000000000000000e+00 \n"
            "1 2 3 \n");

  const auto quad = lagrangeElement<PhysD2, Quad>(1, [](const Vec2& s) { return Vec2{s[0] - 1, 3*s[1]}; });
  std::ostringstream b;
  quad.dumpTecplot(b);
  EXPECT_EQ(b.str(),
            "\n"
            "VARIABLES = \"X\" \"Y\" \n"
            "ZONE N=4 E=1 F=FEPOINT ET=QUADRILATERAL\n"
            "-1.0000000000000000e+00 0.0000000000000000e+00 \n"
            "0.0000000000000000e+00 0.0000000000000000e+00 \n"
            "-1.0000000000000000e+00 3.0000000000000000e+00 \n"
            "0.0000000000000000e+00 3.0000000000000000e+00 \n"
            "1 2 4 3 \n");

  // Three names and three numbers a node in space; the stream keeps the format.
  const auto stri = lagrangeElement<PhysD3, Triangle>(1, [](const Vec2& s) { return Vec3{s[0], 0.25, -1.5*s[1]}; });
  std::ostringstream c;
  stri.dumpTecplot(c);
  c << 0.1;
  EXPECT_EQ(c.str(),
            "\n"
            "VARIABLES = \"X\" \"Y\" \"Z\" \n"
            "ZONE N=3 E=1 F=FEPOINT ET=TRIANGLE\n"
            "0.0000000000000000e+00 2.5000000000000000e-01 0.0000000000000000e+00 \n"
            "1.0000000000000000e+00 2.5000000000000000e-01 0.0000000000000000e+00 \n"
            "0.0000000000000000e+00 2.5000000000000000e-01 -1.5000000000000000e+00 \n"
            "1 2 3 \n"
            "1.0000000000000001e-01");
}

TEST(ElementXFieldAreaTecplot, DumpsOfCurvedElementsAreRefined)
{
  // Counts of node lines and element lines, the first element line, and a node line at a
  // refined node (the 18th node lies at (0, 1/16) of the quadrilateral).
  const auto quad = lagrangeElement<PhysD2, Quad>(2, [](const Vec2& s) { return Vec2{s[0] + s[0]*s[1], 2*s[1]}; });
  std::ostringstream q;
  quad.dumpTecplot(q);
  const std::vector<std::string> ql = lines(q.str());
  ASSERT_EQ(ql.size(), 3u + 289u + 256u);
  EXPECT_EQ(ql[2], "ZONE N=289 E=256 F=FEPOINT ET=QUADRILATERAL");
  EXPECT_EQ(ql[3 + 17], "0.0000000000000000e+00 1.2500000000000000e-01 ");
  EXPECT_EQ(ql[3 + 289], "1 2 19 18 ");

  const auto stri = lagrangeElement<PhysD3, Triangle>(3, [](const Vec2& s) { return Vec3{s[0], s[1], s[0]*s[1]*s[1]}; });
  std::ostringstream t;
  stri.dumpTecplot(t);
  const std::vector<std::string> tl = lines(t.str());
  ASSERT_EQ(tl.size(), 3u + 153u + 256u);
  EXPECT_EQ(tl[1], "VARIABLES = \"X\" \"Y\" \"Z\" ");
  EXPECT_EQ(tl[2], "ZONE N=153 E=256 F=FEPOINT ET=TRIANGLE");
  EXPECT_EQ(tl[3 + 153], "1 2 18 ");
}
