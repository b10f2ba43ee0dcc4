// The compressed region as an entity: its reaction to transforms, its support scan, the
// reference mapping after reading and its "CMeshRegion" file record.
#include "rq/cmesh/CMeshRegion.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// The cells reach their nodes through vertex pointers, so a transform changes nothing in this
// record.
Error CMeshRegion::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

// Hands every node slot of every cell to the scanner, so a vertex shared by two cells is passed
// twice. The first error ends the scan.
Error CMeshRegion::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  for (int i = 0; i < cells_.Size(); i++)
  {
    CMeshCell const& cell = cells_[i];
    int const n = cell.Inquire_NumVertices();
    for (int k = 0; k < n; k++)
    {
      Error const error = scanner->Scan_Parent(cell.vertices_[k], false, false);
      if (error != Error::No_errors)
        return error;
    }
  }
  return Error::No_errors;
}

// Second step of reading: replaces the UIDs that Read_Native left in the pointer fields with
// entity pointers.
Error CMeshRegion::Map_EntityReferences(UIDMapper const* mapper)
{
  uidsHeld_ = false;
  mapper->Map_Entity(&meshRegion_);
  for (int i = 0; i < cells_.Size(); i++)
  {
    CMeshCell& cell = (*this)[i];
    int const n = cell.Inquire_NumVertices();
    for (int k = 0; k < n; k++)
      mapper->Map_Entity(&cell.vertices_[k]);
  }
  return Error::No_errors;
}

void CMeshRegion::Release_ReadLinks()
{
  Empty();
  uidsHeld_ = false;
  // The region link survives only if that region's cache points back here. The test dereferences
  // meshRegion_, so it must be null or a real pointer by now, not a UID.
  if (meshRegion_ && meshRegion_->cachedCMeshRegion_ != this)
    meshRegion_ = nullptr;
}

// Read_Native expects this order after the header: region UID, cell count, then the cells. The
// first failed write skips the rest.
Error CMeshRegion::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CMeshRegion");
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(meshRegion_);
  if (error == Error::No_errors)
    error = writer->WriteInt32(cells_.Size());
  for (int i = 0; i < cells_.Size() && error == Error::No_errors; i++)
    error = cells_[i].Write_Native(writer);
  return error;
}

Error CMeshRegion::Read_Native(NativeFileReader const* reader, Entity** region)
{
  *region = nullptr;
  CMeshRegion* const made = new CMeshRegion(nullptr);
  // From here on the slots may hold UIDs: the destructor must not follow them.
  made->uidsHeld_ = true;
  unsigned long uid = 0;
  int count = 0;
  Error error = reader->ReadEntityUID(&uid);
  if (error == Error::No_errors)
  {
    // The UID is parked in the pointer field and must not be dereferenced before
    // Map_EntityReferences has run.
    made->meshRegion_ = reinterpret_cast<MeshRegion*>(static_cast<std::uintptr_t>(uid));
    error = reader->ReadInt32(&count);
  }
  // A count of 0 is a valid empty region. Without this test a count of -1 would skip the loop and
  // pass as one too.
  if (error == Error::No_errors && count < 0)
  {
    ErrorLogger::LogError(CharString::Sprintf("CMeshRegion::Read_Native:  Invalid CMeshCell count (%d)!\n", count));
    error = Error::Parsing_error;
  }
  for (int i = 0; i < count && error == Error::No_errors; i++)
  {
    CMeshCell* stored = nullptr;
    error = CMeshCell::Read_Native(reader, made, &stored);
  }
  if (error != Error::No_errors)
  {
    // uidsHeld_ is still set here, which keeps the destructor from following UIDs in a half-read
    // region. The caller's pointer stays null.
    made->Delete();
    return error;
  }
  *region = made;
  return Error::No_errors;
}

} // namespace RQ
