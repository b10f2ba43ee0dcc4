// MeshModel: creation, mesh parent of the model and its containers, compressed-form
// inquiries, post-read rebuild, events, point classification, integrity check, teardown,
// record and copy of the mesh model.
#include "rq/mesh/MeshModel.h"

#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Vertex.h"
#include "MeshContainerParts.h"

namespace RQ
{

RQ_DEFINE_CLASSID(MeshModel, Model)

MeshModel::MeshModel()
{
  meshParent_.Assign_OwningEntity(this);
}

MeshModel::MeshModel(MeshModel const& other) : Model(other)
{
  meshParent_.Assign_OwningEntity(this);
  MeshContainerParts::Hold_Parent(&meshParent_, other.meshParent_.Get());
}

MeshModel::~MeshModel()
{
  meshParent_ = nullptr;
}

Error MeshModel::Op_Create(MeshModel** model)
{
  MeshModel* const made = new MeshModel();
  *model = made;
  return made->Model::Op_Create();
}

Error MeshModel::Read_Native(NativeFileReader const* reader, Entity** model)
{
  *model = nullptr;
  MeshModel* const made = new MeshModel();
  Error error = Model::Read_Native(reader, made);
  made->readPending_ = true;
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&made->meshParent_);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *model = made;
  return error;
}

char const* MeshModel::Inquire_Description() const
{
  return "Mesh Model";
}

TopologyFactory const* MeshModel::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshModel::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error MeshModel::Attach_MeshParent(Entity const* parent)
{
  MeshContainerParts::Hold_Parent(&meshParent_, parent);
  return Error::No_errors;
}

Entity* MeshModel::Inquire_MeshParent() const
{
  return meshParent_.Get();
}

Error MeshModel::Detach_MeshParent(bool selfOnly)
{
  Error result;
  if (!selfOnly)
  {
    auto note = [&](Error status) {
      if (status != Error::No_errors)
        result = status;
    };
    EntityList<String> strings;
    Inquire_Strings(&strings, nullptr);
    for (int i = 0; i < strings.Size(); i++)
      if (MeshString* const string = MeshString::Downcast(strings[i]))
        note(string->Detach_MeshParent());
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    for (int i = 0; i < sheets.Size(); i++)
      if (MeshSheet* const sheet = MeshSheet::Downcast(sheets[i]))
        note(sheet->Detach_MeshParent(false));
    EntityList<Region> regions;
    Inquire_Regions(&regions, nullptr);
    for (int i = 0; i < regions.Size(); i++)
      if (MeshRegion* const region = MeshRegion::Downcast(regions[i]))
        note(region->Detach_MeshParent());
  }
  meshParent_ = nullptr;
  return result;
}

bool MeshModel::Inquire_Compressed(bool regions, bool sheetsAndStrings) const
{
  if (regions)
  {
    EntityList<Region> list;
    Inquire_Regions(&list, nullptr);
    if (MeshContainerParts::Any_Compressed<MeshRegion>(list, false))
      return true;
  }
  if (!sheetsAndStrings)
    return false;
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  if (MeshContainerParts::Any_Compressed<MeshSheet>(sheets))
    return true;
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  return MeshContainerParts::Any_Compressed<MeshString>(strings);
}

Error MeshModel::Compress()
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Error const result = MeshContainerParts::Apply_All(sheets, &MeshSheet::Compress);
  if (result != Error::No_errors)
    return result;
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  return MeshContainerParts::Apply_All(strings, &MeshString::Compress);
}

Error MeshModel::Expand()
{
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  Error const ofStrings = MeshContainerParts::Apply_All(strings, &MeshString::Expand);
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Error const ofSheets = MeshContainerParts::Apply_All(sheets, &MeshSheet::Expand);
  return ofSheets != Error::No_errors ? ofSheets : ofStrings;
}

Error MeshModel::Fill_CMeshSheetToMeshStringCache()
{
  // The lists are written on the strings' side only: each string joins the list of every
  // compressed sheet it names.
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    MeshString* const string = MeshString::Downcast(strings[i]);
    if (!string)
      continue;
    EntityList<CMeshSheet> const& adjacent = string->Inquire_AdjacentCMeshSheets();
    for (int k = 0; k < adjacent.Size(); k++)
      if (adjacent[k])
        MeshCompressedServices::Call_CMeshSheet_Append_AdjacentMeshString(adjacent[k], string);
  }
  return Error::No_errors;
}

Error MeshModel::Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& records,
                                 Array<SetClassification>& classes) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Error const result = ProjectionBSPTreePointClassifier::Classify_Sheets(sheets, nullptr, points, records, classes);
  // An outside point that names nothing lies in the infinite region, the head region.
  for (int j = 0; j < classes.Size() && j < records.Size(); j++)
    if (classes[j] == SetClassification_Out && !records[j].end1.entity)
      records[j].end1.entity = mr_p_;
  return result;
}

Error MeshModel::Internal_Delete()
{
  // The coedge kills of a teardown leave the start surface vertices alone: they are
  // gathered first and deleted once the model is gone. A compressed sheet's surface
  // vertices go with its compressed form instead; a sheet marked compressed without a form
  // (a damaged file) still has its faces, and its surface vertices are gathered from them.
  // A model still awaiting its post-read rebuild deletes only itself (its rings are the
  // file's).
  EntityList<SurfaceVertex> surfaceVertices;
  if (!readPending_)
  {
    // The set marks its members: it goes before any of them is deleted.
    EntitySet<SurfaceVertex> seen;
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    for (int i = 0; i < sheets.Size(); i++)
      if (MeshSheet const* const sheet = MeshSheet::Downcast(sheets[i]);
          sheet && !(sheet->Inquire_Compressed() && sheet->Inquire_CachedCMeshSheet()))
      {
        EntityList<SurfaceVertex> ofSheet;
        sheet->Inquire_SurfaceVertices(&ofSheet);
        for (int k = 0; k < ofSheet.Size(); k++)
          if (seen.Insert(ofSheet[k]))
            surfaceVertices.Append(ofSheet[k]);
      }
  }
  Error result = Model::Internal_Delete();
  for (int i = 0; i < surfaceVertices.Size(); i++)
  {
    Error const deleted = surfaceVertices[i]->Delete();
    if (deleted != Error::No_errors)
      result = deleted;
  }
  return result;
}

Entity* MeshModel::Internal_Copy() const
{
  return new MeshModel(*this);
}

Error MeshModel::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const base = Model::Scan_SupportEntities(scanner);
  Error const parent = scanner->Scan_Parent(meshParent_.Get(), true);
  return parent != Error::No_errors ? parent : base;
}

Error MeshModel::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const base = Model::Map_EntityReferences(mapper);
  MeshContainerParts::Map_Parent(mapper, this, &meshParent_);
  return base;
}

namespace
{

// After the rebuild of a model read: each sheet's compressed form names that sheet, which
// is marked compressed or has faces, and each surface vertex a form of a compressed sheet
// has for a node is at a vertex of the model, not inside a region, and a node of no other
// form (each form deletes its nodes with it).
Error Check_ReadCompressedSheets(MeshModel const* model)
{
  EntityList<Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  EntitySet<SurfaceVertex> nodes;
  for (int i = 0; i < sheets.Size(); i++)
  {
    MeshSheet const* const sheet = MeshSheet::Downcast(sheets[i]);
    CMeshSheet* const form = sheet ? sheet->Inquire_CachedCMeshSheet() : nullptr;
    if (!form)
      continue;
    MeshSheet* named = nullptr;
    MeshCompressedServices::Call_CMeshSheet_Inquire_MeshSheet(form, &named);
    char const* fault = named != sheet ? "does not name its MeshSheet" : nullptr;
    // An expanded sheet keeps its faces; without them nothing would own the form's nodes.
    if (!fault && !sheet->Inquire_Compressed() && !sheet->Inquire_FirstFace())
      fault = "stands for a sheet that has neither faces nor the compressed mark";
    if (!fault && sheet->Inquire_Compressed())
    {
      EntityList<SurfaceVertex> found;
      MeshCompressedServices::Call_CMeshSheet_Inquire_SurfaceVertices(form, &found);
      for (int k = 0; k < found.Size() && !fault; k++)
      {
        Vertex const* const vertex = found[k]->Inquire_MeshVertex();
        if (!nodes.Insert(found[k]))
          fault = "shares a SurfaceVertex with another CMeshSheet";
        else if (!vertex || vertex->Inquire_Model() != model)
          fault = "has a SurfaceVertex outside the model";
        // A node lies in the sheet (or a string or vertex of it), never inside a region,
        // whose deletion would take it.
        else if (vertex->Inquire_OwningTopologyDimension() > 2)
          fault = "has a node at a Vertex inside a Region";
      }
    }
    if (fault)
    {
      ErrorLogger::LogError(CharString::Sprintf("MeshModel::Update_PostNativeRead:  CMeshSheet of %s %p %s!\n",
                                                sheet->Inquire_Description(), static_cast<void const*>(sheet),
                                                fault));
      return Error::Invalid_topology;
    }
  }
  return Error::No_errors;
}

// After the rebuild of a model read: each region's compressed form names that region, and
// each vertex of its cells is a vertex of the model (the form kills the region's own
// vertices with it).
Error Check_ReadCompressedRegions(MeshModel const* model)
{
  EntityList<Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  for (int i = 0; i < regions.Size(); i++)
  {
    MeshRegion const* const region = MeshRegion::Downcast(regions[i]);
    CMeshRegion* const form = region ? region->Inquire_CachedCMeshRegion() : nullptr;
    if (!form)
      continue;
    MeshRegion* named = nullptr;
    MeshCompressedServices::Call_CMeshRegion_Inquire_MeshRegion(form, &named);
    char const* fault = named != region ? "does not name its MeshRegion" : nullptr;
    if (!fault)
    {
      EntityList<Vertex> found;
      MeshCompressedServices::Call_CMeshRegion_Inquire_Vertices(form, &found, nullptr);
      for (int k = 0; k < found.Size() && !fault; k++)
        if (found[k]->Inquire_Model() != model)
          fault = "has a Vertex outside the model";
    }
    if (fault)
    {
      ErrorLogger::LogError(CharString::Sprintf("MeshModel::Update_PostNativeRead:  CMeshRegion of %s %p %s!\n",
                                                region->Inquire_Description(), static_cast<void const*>(region),
                                                fault));
      return Error::Invalid_topology;
    }
  }
  return Error::No_errors;
}

} // namespace

Error MeshModel::Update_PostNativeRead()
{
  Error base = Model::Update_PostNativeRead();
  if (base == Error::No_errors)
    base = Check_ReadCompressedSheets(this);
  if (base == Error::No_errors)
    base = Check_ReadCompressedRegions(this);
  if (base == Error::No_errors)
    readPending_ = false;
  Error const filled = Fill_CMeshSheetToMeshStringCache();
  return filled != Error::No_errors ? filled : base;
}

void MeshModel::Release_ReadLinks()
{
  Model::Release_ReadLinks();
  readPending_ = true;
  // The mesh parent may be another container read, which the reference binds without
  // deleting it: kept, it could be deleted neither before this entity nor with it.
  meshParent_ = nullptr;
}

Error MeshModel::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "MeshModel");
  if (error == Error::No_errors)
    error = Model::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(meshParent_.Get());
  return error;
}

Error MeshModel::Handle_DeleteEvent(DeleteEvent const*)
{
  Error const detached = Detach_MeshParent(false);
  Error const broadcast = ChangeEvent(this).Broadcast();
  return broadcast != Error::No_errors ? broadcast : detached;
}

} // namespace RQ
