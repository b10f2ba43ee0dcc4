// Model: the operations that restructure a whole model: transfer of connected topology,
// split, merge, separation into models of connected topology, merging of nested regions,
// regularisation, orientation, the finishing sequence, edge and face maximisation, and
// the inner shells that are added with or removed into a second model.
#include "rq/topology/Model.h"

#include <vector>

#include "rq/base/CharString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "TopologyLists.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

// The entities of a list, each held by a reference so that one that an earlier step of a
// loop took with it reads null.
template<class T>
std::vector<EntityReference<T>> Hold(EntityList<T> const& list)
{
  std::vector<EntityReference<T>> held;
  held.reserve(list.Size());
  for (int i = 0; i < list.Size(); i++)
    held.emplace_back(list[i]);
  return held;
}

// Used by Op_Merge_Nested_Regions and Merge_NestedShells_ to leave out regions that have no
// boundary, since nothing can be nested in them or moved out of them.
bool Without_Shell(Region const* region)
{
  return !region->Inquire_FirstShell();
}

// Drops, walking from the last entry to the first, every region for which `drop` is true.
template<class Drop>
void Filter_Regions(EntityList<Region>& regions, Drop drop)
{
  // Going downwards matters: Remove(i) only shifts entries that were already tested, so no region
  // is skipped.
  for (int i = regions.Size() - 1; i >= 0; i--)
    if (drop(regions[i]))
      regions.Remove(i);
}

// Separates every sheet (string) of the model, whatever the outcome, then reverses those
// oriented against their neighbours; `count` receives their number. The inquiry's failure,
// else the last failing reversal.
template<class T>
Error Orient_Relatively(Model* model, void (Model::*inquire)(EntityList<T>*, int*) const,
                        Error (*inconsistent)(Model const*, EntityList<T>*), int* count)
{
  *count = 0;
  EntityList<T> entries;
  (model->*inquire)(&entries, nullptr);
  // Separating one entry can take another with it, so the loop runs over held references and not
  // over the bare list.
  for (EntityReference<T>& held : Hold(entries))
    if (T* const entry = held.Get())
    {
      // The parts are not needed here, because the inconsistency inquiry below starts again from
      // the model itself.
      EntityList<T> parts;
      entry->Op_Separate(&parts);
    }
  // The list is reused: after this call it is read as the entries to be reversed, no longer as all
  // entries of the model.
  Error const found = inconsistent(model, &entries);
  if (found != Error::No_errors)
    return found;
  *count = entries.Size();
  // The count is set before this step, so it also includes entries whose reversal then fails.
  return TopologyLists::Each_LastFailure(entries, &T::Op_Reverse_Orientation);
}

// Appends to `vertices` the vertices of the regions that are not listed yet: those that no
// sheet of the region reaches, such as the interior nodes of a region's compressed cells,
// which belong with their region wherever it goes.
void Take_RegionInteriorVertices(EntityList<Region> const& regions, EntityList<Vertex>& vertices)
{
  // Seeding the set with the caller's vertices makes Insert succeed only for new ones. With {a, b}
  // listed and a region holding {b, c}, only c is appended; a vertex shared by two regions is also
  // added just once.
  EntitySet<Vertex> listed(vertices);
  EntityList<Vertex> ofRegion;
  for (int i = 0; i < regions.Size(); i++)
  {
    regions[i]->Inquire_Vertices(&ofRegion, nullptr);
    for (int k = 0; k < ofRegion.Size(); k++)
      if (listed.Insert(ofRegion[k]))
        vertices.Append(ofRegion[k]);
  }
}

} // namespace

// ---- Moving topology between models ----

Error Model::Op_Transfer_Topology(EntityList<Region>& regions, EntityList<Sheet>&, EntityList<String>& strings,
                                  EntityList<Vertex>& vertices)
{
  // The source is taken from the first region alone, so all regions passed in must come from one
  // model. Sheets need no step of their own because they hang from the shells of the regions that
  // move.
  Model* source = nullptr;
  if (regions.Size() > 0)
  {
    // Read before the loop below detaches the region from its model.
    source = regions[0]->rm_p_;
    for (int i = 0; i < regions.Size(); i++)
    {
      // A region has a single pair of ring links and one owner, so it must leave the old model's
      // ring before it joins this one.
      regions[i]->Low_Remove_From_Model();
      Low_Add_Region(regions[i]);
    }
  }
  if (source)
  {
    EntityList<Region> left;
    source->Inquire_Regions(&left, nullptr);
    // Op_Merge and Merge_InfiniteRegions_ both rely on the infinite region being the first of its
    // model. If the transfer left a finite region in front of the source, each infinite region
    // behind it is taken out and added again.
    if (left.Size() > 0 && !left[0]->r_infinite_)
      for (int i = left.Size() - 1; i >= 1; i--)
        if (left[i]->r_infinite_)
        {
          left[i]->Low_Remove_From_Model();
          source->Low_Add_Region(left[i]);
        }
  }
  // Every model that gives or takes topology holds a stale box from here on.
  Reset_ExtentBox();
  if (source)
    source->Reset_ExtentBox();
  for (int i = 0; i < strings.Size(); i++)
  {
    // Unlike regions, each string is detached from the model it names itself, so strings may come
    // from several models. One without a model is simply added.
    if (Model* const from = strings[i]->strm_p_)
    {
      from->Low_Remove_String(strings[i]);
      from->Reset_ExtentBox();
    }
    Low_Add_String(strings[i]);
  }
  for (int i = 0; i < strings.Size(); i++)
  {
    // Edges that bound faces travel with their sheets. Only wire edges are also linked in a ring
    // of the model itself, so they must be moved from one model's ring to the other's. A failure
    // on either side ends the transfer, and what has moved by then stays moved.
    EntityList<Edge> edges;
    strings[i]->Inquire_Edges(&edges, nullptr);
    for (int k = 0; k < edges.Size(); k++)
      if (edges[k]->Inquire_Wire_() && (!edges[k]->Low_Remove_From_Model_Wire() || !Low_Add_WireEdge(edges[k])))
        return Error::Invalid_topology;
  }
  // The same move for wire vertices; any other vertex is reached through its edges or its region
  // and needs no relinking.
  for (int i = 0; i < vertices.Size(); i++)
    if (vertices[i]->Inquire_Wire_() &&
        (!vertices[i]->Low_Remove_From_Model_Wire() || !Low_Add_WireVertex(vertices[i])))
      return Error::Invalid_topology;
  return Error::No_errors;
}

// Moves the given topology into a newly created model. Once the model exists, `made` keeps
// pointing at it even when a later step fails, so the caller has to look at it on failure too.
Error Model::Op_Split(EntityList<Region>& regions, EntityList<Sheet>& sheets, EntityList<String>& strings,
                      EntityList<Vertex>& vertices, Model** made)
{
  *made = nullptr;
  Error const created = Inquire_Factory()->Create_Model(made);
  if (created != Error::No_errors)
    return created;
  Model* const split = *made;
  // A new model is expected to come with an infinite region of its own. It must go before the
  // transfer, because the regions moved in bring their infinite region with them and the model
  // would otherwise end up with two.
  if (!split->mr_p_)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  Model::Op_Split:  Cannot find temporary infinite Region!\n");
    return Error::Invalid_topology;
  }
  Error const killed = split->mr_p_->Op_Kill();
  if (killed != Error::No_errors)
    return killed;
  Error const moved = split->Op_Transfer_Topology(regions, sheets, strings, vertices);
  if (moved != Error::No_errors)
    return moved;
  // Broadcast after the transfer, so listeners find both models with their new contents.
  Error const announced = SplitEvent(this, split).Broadcast();
  if (announced != Error::No_errors)
    return announced;
  Reset_ExtentBox();
  split->Reset_ExtentBox();
  return Error::No_errors;
}

// Absorbs `other` and deletes it, so the caller must not use it after a successful call. The two
// infinite regions become one: 1 infinite + 2 finite regions merged with 1 infinite + 1 finite
// give 1 infinite + 3 finite.
Error Model::Op_Merge(Model* other)
{
  // Absorbing itself would delete the survivor.
  if (other == this)
    return Error::No_errors;
  if (!other)
    return Error::Invalid_specification;
  // Broadcast while `other` still holds its topology; listeners could not find it there after the
  // transfer.
  Error const announced = MergeEvent(this, other).Broadcast();
  if (announced != Error::No_errors)
    return announced;
  Region* const surviving = mr_p_;
  if (!surviving || !surviving->r_infinite_)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  Model::Op_Merge:  Cannot find surviving infinite Region!\n");
    return Error::Invalid_topology;
  }
  EntityList<Region> regions;
  EntityList<Sheet> sheets;
  EntityList<String> strings;
  EntityList<Vertex> vertices;
  other->Inquire_Regions(&regions, nullptr);
  other->Inquire_Sheets(&sheets, nullptr);
  other->Inquire_Strings(&strings, nullptr);
  other->Inquire_Vertices(&vertices, nullptr);
  // Both infinite regions are checked before any topology moves, so these failures leave the two
  // models' contents in place.
  if (regions.Size() == 0 || !regions[0]->r_infinite_)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  Model::Op_Merge:  Cannot find dying infinite Region!\n");
    return Error::Invalid_topology;
  }
  // This region outlives the deletion of `other` because the transfer makes it part of this model
  // first.
  Region* const dying = regions[0];
  // The result is kept rather than returned at once: deletion and region merge run in either case.
  // In the final result the region merge's failure comes first, then the deletion's, then this
  // one.
  Error const a = Op_Transfer_Topology(regions, sheets, strings, vertices);
  Error const b = other->Delete();
  Reset_ExtentBox();
  // Until this step the model holds two infinite regions, its own and the one that came with the
  // transfer.
  Error const c = surviving->Op_Merge(dying);
  if (c != Error::No_errors)
    return c;
  return b != Error::No_errors ? b : a;
}

// ---- Separation ----

Error Model::Op_Separate(EntityList<Model>* models)
{
  models->Clear();
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  // Strings and regions are first separated within the model, so that the island search below
  // meets pieces that are each connected.
  for (EntityReference<String>& string : Hold(strings))
    if (String* const alive = string.Get())
    {
      EntityList<String> parts;
      Error const separated = alive->Op_Separate(&parts);
      if (separated != Error::No_errors)
        return separated;
    }
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  for (EntityReference<Region>& region : Hold(regions))
    if (Region* const alive = region.Get())
    {
      EntityList<Region> parts;
      Error const separated = alive->Op_Separate(&parts);
      if (separated != Error::No_errors)
        return separated;
    }
  // Must precede the island split. A shell lying inside a finite region has to belong to that
  // region first; otherwise what it bounds would count as a separate island and be torn away from
  // its surroundings.
  Error const nested = Op_Merge_Nested_Regions();
  if (nested != Error::No_errors)
    return nested;

  Error const islands = Split_Islands_(models);
  if (islands != Error::No_errors)
    return islands;
  // Splitting can leave several infinite regions in a new model as well as in this one, so each
  // new model is put right and this one last.
  for (int m = 0; m < models->Size(); m++)
  {
    Error const merged = Merge_InfiniteRegions_((*models)[m]);
    if (merged != Error::No_errors)
      return merged;
  }
  return Merge_InfiniteRegions_(this);
}

// Repeatedly picks any vertex, gathers everything region-connected to it and splits that off,
// until what is gathered is the whole remaining model. With three islands A, B and C, two are
// split off into new models and the third stays here.
Error Model::Split_Islands_(EntityList<Model>* models)
{
  // Every split takes at least the vertex it started from out of this model.
  int passes = 0;
  Inquire_Vertices(nullptr, &passes);
  // The bound guards against a split that takes nothing out. With 8 vertices at the start, passes
  // runs from 8 down to 0, which allows 9 rounds; every regular exit is a break that leaves passes
  // at 0 or above.
  for (; passes >= 0; passes--)
  {
    Vertex* const vertex = Inquire_AnyVertex();
    if (!vertex)
      break;
    EntityList<Region> islandRegions;
    EntityList<Sheet> islandSheets;
    EntityList<String> islandStrings;
    EntityList<Vertex> islandVertices;
    Error const found = ComplexTopologyInquirer::Vertex_Inquire_RegionConnectedTopology(
      vertex, islandRegions, islandSheets, islandStrings, islandVertices);
    if (found != Error::No_errors)
      return found;
    // Without these, interior vertices would be left behind by the split, and the comparison of
    // counts below would take a complete model for a partial one.
    Take_RegionInteriorVertices(islandRegions, islandVertices);
    int counts[4] = {0, 0, 0, 0};
    Inquire_Regions(nullptr, &counts[0]);
    Inquire_Sheets(nullptr, &counts[1]);
    Inquire_Strings(nullptr, &counts[2]);
    Inquire_Vertices(nullptr, &counts[3]);
    // The island is the entire model only if it covers all four kinds. Then there is nothing left
    // to split off, and this model keeps it.
    if (islandRegions.Size() >= counts[0] && islandSheets.Size() >= counts[1] &&
        islandStrings.Size() >= counts[2] && islandVertices.Size() >= counts[3])
      break;
    // A new model cannot do without an infinite region, so none is an error. More than one is
    // tolerated here, because Op_Separate merges them afterwards.
    int infinite = 0;
    for (int i = 0; i < islandRegions.Size(); i++)
      if (islandRegions[i]->r_infinite_)
        ++infinite;
    if (infinite == 0)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  Model::Op_Separate:  Cannot create new Model with 0 infinite Regions!\n");
      return Error::Invalid_topology;
    }
    if (infinite > 1)
      ErrorLogger::LogWarning(
        CharString::Sprintf("Model::Op_Separate:  About to create new Model with %d infinite Regions!\n", infinite));
    Model* made = nullptr;
    Error const split = Op_Split(islandRegions, islandSheets, islandStrings, islandVertices, &made);
    // Listed also when the split failed on the way: the caller owns what was made.
    if (made)
      models->Append(made);
    if (split != Error::No_errors)
      return split;
  }
  // A negative value means that the loop used up its bound without reaching a break.
  return passes < 0 ? Error(Error::Invalid_topology) : Error(Error::No_errors);
}

// Works on the model passed in, not on this one. Every later infinite region is merged into the
// first region: for [infinite, finite, infinite] the third goes into the first and the finite one
// is untouched.
Error Model::Merge_InfiniteRegions_(Model* model)
{
  EntityList<Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  for (int i = 1; i < regions.Size(); i++)
    if (regions[i]->r_infinite_)
    {
      ErrorLogger::LogWarning("Model::Op_Separate:  Merging infinite Regions (touching at a non-manifold Vertex or "
                              "separated by infinite Surface)!\n");
      Error const merged = regions[0]->Op_Merge(regions[i]);
      if (merged != Error::No_errors)
        return merged;
    }
  return Error::No_errors;
}

// Runs passes over all regions that have shells until one pass moves nothing. Several passes can
// be needed because a shell may come to rest in a region that is itself nested in another.
Error Model::Op_Merge_Nested_Regions()
{
  // The number of shells bounds the passes; overlapping shells could otherwise be handed around
  // without end.
  int limit = 0;
  Inquire_Shells(nullptr, &limit);
  for (int pass = 0;;)
  {
    EntityList<Region> regions;
    Inquire_Regions(&regions, nullptr);
    Filter_Regions(regions, Without_Shell);
    if (regions.Size() == 0)
      return Error::No_errors;
    int moved = 0;
    for (int r = 0; r < regions.Size(); r++)
    {
      Error const merged = Merge_NestedShells_(regions[r], &moved);
      if (merged != Error::No_errors)
        return merged;
    }
    if (moved == 0)
      return Error::No_errors;
    // Moving shells can change which region is the infinite one, and the next pass excludes
    // targets by that flag.
    Error const identified = Low_Identify_Infinite_Region();
    if (identified != Error::No_errors)
      return identified;
    // With 3 shells, the third pass that still moves something ends the loop. That gives a
    // warning, not an error, and the state reached is kept.
    if (++pass >= limit)
    {
      ErrorLogger::LogWarning(CharString::Sprintf("Model::Op_Merge_Nested_Regions:  Aborting after %d iterations - "
                                                  "likely ambiguous nesting within overlapping Shells!\n",
                                                  pass));
      return Error::No_errors;
    }
  }
}

// Offers the region's shells that are not positive to the other finite regions, adds the number
// that moved to `moved`, and kills the region if it has no shell left.
Error Model::Merge_NestedShells_(Region* region, int* moved)
{
  Error remembered;
  EntityList<Shell> shells;
  region->Inquire_Shells(&shells, nullptr);
  EntityList<Shell> candidates;
  for (int i = 0; i < shells.Size(); i++)
  {
    // If the sign cannot be determined, the shell still counts as a candidate; the failure is
    // remembered and reported at the end.
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    Error const signStatus = shells[i]->Inquire_Sign(&sign);
    if (signStatus != Error::No_errors)
      remembered = signStatus;
    if (sign != Shell::SIGN_POSITIVE)
      candidates.Append(shells[i]);
  }
  if (candidates.Size() > 0)
  {
    EntityList<Region> targets;
    Inquire_Regions(&targets, nullptr);
    Filter_Regions(targets, Without_Shell);
    // The infinite region is no nesting target since it surrounds everything, and a region cannot
    // take over its own shells.
    Filter_Regions(targets, [region](Region const* target) { return target->r_infinite_ || target == region; });
    for (int t = 0; t < targets.Size() && candidates.Size() > 0; t++)
    {
      // This call decides by itself which shells move. The candidates only tell whether trying is
      // worthwhile, when to stop, and how many have left.
      Error const transferred = region->Transfer_ShellsConditionally(nullptr, targets[t]);
      if (transferred != Error::No_errors)
        return transferred;
      // A changed owner shows that a shell has moved. If s2 of {s1, s2, s3} was taken, `moved`
      // grows by 1 and {s1, s3} are tried on the next target.
      for (int i = candidates.Size() - 1; i >= 0; i--)
        if (candidates[i]->sr_p_ != region)
        {
          candidates.Remove(i);
          ++*moved;
        }
    }
  }
  if (!region->rs_p_)
  {
    Error const killed = region->Op_Kill();
    if (killed != Error::No_errors)
      remembered = killed;
  }
  return remembered;
}

// ---- Regularisation ----

Error Model::Op_Regularize(bool kill_wires, bool regularize_sheets)
{
  // The order of the steps matters: killing sheets can empty shells, killing shells can empty
  // regions, and killing wire edges can empty strings. Each step therefore cleans up after the one
  // before, and a failure skips the rest.
  bool changed = false;
  Error status = Regularize_Sheets_(regularize_sheets, &changed);
  if (status == Error::No_errors)
    status = Kill_EmptyShellsAndRegions_(&changed);
  if (status == Error::No_errors && kill_wires)
    status = Kill_Wires_(&changed);
  if (status == Error::No_errors)
    status = Regularize_Strings_(&changed);
  // Listeners are told, and the box is dropped, only if something really changed and every step
  // succeeded.
  if (changed && status == Error::No_errors)
  {
    status = ChangeEvent(this).Broadcast();
    if (status == Error::No_errors)
      Reset_ExtentBox();
  }
  return status;
}

Error Model::Regularize_Sheets_(bool regularize_sheets, bool* changed)
{
  Error status;
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  for (EntityReference<Sheet>& held : Hold(sheets))
  {
    Sheet* const sheet = held.Get();
    if (!sheet)
      continue;
    bool regularized = false;
    if (regularize_sheets)
      status = sheet->Op_Regularize(&regularized);
    // Sheets without faces are killed even when regularize_sheets is false; the flag only governs
    // the regularisation of the others.
    if (!sheet->stf_p_)
    {
      status = sheet->Op_Kill();
      *changed = true;
    }
    else if (regularized)
      *changed = true;
    if (status != Error::No_errors)
      break;
  }
  return status;
}

// Shells without sheets, then regions without shells from the second region on (the
// infinite first region stays).
Error Model::Kill_EmptyShellsAndRegions_(bool* changed)
{
  Error status;
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  for (EntityReference<Shell>& held : Hold(shells))
  {
    Shell* const shell = held.Get();
    unsigned char side = 0;
    // The side is required by the call but not used; only whether the shell has a sheet matters.
    if (!shell || shell->Inquire_AnyOrientedSheet(&side))
      continue;
    status = shell->Op_Kill();
    *changed = true;
    if (status != Error::No_errors)
      return status;
  }
  // Gathered after the shells were killed, since that is what leaves regions without a first
  // shell.
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  std::vector<EntityReference<Region>> held = Hold(regions);
  for (std::size_t i = 1; i < held.size(); i++)
  {
    Region* const region = held[i].Get();
    if (!region || region->rs_p_)
      continue;
    int cells = 0;
    // This only warns: the region is killed all the same, along with the fact that it still had
    // compressed cells.
    if (!region->Is_CurvedTopology() && region->Inquire_CompressedCells_(&cells))
      ErrorLogger::LogWarning(CharString::Sprintf(
        "Model::Op_Regularize:  Deleting empty MeshRegion with %d CMeshCells\n  - Results may not be valid!\n", cells));
    status = region->Op_Kill();
    *changed = true;
    if (status != Error::No_errors)
      return status;
  }
  return status;
}

// Every wire edge, then the wire vertices (of a mesh model only those that the model
// itself owns).
Error Model::Kill_Wires_(bool* changed)
{
  Error status;
  EntityList<Edge> edges;
  Inquire_WireEdges(&edges, nullptr);
  for (EntityReference<Edge>& held : Hold(edges))
  {
    Edge* const edge = held.Get();
    if (!edge)
      continue;
    status = edge->Op_Kill(false);
    *changed = true;
    if (status != Error::No_errors)
      return status;
  }
  // Asked for only after the edges are gone, so the list reflects what killing them left behind.
  EntityList<Vertex> vertices;
  Inquire_WireVertices(&vertices, nullptr);
  // Walking downwards keeps the removal sound, as the entries behind i have already been tested.
  if (!Is_CurvedTopology())
    for (int i = vertices.Size() - 1; i >= 0; i--)
      if (!(vertices[i]->v_owner_classid_ == Model::Static_ClassID()))
        vertices.RemoveUnordered(i);
  for (EntityReference<Vertex>& held : Hold(vertices))
  {
    Vertex* const vertex = held.Get();
    if (!vertex)
      continue;
    status = vertex->Op_Kill();
    *changed = true;
    if (status != Error::No_errors)
      return status;
  }
  return status;
}

// String::Op_Regularize of every string; a string left without edges is killed.
Error Model::Regularize_Strings_(bool* changed)
{
  Error status;
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  for (EntityReference<String>& held : Hold(strings))
  {
    String* const string = held.Get();
    if (!string)
      continue;
    bool regularized = false;
    status = string->Op_Regularize(&regularized);
    // An earlier change must not be lost when this string needed none, hence the combination with
    // the old value.
    if (string->stre_p_)
      *changed = *changed || regularized;
    else
    {
      status = string->Op_Kill(false);
      *changed = true;
    }
    if (status != Error::No_errors)
      break;
  }
  return status;
}

// ---- Orientation and finishing ----

Error Model::Op_Negate()
{
  // Reversing every sheet keeps their orientation relative to each other.
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  return TopologyLists::Each_LastFailure(sheets, &Sheet::Op_Reverse_Orientation);
}

// Reverses the sheets that point away from the infinite region. The reversals run even if the
// inquiry failed, on whatever it listed, and a failed reversal takes precedence in the result.
Error Model::Op_Orient_Sheets(int* count)
{
  *count = 0;
  EntityList<Sheet> sheets;
  Error const found = ComplexTopologyInquirer::Model_Inquire_SheetsPointingAwayFromInfiniteRegion(this, &sheets);
  Error const reversed = TopologyLists::Each_LastFailure(sheets, &Sheet::Op_Reverse_Orientation);
  *count = sheets.Size();
  return reversed != Error::No_errors ? reversed : found;
}

// Only makes neighbouring sheets agree; which way they face as a whole is settled by
// Op_Orient_Sheets during Op_Finalize.
Error Model::Op_OrientRelatively_Sheets(int* count)
{
  return Orient_Relatively(this, &Model::Inquire_Sheets,
                           &ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedSheets, count);
}

Error Model::Op_OrientRelatively_Strings(int* count)
{
  return Orient_Relatively(this, &Model::Inquire_Strings,
                           &ComplexTopologyInquirer::Model_Inquire_InconsistentlyOrientedStrings, count);
}

// The box is reset and the change announced even if orienting failed, since some sheets may have
// been reversed by then. A failed announcement outranks the orientation's failure.
Error Model::Op_Finalize()
{
  int count = 0;
  Error const oriented = Op_Orient_Sheets(&count);
  Reset_ExtentBox();
  Error const announced = ChangeEvent(this).Broadcast();
  return announced != Error::No_errors ? announced : oriented;
}

// Passing `deleted` permits this method to delete the model when it is empty or has errors, and
// the flag then tells the caller that the model is gone. With null, nothing is deleted and the
// caller keeps everything, errors included.
Error Model::Op_Finish(EntityList<Model>* models, bool* deleted)
{
  models->Clear();
  if (deleted)
    *deleted = false;
  Error r = Op_Regularize(true, true);
  // Tested whatever regularising returned, because an empty model has nothing to orient or
  // separate.
  if (ComplexTopologyInquirer::Model_Inquire_Empty(this))
  {
    if (!deleted)
      return r;
    Error const gone = Delete();
    *deleted = true;
    return gone != Error::No_errors ? gone : r;
  }
  if (r == Error::No_errors)
  {
    int count = 0;
    r = Op_OrientRelatively_Sheets(&count);
    if (r == Error::No_errors)
      r = Op_Separate(models);
  }
  if (r != Error::No_errors && deleted)
  {
    // The description has to be taken before Delete, which ends this object.
    ErrorLogger::LogError(CharString::Sprintf("Model::Op_Finish:  Deleting %s with errors!\n", Inquire_Description()));
    Error const gone = Delete();
    *deleted = true;
    // Only the models that something still binds stay listed; the caller must not delete
    // them again.
    Entity::Delete_Multiple(&models->Upcast_NonConst<Entity>());
    return gone != Error::No_errors ? gone : r;
  }
  // With errors, this point is reached only when `deleted` is null; the model is then finalised
  // nonetheless.
  Error const finalized = Op_Finalize();
  if (finalized != Error::No_errors)
  {
    r = finalized;
    if (deleted)
    {
      Error const gone = Delete();
      *deleted = true;
      if (gone != Error::No_errors)
        r = gone;
    }
  }
  // This model may be gone: nothing below touches it.
  for (int i = models->Size() - 1; i >= 0; i--)
  {
    // Each new model is finalised even if another one failed. If deletion is permitted, a failing
    // one is deleted and taken off the list, so the caller receives only models that are finished;
    // the last failure is returned.
    Error const done = (*models)[i]->Op_Finalize();
    if (done == Error::No_errors)
      continue;
    r = done;
    if (deleted)
    {
      (*models)[i]->Delete();
      models->RemoveUnordered(i);
    }
  }
  return r;
}

Error Model::Maximize_Edges()
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  // A sheet that fails does not keep the others from being treated; the last failure is reported.
  // Maximize_Faces works the same way.
  return TopologyLists::Each_LastFailure(sheets, &Sheet::Maximize_Edges);
}

Error Model::Maximize_Faces()
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  return TopologyLists::Each_LastFailure(sheets, &Sheet::Maximize_Faces);
}

// ---- Inner shells ----

Error Model::Op_Add_Interior_Shell(Region* region, Model* other)
{
  if (region->r_infinite_)
  {
    ErrorLogger::LogError("Model::Op_Add_Interior_Shell:  Region is not finite!\n");
    return Error::Invalid_specification;
  }
  // Must be read before the merge, which deletes `other` and dissolves its infinite region. The
  // shell itself survives and is then found in this model's infinite region.
  Shell* const around = other->mr_p_ ? other->mr_p_->rs_p_ : nullptr;
  Error const merged = Op_Merge(other);
  if (merged != Error::No_errors)
    return merged;
  if (!around)
    return Error::No_errors;
  // Moves the shell from the infinite region into the finite one, where it becomes an inner
  // boundary.
  return region->Op_Transfer_Shell(around, false);
}

// The counterpart of Op_Add_Interior_Shell: the shell is split off into a region of its own, which
// becomes the infinite region of a new model. The three checks come first, so a rejected shell
// changes nothing.
Error Model::Op_Remove_Interior_Shell(Shell* shell, Model** made)
{
  *made = nullptr;
  Region* const region = shell->sr_p_;
  if (!region || region->rm_p_ != this)
  {
    ErrorLogger::LogError("Model::Op_Remove_Interior_Shell:  Shell does not belong to this Model!\n");
    return Error::Invalid_specification;
  }
  if (region->r_infinite_)
  {
    ErrorLogger::LogError("Model::Op_Remove_Interior_Shell:  Shell does not belong to a finite Region!\n");
    return Error::Invalid_specification;
  }
  // The first shell of a finite region is its outer one and cannot be taken out as an inner shell.
  if (region->rs_p_ == shell)
  {
    ErrorLogger::LogError("Model::Op_Remove_Interior_Shell:  Shell is not an inner Shell!\n");
    return Error::Invalid_specification;
  }
  Region* split = nullptr;
  EntityList<Shell> const alone(shell);
  Error const separated = region->Op_Split(&alone, &split);
  if (separated != Error::No_errors)
    return separated;
  // Needed because Op_Split kills the new model's own infinite region; without the flag the new
  // model would have none.
  Error const flagged = split->Set_Infinite(true);
  if (flagged != Error::No_errors)
    return flagged;
  // Starting from the split region, the neighbours found on the other side of its sheets are
  // added, so a body enclosed by the shell moves along with it.
  EntityList<Region> regions(split);
  Error const connected = ComplexTopologyInquirer::Regions_Inquire_NeighborRegions_Recursive(regions);
  if (connected != Error::No_errors)
    return connected;
  EntityList<Sheet> sheets;
  EntityList<String> strings;
  EntityList<Vertex> vertices;
  split->Inquire_Sheets(&sheets, nullptr);
  split->Inquire_Strings(&strings, nullptr);
  split->Inquire_Vertices(&vertices, nullptr);
  return Op_Split(regions, sheets, strings, vertices, made);
}

} // namespace RQ
