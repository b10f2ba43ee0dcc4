// Pieces shared by the five Bezier subdivision solvers: the ends of result records on
// input pieces, piece limits, the interval operations of their enclosures and the
// rebinding of the boxes to their stack slots.
#ifndef RQ_SRC_BSPLINE_BEZIERSOLVERSUPPORT_H
#define RQ_SRC_BSPLINE_BEZIERSOLVERSUPPORT_H

#include <memory>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/NonLinearSystemInterval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatch.h"
#include "rq/bspline/BezierSegment.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"

namespace BezierSolverSupport
{

// The end of a record on a curve piece at parameter t: the input piece's point, t and the
// geometry owning the piece's B-spline.
inline void Fill_SegmentEnd(RQ::IsectProjPointEnd& end, RQ::BSplineInterval const* piece, double t)
{
  BezierSegment::Evaluate(piece, t, end.P);
  end.s[0] = t;
  end.entity = piece->owner->owner;
}

// The end of a record on a patch at (u, v).
inline void Fill_PatchEnd(RQ::IsectProjPointEnd& end, RQ::BSplineInterval const* patch, double u, double v)
{
  BezierPatch::Evaluate(patch, RQ::Vector2D(u, v), end.P);
  end.s[0] = u;
  end.s[1] = v;
  end.entity = patch->owner->owner;
}

// [-hi, -lo].
inline RQ::Interval Negated(RQ::Interval const& a)
{
  return RQ::Interval(-a.Max(), -a.Min());
}

// Box minus box, coordinate by coordinate: [A.lo - B.hi, A.hi - B.lo].
inline RQ::IntervalVector3D Difference(RQ::IntervalVector3D const& a, RQ::IntervalVector3D const& b)
{
  RQ::IntervalVector3D out = a;
  for (int k = 0; k < 3; ++k)
    out[k] -= b[k];
  return out;
}

// The parameter limits of a curve piece, or u and v of a patch.
inline RQ::Interval Limits(RQ::BSplineInterval const* piece, int d)
{
  return RQ::Interval(piece->knotStart[d][0], piece->knotStart[d][1]);
}

// Resizing a solver's stacks may move their pieces: when the root box (each box of type
// Box) no longer points at its stack slot, every box is bound to its slot again.
template <class Box>
void Rebind_Boxes(std::vector<std::unique_ptr<RQ::NonLinearSystemInterval>> const& boxes)
{
  if (static_cast<Box*>(boxes[0].get())->Bound())
    return;
  for (auto const& box : boxes)
    static_cast<Box*>(box.get())->Bind();
}

} // namespace BezierSolverSupport

#endif
