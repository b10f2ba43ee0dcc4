// A curved model in which a test lays out wire frames: vertices at points, straight lines
// and the unit circle, edges bound to curves (optionally over an interval) and strings made
// of edge lists. The model, and with it everything laid out in it, is deleted with the
// scene.
#ifndef TEST_RQ_LITE_CURVED_CURVEDWIRETESTSCENE_H
#define TEST_RQ_LITE_CURVED_CURVEDWIRETESTSCENE_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"

namespace RQTest
{

class CurvedWireScene
{
public:
  RQ::CurvedModel* model = nullptr;

  CurvedWireScene() { EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), RQ::Error::No_errors); }
  ~CurvedWireScene() { EXPECT_EQ(model->Delete(), RQ::Error::No_errors); }
  CurvedWireScene(CurvedWireScene const&) = delete;
  CurvedWireScene& operator=(CurvedWireScene const&) = delete;

  RQ::CurvedVertex* Vertex(RQ::Vector3D const& p) const
  {
    RQ::CurvedVertex* vertex = nullptr;
    EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, p, &vertex), RQ::Error::No_errors);
    return vertex;
  }

  // The segment from a to b, its parameter running from 0 at a to |b - a| at b. Bound to
  // no edge yet: a test that binds it to none deletes it.
  static RQ::Line* Line(RQ::Vector3D const& a, RQ::Vector3D const& b)
  {
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(a, b, 0.0, &line), RQ::Error::No_errors);
    return line;
  }

  // The unit circle about the origin in the xy plane, its parameter the angle in degrees
  // from the x axis. Bound to no edge yet, as Line.
  static RQ::Circle* UnitCircle()
  {
    RQ::Circle* circle = nullptr;
    EXPECT_EQ(RQ::Circle::Create(RQ::Vector3D(0.0, 0.0, 0.0), RQ::Vector3D(0.0, 0.0, 1.0),
                                 RQ::Vector3D(1.0, 0.0, 0.0), 1.0, &circle),
              RQ::Error::No_errors);
    return circle;
  }

  // An edge from a to b in `string` (none: a wire edge of the model) bound to `curve`
  // with `sense` over `interval` (null: the whole curve).
  static RQ::CurvedEdge* Edge(RQ::CurvedString* string, RQ::CurvedVertex* a, RQ::CurvedVertex* b, RQ::Curve* curve,
                              unsigned char sense, RQ::Interval const* interval)
  {
    RQ::CurvedEdge* edge = nullptr;
    EXPECT_EQ(RQ::CurvedEdge::Op_Create(string, a, b, curve, sense, interval, &edge), RQ::Error::No_errors);
    return edge;
  }

  // A wire edge from a to b on a line of its own.
  static RQ::CurvedEdge* Segment(RQ::CurvedVertex* a, RQ::CurvedVertex* b)
  {
    return Edge(nullptr, a, b, Line(a->Inquire_Point(), b->Inquire_Point()), 0, nullptr);
  }

  // One string made of the listed edges.
  RQ::CurvedString* Strung(std::vector<RQ::CurvedEdge*> const& edges) const
  {
    RQ::EntityList<RQ::CurvedEdge> list;
    for (RQ::CurvedEdge* edge : edges)
      list.Append(edge);
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(model, list, &string), RQ::Error::No_errors);
    return string;
  }

  // The chain of segments through the points, in one string; closed when `closed`.
  RQ::CurvedString* Chain(std::vector<RQ::Vector3D> const& points, bool closed,
                          std::vector<RQ::CurvedVertex*>* vertices = nullptr) const
  {
    std::vector<RQ::CurvedVertex*> made;
    for (RQ::Vector3D const& p : points)
      made.push_back(Vertex(p));
    std::vector<RQ::CurvedEdge*> edges;
    for (size_t i = 0; i + 1 < made.size(); i++)
      edges.push_back(Segment(made[i], made[i + 1]));
    if (closed)
      edges.push_back(Segment(made.back(), made.front()));
    if (vertices)
      *vertices = made;
    return Strung(edges);
  }

  // The model's strings.
  int StringCount() const
  {
    int count = 0;
    model->Inquire_Strings(nullptr, &count);
    return count;
  }
};

} // namespace RQTest

#endif
