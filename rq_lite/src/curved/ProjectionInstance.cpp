// ProjectionInstance: the subordinate tree over a group's entities, the mapping of queries
// into the group's frame and of their answers back.
#include "rq/curved/ProjectionInstance.h"

#include <cmath>

#include "rq/base/Tolerance.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityList.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"

namespace
{

// Relative agreement asked of the column lengths (and of the column products, against the
// squared length) before a matrix counts as a similarity.
constexpr double SimilarityTolerance = 1e-12;

// The scale factor of a similarity (rotation or mirror, uniform scale, translation): the
// three columns of the 3x3 block have the same length and are mutually perpendicular,
// within the tolerance, and there is no perspective row. False for anything else, and for
// a block that collapses everything to a point.
bool Similarity_Scale(RQ::TransformMatrix const& m, double* scale)
{
  if (m.Inquire_Perspective())
    return false;
  RQ::Vector3D const columns[3] = {RQ::Vector3D(m[0], m[1], m[2]), RQ::Vector3D(m[4], m[5], m[6]),
                                   RQ::Vector3D(m[8], m[9], m[10])};
  double lengths[3];
  for (int c = 0; c < 3; c++)
    lengths[c] = columns[c].Magnitude();
  double const s = (lengths[0] + lengths[1] + lengths[2]) / 3.0;
  if (!(s > 0.0) || !std::isfinite(s))
    return false;
  for (int c = 0; c < 3; c++)
  {
    if (std::fabs(lengths[c] - s) > SimilarityTolerance * s)
      return false;
    if (std::fabs(columns[c].DotProduct(columns[(c + 1) % 3])) > SimilarityTolerance * s * s)
      return false;
  }
  *scale = s;
  return true;
}

// Both ends of a local answer mapped back to the parent frame, the distance measured there.
void Map_Back(RQ::TransformMatrix const& transform, RQ::IsectProjPoint& answer)
{
  transform.Transform_Point3D(answer.end1.P);
  transform.Transform_Point3D(answer.end2.P);
  answer.Compute_Distance();
}

} // namespace

ProjectionInstance::ProjectionInstance(ProjectionBSPTree* tree, RQ::Group const* group)
  : ProjectionObject(ProjectionClassID, nullptr, nullptr, &box_), group_(group),
    subordinate_(tree->Inquire_AttributeRegistry() != nullptr, false),
    box_(RQ::IntervalVector3D::Invalid()), inverse_(RQ::TransformMatrix::Identity())
{
  RQ::EntityList<RQ::Entity> entities;
  group_->Inquire_Entities(&entities);
  for (int i = 0; i < entities.Size(); i++)
  {
    status_ = TopologyProjectionBSPTreeWrapper::Add_Entity(&subordinate_, entities[i]);
    if (status_ != RQ::Error::No_errors)
      return;
  }
  status_ = subordinate_.Build_BSPTree(0, 0);
  if (status_ != RQ::Error::No_errors)
    return;

  if (group_->Inquire_Instance())
    transform_ = static_cast<RQ::Instance const*>(group_)->Inquire_Transform();
  if (transform_)
    inverse_ = transform_->Inverse(nullptr);

  box_ = subordinate_.Inquire_ExtentBox();
  if (transform_ && box_.Valid())
    box_.Apply_Transform(*transform_);
  // From here on the parent tree owns the object, whatever filing it gave: the status
  // stays 0 so that no maker deletes an object that the tree holds.
  Register(tree);
}

// The inverse goes first (with its cache), then the subordinate tree with its objects and
// the geometry it made: the members are destroyed in that order.
ProjectionInstance::~ProjectionInstance() = default;

ProjectionBSPTree* ProjectionInstance::Inquire_SubordinateProjectionBSPTree() const
{
  return &subordinate_;
}

RQ::Error ProjectionInstance::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                            RQ::Vector3D const& direction, RQ::Interval const* range,
                                            RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  RQ::Interval inBox;
  if (!box_.Intersect_Ray(origin, direction, RQ::Tolerance::SamePoint_, inBox))
    return RQ::Error::No_errors;
  if (range && (inBox.Max() < range->Min() || range->Max() <= inBox.Min()))
    return RQ::Error::No_errors;
  stats->numAttempts++;

  RQ::Vector3D localOrigin = origin, localDirection = direction;
  double h = 1.0;
  RQ::Interval localRange;
  if (range)
    localRange = *range;
  if (transform_)
  {
    inverse_.Transform_Point3D(localOrigin);
    inverse_.Transform_Vector3D(localDirection);
    h = localDirection.Magnitude();
    if (!(h > 0.0))
      return RQ::Error::No_errors;
    localDirection *= 1.0 / h;
    if (range)
      localRange = RQ::Interval(h * range->Min(), h * range->Max());
  }

  RQ::IsectProjPoint local;
  RQ::Error const error = subordinate_.Intersect_Ray(localOrigin, localDirection, range ? &localRange : nullptr, &local);
  if (error != RQ::Error::No_errors)
    return error;
  if (local.Valid())
  {
    if (transform_)
    {
      Map_Back(*transform_, local);
      local.end2.s[0] /= h;
    }
    local.end1.groups.Append(const_cast<RQ::Group*>(group_));
  }
  *result = local;
  return RQ::Error::No_errors;
}

RQ::Error ProjectionInstance::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                           RQ::Vector3D const& point, RQ::Interval const* range,
                                                           bool* outside, RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  if (outside)
    *outside = false;
  stats->numAttempts++;

  if (!transform_)
  {
    RQ::Error const error = subordinate_.Compute_CoordMinimumDistance(point, range, outside, result);
    if (result->Valid())
      result->end1.groups.Append(const_cast<RQ::Group*>(group_));
    return error;
  }

  // Distances in the group's frame are those of the parent divided by the scale of a
  // similarity, so its limits can be handed down; any other transform bends distances,
  // and the subordinate tree is asked without limits, its answer filtered after mapping.
  RQ::Vector3D localPoint = point;
  inverse_.Transform_Point3D(localPoint);
  double scale = 1.0;
  bool const similar = Similarity_Scale(*transform_, &scale);
  RQ::Interval localRange;
  RQ::Interval const* handedDown = nullptr;
  if (range && similar)
  {
    localRange = RQ::Interval(range->Min() / scale, range->Max() / scale);
    handedDown = &localRange;
  }
  bool localOutside = false;
  RQ::Error const error = subordinate_.Compute_CoordMinimumDistance(localPoint, handedDown, &localOutside, result);
  if (!result->Valid())
  {
    if (range)
    {
      // Nothing within the limits (asked without them, nothing at all): reported as such.
      if (outside)
        *outside = true;
      return handedDown ? error : RQ::Error::No_errors;
    }
    return error;
  }

  Map_Back(*transform_, *result);
  if (range)
  {
    // The parent search takes whatever is handed up as nearer than its bound.
    if (result->distance >= range->Max())
    {
      result->Invalidate();
      if (outside)
        *outside = true;
      return error;
    }
    if (outside)
      *outside = result->distance < range->Min();
  }
  result->end1.groups.Append(const_cast<RQ::Group*>(group_));
  return error;
}
