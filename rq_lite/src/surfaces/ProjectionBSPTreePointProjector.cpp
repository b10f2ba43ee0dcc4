// ProjectionBSPTreePointProjector: depth-first closest-object search with a stack of far
// cells and leaves walked in order of box distance.
#include "rq/surfaces/ProjectionBSPTreePointProjector.h"

#include <cstdlib>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"

namespace
{

// Finds the object closest to a point by descending to the near side of each split and stacking
// the far side for later. The distance of the best hit so far prunes stacked cells, ends the scan
// of a leaf and bounds the window given to the next object. An object can lie in several leaves,
// so a query stamp keeps it from being tested twice. A query therefore writes to the tree it
// searches: stamps, box distances, counters and the order of leaf lists.
constexpr int StackSize = 96;
// Leaves with more objects than this are sorted once per visit.
constexpr unsigned long SortedLeafSize = 15;

// The distance from the point to the cell's box is kept so that the cell can be dropped when
// popped, without computing it again.
struct Pending
{
  ProjectionBSPTreeCell const* cell;
  double distance;
};

} // namespace

// The list holds pointers, so qsort passes pointers to pointers. boxDistance_ must be set for the
// current point before sorting.
int ProjectionBSPTreePointProjector::CompareObjectDistance(void const* a, void const* b)
{
  double const x = (*static_cast<ProjectionObject* const*>(a))->boxDistance_;
  double const y = (*static_cast<ProjectionObject* const*>(b))->boxDistance_;
  if (x < y)
    return -1;
  return x > y ? 1 : 0;
}

RQ::Error ProjectionBSPTreePointProjector::Compute_CoordMinimumDistance(ProjectionBSPTree const* tree,
                                                                        RQ::Vector3D const& point,
                                                                        RQ::Interval const* range, bool* outside,
                                                                        RQ::IsectProjPoint* result)
{
  result->Invalidate();
  RQ::IsectProjPoint candidate;
  double lo = 0.0, best = RQ::Tolerance::Infinity;
  // A caller that gives a range must also give outside, which is written here unchecked. Without a
  // range, outside may be null.
  if (range)
  {
    *outside = false;
    lo = range->Min();
    best = range->Max();
  }
  // Ignore_Objects stamps objects with this same next number, so ignored objects look already
  // tested.
  int const stamp = ++tree->queryCount_;
  ProjectionBSPTreeCell const* const root = tree->Inquire_RootProjectionCell();
  if (!root)
  {
    RQ::ErrorLogger::LogError("ProjectionBSPTreePointProjector::Compute_CoordMinimumDistance:  "
                              "ProjectionBSPTree contains no ProjectionBSPTreeCells!\n");
    return RQ::Error::Invalid_bsptree;
  }

  Pending stack[StackSize];
  int pending = 0;
  stack[pending++] = {root, root->Inquire_ExtentBox().Compute_CoordMinimumDistance(point)};
  ProjectionObject const* bestObject = nullptr;
  while (pending > 0)
  {
    Pending const entry = stack[--pending];
    // best may have shrunk since the cell was stacked, so the test made then is repeated.
    if (entry.distance >= best)
      continue;
    ProjectionBSPTreeCell const* cell = entry.cell;
    while (!cell->Is_Leaf())
    {
      short const axis = cell->Inquire_SplitDirection();
      // A point exactly on the plane goes to the high side first; the low side is still stacked if
      // it is near enough.
      bool const lowNear = cell->Inquire_SplitPosition() > point[axis];
      ProjectionBSPTreeCell const* const nearChild = lowNear ? cell->Inquire_LowCell() : cell->Inquire_HighCell();
      ProjectionBSPTreeCell const* const farChild = lowNear ? cell->Inquire_HighCell() : cell->Inquire_LowCell();
      double const farDistance = farChild->Inquire_ExtentBox().Compute_CoordMinimumDistance(point);
      if (farDistance < best)
      {
        if (pending == StackSize)
        {
          RQ::ErrorLogger::LogError("INTERNAL ERROR:  ProjectionBSPTreePointProjector::"
                                    "Compute_CoordMinimumDistance:  Stack overflow!!\n");
          return RQ::Error::Stack_overflow;
        }
        stack[pending++] = {farChild, farDistance};
      }
      cell = nearChild;
    }

    // The leaf: its objects in order of box distance, the new order kept.
    ProjectionObject** const list = const_cast<ProjectionBSPTreeCell*>(cell)->objects_.Data();
    unsigned long const n = cell->objects_.Size();
    for (unsigned long i = 0; i < n; i++)
      list[i]->boxDistance_ = list[i]->Inquire_ObjectBox().Compute_CoordMinimumDistance(point);
    bool const sorted = n > SortedLeafSize;
    if (sorted)
      std::qsort(list, n, sizeof(ProjectionObject*), &CompareObjectDistance);
    for (unsigned long j = 0; j < n; j++)
    {
      // Small leaves are ordered only as far as the scan gets. With distances 5, 2, 4 the first
      // pass brings 2 to the front; if that object lowers best to 3, the next pass brings up 4 and
      // the scan ends there.
      if (!sorted && j + 1 < n)
        for (unsigned long k = j + 1; k < n; k++)
          if (list[j]->boxDistance_ > list[k]->boxDistance_)
          {
            ProjectionObject* const swap = list[j];
            list[j] = list[k];
            list[k] = swap;
          }
      ProjectionObject* const object = list[j];
      // The remaining objects are at least this far away, so none of them can improve on best.
      if (object->boxDistance_ >= best)
        break;
      if (object->queryStamp_ == stamp)
        continue;
      object->queryStamp_ = stamp;

      RQ::Interval const window(lo, best);
      bool stop = false;
      RQ::Error const error = object->Compute_CoordMinimumDistance(
        tree->Private_ObjectStatistics(object->classID_), point, &window, &stop, &candidate);
      if (error != RQ::Error::No_errors)
        return error;
      if (!candidate.end1.entity)
        continue;
      // An object with an entity of its own replaces what its query reported, while one without,
      // such as a nested tree, keeps it.
      if (object->entity_)
      {
        candidate.end1.entity = object->entity_;
        candidate.end1.subEntity = object->subEntity_;
      }
      *result = candidate;
      // The object can end the whole search: its candidate is already stored, and this exit counts
      // neither a hit nor a kept object.
      if (stop)
      {
        if (outside)
          *outside = true;
        return RQ::Error::No_errors;
      }
      // numHits grows with each improvement, numKept only for the object that wins in the end.
      tree->Private_ObjectStatistics(object->classID_)->numHits++;
      bestObject = object;
      best = candidate.distance;
    }
  }

  if (bestObject)
  {
    tree->Private_ObjectStatistics(bestObject->classID_)->numKept++;
    return RQ::Error::No_errors;
  }
  // Finding nothing within a given range is no error and is told through outside; without a range
  // it is No_solution.
  if (range)
  {
    *outside = true;
    return RQ::Error::No_errors;
  }
  return RQ::Error::No_solution;
}
