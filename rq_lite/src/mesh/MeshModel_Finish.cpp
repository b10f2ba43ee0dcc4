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

} // namespace

Error MeshModel::Op_Finish(double sharpAngle, bool keepSharpStrings, bool forceNormals,
                           EntityList<MeshModel>* newModels, bool* deleted)
{
  newModels->Clear();
  if (deleted)
    *deleted = false;
  // Compressed regions need their compressed forms' bounding faces made before, and their
  // separation after, the repairs; those steps plug in with rq/cmesh.
  if (Inquire_Compressed(true, false))
    return Error::Not_implemented;
  Error error = Expand();
  if (error != Error::No_errors)
    return error;

  EntityList<MeshSheet> sheets = Model_Sheets(this);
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
