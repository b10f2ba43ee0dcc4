// A closed curved unit cube [0, 1]^3 finished into a solid: built like an importer builds
// it (CurvedPlanarFaceScene: one string per edge, a sheet per face, planar faces whose loops run counter-clockwise seen from outside, so every
// face's normal points out of the cube), then finished with Op_Finish while the loop and
// face integrations are stood in for (CurvedIntegrationStandIn). The finished model holds
// the infinite region, whose shell the sheets face with their front sides, and one finite
// region with one positive shell on the sheets' back sides.
//
// Corner i sits at (i & 1, i >> 1 & 1, i >> 2 & 1). Face f lies on the side named by
// Sides[f]: its outward normal is OutwardNormal(f) (z = 0, z = 1, y = 0, y = 1, x = 0,
// x = 1, in that order) and its corners are Corners[f].
//
// The scene owns the model; the model, and with it all its topology and geometry, is
// deleted with the scene. The regions, shells and faces handed out stay the model's.
#ifndef TEST_RQ_LITE_CURVED_CURVEDCUBESOLID_H
#define TEST_RQ_LITE_CURVED_CURVEDCUBESOLID_H

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/curved/CurvedIntegrationStandIn.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"

namespace RQTest
{

class CurvedCubeSolid
{
public:
  // Corners of each face, counter-clockwise seen from outside.
  static constexpr int Corners[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

  static RQ::Vector3D Corner(int i)
  {
    return RQ::Vector3D(static_cast<double>(i & 1), static_cast<double>((i >> 1) & 1), static_cast<double>((i >> 2) & 1));
  }
  // The outward unit normal of face f.
  static RQ::Vector3D OutwardNormal(int f)
  {
    RQ::Vector3D n(0.0, 0.0, 0.0);
    n[2 - f / 2] = f % 2 == 0 ? -1.0 : 1.0;
    return n;
  }

  CurvedCubeSolid() : scene_(Points())
  {
    model = scene_.model;
    vertices = scene_.vertices;
    for (int f = 0; f < 6; f++)
    {
      faces[f] = scene_.Face(std::vector<int>(Corners[f], Corners[f] + 4));
      EXPECT_NE(faces[f], nullptr);
    }
    Finish();
  }
  CurvedCubeSolid(CurvedCubeSolid const&) = delete;
  CurvedCubeSolid& operator=(CurvedCubeSolid const&) = delete;

  RQ::CurvedModel* model = nullptr;
  std::vector<RQ::CurvedVertex*> vertices;
  std::array<RQ::CurvedFace*, 6> faces{};
  RQ::Region* infiniteRegion = nullptr;
  RQ::Shell* outsideShell = nullptr; // the infinite region's shell
  RQ::Region* finiteRegion = nullptr;
  RQ::Shell* insideShell = nullptr; // the finite region's positive shell

  // The edge joining two corners (either way round).
  RQ::CurvedEdge* Edge(int a, int b) { return scene_.Edge(a, b); }
  RQ::CurvedSheet* Sheet(int f) const { return RQ::CurvedSheet::Downcast(faces[f]->Inquire_Sheet()); }

private:
  static std::vector<RQ::Vector3D> Points()
  {
    std::vector<RQ::Vector3D> points;
    for (int i = 0; i < 8; i++)
      points.push_back(Corner(i));
    return points;
  }

  void Finish()
  {
    CurvedIntegrationStandIn const integration;
    RQ::EntityList<RQ::CurvedModel> split;
    bool deleted = false;
    ASSERT_EQ(model->Op_Finish(&split, &deleted), RQ::Error::No_errors);
    ASSERT_FALSE(deleted);
    ASSERT_EQ(split.Size(), 0);
    RQ::EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    ASSERT_EQ(regions.Size(), 2);
    for (int i = 0; i < regions.Size(); i++)
      (regions[i]->Inquire_Infinite() ? infiniteRegion : finiteRegion) = regions[i];
    ASSERT_NE(infiniteRegion, nullptr);
    ASSERT_NE(finiteRegion, nullptr);
    outsideShell = infiniteRegion->Inquire_FirstShell();
    insideShell = finiteRegion->Inquire_FirstShell();
    ASSERT_NE(outsideShell, nullptr);
    ASSERT_NE(insideShell, nullptr);
    RQ::Shell::Sign sign = RQ::Shell::SIGN_UNKNOWN;
    EXPECT_EQ(insideShell->Inquire_Sign(&sign), RQ::Error::No_errors);
    EXPECT_EQ(sign, RQ::Shell::SIGN_POSITIVE);
    for (int f = 0; f < 6; f++)
    {
      ASSERT_NE(Sheet(f), nullptr);
      EXPECT_EQ(Sheet(f)->Inquire_Shell(true), outsideShell);
      EXPECT_EQ(Sheet(f)->Inquire_Shell(false), insideShell);
    }
  }

  CurvedPlanarFaceScene scene_;
};

} // namespace RQTest

#endif
