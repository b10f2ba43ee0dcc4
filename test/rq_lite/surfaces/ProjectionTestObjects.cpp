// The test spot entity and the test projection objects.
#include "rq_lite/surfaces/ProjectionTestObjects.h"

#include <algorithm>

#include "rq/object/ChangeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace RQTest
{

RQ_DEFINE_CLASSID(TestSpot, RQ::Entity)

Owned<TestSpot> TestSpot::Make(RQ::IntervalVector3D const& box)
{
  return Owned<TestSpot>(new TestSpot(box));
}

// The box is stored before the broadcast because watching objects read it back while handling the
// event. If one of them refuses, the error is returned but the new box stays.
RQ::Error TestSpot::Assign_Box(RQ::IntervalVector3D const& box)
{
  box_ = box;
  return RQ::ChangeEvent(this).Broadcast();
}

// Only announces the split; neither spot's box is altered here, so the piece must have its box
// beforehand.
RQ::Error TestSpot::Split_Into(TestSpot* piece)
{
  return RQ::SplitEvent(this, piece).Broadcast();
}

RQ::Error TestSpot::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  box = box_;
  return RQ::Error::No_errors;
}

// A point inside the box is its own closest point, at distance 0. For a box from -1 to 1 on each
// axis, (3, 0, 0) clamps to (1, 0, 0), distance 2.
double BoxClosestPoint(RQ::IntervalVector3D const& box, RQ::Vector3D const& point, RQ::Vector3D& closest)
{
  closest = box.ClampPoint(point);
  return closest.Distance(point);
}

bool BoxRayParameter(RQ::IntervalVector3D const& box, RQ::Vector3D const& origin, RQ::Vector3D const& direction,
                     RQ::Interval const& range, double& t)
{
  RQ::Interval inside;
  if (!box.Intersect_Ray(origin, direction, 0.0, inside))
    return false;
  // The first parameter both in the box and in the range. If the ray is inside from 4 to 6, range
  // 0 to 100 gives t = 4, range 5 to 100 gives 5, and range 0 to 3 fails because 4 > 3. t is
  // written even when the answer is false.
  t = std::max(inside.Min(), range.Min());
  return t <= inside.Max() && t <= range.Max();
}

namespace
{

// The distance contract of a projection object, for geometry that is a box.
RQ::Error BoxDistance(RQ::IntervalVector3D const& geometry, RQ::Entity const* known, RQ::Vector3D const& point,
                      RQ::Interval const* range, bool* outside, RQ::IsectProjPoint* result)
{
  // Cleared first, so that the early return leaves no old answer behind. Both range and outside
  // are dereferenced and must not be null.
  result->Invalidate();
  *outside = false;
  RQ::Vector3D closest;
  double const d = BoxClosestPoint(geometry, point, closest);
  // The upper limit is exclusive: with range 0 to 1, a distance of exactly 1 is dropped.
  if (d >= range->Max())
  {
    *outside = true;
    return RQ::Error::No_errors;
  }
  result->end1.P = closest;
  result->end1.entity = known;
  result->end2.P = point;
  result->distance = d;
  // Too near is treated differently from too far: the point is kept and only flagged. With range 2
  // to 5, a distance of 1 gives a valid result and outside set to true.
  if (d < range->Min())
    *outside = true;
  return RQ::Error::No_errors;
}

RQ::Error BoxRay(RQ::IntervalVector3D const& geometry, RQ::Entity const* known, RQ::Vector3D const& origin,
                 RQ::Vector3D const& direction, RQ::Interval const* range, RQ::IsectProjPoint* result)
{
  result->Invalidate();
  double t = 0.0;
  // A miss is not an error; the caller tells it by the invalidated result.
  if (!BoxRayParameter(geometry, origin, direction, *range, t))
    return RQ::Error::No_errors;
  RQ::Vector3D const hit = RQ::Vector3D::Combine(origin, 1.0, direction, t);
  result->end1.P = hit;
  result->end1.entity = known;
  result->end2.P = hit;
  // The position along the ray is returned here, because the distance of a hit is 0 by definition.
  result->end2.s[0] = t;
  result->distance = 0.0;
  return RQ::Error::No_errors;
}

} // namespace

TestBoxObject::TestBoxObject(ProjectionBSPTree* tree, TestSpot const* spot, RQ::Entity const* entity,
                             RQ::Entity const* subEntity, BoxKind kind)
  : ProjectionObject(kind.classID, entity, subEntity, &box_), spot_(spot), kind_(kind)
{
  // The box must be filled before Register, since the tree takes the object's box into its extent.
  // The base class was given only the address of box_. A null tree leaves the object standing
  // alone.
  Compute_Geometry();
  Register(tree);
}

RQ::Error TestBoxObject::Compute_Geometry()
{
  box_ = spot_->Inquire_Box();
  // The margin widens only the box filed in the tree. The queries measure against the spot's own
  // box, so a tree may visit this object and find nothing.
  box_.Grow(kind_.margin);
  return RQ::Error::No_errors;
}

RQ::Error TestBoxObject::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                                      RQ::Interval const* range, bool* outside,
                                                      RQ::IsectProjPoint* result) const
{
  // Counted before the geometry is looked at, so misses count too. The record may be shared by all
  // objects of a class, while evaluations belongs to this object alone.
  stats->numAttempts++;
  evaluations++;
  return BoxDistance(spot_->Inquire_Box(), spot_, point, range, outside, result);
}

RQ::Error TestBoxObject::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                       RQ::Vector3D const& direction, RQ::Interval const* range,
                                       RQ::IsectProjPoint* result) const
{
  stats->numAttempts++;
  evaluations++;
  return BoxRay(spot_->Inquire_Box(), spot_, origin, direction, range, result);
}

RQ::Error TestBoxObject::Owner_Change()
{
  if (!kind_.follows)
    return ProjectionObject::Owner_Change();
  return Follow_Change();
}

RQ::Error TestBoxObject::Owner_Split(RQ::Entity* newPiece)
{
  if (!kind_.follows)
    return ProjectionObject::Owner_Split(newPiece);
  // Each pointer equal to the split entity is replaced by the new piece and the others are kept.
  // An object with entity A and sub-entity B, split at B, gets a sibling with A and the piece.
  RQ::Entity const* const split = Inquire_WatchedEntity();
  // A piece that is no TestSpot gives null here, and the new object then keeps the old spot for
  // its geometry.
  TestSpot const* const pieceSpot = TestSpot::Downcast(newPiece);
  // The new object belongs to the tree, which adds it in its constructor.
  new TestBoxObject(Inquire_Tree(), spot_ == split && pieceSpot ? pieceSpot : spot_,
                    entity_ == split ? newPiece : entity_, subEntity_ == split ? newPiece : subEntity_, kind_);
  // The split may have changed this object's own entity as well, so it is handled as a change too.
  return Owner_Change();
}

TestTemporaryEntity::TestTemporaryEntity(ProjectionBSPTree* tree, RQ::IntervalVector3D const& box) : geometry_(box)
{
  // As above, the box has to be in place before the tree sees the object.
  box_ = box;
  Register(tree);
}

RQ::Error TestTemporaryEntity::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                            RQ::Vector3D const& point, RQ::Interval const* range,
                                                            bool* outside, RQ::IsectProjPoint* result) const
{
  stats->numAttempts++;
  // Passes itself as the known entity, so a result names the object that was hit.
  return BoxDistance(geometry_, this, point, range, outside, result);
}

RQ::Error TestTemporaryEntity::Intersect_Ray(ProjectionObjectStatistics*, RQ::Vector3D const&, RQ::Vector3D const&,
                                             RQ::Interval const*, RQ::IsectProjPoint* result) const
{
  // Rays miss by design and count no attempt, but the result is still cleared of earlier answers.
  result->Invalidate();
  return RQ::Error::No_errors;
}

} // namespace RQTest
