// ProjectionBSPTreeRayIntersector: front-to-back slab traversal of the cells along a ray.
#include "rq/surfaces/ProjectionBSPTreeRayIntersector.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"

namespace
{

// Finds the first object hit by a ray, by clipping the ray to the tree's box and visiting the
// leaves in the order the ray passes through them. Each split plane cuts the current parameter
// interval in two: the near part is followed at once and the far part is stacked. The search stops
// at the first leaf whose exit reaches the best hit, because later leaves lie further along the
// ray. A miss returns No_errors with an invalidated result.
constexpr int StackSize = 96;

// The cell with the stretch of ray parameters, enter to exit, that is to be searched in it.
struct Pending
{
  ProjectionBSPTreeCell const* cell;
  double enter;
  double exit;
};

} // namespace

RQ::Error ProjectionBSPTreeRayIntersector::Intersect_Ray(ProjectionBSPTree const* tree, RQ::Vector3D const& origin,
                                                         RQ::Vector3D const& direction, RQ::Interval const* range,
                                                         RQ::IsectProjPoint* result)
{
  result->Invalidate();
  RQ::IsectProjPoint candidate;
  double const s = RQ::Tolerance::SamePoint_;
  int const stamp = ++tree->queryCount_;

  RQ::Interval t;
  if (!tree->Inquire_ExtentBox().Intersect_Ray(origin, direction, s, t))
    return RQ::Error::No_errors;
  // The margin on both ends keeps hits that lie on the faces of the box.
  double lo = t.Min() - s, hi = t.Max() + s;
  if (range)
  {
    lo = std::fmax(lo, range->Min());
    hi = std::fmin(hi, range->Max());
  }
  else
  {
    // Without a range the search starts at s, so hits at or behind the origin are left out.
    lo = std::fmax(lo, s);
    hi = std::fmin(hi, RQ::Tolerance::Infinity);
  }
  if (hi < lo)
    return RQ::Error::No_errors;

  double reciprocal[3];
  for (int k = 0; k < 3; k++)
    reciprocal[k] = std::fabs(direction[k]) < RQ::Tolerance::Convergence ? RQ::Tolerance::Infinity
                                                                         : 1.0 / direction[k];

  ProjectionBSPTreeCell const* const root = tree->Inquire_RootProjectionCell();
  if (!root)
  {
    RQ::ErrorLogger::LogError("ProjectionBSPTreeRayIntersector::Intersect_Ray:  "
                              "ProjectionBSPTree contains no ProjectionBSPTreeCells!\n");
    return RQ::Error::Invalid_bsptree;
  }

  // This refers into *result, so storing a candidate there updates bestT as well. It also means
  // that result is written before any hit, which is why the exits without a hit invalidate it
  // again.
  double& bestT = result->end2.s[0];
  bestT = RQ::Tolerance::Infinity;
  ProjectionObject const* bestObject = nullptr;
  Pending stack[StackSize];
  int pending = 0;
  stack[pending++] = {root, lo, hi};
  while (pending > 0)
  {
    Pending const entry = stack[--pending];
    ProjectionBSPTreeCell const* cell = entry.cell;
    double const enter = entry.enter;
    double exit = entry.exit;
    while (!cell->Is_Leaf())
    {
      short const axis = cell->Inquire_SplitDirection();
      // From origin 1 with direction 2, a plane at 5 is crossed at (5 - 1) * 0.5 = 2.
      double const split = (cell->Inquire_SplitPosition() - origin[axis]) * reciprocal[axis];
      bool const lowNear = reciprocal[axis] >= 0.0;
      ProjectionBSPTreeCell const* const nearChild = lowNear ? cell->Inquire_LowCell() : cell->Inquire_HighCell();
      ProjectionBSPTreeCell const* const farChild = lowNear ? cell->Inquire_HighCell() : cell->Inquire_LowCell();
      if (split > exit)
        cell = nearChild;
      else if (enter > split)
        cell = farChild;
      else
      {
        if (pending == StackSize)
        {
          RQ::ErrorLogger::LogError(
            "INTERNAL ERROR:  ProjectionBSPTreeRayIntersector::Intersect_Ray:  Stack overflow!!\n");
          if (!bestObject)
            result->Invalidate();
          return RQ::Error::Stack_overflow;
        }
        // With an interval of 0 to 10 and a crossing at 4, the far child waits with 4 to 10 and
        // the near child goes on with 0 to 4.
        stack[pending++] = {farChild, split, exit};
        cell = nearChild;
        exit = split;
      }
    }

    unsigned long const n = cell->objects_.Size();
    for (unsigned long i = 0; i < n; i++)
    {
      ProjectionObject* const object = cell->objects_[i];
      if (object->queryStamp_ == stamp)
        continue;
      object->queryStamp_ = stamp;
      // The window is not cut to this leaf: the stamp bars the object from later leaves, so its
      // whole remaining stretch must be searched now.
      RQ::Interval const window(lo, hi);
      RQ::Error const error = object->Intersect_Ray(tree->Private_ObjectStatistics(object->classID_), origin,
                                                    direction, &window, &candidate);
      if (error != RQ::Error::No_errors)
      {
        if (!bestObject)
          result->Invalidate();
        return error;
      }
      if (!candidate.end1.entity)
        continue;
      tree->Private_ObjectStatistics(object->classID_)->numHits++;
      if (object->entity_)
      {
        candidate.end1.entity = object->entity_;
        candidate.end1.subEntity = object->subEntity_;
      }
      *result = candidate;
      bestObject = object;
      hi = candidate.end2.s[0];
    }

    // A hit may lie beyond this leaf, where a later leaf could still hold a nearer one. It is
    // final only once the leaf's exit, plus the tolerance, reaches it.
    if (bestObject && s + exit >= bestT)
    {
      tree->Private_ObjectStatistics(bestObject->classID_)->numKept++;
      result->end2.P = RQ::Vector3D::Combine(origin, 1.0, direction, bestT);
      return RQ::Error::No_errors;
    }
  }

  if (!bestObject)
  {
    result->Invalidate();
    return RQ::Error::No_errors;
  }
  // The stack ran empty with a hit that no leaf's exit had reached. This is reported as an error,
  // and result still holds the hit.
  RQ::ErrorLogger::LogError("INTERNAL ERROR:  ProjectionBSPTreeRayIntersector::Intersect_Ray:  "
                            "Unexpected intersection!!\n");
  return RQ::Error::Invalid_entity;
}
