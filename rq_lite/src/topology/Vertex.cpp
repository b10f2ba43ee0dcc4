// Vertex: class identity, construction and the stored owning topology.
#include "rq/topology/Vertex.h"

#include "rq/topology/Model.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Wire.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Vertex, Topology)

Vertex::Vertex() : v_owner_classid_(Model::Static_ClassID()) {}

Entity* Vertex::Copy(bool share) const
{
  return Entity::Copy(share);
}

bool Vertex::Inquire_Wire_() const
{
  return ve_p_ && ve_p_->Inquire_ClassID() == Wire::Static_ClassID();
}

void Vertex::Low_Assign_OwningTopology(Topology* owner)
{
  v_owner_classid_ = TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(owner);
}

} // namespace RQ
