// Point: the zero-dimensional geometry, one coordinate that can stand wherever the
// library accepts a Geometry (for instance as the other geometry of a distance query)
// and that is written to and read from model files like any other geometric entity.
//
// Lifetime: made only through Create (the caller owns the new entity and releases it with
// Delete); a point references no other entity. Assign_Point announces the change with a
// ChangeEvent (unhandled flag false). Threads: as every entity; a point must not be
// changed while another thread reads it.
//
// Its nearest-point query does not reset the result first (unlike the curves'): it writes
// end1 (the coordinate and the point), end2's coordinate and the distance, and leaves
// every other field as handed in, so callers hand in an empty record.
#ifndef RQ_CURVES_POINT_H
#define RQ_CURVES_POINT_H

#include "rq/curves/Geometry.h"

namespace RQ
{

class NativeFileReader;

class Point : public Geometry
{
  RQ_DECLARE_CLASSID(Point)

public:
  // A new point at the coordinate; always 0.
  static Error Create(Vector3D const& coordinate, Point** result);

  Vector3D const& Inquire_Point() const { return coordinate_; }
  // Sets the coordinate and broadcasts a ChangeEvent of the point; the broadcast's result.
  Error Assign_Point(Vector3D const& coordinate);

  // "Point".
  char const* Inquire_Description() const override;
  // [x, x], [y, y], [z, z]; 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the array when given; 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Point* Copy(bool share) const override;
  // 0.
  int Inquire_ParameterDimension() const override;

  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;

protected:
  Point() = default;
  Point(Point const& other) = default;
  ~Point() override = default;

  // The coordinate transformed as a point; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "Point": the coordinate (WriteVector3).
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the coordinate and makes the point; `result` is null first and on failure.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

private:
  Vector3D coordinate_ = Vector3D(0.0, 0.0, 0.0);
};

} // namespace RQ

#endif
