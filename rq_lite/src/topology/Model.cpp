// Model: its members, copies, and the bookkeeping that links regions, strings, wire edges
// and wire vertices into it.
#include "rq/topology/Model.h"

#include "rq/topology/Edge.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"
#include "TopologyRing.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Model, Topology)

thread_local bool Model::killingModel = false;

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

bool Model::Killing_Model()
{
  // The model's teardown sets the flag when it is built; until then no model is torn
  // down through these classes.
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

} // namespace RQ
