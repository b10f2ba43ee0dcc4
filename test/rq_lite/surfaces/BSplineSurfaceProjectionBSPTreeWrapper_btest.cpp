// Tests of the B-spline surface wrapper of projection trees: which patches and
// isoparameter segments a surface gets (with or without a Bezier copy, borders, break
// points of creased directions, end flags), the pre-split of pieces and its failure, the
// surface parameters that border and crease segments report, and tracking trees over
// B-spline and approximated surfaces that are then edited and transformed.
#include "rq/surfaces/BSplineSurfaceProjectionBSPTreeWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionBezierPatch.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"
#include "rq/surfaces/SurfaceProjectionBSPTreeWrapper.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestSampling.h"
#include "rq_lite/surfaces/ProjectionTestSurfaces.h"
#include "rq_lite/surfaces/StandInSurface.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

using OwnedSurface = RQTest::Owned<RQ::BSplineSurface>;

// One expected isoparameter segment: held direction, constant, end flags.
struct Segment
{
  // Direction 0 holds u and direction 1 holds v, so {0, 2, true, true} is the line u = 2 running
  // along v.
  unsigned char direction;
  double constant;
  bool start, end;
};

// The dome with its u range shrunk to [0, 1e-5]: one piece whose continuity query reports
// a discontinuity for the extremely small range.
RQ::BSplineSurface* NewNarrowDome()
{
  RQ::BSplineSurface* dome = RQTest::NewDome();
  // Only the second u knot moves; the control points stay, so the patch has the same shape over a
  // far shorter range. The change is made before any tree sees the surface.
  dome->bsplineData.Assign_Knot(1, 0, 1e-5);
  return dome;
}

// The objects are expected in a fixed order: patches first, then the border segments of u, those
// of v, and last any crease segments. The index arithmetic below depends on it.
TEST(BSplineSurfaceProjectionBSPTreeWrapper, PatchesBordersAndCreaseSegments)
{
  struct Case
  {
    char const* name;
    RQ::BSplineSurface* (*make)();
    int extraU, extraV;
    int patches;
    bool copied;
    bool creasedU; // what the surface's continuity query reports in u
    std::vector<Segment> segments;
  };
  std::vector<Segment> const domeBorders = {{0, 0, true, true}, {0, 1, true, true}, {1, 0, true, true},
                                            {1, 1, true, true}};
  // The pre-split turns one piece into (1 + 1) * (2 + 1) = 6 patches, yet each border remains one
  // segment. With two u pieces the v borders have two segments each: a smooth join flags just the
  // outer ends, while a crease flags the ends at the join too and adds the segment u = 1.
  std::vector<Case> const cases = {
    {"Bezier form, no extra knots: the surface's own patches", &RQTest::NewDome, 0, 0, 1, false, false, domeBorders},
    {"Bezier form pre-split 1 x 2", &RQTest::NewDome, 1, 2, 6, true, false, domeBorders},
    {"standard form, smooth: no interior segments, no inner end flags", &RQTest::NewRipple, 0, 0, 2, true, false,
     {{0, 0, true, true},
      {0, 2, true, true},
      {1, 0, true, false},
      {1, 0, false, true},
      {1, 1, true, false},
      {1, 1, false, true}}},
    {"standard form with a crease in u: every end flagged across it, a segment along it", &RQTest::NewValley, 0, 0,
     2, true, true,
     {{0, 0, true, true},
      {0, 2, true, true},
      {1, 0, true, true},
      {1, 0, true, true},
      {1, 1, true, true},
      {1, 1, true, true},
      {0, 1, true, true}}},
    {"one piece reported creased: no interior segments", &NewNarrowDome, 0, 0, 1, false, true,
     {{0, 0, true, true}, {0, 1e-5, true, true}, {1, 0, true, true}, {1, 1, true, true}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler log;
    OwnedSurface surface(c.make());
    int creases = 0;
    // This confirms the premise of each case. The narrow dome must report a crease although it has
    // one piece, or its case would not show that a crease needs an interior join to get a segment.
    surface->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &creases, nullptr);
    EXPECT_EQ(creases > 0, c.creasedU);
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(&tree, surface.get(), c.extraU, c.extraV),
              Error::No_errors);
    RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
    int const numSegments = static_cast<int>(c.segments.size());
    // The count is asserted first, because the loops below index the objects by patch and segment
    // number.
    ASSERT_EQ(objects.Size(), c.patches + numSegments);
    // One border or crease curve per curve of segments, plus the copy.
    EXPECT_EQ(tree.Inquire_TemporaryEntities().Size() > 0 &&
                RQ::BSplineSurface::Downcast(tree.Inquire_TemporaryEntities()[0]) != nullptr,
              c.copied);
    for (int k = 0; k < objects.Size(); k++)
    {
      // Patches may be cut from a temporary copy, but every object must still name the caller's
      // surface, since that is the entity a query reports.
      EXPECT_EQ(objects[k]->Inquire_Entity(), surface.get());
      EXPECT_EQ(objects[k]->Inquire_SubEntity(), nullptr);
    }
    for (int k = 0; k < c.patches; k++)
    {
      SCOPED_TRACE(testing::Message() << "patch " << k);
      // The class id is asserted before the static_cast, which performs no check of its own.
      ASSERT_EQ(objects[k]->Inquire_ProjectionClassID(), 19);
      auto const* patch = static_cast<ProjectionBezierPatch const*>(objects[k]);
      EXPECT_EQ(patch->Inquire_PatchSurface() == surface.get(), !c.copied);
      if (c.copied)
      {
        EXPECT_EQ(patch->Inquire_PatchSurface(), tree.Inquire_TemporaryEntities()[0]);
      }
    }
    for (int k = 0; k < numSegments; k++)
    {
      SCOPED_TRACE(testing::Message() << "segment " << k);
      ASSERT_EQ(objects[c.patches + k]->Inquire_ProjectionClassID(), 18);
      auto const* segment = static_cast<ProjectionSurfaceIsoparmBezierSeg const*>(objects[c.patches + k]);
      Segment const& expected = c.segments[k];
      EXPECT_EQ(segment->Inquire_Direction(), expected.direction);
      // The constant is compared exactly: it has to be the knot value itself, such as 1e-5 for the
      // narrow dome, and not a value recomputed with rounding.
      EXPECT_EQ(segment->Inquire_Constant(), expected.constant);
      EXPECT_EQ(segment->Inquire_StartFlag(), expected.start);
      EXPECT_EQ(segment->Inquire_EndFlag(), expected.end);
    }
  }
}

TEST(BSplineSurfaceProjectionBSPTreeWrapper, PreSplitCutsPiecesWiderThanTenKnotTolerances)
{
  struct Case
  {
    char const* name;
    std::vector<double> breaksU;
    int extraU, extraV;
    std::vector<double> knotsU, knotsV;
  };
  double const narrow = 0.8e-8, wide = 1.5e-8;
  // Two extra knots cut a piece in three, so the wide piece of the first case gets knots at one
  // and two thirds of its width, while the narrow one gets none. In the second case both pieces
  // are wide enough and are halved, at 0.75e-8 and (1 + 1.5e-8) / 2.
  for (Case const& c :
       {Case{"a piece of 8 tolerances stays whole", {0, narrow, 1}, 2, 1,
             {0, narrow, narrow + (1 - narrow) / 3, narrow + 2 * (1 - narrow) / 3, 1}, {0, 0.5, 1}},
        Case{"a piece of 15 tolerances is cut", {0, wide, 1}, 1, 0, {0, wide / 2, wide, (1 + wide) / 2, 1}, {0, 1}}})
  {
    SCOPED_TRACE(c.name);
    std::vector<double> points;
    // Two quadratic pieces sharing their join point need 2 * 2 + 1 = 5 points in u, and degree 1
    // needs 2 rows in v. The raised point i = 2 is the shared one.
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 5; i++)
        points.insert(points.end(), {double(i), double(j), i == 2 ? 1.0 : 0.0});
    OwnedSurface surface(RQTest::BezierSurface(2, 1, c.breaksU, {0, 1}, points, 3, false));
    // The pre-split changes the surface in place, so the reference copy has to be taken
    // beforehand.
    OwnedSurface before(RQ::BSplineSurface::Downcast(surface->Copy(false)));
    // The widths 0.8e-8 and 1.5e-8 mean 8 and 15 tolerances only while the surface uses this
    // tolerance; the cases would lose their meaning otherwise.
    ASSERT_EQ(surface->bsplineData.Inquire_EquivalentKnotTolerance(), RQ::Tolerance::Convergence);
    ASSERT_EQ(BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(surface.get(), c.extraU, c.extraV),
              Error::No_errors);
    std::vector<std::vector<double>> const expected = {c.knotsU, c.knotsV};
    for (short d = 0; d < 2; d++)
    {
      ASSERT_EQ(surface->bsplineData.numKnots[d], static_cast<int>(expected[d].size())) << "direction " << d;
      for (int k = 0; k < surface->bsplineData.numKnots[d]; k++)
      {
        // The bound has to be far smaller than the pieces: neighbouring knots here lie as close as
        // 0.75e-8, so a looser one could accept a knot in the wrong place.
        EXPECT_NEAR(surface->bsplineData.Inquire_Knot(k, d), expected[d][k], 1e-15) << d << " " << k;
      }
    }
    // The identity map compares equal (u, v) on both surfaces, so inserting knots must keep the
    // parametrization as well as the shape.
    RQTest::ExpectSamePoints(*before, *surface, [](RQ::Vector2D const& uv) { return uv; }, 1e-12);
  }
}

TEST(BSplineSurfaceProjectionBSPTreeWrapper, AFailedPreSplitAddsNothing)
{
  // Twenty knots in a piece of 15 knot tolerances fall within a tolerance of its start:
  // the knot insertion refuses, the pre-split returns its code, and the wrapper, which
  // reports every pre-split failure as Insufficient_memory, adds nothing and keeps no copy.
  std::vector<double> points;
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 5; i++)
      points.insert(points.end(), {double(i), double(j), i == 2 ? 1.0 : 0.0});
  // Twenty extra knots would cut the first piece into 21 parts of about 0.71e-9 each, less than
  // the tolerance of 1e-9 that the previous test's piece widths are based on.
  OwnedSurface surface(RQTest::BezierSurface(2, 1, {0, 1.5e-8, 1}, {0, 1}, points, 3, false));
  // The direct call gets its own copy, which leaves the surface itself unchanged for the wrapper
  // call that follows.
  OwnedSurface copy(RQ::BSplineSurface::Downcast(surface->Copy(false)));
  EXPECT_EQ(BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(copy.get(), 20, 0),
            Error::Maximum_knot_multiplicity);
  ProjectionBSPTree tree(false, false);
  EXPECT_EQ(BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(&tree, surface.get(), 20, 0),
            Error::Insufficient_memory);
  EXPECT_EQ(tree.Inquire_NumObjects(), 0);
  EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), 0);
  // The surface still has its three distinct knots 0, 1.5e-8 and 1, so the failed attempt did not
  // touch the caller's data.
  EXPECT_EQ(surface->bsplineData.numKnots[0], 3);
}

TEST(BSplineSurfaceProjectionBSPTreeWrapper, BorderAndCreaseSegmentsReportTheirConstant)
{
  OwnedSurface valley(RQTest::NewValley());
  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(&tree, valley.get(), 0, 0), Error::No_errors);
  // The tree is built after filling and before the first distance query; the tests below keep the
  // same order.
  ASSERT_EQ(tree.Build_BSPTree(0, 1), Error::No_errors);
  struct Case
  {
    char const* name;
    Vector3D point;
    unsigned char direction; // the parameter held at the constant
    double constant, other;
  };
  // Two points lie outside the surface beyond a border and the third lies under the fold, so the
  // nearest point falls on a segment held at a constant and not inside a patch.
  for (Case const& c : {Case{"beyond the border u = 0", Vector3D(-1, 0.5, -0.2), 0, 0.0, 0.5},
                        Case{"beyond the border v = 0", Vector3D(1.5, -1, 0.45), 1, 0.0, 1.5},
                        Case{"below the crease u = 1", Vector3D(1, 0.3, -0.3), 0, 1.0, 0.3}})
  {
    SCOPED_TRACE(c.name);
    IsectProjPoint result;
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(c.point, nullptr, nullptr, &result), Error::No_errors);
    EXPECT_EQ(result.end1.entity, valley.get());
    // The held parameter must equal the constant exactly, whereas the other one comes from a
    // search along the segment and is allowed 1e-6. The index 1 - direction picks that other
    // parameter.
    EXPECT_EQ(result.end1.s[c.direction], c.constant);
    EXPECT_NEAR(result.end1.s[1 - c.direction], c.other, 1e-6);
    // Sampling the surface gives a distance that does not depend on the tree, so a wrong choice of
    // segment is noticed even if its parameters look plausible.
    EXPECT_NEAR(result.distance, RQTest::SampledDistance(*valley, c.point), RQ::Tolerance::SamePoint_);
  }
}

// The edits of the tracking test: a transform, or a change of the shape (a control point
// written, which drops the surface's patches before the change is told; the stand-in
// surface only tells the change, which drops its cached form).
enum class Edit
{
  Change,
  Transform
};

void Apply(RQ::Surface* surface, Edit edit)
{
  if (edit == Edit::Transform)
  {
    surface->Apply_Transform(RQ::TransformMatrix::Translation(Vector3D(0.5, 0, 0.1)));
    return;
  }
  if (RQ::BSplineSurface* bspline = RQ::BSplineSurface::Downcast(surface))
  {
    double const moved[3] = {0.5, 0.5, -0.4};
    bspline->bsplineData.Assign_ControlPoint(1, 1, moved);
  }
  else
    RQ::ChangeEvent(surface).Broadcast();
}

// Each round fills and builds the tree, checks a query, edits the surface and then expects the
// tree to be empty. Two rounds with different edits show that an emptied tree can be filled again,
// and a last fill checks the surface after both edits.
TEST(BSplineSurfaceProjectionBSPTreeWrapper, TrackingTreeLetsGoOfEditedAndTransformedSurfaces)
{
  std::string const message = "INTERNAL ERROR:  ProjectionObject::Owner_Change:  Entity not supported!\n";
  struct Case
  {
    char const* name;
    std::function<RQ::Surface*()> make;
    int extraU;
    Edit first, second;
  };
  for (Case const& c :
       {Case{"Bezier form edited, then transformed", &RQTest::NewDome, 0, Edit::Change, Edit::Transform},
        Case{"Bezier form pre-split, transformed, then edited", &RQTest::NewDome, 2, Edit::Transform, Edit::Change},
        Case{"standard form edited, then transformed", &RQTest::NewValley, 0, Edit::Change, Edit::Transform},
        Case{"standard form transformed, then edited", &RQTest::NewValley, 0, Edit::Transform, Edit::Change},
        Case{"approximated surface edited, then transformed",
             [] { return RQTest::StandInSurface::Make(RQTest::NewDome(), Vector3D(0, 0, 0), 1e-3).release(); }, 0,
             Edit::Change, Edit::Transform}})
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler log;
    RQTest::Owned<RQ::Surface> surface(c.make());
    auto tree = std::make_unique<ProjectionBSPTree>(true, false);
    // The lambda captures by reference and picks the wrapper from the surface's type, so the same
    // rounds serve both kinds. Only B-spline surfaces make use of extraU.
    auto fill = [&](int extraU) {
      if (RQ::BSplineSurface const* bspline = RQ::BSplineSurface::Downcast(surface.get()))
        return BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(tree.get(), bspline, extraU, 0);
      return SurfaceProjectionBSPTreeWrapper::Add_Entity(tree.get(), surface.get());
    };
    Vector3D const point(0.4, 0.6, 0.7);
    int extraU = c.extraU;
    for (Edit edit : {c.first, c.second})
    {
      ASSERT_EQ(fill(extraU), Error::No_errors);
      ASSERT_EQ(tree->Build_BSPTree(0, 1), Error::No_errors);
      IsectProjPoint result;
      ASSERT_EQ(tree->Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
      EXPECT_EQ(result.end1.entity, surface.get());
      EXPECT_NEAR(result.distance, RQTest::SampledDistance(*surface, point), RQ::Tolerance::SamePoint_);

      Apply(surface.get(), edit);
      EXPECT_EQ(tree->Inquire_NumObjects(), 0);
      std::vector<std::string> const errors = log.Texts("error");
      // The assertion must come before back(), which is undefined on an empty vector.
      ASSERT_FALSE(errors.empty());
      EXPECT_EQ(errors.back(), message);
      int attributes = 0;
      // Asking with the tree's own registry counts just the attributes that this tree put on the
      // surface; none may remain once it has let go.
      surface->Inquire_Attributes(tree->Inquire_AttributeRegistry(), nullptr, &attributes);
      EXPECT_EQ(attributes, 0);
      // An emptied tree answers its two queries differently: the distance query returns
      // No_solution, while the box query succeeds and finds nothing.
      EXPECT_EQ(tree->Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_solution);
      RQ::Array<ProjectionObject*> found;
      EXPECT_EQ(tree->Intersect_Box(RQ::IntervalVector3D(Interval(-5, 5), Interval(-5, 5), Interval(-5, 5)), found),
                Error::No_errors);
      EXPECT_EQ(found.Size(), 0);
      // The pre-split applies to the first round only; later fills use the surface's pieces as
      // they are.
      extraU = 0;
    }
    // Filled again, the tree answers for the surface as it is now.
    ASSERT_EQ(fill(0), Error::No_errors);
    ASSERT_EQ(tree->Build_BSPTree(0, 1), Error::No_errors);
    IsectProjPoint result;
    ASSERT_EQ(tree->Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
    EXPECT_NEAR(result.distance, RQTest::SampledDistance(*surface, point), RQ::Tolerance::SamePoint_);
    // The tree is destroyed explicitly while the surface and the error log are still alive.
    tree.reset();
  }
}

} // namespace
