// SurfaceCurveRepair: the repair of a coedge's surface curve and 3-D curve with its
// retries, the check of the surface curve's image against the 3-D curve, the orientation
// check and the snapshot files.
#include "rq/operations/SurfaceCurveRepair.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/curves/TrimmedCurve.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/surfaces/CurveOnSurfCoarseMapping.h"
#include "rq/surfaces/CurveProjectCurve.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/SurfaceProjectCurve.h"

using RQ::CharString;
using RQ::Curve;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::IsoparameterCurve;
using RQ::KeepAlive;
using RQ::PSpaceCurve;
using RQ::Surface;
using RQ::SurfaceCurve;
using RQ::Tolerance;

namespace
{

// The snapshots written by this process; files beyond the last one allowed are skipped.
std::atomic<int> snapshotCount{0};
constexpr int MaxSnapshots = 100;

// Attempts of one repair at a doubled mapping tolerance at most (2^19 times the first
// tolerance lies beyond a hundredth of any curve that the model size holds).
constexpr int MaxRepairAttempts = 20;

// Whether a curve has limits that are numbers and finite points at its finite ends and,
// when both are finite, its middle: a NaN in a curve's data made its projection run on
// for minutes.
bool Is_Finite(Curve const* curve)
{
  Interval limits;
  if (curve->Inquire_Limits(limits) != Error::No_errors || std::isnan(limits.Min()) || std::isnan(limits.Max()))
    return false;
  double const ends[3] = {limits.Min(), 0.5 * (limits.Min() + limits.Max()), limits.Max()};
  for (double const t : ends)
  {
    if (!std::isfinite(t))
      continue;
    RQ::Vector3D point;
    if (curve->Evaluate(t, point) != Error::No_errors || !std::isfinite(point.X()) || !std::isfinite(point.Y()) ||
        !std::isfinite(point.Z()))
      return false;
  }
  return true;
}

unsigned char Inverted(unsigned char sense)
{
  return sense ? 0 : 1;
}

template<class T>
void Delete(T*& entity)
{
  if (entity)
    entity->Delete();
  entity = nullptr;
}

// The interval is given and differs from the curve's limits.
bool Restricts(Curve const* curve, Interval const* interval)
{
  if (!interval)
    return false;
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  return !(*interval == limits);
}

// The distance of a record, a distance that was not measured counting as unbounded.
double Distance(IsectProjPoint const& record)
{
  return record.ValidDistance() ? record.distance : Tolerance::Infinity;
}

double Larger_Distance(IsectProjPoint const& a, IsectProjPoint const& b)
{
  return std::max(Distance(a), Distance(b));
}

void Warn_InconsistentOrientations(Curve const* curve, Interval const* curveInterval)
{
  double length = 0.0;
  curve->Compute_Length(curveInterval, Tolerance::LargeSamePoint_, &length);
  ErrorLogger::LogWarning(CharString::Sprintf(
      "SurfaceCurveRepair::Check_2Dto3DMapping: Inconsistent curve projected orientations - length = %7.5f\n", length));
}

Error Broadcast_Copy(Entity const* source, Entity* copy)
{
  return RQ::CopyEvent(const_cast<Entity*>(source), copy, true).Broadcast();
}

} // namespace

SurfaceCurveRepair::SurfaceCurveRepair(SurfaceCurve const* surfaceCurve_, Curve const* curve_,
                                       Interval const* surfaceCurveInterval_, Interval const* curveInterval_,
                                       unsigned char surfaceCurveSense_, unsigned char curveSense_,
                                       Surface const* surface_, bool curveIsMaster_, double mapTol_,
                                       bool checkParametric_)
  : surfaceCurve(surfaceCurve_), curve(curve_), surfaceCurveInterval(surfaceCurveInterval_),
    curveInterval(curveInterval_), surfaceCurveSense(surfaceCurveSense_), curveSense(curveSense_), surface(surface_),
    curveIsMaster(curveIsMaster_), mapTol(mapTol_), checkParametric(checkParametric_),
    reversed(surfaceCurveSense_ != curveSense_), endDeviation(0.0), newSurfaceCurve(nullptr), newCurve(nullptr),
    newSurfaceCurveSense(surfaceCurveSense_), newCurveSense(curveSense_)
{
}

Error SurfaceCurveRepair::Repair(SurfaceCurve const* surfaceCurve, Curve const* curve,
                                 Interval const* surfaceCurveInterval, Interval const* curveInterval,
                                 unsigned char surfaceCurveSense, unsigned char curveSense, Surface const* surface,
                                 bool curveIsMaster, double mapTol, bool checkParametric,
                                 SurfaceCurve** newSurfaceCurve, Curve** newCurve,
                                 unsigned char* newSurfaceCurveSense, unsigned char* newCurveSense)
{
  *newSurfaceCurve = nullptr;
  *newCurve = nullptr;
  *newSurfaceCurveSense = surfaceCurveSense;
  *newCurveSense = curveSense;
  // The retries double the tolerance, which would never grow from here.
  if (!(mapTol > 0.0))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "SurfaceCurveRepair::Repair:  Mapping tolerance must be positive (mapTol = %g)!\n", mapTol));
    return Error::Invalid_specification;
  }
  if (!surface || (!surfaceCurve && !curve))
  {
    ErrorLogger::LogError("SurfaceCurveRepair::Repair:  A Surface and a SurfaceCurve or Curve must be supplied!\n");
    return Error::Invalid_specification;
  }
  KeepAlive const keepSurfaceCurve(surfaceCurve);
  KeepAlive const keepCurve(curve);
  KeepAlive const keepSurface(surface);

  SurfaceCurveRepair repairer(surfaceCurve, curve, surfaceCurveInterval, curveInterval, surfaceCurveSense,
                              curveSense, surface, curveIsMaster, mapTol, checkParametric);
  auto const handOut = [&]() {
    *newSurfaceCurve = repairer.newSurfaceCurve;
    *newCurve = repairer.newCurve;
    *newSurfaceCurveSense = repairer.newSurfaceCurveSense;
    *newCurveSense = repairer.newCurveSense;
  };
  // Each failed attempt doubles the mapping tolerance, up to a hundredth of the curve's
  // length; a length that is not finite (a curve whose data ran away) would never end the
  // doubling, so the attempts are bounded too.
  double largest = 0.0;
  bool limited = false;
  for (int attempt = 1;; ++attempt)
  {
    if (repairer.mapTol != mapTol)
    {
      ErrorLogger::LogInfo(CharString::Sprintf(
          "SurfaceCurveRepair::Repair:  Trying to rerepair using modified mapTol = %f\n", repairer.mapTol));
      Delete(repairer.newSurfaceCurve);
      Delete(repairer.newCurve);
      repairer.newSurfaceCurveSense = surfaceCurveSense;
      repairer.newCurveSense = curveSense;
    }
    Error const result = repairer.Repair();
    if (result == Error::No_errors)
      break;
    repairer.mapTol *= 2.0;
    if (!limited)
    {
      double length = 0.0;
      if (curve)
        curve->Compute_Length(nullptr, Tolerance::LargeSamePoint_, &length);
      largest = std::max(2.0 * repairer.mapTol, 0.01 * length);
      limited = true;
    }
    // A jump of the nearest point that no bridge of the largest tolerance would span ends
    // the retries too: every projection would fail on it again, each at the full cost.
    bool const unspanned = repairer.unspannedJump_ > RQ::SurfaceProjectCurve::UnspannedJumpShare * largest;
    if (repairer.mapTol > largest || !std::isfinite(largest) || attempt >= MaxRepairAttempts || unspanned)
    {
      handOut();
      return result;
    }
  }
  if (repairer.Inquire_Modified())
    handOut();
  return Error::No_errors;
}

Error SurfaceCurveRepair::Repair()
{
  unspannedJump_ = 0.0;
  if (!surface || (!surfaceCurve && !curve))
    return Error::Invalid_specification;
  bool project = surfaceCurve == nullptr;
  if (surfaceCurve && !surfaceCurve->Inquire_OnSurface(surface))
  {
    if (!curve)
    {
      ErrorLogger::LogError(
          "SurfaceCurveRepair::Repair:  Supplied SurfaceCurve does not lie on Surface, and no Curve supplied\n");
      return Error::Surfacecurve_not_onsurf;
    }
    ErrorLogger::LogWarning("SurfaceCurveRepair::Repair:  Supplied SurfaceCurve does not lie on Surface\n");
    project = true;
  }

  Error result = Error::No_errors;
  PSpaceCurve* restricted = nullptr;
  if (!project)
    result = Repair_FromSurfaceCurve(&project, &restricted);
  if (project)
    result = Repair_ByProjection();
  Delete(restricted);
  if (newCurve && curve)
  {
    Error const error = Broadcast_Copy(curve, newCurve);
    if (error != Error::No_errors)
      result = error;
  }
  if (newSurfaceCurve && surfaceCurve)
  {
    Error const error = Broadcast_Copy(surfaceCurve, newSurfaceCurve);
    if (error != Error::No_errors)
      result = error;
  }
  return result;
}

Error SurfaceCurveRepair::Repair_FromSurfaceCurve(bool* project, PSpaceCurve** restricted)
{
  // Whether the 3-D curve must be rebuilt from the surface curve.
  bool rebuild = true;
  if (curve)
  {
    double deviation = 0.0;
    bool agrees = false;
    bool const acceptable = Check_2Dto3DMapping(surfaceCurve, curve, surfaceCurveInterval, curveInterval, mapTol,
                                                reversed, checkParametric, curveIsMaster, &deviation, &agrees);
    // With the surface curve leading, a 3-D curve that lies on the surface curve's image
    // within LargeSamePoint_ is kept as it is: rebuilding it from the surface curve would
    // replace an exact curve by a fit at the mapping tolerance.
    bool const kept = !acceptable && !curveIsMaster && !checkParametric &&
                      Check_2Dto3DMapping(surfaceCurve, curve, surfaceCurveInterval, curveInterval,
                                          Tolerance::LargeSamePoint_, reversed, false, true, &deviation, &agrees);
    rebuild = !acceptable && !kept;
    *project = !acceptable && !agrees && curveIsMaster;
    if (*project)
      return Error::No_errors;
  }

  Error result = Error::No_errors;
  SurfaceCurve const* base = surfaceCurve;
  if (PSpaceCurve::Downcast(surfaceCurve))
  {
    if (Restricts(surfaceCurve, surfaceCurveInterval))
    {
      bool flag = false;
      double accuracy = 0.0;
      Error const error = surfaceCurve->Create_PSpaceCurve(surface, surfaceCurveInterval, Tolerance::LargeSamePoint_,
                                                           restricted, &flag, &accuracy);
      if (error != Error::No_errors)
        return error;
      base = *restricted;
    }
    IsoparameterCurve* iso = nullptr;
    bool isoReversed = false;
    double deviation = 0.0;
    Error const error = Inquire_IsoparameterCurve(base, surface, Tolerance::Convergence, &iso, &isoReversed, &deviation);
    if (error != Error::No_errors && error != Error::Parameter_outofrange)
      result = error;
    if (iso)
    {
      newSurfaceCurve = iso;
      newSurfaceCurveSense = isoReversed ? Inverted(surfaceCurveSense) : surfaceCurveSense;
    }
  }
  if (!rebuild)
    return result;
  SurfaceCurve const* const source = newSurfaceCurve ? newSurfaceCurve : base;
  ErrorLogger::LogInfo(CharString::Sprintf("Mapping 2-D %s to get 3-D Curve\n", source->Inquire_Description()));
  if (result == Error::No_errors)
  {
    double accuracy = 0.0;
    result = source->Create_Curve(mapTol, &newCurve, &accuracy);
  }
  newCurveSense = newSurfaceCurve ? newSurfaceCurveSense : surfaceCurveSense;
  return result;
}

Error SurfaceCurveRepair::Project_Normally(Curve const* source, RQ::CurveOnSurfCoarseMapping const* mapping,
                                          EntityList<PSpaceCurve>* projected, double* unspannedJump) const
{
  *unspannedJump = 0.0;
  // Surface::NormalProject_Curve takes a plane's own path, else the installed projection;
  // only when that is the surface layer's own may the generated mapping be handed to it
  // (null: it makes its own, as Surface::NormalProject_Curve would). The fit is checked
  // between its samples as well: measured at the samples only, a hole's p-curve on a
  // plate lay 1.02e-3 off its circle at one point, beyond the repair's 1e-3.
  using Projection = Error (*)(Surface const*, Curve const*, double, EntityList<PSpaceCurve>*);
  Projection const ours = &RQ::SurfaceProjectCurve::NormalProject_Curve;
  RQ::CurveProjectionServices const* const services = RQ::CurveProjectionServices::Inquire();
  if (!RQ::Plane::Downcast(surface) && services && services->NormalProject_Curve == ours)
    return RQ::SurfaceProjectCurve::NormalProject_Curve(surface, source, mapTol, projected, mapping, true, 0.0,
                                                        unspannedJump);
  return surface->NormalProject_Curve(source, mapTol, projected);
}

Error SurfaceCurveRepair::Repair_ByProjection()
{
  ErrorLogger::LogInfo(CharString::Sprintf("Projecting 3-D %s to get 2-D SurfaceCurve\n", curve->Inquire_Description()));
  Curve const* source = curve;
  RQ::TrimmedCurve* trimmed = nullptr;
  if (Restricts(curve, curveInterval))
  {
    Error const error = RQ::TrimmedCurve::Create(curve, *curveInterval, &trimmed);
    if (error != Error::No_errors)
    {
      Delete(trimmed);
      return error;
    }
    source = trimmed;
  }
  if (!Is_Finite(source))
  {
    ErrorLogger::LogError(CharString::Sprintf("SurfaceCurveRepair::Repair:  %s to project is not finite!\n",
                                              curve->Inquire_Description()));
    Delete(trimmed);
    return Error::Parameter_outofrange;
  }
  Error result = Error::No_errors;
  IsoparameterCurve* iso = nullptr;
  bool isoReversed = false;
  double distance = 0.0;
  // The recognition and the projection start from the same coarse mapping of the curve on
  // the surface: it is built once. A mapping that fails is the recognition's failure
  // (reported as its error) and is built again, and fails again, by the projection.
  RQ::CurveOnSurfCoarseMapping mapping(source, surface, nullptr);
  bool const mapped = mapping.Generate_Mapping() == Error::No_errors;
  // A failed recognition is no failure of the repair: the curve is projected instead.
  if (mapped)
    RQ::SurfaceProjectCurve::Inquire_IsoparameterCurve(source, surface, mapTol, &iso, &isoReversed, &distance,
                                                       &mapping);
  if (iso)
  {
    newSurfaceCurve = iso;
    newSurfaceCurveSense = isoReversed ? Inverted(curveSense) : curveSense;
  }
  else
  {
    EntityList<PSpaceCurve> projected;
    result = Project_Normally(source, mapped ? &mapping : nullptr, &projected, &unspannedJump_);
    if (result == Error::No_errors && projected.Size() == 1)
    {
      newSurfaceCurve = projected[0];
      newSurfaceCurveSense = curveSense;
    }
    else
    {
      if (result == Error::No_errors)
      {
        ErrorLogger::LogError("SurfaceCurveRepair::Repair:  Curve projection did not produce a single SurfaceCurve\n");
        result = Error::Parameter_outofrange;
      }
      for (int i = 0; i < projected.Size(); ++i)
        if (projected[i])
          projected[i]->Delete();
    }
  }
  Delete(trimmed);
  if (result != Error::No_errors)
    return result;
  double accuracy = 0.0;
  result = newSurfaceCurve->Create_Curve(mapTol, &newCurve, &accuracy);
  newCurveSense = newSurfaceCurveSense;
  return result;
}

bool SurfaceCurveRepair::Inquire_Modified() const
{
  return newSurfaceCurve || newCurve || newSurfaceCurveSense != surfaceCurveSense || newCurveSense != curveSense;
}

bool SurfaceCurveRepair::Check_2Dto3DMapping(SurfaceCurve const* surfaceCurve, Curve const* curve,
                                             Interval const* surfaceCurveInterval, Interval const* curveInterval,
                                             double tolerance, bool reversed, bool checkParametric,
                                             bool checkGeometric, double* deviation, bool* geometryAgrees)
{
  *deviation = Tolerance::Infinity;
  *geometryAgrees = false;
  char const* const reversedText = reversed ? "reversed " : "";
  if (checkParametric)
  {
    bool exceeded = false;
    IsectProjPoint farthest;
    Error const error = curve->Compute_CurveEquiparameterMaximumDistance(
        curveInterval, surfaceCurve, surfaceCurveInterval, reversed, tolerance, &exceeded, &farthest);
    if (error == Error::No_errors)
      *deviation = Distance(farthest);
    if (*deviation <= tolerance)
      return true;
    ErrorLogger::LogInfo(CharString::Sprintf("Parametric dev of %s%s from image of %s = %7.5f (at least)\n",
                                             reversedText, curve->Inquire_Description(),
                                             surfaceCurve->Inquire_Description(), *deviation));
  }
  if (!checkGeometric)
    return false;

  IsectProjPoint start, end;
  Error last =
      RQ::CurveProjectCurve::Compare_Ends(curve, curveInterval, surfaceCurve, surfaceCurveInterval, reversed, &start, &end);
  *deviation = Larger_Distance(start, end);
  if (!(tolerance > 0.0 && *deviation > tolerance))
  {
    Interval spanned = Interval::Invalid();
    bool runsDown = false;
    bool exceeded = false;
    IsectProjPoint farthest;
    last = surfaceCurve->Compute_CurveMaximumDistance(curve, curveInterval, tolerance, spanned, &runsDown, &exceeded,
                                                      &farthest);
    *deviation = std::max(*deviation, Distance(farthest));
    if (last == Error::No_errors && !exceeded && runsDown != reversed)
    {
      Warn_InconsistentOrientations(curve, curveInterval);
      return false;
    }
  }
  if (last == Error::Not_singlevalued || last == Error::Wrong_orientation)
  {
    Warn_InconsistentOrientations(curve, curveInterval);
    return false;
  }
  // A distance that could not be computed is not taken for agreement.
  if (last != Error::No_errors)
    *deviation = Tolerance::Infinity;
  if (*deviation <= tolerance)
  {
    *geometryAgrees = true;
    return !checkParametric;
  }
  ErrorLogger::LogInfo(CharString::Sprintf("Projected dev of %s%s from image of %s = %7.5f (at least)\n", reversedText,
                                           curve->Inquire_Description(), surfaceCurve->Inquire_Description(),
                                           *deviation));
  return false;
}

Error SurfaceCurveRepair::Check_RelativeOrientations()
{
  if (!surfaceCurve || !curve)
    return Error::No_errors;
  IsectProjPoint start, end;
  Error const error = RQ::CurveProjectCurve::Compare_Ends(curve, curveInterval, surfaceCurve, surfaceCurveInterval,
                                                          reversed, &start, &end);
  endDeviation = Larger_Distance(start, end);
  if (error != Error::No_errors || endDeviation <= mapTol)
    return error;
  IsectProjPoint flippedStart, flippedEnd;
  Error const flipping = RQ::CurveProjectCurve::Compare_Ends(curve, curveInterval, surfaceCurve, surfaceCurveInterval,
                                                             !reversed, &flippedStart, &flippedEnd);
  double const flipped = Larger_Distance(flippedStart, flippedEnd);
  if (flipping == Error::No_errors && flipped < 0.1 * endDeviation)
  {
    Curve const* const suspect = curveIsMaster ? static_cast<Curve const*>(surfaceCurve) : curve;
    ErrorLogger::LogWarning(CharString::Sprintf("SurfaceCurveRepair::Check_RelativeOrientations: Reversing relative "
                                                "orientations - specified orientation of %s likely incorrect!\n",
                                                suspect->Inquire_Description()));
    endDeviation = flipped;
    if (curveIsMaster)
      surfaceCurveSense = Inverted(surfaceCurveSense);
    else
      curveSense = Inverted(curveSense);
    reversed = surfaceCurveSense != curveSense;
  }
  return flipping;
}

Error SurfaceCurveRepair::Write_File(char const* tag) const
{
  // The tag becomes part of a file name in the current folder and must not lead elsewhere.
  if (!tag || std::strchr(tag, '/') || std::strchr(tag, '\\') || std::strstr(tag, ".."))
  {
    ErrorLogger::LogError("SurfaceCurveRepair::Write_File:  Snapshot tag must not name a path!\n");
    return Error::Invalid_specification;
  }
  int const count = ++snapshotCount;
  if (count > MaxSnapshots)
  {
    ErrorLogger::LogWarning(CharString::Sprintf("SurfaceCurveRepair:  Skipping excessive snapshot file #%d\n", count));
    return Error::No_errors;
  }
  CharString const name = CharString::Sprintf("SurfaceCurveRepair.%s.%d.vusk", tag, count);
  EntityList<Entity> entities;
  Entity const* const written[3] = {surface, newCurve ? newCurve : curve,
                                    newSurfaceCurve ? newSurfaceCurve : surfaceCurve};
  for (Entity const* entity : written)
    if (entity)
      entities.Append(const_cast<Entity*>(entity));
  ErrorLogger::LogDebug(CharString::Sprintf("About to write %d Entities to %s\n", entities.Size(), name.ConstData()));
  return RQ::NativeFileWriter::Write(name.ConstData(), &entities, true);
}
