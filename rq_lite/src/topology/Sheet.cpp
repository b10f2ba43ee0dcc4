// Sheet: class identity, the box cache, the side links and the record.
#include "rq/topology/Sheet.h"

#include <cstdint>

#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Face.h"
#include "rq/topology/Shell.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Sheet, Topology)

Entity* Sheet::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error Sheet::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const* const cached = st_extent_box_.Value(this);
  box = cached->box;
  return cached->error;
}

EntityExtentBox Sheet::Compute_ExtentBox(Sheet const* sheet)
{
  return sheet->Compute_ExtentBox();
}

EntityExtentBox Sheet::Compute_ExtentBox() const
{
  EntityExtentBox result;
  result.error = Error::No_extents;
  return result;
}

void Sheet::Inquire_Strings(EntityList<String>* strings, int* count) const
{
  if (count)
    *count = 0;
  else
    strings->Clear();
}

void Sheet::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  if (count)
    *count = 0;
  else
    vertices->Clear();
}

Error Sheet::Op_Reverse_Orientation()
{
  return Error::No_errors;
}

Error Sheet::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  Reset_ExtentBox();
  return Error::No_errors;
}

void Sheet::Reset_ExtentBox()
{
  Reset_ExtentBox_Cached();
  st_extent_box_.Reset();
}

void Sheet::Reset_ExtentBox_Dependents() const {}

bool Sheet::Inquire_CompressedFaces_() const
{
  return false;
}

void Sheet::Reset_ExtentBox_Cached() {}

Error Sheet::Write_Native(NativeFileWriter*) const
{
  return Error::No_errors;
}

Error Sheet::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Sheet::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

} // namespace RQ
