// Transform: the entity that holds a placement matrix, its transform and copy, and its
// native record.
#include "rq/object/Transform.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Transform, Entity)

Transform::Transform() : matrix_(TransformMatrix::Identity()) {}

Transform::~Transform() = default;

// Returns No_errors on each call that returns; the caller owns the new Transform, which starts
// with the identity matrix.
Error Transform::Create(Transform** out)
{
  *out = new Transform();
  return Error::No_errors;
}

bool Transform::Is_Major() const
{
  return false;
}

char const* Transform::Inquire_Description() const
{
  return "Transform";
}

Error Transform::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // The box is invalidated before the error is returned, so a caller that ignores the error does
  // not go on with old extents.
  box.Invalidate();
  ErrorLogger::LogError("Transform::Inquire_ExtentBox:  Unsupported entity type\n");
  return Error::Invalid_entity;
}

Error Transform::Check_Integrity(int level, Array<EntityError>* errors) const
{
  return Entity::Check_Integrity(level, errors);
}

Transform* Transform::Copy(bool share) const
{
  // The cast relies on Entity::Copy handing back a Transform, the class that Internal_Copy makes.
  return static_cast<Transform*>(Entity::Copy(share));
}

Error Transform::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // M T: the held matrix acts first. The assignment leaves no cache behind.
  TransformMatrix moved = matrix;
  // With a held scaling by 2 and a passed move of 3 along x, a point at x = 1 goes to 2 and then
  // to 5; the other order would give 8.
  moved.Concatenate(matrix_);
  matrix_ = moved;
  return Error::No_errors;
}

Entity* Transform::Internal_Copy() const
{
  Transform* const copy = new Transform();
  copy->matrix_ = matrix_;
  return copy;
}

Error Transform::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error Transform::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Transform::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Inquire_ClassID().Inquire_Description());
  // An error from the header or from an entry ends the loop, so nothing more is written after the
  // first failure.
  for (int i = 0; i < 16 && error == Error::No_errors; i++)
    error = writer->WriteReal64(matrix_[i]);
  return error;
}

// Reads the sixteen entries in the order Write_Native puts them out. The header is not read here,
// so the reader must already stand behind it. The out pointer stays null unless all entries
// arrive.
Error Transform::Read_Native(NativeFileReader const* reader, Entity** out)
{
  *out = nullptr;
  Transform* transform = nullptr;
  Create(&transform);
  for (int i = 0; i < 16; i++)
  {
    double entry = 0.0;
    Error const error = reader->ReadReal64(&entry);
    if (error != Error::No_errors)
    {
      // Nobody else knows the half-read Transform.
      transform->Delete();
      return error;
    }
    transform->matrix_[i] = entry;
  }
  *out = transform;
  return Error::No_errors;
}

} // namespace RQ
