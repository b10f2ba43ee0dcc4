// SurfaceProjectionBSPTreeWrapper: a surface as the patches of its cached Bezier form with
// isoparameter segments along its borders, and the segments of one isoparameter curve.
#include "rq/surfaces/SurfaceProjectionBSPTreeWrapper.h"

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"
#include "rq/surfaces/BSplineSurfaceProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionSurfaceBezierPatch.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"

// Fills a projection tree with the Bezier patches of a surface and with segments along its four
// borders, and cuts single lines of constant u or v into such segments. A B-spline surface is
// passed to its own wrapper; another surface is read through its cached B-spline form, and its
// borders follow once the patches are in. Each border runs through Add_ConstParmCurve, which
// builds the line, gives its curve to the tree and then cuts it. ConstParmLine carries the curve,
// its form and the conversion's findings between those steps. An error ends the work at once and
// leaves in the tree what was added before it.
RQ::Error SurfaceProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::Surface const* surface)
{
  if (RQ::BSplineSurface const* bspline = RQ::BSplineSurface::Downcast(surface))
    return BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(tree, bspline, 0, 0);
  // The form comes from the cache and is not deleted here. The converted flag and the error go
  // into each patch, so that a hit on the form can be related to the real surface.
  RQ::BSplineSurface const* form = nullptr;
  bool converted = false;
  double error = 0.0;
  RQ::Error const result = BSplineSurfaceCacher::Inquire_CachedBSpline(surface, 0.0, true, &form, &converted, &error);
  if (result != RQ::Error::No_errors)
    return result;
  RQ::BSpline const& data = form->bsplineData;
  int const nu = data.Inquire_NumIntervals(0);
  int const nv = data.Inquire_NumIntervals(1);
  // One patch is made for each pair of intervals, u running fastest: 3 intervals in u and 2 in v
  // give 6 patches.
  for (int j = 0; j < nv; j++)
    for (int i = 0; i < nu; i++)
      // Each patch adds itself to the tree, which owns it.
      new ProjectionSurfaceBezierPatch(tree, data.Inquire_Interval(i, j), surface, converted, error, surface,
                                       nullptr);
  return Add_Boundaries(tree, surface, surface);
}

// The direction names the parameter that is held, not the one that runs. Limits of 0 to 10 in u
// and 0 to 4 in v give u = 0, u = 10, v = 0 and v = 4, in that order. On a closed surface the two
// borders of a pair may coincide in space; both are still listed.
RQ::Error SurfaceProjectionBSPTreeWrapper::Inquire_Borders(RQ::Surface const* surface, Border (&borders)[4])
{
  RQ::IntervalVector2D limits;
  RQ::Error const result = surface->Inquire_Limits(limits);
  if (result != RQ::Error::No_errors)
    return result;
  borders[0] = {limits.U().Min(), RQ::Surface::iU};
  borders[1] = {limits.U().Max(), RQ::Surface::iU};
  borders[2] = {limits.V().Min(), RQ::Surface::iV};
  borders[3] = {limits.V().Max(), RQ::Surface::iV};
  return RQ::Error::No_errors;
}

RQ::Error SurfaceProjectionBSPTreeWrapper::Add_Boundaries(ProjectionBSPTree* tree, RQ::Surface const* surface,
                                                          RQ::Entity const* entity)
{
  Border borders[4];
  RQ::Error result = Inquire_Borders(surface, borders);
  if (result != RQ::Error::No_errors)
    return result;
  for (Border const& border : borders)
  {
    // The null list sends the segments into the tree instead of back to a caller.
    result = Add_ConstParmCurve(tree, surface, border.value, border.direction, entity, nullptr);
    if (result != RQ::Error::No_errors)
      return result;
  }
  return RQ::Error::No_errors;
}

// Fills the line step by step, so that after an error the caller must still look at line->curve:
// it is set as soon as the curve exists, even if the form or the crease count then fails.
RQ::Error SurfaceProjectionBSPTreeWrapper::Make_ConstParmLine(RQ::Surface const* surface, double value,
                                                              unsigned char direction, ConstParmLine* line)
{
  *line = ConstParmLine();
  line->value = value;
  line->direction = direction;
  RQ::Curve* curve = nullptr;
  double deviation = 0.0;
  RQ::Error result = surface->Internal_Create_CurveFromIsoparameter(value, direction, nullptr,
                                                                    RQ::Tolerance::DefaultCurveFit_, &curve,
                                                                    &deviation);
  if (result != RQ::Error::No_errors)
  {
    // A curve left by a failed creation has not reached the line yet, so the caller could not find
    // it and it has to be deleted here.
    if (curve)
      curve->Delete();
    return result;
  }
  line->curve = curve;
  result = RQ::BSplineCurveCacher::Inquire_CachedBSpline(curve, 0.0, true, &line->form, &line->converted,
                                                         &line->error);
  if (result != RQ::Error::No_errors)
    return result;
  int creases = 0;
  // Only the number of breaks in the first derivative is asked for; where they lie is not kept.
  result = line->form->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &creases, nullptr);
  if (result != RQ::Error::No_errors)
    return result;
  line->creased = creases > 0;
  return RQ::Error::No_errors;
}

void SurfaceProjectionBSPTreeWrapper::Add_ConstParmSegments(ProjectionBSPTree* tree, ConstParmLine const& line,
                                                            RQ::Surface const* surface, RQ::Entity const* entity,
                                                            RQ::Array<ProjectionSurfaceIsoparmBezierSeg*>* list)
{
  RQ::BSpline const& data = line.form->bsplineData;
  int const n = data.Inquire_NumIntervals(0);
  if (list)
    list->Resize(n);
  for (int i = 0; i < n; i++)
  {
    // The flags mark the true ends of the line among its segments. With three segments and no
    // crease they are (true, false), (false, false) and (false, true); a single segment has both
    // set. The crease flag does not tell which joint is broken, so one crease marks both ends of
    // every segment.
    bool const ends[2] = {i == 0 || line.creased, i == n - 1 || line.creased};
    // Without a list the segment adds itself to the tree, which owns it; with one the
    // caller takes it.
    auto* const segment = new ProjectionSurfaceIsoparmBezierSeg(list ? nullptr : tree, data.Inquire_Interval(i), ends,
                                                                line.curve, line.converted, line.error, surface,
                                                                line.value, line.direction, entity, nullptr);
    if (list)
      (*list)[i] = segment;
  }
}

RQ::Error SurfaceProjectionBSPTreeWrapper::Add_ConstParmCurve(ProjectionBSPTree* tree, RQ::Surface const* surface,
                                                              double value, unsigned char direction,
                                                              RQ::Entity const* entity,
                                                              RQ::Array<ProjectionSurfaceIsoparmBezierSeg*>* list)
{
  // Cleared before anything can fail, so that an error does not leave segments of an earlier call
  // in the list.
  if (list)
    list->Clear();
  ConstParmLine line;
  RQ::Error const result = Make_ConstParmLine(surface, value, direction, &line);
  // The curve goes to the tree before the result is tested: a failed line may already hold one,
  // and nothing else here would release it.
  if (line.curve)
    tree->Add_TemporaryEntity(line.curve);
  if (result != RQ::Error::No_errors)
    return result;
  Add_ConstParmSegments(tree, line, surface, entity, list);
  return RQ::Error::No_errors;
}
