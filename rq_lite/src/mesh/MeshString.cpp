// MeshString: creation (empty and from edges), mesh parent, the compressed-form flags and
// adjacency list, inquiries, events, integrity check, record and copy of the mesh string.
#include "rq/mesh/MeshString.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/Vertex.h"
#include "MeshContainerParts.h"

namespace RQ
{

RQ_DEFINE_CLASSID(MeshString, String)

MeshString::MeshString()
{
  meshParent_.Assign_OwningEntity(this);
}

MeshString::~MeshString()
{
  // The cached compressed string goes first (its destructor clears the pointer and the
  // flag), then every adjacent compressed sheet: each takes itself out of the lists of the
  // strings it bounds, this one's included, so the walk runs over a copy of distinct
  // entries and the list is emptied after it.
  if (uidsHeld_)
  {
    cachedCMeshString_ = nullptr;
    adjacentCMeshSheets_.Clear();
  }
  MeshContainerParts::Delete_Form(&cachedCMeshString_);
  EntityList<CMeshSheet> doomed;
  for (int i = 0; i < adjacentCMeshSheets_.Size(); i++)
    if (adjacentCMeshSheets_[i] && doomed.IndexOf(adjacentCMeshSheets_[i]) < 0)
      doomed.Append(adjacentCMeshSheets_[i]);
  for (int i = 0; i < doomed.Size(); i++)
    MeshCompressedServices::Call_CMeshSheet_Delete(doomed[i]);
  adjacentCMeshSheets_.Clear();
  meshParent_ = nullptr;
}

Error MeshString::Op_Create(MeshModel* model, MeshString** string)
{
  MeshString* const made = new MeshString();
  *string = made;
  return made->String::Op_Create(model);
}

Error MeshString::Op_Create(MeshModel* model, EntityList<MeshEdge>& edges, MeshString** string)
{
  EntityList<Vertex> vertices;
  Error error = ComplexTopologyInquirer::Edges_Inquire_Vertices(&edges.Upcast_Const<Edge>(), &vertices);
  if (error != Error::No_errors)
    return error;
  // A vertex inside another string becomes a corner first, cutting that string there.
  EntityList<Vertex> cut;
  for (int i = 0; i < vertices.Size(); i++)
  {
    MeshVertex* const vertex = MeshVertex::Downcast(vertices[i]);
    if (!vertex || !(vertex->Low_Inquire_OwningTopologyClassID() == String::Static_ClassID()))
      continue;
    error = vertex->Assign_IndependentBoundary(true);
    if (error != Error::No_errors)
      return error;
    cut.Append(vertex);
  }
  MeshString* const made = new MeshString();
  *string = made;
  for (int i = 0; i < edges.Size(); i++)
  {
    MeshEdge* const edge = edges[i];
    if (String* const former = edge->Inquire_String())
    {
      edge->Low_Remove_From_String();
      // A string that gave up its last edge goes (the temporary one by the flush).
      if (!former->Inquire_FirstEdge() && former != TemporaryString::Model_Inquire_TemporaryString(model, false))
      {
        error = former->Op_Kill(true);
        if (error != Error::No_errors)
          return error;
      }
      TemporaryString::Model_Flush_TemporaryString(model);
    }
    made->Low_Add_Edge(edge);
  }
  error = made->String::Op_Create(model);
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < vertices.Size(); i++)
  {
    MeshVertex* const vertex = MeshVertex::Downcast(vertices[i]);
    // A corner cut above that the new string now passes through is the string's again.
    bool const wasCut = cut.IndexOf(vertices[i]) >= 0;
    if (!vertex || (vertex->Low_Inquire_OwningTopologyClassID() == Vertex::Static_ClassID() && !wasCut))
      continue;
    Topology* owner = nullptr;
    error = vertex->Low_Compute_OwningTopology(&owner, false);
    if (error != Error::No_errors)
      return error;
    if (owner == made)
    {
      vertex->Low_Assign_OwningTopology(made);
      continue;
    }
    if (wasCut)
      continue;
    error = vertex->Assign_IndependentBoundary(true);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error MeshString::Op_Create(MeshModel* model, EntityList<MeshEdge>& edges, EntityList<MeshString>& strings)
{
  MeshString* made = nullptr;
  Error error = Op_Create(model, edges, &made);
  if (error != Error::No_errors)
    return error;
  error = made->Op_Separate(&strings.Upcast_NonConst<String>());
  strings.Append(made);
  return error;
}

Error MeshString::Read_Native(NativeFileReader const* reader, Entity** string)
{
  *string = nullptr;
  MeshString* const made = new MeshString();
  Error error = String::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = reader->ReadEntityUIDList(&made->adjacentCMeshSheets_);
  if (error == Error::No_errors)
    error = MeshContainerParts::Read_CachedForm(reader, &made->meshParent_, &made->cachedCMeshString_,
                                               &made->compressed_);
  if (error != Error::No_errors)
  {
    // The entries read are UIDs, not entities: nothing of them is to be deleted.
    made->adjacentCMeshSheets_.Clear();
    made->cachedCMeshString_ = nullptr;
    made->strm_p_ = nullptr;
    made->str_next_p_ = nullptr;
    made->stre_p_ = nullptr;
    made->Delete();
    return error;
  }
  made->uidsHeld_ = true;
  *string = made;
  return error;
}

char const* MeshString::Inquire_Description() const
{
  return "Mesh String";
}

TopologyFactory const* MeshString::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshString::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error MeshString::Attach_MeshParent(Entity const* parent)
{
  MeshContainerParts::Hold_Parent(&meshParent_, parent);
  return Error::No_errors;
}

Entity* MeshString::Inquire_MeshParent() const
{
  return meshParent_.Get();
}

Error MeshString::Detach_MeshParent()
{
  meshParent_ = nullptr;
  return Error::No_errors;
}

Error MeshString::Compress()
{
  if (compressed_)
    return Error::No_errors;
  // A string is compressed only once every sheet it bounds is.
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  if (Error const error = MeshContainerParts::Apply_UntilFailure(sheets, &MeshSheet::Compress);
      error != Error::No_errors)
    return error;
  // A form cached from an earlier compression is reused as it is.
  if (!cachedCMeshString_)
  {
    compressing_ = true;
    CMeshString* made = nullptr;
    bool incompressible = false;
    Error const error = MeshCompressedServices::Call_CMeshString_Create_FromMeshString(this, &made, &incompressible);
    compressing_ = false;
    if (error != Error::No_errors)
      return error;
  }
  return MeshCompressedServices::Call_CMeshString_Flush_PostCompression(this);
}

Error MeshString::Expand()
{
  if (!compressed_)
    return Error::No_errors;
  if (!cachedCMeshString_)
  {
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  MeshString::Expand:  %s %p is compressed but has no CMeshString!\n",
                                              Inquire_Description(), static_cast<void const*>(this)));
    return Error::Invalid_topology;
  }
  expanding_ = true;
  Error const error = MeshCompressedServices::Call_CMeshString_Expand(cachedCMeshString_);
  expanding_ = false;
  if (error == Error::No_errors)
    compressed_ = false;
  return error;
}

void MeshString::Flush_CachedCMeshString()
{
  if (!compressed_)
    MeshContainerParts::Delete_Form(&cachedCMeshString_);
}

void MeshString::Update_AdjacentCMeshSheets()
{
  if (compressed_)
  {
    ErrorLogger::LogError("MeshString::Update_AdjacentCMeshSheets:  MUST call while MeshSheet is not compressed!\n");
    return;
  }
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    MeshSheet const* const sheet = MeshSheet::Downcast(sheets[i]);
    CMeshSheet* const cached = sheet && sheet->Inquire_Compressed() ? sheet->Inquire_CachedCMeshSheet() : nullptr;
    if (!cached)
      continue;
    EntityList<String> linked;
    MeshCompressedServices::Call_CMeshSheet_Inquire_Strings(cached, &linked, nullptr);
    if (linked.IndexOf(const_cast<MeshString*>(this)) >= 0)
      continue;
    MeshCompressedServices::Call_CMeshSheet_Append_AdjacentMeshString(cached, this);
    if (adjacentCMeshSheets_.IndexOf(cached) < 0)
      adjacentCMeshSheets_.Append(cached);
    else
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  MeshString::Update_AdjacentCMeshSheets:  %s %p is already adjacent to %s %p!\n",
        MeshContainerParts::Form_Description(cached), static_cast<void const*>(cached), Inquire_Description(),
        static_cast<void const*>(this)));
  }
}

void MeshString::Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const
{
  // The sheets through the coedges, then the mesh sheet of each adjacent compressed sheet
  // not listed yet (a compressed sheet has no coedges left along the string).
  EntityList<Sheet> listed;
  String::Inquire_Sheets(&listed, nullptr);
  for (int i = 0; i < adjacentCMeshSheets_.Size(); i++)
  {
    MeshSheet* const owner = MeshContainerParts::Form_MeshSheet(adjacentCMeshSheets_[i]);
    if (owner && listed.IndexOf(owner) < 0)
      listed.Append(owner);
  }
  if (count)
    *count = listed.Size();
  else
    *sheets = listed;
}

void MeshString::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  if (compressed_ && cachedCMeshString_)
    MeshCompressedServices::Call_CMeshString_Inquire_Vertices(cachedCMeshString_, false, vertices, count);
  else
    String::Inquire_Vertices(vertices, count);
}

void MeshString::Inquire_SortedEdges(EntityList<Edge>* edges, int* count) const
{
  String::Inquire_SortedEdges(edges, count);
}

void MeshString::Inquire_SortedVertices(EntityList<Vertex>* vertices, int* count) const
{
  if (compressed_ && cachedCMeshString_)
    MeshCompressedServices::Call_CMeshString_Inquire_Vertices(cachedCMeshString_, true, vertices, count);
  else
    String::Inquire_SortedVertices(vertices, count);
}

void MeshString::Inquire_EndVertices(Vertex** ends) const
{
  if (compressed_ && cachedCMeshString_)
  {
    ends[0] = nullptr;
    ends[1] = nullptr;
    MeshCompressedServices::Call_CMeshString_Inquire_EndVertices(cachedCMeshString_, ends);
  }
  else
    String::Inquire_EndVertices(ends);
}

MeshString& MeshString::operator=(MeshString const& other)
{
  if (this == &other)
    return *this;
  Topology::operator=(other);
  if (EntityExtentBox const* box = other.str_extent_box_.Inquire_Value())
    str_extent_box_.Assign_Value(*box);
  else
    str_extent_box_.Reset();
  strm_p_ = other.strm_p_;
  str_prev_p_ = other.str_prev_p_;
  str_next_p_ = other.str_next_p_;
  stre_p_ = other.stre_p_;
  adjacentCMeshSheets_ = other.adjacentCMeshSheets_;
  MeshContainerParts::Hold_Parent(&meshParent_, other.meshParent_.Get());
  cachedCMeshString_ = other.cachedCMeshString_;
  compressed_ = other.compressed_;
  compressing_ = other.compressing_;
  expanding_ = other.expanding_;
  return *this;
}

Entity* MeshString::Internal_Copy() const
{
  MeshString* const copy = new MeshString();
  *copy = *this;
  return copy;
}

Error MeshString::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const base = String::Scan_SupportEntities(scanner);
  Error const parents = MeshContainerParts::Scan_Parents(scanner, cachedCMeshString_, meshParent_.Get());
  return parents != Error::No_errors ? parents : base;
}

Error MeshString::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const base = String::Map_EntityReferences(mapper);
  uidsHeld_ = false;
  // Each entry maps to a CMeshSheet by the mapper's rules; an entry left null leaves the
  // list (without the compressed-mesh layer every entry is reported and dropped).
  EntityList<CMeshSheet> mapped;
  for (int i = 0; i < adjacentCMeshSheets_.Size(); i++)
  {
    CMeshSheet* entry = adjacentCMeshSheets_[i];
    MeshContainerParts::Map_CachedForm(mapper, &entry, "CMeshSheet");
    if (entry)
      mapped.Append(entry);
  }
  adjacentCMeshSheets_ = mapped;
  MeshContainerParts::Map_Parent(mapper, this, &meshParent_);
  MeshContainerParts::Map_CachedForm(mapper, &cachedCMeshString_, "CMeshString");
  return base;
}

void MeshString::Release_ReadLinks()
{
  // The mesh parent may be another container read, which the reference binds without
  // deleting it: kept, it could be deleted neither before this entity nor with it.
  meshParent_ = nullptr;
  // The sheets listed may not list the string: neither side keeps the other.
  adjacentCMeshSheets_.Clear();
  MeshString* named = nullptr;
  if (cachedCMeshString_)
    MeshCompressedServices::Call_CMeshString_Inquire_MeshString(cachedCMeshString_, &named);
  if (named != this)
  {
    cachedCMeshString_ = nullptr;
    compressed_ = false;
  }
}

Error MeshString::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "MeshString");
  if (error == Error::No_errors)
    error = String::Write_Native(writer);
  if (error == Error::No_errors)
  {
    EntityList<Entity> adjacent;
    for (int i = 0; i < adjacentCMeshSheets_.Size(); i++)
      adjacent.Append(const_cast<Entity*>(MeshContainerParts::Form_Entity(adjacentCMeshSheets_[i])));
    error = writer->WriteEntityUIDList(adjacent);
  }
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(meshParent_.Get());
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(MeshContainerParts::Form_Entity(cachedCMeshString_));
  if (error == Error::No_errors)
    error = writer->WriteBoolean(compressed_);
  return error;
}

Error MeshString::Handle_DeleteEvent(DeleteEvent const*)
{
  Error const detached = Detach_MeshParent();
  Error const broadcast = ChangeEvent(this).Broadcast();
  return broadcast != Error::No_errors ? broadcast : detached;
}

void MeshString::Reset_ExtentBox_Cached()
{
  Flush_CachedCMeshString();
}

bool MeshString::Inquire_LinearEdges_() const
{
  if (compressed_)
    return Inquire_Degree() < 2;
  // An uncompressed string is of degree 2 or more exactly when one of its edges ends at a
  // non-linear node.
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    for (Vertex* const end : {edges[i]->Inquire_StartVertex(), edges[i]->Inquire_EndVertex()})
    {
      MeshVertex const* const vertex = MeshVertex::Downcast(end);
      if (vertex && vertex->Inquire_NonLinearType() != MeshVertex::NonLinear_None)
        return false;
    }
  return true;
}

} // namespace RQ
