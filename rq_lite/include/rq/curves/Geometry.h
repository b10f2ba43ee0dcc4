// Geometry: the abstract base of every geometric entity of the RQ library (points,
// curves, surfaces), and the first header of the curve folder (rq/curves, see its
// README.md): geometry, the curve and surface interfaces, points, the intersection and
// projection record and periodic parameters, built on rq/object and rq/base only. It adds
// to Entity the nearest point of the geometry to a coordinate and the minimum distance
// between any two geometries.
//
// Nearest-point queries take an optional distance window [near-enough, upper] and a stop
// flag. With a window the flag is first set false; a result at or beyond the upper end is
// dropped (the record reset to its empty state) and the flag set; a result below the
// near-enough end is kept and the flag set, telling a caller that searches several
// objects that it may stop. Without a window the flag is not written. Results follow the
// IsectProjPoint convention: end1 on the geometry queried, end2 on the other one.
//
// The kinds meet in Compute_MinimumDistance by their parameter dimension (0 point, 1
// curve, 2 surface): the geometry of the higher dimension answers, and the ends are
// swapped back so that end1 lies on the geometry on which the query was called. A kind
// that answers for lower ones overrides Internal_Compute_MinimumDistance; the surface
// layer, which this folder cannot see, joins the pairing that way.
//
// Errors: 2088 (Invalid_entity) with a logged error for a pair of kinds that no geometry
// answers for. Queries are const and take no lock of their own.
#ifndef RQ_CURVES_GEOMETRY_H
#define RQ_CURVES_GEOMETRY_H

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/Entity.h"

namespace RQ
{

class IsectProjPoint;

class Geometry : public Entity
{
  RQ_DECLARE_CLASSID(Geometry)

public:
  Geometry* Copy(bool share) const override;

  // The nearest point of the geometry to `point`: end1 on this geometry, end2 the point.
  virtual Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window,
                                             bool* stop, IsectProjPoint* result) const = 0;

  // The closest approach of this geometry and `other`, end1 on this one. The result is
  // reset first.
  Error Compute_MinimumDistance(Geometry const* other, Interval const* window, bool* stop,
                                IsectProjPoint* result) const;

  // How many parameters place a point on the geometry: 0 for a point, 1 for a curve, 2
  // for a surface; -1 (the default) for a kind that is none of these.
  virtual int Inquire_ParameterDimension() const;
  // The parameter box: a curve's limits in u (v empty), a surface's (u, v) box; both
  // empty, [1, 0], by default. Returns the kind's error of Inquire_Limits.
  virtual Error Inquire_ParameterBox(IntervalVector2D& box) const;

  // The window rule of a nearest-point query applied to the result found, the stop flag
  // having been set false: at or beyond the upper end the result is reset and the flag
  // set; below the near-enough end the flag is set. Without a window nothing is done; a null
  // flag is not written.
  static void Apply_DistanceWindow(Interval const* window, bool* stop, IsectProjPoint* result);

protected:
  Geometry() = default;
  Geometry(Geometry const& other) = default;
  ~Geometry() override = default;

  // The closest approach of this geometry and a geometry of a lower or equal parameter
  // dimension, end1 on this one; called by Compute_MinimumDistance. The default logs
  // "Geometry::Compute_MinimumDistance:  Unsupported entity class %s\n" with this
  // geometry's description and returns 2088.
  virtual Error Internal_Compute_MinimumDistance(Geometry const* other, Interval const* window,
                                                 bool* stop, IsectProjPoint* result) const;
  // Logs "<who>:  Unsupported entity class %s\n" with the description; 2088.
  static Error Report_Unsupported(char const* who, Entity const* entity);
};

} // namespace RQ

#endif
