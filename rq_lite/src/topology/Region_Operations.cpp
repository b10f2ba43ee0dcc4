// Region: creation, the infinite flag, moving shells in and out, the outer shell, split,
// merge, separation, sheet orientation, kill, kill of the interior, and mass properties.
#include "rq/topology/Region.h"

#include <vector>

#include "rq/base/MassPropertiesSum.h"
#include "TopologyLists.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityReference.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

// Changes which shells a region holds and whether it is infinite, and creates, splits, merges and
// kills regions. Shells move through Op_Transfer_Shell, which only relinks; Op_Split and Op_Merge
// add the events and box resets around it. Op_Separate builds on these to give shells that do not
// belong together regions of their own. Op_Kill and Op_Kill_Interior share a holder for the owned
// edges and vertices. Several calls may delete the region they run on, so members must not be
// touched after them.
Error Region::Op_Create(Model* model, bool infinite)
{
  r_infinite_ = infinite;
  model->Low_Add_Region(this);
  return Error::No_errors;
}

Error Region::Set_Infinite(bool infinite)
{
  // An unchanged flag sends no event. When it does change, it is stored before the broadcast, so
  // listeners see the new value and a failed broadcast does not restore the old one.
  if (r_infinite_ == infinite)
    return Error::No_errors;
  r_infinite_ = infinite;
  return ChangeEvent(this).Broadcast();
}

Error Region::Op_Transfer_Shell(Shell* shell, bool first)
{
  // Leaving the old ring comes first, because Low_Add_Shell overwrites the links and the owner
  // needed to unlink the shell.
  shell->Low_Remove_From_Region();
  Low_Add_Shell(shell, first);
  return Error::No_errors;
}

// Looks for the first shell whose sign fits the region: positive for a finite one, anything but
// positive for an infinite one. It becomes the head of the ring. If no shell fits, or there are
// none, the result is Invalid_topology and the order stays as it was.
Error Region::Low_Identify_Outer_Shell()
{
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  for (int i = 0; i < shells.Size(); i++)
  {
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    Error const status = shells[i]->Inquire_Sign(&sign);
    if (status != Error::No_errors)
      return status;
    bool const positive = sign == Shell::SIGN_POSITIVE;
    if (positive == r_infinite_)
      continue;
    // A shell that is already first needs no move.
    if (shells[i] != rs_p_)
      Op_Transfer_Shell(shells[i], true);
    return Error::No_errors;
  }
  return Error::Invalid_topology;
}

Error Region::Op_Split(EntityList<Shell> const* shells, Region** made)
{
  *made = nullptr;
  Region* region = nullptr;
  // The new region goes into the same model and starts with this region's infinite flag;
  // Split_Alone_ changes the flag afterwards where needed.
  Error const created = Inquire_Factory()->Create_Region(rm_p_, r_infinite_, &region);
  if (created != Error::No_errors)
    return created;
  *made = region;
  for (int i = 0; i < shells->Size(); i++)
    region->Op_Transfer_Shell((*shells)[i], false);
  // The event goes out after the shells have moved, so listeners find both regions in their final
  // state.
  Error const split = SplitEvent(this, region).Broadcast();
  if (split != Error::No_errors)
    return split;
  // Both regions now hold a different set of shells, so neither may keep a box computed earlier.
  Reset_ExtentBox();
  region->Reset_ExtentBox();
  return Error::No_errors;
}

// This region survives and takes the shells of the other, which is then killed. Both must belong
// to the same model, and the model's first region can never be the one that disappears.
Error Region::Op_Merge(Region* other)
{
  // Merging a region into itself would kill the survivor.
  if (other == this)
    return Error::No_errors;
  if (!other || other->rm_p_ != rm_p_)
  {
    ErrorLogger::LogError("Region::Op_Merge:  Regions in different Models!\n");
    return Error::Invalid_specification;
  }
  if (rm_p_ && rm_p_->mr_p_ == other)
  {
    ErrorLogger::LogError("Region::Op_Merge:  Cannot destroy infinite air Region!\n");
    return Error::Invalid_specification;
  }
  if (!Model::Killing_Model())
  {
    // Sent before anything moves, while the other region still has its shells. A refusal therefore
    // leaves both regions as they were.
    Error const merged = MergeEvent(this, other).Broadcast();
    if (merged != Error::No_errors)
      return merged;
  }
  EntityList<Shell> shells;
  other->Inquire_Shells(&shells, nullptr);
  for (int i = 0; i < shells.Size(); i++)
    Op_Transfer_Shell(shells[i], false);
  // The shells have to be gone by now, since Op_Kill kills whatever shells are still in the ring.
  Error const killed = other->Op_Kill();
  if (killed != Error::No_errors)
    return killed;
  Reset_ExtentBox();
  return Error::No_errors;
}

// Leaves this region at most its proper outer shell and, if finite, the shells inside it. In an
// infinite region with shells A negative, B negative and C positive, A stays, B gets a new
// infinite region and C a new finite one. The list receives only the new regions, not this one.
Error Region::Op_Separate(EntityList<Region>* regions)
{
  regions->Clear();
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  for (int i = shells.Size() - 1; i >= 0; i--)
  {
    EntityList<Shell> parts;
    Error const separated = shells[i]->Op_Separate(&parts, nullptr, 0);
    if (separated != Error::No_errors)
      return separated;
  }
  Low_Identify_Outer_Shell();

  Error result;
  // Splitting shells may have added new ones and the outer shell may have moved to the front, so
  // the list has to be read again.
  Inquire_Shells(&shells, nullptr);
  EntityList<Shell> positive;
  EntityList<Shell> others;
  bool properFirst = false;
  for (int i = 0; i < shells.Size(); i++)
  {
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    Error const signStatus = shells[i]->Inquire_Sign(&sign);
    if (signStatus != Error::No_errors)
      result = signStatus;
    bool const isPositive = sign == Shell::SIGN_POSITIVE;
    // Only the first shell can be the proper outer one. If its sign does not fit, it is sorted
    // into the lists like the rest and leaves the region too.
    if (i == 0 && isPositive != r_infinite_)
    {
      properFirst = true;
      continue;
    }
    (isPositive ? positive : others).Append(shells[i]);
  }

  // In a finite region with a proper outer shell, the shells inside it stay.
  if (!r_infinite_ && properFirst && others.Size() > 0)
  {
    // Only the outer shell is used for the test; with the full list, the shells being tested would
    // be classified against themselves.
    EntityList<Shell> const outer(rs_p_);
    // Runs backwards because Remove shifts the entries behind the one taken out.
    for (int i = others.Size() - 1; i >= 0; i--)
    {
      SetClassification classification = SetClassification_Out;
      Error const classified = Classify_Shell(others[i], &outer, &classification);
      if (classified != Error::No_errors)
        return classified;
      if (classification == SetClassification_In)
        others.Remove(i);
    }
  }
  Error const splitOthers = Split_Alone_(others, true, regions, &result);
  if (splitOthers != Error::No_errors)
    return splitOthers;
  Error const splitPositive = Split_Alone_(positive, false, regions, &result);
  if (splitPositive != Error::No_errors)
    return splitPositive;

  int cells = 0;
  if (!rs_p_ && !(Inquire_CompressedCells_(&cells) && cells > 0))
  {
    // The model's first region must continue to exist, so being left empty is reported as an error
    // instead of killing it.
    if (rm_p_ && rm_p_->mr_p_ == this)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  Region::Op_Separate:  Cannot delete infinite outer Region!\n");
      return Error::Invalid_topology;
    }
    // The region is gone after this, so only the local result is used from here on.
    Error const killed = Op_Kill();
    if (killed != Error::No_errors)
      result = killed;
  }
  return result;
}

Error Region::Split_Alone_(EntityList<Shell> const& shells, bool infinite, EntityList<Region>* regions,
                           Error* flagged)
{
  for (int i = 0; i < shells.Size(); i++)
  {
    Region* made = nullptr;
    EntityList<Shell> const alone(shells[i]);
    Error const split = Op_Split(&alone, &made);
    if (split != Error::No_errors)
      return split;
    // Op_Split copied this region's flag, so it is changed only where the new region needs the
    // other value. A failure is noted in flagged, and the new region is still listed.
    if (r_infinite_ != infinite)
    {
      Error const status = made->Set_Infinite(infinite);
      if (status != Error::No_errors)
        *flagged = status;
    }
    regions->Append(made);
  }
  return Error::No_errors;
}

// The count is the number of sheets found to be inconsistent, including any whose reversal failed.
// A failed reversal is reported in preference to a failed search.
Error Region::Op_Orient_Sheets(int* count)
{
  *count = 0;
  EntityList<Sheet> sheets;
  Error const found = ComplexTopologyInquirer::Region_Inquire_InconsistentlyOrientedSheets(this, &sheets);
  Error const reversed = TopologyLists::Each_LastFailure(sheets, &Sheet::Op_Reverse_Orientation);
  *count = sheets.Size();
  return reversed != Error::No_errors ? reversed : found;
}

namespace
{

// The edges and vertices a region owns, each held by a reference from the moment they are
// listed, so that one that a kill on the way takes with it is skipped.
struct Owned
{
  std::vector<EntityReference<Edge>> edges;
  std::vector<EntityReference<Vertex>> vertices;

  void Hold(EntityList<Edge> const& e, EntityList<Vertex> const& v)
  {
    edges.reserve(e.Size());
    vertices.reserve(v.Size());
    for (int i = 0; i < e.Size(); i++)
      edges.emplace_back(e[i]);
    for (int i = 0; i < v.Size(); i++)
      vertices.emplace_back(v[i]);
  }

  // Kills the edges that are still alive, then the vertices. The last non-zero status,
  // else `result`.
  Error Kill(Error result)
  {
    for (EntityReference<Edge>& edge : edges)
      if (Edge* const alive = edge.Get())
      {
        Error const killed = alive->Op_Kill(false);
        if (killed != Error::No_errors)
          result = killed;
      }
    for (EntityReference<Vertex>& vertex : vertices)
      if (Vertex* const alive = vertex.Get())
      {
        Error const killed = alive->Op_Kill();
        if (killed != Error::No_errors)
          result = killed;
      }
    return result;
  }
};

} // namespace

void Region::Inquire_OwnedInterior_(EntityList<Edge>* edges, EntityList<Vertex>* vertices) const
{
  ComplexTopologyInquirer::Region_Inquire_EdgesByOwningTopologyClassID(this, Region::Static_ClassID(), edges);
  ComplexTopologyInquirer::Region_Inquire_VerticesByOwningTopologyClassID(this, Region::Static_ClassID(), vertices);
}

// The event goes out first, while the region is still whole. The region's owned edges and vertices
// are then listed, its shells killed, the region unlinked and deleted, and the listed items killed
// last. Errors do not stop this sequence, except when a shell stays in place.
Error Region::Op_Kill()
{
  Error result = DeleteEvent(this).Broadcast();
  Owned owned;
  // The list has to be made before the shells are killed, while ownership can still be asked for.
  // When the whole model is being killed it stays empty, and the final step does nothing.
  if (!Model::Killing_Model())
  {
    EntityList<Edge> edges;
    EntityList<Vertex> vertices;
    Inquire_OwnedInterior_(&edges, &vertices);
    owned.Hold(edges, vertices);
  }
  {
    // A shell's kill may merge this region into another one, which deletes it: the
    // reference then reads null and nothing here touches the region again.
    EntityReference<Region> self(this);
    while (self.Get() && rs_p_)
    {
      Shell* const shell = rs_p_;
      Error const killed = shell->Op_Kill();
      if (killed != Error::No_errors)
        result = killed;
      // A shell that refused to go would come round again for ever.
      if (self.Get() && rs_p_ == shell)
        return killed != Error::No_errors ? killed : Error(Error::Invalid_topology);
    }
    // On this path the listed edges and vertices are not killed.
    if (!self.Get())
      return result;
  }
  Low_Remove_From_Model();
  Delete();
  // The region no longer exists here. This works because owned is a local that holds its own
  // references and uses no member of the region.
  return owned.Kill(result);
}

// The region and its shells are kept, and only the edges and vertices that the region itself owns
// are killed.
Error Region::Op_Kill_Interior()
{
  EntityList<Edge> edges;
  EntityList<Vertex> vertices;
  Inquire_OwnedInterior_(&edges, &vertices);
  Owned owned;
  owned.Hold(edges, vertices);
  return owned.Kill(Error::No_errors);
}

Error Region::Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                                     MassProperties* properties) const
{
  *properties = MassProperties();
  Error result;
  MassPropertiesSum sum(what);
  if (r_infinite_)
  {
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    // The tolerance is divided among the parts so that their errors together stay near the
    // requested one: 0.01 over 4 sheets gives 0.0025 each. With perPart each sheet gets the full
    // value, and the size test avoids dividing by zero.
    double const share = perPart || sheets.Size() == 0 ? tolerance : tolerance / sheets.Size();
    for (int i = 0; i < sheets.Size(); i++)
    {
      MassProperties part;
      Error const status =
        sheets[i]->Compute_MassProperties(density, what, share, perPart, &part, true, nullptr, 0);
      if (status != Error::No_errors)
        result = status;
      // A part is added even when its computation failed, so the sum is complete only if the
      // returned status is No_errors.
      sum.Add(part);
    }
    *properties = sum.Result();
    return result;
  }
  // A finite region is summed over its shells instead of its sheets, with the tolerance shared out
  // in the same way.
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  double const share = perPart || shells.Size() == 0 ? tolerance : tolerance / shells.Size();
  for (int i = 0; i < shells.Size(); i++)
  {
    MassProperties part;
    Error const status = shells[i]->Compute_MassProperties(density, what, share, perPart, &part);
    if (status != Error::No_errors)
      result = status;
    sum.Add(part);
  }
  *properties = sum.Result();
  return result;
}

} // namespace RQ
