// MeshSheet: creation, mesh parent, surface vertices, the compressed-form flags and
// cache, events, integrity check, record and copy of the mesh sheet.
#include "rq/mesh/MeshSheet.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshShell.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq/topology/SurfaceVertex.h"
#include "MeshContainerParts.h"

namespace RQ
{

// Implements a mesh sheet that switches between ordinary faces and a cached compressed form.
// Compress and Expand move between the two states, and compressed_ together with a non-null
// cachedCMeshSheet_ sends the string, vertex and surface vertex inquiries to the form. An
// uncompressed sheet may still keep its form for reuse until Flush_CachedCMeshSheet drops it.
// After a read the form slot holds a UID, marked by formUIDHeld_, until Map_EntityReferences has
// run. The mesh parent is tracked for the sheet and, through its surface vertices, can be detached
// from them as well.
RQ_DEFINE_CLASSID(MeshSheet, Sheet)

MeshSheet::MeshSheet()
{
  meshParent_.Assign_OwningEntity(this);
}

MeshSheet::~MeshSheet()
{
  // A slot still holding a UID read from a file names no form to delete.
  if (formUIDHeld_)
    cachedCMeshSheet_ = nullptr;
  MeshContainerParts::Delete_Form(&cachedCMeshSheet_);
  compressed_ = false;
  meshParent_ = nullptr;
}

Error MeshSheet::Op_Create(MeshModel* model, MeshSheet** sheet, MeshShell** shells)
{
  MeshSheet* const made = new MeshSheet();
  *sheet = made;
  // An array of MeshShell pointers cannot be passed as an array of Shell pointers, so the two are
  // converted one by one. With no shells given, the base gets null rather than an array of two
  // nulls.
  Shell* sides[2] = {nullptr, nullptr};
  if (shells)
  {
    sides[0] = shells[0];
    sides[1] = shells[1];
  }
  return made->Sheet::Op_Create(model, shells ? sides : nullptr);
}

Error MeshSheet::Read_Native(NativeFileReader const* reader, Entity** sheet)
{
  *sheet = nullptr;
  MeshSheet* const made = new MeshSheet();
  Error error = Sheet::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = MeshContainerParts::Read_CachedForm(reader, &made->meshParent_, &made->cachedCMeshSheet_,
                                               &made->compressed_);
  // Set before the error check, so that a failed read that already filled the slot reaches the
  // destructor with the flag up and the UID is not deleted as a form.
  made->formUIDHeld_ = made->cachedCMeshSheet_ != nullptr;
  if (error != Error::No_errors)
  {
    // The fields hold UIDs read, which the deletion must not take for shells or a face.
    made->sts_p_[0] = made->sts_p_[1] = nullptr;
    made->sts_next_p_[0] = made->sts_next_p_[1] = nullptr;
    made->stf_p_ = nullptr;
    made->Delete();
    return error;
  }
  *sheet = made;
  return error;
}

char const* MeshSheet::Inquire_Description() const
{
  return "Mesh Sheet";
}

TopologyFactory const* MeshSheet::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshSheet::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error MeshSheet::Attach_MeshParent(Entity const* parent)
{
  MeshContainerParts::Hold_Parent(&meshParent_, parent);
  return Error::No_errors;
}

Entity* MeshSheet::Inquire_MeshParent() const
{
  return meshParent_.Get();
}

// With selfOnly the surface vertices keep their mesh parent and only the sheet's own link is cut.
// Otherwise they are collected first, from the form or the faces, and each one's parent is set to
// null.
Error MeshSheet::Detach_MeshParent(bool selfOnly)
{
  if (!selfOnly)
  {
    EntityList<SurfaceVertex> surfaceVertices;
    Inquire_SurfaceVertices(&surfaceVertices);
    for (int i = 0; i < surfaceVertices.Size(); i++)
      surfaceVertices[i]->Assign_MeshParent(nullptr);
  }
  meshParent_ = nullptr;
  return Error::No_errors;
}

// The list is cleared and then filled without duplicates, in the order of first meeting. Without a
// form, the start of each coedge is enough, since a closed loop passes each of its corners as the
// start of some coedge. Two triangles joined along an edge with shared surface vertices give six
// coedges but four entries.
void MeshSheet::Inquire_SurfaceVertices(EntityList<SurfaceVertex>* surfaceVertices) const
{
  surfaceVertices->Clear();
  if (compressed_ && cachedCMeshSheet_)
  {
    MeshCompressedServices::Call_CMeshSheet_Inquire_SurfaceVertices(cachedCMeshSheet_, surfaceVertices);
    return;
  }
  EntitySet<SurfaceVertex> seen;
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  for (int f = 0; f < faces.Size(); f++)
  {
    EntityList<Loop> loops;
    faces[f]->Inquire_Loops(&loops, nullptr);
    for (int l = 0; l < loops.Size(); l++)
    {
      if (loops[l]->Inquire_Singular())
        continue;
      EntityList<Coedge> coedges;
      loops[l]->Inquire_Coedges(&coedges, nullptr);
      for (int c = 0; c < coedges.Size(); c++)
      {
        MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[c]);
        // A coedge of another class, or one without a start surface vertex, is passed over. Insert
        // answers true only the first time, which keeps the list free of repeats.
        SurfaceVertex* const start = coedge ? coedge->Inquire_StartSurfaceVertex() : nullptr;
        if (start && seen.Insert(start))
          surfaceVertices->Append(start);
      }
    }
  }
}

Error MeshSheet::Compress()
{
  if (compressed_)
    return Error::No_errors;
  // Expand leaves the form in place, so a sheet compressed again before a flush skips the creation
  // and goes straight to the step after it.
  if (!cachedCMeshSheet_)
  {
    // The new form makes itself the cached form and sets compressed_.
    compressing_ = true;
    CMeshSheet* made = nullptr;
    bool incompressible = false;
    Error const error = MeshCompressedServices::Call_CMeshSheet_Create_FromMeshSheet(this, &made, &incompressible);
    // Reset before the error is looked at, so a failed creation does not leave the sheet marked as
    // compressing.
    compressing_ = false;
    if (error != Error::No_errors)
      return error;
  }
  return MeshCompressedServices::Call_CMeshSheet_Flush_PostCompression(this);
}

// The strings are expanded before the sheet, and they are found through the form because
// compressed_ is still set. A failure in a string or in the form's expansion returns with
// compressed_ unchanged, so inquiries go on using the form. Expanding an uncompressed sheet does
// nothing and succeeds.
Error MeshSheet::Expand()
{
  if (!compressed_)
    return Error::No_errors;
  if (!cachedCMeshSheet_)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  MeshSheet::Expand:  %s %p is compressed but has no CMeshSheet!\n", Inquire_Description(),
      static_cast<void const*>(this)));
    return Error::Invalid_topology;
  }
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  if (Error const error = MeshContainerParts::Apply_UntilFailure(strings, &MeshString::Expand);
      error != Error::No_errors)
    return error;
  expanding_ = true;
  Error const error = MeshCompressedServices::Call_CMeshSheet_Expand(cachedCMeshSheet_);
  expanding_ = false;
  if (error != Error::No_errors)
    return error;
  // Cleared only once the faces have been expanded, and before the adjacent strings are flushed.
  // From here on the inquiries read the ordinary topology, though the form itself stays cached.
  compressed_ = false;
  MeshCompressedServices::Call_CMeshSheet_Flush_AdjacentMeshStrings(cachedCMeshSheet_);
  return Error::No_errors;
}

void MeshSheet::Flush_CachedCMeshSheet()
{
  // While the sheet is compressed, its inquiries are answered from the form, so the request is
  // ignored rather than refused with an error.
  if (compressed_)
    return;
  MeshContainerParts::Delete_Form(&cachedCMeshSheet_);
}

void MeshSheet::Inquire_Strings(EntityList<String>* strings, int* count) const
{
  if (compressed_ && cachedCMeshSheet_)
    MeshCompressedServices::Call_CMeshSheet_Inquire_Strings(cachedCMeshSheet_, strings, count);
  else
    Sheet::Inquire_Strings(strings, count);
}

void MeshSheet::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  if (compressed_ && cachedCMeshSheet_)
    MeshCompressedServices::Call_CMeshSheet_Inquire_Vertices(cachedCMeshSheet_, vertices, count);
  else
    Sheet::Inquire_Vertices(vertices, count);
}

Entity* MeshSheet::Internal_Copy() const
{
  MeshSheet* const copy = new MeshSheet();
  if (EntityExtentBox const* box = st_extent_box_.Inquire_Value())
    copy->st_extent_box_.Assign_Value(*box);
  // Both sides are copied with their shell and list links, still naming the source's neighbours;
  // mapping the references is a separate step.
  for (int side = 0; side < 2; side++)
  {
    copy->sts_p_[side] = sts_p_[side];
    copy->sts_prev_p_[side] = sts_prev_p_[side];
    copy->sts_next_p_[side] = sts_next_p_[side];
  }
  copy->stf_p_ = stf_p_;
  MeshContainerParts::Hold_Parent(&copy->meshParent_, meshParent_.Get());
  copy->cachedCMeshSheet_ = cachedCMeshSheet_;
  copy->compressed_ = compressed_;
  copy->compressing_ = compressing_;
  copy->expanding_ = expanding_;
  return copy;
}

Error MeshSheet::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  // Both scans run even when the first fails. If both report an error, the one from the parent and
  // form scan is returned.
  Error const base = Sheet::Scan_SupportEntities(scanner);
  Error const parents = MeshContainerParts::Scan_Parents(scanner, cachedCMeshSheet_, meshParent_.Get());
  return parents != Error::No_errors ? parents : base;
}

Error MeshSheet::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const base = Sheet::Map_EntityReferences(mapper);
  MeshContainerParts::Map_Parent(mapper, this, &meshParent_);
  MeshContainerParts::Map_CachedForm(mapper, &cachedCMeshSheet_, "CMeshSheet");
  // From here the slot counts as a real form again, which the destructor will delete.
  formUIDHeld_ = false;
  return base;
}

void MeshSheet::Release_ReadLinks()
{
  // The mesh parent may be another container read, which the reference binds without
  // deleting it: kept, it could be deleted neither before this entity nor with it.
  meshParent_ = nullptr;
  MeshSheet* named = nullptr;
  if (cachedCMeshSheet_)
    MeshCompressedServices::Call_CMeshSheet_Inquire_MeshSheet(cachedCMeshSheet_, &named);
  // This also holds when there is no form, as `named` is then still null; the compressed flag is
  // cleared in that case too. A form that names another sheet is only forgotten here, since
  // deleting it would take it from that sheet.
  if (named != this)
  {
    cachedCMeshSheet_ = nullptr;
    compressed_ = false;
  }
}

Error MeshSheet::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "MeshSheet");
  if (error == Error::No_errors)
    error = Sheet::Write_Native(writer);
  if (error == Error::No_errors)
    error = MeshContainerParts::Write_CachedForm(writer, meshParent_.Get(), cachedCMeshSheet_, compressed_);
  return error;
}

Error MeshSheet::Handle_DeleteEvent(DeleteEvent const*)
{
  // The parent links go first, including those of the surface vertices, and the change is
  // broadcast even if detaching failed. A broadcast error takes precedence over a detaching one.
  Error const detached = Detach_MeshParent(false);
  Error const broadcast = ChangeEvent(this).Broadcast();
  return broadcast != Error::No_errors ? broadcast : detached;
}

// Derived events go to the handler of Entity. For others the sheet changes nothing: it logs a
// warning and still reports success, so callers cannot tell from the result that the surface
// vertices kept their old references.
Error MeshSheet::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  if (event->Inquire_Derived())
    return Entity::Handle_ReplaceEvent(event);
  ErrorLogger::LogWarning(CharString::Sprintf(
    "MeshSheet::Handle_ReplaceEvent:  SurfaceVertices on %s (%p) not updated to reflect ReplaceEvents!\n",
    Inquire_Description(), static_cast<void const*>(this)));
  return Error::No_errors;
}

bool MeshSheet::Inquire_CompressedFaces_() const
{
  return compressed_;
}

void MeshSheet::Reset_ExtentBox_Cached()
{
  // Has an effect only on an uncompressed sheet, because the flush leaves the form of a compressed
  // one alone.
  Flush_CachedCMeshSheet();
}

bool MeshSheet::Inquire_LinearFaces_() const
{
  // An uncompressed sheet is of degree 2 or more exactly when one of its vertices is a
  // non-linear node.
  EntityList<Vertex> vertices;
  // The base version is called by name, so the vertices come from the ordinary topology and not
  // from a form. A sheet without vertices counts as linear, and a single non-linear node is enough
  // for false.
  Sheet::Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
  {
    MeshVertex const* const vertex = MeshVertex::Downcast(vertices[i]);
    if (vertex && vertex->Inquire_NonLinearType() != MeshVertex::NonLinear_None)
      return false;
  }
  return true;
}

} // namespace RQ
