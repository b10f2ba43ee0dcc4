// A closed cylinder built as a file importer builds it: a curved model, its vertices,
// one string per edge holding an edge made without a curve and then given its curve, a
// sheet per face with no shells, the face on its surface with sense 0, its loops made with
// coedges that have no surface curves, which are then attached. The model is deleted with
// the helper.
#ifndef TEST_RQ_LITE_CURVED_CURVEDCLOSEDCYLINDER_H
#define TEST_RQ_LITE_CURVED_CURVEDCLOSEDCYLINDER_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/SeamCurve.h"

namespace RQTest
{

// The closed cylinder of radius r about the z axis from z = 0 to z = h (both 1 unless
// given): the side on a cylinder (u the angle in degrees, v the height), a cap on a plane
// at each end, the two
// circles (closed edges, each at one vertex on the x axis) and the seam, a line joining the
// two vertices.
class CurvedClosedCylinder
{
public:
  RQ::CurvedModel* model = nullptr;

  explicit CurvedClosedCylinder(double r = 1.0, double h = 1.0)
  {
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), RQ::Error::No_errors);
    EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, RQ::Vector3D(r, 0, 0), &bottomVertex_), RQ::Error::No_errors);
    EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, RQ::Vector3D(r, 0, h), &topVertex_), RQ::Error::No_errors);
    RQ::Circle* bottomCircle = nullptr;
    RQ::Circle* topCircle = nullptr;
    EXPECT_EQ(RQ::Circle::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), r, &bottomCircle),
              RQ::Error::No_errors);
    EXPECT_EQ(RQ::Circle::Create(RQ::Vector3D(0, 0, h), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), r, &topCircle),
              RQ::Error::No_errors);
    RQ::Line* seamLine = nullptr;
    EXPECT_EQ(RQ::Line::Create(RQ::Vector3D(r, 0, 0), RQ::Vector3D(r, 0, h), 0.0, &seamLine), RQ::Error::No_errors);
    bottom_ = Edge(bottomVertex_, bottomVertex_, bottomCircle);
    top_ = Edge(topVertex_, topVertex_, topCircle);
    seam_ = Edge(bottomVertex_, topVertex_, seamLine);

    // The side: bottom circle forwards, the seam up at u = 360, the top circle backwards,
    // the seam down at u = 0.
    RQ::Cylinder* cylinder = nullptr;
    EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), r, &cylinder), RQ::Error::No_errors);
    EXPECT_EQ(cylinder->Relimit(RQ::IntervalVector2D(0.0, 360.0, 0.0, h)), RQ::Error::No_errors);
    std::vector<RQ::CurvedCoedge*> side = Face(cylinder, {bottom_, seam_, top_, seam_}, {0, 0, 1, 1});
    RQ::Interval const around(0.0, 360.0);
    RQ::Interval const up(0.0, h);
    if (side.size() == 4)
    {
      Attach(side[0], Isoparameter(cylinder, 0.0, around), 0);
      Attach(side[1], Seam(cylinder, 1, up), 0);
      Attach(side[2], Isoparameter(cylinder, h, around), 1);
      Attach(side[3], Seam(cylinder, 0, up), 1);
    }
    // The caps, facing down and up: each runs its circle so that it turns
    // counter-clockwise seen from outside.
    RQ::Plane* below = nullptr;
    RQ::Plane* above = nullptr;
    EXPECT_EQ(RQ::Plane::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, -1), RQ::Vector3D(1, 0, 0), &below), RQ::Error::No_errors);
    EXPECT_EQ(RQ::Plane::Create(RQ::Vector3D(0, 0, h), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), &above), RQ::Error::No_errors);
    std::vector<RQ::CurvedCoedge*> const down = Face(below, {bottom_}, {1});
    std::vector<RQ::CurvedCoedge*> const upper = Face(above, {top_}, {0});
    if (down.size() == 1)
      Attach(down[0], Circle_OnPlane(bottomCircle, below), 1);
    if (upper.size() == 1)
      Attach(upper[0], Circle_OnPlane(topCircle, above), 0);
  }
  ~CurvedClosedCylinder() { EXPECT_EQ(model->Delete(), RQ::Error::No_errors); }
  CurvedClosedCylinder(CurvedClosedCylinder const&) = delete;
  CurvedClosedCylinder& operator=(CurvedClosedCylinder const&) = delete;

private:
  RQ::CurvedEdge* Edge(RQ::CurvedVertex* start, RQ::CurvedVertex* end, RQ::Curve* curve) const
  {
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(model, &string), RQ::Error::No_errors);
    RQ::CurvedEdge* edge = nullptr;
    EXPECT_EQ(RQ::CurvedEdge::Op_Create(string, start, end, nullptr, 0, nullptr, &edge), RQ::Error::No_errors);
    EXPECT_EQ(edge->Attach_Curve(curve, 0, nullptr), RQ::Error::No_errors);
    return edge;
  }

  // A face in a sheet of its own with one loop over the oriented edges, its coedges
  // without surface curves.
  std::vector<RQ::CurvedCoedge*> Face(RQ::Surface* surface, std::vector<RQ::CurvedEdge*> const& edges,
                                  std::vector<unsigned char> const& senses) const
  {
    RQ::CurvedSheet* sheet = nullptr;
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), RQ::Error::No_errors);
    RQ::CurvedFace* face = nullptr;
    EXPECT_EQ(RQ::CurvedFace::Op_Create(sheet, surface, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                    nullptr),
              RQ::Error::No_errors);
    RQ::EntityList<RQ::CurvedEdge> list;
    RQ::Array<unsigned char> orientations;
    RQ::EntityList<RQ::SurfaceCurve> none;
    for (size_t i = 0; i < edges.size(); i++)
    {
      list.Append(edges[i]);
      orientations.Append(senses[i]);
      none.Append(nullptr);
    }
    RQ::CurvedLoop* loop = nullptr;
    RQ::EntityList<RQ::CurvedCoedge> coedges;
    EXPECT_EQ(RQ::CurvedLoop::Op_Create(face, true, &list, &orientations, nullptr, &none, nullptr, nullptr, &loop,
                                        &coedges),
              RQ::Error::No_errors);
    std::vector<RQ::CurvedCoedge*> made;
    for (int i = 0; i < coedges.Size(); i++)
      made.push_back(coedges[i]);
    return made;
  }

  static void Attach(RQ::CurvedCoedge* coedge, RQ::SurfaceCurve* curve, unsigned char sense)
  {
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(coedge->Attach_SurfaceCurve(curve, sense, nullptr), RQ::Error::No_errors);
  }

  static RQ::SurfaceCurve* Isoparameter(RQ::Cylinder const* cylinder, double height, RQ::Interval const& around)
  {
    RQ::IsoparameterCurve* curve = nullptr;
    EXPECT_EQ(RQ::IsoparameterCurve::Create(cylinder, 1, height, &around, &curve), RQ::Error::No_errors);
    return curve;
  }

  static RQ::SurfaceCurve* Seam(RQ::Cylinder const* cylinder, unsigned char end, RQ::Interval const& up)
  {
    RQ::SeamCurve* curve = nullptr;
    EXPECT_EQ(RQ::SeamCurve::Create(cylinder, 0, end, &up, &curve), RQ::Error::No_errors);
    return curve;
  }

  // The circle in the parameter plane of the cap: the circle's exact B-spline projected
  // onto the plane.
  static RQ::SurfaceCurve* Circle_OnPlane(RQ::Circle const* circle, RQ::Plane const* plane)
  {
    RQ::BSplineCurve* spline = nullptr;
    bool reparameterized = false;
    double deviation = 0.0;
    EXPECT_EQ(circle->Create_BSpline(nullptr, 0.0, &spline, &reparameterized, &deviation), RQ::Error::No_errors);
    if (!spline)
      return nullptr;
    RQ::Array<RQ::RawIsectProjCurve> raw;
    EXPECT_EQ(plane->NormalProject_BSplineCurve(spline, 0.0, &raw), RQ::Error::No_errors);
    spline->Delete();
    if (raw.Size() != 1)
      return nullptr;
    if (raw[0].curve3D)
      raw[0].curve3D->Delete();
    RQ::PSpaceCurve* curve = nullptr;
    EXPECT_EQ(RQ::PSpaceCurve::Create(raw[0].curveA, plane, &curve), RQ::Error::No_errors);
    return curve;
  }

  RQ::CurvedVertex* bottomVertex_ = nullptr;
  RQ::CurvedVertex* topVertex_ = nullptr;
  RQ::CurvedEdge* bottom_ = nullptr;
  RQ::CurvedEdge* top_ = nullptr;
  RQ::CurvedEdge* seam_ = nullptr;
};

} // namespace RQTest

#endif
