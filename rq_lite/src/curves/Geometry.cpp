// Geometry: class identity, copying and the minimum-distance pairing of two geometries.
#include "rq/curves/Geometry.h"

#include "rq/base/CharString.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Supplies the defaults shared by geometries and decides which of two geometries computes the
// distance between them. Compute_MinimumDistance clears the result, then hands the work to the
// geometry of higher dimension and swaps the ends if that was the other one, so that end1 belongs
// to the caller's geometry. Classes without their own distance method end in an error naming them.
RQ_DEFINE_CLASSID(Geometry, Entity)

namespace
{

constexpr int SURFACE_DIMENSION = 2;

// Goes by parameter dimension, so the base class's default of -1 never counts as a surface.
bool Is_Surface(Geometry const* geometry)
{
  return geometry->Inquire_ParameterDimension() == SURFACE_DIMENSION;
}

} // namespace

Geometry* Geometry::Copy(bool share) const
{
  return static_cast<Geometry*>(Entity::Copy(share));
}

int Geometry::Inquire_ParameterDimension() const
{
  return -1;
}

// The default box is invalid in both directions yet reported without an error, so callers must
// look at the box itself.
Error Geometry::Inquire_ParameterBox(IntervalVector2D& box) const
{
  box = IntervalVector2D(Interval::Invalid(), Interval::Invalid());
  return Error::No_errors;
}

// Logs and returns the error in one step, so that callers can return its result directly.
Error Geometry::Report_Unsupported(char const* who, Entity const* entity)
{
  ErrorLogger::LogError(CharString::Sprintf("%s:  Unsupported entity class %s\n", who,
                                            entity->Inquire_Description()));
  return Error::Invalid_entity;
}

// With a window of 1 to 5, a distance of 7 or exactly 5 is discarded and stops the search, 0.5 is
// kept and stops it, and 3 is kept and leaves stop as it was.
void Geometry::Apply_DistanceWindow(Interval const* window, bool* stop, IsectProjPoint* result)
{
  if (!window)
    return;
  bool const beyond = result->distance >= window->Max();
  if (beyond)
    result->Invalidate();
  if (stop && (beyond || result->distance < window->Min()))
    *stop = true;
}

Error Geometry::Internal_Compute_MinimumDistance(Geometry const*, Interval const*, bool*,
                                                 IsectProjPoint*) const
{
  return Report_Unsupported("Geometry::Compute_MinimumDistance", this);
}

// As in the ellipse's distance query, a window requires a stop flag, which is written untested.
Error Geometry::Compute_MinimumDistance(Geometry const* other, Interval const* window, bool* stop,
                                        IsectProjPoint* result) const
{
  result->Invalidate();
  if (window)
    *stop = false;
  if (Is_Surface(this))
    return Internal_Compute_MinimumDistance(other, window, stop, result);

  // The other geometry answers when it is of a higher dimension; the ends come back
  // swapped so that end1 lies on this geometry.
  auto const answeredByOther = [&]() {
    Error const error = other->Internal_Compute_MinimumDistance(this, window, stop, result);
    // An empty result has no ends to swap.
    if (result->end1.entity)
      result->SwapEnds();
    return error;
  };
  if (Curve::Downcast(this))
  {
    if (Is_Surface(other))
      return answeredByOther();
    return Internal_Compute_MinimumDistance(other, window, stop, result);
  }
  if (Point const* const point = Point::Downcast(this))
  {
    if (Is_Surface(other) || Curve::Downcast(other))
      return answeredByOther();
    if (Point const* const otherPoint = Point::Downcast(other))
    {
      Error const error =
          point->Compute_CoordMinimumDistance(otherPoint->Inquire_Point(), window, stop, result);
      // The query received bare coordinates, so the entity at the second end has to be filled in
      // here.
      if (result->end1.entity)
        result->end2.entity = otherPoint;
      return error;
    }
    return Report_Unsupported("Geometry::Compute_MinimumDistance", other);
  }
  return Report_Unsupported("Geometry::Compute_MinimumDistance", this);
}

} // namespace RQ
