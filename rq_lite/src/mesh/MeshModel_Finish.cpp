// The completion of a mesh model after it was built or edited (boundary strings, the
// repair of every string and sheet, then the abstract model completion), and the
// linearisation of mesh regions and models through their compressed forms.
#include "rq/mesh/MeshModel.h"

#include <vector>

#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceListBase.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"

namespace RQ
{

namespace
{

EntityList<MeshString> Model_Strings(Model const* model)
{
  EntityList<String> strings;
  model->Inquire_Strings(&strings, nullptr);
  EntityList<MeshString> meshStrings;
  for (int i = 0; i < strings.Size(); i++)
    if (MeshString* const string = MeshString::Downcast(strings[i]))
      meshStrings.Append(string);
  return meshStrings;
}

EntityList<MeshSheet> Model_Sheets(Model const* model)
{
  EntityList<Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  EntityList<MeshSheet> meshSheets;
  for (int i = 0; i < sheets.Size(); i++)
    if (MeshSheet* const sheet = MeshSheet::Downcast(sheets[i]))
      meshSheets.Append(sheet);
  return meshSheets;
}

// The compressed forms of the model's regions, in region order.
std::vector<CMeshRegion*> Compressed_Regions(Model const* model)
{
  EntityList<Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  std::vector<CMeshRegion*> forms;
  for (int i = 0; i < regions.Size(); i++)
    if (MeshRegion const* const region = MeshRegion::Downcast(regions[i]))
      if (CMeshRegion* const form = region->Inquire_CachedCMeshRegion())
        forms.push_back(form);
  return forms;
}

// Every sheet compressed, every compressed region's bounding faces made, then the sheets
// and strings expanded again; the first failure.
Error Create_RegionBoundingFaces(MeshModel* model)
{
  EntityList<MeshSheet> sheets = Model_Sheets(model);
  for (int i = 0; i < sheets.Size(); i++)
  {
    Error const compressed = sheets[i]->Compress();
    if (compressed != Error::No_errors)
      return compressed;
  }
  for (CMeshRegion* const form : Compressed_Regions(model))
  {
    Error const bounded = MeshCompressedServices::Call_CMeshRegion_Create_BoundingFaces(form);
    if (bounded != Error::No_errors)
    {
      // The sheets are handed back expanded as they came.
      model->Expand();
      return bounded;
    }
  }
  return model->Expand();
}

// Sheets without faces killed, every region separated into connected shells, nested
// regions merged, then, with the sheets and strings compressed, every compressed region
// separated into its connected cells; the sheets and strings expanded again. The first
// failure.
Error Separate_CompressedRegions(MeshModel* model)
{
  EntityList<MeshSheet> sheets = Model_Sheets(model);
  for (int i = 0; i < sheets.Size(); i++)
    if (!sheets[i]->Inquire_FirstFace())
    {
      Error const killed = sheets[i]->Op_Kill();
      if (killed != Error::No_errors)
        return killed;
    }
  EntityList<Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  // A separation may kill a region left without shells: each is held by a reference.
  std::vector<EntityReference<Region>> held;
  for (int i = 0; i < regions.Size(); i++)
    held.emplace_back(regions[i]);
  for (EntityReference<Region>& entry : held)
    if (Region* const region = entry.Get())
    {
      EntityList<Region> made;
      Error const separated = region->Op_Separate(&made);
      if (separated != Error::No_errors)
        return separated;
    }
  Error error = model->Op_Merge_Nested_Regions();
  if (error != Error::No_errors)
    return error;
  error = model->Compress();
  if (error != Error::No_errors)
    return error;
  // The list is taken first: the forms a separation makes hold one connected part each.
  for (CMeshRegion* const form : Compressed_Regions(model))
  {
    error = MeshCompressedServices::Call_CMeshRegion_Op_Separate(form);
    if (error != Error::No_errors)
      return error;
  }
  return model->Expand();
}

} // namespace

Error MeshModel::Op_Finish(double sharpAngle, bool keepSharpStrings, bool forceNormals,
                           EntityList<MeshModel>* newModels, bool* deleted)
{
  newModels->Clear();
  if (deleted)
    *deleted = false;
  // A compressed region's cells get sheets over the faces no sheet covers before the
  // repairs, and are separated into connected parts after them.
  if (Inquire_Compressed(true, false))
  {
    Error const bounded = Create_RegionBoundingFaces(this);
    if (bounded != Error::No_errors)
      return bounded;
  }
  Error error = Expand();
  if (error != Error::No_errors)
    return error;

  EntityList<MeshSheet> sheets = Model_Sheets(this);
  // Faces wound against their neighbours are turned first: the edges across which they
  // disagree would otherwise become boundary strings that no later step crosses.
  for (int i = 0; i < sheets.Size(); i++)
  {
    int turned = 0;
    error = sheets[i]->Op_OrientRelatively_Faces(&turned);
    if (error != Error::No_errors)
      return error;
  }
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<String> boundary;
    error = sheets[i]->Op_Create_BoundaryStrings(boundary);
    if (error != Error::No_errors)
      return error;
  }

  // Every string is repaired once; the pieces it splits off are watched with it.
  EntityList<MeshString> strings = Model_Strings(this);
  EntityReferenceListBase<EntityReference<MeshString>, MeshString> watched;
  for (int i = 0; i < strings.Size(); i++)
    watched.Append(strings[i]);
  for (int i = strings.Size() - 1; i >= 0; i--)
  {
    MeshString* const string = watched[i];
    if (!string)
      continue;
    EntityList<MeshString> split;
    error = string->Repair(sharpAngle, &split, nullptr);
    for (int k = 0; k < split.Size(); k++)
      watched.Append(split[k]);
    if (error != Error::No_errors)
      return error;
  }

  std::vector<EntityReference<MeshSheet>> heldSheets;
  for (int i = 0; i < sheets.Size(); i++)
    heldSheets.emplace_back(sheets[i]);
  for (EntityReference<MeshSheet>& held : heldSheets)
    if (MeshSheet* const sheet = held.Get())
    {
      EntityList<MeshSheet> split;
      error = sheet->Repair(sharpAngle, keepSharpStrings, forceNormals, &split, nullptr);
      if (error != Error::No_errors)
        return error;
    }

  // The strings that the sheet repair made are repaired too.
  EntityList<MeshString> survivors = watched.Entities();
  EntityList<MeshString> current = Model_Strings(this);
  for (int i = 0; i < current.Size(); i++)
  {
    if (survivors.IndexOf(current[i]) >= 0)
      continue;
    EntityList<MeshString> split;
    error = current[i]->Repair(sharpAngle, &split, nullptr);
    if (error != Error::No_errors)
      return error;
  }

  current = Model_Strings(this);
  for (int i = 0; i < current.Size(); i++)
    current[i]->Update_AdjacentCMeshSheets();

  if (Inquire_Compressed(true, false))
  {
    error = Separate_CompressedRegions(this);
    if (error != Error::No_errors)
      return error;
  }

  EntityList<Model> models;
  error = Model::Op_Finish(&models, deleted);
  // This model may be gone now: only the lists are touched below.
  for (int i = 0; i < models.Size(); i++)
    if (MeshModel* const model = MeshModel::Downcast(models[i]))
      newModels->Append(model);
  return error;
}

Error MeshModel::Linearize(bool subdivide)
{
  if (Inquire_Degree() <= 1)
    return Error::No_errors;
  bool const wasCompressed = Inquire_Compressed(false, true);
  if (!wasCompressed)
  {
    Error const compressed = Compress();
    if (compressed != Error::No_errors)
      return compressed;
  }
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  for (int i = 0; i < regions.Size(); i++)
    if (MeshRegion* const region = MeshRegion::Downcast(regions[i]))
    {
      Error const error = region->Linearize(subdivide);
      if (error != Error::No_errors)
        return error;
    }
  EntityList<MeshSheet> sheets = Model_Sheets(this);
  for (int i = 0; i < sheets.Size(); i++)
  {
    Error const error = sheets[i]->Linearize(subdivide);
    if (error != Error::No_errors)
      return error;
  }
  EntityList<MeshString> strings = Model_Strings(this);
  for (int i = 0; i < strings.Size(); i++)
  {
    Error const error = strings[i]->Linearize(subdivide);
    if (error != Error::No_errors)
      return error;
  }
  if (!wasCompressed)
  {
    Error const expanded = Expand();
    if (expanded != Error::No_errors)
      return expanded;
  }
  if (Inquire_Degree() >= 2)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  MeshModel::Linearize:  MeshModel still non-linear!\n");
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

Error MeshRegion::Linearize(bool subdivide)
{
  if (Inquire_Degree() <= 1 || !cachedCMeshRegion_)
    return Error::No_errors;
  Error const lowered = MeshCompressedServices::Call_CMeshRegion_Linearize(cachedCMeshRegion_, subdivide);
  if (lowered != Error::No_errors)
    return lowered;
  Reset_ExtentBox();
  Error const changed = ChangeEvent(this).Broadcast();
  if (changed != Error::No_errors)
    return changed;
  if (Inquire_Degree() > 1)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  MeshRegion::Linearize:  MeshRegion still non-linear!\n");
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

} // namespace RQ
