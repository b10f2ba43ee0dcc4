// The index of a tessellated model's stored triangles by their corners, which the wake
// grid uses to number the surface faces of the volume mesh: on the wing in its box it
// finds every triangle in every corner order as the corner-keyed map of the tessellated
// model does; triangles that share their corners give the last one stored; corners that
// no triangle has give -1.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "Meshing/TetGen/KVTetGen_Builder.h"
#include "TetGenTestModels.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

class SurfaceTriangleIndexTest : public tetgentest::WingInBoxTest
{
};

TEST_F(SurfaceTriangleIndexTest, FindsEveryStoredTriangleInEveryCornerOrderAsTheCornerMapDoes)
{
  const KVTessModel tess(model(wingInBox()), std::vector<double>{0.125, 0.01, 15});
  const SurfaceTriangleIndex index(tess);
  const std::map<UniqueElem, int> reference = tess.mapFaceTriangles();
  const int orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  int checked = 0;
  for (const auto& body : tess.faceTriangles_)
    for (const auto& face : body)
      for (const std::array<int, 3>& tri : face)
        for (const auto& order : orders)
        {
          const int c[3] = {tri[order[0]], tri[order[1]], tri[order[2]]};
          ASSERT_EQ(index.find(c), reference.at(UniqueElem(eTriangle, tri))) << c[0] << " " << c[1] << " " << c[2];
          ++checked;
        }
  EXPECT_EQ(checked, 6 * tess.nTriangles_);
  EXPECT_GT(checked, 600);
}

TEST_F(SurfaceTriangleIndexTest, SharedCornersGiveTheLastTriangleStoredAndMissingCornersNone)
{
  KVTessModel tess(model(wingInBox(false)));
  // Two bodies; the triangle {1, 2, 3} is stored three times, last as triangle 0 of the
  // second body's face.
  tess.faceTriangles_ = {{{{{0, 1, 2}}, {{3, 2, 1}}, {{4, 5, 6}}}, {{{7, 3, 1}}, {{2, 1, 3}}}},
                         {{{{1, 2, 3}}, {{5, 4, 7}}}}};
  const SurfaceTriangleIndex index(tess);
  struct Case
  {
    std::array<int, 3> corners;
    int index;
  };
  const Case cases[] = {{{{2, 0, 1}}, 0}, {{{3, 1, 2}}, 0}, {{{6, 4, 5}}, 2}, {{{1, 3, 7}}, 0},
                        {{{7, 5, 4}}, 1}, {{{0, 1, 3}}, -1}, {{{8, 9, 10}}, -1}, {{{4, 5, 8}}, -1},
                        {{{-1, 0, 1}}, -1}, {{{100, 101, 102}}, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(index.find(c.corners.data()), c.index) << c.corners[0] << " " << c.corners[1] << " " << c.corners[2];
}

} // namespace
