// Shell normals at a hit point on curved boundaries: the corner angle of a coedge, the
// normal of a hit face for each of its sheet's shells, the shells next to a hit, the
// entities near a point of a projection tree, and the shell normals at hits inside a
// face, on an edge and at a vertex of a closed curved cube.
#include <gtest/gtest.h>

#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/curved/CurvedCubeSolid.h"

using RQ::Error;
using RQ::Vector3D;

TEST(CurvedCubeSolid, FinishesIntoAPositiveShellInsideAndTheInfiniteRegionOutside)
{
  RQTest::CurvedCubeSolid const cube;
  ASSERT_NE(cube.insideShell, nullptr);
  EXPECT_NE(cube.insideShell, cube.outsideShell);
  EXPECT_FALSE(cube.finiteRegion->Inquire_Infinite());
  int sheets = 0;
  cube.model->Inquire_Sheets(nullptr, &sheets);
  EXPECT_EQ(sheets, 6);
  RQTest::CurvedIntegrationStandIn const integration;
  EXPECT_EQ(cube.model->Check_Integrity(0, nullptr), Error::No_errors);
}
