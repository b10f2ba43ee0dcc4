// Planar curved faces built the way a file importer builds them: a curved model, a vertex
// per corner point, one string per edge holding an edge without a curve that is then given
// its segment (Attach_Curve), and per face a sheet of its own (no shells given), the face
// on a plane with sense 0, and its outer loop made from the oriented edges with coedges
// that start without surface curves; each coedge is then given the straight (u,v) segment
// on the plane (PSpaceCurve::Create_Linear) between its corners.
//
// Corners are indices into the scene's points, listed counter-clockwise seen from the side
// the face's normal points to. The plane of a face has its origin at the first corner, its
// X axis towards the second and its normal (c1 - c0) x (c_last - c0). An edge is made the
// first time two corners are joined and used the other way by the next face across it.
//
// The model, and with it all the geometry its topology binds, is deleted with the scene,
// unless an operation that consumes models (a Boolean, say) has deleted it already.
#ifndef TEST_RQ_LITE_CURVED_CURVEDPLANARFACESCENE_H
#define TEST_RQ_LITE_CURVED_CURVEDPLANARFACESCENE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityReference.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"

namespace RQTest
{

class CurvedPlanarFaceScene
{
public:
  RQ::CurvedModel* model = nullptr;
  std::vector<RQ::CurvedVertex*> vertices;

  explicit CurvedPlanarFaceScene(std::vector<RQ::Vector3D> const& points)
  {
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), RQ::Error::No_errors);
    for (RQ::Vector3D const& p : points)
    {
      RQ::CurvedVertex* vertex = nullptr;
      EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, p, &vertex), RQ::Error::No_errors);
      vertices.push_back(vertex);
    }
    built_ = model;
    alive_ = model;
  }
  // A model that a test put in place of the scene's own (a stand-in for one it took over
  // or that an operation consumed) is deleted too.
  ~CurvedPlanarFaceScene()
  {
    if (model && (model != built_ || alive_))
    {
      EXPECT_EQ(model->Delete(), RQ::Error::No_errors);
    }
  }
  CurvedPlanarFaceScene(CurvedPlanarFaceScene const&) = delete;
  CurvedPlanarFaceScene& operator=(CurvedPlanarFaceScene const&) = delete;

  // The edge joining two corners (either way round), made in a string of its own on its
  // segment the first time; its start is the corner it was first asked from.
  RQ::CurvedEdge* Edge(int a, int b)
  {
    auto const found = edges_.find(std::make_pair(std::min(a, b), std::max(a, b)));
    if (found != edges_.end())
      return found->second;
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(model, &string), RQ::Error::No_errors);
    RQ::CurvedEdge* edge = nullptr;
    EXPECT_EQ(RQ::CurvedEdge::Op_Create(string, vertices[a], vertices[b], nullptr, 0, nullptr, &edge),
              RQ::Error::No_errors);
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(vertices[a]->Inquire_Point(), vertices[b]->Inquire_Point(), 0.0, &line),
              RQ::Error::No_errors);
    EXPECT_EQ(edge->Attach_Curve(line, 0, nullptr), RQ::Error::No_errors);
    edges_[std::make_pair(std::min(a, b), std::max(a, b))] = edge;
    return edge;
  }

  // A face in a new sheet over the corners (see above); null when its loop was refused.
  RQ::CurvedFace* Face(std::vector<int> const& corners)
  {
    RQ::CurvedSheet* sheet = nullptr;
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), RQ::Error::No_errors);
    return Face(sheet, corners);
  }

  // The same in the given sheet.
  RQ::CurvedFace* Face(RQ::CurvedSheet* sheet, std::vector<int> const& corners)
  {
    RQ::Vector3D const origin = Point(corners[0]);
    RQ::Vector3D x = Difference(Point(corners[1]), origin);
    RQ::Vector3D const normal = x.CrossProduct(Difference(Point(corners.back()), origin));
    x.Normalize();
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(origin, normal, x, &plane), RQ::Error::No_errors);
    RQ::CurvedFace* const face = Bare_Face(sheet, plane);
    return Add_Loop(face, corners, true) ? face : nullptr;
  }

  // A loop over the corners on a face of the scene (its outer loop when `outer`), its
  // coedges then given their (u,v) segments on the face's plane; null when refused.
  RQ::CurvedLoop* Add_Loop(RQ::CurvedFace* face, std::vector<int> const& corners, bool outer)
  {
    RQ::Plane const* const plane = RQ::Plane::Downcast(face->Inquire_Surface(nullptr));
    int const n = static_cast<int>(corners.size());
    RQ::EntityList<RQ::CurvedEdge> loopEdges;
    RQ::Array<unsigned char> senses;
    RQ::EntityList<RQ::SurfaceCurve> none;
    for (int i = 0; i < n; i++)
    {
      RQ::CurvedEdge* const edge = Edge(corners[i], corners[(i + 1) % n]);
      loopEdges.Append(edge);
      senses.Append(edge->Inquire_StartVertex() == vertices[corners[i]] ? 0 : 1);
      none.Append(nullptr);
    }
    RQ::CurvedLoop* loop = nullptr;
    RQ::EntityList<RQ::CurvedCoedge> coedges;
    RQ::Error const made =
      RQ::CurvedLoop::Op_Create(face, outer, &loopEdges, &senses, nullptr, &none, nullptr, nullptr, &loop, &coedges);
    if (made != RQ::Error::No_errors)
    {
      ADD_FAILURE() << "loop not made: " << static_cast<int>(made.ToValue());
      return nullptr;
    }
    EXPECT_EQ(coedges.Size(), n);
    for (int i = 0; i < n && i < coedges.Size(); i++)
    {
      RQ::PSpaceCurve* segment = nullptr;
      EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(plane, OnPlane(plane, corners[i]), OnPlane(plane, corners[(i + 1) % n]),
                                               &segment),
                RQ::Error::No_errors);
      EXPECT_EQ(coedges[i]->Attach_SurfaceCurve(segment, 0, nullptr), RQ::Error::No_errors);
    }
    return loop;
  }

  // A face without loops on the surface with sense 0 in the sheet.
  static RQ::CurvedFace* Bare_Face(RQ::CurvedSheet* sheet, RQ::Surface* surface)
  {
    RQ::CurvedFace* face = nullptr;
    EXPECT_EQ(RQ::CurvedFace::Op_Create(sheet, surface, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                        nullptr),
              RQ::Error::No_errors);
    return face;
  }

  RQ::Vector3D Point(int corner) const { return vertices[corner]->Inquire_Point(); }

private:
  static RQ::Vector3D Difference(RQ::Vector3D a, RQ::Vector3D const& b)
  {
    a -= b;
    return a;
  }
  // The (u,v) of a corner on the plane: its distances along X and Y from the origin.
  RQ::Vector2D OnPlane(RQ::Plane const* plane, int corner) const
  {
    RQ::Vector3D const d = Difference(Point(corner), plane->Inquire_Frame().Origin());
    return RQ::Vector2D(d.DotProduct(plane->Inquire_Frame().XAxis()), d.DotProduct(plane->Inquire_Frame().YAxis()));
  }

  std::map<std::pair<int, int>, RQ::CurvedEdge*> edges_;
  RQ::CurvedModel* built_ = nullptr;           // the model the scene made
  RQ::EntityReference<RQ::CurvedModel> alive_; // reads null once that model is gone
};

} // namespace RQTest

#endif
