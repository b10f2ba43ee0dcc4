// A curved model in which a test lays out faces on the plane z = 0 (its (u, v) are x and
// y): vertices at points of the plane, straight edges between them, and faces whose outer
// loop runs through listed vertices, each coedge on a straight surface curve in (u, v)
// (or on none) shared with the neighbouring face where both use an edge. Everything goes
// with the scene's model.
#ifndef TEST_RQ_LITE_CURVED_CURVEDPLANEFACES_H
#define TEST_RQ_LITE_CURVED_CURVEDPLANEFACES_H

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curved/CurvedWireTestScene.h"

namespace RQTest
{

class CurvedPlaneFaces : public CurvedWireScene
{
public:
  RQ::Plane* plane = nullptr;
  RQ::CurvedSheet* sheet = nullptr;
  std::vector<RQ::CurvedVertex*> vertices;

  explicit CurvedPlaneFaces(std::vector<RQ::Vector2D> const& points)
  {
    EXPECT_EQ(RQ::Plane::Create(RQ::Vector3D(0.0, 0.0, 0.0), RQ::Vector3D(0.0, 0.0, 1.0),
                                RQ::Vector3D(1.0, 0.0, 0.0), &plane),
              RQ::Error::No_errors);
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), RQ::Error::No_errors);
    for (RQ::Vector2D const& p : points)
      vertices.push_back(Vertex(RQ::Vector3D(p.U(), p.V(), 0.0)));
  }

  // The edge from vertex i to vertex j, made on the first call for either order, running
  // from the lower index to the higher.
  RQ::CurvedEdge* EdgeBetween(int i, int j)
  {
    std::pair<int, int> const key(std::min(i, j), std::max(i, j));
    auto const found = edges_.find(key);
    if (found != edges_.end())
      return found->second;
    RQ::CurvedEdge* const edge = Segment(vertices[static_cast<size_t>(key.first)], vertices[static_cast<size_t>(key.second)]);
    edges_[key] = edge;
    return edge;
  }

  // The straight surface curve over [0, 1] from vertex i to vertex j in (u, v), made once
  // per edge (from the lower index to the higher) and shared by its uses.
  RQ::PSpaceCurve* CurveBetween(int i, int j)
  {
    std::pair<int, int> const key(std::min(i, j), std::max(i, j));
    auto const found = curves_.find(key);
    if (found != curves_.end())
      return found->second;
    RQ::PSpaceCurve* curve = nullptr;
    EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(plane, UV(key.first), UV(key.second), &curve), RQ::Error::No_errors);
    curves_[key] = curve;
    return curve;
  }

  // A face of the sheet whose outer loop runs through the listed vertices (closing back
  // to the first), each use on its edge's surface curve unless `bare`; the coedges in
  // loop order go to `coedges` when given.
  RQ::CurvedFace* Face(std::vector<int> const& loop, bool bare = false,
                       RQ::EntityList<RQ::CurvedCoedge>* coedges = nullptr)
  {
    RQ::EntityList<RQ::CurvedEdge> edges;
    RQ::Array<unsigned char> senses;
    RQ::EntityList<RQ::SurfaceCurve> curves;
    RQ::Array<unsigned char> curveSenses;
    for (size_t k = 0; k < loop.size(); k++)
    {
      int const i = loop[k];
      int const j = loop[(k + 1) % loop.size()];
      unsigned char const backwards = i < j ? 0 : 1;
      edges.Append(EdgeBetween(i, j));
      senses.Append(backwards);
      curves.Append(bare ? nullptr : CurveBetween(i, j));
      curveSenses.Append(backwards);
    }
    RQ::CurvedFace* face = nullptr;
    EXPECT_EQ(RQ::CurvedFace::Op_Create(sheet, plane, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                        nullptr),
              RQ::Error::No_errors);
    RQ::CurvedLoop* made = nullptr;
    RQ::EntityList<RQ::CurvedCoedge> created;
    EXPECT_EQ(RQ::CurvedLoop::Op_Create(face, true, &edges, &senses, nullptr, &curves, nullptr, &curveSenses, &made,
                                        &created),
              RQ::Error::No_errors);
    if (coedges)
      *coedges = created;
    return face;
  }

private:
  RQ::Vector2D UV(int i) const
  {
    RQ::Vector3D const p = vertices[static_cast<size_t>(i)]->Inquire_Point();
    return RQ::Vector2D(p.X(), p.Y());
  }

  std::map<std::pair<int, int>, RQ::CurvedEdge*> edges_;
  std::map<std::pair<int, int>, RQ::PSpaceCurve*> curves_;
};

} // namespace RQTest

#endif
