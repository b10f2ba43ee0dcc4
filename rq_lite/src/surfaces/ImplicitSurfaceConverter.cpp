// ImplicitSurfaceConverter: the B-spline copy of an analytic surface and the curves on it
// carried over to the copy's parameters, piece by tangent-continuous piece.
#include "rq/surfaces/ImplicitSurfaceConverter.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineApproximatedFunction.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/KeepAlive.h"
#include "rq/surfaces/CurveRepairServices.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Revolution.h"
#include "rq/surfaces/SweptSurfaceForms.h"

namespace RQ
{

namespace
{

// Accepts null, so the cleanup paths below can pass pointers that may never have been set.
void Delete(Entity* entity)
{
  if (entity)
    entity->Delete();
}

// A parameter-space curve of a swept surface in the parameters of its B-spline copy over
// a box: the copy's u and v come from the box's intervals where the surface's own map
// uses the profile's limits and the angle interval.
class BoxedSweptPSpaceCurve : public BSplineApproximatedFunction
{
public:
  // The curve is borrowed and has to outlive this object, while the map is owned.
  BoxedSweptPSpaceCurve(std::function<Vector2D(Vector2D const&)> map, BSplineCurve const* curve)
    : BSplineApproximatedFunction(1), map_(std::move(map)), curve_(curve)
  {
  }

  Error Evaluate(double const* param, double* value) const override
  {
    // The parameter curve is a space curve whose X and Y are the surface's u and v. The point is
    // mapped even when the evaluation reports an error, and the code is passed on.
    Vector3D uv;
    Error const error = curve_->Evaluate(param[0], uv);
    Vector2D const st = map_(Vector2D(uv.X(), uv.Y()));
    value[0] = st.U();
    value[1] = st.V();
    return error;
  }

  void Inquire_Limits(Interval* limits) const override { curve_->Inquire_Limits(limits[0]); }

  Error Interval_Inquire_NumSamples(Interval const* range, int* counts) const override
  {
    counts[1] = 1;
    // The samples follow the control points in proportion to the part of the curve that is
    // covered: 20 points over a width of 10 give 5 samples for a range of width 2.5. A short
    // range, or a curve of zero width, still gets 2.
    int const n = std::max(curve_->bsplineData.numControlPoints[0], 2);
    Interval limits = Interval::Invalid();
    Inquire_Limits(&limits);
    double const width = limits.Width();
    double const share = width > 0.0 ? range[0].Width() / width : 0.0;
    counts[0] = std::max(static_cast<int>(n * share), 2);
    return Error::No_errors;
  }

private:
  std::function<Vector2D(Vector2D const&)> map_;
  BSplineCurve const* curve_;
};

// The copy's u of profile parameter u when the profile was made over `range`: a circle or
// ellipse form runs over [0, 1] across the range; any other profile keeps its parameter.
double Map_BoxedProfileParameter(Curve const* profile, Interval const& range, double u, char const* owner)
{
  if (Circle::Downcast(profile) || Ellipse::Downcast(profile))
    return Ellipse::Parameter_Compute_BSplineCurveParameter(range, u);
  return SweptSurfaceForms::Map_ProfileParameter(profile, u, true, owner);
}

// The dedicated map of a swept surface onto its copy `bspline`: over `box` when given,
// else the surface's own. Not a swept surface: 0 and no curve.
Error Map_SweptPSpaceCurve(Surface const* surface, BSplineSurface const* bspline, PSpaceCurve const* curve,
                           double tolerance, IntervalVector2D const* box, PSpaceCurve** result)
{
  *result = nullptr;
  Revolution const* const revolution = Revolution::Downcast(surface);
  Extrusion const* const extrusion = Extrusion::Downcast(surface);
  if (!revolution && !extrusion)
    return Error::No_errors;
  // Without a box the copy covers the surface's own limits, which is what the surface's own map
  // assumes, so that map can be used directly.
  if (!box)
    return revolution ? revolution->Map_PSpaceCurve_To_BSplineSurface(bspline, curve, tolerance, result)
                      : extrusion->Map_PSpaceCurve_To_BSplineSurface(bspline, curve, tolerance, result);
  BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(surface);
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  // The box is copied because the lambdas below capture it by value and so do not depend on the
  // caller's pointer.
  IntervalVector2D const range = *box;
  std::function<Vector2D(Vector2D const&)> map;
  if (revolution)
  {
    Curve const* const profile = revolution->Inquire_Profile();
    // Both directions need converting for a revolution: v is an angle, and its circular form runs
    // over the box's angle interval just as a circular profile does over u.
    map = [profile, range](Vector2D const& uv) {
      return Vector2D(Map_BoxedProfileParameter(profile, range[Surface::iU], uv.U(),
                                                "Revolution::Parameter_Compute_BSplineSurfaceParameter"),
                      Ellipse::Parameter_Compute_BSplineCurveParameter(range[Surface::iV], uv.V()));
    };
  }
  else
  {
    Curve const* const profile = extrusion->Inquire_Profile();
    // The extrusion's copy has the V limits themselves as knots, so v passes through unchanged.
    map = [profile, range](Vector2D const& uv) {
      return Vector2D(Map_BoxedProfileParameter(profile, range[Surface::iU], uv.U(),
                                                "Extrusion::Parameter_Compute_BSplineSurfaceParameter"),
                      uv.V());
    };
  }
  BoxedSweptPSpaceCurve const function(std::move(map), pspace);
  return SweptSurfaceForms::Map_PSpaceCurve(function, pspace, bspline, curve, tolerance, result);
}

} // namespace

// Makes the B-spline copy first and then carries the curves over to it. A failed mapping replaces
// the returned code but does not withdraw the copy, so the caller owns *bspline whenever it is not
// null, whatever the code says. mapped must be given if curves holds any entries.
Error ImplicitSurfaceConverter::ImplicitSurface_Create_BSplineSurface(Surface const* surface,
                                                                      IntervalVector2D const* box,
                                                                      EntityList<SurfaceCurve> const* curves,
                                                                      BSplineSurface** bspline,
                                                                      EntityList<SurfaceCurve>* mapped)
{
  *bspline = nullptr;
  if (curves && mapped)
    mapped->Clear();
  // Starting from true means that parameters count as equal only if the copy expressly reports
  // that it is not approximate.
  bool approximate = true;
  double deviation = 0.0;
  Error code = surface->Create_BSplineCopy(box, 0.0, bspline, &approximate, &deviation);
  if (!*bspline)
    return code;
  if (!curves || curves->IsEmpty())
    return code;
  ErrorLogger::LogInfo(CharString::Sprintf("About to map %d %s SurfaceCurves to new %s parameter space!\n",
                                           curves->Size(), surface->Inquire_Description(),
                                           (*bspline)->Inquire_Description()));
  // Parameter curves can be taken over unchanged only when the copy was neither reparameterised
  // nor deviates at all; otherwise each one has to be mapped.
  bool const sameParameters = !approximate && deviation == 0.0;
  Error const mapping = ImplicitSurface_Map_SurfaceCurvesToBSplineParmSpace(
      surface, *bspline, curves, sameParameters, Tolerance::LargeSamePoint_, mapped, box);
  if (mapping != Error::No_errors)
    code = mapping;
  return code;
}

Error ImplicitSurfaceConverter::ImplicitSurface_Map_SurfaceCurvesToBSplineParmSpace(
    Surface const* surface, BSplineSurface const* bspline, EntityList<SurfaceCurve> const* curves,
    bool sameParameters, double tolerance, EntityList<SurfaceCurve>* mapped, IntervalVector2D const* box)
{
  mapped->Clear();
  // A null surface makes the reference log its own error; the mapping goes on.
  KeepAlive const keep(bspline);
  Error code = Error::No_errors;
  for (int k = 0; curves && k < curves->Size(); ++k)
  {
    SurfaceCurve* result = nullptr;
    Error const error = ImplicitSurface_Map_SurfaceCurveToBSplineParmSpace(surface, bspline, (*curves)[k],
                                                                           sameParameters, tolerance, &result, box);
    // An entry is added even when it is null, so mapped[k] belongs to curves[k]. A failure does
    // not stop the loop, and the last error is the one returned.
    mapped->Append(result);
    if (error != Error::No_errors)
      code = error;
  }
  return code;
}

// Splits the curve into smooth pieces, maps each one on its own, and joins the results into one
// parameter curve on the copy. On any error the pieces and partial results are deleted and *mapped
// stays null.
Error ImplicitSurfaceConverter::ImplicitSurface_Map_SurfaceCurveToBSplineParmSpace(
    Surface const* surface, BSplineSurface const* bspline, SurfaceCurve const* curve, bool sameParameters,
    double tolerance, SurfaceCurve** mapped, IntervalVector2D const* box)
{
  *mapped = nullptr;
  KeepAlive const keepSurface(surface);
  KeepAlive const keepBSpline(bspline);
  EntityList<Curve> split;
  Error const repaired = CurveRepairServices::Call_Repair(curve, 6, &split);
  if (repaired != Error::No_errors)
  {
    // A failed repair may still have produced pieces, and they belong to this method.
    for (Curve* piece : split)
      Delete(piece);
    return repaired;
  }
  // Each entry starts as a piece and is replaced by its mapped curve.
  std::vector<Entity*> entries;
  // No pieces means the curve is used whole. It is then the caller's object sitting in the list,
  // so every deletion below first compares the entry with curve.
  if (split.IsEmpty())
    entries.push_back(const_cast<SurfaceCurve*>(curve));
  for (Curve* piece : split)
    entries.push_back(piece);
  auto const deleteEntries = [&entries, curve]() {
    for (Entity* entry : entries)
      if (entry != curve)
        Delete(entry);
    entries.clear();
  };

  // Entries are replaced in place through the reference, so after a failure halfway the list holds
  // mapped curves followed by unmapped pieces, and deleteEntries releases both kinds.
  for (Entity*& entry : entries)
  {
    SurfaceCurve const* const piece = SurfaceCurve::Downcast(entry);
    SurfaceCurve* result = nullptr;
    Error const error = piece ? ImplicitSurface_Map_C1SurfaceCurveToBSplineParmSpace(surface, bspline, piece,
                                                                                     sameParameters, tolerance,
                                                                                     &result, box)
                              : Error::Invalid_entity;
    if (error != Error::No_errors)
    {
      // The mapping can return a curve together with an error. It is not in the list yet, so it
      // needs a deletion of its own.
      Delete(result);
      deleteEntries();
      return error;
    }
    if (entry != curve)
      Delete(entry);
    entry = result;
  }

  // A single mapped curve is already the answer and passes to the caller without a join.
  if (entries.size() == 1)
  {
    *mapped = SurfaceCurve::Downcast(entries.front());
    return Error::No_errors;
  }

  EntityList<BSplineCurve> pspaces;
  Error code = Error::No_errors;
  for (Entity* entry : entries)
  {
    PSpaceCurve const* const pcurve = PSpaceCurve::Downcast(entry);
    if (!pcurve)
    {
      ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  ImplicitSurfaceConverter::ImplicitSurface_Map_"
                                                "SurfaceCurveToBSplineParmSpace:  Unsupported SurfaceCurve type %s\n",
                                                entry ? entry->Inquire_Description() : "(null)"));
      code = Error::Invalid_entity;
      // The loop goes on after a bad entry so that each one is logged; the cleanup follows once,
      // after the loop.
      continue;
    }
    // These curves still belong to the mapped pieces, so the pieces have to stay alive until the
    // join has been made.
    pspaces.Append(const_cast<BSplineCurve*>(pcurve->Inquire_PSpaceBSplineCurve(bspline)));
  }
  if (code != Error::No_errors)
  {
    deleteEntries();
    return code;
  }

  BSplineCurve* joined = nullptr;
  code = CurveRepairServices::Call_BSplineCurves_Create_BSplineCurve(&pspaces, &joined);
  PSpaceCurve* out = nullptr;
  if (code == Error::No_errors && joined)
  {
    // On success the new parameter curve takes over joined; on failure it is still held here and
    // has to be deleted.
    code = PSpaceCurve::Create(joined, bspline, &out);
    if (code != Error::No_errors)
      Delete(joined);
  }
  else if (code == Error::No_errors)
    code = Error::Invalid_entity;
  // The event names the first mapped piece as its source, so it must go out before deleteEntries
  // destroys that piece.
  if (code == Error::No_errors)
    code = CopyEvent(entries.front(), out, true).Broadcast();
  deleteEntries();
  if (code != Error::No_errors)
  {
    Delete(out);
    return code;
  }
  *mapped = out;
  return Error::No_errors;
}

// Tries up to three ways in turn: duplicating the parameter curve when both surfaces share their
// parameters, the dedicated map of a swept surface, and projection onto the copy when neither gave
// a curve. A curve can come back together with an error code, so the caller has to deal with both.
Error ImplicitSurfaceConverter::ImplicitSurface_Map_C1SurfaceCurveToBSplineParmSpace(
    Surface const* surface, BSplineSurface const* bspline, SurfaceCurve const* curve, bool sameParameters,
    double tolerance, SurfaceCurve** mapped, IntervalVector2D const* box)
{
  *mapped = nullptr;
  KeepAlive const keepSurface(surface);
  KeepAlive const keepBSpline(bspline);
  Error code = Error::No_errors;
  PSpaceCurve const* P = PSpaceCurve::Downcast(curve);
  PSpaceCurve* copy = nullptr;
  // A curve of another kind is first turned into a temporary parameter curve. P then points into
  // copy, so each exit has to delete copy, and not before the last use of P.
  if (!P)
  {
    bool flag = false;
    double accuracy = 0.0;
    code = curve->Create_PSpaceCurveCopy(surface, nullptr, Tolerance::LargeSamePoint_, &copy, &flag, &accuracy);
    if (!copy)
      return code;
    P = copy;
  }

  SurfaceCurve* made = nullptr;
  if (sameParameters)
  {
    BSplineCurve const* const pspace = P->Inquire_PSpaceBSplineCurve(surface);
    Entity* const duplicate = pspace ? EntityCopier::Copy(pspace, false, false) : nullptr;
    BSplineCurve* const bcopy = BSplineCurve::Downcast(duplicate);
    if (!bcopy)
    {
      Delete(duplicate);
      Delete(copy);
      return Error::Insufficient_memory;
    }
    PSpaceCurve* pcurve = nullptr;
    Error const created = PSpaceCurve::Create(bcopy, bspline, &pcurve);
    if (created != Error::No_errors)
    {
      // The new curve has not taken over the duplicate when its creation fails, so both
      // temporaries are deleted here.
      Delete(bcopy);
      Delete(copy);
      return created;
    }
    made = pcurve;
    // A failed event changes the code only; the mapped curve is still handed out.
    Error const event = CopyEvent(const_cast<SurfaceCurve*>(curve), made, true).Broadcast();
    if (event != Error::No_errors)
      code = event;
  }
  else
  {
    PSpaceCurve* pcurve = nullptr;
    Error const error = Map_SweptPSpaceCurve(surface, bspline, P, tolerance, box, &pcurve);
    // For any other surface the dedicated map returns no curve and no error, and the code from
    // making the temporary copy must not be overwritten by that.
    if (Revolution::Downcast(surface) || Extrusion::Downcast(surface))
      code = error;
    made = pcurve;
  }

  // This is reached for surfaces without a dedicated map, and also when the map of a swept surface
  // gave no curve.
  if (!made)
  {
    ErrorLogger::LogInfo(CharString::Sprintf("ImplicitSurfaceConverter::ImplicitSurface_Map_"
                                             "C1SurfaceCurveToBSplineParmSpace:  Using projection for unsupported "
                                             "surface (%s)\n",
                                             surface->Inquire_Description()));
    EntityList<PSpaceCurve> projected;
    Error const error = bspline->NormalProject_Curve(P, tolerance, &projected);
    if (error != Error::No_errors)
      code = error;
    // Exactly one projected curve can stand for the input. It also clears an earlier failure,
    // since the event's result replaces the code. None or several are an error: the extras are
    // deleted and the mapped curve stays null.
    if (projected.Size() == 1)
    {
      made = projected[0];
      Error const event = CopyEvent(const_cast<SurfaceCurve*>(curve), made, true).Broadcast();
      code = event;
    }
    else
    {
      for (PSpaceCurve* extra : projected)
        Delete(extra);
      code = Error::Inconsistent_projection;
    }
  }
  Delete(copy);
  *mapped = made;
  return code;
}

} // namespace RQ
