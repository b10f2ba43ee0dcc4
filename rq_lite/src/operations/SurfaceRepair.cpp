// SurfaceRepair: conversion to a B-spline surface, C1 conditioning, large smoothing or
// splitting into patches, and the surface curves carried over to the result.
#include "rq/operations/SurfaceRepair.h"

#include <vector>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityReference.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/BSplineSurfacePSMapper.h"
#include "rq/surfaces/ImplicitSurfaceConverter.h"
#include "rq/surfaces/PSpaceCurve.h"

using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::CharString;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::KeepAlive;
using RQ::PSpaceCurve;
using RQ::Surface;
using RQ::SurfaceCurve;

namespace
{

char const* const DirectionName[2] = {"U", "V"};

template<class T>
void Delete_All(EntityList<T>& entities)
{
  for (int i = 0; i < entities.Size(); ++i)
    if (entities[i])
      entities[i]->Delete();
  entities.Clear();
}

// An interior breakpoint of the direction with positional continuity only.
bool Has_InteriorTangentDiscontinuity(Surface const* surface, unsigned char dir)
{
  RQ::Array<double> parameters;
  RQ::Array<int> orders;
  surface->Inquire_Discontinuities(dir, parameters, &orders);
  for (int i = 1; i + 1 < orders.Size(); ++i)
    if (orders[i] == 0)
      return true;
  return false;
}

// The angle above which a remaining discontinuity counts as large: bends of a faceted
// (degree 1) direction below 10 degrees are left alone.
double Large_Threshold(BSplineSurface const* surface, int dir)
{
  return surface->bsplineData.degree[dir] == 1 ? 10.0 : 0.0;
}

// The C1 state of the conditioned copy: the directions still not C1 and whether a step
// failed (its code in `result`).
struct Conditioning
{
  BSplineSurface* copy = nullptr;
  bool notC1[2] = {false, false};
  bool failed = false;
  Error result = Error::No_errors;

  void Fail(Error error)
  {
    if (error == Error::No_errors)
      return;
    result = error;
    failed = true;
  }
};

// Makes the knot vectors C1 where the tangents allow, u first; a failure in u skips v.
void Condition_Knots(Conditioning& c)
{
  for (short dir = 0; dir < 2 && !c.failed; ++dir)
  {
    IntervalVector2D before = IntervalVector2D::Invalid();
    c.copy->Inquire_Limits(before);
    bool changed = false;
    Error const error = c.copy->bsplineData.Make_C1KnotVector(dir, &changed, &c.notC1[dir]);
    if (changed)
    {
      IntervalVector2D after = IntervalVector2D::Invalid();
      c.copy->Inquire_Limits(after);
      char const* const name = DirectionName[dir];
      ErrorLogger::LogInfo(CharString::Sprintf(
          "Modified %s (deg = %d) %s knot vector to be C1!!\n\t- Orig %s Limits = %s\n\t- New %s Limits = %s\n",
          c.copy->Inquire_Description(), c.copy->bsplineData.degree[dir], name, name,
          before[dir].ToCharString().ConstData(), name, after[dir].ToCharString().ConstData()));
    }
    c.Fail(error);
  }
}

// Smooths the kinks of at most `angle` degrees in each direction still not C1 and of
// degree 2 or more; a failure in u skips v. With `always` the message is logged whatever
// the count.
void Smooth_Kinks(Conditioning& c, double angle, char const* size, bool always)
{
  for (short dir = 0; dir < 2 && !c.failed; ++dir)
  {
    int const degree = c.copy->bsplineData.degree[dir];
    if (!c.notC1[dir] || degree < 2)
      continue;
    int count = 0;
    double maxAngle = 0.0, maxMove = 0.0;
    Error const error =
        c.copy->bsplineData.Smooth_G1Discontinuities(dir, angle, &count, &maxAngle, &maxMove, &c.notC1[dir]);
    if (count > 0 || always)
      ErrorLogger::LogInfo(CharString::Sprintf(
          "Smoothed %s (deg = %d) at %d %s G1 discontinuities in %s!!\n     - Max bend angle = %5.3f degrees\n"
          "     - Max deflection = %8.6f\n",
          c.copy->Inquire_Description(), degree, count, size, DirectionName[dir], maxAngle, maxMove));
    c.Fail(error);
  }
}

// The knot parameters of the large discontinuities of a direction that lie inside its
// limits (a cut at an end of the limits cuts nothing off), with the largest bend.
Error List_Cuts(BSplineSurface const* surface, short dir, std::vector<double>* cuts, double* maxAngle)
{
  RQ::Array<double> parameters;
  *maxAngle = 0.0;
  Error const error =
      surface->bsplineData.Inquire_C1Discontinuities(dir, Large_Threshold(surface, dir), &parameters, nullptr, maxAngle);
  IntervalVector2D limits = IntervalVector2D::Invalid();
  surface->Inquire_Limits(limits);
  for (int i = 0; i < parameters.Size(); ++i)
    if (parameters[i] > limits[dir].Min() && parameters[i] < limits[dir].Max())
      cuts->push_back(parameters[i]);
  return error;
}

// Cuts `surface` (which becomes the first piece) at the parameters in increasing order;
// the pieces in order go to `pieces`. On failure every piece made so far is deleted.
Error Cut(BSplineSurface* surface, short dir, std::vector<double> const& cuts, std::vector<BSplineSurface*>* pieces)
{
  BSplineSurface* rest = surface;
  for (double t : cuts)
  {
    BSplineSurface* above = nullptr;
    Error const error = rest->Split(t, dir, &above);
    if (error != Error::No_errors)
    {
      if (above)
        above->Delete();
      rest->Delete();
      for (BSplineSurface* piece : *pieces)
        piece->Delete();
      pieces->clear();
      return error;
    }
    pieces->push_back(rest);
    rest = above;
  }
  pieces->push_back(rest);
  return Error::No_errors;
}

void Log_Split(BSplineSurface const* surface, short dir, std::size_t count, double maxAngle)
{
  ErrorLogger::LogInfo(CharString::Sprintf(
      "Split %s (deg = %d) at %d large G1 discontinuities in %s!!\n     - Max bend angle = %5.3f degrees\n",
      surface->Inquire_Description(), surface->bsplineData.degree[dir], static_cast<int>(count), DirectionName[dir],
      maxAngle));
}

// Cuts a copy of the conditioned surface into patches along its large discontinuities:
// u strips in increasing u, each cut in increasing v, appended in that order.
Error Split_Patches(BSplineSurface const* conditioned, EntityList<Surface>* surfaces)
{
  std::vector<double> cuts[2];
  double maxAngle[2] = {0.0, 0.0};
  Error result = Error::No_errors;
  for (short dir = 0; dir < 2; ++dir)
  {
    Error const error = List_Cuts(conditioned, dir, &cuts[dir], &maxAngle[dir]);
    if (error != Error::No_errors)
      result = error;
  }
  BSplineSurface* const copy = conditioned->Copy(false);
  if (!copy)
    return Error::Insufficient_memory;
  std::vector<BSplineSurface*> strips;
  Error error = Cut(copy, 0, cuts[0], &strips);
  for (std::size_t s = 0; s < strips.size() && error == Error::No_errors; ++s)
  {
    std::vector<BSplineSurface*> patches;
    error = Cut(strips[s], 1, cuts[1], &patches);
    for (BSplineSurface* patch : patches)
      surfaces->Append(patch);
    if (error != Error::No_errors)
      for (std::size_t k = s + 1; k < strips.size(); ++k)
        strips[k]->Delete();
  }
  if (error != Error::No_errors)
  {
    Delete_All(*surfaces);
    return error;
  }
  for (short dir = 0; dir < 2; ++dir)
    if (!cuts[dir].empty())
      Log_Split(conditioned, dir, cuts[dir].size(), maxAngle[dir]);
  return result;
}

// Warns of the large discontinuities left in the directions still not C1; the counts'
// codes.
Error Warn_Remaining(Conditioning const& c)
{
  Error result = c.result;
  for (short dir = 0; dir < 2; ++dir)
  {
    if (!c.notC1[dir])
      continue;
    int count = 0;
    double maxAngle = 0.0;
    Error const error =
        c.copy->bsplineData.Inquire_C1Discontinuities(dir, Large_Threshold(c.copy, dir), nullptr, &count, &maxAngle);
    if (error != Error::No_errors)
      result = error;
    if (count > 0)
      ErrorLogger::LogWarning(CharString::Sprintf(
          "%s (deg = %d) still contains %d large G1 discontinuities in %s!!\n     - Max bend angle = %5.3f degrees\n",
          c.copy->Inquire_Description(), c.copy->bsplineData.degree[dir], count, DirectionName[dir], maxAngle));
  }
  return result;
}

// The C1 treatment of a B-spline surface with discontinuities into `surfaces`. After a
// split the conditioned copy is handed out in `splitFrom` (the caller's, to be deleted
// once the curves are carried over); otherwise it is the one result surface.
Error Treat_C1(BSplineSurface const* working, int options, EntityList<Surface>* surfaces, BSplineSurface** splitFrom)
{
  *splitFrom = nullptr;
  Conditioning c;
  c.copy = working->Copy(false);
  if (!c.copy)
    return Error::Insufficient_memory;
  Condition_Knots(c);
  Smooth_Kinks(c, 1.0, "small", false);

  bool const c1 = !c.notC1[0] && !c.notC1[1];
  bool const split = (options & SurfaceRepair::Option_Split) != 0;
  bool const smooth = (options & SurfaceRepair::Option_Smooth) != 0 && !split;
  if (c1 || !(split || smooth) || c.failed)
    surfaces->Append(c.copy);
  else if (smooth)
  {
    Smooth_Kinks(c, 360.0, "large", true);
    surfaces->Append(c.copy);
  }
  else
  {
    c.Fail(Split_Patches(c.copy, surfaces));
    *splitFrom = c.copy;
    c.notC1[0] = c.notC1[1] = false;
  }
  if (!c.failed)
    c.result = Warn_Remaining(c);
  return c.result;
}

// The C1 treatment when the surface has discontinuities in u or v: the code of the counts
// (v before u) when it has none.
Error Treat_Discontinuities(BSplineSurface const* surface, int options, EntityList<Surface>* surfaces,
                            BSplineSurface** splitFrom)
{
  int counts[2] = {0, 0};
  Error const countU = surface->bsplineData.Inquire_C1Discontinuities(0, 0.0, nullptr, &counts[0], nullptr);
  Error const countV = surface->bsplineData.Inquire_C1Discontinuities(1, 0.0, nullptr, &counts[1], nullptr);
  if (counts[0] > 0 || counts[1] > 0)
    return Treat_C1(surface, options, surfaces, splitFrom);
  return countV != Error::No_errors ? countV : countU;
}

// The curve on the working surface as a new curve on `first`, through the surface it was
// mapped onto (`target`: `first` itself, or the conditioned surface whose parameters the
// patches of a split keep).
Error Map_Curve(SurfaceCurve const* curve, BSplineSurface const* working, BSplineSurface const* target,
                BSplineSurface const* first, SurfaceCurve** mapped)
{
  *mapped = nullptr;
  PSpaceCurve const* pcurve = PSpaceCurve::Downcast(curve);
  PSpaceCurve* copy = nullptr;
  if (!pcurve)
  {
    bool flag = false;
    double accuracy = 0.0;
    Error const error = curve->Create_PSpaceCurveCopy(working, nullptr, RQ::Tolerance::LargeSamePoint_, &copy, &flag,
                                                      &accuracy);
    if (error != Error::No_errors || !copy)
    {
      if (copy)
        copy->Delete();
      return error != Error::No_errors ? error : Error::Insufficient_memory;
    }
    pcurve = copy;
  }
  PSpaceCurve* onTarget = nullptr;
  Error error = BSplineSurfacePSMapper::Map_PSpaceCurve_To_NewParmSpace(working, target, pcurve, &onTarget);
  if (error == Error::No_errors && target != first)
  {
    // The same parameter-space curve, on the first patch.
    BSplineCurve const* const bspline = onTarget->Inquire_PSpaceBSplineCurve(target);
    BSplineCurve* const moved = BSplineCurve::Downcast(EntityCopier::Copy(bspline, false, false));
    PSpaceCurve* onFirst = nullptr;
    error = moved ? PSpaceCurve::Create(moved, first, &onFirst) : Error::Insufficient_memory;
    if (error != Error::No_errors && moved)
      moved->Delete();
    if (onFirst)
      error = RQ::CopyEvent(const_cast<PSpaceCurve*>(pcurve), onFirst, true).Broadcast();
    onTarget->Delete();
    onTarget = onFirst;
  }
  if (copy)
    copy->Delete();
  if (error != Error::No_errors && onTarget)
  {
    onTarget->Delete();
    onTarget = nullptr;
  }
  *mapped = onTarget;
  return error;
}

// Carries the curves of `current` over to the first result surface; on success they
// replace the list (the curves of it that are not the caller's are deleted), on failure
// the curves made are deleted and the list is kept.
Error Map_Curves(EntityList<SurfaceCurve> const& given, EntityList<SurfaceCurve>& current, BSplineSurface const* working,
                 BSplineSurface const* target, BSplineSurface const* first)
{
  ErrorLogger::LogInfo(CharString::Sprintf("About to map %d %s SurfaceCurves to new BSplineSurface parameter space!\n",
                                           given.Size(), working->Inquire_Description()));
  KeepAlive const keepFirst(first);
  KeepAlive const keepTarget(target);
  EntityList<SurfaceCurve> fresh;
  for (int i = 0; i < current.Size(); ++i)
  {
    SurfaceCurve* mapped = nullptr;
    Error const error = current[i] ? Map_Curve(current[i], working, target, first, &mapped) : Error::Invalid_entity;
    if (error != Error::No_errors)
    {
      Delete_All(fresh);
      return error;
    }
    fresh.Append(mapped);
  }
  for (int i = 0; i < current.Size(); ++i)
    if (current[i] && (i >= given.Size() || current[i] != given[i]))
      current[i]->Delete();
  current = fresh;
  return Error::No_errors;
}

// The curves of `current` that are not the caller's (made by the conversion) are deleted
// and the list emptied.
void Drop_MadeCurves(EntityList<SurfaceCurve> const* given, EntityList<SurfaceCurve>& current)
{
  for (int i = 0; i < current.Size(); ++i)
    if (current[i] && !(given && i < given->Size() && current[i] == (*given)[i]))
      current[i]->Delete();
  current.Clear();
}

// A converted working surface is the result when nothing else resulted; otherwise it goes,
// with the curves still on it (all of them unless they were carried over to the result).
void Settle_Converted(Surface* converted, EntityList<SurfaceCurve> const* given, EntityList<SurfaceCurve>& current,
                      bool carried, EntityList<Surface>* surfaces)
{
  if (!converted)
    return;
  if (surfaces->Size() == 0)
  {
    surfaces->Append(converted);
    return;
  }
  if (!carried)
    Drop_MadeCurves(given, current);
  converted->Delete();
}

} // namespace

Error SurfaceRepair::Repair(Surface const* surface, IntervalVector2D const* box, EntityList<SurfaceCurve> const* curves,
                            int options, EntityList<Surface>* surfaces, EntityList<SurfaceCurve>* newCurves)
{
  surfaces->Clear();
  if (curves && newCurves)
    newCurves->Clear();
  KeepAlive const keepInput(surface);
  BSplineSurface const* const bspline = BSplineSurface::Downcast(surface);
  bool const c1Asked = (options & (Option_MakeC1 | Option_Split | Option_Smooth)) != 0;
  bool crease = false;
  if (c1Asked && !bspline)
  {
    crease = Has_InteriorTangentDiscontinuity(surface, 0) || Has_InteriorTangentDiscontinuity(surface, 1);
    if (crease)
      ErrorLogger::LogInfo(CharString::Sprintf("Converting %s with C1 discontinuities to BSplineSurface!\n",
                                               surface->Inquire_Description()));
  }
  bool const c1Applies = c1Asked && (bspline || crease);

  // The working surface, and the result curves provisionally on it.
  RQ::EntityReference<Surface> working;
  EntityList<SurfaceCurve> current;
  Error conversion = Error::No_errors;
  if (bspline || (!(options & Option_BSplineConversion) && !c1Applies))
  {
    working = const_cast<Surface*>(surface);
    if (curves)
      current = *curves;
  }
  else
  {
    BSplineSurface* converted = nullptr;
    conversion = RQ::ImplicitSurfaceConverter::ImplicitSurface_Create_BSplineSurface(surface, box, curves, &converted,
                                                                                     &current);
    if (!converted)
      return conversion;
    working = converted;
  }
  bool const convertedWorking = working.Get() != surface;
  KeepAlive const keepWorking(working.Get());

  Error result = conversion;
  BSplineSurface* splitFrom = nullptr;
  if (c1Applies)
  {
    BSplineSurface const* const treated = BSplineSurface::Downcast(working.Get());
    if (!treated)
    {
      ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  Cannot remove discontinuities from a %s!\n",
                                                working->Inquire_Description()));
      return Error::Invalid_entity;
    }
    result = Treat_Discontinuities(treated, options, surfaces, &splitFrom);
    if (result != Error::No_errors)
      Delete_All(*surfaces);
    else
      result = conversion;
  }

  bool carried = false;
  if (surfaces->Size() > 0 && curves && current.Size() > 0 && result == Error::No_errors)
  {
    BSplineSurface const* const first = BSplineSurface::Downcast((*surfaces)[0]);
    result = Map_Curves(*curves, current, BSplineSurface::Downcast(working.Get()), splitFrom ? splitFrom : first, first);
    carried = result == Error::No_errors;
  }
  if (splitFrom)
    splitFrom->Delete();

  if (convertedWorking)
    Settle_Converted(working.Get(), curves, current, carried, surfaces);
  if (curves && current.Size() > 0 && current[0] == (*curves)[0])
    current.Clear();
  if (newCurves)
    *newCurves = current;
  else
    Drop_MadeCurves(curves, current);
  return result;
}
