// Tests of face-on-face imprinting on planar faces: squares crossing at right angles
// (mutually and not), faces too far apart to be intersected, the curves shared by faces
// on one Surface entity, curves that never come into the other face, and the reach through
// CurvedFace::Faces_Imprint_Faces.
#include "rq/operations/CurvedFaceImprinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurvedImprintScene.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curves/Geometry.h"
#include "rq/object/EntityMapper.h"
#include "rq/surfaces/IntersectionCurve.h"

using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Geometry;
using RQTest::PlaneFaceModel;
using RQTest::Rectangle;
using RQTest::SurfaceIntersectionWatch;

namespace
{

// The new edges of the mapper (its source edges).
EntityList<CurvedEdge> Source_Edges(EntityMapper const* mapper)
{
  EntityList<CurvedEdge> edges;
  mapper->Inquire_Entities(true, &edges);
  return edges;
}

// The edge's end points.
void Edge_Ends(CurvedEdge const* edge, RQ::Vector3D& a, RQ::Vector3D& b)
{
  a = edge->Inquire_StartVertex()->Inquire_Point();
  b = edge->Inquire_EndVertex()->Inquire_Point();
}

} // namespace

// ---- Crossing squares ------------------------------------------------------------------

TEST(CurvedFaceImprinter, CrossingSquaresSplitAndPairTheirEdges)
{
  for (bool mutual : {true, false})
  {
    SCOPED_TRACE(mutual ? "mutual" : "one way");
    // A: [-1, 1]^2 on z = 0; B: y, z in [-1, 1] on x = 0. They meet along x = 0, z = 0
    // for y in [-1, 1], from edge to edge of both.
    PlaneFaceModel a;
    CurvedFace* const faceA = a.Add_Face(RQTest::Plane_Z0(), Rectangle(-1.0, -1.0, 1.0, 1.0));
    PlaneFaceModel b;
    CurvedFace* const faceB = b.Add_Face(RQTest::Plane_X(0.0), Rectangle(-1.0, -1.0, 1.0, 1.0));

    EntityMapper* mapper = nullptr;
    EntityList<Geometry> geometry;
    EXPECT_EQ(CurvedFaceImprinter::Faces_Imprint_Faces(EntityList<CurvedFace>(faceA), EntityList<CurvedFace>(faceB),
                                                       1e-6, mutual, &mapper, geometry),
              Error::No_errors);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(a.Faces().Size(), 2);
    EXPECT_EQ(b.Faces().Size(), mutual ? 2 : 1);
    ASSERT_EQ(geometry.Size(), 1);
    EXPECT_NE(RQ::IntersectionCurve::Downcast(geometry[0]), nullptr);

    EntityList<CurvedEdge> const edges = Source_Edges(mapper);
    ASSERT_EQ(edges.Size(), 1);
    RQ::Vector3D p, q;
    Edge_Ends(edges[0], p, q);
    EXPECT_NEAR(std::fabs(p.Y() - q.Y()), 2.0, 1e-6);
    for (RQ::Vector3D const& end : {p, q})
    {
      EXPECT_NEAR(end.X(), 0.0, 1e-6);
      EXPECT_NEAR(end.Z(), 0.0, 1e-6);
    }
    EntityList<Entity> const targets = RQTest::Targets(mapper, edges[0]);
    ASSERT_EQ(targets.Size(), 1);
    if (mutual)
    {
      CurvedEdge const* const toolEdge = CurvedEdge::Downcast(targets[0]);
      ASSERT_NE(toolEdge, nullptr);
      EXPECT_NE(toolEdge, edges[0]);
      RQ::Vector3D r, s;
      Edge_Ends(toolEdge, r, s);
      EXPECT_NEAR(std::fabs(r.Y() - s.Y()), 2.0, 1e-6);
    }
    else
      EXPECT_EQ(targets[0], faceB);
    delete mapper;
  }
}
