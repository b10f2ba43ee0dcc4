// A closed curved cube finished into a solid, the unit cube [0, 1]^3 unless an origin
// (the low corner) and an edge length, or the box's three edge lengths, are given: built like an importer builds
// it (CurvedPlanarFaceScene: one string per edge, a sheet per face, planar faces whose loops run counter-clockwise seen from outside, so every
// face's normal points out of the cube), then finished with Op_Finish while the loop and
// face integrations are stood in for (CurvedIntegrationStandIn). The finished model holds
// the infinite region, whose shell the sheets face with their front sides, and one finite
// region with one positive shell on the sheets' back sides.
//
// Corner i of the unit cube sits at (i & 1, i >> 1 & 1, i >> 2 & 1) (Corner(i); Point(i)
// is where it sits in this cube). Face f lies on the side named by
// Sides[f]: its outward normal is OutwardNormal(f) (z = 0, z = 1, y = 0, y = 1, x = 0,
// x = 1, in that order) and its corners are Corners[f].
//
// The scene owns the model; the model, and with it all its topology and geometry, is
// deleted with the scene unless an operation that consumes it has deleted it before. The regions, shells and faces handed out stay the model's.
//
// CurvedPolygonFaceClassifier stands in for the operations layer's classification of a
// surface parameter against a face (which the face objects of projection trees ask) while
// it lives: the (u,v) polygon of the face's loops, sampled along each coedge, decides On
// (within Tolerance::SamePoint_ of a side), In (inside an odd number of loops) or Out. The
// other entries of the table installed before stay as they were.
#ifndef TEST_RQ_LITE_CURVED_CURVEDCUBESOLID_H
#define TEST_RQ_LITE_CURVED_CURVEDCUBESOLID_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedOperationsServices.h"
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

class CurvedPolygonFaceClassifier
{
public:
  CurvedPolygonFaceClassifier() : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    if (previous_)
      table_ = *previous_;
    table_.Face_Classify_SurfaceParameter = &Classify;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~CurvedPolygonFaceClassifier() { RQ::CurvedOperationsServices::Install(previous_); }
  CurvedPolygonFaceClassifier(CurvedPolygonFaceClassifier const&) = delete;
  CurvedPolygonFaceClassifier& operator=(CurvedPolygonFaceClassifier const&) = delete;

private:
  static constexpr int Samples = 16;

  // The (u,v) polygon of a loop, sampled from each coedge's start on.
  static RQ::Error Polygon(RQ::Loop const* loop, std::vector<RQ::Vector2D>& polygon)
  {
    RQ::EntityList<RQ::Coedge> coedges;
    loop->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
    {
      RQ::CurvedCoedge const* const coedge = RQ::CurvedCoedge::Downcast(coedges[i]);
      unsigned char edgeSense = 0;
      coedge->Inquire_Edge()->Inquire_Curve(&edgeSense);
      RQ::Interval limits;
      RQ::Error error = coedge->Inquire_Edge()->Inquire_CurveLimits(limits);
      if (error != RQ::Error::No_errors)
        return error;
      bool const fromLow = coedge->Inquire_Orientation() == edgeSense;
      for (int k = 0; k < Samples; k++)
      {
        double const s = static_cast<double>(k) / Samples;
        double const t = fromLow ? limits.Min() + s * (limits.Max() - limits.Min())
                                 : limits.Max() - s * (limits.Max() - limits.Min());
        RQ::Vector2D uv;
        error = coedge->Evaluate_SurfaceParameter(t, uv);
        if (error != RQ::Error::No_errors)
          return error;
        polygon.push_back(uv);
      }
    }
    return RQ::Error::No_errors;
  }

  static RQ::Error Classify(RQ::CurvedFace const* face, RQ::Vector2D const& uv,
                            RQ::EntityList<RQ::CurvedLoop> const* loops, RQ::SetClassification* result,
                            RQ::Vector2D* shift)
  {
    *result = RQ::SetClassification_Out;
    if (shift)
      *shift = RQ::Vector2D(0.0, 0.0);
    RQ::EntityList<RQ::Loop> all;
    face->Inquire_Loops(&all, nullptr);
    bool inside = false;
    int const count = loops ? loops->Size() : all.Size();
    for (int l = 0; l < count; l++)
    {
      std::vector<RQ::Vector2D> polygon;
      RQ::Error const error = Polygon(loops ? (*loops)[l] : all[l], polygon);
      if (error != RQ::Error::No_errors)
        return error;
      for (size_t i = 0; i < polygon.size(); i++)
      {
        RQ::Vector2D const& a = polygon[i];
        RQ::Vector2D const& b = polygon[(i + 1) % polygon.size()];
        double const du = b.U() - a.U();
        double const dv = b.V() - a.V();
        double const length2 = du * du + dv * dv;
        double t = length2 > 0.0 ? ((uv.U() - a.U()) * du + (uv.V() - a.V()) * dv) / length2 : 0.0;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        if (std::hypot(a.U() + t * du - uv.U(), a.V() + t * dv - uv.V()) <= RQ::Tolerance::SamePoint_)
        {
          *result = RQ::SetClassification_On;
          return RQ::Error::No_errors;
        }
        if ((a.V() > uv.V()) != (b.V() > uv.V()) && uv.U() < a.U() + (uv.V() - a.V()) * du / dv)
          inside = !inside;
      }
    }
    if (inside)
      *result = RQ::SetClassification_In;
    return RQ::Error::No_errors;
  }

  RQ::CurvedOperationsServices table_{};
  RQ::CurvedOperationsServices const* previous_;
};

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

  CurvedCubeSolid() : CurvedCubeSolid(RQ::Vector3D(0.0, 0.0, 0.0), 1.0) {}
  CurvedCubeSolid(RQ::Vector3D const& origin, double size) : CurvedCubeSolid(origin, RQ::Vector3D(size, size, size))
  {
  }
  CurvedCubeSolid(RQ::Vector3D const& origin, RQ::Vector3D const& size)
    : origin_(origin), size_(size), scene_(Points(origin, size))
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

  // Corner i of this cube.
  RQ::Vector3D Point(int i) const { return Point(origin_, size_, i); }

private:
  static RQ::Vector3D Point(RQ::Vector3D const& origin, RQ::Vector3D const& size, int i)
  {
    RQ::Vector3D point = Corner(i);
    for (int k = 0; k < 3; k++)
      point[k] = origin[k] + point[k] * size[k];
    return point;
  }
  static std::vector<RQ::Vector3D> Points(RQ::Vector3D const& origin, RQ::Vector3D const& size)
  {
    std::vector<RQ::Vector3D> points;
    for (int i = 0; i < 8; i++)
      points.push_back(Point(origin, size, i));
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

  RQ::Vector3D origin_;
  RQ::Vector3D size_;
  CurvedPlanarFaceScene scene_;
};

} // namespace RQTest

#endif
