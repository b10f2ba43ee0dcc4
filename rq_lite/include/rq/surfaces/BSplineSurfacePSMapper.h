// BSplineSurfacePSMapper: re-expresses a parameter-space curve of one B-spline surface in
// the parameters of another surface with the same piece structure (a repaired or rebuilt
// surface that replaces the first). Each control point of the curve's 2-D B-spline moves
// from its Bezier piece (i, j) of the old surface to the piece (i, j) of the new surface
// by the affine map between the two pieces' parameter boxes. A tool class of one static
// operation, without state.
//
// Pieces: a control point belongs to the piece whose span holds it along each direction
// (BSpline::Compute_KnotInterval: a value on a piece boundary goes to the lower piece,
// values outside the old surface's box to its first or last piece, so such points may land
// outside the new surface's box). A piece of width at most 1e-20 in a direction maps every
// parameter of that direction onto the middle of the new piece.
//
// Ownership: the given curve and both surfaces are not changed; the new curve (owned by
// the caller) refers to a mapped copy of the curve's 2-D B-spline on the new surface.
// Knots and weights of the copy stay; a rational point keeps its weight and only its
// Cartesian (u, v) moves.
//
// Threads: no lock of its own; nothing may change the surfaces or the curve meanwhile.
#ifndef RQ_SURFACES_BSPLINESURFACEPSMAPPER_H
#define RQ_SURFACES_BSPLINESURFACEPSMAPPER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineSurface;
class PSpaceCurve;
} // namespace RQ

class BSplineSurfacePSMapper
{
public:
  BSplineSurfacePSMapper() = delete;

  // The curve on `oldSurface` as a new curve on `newSurface`; `newCurve` is null unless
  // the mapping succeeded. Surfaces whose numbers of pieces differ in u or in v log
  // "BSplineSurfacePSMapper::Map_PSpaceCurve_To_NewParmSpace:  Cannot map parameter space
  // curves between incompatible knot vectors!\n" and give 2088 (Invalid_entity); a copy
  // of the 2-D B-spline that cannot be made gives 2; PSpaceCurve::Create's error is
  // returned as it comes. On success a derived CopyEvent from the given curve to the new
  // one is broadcast, so the given curve's attributes can follow; its result is returned.
  static RQ::Error Map_PSpaceCurve_To_NewParmSpace(RQ::BSplineSurface const* oldSurface,
                                                   RQ::BSplineSurface const* newSurface,
                                                   RQ::PSpaceCurve const* curve,
                                                   RQ::PSpaceCurve** newCurve);
};

#endif
