// Tests of the projection objects of curved topology: the vertex (box grown by its
// tolerance, distance to its point, edits followed), the edge segment (reported on the
// edge or its coedge, box grown by the edge tolerance), and the face-limited isoparameter
// segment and face patch, whose answers count only inside the face. The face's point
// classification belongs to the operations layer; here a stand-in classifier decides by
// the u parameter alone, so that each case says where the face is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/ProjectionCurvedEdgeBezierSeg.h"
#include "rq/curved/ProjectionCurvedFaceBezierPatch.h"
#include "rq/curved/ProjectionCurvedFaceIsoparmBezierSeg.h"
#include "rq/curved/ProjectionCurvedVertex.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionObjectQueries.h"
#include "rq_lite/surfaces/ProjectionTestSurfaces.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;
using RQTest::Ask;
using RQTest::Cast;
using RQTest::Query;

// The face classification stood in for while an object lives: Out for u below `outBelow`,
// On at it, In above; a failure code instead when `fails`.
class ClassifierStandIn
{
public:
  explicit ClassifierStandIn(double outBelow, bool fails = false) : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    outBelow_ = outBelow;
    fails_ = fails;
    table_.Face_Classify_SurfaceParameter = &Classify;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~ClassifierStandIn() { RQ::CurvedOperationsServices::Install(previous_); }
  ClassifierStandIn(ClassifierStandIn const&) = delete;
  ClassifierStandIn& operator=(ClassifierStandIn const&) = delete;

private:
  static RQ::Error Classify(RQ::CurvedFace const*, RQ::Vector2D const& uv, RQ::EntityList<RQ::CurvedLoop> const*,
                            RQ::SetClassification* result, RQ::Vector2D*)
  {
    *result = RQ::SetClassification_Out;
    if (fails_)
      return Error::Singular_loop;
    if (uv.U() > outBelow_)
      *result = RQ::SetClassification_In;
    else if (uv.U() == outBelow_)
      *result = RQ::SetClassification_On;
    return Error::No_errors;
  }

  static inline double outBelow_ = 0.0;
  static inline bool fails_ = false;
  RQ::CurvedOperationsServices table_;
  RQ::CurvedOperationsServices const* previous_;
};

// The square face over (0, 0, 0) to (2, 2, 0) on a plane with (u, v) = (x, y).
struct SquareFace
{
  RQTest::CurvedPlanarFaceScene scene{{Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 2, 0), Vector3D(0, 2, 0)}};
  RQ::CurvedFace* face = scene.Face({0, 1, 2, 3});

  // The face's coedge along the edge from corner 0 to corner 1.
  RQ::CurvedCoedge* BottomCoedge()
  {
    RQ::EntityList<RQ::CurvedCoedge> coedges;
    RQ::CurvedLoop::Downcast(face->Inquire_FirstLoop())->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      if (coedges[i]->Inquire_Edge() == scene.Edge(0, 1))
        return coedges[i];
    ADD_FAILURE() << "no coedge on the bottom edge";
    return nullptr;
  }
};

// The straight piece from (0, 0, 0) to (2, 0, 0) over [0, 2], the B-spline form of the
// square's bottom edge and of its isoparameter line v = 0.
RQTest::Owned<RQ::BSplineCurve> BottomLine()
{
  return RQTest::Owned<RQ::BSplineCurve>(RQTest::NewCurve(1, {0, 2}, {0, 0, 0, 2, 0, 0}, 3, false, true));
}

bool const bothEnds[2] = {true, true};

// One closest-point query put to a face-limited object with the stand-in classifier set
// for it, and what it must answer.
struct FaceCase
{
  char const* name;
  double outBelow;
  bool fails;
  Interval range;
  bool found, outside;
  unsigned attempts;
};

// Where a face-limited object's nearest point lies when it is found: `distance` away at
// (u, v) of the face, within `tolerance` (`vTolerance` for v).
struct FaceAnswer
{
  double distance, u, v;
  double tolerance, vTolerance;
};

// Puts each case's query for `point` to `object`: a found point is on `face` as `answer`
// says, a dropped one leaves the result invalid.
void Expect_FaceCases(ProjectionObject const& object, RQ::CurvedFace const* face, Vector3D const& point,
                      FaceAnswer const& answer, std::vector<FaceCase> const& cases)
{
  for (FaceCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ClassifierStandIn classifier(c.outBelow, c.fails);
    Query const q = Ask(object, point, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, c.outside);
    EXPECT_EQ(q.stats.numAttempts, c.attempts);
    EXPECT_EQ(q.result.end1.entity, c.found ? face : nullptr);
    EXPECT_NEAR(q.result.distance, c.found ? answer.distance : -1.0, answer.tolerance);
    if (c.found)
    {
      EXPECT_NEAR(q.result.end1.s[0], answer.u, answer.tolerance);
      EXPECT_NEAR(q.result.end1.s[1], answer.v, answer.vTolerance);
    }
  }
}
bool const noEnds[2] = {false, false};

// ---- vertex ----------------------------------------------------------------------------

TEST(ProjectionCurvedVertex, BoxGrownByToleranceDistanceToThePointAndNoRayHit)
{
  RQTest::CurvedPlanarFaceScene scene({Vector3D(1, 2, 3)});
  RQ::CurvedVertex* const vertex = scene.vertices[0];
  ASSERT_EQ(::CurvedTopologyTolerancer::Vertex_Assign_Tolerance(vertex, 0.01, Error::No_errors), Error::No_errors);
  ProjectionCurvedVertex object(nullptr, vertex, nullptr, nullptr);
  EXPECT_EQ(object.Inquire_ProjectionClassID(), 141);
  EXPECT_STREQ(ProjectionObject::ClassID_Inquire_Description(141), "CurvedVertex");
  EXPECT_TRUE(object.Inquire_FollowsEdits());
  EXPECT_NEAR(object.Inquire_ObjectBox().X().Min(), 0.99, 1e-15);
  EXPECT_NEAR(object.Inquire_ObjectBox().X().Max(), 1.01, 1e-15);
  EXPECT_NEAR(object.Inquire_ObjectBox().Z().Min(), 2.99, 1e-15);
  EXPECT_NEAR(object.Inquire_ObjectBox().Z().Max(), 3.01, 1e-15);

  struct Case
  {
    char const* name;
    Vector3D point;
    Interval range;
    bool found, outside;
    double distance;
  };
  // Every call counts an attempt: the vertex tests no box first.
  for (Case const& c : {Case{"free", Vector3D(1, 2, 5), Interval(0, 100), true, false, 2.0},
                        Case{"inside the box: measured to the point", Vector3D(1.005, 2, 3), Interval(0, 100), true,
                             false, 0.005},
                        Case{"exactly hi: rejected", Vector3D(1, 2, 5), Interval(0, 2), false, true, -1.0},
                        Case{"exactly lo: kept, flag clear", Vector3D(1, 2, 5), Interval(2, 9), true, false, 2.0},
                        Case{"below lo: kept, flag set", Vector3D(1, 2, 5), Interval(3, 9), true, true, 2.0},
                        Case{"hi = 0: rejected", Vector3D(1, 2, 3), Interval(0, 0), false, true, -1.0}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Ask(object, c.point, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, c.outside);
    EXPECT_EQ(q.stats.numAttempts, 1u);
    EXPECT_NEAR(q.result.distance, c.distance, 1e-15);
    EXPECT_EQ(q.result.end1.entity, c.found ? vertex : nullptr);
    if (c.found)
    {
      EXPECT_EQ(q.result.end1.P.Distance(vertex->Inquire_Point()), 0.0);
      EXPECT_EQ(q.result.end2.P.Distance(c.point), 0.0);
    }
  }

  Query const ray = Cast(object, Vector3D(1, 2, 0), Vector3D(0, 0, 1), Interval(0, 100));
  EXPECT_EQ(ray.error, Error::No_errors);
  EXPECT_EQ(ray.result.end1.entity, nullptr);
  EXPECT_EQ(ray.result.distance, -1.0);
  EXPECT_EQ(ray.stats.numAttempts, 0u);
}

TEST(ProjectionCurvedVertex, TrackingTreeFollowsChangesAndSplits)
{
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(5, 0, 0), Vector3D(2, 2, 2)});
  RQ::CurvedVertex* const old = scene.vertices[0];
  RQ::CurvedVertex* const piece = scene.vertices[1];
  {
    ProjectionBSPTree tree(true, false);
    ProjectionCurvedVertex* const object = new ProjectionCurvedVertex(&tree, old, old, nullptr);
    // A second vertex makes the tree's box reach over the place the first one moves to.
    ProjectionCurvedVertex* const anchor = new ProjectionCurvedVertex(&tree, scene.vertices[2], nullptr, nullptr);
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

    // A change (the vertex moved) refiles the object with the recomputed box: found at
    // the new place, no longer at the old one.
    ASSERT_EQ(old->Assign_Point(Vector3D(1, 1, 1)), Error::No_errors);
    EXPECT_TRUE(object->Inquire_ObjectBox().ContainsIntervalVector3D(RQ::IntervalVector3D(Vector3D(1, 1, 1))));
    RQ::Array<ProjectionObject*> met;
    ASSERT_EQ(tree.Intersect_Box(RQ::IntervalVector3D(Vector3D(1, 1, 1)), met), Error::No_errors);
    ASSERT_EQ(met.Size(), 1);
    EXPECT_EQ(met[0], object);
    met.Clear();
    ASSERT_EQ(tree.Intersect_Box(RQ::IntervalVector3D(Vector3D(0, 0, 0)), met), Error::No_errors);
    EXPECT_EQ(met.Size(), 0);

    // A split adds an object naming the new vertex, watched on it.
    EXPECT_EQ(RQ::SplitEvent(old, piece).Broadcast(), Error::No_errors);
    ASSERT_EQ(tree.Inquire_NumObjects(), 3);
    ProjectionCurvedVertex const* added = nullptr;
    for (ProjectionObject* o : tree.Inquire_Objects())
      if (o != object && o != anchor)
        added = dynamic_cast<ProjectionCurvedVertex const*>(o);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Inquire_Vertex(), piece);
    EXPECT_EQ(added->Inquire_Entity(), piece);
    EXPECT_EQ(added->Inquire_SubEntity(), nullptr);
    EXPECT_EQ(object->Inquire_Vertex(), old);
    // The new vertex lay outside the tree's box, which unbuilt the tree.
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
    bool outside = false;
    IsectProjPoint result;
    Interval const any(0, 100);
    EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(5, 0, 1), &any, &outside, &result), Error::No_errors);
    EXPECT_EQ(result.end1.entity, piece);
    EXPECT_DOUBLE_EQ(result.distance, 1.0);

    // The new object's attribute sits on the new vertex: moving it refiles that object.
    ASSERT_EQ(piece->Assign_Point(Vector3D(7, 0, 0)), Error::No_errors);
    EXPECT_TRUE(added->Inquire_ObjectBox().ContainsIntervalVector3D(RQ::IntervalVector3D(Vector3D(7, 0, 0))));
    EXPECT_FALSE(object->Inquire_ObjectBox().ContainsIntervalVector3D(RQ::IntervalVector3D(Vector3D(7, 0, 0))));
  }
}

// ---- edge segment ----------------------------------------------------------------------

TEST(ProjectionCurvedEdgeBezierSeg, ReportsTheCoedgeOrTheEdgeWithEndFlagsDecidingPieceEnds)
{
  SquareFace square;
  RQ::CurvedEdge* const edge = square.scene.Edge(0, 1);
  RQ::CurvedCoedge* const coedge = square.BottomCoedge();
  ASSERT_NE(coedge, nullptr);
  unsigned char sense = 0;
  RQ::Curve const* const edgeCurve = edge->Inquire_Curve(&sense);
  auto line = BottomLine();
  RQ::BSplineInterval const* piece = line->bsplineData.Inquire_Interval(0);

  struct Case
  {
    char const* name;
    bool withCoedge;
    bool const* ends;
    Vector3D point;
    bool found;
    double s0, s1, distance;
  };
  double const unset = RQ::IsectProjPointEnd::UNSET;
  for (Case const& c :
       {Case{"coedge: (u, v) on the face", true, bothEnds, Vector3D(0.5, 1, 0), true, 0.5, 0.0, 1.0},
        Case{"edge: the curve parameter", false, bothEnds, Vector3D(0.5, 1, 0), true, 0.5, unset, 1.0},
        Case{"beyond the end, end flag set", true, bothEnds, Vector3D(3, 1, 0), true, 2.0, 0.0, std::sqrt(2.0)},
        Case{"beyond the end, flags clear", true, noEnds, Vector3D(3, 1, 0), false, 0, 0, -1.0},
        Case{"before the start, edge", false, bothEnds, Vector3D(-1, 0, 1), true, 0.0, unset, std::sqrt(2.0)}})
  {
    SCOPED_TRACE(c.name);
    ProjectionCurvedEdgeBezierSeg object(nullptr, piece, c.ends, edgeCurve, false, 0.0, edge,
                                         c.withCoedge ? coedge : nullptr, nullptr, nullptr);
    Query const q = Ask(object, c.point, Interval(0, 100));
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, !c.found);
    EXPECT_NEAR(q.result.distance, c.distance, 1e-12);
    if (!c.found)
    {
      EXPECT_EQ(q.result.end1.entity, nullptr);
      continue;
    }
    EXPECT_EQ(q.result.end1.entity, c.withCoedge ? static_cast<RQ::Entity const*>(coedge) : edge);
    EXPECT_NEAR(q.result.end1.s[0], c.s0, 1e-12);
    if (c.s1 == unset)
      EXPECT_EQ(q.result.end1.s[1], unset);
    else
      EXPECT_NEAR(q.result.end1.s[1], c.s1, 1e-12);
  }

  // Ray: never a hit, no attempt.
  ProjectionCurvedEdgeBezierSeg object(nullptr, piece, bothEnds, edgeCurve, false, 0.0, edge, coedge, nullptr, nullptr);
  EXPECT_EQ(object.Inquire_ProjectionClassID(), 138);
  Query const ray = Cast(object, Vector3D(1, -1, 0), Vector3D(0, 1, 0), Interval(0, 100));
  EXPECT_EQ(ray.error, Error::No_errors);
  EXPECT_EQ(ray.result.end1.entity, nullptr);
  EXPECT_EQ(ray.stats.numAttempts, 0u);

  // A coedge that lost its surface curve: the evaluation's code, the point kept.
  ASSERT_EQ(coedge->Detach_SurfaceCurve(), Error::No_errors);
  Query const lost = Ask(object, Vector3D(0.5, 1, 0), Interval(0, 100));
  EXPECT_EQ(lost.error, Error::Missing_geometry);
  EXPECT_EQ(lost.result.end1.entity, coedge);
  EXPECT_NEAR(lost.result.distance, 1.0, 1e-12);
}

TEST(ProjectionCurvedEdgeBezierSeg, BoxGrownByTheEdgeToleranceAndTheLimits)
{
  SquareFace square;
  RQ::CurvedEdge* const edge = square.scene.Edge(0, 1);
  ASSERT_EQ(::CurvedTopologyTolerancer::Edge_Assign_Tolerance(edge, 0.01, Error::No_errors), Error::No_errors);
  unsigned char sense = 0;
  RQ::Curve const* const edgeCurve = edge->Inquire_Curve(&sense);
  auto line = BottomLine();
  RQ::BSplineInterval const* piece = line->bsplineData.Inquire_Interval(0);

  // The tolerance replaces the error in the box, the larger error as much as none.
  for (double error : {0.0, 0.5})
  {
    SCOPED_TRACE(error);
    ProjectionCurvedEdgeBezierSeg object(nullptr, piece, bothEnds, edgeCurve, false, error, edge, nullptr, nullptr,
                                         nullptr);
    EXPECT_NEAR(object.Inquire_ObjectBox().X().Min(), -0.01, 1e-15);
    EXPECT_NEAR(object.Inquire_ObjectBox().X().Max(), 2.01, 1e-15);
    EXPECT_NEAR(object.Inquire_ObjectBox().Y().Min(), -0.01, 1e-15);
    EXPECT_NEAR(object.Inquire_ObjectBox().Z().Max(), 0.01, 1e-15);
  }

  // The exact form: the box test first, the limits of the contract.
  ProjectionCurvedEdgeBezierSeg object(nullptr, piece, bothEnds, edgeCurve, false, 0.0, edge, nullptr, nullptr,
                                       nullptr);
  Vector3D const above(1, 0, 1);
  struct Case
  {
    char const* name;
    Interval range;
    bool found, outside;
    unsigned attempts;
  };
  for (Case const& c : {Case{"hi = 0: box test, no attempt", Interval(0, 0), false, true, 0},
                        Case{"box beyond hi: no attempt", Interval(0, 0.98), false, true, 0},
                        Case{"box within hi, distance exactly hi: rejected", Interval(0, 1), false, true, 1},
                        Case{"distance exactly lo: kept, flag clear", Interval(1, 5), true, false, 1},
                        Case{"below lo: kept, flag set", Interval(2, 5), true, true, 1}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Ask(object, above, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, c.outside);
    EXPECT_EQ(q.stats.numAttempts, c.attempts);
    EXPECT_EQ(q.result.end1.entity, c.found ? edge : nullptr);
    EXPECT_NEAR(q.result.distance, c.found ? 1.0 : -1.0, 1e-12);
  }
}

// ---- face-limited isoparameter segment -------------------------------------------------

TEST(ProjectionCurvedFaceIsoparmBezierSeg, AnswersOnlyInsideTheFace)
{
  SquareFace square;
  RQ::Surface const* const plane = square.face->Inquire_Surface(nullptr);
  auto line = BottomLine();
  RQ::BSplineInterval const* piece = line->bsplineData.Inquire_Interval(0);
  // The line v = 0 of the plane, running along u.
  ProjectionCurvedFaceIsoparmBezierSeg object(
    nullptr, new ProjectionSurfaceIsoparmBezierSeg(nullptr, piece, bothEnds, line.get(), false, 0.0, plane, 0.0, 1,
                                                   nullptr, nullptr),
    square.face, nullptr, nullptr);
  EXPECT_EQ(object.Inquire_ProjectionClassID(), 139);
  EXPECT_EQ(object.Inquire_ObjectBox().X(), object.Inquire_InnerSegment()->Inquire_ObjectBox().X());
  EXPECT_EQ(object.Inquire_ObjectBox().X(), Interval(0, 2));

  // The nearest point to (0.5, 1, 0) is (u, v) = (0.5, 0), 1 away.
  Expect_FaceCases(object, square.face, Vector3D(0.5, 1, 0), FaceAnswer{1.0, 0.5, 0.0, 1e-12, 0.0},
                   {FaceCase{"inside", 0.0, false, Interval(0, 100), true, false, 1},
                    FaceCase{"on the boundary", 0.5, false, Interval(0, 100), true, false, 1},
                    FaceCase{"outside: dropped, flag clear", 1.0, false, Interval(0, 100), false, false, 1},
                    FaceCase{"unclassifiable: dropped, flag clear", 0.0, true, Interval(0, 100), false, false, 1},
                    FaceCase{"below lo inside: kept, flag set", 0.0, false, Interval(2, 100), true, true, 1},
                    FaceCase{"exactly hi: rejected, flag set", 0.0, false, Interval(0, 1), false, true, 0},
                    FaceCase{"hi = 0: no attempt", 0.0, false, Interval(0, 0), false, true, 0}});

  Query const ray = Cast(object, Vector3D(1, -1, 0), Vector3D(0, 1, 0), Interval(0, 100));
  EXPECT_EQ(ray.error, Error::No_errors);
  EXPECT_EQ(ray.result.end1.entity, nullptr);
  EXPECT_EQ(ray.stats.numAttempts, 0u);
}

// ---- face patch ------------------------------------------------------------------------

TEST(ProjectionCurvedFaceBezierPatch, ClosestPointLimitedToTheFace)
{
  SquareFace square;
  RQTest::Owned<RQ::BSplineSurface> dome(RQTest::NewDome());
  ProjectionCurvedFaceBezierPatch patch(nullptr, dome->bsplineData.Inquire_Interval(0, 0), dome.get(), false, 0.0,
                                        square.face, nullptr, nullptr);
  EXPECT_EQ(patch.Inquire_ProjectionClassID(), 140);
  EXPECT_EQ(patch.Inquire_ObjectBox().Z(), Interval(0, 1));

  // Above the top: (u, v) = (0.5, 0.5), 1.75 away; the box is 1 away.
  Expect_FaceCases(patch, square.face, Vector3D(0.5, 0.5, 2.0), FaceAnswer{1.75, 0.5, 0.5, 1e-9, 1e-9},
                   {FaceCase{"inside", 0.0, false, Interval(0, 100), true, false, 1},
                    FaceCase{"on the boundary", 0.5, false, Interval(0, 100), true, false, 1},
                    FaceCase{"outside: dropped, flag clear", 0.75, false, Interval(0, 100), false, false, 1},
                    FaceCase{"unclassifiable: dropped, flag clear", 0.0, true, Interval(0, 100), false, false, 1},
                    FaceCase{"exactly lo: kept, flag clear", 0.0, false, Interval(1.75, 100), true, false, 1},
                    FaceCase{"below lo: kept, flag set", 0.0, false, Interval(2, 100), true, true, 1},
                    FaceCase{"exactly hi: rejected, flag set", 0.0, false, Interval(0, 1.75), false, true, 1},
                    FaceCase{"hi = 0: no attempt", 0.0, false, Interval(0, 0), false, true, 0}});
}

TEST(ProjectionCurvedFaceBezierPatch, RayPassesHitsOutsideTheFace)
{
  SquareFace square;
  // S(u, v) = (2u, v, 4u(1 - u)): a ray along x at height 0.5 meets it at
  // u = (1 -+ sqrt(0.5)) / 2, first at x = 1 - sqrt(0.5), then at x = 1 + sqrt(0.5).
  RQTest::Owned<RQ::BSplineSurface> arch(RQTest::NewArch());
  ProjectionCurvedFaceBezierPatch patch(nullptr, arch->bsplineData.Inquire_Interval(0, 0), arch.get(), false, 0.0,
                                        square.face, nullptr, nullptr);
  double const first = 1.0 - std::sqrt(0.5), second = 1.0 + std::sqrt(0.5);
  Vector3D const origin(-1, 0.5, 0.5), along(1, 0, 0);

  struct Case
  {
    char const* name;
    double outBelow;
    bool fails;
    Interval range;
    double t; // -1: no hit
  };
  for (Case const& c : {Case{"both hits inside: the first", 0.0, false, Interval(0, 100), 1.0 + first},
                        Case{"first hit in a hole: the second", 0.5, false, Interval(0, 100), 1.0 + second},
                        Case{"hole, second beyond hi", 0.5, false, Interval(0, 1.0 + second - 1e-3), -1.0},
                        Case{"only holes", 2.0, false, Interval(0, 100), -1.0},
                        Case{"unclassifiable", 0.0, true, Interval(0, 100), -1.0}})
  {
    SCOPED_TRACE(c.name);
    ClassifierStandIn classifier(c.outBelow, c.fails);
    Query const q = Cast(patch, origin, along, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    if (c.t < 0)
    {
      EXPECT_EQ(q.result.end1.entity, nullptr);
      EXPECT_EQ(q.result.distance, -1.0);
      continue;
    }
    ASSERT_EQ(q.result.end1.entity, square.face);
    EXPECT_NEAR(q.result.end2.s[0], c.t, 1e-9);
    EXPECT_NEAR(q.result.end1.P.X(), c.t - 1.0, 1e-9);
    EXPECT_NEAR(q.result.end1.s[0], (c.t - 1.0) / 2.0, 1e-9);
  }
}

// ---- kinds that do not follow edits ----------------------------------------------------

TEST(ProjectionCurvedObjects, SegmentsAndPatchesDoNotFollowEdits)
{
  SquareFace square;
  RQ::CurvedEdge* const edge = square.scene.Edge(0, 1);
  unsigned char sense = 0;
  RQ::Curve const* const edgeCurve = edge->Inquire_Curve(&sense);
  auto line = BottomLine();
  RQ::BSplineInterval const* piece = line->bsplineData.Inquire_Interval(0);
  RQTest::Owned<RQ::BSplineSurface> dome(RQTest::NewDome());
  ProjectionCurvedEdgeBezierSeg segment(nullptr, piece, bothEnds, edgeCurve, false, 0.0, edge, nullptr, nullptr,
                                        nullptr);
  ProjectionCurvedFaceIsoparmBezierSeg isoparm(
    nullptr, new ProjectionSurfaceIsoparmBezierSeg(nullptr, piece, bothEnds, line.get(), false, 0.0, dome.get(), 0.0,
                                                   1, nullptr, nullptr),
    square.face, nullptr, nullptr);
  ProjectionCurvedFaceBezierPatch patch(nullptr, dome->bsplineData.Inquire_Interval(0, 0), dome.get(), false, 0.0,
                                        square.face, nullptr, nullptr);
  for (ProjectionObject* object : std::vector<ProjectionObject*>{&segment, &isoparm, &patch})
  {
    SCOPED_TRACE(ProjectionObject::ClassID_Inquire_Description(object->Inquire_ProjectionClassID()));
    EXPECT_FALSE(object->Inquire_FollowsEdits());
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(object->Owner_Split(edge), Error::Invalid_entity);
    EXPECT_EQ(object->Owner_Change(), Error::Invalid_entity);
    EXPECT_EQ(log.Texts("error"),
              (std::vector<std::string>{"INTERNAL ERROR:  ProjectionObject::Owner_Split:  Entity not supported!\n",
                                        "INTERNAL ERROR:  ProjectionObject::Owner_Change:  Entity not supported!\n"}));
  }
}

} // namespace
