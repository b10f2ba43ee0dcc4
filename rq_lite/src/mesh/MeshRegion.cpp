// MeshRegion: creation, mesh parent, compressed-form inquiries, interior kill, events,
// integrity check, record and copy of the mesh region.
#include "rq/mesh/MeshRegion.h"

#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "MeshContainerParts.h"

namespace RQ
{

// Implements a mesh region that can keep its contents in a compressed form beside the ordinary
// topology links inherited from the base. Inquiries use the form when the region's own compressed
// flag is set and a form is present, and otherwise fall back to the base class. Reading fills the
// parent and form slots with UIDs, which Map_EntityReferences later turns into pointers.
// Release_ReadLinks drops the parent link and a form that does not belong to the region. The
// destructor hands the form over for deletion, so a slot that holds no real form must be null by
// then.
RQ_DEFINE_CLASSID(MeshRegion, Region)

MeshRegion::MeshRegion()
{
  meshParent_.Assign_OwningEntity(this);
}

MeshRegion::~MeshRegion()
{
  MeshContainerParts::Delete_Form(&cachedCMeshRegion_);
  meshParent_ = nullptr;
}

Error MeshRegion::Op_Create(MeshModel* model, bool infinite, MeshRegion** region)
{
  MeshRegion* const made = new MeshRegion();
  *region = made;
  // The base creation runs on the finished object. If it fails, the half-made region is killed
  // here and the caller sees null with the error.
  Error const error = made->Region::Op_Create(model, infinite);
  if (error != Error::No_errors)
  {
    made->Op_Kill();
    *region = nullptr;
  }
  return error;
}

Error MeshRegion::Read_Native(NativeFileReader const* reader, Entity** region)
{
  *region = nullptr;
  MeshRegion* const made = new MeshRegion();
  Error error = Region::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = MeshContainerParts::Read_CachedForm(reader, &made->meshParent_, &made->cachedCMeshRegion_,
                                               &made->compressed_);
  if (error != Error::No_errors)
  {
    // The fields hold UIDs read, which the deletion must not take for a model or shell.
    made->rm_p_ = nullptr;
    made->rm_next_p_ = nullptr;
    made->rs_p_ = nullptr;
    // Cleared because Delete leads to the destructor, which would otherwise pass a mere UID to
    // Delete_Form as if it were a form.
    made->cachedCMeshRegion_ = nullptr;
    made->Delete();
    return error;
  }
  *region = made;
  return error;
}

char const* MeshRegion::Inquire_Description() const
{
  return "Mesh Region";
}

TopologyFactory const* MeshRegion::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshRegion::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error MeshRegion::Attach_MeshParent(Entity const* parent)
{
  MeshContainerParts::Hold_Parent(&meshParent_, parent);
  return Error::No_errors;
}

Entity* MeshRegion::Inquire_MeshParent() const
{
  return meshParent_.Get();
}

Error MeshRegion::Detach_MeshParent()
{
  meshParent_ = nullptr;
  return Error::No_errors;
}

// The region's own flag decides first; the sheets are asked only with includeSheets. With the flag
// unset and one of five sheets compressed, the answer is false for includeSheets false and true
// for includeSheets true. Callers about to use the region's own form must pass false.
bool MeshRegion::Inquire_Compressed(bool includeSheets) const
{
  if (compressed_)
    return true;
  if (!includeSheets)
    return false;
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  return MeshContainerParts::Any_Compressed<MeshSheet>(sheets);
}

void MeshRegion::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  if (Inquire_Compressed(false) && cachedCMeshRegion_)
  {
    MeshCompressedServices::Call_CMeshRegion_Inquire_Vertices(cachedCMeshRegion_, vertices, count);
    return;
  }
  Region::Inquire_Vertices(vertices, count);
}

// False leaves *cells at 0 and means that there is no form to count from, not that the region has
// no cells.
bool MeshRegion::Inquire_CompressedCells_(int* cells) const
{
  *cells = 0;
  if (!Inquire_Compressed(false) || !cachedCMeshRegion_)
    return false;
  MeshCompressedServices::Call_CMeshRegion_Inquire_NumCMeshCells(cachedCMeshRegion_, cells);
  return true;
}

Error MeshRegion::Op_Kill_Interior()
{
  MeshContainerParts::Delete_Form(&cachedCMeshRegion_);
  return Region::Op_Kill_Interior();
}

// The neighbour links, parent and form are taken over as they stand, so the copy first refers to
// the same objects as its source, until Map_EntityReferences redirects them.
Entity* MeshRegion::Internal_Copy() const
{
  MeshRegion* const copy = new MeshRegion();
  if (EntityExtentBox const* box = r_extent_box_.Inquire_Value())
    copy->r_extent_box_.Assign_Value(*box);
  copy->rm_p_ = rm_p_;
  copy->rm_prev_p_ = rm_prev_p_;
  copy->rm_next_p_ = rm_next_p_;
  copy->rs_p_ = rs_p_;
  copy->r_infinite_ = r_infinite_;
  MeshContainerParts::Hold_Parent(&copy->meshParent_, meshParent_.Get());
  copy->cachedCMeshRegion_ = cachedCMeshRegion_;
  copy->compressed_ = compressed_;
  return copy;
}

Error MeshRegion::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const base = Region::Scan_SupportEntities(scanner);
  Error const parents = MeshContainerParts::Scan_Parents(scanner, cachedCMeshRegion_, meshParent_.Get());
  return parents != Error::No_errors ? parents : base;
}

Error MeshRegion::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const base = Region::Map_EntityReferences(mapper);
  MeshContainerParts::Map_Parent(mapper, this, &meshParent_);
  MeshContainerParts::Map_CachedForm(mapper, &cachedCMeshRegion_, "CMeshRegion");
  return base;
}

void MeshRegion::Release_ReadLinks()
{
  // The mesh parent may be another container read, which the reference binds without
  // deleting it: kept, it could be deleted neither before this entity nor with it.
  meshParent_ = nullptr;
  MeshRegion* named = nullptr;
  if (cachedCMeshRegion_)
    MeshCompressedServices::Call_CMeshRegion_Inquire_MeshRegion(cachedCMeshRegion_, &named);
  // Without a form `named` stays null, so this branch also clears a compressed flag that has no
  // form behind it. A form naming another region is let go without being deleted.
  if (named != this)
  {
    cachedCMeshRegion_ = nullptr;
    compressed_ = false;
  }
}

// The order of the parts is the file layout: Read_Native takes the base record first and then the
// parent, form and flag, so both must change together.
Error MeshRegion::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "MeshRegion");
  if (error == Error::No_errors)
    error = Region::Write_Native(writer);
  if (error == Error::No_errors)
    error = MeshContainerParts::Write_CachedForm(writer, meshParent_.Get(), cachedCMeshRegion_, compressed_);
  return error;
}

Error MeshRegion::Handle_DeleteEvent(DeleteEvent const*)
{
  Error const detached = Detach_MeshParent();
  Error const broadcast = ChangeEvent(this).Broadcast();
  return broadcast != Error::No_errors ? broadcast : detached;
}

} // namespace RQ
