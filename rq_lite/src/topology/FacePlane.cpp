// FacePlane: creation, reversal, transform, copy, the refused box and the record.
#include "rq/topology/FacePlane.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

// Holds a plane as an entity of its own, a normal and an offset with no links to other entities.
// That is why the support scan and the reference mapping have nothing to do and a copy needs only
// the plane value. Reversal and transform act only on a valid plane and report success either way.
RQ_DEFINE_CLASSID(FacePlane, Topology)

FacePlane::FacePlane() : fp_plane_(Vector3D(2.0, 0.0, 0.0), 0.0) {}

FacePlane* FacePlane::Create()
{
  return new FacePlane();
}

Error FacePlane::Reverse_Orientation()
{
  if (Inquire_Valid())
  {
    // Both parts change sign together, so the plane keeps its points and only its direction turns:
    // normal (0, 0, 1) with offset 5 becomes (0, 0, -1) with -5.
    fp_plane_.normal = Vector3D(-fp_plane_.normal[0], -fp_plane_.normal[1], -fp_plane_.normal[2]);
    fp_plane_.offset = -fp_plane_.offset;
  }
  return Error::No_errors;
}

char const* FacePlane::Inquire_Description() const
{
  return "Face Plane";
}

Error FacePlane::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // The box is set to the invalid interval before the error is returned, so the caller is not left
  // with old bounds.
  box = IntervalVector3D::Invalid();
  ErrorLogger::LogError("FacePlane::Inquire_ExtentBox:  Unsupported entity type\n");
  return Error::Invalid_entity;
}

Error FacePlane::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  return Error::No_errors;
}

Entity* FacePlane::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error FacePlane::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  if (Inquire_Valid())
    fp_plane_.Apply_Transform(matrix);
  return Error::No_errors;
}

Entity* FacePlane::Internal_Copy() const
{
  FacePlane* const copy = Create();
  copy->fp_plane_ = fp_plane_;
  return copy;
}

Error FacePlane::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error FacePlane::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error FacePlane::Write_Native(NativeFileWriter* writer) const
{
  // Each write runs only if the one before succeeded. Read_Native starts at the normal, so the
  // header must already have been consumed when it is called.
  Error error = writer->WriteEntityHeader(this, "FacePlane");
  if (error == Error::No_errors)
    error = writer->WriteVector3(fp_plane_.normal);
  if (error == Error::No_errors)
    error = writer->WriteReal64(fp_plane_.offset);
  return error;
}

Error FacePlane::Read_Native(NativeFileReader const* reader, Entity** out)
{
  *out = nullptr;
  FacePlane* const plane = Create();
  Error error = reader->ReadVector3(plane->fp_plane_.normal);
  if (error == Error::No_errors)
    error = reader->ReadReal64(&plane->fp_plane_.offset);
  if (error != Error::No_errors)
  {
    // A half-read plane is not handed out.
    plane->Delete();
    return error;
  }
  *out = plane;
  return Error::No_errors;
}

} // namespace RQ
