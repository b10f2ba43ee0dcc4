// The scenes of the curved coedge tests: a curved model with one sheet on which faces are
// laid out with their outer loops (coedges bound to the given surface curves and senses),
// straight (u,v) segments as surface curves, and the unit square as a face on the plane
// z = 0. Everything laid out goes with the model.
#ifndef TEST_RQ_LITE_CURVED_CURVEDCOEDGETESTSCENE_H
#define TEST_RQ_LITE_CURVED_CURVEDCOEDGETESTSCENE_H

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curved/CurvedWireTestScene.h"

namespace RQTest
{

// A curved model with one sheet (no shells) on which a test lays out faces: each face on a
// surface, its outer loop made of oriented edges whose coedges get the given surface
// curves and senses. Everything goes with the model.
struct FaceScene
{
  RQTest::CurvedWireScene wire;
  RQ::CurvedSheet* sheet = nullptr;

  struct Use
  {
    RQ::CurvedEdge* edge;
    unsigned char orientation;
    RQ::SurfaceCurve* curve;
    unsigned char curveSense;
  };

  FaceScene()
  {
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(wire.model, &sheet, nullptr), RQ::Error::No_errors);
  }

  RQ::CurvedVertex* Vertex(RQ::Vector3D const& p) const { return wire.Vertex(p); }

  // A face on `surface` bounded by the uses in order; its coedges, in loop order, go to
  // `coedges` (may be null). `intervals` (may be null) gives each use's interval.
  RQ::CurvedFace* Face(RQ::Surface* surface, unsigned char sense, std::vector<Use> const& uses,
                       std::vector<RQ::CurvedCoedge*>* coedges = nullptr,
                       RQ::Array<RQ::Interval> const* intervals = nullptr) const
  {
    RQ::CurvedFace* face = nullptr;
    EXPECT_EQ(RQ::CurvedFace::Op_Create(sheet, surface, sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        &face, nullptr),
              RQ::Error::No_errors);
    RQ::EntityList<RQ::CurvedEdge> edges;
    RQ::Array<unsigned char> orientations;
    RQ::EntityList<RQ::SurfaceCurve> curves;
    RQ::Array<unsigned char> senses;
    for (Use const& use : uses)
    {
      edges.Append(use.edge);
      orientations.Append(use.orientation);
      curves.Append(use.curve);
      senses.Append(use.curveSense);
    }
    RQ::CurvedLoop* loop = nullptr;
    RQ::EntityList<RQ::CurvedCoedge> created;
    EXPECT_EQ(RQ::CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, intervals, &senses, &loop,
                                        &created),
              RQ::Error::No_errors);
    if (coedges)
      for (int i = 0; i < created.Size(); i++)
        coedges->push_back(created[i]);
    return face;
  }
};

// The plane z = 0, its parameters x and y.
inline RQ::Plane* PlaneZ0()
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(RQ::Vector3D(0.0, 0.0, 0.0), RQ::Vector3D(0.0, 0.0, 1.0), RQ::Vector3D(1.0, 0.0, 0.0),
                              &plane),
            RQ::Error::No_errors);
  return plane;
}

// The straight parameter-space segment a -> b on the surface over [0, 1].
inline RQ::PSpaceCurve* UVSegment(RQ::Surface const* surface, RQ::Vector2D const& a, RQ::Vector2D const& b)
{
  RQ::PSpaceCurve* curve = nullptr;
  EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, a, b, &curve), RQ::Error::No_errors);
  return curve;
}

// The unit square A(0,0,0) B(1,0,0) C(1,1,0) D(0,1,0) as a face on the plane z = 0, run
// A B C D (counter-clockwise seen from +z), each coedge on the straight (u,v) segment of
// its edge unless `curveAB` replaces the first one. coedges[0] is AB.
struct SquareFace
{
  FaceScene scene;
  std::vector<RQ::CurvedVertex*> v;
  std::vector<RQ::CurvedEdge*> e;
  std::vector<RQ::CurvedCoedge*> coedges;
  RQ::Plane* plane = PlaneZ0();
  RQ::CurvedFace* face = nullptr;

  explicit SquareFace(std::function<RQ::SurfaceCurve*(RQ::Plane*)> const& curveAB = nullptr,
                      unsigned char senseAB = 0)
  {
    std::vector<RQ::Vector2D> const uv = {RQ::Vector2D(0, 0), RQ::Vector2D(1, 0), RQ::Vector2D(1, 1),
                                          RQ::Vector2D(0, 1)};
    for (RQ::Vector2D const& p : uv)
      v.push_back(scene.Vertex(RQ::Vector3D(p.U(), p.V(), 0.0)));
    std::vector<FaceScene::Use> uses;
    for (int i = 0; i < 4; i++)
    {
      e.push_back(RQTest::CurvedWireScene::Segment(v[i], v[(i + 1) % 4]));
      RQ::SurfaceCurve* const curve = i == 0 && curveAB ? curveAB(plane) : UVSegment(plane, uv[i], uv[(i + 1) % 4]);
      uses.push_back({e[i], 0, curve, static_cast<unsigned char>(i == 0 ? senseAB : 0)});
    }
    face = scene.Face(plane, 0, uses, &coedges);
  }
};

} // namespace RQTest

#endif
