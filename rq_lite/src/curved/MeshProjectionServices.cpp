// MeshProjectionServices: the installed table and the guarded calls through it.
#include "rq/curved/MeshProjectionServices.h"

#include "rq/curves/InstalledTable.h"

namespace RQ
{

namespace
{

using Slot = InstalledTable<MeshProjectionServices>;

// The installed table when it has the entry, else null after the missing-table report.
template<class Entry>
MeshProjectionServices const* Table_With(Entry MeshProjectionServices::*entry, char const* operation)
{
  MeshProjectionServices const* table = Slot::Inquire();
  // The null test has to come first, because the entry is read through the table pointer. A table
  // with only some entries filled still serves those, and only calls to an empty entry end here.
  if (table == nullptr || table->*entry == nullptr)
  {
    Slot::Report_Missing(operation, "Mesh projection");
    return nullptr;
  }
  return table;
}

} // namespace

void MeshProjectionServices::Install(MeshProjectionServices const* services)
{
  Slot::Install(services);
}

// Passes on the slot's answer with no entry check and no report, so a caller must test both the
// table and the entry before calling through it.
MeshProjectionServices const* MeshProjectionServices::Inquire()
{
  return Slot::Inquire();
}

Error MeshProjectionServices::Call_Add_Entity(ProjectionBSPTree* tree, Topology const* topology)
{
  MeshProjectionServices const* table =
      Table_With(&MeshProjectionServices::Add_Entity, "MeshTopologyProjectionBSPTreeWrapper::Add_Entity");
  // A missing table or entry reaches the caller as an error code here, where the bool calls below
  // can only answer false.
  return table != nullptr ? table->Add_Entity(tree, topology) : Error::Missing_callback;
}

bool MeshProjectionServices::Call_Entity_Evaluate_Normal(Entity const* entity, Vector2D const& uv,
                                                         Vector3D& normal, Vector3D* interpolated,
                                                         bool* interpolatedSet)
{
  MeshProjectionServices const* table = Table_With(&MeshProjectionServices::Entity_Evaluate_Normal,
                                                   "MeshProjectionServices::Entity_Evaluate_Normal");
  // The && stops before the callback when there is no table, so false can also mean that normal,
  // interpolated and interpolatedSet were never written.
  return table != nullptr && table->Entity_Evaluate_Normal(entity, uv, normal, interpolated, interpolatedSet);
}

bool MeshProjectionServices::Call_Compute_HitVertex(IsectProjPoint const& hit, Vertex const** vertex)
{
  MeshProjectionServices const* table =
      Table_With(&MeshProjectionServices::Compute_HitVertex, "MeshProjectionServices::Compute_HitVertex");
  return table != nullptr && table->Compute_HitVertex(hit, vertex);
}

bool MeshProjectionServices::Call_Compute_ShellNormal(IsectProjPoint const& hit, Shell const* shell,
                                                      Vertex const* vertex, Vector3D& normal, double* angle,
                                                      Error* status)
{
  MeshProjectionServices const* table =
      Table_With(&MeshProjectionServices::Compute_ShellNormal, "MeshProjectionServices::Compute_ShellNormal");
  // With no callback, status keeps the value it had before the call; a caller that reads it after
  // false must have set it first.
  return table != nullptr && table->Compute_ShellNormal(hit, shell, vertex, normal, angle, status);
}

} // namespace RQ
