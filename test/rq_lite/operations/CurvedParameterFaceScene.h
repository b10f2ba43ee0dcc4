// A curved face on any surface whose loops are drawn in the surface's (u,v) plane: a
// curved model with one sheet (no shells) holding a face on the surface with sense 0 and no
// loops. Each loop added is a polygon of (u,v) corners: a vertex per corner at the surface
// point there, an edge per side in a string of its own, and on each coedge the straight
// (u,v) segment (PSpaceCurve::Create_Linear) from its corner to the next. The edge's curve
// is the side's image: the chord between its vertices where the surface maps the side
// straight (a plane, a ruling), else the B-spline form of the segment on the surface. Corners may lie beyond the surface's base period, so that loops can
// be drawn in any period of a periodic surface. Add_LoopOfSides draws a loop of
// parameter-space B-spline sides whose ends need not meet in (u,v), as a loop through a
// pole does.
//
// The model, and with it the surface and every curve its topology binds, is deleted with
// the scene.
#ifndef TEST_RQ_LITE_OPERATIONS_CURVEDPARAMETERFACESCENE_H
#define TEST_RQ_LITE_OPERATIONS_CURVEDPARAMETERFACESCENE_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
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
#include "rq/curves/Line.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace RQTest
{

class CurvedParameterFaceScene
{
public:
  RQ::CurvedModel* model = nullptr;
  RQ::CurvedSheet* sheet = nullptr;
  RQ::CurvedFace* face = nullptr;

  // A face on `surface` (null: a face without surface), which the scene's model takes.
  explicit CurvedParameterFaceScene(RQ::Surface* surface)
  {
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), RQ::Error::No_errors);
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), RQ::Error::No_errors);
    EXPECT_EQ(RQ::CurvedFace::Op_Create(sheet, surface, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                        nullptr),
              RQ::Error::No_errors);
  }
  ~CurvedParameterFaceScene() { EXPECT_EQ(model->Delete(), RQ::Error::No_errors); }
  CurvedParameterFaceScene(CurvedParameterFaceScene const&) = delete;
  CurvedParameterFaceScene& operator=(CurvedParameterFaceScene const&) = delete;

  // The polygon loop over the corners (see above), the face's outer loop when `outer`; its
  // coedges in corner order into `coedges` when given. Null when refused.
  RQ::CurvedLoop* Add_Loop(std::vector<RQ::Vector2D> const& corners, bool outer,
                           RQ::EntityList<RQ::CurvedCoedge>* coedges = nullptr)
  {
    RQ::Surface const* const surface = face->Inquire_Surface(nullptr);
    int const n = static_cast<int>(corners.size());
    std::vector<RQ::CurvedVertex*> vertices;
    for (RQ::Vector2D const& uv : corners)
      vertices.push_back(Vertex(uv));
    RQ::EntityList<RQ::CurvedEdge> edges;
    for (int i = 0; i < n; i++)
      edges.Append(Edge(vertices[i], vertices[(i + 1) % n], Side_Curve(corners[i], corners[(i + 1) % n])));
    RQ::EntityList<RQ::CurvedCoedge> made;
    RQ::CurvedLoop* const loop = Loop_OfEdges(&edges, outer, &made);
    if (!loop)
      return nullptr;
    for (int i = 0; i < n; i++)
    {
      RQ::PSpaceCurve* segment = nullptr;
      EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, corners[i], corners[(i + 1) % n], &segment),
                RQ::Error::No_errors);
      EXPECT_EQ(made[i]->Attach_SurfaceCurve(segment, 0, nullptr), RQ::Error::No_errors);
    }
    if (coedges)
      *coedges = made;
    return loop;
  }

  // A loop of sides that need not meet in (u,v): each side is a parameter-space B-spline
  // (the scene takes it), its edge's curve the B-spline form of its image, and the vertex
  // between a side and the next lies midway between the surface points of the one's end
  // and the other's start (a side ending on a pole at one longitude and the next starting
  // there at another share the pole's vertex). The face's outer loop when `outer`; its
  // coedges into `coedges` when given; null when refused.
  RQ::CurvedLoop* Add_LoopOfSides(std::vector<RQ::BSplineCurve*> const& sides, bool outer,
                                  RQ::EntityList<RQ::CurvedCoedge>* coedges = nullptr)
  {
    RQ::Surface const* const surface = face->Inquire_Surface(nullptr);
    int const n = static_cast<int>(sides.size());
    std::vector<RQ::PSpaceCurve*> curves;
    std::vector<RQ::Vector2D> starts, ends;
    for (RQ::BSplineCurve* side : sides)
    {
      RQ::PSpaceCurve* curve = nullptr;
      EXPECT_EQ(RQ::PSpaceCurve::Create(side, surface, &curve), RQ::Error::No_errors);
      RQ::Interval limits;
      EXPECT_EQ(curve->Inquire_Limits(limits), RQ::Error::No_errors);
      RQ::Vector2D a, b;
      EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface, limits.Min(), a), RQ::Error::No_errors);
      EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface, limits.Max(), b), RQ::Error::No_errors);
      curves.push_back(curve);
      starts.push_back(a);
      ends.push_back(b);
    }
    std::vector<RQ::CurvedVertex*> vertices;
    for (int i = 0; i < n; i++)
    {
      RQ::Vector3D end, start;
      EXPECT_EQ(surface->Evaluate(ends[(i + n - 1) % n], end), RQ::Error::No_errors);
      EXPECT_EQ(surface->Evaluate(starts[i], start), RQ::Error::No_errors);
      RQ::Vector3D const middle(0.5 * (end.X() + start.X()), 0.5 * (end.Y() + start.Y()),
                                0.5 * (end.Z() + start.Z()));
      RQ::CurvedVertex* vertex = nullptr;
      EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, middle, &vertex), RQ::Error::No_errors);
      vertices.push_back(vertex);
    }
    RQ::EntityList<RQ::CurvedEdge> edges;
    for (int i = 0; i < n; i++)
    {
      bool reparameterized = false;
      double deviation = 0.0;
      RQ::BSplineCurve* form = nullptr;
      EXPECT_EQ(curves[i]->Create_BSpline(nullptr, 0.0, &form, &reparameterized, &deviation), RQ::Error::No_errors);
      edges.Append(Edge(vertices[i], vertices[(i + 1) % n], form));
    }
    RQ::EntityList<RQ::CurvedCoedge> made;
    RQ::CurvedLoop* const loop = Loop_OfEdges(&edges, outer, &made);
    if (!loop)
    {
      for (RQ::PSpaceCurve* curve : curves)
        curve->Delete();
      return nullptr;
    }
    for (int i = 0; i < n; i++)
      EXPECT_EQ(made[i]->Attach_SurfaceCurve(curves[i], 0, nullptr), RQ::Error::No_errors);
    if (coedges)
      *coedges = made;
    return loop;
  }

  // A singular loop of a new vertex at the surface point of `uv`.
  RQ::CurvedLoop* Add_SingularLoop(RQ::Vector2D const& uv)
  {
    RQ::CurvedLoop* loop = nullptr;
    EXPECT_EQ(RQ::CurvedLoop::Op_CreateSingular(face, Vertex(uv), &loop), RQ::Error::No_errors);
    return loop;
  }

private:
  RQ::CurvedVertex* Vertex(RQ::Vector2D const& uv)
  {
    RQ::Vector3D point(0.0, 0.0, 0.0);
    if (RQ::Surface const* const surface = face->Inquire_Surface(nullptr))
    {
      EXPECT_EQ(surface->Evaluate(uv, point), RQ::Error::No_errors);
    }
    RQ::CurvedVertex* vertex = nullptr;
    EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, point, &vertex), RQ::Error::No_errors);
    return vertex;
  }

  // The B-spline form of the side a -> b on the face's surface, or null (no surface, or
  // the side maps straight: its segment then caches the chord exactly).
  RQ::Curve* Side_Curve(RQ::Vector2D const& a, RQ::Vector2D const& b)
  {
    RQ::Surface const* const surface = face->Inquire_Surface(nullptr);
    if (!surface)
      return nullptr;
    RQ::PSpaceCurve* side = nullptr;
    EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, a, b, &side), RQ::Error::No_errors);
    RQ::Curve const* cached = nullptr;
    double tau = -1.0;
    EXPECT_EQ(side->Inquire_CachedCurve(&cached, &tau), RQ::Error::No_errors);
    RQ::BSplineCurve* form = nullptr;
    if (tau != 0.0)
    {
      bool reparameterized = false;
      double deviation = 0.0;
      EXPECT_EQ(side->Create_BSpline(nullptr, 0.0, &form, &reparameterized, &deviation), RQ::Error::No_errors);
    }
    side->Delete();
    return form;
  }

  // An edge in a string of its own on `curve`, the chord between the vertices when null.
  RQ::CurvedEdge* Edge(RQ::CurvedVertex* start, RQ::CurvedVertex* end, RQ::Curve* curve)
  {
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(model, &string), RQ::Error::No_errors);
    RQ::CurvedEdge* edge = nullptr;
    EXPECT_EQ(RQ::CurvedEdge::Op_Create(string, start, end, nullptr, 0, nullptr, &edge), RQ::Error::No_errors);
    if (!curve)
    {
      RQ::Line* line = nullptr;
      EXPECT_EQ(RQ::Line::Create(start->Inquire_Point(), end->Inquire_Point(), 0.0, &line), RQ::Error::No_errors);
      curve = line;
    }
    EXPECT_EQ(edge->Attach_Curve(curve, 0, nullptr), RQ::Error::No_errors);
    return edge;
  }

  // The loop of the face through `edges` in their order, each used forwards, its coedges
  // into `made`; the face's outer loop when `outer`. Null when refused.
  RQ::CurvedLoop* Loop_OfEdges(RQ::EntityList<RQ::CurvedEdge>* edges, bool outer,
                               RQ::EntityList<RQ::CurvedCoedge>* made)
  {
    RQ::Array<unsigned char> senses;
    RQ::EntityList<RQ::SurfaceCurve> none;
    for (int i = 0; i < edges->Size(); i++)
    {
      senses.Append(0);
      none.Append(nullptr);
    }
    RQ::CurvedLoop* loop = nullptr;
    RQ::Error const error =
      RQ::CurvedLoop::Op_Create(face, outer, edges, &senses, nullptr, &none, nullptr, nullptr, &loop, made);
    if (error != RQ::Error::No_errors || made->Size() != edges->Size())
    {
      ADD_FAILURE() << "loop not made: " << static_cast<int>(error.ToValue());
      return nullptr;
    }
    return loop;
  }
};

} // namespace RQTest

#endif
