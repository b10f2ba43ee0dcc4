// ImplicitSurfaceConverter: replaces a surface that is not a B-spline surface (a plane,
// cone, cylinder, sphere, torus, surface of revolution or extrusion) by a B-spline surface
// over a parameter box and carries the surface curves lying on the old surface over to the
// new one: each old curve gets one new parameter-space curve (PSpaceCurve) on the B-spline
// surface. The surface repair of the export calls it.
//
// Curves are mapped one of three ways: by copying their parameter-space B-spline when the
// B-spline surface keeps the old parameterization exactly ("same parameters": the copy is
// not approximate and its deviation is exactly 0); otherwise through the dedicated
// parameter map of a surface of revolution or an extrusion; and for any other surface, or
// when that map gives no curve, by the normal projection onto the B-spline surface. The
// dedicated maps work from the ranges actually used for the copy: with a box, the box's
// U and V intervals take the place of the profile's limits and of the revolution's angle
// interval, so mapped curves lie on a copy made over a sub-box too.
//
// Each curve is first cut into tangent-continuous pieces by the operations layer's curve
// repair (option 6, reached through CurveRepairServices); every piece is mapped and the
// mapped pieces are joined again into one curve. Copy events from an old curve to its
// new curve are marked derived, so the old curve's attributes follow it. Every mapping
// uses Tolerance::LargeSamePoint_ when called through ImplicitSurface_Create_BSplineSurface.
//
// Ownership: the caller owns the B-spline surface and the mapped curves; the input surface
// and curves are never deleted or changed (temporary pieces and copies that bind them are
// deleted with the surfaces kept). The output list runs parallel to the input list: entry
// k belongs to input curve k and is null where mapping that curve failed.
//
// Errors: every operation returns an Error (0 on success); a list mapping goes on after a
// failed curve and returns the last non-zero code. Messages go through the error logger:
// the "About to map" and "Using projection" texts at information level, the unsupported
// type text at error level. Threads: no state of its own; the binding references and the
// copy events take the entities' locks.
#ifndef RQ_SURFACES_IMPLICITSURFACECONVERTER_H
#define RQ_SURFACES_IMPLICITSURFACECONVERTER_H

#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class BSplineSurface;
class Surface;
class SurfaceCurve;

class ImplicitSurfaceConverter
{
public:
  ImplicitSurfaceConverter() = delete;

  // The B-spline copy of `surface` over `box` (its limits when null) with tolerance 0
  // (Surface::Create_BSplineCopy, which sends a copy event from the surface to the copy)
  // in `bspline` (null first). A failure without a surface is returned at once; a failure
  // with one becomes the code and the work goes on. With a curve list, `mapped` is emptied
  // first; with a non-empty list logs the information "About to map %d %s SurfaceCurves to
  // new %s parameter space!\n" (count, the descriptions of the surface and the copy) and
  // maps the curves (ImplicitSurface_Map_SurfaceCurvesToBSplineParmSpace at
  // Tolerance::LargeSamePoint_, same parameters when the copy is exact with deviation 0,
  // the box passed through); a non-zero mapping code replaces the code. Without curves
  // (null or empty list) `mapped` is not touched.
  static Error ImplicitSurface_Create_BSplineSurface(Surface const* surface, IntervalVector2D const* box,
                                                     EntityList<SurfaceCurve> const* curves, BSplineSurface** bspline,
                                                     EntityList<SurfaceCurve>* mapped);

  // Maps every curve in order (ImplicitSurface_Map_SurfaceCurveToBSplineParmSpace),
  // appending its result, null on failure, to `mapped` (emptied first). `bspline` is held
  // by a non-destructive binding reference for the whole mapping. `box` is the box the
  // B-spline surface was made over (null: the surface's own limits). The last non-zero
  // code is returned.
  static Error ImplicitSurface_Map_SurfaceCurvesToBSplineParmSpace(Surface const* surface, BSplineSurface const* bspline,
                                                                   EntityList<SurfaceCurve> const* curves,
                                                                   bool sameParameters, double tolerance,
                                                                   EntityList<SurfaceCurve>* mapped,
                                                                   IntervalVector2D const* box = nullptr);

  // One curve: cut into C1 pieces (CurveRepairServices::Call_Repair, option 6; its error is
  // returned at once; no piece: the curve itself), each piece mapped
  // (ImplicitSurface_Map_C1SurfaceCurveToBSplineParmSpace; a failure deletes every piece
  // and mapped curve made and is returned). One piece: its mapped curve. Several: each
  // mapped curve must be a PSpaceCurve (else "INTERNAL ERROR:  ImplicitSurfaceConverter::
  // ImplicitSurface_Map_SurfaceCurveToBSplineParmSpace:  Unsupported SurfaceCurve type
  // %s\n" at error level and 2088); their B-splines are joined in order
  // (CurveRepairServices::Call_BSplineCurves_Create_BSplineCurve) into one PSpaceCurve on
  // `bspline`, announced by a derived copy event from the first mapped piece. `mapped` is
  // null first and on every failure.
  static Error ImplicitSurface_Map_SurfaceCurveToBSplineParmSpace(Surface const* surface, BSplineSurface const* bspline,
                                                                  SurfaceCurve const* curve, bool sameParameters,
                                                                  double tolerance, SurfaceCurve** mapped,
                                                                  IntervalVector2D const* box = nullptr);

  // One curve without discontinuities. Its parameter-space form P on `surface` (the curve
  // itself when a PSpaceCurve, else SurfaceCurve::Create_PSpaceCurveCopy at
  // Tolerance::LargeSamePoint_; a failure without a curve is returned, with one it becomes
  // the code). Same parameters: P's B-spline copied onto `bspline` (2 when no copy is
  // made). Otherwise, on a surface of revolution or an extrusion: its dedicated map over
  // `box` (the surface's own map without a box). Still no curve: the information
  // "ImplicitSurfaceConverter::ImplicitSurface_Map_C1SurfaceCurveToBSplineParmSpace:  Using
  // projection for unsupported surface (%s)\n" with the surface's description and the
  // normal projection of P onto `bspline` (its error becomes the code); exactly one curve
  // is the result, any other number is deleted and gives 2093 (Inconsistent_projection).
  // A new curve is announced by a derived copy event from `curve`, whose code becomes the
  // code. `mapped` is null first, then the new curve or null.
  static Error ImplicitSurface_Map_C1SurfaceCurveToBSplineParmSpace(Surface const* surface, BSplineSurface const* bspline,
                                                                    SurfaceCurve const* curve, bool sameParameters,
                                                                    double tolerance, SurfaceCurve** mapped,
                                                                    IntervalVector2D const* box = nullptr);
};

} // namespace RQ

#endif
