// The TetGen input made straight from a kernel model: the body lists, the facet markers
// of solid, wake and other sheet faces, the points of a wake face inside its sheet (its
// trailing edge shared with the solid, its free edges left out), and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Meshing/TetGen/makeTetGenModel.h"
#include "../Kelvane/KVWrapTestTools.h"
#include "TetGenTestModels.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

class KernelModelTetGenTest : public tetgentest::WingInBoxTest
{
protected:
  // The far field with the wing cut out and the wake sheet from the trailing edge to
  // x = 3.7, inside the box, its end edge numbered as Trefftz edge 1; "Wake" on the
  // sheet's face when wake is set.
  std::vector<KVBody<3>> wingAndSheet(bool wake)
  {
    std::vector<KVBody<3>> bodies = wingInBox(false);
    bodies.push_back(quad({2, 1.5, 2}, {3.7, 1.5, 2}, {3.7, 2.5, 2}, {2, 2.5, 2}));
    if (wake)
      bodies[1].getFaces()[0].addAttribute("Wake", std::string("Wake1"));
    end = tetgentest::edgeBetween(bodies[1], {3.7, 1.5, 2}, {3.7, 2.5, 2});
    EXPECT_GT(end, 0);
    bodies[1].getEdges()[end - 1].addAttribute("Trefftz", 1);
    return bodies;
  }
  // Runs the kernel-model form with standard output captured into printed.
  void run(const KVModel<3>& m, const std::vector<double>& params = {0.5, 0.1, 20})
  {
    lists[0].clear();
    lists[1].clear();
    testing::internal::CaptureStdout();
    try
    {
      makeTetGenModel(m, lists, wakePoints, out, params, 2, 0);
    }
    catch (...)
    {
      printed = testing::internal::GetCapturedStdout();
      throw;
    }
    printed = testing::internal::GetCapturedStdout();
  }
  std::set<int> markers() const
  {
    return std::set<int>(out.trifacemarkerlist, out.trifacemarkerlist + out.numberoftrifaces);
  }
  const double* point(int p) const { return out.pointlist + 3 * p; }

  std::vector<int> lists[2];
  std::map<int, std::set<int>> wakePoints{{99, {1, 2}}};
  tetgenio out;
  std::string printed;
  int end = 0;
};

TEST_F(KernelModelTetGenTest, WakeFaceGetsTheNextMarkerAndItsInsidePoints)
{
  const std::vector<KVBody<3>> bodies = wingAndSheet(true);
  run(model(bodies));
  EXPECT_EQ((std::vector<int>{0}), lists[0]);
  EXPECT_EQ((std::vector<int>{1}), lists[1]);
  EXPECT_NE(std::string::npos, printed.find("Tetgen input string = pYfnnq2/0m\n"));
  std::set<int> expected{0};
  for (int m = 1; m <= 13; ++m)
    expected.insert(m);
  EXPECT_EQ(expected, markers());

  // the entry under the sheet face's position after the 12 solid faces; others kept
  ASSERT_EQ(2u, wakePoints.size());
  EXPECT_EQ((std::set<int>{1, 2}), wakePoints[99]);
  const std::set<int>& inside = wakePoints[12];
  ASSERT_FALSE(inside.empty());
  int onTrailingEdge = 0;
  for (int p : inside)
  {
    const double* x = point(p);
    EXPECT_NEAR(2.0, x[2], 1e-9) << p;
    EXPECT_GE(x[0], 2.0 - 1e-9) << p;
    EXPECT_LT(x[0], 3.7 - 1e-9) << p;
    EXPECT_GT(x[1], 1.5 + 1e-9) << p;
    EXPECT_LT(x[1], 2.5 - 1e-9) << p;
    onTrailingEdge += std::fabs(x[0] - 2.0) < 1e-9;
  }
  EXPECT_GT(onTrailingEdge, 0);

  // every surface point of the sheet off its free edges is in the set, and each once
  int sheetPoints = 0;
  for (int p = 0; p < out.numberofpoints; ++p)
  {
    const double* x = point(p);
    const bool onSheet = std::fabs(x[2] - 2.0) < 1e-9 && x[0] > 2 - 1e-9 && x[0] < 3.7 - 1e-9 && x[1] > 1.5 + 1e-9 &&
                         x[1] < 2.5 - 1e-9;
    if (!onSheet)
      continue;
    ++sheetPoints;
    for (int q = 0; q < p; ++q)
      EXPECT_FALSE(std::fabs(point(q)[0] - x[0]) + std::fabs(point(q)[1] - x[1]) + std::fabs(point(q)[2] - x[2]) < 1e-12)
          << p << " " << q;
  }
  EXPECT_EQ(sheetPoints, (int)inside.size());

  // the coarser of the two trailing edges took the finer one's points
  const KVEdge<3> solidEdge = bodies[0].getEdges()[trailingEdge - 1];
  const KVEdge<3> sheetEdge = bodies[1].getEdges()[tetgentest::edgeBetween(bodies[1], {2, 1.5, 2}, {2, 2.5, 2}) - 1];
  EXPECT_NE(solidEdge.hasAttribute(".tPos"), sheetEdge.hasAttribute(".tPos"));
}

TEST_F(KernelModelTetGenTest, SheetFaceWithoutWakeGetsANegativeMarker)
{
  run(model(wingAndSheet(false)));
  std::set<int> expected{-1, 0};
  for (int m = 1; m <= 12; ++m)
    expected.insert(m);
  EXPECT_EQ(expected, markers());
  EXPECT_EQ(1u, wakePoints.size());
}

TEST_F(KernelModelTetGenTest, SolidsAloneGetMarkersFromOne)
{
  run(model(wingInBox(false)));
  EXPECT_TRUE(lists[1].empty());
  std::set<int> expected{0};
  for (int m = 1; m <= 12; ++m)
    expected.insert(m);
  EXPECT_EQ(expected, markers());
  EXPECT_EQ(1u, wakePoints.size());
}

// Point markers: the Kutta number wins on an edge with both, its end nodes get -1.
TEST_F(KernelModelTetGenTest, KuttaNumberStaysOnAnEdgeWithBoth)
{
  std::vector<KVBody<3>> bodies = wingAndSheet(true);
  KVEdge<3> edge = bodies[1].getEdges()[end - 1];
  edge.addAttribute("Trefftz", 2);
  edge.addAttribute("Kutta", 1);
  run(model(bodies));
  ASSERT_NE(nullptr, out.pointmarkerlist);
  int inner = 0, ends = 0;
  for (int p = 0; p < out.numberofpoints; ++p)
  {
    const double* x = point(p);
    if (std::fabs(x[0] - 3.7) > 1e-9 || std::fabs(x[2] - 2.0) > 1e-9 || x[1] < 1.5 - 1e-9 || x[1] > 2.5 + 1e-9)
      continue;
    const bool atEnd = std::fabs(x[1] - 1.5) < 1e-9 || std::fabs(x[1] - 2.5) < 1e-9;
    EXPECT_EQ(atEnd ? -1 : 1, out.pointmarkerlist[p]) << x[1];
    (atEnd ? ends : inner) += 1;
  }
  EXPECT_EQ(2, ends);
  EXPECT_GT(inner, 0);
}

TEST_F(KernelModelTetGenTest, BadParametersAndEdgeNumbersFail)
{
  const KVModel<3>& m = model(wingAndSheet(true));
  EXPECT_KV_RAISES(run(m, {0.5, 0.1}), AssertionException, assertion("Kelvaneparams.size() == 3"));
  EXPECT_TRUE(lists[0].empty());
  std::vector<KVBody<3>> bodies = m.getBodies();
  KVEdge<3> edge = bodies[1].getEdges()[end - 1];
  edge.addAttribute("Trefftz", 0);
  EXPECT_KV_RAISES(run(m), AssertionException, assertion("TrefftzNo > 0"));
  edge.addAttribute("Trefftz", 1);
  edge.addAttribute("Kutta", -2);
  EXPECT_KV_RAISES(run(m), AssertionException, assertion("KuttaNo > 0"));
  edge.addAttribute("Kutta", std::string("Wake1"));
  EXPECT_THROW(run(m), KelvaneAttributeException);
}

// A sheet whose trailing edge runs against the wing's would pair the edges' points by
// position the wrong way round: refused.
TEST_F(KernelModelTetGenTest, SheetEdgeRunningAgainstTheSolidEdgeIsRefused)
{
  std::vector<KVBody<3>> bodies = wingInBox(false);
  bodies.push_back(quad({2, 2.5, 2}, {2, 1.5, 2}, {3.7, 1.5, 2}, {3.7, 2.5, 2}));
  EXPECT_KV_RAISES(run(model(bodies)), AssertionException,
                   "Assertion \"sameWay\" failed.\nsheet edge 1 of body 2 runs against solid edge " +
                       std::to_string(trailingEdge) + " of body 1");
}

} // namespace
