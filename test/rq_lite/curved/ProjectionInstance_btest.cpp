// Tests of the group instance projection object: rays and closest points through
// translated, scaled and nested instances and plain groups (the group path, the entity
// named, the box shown to the parent, the distance limits measured in the parent frame),
// the entity tracking of the subordinate tree, and a group with a member that no wrapper
// accepts. The groups hold plain geometry (points, segments, flat squares) so that only
// the geometry wrappers are involved below the group.
#include "rq/curved/ProjectionInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/Point.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/object/Transform.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionObjectQueries.h"

namespace
{

using RQ::Entity;
using RQ::Error;
using RQ::Group;
using RQ::Instance;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::TransformMatrix;
using RQ::Vector3D;
using RQTest::Ask;
using RQTest::Cast;
using RQTest::Query;

constexpr double Tight = 1e-9;

Vector3D const Origin(0.0, 0.0, 0.0);
Vector3D const AlongX(1.0, 0.0, 0.0);

TransformMatrix Shift(double x, double y, double z)
{
  return TransformMatrix::Translation(Vector3D(x, y, z));
}

TransformMatrix Scale(double s)
{
  return TransformMatrix::Scale(s, Origin);
}

TransformMatrix StretchX(double s)
{
  return TransformMatrix::NonUniformScale(s, AlongX, Origin);
}

void Expect_Point(Vector3D const& p, Vector3D const& expected, double tolerance = Tight)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(p[k], expected[k], tolerance) << "coordinate " << k;
}

std::vector<Group*> Path(IsectProjPoint const& result)
{
  std::vector<Group*> path;
  for (int i = 0; i < result.end1.groups.Size(); i++)
    path.push_back(result.end1.groups[i]);
  return path;
}

// The entities of one test, held by binding references and let go in the reverse order of
// their making, so that groups go before their members. Trees made in a test body go
// before the scene of its fixture.
class InstanceTest : public ::testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  ~InstanceTest() override
  {
    while (!holds_.empty())
      holds_.pop_back();
  }

  template<class T>
  T* Hold(T* entity)
  {
    holds_.push_back(std::make_unique<RQ::BindingEntityReference<Entity>>(entity));
    return entity;
  }
  RQ::Point* Point(Vector3D const& at)
  {
    RQ::Point* point = nullptr;
    EXPECT_EQ(RQ::Point::Create(at, &point), Error::No_errors);
    return Hold(point);
  }
  RQ::Line* Segment(Vector3D const& from, Vector3D const& to)
  {
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(from, Vector3D::Combine(to, 1.0, from, -1.0), Interval(0.0, 1.0), &line),
              Error::No_errors);
    return Hold(line);
  }
  // The flat square x = c, |y| <= 1, |z| <= 1: one bilinear patch.
  RQ::BSplineSurface* Square(double c)
  {
    return Hold(RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {c, -1, -1, c, 1, -1, c, -1, 1, c, 1, 1}, 3, false)
                  .release());
  }
  static RQ::EntityList<Entity> List(std::vector<Entity*> const& entities)
  {
    RQ::EntityList<Entity> list;
    for (Entity* e : entities)
      list.Append(e);
    return list;
  }
  Group* MakeGroup(std::vector<Entity*> const& members)
  {
    Group* group = nullptr;
    EXPECT_EQ(Group::Create(List(members), &group), Error::No_errors);
    return Hold(group);
  }
  // An instance placed by the matrix while it is free (so only its Transform takes it).
  Instance* MakeInstance(std::vector<Entity*> const& members, TransformMatrix const* placement)
  {
    Instance* instance = nullptr;
    EXPECT_EQ(Instance::Create(List(members), &instance), Error::No_errors);
    if (placement)
    {
      EXPECT_EQ(instance->Apply_Transform(*placement), Error::No_errors);
    }
    return Hold(instance);
  }
  // The one object that Add_Entity made for the group in a tree that held nothing before.
  static ProjectionInstance const* Added(ProjectionBSPTree& tree, Group const* group)
  {
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, group), Error::No_errors);
    EXPECT_EQ(tree.Inquire_NumObjects(), 1);
    EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
    return dynamic_cast<ProjectionInstance const*>(tree.Inquire_FirstObject());
  }

  RQTest::RecordingErrorHandler handler;

private:
  std::vector<std::unique_ptr<RQ::BindingEntityReference<Entity>>> holds_;
};

TEST_F(InstanceTest, TranslatedInstanceMapsTheRayAndItsHit)
{
  RQ::BSplineSurface* const square = Square(1.0);
  TransformMatrix const shift = Shift(10.0, 0.0, 0.0);
  Instance* const instance = MakeInstance({square}, &shift);
  ProjectionBSPTree tree(false, false);
  ProjectionInstance const* const object = Added(tree, instance);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Inquire_Entity(), nullptr);
  EXPECT_EQ(object->Inquire_SubEntity(), nullptr);

  // The box is the group's, moved.
  IntervalVector3D const& local = object->Inquire_SubordinateProjectionBSPTree()->Inquire_ExtentBox();
  IntervalVector3D const& box = object->Inquire_ObjectBox();
  for (int k = 0; k < 3; k++)
  {
    EXPECT_NEAR(box[k].Min(), local[k].Min() + (k == 0 ? 10.0 : 0.0), Tight) << "axis " << k;
    EXPECT_NEAR(box[k].Max(), local[k].Max() + (k == 0 ? 10.0 : 0.0), Tight) << "axis " << k;
  }

  IsectProjPoint hit;
  ASSERT_EQ(tree.Intersect_Ray(Origin, AlongX, nullptr, &hit), Error::No_errors);
  ASSERT_TRUE(hit.Valid());
  EXPECT_EQ(hit.end1.entity, square);
  Expect_Point(hit.end1.P, Vector3D(11.0, 0.0, 0.0));
  EXPECT_NEAR(hit.end2.s[0], 11.0, Tight);
  EXPECT_EQ(Path(hit), std::vector<Group*>{instance});
  EXPECT_EQ(tree.Inquire_ObjectStatistics(ProjectionInstance::ProjectionClassID).numAttempts, 1);

  // A ray past the moved box is not counted; one at the group's own place finds nothing.
  struct Miss
  {
    Vector3D origin, direction;
  };
  for (Miss const& m : {Miss{Origin, Vector3D(0.0, 1.0, 0.0)}, Miss{Vector3D(0.0, 0.0, 5.0), AlongX}})
  {
    Query const q = Cast(*object, m.origin, m.direction, Interval(0.0, 100.0));
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_FALSE(q.result.Valid());
    EXPECT_EQ(q.stats.numAttempts, 0);
  }
}

TEST_F(InstanceTest, ScaledInstanceMeasuresTheRayInTheParentFrame)
{
  // The square x = 1 and a point at x = 3 (which no ray hits) deepen the group's box along x.
  struct Case
  {
    char const* name;
    TransformMatrix placement;
    Vector3D origin, direction;
    Interval range;
    bool hit;
    Vector3D at;
    double s;
  };
  std::vector<Case> const cases = {
    {"scaled by 2", Scale(2.0), Vector3D(-1.0, 0.5, 0.0), AlongX, Interval(0.0, 100.0), true,
     Vector3D(2.0, 0.5, 0.0), 3.0},
    {"scaled by 2, half-length direction", Scale(2.0), Vector3D(-1.0, 0.5, 0.0), Vector3D(0.5, 0.0, 0.0),
     Interval(0.0, 100.0), true, Vector3D(2.0, 0.5, 0.0), 6.0},
    // The local limits are the parent's times the length of the mapped direction: the hit
    // at local parameter 1.5 lies inside [2.5, 10] / 2 but not inside [2.5, 10].
    {"scaled by 2, lower limit below the hit", Scale(2.0), Vector3D(-1.0, 0.5, 0.0), AlongX, Interval(2.5, 10.0),
     true, Vector3D(2.0, 0.5, 0.0), 3.0},
    {"scaled by 2, lower limit beyond the hit", Scale(2.0), Vector3D(-1.0, 0.5, 0.0), AlongX,
     Interval(3.2, 10.0), false, Origin, 0.0},
    {"stretched by 3 along x, slanted ray", StretchX(3.0), Origin, Vector3D(1.0, 0.2, 0.0), Interval(0.0, 100.0),
     true, Vector3D(3.0, 0.6, 0.0), 3.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::BSplineSurface* const square = Square(1.0);
    Instance* const instance = MakeInstance({square, Point(Vector3D(3.0, 0.0, 0.0))}, &c.placement);
    ProjectionBSPTree tree(false, false);
    ProjectionInstance const* const object = Added(tree, instance);
    ASSERT_NE(object, nullptr);
    Query const q = Cast(*object, c.origin, c.direction, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.stats.numAttempts, 1);
    EXPECT_EQ(q.result.Valid(), c.hit);
    if (!c.hit || !q.result.Valid())
      continue;
    EXPECT_EQ(q.result.end1.entity, square);
    Expect_Point(q.result.end1.P, c.at);
    Expect_Point(q.result.end2.P, c.at);
    EXPECT_NEAR(q.result.end2.s[0], c.s, Tight);
    EXPECT_NEAR(q.result.distance, 0.0, Tight);
    EXPECT_EQ(Path(q.result), std::vector<Group*>{instance});
  }
}

TEST_F(InstanceTest, NestedGroupsListTheInnermostGroupFirst)
{
  RQ::BSplineSurface* const square = Square(1.0);
  TransformMatrix const inShift = Shift(10.0, 0.0, 0.0), outShift = Shift(0.0, 0.0, 5.0);
  Instance* const inner = MakeInstance({square}, &inShift);
  Instance* const outer = MakeInstance({inner}, &outShift);
  Group* const top = MakeGroup({outer});
  ProjectionBSPTree tree(false, false);
  ProjectionInstance const* const object = Added(tree, top);
  ASSERT_NE(object, nullptr);
  // Each level is an instance object of its own in the tree below it.
  ProjectionBSPTree const* const below = object->Inquire_SubordinateProjectionBSPTree();
  ASSERT_EQ(below->Inquire_NumObjects(), 1);
  EXPECT_EQ(below->Inquire_FirstObject()->Inquire_ProjectionClassID(), ProjectionInstance::ProjectionClassID);

  std::vector<Group*> const path = {inner, outer, top};
  IsectProjPoint hit;
  ASSERT_EQ(tree.Intersect_Ray(Vector3D(0.0, 0.0, 5.0), AlongX, nullptr, &hit), Error::No_errors);
  ASSERT_TRUE(hit.Valid());
  EXPECT_EQ(hit.end1.entity, square);
  Expect_Point(hit.end1.P, Vector3D(11.0, 0.0, 5.0));
  EXPECT_NEAR(hit.end2.s[0], 11.0, Tight);
  EXPECT_EQ(Path(hit), path);

  IsectProjPoint closest;
  ASSERT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(20.0, 0.5, 5.5), nullptr, nullptr, &closest),
            Error::No_errors);
  ASSERT_TRUE(closest.Valid());
  EXPECT_EQ(closest.end1.entity, square);
  Expect_Point(closest.end1.P, Vector3D(11.0, 0.5, 5.5));
  EXPECT_NEAR(closest.distance, 9.0, Tight);
  EXPECT_EQ(Path(closest), path);
}

TEST_F(InstanceTest, PlainGroupAnswersWithoutMapping)
{
  RQ::BSplineSurface* const square = Square(1.0);
  RQ::Point* const point = Point(Vector3D(0.0, 3.0, 0.0));
  Group* const group = MakeGroup({square, point});
  ProjectionBSPTree tree(false, false);
  ProjectionInstance const* const object = Added(tree, group);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Inquire_Group(), group);
  EXPECT_EQ(object->Inquire_ConstructionStatus(), Error::No_errors);
  IntervalVector3D const& local = object->Inquire_SubordinateProjectionBSPTree()->Inquire_ExtentBox();
  IntervalVector3D const& box = object->Inquire_ObjectBox();
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(box[k].Min(), local[k].Min()) << "axis " << k;
    EXPECT_EQ(box[k].Max(), local[k].Max()) << "axis " << k;
  }

  IsectProjPoint hit;
  ASSERT_EQ(tree.Intersect_Ray(Vector3D(-2.0, 0.25, 0.5), AlongX, nullptr, &hit), Error::No_errors);
  ASSERT_TRUE(hit.Valid());
  EXPECT_EQ(hit.end1.entity, square);
  Expect_Point(hit.end1.P, Vector3D(1.0, 0.25, 0.5));
  EXPECT_NEAR(hit.end2.s[0], 3.0, Tight);
  EXPECT_EQ(Path(hit), std::vector<Group*>{group});

  // The limits go down unchanged: the point 0.5 away is found only below 0.5 < hi.
  Vector3D const query(0.0, 3.5, 0.0);
  Query const near = Ask(*object, query, Interval(0.0, 0.6));
  ASSERT_TRUE(near.result.Valid());
  EXPECT_EQ(near.result.end1.entity, point);
  EXPECT_EQ(near.result.distance, 0.5);
  Expect_Point(near.result.end1.P, point->Inquire_Point(), 0.0);
  EXPECT_FALSE(near.outside);
  EXPECT_EQ(Path(near.result), std::vector<Group*>{group});
  Query const far = Ask(*object, query, Interval(0.0, 0.4));
  EXPECT_FALSE(far.result.Valid());
  EXPECT_TRUE(far.outside);
  EXPECT_EQ(far.stats.numAttempts, 1);
}

TEST_F(InstanceTest, ScaledInstanceAppliesTheLimitsToParentDistances)
{
  // One point in the group at local (d, 0, 0), placed by a shift of 5 along x after the
  // scaling, asked from (5, 0, 0), whose local image is the origin.
  struct Case
  {
    char const* name;
    TransformMatrix scaling;
    double local;    // the point's local x
    Interval range;
    bool found;
    bool outside;
    double distance; // in the parent frame
  };
  std::vector<Case> const cases = {
    // Local distance 1 lies inside [0, 1.5]; the point is 2 away, beyond hi.
    {"scaled by 2, beyond hi", Scale(2.0), 1.0, Interval(0.0, 1.5), false, true, 0.0},
    {"scaled by 2, inside", Scale(2.0), 1.0, Interval(0.0, 3.0), true, false, 2.0},
    {"scaled by 2, below lo", Scale(2.0), 1.0, Interval(2.5, 3.0), true, true, 2.0},
    // Local distance 2 lies beyond 1.5; the point is 1 away, inside.
    {"scaled by 0.5, inside", Scale(0.5), 2.0, Interval(0.0, 1.5), true, false, 1.0},
    {"scaled by 0.5, beyond hi", Scale(0.5), 2.0, Interval(0.0, 0.8), false, true, 0.0},
    {"stretched by 2, beyond hi", StretchX(2.0), 1.0, Interval(0.0, 1.5), false, true, 0.0},
    {"stretched by 2, inside", StretchX(2.0), 1.0, Interval(0.0, 3.0), true, false, 2.0},
    {"stretched by 0.5, inside", StretchX(0.5), 2.0, Interval(0.0, 1.5), true, false, 1.0},
    {"stretched by 0.5, below lo", StretchX(0.5), 2.0, Interval(1.2, 1.5), true, true, 1.0},
  };
  Vector3D const query(5.0, 0.0, 0.0);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Point* const point = Point(Vector3D(c.local, 0.0, 0.0));
    TransformMatrix placement = Shift(5.0, 0.0, 0.0);
    placement.Concatenate(c.scaling);
    Instance* const instance = MakeInstance({point}, &placement);
    ProjectionBSPTree tree(false, false);
    ProjectionInstance const* const object = Added(tree, instance);
    ASSERT_NE(object, nullptr);
    Query const q = Ask(*object, query, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.stats.numAttempts, 1);
    EXPECT_EQ(q.outside, c.outside);
    EXPECT_EQ(q.result.Valid(), c.found);
    if (!c.found)
    {
      EXPECT_EQ(q.result.distance, -1.0);
    }
    if (!c.found || !q.result.Valid())
      continue;
    EXPECT_EQ(q.result.end1.entity, point);
    Expect_Point(q.result.end1.P, Vector3D(5.0 + c.distance, 0.0, 0.0));
    Expect_Point(q.result.end2.P, query);
    EXPECT_NEAR(q.result.distance, c.distance, Tight);
    EXPECT_EQ(Path(q.result), std::vector<Group*>{instance});
  }
}

TEST_F(InstanceTest, ScaledInstanceInATreeLetsTheNearestPointWin)
{
  // The segment from (1, 3, 0) to (3, 1, 0) is sqrt(8) from the origin but its box only
  // sqrt(2), so it is asked first and the instance, whose box is nearer than sqrt(8), is
  // asked with hi = sqrt(8) next.
  struct Case
  {
    char const* name;
    double scale;
    std::vector<Vector3D> members; // local points; the first is the one nearest the origin
    bool instanceWins;
    double distance;
  };
  double const toSegment = std::sqrt(8.0);
  std::vector<Case> const cases = {
    // Local distance 1.70 is below hi, the placed point 3.39 beyond it (a far second member
    // brings the instance's box to 2 from the origin).
    {"scaled by 2", 2.0, {Vector3D(1.2, 1.2, 0.0), Vector3D(-5.0, 1.0, 0.0)}, false, toSegment},
    // Local distance 4.24 is beyond hi, the placed point 2.12 below it.
    {"scaled by 0.5", 0.5, {Vector3D(3.0, 3.0, 0.0)}, true, std::sqrt(4.5)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Line* const segment = Segment(Vector3D(1.0, 3.0, 0.0), Vector3D(3.0, 1.0, 0.0));
    std::vector<Entity*> members;
    for (Vector3D const& p : c.members)
      members.push_back(Point(p));
    TransformMatrix const placement = Scale(c.scale);
    Instance* const instance = MakeInstance(members, &placement);
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, segment), Error::No_errors);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, instance), Error::No_errors);
    ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

    IsectProjPoint closest;
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(Origin, nullptr, nullptr, &closest), Error::No_errors);
    EXPECT_TRUE(closest.Valid());
    EXPECT_NEAR(closest.distance, c.distance, Tight);
    if (c.instanceWins)
    {
      EXPECT_EQ(closest.end1.entity, members[0]);
      EXPECT_EQ(Path(closest), std::vector<Group*>{instance});
    }
    else
    {
      EXPECT_EQ(closest.end1.entity, segment);
      EXPECT_EQ(closest.end1.groups.Size(), 0);
    }
    EXPECT_EQ(tree.Inquire_ObjectStatistics(ProjectionInstance::ProjectionClassID).numAttempts, 1);
  }
}

TEST_F(InstanceTest, SubordinateTreeTracksExactlyWhenTheParentDoes)
{
  EXPECT_STREQ(ProjectionObject::ClassID_Inquire_Description(ProjectionInstance::ProjectionClassID),
               "Instance or Group");
  for (bool tracking : {false, true})
  {
    SCOPED_TRACE(tracking ? "tracking" : "not tracking");
    RQ::Point* const a = Point(Vector3D(1.0, 0.0, 0.0));
    RQ::Point* const b = Point(Vector3D(2.0, 0.0, 0.0));
    Group* const group = MakeGroup({a, b});
    ProjectionBSPTree tree(tracking, false);
    ProjectionInstance const* const object = Added(tree, group);
    ASSERT_NE(object, nullptr);
    ProjectionBSPTree const* const below = object->Inquire_SubordinateProjectionBSPTree();
    EXPECT_EQ(below->Inquire_AttributeRegistry() != nullptr, tracking);
    EXPECT_FALSE(below->Inquire_TwoDimensional());
    ASSERT_EQ(below->Inquire_NumObjects(), 2);
    EXPECT_EQ(below->Inquire_FirstObject()->Inquire_Entity(), a);
    EXPECT_EQ(below->Inquire_FirstObject()->Inquire_Next()->Inquire_Entity(), b);
    EXPECT_NE(below->Inquire_RootProjectionCell(), nullptr) << "built";
    EXPECT_EQ(object->Inquire_Tree(), &tree);
  }
}

TEST_F(InstanceTest, GroupWithAnUnacceptedMemberIsLeftOutWithTheCode)
{
  // A Transform is neither geometry nor topology nor a group.
  RQ::Transform* transform = nullptr;
  ASSERT_EQ(RQ::Transform::Create(&transform), Error::No_errors);
  Hold(transform);
  std::string const message = "TopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported Entity class (Transform)\n";
  Group* const bad = MakeGroup({Point(Vector3D(1.0, 0.0, 0.0)), transform});

  ProjectionBSPTree tree(false, false);
  {
    // Built directly: constructed but unregistered, so its maker deletes it.
    std::unique_ptr<ProjectionInstance> const object = std::make_unique<ProjectionInstance>(&tree, bad);
    EXPECT_EQ(object->Inquire_ConstructionStatus(), Error::Invalid_entity);
    EXPECT_EQ(object->Inquire_Tree(), nullptr);
    EXPECT_EQ(tree.Inquire_NumObjects(), 0);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{message});
  }

  // Through the wrapper, directly and from inside an enclosing instance: the code comes
  // back and the tree holds nothing.
  Instance* const outer = MakeInstance({bad}, nullptr);
  for (Group const* group : std::vector<Group const*>{bad, outer})
  {
    handler.Forget();
    EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, group), Error::Invalid_entity);
    EXPECT_EQ(tree.Inquire_NumObjects(), 0);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{message});
  }
}

// The exact distance from q to the segment from a to b.
double Distance_ToSegment(Vector3D const& q, Vector3D const& a, Vector3D const& b)
{
  Vector3D const d = Vector3D::Combine(b, 1.0, a, -1.0);
  double t = d.DotProduct(Vector3D::Combine(q, 1.0, a, -1.0)) / d.SquaredMagnitude();
  t = std::min(1.0, std::max(0.0, t));
  return q.Distance(Vector3D::Combine(a, 1.0 - t, b, t));
}

// The exact distance from q to the parallelogram o + s e + t f, 0 <= s, t <= 1: the foot
// on its plane when it lies inside, else the nearest of its four edges.
double Distance_ToParallelogram(Vector3D const& q, Vector3D const& o, Vector3D const& e, Vector3D const& f)
{
  Vector3D const w = Vector3D::Combine(q, 1.0, o, -1.0);
  double const ee = e.DotProduct(e), ef = e.DotProduct(f), ff = f.DotProduct(f);
  double const we = w.DotProduct(e), wf = w.DotProduct(f), det = ee * ff - ef * ef;
  double const s = (we * ff - wf * ef) / det, t = (wf * ee - we * ef) / det;
  if (s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0)
    return q.Distance(Vector3D::Combine(Vector3D::Combine(o, 1.0, e, s), 1.0, f, t));
  Vector3D const oe = Vector3D::Combine(o, 1.0, e, 1.0), of = Vector3D::Combine(o, 1.0, f, 1.0);
  Vector3D const oef = Vector3D::Combine(oe, 1.0, f, 1.0);
  return std::min(std::min(Distance_ToSegment(q, o, oe), Distance_ToSegment(q, o, of)),
                  std::min(Distance_ToSegment(q, oe, oef), Distance_ToSegment(q, of, oef)));
}

TEST_F(InstanceTest, StretchedAndShearedInstancesAnswerTheNearestPointOfTheParentFrame)
{
  // A group of points, segments and two flat squares, placed by a stretch or a shear: a
  // seeded table of queries against the exact nearest distance of the placed members
  // (the image of a segment is a segment, of a square a parallelogram).
  std::mt19937_64 engine(161006);
  auto uniform = [&engine](double a, double b) { return std::uniform_real_distribution<double>(a, b)(engine); };
  auto inBox = [&uniform](double h) { return Vector3D(uniform(-h, h), uniform(-h, h), uniform(-h, h)); };
  std::vector<Vector3D> points;
  std::vector<std::pair<Vector3D, Vector3D>> segments;
  std::vector<Entity*> members;
  for (int i = 0; i < 4; i++)
  {
    points.push_back(inBox(2.0));
    members.push_back(Point(points.back()));
    segments.emplace_back(inBox(2.0), inBox(2.0));
    members.push_back(Segment(segments.back().first, segments.back().second));
  }
  double const squares[] = {-2.5, 2.5};
  for (double c : squares)
    members.push_back(Square(c));

  TransformMatrix sheared = TransformMatrix::Identity();
  sheared[4] = 1.5;  // x += 1.5 y
  sheared[9] = -0.7; // y -= 0.7 z
  sheared.Concatenate(TransformMatrix::Rotation(30.0, Vector3D(1.0, 2.0, 3.0), Origin));
  TransformMatrix stretched = TransformMatrix::NonUniformScale(3.0, Vector3D(0.6, 0.0, 0.8), Vector3D(1, 1, 1));
  stretched.Concatenate(TransformMatrix::NonUniformScale(0.5, Vector3D(0.0, 1.0, 0.0), Origin));
  struct Case
  {
    char const* name;
    TransformMatrix placement;
  } const cases[] = {{"stretched by 3 and by 0.5", stretched}, {"sheared and turned", sheared}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TransformMatrix placement = Shift(1.0, -2.0, 0.5);
    placement.Concatenate(c.placement);
    Instance* const instance = MakeInstance(members, &placement);
    ProjectionBSPTree tree(false, false);
    ASSERT_NE(Added(tree, instance), nullptr);
    auto placed = [&placement](Vector3D p) {
      placement.Transform_Point3D(p);
      return p;
    };
    int wrong = 0;
    double worst = 0.0;
    for (int i = 0; i < 1000; i++)
    {
      Vector3D const q = placed(inBox(4.0));
      double expected = 1e300;
      for (Vector3D const& p : points)
        expected = std::min(expected, q.Distance(placed(p)));
      for (auto const& [a, b] : segments)
        expected = std::min(expected, Distance_ToSegment(q, placed(a), placed(b)));
      for (double x : squares)
      {
        Vector3D const o = placed(Vector3D(x, -1, -1));
        expected = std::min(expected, Distance_ToParallelogram(q, o, Vector3D::Combine(placed(Vector3D(x, 1, -1)), 1.0, o, -1.0),
                                                                Vector3D::Combine(placed(Vector3D(x, -1, 1)), 1.0, o, -1.0)));
      }
      IsectProjPoint result;
      ASSERT_EQ(tree.Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors);
      ASSERT_TRUE(result.Valid());
      EXPECT_NEAR(result.distance, q.Distance(result.end1.P), 1e-12);
      EXPECT_EQ(Path(result), std::vector<Group*>{instance});
      double const error = std::fabs(result.distance - expected);
      wrong += error > 1e-9;
      worst = std::max(worst, error);
    }
    EXPECT_EQ(wrong, 0) << "worst distance error " << worst;
  }
}

TEST_F(InstanceTest, AStretchedSphereAnswersItsNearestPointInTheParentFrame)
{
  // A sphere placed by a stretch and a shear is an ellipsoid: a seeded table of queries
  // against a dense sampling of the placed sphere, which no answer may beat (and which
  // lies within its sag of the answer).
  RQ::Sphere* sphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), 1.0, &sphere), Error::No_errors);
  Hold(sphere);
  TransformMatrix placement = TransformMatrix::NonUniformScale(3.0, Vector3D(0.6, 0.0, 0.8), Origin);
  placement[8] = 0.5; // x += 0.5 z
  Instance* const instance = MakeInstance({sphere}, &placement);
  ProjectionBSPTree tree(false, false);
  ASSERT_NE(Added(tree, instance), nullptr);
  std::vector<Vector3D> samples;
  for (int i = 0; i <= 180; i++)
    for (int j = 0; j <= 90; j++)
    {
      Vector3D S;
      sphere->Evaluate(RQ::Vector2D(2.0 * i, -90.0 + 2.0 * j), S);
      placement.Transform_Point3D(S);
      samples.push_back(S);
    }
  std::mt19937_64 engine(161008);
  std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
  int wrong = 0;
  for (int i = 0; i < 200; i++)
  {
    Vector3D const q(coordinate(engine), coordinate(engine), coordinate(engine));
    IsectProjPoint result;
    ASSERT_EQ(tree.Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors);
    ASSERT_TRUE(result.Valid());
    EXPECT_EQ(result.end1.entity, sphere);
    double sampled = 1e300;
    for (Vector3D const& S : samples)
      sampled = std::min(sampled, q.Distance(S));
    wrong += result.distance > sampled + 1e-9 || result.distance < sampled - 0.01;
  }
  EXPECT_EQ(wrong, 0);
}

} // namespace
