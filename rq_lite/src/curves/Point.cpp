// Point: creation, the coordinate, its nearest-point query and its entity slots.
#include "rq/curves/Point.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

// Represents a single coordinate as a geometry entity without parameters. Its nearest-point query
// is the plain distance to that coordinate, passed through the same distance window as other
// geometry. Moving it with Assign_Point broadcasts a change event, while Internal_Transform
// changes the coordinate without one. The native record is a header followed by the coordinate.
RQ_DEFINE_CLASSID(Point, Geometry)

Error Point::Create(Vector3D const& coordinate, Point** result)
{
  Point* const point = new Point; // entities leave through Delete, which destroys them
  point->coordinate_ = coordinate;
  *result = point;
  return Error::No_errors;
}

Error Point::Assign_Point(Vector3D const& coordinate)
{
  coordinate_ = coordinate;
  // Sent once the new coordinate is in place; the result of the broadcast becomes the result of
  // the call.
  return ChangeEvent(this, false).Broadcast();
}

char const* Point::Inquire_Description() const
{
  return "Point";
}

Error Point::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // The box has no extent: both of its corners are the coordinate.
  box = IntervalVector3D(coordinate_);
  return Error::No_errors;
}

Error Point::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  return Error::No_errors;
}

Point* Point::Copy(bool share) const
{
  return static_cast<Point*>(Entity::Copy(share));
}

int Point::Inquire_ParameterDimension() const
{
  // Having no parameters, a point passes the parameter comparison in IsectProjPoint::Equivalent on
  // position alone.
  return 0;
}

Error Point::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                          IsectProjPoint* result) const
{
  // The flag is reset here only when a window is given, as only then can the search be asked to
  // stop.
  if (window)
    *stop = false;
  result->end1.P = coordinate_;
  result->end1.entity = this;
  result->end2.P = point;
  result->distance = coordinate_.Distance(point);
  // Comes last, since it works on the distance just stored.
  Apply_DistanceWindow(window, stop, result);
  return Error::No_errors;
}

Error Point::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  matrix.Transform_Point3D(coordinate_);
  return Error::No_errors;
}

Entity* Point::Internal_Copy() const
{
  Point* copy = nullptr;
  Create(coordinate_, &copy);
  return copy;
}

Error Point::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error Point::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Point::Write_Native(NativeFileWriter* writer) const
{
  // The coordinate is written only after the header succeeded.
  Error const error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  return error == Error::No_errors ? writer->WriteVector3(coordinate_) : error;
}

Error Point::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Vector3D coordinate(0.0, 0.0, 0.0);
  Error const error = reader->ReadVector3(coordinate);
  // Returning before the point is made leaves the result null and nothing to delete.
  if (error != Error::No_errors)
    return error;
  Point* point = nullptr;
  Create(coordinate, &point);
  *result = point;
  return Error::No_errors;
}

} // namespace RQ
