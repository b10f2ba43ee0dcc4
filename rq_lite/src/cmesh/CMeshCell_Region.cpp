// CMeshCell: the parts that need the compressed region, reading a cell record into a
// region's cell array and finding the region whose cell array holds a record. The lookup
// keeps, per thread, a weak reference to the region it found last, so repeated questions
// about cells of one region are answered without walking the model.
#include <cstdint>
#include <functional>

#include "CMeshElementTypes.h"
#include "rq/cmesh/CMeshCell.h"
#include "rq/cmesh/CMeshRegion.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/NativeFileReader.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"

namespace RQ
{

namespace
{

// The compressed region this thread found last; it empties itself when that region is
// deleted.
thread_local EntityReference<CMeshRegion> cMeshRegionReference;

// Whether the record lies between the region's first and last cell record.
bool Holds(CMeshRegion const* region, CMeshCell const* cell)
{
  if (region == nullptr)
    return false;
  int const count = region->Inquire_NumCMeshCells();
  if (count < 1)
    return false;
  std::less<CMeshCell const*> const before;
  return !before(cell, &region->Inquire_CMeshCell(0)) && !before(&region->Inquire_CMeshCell(count - 1), cell);
}

} // namespace

Error CMeshCell::Read_Native(NativeFileReader const* reader, CMeshRegion* region, CMeshCell** stored)
{
  if (stored != nullptr)
    *stored = nullptr;
  unsigned char code = 0;
  Error error = reader->ReadUInt8(&code);
  if (error != Error::No_errors)
    return error;
  CMeshElement::Type const type = static_cast<CMeshElement::Type>(code);
  // An edge or face element is no cell: the record cannot be read as one.
  if (CMeshElementType_IsElement(type) && CMeshElement::Type_Inquire_Dimension(type) < 3)
    return Error::Parsing_error;
  CMeshCell read(type, nullptr);
  int const n = CMeshElement::Type_Inquire_NumVertices(type);
  for (int k = 0; k < n && read.vertices_; ++k)
  {
    unsigned long uid = 0;
    error = reader->ReadEntityUID(&uid);
    if (error != Error::No_errors)
      return error;
    // Until the region maps its references the slot holds the UID read.
    read.vertices_[k] = reinterpret_cast<MeshVertex*>(static_cast<std::uintptr_t>(uid));
  }
  int const index = region != nullptr ? region->Append_CMeshCell(read, false) : -1;
  if (index < 0)
    return Error::Invalid_topology;
  if (stored != nullptr)
    *stored = &(*region)[index];
  return Error::No_errors;
}

CMeshRegion* CMeshCell::Inquire_CMeshRegion() const
{
  CMeshRegion* const last = cMeshRegionReference.Get();
  if (Holds(last, this))
    return last;
  CMeshRegion* found = nullptr;
  MeshVertex const* const first = Inquire_Vertex(0);
  Model const* const model = first != nullptr ? first->Inquire_Model() : nullptr;
  if (model != nullptr)
  {
    EntityList<Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    for (int i = 0; i < regions.Size() && found == nullptr; ++i)
    {
      MeshRegion const* const meshRegion = MeshRegion::Downcast(regions[i]);
      CMeshRegion* const compressed = meshRegion != nullptr ? meshRegion->Inquire_CachedCMeshRegion() : nullptr;
      if (Holds(compressed, this))
        found = compressed;
    }
  }
  // The reference moves to the region found, or is dropped when none holds the record.
  cMeshRegionReference = found;
  return found;
}

} // namespace RQ
