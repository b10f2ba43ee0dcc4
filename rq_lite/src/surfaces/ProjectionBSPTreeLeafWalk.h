// The walk of the leaves of a projection tree that a box reaches, shared by the tree's
// insertion, removal and box query.
//
// From the root, a cell whose split lies above the box goes low, one below it goes high,
// and one that the box straddles goes low first with its high child kept on a stack of
// 96 cells. `leaf(cell)` is called once per leaf reached; a non-zero status ends the walk
// with that status. A full stack logs "INTERNAL ERROR:  ProjectionBSPTree::<operation>:
// Stack overflow!!\n" and answers Stack_overflow.
#ifndef RQ_SURFACES_PROJECTIONBSPTREELEAFWALK_H
#define RQ_SURFACES_PROJECTIONBSPTREELEAFWALK_H

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTreeCell.h"

template<class Leaf>
RQ::Error ProjectionBSPTree_Walk_LeavesReached(ProjectionBSPTreeCell* root, RQ::IntervalVector3D const& box,
                                               char const* operation, Leaf leaf)
{
  // The pending cells of a descent: as many as the default maximum level.
  constexpr int StackSize = 96;
  ProjectionBSPTreeCell* stack[StackSize];
  int pending = 0;
  ProjectionBSPTreeCell* cell = root;
  for (;;)
  {
    while (!cell->Is_Leaf())
    {
      double const p = cell->Inquire_SplitPosition();
      RQ::Interval const& range = box[cell->Inquire_SplitDirection()];
      if (p > range.Max())
        cell = cell->Inquire_LowCell();
      else if (range.Min() > p)
        cell = cell->Inquire_HighCell();
      else
      {
        if (pending == StackSize)
        {
          RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
            "INTERNAL ERROR:  ProjectionBSPTree::%s:  Stack overflow!!\n", operation));
          return RQ::Error::Stack_overflow;
        }
        stack[pending++] = cell->Inquire_HighCell();
        cell = cell->Inquire_LowCell();
      }
    }
    RQ::Error const status = leaf(cell);
    if (status != RQ::Error::No_errors)
      return status;
    if (pending == 0)
      return RQ::Error::No_errors;
    cell = stack[--pending];
  }
}

#endif
