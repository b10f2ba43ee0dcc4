// The Bezier-basis copy that the B-spline wrappers of projection trees
// (BSplineCurveProjectionBSPTreeWrapper, BSplineSurfaceProjectionBSPTreeWrapper) make of a
// B-spline that is not in Bezier basis or must be cut further: the pieces their objects
// point into then live as long as the tree.
#ifndef RQ_SRC_SURFACES_PROJECTIONBEZIERCOPY_H
#define RQ_SRC_SURFACES_PROJECTIONBEZIERCOPY_H

#include "rq/base/Error.h"
#include "rq/object/EntityCopier.h"
#include "rq/surfaces/ProjectionBSPTree.h"

namespace ProjectionBezierCopy
{

// A copy of the B-spline (EntityCopier::Copy; none gives Insufficient_memory) turned to
// Bezier basis, then handed to `prepare` (copy), and given to the tree as a temporary
// entity; *copied is the copy. The conversion's or prepare's failure is returned with the
// copy deleted and *copied left alone.
template <class BSplineType, class Prepare>
RQ::Error Make(ProjectionBSPTree* tree, BSplineType const* bspline, Prepare prepare, BSplineType const** copied)
{
  BSplineType* const copy = BSplineType::Downcast(EntityCopier::Copy(bspline, false, false));
  if (!copy)
    return RQ::Error::Insufficient_memory;
  RQ::Error result = copy->Use_BezierBasis();
  if (result == RQ::Error::No_errors)
    result = prepare(copy);
  if (result != RQ::Error::No_errors)
  {
    copy->Delete();
    return result;
  }
  tree->Add_TemporaryEntity(copy);
  *copied = copy;
  return RQ::Error::No_errors;
}

} // namespace ProjectionBezierCopy

#endif
