// BSplineSurfaceProjectionBSPTreeWrapper: a B-spline surface as its Bezier patches with
// isoparameter segments along its borders and, in creased directions, its break points.
#include "rq/surfaces/BSplineSurfaceProjectionBSPTreeWrapper.h"

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/EntityCopier.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionBezierPatch.h"
#include "rq/surfaces/SurfaceProjectionBSPTreeWrapper.h"

namespace
{

// The Bezier-basis surface whose patches the tree points into: the surface itself, or a
// pre-split Bezier copy handed to the tree.
RQ::Error Obtain_BezierSurface(ProjectionBSPTree* tree, RQ::BSplineSurface const* surface, int nu, int nv,
                               RQ::BSplineSurface const** used)
{
  *used = surface;
  if (nu < 1 && nv < 1 && surface->bsplineData.bezierForm)
    return RQ::Error::No_errors;
  RQ::BSplineSurface* const copy = RQ::BSplineSurface::Downcast(EntityCopier::Copy(surface, false, false));
  if (!copy)
    return RQ::Error::Insufficient_memory;
  RQ::Error const converted = copy->Use_BezierBasis();
  if (converted != RQ::Error::No_errors)
  {
    copy->Delete();
    return converted;
  }
  if (BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(copy, nu, nv) != RQ::Error::No_errors)
  {
    copy->Delete();
    return RQ::Error::Insufficient_memory;
  }
  tree->Add_TemporaryEntity(copy);
  *used = copy;
  return RQ::Error::No_errors;
}

} // namespace

RQ::Error BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree,
                                                             RQ::BSplineSurface const* surface, int extraKnotsU,
                                                             int extraKnotsV)
{
  RQ::BSplineSurface const* used = nullptr;
  RQ::Error result = Obtain_BezierSurface(tree, surface, extraKnotsU, extraKnotsV, &used);
  if (result != RQ::Error::No_errors)
    return result;
  RQ::BSpline const& data = used->bsplineData;
  int const nu = data.Inquire_NumIntervals(0);
  int const nv = data.Inquire_NumIntervals(1);
  for (int j = 0; j < nv; j++)
    for (int i = 0; i < nu; i++)
      // Each patch adds itself to the tree, which owns it.
      new ProjectionBezierPatch(tree, data.Inquire_Interval(i, j), surface, nullptr);

  result = SurfaceProjectionBSPTreeWrapper::Add_Boundaries(tree, surface, surface);
  if (result != RQ::Error::No_errors)
    return result;

  // A direction with a crease gets segments at all its interior break points, where the
  // nearest point may be no stationary point of either neighbouring patch.
  for (short direction = 0; direction < 2; direction++)
  {
    int creases = 0;
    result = surface->bsplineData.Inquire_C1Discontinuities(direction, 0.0, nullptr, &creases, nullptr);
    if (result != RQ::Error::No_errors)
      return result;
    if (creases < 1)
      continue;
    int const numKnots = data.numKnots[direction];
    for (int k = 1; k <= numKnots - 2; k++)
    {
      result = SurfaceProjectionBSPTreeWrapper::Add_ConstParmCurve(
        tree, used, data.Inquire_Knot(k, direction), static_cast<unsigned char>(direction), surface, nullptr);
      if (result != RQ::Error::No_errors)
        return result;
    }
  }
  return RQ::Error::No_errors;
}

RQ::Error BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(RQ::BSplineSurface* surface,
                                                                          int extraKnotsU, int extraKnotsV)
{
  int const extra[2] = {extraKnotsU, extraKnotsV};
  double const tolerance = surface->bsplineData.Inquire_EquivalentKnotTolerance();
  for (short direction = 0; direction < 2; direction++)
  {
    int const n = extra[direction];
    if (n <= 0)
      continue;
    // From the last piece to the first, so that the knots inserted do not shift the
    // pieces still to visit. In Bezier basis piece i spans knots i and i + 1.
    for (int i = surface->bsplineData.numKnots[direction] - 2; i >= 0; i--)
    {
      double const a = surface->bsplineData.Inquire_Knot(i, direction);
      double const b = surface->bsplineData.Inquire_Knot(i + 1, direction);
      if (!(b - a > 10.0 * tolerance))
        continue;
      for (int k = 1; k <= n; k++)
      {
        double const f = static_cast<double>(k) / (n + 1);
        RQ::Error const added = surface->Add_Knot((1.0 - f) * a + f * b, direction);
        if (added != RQ::Error::No_errors)
          return added;
      }
    }
  }
  return RQ::Error::No_errors;
}
