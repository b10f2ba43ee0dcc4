// Model: its members, copies, and the bookkeeping that links regions, strings, wire edges
// and wire vertices into it.
#include "rq/topology/Model.h"

#include <vector>

#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"
#include "TopologyBoxUnion.h"
#include "TopologyLists.h"
#include "TopologyRing.h"

namespace RQ
{

// Keeps a model's regions, strings, wire edges and wire vertices in four rings, each reached from
// a head pointer in the model. The Low_ methods link and unlink members, while the Inquire_
// methods walk a ring into a list, so callers can change the ring while they go through the list.
// Shells and sheets have no ring here and are found through the regions. An extent box is cached
// beside the rings, and deletion takes the contents apart in a fixed order.
RQ_DEFINE_CLASSID(Model, Topology)

thread_local bool Model::killingModel = false;

// The ring heads are taken over as they are; nothing in this constructor clones a region, string
// or wire. The box is copied just when the source has one cached, otherwise the new model starts
// without.
Model::Model(Model const& other)
  : Topology(other),
    mr_p_(other.mr_p_),
    mstr_p_(other.mstr_p_),
    mwe_p_(other.mwe_p_),
    mwv_p_(other.mwv_p_),
    mtempstr_p_(other.mtempstr_p_)
{
  if (EntityExtentBox const* const box = other.m_extent_box_.Inquire_Value())
    m_extent_box_.Assign_Value(*box);
}

Model& Model::operator=(Model const& other)
{
  if (this == &other)
    return *this;
  Topology::operator=(other);
  // Without the reset a source that has no cached box would leave this model with the box of its
  // former contents.
  if (EntityExtentBox const* const box = other.m_extent_box_.Inquire_Value())
    m_extent_box_.Assign_Value(*box);
  else
    m_extent_box_.Reset();
  mr_p_ = other.mr_p_;
  mstr_p_ = other.mstr_p_;
  mwe_p_ = other.mwe_p_;
  mwv_p_ = other.mwv_p_;
  mtempstr_p_ = other.mtempstr_p_.Get();
  return *this;
}

bool Model::Inquire_Bound() const
{
  return Entity::Inquire_Bound();
}

bool Model::Is_Major() const
{
  return true;
}

Entity* Model::Copy(bool share) const
{
  return Entity::Copy(share);
}

// With a count given, just the number is written and the list pointer is not touched, so it may be
// null. Without a count the list must be valid, and its old contents are replaced.
void Model::Inquire_Shells(EntityList<Shell>* shells, int* count) const
{
  EntityList<Shell> found;
  if (Region* const first = mr_p_)
  {
    Region* region = first;
    do
    {
      EntityList<Shell> inRegion;
      region->Inquire_Shells(&inRegion, nullptr);
      for (int i = 0; i < inRegion.Size(); i++)
        found.Append(inRegion[i]);
      region = region->rm_next_p_;
    } while (region && region != first);
  }
  if (count)
    *count = found.Size();
  else
    *shells = found;
}

void Model::Low_Add_Region(Region* region)
{
  Region* const head = mr_p_;
  TopologyRing::Insert(mr_p_, region, &Region::rm_prev_p_, &Region::rm_next_p_);
  // The infinite region leads the ring.
  if (head && !head->r_infinite_ && region->r_infinite_)
    mr_p_ = region;
  region->rm_p_ = this;
}

void Model::Low_Add_String(String* string)
{
  TopologyRing::Insert(mstr_p_, string, &String::str_prev_p_, &String::str_next_p_);
  string->strm_p_ = this;
}

void Model::Low_Remove_String(String* string)
{
  TopologyRing::Remove(mstr_p_, string, &String::str_prev_p_, &String::str_next_p_);
  string->strm_p_ = nullptr;
}

// The flag is thread-local, so a model being deleted on one thread does not show as being killed
// on another.
bool Model::Killing_Model()
{
  return killingModel;
}

bool Model::Low_Add_WireEdge(Edge* edge)
{
  return Wire::Low_Ring_Insert(mwe_p_, this, edge, edge->ec_p_);
}

bool Model::Low_Add_WireVertex(Vertex* vertex)
{
  return Wire::Low_Ring_Insert(mwv_p_, this, vertex, vertex->ve_p_);
}

namespace
{

// The entities of a wire ring, walked through their wires from the head.
template<class T>
EntityList<T> Wire_Entities(Wire* head)
{
  EntityList<T> found;
  for (Wire* wire = head; wire; wire = wire->Inquire_NextWire())
  {
    // A wire without an entity is passed over. The cast is unchecked: T must be the type held in
    // the ring whose head is given, Edge for mwe_p_ and Vertex for mwv_p_.
    if (wire->Inquire_Entity())
      found.Append(static_cast<T*>(wire->Inquire_Entity()));
    if (wire->Inquire_NextWire() == head)
      break;
  }
  return found;
}

} // namespace

void Model::Inquire_Regions(EntityList<Region>* regions, int* count) const
{
  EntityList<Region> found;
  TopologyLists::Walk_Ring(mr_p_, &Region::rm_next_p_, [&](Region* region) { found.Append(region); });
  TopologyLists::Hand_Out(found, regions, count);
}

void Model::Inquire_Strings(EntityList<String>* strings, int* count) const
{
  EntityList<String> found;
  TopologyLists::Walk_Ring(mstr_p_, &String::str_next_p_, [&](String* string) { found.Append(string); });
  TopologyLists::Hand_Out(found, strings, count);
}

void Model::Inquire_WireEdges(EntityList<Edge>* edges, int* count) const
{
  TopologyLists::Hand_Out(Wire_Entities<Edge>(mwe_p_), edges, count);
}

void Model::Inquire_WireVertices(EntityList<Vertex>* vertices, int* count) const
{
  TopologyLists::Hand_Out(Wire_Entities<Vertex>(mwv_p_), vertices, count);
}

void Model::Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const
{
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  TopologyLists::Hand_Out(TopologyLists::Gather_Distinct(shells, &Shell::Inquire_Sheets), sheets, count);
}

// The box is written even when the returned error says that its computation failed, so callers
// must look at the error first. The error is cached with the box and comes back on later calls
// until the cache is reset.
Error Model::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const* const cached = m_extent_box_.Value(this);
  box = cached->box;
  return cached->error;
}

EntityExtentBox Model::Compute_ExtentBox(Model const* model)
{
  return model->Compute_ExtentBox();
}

EntityExtentBox Model::Compute_ExtentBox() const
{
  TopologyBoxUnion boxes;
  TopologyLists::Walk_Ring(mr_p_, &Region::rm_next_p_, [&](Region* region) { boxes.Add(region); });
  auto wires = [&](Wire* head) {
    TopologyLists::Walk_Ring(head, &Wire::w_next_p_, [&](Wire* wire) {
      // A failing wire entity is recorded as an error and its box left out, but the walk goes on,
      // so the remaining entities still contribute.
      if (!wire->Inquire_Entity())
        return;
      IntervalVector3D box = IntervalVector3D::Invalid();
      Error const status = wire->Inquire_Entity()->Inquire_ExtentBox(box);
      if (status == Error::No_errors)
        boxes.Unite(box);
      else
        boxes.Fail(status);
    });
  };
  wires(mwe_p_);
  wires(mwv_p_);
  return boxes.Result();
}

// Neither argument is used: the model has no geometry of its own to move here, but its cached box
// no longer fits and has to be dropped.
Error Model::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  Reset_ExtentBox();
  return Error::No_errors;
}

Error Model::Op_Create()
{
  Region* region = nullptr;
  return Inquire_Factory()->Create_Region(this, true, &region);
}

Error Model::Low_Identify_Infinite_Region()
{
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  for (int i = 0; i < regions.Size(); i++)
  {
    Region* const region = regions[i];
    if (!region->r_infinite_)
      continue;
    if (region != mr_p_)
    {
      region->Low_Remove_From_Model();
      Low_Add_Region(region);
    }
    return Error::No_errors;
  }
  return Error::Invalid_topology;
}

Error Model::Internal_Delete()
{
  if (m_awaiting_rebuild_)
  {
    // The rings are the file's and may be broken: the entities read are the reader's
    // caller's to delete.
    return Entity::Internal_Delete();
  }
  // Failures do not stop the teardown; the last one noted is what the caller gets.
  Error result;
  auto note = [&](Error status) {
    if (status != Error::No_errors)
      result = status;
  };
  // Raised for the kills of regions, sheets, strings and wire edges, and lowered before the wire
  // vertices, so code that asks Killing_Model sees a different answer in that last stage.
  killingModel = true;
  {
    EntityList<Region> regions;
    Inquire_Regions(&regions, nullptr);
    // Killing one entity may delete others in the list. The references are asked again before each
    // use, so an entity that has gone by then is skipped and not called through a dangling
    // pointer. The sheets below are held the same way.
    std::vector<EntityReference<Region>> heldRegions(regions.Size());
    for (int i = 0; i < regions.Size(); i++)
      heldRegions[i] = regions[i];
    for (EntityReference<Region>& region : heldRegions)
      if (Region* const alive = region.Get())
        note(alive->Op_Kill_Interior());
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    std::vector<EntityReference<Sheet>> heldSheets(sheets.Size());
    for (int i = 0; i < sheets.Size(); i++)
      heldSheets[i] = sheets[i];
    for (EntityReference<Sheet>& sheet : heldSheets)
      if (Sheet* const alive = sheet.Get())
        note(alive->Op_Kill());
  }
  // A kill that leaves its entity in place would come round again for ever: the teardown
  // then unlinks it and goes on.
  while (Region* const region = mr_p_)
  {
    note(region->Op_Kill());
    if (mr_p_ == region)
    {
      region->Low_Remove_From_Model();
      region->Delete();
    }
  }
  while (String* const string = mstr_p_)
  {
    note(string->Op_Kill(false));
    if (mstr_p_ == string)
      Low_Remove_String(string);
  }
  while (mwe_p_ && mwe_p_->Inquire_Entity())
  {
    Edge* const edge = static_cast<Edge*>(mwe_p_->Inquire_Entity());
    note(edge->Op_Kill(false));
    // An edge still at the head after its kill would be picked again without end, so the loop
    // stops there. The wire vertices below follow the same rule.
    if (mwe_p_ && mwe_p_->Inquire_Entity() == edge)
      break;
  }
  killingModel = false;
  while (mwv_p_ && mwv_p_->Inquire_Entity())
  {
    Vertex* const vertex = static_cast<Vertex*>(mwv_p_->Inquire_Entity());
    note(vertex->Op_Kill());
    if (mwv_p_ && mwv_p_->Inquire_Entity() == vertex)
      break;
  }
  note(Entity::Internal_Delete());
  return result;
}

} // namespace RQ
